// The star map of the demo galaxy as a login delivers it (every kind of
// object in the demo's proportions), drawn the way the main window shows it:
// the paint box "Scanner" with its scroll bars in a window of its own, on the
// X server scripts/bench.sh starts (offscreen without one). Each figure runs
// from the press to the painted window, flushed to the X server and answered
// by it (QGuiApplication::sync):
//   - WholeGalaxy/N: a full redraw of the whole galaxy of N objects at the
//     widest zoom (the goal: under 40 ms at 150,000);
//   - ScrollStep/Z/N: one step of the horizontal scroll bar's arrow at zoom Z
//     over the player's home planet, where the map opens and the player
//     looks (the goal: under 16 ms at every zoom at 150,000 and at the
//     largest galaxy); the bar goes a few steps one way and as many back, so
//     the view stays at home; a zoom at which the whole galaxy fits the
//     window has nothing to scroll and is skipped;
//   (every row at home centres the view on the home planet before it starts
//   and fails when the view does not hold it, so that no row measures where
//   the row before it left the view)
//   - HomeRedraw/Z/N: a full redraw of the view over the home planet at zoom
//     Z (the goal: under 50 ms at every zoom at the largest galaxy);
//   - NewSize/Z/N: the paint box narrowed and widened by the command
//     area's width at zoom Z over the home planet: the map's share of Ctrl+S
//     (e2e_bench's CommandArea times the whole key in the client);
//   - PlainFill: the same window with its picture filled and painted, the
//     floor under both.
// Counters: the objects the model holds, and the view's width against the
// map's in light years. STARMAP_FLAGS (a number) replaces the draw flags, to
// see what one layer costs; STARMAP_THREADS (a number) the view's drawing
// threads (1: all on the window's thread); with STARMAP_PNG set to a folder
// the whole galaxy of each size is written there as "starmap-<N>.png" and
// the home view of the largest galaxy at each zoom as "home-<N>-<Z>.png"
// and moved into the narrowed and widened box of NewSize as
// "newsize-<N>-<Z>-<width>.png", the pictures two builds must draw alike.
//
// The demo galaxy's headers come before any Qt header: they name a member
// "slots", which Qt defines as a keyword.
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
// clang-format off
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/base/mapsession.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/scannerview.h"
#include "client/ui/main/map/starmap.h"
#include "client/foundation/config/serverstate.h"

// clang-format on

namespace {

using namespace Game;
using Clock = std::chrono::steady_clock;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

constexpr int kBoxWidth = 1000;
constexpr int kBoxHeight = 720;
// The command area's width in the main window.
constexpr int kCommandAreaWidth = 366;

// The star map's session without a game session behind it: it keeps the view
// rectangle and redraws as the game session does.
class TViewSession : public TMapSession {
 public:
  TRect ViewRect() const override { return m_View; }
  void SetViewRect(const TRect& rect) override {
    m_View = rect;
    SetMapViewRect(rect);
  }
  void RefreshScanner() override { PaintStarMap(); }

 private:
  TRect m_View = {0, 0, -1, -1};
};

// Counts the paint events of the paint box: a figure is taken only once the
// box has painted.
class TPaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  int Paints = 0;
};

struct TMap {
  // The program's one game, which the map's model and view work in.
  TestSupport::TFreshGame& game = TestSupport::ProgramGame();
  TestSupport::CapturedReports quiet{game.Program};
  std::unique_ptr<DemoGalaxy> galaxy;
  std::unique_ptr<DemoModel> model;
  std::unique_ptr<QWidget> window;
  TScannerView* scanner = nullptr;
  QScrollBar* horizontal = nullptr;
  std::unique_ptr<TBackBuffer> view;
  TViewSession session;
  TPaintCount paints;
  size_t objects = 0;
  bool ok = false;

  ~TMap() {
    game.World.MapSession = nullptr;
    game.Map.MapRoutes = nullptr;
    game.Map.PlayerColorHook = nullptr;
    view.reset();
    window.reset();
  }
};

std::unique_ptr<TMap> current;

