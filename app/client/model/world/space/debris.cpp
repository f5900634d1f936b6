/*
 * Keeps a mineral heap in step with the server, stores it and shows it on the map and in the
 * object table. Server messages enter through TM, which reads a message's values into locals and
 * changes the heap only after they prove good. Save and Load carry the same three amounts, in the
 * same order, to and from the database. LastUpdate being 0 means nothing has been reported yet,
 * which decides whether a sighting is new and whether a contents-only refresh is accepted.
 */
#include "client/model/world/space/debris.h"

#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/spacerows.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {
bool ReadContents(TByteReader& in, bDebris& d) {
  return in.I32(d.Contents[0]) && in.I32(d.Contents[1]) && in.I32(d.Contents[2]);
}
}  // namespace

bool TDebris::Save(TByteWriter& out) const {
  TListObject::Save(out);
  out.I32(Debris.Contents[0]).I32(Debris.Contents[1]).I32(Debris.Contents[2]);
  return true;
}

bool TDebris::Load(TByteReader& in) {
  bDebris d;
  // Reading into a local keeps the old contents when the record is cut short.
  if (!TListObject::Load(in) || !ReadContents(in, d)) return false;
  Debris = d;
  return true;
}

TString TDebris::GetName() const { return OwnedName(this, lblObjectTypeF[otDebris].c_str()); }

bool TDebris::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t code = 0;
  if (!BeginObjectMessage(this, "TDebris::TM ", in, code)) return false;
  switch (code) {
    case scFullInfo:
    case scRefreshOther: {
      TPoint p;
      bDebris d;
      in.I32(p.x);
      in.I32(p.y);
      ReadContents(in, d);
      // One test here covers the reads above, whose results are not checked singly.
      if (!in.Ok() || !CanPlaceAt(p)) return false;
      // Taken before the object is placed and finished, so it tells the state before this message.
      const bool first = LastUpdate == 0;
      Debris = d;
      PlaceOrMoveObject(this, p);
      if (code == scRefreshOther && first && Object.IdOwner == 0)
        RecordEvent(118, nullptr, 0, true, MakeKey(), p.x, p.y, message);
      FinishObjectMessage(this);
      return true;
    }
    case scRefreshSelf: {
      // This message has no position, so it can only update a heap that was reported before.
      if (LastUpdate == 0) return false;
      bDebris d;
      if (!ReadContents(in, d)) return false;
      Debris = d;
      FinishObjectMessage(this, false);
      return true;
    }
    case scMarkDelete:
    case scLostVisible:
      return RemoveByMessage(this);
    default:
      return UnknownSubCode();
  }
}

void TDebris::FillTableRow(TTableRow& row) {
  FillCommonColumns(this, row);
  if (Object.IdOwner == 0) row.Cells[3].Text = "???";
  TString contents;
  for (int i = 0; i < 3; ++i) {
    // Absent minerals are left out: amounts 5, 0, 12 list only the first and third kinds, each
    // followed by a space.
    if (Debris.Contents[i] == 0) continue;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s: %dkT ", lblMineralS[i].c_str(), Debris.Contents[i]);
    contents += buffer;
  }
  row.Cells[4].Text = contents;
}

void TDebris::ApplyScannerFilter() {
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  const uint8_t owner = Object.IdOwner;
  if (owner != 0 && owner != WorldPlayers().SelfNumber() && RaceFilterHides(owner)) Object.Flags |= ofHidden;
}

void TDebris::Draw(Platform::TMapCanvas& map) {
  if (IsHidden()) return;
  const int owner = OwnerClass(Object.IdOwner);
  // The three cells lie 7 pixels apart, one sprite width; every foreign player shares column 128,
  // whatever the relation.
  const int column = owner == ocNone ? 135 : owner == ocSelf ? 121 : 128;
  const QPoint p = map.ToPixel(Position.x, Position.y);
  map.CopyScannerSprite(p.x() - 3, p.y() - 3, 114, 0, column, 0, 7, 7);
}

}  // namespace Game
