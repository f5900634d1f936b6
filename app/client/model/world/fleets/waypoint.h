// One waypoint of a fleet's route (TFleet::TWayPoint): the server's number of
// it, the warp of the leg that leads there, its target and its task. A target
// is a world object of the object database or a point of open space that the
// waypoint owns; the task is always owned.
//
// Database record, little-endian:
//   Id u8, Warp u8, task type u8, the task's disk record (see waypointtask.h),
//   target type u8, then for type 1 the point's 15-byte object record (x i32,
//   y i32, type u8, flags u8, owner u8, IdName u32), for any other type the
//   target's 8-byte key. A target that has left the world, or none at all, is
//   written as a point (at its last position, or at the fleet's), so that a
//   load never meets a key no object answers.
// Server record:
//   Id u8, Warp u8, target key (8), target x i32, y i32, task type u8, the
//   task's server record.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/model/world/base/object.h"
#include "client/model/world/fleets/waypointtask.h"

namespace Game {

constexpr uint8_t NewWayPointId = 100;  // a waypoint the server does not know yet

class TFleetWayPoint {
 public:
  TFleetWayPoint() = default;
  ~TFleetWayPoint();
  TFleetWayPoint(const TFleetWayPoint&) = delete;
  TFleetWayPoint& operator=(const TFleetWayPoint&) = delete;
  // Moving hands the target and the task over (arrays of waypoints grow).
  TFleetWayPoint(TFleetWayPoint&& other) noexcept;
  TFleetWayPoint& operator=(TFleetWayPoint&& other) noexcept;

  void SetWarp(uint8_t code) { Warp = code; }
  // Deletes the task held unless it is the new one.
  void SetTask(TWayPointTask* task);
  // Deletes a point target held unless it is the new target.
  void SetTarget(TObject* target);
  // Hands all four fields to an empty destination; this one keeps no target or task.
  void MoveTo(TFleetWayPoint& destination);
  // A deep copy: an own point for a point target, a clone of the task.
  void CopyTo(TFleetWayPoint& destination) const;

  // fallback: where a waypoint without a target is written (the fleet's position).
  void Save(TByteWriter& out, const TPoint& fallback) const;
  // Object targets come back through the database's pending references; one
  // that no longer resolves becomes a point at fallback.
  bool Load(TByteReader& in, const TPoint& fallback);
  // The server record; the target is the database's object of the key, else a
  // new point at the position.
  bool Unpack(TByteReader& in);

  bool TargetIsPoint() const { return Target != nullptr && Target->Type() == otDeepSpace; }

  uint8_t Id = NewWayPointId;
  uint8_t Warp = 0;
  TObject* Target = nullptr;
  TWayPointTask* Task = nullptr;
};

// A waypoint's target from a key and a position: a new point for a key of open
// space or one the database does not hold, else the object.
TObject* ResolveWayPointTarget(const TObjectKey& key, const TPoint& p);
// The same, but null (not a point) for an object key the database does not hold.
TObject* FindWayPointTarget(const TObjectKey& key, const TPoint& p);

}  // namespace Game
