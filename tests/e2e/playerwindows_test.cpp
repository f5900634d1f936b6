// What the server's player messages do to the windows of the running client:
// the answer to a map refresh brings the refresh button back, the race the
// server sends is shown in the race wizard, a player dropped from the game
// takes its objects with it and the object tables are rebuilt, and dropping
// the own player closes the main window, which ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/gserver.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/tables/othtbl.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/messages.h"
#include "support/programwindows.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFOtherTable* OtherTable() { return TestSupport::ProgramWindow<TFOtherTable>(); }
TFRaceWizard* RaceWizard() { return TestSupport::ProgramWindow<TFRaceWizard>(); }

using TestSupport::Bytes;
using TestSupport::EachWorldObject;
using TestSupport::Message;

class PlayerWindowsRun : public TestSupport::DemoProgramTest {
 protected:
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }
};

// The fleets of a player the world model holds.
int ObjectsOf(uint8_t player) {
  int n = 0;
  EachWorldObject([&n, player](TListObject* o) { n += o->Type() == otFleet && o->Object.IdOwner == player ? 1 : 0; });
  return n;
}

TEST_F(PlayerWindowsRun, PlayerMessagesReachTheirWindowsAndTheOwnDropEndsTheProgram) {
  const QString kStaleCaption = "stale";
  struct {
    int step = 0;
    bool refreshBack = false, raceShown = false, tablesRebuilt = false;
    uint8_t dropped = 0;
    int objectsBefore = 0, objectsAfter = -1;
    std::chrono::steady_clock::time_point ownDropAt;
  } seen;
  std::string raceName;
  TWatch run;
  run.program = "orvane_players_e2e";
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0: {  // logged in, the galaxy held
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
          return;
        // The map refresh button waits for the server's answer.
        MainWindow()->bnScannerMRefresh->setEnabled(false);
        server->SendWithNextTick(Message().U8(6).U8(19).Take());
        seen.step = 1;
        return;
      }
      case 1: {  // the answer came; now the server sends the players and the own race
        if (!MainWindow()->bnScannerMRefresh->isEnabled()) return;
        seen.refreshBack = true;
        const Game::RaceRecord race = server->RaceOf("PIONEER");
        raceName = race.RaceName;
        RaceWizard()->eRaceName->setText("nobody");
        for (const Bytes& m : server->Galaxy().PlayerMessages(race))
          if (m.size() >= 2 && m[0] == 6 && m[1] == 11) server->SendWithNextTick(m);
        seen.step = 2;
        return;
      }
      case 2: {  // the wizard shows the race; then a foreign player leaves the game
        if (RaceWizard()->eRaceName->text().toStdString() != raceName) return;
        seen.raceShown = true;
        for (const auto& p : server->Galaxy().OtherPlayers())
          if (ObjectsOf(p.number) > 0) {
            seen.dropped = p.number;
            break;
          }
        if (seen.dropped == 0) return finish();
        seen.objectsBefore = ObjectsOf(seen.dropped);
        OtherTable()->bnRefreshClick();
        // A rebuilt table may well take the old one's memory, so the rebuild
        // is seen by what every refill sets again: the caption.
        OtherTable()->setWindowTitle(kStaleCaption);
        server->SendWithNextTick(Message().U8(6).U8(2).U8(seen.dropped).Take());
        seen.step = 3;
        return;
      }
      case 3:  // its fleets are gone and the tables were rebuilt; then the own player is dropped
        if (ObjectsOf(seen.dropped) != 0) return;
        seen.objectsAfter = 0;
        seen.tablesRebuilt = OtherTable()->Table() != nullptr && OtherTable()->windowTitle() != kStaleCaption;
        seen.ownDropAt = std::chrono::steady_clock::now();
        server->SendWithNextTick(Message().U8(6).U8(2).U8(TestSupport::DemoGalaxy::SelfNumber).Take());
        seen.step = 4;
        return;
      default:  // the main window closes by itself
        return;
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  const auto ended = std::chrono::steady_clock::now();
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_TRUE(seen.refreshBack);
  EXPECT_TRUE(seen.raceShown);
  ASSERT_NE(seen.dropped, 0);
  EXPECT_GT(seen.objectsBefore, 0);
  EXPECT_EQ(seen.objectsAfter, 0);
  EXPECT_TRUE(seen.tablesRebuilt);
  // The own drop ended the run long before the watch's limit.
  ASSERT_EQ(seen.step, 4);
  EXPECT_LT(ended - seen.ownDropAt, std::chrono::seconds(10));
}

}  // namespace
