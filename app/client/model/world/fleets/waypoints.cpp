/*
 * Maintains a detached copy of a fleet's route: it is built from the fleet, refreshed as the fleet
 * moves, edited by insertion and deletion, searched, and compared with another copy. World objects
 * are shared by pointer while points of open space are duplicated, so comparing two routes goes
 * through SameTarget instead of addresses alone. A refresh touches at most the first two waypoints
 * and leaves the rest of the route alone. The waypoints free their own tasks and points, so edits
 * here only have to move or erase them.
 */
#include "client/model/world/fleets/waypoints.h"

#include <cmath>

#include "client/model/world/fleets/fleet.h"

namespace Game {

namespace {

bool IsPoint(const TObject* o) { return o != nullptr && o->Type() == otDeepSpace; }

TDeepSpace* PointAt(const TPoint& p) { return new TDeepSpace(p.x, p.y); }

// The first waypoint of a fleet in flight stands for where the fleet is, unless
// the fleet is stopped exactly at its first target (a planet it sits at stays).
bool FirstTargetFollowsFleet(const TFleet& fleet) {
  if (fleet.Warp != WarpStop) return true;
  // A missing first waypoint or a missing target also counts as following the fleet.
  const TObject* first = fleet.WayPoints.empty() ? nullptr : fleet.WayPoints[0].Target;
  return first == nullptr || !(first->Position == fleet.Position);
}

}  // namespace

bool SameTarget(const TObject* a, const TObject* b) {
  // Two null targets match here; a null and a point do not match below.
  if (a == b) return true;
  return IsPoint(a) && IsPoint(b) && a->Position == b->Position;
}

TWayPoints::TWayPoints(const TFleet& fleet) : Flags(fleet.WayPointFlags) {
  WayPoints.resize(fleet.WayPoints.size());
  for (size_t i = 0; i < WayPoints.size(); ++i) fleet.WayPoints[i].CopyTo(WayPoints[i]);
  if ((Flags & FLG_Complete) && !WayPoints.empty() && FirstTargetFollowsFleet(fleet))
    WayPoints[0].SetTarget(PointAt(fleet.Position));
}

bool TWayPoints::UpdateFromFleet(const TFleet& fleet) {
  Flags = fleet.WayPointFlags;
  if (fleet.WayPoints.empty()) return false;
  if (Flags & FLG_RunTask) {
    if (WayPoints.empty()) WayPoints.resize(1);
    // This must be compared before CopyTo replaces the target. A point counts as changed, since
    // the fleet and the copy each own a separate one.
    const bool changed = fleet.WayPoints[0].Target != WayPoints[0].Target;
    WayPoints[0].SetTask(nullptr);
    fleet.WayPoints[0].CopyTo(WayPoints[0]);
    return changed;
  }
  if (Flags & FLG_Complete) {
    if (WayPoints.empty()) WayPoints.resize(1);
    TFleetWayPoint& first = WayPoints[0];
    if (FirstTargetFollowsFleet(fleet)) first.SetTarget(PointAt(fleet.Position));
    const TWayPointTask* task = fleet.WayPoints[0].Task;
    first.SetTask(task != nullptr ? task->Clone() : new TNoTask());
    if (WayPoints.size() >= 2 && fleet.WayPoints.size() >= 2) {
      const TFleetWayPoint& from = fleet.WayPoints[1];
      TFleetWayPoint& second = WayPoints[1];
      if (from.Target != second.Target) {
        if (IsPoint(from.Target)) {
          // A point already at the right position is kept instead of being replaced.
          if (!IsPoint(second.Target) || !(second.Target->Position == from.Target->Position))
            second.SetTarget(PointAt(from.Target->Position));
        } else {
          // An object is shared with the fleet's waypoint, so the pointer is taken without a copy;
          // null is taken over too.
          second.SetTarget(from.Target);
        }
      }
      second.SetWarp(from.Warp);
    }
    return true;
  }
  return false;
}

uint8_t TWayPoints::FindById(uint8_t id) const {
  if (id == NewWayPointId) return NewWayPointId;
  for (size_t i = 0; i < WayPoints.size(); ++i)
    if (WayPoints[i].Id == id) return static_cast<uint8_t>(i);
  // Indexes of a route within MaxWayPoints end at 99, so the result 100 cannot be mistaken for
  // one.
  return NewWayPointId;
}

int TWayPoints::InsertWayPoint(int after, const TFleet& fleet, TObject* target, bool copyTask) {
  if (target == nullptr || Count() >= MaxWayPoints) return -1;
  if (after < 0) after = 0;
  // In an empty route this makes after -1, so no waypoint stands before and the new one gets index
  // 0. With three waypoints, 7 becomes 2 and the new index is 3.
  if (after > Count() - 1) after = Count() - 1;
  const TFleetWayPoint* before = after >= 0 ? &WayPoints[static_cast<size_t>(after)] : nullptr;
  if (before != nullptr && before->Target != nullptr && before->Target->Position == target->Position &&
      before->Target->Type() != otPlanet)
    return -1;
  TFleetWayPoint made;
  made.Id = NewWayPointId;
  // From here on the new waypoint owns a point passed as target, so the refusals must come before
  // this line.
  made.Target = target == &fleet ? PointAt(fleet.Position) : target;
  const int8_t warp = fleet.GetOptimalWarp();
  // Without the lower bound, a warp of -1 would turn into 255.
  made.Warp = static_cast<uint8_t>(warp < 0 ? 0 : warp);
  made.Task = copyTask && before != nullptr && before->Task != nullptr ? before->Task->Clone() : new TNoTask();
  // The array grows by one; the records move, so targets and tasks keep their owners.
  std::vector<TFleetWayPoint> rebuilt(WayPoints.size() + 1);
  const size_t at = static_cast<size_t>(after + 1);
  for (size_t i = 0, j = 0; i < rebuilt.size(); ++i) {
    if (i == at) made.MoveTo(rebuilt[i]);
    else WayPoints[j++].MoveTo(rebuilt[i]);
  }
  WayPoints.swap(rebuilt);
  return static_cast<int>(at);
}

bool TWayPoints::DeleteWayPoint(int index) {
  if (index <= 0 || index >= Count()) return false;
  // Erasing moves the later waypoints down by one and frees the removed one's task and point.
  WayPoints.erase(WayPoints.begin() + index);
  return true;
}

int TWayPoints::NearestWayPointAt(const TPoint& p, double scale) const {
  if (WayPoints.empty() || !(scale > 0.0)) return 0;
  // Half the square's side in map units, rounded down: scale 2 gives 10 / 2 = 5, scale 0.5 gives
  // 40 / 2 = 20.
  const int32_t half = static_cast<int32_t>(std::trunc(20.0 / scale)) / 2;
  int best = -1;
  int64_t bestDistance = 0;
  // Waypoint 0 takes part in the scan, so when it is the nearest it suppresses the others and the
  // result is 0, the same as for no match.
  for (int i = Count() - 1; i >= 0; --i) {
    const TObject* t = WayPoints[static_cast<size_t>(i)].Target;
    if (t == nullptr) continue;
    // Widening before the subtraction keeps coordinates far apart from overflowing 32 bits.
    const int64_t dx = static_cast<int64_t>(t->Position.x) - p.x;
    const int64_t dy = static_cast<int64_t>(t->Position.y) - p.y;
    if (dx < -half || dx > half || dy < -half || dy > half) continue;
    const auto distance = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // Scanning downwards, only a strictly nearer one replaces: a tie keeps the higher index.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best < 0 ? 0 : best;
}

int TWayPoints::FindByTarget(const TObject* object) const {
  for (int i = Count() - 1; i >= 1; --i)
    if (WayPoints[static_cast<size_t>(i)].Target == object) return i;
  return -1;
}

bool SameWayPoints(const TWayPoints& a, const TWayPoints& b) {
  // Ids and the other flags are not compared, so a waypoint deleted and inserted again with the
  // same content still matches.
  if (a.Count() != b.Count() || ((a.Flags ^ b.Flags) & FLG_Repeat)) return false;
  for (int i = 0; i < a.Count(); ++i) {
    const TFleetWayPoint& x = a[i];
    const TFleetWayPoint& y = b[i];
    if (!SameTarget(x.Target, y.Target) || x.Warp != y.Warp) return false;
    if (x.Task == nullptr || y.Task == nullptr) {
      if (x.Task != y.Task) return false;
    } else if (!x.Task->IsEqual(*y.Task)) {
      return false;
    }
  }
  return true;
}

}  // namespace Game
