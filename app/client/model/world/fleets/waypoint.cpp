/*
 * Keeps a fleet waypoint's target and task under one ownership rule and converts the waypoint to
 * and from its disk and server records. The target's type decides what is freed: a point goes with
 * the waypoint, other objects are only referenced. Both readers collect values in locals first, so
 * a failed read leaves the waypoint as it was. An object target from disk is filled in later by
 * the object database, while one from the server is looked up at once.
 */
#include "client/model/world/fleets/waypoint.h"

#include <memory>

#include "client/model/world/core/objects.h"

namespace Game {

namespace {
void DeleteIfPoint(TObject* target) {
  if (target != nullptr && target->Type() == otDeepSpace) delete target;
}
}  // namespace

TFleetWayPoint::~TFleetWayPoint() {
  delete Task;
  DeleteIfPoint(Target);
}

TFleetWayPoint::TFleetWayPoint(TFleetWayPoint&& other) noexcept
    : Id(other.Id), Warp(other.Warp), Target(other.Target), Task(other.Task) {
  other.Target = nullptr;
  other.Task = nullptr;
}

TFleetWayPoint& TFleetWayPoint::operator=(TFleetWayPoint&& other) noexcept {
  if (this == &other) return *this;
  // What this waypoint owns is freed first; the self-check above keeps that from destroying the
  // source.
  delete Task;
  DeleteIfPoint(Target);
  Id = other.Id;
  Warp = other.Warp;
  Target = other.Target;
  Task = other.Task;
  other.Target = nullptr;
  other.Task = nullptr;
  return *this;
}

void TFleetWayPoint::SetTask(TWayPointTask* task) {
  if (Task != task) delete Task;
  Task = task;
}

void TFleetWayPoint::SetTarget(TObject* target) {
  if (Target != target) DeleteIfPoint(Target);
  Target = target;
}

// The destination's old pointers are overwritten without being freed, so it must not hold a task
// or a point.
void TFleetWayPoint::MoveTo(TFleetWayPoint& destination) {
  destination.Id = Id;
  destination.Warp = Warp;
  destination.Target = Target;
  destination.Task = Task;
  Target = nullptr;
  Task = nullptr;
}

void TFleetWayPoint::CopyTo(TFleetWayPoint& destination) const {
  destination.Id = Id;
  destination.Warp = Warp;
  // Sharing the point would give it two owners, and both would delete it.
  if (TargetIsPoint()) destination.SetTarget(new TDeepSpace(Target->Position.x, Target->Position.y));
  else destination.SetTarget(Target);
  destination.SetTask(Task != nullptr ? Task->Clone() : nullptr);
}

void TFleetWayPoint::Save(TByteWriter& out, const TPoint& fallback) const {
  out.U8(Id).U8(Warp);
  const TWayPointTask* task = Task;
  // A missing task is written as TNoTask, so the record always has a task type and a task body.
  TNoTask none;
  if (task == nullptr) task = &none;
  out.U8(task->Type());
  task->Save(out);
  if (Target == nullptr || Target->Type() == otDeepSpace || Target->IsRemoved()) {
    TDeepSpace point;
    point.Position = Target != nullptr ? Target->Position : fallback;
    out.U8(otDeepSpace);
    point.Save(out);
    return;
  }
  out.U8(Target->Type());
  MakeObjectKey(Target).Write(out);
}

bool TFleetWayPoint::Load(TByteReader& in, const TPoint& fallback) {
  uint8_t id = 0, warp = 0, taskType = 0, targetType = 0;
  if (!in.U8(id) || !in.U8(warp) || !in.U8(taskType)) return false;
  // Until it is released, the smart pointer frees the task on each early return.
  std::unique_ptr<TWayPointTask> task(CreateWayPointTask(taskType));
  if (!task) {
    LogMessage("Error TWayPoint::Load() unknown task type %u", taskType);
    return in.Fail();
  }
  if (!task->Load(in) || !in.U8(targetType)) return false;
  if (targetType == otDeepSpace) {
    auto point = std::make_unique<TDeepSpace>();
    if (!point->Load(in)) return false;
    point->Object.IdType = otDeepSpace;
    Id = id;
    Warp = warp;
    SetTask(task.release());
    SetTarget(point.release());
    return true;
  }
  TObjectKey key;
  if (!key.Read(in)) return false;
  Id = id;
  Warp = warp;
  SetTask(task.release());
  // Until the reference resolves, the waypoint holds a point where the fleet is.
  SetTarget(new TDeepSpace(fallback.x, fallback.y));
  if (World().ObjectDatabase != nullptr) {
    // The callback keeps this waypoint's address, so the waypoint must stay alive and in place
    // until the reference resolves. SetTarget then deletes the placeholder point; a null object
    // leaves that point as the target.
    World().ObjectDatabase->AddCRelation(key, [this](TListObject* object) {
      if (object != nullptr) SetTarget(object);
    });
  }
  return true;
}

TObject* FindWayPointTarget(const TObjectKey& key, const TPoint& p) {
  // The caller takes ownership of a point made here, but not of an object that is found.
  if (key.IsNone() || key.Type() == otDeepSpace) return new TDeepSpace(p.x, p.y);
  return FindObject(key);
}

TObject* ResolveWayPointTarget(const TObjectKey& key, const TPoint& p) {
  TObject* target = FindWayPointTarget(key, p);
  return target != nullptr ? target : new TDeepSpace(p.x, p.y);
}

bool TFleetWayPoint::Unpack(TByteReader& in) {
  uint8_t id = 0, warp = 0, taskType = 0;
  TObjectKey key;
  TPoint p;
  if (!in.U8(id) || !in.U8(warp) || !key.Read(in) || !in.I32(p.x) || !in.I32(p.y) || !in.U8(taskType)) return false;
  std::unique_ptr<TWayPointTask> task(CreateWayPointTask(taskType));
  if (!task) return in.Fail();
  if (!task->Unpack(in)) return false;
  Id = id;
  Warp = warp;
  SetTask(task.release());
  SetTarget(ResolveWayPointTarget(key, p));
  return true;
}

}  // namespace Game
