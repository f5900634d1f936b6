#include "client/model/world/fleets/waypoints.h"

#include <gtest/gtest.h>

#include "client/model/world/fleets/routefixture.h"

namespace FleetTest {
namespace {

class EditedRoute : public RouteWorld {
 protected:
  void SetUp() override {
    RouteWorld::SetUp();
    fleet = PutFleet(1, 7, 1000, 1000, {{0, 1}});
    planet = PutPlanet(1, 3, 3000, 1000);
  }
  TFleet* fleet = nullptr;
  TTestPlanet* planet = nullptr;
};

TEST_F(EditedRoute, CopyOfAFleetInFlightStartsAtTheFleet) {
  fleet->WayPointFlags = FLG_Complete;
  fleet->Warp = 5;
  Add(*fleet, 1, 18, Point(500, 500));
  Add(*fleet, 2, 5, planet);
  TWayPoints copy(*fleet);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[0].Target->Type(), otDeepSpace);
  EXPECT_EQ(copy[0].Target->Position, fleet->Position);
  EXPECT_NE(copy[0].Target, fleet->WayPoints[0].Target);  // its own point
  EXPECT_EQ(copy[1].Target, planet);
  EXPECT_EQ(copy[1].Id, 2);

  // The fleet moves on: the first waypoint follows it, and the list must be redrawn.
  PlaceOrMoveObject(fleet, {1500, 1000});
  EXPECT_TRUE(copy.UpdateFromFleet(*fleet));
  EXPECT_EQ(copy[0].Target->Position, (TPoint{1500, 1000}));
  fleet->WayPoints[1].Warp = 7;
  EXPECT_TRUE(copy.UpdateFromFleet(*fleet));
  EXPECT_EQ(copy[1].Warp, 7);
}

TEST_F(EditedRoute, StoppedFleetAtItsFirstTargetKeepsThatTarget) {
  // Stopped (speed code 18) exactly at the planet of its first waypoint.
  PlaceOrMoveObject(fleet, planet->Position);
  fleet->WayPointFlags = FLG_Complete;
  fleet->Warp = 18;
  Add(*fleet, 1, 18, planet);
  Add(*fleet, 2, 5, Point(100, 100));
  TWayPoints copy(*fleet);
  EXPECT_EQ(copy[0].Target, planet);
}

TEST_F(EditedRoute, FleetAtRestReportsAChangeOnlyForANewFirstTarget) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 1, 18, planet);
  TWayPoints copy(*fleet);
  EXPECT_FALSE(copy.UpdateFromFleet(*fleet));
  EXPECT_FALSE(copy.UpdateFromFleet(*fleet));
  TTestPlanet* other = PutPlanet(0, 4, 5000, 5000);
  fleet->WayPoints[0].SetTarget(other);
  EXPECT_TRUE(copy.UpdateFromFleet(*fleet));
  EXPECT_EQ(copy[0].Target, other);
  // A point as first target is the copy's own object: every update reports it.
  fleet->WayPoints[0].SetTarget(Point(10, 10));
  EXPECT_TRUE(copy.UpdateFromFleet(*fleet));
  EXPECT_TRUE(copy.UpdateFromFleet(*fleet));
}

TEST_F(EditedRoute, InsertTakesTheFleetAsAPointAndCopiesTheTaskOnRequest) {
  fleet->WayPointFlags = FLG_RunTask;
  auto* transport = new TTransportTask();
  transport->Cargo[0] = {3, 40};
  Add(*fleet, 1, 18, planet, transport);
  TWayPoints copy(*fleet);
  // On the fleet itself: a new point where the fleet is.
  ASSERT_EQ(copy.InsertWayPoint(0, *fleet, fleet, true), 1);
  EXPECT_EQ(copy[1].Target->Type(), otDeepSpace);
  EXPECT_EQ(copy[1].Target->Position, fleet->Position);
  EXPECT_EQ(copy[1].Id, NewWayPointId);
  EXPECT_EQ(copy[1].Warp, static_cast<uint8_t>(fleet->GetOptimalWarp()));
  ASSERT_EQ(copy[1].Task->Type(), wtTransport);
  EXPECT_TRUE(copy[1].Task->IsEqual(*transport));
  EXPECT_NE(copy[1].Task, transport);
  // Without copyTask, and behind an index past the end (the last one).
  TTestPlanet* far = PutPlanet(0, 9, 8000, 8000);
  ASSERT_EQ(copy.InsertWayPoint(50, *fleet, far, false), 2);
  EXPECT_EQ(copy[2].Task->Type(), wtNoTask);
  // Between two: the later ones move up.
  TTestPlanet* mid = PutPlanet(0, 10, 6000, 6000);
  ASSERT_EQ(copy.InsertWayPoint(1, *fleet, mid, false), 2);
  EXPECT_EQ(copy[2].Target, mid);
  EXPECT_EQ(copy[3].Target, far);
}

TEST_F(EditedRoute, InsertAtThePositionOfThePreviousTargetOnlyAtAPlanet) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 1, 18, planet);
  Add(*fleet, 2, 5, Point(4000, 4000));
  TFleet* other = PutFleet(1, 8, 6000, 6000, {{0, 1}});
  Add(*fleet, 3, 5, other);
  TWayPoints copy(*fleet);
  struct Case {
    int after;
    TPoint at;
    bool accepted;
  };
  const Case cases[] = {
      {0, planet->Position, true},  // a second stop at one planet
      {1, {4000, 4000}, false},     // the same point again
      {2, other->Position, false},  // where the fleet target is
      {1, {4000, 4001}, true},
  };
  for (const Case& c : cases) {
    TWayPoints tried(*fleet);
    auto* point = Point(c.at.x, c.at.y);
    const int index = tried.InsertWayPoint(c.after, *fleet, point, false);
    EXPECT_EQ(index >= 0, c.accepted) << c.after;
    if (index < 0) {
      EXPECT_EQ(tried.Count(), 3);
      delete point;  // refused: still the caller's
    }
  }
  (void)copy;
}

