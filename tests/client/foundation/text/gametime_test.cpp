#include "client/foundation/text/gametime.h"

#include <gtest/gtest.h>

#include <string>

#include "client/foundation/config/gametables.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "support/freshgame.h"

using namespace Game;

namespace {

class GameTimeTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    ResetServerParams();
    const char* singular[6] = {"second", "minute", "hour", "day", "month", "year"};
    const char* plural[6] = {"seconds", "minutes", "hours", "days", "months", "years"};
    for (int i = 0; i < 6; ++i) {
      lblTimeF[i] = singular[i];
      lblTimeM[i] = plural[i];
    }
  }
  void TearDown() override {
    for (int i = 0; i < 6; ++i) lblTimeF[i] = lblTimeM[i] = "";
  }

  void Calendar(uint32_t year, uint32_t u0, uint32_t u1, uint32_t u2, uint32_t u3, uint32_t u4, uint32_t u5) {
    m_Game.Server.ServerParams.UnitsPerYear = year;
    const uint32_t units[6] = {u0, u1, u2, u3, u4, u5};
    for (int i = 0; i < 6; ++i) m_Game.Server.ServerParams.TimeUnits[i] = units[i];
  }
  // A calendar in real seconds: 30-day months, 360-day years.
  void RealCalendar() { Calendar(31104000, 1, 60, 3600, 86400, 2592000, 31104000); }
};

}  // namespace

TEST_F(GameTimeTest, EmptyUntilACalendarIsLoaded) {
  EXPECT_STREQ(FormatGameDate(12345), "");
  EXPECT_STREQ(FormatGameSpan(12345), "");
  EXPECT_STREQ(FormatRealTime(12345), "");
  // A calendar with a zero unit other than the second gives no text either.
  for (int zero = 0; zero < 6; ++zero) {
    RealCalendar();
    m_Game.Server.ServerParams.TimeUnits[zero] = 0;
    EXPECT_STREQ(FormatGameDate(99999), "") << zero;
    EXPECT_STREQ(FormatGameSpan(99999), "") << zero;
  }
}

TEST_F(GameTimeTest, GameDates) {
  // A coarse calendar: a tick is a day, so the hour is stretched onto 24.
  Calendar(360, 1, 1, 1, 1, 30, 360);
  EXPECT_STREQ(FormatGameDate(0), "3000\\01\\01 24");
  EXPECT_STREQ(FormatGameDate(361), "3001\\01\\02 24");
  EXPECT_STREQ(FormatGameDate(359), "3000\\12\\30 24");
  // Ten-tick months: every tick counts three calendar days.
  Calendar(120, 1, 1, 1, 1, 10, 120);
  EXPECT_STREQ(FormatGameDate(4), "3000\\01\\15 24");
  // Months in real seconds: the date shows plain calendar numbers.
  RealCalendar();
  const uint32_t t = 11 * 31104000u + 3 * 2592000u + 16 * 86400u + 8 * 3600u + 5 * 60u;
  EXPECT_STREQ(FormatGameDate(t), "3011\\04\\17 09");
  EXPECT_STREQ(FormatGameDate(0), "3000\\01\\01 01");
}

TEST_F(GameTimeTest, GameSpans) {
  RealCalendar();
  struct Case {
    uint32_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},
      {32659200, "1 year"},  // 1.05 years: the fraction is too small to show
      {37324800, "1.2 years"},
      {2 * 31104000u, "2 years"},
      {3 * 2592000u + 40000, "3 months"},
      {3888000, "1.5 months"},
      {2592000, "1 month"},
      {3 * 86400 + 100, "3 days"},
      {86400, "1 day"},
      {3600, "1 hour"},  // exactly an hour
      {7199, "1 hour"},
      {90, "1 minute"},
      {150, "2 minutes"},
      {59, ""},  // under a minute
  };
  for (const Case& c : cases) EXPECT_STREQ(FormatGameSpan(c.ticks), c.text) << c.ticks;

  // Coarse units are stretched by the nominal 30 days, 24 hours and 60 minutes.
  Calendar(360, 1, 1, 2, 6, 15, 360);
  EXPECT_STREQ(FormatGameSpan(6), "2 days");      // one 15-tick month's day counts 2
  EXPECT_STREQ(FormatGameSpan(2), "4 hours");     // 24 / 6 per game hour
  EXPECT_STREQ(FormatGameSpan(1), "30 minutes");  // 60 / 2 per game minute
  Calendar(360, 1, 1, 1, 1, 30, 360);
  EXPECT_STREQ(FormatGameSpan(1), "1 day");

  // A damaged calendar whose count rounds up past the 32-bit range in single
  // precision keeps the largest count instead of wrapping.
  Calendar(0xFFFFFFFFu, 1, 1, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_STREQ(FormatGameSpan(0xFFFFFFFEu), "4294967295 days");
}

TEST_F(GameTimeTest, RealTimes) {
  Calendar(3600, 1, 60, 3600, 86400, 2592000, 31104000);
  m_Game.Server.ServerParams.TickMs = 1000;
  m_Game.Server.ServerParams.HoursPerYear = 1.0f;
  EXPECT_STREQ(FormatRealTime(0), "00:00:00");
  EXPECT_STREQ(FormatRealTime(3600), "01:00:00");
  EXPECT_STREQ(FormatRealTime(3661), "01:01:01");
  EXPECT_STREQ(FormatRealTime(90000), "1day 01:00:00");
  EXPECT_STREQ(FormatRealTime(2 * 86400 + 59), "2days 00:00:59");
  m_Game.Server.ServerParams.TickMs = 500;  // ticks twice as fast
  EXPECT_STREQ(FormatRealTime(7200), "01:00:00");
  m_Game.Server.ServerParams.HoursPerYear = 0.5f;
  EXPECT_STREQ(FormatRealTime(7200), "00:30:00");
  // A damaged record cannot make the conversion undefined.
  m_Game.Server.ServerParams.HoursPerYear = -3.0f;
  EXPECT_STREQ(FormatRealTime(7200), "00:00:00");
  m_Game.Server.ServerParams.HoursPerYear = 1e30f;
  EXPECT_STREQ(FormatRealTime(7200), "49710days 06:28:15");
}

TEST(GameTables, WarpSquaresSlotMasksAndEnvironmentScales) {
  for (uint32_t w = 0; w < 18; ++w) EXPECT_EQ(WarpSquares[w], (w + 1) * (w + 1)) << w;
  EXPECT_EQ(WarpSquares[17], 324u);
  EXPECT_EQ(WarpSquares[18] | WarpSquares[19] | WarpSquares[20], 0u);

  const uint16_t masks[24] = {0,      0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100,
                              0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x1800, 0x00C0, 0x0018,
                              0x1820, 0x1808, 0x1810, 0x00C8, 0x3000, 0x2800, 0x3800, 0x18F8};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(SlotMasks[i], masks[i]) << i;

  const float lows[3] = {0.8f, -200.0f, 0.0f};
  const float highs[3] = {8.0f, 200.0f, 100.0f};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(EnvironmentScales[row][0], lows[row]);
    EXPECT_NEAR(EnvironmentScales[row][100], highs[row], 1e-3 * (highs[row] - lows[row]));
    // Accumulated in single precision, one hundredth of the range per step.
    const float step = (highs[row] - lows[row]) / 100.0f;
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(EnvironmentScales[row][i], EnvironmentScales[row][i - 1] + step);
  }
  EXPECT_NEAR(EnvironmentScales[1][50], 0.0f, 1e-3);
  EXPECT_NEAR(EnvironmentScales[0][50], 4.4f, 1e-4);
}
