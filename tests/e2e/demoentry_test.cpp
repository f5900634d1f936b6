// The demo command's way into its game, end to end and with no click: the
// client's own program start on a program folder laid out as the demo command
// lays it out, the demo entry pressing the server list's buttons once the
// windows exist, and the demo server on loopback. The first run registers the
// demo race and ends logged in, the model holding the whole galaxy, the map
// drawn around the home planet and the clock running; a second run on the same
// folder logs in and resumes from its database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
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
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/aboutdata.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/map/backbuffer.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ui/updown.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFParams* ParamsWindow() { return TestSupport::ProgramWindow<TFParams>(); }
TFAbout* AboutBox() { return TestSupport::ProgramWindow<TFAbout>(); }

using TestSupport::Bytes;
using TestSupport::DemoEntry;
using TestSupport::DemoGalaxy;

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

// What the event and mail store of the demo game holds on disk: every event
// (template number and text) and every received mail (sender, receiver, text).
struct TStoredMail {
  std::vector<std::pair<uint16_t, std::string>> events;
  std::vector<std::string> mail;
  uint32_t indexCount = 0;
};
TStoredMail ReadMailStore(const std::string& folder) {
  TStoredMail out;
  for (const auto& entry : fs::directory_iterator(folder + "/DATA")) {
    const std::string game = entry.path().string();
    if (!entry.is_directory() || !fs::exists(game + "/RMAIL.DAT")) continue;
    const std::string log = TestSupport::ReadFileBytes(game + "/RMAIL.DAT");
    TByteReader in(log.data(), log.size());
    uint32_t count = 0;
    in.Skip(5);
    in.U32(count);
    for (uint32_t n = 0; n < count && in.Ok(); ++n) {
      uint16_t type = 0, length = 0;
      in.Skip(5);
      in.U16(type);
      in.Skip(33);
      in.U16(length);
      std::string text(length, '\0');
      in.Bytes(text.data(), length);
      if (in.Ok()) out.events.emplace_back(type, text.c_str());
    }
    const std::string index = TestSupport::ReadFileBytes(game + "/RMAIL.IDX");
    if (index.size() >= 8) out.indexCount = GetLE32(reinterpret_cast<const uint8_t*>(index.data()) + 4);
    const std::string mail = TestSupport::ReadFileBytes(game + "/UMAIL.DAT");
    TByteReader m(mail.data(), mail.size());
    m.U32(count);
    for (uint32_t n = 0; n < count && m.Ok(); ++n) {
      uint8_t read = 0, sender = 0, receiver = 0;
      char text[500] = {};
      m.U8(read);
      m.Skip(4);
      m.U8(sender);
      m.U8(receiver);
      m.Bytes(text, sizeof text);
      text[sizeof text - 1] = 0;
      if (m.Ok()) out.mail.push_back(std::to_string(sender) + ">" + std::to_string(receiver) + " " + text);
    }
  }
  return out;
}

// The demo galaxy's mail and the events of its shared map and debt support.
void ExpectTheDemoMailStored(const TStoredMail& stored) {
  EXPECT_EQ(stored.mail,
            (std::vector<std::string>{"2>1 Greetings, neighbour. Our fleets will not cross your border.",
                                      "3>254 The Keshari seek trade with every race.", "4>1 Your worlds will burn."}));
  std::set<uint16_t> types;
  for (const auto& [type, text] : stored.events) {
    types.insert(type);
    EXPECT_FALSE(text.empty()) << type;
  }
  EXPECT_TRUE(types.count(110)) << stored.events.size() << " events";
  EXPECT_TRUE(types.count(115)) << stored.events.size() << " events";
  EXPECT_EQ(stored.indexCount, stored.events.size());
}

