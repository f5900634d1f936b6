// The demo game across a restart of its server, as a player of the demo
// command meets it: he sends a fleet on a route and quits; the server saves
// its game as it ends and, started again some time later, goes on with that
// game. The client's saved copy and the server's game still agree, so the
// fleet moves on along the route the player gave it; the clock has run on
// for the time the server was down; and what the player owns is reported
// anew, so its summary dates it today instead of months ago.
#include <gtest/gtest.h>

#include <QPushButton>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using TestSupport::ClickMap;
using TestSupport::DemoGalaxy;
using TestSupport::DemoServer;
using TestSupport::MainWindow;

// How long the test keeps the server down, as its game file tells it.
constexpr int64_t kDownMs = 30000;

class DemoGameRun : public TestSupport::DemoProgramTest {
 protected:
  DemoGameRun() {
    options.tickMs = 100;
    options.gameFile = temp.Path() + "/DEMOGAME.DAT";
    options.ownReportEvery = 2;  // as the demo command serves it
  }

  // The client's object of a galaxy object, wherever it stands now.
  TListObject* Held(uint8_t type, const DemoGalaxy::Object& o) const {
    return Game::World().ObjectDatabase->FindObject(
        TObjectKey::Make(type, o.owner, server->Galaxy().KeySector(o.x, o.y), o.id));
  }

  // The own planets and own fleets not reported since that model time, by
  // number ("planet 12", "fleet 104"): their summary would show the age of
  // what the client knows of them.
  std::vector<std::string> OwnObjectsNotReportedSince(uint32_t time) const {
    std::vector<std::string> old;
    const DemoGalaxy& g = server->Galaxy();
    for (const DemoGalaxy::Planet& p : g.Planets()) {
      if (p.state != DemoGalaxy::Own) continue;
      const TListObject* held = Game::World().ObjectDatabase->FindObject(
          TObjectKey::Make(otPlanet, DemoGalaxy::SelfNumber, g.KeySector(p.x, p.y), p.id));
      if (held == nullptr || held->LastUpdate < time)
        old.push_back("planet " + std::to_string(p.id) +
                      (held != nullptr ? " of " + std::to_string(held->LastUpdate) : ""));
    }
    for (const DemoGalaxy::Object& o : g.Objects()) {
      if (o.type != otFleet || o.owner != DemoGalaxy::SelfNumber) continue;
      const TListObject* held = Held(otFleet, o);
      if (held != nullptr && held->LastUpdate < time)
        old.push_back("fleet " + std::to_string(o.id) + " of " + std::to_string(held->LastUpdate));
    }
    return old;
  }

  // The server list's demo entry at the address of today's server.
  void PointServerListAtServer() {
    const std::string path = folder + "/DATA/SERVERS.INI";
    std::string list = TestSupport::ReadFileBytes(path), moved;
    size_t at = 0;
    while (at < list.size()) {
      size_t end = list.find('\n', at);
      if (end == std::string::npos) end = list.size();
      const std::string line = list.substr(at, end - at);
      moved += line.rfind("Address=", 0) == 0 ? "Address=" + server->Address() : line;
      if (end < list.size()) moved += '\n';
      at = end + 1;
    }
    ASSERT_TRUE(TestSupport::WriteFileBytes(path, moved));
  }
};

