// The figures a fleet computes from its ship groups and its owner's designs and
// technologies: counts, masses, capacities, warps, fuel, range, trips, the warp
// for a trip, the picture key, components, hull classes, cloak and battle plans.
// A group whose design (or engine, or hull) the owner lacks adds nothing.
#include <cmath>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techhelpers.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

// Indexed by warp code. The zero speeds at 18 to 20 mean that code dividing by a speed has to rule
// those codes out first, as the loop in ChooseWarp does.
const int32_t WarpSpeeds[21] = {1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225, 256, 289, 324, 0, 0, 0};

uint16_t TFleet::GetShipCount() const {
  uint16_t n = 0;
  for (const TShipGroup& g : Groups) n = static_cast<uint16_t>(n + g.Count);
  return n;
}

int32_t TFleet::GetEmptyMass() const {
  int32_t mass = 0;
  for (const TShipGroup& g : Groups)
    if (const TDesignItem* d = DesignOf(g.Design)) mass += d->Mass * g.Count;
  return mass;
}

// For a fleet that is not the player's own, entry 3 of CargoAmounts is taken as the whole mass and
// the designs are not consulted. Only for own fleets are the four entries separate cargo amounts
// to add to the ships.
int32_t TFleet::GetMass() const {
  if (!IsOwn()) return CargoAmounts[3];
  return GetEmptyMass() + CargoAmounts[0] + CargoAmounts[1] + CargoAmounts[2] + CargoAmounts[3];
}

int32_t TFleet::GetCargoCapacity() const {
  int32_t total = 0;
  for (const TShipGroup& g : Groups)
    if (const TDesignItem* d = DesignOf(g.Design)) total += d->Cargo * g.Count;
  return total;
}

int32_t TFleet::GetFuelCapacity() const {
  int32_t total = 0;
  for (const TShipGroup& g : Groups)
    if (const TDesignItem* d = DesignOf(g.Design)) total += d->FuelCapacity * g.Count;
  return total;
}

int32_t TFleet::GetMineSweepTotal() const {
  int32_t total = 0;
  for (const TShipGroup& g : Groups)
    if (const TDesignItem* d = DesignOf(g.Design)) total += static_cast<int32_t>(d->BeamTotal * g.Count);
  return total;
}

// Groups with no ships left are passed over. The pointer leads into Groups and is good only until
// that vector changes.
const TShipGroup* TFleet::FindShipGroup(uint8_t design) const {
  for (const TShipGroup& g : Groups)
    if (g.Design == design && g.Count != 0) return &g;
  return nullptr;
}

int TFleet::IndexOfBattlePlan(uint8_t design) const {
  for (size_t i = 0; i < BattlePlans.size(); ++i)
    if (BattlePlans[i].Design == design) return static_cast<int>(i);
  return -1;
}

// A plan stored with the fleet takes precedence over the design's own plan; null comes back only
// when neither exists.
const TBattlePlan* TFleet::GetBattlePlan(uint8_t design) const {
  const int i = IndexOfBattlePlan(design);
  if (i >= 0) return &BattlePlans[i];
  const TDesignItem* d = DesignOf(design);
  return d != nullptr ? &d->Plan : nullptr;
}

namespace {
enum class TWarpKind { Optimal, Economic, MaxSafe };

// The slowest engine sets the pace: groups with 7, 5 and 9 give 5. The search starts at 18, so a
// fleet without any known engine yields 18, a code of speed 0 that callers must be ready for. Ship
// counts are not looked at.
int8_t LowestWarp(const TFleet& fleet, TWarpKind kind) {
  int8_t warp = 18;
  for (const TShipGroup& g : fleet.Groups) {
    const TShipEngine* engine = fleet.EngineOf(fleet.DesignOf(g.Design));
    if (engine == nullptr) continue;
    const uint8_t raw = kind == TWarpKind::Optimal    ? engine->OptimalWarp
                        : kind == TWarpKind::Economic ? engine->EconomicWarp
                                                      : engine->SafeWarp;
    const int8_t w = static_cast<int8_t>(raw);
    if (w < warp) warp = w;
  }
  return warp;
}
}  // namespace

