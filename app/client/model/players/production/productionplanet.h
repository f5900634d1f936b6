// What the production code asks of the planet it works on. Production lives
// below the world model, so the world's planet implements this interface, and
// whoever unpacks, edits, estimates or offers a planet's building hands the
// planet to the queue operations and the planet commands.
//
// Planet flag bits that production reads and writes:
//   8  the planet admits unit entries and a mass-driver target
//   16 the remainder-only option of its production (research gets what is left)
//   64 queue changes were sent; the server's answer is awaited
#pragma once
#include <cstdint>
#include <functional>

#include "client/foundation/base/messagecontext.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TPlanetBuilding;
class TPlayer;

enum : uint8_t {
  pfUnitEntries = 8,
  pfOnlyRemainder = 16,
  pfChangesSent = 64,
};

// An 8-byte object key as the wire and the files carry it; no key is the first
// word 0xFFFFFFFF with an IdName of 0.
struct TPlanetKey {
  uint32_t Word = 0xFFFFFFFFu;
  uint32_t IdName = 0;
  bool IsNone() const { return Word == 0xFFFFFFFFu; }
};

class TProductionPlanet {
 public:
  virtual ~TProductionPlanet() = default;

  virtual uint8_t PlanetFlags() const = 0;
  virtual void SetPlanetFlags(uint8_t flags) = 0;
  virtual uint32_t PlanetId() const = 0;
  virtual int32_t PlanetX() const = 0;
  virtual int32_t PlanetY() const = 0;
  virtual TString PlanetName() const = 0;
  // The key of the planet (commands, events, stored route targets).
  virtual TPlanetKey PlanetKey() const = 0;
  // Surface minerals 0..2 in kT, population, mineral concentrations in percent.
  virtual int32_t Mineral(int i) const = 0;
  virtual void SetMineral(int i, int32_t value) = 0;
  virtual int32_t PlanetPopulation() const = 0;
  virtual uint8_t Concentration(int i) const = 0;

  // The installed starbase: its design reference and mass-driver target.
  virtual bool HasStarbase() const = 0;
  virtual uint8_t StarbasePlayer() const = 0;
  virtual uint8_t StarbaseDesign() const = 0;
  virtual TProductionPlanet* MassDriverTarget() const = 0;
  virtual void SetMassDriverTarget(TProductionPlanet* target) = 0;

  // Habitability for the player's race after the best terraforming its race may
  // use; the change of environment parameter e that terraforming of at most m
  // can still make; m applied steps times to the environment.
  virtual int8_t GetHabitabilityFor(const TPlayer& player) const = 0;
  virtual int8_t GetTerraformDelta(int e, int8_t m, const TPlayer& player) const = 0;
  virtual bool TerraformStep(const int8_t amounts[3], int8_t steps, const TPlayer& player) = 0;

  // The planet's building; null when it is not the own player's.
  virtual TPlanetBuilding* Building() const = 0;
  // The planet with that IdName, looked up under the key {planet, owner 255, the
  // sector of this planet}; null when there is none.
  virtual TProductionPlanet* FindPlanet(uint32_t idName) const = 0;
  // True when the planet is the star map's selected object.
  virtual bool IsSelected() const = 0;
};

// Keeps a stored key while the database loads and fills *target with the
// planet that answers it once every object is in place (null when none does).
// The world hands it to a building it loads; without one a stored route target
// stays null.
using TKeepPlanetRelation = std::function<void(const TPlanetKey& key, TProductionPlanet** target)>;

// Records an event about the planet when its template is switched on: the
// template's text with the arguments, the model time, the planet's key and
// position, with the server message it comes with. Answers whether it recorded
// one.
bool RecordPlanetEvent(const TProductionPlanet& planet, uint32_t templateNumber, const char* const* args, int count,
                       const TMessageContext& message);

}  // namespace Game
