// TWayPoints: a detached copy of a fleet's route that the fleet task page edits.
// The page keeps two: the route as loaded (the base copy) and the one the
// player changes (the edited copy). Comparing them tells whether the page holds
// unsent changes and which commands Send must write (waypointcommand.h); while
// nothing is edited, both follow the moving fleet (UpdateFromFleet). A copy
// never points back at its fleet: operations that need it take it as an argument.
//
// Flags are the fleet's waypoint flags (FLG_Repeat, FLG_RunTask, FLG_Complete).
// Waypoint 0 is where the fleet is or leaves from; it is never deleted. Ids other
// than NewWayPointId are unique within a copy.
#pragma once
#include <cstdint>
#include <vector>

#include "client/model/world/fleets/waypoint.h"

namespace Game {

class TFleet;

// The longest route a fleet may have.
constexpr int MaxWayPoints = 100;
// Warp codes beside the speeds 0..9.
constexpr uint8_t WarpStop = 18;
constexpr uint8_t WarpStargate = 19;

class TWayPoints {
 public:
  explicit TWayPoints(const TFleet& fleet);
  TWayPoints(const TWayPoints&) = delete;
  TWayPoints& operator=(const TWayPoints&) = delete;

  int Count() const { return static_cast<int>(WayPoints.size()); }
  TFleetWayPoint& operator[](int index) { return WayPoints[static_cast<size_t>(index)]; }
  const TFleetWayPoint& operator[](int index) const { return WayPoints[static_cast<size_t>(index)]; }

  // Brings the first waypoint(s) up to date with the moving fleet; true when
  // the list of waypoints must be redrawn.
  bool UpdateFromFleet(const TFleet& fleet);
  // The index of the waypoint with the server's id; NewWayPointId when none
  // (a new waypoint's id is never found).
  uint8_t FindById(uint8_t id) const;
  // Inserts a waypoint to the target behind index after (past the end: the
  // last). The fleet itself as target becomes a point where it is. Returns the
  // new index, or -1 when the route is full or the target stands where the
  // waypoint before it does (other than at a planet); on refusal the target is
  // not taken over.
  int InsertWayPoint(int after, const TFleet& fleet, TObject* target, bool copyTask);
  // False for the first waypoint and indexes past the end.
  bool DeleteWayPoint(int index);
  // The waypoint nearest to the map point within a square of 20 screen pixels
  // at the map's scale (pixels per map unit); the highest index wins a tie.
  // 0 means none: the first waypoint is never picked.
  int NearestWayPointAt(const TPoint& p, double scale) const;
  // The last waypoint (index 1 or more) whose target is the object; -1 none.
  int FindByTarget(const TObject* object) const;

  uint8_t Flags = 0;
  std::vector<TFleetWayPoint> WayPoints;
};

// The two copies describe the same route: count, repeat bit, and per waypoint
// the target (the same object, or points at one position), warp and task.
bool SameWayPoints(const TWayPoints& a, const TWayPoints& b);

// The same object, or two points of open space at one position.
bool SameTarget(const TObject* a, const TObject* b);

}  // namespace Game
