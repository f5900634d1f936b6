// A first login's work on the client's side and the local database, over the
// demo galaxy at 10,000, 50,000 and 100,000 world objects and at the largest
// galaxy the protocol carries (kLargestGalaxy: its star map must fit one
// block):
//   - CommandArea: the command area shown and hidden (Ctrl+S) in the client
//     of FirstLogin once its map is painted;
//   - FirstLogin: the whole client, from the player's press of Register in the
//     server list (the race wizard's Finish pressed as soon as it shows: the
//     counter wizard_ms) to the main window's map with the whole galaxy
//     painted, flushed to the X server and answered by it: the demo server
//     runs as a process of its own on 127.0.0.1, the client as another (this
//     program started again with --login-client), so that the client's peak
//     memory (VmHWM) is its own and one size's peak does not mix with the
//     other's. The client shows its windows on the X server scripts/bench.sh
//     starts (offscreen without one); its figures: the time to the painted
//     map, the peak memory, and full_redraw_ms: one full redraw of the
//     received galaxy at the window's size and zoom, painted and flushed
//     (the mean of five, each waited for). The goal: the time per object at
//     the largest galaxy within 1.25 times that at 50,000 (it grows
//     linearly);
//   - Receive: the server's blocks as they come off the wire (LZW-decoded), the
//     star-map file read into a new model, and every message of the login
//     applied through the model's readers: the model's share of the above;
//   - Save and Load: the model parts of the local database (catalogue, players,
//     research, objects) written to and read from memory; LoadCatalogue: the
//     catalogue alone with its pictures and texts, loaded again and again;
//   - Generate: the demo galaxy made from its seed, the reference the other
//     figures are put beside (ratios in the counters);
//   - IdleCpu: the logged-in client left alone: the CPU the client and the X
//     server (its repaints' other half) use together, the median of three
//     samples of a minute each (client_pct and x_server_pct apart, and
//     window_thread_pct: the client's window thread alone, without its
//     network client's);
//   - IdleCpuPairs: the client with nothing moving in view against the bare
//     window, a window of plain Qt widgets that shows only the two changes
//     the idle client shows then (the blinking focus marker and the clock),
//     its pictures sent to the X server the way the client sends its own:
//     what the toolkit itself costs on this machine. A minute of each in
//     turn, three pairs; ratio is the median of the pairs' ratios (the
//     goal: at most 1.3);
//   - SlowLinkLogin: FirstLogin through a shaped link (50 ms round trip,
//     10 Mbit/s) in a network namespace of its own.
// ORVANE_BENCH_TRACE=1 prints the stages of each login with their times, and
// the client's and the server's logs. ORVANE_BENCH_PERF_CTL names the control
// fifo of a `perf record -D -1 --control fifo:<path>` run: the client enables
// the recording at the Register press and disables it once the map is
// painted, so that the profile holds the timed login alone.
// The peak memory of the process and the memory the built model holds are
// printed once per size (MB). The whole galaxy at the widest zoom and the
// scroll steps are measured by starmap_bench.
// The demo galaxy's headers come before any Qt header: they name a member
// "slots", which Qt defines as a keyword.
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
#include "support/freshgame.h"
#include "support/programwindows.h"
#include "support/scriptserver.h"
#include "tunlink.h"
// clang-format off
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/encrypt.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/core/objects.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/ui/main/map/buffermapview.h"
#include "client/ui/main/frame/accelerators.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/qtpictures.h"
#include "client/ui/dialogs/player/race.h"
#include "orvane/winmain.h"
#include "platform/ui/displaylink.h"
#include "client/foundation/config/serverstate.h"

// clang-format on

namespace {

using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

// Resident memory now, in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Prepared {
  std::unique_ptr<DemoGalaxy> galaxy;
  std::vector<Bytes> containers;  // the login's blocks as the server sends them
  Game::RaceRecord race;
};

const Prepared& Galaxy(uint32_t objects) {
  static std::map<uint32_t, Prepared> made;
  Prepared& p = made[objects];
  if (!p.galaxy) {
    p.galaxy = std::make_unique<DemoGalaxy>(TestSupport::DemoOptions{1, objects});
    std::strcpy(p.race.RaceName, "Bench");
    for (const Bytes& block : p.galaxy->LoginBlocks(p.race, p.galaxy->StartTime(), true))
      p.containers.push_back(TestSupport::ScriptServer::Encode(block));
  }
  return p;
}

// Decodes the blocks, builds the model from the star map and applies the rest.
bool Receive(const Prepared& p, DemoModel& model) {
  std::vector<Bytes> blocks;
  for (const Bytes& container : p.containers) blocks.push_back(TestSupport::ScriptServer::Decode(container));
  std::string failed;
  if (!model.LoadStarMap(*p.galaxy, failed)) return false;
  TestSupport::ProgramGame().Server.ServerParams.ModelTime = p.galaxy->StartTime();
  for (size_t i = 2; i < blocks.size(); ++i)
    if (!model.ApplyBlock(blocks[i]).empty()) return false;
  return true;
}

bool SaveModel(DemoModel& model, Game::TByteWriter& out) {
  if (!model.technology->Save(out)) return false;
  model.players->Save(out);
  model.research->Save(out);
  return model.objects->Save(out);
}

void BM_Generate(benchmark::State& state) {
  const uint32_t objects = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    DemoGalaxy galaxy({1, objects});
    benchmark::DoNotOptimize(galaxy.StarMapFile().data());
  }
}

