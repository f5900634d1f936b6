/*
 * Turns production queue items into the plain strings and colour numbers a queue list can draw,
 * without touching any widget. A line's colour is chosen in two steps: QueueLineColour sorts the
 * item by its two times, then QueueLineColours maps that class to font and brush. Names are looked
 * up on each call through the global player and server state, so a missing player, design or
 * technology gives a placeholder or an empty name rather than a failure. Nothing is cached here;
 * the one function that acts on the game sends a command for the planet.
 */
#include "client/ui/commands/planet/planetpagedata.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueueitem.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// Technology categories the page reads and the property bits of a planetary
// queue item.
constexpr uint16_t fgTwoCounts = 0x0080, fgPercent = 0x0800, fgAlias = 0x1000, fgTarget = 0x2000, fgNoCount = 0x4000;

// The buffer holds 511 characters plus the terminator; vsnprintf cuts longer results, so a very
// long name would be shortened here.
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Spans come as 8-bit text of the language; they are shown lower-cased.
std::string Lower(const char* text) { return Platform::FromQString(Platform::ToQString(text).toLower()); }

}  // namespace

// The tests run from soonest to latest and the first match wins. With a yearLength of 1000, times
// 400 and 900 give Green, 800 and 1500 Blue, a Time1 of 99999 Black and of 100000 Maroon.
TQueueLineColour QueueLineColour(const TProductionQueueItem& item, uint32_t yearLength) {
  if (item.IsAutoBuild()) return TQueueLineColour::Normal;
  // Widened to 64 bits so that 100 * y cannot wrap for a large year length.
  const uint64_t y = yearLength;
  if (item.Time2 <= y) return TQueueLineColour::Green;
  if (item.Time1 <= y) return TQueueLineColour::Blue;
  if (item.Time1 >= 100 * y) return TQueueLineColour::Maroon;
  return TQueueLineColour::Black;
}

// Returns false for Normal and leaves font and brush unwritten, so the caller must keep its own
// default colours then. Values hold blue in the high byte and red in the low one: 0xFF0000 is
// blue, 0x000080 maroon.
bool QueueLineColours(TQueueLineColour colour, bool selected, uint32_t& font, uint32_t& brush) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  uint32_t text = 0, back = 0;
  switch (colour) {
    case TQueueLineColour::Normal:
      return false;
    case TQueueLineColour::Green:
      text = back = 0x008000;
      break;
    case TQueueLineColour::Blue:
      text = 0xFF0000;
      back = 0x800000;
      break;
    case TQueueLineColour::Maroon:
      text = back = 0x000080;
      break;
    case TQueueLineColour::Black:
      text = back = 0x000000;
      break;
  }
  // Selection inverts the line: white text on the class colour instead of coloured text on white.
  font = selected ? kWhite : text;
  brush = selected ? back : kWhite;
  return true;
}

TQueueLineText QueueLineText(const TProductionQueueItem& item, uint32_t selectedPlanet, const std::string& dirDisable) {
  TQueueLineText t;
  if (item.IsDesign()) {
    const TDesignItem* design =
        PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.Design(item.Index()) : nullptr;
    t.Count = Format(" %d", item.Remaining);
    t.Name = design != nullptr ? design->Name.c_str() : "???";
    return t;
  }
  const uint8_t category = item.Category();
  const TBaseTechnology* tech = PlayerState().SelfPlayer != nullptr
                                    ? PlayerState().SelfPlayer->Technologies.Item(category, item.Index())
                                    : nullptr;
  t.BoldItalic = item.IsAutoBuild();
  // Without the technology the line keeps its count and shows no name.
  if (tech == nullptr) {
    t.Count = Format(" %d", item.Remaining);
    return t;
  }
  t.Name = tech->GetName();
  if (category == tcPlanetaryTerraforming) {
    t.Count = Format(" %d%%", item.Remaining);
  } else if (category != tcPlanetaryQueue) {
    t.Count = Format(" %d", item.Remaining);
  } else if (tech->Flags & fgPercent) {
    t.Count = Format(" %d%%", item.Remaining);
  } else if ((tech->Flags & fgTwoCounts) && !item.IsAutoBuild()) {
    // An auto-build item skips this form and falls through to the tests below, usually ending with
    // the plain count.
    t.Count = Format(" %d/%d", item.Remaining, item.Total);
  } else if (tech->Flags & fgNoCount) {
  } else if (tech->Flags & fgAlias) {
    const uint8_t c = item.GetParam8();
    // SelfPlayer needs no null test here, because tech can only be non-null when the player
    // exists.
    const TDesignItem* design = PlayerState().SelfPlayer->Designs.FindByAlias(c);
    // For alias A, a design named Scout shows as "{A} = Scout"; with no match, "{A}" is appended
    // to the technology name.
    if (design != nullptr) t.Name = Format("{%c} = %s", c, design->Name.c_str());
    else t.Name += Format("{%c}", c);
    t.Count = Format(" %d", item.Remaining);
  } else if (tech->Flags & fgTarget) {
    // Target entries show a destination in the name and leave Count empty.
    const uint32_t target = item.GetParam32();
    if (target == selectedPlanet) {
      t.Name += " " + dirDisable;
    } else {
      // The number comes from the server: a planet outside the galaxy has no name.
      const char* name = target < Server().ServerParams.PlanetCount ? PlanetName(target) : "???";
      t.Name += Format(" -> \"%s #%u\"", name, target);
    }
  } else {
    t.Count = Format(" %d", item.Remaining);
  }
  return t;
}

TCompletionText CompletionText(const TProductionQueueItem* item, const std::string& complete,
                               const std::string& realTime) {
  TCompletionText t;
  if (item == nullptr || item->IsAutoBuild()) return t;
  const int pct = item->CompletionPercent();
  const std::string s1 = Lower(FormatGameSpan(item->Time1));
  const std::string s2 = Lower(FormatGameSpan(item->Time2));
  t.Caption = Format("(%d%%) ", pct) + s1;
  // The formatted texts are compared, not the times, so two different times that read the same
  // show as one value instead of a range.
  if (s1 == s2) {
    t.Hint = complete + Format(": (%d%%) ", pct) + s1 + "\n" + realTime + ": " + FormatRealTime(item->Time1);
  } else {
    const std::string r1 = FormatRealTime(item->Time1);
    t.Hint = complete + Format(": (%d%%) ", pct) + s1 + " - " + s2 + "\n" + realTime + ": " + r1 + " - " +
             FormatRealTime(item->Time2);
  }
  return t;
}

// Clamps the old index to the new list: 5 with 3 lines gives 2, and -1 gives 0. An empty list also
// gives 0, which is then not a valid line.
int RefillSelection(int oldIndex, int lineCount) { return std::max(0, std::min(oldIndex, lineCount - 1)); }

bool SendClearQueue(TPlanet& planet) {
  TByteWriter op;
  op.U8(poClear);
  return SendPlanetCommand(planet, 1, op);
}

}  // namespace Game
