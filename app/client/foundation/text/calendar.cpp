/*
 * Converts between calendar dates, day numbers and a 32-bit count of local seconds, and writes
 * them as text. MakeDay and DaysOf undo each other in integer arithmetic; MakeTime joins a day
 * number and a time of day, which DayOfTime, HourOf, MinuteOf and SecondOf take apart again. The
 * public formatters fill a std::tm and leave the choice between the player's locale and the
 * international form to FormatTm.
 */
#include "client/foundation/text/calendar.h"

#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace Game {

namespace {

const int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The locale the player's environment names for dates and times (LC_ALL, then
// LC_TIME, then LANG); empty when it names none or only the portable "C" one,
// which is no choice of the player's.
std::string PlayersTimeLocale() {
  // The first variable that is set decides: LC_ALL=C ends the search even when LANG names a real
  // locale.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale = value;
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return std::string();
    return locale;
  }
  return std::string();
}

// A date or time in the player's locale's own form (`localForm`, an strftime
// form), or, when the player names no locale, in the international form
// (`isoForm`): the "C" locale's form is an American one no reader chose.
TString FormatTm(const char* localForm, const char* isoForm, const std::tm& tm) {
  const std::string name = PlayersTimeLocale();
  // newlocale returns null for a locale that is not installed, which then takes the international
  // form too. The process locale is not touched.
  locale_t locale = name.empty() ? nullptr : newlocale(LC_TIME_MASK, name.c_str(), nullptr);
  char buffer[100];
  size_t n = 0;
  if (locale != nullptr) {
    n = strftime_l(buffer, sizeof buffer, localForm, &tm, locale);
    freelocale(locale);
  } else {
    n = std::strftime(buffer, sizeof buffer, isoForm, &tm);
  }
  // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the result
  // becomes an empty text.
  buffer[n < sizeof buffer ? n : 0] = 0;
  return TString(buffer);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDate(int month, int day, int year) {
  if (month < 1 || month > 12 || day < 1) return false;
  int length = MonthDays[month - 1];
  if (month == 2 && IsLeapYear(year)) length = 29;
  return day <= length;
}

uint32_t MakeDay(int day, int month, int year) {
  // Must come before the check, which needs the full year for 29 February: year 0 means 1900, no
  // leap year.
  if (year <= 99) year += 1900;
  if (!IsValidDate(month, day, year)) return 0;
  int64_t m = month;
  int64_t y = year;
  // Years are counted from March, so the leap day falls at their end: January 1901 becomes month
  // 10 of 1900.
  if (m < 3) {
    m += 9;
    y -= 1;
  } else {
    m -= 3;
  }
  const int64_t c = y / 100;
  const int64_t ya = y - 100 * c;
  // For 1901-01-01 (c = 19, ya = 0, m = 10) this is 693960 + 0 + 306 + 1 + 1721119 = 2415386, the
  // value of FirstLocalDay.
  return static_cast<uint32_t>(146097 * c / 4 + 1461 * ya / 4 + (153 * m + 2) / 5 + day + 1721119);
}

uint32_t MakeDayOfYear(int dayOfYear, int year) {
  if (year == 0) return FirstLocalDay + static_cast<uint32_t>(dayOfYear);
  return MakeDay(31, 12, year - 1) + static_cast<uint32_t>(dayOfYear);
}

void DaysOf(uint32_t dayNumber, int& day, int& month, int& year) {
  if (dayNumber == 0) {
    day = month = year = 0;
    return;
  }
  // Runs MakeDay backwards: 2415386 leaves j = 694267, then century 19 with 306 days over, ya = 0,
  // m = 10 and d = 1, which the last step turns into January 1901.
  int64_t j = static_cast<int64_t>(dayNumber) - 1721119;
  int64_t y = (4 * j - 1) / 146097;
  j = ((4 * j - 1) - 146097 * y) / 4;
  const int64_t t = 4 * j + 3;
  const int64_t ya = t / 1461;
  j = (t - 1461 * ya + 4) / 4;
  int64_t m = (5 * j - 3) / 153;
  const int64_t d = (5 * j - 3 - 153 * m + 5) / 5;
  y = 100 * y + ya;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  day = static_cast<int>(d);
  month = static_cast<int>(m);
  year = static_cast<int>(y);
}

// Remainder 0 becomes 7, Sunday; 2415386 gives 2, a Tuesday.
int DayOfWeek(uint32_t dayNumber) { return static_cast<int>(((static_cast<uint64_t>(dayNumber) + 1) % 7 + 6) % 7 + 1); }

uint32_t DayOfTime(uint32_t time) { return time == 0 ? 0 : time / SecondsPerDay + FirstLocalDay; }

uint32_t MakeTime(uint32_t dayNumber, int hour, int minute, int second) {
  if (dayNumber == 0) return 0;
  // 32 bits of seconds reach 2037-02-06 06:28:15, the last time this can hold.
  return (dayNumber - FirstLocalDay) * SecondsPerDay + static_cast<uint32_t>(hour * 3600 + minute * 60 + second);
}

int HourOf(uint32_t time) { return static_cast<int>(time % SecondsPerDay / 3600); }
int MinuteOf(uint32_t time) { return static_cast<int>(time % 3600 / 60); }
int SecondOf(uint32_t time) { return static_cast<int>(time % 60); }

uint32_t LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return MakeTime(MakeDay(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900), tm.tm_hour, tm.tm_min, tm.tm_sec);
}

TString FormatDate(uint32_t dayNumber) {
  if (dayNumber == 0) return TString();
  std::tm tm{};
  int day, month, year;
  DaysOf(dayNumber, day, month, year);
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_wday = DayOfWeek(dayNumber) % 7;  // 0 Sunday
  return FormatTm("%x", "%Y-%m-%d", tm);
}

TString FormatTime(uint32_t time) {
  std::tm tm{};
  tm.tm_hour = HourOf(time);
  tm.tm_min = MinuteOf(time);
  tm.tm_sec = SecondOf(time);
  return FormatTm("%X", "%H:%M:%S", tm);
}

TString FormatLocalDateTime(uint32_t time) {
  if (time == 0) return TString();
  TString text = FormatDate(DayOfTime(time));
  text += " ";
  text += FormatTime(time);
  return text;
}

}  // namespace Game
