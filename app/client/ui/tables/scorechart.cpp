#include "client/ui/tables/scorechart.h"

#include <algorithm>
#include <cmath>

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
    if (std::isnan(v)) continue;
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
  TChartStep s;
  for (int32_t i = 0;; ++i) {
    s.Step = i == 0 ? 1 : 5 * i;
    s.Ticks = span / s.Step + 1;
    if (s.Ticks <= 10 && tickSize * s.Ticks <= room) return s;
    if (s.Step >= span) return s;
  }
}

double ChartValue(uint32_t type, double value, uint32_t time, uint32_t yearLength, bool last, bool& dotted) {
  dotted = false;
  if (!last || yearLength == 0 || time % yearLength == 0 || (type != 7 && type != 10)) return value;
  dotted = true;
  if (type != 7) return value;
  const double projected = static_cast<double>(yearLength) * value / (time % yearLength);
  return projected <= 1 ? 0 : projected;
}

bool CompareChartEntries(const TChartEntry& a, const TChartEntry& b) {
  if (a.Best != b.Best) return a.Best > b.Best;
  return a.Player < b.Player;
}

void SortChartLegend(std::vector<TChartEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), CompareChartEntries);
}

}  // namespace Game
