// The fleet sub-codes that tell the player what happened to a fleet, and the
// events of the sub-codes that change it first. Each record is read whole;
// the event is recorded when its template is switched on.
//
// Records after the sub-code byte, with their templates:
//   21 ScrapFleet2Space   key K (8), x i32, y i32              91 (under K and its position)
//   29 WPLostTarget       kind u8, key (8), x i32, y i32       67 (kind != 0) / 68
//   30 WPTasksComplete    nothing                              69
//   31 WPTaskAbort        task type u8, reason u8              70
//   33 FleetEngineKill    colonists u32                        75
//   34 FleetFuelEnd       warp u8                              76
//   35 BreakageEngine     nothing                              77
//   36 FleetEngineExplosion number u32, kind u8                78 / 79
//   37 FleetMineBlow      player u8, number u32, kind u8       80 / 81
//   38 FailureStargate    warp u8                              82
//   39 DamageStargate     kind u8                              83 / 84
//   42 FleetMerge2Target  key K (8), x i32, y i32, kind u8     92-95
//   43 FleetTarget2Merge  key K (8), kind u8                   96 / 97
//   44 FleetBegRMining    nothing                              71
//   45 FleetBegLayMine    nothing                              72
//   48 TransportInfo      key K (8), 5 x (action u8, amount i32)  73
//   49 MissIntercept      key K (8)                            74
//   50 FleetSplited       kind u8                              98 / 99
//   51 FleetTransfer2Target key K (8), kind u8                 100 / 101
//   55 MPFleetDestroy     player u8, number u32, kind u8       119 / 120
#include <string>

#include "client/foundation/base/notify.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

