// The galaxy's end as a player sees it in the running client: the server's
// closing mail ("$CLP$") saves the game and its interface settings, centres the
// map on the planet in the middle of the galaxy and hides the galaxy in a
// growing circle round it, then ends the session and shows "The End" on the
// intro. The next start opens the game that was saved: the server sends only
// its clock, and every object of the galaxy is there again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::DemoGalaxy;
using TestSupport::EachWorldObject;
using TestSupport::MainWindow;

// Pixels of a clear red (the end text) in the image, every second one counted.
int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb c = image.pixel(x, y);
      red += qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60 ? 1 : 0;
    }
  return red;
}

// How many planets the world model holds hidden (-1: no world).
int HiddenPlanets() {
  if (Game::World().ObjectDatabase == nullptr) return -1;
  int hidden = 0;
  EachWorldObject([&hidden](TListObject* o) { hidden += o->Type() == otPlanet && o->IsHidden() ? 1 : 0; });
  return hidden;
}

class ClosingRun : public TestSupport::DemoProgramTest {
 protected:
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }
};

TEST_F(ClosingRun, TheClosingMailSavesCollapsesTheMapEndsTheGameAndTheNextStartOpensTheSave) {
  struct {
    int step = 0;
    std::string game;
    fs::file_time_type databaseBefore;
    bool interfaceWritten = false, databaseWritten = false;
    bool centred = false;
    int32_t zoom = -1;
    int hiddenMost = 0;
    std::vector<int32_t> radii;
    bool ended = false, intro = false;
    int redOnScreen = 0;
    std::chrono::steady_clock::time_point endedAt;
  } seen;
  TWatch run;
  run.program = "orvane_closing_e2e";
  run.step = [&](const std::function<void()>& finish) {
    if (MainWindow() == nullptr) return;
    const TIdleLoop& loop = MainWindow()->IdleLoop();
    switch (seen.step) {
      case 0: {  // logged in, the galaxy held and the clock running
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
          return;
        seen.game = GamePath.c_str();
        const std::string database = seen.game + "/" + kDatabaseFile;
        if (!fs::exists(database)) return;
        // The game has moved on since it was last saved, and its interface
        // settings file is gone: the closing sequence must write both.
        if (Server().UniverseState & usDatabaseClean) return;
        seen.databaseBefore = fs::last_write_time(database);
        fs::remove(seen.game + "/INTERF.INI");
        server->SendClosingMail();
        seen.step = 1;
        return;
      }
      case 1:  // the sequence runs: saved first, the map on the centre planet at the smallest zoom
        if (loop.CollapseState != csRunning) {
          if (loop.CollapseState == csFinished || Session().Universe == nullptr) seen.step = 2;
          return;
        }
        seen.interfaceWritten = fs::exists(seen.game + "/INTERF.INI");
        seen.databaseWritten = fs::last_write_time(seen.game + "/" + kDatabaseFile) != seen.databaseBefore;
        seen.centred = Game::World().MapFocus != nullptr && Game::World().MapFocus == loop.CollapseCentre;
        seen.zoom = MapView().ZoomIndex();
        seen.step = 2;
        return;
      case 2:  // the circle grows until the session ends
        if (Session().Universe != nullptr) {
          if (seen.radii.empty() || seen.radii.back() != loop.CollapseCurrent)
            seen.radii.push_back(loop.CollapseCurrent);
          seen.hiddenMost = std::max(seen.hiddenMost, HiddenPlanets());
          return;
        }
        seen.ended = loop.CollapseState == csFinished;
        seen.intro = MapState().BackBuffer != nullptr && MapState().BackBuffer->IntroMode &&
                     !MainWindow()->pnScanner->isVisible();
        seen.endedAt = std::chrono::steady_clock::now();
        seen.step = 3;
        return;
      case 3:  // the intro, painted, still shows the end of the game a while later
        if (std::chrono::steady_clock::now() - seen.endedAt < std::chrono::seconds(3)) return;
        seen.redOnScreen = RedPixels(MainWindow()->Scanner->grab().toImage());
        finish();
        return;
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  ASSERT_GE(seen.step, 3) << "step " << seen.step << ", collapse state "
                          << (MainWindow() != nullptr ? MainWindow()->IdleLoop().CollapseState : -1);
  EXPECT_TRUE(seen.databaseWritten);
  EXPECT_TRUE(seen.interfaceWritten);
  EXPECT_TRUE(seen.centred);
  EXPECT_EQ(seen.zoom, 0);
  // The circle grew in many steps and hid planets as it went.
  EXPECT_GE(seen.radii.size(), 20u);
  EXPECT_TRUE(std::is_sorted(seen.radii.begin(), seen.radii.end()));
  EXPECT_GT(seen.hiddenMost, 0);
  EXPECT_TRUE(seen.ended);
  EXPECT_TRUE(seen.intro);
  EXPECT_GT(seen.redOnScreen, 100);
  // While it ran nothing more was saved: the interface settings are still the
  // ones written when it began.
  EXPECT_TRUE(fs::exists(seen.game + "/INTERF.INI"));

  // The next start opens the game that was saved before the collapse: the
  // server sends only the clock, every object is there and none is hidden.
  struct {
    bool opened = false, shown = false;
    int hidden = -1;
    int32_t state = -1;
  } next;
  TWatch again;
  again.program = "orvane_closing_e2e";
  again.step = [&](const std::function<void()>& finish) {
    if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
        Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr)
      return;
    next.opened = true;
    next.shown = !MapState().BackBuffer->IntroMode && MainWindow()->pnScanner->isVisible();
    next.hidden = HiddenPlanets();
    next.state = MainWindow()->IdleLoop().CollapseState;
    finish();
  };
  EXPECT_EQ(RunWatched(again), 0);
  EXPECT_TRUE(again.modals.empty()) << again.modals.front();
  ASSERT_TRUE(next.opened);
  EXPECT_TRUE(next.shown);
  EXPECT_FALSE(server->LastLoginWasFull());
  EXPECT_EQ(server->Logins(), 2u);
  EXPECT_EQ(next.hidden, 0);
  EXPECT_EQ(next.state, csIdle);
}

}  // namespace
