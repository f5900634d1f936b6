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

#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/dialogs/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;

class TaskRun : public TestSupport::DemoProgramTest {
 protected:
  TaskRun() { options.tickMs = 50; }

  TListObject* Find(uint8_t type, uint8_t owner, int32_t x, int32_t y, uint32_t id) const {
    const DemoGalaxy& g = server->Galaxy();
    return ObjectDatabase->FindObject(TObjectKey::Make(type, owner, g.KeySector(x, y), id));
  }
  TFleet* Fleet(const DemoGalaxy::Object* o) const {
    return dynamic_cast<TFleet*>(Find(o->type, o->owner, o->x, o->y, o->id));
  }
  // The route commands (fleet class, sub-code 18) the server got for a fleet.
  int RoutesSent(uint32_t fleet) const {
    int n = 0;
    for (const Bytes& b : server->Received()) {
      TByteReader in(b);
      const uint8_t kind = in.Get<uint8_t>();
      in.Get<uint32_t>();
      const uint32_t id = in.Get<uint32_t>();
      const uint8_t code = in.Get<uint8_t>();
      n += in.Ok() && kind == 4 && id == fleet && code == fcWayPointChanges;
    }
    return n;
  }
};

// What a player does on the page: pick a line, press keys, choose from the combos.
struct PagePlayer {
  TFleetTaskPage* page;
  TTaskPages* parts;

  // Selects the fleet once; true when its route is on the page.
  bool Shown(TFleet* fleet) {
    if (selected != fleet) {
      FMain->SelectOwnObject(fleet, true);
      FMain->SetCommandMode(cmdFleetTasks);
      selected = fleet;
    }
    return page->HasEditedCopy() && page->EditedFleet() == fleet;
  }
  TFleet* selected = nullptr;
  void Line(int line) const {
    page->pnCmdFT_lbWPs->setCurrentRow(line);
    Q_EMIT page->pnCmdFT_lbWPs->itemClicked(page->pnCmdFT_lbWPs->item(line));
  }
  void OnlyTheFirstWaypoint() const {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(page->pnCmdFT_lbWPs, &e);
  }
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  }
  // A drag on the speed gauge to a position.
  void Speed(int position) const {
    TSpeedGauge* g = parts->Gauge();
    const int x = position * g->width() / (g->MaxSpeed() - g->MinSpeed()) - 1;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(x, 5), g->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(g, &e);
    }
  }
  void Send() const { FMain->findChild<QPushButton*>("bnSend_Tasks")->click(); }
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
        if (GServer == nullptr || !GServer->IsLoggedIn() || !(UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(g) != 0 || !ClientIsLive())
          return;
        player.page = dynamic_cast<TFleetTaskPage*>(FMain->CommandPages[cmdFleetTasks]);
        player.parts = player.page ? dynamic_cast<TTaskPages*>(player.page->Parts()) : nullptr;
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
  EXPECT_GE(RoutesSent(seen.carrier->id), 1);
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