TEST_F(DemoGameRun, ARestartedServerGoesOnWithTheGameItSaved) {
  struct {
    int step = 0;
    const DemoGalaxy::Object* galaxyFleet = nullptr;
    TFleet* fleet = nullptr;
    TFleetTaskPage* page = nullptr;
    std::vector<TPoint> drawn;
    TPoint start;
    uint32_t loginTime = 0, openedOn = UINT32_MAX;
    std::vector<std::string> oldAfterTwoDays;
  } first;
  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    switch (first.step) {
      case 0: {  // registered, with the galaxy: an own fleet resting in open space is selected
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive())
          return;
        first.loginTime = ModelTime();
        // The client opens on the home planet (the own planet it selects first).
        if (const TObject* selected = Game::World().SelectedObject; selected != nullptr && selected->Type() == otPlanet)
          first.openedOn = static_cast<const TListObject*>(selected)->Object.IdName;
        for (const DemoGalaxy::Object& o : server->Galaxy().Objects()) {
          if (o.type != otFleet || o.owner != DemoGalaxy::SelfNumber) continue;
          auto* f = static_cast<TFleet*>(Held(otFleet, o));
          if (f == nullptr || f->WayPoints.empty()) continue;
          first.galaxyFleet = &o;
          first.fleet = f;
          break;
        }
        first.page = dynamic_cast<TFleetTaskPage*>(MainWindow()->Pages().Page(cmdFleetTasks));
        if (first.fleet == nullptr || first.page == nullptr) return finish();
        first.start = first.fleet->Position;
        MainWindow()->SelectOwnObject(first.fleet, true);
        first.step = 1;
        return;
      }
      case 1: {  // a route drawn behind it with Shift-clicks, and sent
        if (!first.page->HasEditedCopy() || first.page->EditedFleet() != first.fleet) return;
        first.page->SelectWayPoint(first.page->WayPointCount() - 1);
        const QPoint centre = MainWindow()->MapMouse().UniverseToScreen(first.fleet->Position);
        for (const QPoint& offset : {QPoint(120, -60), QPoint(120, 90), QPoint(-60, 120)})
          ClickMap(centre + offset, Qt::ShiftModifier);
        const TWayPoints& e = *first.page->EditedWayPoints;
        for (int i = 0; i < e.Count(); ++i) first.drawn.push_back(e[i].Target->Position);
        MainWindow()->findChild<QPushButton*>("bnSend_Tasks")->click();
        first.step = 2;
        return;
      }
      case 2:  // under way, and two game days on, every own object reported since the login
        if (first.fleet->Position == first.start || ModelTime() < first.loginTime + 8) return;
        first.oldAfterTwoDays = OwnObjectsNotReportedSince(first.loginTime + 1);
        first.step = 3;
        return finish();
    }
  };
  ASSERT_EQ(RunWatched(run), 0);
  ASSERT_EQ(first.step, 3);
  EXPECT_EQ(first.openedOn, server->Galaxy().HomePlanet().id);
  EXPECT_TRUE(first.oldAfterTwoDays.empty()) << first.oldAfterTwoDays.front();
  const uint32_t fleetId = first.galaxyFleet->id;
  const DemoGalaxy::Object galaxyFleet = *first.galaxyFleet;

  // The server ends (it saves its game) and stays down for a while: the file
  // says it was saved that long ago.
  server->Stop();
  thread.join();
  DemoServer::Route saved;
  ASSERT_TRUE(server->RouteNow(fleetId, saved));
  const uint32_t savedTime = server->ModelTime();
  std::string file = TestSupport::ReadFileBytes(options.gameFile);
  ASSERT_GE(file.size(), 26u);
  int64_t savedAt = 0;
  std::memcpy(&savedAt, file.data() + 18, sizeof savedAt);
  savedAt -= kDownMs;
  std::memcpy(file.data() + 18, &savedAt, sizeof savedAt);
  ASSERT_TRUE(TestSupport::WriteFileBytes(options.gameFile, file));

  server = std::make_unique<DemoServer>(options);
  ASSERT_TRUE(server->Listening());
  EXPECT_EQ(server->GameLoad(), "");
  // A tick of 100 ms: 300 ticks for the 30 s it was down (a few more for the
  // time the test took since the save).
  EXPECT_GE(server->TicksWhileDown(), kDownMs / 100);
  EXPECT_LT(server->TicksWhileDown(), kDownMs / 100 + 600);
  EXPECT_EQ(server->ModelTime(), savedTime + server->TicksWhileDown());
  DemoServer::Route taken;
  ASSERT_TRUE(server->RouteNow(fleetId, taken));
  EXPECT_EQ(taken.x, saved.x);
  EXPECT_EQ(taken.y, saved.y);
  EXPECT_EQ(taken.points.size(), saved.points.size());
  thread = std::thread([this] { server->Run(); });
  PointServerListAtServer();

  struct {
    int step = 0;
    TFleet* fleet = nullptr;
    uint32_t clockAtLogin = 0;
    TPoint atLogin, movedOn;
    std::vector<TPoint> targets;
    std::vector<std::string> oldAtLogin;
  } second;
  TWatch again;
  again.step = [&](const std::function<void()>& finish) {
    switch (second.step) {
      case 0:  // logged in again on the saved game
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            !ClientIsLive() || server->Logins() == 0)
          return;
        second.fleet = static_cast<TFleet*>(Held(otFleet, galaxyFleet));
        if (second.fleet == nullptr) return finish();
        second.clockAtLogin = ModelTime();
        second.atLogin = second.fleet->Position;
        second.step = 1;
        return;
      case 1:  // what the player owns is reported as he logs in
        if (ModelTime() < second.clockAtLogin + 2) return;
        second.oldAtLogin = OwnObjectsNotReportedSince(second.clockAtLogin);
        second.step = 2;
        return;
      case 2:  // the fleet goes on along its route
        if (second.fleet->Position == second.atLogin) return;
        second.movedOn = second.fleet->Position;
        for (const TFleetWayPoint& w : second.fleet->WayPoints)
          if (w.Target != nullptr) second.targets.push_back(w.Target->Position);
        second.step = 3;
        return finish();
    }
  };
  ASSERT_EQ(RunWatched(again), 0);
  EXPECT_TRUE(again.modals.empty()) << again.modals.front();
  EXPECT_FALSE(server->LastLoginWasFull());
  ASSERT_GE(second.step, 2);
  // The client shows the clock that ran on while the server was down.
  EXPECT_GE(second.clockAtLogin, savedTime + kDownMs / 100);
  EXPECT_TRUE(second.oldAtLogin.empty()) << second.oldAtLogin.front();
  ASSERT_EQ(second.step, 3) << "the fleet stood still after the restart";
  // It set off from where the server's game left it (the server moved it on
  // for the ticks the client took to close), not from the galaxy's start.
  const double fromSaved = std::hypot(second.atLogin.x - saved.x, second.atLogin.y - saved.y);
  const double fromStart = std::hypot(second.atLogin.x - first.start.x, second.atLogin.y - first.start.y);
  EXPECT_LT(fromSaved, fromStart) << second.atLogin.x << "," << second.atLogin.y;
  // Its route, on the client and on the server, still ends in the waypoints
  // the player drew.
  ASSERT_FALSE(second.targets.empty());
  EXPECT_EQ(second.targets.back(), first.drawn.back());
  DemoServer::Route now;
  ASSERT_TRUE(server->RouteNow(fleetId, now));
  ASSERT_FALSE(now.points.empty());
  EXPECT_EQ((TPoint{now.points.back().x, now.points.back().y}), first.drawn.back());
}

}  // namespace