namespace {
const char* Label(const TString* labels, int count, int index) {
  return index >= 0 && index < count ? labels[index].c_str() : "";
}

std::string Number(uint32_t n) { return std::to_string(n); }

std::string PlayerName(uint8_t player) { return WorldPlayers().DisplayName(player, false).c_str(); }

// The name of the object of a key, or the fallback when the database lacks it.
std::string ObjectName(const TObjectKey& key, const std::string& fallback) {
  TListObject* object = key.IsNone() ? nullptr : FindObject(key);
  return object != nullptr ? std::string(object->GetName().c_str()) : fallback;
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

void TFleet::RecordFleetEvent(uint32_t templateNumber, const char* const* args, int count,
                              const TMessageContext& message) const {
  RecordEvent(templateNumber, args, count, true, MakeKey(), Position.x, Position.y, message);
}

// The transport report: one line per cargo kind with an action.
static std::string TransportLines(const std::string& target, const uint8_t actions[5], const int32_t amounts[5]) {
  std::string text;
  for (int k = 0; k < 5; ++k) {
    const uint8_t action = actions[k];
    if (action == taNone || action > taUnloadHalfFuel) continue;
    const std::string l = Label(lblMovingMineralF, lblMovingMineralCount, k);
    const std::string a = Label(lblActionInfoF, lblActionInfoCount, action);
    const std::string quoted = "\"" + target + "\"";
    switch (action) {
      case taLoadAll:
      case taUnloadAll:
      case taUnloadHalfFuel:
        text += a + " " + quoted + " " + l + ": " + std::to_string(amounts[k]) + "kT";
        break;
      case taLoadAmount:
        text += l + " " + a + " " + quoted;
        break;
      case taUnloadAmount:
        text += l + " " + a + " ";
        break;
      case taLoadPercent:
      case taUnloadPercent:
        text += a + " " + l;
        break;
      default:
        text += quoted + " " + a + " " + l;
        break;  // taFillRoom and taSetAmount
    }
    text += "\n";
  }
  return text;
}

bool TFleet::EventMessage(uint8_t code, TByteReader& in, const TMessageContext& message) {
  const std::string name = FleetName.c_str();
  auto one = [&](uint32_t t) {
    const char* args[] = {name.c_str()};
    RecordFleetEvent(t, args, 1, message);
  };
  switch (code) {
    case fmScrapFleet2Space: {
      TObjectKey key;
      TPoint p;
      if (!key.Read(in) || !in.I32(p.x) || !in.I32(p.y)) return false;
      const std::string id = Number(key.IdName);
      const char* args[] = {name.c_str(), id.c_str()};
      RecordEvent(91, args, 2, true, key, p.x, p.y, message);
      return true;
    }
    case fmWPLostTarget: {
      uint8_t kind = 0;
      TObjectKey key;
      TPoint p;
      if (!in.U8(kind) || !key.Read(in) || !in.I32(p.x) || !in.I32(p.y)) return false;
      if (WayPoints.size() < 2) return true;
      WayPoints[1].SetTarget(ResolveWayPointTarget(key, p));
      ApplyScannerFilter();
      RedrawIfVisible(Position);
      if (this == World().SelectedObject) NotifyMainForm(nkMain, mnFleetTasks, 0);
      one(kind != 0 ? 67 : 68);
      return true;
    }
    case fmWPTasksComplete:
      ApplyScannerFilter();
      RedrawIfVisible(Position);
      if (this == World().SelectedObject) NotifyMainForm(nkMain, mnFleetTasks, 0);
      one(69);
      return true;
    case fmWPTaskAbort: {
      uint8_t type = 0, reason = 0;
      if (!in.U8(type) || !in.U8(reason)) return false;
      const char* args[] = {name.c_str(), Label(lblWayPointTaskF, lblWayPointTaskCount, type),
                            Label(lblReasonAbortTaskF, lblReasonAbortTaskCount, reason)};
      RecordFleetEvent(70, args, 3, message);
      return true;
    }
    case fmFleetEngineKill: {
      uint32_t lost = 0;
      if (!in.U32(lost)) return false;
      // The cargo comes from the wire as an i32: a negative one has nobody
      // to lose, and the difference is taken where it cannot overflow.
      const int64_t left = static_cast<int64_t>(CargoAmounts[CargoKindColonists]) - lost;
      CargoAmounts[CargoKindColonists] = left > 0 ? static_cast<int32_t>(left) : 0;
      const std::string n = Number(lost);
      const char* args[] = {name.c_str(), n.c_str()};
      RecordFleetEvent(75, args, 2, message);
      return true;
    }
    case fmFleetFuelEnd: {
      uint8_t warp = 0;
      if (!in.U8(warp)) return false;
      Warp = static_cast<uint8_t>(GetOptimalWarp());
      if (WayPoints.size() >= 2) WayPoints[1].SetWarp(Warp);
      ApplyScannerFilter();
      const char* args[] = {name.c_str(), Label(lblWayPointWarpF, lblWayPointWarpCount, warp)};
      RecordFleetEvent(76, args, 2, message);
      return true;
    }
    case fmBreakageEngine:
      Warp = 18;
      if (WayPoints.size() >= 2) WayPoints[1].SetWarp(18);
      ApplyScannerFilter();
      one(77);
      return true;
    case fmFleetEngineExplosion: {
      uint32_t n = 0;
      uint8_t kind = 0;
      if (!in.U32(n) || !in.U8(kind)) return false;
      const std::string number = Number(n);
      const char* args[] = {name.c_str(), number.c_str()};
      RecordFleetEvent(kind == 0 ? 78 : 79, args, 2, message);
      return true;
    }
    case fmFleetMineBlow:
    case fmMPFleetDestroy: {
      uint8_t player = 0, kind = 0;
      uint32_t n = 0;
      if (!in.U8(player) || !in.U32(n) || !in.U8(kind)) return false;
      const std::string who = PlayerName(player), number = Number(n);
      const char* args[] = {name.c_str(), who.c_str(), number.c_str()};
      const uint32_t t = code == fmFleetMineBlow ? (kind == 0 ? 80 : 81) : (kind == 0 ? 119 : 120);
      RecordFleetEvent(t, args, 3, message);
      return true;
    }
    case fmFailureStargate: {
      uint8_t warp = 0;
      if (!in.U8(warp)) return false;
      Warp = warp;
      if (WayPoints.size() >= 2) WayPoints[1].SetWarp(warp);
      const char* args[] = {name.c_str(), Label(lblWayPointWarpF, lblWayPointWarpCount, warp)};
      RecordFleetEvent(82, args, 2, message);
      return true;
    }
    case fmDamageStargate:
    case fmFleetSplited: {
      uint8_t kind = 0;
      if (!in.U8(kind)) return false;
      one(code == fmDamageStargate ? (kind == 0 ? 83 : 84) : (kind == 0 ? 98 : 99));
      return true;
    }
    case fmFleetMerge2Target: {
      TObjectKey key;
      TPoint p;
      uint8_t kind = 0;
      if (!key.Read(in) || !in.I32(p.x) || !in.I32(p.y) || !in.U8(kind)) return false;
      const std::string first = kind == 0 ? name : Number(Object.IdName);
      const TObjectKey eventKey = kind == 0 ? MakeKey() : key;
      std::string second, third;
      uint32_t t = 0;
      if (key.Owner() == Object.IdOwner) {
        second = ObjectName(key, "???");
        t = kind == 0 ? 92 : 93;
      } else {
        second = Number(key.IdName);
        third = PlayerName(key.Owner());
        t = kind == 0 ? 94 : 95;
      }
      const char* args[] = {first.c_str(), second.c_str(), third.c_str()};
      RecordEvent(t, args, 3, true, eventKey, p.x, p.y, message);
      return true;
    }
    case fmFleetTarget2Merge: {
      TObjectKey key;
      uint8_t kind = 0;
      if (!key.Read(in) || !in.U8(kind)) return false;
      const std::string id = Number(key.IdName), who = PlayerName(key.Owner());
      const char* args[] = {name.c_str(), id.c_str(), who.c_str()};
      RecordFleetEvent(kind == 0 ? 96 : 97, args, 3, message);
      return true;
    }
    case fmFleetBegRMining:
      one(71);
      return true;
    case fmFleetBegLayMine:
      one(72);
      return true;
    case fmTransportInfo: {
      TObjectKey key;
      uint8_t actions[5] = {};
      int32_t amounts[5] = {};
      if (!key.Read(in)) return false;
      for (int k = 0; k < 5; ++k) {
        in.U8(actions[k]);
        in.I32(amounts[k]);
      }
      if (!in.Ok()) return false;
      const std::string lines = TransportLines(ObjectName(key, "???"), actions, amounts);
      if (Blank(lines)) return true;
      const char* args[] = {name.c_str(), lines.c_str()};
      RecordFleetEvent(73, args, 2, message);
      return true;
    }
    case fmMissIntercept: {
      TObjectKey key;
      if (!key.Read(in)) return false;
      const std::string target = ObjectName(key, Number(key.IdName));
      const char* args[] = {name.c_str(), target.c_str()};
      RecordFleetEvent(74, args, 2, message);
      return true;
    }
    case fmFleetTransfer2Target: {
      TObjectKey key;
      uint8_t kind = 0;
      if (!key.Read(in) || !in.U8(kind)) return false;
      const std::string first = kind == 0 ? name : Number(Object.IdName), who = PlayerName(key.Owner());
      const char* args[] = {first.c_str(), who.c_str()};
      RecordEvent(kind == 0 ? 100 : 101, args, 2, true, kind == 0 ? MakeKey() : key, Position.x, Position.y, message);
      return true;
    }
    default:
      return UnknownSubCode();
  }
}

}  // namespace Game
