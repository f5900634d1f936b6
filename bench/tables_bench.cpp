// The table windows (planets, fleets, other objects) over a large game: the
// demo galaxy of 170,000 objects as a login delivers it, with its planets and
// fleets handed to the player and to the other races until each view of the
// planet and fleet tables holds 20,000 rows, and the other kinds of object
// made up to 20,000 each. The windows are shown on the X server
// scripts/bench.sh starts (offscreen without one); each figure runs from the
// press to the painted window, flushed to the X server and answered by it:
//   - OpenView/<table>/<view>: choosing the view in the window's list (the
//     goal: under 200 ms for every view);
//   - SortView/<table>/<view>: choosing "ascending" in the sort menu of a
//     column, for every column of the view in turn; the time is the mean
//     over the columns, the counter worst_ms the slowest column;
//   - DropPlayer/<objects>: a race leaving the game while both tables show
//     its fleets and minefields, over demo galaxies of 10,000 to 150,000
//     objects (each built for the run, without the views filled up).
// With ORVANE_TABLES_DEMO=1 in the environment the same over the demo galaxy
// at the size the demo server plays.
// The sort of the models alone is tablesort_bench's. The other tables of the
// client (scores, relations) list the players, a few hundred rows at most.
//
// The demo galaxy's headers come before any Qt header: they name a member
// "slots", which Qt defines as a keyword.
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
#include "support/freshgame.h"
// clang-format off
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"
#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
// clang-format on

namespace {

using namespace Game;
using Clock = std::chrono::steady_clock;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

constexpr int kRows = 20000;

class TPaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  int Paints = 0;
};

struct TGame {
  // The program's one game, which the tables' model works in.
  TestSupport::TFreshGame& game = TestSupport::ProgramGame();
  TestSupport::CapturedReports quiet{game.Program};
  std::unique_ptr<DemoGalaxy> galaxy;
  std::unique_ptr<DemoModel> model;
  std::unique_ptr<TFPlanetTable> planets;
  std::unique_ptr<TFFleetTable> fleets;
  std::unique_ptr<TFOtherTable> others;
  TPaintCount paints;
  bool ok = false;
  ~TGame() {
    planets.reset();
    fleets.reset();
    others.reset();
  }
};

template <class T>
void Insert(TObjects& db, T* o, uint8_t type, uint8_t owner, uint32_t id, int32_t x, int32_t y) {
  o->Object.IdType = type;
  o->Object.IdOwner = owner;
  o->Object.IdName = id;
  o->Position = {x, y};
  o->LastUpdate = 500;
  SectorInsertObject(db.HoldingSector(x, y), o);
}

// Hands planets and fleets around and makes up the other kinds until every
// view has kRows rows.
void FillViews(TObjects& db, int32_t size) {
  std::vector<TListObject*> planets, fleets;
  int counts[otMarker + 1] = {};
  for (uint32_t i = 0; i < db.SectorTotal(); ++i)
    for (TListObject* o = db.Sector(i).Head(lsType); o != nullptr; o = o->NextType()) {
      ++counts[o->Type()];
      if (o->Type() == otPlanet) planets.push_back(o);
      if (o->Type() == otFleet) fleets.push_back(o);
    }
  // Planets: the first kRows the player's (with production), the next kRows
  // the other races', kRows more seen but unowned, the rest never seen (the
  // unowned view lists only planets seen).
  int own = 0, foreign = 0, unowned = 0;
  for (TListObject* o : planets) {
    auto* planet = static_cast<TPlanet*>(o);
    if (own < kRows) {
      planet->Object.IdOwner = DemoGalaxy::SelfNumber;
      if (!planet->m_pBuilding) planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
      planet->Planet.Population = 10000 + own * 7 % 500000;
      ++own;
    } else if (foreign < kRows) {
      planet->Object.IdOwner = static_cast<uint8_t>(2 + foreign % 4);
      ++foreign;
    } else {
      planet->Object.IdOwner = 0;
      planet->m_pBuilding.reset();
    }
    if (planet->Object.IdOwner != 0 || unowned++ < kRows) {
      if (planet->LastUpdate == 0) planet->LastUpdate = 500;
    } else {
      planet->LastUpdate = 0;
    }
  }
  own = 0;
  for (TListObject* o : fleets)
    if (o->Object.IdOwner == DemoGalaxy::SelfNumber) ++own;
  for (TListObject* o : fleets)
    if (own < kRows && o->Object.IdOwner != DemoGalaxy::SelfNumber) {
      o->Object.IdOwner = DemoGalaxy::SelfNumber;
      ++own;
    }
  std::mt19937 random(3);
  const auto at = [&] { return static_cast<int32_t>(random() % static_cast<uint32_t>(size)); };
  uint32_t id = 500000;
  for (int i = counts[otWormhole]; i < kRows; ++i) Insert(db, new TWormhole, otWormhole, 0, id++, at(), at());
  for (int i = counts[otMineField]; i < kRows; ++i)
    Insert(db, new TMineField, otMineField, static_cast<uint8_t>(1 + i % 5), id++, at(), at());
  for (int i = counts[otDebris]; i < kRows; ++i) Insert(db, new TDebris, otDebris, 0, id++, at(), at());
  for (int i = counts[otMineralPacket]; i < kRows; ++i)
    Insert(db, new TMineralPacket, otMineralPacket, static_cast<uint8_t>(1 + i % 5), id++, at(), at());
  for (int i = counts[otBattle]; i < kRows; ++i) Insert(db, new TBattle, otBattle, 0, id++, at(), at());
  for (int i = counts[otMarker]; i < kRows; ++i)
    Insert(db, new TMarker(mtPoint), otMarker, DemoGalaxy::SelfNumber, id++, at(), at());
  for (uint32_t i = 0; i < db.SectorTotal(); ++i) db.Sector(i).Rebuild();
}

