// The fleet pages as a player uses them in the running client, logged in at
// the demo server: three own fleets share a point; the player merges two of
// them into the fleet of four designs, splits ships off into a new fleet,
// renames the fleet (locally: nothing goes to the server), changes a battle
// plan in the editor, and sets a starbase's mass-driver limit; each time the
// server's answer reaches the model and the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"
#include "client/session/gserver.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/commands/fleet/mdlimit.h"
#include "client/ui/commands/fleet/orename.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/panels/starbasepanel.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/pageplay.h"
#include "platform/ui/formcomponent.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::MainWindow;

class FleetPagesRun : public TestSupport::DemoProgramTest {
 protected:
  TFleet* Fleet(uint32_t id) const { return TestSupport::DemoFleet(*server, id); }
  bool Received(uint8_t code) const { return TestSupport::ReceivedFleetCommand(*server, code); }
  template <typename T>
  static T* Find(const char* name) {
    return Platform::FindFormComponent<T>(MainWindow(), name);
  }
};

TEST_F(FleetPagesRun, APlayerMergesSplitsRenamesAndChangesAPlanAndALimit) {
  struct {
    int step = 0;
    TFleet* fleet = nullptr;
    int shipsBefore = 0, merged = 0, newFleets = 0;
    int candidates = 0;
    bool renamePlayed = false, planPlayed = false, limitPlayed = false;
    size_t blocksBeforeRename = 0;
    bool renameSentNothing = false, planEchoed = false, limitEchoed = false;
    TPlanet* planet = nullptr;
    int comboIndex = -1;
  } seen;

  TWatch run;
  run.plays = [&](QWidget* modal) {
    if (auto* rename = qobject_cast<TFRename*>(modal)) {
      if (!seen.renamePlayed) {
        seen.renamePlayed = true;
        rename->eName->setText("Vanguard");
        rename->bnOK->click();
      }
      return true;
    }
    if (auto* plan = qobject_cast<TFBattlePlane*>(modal)) {
      if (!seen.planPlayed) {
        seen.planPlayed = true;
        plan->chKamikaze->click();
        plan->bnSend->click();
      }
      return true;
    }
    if (auto* limit = qobject_cast<TFMDLimit*>(modal)) {
      if (!seen.limitPlayed) {
        seen.limitPlayed = true;
        limit->eMDLimit->setText("800");
        limit->bnSend->click();
      }
      return true;
    }
    return false;
  };
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0: {  // logged in with the galaxy: select the fleet of four designs
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive())
          return;
        seen.fleet = Fleet(4001);
        if (seen.fleet == nullptr) return finish();
        // The command area shown, as the player opens it with its tool-bar button.
        if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
        MainWindow()->SelectOwnObject(seen.fleet, true);
        MainWindow()->SetCommandMode(cmdFleetItems);
        seen.step = 1;
        return;
      }
      case 1: {  // the information page lists its groups; Merge leads to the merge page
        auto* ships = Find<QListWidget>("pnCmdFI_lbShips");
        if (ships->count() != 4) return;
        seen.shipsBefore = seen.fleet->GetShipCount();
        Find<QToolButton>("pnCmdFI_bnMerge")->click();
        auto* fleets = Find<QListWidget>("pnCmdFM_lbFleets");
        seen.candidates = fleets->count();
        if (MainWindow()->CurrentCommandPage != MainWindow()->tsFleetMerge || seen.candidates < 2) return finish();
        Find<QPushButton>("pnCmdFM_bnSelect")->click();
        Find<QPushButton>("bnSend_Merge")->click();
        seen.step = 2;
        return;
      }
      case 2: {  // the echo: the two fleets are gone, their ships are in this one
        if (!Received(14) || Fleet(100) != nullptr || Fleet(4000) != nullptr) return;
        seen.fleet = Fleet(4001);
        if (seen.fleet == nullptr) return finish();
        // The removals and the fleet's new record may reach the model in two passes.
        if (seen.fleet->GetShipCount() <= seen.shipsBefore) return;
        seen.merged = seen.fleet->GetShipCount();
        MainWindow()->SetCommandMode(cmdFleetSplit);
        auto* old = Find<QListWidget>("pnCmdFS_lbOldFleet");
        if (old->count() == 0) return finish();
        old->setCurrentRow(0);
        Find<QToolButton>("pnCmdFS_bnAdd")->click();
        Find<QPushButton>("bnSend_Split")->click();
        seen.step = 3;
        return;
      }
      case 3: {  // a new fleet stands at the point
        if (!Received(17) || seen.fleet->Neighbours == nullptr) return;
        int made = 0;
        for (TListObject* o : seen.fleet->Neighbours->Objects())
          if (o->Type() == otFleet && o->Object.IdName >= 20000) ++made;
        if (made == 0 || seen.fleet->GetShipCount() != seen.merged - 1) return;
        seen.newFleets = made;
        MainWindow()->SetCommandMode(cmdFleetItems);
        seen.blocksBeforeRename = server->ReceivedCount();
        seen.step = 4;
        QTimer::singleShot(0, qApp, [] { Find<QPushButton>("pnCmdFI_bnRename")->click(); });
        return;
      }
      case 4: {  // renamed locally
        if (std::string(seen.fleet->GetName().c_str()) != "Vanguard") return;
        seen.step = 5;
        QTimer::singleShot(0, qApp, [] {
          auto* plan = Find<QComboBox>("pnCmdFI_cbBPlan");
          plan->setCurrentIndex(2);
          QMetaObject::invokeMethod(plan, "activated", Q_ARG(int, 2));
        });
        return;
      }
      case 5: {  // the server's plans reach the fleet and the combo
        if (!Received(19) || seen.fleet->BattlePlanCount() == 0) return;
        // The rename sent nothing: no fleet command but the plan, no block with the name.
        seen.renameSentNothing = true;
        const std::vector<Bytes> blocks = server->Received();
        for (size_t i = seen.blocksBeforeRename; i < blocks.size(); ++i) {
          const Bytes& b = blocks[i];
          if (b.size() >= 10 && b[0] == 4 && (b[1] & 0x0F) == otFleet && b[9] != 19) seen.renameSentNothing = false;
          if (std::search(b.begin(), b.end(), std::begin("Vanguard"), std::end("Vanguard") - 1) != b.end())
            seen.renameSentNothing = false;
        }
        // The fleet's own plan now: the design's with the ram bit the player flipped.
        const TBattlePlan& own = seen.fleet->BattlePlans[0];
        const TDesignItem* design = seen.fleet->DesignOf(own.Design);
        seen.comboIndex = Find<QComboBox>("pnCmdFI_cbBPlan")->currentIndex();
        seen.planEchoed = design != nullptr && (own.Flags ^ design->Plan.Flags) == bpRam && seen.comboIndex == 1;
        for (const DemoGalaxy::Planet& p : server->Galaxy().Planets())
          if (p.state == DemoGalaxy::Own && p.starbase && seen.planet == nullptr)
            seen.planet = AsPlanet(Game::World().ObjectDatabase->FindObject(
                TObjectKey::Make(otPlanet, p.owner, server->Galaxy().KeySector(p.x, p.y), p.id)));
        // The dialog as the starbase panel opens it.
        const auto* starbase = dynamic_cast<TStarbasePanel*>(MainWindow()->SummaryHooks[0]);
        if (seen.planet == nullptr || seen.planet->StarBase == nullptr || starbase == nullptr ||
            starbase->ShowMassDriverLimitDialog == nullptr)
          return finish();
        seen.step = 6;
        QTimer::singleShot(0, qApp, [&seen, open = starbase->ShowMassDriverLimitDialog] {
          open(MainWindow(), seen.planet, seen.planet->StarBase->MDLimit, QPoint(100, 100));
        });
        return;
      }
      case 6:
        if (seen.planet->StarBase == nullptr || seen.planet->StarBase->MDLimit != 800) return;
        seen.limitEchoed = true;
        seen.step = 7;
        return finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 7);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_GE(seen.candidates, 2);
  EXPECT_GT(seen.merged, seen.shipsBefore);
  EXPECT_EQ(seen.newFleets, 1);
  EXPECT_TRUE(seen.renamePlayed);
  EXPECT_TRUE(seen.renameSentNothing);
  EXPECT_TRUE(seen.planPlayed);
  EXPECT_TRUE(seen.planEchoed) << seen.comboIndex;
  EXPECT_TRUE(seen.limitPlayed);
  EXPECT_TRUE(seen.limitEchoed);
}

}  // namespace
