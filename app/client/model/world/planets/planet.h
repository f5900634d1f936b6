// A planet of the galaxy: where it is, who owns it, its environment and
// habitability for the own race, its surface minerals and population, and for
// the own planets their building (installations and production queue) and
// starbase. Planets come from the star-map file and live as long as the object
// database; server messages only change them.
//
// bPlanet, 28 bytes:
//   0 u8 flags, 1 i8 habitability (-75..100, now, for the own race),
//   2 i8 terraformed habitability (after the own best terraforming),
//   3 i8[3] natural environment, 6 i8[3] environment, 9 u8[3] mineral
//   concentrations, 12 i32[3] surface minerals (kT), 24 i32 population.
// Flags: 1 the starbase has a dock, 2 it has none, 4 it holds a stargate, 8 a
// mass driver the own player knows (1-8: the starbase kind), 16 the queue works
// on remainders only, 32 detailed information present, 64 queue changes sent,
// 128 the server's mark.
//
// Database record: the TListObject record, the 28-byte bPlanet, u8 starbase
// present, the 18-byte starbase record when present, u8 building present, the
// building record when present.
#pragma once
#include <cstdint>
#include <memory>

#include "client/foundation/config/sessionstate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/world/base/object.h"
#include "client/model/world/planets/starbase.h"

namespace Game {

class TPlayer;

constexpr uint32_t PlanetRecordSize = 28;

enum : uint8_t {
  plDock = 0x01,
  plNoDock = 0x02,
  plStargate = 0x04,
  plMassDriver = 0x08,
  plStarbaseKind = 0x0F,
  plOnlyRemainder = 0x10,
  plDetails = 0x20,
  plChangesSent = 0x40,
  plServerMark = 0x80,
};

// Sub-codes of a planet message beyond the common ones (objectmessage.h): the
// planet's own, and the incidents at the planet (TPlanet::MessageIncident).
// The planet queue's sub-codes are TPlanetBuilding's.
enum : uint8_t {
  scReport = 7,
  scColonize = 8,
  scRefreshBuilding = 18,
  scRefreshTerraform = 19,
  scStarbaseGone = 27,
  scCometCrash = 6,
  scCapture = 9,
  scKillAttacker = 10,
  scLostAttacker = 11,
  scAbandon = 12,
  scMPAttack = 13,
  scMPArrived = 14,
  scMPCrash = 15,
  scScrapFleet2Planet = 20,
  scBombardment = 32,
  scFleetBegUpgrade = 41,
  scFleetTarget2Transfer = 52,
  scEarthquake = 53,
  scDefOrbitalAttack = 54,
};

struct bPlanet {
  uint8_t Flags = 0;
  int8_t Habitability = 0;
  int8_t TerraformedHabitability = 0;
  int8_t NaturalEnv[3] = {};
  int8_t Environment[3] = {};
  uint8_t Concentration[3] = {};
  int32_t Minerals[3] = {};
  int32_t Population = 0;
};

class TPlanet : public TListObject, public TProductionPlanet {
 public:
  TPlanet();
  ~TPlanet() override;

  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  // The planet's symbol on the star map by the view filter (planetdraw.cpp).
  void Draw(Platform::TMapCanvas& canvas) override;
  int32_t GetRange(uint8_t kind) const override;
  bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign) override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void Update() override;
  void FillTableRow(TTableRow&) override {}
  void ApplyScannerFilter() override;
  double Population() const override { return Planet.Population; }
  bool ScoreFigures(TPlanetScore& score) const override;
  void DropDesign(uint8_t design) override { DropStarbaseDesign(design); }
  void DropOwner() override;
  void UpdateTerraformPotential() override;
  void FillViewRow(TTableRow& row, uint8_t view) override;

  // Strips the planet: no owner, no flags, minerals, population, building or
  // starbase.
  void ClearOwner();
  void DropStarbaseDesign(uint8_t design);
  // Deletes the starbase and clears the starbase kind flags.
  void RemoveStarbase();
  // The own player's building, created when it is missing.
  TPlanetBuilding& OwnBuilding();
  bool IsOwn() const;

