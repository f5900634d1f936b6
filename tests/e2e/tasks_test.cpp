// The task pages as a player uses them in the running client, logged in at
// the demo server: one fleet gets a transport at the waypoint it rests at,
// another a patrol, a colony ship a new waypoint at an unowned planet with a
// colonise task; each route is sent from the page, and the server's clock
// carries the tasks out: the cargo moves, the patrol circles its waypoint and
// the planet becomes the player's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/pageplay.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::PagePlayer;

class TaskRun : public TestSupport::DemoProgramTest {
 protected:
  TaskRun() { options.tickMs = 50; }

  TListObject* Find(uint8_t type, uint8_t owner, int32_t x, int32_t y, uint32_t id) const {
    const DemoGalaxy& g = server->Galaxy();
    return Game::World().ObjectDatabase->FindObject(TObjectKey::Make(type, owner, g.KeySector(x, y), id));
  }
  TFleet* Fleet(const DemoGalaxy::Object* o) const {
    return dynamic_cast<TFleet*>(Find(o->type, o->owner, o->x, o->y, o->id));
  }
};

TEST_F(TaskRun, TransportPatrolAndColoniseAreGivenOnThePageAndCarriedOutByTheServer) {
  struct {
    int step = 0;
    const DemoGalaxy::Object *carrier = nullptr, *patrol = nullptr, *colonyShip = nullptr;
    const DemoGalaxy::Planet* colony = nullptr;
    int32_t cargoBefore = 0, cargoAfter = -1;
    std::set<std::pair<int32_t, int32_t>> patrolPlaces;
    bool colonised = false, shipGone = false;
    uint8_t colonyOwner = 0;
  } seen;
  PagePlayer player{nullptr, nullptr};

  TWatch run;
  run.limit = std::chrono::seconds(120);
  run.step = [&](const std::function<void()>& finish) {
    const DemoGalaxy& g = server->Galaxy();
    switch (seen.step) {
      case 0: {  // logged in with the galaxy: the carrier rests and loads 40 kT of ironium
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(g) != 0 || !ClientIsLive())
          return;
        player = PagePlayer::Installed();
        if (player.parts == nullptr) return finish();
        for (const DemoGalaxy::Object& o : g.Objects()) {
          if (o.type != 7 || o.owner != DemoGalaxy::SelfNumber) continue;
          // Ships of design 2 carry colonists.
          if (o.id % 5 == 2 && seen.colonyShip == nullptr) seen.colonyShip = &o;
          else if (seen.carrier == nullptr) seen.carrier = &o;
          else if (seen.patrol == nullptr) seen.patrol = &o;
        }
        if (seen.carrier == nullptr || seen.patrol == nullptr || seen.colonyShip == nullptr) return finish();
        double best = 0;
        for (const DemoGalaxy::Planet& p : g.Planets()) {
          const double d = std::hypot(p.x - seen.colonyShip->x, p.y - seen.colonyShip->y);
          if (p.state == DemoGalaxy::Unowned && (seen.colony == nullptr || d < best)) seen.colony = &p, best = d;
        }
        if (seen.colony == nullptr) return finish();
        TFleet* carrier = Fleet(seen.carrier);
        if (carrier == nullptr || !player.Shown(carrier)) return;
        seen.cargoBefore = carrier->CargoAmounts[0];
        player.Line(0);
        player.OnlyTheFirstWaypoint();
        PagePlayer::Choose(player.page->pnCmdFT_cbTaskType, wtTransport);
        PagePlayer::Choose(player.page->pnCmdFT_cbTranMineral, 0);
        PagePlayer::Choose(player.page->pnCmdFT_cbTranAction, 3);
        player.page->pnCmdFT_eTranAction->setText("40");
        player.Send();
        seen.step = 1;
        return;
      }
      case 1: {  // the cargo moved; the patrol fleet patrols where it is
        TFleet* carrier = Fleet(seen.carrier);
        if (carrier == nullptr || carrier->CargoAmounts[0] == seen.cargoBefore) return;
        seen.cargoAfter = carrier->CargoAmounts[0];
        TFleet* patrol = Fleet(seen.patrol);
        if (patrol == nullptr) return finish();
        if (!player.Shown(patrol)) return;
        player.Line(0);
        player.OnlyTheFirstWaypoint();
        PagePlayer::Choose(player.page->pnCmdFT_cbTaskType, wtPatrol);
        player.Send();
        seen.step = 2;
        return;
      }
      case 2: {  // it circles; the colony ship heads for the unowned planet at warp 9 to colonise it
        TFleet* patrol = Fleet(seen.patrol);
        if (patrol == nullptr) return;
        seen.patrolPlaces.insert({patrol->Position.x, patrol->Position.y});
        if (seen.patrolPlaces.size() < 3) return;
        TFleet* ship = Fleet(seen.colonyShip);
        TListObject* planet = Find(2, 0, seen.colony->x, seen.colony->y, seen.colony->id);
        if (ship == nullptr || planet == nullptr) return finish();
        if (!player.Shown(ship)) return;
        player.Line(0);
        player.OnlyTheFirstWaypoint();
        player.page->AddWayPointAt(planet, false);
        player.Line(1);
        PagePlayer::Choose(player.page->pnCmdFT_cbTaskType, wtColonize);
        player.Speed(10);
        player.Send();
        seen.step = 3;
        return;
      }
      case 3: {  // the planet is the player's and the ship is used up
        TPlanet* planet = AsPlanet(Find(2, 0, seen.colony->x, seen.colony->y, seen.colony->id));
        if (planet == nullptr || planet->Object.IdOwner != DemoGalaxy::SelfNumber) return;
        seen.colonyOwner = planet->Object.IdOwner;
        TFleet* ship = Fleet(seen.colonyShip);
        seen.shipGone = ship == nullptr || ship->IsRemoved();
        return finish();
      }
      default:
        return finish();
    }
  };
  ASSERT_EQ(RunWatched(run), 0);
  EXPECT_TRUE(run.modals.empty());
  ASSERT_NE(seen.carrier, nullptr);
  EXPECT_EQ(seen.step, 3);
  EXPECT_TRUE(TestSupport::ReceivedFleetCommand(*server, fcWayPointChanges, seen.carrier->id));
  EXPECT_EQ(seen.cargoAfter, seen.cargoBefore + 40);
  EXPECT_GE(seen.patrolPlaces.size(), 3u);
  EXPECT_EQ(seen.colonyOwner, DemoGalaxy::SelfNumber);
  EXPECT_TRUE(seen.shipGone);
  const std::vector<std::string> log = server->TaskLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log.front().find("transport"), std::string::npos);
  EXPECT_NE(log.back().find("colonised " + std::to_string(seen.colony->id)), std::string::npos);
}

}  // namespace
