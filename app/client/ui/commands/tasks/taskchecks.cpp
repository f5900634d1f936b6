/*
 * Answers the task rules of the fleet task page straight from the waypoint array, without touching
 * a control. TaskMemo picks a warning key by looking at the fleet's parts, the waypoint's target
 * and, for colonizing, the transport orders on the way there through ColonistsAboard.
 * ReplacementTask makes the task object for a new type, and the patrol functions turn settings
 * into combo positions. Nothing is stored here between calls; the own player's number and the
 * patrol ranges are read from the shared player and server state.
 */
#include "client/ui/commands/tasks/taskchecks.h"

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoint.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"

namespace Game {

namespace {

constexpr uint16_t kColonizerFlag = 0x20;
constexpr uint16_t kAnyComponent = 0xFFFF;
constexpr int kCheckPatrolKinds = 5;

// Null stands both for an index outside the array and for a waypoint without a target, so callers
// need one test.
const TObject* TargetOf(const TFleetWayPoint* wps, int count, int index) {
  return index >= 0 && index < count ? wps[index].Target : nullptr;
}

bool IsType(const TObject* o, uint8_t type) { return o != nullptr && o->Type() == type; }

// A null object also gives 0, the value for unowned, so test the object's type first where the two
// must differ.
uint8_t OwnerOf(const TObject* o) { return o != nullptr ? o->Object.IdOwner : 0; }

bool LoadsColonists(uint8_t action) {
  return action == taLoadAll || action == taLoadAmount || action == taLoadPercent || action == taFillRoom;
}

TTaskMemo Key(const char* key, uint8_t owner = 0) { return TTaskMemo{key, owner}; }

// Several answers borrow the text of another task: an unowned planet gives the bombing text
// sMBomb2. The owner is passed along only with sMTRFleet0, where his name is needed.
TTaskMemo TransferMemo(const TObject* target) {
  switch (target != nullptr ? target->Type() : 0) {
    case otFleet:
      return IsOwnedBySelf(target) ? Key("") : Key("sMTRFleet0", OwnerOf(target));
    case otPlanet:
      if (OwnerOf(target) == 0) return Key("sMBomb2");
      return IsOwnedBySelf(target) ? Key("sMMWFleet0") : Key("sMTRFleet0", OwnerOf(target));
    case otMarker:
      return IsOwnedBySelf(target) ? Key("sMMWFleet0") : Key("sMTRFleet0", OwnerOf(target));
    default:
      return Key("sMMWFleet0");
  }
}

bool CanUpgradeAt(const TObject* target) {
  if (!IsType(target, otPlanet) || !IsOwnedBySelf(target)) return false;
  const auto* planet = static_cast<const TPlanet*>(target);
  return planet->StarBase != nullptr && GetDesignDockCapacity(planet->StarBase->Ref()) != 0;
}

}  // namespace

bool IsOwnedBySelf(const TObject* object) {
  return object != nullptr && object->Object.IdOwner == PlayerState().SelfNumber;
}

bool ColonistsAboard(const TFleet& fleet, const TFleetWayPoint* wps, int count, int index) {
  if (fleet.CargoAmounts[CargoKindColonists] != 0) return true;
  // The walk begins one before index, because orders at the waypoint itself do not count as being
  // before it. With index 3 and count 5 it looks at 2, 1 and 0; with index 0 only the fleet's own
  // cargo decides.
  for (int i = (index < count ? index : count) - 1; i >= 0; --i) {
    const TWayPointTask* task = wps[i].Task;
    if (task == nullptr || task->Type() != wtTransport) continue;
    const auto* transport = static_cast<const TTransportTask*>(task);
    if (LoadsColonists(transport->Cargo[CargoKindColonists].Action) && IsType(wps[i].Target, otPlanet) &&
        IsOwnedBySelf(wps[i].Target))
      return true;
  }
  return false;
}

TTaskMemo TaskMemo(uint8_t type, const TFleet& fleet, const TFleetWayPoint* wps, int count, int index) {
  const TObject* target = TargetOf(wps, count, index);
  // The first failed condition decides the memo, so the order of tests matters: owner tests follow
  // the planet test, which also rules out a null target.
  switch (type) {
    case wtColonize:
      if (!fleet.HasComponent(tcShipMechanical, kColonizerFlag)) return Key("sMColonize0");
      if (!IsType(target, otPlanet)) return Key("sMColonize1");
      if (IsOwnedBySelf(target)) return Key("sMColonize2");
      if (!ColonistsAboard(fleet, wps, count, index)) return Key("sMColonize3");
      if (fleet.GetShipCount() > 1) return Key("sMColonize4");
      return Key("");
    case wtRemoteMining:
      if (!fleet.HasComponent(tcShipMiningRobot, kAnyComponent)) return Key("sMRMining0");
      if (!IsType(target, otPlanet)) return Key("sMRMining1");
      if (OwnerOf(target) != 0) return Key("sMRMining2");
      return Key("");
    case wtLayMine:
      return fleet.HasComponent(tcShipMineBlow, kAnyComponent) ? Key("") : Key("sMMineLay0");
    case wtMergeWithFleet:
    case wtCatchSelfFleet:
      if (!IsType(target, otFleet)) return Key("sMMWFleet0");
      if (!IsOwnedBySelf(target)) return Key("sMMWFleet1");
      return Key("");
    case wtTransferFleet:
      return TransferMemo(target);
    case wtUpgradeFleet:
      return CanUpgradeAt(target) ? Key("") : Key("sUpgrade0");
    case wtScrapFleet:
      return Key("sMSrapFleet0");
    case wtBombPlanet:
      if (!fleet.HasComponent(tcShipBomb, kAnyComponent)) return Key("sMBomb0");
      if (!IsType(target, otPlanet)) return Key("sMBomb1");
      if (OwnerOf(target) == 0) return Key("sMBomb2");
      if (IsOwnedBySelf(target)) return Key("sMBomb3");
      return Key("");
    default:
      return Key("");
  }
}

TWayPointTask* ReplacementTask(const TFleetWayPoint& w, const TFleetWayPoint* base, uint8_t type) {
  // A clone keeps the base copy untouched while the new task is edited.
  if (base != nullptr && base->Task != nullptr && base->Task->Type() == type) return base->Task->Clone();
  TWayPointTask* task = CreateWayPointTask(type);
  if (task != nullptr && type == wtIntercept) {
    auto* intercept = static_cast<TInterceptTask*>(task);
    // A missing target counts as a point too, and both leave the interception without a target
    // object.
    const bool point = w.Target == nullptr || w.Target->Type() == otDeepSpace;
    intercept->Target = point ? nullptr : static_cast<TListObject*>(w.Target);
  }
  return task;
}

int OfferedPatrolRanges() {
  int n = 0;
  while (n < 8 && Server().PatrolRanges[n] != 0) ++n;
  return n;
}

void PatrolSelection(uint8_t patrolMode, int rangeItems, int& range, int& kind) {
  // The low three bits hold the range and the rest the kind: 26 is 3 * 8 + 2, so range 2 and kind
  // 3. With two ranges offered, range 2 becomes 1; a byte of 45 has kind 5, shown as 0.
  range = patrolMode & 0x07;
  kind = patrolMode >> 3;
  if (range >= rangeItems) range = rangeItems - 1;
  if (kind >= kCheckPatrolKinds) kind = 0;
}

}  // namespace Game
