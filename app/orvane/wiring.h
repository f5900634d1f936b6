// What the program start plugs into the main window once it exists: the
// star map's routes and colours, the summary panels, the command pages, the
// markers. (What the model tells the tool bar goes through the game
// context's up-calls, gamecontext.h.)
// One function per area, each in its own unit beside the program start, so
// an area's pages and hooks are installed in one place.
#pragma once

namespace Game {

class TFMain;

void WireStarMap(TFMain& main);
void WireSummaryPanels(TFMain& main);
void WireMarkers(TFMain& main);
void WireRoutePage(TFMain& main);
void WireTaskPages(TFMain& main);
void WireFleetPages(TFMain& main);
void WirePlanetPages(TFMain& main);

// All of the above, in the order the pages depend on one another.
inline void WireMainWindow(TFMain& main) {
  WireStarMap(main);
  WireSummaryPanels(main);
  WireMarkers(main);
  WireRoutePage(main);
  WireTaskPages(main);
  WireFleetPages(main);
  WirePlanetPages(main);
}

}  // namespace Game
