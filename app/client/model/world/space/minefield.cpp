/*
 * Models one minefield on the map, whose size is worked out here from its mine count. TM takes the
 * server's messages: it stores the count, calls ComputeRadius, and then either places the field or
 * compares the new radius with the old one to report a shrunken field. GetRange and the table row
 * read the resulting RadiusLY, so a change of MineCount or MineType must be followed by
 * ComputeRadius. ApplyScannerFilter sets the hidden flag that Draw obeys.
 */
#include "client/model/world/space/minefield.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/relations.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/spacerows.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

const float MineDensity[2] = {3.0f, 10.0f};

namespace {
// A kind without a density or a label is taken as kind 0.
uint8_t KnownKind(uint8_t kind) { return kind <= 1 ? kind : 0; }
}  // namespace

bool TMineField::Save(TByteWriter& out) const {
  TListObject::Save(out);
  out.U8(MineType).I32(RadiusLY).U32(MineCount).F32(MineDecay);
  return true;
}

// Reads into locals and assigns at the end, so a short record leaves this class's own fields
// unchanged. The radius and the decay come back as saved, the decay already scaled, so neither is
// computed again.
bool TMineField::Load(TByteReader& in) {
  uint8_t type = 0;
  int32_t radius = 0;
  uint32_t count = 0;
  float decay = 0;
  if (!TListObject::Load(in) || !in.U8(type) || !in.I32(radius) || !in.U32(count) || !in.F32(decay)) return false;
  MineType = type;
  RadiusLY = radius;
  MineCount = count;
  MineDecay = decay;
  return true;
}

TString TMineField::GetName() const { return OwnedName(this, lblTypeMineBlowF[KnownKind(MineType)].c_str()); }

int32_t TMineField::GetRange(uint8_t) const { return RadiusLY * static_cast<int32_t>(UnitsPerLightYear()); }

// Solves count = density * pi * r * r for r in map units, then rounds down to whole light years.
// If the scale were 100 units, 943 mines of kind 0 would give 1000 units and radius 10, while 942
// would give 999 units and radius 9.
void TMineField::ComputeRadius() {
  const double density = MineDensity[KnownKind(MineType)];
  const double units = UnitsPerLightYear();
  // The count and the scale are the server's: their product may pass any radius.
  int32_t r = TruncInt32(std::sqrt(MineCount / (density * M_PI)) * units);
  // The cap is applied in map units, before the division to light years.
  if (r > PickRadius()) r = PickRadius();
  RadiusLY = units != 0 ? r / static_cast<int32_t>(units) : 0;
}

bool TMineField::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t code = 0;
  if (!BeginObjectMessage(this, "TMineField::TM ", in, code)) return false;
  char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(Object.IdName));
  switch (code) {
    case scFullInfo:
    case scRefreshOther: {
      TPoint p;
      uint8_t type = 0;
      uint32_t count = 0;
      float decay = 0;
      in.I32(p.x);
      in.I32(p.y);
      in.U8(type);
      in.U32(count);
      if (code == scFullInfo) in.F32(decay);
      // One check covers all the reads above and precedes the first assignment, so a cut-off
      // message or a refused position leaves the field as it was.
      if (!in.Ok() || !CanPlaceAt(p)) return false;
      MineType = type;
      MineCount = count;
      if (code == scFullInfo) MineDecay = decay * static_cast<float>(UnitsPerLightYear());
      ComputeRadius();
      PlaceOrMoveObject(this, p);
      FinishObjectMessage(this);
      return true;
    }
    case scRefreshSelf: {
      // This message brings no position, so it cannot place a field that has had no update yet.
      if (LastUpdate == 0) return false;
      uint32_t count = 0;
      float decay = 0;
      if (!in.U32(count) || !in.F32(decay)) return false;
      const int32_t oldRadius = RadiusLY;
      MineCount = count;
      MineDecay = decay * static_cast<float>(UnitsPerLightYear());
      ComputeRadius();
      // Reports only a radius below MFFR percent of the old one. If MFFR were 90, a fall from 50
      // to 40 would pass (40 < 45) and be reported as 20.0 percent. The old radius must not be
      // zero, as it is the divisor below.
      if (RadiusLY < oldRadius * MFFR * 0.01 && oldRadius != 0) {
        TString percent(100.0 - RadiusLY * 100.0 / oldRadius, 4, 1);
        percent.TrimLeft(' ');
        const char* args[] = {number, percent.c_str()};
        RecordEvent(60, args, 2, true, MakeKey(), Position.x, Position.y, message);
      }
      FinishObjectMessage(this, false);
      return true;
    }
    case scMarkDelete:
    case scLostVisible:
      // The event takes its key and position from this object, so it is recorded before the
      // removal.
      if (LastUpdate != 0 && Object.IdOwner == WorldPlayers().SelfNumber()) {
        const char* args[] = {number};
        RecordEvent(59, args, 1, true, MakeKey(), Position.x, Position.y, message);
      }
      return RemoveByMessage(this);
    default:
      return UnknownSubCode();
  }
}

void TMineField::FillTableRow(TTableRow& row) {
  FillCommonColumns(this, row);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "R: %dLY M: %d", RadiusLY, static_cast<int32_t>(MineCount));
  row.Cells[4].Text = buffer;
}

void TMineField::ApplyScannerFilter() {
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  TWorldPlayers& players = WorldPlayers();
  const uint8_t owner = Object.IdOwner;
  const bool own = owner == players.SelfNumber();
  if (MineFieldFilterMode == fiNone) {
    Object.Flags |= ofHidden;
    return;
  }
  if (MineFieldFilterMode == fiChosen) {
    const int8_t relation = players.Relation(owner);
    // Self is tested before the relation, so own fields answer to their own filter bit.
    const uint8_t ownerClass = own                     ? whSelf
                               : relation == prHostile ? whHostile
                               : relation == prAllied  ? whAllied
                                                       : whOther;
    if (!(MineFieldFilterClasses & ownerClass)) {
      Object.Flags |= ofHidden;
      return;
    }
  }
  if (!own && RaceFilterHides(owner)) Object.Flags |= ofHidden;
}

void TMineField::Draw(Platform::TMapCanvas& map) {
  if (IsHidden()) return;
  // A visible object of another kind at the centre is drawn there instead.
  if (Neighbours != nullptr) {
    for (const TListObject* other : Neighbours->Objects())
      if (other != this && !other->IsHidden() && other->Type() != otMineField) return;
  }
  static constexpr int kColumn[4] = {6, 12, 9, 15};  // self, hostile, allied, other
  // An owner without a class is drawn as "other", which keeps the index within the four columns.
  const int owner = OwnerClass(Object.IdOwner);
  const QPoint p = map.ToPixel(Position.x, Position.y);
  map.CopyScannerCell(p.x() - 1, p.y() - 1, kColumn[owner == ocNone ? ocOther : owner], 0, 3, 3);
}

}  // namespace Game