void BM_Receive(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet(TestSupport::ProgramGame().Program);
  size_t bytes = 0;
  for (const Bytes& c : p.containers) bytes += c.size();
  static std::map<int64_t, bool> reported;
  for (auto _ : state) {
    const double before = ResidentMb();
    DemoModel model(TestSupport::ProgramGame());
    if (!Receive(p, model)) {
      state.SkipWithError("a message of the login was refused");
      return;
    }
    if (!reported[state.range(0)]) {
      reported[state.range(0)] = true;
      std::printf("%lld objects: %zu blocks, %.1f MB on the wire; model %.1f MB, process peak %.1f MB\n",
                  static_cast<long long>(state.range(0)), p.containers.size(), bytes / 1048576.0, ResidentMb() - before,
                  PeakMb());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Save(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet(TestSupport::ProgramGame().Program);
  DemoModel model(TestSupport::ProgramGame());
  if (!Receive(p, model)) return state.SkipWithError("a message of the login was refused");
  size_t size = 0;
  for (auto _ : state) {
    Game::TByteWriter out;
    if (!SaveModel(model, out)) return state.SkipWithError("the save failed");
    size = out.Size();
  }
  state.counters["file_MB"] = static_cast<double>(size) / 1048576.0;
}

void BM_Load(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet(TestSupport::ProgramGame().Program);
  DemoModel model(TestSupport::ProgramGame());
  if (!Receive(p, model)) return state.SkipWithError("a message of the login was refused");
  Game::TByteWriter saved;
  if (!SaveModel(model, saved)) return state.SkipWithError("the save failed");
  size_t objects = 0;
  for (auto _ : state) {
    // The model parts go, then come back as the session makes them: created in
    // its order, loaded in the file's.
    state.PauseTiming();
    model.objects.reset();
    model.players.reset();
    model.research.reset();
    model.technology.reset();
    state.ResumeTiming();
    model.players = std::make_unique<Game::TPlayers>(&model);
    model.objects = std::make_unique<Game::TObjects>();
    model.research = std::make_unique<Game::TResearch>();
    model.technology = std::make_unique<Game::TTechnology>();
    Game::TByteReader in(saved.Vector());
    const bool ok = model.technology->Load(in) && model.players->Load(in, DemoGalaxy::FileVersion) &&
                    model.research->Load(in) && model.objects->Load(in);
    if (!ok) return state.SkipWithError("the load failed");
    objects = 0;
    for (uint32_t i = 0; i < model.objects->SectorTotal(); ++i) objects += model.objects->Sector(i).ObjectCount;
  }
  state.counters["objects"] = static_cast<double>(objects);
}

// The technology catalogue of a database loaded again and again, as each
// game opened in one run loads it, with the program folder's pictures and
// texts and the drawing layer's picture loader.
void BM_LoadCatalogue(benchmark::State& state) {
  const Prepared& p = Galaxy(10000);
  TestSupport::CapturedReports quiet(TestSupport::ProgramGame().Program);
  DemoModel model(TestSupport::ProgramGame());
  if (!Receive(p, model)) return state.SkipWithError("a message of the login was refused");
  Game::TByteWriter saved;
  if (!model.technology->Save(saved)) return state.SkipWithError("the save failed");
  Game::RootPath = ORVANE_PROGRAM_DIR;
  Game::LangPath = ORVANE_PROGRAM_DIR "/TEXT/ENG";
  Game::InstallQtPictureLoader();
  for (auto _ : state) {
    Game::TTechnology catalogue;
    Game::TByteReader in(saved.Vector());
    if (!catalogue.Load(in)) return state.SkipWithError("the catalogue did not load");
  }
  Game::SetPictureLoader(nullptr);
}

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// With ORVANE_BENCH_TRACE set, the events of the idle minute that wake the
// client's main thread, by kind and receiver: what keeps it from sleeping.
class TWakeCensus : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer || type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::MetaCall ||
        type >= QEvent::User) {
      const char* kind = type == QEvent::Timer           ? "timer"
                         : type == QEvent::UpdateRequest ? "update"
                         : type == QEvent::Paint         ? "paint"
                         : type == QEvent::MetaCall      ? "call"
                                                         : "user";
      ++counts[std::string(kind) + " " + receiver->metaObject()->className() + " '" +
               receiver->objectName().toStdString() + "'"];
    }
    return false;
  }
  void Print(int seconds) const {
    for (const auto& [what, n] : counts)
      std::printf("wake %6.2f/s %s\n", static_cast<double>(n) / seconds, what.c_str());
  }
  std::map<std::string, int> counts;
};

// Sends a command ("enable", "disable") to the perf control fifo named by
// ORVANE_BENCH_PERF_CTL, when there is one.
void PerfControl(const char* command) {
  static const char* path = std::getenv("ORVANE_BENCH_PERF_CTL");
  if (path == nullptr) return;
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return;
  const std::string line = std::string(command) + "\n";
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

// A line "Key: value kB" of /proc/self/status, in kB.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  return 0;
}

// Time on a CPU so far, in ms: this process's (RUSAGE_SELF) or the calling
// thread's alone (RUSAGE_THREAD).
double CpuMs(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The X server the client shows its windows on (DISPLAY ":N" on this
// machine): its process, as scripts/bench.sh names it (ORVANE_XSERVER_PID:
// a server that picked its display itself may keep no lock file), else from
// the lock file it keeps; 0 without one (a headless run).
pid_t XServerPid() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] != ':' || std::getenv("QT_QPA_PLATFORM") == nullptr ||
      std::string(std::getenv("QT_QPA_PLATFORM")) != "xcb")
    return 0;
  if (const char* named = std::getenv("ORVANE_XSERVER_PID"); named != nullptr && std::atol(named) > 0)
    return static_cast<pid_t>(std::atol(named));
  std::ifstream lock("/tmp/.X" + std::to_string(std::atoi(display + 1)) + "-lock");
  long pid = 0;
  lock >> pid;
  return static_cast<pid_t>(pid);
}

