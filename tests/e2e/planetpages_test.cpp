// The planet command page and the neighbours page as a player reaches them in
// the running client, logged in at the demo server: an own planet selected on
// the map fills the planet page with its figures and queue, Clear asks and
// sends the clear-queue command, the server's echo empties the queue on the
// page, and the neighbours tab draws the objects at the planet's point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/planet/neighbourspage.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ui/qtext.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::MainWindow;

class PlanetPagesRun : public TestSupport::DemoProgramTest {
 protected:
  // The clear-queue command of the planet: class 4, the key, one operation, 2.
  bool ReceivedClear(uint32_t planet) const {
    for (const Bytes& b : server->Received())
      if (b.size() == 12 && b[0] == 4 && b[5] == (planet & 0xFF) && b[6] == ((planet >> 8) & 0xFF) && b[9] == 1 &&
          b[10] == 0 && b[11] == 2)
        return true;
    return false;
  }
};

TEST_F(PlanetPagesRun, APlayerReadsThePlanetPageClearsTheQueueAndLooksAtTheNeighbours) {
  struct {
    int step = 0;
    const DemoGalaxy::Planet* planet = nullptr;
    TPlanet* own = nullptr;
    TPlanet* home = nullptr;
    TPlanetCommandPage* page = nullptr;
    std::string population, mines, popText, caption;
    int linesBefore = 0, queueCount = -1;
    int asked = 0;
    bool emptiedAtOnce = false, clearDisabled = false, sent = false, echoed = false;
    int neighbours = 0;
    bool gridDrawn = false;
    TListObject* other = nullptr;                           // another object at the home planet's point
    std::string headerBefore, header, otherName, homeName;  // the names are kept: the world ends with the run
    bool planetPage = false;
  } seen;

  TWatch run;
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
        auto find = [&g](const DemoGalaxy::Planet& p) {
          return AsPlanet(
              Game::World().ObjectDatabase->FindObject(TObjectKey::Make(2, p.owner, g.KeySector(p.x, p.y), p.id)));
        };
        seen.own = find(*seen.planet);
        // An own planet with company: an own fleet waits there.
        for (const DemoGalaxy::Planet& p : g.Planets())
          if (TPlanet* at = p.state == DemoGalaxy::Own ? find(p) : nullptr; at != nullptr && at->Neighbours != nullptr)
            seen.home = at;
        if (seen.home == nullptr) return;
        if (seen.own == nullptr || seen.own->Building() == nullptr || seen.own->Building()->Head() == nullptr) return;
        seen.page = dynamic_cast<TPlanetCommandPage*>(MainWindow()->Pages().Page(cmdPlanet));
        if (seen.page == nullptr) return finish();
        seen.page->MessageDlg = [&seen](const QString&, const QString&) {
          ++seen.asked;
          return true;
        };
        // The command area as the player opens it from the tool bar.
        if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
        MainWindow()->SelectOwnObject(seen.own, true);
        MainWindow()->SetCommandMode(cmdPlanet);
        seen.step = 1;
        return;
      }
      case 1: {  // the page shows the planet; Clear asks, sends and empties the list
        if (!seen.page->pnCmdPT->isVisible()) return;
        seen.popText = seen.page->pnCmdPT_vPopul->text().toStdString();
        seen.caption = seen.page->pnCmdPT_sPopul->text().toStdString();
        seen.population = std::to_string(seen.own->Planet.Population);
        seen.mines = seen.page->pnCmdPT_vMines->text().toStdString();
        seen.linesBefore = seen.page->pnCmdPT_lbQueue->count();
        seen.queueCount = seen.own->Building()->Count();
        seen.page->pnCmdPT_bnQClear->click();
        seen.emptiedAtOnce = seen.page->pnCmdPT_lbQueue->count() == 1 && seen.page->LineItem(0) == nullptr;
        seen.clearDisabled = !seen.page->pnCmdPT_bnQClear->isEnabled();
        seen.step = 2;
        return;
      }
      case 2:  // the server's echo: the planet's queue is empty, the page stays so
        if (!ReceivedClear(seen.own->PlanetId())) return;
        seen.sent = true;
        if (seen.own->Building()->Head() != nullptr) return;
        seen.echoed = seen.page->pnCmdPT_lbQueue->count() == 1 && seen.page->LineItem(0) == nullptr &&
                      !seen.page->pnCmdPT_bnQClear->isEnabled();
        MainWindow()->SelectOwnObject(seen.home, true);
        MainWindow()->SetCommandMode(cmdNeighbours);
        seen.step = 3;
        return;
      case 3: {  // the neighbours tab draws what stands at the planet's point
        auto* neighbours = dynamic_cast<TNeighboursPage*>(MainWindow()->Pages().Page(cmdNeighbours));
        if (neighbours == nullptr || neighbours->Buffer() == nullptr) return finish();
        if (!MainWindow()->pnCmdNG_Image->isVisible() || neighbours->Buffer()->Objects.empty()) return;
        seen.neighbours = static_cast<int>(neighbours->Buffer()->Objects.size());
        const QImage shot = MainWindow()->pnCmdNG_Image->grab().toImage();
        // The planet's picture in the first two rows is not all black.
        for (int y = 4; y < 60 && !seen.gridDrawn; y += 3)
          for (int x = 4; x < 60 && !seen.gridDrawn; x += 3) seen.gridDrawn = (shot.pixel(x, y) & 0xFFFFFF) != 0;
        // Something else at the planet's point takes the focus (a click there
        // goes round what lies at the point) while the planet stays selected.
        for (TListObject* other : seen.home->Neighbours->Objects())
          if (other != seen.home && other->Type() != otPlanet) seen.other = other;
        if (seen.other == nullptr) return finish();
        MainWindow()->FocusMapObject(seen.other, false);
        seen.headerBefore = MainWindow()->eCmdObjName->text().toStdString();
        seen.otherName = Platform::ToQString(seen.other->GetName().c_str()).toStdString();
        seen.homeName = Platform::ToQString(seen.home->GetName().c_str()).toStdString();
        seen.step = 4;
        return;
      }
      case 4: {  // Ctrl+A: the planet's page, under a header that names the planet
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(MainWindow()->Scanner, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(MainWindow()->Scanner, &up);
        seen.planetPage = MainWindow()->CurrentCommandPage == MainWindow()->tsActionPlanet;
        seen.header = MainWindow()->eCmdObjName->text().toStdString();
        seen.step = 5;
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 5);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_EQ(seen.popText, seen.population);
  EXPECT_EQ(seen.caption, "Population:") << "the page's texts are loaded at the start";
  EXPECT_NE(seen.mines.find('/'), std::string::npos) << seen.mines;
  EXPECT_GE(seen.linesBefore, 1);
  EXPECT_EQ(seen.linesBefore, seen.queueCount);
  EXPECT_EQ(seen.asked, 1);
  EXPECT_TRUE(seen.emptiedAtOnce);
  EXPECT_TRUE(seen.clearDisabled);
  EXPECT_TRUE(seen.sent);
  EXPECT_TRUE(seen.echoed);
  EXPECT_GE(seen.neighbours, 2) << "the planet and a fleet there";
  EXPECT_TRUE(seen.gridDrawn);
  // The page and its summary header name the same object.
  EXPECT_FALSE(seen.otherName.empty());
  EXPECT_EQ(seen.headerBefore, seen.otherName);
  EXPECT_TRUE(seen.planetPage);
  EXPECT_EQ(seen.header, seen.homeName);
}

}  // namespace
