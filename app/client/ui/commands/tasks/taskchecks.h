// The rules of the fleet task page's task types that need no window: which
// warning a task shows at a waypoint (the memo key of the "pnCmdFT" texts,
// empty when the task can work there), whether colonists will be aboard, the
// task a type change puts in, and the patrol lists' selection. Everything
// reads the edited waypoints as an array of count waypoints.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

class TFleet;
class TFleetWayPoint;
class TObject;
class TWayPointTask;

// A task's warning: the key of its text ("" for none) and, for a transfer to
// another player, the owner whose name goes on the second line (0: none).
struct TTaskMemo {
  std::string Key;
  uint8_t Owner = 0;
};

// The warning of a task of that type at waypoint index. Types without a
// warning answer an empty key.
TTaskMemo TaskMemo(uint8_t type, const TFleet& fleet, const TFleetWayPoint* wps, int count, int index);

// Colonists aboard at waypoint index: the fleet carries some, or a transport
// before it (nearest first) loads colonists (action 1, 3, 5 or 7) at a planet
// of the player.
bool ColonistsAboard(const TFleet& fleet, const TFleetWayPoint* wps, int count, int index);

// The task a type change puts at the waypoint: a clone of the task the server
// already has for this waypoint when it is of that type (base: the waypoint of
// the same id in the unedited copy, or null), else a new task with its class
// defaults; a new interception takes the waypoint's target unless that is a point.
TWayPointTask* ReplacementTask(const TFleetWayPoint& w, const TFleetWayPoint* base, uint8_t type);

// How many patrol ranges are offered (they grow, so always the first ones).
int OfferedPatrolRanges();
// The combo items a patrol byte shows: its range clamped to the largest
// offered (-1 when none is), a target kind of 5 or more shown as kind 0.
void PatrolSelection(uint8_t patrolMode, int rangeItems, int& range, int& kind);

// The object belongs to the own player.
bool IsOwnedBySelf(const TObject* object);

}  // namespace Game
