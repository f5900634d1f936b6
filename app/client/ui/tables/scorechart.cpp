#include "client/ui/tables/scorechart.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/model/players/players/players.h"

namespace Game {

TChartYears ChartYears(const TScoreEntry* history, uint32_t n, uint32_t yearLength) {
  TChartYears years;
  if (history == nullptr || yearLength == 0) {
    years.End = 5;
    return years;
  }
  const uint32_t first = history[0].Time;
  uint32_t last = history[n].Time;
  if (last == 0 && n > 0) last = history[n - 1].Time;
  if (last == 0) last = history[0].Time;
  years.Start = first / yearLength;
  years.End = (last + yearLength - 1) / yearLength;
  if (years.End - years.Start < 5) years.End = years.Start + 5;
  return years;
}

void AddChartValues(double& min, double& max, const TScoreEntry* history, uint32_t n, uint32_t k, uint32_t yearLength,
                    uint32_t startYear) {
  if (history == nullptr || yearLength == 0 || k >= ScoreValueCount) return;
  for (uint32_t j = 0; j <= n; ++j) {
    if (history[j].Time / yearLength < startYear) continue;
    const double v = history[j].Values[k];
    // Values are floats from the wire: one without end would leave the
    // value axis without a scale.
    if (!std::isfinite(v)) continue;
    max = std::max(max, v);
    min = std::min(min, v);
  }
}

TChartRange ChartRange(double min, double max) {
  TChartRange r{std::floor(min), std::floor(max)};
  if (r.Max - r.Min < 3) r.Max = r.Min + 3;
  return r;
}

TChartStep ChartStep(double span, double room, double tickSize) {
  // Every step of the series but the first is 5n: rather than trying them one
  // by one (a span of 1e9 takes hundreds of millions of tries, and one of
  // 1e10 runs past an int), n is computed from the bounds the conditions set
  // and then checked against the conditions themselves.
  auto make = [span](double step) { return TChartStep{step, span / step + 1}; };
  auto fitsStep = [&](double step) {
    const TChartStep s = make(step);
    return s.Ticks <= 10 && tickSize * s.Ticks <= room;
  };
  auto fits = [&](double n) { return fitsStep(5 * n); };
  if (!std::isfinite(span)) return TChartStep{1, 1};
  if (fitsStep(1) || 1 >= span) return make(1);
  // The first n >= 1 from which a condition holds (it holds for every n
  // after), from an estimate that rounding may leave a few off either way;
  // beyond 2^53 a step of one changes nothing, so the tries are bounded.
  auto firstFrom = [](double n, const auto& holds) {
    n = std::max(1.0, n);
    for (int i = 0; i < 4 && n > 1 && holds(n - 1); ++i) --n;
    for (int i = 0; i < 4 && !holds(n); ++i) ++n;
    return n;
  };
  const double cover = firstFrom(std::ceil(span / 5), [span](double n) { return 5 * n >= span; });
  // At most ten ticks: 5n >= span / 9. With labels of a width, ticks that fit
  // the room q = room / tickSize too: span / 5n + 1 <= q, so 5n >= span /
  // (q - 1), and none when q <= 1; both hold from some n on. Labels of no
  // width (or less): the first step of ten ticks fits, or no later one does.
  double fit = 0;
  if (tickSize > 0) {
    const double q = room / tickSize;
    if (q > 1) fit = firstFrom(std::ceil(std::max(span / 9, span / (q - 1)) / 5), fits);
  } else {
    fit = firstFrom(std::ceil(span / 45), [span](double n) { return span / (5 * n) + 1 <= 10; });
  }
  const double n = fit > 0 && fits(fit) ? std::min(fit, cover) : cover;
  if (fits(n) || 5 * n >= span) return make(5 * n);
  // Beyond what a double tells apart: the span itself, one tick.
  return make(std::ceil(span));
}

double ChartValue(uint32_t type, double value, uint32_t time, uint32_t yearLength, bool last, bool& dotted) {
  dotted = false;
  if (!last || yearLength == 0 || time % yearLength == 0 || (type != 7 && type != 10)) return value;
  dotted = true;
  if (type != 7) return value;
  const double projected = static_cast<double>(yearLength) * value / (time % yearLength);
  return projected <= 1 ? 0 : projected;
}

int32_t SupportPart(int32_t base, float share) { return TruncInt32(base * static_cast<double>(share) + 0.5); }

int ChartPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -static_cast<double>(kChartPixelLimit), static_cast<double>(kChartPixelLimit)));
}

bool CompareChartEntries(const TChartEntry& a, const TChartEntry& b) {
  if (a.Best != b.Best) return a.Best > b.Best;
  return a.Player < b.Player;
}

void SortChartLegend(std::vector<TChartEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), CompareChartEntries);
}

}  // namespace Game
