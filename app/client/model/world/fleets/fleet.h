// A fleet (object type 7): one fleet of one player as the server reports it.
// Own fleets are known in full (ships by design with the damage of each damaged
// ship, cargo, fuel, the route of waypoints with their tasks, battle plans per
// design); other players' fleets only by reduced records (designs by hull, the
// cargo as one total mass, no route, no plans). The fleet answers the panels',
// tables' and map's questions from its groups and its owner's designs and
// technologies; it sends the merge and split orders itself.
//
// Database record, little-endian, after the TMovableObject record:
//   ScanRanges 2 x i32, CargoAmounts 4 x i32, Reserved u32 (0), Fuel i32,
//   LeadGroup u8, WayPointFlags u8, waypoint count u8, group count u8,
//   battle-plan count u8, VisibleShips u16,
//   per group: Design u8, Count u8, DamagedCount d u8, d x f32 damage,
//   per waypoint: the waypoint record (waypoint.h),
//   name length L u32 (1..260, with the NUL), L bytes of the name and its NUL,
//   per battle plan: the 19-byte plan.
//
// Server records, after the sub-code byte:
//   1 FullInfo:     x i32, y i32, LeadGroup u8, Heading u16, Fuel i32,
//                   CargoAmounts 4 x i32, n u8, n groups (Design u8, Count u8,
//                   d u8, d x f32), p u8, p plans (Design u8, 18-byte body),
//                   WayPointFlags u8, w u8, w waypoints (waypoint.h)
//   3 RefreshOther: x i32, y i32, LeadGroup u8, Heading u16, Warp u8,
//                   mass u32 (kT), n u8, n groups (reference u16: bits 0-6
//                   slot, 7-12 hull index, 13-15 design number; Count u8)
//   2 RefreshSelf:  x i32, y i32, Heading u16, Warp u8, Fuel i32,
//                   CargoAmounts 4 x i32, c u16, c entries (group index u8,
//                   d u8, d x f32), WayPointFlags u8, then with FLG_RunTask:
//                   waypoint 0's target key (8), task type u8, task server
//                   record; else with FLG_Complete: waypoint 1's target key
//                   (8), x i32, y i32
//   28 WPsFullInfo: WayPointFlags u8, w u8, w waypoints
//   29 WPLostTarget: kind u8, key (8), x i32, y i32
//   30 WPTasksComplete: nothing       33 FleetEngineKill: colonists u32
//   34 FleetFuelEnd: warp u8          35 BreakageEngine: nothing
//   38 FailureStargate: warp u8       40 FleetBattlePlans: p u8, p plans
// The event-only sub-codes are listed in fleetevents.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/players/designs/battleplan.h"
#include "client/model/world/base/object.h"
#include "client/model/world/fleets/waypoint.h"

namespace Game {

class TDesignItem;
class TPlayer;
class TShipEngine;
class TBaseTechnology;

// WayPointFlags bits.
enum : uint8_t {
  FLG_Repeat = 0x01,    // the route repeats
  FLG_RunTask = 0x02,   // the fleet performs waypoint 0's task and stays
  FLG_Complete = 0x04,  // waypoint 0 is done; the fleet travels to waypoint 1
};

// Fleet sub-codes besides the common ones.
enum : uint8_t {
  fmScrapFleet2Space = 21,
  fmWPsFullInfo = 28,
  fmWPLostTarget = 29,
  fmWPTasksComplete = 30,
  fmWPTaskAbort = 31,
  fmFleetEngineKill = 33,
  fmFleetFuelEnd = 34,
  fmBreakageEngine = 35,
  fmFleetEngineExplosion = 36,
  fmFleetMineBlow = 37,
  fmFailureStargate = 38,
  fmDamageStargate = 39,
  fmFleetBattlePlans = 40,
  fmFleetMerge2Target = 42,
  fmFleetTarget2Merge = 43,
  fmFleetBegRMining = 44,
  fmFleetBegLayMine = 45,
  fmTransportInfo = 48,
  fmMissIntercept = 49,
  fmFleetSplited = 50,
  fmFleetTransfer2Target = 51,
  fmMPFleetDestroy = 55,
};

// Fleet command sub-codes (class 4).
enum : uint8_t {
  fcMergeFleets = 14,
  fcSplitAll = 15,
  fcSplitByDesign = 16,
  fcSplitFleet = 17,
};

constexpr uint32_t FleetNameLimit = 260;  // stored length with the NUL

struct TShipGroup {
  uint8_t Design = 0;         // slot in the owner's design list
  uint8_t Count = 0;          // ships of that design
  std::vector<float> Damage;  // armour lost by each damaged ship
  uint8_t DamagedCount() const { return static_cast<uint8_t>(Damage.size()); }
};

// One line of a fleet's design list: the name of a group's design and the
// group's index.
struct TDesignListLine {
  TString Name;
  uint8_t Group = 0;
};

// The split page's table: entries of (group index, ships that leave).
struct TSplitEntry {
  uint8_t Group = 0;
  uint8_t Ships = 0;
};

// The warp speed of each code in light years per game year: (code + 1)^2 for
// codes 0..17, 0 for 18..20.
extern const int32_t WarpSpeeds[21];
inline int32_t WarpSpeed(uint8_t code) { return code < 21 ? WarpSpeeds[code] : 0; }

// The row of the fleet arrows on the star map's sprite sheet for a heading in
// hundredths of a degree: the nearest of eight directions, 45 degrees apart.
inline uint8_t HeadingRow(uint16_t heading) {
  return static_cast<uint8_t>((heading / 4500 + (heading % 4500 >= 2250 ? 1 : 0)) % 8);
}

class TFleet : public TMovableObject {
 public:
  using TWayPoint = TFleetWayPoint;

