// The real calendar: Julian day numbers of the Gregorian calendar and local
// times held as seconds since 1901-01-01 00:00 of the local clock. Day number 0
// and time 0 stand for "no date" and "no time".
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The day number of 1901-01-01, the first day of local time values.
constexpr uint32_t FirstLocalDay = 2415386;
constexpr uint32_t SecondsPerDay = 86400;

bool IsLeapYear(int year);
bool IsValidDate(int month, int day, int year);
// Day number of a date, 0 when the date is invalid; years up to 99 mean 1900 + year.
uint32_t MakeDay(int day, int month, int year);
// Day number of the day of year (1 = 1 January) of a year; year 0 counts from 1901-01-01.
uint32_t MakeDayOfYear(int dayOfYear, int year);
// Day of month, month and year of a day number; all 0 for day number 0.
void DaysOf(uint32_t dayNumber, int& day, int& month, int& year);
// 1 Monday .. 7 Sunday.
int DayOfWeek(uint32_t dayNumber);

// The day number of a local time value, 0 for 0.
uint32_t DayOfTime(uint32_t time);
// A local time value, 0 when the day number is 0.
uint32_t MakeTime(uint32_t dayNumber, int hour, int minute, int second);
int HourOf(uint32_t time);
int MinuteOf(uint32_t time);
int SecondOf(uint32_t time);
// The current local date and time.
uint32_t LocalTimeNow();

// The short date and the time in the form of the player's locale (the one his
// environment names), or in the international form (2026-03-05, 07:08:09) when
// it names none but the portable "C" locale; empty for day number 0.
TString FormatDate(uint32_t dayNumber);
TString FormatTime(uint32_t time);
// Date and time separated by a blank; empty for time 0.
TString FormatLocalDateTime(uint32_t time);

}  // namespace Game
