#include "client/foundation/text/gametime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"

namespace Game {

namespace {

constexpr int TextSize = 256;

bool CalendarUsable() {
  if (Server().ServerParams.UnitsPerYear == 0) return false;
  for (uint32_t unit : Server().ServerParams.TimeUnits)
    if (unit == 0) return false;
  return true;
}

// max(nominal / unit, 1): stretches a coarse game unit onto familiar numbers
// (30 days a month, 24 hours a day, 60 minutes an hour).
double Stretch(double nominal, uint32_t unit) {
  double f = nominal / unit;
  return f > 1.0 ? f : 1.0;
}
float StretchF(float nominal, uint32_t unit) {
  float f = nominal / static_cast<float>(unit);
  return f > 1.0f ? f : 1.0f;
}

const char* Label(int unit, bool singular) { return (singular ? lblTimeF[unit] : lblTimeM[unit]).c_str(); }

// "%.1f %s", with a point as the decimal mark whatever the process locale is.
void FormatFraction(char (&text)[TextSize], float value, int unit) {
  char number[64];
  auto result =
      std::to_chars(number, number + sizeof number - 1, static_cast<double>(value), std::chars_format::fixed, 1);
  *result.ptr = 0;
  std::snprintf(text, sizeof text, "%s %s", number, Label(unit, false));
}

// Years or months: with a fraction of at least a ninth it is shown to one decimal.
bool SpanIn(char (&text)[TextSize], uint32_t ticks, uint32_t unitTicks, int unit) {
  const uint32_t n = ticks / unitTicks;
  if (n == 0) return false;
  const float f = static_cast<float>(ticks) / static_cast<float>(unitTicks);
  if (f - static_cast<float>(n) >= 0.111111f) FormatFraction(text, f, unit);
  else std::snprintf(text, sizeof text, "%u %s", n, Label(unit, n == 1));
  return true;
}

// Days, hours or minutes, stretched by the nominal ratio; never a fraction.
bool StretchedSpanIn(char (&text)[TextSize], uint32_t ticks, uint32_t unitTicks, float factor, int unit) {
  const uint32_t n = ticks / unitTicks;
  if (n == 0) return false;
  // In single precision a count near the top of the 32-bit range rounds up past
  // it; a damaged calendar keeps the largest count rather than converting out of range.
  const float stretched = static_cast<float>(n) * factor;
  const uint32_t k = stretched >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(stretched);
  std::snprintf(text, sizeof text, "%u %s", k, Label(unit, k == 1));
  return true;
}

}  // namespace

const char* FormatGameDate(uint32_t ticks) {
  static char text[TextSize];
  text[0] = 0;
  if (!CalendarUsable()) return text;
  const uint32_t* u = Server().ServerParams.TimeUnits;
  const uint32_t year = ticks / Server().ServerParams.UnitsPerYear + 3000;
  const uint32_t month = ticks % u[tuYear] / u[tuMonth] + 1;
  const uint32_t day = static_cast<uint32_t>((ticks % u[tuMonth] / u[tuDay] + 1) * Stretch(30.0, u[tuMonth]));
  const uint32_t hour = static_cast<uint32_t>((ticks % u[tuDay] / u[tuHour] + 1) * Stretch(24.0, u[tuDay]));
  std::snprintf(text, sizeof text, "%u\\%02u\\%02u %02u", year, month, day, hour);
  return text;
}

const char* FormatGameSpan(uint32_t ticks) {
  static char text[TextSize];
  text[0] = 0;
  if (!CalendarUsable() || ticks == 0) return text;
  const uint32_t* u = Server().ServerParams.TimeUnits;
  if (SpanIn(text, ticks, Server().ServerParams.UnitsPerYear, tuYear)) return text;
  if (SpanIn(text, ticks, u[tuMonth], tuMonth)) return text;
  if (StretchedSpanIn(text, ticks, u[tuDay], StretchF(30.0f, u[tuMonth]), tuDay)) return text;
  if (StretchedSpanIn(text, ticks, u[tuHour], StretchF(24.0f, u[tuDay]), tuHour)) return text;
  StretchedSpanIn(text, ticks, u[tuMinute], StretchF(60.0f, u[tuHour]), tuMinute);
  return text;
}

const char* FormatRealTime(uint32_t ticks) {
  static char text[TextSize];
  text[0] = 0;
  if (Server().ServerParams.UnitsPerYear == 0) return text;
  const double secondsPerYear = Server().ServerParams.TickMs * 0.001 * Server().ServerParams.HoursPerYear * 3600.0;
  const double real = static_cast<double>(ticks) / Server().ServerParams.UnitsPerYear * secondsPerYear;
  // A damaged record (negative or huge hours per year) must not make the
  // conversion undefined: the count is kept within 0 .. 2^32 - 1.
  uint32_t s = 0;
  if (real >= 4294967295.0) s = 4294967295u;
  else if (real > 0.0) s = static_cast<uint32_t>(real);
  const uint32_t days = s / 86400;
  const uint32_t h = s % 86400 / 3600;
  const uint32_t m = s % 3600 / 60;
  const uint32_t sec = s % 60;
  if (days == 0) std::snprintf(text, sizeof text, "%02u:%02u:%02u", h, m, sec);
  else std::snprintf(text, sizeof text, "%u%s %02u:%02u:%02u", days, Label(tuDay, days == 1), h, m, sec);
  return text;
}

}  // namespace Game
