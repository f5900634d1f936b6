// Sorting the planet and fleet tables: 50,000 rows of each view ordered by
// every column the view has (that column made the first sort key, the other
// two keys as the view keeps them), from a shuffled order each time. The
// reference beside them sorts the same number of row pointers on one plain
// double, the cheapest order a table could have. A sort must stay well
// under 50 ms for a click on a header to feel immediate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statplanet.h"

namespace {

using namespace Game;

// Builds a table model for every view of TStatPlanet and TStatFleet, fills it with seeded random
// rows, and registers a benchmark for each column the view has. SortByColumn times them all: it
// picks the sort key and shuffles the cells with the clock stopped, then times Sort alone. The
// benchmarks hold plain pointers to the models, so main owns the models until the run is over. The
// layout belongs to the model class, not to one model, so it is reset before and after measuring.
constexpr int kRows = 50000;

// Both bounds are included: 4 and 12 give lengths 4 to 12. The capital is written first whatever
// the length, and to must not be below from or the modulo breaks down.
std::string Word(std::mt19937& random, int from, int to) {
  std::string w;
  const int n = from + static_cast<int>(random() % (to - from + 1));
  w += static_cast<char>('A' + random() % 26);
  for (int i = 1; i < n; ++i) w += static_cast<char>('a' + random() % 26);
  return w;
}

// Words may repeat. The size of a pool sets how many rows tie on a text column: 16 races over
// 50,000 rows leave about 3,125 rows for each.
std::vector<std::string> Pool(std::mt19937& random, int n, int from, int to) {
  std::vector<std::string> pool;
  for (int i = 0; i < n; ++i) pool.push_back(Word(random, from, to));
  return pool;
}

// The arguments reach snprintf unchecked, so their types must match the format exactly. Text
// beyond 199 characters is cut off.
template <typename... Args>
TString Text(const char* format, Args... args) {
  char text[200];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// A planet row as the world fills it, with values spread as a large game's.
void FillPlanet(TTableRow& row, int id, std::mt19937& r, const std::vector<std::string>& names,
                const std::vector<std::string>& designs, const std::vector<std::string>& items,
                const std::vector<std::string>& races) {
  // The pointer leads into the pool's own string, so the pool must outlive its use and not change
  // meanwhile; Build keeps the pools constant for the whole fill.
  auto pick = [&r](const std::vector<std::string>& pool) { return pool[r() % pool.size()].c_str(); };
  auto set = [&row](int c, const TString& text, double sort) {
    row.Cells[c].Text = text;
    row.Cells[c].Sort = sort;
  };
  // Seven rows in eight start with the byte A0, the rest with a dash. The id keeps names distinct
  // even when the same word is picked twice.
  row.Cells[0].Text = Text("%c%s #%d", r() % 8 ? '\xA0' : '-', pick(names), id);
  const int yes = r() % 2;
  set(1, yes ? "Yes" : "No", yes);
  set(2, r() % 3 ? pick(designs) : "none", r() % 3 ? 0x20 : 0);
  const int population = static_cast<int>(r() % 10000) * 100;
  set(3, Text("%d", population), population);
  // Runs from -20 to 100, so negative sort values occur too.
  const int room = static_cast<int>(r() % 121) - 20;
  set(4, Text("%d%%", room), room);
  const int habitability = static_cast<int>(r() % 151) - 50;
  set(5, Text("%d%%", habitability), habitability);
  // One row in ten leaves this cell as NewRow made it; the others sort on -1 to 3, which is drawn
  // apart from the text.
  if (r() % 10) set(6, Text("%s - %d", pick(items), static_cast<int>(r() % 20 + 1)), static_cast<int>(r() % 5) - 1);
  // A total of 1234 reads "123/246/1234" and sorts as 1234.
  const int total = static_cast<int>(r() % 5000);
  set(7, Text("%d/%d/%d", total / 10, total / 5, total), total);
  const int mines = static_cast<int>(r() % 2000), factories = static_cast<int>(r() % 2000);
  set(8, Text("%d/%d", mines, mines + 5), mines);
  set(9, Text("%d/%d", factories, factories + 5), factories);
  const int scanner = static_cast<int>(r() % 7) * 50;
  set(10, Text("%dLY", scanner), scanner);
  const double coverage = (r() % 1000) / 10.0;
  set(11, Text("%d (%.1f%%)", static_cast<int>(r() % 100), coverage), coverage);
  // These cells carry three numbers in Values and get no Text or Sort here. Clearing first keeps
  // the count at three whatever NewRow put there.
  for (int c = 12; c <= 14; ++c) {
    row.Cells[c].Values.clear();
    for (int i = 0; i < 3; ++i) row.Cells[c].Values.push_back(static_cast<double>(r() % (c == 12 ? 101 : 5000)));
  }
  row.Cells[15].Text = r() % 4 ? "none" : pick(names);
  row.Cells[16].Text = r() % 4 ? "none" : pick(names);
  row.Cells[17].Text = pick(races);
  // One counter is split into mixed units for the text while the sort uses it whole: 100000 reads
  // "3006\11\10 16", from 100000 / 14400 = 6, 83 % 12 = 11, 2500 % 30 = 10 and 100000 % 24 = 16.
  const uint32_t seen = r() % 1000000;
  set(18, Text("3%03u\\%02u\\%02u %02u", seen / 14400, seen / 1200 % 12, seen / 40 % 30, seen % 24), seen);
  const int relation = static_cast<int>(r() % 5);
  set(19, Text("rel%d", relation), relation);
  if (r() % 10 == 0) row.Cells[20].Text = pick(names);
}

void FillFleet(TTableRow& row, int id, std::mt19937& r, const std::vector<std::string>& names,
               const std::vector<std::string>& designs, const std::vector<std::string>& tasks,
               const std::vector<std::string>& races) {
  auto pick = [&r](const std::vector<std::string>& pool) { return pool[r() % pool.size()].c_str(); };
  auto set = [&row](int c, const TString& text, double sort) {
    row.Cells[c].Text = text;
    row.Cells[c].Sort = sort;
  };
  row.Cells[0].Text = Text("%c%s #%d", r() % 8 ? '\xA0' : '.', pick(designs), id);
  // Coordinates are held in thousandths, so 123456 prints as 123.456. The sort value is the halved
  // sum of both, even for rows that show a name instead.
  const int x = static_cast<int>(r() % 400000), y = static_cast<int>(r() % 400000);
  set(1, r() % 3 ? Text("%s", pick(names)) : Text("Deep space (x:%.3f y:%.3f)", x / 1000.0, y / 1000.0), (x + y) / 2);
  if (r() % 2) row.Cells[2].Text = pick(names);
  // Warp 11 sorts as -1, ahead of warp 0, so the order differs from that of the number shown.
  const int warp = static_cast<int>(r() % 12);
  set(3, Text("Warp %d", warp), warp == 11 ? -1 : warp);
  // The text drops the remainder but the sort keeps it: 1000 and 1039 both read "25 days" yet are
  // ordered apart. About half the rows leave the cell untouched.
  const uint32_t time = r() % 50000;
  if (r() % 2) set(4, Text("%u days", time / 40), time);
  row.Cells[5].Text = pick(tasks);
  const int fuel = static_cast<int>(r() % 5000);
  set(6, Text("%dmg", fuel), fuel);
  row.Cells[7].Values.clear();
  // Four amounts, each zero in about two of three draws, are followed by a quarter of their sum:
  // 100, 0, 300, 0 gives a fifth value of 100.
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    row.Cells[7].Values.push_back(static_cast<double>(r() % 3 ? 0 : r() % 1000));
    sum += row.Cells[7].Values.back();
  }
  row.Cells[7].Values.push_back(sum * 0.25);
  const int mass = static_cast<int>(r() % 20000);
  set(8, Text("%dkT", mass), mass);
  // The column sorts on this count of 1 to 3, not on the design or number shown; a plus marks more
  // than one.
  const int classes = static_cast<int>(r() % 3 + 1);
  set(9, Text(classes > 1 ? "%s - %d+" : "%s - %d", pick(designs), static_cast<int>(r() % 50 + 1)), classes);
  const int cloak = static_cast<int>(r() % 4 ? 0 : r() % 100);
  set(10, cloak ? Text("%d%%", cloak) : TString("none"), cloak);
  const double damage = r() % 5 ? 0 : (r() % 1000) / 10.0;
  set(11, damage > 0 ? Text("%.1f%%", damage) : TString("none"), damage);
  // Dividing by 7 gives fractions that the text cuts off: 10 / 7 shows as "1dp" but sorts as 1.43.
  const double rating = (r() % 100000) / 7.0;
  set(12, Text("%ddp", static_cast<int>(rating)), rating);
  const int ships = static_cast<int>(r() % 500 + 1);
  set(13, Text("%d", ships), ships);
  for (int c = 14; c <= 22; ++c) {
    // ships is at least 1, so the modulo is defined, and n stays below ships. Zero is shown as an
    // empty text but still sorts as 0.
    const int n = r() % 6 ? 0 : static_cast<int>(r() % ships);
    set(c, n ? Text("%d", n) : TString(), n);
  }
  row.Cells[23].Text = pick(races);
  const int relation = static_cast<int>(r() % 5);
  set(24, Text("rel%d", relation), relation);
  if (r() % 10 == 0) row.Cells[25].Text = pick(names);
}

// The flag must agree with Model, since it alone picks the filler and the two write different
// columns. The seed depends on view and kind, so a table does not vary with the order in which
// tables are built.
template <typename Model>
std::unique_ptr<Model> Build(uint8_t view, bool planets) {
  std::mt19937 random(view + (planets ? 11 : 29));
  const auto names = Pool(random, 3000, 4, 12);
  const auto designs = Pool(random, 60, 5, 14);
  // Fleet rows take this pool as their tasks.
  const auto items = Pool(random, 40, 6, 16);
  const auto races = Pool(random, 16, 5, 10);
  auto model = std::make_unique<Model>(view, TTableFill::Nothing);
  for (int i = 0; i < kRows; ++i) {
    TTableRow row = model->NewRow();
    if (planets) FillPlanet(row, i + 1, random, names, designs, items, races);
    else FillFleet(row, i + 1, random, names, designs, items, races);
    model->AddRow(std::move(row));
  }
  return model;
}

// Moves the rows' cells into a shuffled order without touching the list.
void Shuffle(TStatTable& table, std::mt19937& random) {
  // All cells are moved out before any go back, so no record is overwritten while its cells are
  // still needed. The records keep their places and links; only their contents change owner.
  std::vector<TStatTable::TRecord::TCells> cells;
  cells.reserve(table.Count());
  for (TStatTable::TRecord* r = table.Head(); r != nullptr; r = r->Next) cells.push_back(std::move(r->Cells));
  std::shuffle(cells.begin(), cells.end(), random);
  size_t i = 0;
  for (TStatTable::TRecord* r = table.Head(); r != nullptr; r = r->Next) r->Cells = std::move(cells[i++]);
}

template <typename Model>
void SortByColumn(benchmark::State& state, Model* model, uint32_t column) {
  TTableLayout& layout = Model::ClassLayout();
  std::mt19937 random(5);
  for (auto _ : state) {
    state.PauseTiming();
    // Resetting first stops the key chosen in an earlier iteration from carrying over into this
    // one.
    layout.Reset();
    model->MakePrimarySortKey(column);
    Shuffle(*model, random);
    state.ResumeTiming();
    model->Sort();
  }
  // Leaves the shared layout clean for the next benchmark, which may use another model of the same
  // class.
  layout.Reset();
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Reference_SortDoubles50k(benchmark::State& state) {
  struct TRow {
    double value;
  };
  std::mt19937 random(3);
  std::vector<TRow> rows(kRows);
  for (TRow& r : rows) r.value = static_cast<double>(random() % 100000);
  // The pointers lead into rows, which has its full size already and must not grow after this.
  std::vector<TRow*> order;
  for (TRow& r : rows) order.push_back(&r);
  for (auto _ : state) {
    state.PauseTiming();
    std::shuffle(order.begin(), order.end(), random);
    state.ResumeTiming();
    std::sort(order.begin(), order.end(), [](const TRow* a, const TRow* b) { return a->value < b->value; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_Reference_SortDoubles50k", BM_Reference_SortDoubles50k)
      ->Unit(benchmark::kMillisecond);
  // Growing these vectors moves the owning pointers, not the models, so the raw pointers captured
  // below stay valid.
  std::vector<std::unique_ptr<TStatPlanet>> planets;
  std::vector<std::unique_ptr<TStatFleet>> fleets;
  for (uint8_t view = 0; view < TStatPlanet::ViewCount; ++view) {
    planets.push_back(Build<TStatPlanet>(view, true));
    TStatPlanet* model = planets.back().get();
    for (uint32_t c = 0; c < TStatPlanet::ColumnCount; ++c) {
      if (!TStatPlanet::ClassLayout().HasColumn(view, c)) continue;
      const std::string name = "BM_SortPlanets50k/view" + std::to_string(view) + "/column" + std::to_string(c);
      // The column is captured by value because the loop variable is gone by the time the
      // benchmark runs.
      benchmark::RegisterBenchmark(name.c_str(), [model, c](benchmark::State& s) {
        SortByColumn(s, model, c);
      })->Unit(benchmark::kMillisecond);
    }
  }
  for (uint8_t view = 0; view < TStatFleet::ViewCount; ++view) {
    fleets.push_back(Build<TStatFleet>(view, false));
    TStatFleet* model = fleets.back().get();
    for (uint32_t c = 0; c < TStatFleet::ColumnCount; ++c) {
      if (!TStatFleet::ClassLayout().HasColumn(view, c)) continue;
      const std::string name = "BM_SortFleets50k/view" + std::to_string(view) + "/column" + std::to_string(c);
      benchmark::RegisterBenchmark(name.c_str(), [model, c](benchmark::State& s) {
        SortByColumn(s, model, c);
      })->Unit(benchmark::kMillisecond);
    }
  }
  // Everything registered above runs here, while both vectors still own their models.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
