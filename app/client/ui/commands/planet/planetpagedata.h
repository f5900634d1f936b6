// What the planet command page's queue list shows and sends, without a
// screen: the queue lines' colours and texts, the completion read-out of a
// line, the line kept selected across a refill and the clear-queue command.
// The page's planet read-outs are the model's (planetreadout.h).
//
// Clear-queue command: u8 4, the planet's key (8), u16 1, u8 2.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

class TPlanet;
class TProductionQueueItem;

// The colour of a queue line by its estimate.
enum class TQueueLineColour : uint8_t { Normal, Green, Blue, Maroon, Black };
TQueueLineColour QueueLineColour(const TProductionQueueItem& item, uint32_t yearLength);
// Font and brush (0x00BBGGRR) of a coloured line, selected or not; Normal
// keeps the list's own colours (the function answers false then).
bool QueueLineColours(TQueueLineColour colour, bool selected, uint32_t& font, uint32_t& brush);

// The texts of one queue line: the name drawn left with an end ellipsis, the
// count drawn right-aligned first (empty: none) and whether the name is bold
// and italic (auto-build items).
struct TQueueLineText {
  std::string Name;
  std::string Count;
  bool BoldItalic = false;
};
// selectedPlanet: the object number of the planet whose queue is listed (a
// planet-target entry aimed at it shows dirDisable).
TQueueLineText QueueLineText(const TProductionQueueItem& item, uint32_t selectedPlanet, const std::string& dirDisable);

// The completion read-out of a line: caption and hint; both empty for no item
// or an auto-build item. complete is the caption of the completion label,
// realTime the "RT" label.
struct TCompletionText {
  std::string Caption;
  std::string Hint;
};
TCompletionText CompletionText(const TProductionQueueItem* item, const std::string& complete,
                               const std::string& realTime);

// The line selected after a refill: the old selection within the new lines,
// the first line when nothing was selected.
int RefillSelection(int oldIndex, int lineCount);

// Queues the clear-queue command for the planet; false when commands may not
// be sent now (nothing queued).
bool SendClearQueue(TPlanet& planet);

}  // namespace Game
