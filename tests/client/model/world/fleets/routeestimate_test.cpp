#include "client/model/world/routeestimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/fleets/routefixture.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/mineralpacket.h"

namespace FleetTest {
namespace {

class RouteEstimate : public RouteWorld {
 protected:
  void SetUp() override {
    RouteWorld::SetUp();
    fleet = PutFleet(1, 7, 1000, 1000, {{1, 1}});
    fleet->Fuel = 150;
    fleet->WayPointFlags = FLG_RunTask;
    for (int k = 0; k < 8; ++k) m_Game.Server.DurationSpans[k] = 10u * static_cast<uint32_t>(k + 1);
  }
  void TearDown() override {
    copy.reset();  // before the world its targets live in
    RouteWorld::TearDown();
  }
  // A route from the fleet's point through the given (warp, target, task) legs.
  TWayPoints& Route(std::initializer_list<std::tuple<uint8_t, TObject*, TWayPointTask*>> legs,
                    TWayPointTask* firstTask = nullptr) {
    fleet->WayPoints.clear();
    Add(*fleet, 1, 18, Point(1000, 1000), firstTask);
    uint8_t id = 2;
    for (const auto& [warp, target, task] : legs) Add(*fleet, id++, warp, target, task);
    copy = std::make_unique<TWayPoints>(*fleet);
    return *copy;
  }
  TRouteEstimate At(int line, bool choose = false, bool autoSpeed = false) {
    return EstimateRouteLeg(*copy, line, *fleet, choose, autoSpeed);
  }
  int32_t LegTime(double distance, uint8_t warp, float cargo = 0.0f) const {
    uint32_t t = 0;
    float f = 0.0f;
    fleet->EstimateTrip(distance, static_cast<int8_t>(warp), cargo, t, f);
    return static_cast<int32_t>(t);
  }

