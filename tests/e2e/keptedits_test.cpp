// What the player makes is on disk when it is made, and every orderly end of
// the program runs the close of Game / Exit: the real program against the
// demo server, in a child process the test kills or signals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/mail/usermail.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/mapview.h"
#include "client/ui/main/map/scannerview.h"
#include "client/ui/main/panels/memo.h"
#include "e2e/demoprogram.h"
#include "e2e/playerinput.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::ChildRun;
using TestSupport::DemoGalaxy;

constexpr char kNote[] = "Meet the tanker here";

bool InGame() {
  return GServer != nullptr && GServer->IsLoggedIn() && TUniverse::CanSendCommands() && (UniverseState & usLoaded) &&
         MailStore != nullptr && Universe != nullptr && ObjectDatabase != nullptr;
}

// The first own object of the type the client holds.
TListObject* OwnObject(uint8_t type) {
  TListObject* found = nullptr;
  TestSupport::EachWorldObject([&found, type](TListObject* o) {
    if (found == nullptr && o->Type() == type && o->Object.IdOwner == DemoGalaxy::SelfNumber) found = o;
  });
  return found;
}

std::string KeyText(const TObject* object) {
  const TObjectKey key = MakeObjectKey(object);
  return std::to_string(key.Word) + " " + std::to_string(key.IdName);
}

TListObject* ObjectOf(const std::string& text) {
  std::istringstream in(text);
  TObjectKey key;
  in >> key.Word >> key.IdName;
  return ObjectDatabase != nullptr ? ObjectDatabase->FindObject(key) : nullptr;
}

class KeptEdits : public TestSupport::DemoProgramTest {
 protected:
  void SetUp() override {
    DemoProgramTest::SetUp();
    // Never saved by the clock: only what keeps an edit, or the close, saves.
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI",
                                "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\nAutoSave=0\n");
  }

  std::string GameFolder() const {
    for (const auto& entry : fs::directory_iterator(folder + "/DATA"))
      if (entry.is_directory() && fs::exists(entry.path() / "PLAYER.INI")) return entry.path().string();
    return "";
  }

  // Waits for a line of the child that starts with word; the rest of it.
  static std::string Expect(ChildRun& child, const std::string& word) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::string line;
    while (std::chrono::steady_clock::now() < limit) {
      if (child.NextLine(line, 50)) {
        if (line.rfind(word, 0) == 0) return line.substr(word.size());
      } else if (child.Ended()) {
        break;
      }
    }
    return "<no " + word + ">";
  }
};

TEST_F(KeptEdits, ANoteTheSelectionABookmarkAndTheWindowsPlaceSurviveAKillRightAfter) {
  std::string edited;
  {
    ChildRun child(
        [] {
          TWatch watch;
          int step = 0;
          std::string keys;
          watch.plays = [](QWidget* w) {
            auto* memo = dynamic_cast<TFMemo*>(w);
            if (memo == nullptr) return false;
            memo->eMemo->setPlainText(kNote);
            memo->bnOkClick();
            return true;
          };
          watch.step = [&](const std::function<void()>&) {
            if (!InGame()) return;
            TListObject* fleet =
                keys.empty() ? OwnObject(otFleet) : ObjectOf(keys.substr(0, keys.find(' ', keys.find(' ') + 1)));
            if (step == 0) {
              TListObject* planet = OwnObject(otPlanet);
              if (fleet == nullptr || planet == nullptr) return;
              step = 1;
              keys = KeyText(fleet) + " " + KeyText(planet);
              // The note, through the summary header's memo button (its
              // dialog's loop runs these steps on).
              FMain->FocusMapObject(fleet, false);
              QTimer::singleShot(0, FMain, [] { FMain->bnCmdMemo->click(); });
            } else if (step == 1 && fleet != nullptr && std::string(fleet->Memo.c_str()) == kNote &&
                       QApplication::activeModalWidget() == nullptr) {
              step = 2;
              FMain->SelectOwnObject(ObjectOf(keys.substr(keys.find(' ', keys.find(' ') + 1) + 1)), false);
              // Shift+1 keeps the view as the first bookmark.
              QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::ShiftModifier);
              QApplication::sendEvent(FMain->Scanner, &key);
              FMain->showNormal();
              FMain->move(40, 50);
              FMain->resize(1010, 710);
            } else if (step == 2 && MainFormPlacement.Width == 1010 && MainFormPlacement.IsMaximized == 0) {
              step = 3;
              ChildRun::Say("edited " + keys + " " + std::to_string(ViewBookmarks[0].ZoomIndex));
            }
          };
          return RunWatched(watch);
        },
        ServerStandingStill());
    ASSERT_TRUE(child.Started());
    edited = Expect(child, "edited ");
    ASSERT_NE(edited.rfind("<no", 0), 0u) << edited;
    child.Kill();
    child.Wait();
  }
  std::istringstream words(edited);
  std::string fleetWord, fleetId, planetWord, planetId, zoom;
  words >> fleetWord >> fleetId >> planetWord >> planetId >> zoom;
  EXPECT_NE(zoom, "-1");
  const std::string fleetKey = fleetWord + " " + fleetId, planetKey = planetWord + " " + planetId;
  // The next start, in the game again: everything as it was made.
  ChildRun child(
      [fleetKey, planetKey] {
        TWatch watch;
        watch.step = [&](const std::function<void()>& finish) {
          if (!InGame()) return;
          TListObject* fleet = ObjectOf(fleetKey);
          TListObject* planet = ObjectOf(planetKey);
          if (fleet == nullptr || planet == nullptr) return;
          std::ostringstream seen;
          seen << "seen memo=" << fleet->Memo.c_str() << "|selected=" << (SelectedObject == planet ? "planet" : "other")
               << "|bookmark=" << ViewBookmarks[0].ZoomIndex << "|size=" << FMain->width() << "x" << FMain->height()
               << "|maximised=" << (FMain->isMaximized() ? 1 : 0);
          ChildRun::Say(seen.str());
          finish();
        };
        return RunWatched(watch);
      },
      ServerStandingStill());
  ASSERT_TRUE(child.Started());
  const std::string seen = Expect(child, "seen ");
  EXPECT_NE(seen.find(std::string("memo=") + kNote + "|"), std::string::npos) << seen;
  EXPECT_NE(seen.find("|selected=planet|"), std::string::npos) << seen;
  EXPECT_NE(seen.find("|bookmark=" + zoom + "|"), std::string::npos) << seen;
  EXPECT_NE(seen.find("|size=1010x710|maximised=0"), std::string::npos) << seen;
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(KeptEdits, TerminateHangUpAndInterruptEndTheProgramAsGameExitDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    ChildRun child(
        [] {
          TWatch watch;
          bool said = false;
          watch.step = [&](const std::function<void()>&) {
            // Some of the server's messages have come since the game's last
            // save: only a close saves them into the database.
            if (said || !InGame() || (UniverseState & usDatabaseClean)) return;
            said = true;
            ChildRun::Say("ready");
          };
          return RunWatched(watch);
        },
        ServerStandingStill());
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(Expect(child, "ready"), "");
    const std::string game = GameFolder();
    ASSERT_FALSE(game.empty());
    const auto before = fs::last_write_time(game + "/" + kDatabaseFile);
    ::kill(child.Pid(), signal);
    // The program's own end, as after Game / Exit: the game saved.
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_GT(fs::last_write_time(game + "/" + kDatabaseFile), before);
  }
}

