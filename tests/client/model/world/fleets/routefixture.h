// Fleets with routes for the tests of the edited route, its command and its
// estimate: waypoints made by hand on a fleet of the fleet test world, and
// planets that answer the planet questions (dock, stargate, owner).
#pragma once
#include <memory>

#include "client/model/world/core/worldfixture.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "client/model/world/fleets/waypoints.h"
#include "client/model/world/planets/planet.h"

namespace FleetTest {

using TTestPlanet = TPlanet;

class RouteWorld : public FleetWorld {
 protected:
  void SetUp() override {
    FleetWorld::SetUp();
    AddDesign(1, 0, {.name = "Scout", .mass = 10, .fuelCapacity = 200});
    AddDesign(1, 1, {.name = "Hauler", .hull = 1, .engine = 1, .mass = 20, .cargo = 100, .fuelCapacity = 200});
  }

  TTestPlanet* PutPlanet(uint8_t owner, uint32_t idName, int32_t x, int32_t y, uint8_t flags = 0) {
    auto* p = new TTestPlanet();
    p->Object.IdOwner = owner;
    p->Object.IdName = idName;
    p->LastUpdate = 500;
    p->Planet.Flags = flags;
    EXPECT_TRUE(PlaceOrMoveObject(p, {x, y}));
    return p;
  }

  // Appends a waypoint to the fleet's own route (the route as the server reported it).
  static TFleetWayPoint& Add(TFleet& fleet, uint8_t id, uint8_t warp, TObject* target, TWayPointTask* task = nullptr) {
    TFleetWayPoint w;
    w.Id = id;
    w.Warp = warp;
    w.Target = target;
    w.Task = task != nullptr ? task : new TNoTask();
    fleet.WayPoints.push_back(std::move(w));
    return fleet.WayPoints.back();
  }
  static TDeepSpace* Point(int32_t x, int32_t y) { return new TDeepSpace(x, y); }
};

}  // namespace FleetTest
