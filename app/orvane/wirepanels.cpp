// The summary panels of the command area, by object type.
#include "orvane/wiring.h"

#include <QObject>
#include <memory>
#include <vector>

#include "client/model/world/base/object.h"
#include "client/ui/commands/fleet/mdlimit.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/panels/battlepanels.h"
#include "client/ui/main/panels/fleetpanel.h"
#include "client/ui/main/panels/packetpanel.h"
#include "client/ui/main/panels/planetpanel.h"
#include "client/ui/main/panels/spacepanels.h"
#include "client/ui/main/panels/starbasepanel.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

void WireSummaryPanels(TFMain& main) {
  auto* planet = new TPlanetPanel(main.SummaryPanelByType[otPlanet]);
  planet->Picture = main.imgCmdObj;
  planet->UseGreedMenu(main.GreedMenu);
  auto* starbase = new TStarbasePanel(main.SummaryPanelByType[0]);
  starbase->Picture = main.imgCmdObj;
  starbase->NameEdit = main.eCmdObjName;
  starbase->ShowMassDriverLimitDialog = [](QWidget* owner, TProductionPlanet* planet, int32_t limit, const QPoint& at) {
    const TModalOpenMark modal;
    ShowMassDriverLimit(owner, planet, limit, at);
  };
  auto* fleet = new TFleetPanel(main.SummaryPanelByType[otFleet]);
  fleet->Picture = main.imgCmdObj;
  fleet->MComposition = main.MComposition;
  TSummaryPanel* panels[] = {starbase,
                             planet,
                             new TWormholePanel(main.SummaryPanelByType[otWormhole]),
                             new TMineFieldPanel(main.SummaryPanelByType[otMineField]),
                             new TDebrisPanel(main.SummaryPanelByType[otDebris]),
                             new TPacketPanel(main.SummaryPanelByType[otMineralPacket]),
                             fleet,
                             new TBattlePanel(main.SummaryPanelByType[otBattle])};
  const int types[] = {0, otPlanet, otWormhole, otMineField, otDebris, otMineralPacket, otFleet, otBattle};
  // The window read its texts before the panels were there: they read theirs now.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  for (TSummaryPanel* panel : panels) panel->LoadTexts(texts);
  auto owned = std::make_shared<std::vector<std::unique_ptr<TSummaryPanel>>>();
  for (size_t i = 0; i < std::size(panels); ++i) {
    main.SummaryHooks[types[i]] = panels[i];
    owned->emplace_back(panels[i]);
  }
  // The panels live as long as the window whose containers they fill; the
  // windows they open are the game context's (TWindowDialogs).
  QObject::connect(&main, &QObject::destroyed, [owned] { owned->clear(); });
}

}  // namespace Game
