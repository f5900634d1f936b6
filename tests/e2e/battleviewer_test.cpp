// The battle viewer as a player reaches it in the running client, logged in
// at the demo server: the main menu's Battle item opens the list of stored
// battles, the demo galaxy's battle opens and plays round by round on the
// board with its sounds (SDL's dummy driver), a copy of the record in a
// browsed folder opens too, and the entry the summary panel and the events
// window call opens a battle straight on its board.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/battle/soundrender.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFBattle* BattleViewer() { return TestSupport::ProgramWindow<TFBattle>(); }

class BattleViewerRun : public TestSupport::DemoProgramTest {
 protected:
  BattleViewerRun() { copySounds = true; }
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DemoProgramTest::SetUp();
  }
};

TEST_F(BattleViewerRun, TheDemoBattlePlaysWithItsSoundsAndABrowsedCopyOpens) {
  struct {
    int step = 0;
    bool listed = false, historyShown = false, played = false, sounded = false, copyOpened = false,
         panelEntryOpened = false;
    std::string rounds, phase, title, copyRounds;
    int boardColours = 0, opened = 0;
  } seen;
  TWatch run;
  run.plays = [](QWidget* modal) { return modal == BattleViewer(); };
  run.closeWindows = [] {
    if (BattleViewer()->isVisible()) BattleViewer()->reject();
  };
  run.step = [&](const std::function<void()>& finish) {
    const std::string record = std::string(GamePath.c_str()) + "/13000.BTL";
    switch (seen.step) {
      case 0:  // logged in with the galaxy and the battle's record
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !fs::exists(record))
          return;
        // A copy of the record in a folder of the player's own.
        fs::create_directories(std::string(GamePath.c_str()) + "/kept");
        fs::copy_file(record, std::string(GamePath.c_str()) + "/kept/Vega.Btl");
        if (BattleViewer()->isVisible()) BattleViewer()->reject();
        seen.step = 1;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainViewBattle")->trigger(); });
        return;
      case 1: {  // the list of stored battles
        if (!BattleViewer()->isVisible()) return;
        seen.historyShown = BattleViewer()->BBoardTabs->currentIndex() == 0;
        const auto found = BattleViewer()->fBattleList->findItems("13000.BTL", Qt::MatchExactly);
        seen.listed = found.size() == 1;
        if (!seen.listed) return finish();
        BattleViewer()->fBattleList->setCurrentItem(found[0]);
        seen.rounds = BattleViewer()->vRounds->text().toStdString();
        BattleViewer()->bnOpen->click();
        // The fastest speed, and play.
        for (int i = 0; i < 5; ++i) BattleViewer()->udSpeed->Click(1);
        BattleViewer()->bnPlay->click();
        seen.step = 2;
        return;
      }
      case 2:  // played to the end of the last round
        if (BattleViewer()->Play.m_bPlaying) {
          if (BattleViewer()->Sound && BattleViewer()->Sound->WaveOut() &&
              BattleViewer()->Sound->WaveOut()->Completions() > 0)
            seen.sounded = true;
          return;
        }
        seen.played = BattleViewer()->Play.m_iRound == 2 &&
                      BattleViewer()->Play.m_iStep == BattleViewer()->Play.m_iSteps &&
                      BattleViewer()->Play.m_iSteps > 0;
        seen.phase = BattleViewer()->vPhase->text().toStdString();
        seen.title = BattleViewer()->windowTitle().toStdString();
        {
          const QImage board = BattleViewer()->imgBBoard->pixmap().toImage();
          std::set<QRgb> colours;
          for (int y = 0; y < board.height(); y += 3)
            for (int x = 0; x < board.width(); x += 3) colours.insert(board.pixel(x, y));
          seen.boardColours = static_cast<int>(colours.size());
        }
        // Back to the list, into the kept folder, and open the copy.
        BattleViewer()->BBoardTabs->setCurrentIndex(0);
        BattleViewer()->dBattleListClick("kept");
        if (BattleViewer()->fBattleList->count() != 1) return finish();
        BattleViewer()->fBattleList->setCurrentRow(0);
        seen.copyRounds = BattleViewer()->vRounds->text().toStdString();
        BattleViewer()->bnOpen->click();
        seen.copyOpened = BattleViewer()->BBoardTabs->currentIndex() == 1 && BattleViewer()->Play.Round() != nullptr &&
                          BattleViewer()->Play.m_iSteps > 0;
        BattleViewer()->reject();
        seen.step = 3;
        return;
      case 3:  // the entry of the summary panel and the events window
        if (BattleViewer()->isVisible()) return;
        seen.step = 4;
        QTimer::singleShot(0, qApp, [] { OpenBattleViewer(13000); });
        return;
      case 4:
        if (!BattleViewer()->isVisible()) return;
        seen.panelEntryOpened =
            BattleViewer()->BBoardTabs->currentIndex() == 1 && BattleViewer()->Play.Round() != nullptr;
        seen.step = 5;
        return finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 5);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_TRUE(seen.historyShown);
  EXPECT_TRUE(seen.listed);
  EXPECT_EQ(seen.rounds, "3");
  EXPECT_TRUE(seen.played);
  EXPECT_EQ(seen.phase, "4/4");
  EXPECT_NE(seen.title.find("round 3 of 3"), std::string::npos) << seen.title;
  EXPECT_GT(seen.boardColours, 20);
  EXPECT_TRUE(seen.sounded);
  EXPECT_EQ(seen.copyRounds, "3");
  EXPECT_TRUE(seen.copyOpened);
  EXPECT_TRUE(seen.panelEntryOpened);
}

}  // namespace
