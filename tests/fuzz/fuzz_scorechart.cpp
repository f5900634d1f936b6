// Fuzz target of the score chart's arithmetic: the input gives the span, the
// room and the label size of an axis as doubles, then score values as floats.
// The step search ends at once for any of them: a step of the series 1, 5,
// 10, ... that either fits (at most ten ticks within the room) or covers the
// span, the first to do so (tried one by one where that is quick); a span
// without end gets one tick. Values that are not finite widen no range, and
// pixels stay within their limit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/model/players/players/players.h"
#include "client/ui/tables/scorechart.h"
#include "fuzz/fuzzsupport.h"

namespace {

bool Ends(const Game::TChartStep& s, double span, double room, double tick) {
  return (s.Ticks <= 10 && tick * s.Ticks <= room) || s.Step >= span;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double axis[3] = {0, 400, 20};
  if (size > 0) std::memcpy(axis, data, std::min(size, sizeof axis));
  const double span = axis[0], room = axis[1], tick = axis[2];
  const Game::TChartStep s = Game::ChartStep(span, room, tick);
  if (!std::isfinite(span)) {
    FUZZ_CHECK(s.Step == 1 && s.Ticks == 1);
  } else {
    FUZZ_CHECK(s.Step >= 1 && s.Step == std::floor(s.Step));
    // Past 2^53 a double holds no step of five apart from the next.
    FUZZ_CHECK(s.Step == 1 || std::fmod(s.Step, 5) == 0 || s.Step >= 9007199254740992.0);
    if (span > 1) FUZZ_CHECK(Ends(s, span, room, tick));
    // The one-by-one search is the reference only where products round as
    // finely as a double allows: room and label sizes below the smallest
    // normal double (no chart has them) round their products so coarsely
    // that steps far below the first fitting one seem to fit too.
    const bool fine = std::fpclassify(room) != FP_SUBNORMAL && std::fpclassify(tick) != FP_SUBNORMAL;
    if (span >= 0 && span < 20000 && fine) {
      Game::TChartStep slow;
      for (int i = 0;; ++i) {
        slow.Step = i == 0 ? 1 : 5 * i;
        slow.Ticks = span / slow.Step + 1;
        if (Ends(slow, span, room, tick)) break;
      }
      FUZZ_CHECK(s.Step == slow.Step);
    }
  }
  for (double v : axis) {
    const int pixel = Game::ChartPixel(v);
    FUZZ_CHECK(pixel >= -Game::kChartPixelLimit && pixel <= Game::kChartPixelLimit);
  }
  // The values after the axis, as a history of up to 100 records.
  std::vector<Game::TScoreEntry> history;
  for (size_t at = sizeof axis; at + 4 <= size && history.size() < 100; at += 4) {
    Game::TScoreEntry e;
    e.Time = static_cast<uint32_t>(history.size() + 1) * 1440;
    std::memcpy(&e.Values[0], data + at, 4);
    history.push_back(e);
  }
  if (history.empty()) return 0;
  double lo = 0, hi = 0;
  Game::AddChartValues(lo, hi, history.data(), static_cast<uint32_t>(history.size() - 1), 0, 1440, 0);
  FUZZ_CHECK(std::isfinite(lo) && std::isfinite(hi) && lo <= hi);
  const Game::TChartRange range = Game::ChartRange(lo, hi);
  FUZZ_CHECK(range.Max - range.Min >= 3);
  const Game::TChartStep values = Game::ChartStep(range.Max - range.Min, 300, 18);
  FUZZ_CHECK(values.Ticks >= 1 && values.Ticks <= 10);
  return 0;
}
