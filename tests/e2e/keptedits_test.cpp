// What the player makes is on disk when it is made, and every orderly end of
// the program runs the close of Game / Exit: the real program against the
// demo server, in a child process the test kills or signals.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/tasktemplate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/tablemodels/cellvalue.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/markertype.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/commands/fleet/orename.h"
#include "client/ui/commands/tasks/tasktemplates.h"
#include "client/ui/commands/tasks/tsktempl.h"
#include "client/ui/dialogs/production/pqtempl.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/production/pqueuedata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/mapview.h"
#include "client/ui/main/map/scannerview.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/tablegrid.h"
#include "e2e/demoprogram.h"
#include "e2e/playerinput.h"
#include "support/childrun.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFPlayerRel* RelationsWindow() { return TestSupport::ProgramWindow<TFPlayerRel>(); }
TFProductQueue* QueueEditor() { return TestSupport::ProgramWindow<TFProductQueue>(); }

using TestSupport::ChildRun;
using TestSupport::DemoGalaxy;

constexpr char kNote[] = "Meet the tanker here";
constexpr char kFleetName[] = "Tanker Two";
constexpr char kTaskTemplate[] = "Fuel run";
constexpr char kMarkerText[] = "Rendezvous";
// A slot of the templates the client alone keeps (the server's are 0 .. 5).
constexpr int kLocalSlot = 6;
// The colour chosen for another race (0x00BBGGRR).
constexpr uint32_t kColour = 0x563412;
constexpr int kBookmarkZoom = 8;

bool InGame() {
  return Session().GServer != nullptr && Session().GServer->IsLoggedIn() && TUniverse::CanSendCommands() &&
         (Server().UniverseState & usLoaded) && Mail().MailStore != nullptr && Session().Universe != nullptr &&
         Game::World().ObjectDatabase != nullptr;
}