TEST_F(EditedRoute, TheHundredAndFirstWaypointIsRefused) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 1, 18, planet);
  TWayPoints copy(*fleet);
  for (int i = 1; i < MaxWayPoints; ++i) ASSERT_EQ(copy.InsertWayPoint(i - 1, *fleet, Point(10 * i, 7), false), i);
  EXPECT_EQ(copy.Count(), 100);
  auto* extra = Point(5, 5000);
  EXPECT_EQ(copy.InsertWayPoint(99, *fleet, extra, false), -1);
  EXPECT_EQ(copy.Count(), 100);
  delete extra;
  // Deleting the first or a missing one is refused; any other shrinks the route.
  EXPECT_FALSE(copy.DeleteWayPoint(0));
  EXPECT_FALSE(copy.DeleteWayPoint(100));
  EXPECT_TRUE(copy.DeleteWayPoint(99));
  EXPECT_EQ(copy.Count(), 99);
  EXPECT_EQ(copy[0].Target, planet);
}

TEST_F(EditedRoute, PickPrefersTheNearestThenTheHigherIndexAndNeverTheFirst) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 1, 18, Point(1000, 1000));
  Add(*fleet, 2, 5, Point(1004, 1000));
  Add(*fleet, 3, 5, Point(996, 1000));
  Add(*fleet, 4, 5, Point(2000, 2000));
  TWayPoints copy(*fleet);
  // Scale 1 pixel per unit: a square of 20 units, 10 to each side.
  struct Case {
    TPoint at;
    int index;
  };
  const Case cases[] = {
      {{1000, 1000}, 0},                                        // the first waypoint is nearest: none
      {{1003, 1000}, 1}, {{997, 1000}, 2},  {{1002, 1000}, 1},  // as near as the first: the higher index
      {{1000, 1004}, 0}, {{2010, 2010}, 3},                     // on the square's corner
      {{2011, 2000}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(copy.NearestWayPointAt(c.at, 1.0), c.index) << c.at.x << "," << c.at.y;
  // Two at one distance: the higher index.
  TWayPoints tie(*fleet);
  tie[1].SetTarget(Point(1003, 1010));
  tie[2].SetTarget(Point(997, 1010));
  EXPECT_EQ(tie.NearestWayPointAt({1000, 1010}, 1.0), 2);
  // A coarser map: the square shrinks in map units (20 / 4 = 5 units wide).
  EXPECT_EQ(copy.NearestWayPointAt({1007, 1000}, 4.0), 0);
  EXPECT_EQ(copy.NearestWayPointAt({1006, 1000}, 4.0), 1);
}

TEST_F(EditedRoute, FindsByIdAndByTarget) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 4, 18, planet);
  Add(*fleet, 6, 5, planet);
  Add(*fleet, 9, 5, Point(1, 1));
  Add(*fleet, 11, 5, planet);
  TWayPoints copy(*fleet);
  EXPECT_EQ(copy.FindById(9), 2);
  EXPECT_EQ(copy.FindById(5), NewWayPointId);
  EXPECT_EQ(copy.FindById(NewWayPointId), NewWayPointId);
  EXPECT_EQ(copy.FindByTarget(planet), 3);
  EXPECT_EQ(copy.FindByTarget(fleet), -1);
  copy.DeleteWayPoint(3);
  copy.DeleteWayPoint(1);
  EXPECT_EQ(copy.FindByTarget(planet), -1);  // the first waypoint is never reported
}

TEST_F(EditedRoute, SameRouteComparesRepeatTargetsWarpsAndTasks) {
  fleet->WayPointFlags = FLG_RunTask;
  Add(*fleet, 1, 18, planet);
  Add(*fleet, 2, 5, Point(4000, 4000), new TPatrolTask());
  const TWayPoints base(*fleet);
  TWayPoints edited(*fleet);
  EXPECT_TRUE(SameWayPoints(base, edited));
  edited.Flags ^= FLG_Repeat;
  EXPECT_FALSE(SameWayPoints(base, edited));
  edited.Flags ^= FLG_Repeat;
  edited.Flags ^= FLG_Complete;  // the server's bits are not compared
  EXPECT_TRUE(SameWayPoints(base, edited));
  edited[1].SetWarp(6);
  EXPECT_FALSE(SameWayPoints(base, edited));
  edited[1].SetWarp(5);
  static_cast<TPatrolTask*>(edited[1].Task)->PatrolMode = 5;
  EXPECT_FALSE(SameWayPoints(base, edited));
  edited[1].SetTask(base[1].Task->Clone());
  // Another point at the same position is the same target; ids are not compared.
  edited[1].SetTarget(Point(4000, 4000));
  edited[1].Id = 77;
  EXPECT_TRUE(SameWayPoints(base, edited));
  edited[1].SetTarget(Point(4000, 4001));
  EXPECT_FALSE(SameWayPoints(base, edited));
}

}  // namespace
}  // namespace FleetTest
