// The information page's read-outs that need no window: scanner ranges against
// the display limit and the texts of absent values.
#include <gtest/gtest.h>

#include "client/ui/commands/fleet/fleetfigures.h"

namespace {

using namespace Game;

TEST(FleetFigures, ScannerRangesAreCutAtTheDisplayLimit) {
  struct Case {
    int32_t normal, penetrating, limit;
    const char* text;
  };
  // A range above the limit is shown as the limit with its multiple: 300 / 150 gives 2.0 and 450 /
  // 150 gives 3.0. A range equal to the limit gets no multiple, and a limit of 0 cuts nothing.
  // Without a normal range the text is None, even when there is a penetrating one.
  for (const Case& c : {Case{300, 0, 150, "150(2.0)LY"}, Case{100, 50, 150, "100/50LY"}, Case{0, 50, 150, "None"},
                        Case{300, 450, 150, "150(2.0)/150(3.0)LY"}, Case{300, 100, 150, "150(2.0)/100LY"},
                        Case{150, 0, 150, "150LY"}, Case{40, 20, 0, "40/20LY"}})
    EXPECT_EQ(ScanRangeText(c.normal, c.penetrating, c.limit, "None"), c.text)
        << c.normal << " " << c.penetrating << " " << c.limit;
}

TEST(FleetFigures, AbsentValuesShowTheNoneText) {
  TFleetFigures f;
  EXPECT_EQ(DamageText(f, "None"), "None");
  EXPECT_EQ(PowerText(f, "None"), "None");
  EXPECT_EQ(SweepText(f, "None"), "None");
  EXPECT_EQ(CloakText(0, "None"), "None");
  // Power is cut to whole points, not rounded: 99.9 shows as 99.
  f.Power = 99.9;
  f.Sweep = 120;
  // Damage is shown as the mean: 50.0 / 2 = 25.0.
  f.DamageSum = 50.0;
  f.DamagedGroups = 2;
  EXPECT_EQ(PowerText(f, "None"), "99dp");
  EXPECT_EQ(SweepText(f, "None"), "120");
  EXPECT_EQ(DamageText(f, "None"), "25.0%");
  EXPECT_EQ(CloakText(35, "None"), "35%");
}

}  // namespace