TMarker* MarkerWithText(const char* text) {
  TMarker* found = nullptr;
  TestSupport::EachWorldObject([&found, text](TListObject* o) {
    auto* m = o->Type() == otMarker ? static_cast<TMarker*>(o) : nullptr;
    if (found == nullptr && m != nullptr && m->Shape != nullptr && std::string(m->Shape->Text.c_str()) == text)
      found = m;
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
  return Game::World().ObjectDatabase != nullptr ? Game::World().ObjectDatabase->FindObject(key) : nullptr;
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
  // Every other line goes to other.
  static std::string Expect(ChildRun& child, const std::string& word,
                            const std::function<void(const std::string&)>& other = {}) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    std::string line;
    while (std::chrono::steady_clock::now() < limit) {
      if (child.NextLine(line, 50)) {
        if (line.rfind(word, 0) == 0) return line.substr(word.size());
        if (other) other(line);
      } else if (child.Ended()) {
        break;
      }
    }
    return "<no " + word + ">";
  }
};

// One edit of each kind the server cannot send back, made through the windows
// as a player makes it: what a stage does once it may begin, and when the
// edit is made.
struct TEditStage {
  const char* kind;
  std::function<bool()> ready;
  std::function<void()> act;
  std::function<bool()> done;
};

// What the first run made, for the checks of the second.
struct TMadeEdits {
  std::string fleet, planet;  // object keys
  int player = -1;            // the race whose colour was chosen
};

TEST_F(KeptEdits, EveryEditOfThePlayersSurvivesAKillRightAfter) {
  std::string edited;
  {
    ChildRun child(
        [] {
          TWatch watch;
          watch.limit = std::chrono::seconds(120);
          TMadeEdits made;
          TListObject* fleet = nullptr;
          TListObject* planet = nullptr;
          TestSupport::PagePlayer page{};
          bool templateAsked = false, queueAsked = false, colourAsked = false;
          watch.plays = [&](QWidget* w) {
            if (auto* memo = dynamic_cast<TFMemo*>(w)) {
              memo->eMemo->setPlainText(kNote);
              memo->bnOkClick();
            } else if (auto* rename = dynamic_cast<TFRename*>(w)) {
              rename->eName->setText(kFleetName);
              rename->bnOK->click();
            } else if (auto* tasks = dynamic_cast<TFTaskTempl*>(w)) {
              // A local slot takes the route's transport task; its name is asked.
              if (TaskTemplateSlot(*PlayerState().SelfPlayer, kLocalSlot)) tasks->close();
              else if (!std::exchange(templateAsked, true))
                QTimer::singleShot(0, tasks, [tasks] {
                  tasks->rbT[kLocalSlot]->click();
                  tasks->bnImport->click();
                });
            } else if (auto* name = qobject_cast<QInputDialog*>(w)) {
              name->setTextValue(kTaskTemplate);
              name->accept();
            } else if (w == QueueEditor()) {
              if (PlayerState().SelfPlayer->Templates[kLocalSlot] != nullptr) {
                w->close();
              } else if (!std::exchange(queueAsked, true)) {
                // A mine built automatically into the queue: a template keeps
                // the automatic items.
                for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it) {
                  const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
                  if (NodeList(data) != 1 || NodeIndex(data) == 255) continue;
                  QueueEditor()->trTech->setCurrentItem(*it);
                  QueueEditor()->bnAddClick(0);
                  break;
                }
                QTimer::singleShot(0, w, [] { QueueEditor()->bnTemplate->click(); });
              }
            } else if (auto* queue = dynamic_cast<TFPQTemplate*>(w)) {
              // A local slot takes the planet's queue.
              if (PlayerState().SelfPlayer->Templates[kLocalSlot] != nullptr) queue->close();
              else
                QTimer::singleShot(0, queue, [queue] {
                  queue->rbT[kLocalSlot]->click();
                  queue->bnImport->click();
                });
            } else if (w == RelationsWindow()) {
              if (made.player >= 0 &&
                  PlayerState().Players->Player(static_cast<uint8_t>(made.player))->Colour == kColour) {
                w->close();
              } else if (!colourAsked && RelationsWindow()->Table() != nullptr &&
                         RelationsWindow()->Table()->Count() > 0) {
                colourAsked = true;
                RelationsWindow()->grPlayers->SelectRow(0);
                const auto* number = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(4, 0));
                if (number != nullptr) made.player = static_cast<int>(number->Value);
                QTimer::singleShot(0, w, [] { RelationsWindow()->bnColor->click(); });
              }
            } else if (auto* colour = qobject_cast<QColorDialog*>(w)) {
              colour->setCurrentColor(QColor(kColour & 0xFF, (kColour >> 8) & 0xFF, (kColour >> 16) & 0xFF));
              colour->accept();
            } else {
              return false;
            }
            return true;
          };
          const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
          const auto always = [] { return true; };
          const auto later = [](std::function<void()> act) { QTimer::singleShot(0, MainWindow(), std::move(act)); };
          const std::vector<TEditStage> stages = {
              // The window's place first: it is written a moment after the
              // last move, and the other edits take longer than that.
              {"window", always,
               [] {
                 MainWindow()->showNormal();
                 MainWindow()->move(40, 50);
                 MainWindow()->resize(1010, 710);
               },
               [] {
                 return MainWindow()->width() == 1010 && MainWindow()->height() == 710 && !MainWindow()->isMaximized();
               }},
              {"memo", always,
               [&] {
                 MainWindow()->FocusMapObject(fleet, false);
                 later([] { MainWindow()->bnCmdMemo->click(); });
               },
               [&] { return std::string(fleet->Memo.c_str()) == kNote && noModal(); }},
              {"fleet name", always,
               [&] {
                 MainWindow()->SelectOwnObject(fleet, false);
                 MainWindow()->SetCommandMode(cmdFleetItems);
                 later([] { MainWindow()->findChild<QPushButton*>("pnCmdFI_bnRename")->click(); });
               },
               [&] { return std::string(fleet->GetName().c_str()) == kFleetName && noModal(); }},
              // The template window of the fleet task page, opened on a
              // waypoint's transport task.
              {"task template",
               [&] {
                 if (page.page == nullptr) page = TestSupport::PagePlayer::Installed();
                 return page.page != nullptr && page.Shown(static_cast<TFleet*>(fleet)) &&
                        page.page->pnCmdFT_lbWPs->count() > 1;
               },
               [&] {
                 page.Line(1);
                 TestSupport::PagePlayer::Choose(page.page->pnCmdFT_cbTaskType, wtTransport);
                 page.page->pnCmdFT_bnTemplate->click();
                 QAction* window = nullptr;
                 for (QAction* a : MainWindow()->MTemplate->actions())
                   if (a->data().toInt() == TemplateTagWindow) window = a;
                 MainWindow()->MTemplate->hide();
                 if (window != nullptr) later([window] { window->trigger(); });
               },
               [&] {
                 const auto slot = TaskTemplateSlot(*PlayerState().SelfPlayer, kLocalSlot);
                 return slot && std::string(slot->Name) == kTaskTemplate && noModal();
               }},
              // The planet stays selected from here on: the selection is
              // kept too.
              {"queue template", always,
               [&] {
                 if (auto* cancel = MainWindow()->findChild<QPushButton*>("bnCancel_Tasks");
                     cancel && cancel->isEnabled())
                   cancel->click();
                 MainWindow()->SelectOwnObject(planet, false);
                 later([] {
                   QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
                   QApplication::sendEvent(MainWindow()->Scanner, &key);
                 });
               },
               [&] { return PlayerState().SelfPlayer->Templates[kLocalSlot] != nullptr && noModal(); }},
              {"colour", always,
               [&] { later([] { MainWindow()->findChild<QAction*>("MainCommandPlayerRelations")->trigger(); }); },
               [&] {
                 return made.player >= 0 &&
                        PlayerState().Players->Player(static_cast<uint8_t>(made.player))->Colour == kColour &&
                        noModal();
               }},
              {"view filter", always, [] { MainWindow()->findChild<QAction*>("miSVFMineral")->trigger(); },
               [] { return (DrawFlags & dfViewFilter) == dfMineral; }},
              // Shift+1 keeps the view as the first bookmark.
              {"bookmark", always,
               [&] {
                 MainWindow()->mmZoomClick(kBookmarkZoom);
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::ShiftModifier);
                 QApplication::sendEvent(MainWindow()->Scanner, &key);
               },
               [] { return Session().ViewBookmarks[0].ZoomIndex == kBookmarkZoom; }},
              // A marker saved while the link is down stays with the client
              // until the next login.
              {"link cut", always, [] { ChildRun::Say("cut"); },
               [] { return Session().GServer == nullptr || !Session().GServer->IsLoggedIn(); }},
              {"marker", always,
               [] {
                 if (!MainWindow()->bnScannerCmd->isChecked()) MainWindow()->bnScannerCmd->click();
                 MainWindow()->MarkerMenu->actions()[0]->trigger();
                 QApplication::processEvents();
                 const QPoint a(MainWindow()->Scanner->width() / 3, MainWindow()->Scanner->height() / 3);
                 TestSupport::DragOnMap(a, a + QPoint(30, 20));
                 QApplication::processEvents();
                 auto* panel = static_cast<TMarkerPanel*>(MainWindow()->SummaryHooks[otMarker]);
                 if (Game::World().EditedMarker == nullptr || (Game::World().EditedMarker->State & msNew) == 0) return;
                 panel->eText->setText(kMarkerText);
                 panel->bnSave->click();
               },
               [] {
                 TMarker* m = MarkerWithText(kMarkerText);
                 return m != nullptr && (m->State & msSendPending) != 0;
               }},
              // A layer of the tool bar last: each save writes every edit
              // of its file, so only the last one shows that its own window
              // keeps it (the window's place has a file of its own, the
              // marker is the last edit of the game's database).
              {"planet names", always,
               [] { MainWindow()->pnScanner->findChild<QToolButton*>("bnScannerPlanetNames")->click(); },
               [] { return (DrawFlags & dfPlanetNames) == 0; }},
          };
          size_t stage = 0;
          bool acted = false;
          watch.step = [&](const std::function<void()>&) {
            if (fleet == nullptr) {
              if (!InGame()) return;
              // An own fleet with a route, and the own planet with the
              // longest queue, once the server has sent them.
              int queued = 0;
              TestSupport::EachWorldObject([&](TListObject* o) {
                if (o->Object.IdOwner != DemoGalaxy::SelfNumber) return;
                if (fleet == nullptr && o->Type() == otFleet && static_cast<TFleet*>(o)->WayPoints.size() >= 2)
                  fleet = o;
                const TPlanetBuilding* queue = o->Type() == otPlanet ? static_cast<TPlanet*>(o)->Building() : nullptr;
                if (queue != nullptr && queue->Count() > queued) {
                  queued = queue->Count();
                  planet = o;
                }
              });
              if (fleet == nullptr || planet == nullptr) {
                fleet = planet = nullptr;
                return;
              }
              made.fleet = KeyText(fleet);
              made.planet = KeyText(planet);
            }
            if (stage == stages.size()) return;
            const TEditStage& s = stages[stage];
            if (!acted) {
              if (!s.ready()) return;
              acted = true;
              s.act();
            }
            if (!s.done()) return;
            ++stage;
            acted = false;
            if (stage < stages.size()) return;
            ChildRun::Say("edited " + made.fleet + "|" + made.planet + "|" + std::to_string(made.player));
          };
          watch.closeWindows = [&] {
            if (fleet == nullptr) ChildRun::Say("edited <no own fleet with a route, or no own planet>");
            else if (stage < stages.size()) {
              std::string closed;
              for (const std::string& m : watch.modals) closed += " " + m;
              ChildRun::Say(std::string("edited <stuck at ") + stages[stage].kind + (acted ? ", acted" : "") +
                            "; closed:" + closed + ">");
            }
          };
          return RunWatched(watch);
        },
        ServerStandingStill());
    ASSERT_TRUE(child.Started());
    edited = Expect(child, "edited ", [this](const std::string& line) {
      if (line == "cut") server->CutConnection();
    });
    ASSERT_EQ(edited.find('<'), std::string::npos) << edited;
    // Right after the last edit, with no close at all.
    child.Kill();
    child.Wait();
  }
  const size_t bar = edited.find('|'), bar2 = edited.find('|', bar + 1);
  const std::string fleetKey = edited.substr(0, bar), planetKey = edited.substr(bar + 1, bar2 - bar - 1);
  const int player = std::stoi(edited.substr(bar2 + 1));
  // The next start, in the game again: everything as it was made.
  ChildRun child(
      [fleetKey, planetKey, player] {
        TWatch watch;
        watch.step = [&](const std::function<void()>& finish) {
          if (!InGame()) return;
          TListObject* fleet = ObjectOf(fleetKey);
          TListObject* planet = ObjectOf(planetKey);
          if (fleet == nullptr || planet == nullptr) return;
          const auto task = TaskTemplateSlot(*PlayerState().SelfPlayer, kLocalSlot);
          const TPlayer* race = PlayerState().Players->Player(static_cast<uint8_t>(player));
          char colour[16];
          std::snprintf(colour, sizeof colour, "%06X", race != nullptr ? race->Colour : 0u);
          const auto* names = MainWindow()->pnScanner->findChild<QToolButton*>("bnScannerPlanetNames");
          std::ostringstream seen;
          seen << "seen memo=" << fleet->Memo.c_str() << "|fleet name=" << fleet->GetName().c_str()
               << "|task template=" << (task ? task->Name : "-")
               << "|queue template=" << (PlayerState().SelfPlayer->Templates[kLocalSlot] != nullptr ? "kept" : "-")
               << "|colour=" << colour << "|planet names=" << ((DrawFlags & dfPlanetNames) ? "on" : "off")
               << (names->isChecked() ? " pressed" : "") << "|view filter=" << (DrawFlags & dfViewFilter)
               << "|selected=" << (Game::World().SelectedObject == planet ? "planet" : "other")
               << "|bookmark=" << Session().ViewBookmarks[0].ZoomIndex << "|window=" << MainWindow()->width() << "x"
               << MainWindow()->height() << (MainWindow()->isMaximized() ? " maximised" : "")
               << "|marker=" << (MarkerWithText(kMarkerText) != nullptr ? "kept" : "-");
          ChildRun::Say(seen.str());
          finish();
        };
        return RunWatched(watch);
      },
      ServerStandingStill());
  ASSERT_TRUE(child.Started());
  const std::string seen = Expect(child, "seen ");
  std::map<std::string, std::string> after;
  for (std::istringstream fields(seen + "|"); !fields.eof();) {
    std::string field;
    if (!std::getline(fields, field, '|') || field.empty()) continue;
    const size_t eq = field.find('=');
    if (eq != std::string::npos) after[field.substr(0, eq)] = field.substr(eq + 1);
  }
  char colour[16];
  std::snprintf(colour, sizeof colour, "%06X", kColour);
  const std::pair<const char*, std::string> expected[] = {
      {"memo", kNote},
      {"fleet name", kFleetName},
      {"task template", kTaskTemplate},
      {"queue template", "kept"},
      {"colour", colour},
      {"planet names", "off"},
      {"view filter", std::to_string(dfMineral)},
      {"selected", "planet"},
      {"bookmark", std::to_string(kBookmarkZoom)},
      {"window", "1010x710"},
      {"marker", "kept"},
  };
  for (const auto& [kind, value] : expected) EXPECT_EQ(after[kind], value) << kind << " in " << seen;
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
            if (said || !InGame() || (Server().UniverseState & usDatabaseClean)) return;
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