class DemoEntryRun : public TestSupport::DemoProgramTest {
 protected:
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
        if (Session().FServers != nullptr && Session().FServers->isVisible()) run.serverListShown = true;
        const bool failed = run.done && run.outcome != DemoEntry::Outcome::LoggedIn;
        if (!failed && std::chrono::steady_clock::now() < deadline && !Observe(run)) return;
        watch->stop();
        run.closedByTest = true;
        MainWindow()->close();
      });
      watch->start(50);
    };
    run.result = RunProgram(hooks);
    return run;
  }

  // Looks at the running client; true once it has seen enough: logged in, the
  // whole galaxy held, the map drawn and three different dates on the clock.
  bool Observe(TRun& run) {
    if (!run.done || Session().GServer == nullptr || !Session().GServer->IsLoggedIn()) return false;
    if (!(Server().UniverseState & usLoaded) || Missing() != 0 || MapState().BackBuffer == nullptr ||
        MapState().BackBuffer->IntroMode)
      return false;
    run.dates.insert(MainWindow()->ScannerStatus->PanelText(5).toStdString());
    if (run.dates.size() < 3) return false;
    run.ready = true;
    run.map = MainWindow()->Scanner->grab().toImage();
    for (const auto& p : server->Galaxy().Planets())
      run.planets.push_back(MainWindow()->MapMouse().UniverseToScreen({p.x, p.y}));
    run.centre = QPoint(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2);
    // The nearest own planet to the centre (the map opens on the home planet).
    int nearest = INT32_MAX;
    for (const auto& p : server->Galaxy().Planets()) {
      const QPoint at = MainWindow()->MapMouse().UniverseToScreen({p.x, p.y});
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
  // The galaxy's events and mail were stored as they came.
  const TStoredMail afterFirst = ReadMailStore(folder);
  ExpectTheDemoMailStored(afterFirst);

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
  // The store opened again on the same files: nothing was lost, not even the
  // mail stamped one tick ahead of the clock.
  const TStoredMail afterSecond = ReadMailStore(folder);
  ExpectTheDemoMailStored(afterSecond);
  EXPECT_EQ(afterSecond.events, afterFirst.events);
}

// The settings dialog and the about box as a player reaches them: from their
// menu items in the running client, logged in at the demo server.
TEST_F(DemoEntryRun, SettingsSendTheUpdateDataToTheServerAndTheAboutBoxShowsItsPages) {
  struct {
    int step = 0;
    bool tabShown = false, saveEnabled = false, echoed = false, closedAfterSave = false;
    std::string version, netBlocks, aboutTitle;
    int creditPixels = 0;
    QImage before;  // the developers page's picture without the credits
    int ticks = 0;
  } seen;
  const Bytes expected = {1, 16, 0, 11, 20, 0};
  auto received = [this, &expected] {
    for (const Bytes& b : server->Received())
      if (b == expected) return true;
    return false;
  };
  TWatch run;
  run.limit = std::chrono::seconds(60);
  run.plays = [](QWidget* modal) { return modal == ParamsWindow() || modal == AboutBox(); };
  run.closeWindows = [] {
    if (ParamsWindow()->isVisible()) ParamsWindow()->done(QDialog::Rejected);
    if (AboutBox() != nullptr) AboutBox()->done(QDialog::Rejected);
  };
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:  // logged in, the galaxy held, commands may go
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            Missing() != 0 || !ClientIsLive())
          return;
        seen.step = 1;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainCommandChgPrm")->trigger(); });
        return;
      case 1: {  // the dialog is up: the update-data tab, one more year for old planet reports
        if (!ParamsWindow()->isVisible()) return;
        seen.tabShown = ParamsWindow()->ParamsTabs->isTabVisible(ptUpdData);
        ParamsWindow()->ParamsTabs->setCurrentIndex(ptUpdData);
        ParamsWindow()->updateUpDowns[1]->Click(1);  // udPeriodOldPI
        seen.saveEnabled = ParamsWindow()->bnSave[ptUpdData]->isEnabled();
        ParamsWindow()->bnSave[ptUpdData]->click();
        seen.step = 2;
        return;
      }
      case 2:  // the server has the command and its echo has reached the own player
        if (!received() || PlayerState().SelfPlayer == nullptr || PlayerState().SelfPlayer->PeriodOldPI != 11) return;
        seen.echoed = true;
        seen.closedAfterSave = !ParamsWindow()->bnSave[ptUpdData]->isEnabled();
        ParamsWindow()->done(QDialog::Rejected);
        seen.step = 3;
        return;
      case 3:
        if (ParamsWindow()->isVisible()) return;
        seen.step = 4;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainHelpAbout")->trigger(); });
        return;
      case 4:
        if (AboutBox() == nullptr || !AboutBox()->isVisible()) return;
        seen.aboutTitle = AboutBox()->windowTitle().toStdString();
        seen.version = AboutBox()->vVersion->text().toStdString();
        AboutBox()->AboutTabs->setCurrentIndex(1);
        seen.netBlocks = AboutBox()->findChild<QLabel*>("vNetCur0")->text().toStdString();
        AboutBox()->AboutTabs->setCurrentIndex(2);
        seen.before = AboutBox()->DevelopersBackground;
        seen.step = 5;
        return;
      case 5: {  // the developers scroll in by themselves
        if (++seen.ticks < 20) return;
        const QImage frame = AboutBox()->imgTab3->pixmap().toImage().convertToFormat(seen.before.format());
        for (int y = 0; y < frame.height(); ++y)
          for (int x = 0; x < frame.width(); ++x) seen.creditPixels += frame.pixel(x, y) != seen.before.pixel(x, y);
        seen.step = 6;
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 6);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_TRUE(seen.tabShown);
  EXPECT_TRUE(seen.saveEnabled);
  EXPECT_TRUE(seen.echoed);
  EXPECT_TRUE(seen.closedAfterSave);
  EXPECT_TRUE(received());
  EXPECT_EQ(seen.aboutTitle, "About Orvane");
  EXPECT_EQ(seen.version, PackageVersionText());  // the package's, from the build
  EXPECT_FALSE(seen.netBlocks.empty());
  EXPECT_NE(seen.netBlocks, "0");
  EXPECT_GT(seen.creditPixels, 100);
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
