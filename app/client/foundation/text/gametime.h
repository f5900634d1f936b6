// Texts of game time: a date of the game calendar (the first year is 3000), a
// span in game units, and the real time a span takes. They read the calendar of
// ServerParams and the Time labels (F singular, M plural).
//
// Each returns its text in a static buffer of its own that stays valid until the
// same function is called again: callers copy it at once. UI thread only.
// Until a usable calendar is loaded (a zero year or time unit) the texts are
// empty; no text divides by zero.
#pragma once
#include <cstdint>

namespace Game {

// "3012\04\17 09": year, month, day and hour of the game calendar.
const char* FormatGameDate(uint32_t ticks);
// The span in its largest non-zero unit: "2 years", "1.5 years", "3 days".
const char* FormatGameSpan(uint32_t ticks);
// The real time the span takes at the current tick length: "01:02:03" or, from
// one day on, "2days 01:02:03" (the day label follows the number directly).
const char* FormatRealTime(uint32_t ticks);

}  // namespace Game