std::unique_ptr<TGame>& MadeGame() {
  static std::unique_ptr<TGame> made;
  return made;
}

TGame& TheGame() {
  std::unique_ptr<TGame>& made = MadeGame();
  if (made) return *made;
  made = std::make_unique<TGame>();
  TGame& g = *made;
  // ORVANE_TABLES_DEMO=1: the demo galaxy as the demo server plays it, its
  // views as a login leaves them.
  const bool demo = qEnvironmentVariableIntValue("ORVANE_TABLES_DEMO") != 0;
  g.galaxy = std::make_unique<DemoGalaxy>(demo ? TestSupport::DemoOptions{} : TestSupport::DemoOptions{1, 170000});
  g.model = std::make_unique<DemoModel>(g.game);
  if (!g.model->LogIn(*g.galaxy).empty()) return g;
  if (!demo) FillViews(*g.model->objects, g.galaxy->MapUnits());
  // The windows read their texts from the program folder's language.
  LangPath = ORVANE_PROGRAM_DIR "/TEXT/ENG";
  RootPath = ORVANE_PROGRAM_DIR;
  LoadElementLabels();
  g.planets = std::make_unique<TFPlanetTable>();
  g.fleets = std::make_unique<TFFleetTable>();
  g.others = std::make_unique<TFOtherTable>();
  for (TObjectTableWindow* w :
       {static_cast<TObjectTableWindow*>(g.planets.get()), static_cast<TObjectTableWindow*>(g.fleets.get()),
        static_cast<TObjectTableWindow*>(g.others.get())})
    w->Grid->viewport()->installEventFilter(&g.paints);
  g.ok = true;
  return g;
}

TObjectTableWindow* Window(TGame& g, int table) {
  if (table == 0) return g.planets.get();
  if (table == 1) return g.fleets.get();
  return g.others.get();
}