  TFleet();
  ~TFleet() override;

  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override { return FleetName; }
  // The fleet's symbol on the star map (fleetdraw.cpp): a direction arrow in
  // the colour of the owner's class, a battle mark, or the larger symbol of
  // the selected fleet.
  void Draw(Platform::TMapCanvas& canvas) override;
  int32_t GetRange(uint8_t kind) const override;
  bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign) override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void ApplyScannerFilter() override;

  int32_t NeighbourRank() const override { return GetHullImage(); }
  int32_t VisibleShips() const override { return VisibleShipCount; }
  int32_t ShipCount() const override { return GetShipCount(); }
  bool IsColonizingFreePlanet() const override;
  bool IsColonizing(const TListObject* object) const override;
  void AddColonizeTargets(std::vector<const TObject*>& out) const override;
  void ReleaseWayPoints() override;
  void DropDesign(uint8_t design) override { DropDesignShips(design); }
  void FillViewRow(TTableRow& row, uint8_t view) override;

  // Names, ranges and designs.
  TString MakeDefaultName(uint8_t group) const;
  // Replaces the lines by one per ship group in order: the name of the
  // owner's design ("???" when the owner has none in that slot).
  void FillDesignList(std::vector<TDesignListLine>& lines) const;
  void UpdateScanRanges();
  void DropDesignShips(uint8_t design);

  // Calculations (none changes the fleet).
  bool IsOwn() const;
  uint16_t GetShipCount() const;
  int32_t GetMass() const;
  int32_t GetEmptyMass() const;
  int32_t GetCargoCapacity() const;
  int32_t GetFuelCapacity() const;
  int32_t GetMineSweepTotal() const;
  const TShipGroup* FindShipGroup(uint8_t design) const;
  const TBattlePlan* GetBattlePlan(uint8_t design) const;
  int IndexOfBattlePlan(uint8_t design) const;
  int8_t GetOptimalWarp() const;
  int8_t GetEconomicWarp() const;
  int8_t GetMaxSafeWarp() const;
  uint16_t GetHullImage() const;
  bool HasComponent(uint8_t category, uint16_t mask) const;
  int32_t CountHullClasses() const;
  int8_t GetCloakPercent() const;
  int32_t GetMaxRange() const;
  void EstimateTrip(double distance, int8_t warp, float cargo, uint32_t& time, float& fuel) const;
  int8_t ChooseWarp(double distance, float cargo, float fuel, bool useMaxSafe) const;
  // Fuel use in mg per year at the warp code with the cargo (kT).
  float FuelRate(uint8_t warp, float cargo) const;

  // The owner's design of a slot, its engine and its hull; null when missing.
  const TPlayer* OwnerPlayer() const;
  const TDesignItem* DesignOf(uint8_t slot) const;
  const TShipEngine* EngineOf(const TDesignItem* design) const;
  const TBaseTechnology* HullOf(const TDesignItem* design) const;
  // The hull class 0..8 of a design's hull, -1 when it has none.
  int HullClassOf(const TDesignItem* design) const;

  // Commands.
  bool SendMergeFleets(TFleet* const* fleets, uint16_t n) const;
  bool SendSplitFleet(uint8_t count, const TSplitEntry* entries) const;
  // Splits the fleet at once into one fleet per design, or into single ships.
  bool SendSplitByDesign() const;
  bool SendSplitAll() const;

  // Table rows.
  void FillOwnTableRow(TTableRow& row);
  void FillAlienTableRow(TTableRow& row);

  uint8_t GroupCount() const { return static_cast<uint8_t>(Groups.size()); }
  uint8_t WayPointCount() const { return static_cast<uint8_t>(WayPoints.size()); }
  uint8_t BattlePlanCount() const { return static_cast<uint8_t>(BattlePlans.size()); }

  int32_t ScanRanges[2] = {};
  int32_t CargoAmounts[4] = {};
  uint32_t Reserved = 0;
  int32_t Fuel = 0;
  uint8_t LeadGroup = 0;
  uint8_t WayPointFlags = 0;
  uint16_t VisibleShipCount = 0;
  std::vector<TShipGroup> Groups;
  std::vector<TWayPoint> WayPoints;
  std::vector<TBattlePlan> BattlePlans;
  TString FleetName;

 private:
  // The full and reduced records into this receiving fleet.
  friend bool UnpackCommand2(TFleet& receiving, uint8_t code, TByteReader& in);
  bool FullInfo(TByteReader& in);
  bool RefreshOther(TByteReader& in);
  bool RefreshSelf(TByteReader& in);
  bool WayPointsFullInfo(TByteReader& in);
  bool LostTarget(TByteReader& in);
  bool ReadBattlePlans(TByteReader& in);
  // The event-only sub-codes and the events of the state sub-codes; false for a
  // sub-code that is not a fleet's.
  bool EventMessage(uint8_t code, TByteReader& in, const TMessageContext& message);
  bool KeepsName(const TFleet& received) const;
  void AfterMove();
  void RecordFleetEvent(uint32_t templateNumber, const char* const* args, int count,
                        const TMessageContext& message) const;
};

// Reads a full (1) or reduced (3) record into a receiving fleet that has the
// owner and IdName of the live one; false for any other sub-code.
bool UnpackCommand2(TFleet& receiving, uint8_t code, TByteReader& in);

// A waypoint list in server form: flags are read by the caller.
bool UnpackWayPoints(TByteReader& in, uint8_t count, std::vector<TFleetWayPoint>& out);

// The object factory's maker for type 7.
TObject* CreateFleet();

}  // namespace Game
