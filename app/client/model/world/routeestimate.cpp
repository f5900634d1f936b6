/*
 * Predicts time, fuel, cargo and distance for one leg of a fleet's route by replaying the route
 * from its first waypoint. Cargo and remaining fuel are carried from leg to leg: the departure
 * waypoint's transport task and any dock change them, then the trip consumes fuel. Time and fuel
 * are booked separately for the legs before the selected one and for the selected leg itself, with
 * a time of -1 when the fleet never completes it. Stargate jumps are rated by a separate cost
 * function, which also lets the estimate switch the selected leg to a gate or a better warp.
 */
#include "client/model/world/routeestimate.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoints.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"

namespace Game {

namespace {

constexpr uint8_t kPlanetDock = 0x01;
constexpr uint8_t kPlanetStargate = 0x04;
constexpr uint16_t kGateCargoTrait = 0x0002;
constexpr uint8_t kRelationAllied = 4;
// Duration codes below 8 index the server's table of spans; 8 is also used when a waypoint has no
// task.
constexpr uint8_t kDurationNone = 8;
constexpr uint8_t kDurationEndless = 9;
// Stands in for an unlimited gate when a ship carries special equipment, for range as well as
// mass.
constexpr int32_t kGateLimitWithSpecial = 800;

// The planet an object stands at: the planet itself, none for a point, else the
// first planet of its co-located list. refuel: only for an object marked as at a planet.
const TPlanet* PlanetOf(const TObject* o, bool refuel) {
  // A point in deep space has to be ruled out before the cast to a list object further down.
  if (o == nullptr || o->Type() == otDeepSpace) return nullptr;
  if (o->Type() == otPlanet) return static_cast<const TPlanet*>(o);
  if (refuel && !(o->Object.Flags & ofAtPlanet)) return nullptr;
  const auto* l = static_cast<const TListObject*>(o);
  const TListObject* planet = l->Neighbours != nullptr ? l->Neighbours->FirstPlanet() : nullptr;
  return planet != nullptr && planet->Type() == otPlanet ? static_cast<const TPlanet*>(planet) : nullptr;
}

bool FriendlyOwner(uint8_t owner) {
  // Unowned has to be refused first: the own number is 0 as well while there is no own player, and
  // would match.
  if (owner == 0) return false;
  return owner == WorldPlayers().SelfNumber() || WorldPlayers().Relation(owner) == kRelationAllied;
}

const TFleet* OtherFleet(const TObject* target, const TFleet& fleet) {
  // The fleet itself is excluded, so a task whose target is the fleet does not trade with its own
  // holds.
  if (target == nullptr || target == &fleet || target->Type() != otFleet) return nullptr;
  return static_cast<const TFleet*>(target);
}

double Length(const TObject* a, const TObject* b) {
  if (a == nullptr || b == nullptr) return 0.0;
  const double dx = static_cast<double>(a->Position.x) - b->Position.x;
  const double dy = static_cast<double>(a->Position.y) - b->Position.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The holds' amounts are the server's: their sum is taken where it cannot wrap.
int32_t CargoSum(const int32_t cargo[4]) { return SaturateInt32(int64_t{cargo[0]} + cargo[1] + cargo[2] + cargo[3]); }

// What a transport task at the departure moves into and out of the holds.
void MoveCargo(const TTransportTask& task, const TObject* at, const TFleet& fleet, int32_t cargo[4]) {
  // Works in three passes: unload, load by amount, then fill what is left. Unloading first makes
  // room for the loads. Example with capacity 100 and 60 in the first hold: unloading it raises
  // room from 40 to 100, loading 70 into the second leaves 30, and a fill entry for the third
  // takes those 30.
  const int32_t capacity = fleet.GetCargoCapacity();
  int32_t room = SaturateInt32(int64_t{capacity} - CargoSum(cargo));
  const TFleet* other = OtherFleet(at, fleet);
  int32_t otherRoom = 0;
  if (other != nullptr) otherRoom = SaturateInt32(int64_t{other->GetCargoCapacity()} - CargoSum(other->CargoAmounts));
  bool unloadedAll = false;
  for (int k = 0; k < 4; ++k) {
    const uint8_t action = task.Cargo[k].Action;
    const int32_t a = task.Cargo[k].Amount;
    int32_t amount = 0;
    if (action == taUnloadAll || action == taSetAmount) {
      amount = cargo[k];
      // Remembers that a set-amount entry had something to unload; the last pass then loads
      // nothing for such entries.
      if (action == taSetAmount && cargo[k] > 0) unloadedAll = true;
    } else if (action == taUnloadAmount) {
      amount = std::min(a, cargo[k]);
    } else if (action == taUnloadPercent) {
      // The product is taken in 64 bits so that it cannot overflow, and a percentage above 100 is
      // held to the contents: 150 percent of 80 gives 120, cut to 80.
      amount = std::min(SaturateInt32(int64_t{a} * cargo[k] / 100), cargo[k]);
    }
    if (other != nullptr) {
      // A receiving fleet's room is shared by all four kinds, so each kind reduces what the next
      // can hand over. Other targets take everything.
      amount = std::min(amount, std::max(otherRoom, 0));
      otherRoom -= amount;
    }
    cargo[k] -= amount;
    room += amount;
  }
  auto available = [&](int k) -> int32_t {
    // Debris and packets carry three minerals, so the fourth kind yields nothing. With a planet or
    // no target the supply counts as unlimited, and room alone limits the load.
    if (at == nullptr) return INT32_MAX;
    if (at->Type() == otDebris) return k < 3 ? static_cast<const TDebris*>(at)->Debris.Contents[k] : 0;
    if (at->Type() == otMineralPacket)
      return k < 3 ? TruncInt32(static_cast<const TMineralPacket*>(at)->Packet.Minerals[k]) : 0;
    if (other != nullptr) return other->CargoAmounts[k];
    return INT32_MAX;
  };
  for (int k = 0; k < 4 && room > 0; ++k) {
    const uint8_t action = task.Cargo[k].Action;
    const int32_t a = task.Cargo[k].Amount;
    int32_t wanted = 0;
    if (action == taLoadAll) wanted = room;
    else if (action == taLoadAmount) wanted = std::min(a, room);
    else if (action == taLoadPercent) wanted = std::min(a * capacity / 100, room);
    const int32_t taken = std::max(0, std::min(wanted, available(k)));
    cargo[k] += taken;
    room -= taken;
  }
  for (int k = 0; k < 4 && room > 0; ++k) {
    const uint8_t action = task.Cargo[k].Action;
    // Runs last, so fill entries get what the explicit loads left over. The first such kind takes
    // all it can, and later ones share the remainder.
    const int32_t wanted = action == taFillRoom || (action == taSetAmount && !unloadedAll) ? room : 0;
    const int32_t taken = std::max(0, std::min(wanted, available(k)));
    cargo[k] += taken;
    room -= taken;
  }
}

// Fuel given to or taken from another fleet by the fuel entry of a transport task.
void MoveFuel(const TTransportTask& task, const TObject* at, const TFleet& fleet, float& fuelLeft) {
  const TFleet* other = OtherFleet(at, fleet);
  const uint8_t action = task.Cargo[CargoKindFuel].Action;
  if (other == nullptr || action == taNone) return;
  // The tanks' contents are the server's: the figures become whole numbers
  // within their range whatever they are.
  const auto a = static_cast<float>(task.Cargo[CargoKindFuel].Amount);
  const auto capacity = static_cast<float>(fleet.GetFuelCapacity());
  // From here on a positive delta means fuel taken in and a negative one fuel given away.
  const int32_t free = TruncInt32(capacity - fuelLeft);
  int32_t delta = 0;
  switch (action) {
    case taLoadAll:
    case taFillRoom:
    case taLoadTripFuel:
      delta = free;
      break;
    case taUnloadAll:
      delta = TruncInt32(-fuelLeft);
      break;
    case taLoadAmount:
      delta = std::min(static_cast<int32_t>(a), free);
      break;
    case taUnloadAmount:
      delta = -TruncInt32(std::max(0.0f, std::min(a, fuelLeft)));
      break;
    case taLoadPercent:
      // Relative to tank size, not to the fuel on board: 25 percent of a 400 tank is 100, cut to
      // 60 if only 60 fits.
      delta = std::min(static_cast<int32_t>(a) * fleet.GetFuelCapacity() / 100, free);
      break;
    case taUnloadPercent:
      delta = -TruncInt32(std::max(0.0f, std::min(a * fuelLeft * 0.01f, fuelLeft)));
      break;
    case taUnloadHalfFuel:
      delta = TruncInt32(-fuelLeft * 0.5f);
      break;
    default:
      break;
  }
  if (delta < 0) {
    const int32_t otherRoom = TruncInt32(static_cast<double>(other->GetFuelCapacity()) - other->Fuel);
    // The receiver takes no more than its free tank space. The sign is turned in 64 bits because
    // the lowest 32-bit value has no positive counterpart.
    fuelLeft -= static_cast<float>(std::min(-int64_t{delta}, int64_t{std::max(otherRoom, 0)}));
  } else if (delta > 0 && other->Object.IdOwner == WorldPlayers().SelfNumber()) {
    fuelLeft += static_cast<float>(std::min(delta, std::max(other->Fuel, 0)));
  }
}

bool HasGateTrait(uint8_t owner) {
  const TPlayer* p = PlayerState().Players != nullptr ? PlayerState().Players->Player(owner) : nullptr;
  return p != nullptr && (p->Advantage & kGateCargoTrait) != 0;
}

}  // namespace

int SpeedGaugePosition(uint8_t warp) {
  // A warp the gauge has no place for (10-17) shows at the top, as the stargate does.
  if (warp == WarpStop) return 0;
  // Position 0 belongs to the stop, so a warp sits one higher: warp 6 is at 7, and 11 is the top.
  return std::min(warp + 1, 11);
}

// Returns -1 when the jump is impossible, 0 when it costs nothing, and otherwise a damage figure
// added up over the ship groups, which can exceed 1. EstimateRouteLeg compares with -1 and 0
// exactly, so these two values must stay exact.
float StargateTransitCost(const TFleet& fleet, const TObject* departure, const TObject* destination,
                          const int32_t cargo[4]) {
  const TPlanet* ga = PlanetOf(departure, false);
  const TPlanet* gb = PlanetOf(destination, false);
  // Both ends need a planet with a stargate whose owner is the own player or an ally. Passing this
  // loop also guarantees that ga and gb are not null below.
  for (const TPlanet* g : {ga, gb})
    if (g == nullptr || !(g->PlanetFlags() & kPlanetStargate) || !FriendlyOwner(g->Object.IdOwner)) return -1.0f;
  // A loaded fleet passes only if the owners of both gates have the trait; one of them is not
  // enough.
  if (CargoSum(cargo) > 0 && !(HasGateTrait(ga->Object.IdOwner) && HasGateTrait(gb->Object.IdOwner))) return -1.0f;
  int32_t rangeA = 0, massA = 0, rangeB = 0, massB = 0;
  GetDesignStargateLimits(TDesignRef{ga->StarbasePlayer(), ga->StarbaseDesign()}, rangeA, massA);
  GetDesignStargateLimits(TDesignRef{gb->StarbasePlayer(), gb->StarbaseDesign()}, rangeB, massB);
  const auto units = static_cast<int32_t>(UnitsPerLightYear());
  const double dx = static_cast<double>(ga->Position.x) - gb->Position.x;
  const double dy = static_cast<double>(ga->Position.y) - gb->Position.y;
  const auto dist = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
  const int32_t capacity = fleet.GetCargoCapacity();
  double share[4] = {};
  // Cargo is spread over the ships in proportion to their capacity. A fleet carrying 100 of 200
  // has a share of 0.5, so a ship with 50 capacity weighs 25 more. Zero capacity is kept out of
  // the division.
  for (int k = 0; k < 4; ++k) share[k] = capacity > 0 ? static_cast<double>(cargo[k]) / capacity : 0.0;
  const TPlayer* owner = fleet.OwnerPlayer();
  float sum = 0.0f;
  for (const TShipGroup& g : fleet.Groups) {
    const TDesignItem* design = fleet.DesignOf(g.Design);
    if (design == nullptr) continue;
    int32_t ra = rangeA, ma = massA, mb = massB;
    if (owner != nullptr && design->HasSpecialEquipment(owner->Technologies)) {
      // Negative limits mean unlimited, and the penalties below ignore them. Special equipment
      // turns them into a real limit of 800; this must happen before the range is converted to map
      // units.
      if (ma < 0) ma = kGateLimitWithSpecial;
      if (mb < 0) mb = kGateLimitWithSpecial;
      if (ra < 0) ra = kGateLimitWithSpecial;
    }
    // A range limit is in light years.
    if (ra > 0) ra *= units;
    // The excess is measured against four times the limit: a 300 light-year jump through a 100
    // light-year gate gives 200 / 400 = 0.5. The mass terms below work the same way, once for each
    // gate.
    const double over = ra > 0 && ra < dist ? static_cast<double>(dist - ra) / (4.0 * ra) : 0.0;
    double shipMass = design->Mass;
    for (int k = 0; k < 4; ++k) shipMass += static_cast<double>(design->Cargo) * share[k];
    const double a = ma > 0 && ma < shipMass ? (shipMass - ma) / (4.0 * ma) : 0.0;
    const double b = mb > 0 && mb < shipMass ? (shipMass - mb) / (4.0 * mb) : 0.0;
    const double s = a + b;
    // The range penalty applies to the part the mass penalty leaves over. With 0.5 for range and
    // 0.25 at each gate, s is 0.5 and the group adds 0.5 * 0.5 + 0.5 = 0.75.
    sum += static_cast<float>((1.0 - s) * over + s);
  }
  return sum;
}

// Estimates the leg that ends at waypoint n. The waypoints passed in are changed when a warp is
// chosen, so the caller hands over a copy. With fewer than two waypoints or n out of range, just
// the fuel on board is filled in.
TRouteEstimate EstimateRouteLeg(TWayPoints& copy, int n, const TFleet& fleet, bool chooseWarp, bool autoSpeed) {
  TRouteEstimate r;
  r.FuelLeft = static_cast<float>(fleet.Fuel);
  if (copy.Count() < 2 || n < 0 || n >= copy.Count()) return r;
  int32_t cargo[4];
  for (int k = 0; k < 4; ++k) cargo[k] = fleet.CargoAmounts[k];
  // Line 0 shows the same leg as line 1.
  const int last = std::max(n, 1);
  const double selectedLength = Length(copy[last - 1].Target, copy[last].Target);
  const float fuelCapacity = static_cast<float>(fleet.GetFuelCapacity());
  for (int i = 1; i <= last; ++i) {
    // A leg takes its task from the waypoint it leaves and its warp from the one it reaches.
    TFleetWayPoint& d = copy[i - 1];
    TFleetWayPoint& e = copy[i];
    const bool selected = i == last;
    // References to the selected leg's totals or to those of the legs before it, so the code below
    // adds to the right pair without asking again.
    int32_t& time = selected ? r.TimeLeg : r.TimeBefore;
    float& fuel = selected ? r.FuelLeg : r.FuelBefore;
    uint8_t w = e.Warp;
    // A stop on the very first leg ends the estimate before the departure task is applied, so
    // FuelLeft is still what the fleet has now.
    if (w == WarpStop && last <= 1) {
      r.TimeBefore = r.TimeLeg = -1;
      r.Distance = selectedLength;
      return r;
    }
    const TTransportTask* transport =
        d.Task != nullptr && d.Task->Type() == wtTransport ? static_cast<const TTransportTask*>(d.Task) : nullptr;
    // Cargo moves before the mass is taken, because the fleet flies with what it loaded at the
    // departure.
    if (transport != nullptr) MoveCargo(*transport, d.Target, fleet, cargo);
    // Once a leg has used more fuel than there was, neither transfers nor docks refill the tanks,
    // so the shortage remains visible in the final FuelLeft.
    if (r.FuelLeft >= 0.0f) {
      if (transport != nullptr) MoveFuel(*transport, d.Target, fleet, r.FuelLeft);
      const TPlanet* dock = PlanetOf(d.Target, true);
      if (dock != nullptr && (dock->PlanetFlags() & kPlanetDock) && FriendlyOwner(dock->Object.IdOwner))
        r.FuelLeft = fuelCapacity;
    }
    if (w == WarpStop) {
      fuel = 0.0f;
      time = -1;
      // A stop before the selected leg means that leg is never reached either, so its time is
      // marked as well.
      if (!selected) r.TimeLeg = -1;
      r.Distance = selectedLength;
      return r;
    }
    // Counts cargo alone, and is replaced on every leg as the holds change.
    r.Mass = static_cast<float>(CargoSum(cargo));
    const TObject* start = d.Target;
    if (w == WarpStargate) {
      if (StargateTransitCost(fleet, d.Target, e.Target, cargo) == -1.0f) {
        // The jump cannot be made: the fleet never gets past this leg.
        fuel = 0.0f;
        time = -1;
        // Time already gathered by earlier legs is kept; -1 replaces it only when there is none.
        if (r.TimeBefore == 0) r.TimeBefore = -1;
        if (!selected) r.TimeLeg = -1;
        r.Distance = selectedLength;
        return r;
      }
      time += 1;
    } else if (d.Target != nullptr && d.Target->Type() == otWormhole &&
               static_cast<const TWormhole*>(d.Target)->Link() != nullptr) {
      // A linked wormhole carries the fleet to its other end, so the distance to fly is measured
      // from there.
      start = static_cast<const TWormhole*>(d.Target)->Link();
    } else if (selected && chooseWarp && StargateTransitCost(fleet, d.Target, e.Target, cargo) == 0.0f) {
      e.SetWarp(WarpStargate);
      w = WarpStargate;
      r.ChosenWarp = w;
      time += 1;
    }
    r.Distance = Length(start, e.Target);
    if (autoSpeed && selected && chooseWarp && w != WarpStargate) {
      bool refuels = false;
      if (const TPlanet* p = PlanetOf(e.Target, false)) {
        const uint8_t flags = p->PlanetFlags();
        refuels =
            ((flags & kPlanetDock) && FriendlyOwner(p->Object.IdOwner)) ||
            (!(flags & kPlanetDock) && p->Object.IdOwner == 0 && d.Task != nullptr && d.Task->Type() == wtColonize);
      }
      // Has to wait until distance, cargo and remaining fuel are known for this leg. A negative
      // answer keeps the waypoint's warp, and ChosenWarp is set only when the warp really changes.
      const int8_t chosen = fleet.ChooseWarp(r.Distance, r.Mass, r.FuelLeft, refuels);
      if (chosen >= 0 && chosen != w) {
        w = static_cast<uint8_t>(chosen);
        e.SetWarp(w);
        r.ChosenWarp = w;
      }
    }
    uint32_t legTime = 0;
    float legFuel = 0.0f;
    fleet.EstimateTrip(r.Distance, static_cast<int8_t>(w), r.Mass, legTime, legFuel);
    time += static_cast<int32_t>(legTime);
    fuel += legFuel;
    // May go below zero, which marks the route as short of fuel and stops refuelling on later
    // legs.
    r.FuelLeft -= legFuel;
    const uint8_t code = d.Task != nullptr ? d.Task->Duration : kDurationNone;
    if (code < kDurationNone) {
      // The time spent on the task is added to the leg that follows it. A TimeSpan of -1 means the
      // task has no span of its own, and the server's table supplies one.
      time += d.Task->TimeSpan != -1 ? d.Task->TimeSpan : static_cast<int32_t>(Server().DurationSpans[code]);
    } else if (code == kDurationEndless) {
      if (d.Task->Type() == wtBombPlanet) {
        // Endless bombing is counted as five years instead of ending the estimate: with 10 units
        // to a year it adds 50.
        time += static_cast<int32_t>(5 * Server().ServerParams.UnitsPerYear);
      } else {
        // A task that never ends: the fleet never leaves this waypoint.
        fuel = 0.0f;
        time = -1;
        if (r.TimeBefore == 0) r.TimeBefore = -1;
        if (!selected) {
          r.TimeLeg = -1;
          r.Distance = selectedLength;
        }
        return r;
      }
    }
  }
  return r;
}

}  // namespace Game
