// The demo command's way into its game, end to end and with no click: the
// client's own program start on a program folder laid out as the demo command
// lays it out, the demo entry pressing the server list's buttons once the
// windows exist, and the demo server on loopback. The first run registers the
// demo race and ends logged in, the model holding the whole galaxy, the map
// drawn around the home planet and the clock running; a second run on the same
// folder logs in and resumes from its database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/core/worldhost.h"
#include "client/session/fixture.h"
#include "e2e/galaxyobjects.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/backbuffer.h"
#include "client/ui/main/main.h"
#include "client/ui/main/statuspanels.h"
#include "orvane/winmain.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::DemoEntry;
using TestSupport::DemoGalaxy;
using TestSupport::DemoServer;
using TestSupport::WriteFileBytes;

constexpr char kServerName[] = "Demo galaxy";

int Brightness(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}); }

// Whether something stands out at p: the brightest pixel within 2 px of it is
// clearly brighter than the middle of the ring 6 to 8 px around it (the local
// background, be it space or a scanner range).
bool StandsOut(const QImage& map, QPoint p) {
  if (!map.rect().adjusted(8, 8, -8, -8).contains(p)) return false;
  int bright = 0;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) bright = std::max(bright, Brightness(map.pixel(p.x() + x, p.y() + y)));
  std::vector<int> ring;
  for (int y = -8; y <= 8; ++y)
    for (int x = -8; x <= 8; ++x) {
      const int d = std::max(std::abs(x), std::abs(y));
      if (d >= 6) ring.push_back(Brightness(map.pixel(p.x() + x, p.y() + y)));
    }
  std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
  return bright >= ring[ring.size() / 2] + 48;
}

// The share of the points inside the map at which something stands out; -1
// when none is inside.
double ShareStandingOut(const QImage& map, const std::vector<QPoint>& points, QPoint shift = {}) {
  int inside = 0, out = 0;
  for (const QPoint& p : points) {
    if (!map.rect().adjusted(8, 8, -8, -8).contains(p) || !map.rect().adjusted(8, 8, -8, -8).contains(p + shift))
      continue;
    ++inside;
    out += StandsOut(map, p + shift) ? 1 : 0;
  }
  return inside == 0 ? -1.0 : double(out) / inside;
}

class DemoEntryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    DemoServer::Options options;
    options.galaxy = {5, 300};
    options.tickMs = 100;
    options.moveEvery = 0;
    server = std::make_unique<DemoServer>(options);
    ASSERT_TRUE(server->Listening());
    thread = std::thread([this] { server->Run(); });

    // The program folder as the demo command lays it out: the shipped texts
    // and pictures, English chosen, the server list naming the demo server and
    // the demo race.
    const std::string source = ORVANE_SOURCE_DIR;
    folder = temp.Path();
    fs::create_directories(folder + "/TEXT/ENG");
    fs::create_directories(folder + "/DATA");
    for (const auto& file : fs::directory_iterator(source + "/data/TEXT/ENG"))
      fs::copy_file(file.path(), folder + "/TEXT/ENG/" + file.path().filename().string());
    fs::copy_file(source + "/data/TEXT/PLANET.TXT", folder + "/TEXT/PLANET.TXT");
    WriteFileBytes(folder + "/TEXT/LANGUAGE.INI",
                   "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=0\n");
    fs::copy(std::string(ORVANE_PROGRAM_DIR) + "/IMAGES", folder + "/IMAGES");
    WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n");
    WriteFileBytes(folder + "/DATA/SERVERS.INI",
                   "[Head]\nServers=1\nCurrent=0\n\n[Server0]\nSvrName=" + std::string(kServerName) +
                       "\nAddress=" + server->Address() + "\nProxyFlags=3\n");
    fs::copy_file(source + "/tests/support/demo/RACE1.DRC", folder + "/DATA/RACE1.DRC");
    SetProgramFolder(folder.c_str());
    for (auto& label : lblCommonF) label = "";  // as in a fresh process
    protect = ProtectSecretHook;
    unprotect = UnprotectSecretHook;
    ProtectSecretHook = SessionTest::FakeProtect;
    UnprotectSecretHook = SessionTest::FakeUnprotect;
  }

  void TearDown() override {
    SetProgramFolder("");
    ProtectSecretHook = protect;
    UnprotectSecretHook = unprotect;
    server->Stop();
    thread.join();
  }

  // How many objects of the galaxy the world does not hold.
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }

  // What one run of the client ends with.
  struct TRun {
    int result = -2;
    std::vector<std::string> pressed;
    DemoEntry::Outcome outcome = DemoEntry::Outcome::Failed;
    bool done = false;
    std::string status;
    // Modal windows that came up (none should: no click is needed).
    std::vector<std::string> modals;
    bool serverListShown = false;
    // The run was ended by this test closing the main window (not by itself).
    bool closedByTest = false;
    // The game dates the status bar showed once the galaxy was all there.
    std::set<std::string> dates;
    bool ready = false;
    QImage map;
    std::vector<QPoint> planets;  // where the galaxy's planets are on the map
    QPoint centre;
    QPoint home;  // the own planet nearest to the centre
  };

  // Runs the client's program start with the demo entry until the game is
  // entered and the clock has moved on a few times, or 45 s have passed.
  TRun RunClient() {
    TRun run;
    Game::TStartupHooks hooks;
    hooks.applicationCreated = [&run] {
      auto* timer = new QTimer(qApp);
      QObject::connect(timer, &QTimer::timeout, [&run] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        run.modals.push_back(modal->metaObject()->className() +
                             (box != nullptr ? ": " + box->text().toStdString() : std::string()));
        modal->close();
      });
      timer->start(20);
    };
    hooks.running = [this, &run] {
      auto* entry = new DemoEntry(kServerName, qApp);
      entry->onDone = [&run, entry](DemoEntry::Outcome outcome, const std::string& status) {
        run.done = true;
        run.outcome = outcome;
        run.status = status;
        run.pressed = entry->Pressed();
      };
      entry->Start();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
      auto* watch = new QTimer(qApp);
      QObject::connect(watch, &QTimer::timeout, [this, &run, watch, deadline] {
        if (FServers != nullptr && FServers->isVisible()) run.serverListShown = true;
        const bool failed = run.done && run.outcome != DemoEntry::Outcome::LoggedIn;
        if (!failed && std::chrono::steady_clock::now() < deadline && !Observe(run)) return;
        watch->stop();
        run.closedByTest = true;
        FMain->close();
      });
      watch->start(50);
    };
    static char name[] = "orvane_demo_launcher";
    static char* argv[] = {name, nullptr};
    run.result = Game::WinMain(1, argv, &hooks);
    return run;
  }

  // Looks at the running client; true once it has seen enough: logged in, the
  // whole galaxy held, the map drawn and three different dates on the clock.
  bool Observe(TRun& run) {
    if (!run.done || GServer == nullptr || !GServer->IsLoggedIn()) return false;
    if (!(UniverseState & usLoaded) || Missing() != 0 || BackBuffer == nullptr || BackBuffer->IntroMode) return false;
    run.dates.insert(FMain->ScannerStatus->PanelText(5).toStdString());
    if (run.dates.size() < 3) return false;
    run.ready = true;
    run.map = FMain->Scanner->grab().toImage();
    for (const auto& p : server->Galaxy().Planets()) run.planets.push_back(FMain->UniverseToScreen({p.x, p.y}));
    run.centre = QPoint(BackBuffer->Bitmap().width() / 2, BackBuffer->Bitmap().height() / 2);
    // The nearest own planet to the centre (the map opens on the home planet).
    int nearest = INT32_MAX;
    for (const auto& p : server->Galaxy().Planets()) {
      const QPoint at = FMain->UniverseToScreen({p.x, p.y});
      if (p.state == DemoGalaxy::Own && (at - run.centre).manhattanLength() < nearest) {
        nearest = (at - run.centre).manhattanLength();
        run.home = at;
      }
    }
    return true;
  }

  // The map shows the galaxy around an own planet: something stands out at
  // every planet in view, far less often at points beside them (where only
  // scanner ranges, course lines and names may be).
  static void ExpectTheGalaxyDrawn(const TRun& run) {
    EXPECT_LE((run.home - run.centre).manhattanLength(), 4) << run.home.x() << "," << run.home.y();
    int inView = 0;
    for (const QPoint& p : run.planets) inView += run.map.rect().adjusted(8, 8, -8, -8).contains(p) ? 1 : 0;
    ASSERT_GE(inView, 8);
    EXPECT_GE(ShareStandingOut(run.map, run.planets), 0.9);
    double beside = 0;
    int shifts = 0;
    for (QPoint shift : {QPoint(31, -13), QPoint(-27, -21), QPoint(14, -33), QPoint(40, 40), QPoint(-40, -40),
                         QPoint(0, -30), QPoint(45, 0), QPoint(-45, 0), QPoint(30, 45), QPoint(-30, 45)}) {
      const double share = ShareStandingOut(run.map, run.planets, shift);
      if (share < 0) continue;
      beside += share;
      ++shifts;
    }
    ASSERT_GT(shifts, 0);
    EXPECT_LE(beside / shifts, 0.6);
  }

  TestSupport::TempDir temp;
  std::string folder;
  std::unique_ptr<DemoServer> server;
  std::thread thread;
  TProtectSecret protect = nullptr;
  TUnprotectSecret unprotect = nullptr;
};