// An X server of the test's own, with no window manager. The server picks
// a display it can listen on itself (-displayfd) and says which once it takes
// clients: no guess at a free display that another server may take first, or
// hold where this file system does not show it. If it does not start, the
// failure says what it wrote.
class OwnDisplay {
 public:
  OwnDisplay() {
    char log[] = "/tmp/orvane-xvfb-XXXXXX";
    const int logFd = ::mkstemp(log);
    int channel[2];
    if (logFd < 0 || ::pipe(channel) != 0) {
      m_Complaint = "no log file or pipe";
      return;
    }
    // Spawned, not forked: a copy of this sanitized test program's address
    // space is more than a loaded machine may grant.
    const std::string fd = std::to_string(channel[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclose(&actions, channel[0]);
    ::posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    std::string program = "Xvfb", displayfd = "-displayfd", screen = "-screen", zero = "0", size = "1280x800x24",
                nolisten = "-nolisten", tcp = "tcp", channelFd = fd;
    char* argv[] = {program.data(), displayfd.data(), channelFd.data(), screen.data(), zero.data(),
                    size.data(),    nolisten.data(),  tcp.data(),       nullptr};
    const int spawned = ::posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      m_Pid = -1;
      m_Complaint = std::string("it could not be started: ") + std::strerror(spawned) + "; ";
    }
    ::close(channel[1]);
    std::string number;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_Pid > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
      pollfd wait{channel[0], POLLIN, 0};
      if (::poll(&wait, 1, 100) > 0) {
        char buffer[16];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) number.append(buffer, static_cast<size_t>(n));
        else if (n == 0) ended = true;  // it ended without a display
        if (ended) break;
      }
    }
    ::close(channel[0]);
    if (m_Pid > 0 && number.find('\n') != std::string::npos) {
      m_Name = ":" + number.substr(0, number.find('\n'));
    } else {
      if (m_Pid > 0 && !ended) m_Complaint = "no display within 30 s; ";
      Kill();
      std::ifstream said(log);
      std::ostringstream text;
      text << said.rdbuf();
      m_Complaint += text.str();
    }
    ::close(logFd);
    ::unlink(log);
  }
  ~OwnDisplay() { Kill(); }
  bool Running() const { return m_Pid > 0; }
  const std::string& Name() const { return m_Name; }
  // What the server wrote before it failed to start.
  const std::string& Complaint() const { return m_Complaint; }
  void Kill() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }
  // Whether the X server can be started at all (scripts/deps.sh installs it).
  static bool Installed() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
      if (!folder.empty() && ::access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
    return false;
  }

 private:
  pid_t m_Pid = -1;
  std::string m_Name;
  std::string m_Complaint;
};

