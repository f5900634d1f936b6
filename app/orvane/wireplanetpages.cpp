// The planet and neighbours pages (the production windows they and the table
// windows open are the game context's).
#include "orvane/wiring.h"

#include "client/ui/commands/planet/neighbourspage.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

void WirePlanetPages(TFMain& main) {
  main.Pages().Install(cmdPlanet, new TPlanetCommandPage(main));
  main.Pages().Install(cmdNeighbours, new TNeighboursPage(main));
  // The window read its texts when it was made, before the pages existed.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  main.Pages().Page(cmdPlanet)->LoadTexts(texts);
  main.Pages().Page(cmdNeighbours)->LoadTexts(texts);
}

}  // namespace Game
