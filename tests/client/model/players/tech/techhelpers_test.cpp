/*
 * Checks, mostly by tables of input and result, the curve from cloak points to a percentage, the
 * mapping from slot masks to an index, and the assignment that turns a stored race record into a
 * race definition.
 */
#include "client/model/players/tech/techhelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/model/players/tech/racedefinition.h"

using namespace Game;

TEST(TechHelpers, CloakCurve) {
  // The result is cut to a whole number, so 99 points give 49 and not 49.5. Negative points follow
  // the same slope of one half, and 1300 and 5000 points both end at 98.
  const struct {
    float points;
    int percent;
  } cases[] = {{0, 0},     {100, 50}, {200, 62}, {450, 81}, {1000, 93}, {1300, 98},
               {5000, 98}, {99, 49},  {-10, -5}, {300, 75}, {600, 87}};
  for (const auto& c : cases) EXPECT_EQ(PointsToPercent(c.points), c.percent) << c.points;
}

TEST(TechHelpers, SlotMaskIndex) {
  // The index does not simply grow with the mask: 0x2000 gives 12, but the smaller 0x1800 gives
  // 13. An empty mask yields 0, the same as 0x0001.
  const struct {
    uint16_t mask;
    uint8_t index;
  } cases[] = {{0x1800, 13}, {0x0004, 1}, {0x0001, 0}, {0x0000, 0}, {0x2000, 12}, {0x3800, 22}};
  for (const auto& c : cases) EXPECT_EQ(SlotMaskIndex(c.mask), c.index) << std::hex << c.mask;
}

TEST(RaceDefinition, TakesTheRaceRecordsFields) {
  RaceRecord record;
  // The low digit comes out as race type 2 and the high digit as picture style 4.
  record.RaceInfo = 0x42;
  std::memset(record.RaceName, 'N', 30);
  std::memcpy(record.Language, "RUS", 3);
  record.Emblem = 7;
  record.RemainderTo = 3;
  record.EnvMin[2] = 102;
  record.EnvMax[0] = 90;
  record.MaxGrowthYRate = 19;
  record.NResourceBuildFactory = 11;
  record.NResourceBuildMine = 5;
  record.Advantage = 0x8001;
  record.Disadvantage = 0x0400;
  record.FS[5] = -25;

  TRaceDefinition race;
  // Filling the target with x first means that a terminator after the 30 characters can only come
  // from the assignment.
  std::memset(race.RaceName, 'x', sizeof race.RaceName);
  race = record;
  EXPECT_EQ(std::string(race.RaceName), std::string(30, 'N'));  // whole and NUL-terminated
  EXPECT_STREQ(race.Language, "RUS");
  EXPECT_EQ(race.RaceType(), 2);
  EXPECT_EQ(race.PictureStyle(), 4);
  EXPECT_EQ(race.Emblem, 7);
  EXPECT_TRUE(race.Immune(2));
  EXPECT_FALSE(race.Immune(0));
  EXPECT_EQ(race.EnvMax[0], 90);
  EXPECT_EQ(race.MaxGrowthYRate, 19);
  EXPECT_EQ(race.NResourceBuildFactory, 11);
  EXPECT_EQ(race.NResourceBuildMine, 5);
  EXPECT_TRUE(race.HasAdvantage(15));
  EXPECT_TRUE(race.HasDisadvantage(10));
  EXPECT_EQ(race.FS[5], -25);
}