  // Habitability and terraforming.
  int8_t GetHabitability(const TPlayer& player) const;
  int8_t GetTerraformPotential(const TPlayer& player) const;
  int8_t GetHabitabilityFor(const TPlayer& player) const override;
  int8_t GetTerraformedHabitability(int i, const TPlayer& player) const;
  int8_t GetTerraformDelta(int i, int8_t m, const TPlayer& player) const override;
  int8_t GetTerraformReach(int i, const TPlayer& player) const;
  bool TerraformStep(const int8_t maxima[3], int8_t step, const TPlayer& player) override;
  int64_t GetPopulationLoss(int32_t population, int32_t capacity) const;
  float GetDefenceCoverage(int kind) const;

  // Table rows.
  void FillOwnRow(TTableRow& row);
  void FillForeignRow(TTableRow& row);
  void FillUnownedRow(TTableRow& row);

  // What production asks of the planet.
  uint8_t PlanetFlags() const override { return Planet.Flags; }
  void SetPlanetFlags(uint8_t flags) override { Planet.Flags = flags; }
  uint32_t PlanetId() const override { return Object.IdName; }
  int32_t PlanetX() const override { return Position.x; }
  int32_t PlanetY() const override { return Position.y; }
  TString PlanetName() const override { return GetName(); }
  TPlanetKey PlanetKey() const override;
  int32_t Mineral(int i) const override { return Planet.Minerals[i]; }
  void SetMineral(int i, int32_t value) override { Planet.Minerals[i] = value; }
  int32_t PlanetPopulation() const override { return Planet.Population; }
  uint8_t Concentration(int i) const override { return Planet.Concentration[i]; }
  bool HasStarbase() const override { return StarBase != nullptr; }
  uint8_t StarbasePlayer() const override { return StarBase ? StarBase->Player : 0; }
  uint8_t StarbaseDesign() const override { return StarBase ? StarBase->Design : 255; }
  TProductionPlanet* MassDriverTarget() const override;
  void SetMassDriverTarget(TProductionPlanet* target) override;
  TPlanetBuilding* Building() const override { return m_pBuilding.get(); }
  TProductionPlanet* FindPlanet(uint32_t idName) const override;
  bool IsSelected() const override;
  // The selected planet, or the planet at the point of the selected fleet:
  // the map draws it with the large icons.
  bool IsSelectionPlanet() const;

  // Records an event of the template with the planet's key and position.
  void Event(uint32_t templateNumber, const char* const* args, int count, const TMessageContext& message) const;

  bPlanet Planet;
  std::unique_ptr<TStarBase> StarBase;
  std::unique_ptr<TPlanetBuilding> m_pBuilding;

 private:
  bool MessageFullInfo(TByteReader& in);
  bool MessageRefreshSelf(TByteReader& in);
  bool MessageRefreshOther(TByteReader& in, bool report, const TMessageContext& message);
  bool MessageColonize(TByteReader& in, const TMessageContext& message);
  bool MessageRefreshBuilding(TByteReader& in);
  bool MessageRefreshTerraform(TByteReader& in);
  bool MessageIncident(uint8_t code, TByteReader& in, const TMessageContext& message);
  void RecomputeHabitability();
  void DrawIcon(Platform::TMapCanvas& map, int px, int py) const;
  void DrawBars(Platform::TMapCanvas& map, int px, int py) const;
  void DrawPopulation(Platform::TMapCanvas& map, int px, int py) const;
  void DrawValue(Platform::TMapCanvas& map, int px, int py) const;
  void Select();
  void NeighboursChanged();
};

// The planet of an object, or null for anything else.
TPlanet* AsPlanet(TObject* object);

// Installs the planet class into the object factory and the planet hooks of
// the production and technology code.
void InstallPlanetClass();

}  // namespace Game
