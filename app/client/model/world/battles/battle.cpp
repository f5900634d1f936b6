/*
 * Applies the server's battle messages to a battle object on the map. TM picks the case by
 * sub-code: most cases move or stamp the battle and recount the fleets beside it, while a full
 * round goes to RefreshSelf, which unpacks it, lets TBattleHistory summarise and store it, and
 * then tells the viewer. Windows and session are reached through the host that BattleHost returns,
 * a do-nothing default until one is installed. Payloads are read and checked before the battle
 * changes, so a short message leaves it as it was.
 */
#include "client/model/world/battles/battle.h"

#include <cstdio>
#include <memory>
#include <string>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/battles/battleround.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objecttable.h"

namespace Game {

namespace {
TBattleHost g_DefaultHost;
TBattleHost* g_pHost = nullptr;
}  // namespace

TBattleHost& BattleHost() { return g_pHost != nullptr ? *g_pHost : g_DefaultHost; }
// The host is not owned here: it must outlive its use, or be taken out with null before it goes.
void SetBattleHost(TBattleHost* host) { g_pHost = host; }

TObject* CreateBattle() { return new TBattle(); }

bool TBattle::Save(TByteWriter& out) const {
  TListObject::Save(out);
  out.U32(Summary.LastRound).U8(Summary.SideCount).U32(Summary.ShipsTotal).U32(Summary.OwnShips);
  out.U32(Summary.AlliedShips).U32(Summary.LostTotal).U32(Summary.OwnLost).U32(Summary.AlliedLost);
  return true;
}

bool TBattle::Load(TByteReader& in) {
  if (!TListObject::Load(in)) return false;
  // Fields go into a local summary in Save's order, so a record that ends early leaves Summary
  // alone, although the base part has been loaded by then.
  TBattleSummary s;
  in.U32(s.LastRound);
  in.U8(s.SideCount);
  in.U32(s.ShipsTotal);
  in.U32(s.OwnShips);
  in.U32(s.AlliedShips);
  in.U32(s.LostTotal);
  in.U32(s.OwnLost);
  in.U32(s.AlliedLost);
  if (!in.Ok()) return false;
  Summary = s;
  return true;
}

TString TBattle::GetName() const {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%s #%d", lblObjectTypeF[otBattle].c_str(), static_cast<int>(Object.IdName));
  return TString(buffer);
}

// Replaces the summary by a plain count of fleets. Three fleets, two of owner 4 and one of owner
// 9, give ShipsTotal 3 and AlliedShips 2; losses and the last round number go back to zero.
// Without a neighbour list everything stays zero.
void TBattle::CountParticipants() {
  ClearSummary();
  if (Neighbours == nullptr) return;
  bool seen[256] = {};
  for (const TListObject* o : Neighbours->Objects()) {
    if (o->Object.IdType != otFleet) continue;
    ++Summary.ShipsTotal;
    seen[o->Object.IdOwner] = true;
  }
  // Owner 0 and owners above 249 are counted among the fleets but not as participants.
  for (int p = 1; p <= 249; ++p) Summary.AlliedShips += seen[p];
}

void TBattle::ApplyScannerFilter() {
  // The bit is cleared first, so each pass decides afresh and a battle hidden under one filter
  // mode comes back under another.
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  const TWorldPlayers& players = WorldPlayers();
  if (RaceFilterMode == fiByPlayer && !(players.Flags(players.SelfNumber()) & pfSelfShownInRaceFilter))
    Object.Flags |= ofHidden;
}

void TBattle::FillTableRow(TTableRow& row) {
  // The row only grows. Cells 3 and 4 are not written here, and cell 5 only when there is a memo.
  if (row.Cells.size() < 6) row.Cells.resize(6);
  row.Cells[0].Text = TString(static_cast<unsigned long>(Object.IdName));
  row.Cells[0].Sort = Object.IdName;
  row.Cells[1].Text = GetName();
  row.Cells[1].Object = this;
  const TListObject* planet =
      (Object.Flags & ofAtPlanet) && Neighbours != nullptr ? Neighbours->FirstPlanet() : nullptr;
  row.Cells[2].Text = planet != nullptr ? planet->GetName() : TDeepSpace::NameAt(Position);
  // The sum is taken in 64 bits so that two large coordinates cannot overflow. The key is their
  // halved sum: x 1000 and y 1501 sort as 1250.
  row.Cells[2].Sort = static_cast<double>((static_cast<int64_t>(Position.x) + Position.y) / 2);
  if (Memo.Length() > 0) row.Cells[5].Text = TString(Memo, 0, 20);
}

bool TBattle::Place(TByteReader& in, TPoint& p) {
  if (!in.I32(p.x) || !in.I32(p.y)) return false;
  if (!CanPlaceAt(p)) return in.Fail();
  PlaceOrMoveObject(this, p);
  return true;
}

// LastUpdate is what TM compares with the model time, and a non-zero value also marks the battle
// as placed. Call this after the move, since it redraws at the current Position.
void TBattle::Stamp() {
  LastUpdate = ModelTime();
  RedrawIfVisible(Position);
}

void TBattle::Event(uint32_t templateNumber, const TMessageContext& message) {
  const std::string id = std::to_string(Object.IdName);
  const char* args[] = {id.c_str()};
  RecordEvent(templateNumber, args, 1, true, MakeKey(), Position.x, Position.y, message);
}

bool TBattle::RefreshSelf(TByteReader& in) {
  // The round is read and checked before anything changes: a round that
  // cannot be taken leaves the battle where and as it was.
  TPoint p;
  if (!in.I32(p.x) || !in.I32(p.y)) return false;
  if (!CanPlaceAt(p)) return in.Fail();
  auto history = std::make_unique<TBattleHistory>();
  TBattleHost& host = BattleHost();
  // The side must be chosen before the round is built from it, because it decides how cell bytes
  // split: byte 57 is column 5, row 7 on side 10, but column 4, row 1 on side 14.
  if (host.ServerVersionD() < 7) history->Side = 10;
  TBattleRound round(history->Side);
  if (!round.Unpack(in)) return false;

  PlaceOrMoveObject(this, p);
  Object.Flags = static_cast<uint8_t>((Object.Flags & ~bfReported) | bfRounds);
  Stamp();
  // The round adds its ships to the counters it finds, so without this the previous round would be
  // counted again.
  ClearSummary();
  history->AppendRound(round, *this);
  const uint32_t game = Server().ServerParams.StarMapId;
  // This follows AppendRound because the participant search below needs the list filled there; 255
  // means the own player takes no part, and then the viewer is not opened. A visible viewer gets
  // the round only if it shows this very battle of this game, otherwise just its list is
  // refreshed.
  if (host.ViewerVisible()) {
    if (host.ViewerBattleId() == Object.IdName && host.ViewerGameId() == game) host.OnBattleUpdated(*history);
    else host.RefreshBattleList();
  } else if (!(Object.Flags & bfViewerOpened) && CommonSet(csShowRBattle) && host.MainWindowShown() &&
             WorldHost().IsLoggedIn() && ModelTime() >= Server().SyncTargetTime && host.ViewerBattleId() == 0 &&
             history->IndexOfParticipant(WorldPlayers().SelfNumber()) != 255) {
    // The handlers here leave this bit alone, so later rounds do not open the viewer again.
    Object.Flags |= bfViewerOpened;
    host.SetViewerBattle(Object.IdName, game);
    PostNotifyMainForm(nkMain, mnBattleShown, 0);
  }
  return true;
}

bool TBattle::TM(TByteReader& in, const TMessageContext& message) {
  Server().MessageTrace += "TBattle::TM ";
  // An equal time passes, so several messages of the same model time are taken one after another.
  if (ModelTime() < LastUpdate) return false;
  uint8_t code = 0;
  if (!in.U8(code)) return false;
  TPoint p;
  switch (code) {
    case scRefreshSelf:
      Server().MessageTrace += "RefreshSelf ";
      return RefreshSelf(in);
    case bmBeginBattle:
      Server().MessageTrace += "BeginBattle ";
      if (!Place(in, p)) return false;
      Object.Flags |= bfReported;
      Stamp();
      CountParticipants();
      Event(104, message);
      return true;
    case scRefreshOther:
      Server().MessageTrace += "RefreshOther ";
      if (!Place(in, p)) return false;
      Object.Flags = static_cast<uint8_t>((Object.Flags & ~bfRounds) | bfReported);
      Stamp();
      CountParticipants();
      return true;
    case bmEndBattle: {
      Server().MessageTrace += "EndBattle ";
      uint8_t result = 0;
      if (!in.U8(result)) return false;
      // The end of a battle never placed has nowhere to stand: it is dropped.
      if (LastUpdate == 0) return true;
      Object.Flags = static_cast<uint8_t>((Object.Flags & ~bfRounds) | bfReported);
      Stamp();
      CountParticipants();
      // Result 1 records event 106. A result above 2 still updates the battle but records no
      // event.
      if (result <= 2) Event(105u + result, message);
      return true;
    }
    case scMarkDelete:
    case scLostVisible:
      Server().MessageTrace += "MarkDelete,LostVisible ";
      return RemoveByMessage(this);
    default:
      return UnknownSubCode();
  }
}

}  // namespace Game
