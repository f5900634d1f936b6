// The score chart's arithmetic, apart from the screen: the years the time
// axis spans, the range of the value axis, the tick step of each axis, the
// projection of the last partial year and the legend's order.
#pragma once
#include <cstdint>
#include <vector>

namespace Game {

struct TScoreEntry;

struct TChartYears {
  uint32_t Start = 0;  // first year shown (game years since the epoch)
  uint32_t End = 0;    // at least Start + 5
};
// From the own player's history records 0 to n: the first record's time and
// the last record's (the one before when the last is 0, the first when that
// is 0 too).
TChartYears ChartYears(const TScoreEntry* history, uint32_t n, uint32_t yearLength);

// The value axis: the least and greatest value seen (starting from 0),
// rounded down, at least 3 apart.
struct TChartRange {
  double Min = 0;
  double Max = 3;
};
// Widens the range by the values of type k of the records 0 to n whose year
// is the start year or later; values that are not finite are left out.
void AddChartValues(double& min, double& max, const TScoreEntry* history, uint32_t n, uint32_t k, uint32_t yearLength,
                    uint32_t startYear);
TChartRange ChartRange(double min, double max);

// A tick step of the series 1, 5, 10, 15, ...: the first with at most ten
// ticks that fit the room; when none fits, the search ends at the first step
// that covers the whole span (one tick). Found in a bounded time for any
// span; a span without end (not finite) gets the step 1 and one tick.
struct TChartStep {
  double Step = 1;   // a whole number, possibly beyond any integer type
  double Ticks = 1;  // the span / step + 1
};
TChartStep ChartStep(double span, double room, double tickSize);

// A pixel coordinate of the chart from a computed position: what lies far
// outside the picture is kept at kChartPixelLimit, what is not a number at 0.
constexpr int kChartPixelLimit = 1 << 20;
int ChartPixel(double v);

// The value a record is drawn at: for score type 7 on the last, partial
// year the part projected to the whole year (0 when that is 1 or less).
double ChartValue(uint32_t type, double value, uint32_t time, uint32_t yearLength, bool last, bool& dotted);

// The part of the support base the share takes: the integer part of base x
// share + 0.5, within the range of an int (the share is computed from figures
// of the wire).
int32_t SupportPart(int32_t base, float share);

struct TChartEntry {
  uint8_t Player = 0;
  double Best = 0;
};
// Best value first; equal values by the lower player number.
bool CompareChartEntries(const TChartEntry& a, const TChartEntry& b);
void SortChartLegend(std::vector<TChartEntry>& entries);

}  // namespace Game