// An X server of the test's own, with no window manager; none when Xvfb is
// not installed.
class OwnDisplay {
 public:
  OwnDisplay() {
    for (int n = 140; n < 180 && m_Pid <= 0; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const std::string name = ":" + std::to_string(n);
      m_Pid = ::fork();
      if (m_Pid == 0) {
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
      }
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (m_Pid > 0 && !fs::exists(socket)) {
        int status = 0;
        if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid || std::chrono::steady_clock::now() > limit) {
          m_Pid = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (m_Pid > 0) m_Name = name;
    }
  }
  ~OwnDisplay() { Kill(); }
  bool Running() const { return m_Pid > 0; }
  const std::string& Name() const { return m_Name; }
  void Kill() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

 private:
  pid_t m_Pid = -1;
  std::string m_Name;
};

// The exit code the child's last exit handler ends it with: the program's
// own handlers have run by then.
constexpr int kExitHandlersRan = 77;
void EndAfterTheExitHandlers() { ::_exit(kExitHandlersRan); }

// Without a window manager nothing maximises the window: it opens on the
// screen's free area rather than at its smallest size. When the X server
// goes, Qt ends the process with exit(1): the game is saved on the way out.
TEST_F(KeptEdits, WithoutAWindowManagerTheWindowFillsTheScreenAndALostDisplaySavesTheGame) {
  // Qt's xcb platform loads libxkbcommon-x11, which reads a string past its
  // end: the address sanitizer's strict string checks end the child there.
  const char* asan = std::getenv("ASAN_OPTIONS");
  if (asan != nullptr && std::string(asan).find("strict_string_checks=1") != std::string::npos)
    GTEST_SKIP() << "libxkbcommon-x11 under strict_string_checks";
  OwnDisplay display;
  if (!display.Running()) GTEST_SKIP() << "no Xvfb";
  const std::string name = display.Name();
  ChildRun child(
      [name] {
        ::setenv("DISPLAY", name.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Runs after the program's own exit handlers (registered later), and
        // ends the child before the leak check of the sanitizer's.
        std::atexit(EndAfterTheExitHandlers);
        TWatch watch;
        bool said = false;
        watch.step = [&](const std::function<void()>&) {
          if (said || !InGame() || (UniverseState & usDatabaseClean)) return;
          said = true;
          ChildRun::Say("ready " + std::to_string(FMain->width()) + "x" + std::to_string(FMain->height()));
        };
        return RunWatched(watch);
      },
      ServerStandingStill());
  ASSERT_TRUE(child.Started());
  const std::string size = Expect(child, "ready ");
  ASSERT_NE(size.rfind("<no", 0), 0u) << size;
  const size_t x = size.find('x');
  EXPECT_GE(std::stoi(size.substr(0, x)), 1200) << size;
  EXPECT_GE(std::stoi(size.substr(x + 1)), 700) << size;
  const std::string game = GameFolder();
  ASSERT_FALSE(game.empty());
  const auto before = fs::last_write_time(game + "/" + kDatabaseFile);
  display.Kill();
  EXPECT_EQ(child.Wait(), kExitHandlersRan);
  EXPECT_GT(fs::last_write_time(game + "/" + kDatabaseFile), before);
}

}  // namespace