// The map of a galaxy of about that many objects, made when first asked for;
// the one made before goes (the model and the view are process-wide).
TMap& Map(int64_t objects) {
  static int64_t made = 0;
  if (current && made == objects) return *current;
  current.reset();
  made = objects;
  current = std::make_unique<TMap>();
  TMap& m = *current;
  m.galaxy = std::make_unique<DemoGalaxy>(TestSupport::DemoOptions{1, static_cast<uint32_t>(objects)});
  m.model = std::make_unique<DemoModel>(m.game);
  if (!m.model->LogIn(*m.galaxy).empty()) return m;
  for (uint32_t i = 0; i < m.model->objects->SectorTotal(); ++i) m.objects += m.model->objects->Sector(i).ObjectCount;

  m.game.Map.MapRoutes = &WorldMapRoutes();
  m.game.Map.PlayerColorHook = WorldPlayerColor;
  SetProgramFolder(ORVANE_PROGRAM_DIR);
  m.view = std::make_unique<TBackBuffer>();
  SetDefaultInterfaceSettings();
  if (const char* flags = std::getenv("STARMAP_FLAGS"))
    DrawFlags = static_cast<uint32_t>(std::strtoul(flags, nullptr, 0));
  if (const char* threads = std::getenv("STARMAP_THREADS"))
    m.view->SetDrawThreads(static_cast<unsigned>(std::strtoul(threads, nullptr, 0)));
  m.view->LoadPictures();
  // The main window's layout: the paint box, the scroll bars over its bottom
  // and right edges and the corner box between them.
  m.window = std::make_unique<QWidget>();
  m.window->setWindowTitle("Orvane star map");
  m.window->resize(kBoxWidth, kBoxHeight);
  m.scanner = new TScannerView(m.window.get());
  m.scanner->setGeometry(0, 0, kBoxWidth, kBoxHeight);
  m.horizontal = new QScrollBar(Qt::Horizontal, m.window.get());
  auto* vertical = new QScrollBar(Qt::Vertical, m.window.get());
  auto* corner = new QWidget(m.window.get());
  corner->resize(vertical->sizeHint().width(), m.horizontal->sizeHint().height());
  m.horizontal->resize(m.horizontal->sizeHint());
  vertical->resize(vertical->sizeHint());
  m.view->SetControls(m.scanner, m.horizontal, vertical, corner);
  m.scanner->installEventFilter(&m.paints);
  m.window->show();
  QGuiApplication::sync();
  m.game.World.MapSession = &m.session;
  m.view->EndIntro();
  m.ok = true;
  return m;
}

// Shows the zoom with a full redraw, painted.
void ShowZoom(TMap& m, int32_t zoom) {
  m.view->SetZoom(zoom);
  PaintStarMap();
  QGuiApplication::sync();
}

// The home planet as the model holds it; null when it is missing.
TObject* HomePlanet(TMap& m) {
  const DemoGalaxy::Planet& home = m.galaxy->HomePlanet();
  for (uint32_t i = 0; i < m.model->objects->SectorTotal(); ++i)
    for (TListObject* o = m.model->objects->Sector(i).FirstOfType(otPlanet); o != nullptr && o->Type() == otPlanet;
         o = o->NextType())
      if (o->Position.x == home.x && o->Position.y == home.y) return o;
  return nullptr;
}

// Shows the zoom centred on the home planet, as the client's centring on an
// object does, with a full redraw, painted; false without a home planet or
// when the view does not hold it. A new zoom alone keeps the middle of the
// view it had (the focus only when the view held it and the player's
// settings ask for it), which is wherever the row before left it: each row
// centres the view anew, so that it measures the view at home whatever ran
// before it.
bool ShowHome(TMap& m, int32_t zoom) {
  TObject* home = HomePlanet(m);
  if (home == nullptr) return false;
  m.game.World.MapFocus = home;
  m.view->SetZoom(zoom);
  m.view->UpdateView();
  PaintStarMap();
  QGuiApplication::sync();
  return InRect(World().VisibleRect, home->Position.x, home->Position.y);
}