// A process's time on a CPU so far, in ms (0 for none): the sum over its
// threads of the scheduler's nanosecond count. The X server's share of a
// minute is a few tens of ms, which the 10 ms ticks of utime and stime would
// round by up to a fifth; those ticks are the fallback where the kernel keeps
// no scheduler statistics.
double ProcessCpuMs(pid_t pid) {
  if (pid <= 0) return 0;
  std::error_code error;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  unsigned long long ns = 0;
  bool counted = false;
  for (fs::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error)) {
    std::ifstream schedstat(it->path() / "schedstat");
    unsigned long long onCpu = 0;
    if (schedstat >> onCpu) {
      ns += onCpu;
      counted = true;
    }
  }
  if (counted) return static_cast<double>(ns) / 1e6;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3 .. 13 come before utime (14) and stime (15).
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The samples an idle figure takes: three, or ORVANE_IDLE_SAMPLES (the
// paired figure's client and bare window take one each, in turn).
size_t IdleSampleCount() {
  const char* asked = std::getenv("ORVANE_IDLE_SAMPLES");
  const int n = asked != nullptr ? std::atoi(asked) : 3;
  return static_cast<size_t>(std::clamp(n, 1, 9));
}

// Idle CPU over three samples of the given seconds each, one after the other
// on the event loop: the client's (this process), its window thread's alone
// (the one the samples run on; the rest is the other threads', the network
// client's among them) and the X server's it shows its windows on; then
// done() with the medians. What the X server spends on the client's repaints
// is the client's cost too.
struct TIdleSamples {
  std::vector<double> client, window, server;
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};
void SampleIdle(int seconds, TIdleSamples& samples, const std::function<void()>& done) {
  const pid_t x = XServerPid();
  const double client = CpuMs(), window = CpuMs(RUSAGE_THREAD), server = ProcessCpuMs(x);
  QTimer::singleShot(seconds * 1000, [=, &samples] {
    samples.client.push_back(CpuMs() - client);
    samples.window.push_back(CpuMs(RUSAGE_THREAD) - window);
    samples.server.push_back(ProcessCpuMs(x) - server);
    if (samples.client.size() < IdleSampleCount()) SampleIdle(seconds, samples, done);
    else done();
  });
}

// The client's side of FirstLogin and IdleCpu, in a process of its own: the
// program as the player starts it, on a program folder whose server list
// names the demo server. Once the event loop runs, the Register button of the
// server list is pressed for the demo entry; the login clock stops when the
// model holds the whole galaxy and the idle loop has drawn the map after that.
// Then, when idleSeconds is not 0, the client is left alone that long (the
// server's clock goes on ticking) and the CPU time it used is taken. Prints
// one line: "login_ms <ms> galaxy_ms <ms> redraw_ms <ms> peak_kb <kB> objects
// <n> idle_cpu_ms <ms>", or "failed <why>"; galaxy_ms is the part after the
// session opened its game (the registration accepted, the login's exchange with
// the server list done): receiving the galaxy and drawing it.
int RunLoginClient(const std::string& folder, uint64_t expected, int idleSeconds) {
  // Headless unless asked otherwise (QT_QPA_PLATFORM=xcb with a DISPLAY shows
  // the client on an X server, as a player runs it).
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Game::SetProgramFolder(folder.c_str());
  Clock::time_point start, finished, loaded, drawn;
  std::string failure;
  double redrawMs = 0;
  constexpr int kToggles = 3;
  std::vector<double> commandOpen, commandClose;
  TIdleSamples idle;
  QWidget* scanner = nullptr;
  QObject paintWatch;
  int scannerPaints = 0;
  uint64_t held = 0;
  bool complete = false;  // the model holds the whole galaxy
  const bool trace = std::getenv("ORVANE_BENCH_TRACE") != nullptr;
  Game::TStartupHooks hooks;
  hooks.running = [&] {
    Game::Frame().FMain->resize(1280, 800);
    auto* servers = Game::Session().FServers;
    QList<QTreeWidgetItem*> rows = servers != nullptr ? servers->SvrList->findItems("Demo galaxy", Qt::MatchExactly, 0)
                                                      : QList<QTreeWidgetItem*>();
    if (rows.size() != 1) {
      failure = "no demo entry in the server list";
      Game::Frame().FMain->close();
      return;
    }
    servers->SvrList->setCurrentItem(rows.first());
    rows.first()->setSelected(true);
    // The map's paint box: a figure ends once it has painted.
    scanner = Game::Frame().FMain->findChild<QWidget*>("Scanner");
    if (scanner != nullptr) {
      class TCount : public QObject {
       public:
        explicit TCount(int& n) : m_N(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
          if (e->type() == QEvent::Paint) ++m_N;
          return false;
        }

       private:
        int& m_N;
      };
      scanner->installEventFilter(new TCount(scannerPaints));
    }
    // The clock starts at the player's press of Register. It goes through
    // the race wizard, shown modally on the race file of the program folder:
    // Finish is pressed as soon as the wizard shows (the player's second
    // click; its wait is the wizard_ms counter). A run that then sits idle
    // presses it only once the wizard is the active window (at the latest
    // after a second: a headless platform may never activate it): pressed
    // before the window system had activated the wizard, its activation came
    // after it had closed and left the hidden name field's cursor blinking
    // for the rest of the run.
    auto* finish = new QTimer(qApp);
    QObject::connect(finish, &QTimer::timeout, [&, finish] {
      Game::TFRaceWizard* wizard = TestSupport::ModalWindow<Game::TFRaceWizard>();
      if (wizard == nullptr) return;
      if (idleSeconds > 0 && !wizard->isActiveWindow() && Clock::now() - start < std::chrono::seconds(1)) return;
      finish->stop();
      if (wizard->isVisible() && wizard->bnFinish->isEnabled()) {
        finished = Clock::now();
        wizard->bnFinish->click();
      }
    });
    finish->start(5);
    PerfControl("enable");
    start = Clock::now();
    servers->bnRegisterClick();
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (QApplication::activeModalWidget() != nullptr) failure = "a modal window opened";
      else if (Clock::now() - start > std::chrono::seconds(300)) failure = "no drawn galaxy after 300 s";
      if (!failure.empty()) {
        poll->stop();
        Game::Frame().FMain->close();
        return;
      }
      // With ORVANE_BENCH_TRACE set, the stages of the login as they are
      // reached (the server list's row, the session, the model), to find
      // where the time goes.
      if (trace) {
        static std::string seen;
        std::string now = "session " +
                          std::to_string(Game::Session().GServer == nullptr      ? 0
                                         : Game::Session().GServer->IsLoggedIn() ? 2
                                                                                 : 1) +
                          " model " +
                          std::to_string(Game::World().ObjectDatabase == nullptr           ? 0
                                         : (Game::Server().UniverseState & Game::usLoaded) ? 2
                                                                                           : 1);
        if (Game::Session().FServers != nullptr && Game::Session().FServers->SvrList->topLevelItemCount() > 0)
          now += " row '" + Game::Session().FServers->SvrList->topLevelItem(0)->text(2).toStdString() + "'";
        if (now != seen) {
          seen = now;
          std::printf("stage %s at %.1f ms\n", now.c_str(), Ms(Clock::now() - start));
        }
      }
      if (!complete) {
        if (Game::World().ObjectDatabase == nullptr || !(Game::Server().UniverseState & Game::usLoaded)) return;
        if (loaded == Clock::time_point()) loaded = Clock::now();
        held = 0;
        for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i)
          held += Game::World().ObjectDatabase->Sector(i).ObjectCount;
        if (held < expected) return;
        // The last object is in: ask for the redraw a message would, and
        // wait for the idle loop to draw it.
        complete = true;
        Game::Server().UniverseState |= Game::usRedrawMap;  // the running program's game
        // The loop sleeps once the queue is empty; a redraw asked from
        // outside a pass wakes it, as input would.
        Game::Frame().FMain->IdleLoop().Wake();
        return;
      }
      if (Game::Server().UniverseState & Game::usRedrawMap) return;
      // Drawn into the buffer: the paint box's paint of it, flushed to the
      // X server and answered by it (the paint may have come already; then
      // the box paints once more).
      const int seen = scannerPaints;
      QGuiApplication::sync();
      if (scannerPaints == seen && scanner != nullptr) {
        scanner->repaint();
        QGuiApplication::sync();
      }
      drawn = Clock::now();
      PerfControl("disable");
      poll->stop();
      if (trace) {
        const QWidget* focus = Game::Frame().FMain->focusWidget();
        const QWidget* active = QApplication::activeWindow();
        const QWidget* activeFocus = active != nullptr ? active->focusWidget() : nullptr;
        std::printf("active window %s '%s' visible %d, its focus %s '%s'\n",
                    active != nullptr ? active->metaObject()->className() : "none",
                    active != nullptr ? active->objectName().toStdString().c_str() : "",
                    active != nullptr && active->isVisible() ? 1 : 0,
                    activeFocus != nullptr ? activeFocus->metaObject()->className() : "none",
                    activeFocus != nullptr ? activeFocus->objectName().toStdString().c_str() : "");
        for (const QWidget* w : QApplication::topLevelWidgets()) {
          const QWidget* f = w->focusWidget();
          if (f != nullptr || w->isVisible())
            std::printf("window %s '%s' visible %d focus %s '%s'\n", w->metaObject()->className(),
                        w->objectName().toStdString().c_str(), w->isVisible() ? 1 : 0,
                        f != nullptr ? f->metaObject()->className() : "none",
                        f != nullptr ? f->objectName().toStdString().c_str() : "");
        }
        std::printf("active %d focus %s '%s'\n", Game::Frame().FMain->isActiveWindow() ? 1 : 0,
                    focus != nullptr ? focus->metaObject()->className() : "none",
                    focus != nullptr ? focus->objectName().toStdString().c_str() : "");
      }
      // A full redraw of the galaxy as received, at the window's size and
      // zoom, each painted, flushed and answered before the next.
      constexpr int kRedraws = 5;
      const auto before = Clock::now();
      for (int i = 0; i < kRedraws; ++i) {
        Game::RedrawStarMap();
        if (scanner != nullptr) scanner->repaint();
        QGuiApplication::sync();
      }
      redrawMs = Ms(Clock::now() - before) / kRedraws;
      // The command area shown and hidden by its key (Ctrl+S), each press
      // to the window painted anew, flushed and answered by the X server:
      // the idle loop runs right after a key, as after any input.
      if (idleSeconds <= 0 && Game::Frame().FMain->pnCommand != nullptr) {
        for (int i = 0; i < 2 * kToggles; ++i) {
          const int seen = scannerPaints;
          const auto pressed = Clock::now();
          Game::Frame().FMain->OnAccelCommand(Game::cmCommandArea);
          Game::Frame().FMain->IdleLoop().Wake();
          const bool shown = Game::Frame().FMain->pnCommand->isVisible();
          while ((Game::Server().UniverseState & Game::usRedrawMap) != 0 || scannerPaints == seen) {
            if (Clock::now() - pressed > std::chrono::seconds(10)) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
          }
          QGuiApplication::sync();
          (shown ? commandOpen : commandClose).push_back(Ms(Clock::now() - pressed));
        }
      }
      if (idleSeconds <= 0) {
        Game::Frame().FMain->close();
        return;
      }
      // Settled after the login's work, then left alone for three samples.
      QTimer::singleShot(2000, [&] {
        static TWakeCensus census;
        if (trace) qApp->installEventFilter(&census);
        SampleIdle(idleSeconds, idle, [&] {
          if (trace) {
            qApp->removeEventFilter(&census);
            census.Print(idleSeconds * 3);
          }
          Game::Frame().FMain->close();
        });
      });
    });
    poll->start(1);
  };
  static char name[] = "orvane";
  static char* argv[] = {name, nullptr};
  Game::WinMain(1, argv, &hooks);
  if (failure.empty() && drawn == Clock::time_point()) failure = "the client ended before the map was drawn";
  if (!failure.empty()) {
    std::printf("failed %s\n", failure.c_str());
    return 1;
  }
  std::printf(
      "login_ms %.1f galaxy_ms %.1f redraw_ms %.2f peak_kb %ld objects %llu idle_cpu_ms %.1f idle_client_ms %.1f "
      "idle_x_ms %.1f wizard_ms %.1f idle_window_ms %.1f command_open_ms %.2f command_close_ms %.2f\n",
      Ms(drawn - start), Ms(drawn - loaded), redrawMs, StatusKb("VmHWM"), static_cast<unsigned long long>(held),
      TIdleSamples::Median([&] {
        std::vector<double> sum;
        for (size_t i = 0; i < idle.client.size(); ++i) sum.push_back(idle.client[i] + idle.server[i]);
        return sum;
      }()),
      TIdleSamples::Median(idle.client), TIdleSamples::Median(idle.server),
      finished == Clock::time_point() ? 0.0 : Ms(finished - start), TIdleSamples::Median(idle.window),
      TIdleSamples::Median(commandOpen), TIdleSamples::Median(commandClose));
  return 0;
}

