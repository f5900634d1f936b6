// The fleet's information, merge and split pages.
#include "orvane/wiring.h"

#include "client/model/players/tech/racedefinition.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

void WireFleetPages(TFMain& main) {
  auto* items = new TFleetItemsPage(main);
  items->Dialogs.DesignPreview = [](uint8_t player, uint8_t design, const QPoint& at) {
    ShowDesignPreview(player, 255, design, at.x(), at.y());
  };
  main.Pages().Install(cmdFleetItems, items);
  main.Pages().Install(cmdFleetMerge, new TFleetMergePage(main));
  main.Pages().Install(cmdFleetSplit, new TFleetSplitPage(main));
  // The window read its texts when it was made, before these pages were
  // there: they take theirs now, as the frame would have given them.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  for (int mode : {cmdFleetItems, cmdFleetMerge, cmdFleetSplit}) {
    main.Pages().Page(mode)->LoadTexts(texts);
    main.Pages().Page(mode)->Init();
  }
}

}  // namespace Game
