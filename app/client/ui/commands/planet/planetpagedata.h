// What the planet command page and its queue list show and send, without a
// screen: the read-outs of an own planet (population, resources, minerals,
// mines, factories, planetary scanner and defence, starbase, the three
// environment distances), the queue lines' colours and texts, the completion
// read-out of a line, the line kept selected across a refill and the
// clear-queue command.
//
// Clear-queue command: u8 4, the planet's key (8), u16 1, u8 2.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

class TPlanet;
class TProductionQueueItem;
class TSelfPlayer;

// The read-outs of one own planet with its building.
struct TPlanetReadouts {
  bool Filled = false;
  std::string Population, Resources, Minerals[3], Mines, Factories;
  bool HasScanner = false;
  std::string ScannerType, ScannerRange;
  bool HasDefence = false;
  std::string DefenceCount, DefenceType, DefenceCoverage;
  bool HasStarbase = false;
  std::string Starbase;
  // The race's window per parameter (0, 0 when immune), the planet's natural
  // and current index and the signed distance the number read-out shows.
  struct Environment {
    int Low = 0, High = 0, Natural = 0, Current = 0, Distance = 0;
  } Env[3];
  int32_t TotalResources = 0;
  int32_t DefenceMax = 0;
};

// Fills the read-outs; none is the technologies' "None" text. halfSectorYears
// is how far, in light years, a planetary scanner can look from the planet
// (half a sector's side); a range beyond it is shown as the limit with the
// multiple of the limit in brackets. 0 or less: no limit.
TPlanetReadouts PlanetPageReadouts(const TPlanet& planet, const TSelfPlayer& race, const std::string& none,
                                   int32_t halfSectorYears);

// The most defences a planet with these yearly resources may hold (the planet
// page and the queue editor show the same figure).
int32_t PlanetDefenceMaximum(int32_t totalResources);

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