TEST_F(DemoEntryRun, FirstRunRegistersTheDemoRaceAndALaterRunLogsIn) {
  const TRun first = RunClient();
  EXPECT_EQ(first.result, 0);
  ASSERT_TRUE(first.done);
  EXPECT_EQ(first.outcome, DemoEntry::Outcome::LoggedIn) << first.status;
  EXPECT_EQ(first.pressed, std::vector<std::string>{"Register"});
  EXPECT_TRUE(first.modals.empty()) << first.modals.front();
  EXPECT_FALSE(first.serverListShown);
  ASSERT_TRUE(first.ready) << Missing() << " objects missing";
  // The demo race of the program folder was registered, and the whole galaxy sent.
  EXPECT_EQ(std::string(server->RaceOf("PIONEER").RaceName), "Demo Pioneers");
  EXPECT_EQ(server->Logins(), 1u);
  EXPECT_TRUE(server->LastLoginWasFull());
  ExpectTheGalaxyDrawn(first);

  // The next run finds the game of the first in its folder, shows it, and
  // logs in: the server sends only the clock.
  const TRun second = RunClient();
  EXPECT_EQ(second.result, 0);
  ASSERT_TRUE(second.done);
  EXPECT_EQ(second.outcome, DemoEntry::Outcome::LoggedIn) << second.status;
  EXPECT_EQ(second.pressed, std::vector<std::string>{"Login"});
  EXPECT_TRUE(second.modals.empty()) << second.modals.front();
  EXPECT_FALSE(second.serverListShown);
  ASSERT_TRUE(second.ready) << Missing() << " objects missing";
  EXPECT_EQ(server->Logins(), 2u);
  EXPECT_FALSE(server->LastLoginWasFull());
  ExpectTheGalaxyDrawn(second);
}

// A picture of the game's catalogue is missing from the program folder: the
// start reports it when the saved game is opened and ends with -1, and the
// game's files are left byte for byte as they were.
TEST_F(DemoEntryRun, AMissingPictureEndsTheProgramAndLeavesTheGameFilesAlone) {
  const TRun first = RunClient();
  ASSERT_EQ(first.result, 0);
  ASSERT_TRUE(first.ready) << Missing() << " objects missing";
  const std::string picture = folder + "/IMAGES/TECH05.JPG";
  ASSERT_TRUE(fs::remove(picture));
  // Every file of the server's folder but the server list itself.
  auto gameFiles = [this] {
    std::map<std::string, std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(folder + "/DATA"))
      if (f.is_regular_file() && f.path().filename() != "SERVERS.INI")
        files[f.path().string()] = TestSupport::ReadFileBytes(f.path().string());
    return files;
  };
  const auto before = gameFiles();
  bool hasDatabase = false;
  for (const auto& [path, bytes] : before) hasDatabase |= fs::path(path).filename() == "ORVANE.DAT";
  ASSERT_TRUE(hasDatabase);

  const TRun second = RunClient();
  EXPECT_EQ(second.result, -1);
  EXPECT_FALSE(second.closedByTest);  // it ended by itself
  EXPECT_FALSE(second.ready);
  bool reported = false;
  for (const std::string& modal : second.modals)
    reported |= modal.find("Could not load resource: " + picture) != std::string::npos;
  EXPECT_TRUE(reported) << (second.modals.empty() ? "no box" : second.modals.front());
  EXPECT_EQ(second.modals.size(), 1u);
  const auto after = gameFiles();
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [path, bytes] : before) {
    const auto found = after.find(path);
    ASSERT_NE(found, after.end()) << path;
    EXPECT_TRUE(found->second == bytes) << path;
  }
}

}  // namespace
