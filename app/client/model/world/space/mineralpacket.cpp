/*
 * Models a mineral packet in flight: its load, its course and the object it heads for. TM handles
 * two sorts of message: position updates, which change the packet and move it on the map, and
 * notices of scattering or theft, which only record an event. Target is a plain pointer to an
 * object owned elsewhere, so it is saved as a key and found again after loading.
 * ApplyScannerFilter sets the hidden flag that Draw checks.
 */
#include "client/model/world/space/mineralpacket.h"

#include <cstdio>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/spacerows.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {
bool ReadMinerals(TByteReader& in, float (&minerals)[3]) {
  return in.F32(minerals[0]) && in.F32(minerals[1]) && in.F32(minerals[2]);
}
}  // namespace

bool TMineralPacket::Save(TByteWriter& out) const {
  TMovableObject::Save(out);
  out.F32(Packet.Minerals[0]).F32(Packet.Minerals[1]).F32(Packet.Minerals[2]).F32(Packet.Decay);
  WriteTargetKey(out, Target);
  return true;
}

// Reads everything into locals before assigning, so a short record leaves Packet and Target alone.
bool TMineralPacket::Load(TByteReader& in) {
  bMineralPacket packet;
  TObjectKey target;
  if (!TMovableObject::Load(in) || !ReadMinerals(in, packet.Minerals) || !in.F32(packet.Decay) || !target.Read(in))
    return false;
  Packet = packet;
  Target = nullptr;
  // Target stays null until the database hands over the object for the key. The callback holds
  // this packet's address, so the packet must still exist when it runs.
  if (!target.IsNone() && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->AddCRelation(target, [this](TListObject* o) { Target = o; });
  return true;
}

TString TMineralPacket::GetName() const { return OwnedName(this, lblObjectTypeF[otMineralPacket].c_str()); }

bool TMineralPacket::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t code = 0;
  if (!BeginObjectMessage(this, "TMineralPacket::TM ", in, code)) return false;
  switch (code) {
    case scFullInfo:
    case scRefreshSelf:
    case scRefreshOther: {
      // RefreshSelf lacks the warp, the target and the decay, so it is refused for a packet that
      // has had no update to supply them.
      if (code == scRefreshSelf && LastUpdate == 0) return false;
      TPoint p;
      uint16_t heading = 0;
      uint8_t warp = Warp;
      TObjectKey target;
      // Warp and the load start as copies of the current values, so whatever a shorter message
      // leaves out, such as Decay in both refreshes, is written back unchanged.
      bMineralPacket packet = Packet;
      in.I32(p.x);
      in.I32(p.y);
      in.U16(heading);
      if (code != scRefreshSelf) in.U8(warp);
      if (code == scFullInfo) target.Read(in);
      ReadMinerals(in, packet.Minerals);
      if (code == scFullInfo) in.F32(packet.Decay);
      // Nothing has been assigned yet, so a cut-off message or a refused position changes nothing.
      // This check also covers ReadMinerals, whose result is ignored above.
      if (!in.Ok() || !CanPlaceAt(p)) return false;
      Heading = heading;
      Warp = warp;
      if (code == scFullInfo) Target = FindObject(target);
      Packet = packet;
      PlaceOrMoveObject(this, p);
      FinishObjectMessage(this, code != scRefreshSelf);
      RefreshFocusStatus(this);
      return true;
    }
    case scMarkDelete:
    case scLostVisible:
      return RemoveByMessage(this);
    case 0x10: {
      Server().MessageTrace += "MPScattered ";
      char number[16];
      std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(Object.IdName));
      const char* args[] = {number};
      // Passes an empty key and position 0, 0, so the event does not point at the packet. The
      // packet stays in the world until a delete or lost-visible message removes it.
      RecordEvent(57, args, 1, false, TObjectKey(), 0, 0, message);
      return true;
    }
    case 0x11: {
      Server().MessageTrace += "MPStealed ";
      uint8_t player = 0;
      if (!in.U8(player)) return false;
      char number[16];
      std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(Object.IdName));
      // Held in a named string because args keeps only its character pointer, which must stay
      // valid through RecordEvent.
      const TString taker = WorldPlayers().DisplayName(player, true);
      const char* args[] = {number, taker.c_str()};
      RecordEvent(58, args, 2, false, TObjectKey(), 0, 0, message);
      return true;
    }
    default:
      return UnknownSubCode();
  }
}

void TMineralPacket::FillTableRow(TTableRow& row) {
  FillCommonColumns(this, row);
  TString contents;
  for (int i = 0; i < 3; ++i) {
    // Only an exact zero is left out: a load of 12.5, 0 and 0.04 gives two entries, "12.5kT" and
    // "0.0kT".
    if (Packet.Minerals[i] == 0.0f) continue;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s: %.1fkT ", lblMineralS[i].c_str(),
                  static_cast<double>(Packet.Minerals[i]));
    contents += buffer;
  }
  row.Cells[4].Text = contents;
}

void TMineralPacket::ApplyScannerFilter() {
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  if (Object.IdOwner != WorldPlayers().SelfNumber() && RaceFilterHides(Object.IdOwner)) Object.Flags |= ofHidden;
}

void TMineralPacket::Draw(Platform::TMapCanvas& map) {
  if (IsHidden()) return;
  static constexpr int kColumn[4] = {40, 50, 45, 55};  // self, hostile, allied, other
  const int owner = OwnerClass(Object.IdOwner);
  const QPoint p = map.ToPixel(Position.x, Position.y);
  // The 5 by 5 sprite starts two pixels up and left, which centres it on the position.
  map.CopyScannerSprite(p.x() - 2, p.y() - 2, 35, 9, kColumn[owner == ocNone ? ocOther : owner], 9, 5, 5);
}

}  // namespace Game
