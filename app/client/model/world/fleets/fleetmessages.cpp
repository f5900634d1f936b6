// The fleet's server-message handler: the full and reduced records, the own
// fleet's refresh, removal, the waypoint records and the sub-codes that change
// speed, colonists or battle plans. Every record is read and checked whole
// before the fleet changes; a record that does not fit the fleet (a group it
// does not have, a waypoint it lacks) fails with nothing changed.
#include <cstdio>
#include <memory>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/hulldesign.h"

namespace Game {

namespace {
// A group of a record: design, count and the damage of its damaged ships.
bool ReadGroup(TByteReader& in, TShipGroup& g) {
  // The damage count is checked against the bytes left before the list is sized: 3 damaged ships
  // need 12 bytes, one float each.
  uint8_t damaged = 0;
  if (!in.U8(g.Design) || !in.U8(g.Count) || !in.U8(damaged)) return false;
  if (damaged * 4u > in.Remaining()) return in.Fail();
  g.Damage.resize(damaged);
  for (float& d : g.Damage) in.F32(d);
  return in.Ok();
}

// p plans: the design slot, then the 18-byte body.
bool ReadPlans(TByteReader& in, uint8_t count, std::vector<TBattlePlan>& plans) {
  // Each plan takes 19 bytes, the slot and the body, so 4 plans need 76. Checking this first
  // avoids building a list the record cannot fill.
  if (count * (1u + BattlePlanBodySize) > in.Remaining()) return in.Fail();
  plans.assign(count, TBattlePlan());
  for (TBattlePlan& plan : plans) {
    uint8_t design = 0;
    if (!in.U8(design) || !plan.Unpack(in)) return false;
    plan.Design = design;
  }
  return true;
}

// Answers null for a code without a trace name, and TM then adds nothing to the trace.
const char* FleetTraceName(uint8_t code) {
  switch (code) {
    case scFullInfo:
      return "FullInfo ";
    case scRefreshSelf:
      return "RefreshSelf ";
    case scRefreshOther:
      return "RefreshOther ";
    case scMarkDelete:
    case scLostVisible:
      return "MarkDelete,LostVisible ";
    case fmScrapFleet2Space:
      return "ScrapFleet2Space ";
    case fmWPsFullInfo:
      return "WPsFullInfo ";
    case fmWPLostTarget:
      return "WPLostTarget ";
    case fmWPTasksComplete:
      return "WPTasksComplete ";
    case fmWPTaskAbort:
      return "WPTaskAbort ";
    case fmFleetEngineKill:
      return "FleetEngineKill ";
    case fmFleetFuelEnd:
      return "FleetFuelEnd ";
    case fmBreakageEngine:
      return "BreakageEngine ";
    case fmFleetEngineExplosion:
      return "FleetEngineExplosion ";
    case fmFleetMineBlow:
      return "FleetMineBlow ";
    case fmFailureStargate:
      return "FailureStargate ";
    case fmDamageStargate:
      return "DamageStargate ";
    case fmFleetBattlePlans:
      return "FleetBattlePlans ";
    case fmFleetMerge2Target:
      return "FleetMerge2Target ";
    case fmFleetTarget2Merge:
      return "FleetTarget2Merge ";
    case fmFleetBegRMining:
      return "FleetBegRMining ";
    case fmFleetBegLayMine:
      return "FleetBegLayMine ";
    case fmTransportInfo:
      return "TransportInfo ";
    case fmMissIntercept:
      return "MissIntercept ";
    case fmFleetSplited:
      return "FleetSplited ";
    case fmFleetTransfer2Target:
      return "FleetTransfer2Target ";
    case fmMPFleetDestroy:
      return "MPFleetDestroy ";
    default:
      return nullptr;
  }
}

// The null test matters: without it a fleet with no neighbour list would match when no list is in
// use either.
void NotifyIfNeighboursShown(const TListObject* object) {
  if (object->Neighbours != nullptr && object->Neighbours == World().NeighboursInUse)
    NotifyMainForm(nkMain, mnNeighbourSizes, 0);
}
}  // namespace

// Fills a local list and hands it over only once every waypoint has been read, so a failure leaves
// the caller's list as it was. A count of 0 succeeds with an empty list.
bool UnpackWayPoints(TByteReader& in, uint8_t count, std::vector<TFleetWayPoint>& out) {
  std::vector<TFleetWayPoint> list(count);
  for (TFleetWayPoint& w : list)
    if (!w.Unpack(in)) return false;
  out = std::move(list);
  return true;
}

// Reads a full or reduced record into the scratch fleet r, from which the caller copies after its
// own checks. The caller must set r's owner first, because the reduced record looks up that
// player's designs. Any other code fails.
bool UnpackCommand2(TFleet& r, uint8_t code, TByteReader& in) {
  Server().MessageTrace += "UnpackCommand2 ";
  if (code == scFullInfo) {
    Server().MessageTrace += "FullInfo ";
    TPoint p;
    uint8_t groups = 0, plans = 0;
    in.I32(p.x);
    in.I32(p.y);
    in.U8(r.LeadGroup);
    in.U16(r.Heading);
    in.I32(r.Fuel);
    for (int32_t& amount : r.CargoAmounts) in.I32(amount);
    // A group takes at least 3 bytes here: design, count and damage count. ReadGroup checks the
    // damage values themselves.
    if (!in.U8(groups) || groups * 3u > in.Remaining()) return in.Fail();
    r.Groups.assign(groups, TShipGroup());
    for (TShipGroup& g : r.Groups)
      if (!ReadGroup(in, g)) return false;
    if (!in.U8(plans) || !ReadPlans(in, plans, r.BattlePlans)) return false;
    uint8_t waypoints = 0;
    if (!in.U8(r.WayPointFlags) || !in.U8(waypoints)) return false;
    if (!UnpackWayPoints(in, waypoints, r.WayPoints)) return false;
    // Both flags refer to waypoint 0, which is indexed below, so an empty route cannot go with
    // them.
    if ((r.WayPointFlags & (FLG_Complete | FLG_RunTask)) && r.WayPoints.empty()) {
      Server().MessageTrace += "no waypoint 0 ";
      return in.Fail();
    }
    // The full record has no warp field, so the speed follows from the route: under way it is the
    // warp of waypoint 1, and waypoint 0 must then carry no task. This branch wins if both flags
    // are set.
    if (r.WayPointFlags & FLG_Complete) {
      if (r.WayPoints[0].Task == nullptr || r.WayPoints[0].Task->Type() != wtNoTask)
        r.WayPoints[0].SetTask(new TNoTask());
      if (r.WayPoints.size() >= 2) r.Warp = r.WayPoints[1].Warp;
    } else if (r.WayPointFlags & FLG_RunTask) {
      r.Warp = 18;
    }
    r.Position = p;
    return true;
  }
  if (code == scRefreshOther) {
    Server().MessageTrace += "RefreshOther ";
    TPoint p;
    uint32_t mass = 0;
    uint8_t groups = 0;
    in.I32(p.x);
    in.I32(p.y);
    in.U8(r.LeadGroup);
    in.U16(r.Heading);
    in.U8(r.Warp);
    in.U32(mass);
    // Again 3 bytes a group, but laid out differently: a 16-bit design reference and a count.
    if (!in.U8(groups) || groups * 3u > in.Remaining()) return in.Fail();
    std::vector<uint16_t> references(groups);
    r.Groups.assign(groups, TShipGroup());
    for (uint8_t i = 0; i < groups; ++i) {
      in.U16(references[i]);
      in.U8(r.Groups[i].Count);
    }
    // The reads above are not checked one by one; this single test answers for them. It has to
    // pass before the owner's designs are touched, since those changes outlive the scratch fleet.
    if (!in.Ok()) return false;
    if (!CanPlaceAt(p)) return in.Fail();
    TPlayer* owner = PlayerState().Players != nullptr ? PlayerState().Players->Player(r.Object.IdOwner) : nullptr;
    if (owner == nullptr) {
      Server().MessageTrace += "unknown owner ";
      return false;
    }
    // The record is whole: bring the owner's designs in line with it.
    for (uint8_t i = 0; i < groups; ++i) {
      // The reference packs the slot in bits 0 to 6, the hull in bits 7 to 12 and the number in
      // bits 13 to 15. For example, 0x2A85 is slot 5, hull 21, number 1.
      const uint8_t slot = references[i] & 0x7F;
      const uint8_t hull = (references[i] >> 7) & 0x3F;
      const uint8_t number = static_cast<uint8_t>(references[i] >> 13);
      r.Groups[i].Design = slot;
      const TDesignItem* design = owner->Designs.Design(slot);
      if (design == nullptr) {
        MakeHullDesign(*owner, slot, tcShipHull, hull, number);
        continue;
      }
      // The slot already holds the same hull and number, so the known design stays with whatever
      // detail it has.
      if (design->IsShip() && design->HullIndex() == hull && design->RaceType == number) continue;
      // Read before the slot changes, because the design pointer is not to be used once its slot
      // has been given to another.
      const bool wasShip = design->IsShip();
      // The server now uses this slot for a different design. The old one moves to a free slot and
      // ReplaceDesign turns its users over to the new number; if it reports none, the moved copy
      // is dropped so that it does not hold a slot.
      const uint8_t moved = owner->Designs.MoveToFreeSlot(*owner, slot);
      if (moved != NoDesign) {
        const bool taken =
            World().ObjectDatabase != nullptr &&
            World().ObjectDatabase->ReplaceDesign(slot, moved, owner->Number, wasShip ? otFleet : otPlanet);
        if (!taken) owner->Designs.DropDesign(moved);
      } else {
        // No free slot: the old design gives way to the one the server names.
        owner->Designs.SetDesign(slot, nullptr);
      }
      MakeHullDesign(*owner, slot, tcShipHull, hull, number);
      // Not a real name but a signal to RefreshOther, which tests for the leading R and then
      // rebuilds the fleet's name because a design was replaced.
      r.FleetName = "R";
    }
    // The reduced record gives one mass instead of four amounts. It goes into the last one with
    // the others at zero, so that their sum equals the reported mass.
    r.CargoAmounts[0] = r.CargoAmounts[1] = r.CargoAmounts[2] = 0;
    r.CargoAmounts[3] = static_cast<int32_t>(mass);
    r.Position = p;
    return true;
  }
  Server().MessageTrace += "end unpack ";
  return false;
}

// Compares the fleet as it stands with the record, so it must run before the groups are
// overwritten. A single group going from 5 ships to 4 loses its name; a third group joining two
// others does not by itself cause that.
bool TFleet::KeepsName(const TFleet& received) const {
  if (Groups.empty()) return false;
  if (GetHullImage() != received.GetHullImage()) return false;
  if ((Groups.size() == 1) != (received.Groups.size() == 1)) return false;
  if (received.Groups.empty() || Groups[0].Count != received.Groups[0].Count) return false;
  return FleetName.Find("???") < 0;
}

// Stamps the fleet as updated, which ends its LastUpdate == 0 state, so callers must test for a
// first record before this. The fleet must already be at its new position, as the redraw uses it.
void TFleet::AfterMove() {
  LastUpdate = ModelTime();
  RedrawIfVisible(Position);
}

bool TFleet::FullInfo(TByteReader& in) {
  // The record carries neither owner nor id, so the scratch fleet takes them from this one.
  TFleet r;
  r.Object.IdOwner = Object.IdOwner;
  r.Object.IdName = Object.IdName;
  if (!UnpackCommand2(r, scFullInfo, in)) return false;
  if (!CanPlaceAt(r.Position)) return false;
  // Decided while Groups still holds the old ships; after the moves below there would be nothing
  // to compare.
  const bool keep = KeepsName(r);
  Fuel = r.Fuel;
  Warp = r.Warp;
  Heading = r.Heading;
  LeadGroup = r.LeadGroup;
  WayPointFlags = r.WayPointFlags;
  Groups = std::move(r.Groups);
  BattlePlans = std::move(r.BattlePlans);
  WayPoints = std::move(r.WayPoints);
  for (int k = 0; k < 4; ++k) CargoAmounts[k] = r.CargoAmounts[k];
  // LastUpdate is still 0 only for a fleet that has had no record yet, which needs a name whatever
  // KeepsName answered.
  if (LastUpdate == 0) {
    FleetName = MakeDefaultName(LeadGroup);
  } else if (!keep) {
    FleetName = MakeDefaultName(LeadGroup);
  }
  PlaceOrMoveObject(this, r.Position);
  UpdateScanRanges();
  AfterMove();
  NotifyIfNeighboursShown(this);
  RefreshFocusStatus(this);
  return true;
}

// Takes over only what the reduced record carries: fuel, waypoints and battle plans stay
// untouched. A replaced design also forces a new name, even where KeepsName would keep the old
// one.
bool TFleet::RefreshOther(TByteReader& in) {
  TFleet r;
  r.Object.IdOwner = Object.IdOwner;
  r.Object.IdName = Object.IdName;
  if (!UnpackCommand2(r, scRefreshOther, in)) return false;
  if (!CanPlaceAt(r.Position)) return false;
  const bool keep = KeepsName(r);
  Warp = r.Warp;
  Heading = r.Heading;
  LeadGroup = r.LeadGroup;
  Groups = std::move(r.Groups);
  for (int k = 0; k < 4; ++k) CargoAmounts[k] = r.CargoAmounts[k];
  // The filter reads Warp and Groups, so it runs once both are set and the hidden flag is current
  // before the fleet is placed.
  ApplyScannerFilter();
  if (LastUpdate == 0 || !keep || r.FleetName.c_str()[0] == 'R') FleetName = MakeDefaultName(LeadGroup);
  PlaceOrMoveObject(this, r.Position);
  ApplyScannerFilter();
  AfterMove();
  NotifyIfNeighboursShown(this);
  RefreshFocusStatus(this);
  return true;
}

// Updates a fleet whose groups and route are already known: the record refers to both by index and
// brings no ship counts. Everything is read into locals and checked first, then applied in a part
// that has no failing return.
bool TFleet::RefreshSelf(TByteReader& in) {
  TPoint p;
  uint16_t heading = 0, changed = 0;
  uint8_t warp = 0, flags = 0;
  int32_t fuel = 0, cargo[4] = {};
  in.I32(p.x);
  in.I32(p.y);
  in.U16(heading);
  in.U8(warp);
  in.I32(fuel);
  for (int32_t& amount : cargo) in.I32(amount);
  if (!in.U16(changed)) return false;
  // Each entry names one group and takes at least 2 bytes, its index and its damage count, so more
  // entries than groups cannot be right.
  if (changed > Groups.size() || changed * 2u > in.Remaining()) {
    Server().MessageTrace += "bad group count ";
    return in.Fail();
  }
  struct TDamage {
    uint8_t Group;
    std::vector<float> Values;
  };
  std::vector<TDamage> damage(changed);
  for (TDamage& entry : damage) {
    uint8_t d = 0;
    if (!in.U8(entry.Group) || !in.U8(d)) return false;
    // The index is checked here because the apply step uses it on Groups without a further test.
    if (entry.Group >= Groups.size() || d * 4u > in.Remaining()) {
      Server().MessageTrace += "bad group ";
      return in.Fail();
    }
    entry.Values.resize(d);
    for (float& v : entry.Values) in.F32(v);
  }
  if (!in.U8(flags) || !CanPlaceAt(p)) return false;

  // What the flags change on the route, prepared before anything is applied.
  std::unique_ptr<TWayPointTask> task;
  // Null means that the waypoint keeps its present target, either because it is the same or
  // because the lookup found nothing.
  TObject* newTarget0 = nullptr;
  TObject* newTarget1 = nullptr;
  if (flags & FLG_RunTask) {
    Server().MessageTrace += "FLG_RunTask ";
    TObjectKey key;
    uint8_t type = 0;
    if (WayPoints.empty()) {
      Server().MessageTrace += "no waypoint 0 ";
      return in.Fail();
    }
    if (!key.Read(in) || !in.U8(type)) return false;
    TFleetWayPoint& w0 = WayPoints[0];
    // The record is unpacked into a clone or a new task, never into the live one, so a failed read
    // leaves waypoint 0 unchanged and the unique_ptr frees the copy.
    if (w0.Task != nullptr && w0.Task->Type() == type) task.reset(w0.Task->Clone());
    else task.reset(CreateWayPointTask(type));
    if (!task) return in.Fail();
    Server().MessageTrace += "WPTask unpack ";
    if (!task->Unpack(in)) return false;
    // Targets are looked up or created only after the last read that can fail, so no early return
    // can lose a new point.
    if (key.Type() == otDeepSpace) {
      // The record names no point of its own: the fleet's position stands in.
      if (!w0.TargetIsPoint()) newTarget0 = new TDeepSpace(p.x, p.y);
    } else if (!(key == MakeObjectKey(w0.Target))) {
      newTarget0 = FindObject(key);
    }
  } else if (flags & FLG_Complete) {
    Server().MessageTrace += "FLG_Complete ";
    // An under way fleet is heading for waypoint 1, which the apply step indexes.
    if (WayPoints.size() < 2) {
      Server().MessageTrace += "no waypoint 1 ";
      return in.Fail();
    }
    TObjectKey key;
    TPoint target;
    if (!key.Read(in) || !in.I32(target.x) || !in.I32(target.y)) return false;
    if (!(key == MakeObjectKey(WayPoints[1].Target))) {
      newTarget1 = FindWayPointTarget(key, target);
    }
  }

  // Apply.
  for (TDamage& entry : damage) Groups[entry.Group].Damage = std::move(entry.Values);
  if (flags & FLG_RunTask) {
    TFleetWayPoint& w0 = WayPoints[0];
    if (newTarget0 != nullptr) w0.SetTarget(newTarget0);
    // Ownership of the task passes to the waypoint here.
    w0.SetTask(task.release());
  } else if (flags & FLG_Complete) {
    if (newTarget1 != nullptr) WayPoints[1].SetTarget(newTarget1);
    WayPoints[1].SetWarp(warp);
    TFleetWayPoint& w0 = WayPoints[0];
    // An existing empty task is reset in place, and any other task is replaced, so waypoint 0 has
    // nothing to do while the fleet travels.
    if (w0.Task != nullptr && w0.Task->Type() == wtNoTask) {
      w0.Task->Duration = 8;
      w0.Task->TimeSpan = -1;
    } else {
      w0.SetTask(new TNoTask());
    }
  }
  Fuel = fuel;
  Warp = warp;
  Heading = heading;
  WayPointFlags = flags;
  for (int k = 0; k < 4; ++k) CargoAmounts[k] = cargo[k];
  PlaceOrMoveObject(this, p);
  AfterMove();
  RefreshFocusStatus(this);
  if (this == World().SelectedObject) NotifyMainForm(nkMain, mnFleetWayPoints, 0);
  NotifyIfNeighboursShown(this);
  return true;
}

// Replaces the whole route and its flags together, since the flags say how waypoints 0 and 1 are
// to be read. The position is not part of this record.
bool TFleet::WayPointsFullInfo(TByteReader& in) {
  uint8_t flags = 0, count = 0;
  std::vector<TFleetWayPoint> list;
  if (!in.U8(flags) || !in.U8(count) || !UnpackWayPoints(in, count, list)) return false;
  WayPoints = std::move(list);
  WayPointFlags = flags;
  // Warp is derived as in the full record. Under way with fewer than two waypoints, it keeps its
  // former value.
  if ((flags & FLG_Complete) && WayPoints.size() >= 2) Warp = WayPoints[1].Warp;
  else if (flags & FLG_RunTask) Warp = 18;
  // The own fleet's idle options look at the waypoints, flags and warp, so the hidden state may
  // have changed.
  ApplyScannerFilter();
  if (this == World().SelectedObject) {
    Server().UniverseState |= usRedrawMap;
    NotifyMainForm(nkMain, mnFleetTasks, 0);
  }
  return true;
}

// The plans are swapped in whole once all are read; a count of 0 leaves the fleet without plans.
bool TFleet::ReadBattlePlans(TByteReader& in) {
  uint8_t count = 0;
  std::vector<TBattlePlan> plans;
  if (!in.U8(count) || !ReadPlans(in, count, plans)) return false;
  BattlePlans = std::move(plans);
  if (this == World().SelectedObject) NotifyMainForm(nkMain, mnBattlePlans, 0);
  return true;
}

bool TFleet::TM(TByteReader& in, const TMessageContext& message) {
  Server().MessageTrace += "TFleet::TM ";
  // A fleet already stamped later than the current model time refuses the message before any byte
  // is read. Equal times pass, so several messages can apply at the same moment.
  if (LastUpdate > ModelTime()) {
    char text[64];
    std::snprintf(text, sizeof text, "SysTM:%d,OjbTM:%d", static_cast<int>(ModelTime()), static_cast<int>(LastUpdate));
    Server().MessageTrace += text;
    return false;
  }
  uint8_t code = 0;
  if (!in.U8(code)) return false;
  if (const char* name = FleetTraceName(code)) Server().MessageTrace += name;
  switch (code) {
    case scRefreshSelf:
    case fmWPsFullInfo:
    case fmWPLostTarget:
    case fmFleetEngineKill:
    case fmFleetFuelEnd:
    case fmBreakageEngine:
    case fmFailureStargate:
    case fmFleetBattlePlans:
      // These codes build on data from an earlier record, such as groups or a route, so they fail
      // for a fleet that has had none.
      if (LastUpdate == 0) return false;
      break;
    default:
      break;
  }
  switch (code) {
    case scFullInfo:
      return FullInfo(in);
    case scRefreshOther:
      return RefreshOther(in);
    case scRefreshSelf:
      return RefreshSelf(in);
    case scMarkDelete:
    case scLostVisible:
      // The result is returned at once and no member is used after the removal.
      return RemoveByMessage(this);
    case fmWPsFullInfo:
      return WayPointsFullInfo(in);
    case fmFleetBattlePlans:
      return ReadBattlePlans(in);
    default:
      // Codes without a case here, including most of those named in the trace, go to EventMessage,
      // which reads on from just after the code byte.
      return EventMessage(code, in, message);
  }
}

}  // namespace Game