  TFleet* fleet = nullptr;
  std::unique_ptr<TWayPoints> copy;
};

TEST_F(RouteEstimate, LinesZeroAndOneShowTheFirstLeg) {
  Route({{5, Point(4000, 1000), nullptr}, {5, Point(4000, 5000), nullptr}});
  const TRouteEstimate zero = At(0), one = At(1), two = At(2);
  EXPECT_DOUBLE_EQ(zero.Distance, 3000.0);
  EXPECT_DOUBLE_EQ(one.Distance, 3000.0);
  EXPECT_EQ(zero.TimeLeg, one.TimeLeg);
  EXPECT_EQ(zero.TimeBefore, 0);
  EXPECT_EQ(one.TimeLeg, LegTime(3000, 5));
  EXPECT_GT(one.FuelLeg, 0.0f);
  EXPECT_FLOAT_EQ(one.FuelLeft, 150.0f - one.FuelLeg);
  EXPECT_DOUBLE_EQ(two.Distance, 4000.0);
  EXPECT_EQ(two.TimeBefore, one.TimeLeg);
  EXPECT_EQ(two.TimeLeg, LegTime(4000, 5));
  EXPECT_FLOAT_EQ(two.FuelBefore, one.FuelLeg);
}

TEST_F(RouteEstimate, AStopLegIsNeverReached) {
  Route({{18, Point(4000, 1000), nullptr}, {5, Point(4000, 5000), nullptr}});
  for (int line : {1, 2}) {
    const TRouteEstimate e = At(line);
    EXPECT_EQ(e.TimeBefore, -1) << line;
    EXPECT_EQ(e.TimeLeg, -1) << line;
    EXPECT_DOUBLE_EQ(e.Distance, line == 1 ? 3000.0 : 4000.0);
  }
}

TEST_F(RouteEstimate, EndlessTasksStopTheRouteExceptBombs) {
  auto* bomb = new TBombPlanet();  // its duration code is "never ends"
  Route({{5, Point(4000, 1000), bomb}, {5, Point(4000, 5000), nullptr}});
  const TRouteEstimate bombed = At(2);
  EXPECT_EQ(bombed.TimeBefore, LegTime(3000, 5));
  EXPECT_EQ(bombed.TimeLeg, LegTime(4000, 5) + 5 * static_cast<int32_t>(Server().ServerParams.UnitsPerYear));

  Route({{5, Point(4000, 1000), new TLayMineTask()}, {5, Point(4000, 5000), nullptr}});
  const TRouteEstimate mined = At(2);
  EXPECT_EQ(mined.TimeBefore, LegTime(3000, 5));
  EXPECT_EQ(mined.TimeLeg, -1);
  EXPECT_FLOAT_EQ(mined.FuelLeg, 0.0f);

  // A timed wait: the custom time, else the duration's span.
  auto* wait = new TNoTask();
  wait->Duration = 3;
  Route({{5, Point(4000, 1000), wait}, {5, Point(4000, 5000), nullptr}});
  EXPECT_EQ(At(2).TimeLeg, LegTime(4000, 5) + 40);
  static_cast<TNoTask*>((*copy)[1].Task)->TimeSpan = 7;
  EXPECT_EQ(At(2).TimeLeg, LegTime(4000, 5) + 7);
}

TEST_F(RouteEstimate, StargatesJumpBetweenFriendlyGates) {
  TTestPlanet* gateA = PutPlanet(1, 3, 1000, 1000, plStargate);
  TTestPlanet* gateB = PutPlanet(2, 4, 8000, 8000, plStargate);   // an ally's
  TTestPlanet* closed = PutPlanet(4, 5, 9000, 1000, plStargate);  // an enemy's
  fleet->WayPoints.clear();
  Add(*fleet, 1, 18, gateA);
  Add(*fleet, 2, 19, gateB);
  copy = std::make_unique<TWayPoints>(*fleet);
  const TRouteEstimate jump = At(1);
  EXPECT_EQ(jump.TimeLeg, 1);
  EXPECT_FLOAT_EQ(jump.FuelLeg, 0.0f);
  (*copy)[1].SetTarget(closed);
  EXPECT_EQ(At(1).TimeLeg, -1);

  // With cargo aboard both gate owners need the trait.
  (*copy)[1].SetTarget(gateB);
  fleet->CargoAmounts[0] = 10;
  const TRouteEstimate loaded = At(1);
  EXPECT_EQ(loaded.TimeBefore, -1);
  EXPECT_EQ(loaded.TimeLeg, -1);
  m_Game.PlayerState.Players->Player(1)->Advantage |= 0x0002;
  m_Game.PlayerState.Players->Player(2)->Advantage |= 0x0002;
  EXPECT_EQ(At(1).TimeLeg, 1);

  // Right after an edit a free jump becomes the leg's warp.
  (*copy)[1].SetWarp(5);
  const TRouteEstimate chosen = At(1, true);
  EXPECT_EQ(chosen.ChosenWarp, WarpStargate);
  EXPECT_EQ((*copy)[1].Warp, WarpStargate);
}

TEST_F(RouteEstimate, CargoMovesIntoLimitedRoomAndFromLimitedStock) {
  fleet->CargoAmounts[0] = 100;
  TFleet* depot = PutFleet(1, 8, 4000, 1000, {{1, 1}});  // holds 100: 30 kT free
  depot->CargoAmounts[0] = 50;
  depot->CargoAmounts[2] = 20;
  auto* transport = new TTransportTask();
  transport->Cargo[0] = {2, 0};  // unload all
  transport->Cargo[2] = {1, 0};  // load all there is
  Route({{5, depot, nullptr}, {5, Point(4000, 5000), nullptr}});
  (*copy)[1].SetTask(transport);
  const TRouteEstimate e = At(2);
  // 30 kT went into the depot's room, 20 kT came from its stock.
  EXPECT_FLOAT_EQ(e.Mass, 70.0f + 20.0f);
  EXPECT_EQ(e.TimeLeg, LegTime(4000, 5, 90.0f));
}

// A packet's minerals are the server's floats: a load from a packet that
// reports more than any hold takes what the hold has room for.
TEST_F(RouteEstimate, ALoadFromAPacketOfAnyReportedSizeFillsTheRoom) {
  uint32_t id = 77;
  for (float reported : {1e30f, std::numeric_limits<float>::infinity()}) {
    auto* packet = new TMineralPacket();
    packet->Object.IdName = id++;
    packet->Packet.Minerals[0] = reported;
    ASSERT_TRUE(PlaceOrMoveObject(packet, {4000, 1000}));
    auto* transport = new TTransportTask();
    transport->Cargo[0] = {1, 0};  // load all there is
    Route({{5, packet, nullptr}, {5, Point(4000, 5000), nullptr}});
    (*copy)[1].SetTask(transport);
    const TRouteEstimate e = At(2);
    EXPECT_FLOAT_EQ(e.Mass, static_cast<float>(fleet->GetCargoCapacity())) << reported;
  }
  // Holds reported fuller than any sum of them can be weigh the most there is.
  fleet->CargoAmounts[0] = fleet->CargoAmounts[1] = 2147483647;
  Route({{5, Point(4000, 5000), nullptr}});
  EXPECT_FLOAT_EQ(At(1).Mass, 2147483647.0f);
}

// Tanks reported past what a tank holds, either way: handing fuel over
// moves no more than the other tank has room for or holds.
TEST_F(RouteEstimate, FuelHandedOverFromTanksOfAnyReportedContents) {
  TFleet* depot = PutFleet(1, 8, 4000, 1000, {{1, 1}});
  for (int32_t fuel : {-2147483647 - 1, 2147483647}) {
    for (uint8_t action : {taLoadAll, taUnloadAll, taUnloadAmount, taUnloadPercent, taUnloadHalfFuel}) {
      fleet->Fuel = fuel;
      depot->Fuel = fuel;
      auto* transport = new TTransportTask();
      transport->Cargo[CargoKindFuel] = {action, 50};
      Route({{5, depot, nullptr}, {5, Point(4000, 5000), nullptr}});
      (*copy)[1].SetTask(transport);
      const TRouteEstimate e = At(2);
      EXPECT_FALSE(std::isnan(e.FuelLeft)) << fuel << " " << int(action);
    }
  }
}

TEST_F(RouteEstimate, FuelRunningOutLeavesANegativeTank) {
  fleet->Fuel = 1;
  Route({{9, Point(9000, 9000), nullptr}});
  const TRouteEstimate e = At(1);
  EXPECT_LT(e.FuelLeft, 0.0f);
  EXPECT_GT(e.FuelLeg, 1.0f);
}

}  // namespace
}  // namespace FleetTest
