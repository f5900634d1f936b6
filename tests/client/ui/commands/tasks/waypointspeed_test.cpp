// The waypoint speed gauge's positions: stored warps and the gauge's
// positions both ways, and the colour of each position for a fleet.
#include <gtest/gtest.h>

#include "client/model/world/routeestimate.h"
#include "client/ui/commands/tasks/taskfixture.h"
#include "client/ui/commands/tasks/waypointspeed.h"
#include "platform/gdi/colors.h"

using namespace Game;

namespace {
class WaypointSpeed : public TaskTest::TaskWorld {};
}  // namespace

TEST_F(WaypointSpeed, PositionsWarpsAndColours) {
  // Stored warps shown at their positions; 10-17 and 19 all show at the top
  // (the gauge's clamp), and showing never writes a warp back.
  struct Row {
    uint8_t warp;
    int position;
  } rows[] = {{18, 0}, {0, 1}, {9, 10}, {10, 11}, {17, 11}, {19, 11}};
  for (const Row& r : rows) EXPECT_EQ(SpeedGaugePosition(r.warp), r.position) << int(r.warp);
  EXPECT_EQ(GaugePositionWarp(0), 18);
  EXPECT_EQ(GaugePositionWarp(1), 0);
  EXPECT_EQ(GaugePositionWarp(10), 9);
  EXPECT_EQ(GaugePositionWarp(11), 19);

  // Engine 0: economic 3, optimal 5, safe 7 (warp codes).
  TFleet* fleet = PutFleet(1, 20, 1000, 1000, {{0, 1}});
  const int8_t economic = fleet->GetEconomicWarp(), optimal = fleet->GetOptimalWarp(), safe = fleet->GetMaxSafeWarp();
  ASSERT_LT(economic, optimal);
  ASSERT_LT(optimal, safe);
  ASSERT_LT(safe, 9);
  EXPECT_EQ(GaugePositionColour(0, *fleet), Platform::clLime);
  EXPECT_EQ(GaugePositionColour(11, *fleet), Platform::clAqua);
  EXPECT_EQ(GaugePositionColour(economic + 1, *fleet), Platform::clGreen);
  EXPECT_EQ(GaugePositionColour(economic + 2, *fleet), Platform::clLime);
  EXPECT_EQ(GaugePositionColour(optimal + 1, *fleet), Platform::clLime);
  EXPECT_EQ(GaugePositionColour(safe + 1, *fleet), Platform::clYellow);
  EXPECT_EQ(GaugePositionColour(safe + 2, *fleet), Platform::clRed);
  // A fleet without ships: every warp green.
  TFleet* empty = PutFleet(1, 21, 1000, 1000, {});
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(GaugePositionColour(p, *empty), Platform::clGreen) << p;
}
