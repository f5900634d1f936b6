// The production queue editor and the research window as a player reaches
// them in the running client, logged in at the demo server: Ctrl+Q on an own
// planet opens the editor, a planetary item is added and sent, the server's
// echo reloads the list, and the server's clock later builds a unit of the
// queue's head; the research window (F4 item) sends a budget and the server
// applies it while its research goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/research.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ui/updown.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFResearch* ResearchWindow() { return TestSupport::ProgramWindow<TFResearch>(); }
TFProductQueue* QueueEditor() { return TestSupport::ProgramWindow<TFProductQueue>(); }

using TestSupport::Bytes;
using TestSupport::DemoGalaxy;

class ProductionRun : public TestSupport::DemoProgramTest {
 protected:
  ProductionRun() {
    options.buildEvery = 10;
    options.researchEvery = 4;
  }

  bool ReceivedPrefix(const Bytes& prefix) const {
    for (const Bytes& b : server->Received())
      if (b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin())) return true;
    return false;
  }
};

TEST_F(ProductionRun, APlayerEditsAQueueSeesTheEchoAndAUnitBuiltThenChangesResearch) {
  struct {
    int step = 0;
    const DemoGalaxy::Planet* planet = nullptr;
    TPlanet* own = nullptr;
    int itemsBefore = 0, itemsSent = 0;
    uint16_t added = 0;
    bool sendEnabled = false, waitingShown = false, echoed = false, built = false;
    int16_t headBefore = 0;
    uint8_t headId = 0;
    bool researchShown = false, budgetEchoed = false, researchMoved = false;
    int budget = -1, budgetTyped = -2;
    double pointsBefore = 0;
    bool statusShown = false;
    int planetsCompared = 0, noneShown = 0;
    std::vector<std::string> readoutsDiffer;
  } seen;

  TWatch run;
  run.plays = [](QWidget* modal) { return modal == QueueEditor() || modal == ResearchWindow(); };
  run.closeWindows = [] {
    if (QueueEditor()->isVisible()) QueueEditor()->hide();
    if (ResearchWindow()->isVisible()) ResearchWindow()->hide();
  };
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0: {  // logged in with the galaxy: select the own planet with the longest queue
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive())
          return;
        const DemoGalaxy& g = server->Galaxy();
        for (const DemoGalaxy::Planet& p : g.Planets())
          if (p.state == DemoGalaxy::Own && (seen.planet == nullptr || p.queueItems > seen.planet->queueItems))
            seen.planet = &p;
        if (seen.planet == nullptr) return finish();
        seen.own = AsPlanet(Game::World().ObjectDatabase->FindObject(
            TObjectKey::Make(2, seen.planet->owner, g.KeySector(seen.planet->x, seen.planet->y), seen.planet->id)));
        if (seen.own == nullptr || seen.own->Building() == nullptr) return;
        MainWindow()->SelectOwnObject(seen.own, true);
        seen.step = 1;
        // Ctrl+Q, the main window's queue command, as the player presses it.
        QTimer::singleShot(0, qApp, [] {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
          QApplication::sendEvent(MainWindow(), &press);
        });
        return;
      }
      case 1: {  // the editor is up: add a planetary item at the top and send
        if (!QueueEditor()->isVisible() || QueueEditor()->lbQueue->count() == 0) return;
        {
          // The status panel and the planet page show one read-out of a
          // planet: the editor's Next goes through every own planet and
          // back, and on each the two are filled one after the other from
          // the same model.
          auto* page = dynamic_cast<TPlanetCommandPage*>(MainWindow()->Pages().Page(cmdPlanet));
          if (page == nullptr) return finish();
          QueueEditor()->bnPlanetStatus->click();
          seen.statusShown = QueueEditor()->pnPlanetInfo->isVisible();
          const TFProductQueue& q = *QueueEditor();
          const std::string none = TechnologyLabels[tlNone].c_str();
          for (int i = 0; i < 100 && (i == 0 || Game::World().SelectedObject != seen.own); ++i) {
            page->pnCmdPT_Show();
            QueueEditor()->ShowPlanetStatus();
            const std::pair<const QLabel*, const QLabel*> pairs[] = {
                {q.vPopul, page->pnCmdPT_vPopul},         {q.vResourceY, page->pnCmdPT_vResourceY},
                {q.vMnr[0], page->pnCmdPT_vMnr[0]},       {q.vMnr[1], page->pnCmdPT_vMnr[1]},
                {q.vMnr[2], page->pnCmdPT_vMnr[2]},       {q.vMines, page->pnCmdPT_vMines},
                {q.vFactories, page->pnCmdPT_vFactories}, {q.vScnType, page->pnCmdPT_vScnType},
                {q.vDefCount, page->pnCmdPT_vDefCount},   {q.vDefType, page->pnCmdPT_vDefType},
                {q.vDefCvrg, page->pnCmdPT_vDefCvrg},     {q.vStarBase, page->pnCmdPT_vStarBase}};
            for (const auto& [panel, shown] : pairs) {
              if (panel->text() != shown->text() || panel->text().isEmpty())
                seen.readoutsDiffer.push_back(panel->objectName().toStdString() + ": " + panel->text().toStdString() +
                                              " / " + shown->text().toStdString());
              if (shown->text().toStdString() == none) ++seen.noneShown;
            }
            // The page cuts a scanner's ranges at half a sector; the panel shows them as built.
            if (!page->pnCmdPT_vScnRange->text().contains('(') &&
                q.vScnRange->text() != page->pnCmdPT_vScnRange->text())
              seen.readoutsDiffer.push_back("vScnRange: " + q.vScnRange->text().toStdString());
            ++seen.planetsCompared;
            QueueEditor()->bnNext->click();
          }
          QueueEditor()->bnPlanetStatus->click();
          if (Game::World().SelectedObject != seen.own) return finish();
        }
        seen.itemsBefore = QueueEditor()->lbQueue->count() - 1;
        // The first planetary item the planet takes, at the end of the
        // queue; Ctrl and Shift give it a line of its own whatever the last
        // line holds.
        std::vector<uint32_t> candidates;
        for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it) {
          const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
          if (NodeList(data) == 0 && NodeCategory(data) == 18 && NodeIndex(data) != 255) candidates.push_back(data);
        }
        for (uint32_t data : candidates) {
          QTreeWidgetItem* node = nullptr;
          for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it && node == nullptr; ++it)
            if ((*it)->data(0, Qt::UserRole).toUInt() == data) node = *it;
          if (node == nullptr) continue;
          QueueEditor()->trTech->setCurrentItem(node);
          QueueEditor()->SelectLine(seen.itemsBefore);
          QueueEditor()->bnAddClick(qkCtrl | qkShift);
          if (QueueEditor()->lbQueue->count() - 1 > seen.itemsBefore) {
            seen.added = QueueEditor()->Editor.LineItem(seen.itemsBefore + 1)->Code;
            break;
          }
        }
        seen.itemsSent = QueueEditor()->lbQueue->count() - 1;
        seen.sendEnabled = QueueEditor()->bnSend->isEnabled();
        QueueEditor()->bnSend->click();
        seen.waitingShown = QueueEditor()->sWaitPQRefresh->isVisible();
        seen.step = 2;
        return;
      }
      case 2: {  // the server's echo reloads the list
        const Bytes prefix = {4};
        if (!ReceivedPrefix(prefix) || QueueEditor()->sWaitPQRefresh->isVisible()) return;
        // The server copy now holds the new item under the server's number
        // (the queue's head may have been built meanwhile).
        const TProductionQueue* copy = QueueEditor()->Editor.ServerCopy();
        const TProductionQueueItem* last = copy != nullptr ? copy->Item(copy->Count() - 1) : nullptr;
        if (last == nullptr || last->Code != seen.added || last->Id == NewItemId) return;
        seen.echoed = true;
        TProductionQueueItem* head = QueueEditor()->Editor.LineItem(1);
        if (head == nullptr) return finish();
        seen.headId = head->Id;
        seen.headBefore = head->Remaining;
        seen.step = 3;
        return;
      }
      case 3: {  // the server's clock builds a unit of the head
        TProductionQueueItem* head = QueueEditor()->Editor.LineItem(1);
        if (head != nullptr && head->Id == seen.headId && head->Remaining >= seen.headBefore) return;
        seen.built = true;
        QueueEditor()->hide();
        seen.step = 4;
        return;
      }
      case 4:
        if (QueueEditor()->isVisible()) return;
        seen.step = 5;
        seen.pointsBefore = PlayerState().Research->Fields[PlayerState().Research->CurrentField].Points;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainCommandResearch")->trigger(); });
        return;
      case 5: {  // the research window: 35 percent more for research from the keyboard, sent
        if (!ResearchWindow()->isVisible()) return;
        seen.researchShown = true;
        // The budget's box is read-only; its keys step it: three pages and five steps.
        seen.budget = std::min(100, ResearchWindow()->udResBudg->Position() + 35);
        ResearchWindow()->eResBudg->setFocus();
        for (int key : {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                        Qt::Key_Up}) {
          QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
          QApplication::sendEvent(ResearchWindow()->eResBudg, &press);
        }
        seen.budgetTyped = ResearchWindow()->eResBudg->text().toInt();
        ResearchWindow()->bnSend->click();
        seen.step = 6;
        return;
      }
      case 6: {
        const Bytes budget = {2, 1, static_cast<uint8_t>(seen.budget)};
        if (!ReceivedPrefix(budget) || PlayerState().Research->Budget != seen.budget) return;
        seen.budgetEchoed = true;
        seen.step = 7;
        return;
      }
      case 7:  // research goes on with the clock
        if (PlayerState().Research->Fields[PlayerState().Research->CurrentField].Points == seen.pointsBefore) return;
        seen.researchMoved = true;
        seen.step = 8;
        return finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 8);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_TRUE(seen.statusShown);
  EXPECT_TRUE(seen.readoutsDiffer.empty()) << seen.readoutsDiffer.front();
  // The galaxy's own planets include some without a starbase or defences.
  EXPECT_GT(seen.planetsCompared, 1);
  EXPECT_GT(seen.noneShown, 0);
  EXPECT_EQ(seen.itemsSent, seen.itemsBefore + 1);
  EXPECT_TRUE(seen.sendEnabled);
  EXPECT_TRUE(seen.waitingShown);
  EXPECT_TRUE(seen.echoed);
  EXPECT_TRUE(seen.built);
  EXPECT_TRUE(seen.researchShown);
  EXPECT_EQ(seen.budgetTyped, seen.budget);
  EXPECT_TRUE(seen.budgetEchoed);
  EXPECT_TRUE(seen.researchMoved);
}

}  // namespace