// Qt's xcb platform loads libxkbcommon-x11, which reads a string past its end:
// the address sanitizer's strict string checks (on in the test command) end
// any process that opens a display there. A test that opens one runs in a
// fresh copy of this test program, started with them off.
constexpr char kOwnRunVariable[] = "ORVANE_TEST_WITHOUT_STRICT_STRINGS";

bool StrictStringChecks() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return asan != nullptr && std::string(asan).find("strict_string_checks=1") != std::string::npos &&
         std::getenv(kOwnRunVariable) == nullptr;
}

// Runs the current test alone in a copy of this program with the strict string
// checks off; its exit code, with what it wrote in output.
int RunWithoutStrictStringChecks(std::string& output) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::string options = std::getenv("ASAN_OPTIONS");
  for (size_t at; (at = options.find("strict_string_checks=1")) != std::string::npos;)
    options.replace(at, std::strlen("strict_string_checks=1"), "strict_string_checks=0");
  // Everything is made before the fork: only exec runs in the child.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) environment.emplace_back(*e);
  environment.push_back("ASAN_OPTIONS=" + options);
  environment.push_back(std::string(kOwnRunVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe", argument = filter;
  char* argv[] = {program.data(), argument.data(), nullptr};
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::dup2(channel[1], STDERR_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(channel[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) output.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  ::close(channel[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The exit code the child's last exit handler ends it with: the program's
// own handlers have run by then.
constexpr int kExitHandlersRan = 77;
void EndAfterTheExitHandlers() { ::_exit(kExitHandlersRan); }

// Without a window manager nothing maximises the window: it opens on the
// screen's free area rather than at its smallest size. When the X server
// goes, Qt ends the process with exit(1): the game is saved on the way out.
TEST_F(KeptEdits, WithoutAWindowManagerTheWindowFillsTheScreenAndALostDisplaySavesTheGame) {
  if (!OwnDisplay::Installed()) GTEST_SKIP() << "no Xvfb (scripts/deps.sh installs it)";
  if (StrictStringChecks()) {
    std::string output;
    const int code = RunWithoutStrictStringChecks(output);
    std::cout << output;
    EXPECT_EQ(code, 0);
    // It ran and passed: not skipped, not filtered out.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos);
    return;
  }
  OwnDisplay display;
  ASSERT_TRUE(display.Running()) << "Xvfb did not start: " << display.Complaint();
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
          if (said || !InGame() || (Server().UniverseState & usDatabaseClean)) return;
          said = true;
          ChildRun::Say("ready " + std::to_string(MainWindow()->width()) + "x" +
                        std::to_string(MainWindow()->height()));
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
