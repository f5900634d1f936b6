/*
 * Supplies the naming, race filtering, table columns and text reading that the open-space objects
 * share. The functions keep no state of their own: they work from the object passed in, the player
 * list and the current filter settings. An object's FillTableRow calls FillCommonColumns first,
 * which calls back the object's own GetName, and then fills column 4 itself.
 */
#include "client/model/world/space/spacerows.h"

#include <cstdio>
#include <cstring>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objecttable.h"

namespace Game {

// The result is cut at 199 bytes; the number comes last, so an overlong name loses that first.
TString OwnedName(const TListObject* object, const char* label) {
  char buffer[200];
  const uint8_t owner = object->Object.IdOwner;
  TWorldPlayers& players = WorldPlayers();
  if (owner == players.SelfNumber()) {
    std::snprintf(buffer, sizeof buffer, "%s #%d", label, static_cast<int32_t>(object->Object.IdName));
  } else {
    const TString name = players.Exists(owner) ? players.Name(owner) : TString("???");
    std::snprintf(buffer, sizeof buffer, "%s - %s #%d", name.c_str(), label,
                  static_cast<int32_t>(object->Object.IdName));
  }
  return TString(buffer);
}

bool RaceFilterHides(uint8_t owner) {
  switch (RaceFilterMode) {
    case fiByRelation: {
      const int8_t relation = WorldPlayers().Relation(owner);
      // The range test comes before the shift, so an unknown relation is hidden. Relation 2, for
      // example, is shown only if bit 4 is set.
      return relation < 0 || relation > 15 || (RaceFilterClasses & (1u << relation)) == 0;
    }
    case fiByPlayer:
      return (WorldPlayers().Flags(owner) & pfShownInRaceFilter) == 0;
    default:
      return false;
  }
}

void FillCommonColumns(TListObject* object, TTableRow& row) {
  // Callers write to column 4 without a check and rely on this minimum size.
  if (row.Cells.size() < 6) row.Cells.resize(6);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%u", object->Object.IdName);
  row.Cells[0].Text = buffer;
  row.Cells[0].Sort = object->Object.IdName;
  row.Cells[1].Text = object->GetName();
  row.Cells[1].Object = object;
  // At a planet (flag 0x04) the location is the planet; elsewhere, and beside
  // a planet without the flag, the point of open space.
  TListObject* planet = (object->Object.Flags & ofAtPlanet) && object->Neighbours != nullptr
                            ? object->Neighbours->FirstPlanet()
                            : nullptr;
  row.Cells[2].Text = planet != nullptr ? planet->GetName() : TDeepSpace::NameAt(object->Position);
  // Sums in 64 bits, as two large coordinates could overflow 32. Position (100, 201) sorts as 150;
  // different points may share a value.
  row.Cells[2].Sort =
      static_cast<double>((static_cast<int64_t>(object->Position.x) + static_cast<int64_t>(object->Position.y)) / 2);
  if (object->Object.IdOwner != 0) {
    row.Cells[3].Text = WorldPlayers().DisplayName(object->Object.IdOwner, true);
    row.Cells[3].Player = object->Object.IdOwner;
  }
  if (!object->Memo.IsEmpty()) row.Cells[5].Text = TString(object->Memo.c_str(), 0, 20);
}

bool ReadWireText(TByteReader& in, TString& out) {
  const std::span<const uint8_t> rest = in.Rest();
  const size_t window = rest.size() < kWireTextLimit ? rest.size() : kWireTextLimit;
  // The search stops at the window, so the text has at most 511 bytes. For "AB", NUL, "C" the
  // length is 2 and three bytes are skipped, leaving the reader at "C".
  const void* end = window == 0 ? nullptr : std::memchr(rest.data(), 0, window);
  if (end == nullptr) return in.Fail();
  const size_t length = static_cast<const uint8_t*>(end) - rest.data();
  out = TString(reinterpret_cast<const char*>(rest.data()), 0, static_cast<uint32_t>(length));
  return in.Skip(length + 1);
}

}  // namespace Game
