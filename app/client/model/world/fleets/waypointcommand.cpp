#include "client/model/world/fleets/waypointcommand.h"

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/commandsink.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoints.h"

namespace Game {

namespace {

constexpr size_t kByteCountLimit = 255;

// One top-level operation's bytes.
using TOperation = std::vector<uint8_t>;

void WriteTarget(TByteWriter& out, const TObject* target) {
  if (target == nullptr) {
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

TOperation Bytes(const TByteWriter& w) { return TOperation(w.Vector().begin(), w.Vector().end()); }

}  // namespace

std::vector<std::vector<uint8_t>> BuildWaypointChanges(TWayPoints& edited, const TObjectKey& fleet,
                                                       const TWayPoints& base) {
  std::vector<TOperation> ops;

  if ((edited.Flags ^ base.Flags) & FLG_Repeat) {
    TByteWriter w;
    w.U8(wopRepeat).U8((edited.Flags & FLG_Repeat) ? 1 : 0);
    ops.push_back(Bytes(w));
  }

  for (int i = 0; i < base.Count(); ++i) {
    if (edited.FindById(base[i].Id) != NewWayPointId) continue;
    if (base[i].Id == NewWayPointId) continue;
    TByteWriter w;
    w.U8(wopDelete).U8(base[i].Id);
    ops.push_back(Bytes(w));
  }

  std::vector<TOperation> subs;
  for (int i = 0; i < edited.Count(); ++i) {
    TFleetWayPoint& e = edited[i];
    if (e.Id == NewWayPointId) continue;
    const uint8_t j = base.FindById(e.Id);
    if (j == NewWayPointId) continue;
    const TFleetWayPoint& b = base[j];
    if (!SameTarget(e.Target, b.Target)) {
      if (TInterceptTask* intercept = Intercept(e.Task); intercept && e.Target && e.Target->Type() != otDeepSpace)
        intercept->Target = static_cast<TListObject*>(e.Target);
      TByteWriter w;
      w.U8(wopTarget).U8(e.Id);
      WriteTarget(w, e.Target);
      subs.push_back(Bytes(w));
    }
    if (e.Warp != b.Warp) {
      TByteWriter w;
      w.U8(wopWarp).U8(e.Id).U8(e.Warp);
      subs.push_back(Bytes(w));
    }
    const bool sameTask = e.Task == nullptr || b.Task == nullptr ? e.Task == b.Task : e.Task->IsEqual(*b.Task);
    if (!sameTask) {
      TByteWriter w;
      w.U8(wopTask).U8(e.Id);
      WriteTask(w, e.Task);
      subs.push_back(Bytes(w));
    }
  }
  // A group counts its sub-operations in one byte: a longer list makes several groups.
  for (size_t first = 0; first < subs.size(); first += kByteCountLimit) {
    const size_t m = std::min(kByteCountLimit, subs.size() - first);
    TOperation group{wopModify, static_cast<uint8_t>(m)};
    for (size_t k = first; k < first + m; ++k) group.insert(group.end(), subs[k].begin(), subs[k].end());
    ops.push_back(std::move(group));
  }

  uint8_t anchor = 0;
  std::vector<int> run;
  auto flush = [&] {
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
      const TFleetWayPoint& n = edited[*it];
      TByteWriter w;
      w.U8(wopInsert).U8(anchor);
      WriteTarget(w, n.Target);
      w.U8(n.Warp);
      WriteTask(w, n.Task);
      ops.push_back(Bytes(w));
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
    flush();
    anchor = e.Id;
  }
  flush();

  std::vector<std::vector<uint8_t>> messages;
  for (size_t first = 0; first < ops.size(); first += kByteCountLimit) {
    const size_t n = std::min(kByteCountLimit, ops.size() - first);
    TByteWriter w;
    w.U8(ccObject);
    fleet.Write(w);
    w.U8(fcWayPointChanges).U8(static_cast<uint8_t>(n));
    for (size_t k = first; k < first + n; ++k) w.Bytes(ops[k].data(), ops[k].size());
    messages.push_back(Bytes(w));
  }
  return messages;
}

bool SendWaypointChanges(TWayPoints& edited, const TFleet& fleet, const TWayPoints& base) {
  if (!CanSendCommands()) return false;
  std::vector<std::vector<uint8_t>> messages = BuildWaypointChanges(edited, fleet.MakeKey(), base);
  if (messages.empty()) return true;
  for (std::vector<uint8_t>& message : messages) QueueCommand(std::move(message));
  if (edited.Count() == 1 && (edited.Flags & FLG_Complete))
    edited.Flags = static_cast<uint8_t>((edited.Flags & ~FLG_Complete) | FLG_RunTask);
  return true;
}

}  // namespace Game
