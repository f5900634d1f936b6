// The fleet's information, merge and split pages, the battle-plan editor the
// battle viewer opens, and the mass-driver limit dialog of the starbase panel.
#include "orvane/wiring.h"

#include "client/model/players/designs/designitem.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/commands/fleet/mdlimit.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

namespace {

// The plan of an own design: the fleet's own plan when it has one, else the
// design's default.
void OpenBattlePlan(QWidget* owner, const TString& caption, uint8_t design, TListObject* fleet) {
  const TBattlePlan* plan = nullptr;
  if (fleet != nullptr && fleet->Type() == otFleet) plan = static_cast<TFleet*>(fleet)->GetBattlePlan(design);
  else if (SelfPlayer != nullptr && SelfPlayer->Designs.Design(design) != nullptr)
    plan = &SelfPlayer->Designs.Design(design)->Plan;
  TBattlePlan opened = plan != nullptr ? *plan : TBattlePlan();
  opened.Design = design;
  const TModalOpenMark modal;
  ShowBattlePlan(owner, caption.c_str(), opened, fleet);
}

}  // namespace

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
  BattleViewerDialogs.BattlePlan = OpenBattlePlan;
  ShowMassDriverLimitDialog = [](QWidget* owner, TProductionPlanet* planet, int32_t limit, const QPoint& at) {
    const TModalOpenMark modal;
    ShowMassDriverLimit(owner, planet, limit, at);
  };
}

}  // namespace Game