// Waits for the paint box to have painted since `before` paints; false when
// it never did.
bool Painted(TMap& m, int before) {
  for (int i = 0; i < 100 && m.paints.Paints == before; ++i) QGuiApplication::sync();
  return m.paints.Paints != before;
}

void SetCounters(benchmark::State& state, const TMap& m) {
  const TRect v = World().VisibleRect;
  state.counters["objects"] = static_cast<double>(m.objects);
  state.counters["view_ly"] = static_cast<double>(v.right - v.left + 1) / UnitsPerLightYear();
  state.counters["map_ly"] = static_cast<double>(MapSize()) / UnitsPerLightYear();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PlainFill(benchmark::State& state) {
  TMap& m = Map(10000);
  if (!m.ok) return state.SkipWithError("the demo galaxy did not load");
  ShowZoom(m, 0);
  for (auto _ : state) {
    const auto start = Clock::now();
    const int before = m.paints.Paints;
    m.view->Bitmap().fill(0x102030);
    m.view->PaintScanner();
    if (!Painted(m, before)) return state.SkipWithError("the paint box did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}
BENCHMARK(BM_PlainFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument: the galaxy's objects.
void BM_WholeGalaxy(benchmark::State& state) {
  TMap& m = Map(state.range(0));
  if (!m.ok) return state.SkipWithError("the demo galaxy did not load");
  ShowZoom(m, 0);
  for (auto _ : state) {
    const auto start = Clock::now();
    const int before = m.paints.Paints;
    PaintStarMap();
    if (!Painted(m, before)) return state.SkipWithError("the paint box did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  SetCounters(state, m);
}
BENCHMARK(BM_WholeGalaxy)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(150000)
    ->Arg(179000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The galaxies the views at home are measured in: 150,000 objects and the
// largest the protocol carries (as e2e_bench's kLargestGalaxy).
constexpr int64_t kHomeGalaxies[] = {150000, 179000};

// Every zoom of each galaxy, one galaxy after the other (the map of one is
// made once for all its zooms).
void EveryZoomAtHome(benchmark::internal::Benchmark* b) {
  for (int64_t objects : kHomeGalaxies)
    for (int64_t zoom = 0; zoom < 12; ++zoom) b->Args({zoom, objects});
}

// Arguments: the zoom, the galaxy's objects. The view starts on the home
// planet; the bar goes kStepsOneWay arrow steps one way, then as many back.
void BM_ScrollStep(benchmark::State& state) {
  TMap& m = Map(state.range(1));
  if (!m.ok) return state.SkipWithError("the demo galaxy did not load");
  if (!ShowHome(m, static_cast<int32_t>(state.range(0))))
    return state.SkipWithError("the view is not at the home planet");
  if (m.horizontal->isHidden() || m.horizontal->maximum() <= 0)
    return state.SkipWithError("the whole galaxy fits the window at this zoom: nothing to scroll");
  constexpr int kStepsOneWay = 8;
  int steps = 0;
  auto action = QAbstractSlider::SliderSingleStepAdd;
  for (auto _ : state) {
    if (steps++ % kStepsOneWay == 0 && steps > 1)
      action = action == QAbstractSlider::SliderSingleStepAdd ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd;
    if (m.horizontal->sliderPosition() >= m.horizontal->maximum()) action = QAbstractSlider::SliderSingleStepSub;
    if (m.horizontal->sliderPosition() <= m.horizontal->minimum()) action = QAbstractSlider::SliderSingleStepAdd;
    const auto start = Clock::now();
    const int before = m.paints.Paints;
    m.horizontal->triggerAction(action);
    if (!Painted(m, before)) return state.SkipWithError("the paint box did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  SetCounters(state, m);
  m.game.World.MapFocus = nullptr;
}
BENCHMARK(BM_ScrollStep)->Apply(EveryZoomAtHome)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: the zoom, the galaxy's objects. A full redraw of the view on
// the home planet, as anything that changes the picture asks for.
void BM_HomeRedraw(benchmark::State& state) {
  TMap& m = Map(state.range(1));
  if (!m.ok) return state.SkipWithError("the demo galaxy did not load");
  if (!ShowHome(m, static_cast<int32_t>(state.range(0))))
    return state.SkipWithError("the view is not at the home planet");
  for (auto _ : state) {
    const auto start = Clock::now();
    const int before = m.paints.Paints;
    PaintStarMap();
    if (!Painted(m, before)) return state.SkipWithError("the paint box did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  SetCounters(state, m);
  m.game.World.MapFocus = nullptr;
}
BENCHMARK(BM_HomeRedraw)->Apply(EveryZoomAtHome)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: the zoom, the galaxy's objects. The paint box narrowed and
// widened by the command area's width, as Ctrl+S does in the main window
// (the map's share of it): the view keeps the home planet in its middle and
// the picture moves into the new size, drawing only what it did not hold.
void BM_NewSize(benchmark::State& state) {
  TMap& m = Map(state.range(1));
  if (!m.ok) return state.SkipWithError("the demo galaxy did not load");
  m.scanner->setGeometry(0, 0, kBoxWidth, kBoxHeight);
  if (!ShowHome(m, static_cast<int32_t>(state.range(0))))
    return state.SkipWithError("the view is not at the home planet");
  // The view is at the home planet before the key is timed, as the player
  // sees it then (otherwise the first new size would draw the view whole).
  m.view->Recenter();
  if ((Server().UniverseState & usRedrawMap) != 0) PaintStarMap();
  QGuiApplication::sync();
  bool narrow = false;
  const uint32_t movedBefore = m.view->MovedPictures;
  for (auto _ : state) {
    narrow = !narrow;
    const auto start = Clock::now();
    const int before = m.paints.Paints;
    m.scanner->setGeometry(0, 0, narrow ? kBoxWidth - kCommandAreaWidth : kBoxWidth, kBoxHeight);
    m.view->Recenter();
    if ((Server().UniverseState & usRedrawMap) != 0) PaintStarMap();
    if (!Painted(m, before)) return state.SkipWithError("the paint box did not paint");
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  SetCounters(state, m);
  // The share of the new sizes that moved the picture (the rest drew it whole).
  state.counters["moved"] =
      static_cast<double>(m.view->MovedPictures - movedBefore) / static_cast<double>(state.iterations());
  m.scanner->setGeometry(0, 0, kBoxWidth, kBoxHeight);
  m.view->Recenter();
  PaintStarMap();
  m.game.World.MapFocus = nullptr;
}
BENCHMARK(BM_NewSize)
    ->Args({6, 50000})
    ->Args({6, 179000})
    ->Args({11, 179000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void WritePictures(const std::string& folder) {
  for (int64_t objects : {10000, 50000, 100000, 150000, 179000}) {
    TMap& m = Map(objects);
    if (!m.ok) continue;
    ShowZoom(m, 0);
    m.view->Bitmap().save(QString::fromStdString(folder + "/starmap-" + std::to_string(objects) + ".png"));
  }
  TMap& m = Map(179000);
  for (int32_t zoom = 0; zoom < 12 && m.ok; ++zoom) {
    if (!ShowHome(m, zoom)) break;
    m.view->Bitmap().save(QString::fromStdString(folder + "/home-179000-" + std::to_string(zoom) + ".png"));
    // The pictures NewSize moves into the narrowed and the widened box.
    m.view->Recenter();
    if ((Server().UniverseState & usRedrawMap) != 0) PaintStarMap();
    for (const int width : {kBoxWidth - kCommandAreaWidth, kBoxWidth}) {
      m.scanner->setGeometry(0, 0, width, kBoxHeight);
      m.view->Recenter();
      if ((Server().UniverseState & usRedrawMap) != 0) PaintStarMap();
      m.view->Bitmap().save(QString::fromStdString(folder + "/newsize-179000-" + std::to_string(zoom) + "-" +
                                                   std::to_string(width) + ".png"));
    }
  }
  m.game.World.MapFocus = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // On the X server the bench command starts; offscreen without one.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Game::ConnectPlatformHooks();
  if (const char* folder = std::getenv("STARMAP_PNG")) WritePictures(folder);
  benchmark::AddCustomContext("home_view",
                              "every row at home centres the view on the home planet anew, whatever row ran before");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  current.reset();
  return 0;
}
