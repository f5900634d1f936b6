// The planet and neighbours pages, and the production windows they and the
// table windows open.
#include "orvane/wiring.h"

#include "client/ui/commands/planet/neighbourspage.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

namespace {

// The category argument by which the design preview shows a design of the
// player's list.
constexpr uint8_t kDesignPreviewCategory = 255;

}  // namespace

void WirePlanetPages(TFMain& main) {
  main.Pages().Install(cmdPlanet, new TPlanetCommandPage(main));
  main.Pages().Install(cmdNeighbours, new TNeighboursPage(main));
  // The window read its texts when it was made, before the pages existed.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  main.Pages().Page(cmdPlanet)->LoadTexts(texts);
  main.Pages().Page(cmdNeighbours)->LoadTexts(texts);
  // The queue editor exists from the end of the start-up on; until then the
  // button does nothing.
  ProductionDialogs.ProductQueue = [] { ShowProductQueue(); };
  ProductionDialogs.DesignPreview = [](uint8_t player, uint8_t design, int32_t x, int32_t y) {
    ShowDesignPreview(player, kDesignPreviewCategory, design, x, y);
  };
  ProductionDialogs.TechPreviewAt = ShowTechPreviewAt;
}

}  // namespace Game
