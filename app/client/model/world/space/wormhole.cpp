/*
 * Models a wormhole and its link to another one. SetLink is the usual way to change a link: it
 * keeps the partner's m_Referrers in step with LinkedWormhole, and the destructor and LeavingWorld
 * use that list to clear pointers to a wormhole that goes away. A link is one-way, so each end is
 * set by its own message or record, while Unlink clears both. TM applies server updates and Load
 * restores the link through a database callback.
 */
#include "client/model/world/space/wormhole.h"

#include <cstdio>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/gametables.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/spacerows.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {
// A key may name an object of another kind, so the type is checked before the cast; anything but a
// wormhole gives null.
TWormhole* AsWormhole(TListObject* o) {
  return o != nullptr && o->Object.IdType == otWormhole ? static_cast<TWormhole*>(o) : nullptr;
}

// Clears both ends of a link; notifies when the partner is the map focus.
void Unlink(TWormhole* wormhole) {
  TWormhole* partner = wormhole->Link();
  if (partner == nullptr) return;
  // The partner may by now point at a third wormhole, and that link must survive.
  if (partner->Link() == wormhole) partner->SetLink(nullptr);
  wormhole->SetLink(nullptr);
  Server().UniverseState |= usRedrawMap;
  if (World().MapFocus == partner) NotifyMainForm(nkMain, mnFocus, 0);
}
}  // namespace

// Keeps one rule: a wormhole is in another's m_Referrers exactly once while it links to it. The
// early return for an unchanged partner prevents double entries, and a link to itself counts as
// none.
void TWormhole::SetLink(TWormhole* partner) {
  if (partner == this) partner = nullptr;
  if (LinkedWormhole == partner) return;
  if (LinkedWormhole != nullptr) std::erase(LinkedWormhole->m_Referrers, this);
  LinkedWormhole = partner;
  if (partner != nullptr) partner->m_Referrers.push_back(this);
}

TWormhole::~TWormhole() {
  // No wormhole that outlives this one may keep pointing at it, whether the
  // link was known at both ends or at one.
  SetLink(nullptr);
  // Writes the pointer directly, because SetLink would erase from m_Referrers while this loop
  // walks it.
  for (TWormhole* referrer : m_Referrers) referrer->LinkedWormhole = nullptr;
}

bool TWormhole::Save(TByteWriter& out) const {
  TMovableObject::Save(out);
  out.U8(WormholeType);
  WriteTargetKey(out, LinkedWormhole);
  return true;
}

bool TWormhole::Load(TByteReader& in) {
  uint8_t type = 0;
  TObjectKey link;
  if (!TMovableObject::Load(in) || !in.U8(type) || !link.Read(in)) return false;
  WormholeType = type;
  // Drops a link left from before the load, so that the old partner's list does not keep this
  // wormhole.
  SetLink(nullptr);
  if (!link.IsNone() && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->AddCRelation(link, [this](TListObject* o) { SetLink(AsWormhole(o)); });
  return true;
}

TString TWormhole::GetName() const {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%s #%d", lblObjectTypeF[otWormhole].c_str(),
                static_cast<int32_t>(Object.IdName));
  return TString(buffer);
}

bool TWormhole::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t code = 0;
  if (!BeginObjectMessage(this, "TWormhole::TM ", in, code)) return false;
  if (code == scMarkDelete || code == scLostVisible) return RemoveByMessage(this);
  if (code != scRefreshOther) return UnknownSubCode();
  TPoint p;
  uint8_t type = 0, warp = 0;
  uint16_t heading = 0;
  TObjectKey link;
  in.I32(p.x);
  in.I32(p.y);
  in.U8(type);
  in.U16(heading);
  in.U8(warp);
  link.Read(in);
  if (!in.Ok() || !CanPlaceAt(p)) return false;
  // Taken before FinishObjectMessage, because the event below depends on the state before this
  // message.
  const bool first = LastUpdate == 0;
  WormholeType = type;
  Warp = warp;
  Heading = heading;
  // A known link is not replaced by a different key; here it ends only when the message carries no
  // key.
  if (LinkedWormhole == nullptr) {
    SetLink(AsWormhole(FindObject(link)));
  } else if (link.IsNone()) {
    Unlink(this);
  }
  PlaceOrMoveObject(this, p);
  FinishObjectMessage(this);
  RefreshFocusStatus(this);
  if (first && !(Server().UniverseState & usRepair)) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(Object.IdName));
    const char* args[] = {number};
    RecordEvent(2, args, 1, true, MakeKey(), p.x, p.y, message);
  }
  return true;
}

void TWormhole::FillTableRow(TTableRow& row) {
  FillCommonColumns(this, row);
  // The type comes from the server or a file, so it is checked against the label count before it
  // is used as an index.
  TString text = WormholeType < lblTypeWormholeCount ? lblTypeWormholeF[WormholeType] : TString("?");
  text += ": ";
  char buffer[64];
  if (Warp == 18) {
    text += lblWayPointWarpF[18];
  } else {
    // A warp of 21 or more lies outside the range allowed for the table and shows as "0LY".
    std::snprintf(buffer, sizeof buffer, "%uLY", Warp < 21 ? WarpSquares[Warp] : 0u);
    text += buffer;
  }
  if (LinkedWormhole != nullptr) {
    std::snprintf(buffer, sizeof buffer, " -> #:%d", static_cast<int32_t>(LinkedWormhole->Object.IdName));
    text += buffer;
  } else {
    text += " -> ???";
  }
  row.Cells[4].Text = text;
}

void TWormhole::ApplyScannerFilter() {
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  TWorldPlayers& players = WorldPlayers();
  // A wormhole has no owner to look up, so the self player's flags decide. Filtering by relation
  // does not hide it.
  if (RaceFilterMode == fiByPlayer && !(players.Flags(players.SelfNumber()) & pfSelfShownInRaceFilter))
    Object.Flags |= ofHidden;
}

void TWormhole::LeavingWorld() {
  Unlink(this);
  // Ends that knew only this side of the pair lose their link too.
  while (!m_Referrers.empty()) m_Referrers.back()->SetLink(nullptr);
}

void TWormhole::Draw(Platform::TMapCanvas& map) {
  if (IsHidden()) return;
  const QPoint p = map.ToPixel(Position.x, Position.y);
  // The 9 by 9 sprite is shifted by four pixels to centre it on the position.
  map.CopyScannerSprite(p.x() - 4, p.y() - 4, 45, 15, 54, 15, 9, 9);
}

}  // namespace Game