// The bare window of IdleCpuPairs, in a process of its own: a window
// of the client's size made of plain Qt widgets, a picture above a line of
// text, shows what the idle client shows changing with nothing moving: a
// 9x10 marker on the picture that blinks when more than 600 ms have passed
// (the focus marker) and a date that changes every second (the status bar's
// clock), each repainted alone as the client repaints them. Prints
// "idle_cpu_ms <ms>" for the given seconds after two seconds of settling.
int RunBareWindow(int idleSeconds) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A floor under the client only when it reaches the X server as the client does.
  Platform::PrepareDisplayLink();
  static char name[] = "orvane";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  class TPicture : public QWidget {
   public:
    TPicture() {
      setAttribute(Qt::WA_OpaquePaintEvent);
      m_Image = QImage(1280, 760, QImage::Format_RGB32);
      m_Image.fill(Qt::black);
    }
    void paintEvent(QPaintEvent* event) override {
      QPainter painter(this);
      painter.drawImage(event->rect(), m_Image, event->rect());
      if (m_On) painter.fillRect(kMarker, Qt::yellow);
    }
    void Blink() {
      m_On = !m_On;
      update(kMarker);
    }

   private:
    const QRect kMarker{636, 406, 9, 10};
    QImage m_Image;
    bool m_On = false;
  };
  class TLine : public QWidget {
   public:
    TLine() {
      setAttribute(Qt::WA_OpaquePaintEvent);
      setFixedHeight(20);
    }
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), palette().window());
      painter.drawText(rect().adjusted(4, 1, -4, -1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_Text);
    }
    void Tick(int n) {
      m_Text = QString::asprintf("3001\\%02d\\%02d %02d", n / 720 % 12 + 1, n / 24 % 30 + 1, n % 24);
      update(QRect(0, 0, 200, height()));
    }

   private:
    QString m_Text;
  };
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* picture = new TPicture;
  auto* line = new TLine;
  layout->addWidget(picture);
  layout->addWidget(line);
  window.resize(1280, 800);
  window.show();
  QTimer blink;
  blink.setTimerType(Qt::PreciseTimer);
  QObject::connect(&blink, &QTimer::timeout, [picture] { picture->Blink(); });
  blink.start(601);
  QTimer clock;
  clock.setTimerType(Qt::PreciseTimer);
  int ticks = 0;
  QObject::connect(&clock, &QTimer::timeout, [line, &ticks] { line->Tick(++ticks); });
  clock.start(1000);
  TIdleSamples idle;
  QTimer::singleShot(2000, [&] { SampleIdle(idleSeconds, idle, [&] { app.quit(); }); });
  app.exec();
  std::vector<double> sum;
  for (size_t i = 0; i < idle.client.size(); ++i) sum.push_back(idle.client[i] + idle.server[i]);
  std::printf("idle_cpu_ms %.1f idle_client_ms %.1f idle_x_ms %.1f idle_window_ms %.1f\n", TIdleSamples::Median(sum),
              TIdleSamples::Median(idle.client), TIdleSamples::Median(idle.server), TIdleSamples::Median(idle.window));
  return 0;
}

