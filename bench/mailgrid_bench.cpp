// The events list at tens of thousands of rows (a long game keeps every event
// of every turn), offscreen or on the X server scripts/bench.sh starts:
//   - Refill/<rows>: the grid shown anew with nothing changed, as each step
//     to the next or previous event and each notification does;
//   - RefillAfterArrival/<rows>: one event arrives at its place in the
//     sorted list, then the grid is shown anew;
//   - ArrivalsFarDown/<rows>: the events of a turn arriving one by one while
//     the player's chosen row is near the end of the list (per event).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/model/mail/mailtable.h"
#include "client/ui/mailwin/mailgrid.h"

namespace {

using namespace Game;

const char* const kWords[] = {"fleet", "planet",  "Alpha",     "was",   "destroyed", "colonists", "arrived",
                              "at",    "the",     "minefield", "swept", "by",        "our",       "research",
                              "in",    "weapons", "reached",   "level", "battle",    "near",      "sector"};

struct TEvents {
  explicit TEvents(int rows) : random(static_cast<uint32_t>(rows)) {
    for (int i = 0; i < rows; ++i) table.AddRecord(MakeRow());
    table.Sort();
  }
  TMailTable::TRecord* MakeRow() {
    auto* row = new TMailTable::TRecord();
    row->CreateCells(mvEvents);
    const uint32_t time = 1000 + random() % 5000;
    row->Number(mcDate)->Value = time;
    row->Number(mcDate)->Text = std::to_string(time).c_str();
    std::string text;
    const int words = 6 + static_cast<int>(random() % 40);
    for (int w = 0; w < words; ++w) text += std::string(kWords[random() % std::size(kWords)]) + " ";
    row->Text()->Text = text.c_str();
    row->Text()->RecordNo = ++records;
    row->Number(mcKind)->Value = static_cast<double>(random() % 8);
    return row;
  }
  TMailTable table{mvEvents};
  std::mt19937 random;
  uint32_t records = 0;
};

struct TShownEvents : TEvents {
  explicit TShownEvents(int rows) : TEvents(rows), grid(table, nullptr) {
    TMailTable::ClassLayout().Reset();
    std::vector<QString> captions(mcColumns, QStringLiteral("column"));
    grid.LayoutColumns(captions);
    grid.resize(600, 500);
    grid.show();
    QApplication::processEvents();
    grid.FillRows();
  }
  TMailGrid grid;
};

void Refill(benchmark::State& state) {
  TShownEvents events(static_cast<int>(state.range(0)));
  for (auto _ : state) events.grid.FillRows();
}

void RefillAfterArrival(benchmark::State& state) {
  TShownEvents events(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    events.table.InsertSorted(events.MakeRow());
    events.grid.FillRows();
  }
}

void ArrivalsFarDown(benchmark::State& state) {
  TEvents events(static_cast<int>(state.range(0)));
  events.table.CurrentRow = events.table.Count() - 10;
  for (auto _ : state) events.table.InsertSorted(events.MakeRow());
}

}  // namespace

BENCHMARK(Refill)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefillAfterArrival)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrivalsFarDown)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
