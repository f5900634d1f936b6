#include "client/foundation/text/calendar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scopedenv.h"

using namespace Game;

TEST(Calendar, MakeDayValidatesAndCountsFrom1900) {
  EXPECT_EQ(MakeDay(1, 1, 1901), 2415386u);
  EXPECT_EQ(MakeDay(1, 1, 1), MakeDay(1, 1, 1901));
  EXPECT_EQ(MakeDay(31, 12, 99), MakeDay(31, 12, 1999));
  EXPECT_EQ(MakeDay(1, 1, 100), 1757585u);  // 100 is a year of its own: 1721426 + 99 × 365 + 24
  EXPECT_EQ(MakeDay(29, 2, 1900), 0u);      // 1900 is not a leap year
  EXPECT_NE(MakeDay(29, 2, 2000), 0u);      // 2000 is
  EXPECT_EQ(MakeDay(29, 2, 2000) + 1, MakeDay(1, 3, 2000));
  EXPECT_EQ(MakeDay(29, 2, 2023), 0u);
  EXPECT_EQ(MakeDay(1, 13, 2000), 0u);
  EXPECT_EQ(MakeDay(0, 5, 2000), 0u);
  EXPECT_EQ(MakeDay(31, 4, 2000), 0u);
  EXPECT_EQ(MakeDay(1, 0, 2000), 0u);
  EXPECT_EQ(MakeDay(1, 1, 2000) - MakeDay(1, 1, 1970), 10957u);
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2400));
}

TEST(Calendar, DaysOfInvertsMakeDayOverManyYears) {
  int d, m, y;
  DaysOf(2415386, d, m, y);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 1901);
  DaysOf(0, d, m, y);
  EXPECT_EQ(d + m + y, 0);

  // Every day of 1890 .. 2110 follows its predecessor; sparse years far off still invert.
  uint32_t previous = 0;
  auto check = [&](int year, bool consecutive) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        if (!IsValidDate(month, day, year)) continue;
        const uint32_t n = MakeDay(day, month, year);
        DaysOf(n, d, m, y);
        ASSERT_EQ(d, day) << year << "-" << month;
        ASSERT_EQ(m, month) << year << "-" << day;
        ASSERT_EQ(y, year) << month << "-" << day;
        if (consecutive && previous != 0) {
          ASSERT_EQ(n, previous + 1) << year << "-" << month << "-" << day;
        }
        previous = n;
      }
    }
  };
  for (int year = 1890; year <= 2110; ++year) check(year, true);
  for (int year = 100; year <= 9999; year += 97) check(year, false);
}

TEST(Calendar, WeekdaysAndDayOfYear) {
  EXPECT_EQ(DayOfWeek(2415386), 2);                // 1 January 1901 was a Tuesday
  EXPECT_EQ(DayOfWeek(MakeDay(14, 12, 2026)), 1);  // a Monday
  EXPECT_EQ(DayOfWeek(MakeDay(13, 12, 2026)), 7);  // a Sunday
  EXPECT_EQ(MakeDayOfYear(1, 2000), MakeDay(1, 1, 2000));
  EXPECT_EQ(MakeDayOfYear(60, 2000), MakeDay(29, 2, 2000));
  EXPECT_EQ(MakeDayOfYear(366, 2001), MakeDay(1, 1, 2002));
  EXPECT_EQ(MakeDayOfYear(5, 0), 2415391u);
}

TEST(Calendar, LocalTimeValues) {
  EXPECT_EQ(MakeTime(2415386, 0, 0, 1), 1u);
  EXPECT_EQ(MakeTime(0, 12, 0, 0), 0u);
  EXPECT_EQ(DayOfTime(0), 0u);
  EXPECT_EQ(DayOfTime(86399), 2415386u);
  EXPECT_EQ(DayOfTime(86400), 2415387u);
  const uint32_t t = MakeTime(MakeDay(14, 12, 2026), 13, 45, 59);
  EXPECT_EQ(DayOfTime(t), MakeDay(14, 12, 2026));
  EXPECT_EQ(HourOf(t), 13);
  EXPECT_EQ(MinuteOf(t), 45);
  EXPECT_EQ(SecondOf(t), 59);
  // The range of the 32-bit count reaches into 2037.
  const uint32_t late = MakeTime(MakeDay(31, 12, 2036), 23, 59, 59);
  EXPECT_EQ(DayOfTime(late), MakeDay(31, 12, 2036));
  // The clock is read as a date after the time these lines were written.
  EXPECT_GT(LocalTimeNow(), MakeTime(MakeDay(1, 1, 2024), 0, 0, 0));
}

TEST(Calendar, DateAndTimeTexts) {
  EXPECT_STREQ(FormatDate(0).c_str(), "");
  EXPECT_STREQ(FormatLocalDateTime(0).c_str(), "");
  const uint32_t day = MakeDay(5, 3, 2026);
  const std::string date = FormatDate(day).c_str();
  EXPECT_FALSE(date.empty());
  EXPECT_NE(date.find('5'), std::string::npos);
  const uint32_t t = MakeTime(day, 7, 8, 9);
  const std::string time = FormatTime(t).c_str();
  EXPECT_NE(time.find("08"), std::string::npos);
  EXPECT_NE(time.find("09"), std::string::npos);
  EXPECT_EQ(std::string(FormatLocalDateTime(t).c_str()), date + " " + time);
}

// A player whose environment names no locale of his own (the portable "C" one,
// or none) reads dates in the international form, not the American form of
// the "C" locale; one who names an installed locale reads its form.
TEST(Calendar, DatesWithoutALocaleOfThePlayersAreInTheInternationalForm) {
  const uint32_t t = MakeTime(MakeDay(5, 3, 2026), 7, 8, 9);
  const TestSupport::TScopedEnv all("LC_ALL", std::nullopt), time("LC_TIME", std::nullopt);
  for (const char* lang : {"C", "C.UTF-8", "POSIX", ""}) {
    const TestSupport::TScopedEnv language("LANG", std::string(lang));
    EXPECT_STREQ(FormatLocalDateTime(t).c_str(), "2026-03-05 07:08:09") << "LANG=" << lang;
  }
  const TestSupport::TScopedEnv language("LANG", std::nullopt);
  EXPECT_STREQ(FormatDate(MakeDay(5, 3, 2026)).c_str(), "2026-03-05");
  // A locale the system does not have is no choice either.
  const TestSupport::TScopedEnv missing("LC_TIME", std::string("xx_XX.UTF-8"));
  EXPECT_STREQ(FormatTime(t).c_str(), "07:08:09");
}