int8_t TFleet::GetOptimalWarp() const { return LowestWarp(*this, TWarpKind::Optimal); }
int8_t TFleet::GetEconomicWarp() const { return LowestWarp(*this, TWarpKind::Economic); }
int8_t TFleet::GetMaxSafeWarp() const { return LowestWarp(*this, TWarpKind::MaxSafe); }

// The burn grows with mass and speed. At warp code 5 the speed is 36 and k is 0.18, so two ships
// of mass 100 without cargo and an engine figure of 100 burn 0.01 * 100 * (200 * 0.18) = 36 mg a
// year, less what they generate.
float TFleet::FuelRate(uint8_t warp, float cargo) const {
  const float k = static_cast<float>(WarpSpeed(warp)) * 0.005f;
  float rate = 0.0f;
  float remaining = cargo;
  for (const TShipGroup& g : Groups) {
    const TDesignItem* design = DesignOf(g.Design);
    if (design == nullptr) continue;
    float carried = 0.0f;
    if (remaining > 0.0f && design->Cargo > 0) {
      carried = static_cast<float>(design->Cargo) < remaining ? static_cast<float>(design->Cargo) : remaining;
      remaining -= carried;
    }
    const TShipEngine* engine = EngineOf(design);
    // The engine's table is read only for codes below 10; above that, or without an engine, the
    // burn counts as zero.
    const float use = engine != nullptr && warp < 10 ? static_cast<float>(engine->Fuel[warp]) : 0.0f;
    rate += 0.01f * use * ((static_cast<float>(g.Count) * static_cast<float>(design->Mass) + carried) * k);
    // Generation is subtracted even when nothing is burnt, so the result can be negative. Callers
    // treat a rate of zero or less as a trip that costs no fuel.
    rate -= static_cast<float>(g.Count) * static_cast<float>(design->FuelGeneration);
  }
  return rate;
}

int32_t TFleet::GetMaxRange() const {
  // A fleet whose current code is 10 or more is judged at its optimal warp instead.
  const uint8_t w = Warp < 10 ? Warp : static_cast<uint8_t>(GetOptimalWarp());
  const float cargo = static_cast<float>(CargoAmounts[0]) + static_cast<float>(CargoAmounts[1]) +
                      static_cast<float>(CargoAmounts[2]) + static_cast<float>(CargoAmounts[3]);
  const float rate = FuelRate(w, cargo);
  // The diagonal of the square universe caps the range, and is also the answer when the fleet
  // burns no fuel on balance.
  const float diagonal = static_cast<float>(Server().ServerParams.UniverseSize) * std::sqrt(2.0f);
  if (rate > 0.0f) {
    // Light years per year times mg, divided by mg per year, leaves light years: speed 36, fuel
    // 300 and rate 36 give 300.
    const float range = static_cast<float>(WarpSpeed(w) * Fuel) / rate;
    return static_cast<int32_t>(range < diagonal ? range : diagonal);
  }
  return static_cast<int32_t>(diagonal);
}

void TFleet::EstimateTrip(double distance, int8_t warp, float cargo, uint32_t& time, float& fuel) const {
  // Codes outside 0 to 9 set both results to zero, which here means no estimate and not a free,
  // instant trip.
  if (warp < 0 || warp >= 10) {
    time = 0;
    fuel = 0.0f;
    return;
  }
  const float rate = FuelRate(static_cast<uint8_t>(warp), cargo);
  const double units = static_cast<double>(UnitsPerLightYear());
  const double years = distance / (static_cast<double>(WarpSpeeds[warp]) * units);
  // Time is in fractions of a year, as many to the year as there are map units to a light year,
  // and is cut to a whole number. At speed 36, a distance of 72 light years takes 2 years, and a
  // rate of 36 then costs 72 mg.
  time = static_cast<uint32_t>(years * units);
  fuel = static_cast<float>((rate > 0.0f ? rate : 0.0f) * years);
}