// Starts a program with its output into a file; the process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program to its end with its output into a file; what it printed
// (empty when it could not be started).
std::string RunToEnd(const std::vector<std::string>& args, const std::string& output) {
  const pid_t pid = Spawn(args, output);
  if (pid < 0) return std::string();
  waitpid(pid, nullptr, 0);
  return ReadAll(output);
}

struct ClientFigures {
  double loginMs = 0, galaxyMs = 0, redrawMs = 0, idleCpuMs = 0, idleClientMs = 0, idleXMs = 0, wizardMs = 0,
         idleWindowMs = 0, commandOpenMs = 0, commandCloseMs = 0;
  long peakKb = 0;
  unsigned long long objects = 0;
  std::string failure;
};

// The demo server of a galaxy of the given size in a process of its own, and
// the client against it in another, on a copy of the program folder laid out
// as the demo script does.
// moveEvery: the server moves a foreign fleet every that many ticks (0: never,
// and then it reports nothing of its own accord: nothing on the map changes).
// link: a slow link of two namespaces, the server started in the far one
// (null: both where this process is).
ClientFigures RunAgainstDemoServer(int64_t objects, int idleSeconds, int64_t moveEvery = 3,
                                   const Bench::TTunLink* link = nullptr) {
  ClientFigures figures;
  const fs::path work = fs::temp_directory_path() / ("orvane-login-bench-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string serverLog = (work / "server.log").string();
  if (link != nullptr && !link->EnterFar()) {
    figures.failure = "the server's namespace could not be entered";
    return figures;
  }
  const pid_t server = Spawn({ORVANE_TESTSERVER, "--demo", "--host", link != nullptr ? link->kFar : "127.0.0.1",
                              "--objects", std::to_string(objects), "--move-every", std::to_string(moveEvery),
                              "--own-report-every", moveEvery == 0 ? "0" : "2"},
                             serverLog);
  if (link != nullptr && !link->EnterNear()) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    figures.failure = "the client's namespace could not be entered";
    return figures;
  }
  if (server < 0) {
    figures.failure = "the demo server did not start";
    return figures;
  }
  std::string address;
  uint64_t planets = 0, others = 0;
  bool ended = false;
  for (int i = 0; i < 600 && (address.empty() || planets == 0) && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A server that refuses its galaxy ends at once, with its reason.
    ended = waitpid(server, nullptr, WNOHANG) == server;
    std::istringstream log(ReadAll(serverLog));
    std::string line;
    while (std::getline(log, line)) {
      char text[64] = {};
      unsigned long long p = 0, o = 0;
      unsigned seed = 0;
      if (std::sscanf(line.c_str(), "listening on %63s", text) == 1) address = text;
      if (std::sscanf(line.c_str(), "demo galaxy: seed %u, %llu planets, %llu other objects", &seed, &p, &o) == 3) {
        planets = p;
        others = o;
      }
    }
  }
  std::string result;
  if (!address.empty() && planets != 0) {
    const fs::path folder = work / "program";
    fs::copy(ORVANE_PROGRAM_DIR, folder, fs::copy_options::recursive);
    fs::create_directories(folder / "DATA");
    std::ofstream(folder / "STARTUP.INI")
        << "[Public]\nRootPath=" << folder.string() << "\nLangPath=" << (folder / "TEXT/ENG").string() << "\n";
    std::ofstream(folder / "DATA/SERVERS.INI")
        << "[Head]\nServers=1\nCurrent=0\n\n[Server0]\nSvrName=Demo galaxy\nAddress=" << address << "\nProxyFlags=3\n";
    // The demo's own race, which the race wizard accepts as it is.
    fs::copy_file(fs::path(ORVANE_SOURCE_DIR) / "tests/support/demo/RACE1.DRC", folder / "DATA/RACE1.DRC",
                  fs::copy_options::overwrite_existing);
    const std::string clientLog = (work / "client.log").string();
    result = RunToEnd({"/proc/self/exe", "--login-client", folder.string(), std::to_string(planets + others),
                       std::to_string(idleSeconds)},
                      clientLog);
    if (std::getenv("ORVANE_BENCH_TRACE") != nullptr) std::fputs((result + ReadAll(serverLog)).c_str(), stderr);
  }
  if (ended) {
    std::string said = ReadAll(serverLog);
    while (!said.empty() && said.back() == '\n') said.pop_back();
    figures.failure = said.empty() ? "the demo server ended" : said;
    fs::remove_all(work);
    return figures;
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  fs::remove_all(work);
  const size_t at = result.rfind("login_ms ");
  if (at == std::string::npos ||
      std::sscanf(
          result.c_str() + at,
          "login_ms %lf galaxy_ms %lf redraw_ms %lf peak_kb %ld objects %llu idle_cpu_ms %lf idle_client_ms %lf "
          "idle_x_ms %lf wizard_ms %lf idle_window_ms %lf command_open_ms %lf command_close_ms %lf",
          &figures.loginMs, &figures.galaxyMs, &figures.redrawMs, &figures.peakKb, &figures.objects, &figures.idleCpuMs,
          &figures.idleClientMs, &figures.idleXMs, &figures.wizardMs, &figures.idleWindowMs, &figures.commandOpenMs,
          &figures.commandCloseMs) != 12) {
    const size_t failed = result.find("failed ");
    figures.failure = failed != std::string::npos ? result.substr(failed, 200) : "the client gave no figures";
  }
  return figures;
}

// The figures of the first login at each size, for the rows that show
// what the same client measured after it (CommandArea).
std::map<int64_t, ClientFigures> LoginFigures;

void BM_FirstLogin(benchmark::State& state) {
  for (auto _ : state) {
    const ClientFigures figures = RunAgainstDemoServer(state.range(0), 0);
    LoginFigures[state.range(0)] = figures;
    if (!figures.failure.empty()) return state.SkipWithError(figures.failure.c_str());
    state.SetIterationTime(figures.loginMs / 1000.0);
    state.counters["galaxy_to_map_ms"] = figures.galaxyMs;
    state.counters["client_peak_MB"] = static_cast<double>(figures.peakKb) / 1024.0;
    state.counters["full_redraw_ms"] = figures.redrawMs;
    state.counters["wizard_ms"] = figures.wizardMs;
    state.counters["objects"] = static_cast<double>(figures.objects);
  }
}

// The command area shown or hidden (Ctrl+S) in the client of FirstLogin of
// the same size, once its map was painted: the slower of the two medians of
// three, from the key to the window painted and answered by the X server
// (the goal: under 16 ms at any size). Without that login's figures (the
// row run alone) the login is made for it.
void BM_CommandArea(benchmark::State& state) {
  for (auto _ : state) {
    auto known = LoginFigures.find(state.range(0));
    const ClientFigures figures = known != LoginFigures.end() ? known->second : RunAgainstDemoServer(state.range(0), 0);
    if (!figures.failure.empty()) return state.SkipWithError(figures.failure.c_str());
    state.SetIterationTime(std::max(figures.commandOpenMs, figures.commandCloseMs) / 1000.0);
    state.counters["open_ms"] = figures.commandOpenMs;
    state.counters["close_ms"] = figures.commandCloseMs;
    state.counters["objects"] = static_cast<double>(figures.objects);
  }
}

// A logged-in client left alone for a minute while the demo server's clock
// ticks every second: the CPU it uses, in percent of one core. Arguments: the
// galaxy's objects, the ticks between two moves of a foreign fleet (0: the
// server moves nothing, so nothing in view changes but the clock).
void BM_IdleCpu(benchmark::State& state) {
  constexpr int kSeconds = 60;
  for (auto _ : state) {
    const ClientFigures figures = RunAgainstDemoServer(state.range(0), kSeconds, state.range(1));
    if (!figures.failure.empty()) return state.SkipWithError(figures.failure.c_str());
    state.SetIterationTime(figures.idleCpuMs / 1000.0);
    state.counters["idle_cpu_pct"] = figures.idleCpuMs / (kSeconds * 10.0);
    state.counters["client_pct"] = figures.idleClientMs / (kSeconds * 10.0);
    state.counters["window_thread_pct"] = figures.idleWindowMs / (kSeconds * 10.0);
    state.counters["x_server_pct"] = figures.idleXMs / (kSeconds * 10.0);
    state.counters["objects"] = static_cast<double>(figures.objects);
  }
}

// The bare window's idle minute in a process of its own (one sample each
// for the pairs): its CPU with the X server's, and apart; false when it gave
// no figures.
struct BareFigures {
  double idleCpuMs = 0, clientMs = 0, xMs = 0, windowMs = 0;
};
bool RunBare(int seconds, BareFigures& out) {
  const fs::path log = fs::temp_directory_path() / ("orvane-bare-window-" + std::to_string(::getpid()) + ".log");
  const std::string text = RunToEnd({"/proc/self/exe", "--bare-window", std::to_string(seconds)}, log.string());
  fs::remove(log);
  const size_t at = text.rfind("idle_cpu_ms ");
  return at != std::string::npos &&
         std::sscanf(text.c_str() + at, "idle_cpu_ms %lf idle_client_ms %lf idle_x_ms %lf idle_window_ms %lf",
                     &out.idleCpuMs, &out.clientMs, &out.xMs, &out.windowMs) == 4;
}

// The client with nothing moving against its floor, the bare window (a
// window of plain Qt widgets showing the same two changes, in a process of
// its own), in pairs: a minute of the client, then a minute of the bare
// window, three times, so that a change of the machine's load falls on both
// of a pair. Both with their X server's share. The figure: the client's
// median; ratio: the median of the pairs' ratios (the goal: at most 1.3).
void BM_IdleCpuPairs(benchmark::State& state) {
  constexpr int kSeconds = 60, kPairs = 3;
  const auto median = [](std::vector<double> v) { return TIdleSamples::Median(std::move(v)); };
  for (auto _ : state) {
    setenv("ORVANE_IDLE_SAMPLES", "1", 1);
    std::vector<double> client, clientOnly, window, xServer, bare, bareWindow, bareX, ratio;
    std::string failure;
    for (int k = 0; k < kPairs && failure.empty(); ++k) {
      const ClientFigures figures = RunAgainstDemoServer(state.range(0), kSeconds, 0);
      BareFigures floor;
      if (!figures.failure.empty()) failure = figures.failure;
      else if (!RunBare(kSeconds, floor) || floor.idleCpuMs <= 0) failure = "the bare window gave no figures";
      if (!failure.empty()) break;
      client.push_back(figures.idleCpuMs);
      clientOnly.push_back(figures.idleClientMs);
      window.push_back(figures.idleWindowMs);
      xServer.push_back(figures.idleXMs);
      bare.push_back(floor.idleCpuMs);
      bareWindow.push_back(floor.windowMs);
      bareX.push_back(floor.xMs);
      ratio.push_back(figures.idleCpuMs / floor.idleCpuMs);
    }
    unsetenv("ORVANE_IDLE_SAMPLES");
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    const double toPct = 1.0 / (kSeconds * 10.0);
    state.SetIterationTime(median(client) / 1000.0);
    state.counters["idle_cpu_pct"] = median(client) * toPct;
    state.counters["client_pct"] = median(clientOnly) * toPct;
    state.counters["window_thread_pct"] = median(window) * toPct;
    state.counters["x_server_pct"] = median(xServer) * toPct;
    state.counters["bare_pct"] = median(bare) * toPct;
    state.counters["bare_window_thread_pct"] = median(bareWindow) * toPct;
    state.counters["bare_x_server_pct"] = median(bareX) * toPct;
    state.counters["ratio"] = median(ratio);
  }
}

// The first login through a link of 50 ms round trip and 10 Mbit/s: a
// network namespace of its own whose loopback delays every packet by 25 ms
// each way and passes at most 10 Mbit/s (netem), with the demo server and the
// client inside it. The goal counter is twice the time the login's bytes need
// at that rate plus its round trips, each waited for before the next: the
// information query's three (connect, hello, request) and the registration's
// five (connect, hello, request, key, confirmation).
constexpr double kLinkBitsPerSecond = 10e6;
constexpr double kLinkRoundTripMs = 50;
constexpr int kLoginRoundTrips = 8;

// Delays the loopback's packets and limits its rate; false with what tc said.
bool ShapeLoopback(std::string& said) {
  std::FILE* tc = ::popen("tc qdisc add dev lo root netem delay 25ms rate 10mbit limit 100000 2>&1", "r");
  if (tc == nullptr) {
    said = "tc could not be started";
    return false;
  }
  char line[256];
  while (std::fgets(line, sizeof line, tc) != nullptr) said += line;
  const int status = ::pclose(tc);
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  if (status == 0) return true;
  if (said.empty()) said = "tc ended with status " + std::to_string(status);
  return false;
}

// Runs in a child process: enters a network namespace of its own, shapes its
// loopback and runs the login there; the figures come back through the pipe.
// Where the kernel has no netem, the same link is made of two namespaces
// joined by TUN devices (tunlink.h).
[[noreturn]] void SlowLinkChild(int64_t objects, int out) {
  ClientFigures figures;
  std::string shaper = "netem";
  if (::unshare(CLONE_NEWNET) != 0) {
    figures.failure = "network namespaces are not allowed here (unshare: " + std::string(std::strerror(errno)) + ")";
  } else if (std::system("ip link set lo mtu 1500 up >/dev/null 2>&1") != 0) {
    figures.failure = "the loopback could not be brought up (ip of iproute2)";
  } else if (std::string said; !ShapeLoopback(said)) {
    // tc's own words say why, e.g. a kernel built without the netem queue
    // discipline answers "Specified qdisc kind is unknown".
    static Bench::TTunLink link;
    std::string why;
    if (link.Open(kLinkBitsPerSecond, kLinkRoundTripMs / 2, why)) {
      std::printf("BM_SlowLinkLogin: tc could not shape the loopback (%s); the link is made of TUN devices\n",
                  said.c_str());
      std::fflush(stdout);
      shaper = "tun";
      figures = RunAgainstDemoServer(objects, 0, 3, &link);
    } else {
      figures.failure = "the link could not be shaped (tc of iproute2 with the kernel's netem): " + said +
                        "; nor made of TUN devices: " + why;
    }
  } else {
    figures = RunAgainstDemoServer(objects, 0);
  }
  std::string text = figures.failure.empty() ? "ok " + std::to_string(figures.loginMs) + " " +
                                                   std::to_string(figures.objects) + " " + shaper
                                             : "failed " + figures.failure;
  (void)!::write(out, text.data(), text.size());
  ::_exit(0);
}

void BM_SlowLinkLogin(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  size_t bytes = 0;
  for (const Bytes& c : p.containers) bytes += c.size();
  for (auto _ : state) {
    int pipe[2];
    if (::pipe(pipe) != 0) return state.SkipWithError("no pipe");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      SlowLinkChild(state.range(0), pipe[1]);
    }
    ::close(pipe[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    ::close(pipe[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    double loginMs = 0;
    unsigned long long objects = 0;
    char shaper[16] = {};
    if (std::sscanf(text.c_str(), "ok %lf %llu %15s", &loginMs, &objects, shaper) != 3) {
      const std::string why = text.empty() ? "the login through the slow link gave no figures" : text;
      std::printf("BM_SlowLinkLogin skipped: %s\n", why.c_str());
      return state.SkipWithError(why.c_str());
    }
    state.SetIterationTime(loginMs / 1000.0);
    const double wireMs = static_cast<double>(bytes) * 8.0 / kLinkBitsPerSecond * 1000.0;
    state.counters["wire_ms"] = wireMs;
    state.counters["goal_ms"] = 2.0 * (wireMs + kLoginRoundTrips * kLinkRoundTripMs);
    state.counters["objects"] = static_cast<double>(objects);
    // What made the link: the kernel's netem, or the TUN devices.
    state.SetLabel(shaper);
  }
}

}  // namespace

// The largest demo galaxy (seed 1) whose star map fits one block of the
// protocol, to the thousand below what --largest-galaxy finds (179,101).
constexpr int64_t kLargestGalaxy = 179000;
BENCHMARK(BM_FirstLogin)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(kLargestGalaxy)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandArea)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(kLargestGalaxy)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The demo's own galaxy (what scripts/demo.sh serves) with its moving fleets
// and standing still, and a large one.
BENCHMARK(BM_IdleCpu)->Args({600, 3})->Args({10000, 3})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpuPairs)->Arg(600)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlowLinkLogin)->Arg(10000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receive)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

// The largest demo galaxy (seed 1) whose star map packs into one block of
// the protocol, to the nearest thousand objects; what --largest-galaxy finds.
uint32_t LargestGalaxy() {
  auto fits = [](uint32_t objects) {
    const DemoGalaxy galaxy({1, objects});
    return TestSupport::ScriptServer::Encode(galaxy.StarMapMessages().front()).size() <=
           TestSupport::ScriptServer::kMaxContainer;
  };
  uint32_t low = 10000, high = 400000;
  while (high - low > 1000) {
    const uint32_t middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--largest-galaxy") {
    std::printf("%u\n", LargestGalaxy());
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--login-client")
    return RunLoginClient(argv[2], std::stoull(argv[3]), std::atoi(argv[4]));
  if (argc == 3 && std::string(argv[1]) == "--bare-window") return RunBareWindow(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
