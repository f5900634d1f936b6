// Which of a fleet's ships pass the star map's fleet filters, and whether the
// fleet is hidden.
#include "client/model/world/fleets/fleetfilter.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

namespace {
// The mask holds hull flag bits (0x20 .. 0x2000); a hull matches when its
// class flags share one with it.
bool ClassSelected(const TFleet& fleet, const TShipGroup& g, uint16_t classes) {
  // A group whose design or hull cannot be found never matches. The 0x3FE0 mask keeps bits 5 to
  // 13, so a low hull flag shared by accident does not count: flags 0x41 against classes 0x01 give
  // 0, against 0x40 a match.
  const TBaseTechnology* hull = fleet.HullOf(fleet.DesignOf(g.Design));
  return hull != nullptr && (hull->Flags & classes & 0x3FE0u) != 0;
}

// Ships of the groups the test lets through.
template <typename Test>
uint16_t CountShips(const TFleet& fleet, Test test) {
  // A full record brings at most 255 groups of 255 ships, 65025 in all, which still fits 16 bits.
  uint16_t n = 0;
  for (const TShipGroup& g : fleet.Groups)
    if (test(g)) n = static_cast<uint16_t>(n + g.Count);
  return n;
}

// Tests run from the lowest bit up, so options 0x03 checks only for the missing task. With none of
// the four bits set the answer is false, and idle mode then hides the fleet.
bool OwnIdleShown(const TFleet& fleet, uint8_t options) {
  if (options & chNoTask) {
    return fleet.WayPoints.size() == 1 && fleet.WayPoints[0].Task != nullptr &&
           fleet.WayPoints[0].Task->Type() == wtNoTask;
  }
  if (options & chBlockTime) {
    return fleet.WayPoints.size() > 1 && (fleet.WayPointFlags & FLG_RunTask) && fleet.WayPoints[0].Task != nullptr &&
           fleet.WayPoints[0].Task->Duration == 9;
  }
  if (options & chBlockSpeed) return (fleet.WayPointFlags & FLG_Complete) && fleet.Warp == 18;
  if (options & chWarp1) return fleet.Warp == 0;
  return false;
}
}  // namespace

// Recomputes both results from scratch, so it can be run again after any change to the groups,
// warp or waypoints. Whenever the fleet ends up hidden, VisibleShipCount is 0.
void TFleet::ApplyScannerFilter() {
  VisibleShipCount = 0;
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  auto hide = [this]() { Object.Flags |= ofHidden; };
  if (!IsOwn()) {
    const uint8_t owner = Object.IdOwner;
    const TWorldPlayers& players = WorldPlayers();
    if (RaceFilterMode == fiByRelation) {
      // The range test comes before the shift, which would be undefined for a negative relation.
      // Relation 4, for example, tests bit 0x10.
      const int8_t relation = players.Relation(owner);
      if (relation < 0 || relation > 15 || !(RaceFilterClasses & (1u << relation))) return hide();
    } else if (RaceFilterMode == fiByPlayer) {
      if (!(players.Flags(owner) & pfShownInRaceFilter)) return hide();
    }
    if (AlienFleetFilterMode == fiNone) return hide();
    if (AlienFleetFilterMode == fiChosen) {
      VisibleShipCount =
          CountShips(*this, [&](const TShipGroup& g) { return ClassSelected(*this, g, AlienFleetFilterClasses); });
      if (VisibleShipCount == 0) return hide();
    } else {
      VisibleShipCount = GetShipCount();
    }
    bool shown = true;
    if (AlienMoveFilterMode == fiMoving) shown = Warp != 18 && Warp != 0;
    else if (AlienMoveFilterMode == fiIdle) shown = Warp == 18 || Warp == 0;
    if (!shown) {
      VisibleShipCount = 0;
      hide();
    }
    return;
  }
  if (OwnFleetFilterMode == fiNone) return hide();
  if (OwnFleetFilterMode == fiChosen) {
    VisibleShipCount =
        CountShips(*this, [&](const TShipGroup& g) { return ClassSelected(*this, g, OwnFleetFilterClasses); });
  } else if (OwnFleetFilterMode == fiMarkedDesigns) {
    // A group whose design is unknown counts as unmarked.
    VisibleShipCount = CountShips(*this, [&](const TShipGroup& g) {
      const TDesignItem* d = DesignOf(g.Design);
      return d != nullptr && d->Mark != 0;
    });
  } else {
    VisibleShipCount = GetShipCount();
  }
  // This also hides an own fleet without ships when no class or design filter is set.
  if (VisibleShipCount == 0) return hide();
  bool shown = true;
  // Only warp code 18 counts as standing here, so an own fleet at code 0 passes as moving, while
  // another player's does not.
  if (OwnMoveFilterMode == fiMoving) shown = Warp != 18;
  else if (OwnMoveFilterMode == fiIdle) shown = OwnIdleShown(*this, OwnMoveFilterOptions);
  if (!shown) {
    VisibleShipCount = 0;
    hide();
  }
}

}  // namespace Game