// Tries codes downwards from the optimal or safe warp to the economic one and returns the first,
// hence fastest, that the fuel allows. The rate is worked out anew for each code because it
// depends on the speed.
int8_t TFleet::ChooseWarp(double distance, float cargo, float fuel, bool useMaxSafe) const {
  const int8_t low = GetEconomicWarp();
  int8_t w = useMaxSafe ? GetMaxSafeWarp() : GetOptimalWarp();
  const double units = static_cast<double>(UnitsPerLightYear());
  while (w >= low) {
    const int32_t speed = w >= 0 ? WarpSpeed(static_cast<uint8_t>(w)) : 0;
    // Keeps negative codes from being cast to large unsigned ones and speed 0 from becoming a
    // divisor.
    if (w >= 0 && speed > 0) {
      const float rate = FuelRate(static_cast<uint8_t>(w), cargo);
      // The factor adds a reserve of 2 percent: two years at rate 36 need 73.44 mg, so 73 is
      // refused and 74 accepted.
      const double need = distance / (static_cast<double>(speed) * units) * rate * 1.02;
      if (need <= fuel) return w;
    }
    --w;
  }
  // Reached when no code was affordable, so the fuel may not last at the returned warp.
  return low == 0 ? GetOptimalWarp() : low;
}

uint16_t TFleet::GetHullImage() const {
  if (LeadGroup >= Groups.size()) return 0;
  const TDesignItem* design = DesignOf(Groups[LeadGroup].Design);
  if (design == nullptr) return 0;
  const TBaseTechnology* hull = HullOf(design);
  const uint8_t number = hull != nullptr ? hull->Number : 0;
  // The low byte is the hull number less one, the high byte the race type: hull 5 of race type 2
  // gives 0x0204. With no hull the number 0 wraps to 255 in the low byte, and the inner cast keeps
  // that from spilling into the race type.
  return static_cast<uint16_t>(static_cast<uint8_t>(number - 1) | design->RaceType << 8);
}

bool TFleet::HasComponent(uint8_t category, uint16_t mask) const {
  const TPlayer* owner = OwnerPlayer();
  if (owner == nullptr || category >= TechnologyCategoryCount) return false;
  for (const TShipGroup& g : Groups) {
    const TDesignItem* design = DesignOf(g.Design);
    if (design == nullptr) continue;
    for (const TDesignSlot& slot : design->Slots) {
      if (slot.Category != category || !slot.Filled()) continue;
      // The full mask asks for any filled slot of the category and skips the technology lookup;
      // with other masks one shared flag bit is enough.
      if (mask == 0xFFFF) return true;
      const TBaseTechnology* item = owner->Technologies.Item(category, slot.Index);
      if (item != nullptr && (item->Flags & mask) != 0) return true;
    }
  }
  return false;
}

int32_t TFleet::CountHullClasses() const {
  int32_t counts[9] = {};
  for (const TShipGroup& g : Groups) {
    const int c = HullClassOf(DesignOf(g.Design));
    // HullClassOf gives -1 for a missing design or hull, which must not index the array.
    if (c >= 0) ++counts[c];
  }
  int32_t classes = 0;
  for (int32_t n : counts) classes += n > 0;
  return classes;
}

int8_t TFleet::GetCloakPercent() const {
  const TPlayer* owner = OwnerPlayer();
  // With this advantage bit the cargo is left out of the divisor, so a load does not dilute the
  // cloak.
  const bool emptyMass = owner != nullptr && (owner->Advantage & 0x0040) != 0;
  const int32_t mass = emptyMass ? GetEmptyMass() : GetMass();
  // A fleet without mass has nothing to hide behind: no cloak.
  if (mass <= 0) return 0;
  float points = 0.0f;
  for (const TShipGroup& g : Groups) {
    const TDesignItem* d = DesignOf(g.Design);
    if (d == nullptr) continue;
    // An average of Electronic weighted by mass. Two ships of mass 100 with Electronic 30 in a
    // fleet of mass 300 give 20 points; with the empty mass of 200 as divisor they give 30.
    points += static_cast<float>(g.Count) * static_cast<float>(d->Mass) * static_cast<float>(d->Electronic) /
              static_cast<float>(mass);
  }
  return static_cast<int8_t>(PointsToPercent(points));
}

}  // namespace Game
