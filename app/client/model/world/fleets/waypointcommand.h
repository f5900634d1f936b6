// The fleet command that sends a route's edits (class 4, sub-code 18): only the
// differences between the edited copy and the base copy, as small operations
// applied in the order written: repeat, deletes, a group of modifications,
// inserts. The fleet's new route comes back as an ordinary fleet message.
//
// Message, little-endian:
//   0 u8 4 (object command)   1 fleet key (8)   9 u8 18   10 u8 n   11 n operations
// Operations (op code first; id a waypoint id, key 8 bytes, x and y i32 map units):
//   20 repeat        u8 1 on / 0 off                                   2 bytes
//   21 insert        u8 anchor id, target key, x, y, u8 warp, task     19 + task
//   22 delete        u8 id                                             2
//   23 modify group  u8 m, m sub-operations of 24, 25, 26              2 + body
//   24 new target    u8 id, target key, x, y                           18
//   25 new warp      u8 id, u8 warp                                    3
//   26 new task      u8 id, task                                       2 + task
// A task is its command record (waypointtask.h); a point of open space is sent
// as the key of type 1, owner 0, number 0 at its position. An insert goes
// directly behind the waypoint with the anchor id (0: before the first), so a
// run of new waypoints is written from its last member to its first.
//
// n and m are single bytes: a modify group never holds more than 255
// sub-operations (a longer one is split into several groups) and a message
// never more than 255 operations (the rest go into a further message, sent
// after it, so the order of application stays the same).
#pragma once
#include <cstdint>
#include <vector>

#include "client/model/world/base/objectkey.h"

namespace Game {

class TFleet;
class TWayPoints;

constexpr uint8_t fcWayPointChanges = 18;

enum : uint8_t {
  wopRepeat = 20,
  wopInsert = 21,
  wopDelete = 22,
  wopModify = 23,
  wopTarget = 24,
  wopWarp = 25,
  wopTask = 26,
};

// The messages that turn the base route into the edited one (none when the
// two describe the same route). Changes the edited copy as sending does: an
// intercept task's target follows its waypoint's new target, and a new
// waypoint with an intercept task of a set target goes to that target.
std::vector<std::vector<uint8_t>> BuildWaypointChanges(TWayPoints& edited, const TObjectKey& fleet,
                                                       const TWayPoints& base);

// False when commands cannot be sent now (nothing is built, both copies stay as
// they are); else true, with the messages queued when there are any. A route
// left with its one waypoint of a fleet in flight is marked as resting there.
bool SendWaypointChanges(TWayPoints& edited, const TFleet& fleet, const TWayPoints& base);

}  // namespace Game
