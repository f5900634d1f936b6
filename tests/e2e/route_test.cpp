// The fleet task page as a player uses it in the running client, logged in at
// the demo server: an own fleet is selected, Shift-clicks on the star map add
// waypoints behind it, Send goes out as one waypoint command, the server's
// echo is the route that was drawn, and the server's clock then moves the
// fleet along it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::ClickMap;
using TestSupport::DemoGalaxy;
using TestSupport::DemoServer;
using TestSupport::MainWindow;

class RouteRun : public TestSupport::DemoProgramTest {
 protected:
  RouteRun() { options.tickMs = 50; }
};

TEST_F(RouteRun, APlayerRoutesAFleetOnTheMapSendsItAndTheFleetSetsOff) {
  struct {
    int step = 0;
    uint32_t fleetId = 0;
    TFleet* fleet = nullptr;
    TFleetTaskPage* page = nullptr;
    std::vector<TPoint> drawn;  // the edited route's targets when Send was pressed
    size_t added = 0;           // how many of them the clicks added, at the end
    bool dirtyBeforeSend = false, cleanAfterSend = false, commandSeen = false, echoed = false, moved = false;
    TPoint start, movedTo;
    uint16_t heading = 0;  // reported with the first move
  } seen;

  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0: {  // logged in with the galaxy: select an own fleet resting in open space
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive())
          return;
        const DemoGalaxy& g = server->Galaxy();
        for (const DemoGalaxy::Object& o : g.Objects()) {
          if (o.type != 7 || o.owner != DemoGalaxy::SelfNumber) continue;
          auto* f = static_cast<TFleet*>(
              Game::World().ObjectDatabase->FindObject(TObjectKey::Make(7, o.owner, g.KeySector(o.x, o.y), o.id)));
          if (f == nullptr || f->WayPoints.empty()) continue;
          seen.fleet = f;
          seen.fleetId = o.id;
          break;
        }
        seen.page = dynamic_cast<TFleetTaskPage*>(MainWindow()->Pages().Page(cmdFleetTasks));
        if (seen.fleet == nullptr || seen.page == nullptr) return finish();
        seen.start = seen.fleet->Position;
        MainWindow()->SelectOwnObject(seen.fleet, true);
        seen.step = 1;
        return;
      }
      case 1: {  // three Shift-clicks in open space around the fleet, each behind the last
        if (!seen.page->HasEditedCopy() || seen.page->EditedFleet() != seen.fleet) return;
        const size_t before = static_cast<size_t>(seen.page->WayPointCount());
        seen.page->SelectWayPoint(seen.page->WayPointCount() - 1);
        const QPoint centre = MainWindow()->MapMouse().UniverseToScreen(seen.fleet->Position);
        // The first one up and to the right: the fleet sets off along both axes.
        for (const QPoint& offset : {QPoint(120, -60), QPoint(120, 90), QPoint(-60, 120)})
          ClickMap(centre + offset, Qt::ShiftModifier);
        const TWayPoints& e = *seen.page->EditedWayPoints;
        for (int i = 0; i < e.Count(); ++i) seen.drawn.push_back(e[i].Target->Position);
        seen.added = seen.drawn.size() - before;
        seen.dirtyBeforeSend = MainWindow()->findChild<QPushButton*>("bnSend_Tasks")->isEnabled();
        MainWindow()->findChild<QPushButton*>("bnSend_Tasks")->click();
        seen.cleanAfterSend = !MainWindow()->CommandArea().CommandPageDirty[cmdFleetTasks];
        seen.step = 2;
        return;
      }
      case 2: {  // the server's echo ends in the waypoints drawn (the fleet may already be on its way)
        for (const Bytes& b : server->Received())
          if (b.size() > 10 && b[0] == 4 && b[9] == 18) seen.commandSeen = true;
        const std::vector<TFleetWayPoint>& route = seen.fleet->WayPoints;
        if (!seen.commandSeen || seen.added == 0 || route.size() < seen.added + 1) return;
        for (size_t k = 1; k <= seen.added; ++k) {
          const TObject* t = route[route.size() - k].Target;
          if (t == nullptr || !(t->Position == seen.drawn[seen.drawn.size() - k])) return;
        }
        seen.echoed = true;
        seen.step = 3;
        return;
      }
      case 3:  // the clock moves the fleet towards its next waypoint
        if (seen.fleet->Position == seen.start) return;
        seen.moved = true;
        seen.movedTo = seen.fleet->Position;
        seen.heading = seen.fleet->Heading;
        return finish();
    }
  };
  ASSERT_EQ(RunWatched(run), 0);

  ASSERT_NE(seen.fleet, nullptr);
  EXPECT_EQ(seen.added, 3u);
  EXPECT_TRUE(seen.dirtyBeforeSend);
  EXPECT_TRUE(seen.cleanAfterSend);
  EXPECT_TRUE(seen.commandSeen);
  EXPECT_TRUE(seen.echoed);
  EXPECT_TRUE(seen.moved);
  // The heading the server reports points the way the fleet moved, as the map
  // draws a course: from east towards the top of the map.
  if (seen.moved) {
    const double dx = seen.movedTo.x - seen.start.x, dy = seen.movedTo.y - seen.start.y;
    const double theta = seen.heading * 0.01 * std::numbers::pi / 180.0;
    EXPECT_GT((std::cos(theta) * dx - std::sin(theta) * dy) / std::hypot(dx, dy), 0.99) << seen.heading;
  }
  // The server holds the route as drawn (the fleet may have passed its first waypoints).
  DemoServer::Route held;
  ASSERT_TRUE(server->RouteNow(seen.fleetId, held));
  ASSERT_GE(held.points.size(), seen.added);
  for (size_t k = 1; k <= seen.added; ++k) {
    const DemoServer::RoutePoint& p = held.points[held.points.size() - k];
    EXPECT_EQ((TPoint{p.x, p.y}), seen.drawn[seen.drawn.size() - k]);
    EXPECT_LT(p.id, 100);  // numbered by the server
  }
  EXPECT_TRUE(run.modals.empty());
}

}  // namespace