// Waits for the grid to have painted since `before` paints.
bool Painted(TGame& g, int before) {
  for (int i = 0; i < 100 && g.paints.Paints == before; ++i) QGuiApplication::sync();
  return g.paints.Paints != before;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Shows the window on another view than `view`, so that choosing `view` builds it.
void ShowOther(TObjectTableWindow* w, int view) {
  w->show();
  w->cbType->setCurrentIndex(view == 0 ? 1 : 0);
  w->cbTypeChange();
  QGuiApplication::sync();
}

// The table (0 planets, 1 fleets, 2 other objects) and the view.
void OpenView(benchmark::State& state, int tableNumber, int view) {
  TGame& g = TheGame();
  if (!g.ok) return state.SkipWithError("the game did not load");
  TObjectTableWindow* w = Window(g, tableNumber);
  for (auto _ : state) {
    state.PauseTiming();
    ShowOther(w, view);
    state.ResumeTiming();
    const auto start = Clock::now();
    const int before = g.paints.Paints;
    w->cbType->setCurrentIndex(view);
    w->cbTypeChange();
    if (!Painted(g, before)) return state.SkipWithError("the grid did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  state.counters["rows"] = w->Table() != nullptr ? w->Table()->Count() : 0;
  w->hide();
}

void SortView(benchmark::State& state, int tableNumber, int view) {
  TGame& g = TheGame();
  if (!g.ok) return state.SkipWithError("the game did not load");
  TObjectTableWindow* w = Window(g, tableNumber);
  ShowOther(w, view);
  w->cbType->setCurrentIndex(view);
  w->cbTypeChange();
  QGuiApplication::sync();
  TStatTable* table = w->Table();
  if (table == nullptr) return state.SkipWithError("no table");
  double worst = 0;
  for (auto _ : state) {
    double total = 0;
    int columns = 0;
    for (uint32_t c = 0; c < table->Layout().Columns(); ++c) {
      if (!table->Layout().HasColumn(static_cast<uint8_t>(view), c)) continue;
      w->Grid->HeaderMenu(c, QPoint(100, 100));
      QList<QAction*> actions = w->MSortOption->actions();
      QAction* ascending = actions.isEmpty() ? nullptr : actions.first();
      if (ascending != nullptr && ascending->menu() != nullptr && !ascending->menu()->actions().isEmpty())
        ascending = ascending->menu()->actions().first();
      if (ascending == nullptr) continue;
      const auto start = Clock::now();
      const int before = g.paints.Paints;
      ascending->trigger();
      w->MSortOption->hide();
      if (!Painted(g, before)) return state.SkipWithError("the grid did not paint");
      const double ms = Seconds(Clock::now() - start) * 1000.0;
      total += ms;
      worst = std::max(worst, ms);
      ++columns;
    }
    state.SetIterationTime(columns > 0 ? total / columns / 1000.0 : 0.0);
  }
  state.counters["rows"] = table->Count();
  state.counters["worst_ms"] = worst;
  TStatPlanet::ClassLayout().Reset();
  TStatFleet::ClassLayout().Reset();
  TStatOther::ClassLayout().Reset();
  w->hide();
}

// A race leaves the game while the fleet table shows the other races' fleets
// and the other-objects table their minefields: every fleet and object of the
// race leaves the world, and its rows the tables. Argument: the galaxy's
// objects (the demo galaxy as a login delivers it); the race dropped is the
// one with the most fleets in the table.
void DropPlayer(benchmark::State& state) {
  TestSupport::CapturedReports quiet(TestSupport::ProgramGame().Program);
  const auto objects = static_cast<uint32_t>(state.range(0));
  int32_t rows = 0, removed = 0;
  for (auto _ : state) {
    DemoGalaxy galaxy(TestSupport::DemoOptions{1, objects});
    DemoModel model(TestSupport::ProgramGame());
    if (const std::string failed = model.LogIn(galaxy); !failed.empty()) return state.SkipWithError(failed.c_str());
    LangPath = ORVANE_PROGRAM_DIR "/TEXT/ENG";
    RootPath = ORVANE_PROGRAM_DIR;
    LoadElementLabels();
    TFFleetTable fleets;
    TFOtherTable others;
    for (auto [w, view] : {std::pair<TObjectTableWindow*, int>{&fleets, tvForeign}, {&others, 1}}) {
      ShowOther(w, view);
      w->cbType->setCurrentIndex(view);
      w->cbTypeChange();
    }
    QGuiApplication::sync();
    if (fleets.Table() == nullptr || others.Table() == nullptr) return state.SkipWithError("no table");
    int count[256] = {};
    for (int32_t r = 0; r < fleets.Table()->Count(); ++r)
      if (const auto* cell = dynamic_cast<const TCellLObject*>(fleets.Table()->GetCell(0, r)))
        if (cell->Object != nullptr) ++count[cell->Object->Object.IdOwner];
    const auto player = static_cast<uint8_t>(std::max_element(count, count + 256) - count);
    class THost : public TWorldHost {
     public:
      THost(TFFleetTable& f, TFOtherTable& o) : m_F(f), m_O(o) {}
      void RemoveFleetRows(TListObject* o) override { m_F.RemoveObjectRows(o); }
      void RemoveOtherRows(TListObject* o) override { m_O.RemoveObjectRows(o); }
      void BeginRemovalRun() override {
        m_F.BeginRemovalRun();
        m_O.BeginRemovalRun();
      }
      void EndRemovalRun() override {
        m_F.EndRemovalRun();
        m_O.EndRemovalRun();
      }

     private:
      TFFleetTable& m_F;
      TFOtherTable& m_O;
    } host(fleets, others);
    SetWorldHost(&host);
    rows = fleets.Table()->Count() + others.Table()->Count();
    const auto start = Clock::now();
    model.objects->DropPlayerObjects(player);
    QGuiApplication::sync();
    state.SetIterationTime(Seconds(Clock::now() - start));
    removed = rows - fleets.Table()->Count() - others.Table()->Count();
    SetWorldHost(nullptr);
  }
  state.counters["rows"] = rows;
  state.counters["removed"] = removed;
}

void Register() {
  const char* names[3] = {"planets", "fleets", "others"};
  const int views[3] = {TStatPlanet::ViewCount, TStatFleet::ViewCount, TStatOther::ViewCount};
  for (int t = 0; t < 3; ++t)
    for (int v = 0; v < views[t]; ++v)
      benchmark::RegisterBenchmark(("BM_OpenView/" + std::string(names[t]) + "/" + std::to_string(v)).c_str(),
                                   [t, v](benchmark::State& s) { OpenView(s, t, v); })
          ->Iterations(3)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  for (int t = 0; t < 3; ++t)
    for (int v = 0; v < views[t]; ++v)
      benchmark::RegisterBenchmark(("BM_SortView/" + std::string(names[t]) + "/" + std::to_string(v)).c_str(),
                                   [t, v](benchmark::State& s) { SortView(s, t, v); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DropPlayer", DropPlayer)
      ->Arg(10000)
      ->Arg(50000)
      ->Arg(100000)
      ->Arg(150000)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The windows go while the application they belong to is still there.
  MadeGame().reset();
  return 0;
}
