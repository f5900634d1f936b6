/*
 * Compares an edited route with its base copy and encodes the differences as command messages for
 * the fleet. Each difference first becomes a closure, so operations can be counted and split
 * before their bytes are written. The closures point into the edited route, which must not be
 * resized until BuildWaypointChanges has written them all. Sending checks first whether commands
 * can go out, because building already alters the edited copy.
 */
#include "client/model/world/fleets/waypointcommand.h"

#include <functional>

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/commandsink.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoints.h"

namespace Game {

namespace {

constexpr size_t kByteCountLimit = 255;

// One operation: it writes its bytes straight into the message that carries
// it, so each message is built once in its own buffer.
using TOperation = std::function<void(TByteWriter&)>;

void WriteTarget(TByteWriter& out, const TObject* target) {
  if (target == nullptr) {
    // A missing target still fills its key and both coordinates, so the fields after it keep their
    // places.
    TObjectKey::None().Write(out);
    out.I32(0).I32(0);
    return;
  }
  if (target->Type() == otDeepSpace)
    TObjectKey::Make(otDeepSpace, 0, KeySectorIndex(target->Position.x, target->Position.y), 0).Write(out);
  else MakeObjectKey(target).Write(out);
  out.I32(target->Position.x).I32(target->Position.y);
}

void WriteTask(TByteWriter& out, const TWayPointTask* task) {
  if (task != nullptr) task->Pack(out);
  else TNoTask().Pack(out);
}

TInterceptTask* Intercept(TWayPointTask* task) {
  return task != nullptr && task->Type() == wtIntercept ? static_cast<TInterceptTask*>(task) : nullptr;
}

}  // namespace

std::vector<std::vector<uint8_t>> BuildWaypointChanges(TWayPoints& edited, const TObjectKey& fleet,
                                                       const TWayPoints& base) {
  std::vector<TOperation> ops;

  if ((edited.Flags ^ base.Flags) & FLG_Repeat) {
    const uint8_t repeat = (edited.Flags & FLG_Repeat) ? 1 : 0;
    ops.push_back([repeat](TByteWriter& w) { w.U8(wopRepeat).U8(repeat); });
  }

  for (int i = 0; i < base.Count(); ++i) {
    if (edited.FindById(base[i].Id) != NewWayPointId) continue;
    // A base waypoint without a server id has nothing to be deleted by.
    if (base[i].Id == NewWayPointId) continue;
    const uint8_t id = base[i].Id;
    ops.push_back([id](TByteWriter& w) { w.U8(wopDelete).U8(id); });
  }

  // The operations read the edited copy when they are written, after every
  // change below has been made to it, as the bytes were read before.
  std::vector<TOperation> subs;
  for (int i = 0; i < edited.Count(); ++i) {
    TFleetWayPoint& e = edited[i];
    // New waypoints go out as inserts below, which carry target, warp and task together.
    if (e.Id == NewWayPointId) continue;
    const uint8_t j = base.FindById(e.Id);
    if (j == NewWayPointId) continue;
    const TFleetWayPoint& b = base[j];
    if (!SameTarget(e.Target, b.Target)) {
      // This comes before the task comparison below, which has to see the intercept task with its
      // new target.
      if (TInterceptTask* intercept = Intercept(e.Task); intercept && e.Target && e.Target->Type() != otDeepSpace)
        intercept->Target = static_cast<TListObject*>(e.Target);
      subs.push_back([p = &e](TByteWriter& w) {
        w.U8(wopTarget).U8(p->Id);
        WriteTarget(w, p->Target);
      });
    }
    if (e.Warp != b.Warp) subs.push_back([p = &e](TByteWriter& w) { w.U8(wopWarp).U8(p->Id).U8(p->Warp); });
    // With a null on either side only two nulls are equal; IsEqual needs both tasks to exist.
    const bool sameTask = e.Task == nullptr || b.Task == nullptr ? e.Task == b.Task : e.Task->IsEqual(*b.Task);
    if (!sameTask) {
      subs.push_back([p = &e](TByteWriter& w) {
        w.U8(wopTask).U8(p->Id);
        WriteTask(w, p->Task);
      });
    }
  }
  // A group counts its sub-operations in one byte: a longer list makes several groups.
  for (size_t first = 0; first < subs.size(); first += kByteCountLimit) {
    // For 600 sub-operations the groups hold 255, 255 and 90.
    const size_t m = std::min(kByteCountLimit, subs.size() - first);
    // The list is captured by reference; it lives until the function returns, after the messages
    // are written.
    ops.push_back([&subs, first, m](TByteWriter& w) {
      w.U8(wopModify).U8(static_cast<uint8_t>(m));
      for (size_t k = first; k < first + m; ++k) subs[k](w);
    });
  }

  uint8_t anchor = 0;
  std::vector<int> run;
  auto flush = [&] {
    // Each insert lands directly behind the anchor and pushes earlier ones back. For the route 3,
    // new A, new B, 7, B is written first and then A, both behind 3, which gives 3, A, B, 7.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
      // The anchor is copied because it may move on before these bytes are written.
      ops.push_back([p = &edited[*it], anchor](TByteWriter& w) {
        w.U8(wopInsert).U8(anchor);
        WriteTarget(w, p->Target);
        w.U8(p->Warp);
        WriteTask(w, p->Task);
      });
    }
    run.clear();
  };
  for (int i = 0; i < edited.Count(); ++i) {
    TFleetWayPoint& e = edited[i];
    if (e.Id == NewWayPointId) {
      if (TInterceptTask* intercept = Intercept(e.Task); intercept && intercept->Target) e.SetTarget(intercept->Target);
      run.push_back(i);
      continue;
    }
    // Pending inserts belong behind the previous known waypoint, so they are flushed before the
    // anchor moves.
    flush();
    anchor = e.Id;
  }
  // New waypoints at the end of the route have no known one after them to trigger the flush.
  flush();

  std::vector<std::vector<uint8_t>> messages;
  for (size_t first = 0; first < ops.size(); first += kByteCountLimit) {
    const size_t n = std::min(kByteCountLimit, ops.size() - first);
    TByteWriter w;
    w.U8(ccObject);
    fleet.Write(w);
    w.U8(fcWayPointChanges).U8(static_cast<uint8_t>(n));
    for (size_t k = first; k < first + n; ++k) ops[k](w);
    messages.push_back(w.Take());
  }
  return messages;
}

bool SendWaypointChanges(TWayPoints& edited, const TFleet& fleet, const TWayPoints& base) {
  if (!CanSendCommands()) return false;
  std::vector<std::vector<uint8_t>> messages = BuildWaypointChanges(edited, fleet.MakeKey(), base);
  if (messages.empty()) return true;
  for (std::vector<uint8_t>& message : messages) QueueCommand(std::move(message));
  // Reached only after messages were queued, so an unchanged route keeps its flags.
  if (edited.Count() == 1 && (edited.Flags & FLG_Complete))
    edited.Flags = static_cast<uint8_t>((edited.Flags & ~FLG_Complete) | FLG_RunTask);
  return true;
}

}  // namespace Game
