// The long play: the demo server plays a game for half an hour of model time
// (1800 units, one a tick, at a fast tick) while the player gives orders of
// every kind through the client's own windows: routes and transport tasks on
// the fleet task page, splits and merges on the fleet pages, items in the
// production queue editor, research budgets, ship designs made and dropped in
// the design window, markers drawn and deleted on the map, mail to the races
// and relations changed. On the way the server cuts the link several times
// (the player logs in again from the server list), and halfway the client is
// killed outright (no closing sequence) and started again on the same program
// folder. Afterwards the server has received every order once, in the order
// given; the saved game loads in a third start; the heap did not keep
// growing; and a client left alone while the server's clock went at the
// game's own pace (slowed for a few seconds) used little processor time.
//
// The two playing runs are child processes of the test (the kill is a real
// SIGKILL): they report each order, their heap and their idle processor time
// in lines, and ask the test, which runs the server, for each cut and for the
// kill. Figures go to the test's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/netclient.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/tablemodels/cellvalue.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/designs/eddesig.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/production/pqueuedata.h"
#include "client/ui/dialogs/production/setdirct.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/tables/plrrel.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "platform/ui/updown.h"
#include "support/childrun.h"
#include "support/commandrecorder.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFPlayerRel* RelationsWindow() { return TestSupport::ProgramWindow<TFPlayerRel>(); }
TFResearch* ResearchWindow() { return TestSupport::ProgramWindow<TFResearch>(); }
TFCmdDesign* DesignWindow() { return TestSupport::ProgramWindow<TFCmdDesign>(); }
TFProductQueue* QueueEditor() { return TestSupport::ProgramWindow<TFProductQueue>(); }

using TestSupport::Bytes;
using TestSupport::ChildRun;
using TestSupport::DemoGalaxy;

// Half an hour of model time: the game's clock counts one unit a second.
constexpr uint32_t kModelSpan = 1800;
// Real milliseconds a unit takes here.
constexpr uint32_t kTickMs = 30;
// The client is killed once this much of the span has gone.
constexpr uint32_t kKillAt = kModelSpan / 2;
// The link is cut after this many orders.
constexpr int kOrdersBetweenCuts = 12;
// How long one order may take in the windows before it counts as failed.
constexpr auto kMoveLimit = std::chrono::seconds(25);
// How long a playing child may go without a word before it counts as stuck.
constexpr auto kSilenceLimit = std::chrono::seconds(60);
// The rest in which the idle client's processor time is measured.
constexpr auto kRest = std::chrono::seconds(4);

std::string Hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

Bytes FromHex(const std::string& text) {
  Bytes out;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  return out;
}

// Blocks the session sends by itself, not on an order of the player: the
// view region it asks for and its language.
bool SessionOwn(const Bytes& b) { return b.size() >= 2 && b[0] == 1 && (b[1] == 1 || b[1] == 6); }

// The kind of order a command is, by its class and sub-code.
std::string OrderKind(const Bytes& b) {
  if (b.empty()) return "empty";
  if (b[0] == 2) return "research";
  if (b[0] == 3) return b.size() > 1 && b[1] == 3 ? "design dropped" : "design";
  if (b[0] == 1 && b.size() > 1) {
    switch (b[1]) {
      case 2:
        return "mail";
      case 7:
        return "relation";
      case 12:
        return "marker";
      case 13:
        return "marker deleted";
      default:
        return "player " + std::to_string(b[1]);
    }
  }
  if (b[0] == 4 && b.size() >= 10) {
    if ((b[1] & 0x0F) == otPlanet) return "queue";
    if ((b[1] & 0x0F) == otFleet) {
      if (b[9] == 18) return "route";
      if (b[9] == 14) return "merge";
      if (b[9] == 17) return "split";
      return "fleet " + std::to_string(b[9]);
    }
    if ((b[1] & 0x0F) == otMarker) return "marker " + std::to_string(b[9]);
  }
  return "class " + std::to_string(b[0]);
}

// An own marker of the world with this text.
TMarker* MarkerWithText(const std::string& text) {
  TMarker* found = nullptr;
  TestSupport::EachWorldObject([&](TListObject* o) {
    if (o->Type() != otMarker) return;
    auto* m = static_cast<TMarker*>(o);
    if (m->Shape != nullptr && text == m->Shape->Text.c_str() && !m->IsHidden()) found = m;
  });
  return found;
}

TListObject* Find(const DemoGalaxy& g, uint8_t type, uint8_t owner, int32_t x, int32_t y, uint32_t id) {
  return Game::World().ObjectDatabase != nullptr
             ? Game::World().ObjectDatabase->FindObject(TObjectKey::Make(type, owner, g.KeySector(x, y), id))
             : nullptr;
}

// The player of one run: gives the orders in turn through the windows, asks
// for a cut of the link after every few and logs in again from the server
// list, rests now and then to have its processor time measured, and ends the
// run (or asks to be killed) once the model time has come.
class Player {
 public:
  enum class End { Kill, Close };

  Player(const DemoGalaxy& galaxy, const char* server, uint32_t until, End end, bool firstRun)
      : m_Galaxy(galaxy), m_Server(server), m_Until(until), m_End(end), m_FirstRun(firstRun) {
    BuildMoves();
  }

  // The modal windows the moves play themselves.
  static bool Plays(QWidget* modal) {
    return modal == QueueEditor() || modal == ResearchWindow() || modal == DesignWindow() ||
           modal == RelationsWindow() || qobject_cast<TFEditDesign*>(modal) != nullptr ||
           qobject_cast<TFSetDirect*>(modal) != nullptr || qobject_cast<QMessageBox*>(modal) != nullptr;
  }
  // At the run's end: the windows closed and the recorder taken off.
  void CloseWindows() {
    HideWindows();
    m_Recorder.reset();
  }
  void HideWindows() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != MainWindow()) {
      if (auto* editor = qobject_cast<TFEditDesign*>(modal)) editor->done(TFEditDesign::mrExit);
      else if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(QMessageBox::Cancel);
      else if (auto* picker = qobject_cast<TFSetDirect*>(modal)) picker->reject();
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{QueueEditor(), ResearchWindow(), DesignWindow(), RelationsWindow()})
      if (w != nullptr && w->isVisible()) w->hide();
  }

  // One tick of the watch (every 50 ms).
  void Tick(const std::function<void()>& finish) {
    const auto now = std::chrono::steady_clock::now();
    if (!m_Ready) {
      // The first run waits for the whole galaxy; a later one for the saved
      // game and the login (the play has merged fleets away since).
      if (!Online() || !TUniverse::CanSendCommands() || !(Server().UniverseState & usLoaded) || !ClientIsLive() ||
          (m_FirstRun && TestSupport::MissingGalaxyObjects(m_Galaxy) != 0))
        return;
      m_Ready = true;
      m_Recorder = std::make_unique<TestSupport::CommandRecorder>([this](const Bytes& b) {
        ChildRun::Say("order " + std::string(m_Current) + " " + Hex(b));
        ++m_SinceCut;
        ++m_Orders;
      });
      if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
      m_ReadyAt = m_LastSample = now;
      ChildRun::Say("ready " + std::to_string(Server().ServerParams.ModelTime));
    }
    if (now - m_LastSample >= std::chrono::seconds(1)) {
      m_LastSample = now;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_ReadyAt).count();
      ChildRun::Say("heap " + std::to_string(ms) + " " + std::to_string(TestSupport::LiveHeapBytes()));
    }
    switch (m_Mode) {
      case Mode::Playing:
        return Play(now);
      case Mode::Cutting:
        // The server has ended the link: the player logs in again from the server list.
        if (Online()) {
          if (now - m_ModeSince > std::chrono::seconds(20)) Note("the link was not cut");
          else return;
        }
        m_Entry = new TestSupport::DemoEntry(m_Server, qApp);
        m_Entry->Start();
        return SetMode(Mode::LoggingIn, now);
      case Mode::LoggingIn:
        if (Online() && TUniverse::CanSendCommands()) {
          m_Entry->deleteLater();
          m_Entry = nullptr;
          ++m_Logins;
          return SetMode(Mode::Playing, now);
        }
        if (now - m_ModeSince > std::chrono::seconds(40)) {
          Note("no login after the cut");
          return finish();
        }
        return;
      case Mode::Resting:
        // Left alone first at the fast tick, then at the game's own pace,
        // which the test sets on "rest" (after a moment for the change, and
        // once the client has read what the fast tick left waiting: on a
        // busy machine it falls behind, and catching up is no idle work).
        if (m_RestStep == 1) {
          if (now - m_ModeSince < std::chrono::milliseconds(1500)) return;
          if (Session().Universe != nullptr && !Session().Universe->Received().IsEmpty() &&
              now - m_ModeSince < std::chrono::seconds(20))
            return;
          m_RestStep = 2;
          m_RestCpu = TestSupport::OwnProcessorMs();
          m_ModeSince = now;
          return;
        }
        if (now - m_ModeSince < kRest) return;
        ChildRun::Say(std::string("idle ") + (m_RestStep == 0 ? "fast " : "slow ") +
                      std::to_string(TestSupport::OwnProcessorMs() - m_RestCpu) + " " +
                      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_ModeSince).count()));
        if (m_RestStep == 0) {
          ChildRun::Say("rest");
          m_RestStep = 1;
          m_ModeSince = now;
          return;
        }
        if (m_End == End::Close) return finish();
        // Killed once the autosave has written the game at least once.
        SetMode(Mode::Killing, now);
        [[fallthrough]];
      case Mode::Killing:
        if (!m_KillAsked && (fs::exists(std::string(GamePath.c_str()) + "/" + kDatabaseFile) ||
                             now - m_ModeSince > std::chrono::seconds(90))) {
          m_KillAsked = true;
          ChildRun::Say("kill");
        }
        return;
    }
  }

 private:
  enum class Mode { Playing, Cutting, LoggingIn, Resting, Killing };
  struct Move {
    const char* name;
    // One step; phase starts at 0; true when the move is over.
    std::function<bool(int& phase)> step;
  };

  static bool Online() {
    return Session().GServer != nullptr && Session().GServer->Client() != nullptr && Session().GServer->IsLoggedIn() &&
           Session().GServer->RequestState() == TCursor::rsDone;
  }
  static bool Drained() {
    return Session().Universe != nullptr &&
           Session().Universe->Outgoing().MemoryCount() + Session().Universe->Outgoing().FileCount() == 0;
  }
  void Note(const std::string& text) { ChildRun::Say("note " + text); }
  void SetMode(Mode mode, std::chrono::steady_clock::time_point now) {
    m_Mode = mode;
    m_ModeSince = now;
  }

  void Play(std::chrono::steady_clock::time_point now) {
    if (m_Move < 0) {
      if (!Drained()) return;
      if (Server().ServerParams.ModelTime >= m_Until) {
        m_RestCpu = TestSupport::OwnProcessorMs();
        return SetMode(Mode::Resting, now);
      }
      if (m_SinceCut >= kOrdersBetweenCuts) {
        m_SinceCut = 0;
        ChildRun::Say("cut");
        return SetMode(Mode::Cutting, now);
      }
      if (!Online() || !TUniverse::CanSendCommands()) return;
      m_Move = m_Next;
      m_Next = (m_Next + 1) % static_cast<int>(m_Moves.size());
      m_Phase = 0;
      m_MoveSince = now;
      m_Current = m_Moves[m_Move].name;
    }
    bool over = false;
    if (!Online()) {
      // The links are cut only between orders: one lost while an order is
      // given is noted.
      Note(std::string("link lost during ") + m_Current);
      over = true;
    } else if (now - m_MoveSince > kMoveLimit) {
      Note(std::string("timeout ") + m_Current + " at phase " + std::to_string(m_Phase));
      over = true;
    } else {
      // A message box the step opens runs inside the step, where the watch
      // cannot answer it: the play would stall without a word. It is
      // noted and closed instead (the client told the player something the
      // move did not expect).
      QTimer boxWatch;
      QObject::connect(&boxWatch, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          Note(std::string("a message box during ") + m_Current + ": " + box->text().toStdString());
          box->done(QMessageBox::Cancel);
        }
      });
      boxWatch.start(250);
      over = m_Moves[m_Move].step(m_Phase);
    }
    if (!over) return;
    HideWindows();
    m_Move = -1;
    m_Current = "none";
  }

  TFleet* Fleet(uint32_t id) const {
    for (const DemoGalaxy::Object& o : m_Galaxy.Objects())
      if (o.type == otFleet && o.id == id)
        return dynamic_cast<TFleet*>(Find(m_Galaxy, o.type, o.owner, o.x, o.y, o.id));
    return nullptr;
  }
  // Own fleets of the galaxy still in the world, but those of the merge group
  // (the fleet of four designs and the two beside it).
  std::vector<TFleet*> RoutedFleets() const {
    std::vector<TFleet*> out;
    for (const DemoGalaxy::Object& o : m_Galaxy.Objects()) {
      if (o.type != otFleet || o.owner != DemoGalaxy::SelfNumber || o.id == 4001 || o.id == 4000 || o.id == 100)
        continue;
      if (auto* f = dynamic_cast<TFleet*>(Find(m_Galaxy, o.type, o.owner, o.x, o.y, o.id)); f != nullptr)
        out.push_back(f);
    }
    return out;
  }
  // Whether an order of the move has gone out since the move began.
  bool Ordered() const { return m_Orders > m_OrdersAtMark; }
  void MarkOrders() { m_OrdersAtMark = m_Orders; }
  template <typename T>
  static T* Control(const char* name) {
    return MainWindow()->findChild<T*>(name);
  }
  static void Trigger(const char* action) {
    QTimer::singleShot(0, qApp, [action] { MainWindow()->findChild<QAction*>(action)->trigger(); });
  }

  void BuildMoves() {
    m_Moves.push_back({"route", [this](int& phase) { return Route(phase); }});
    m_Moves.push_back({"split", [this](int& phase) { return Split(phase); }});
    m_Moves.push_back({"queue", [this](int& phase) { return Queue(phase); }});
    m_Moves.push_back({"marker", [this](int& phase) { return Marker(phase); }});
    m_Moves.push_back({"transport", [this](int& phase) { return Transport(phase); }});
    m_Moves.push_back({"merge", [this](int& phase) { return Merge(phase); }});
    m_Moves.push_back({"research", [this](int& phase) { return ResearchBudget(phase); }});
    m_Moves.push_back({"mail", [this](int& phase) { return Mail(phase); }});
    m_Moves.push_back({"design", [this](int& phase) { return Design(phase); }});
    m_Moves.push_back({"relation", [this](int& phase) { return Relation(phase); }});
  }

  // A fleet's route: only the waypoint it is at, then two points drawn with
  // Shift-clicks on the map beside it, sent from the task page.
  bool Route(int& phase) {
    auto* page = dynamic_cast<TFleetTaskPage*>(MainWindow()->Pages().Page(cmdFleetTasks));
    if (page == nullptr) return Note("no task page"), true;
    if (phase == 0) {
      const std::vector<TFleet*> fleets = RoutedFleets();
      if (fleets.empty()) return false;  // the world is still being read
      m_Routed = fleets[m_RouteTurn++ % fleets.size()];
      m_Page = TestSupport::PagePlayer{page, dynamic_cast<TTaskPages*>(page->Parts())};
      m_Page.selected = nullptr;
      phase = 1;
    }
    if (phase == 1) {
      if (!m_Page.Shown(m_Routed)) return false;
      m_Page.Line(0);
      m_Page.OnlyTheFirstWaypoint();
      page->SelectWayPoint(page->WayPointCount() - 1);
      const QPoint centre = MainWindow()->MapMouse().UniverseToScreen(m_Routed->Position);
      const int turn = m_RouteTurn % 4;
      const QPoint first = turn < 2 ? QPoint(110, 40 * turn) : QPoint(-110, 40 * (turn - 2));
      TestSupport::ClickMap(centre + first, Qt::ShiftModifier);
      TestSupport::ClickMap(centre + first + QPoint(30, 80), Qt::ShiftModifier);
      MarkOrders();
      m_Page.Send();
      phase = 2;
      return false;
    }
    return Ordered();
  }

  // A transport task at the waypoint the carrier rests at: load or unload.
  bool Transport(int& phase) {
    auto* page = dynamic_cast<TFleetTaskPage*>(MainWindow()->Pages().Page(cmdFleetTasks));
    if (page == nullptr) return Note("no task page"), true;
    if (phase == 0) {
      const std::vector<TFleet*> fleets = RoutedFleets();
      if (fleets.empty()) return false;  // the world is still being read
      m_Routed = fleets.back();
      m_Page = TestSupport::PagePlayer{page, dynamic_cast<TTaskPages*>(page->Parts())};
      m_Page.selected = nullptr;
      phase = 1;
    }
    if (phase == 1) {
      if (!m_Page.Shown(m_Routed)) return false;
      m_Page.Line(0);
      m_Page.OnlyTheFirstWaypoint();
      TestSupport::PagePlayer::Choose(page->pnCmdFT_cbTaskType, wtTransport);
      TestSupport::PagePlayer::Choose(page->pnCmdFT_cbTranMineral, m_Transports % 3);
      TestSupport::PagePlayer::Choose(page->pnCmdFT_cbTranAction, 3);
      // An amount that changes the task (the same task again sends nothing).
      auto* send = MainWindow()->findChild<QPushButton*>("bnSend_Tasks");
      for (int k = 0; k < 12 && (k == 0 || !send->isEnabled()); ++k)
        page->pnCmdFT_eTranAction->setText(QString::number(10 + 5 * ((m_Transports + k) % 12)));
      ++m_Transports;
      MarkOrders();
      m_Page.Send();
      phase = 2;
      return false;
    }
    return Ordered();
  }

  // One ship of the fleet of four designs split off into a new fleet.
  bool Split(int& phase) {
    TFleet* fleet = Fleet(4001);
    if (fleet == nullptr) return Note("no fleet 4001"), true;
    if (phase == 0) {
      MainWindow()->SelectOwnObject(fleet, true);
      MainWindow()->SetCommandMode(cmdFleetSplit);
      phase = 1;
      return false;
    }
    if (phase == 1) {
      auto* old = Control<QListWidget>("pnCmdFS_lbOldFleet");
      if (old == nullptr || old->count() == 0) return false;
      old->setCurrentRow(0);
      Control<QToolButton>("pnCmdFS_bnAdd")->click();
      MarkOrders();
      Control<QPushButton>("bnSend_Split")->click();
      phase = 2;
      return false;
    }
    return Ordered();
  }

  // The fleets at the point merged into the fleet of four designs again.
  bool Merge(int& phase) {
    TFleet* fleet = Fleet(4001);
    if (fleet == nullptr) return Note("no fleet 4001"), true;
    if (phase == 0) {
      MainWindow()->SelectOwnObject(fleet, true);
      MainWindow()->SetCommandMode(cmdFleetItems);
      phase = 1;
      return false;
    }
    if (phase == 1) {
      auto* ships = Control<QListWidget>("pnCmdFI_lbShips");
      if (ships == nullptr || ships->count() == 0) return false;
      Control<QToolButton>("pnCmdFI_bnMerge")->click();
      phase = 2;
      return false;
    }
    if (phase == 2) {
      auto* fleets = Control<QListWidget>("pnCmdFM_lbFleets");
      if (MainWindow()->CurrentCommandPage != MainWindow()->tsFleetMerge || fleets == nullptr || fleets->count() == 0) {
        // Nothing stands beside it (the split's echo may still be on its way).
        phase = 0;
        return false;
      }
      Control<QPushButton>("pnCmdFM_bnSelect")->click();
      MarkOrders();
      Control<QPushButton>("bnSend_Merge")->click();
      phase = 3;
      return false;
    }
    return Ordered();
  }

  // A planetary item added to the end of the longest queue (Ctrl+Q on the
  // planet); one the mass driver sends on gets another own planet as its target.
  bool Queue(int& phase) {
    if (phase == 0) {
      const DemoGalaxy::Planet* best = nullptr;
      for (const DemoGalaxy::Planet& p : m_Galaxy.Planets())
        if (p.state == DemoGalaxy::Own && (best == nullptr || p.queueItems > best->queueItems)) best = &p;
      TPlanet* planet = best ? AsPlanet(Find(m_Galaxy, otPlanet, best->owner, best->x, best->y, best->id)) : nullptr;
      if (planet == nullptr || planet->Building() == nullptr) return Note("no own planet"), true;
      MainWindow()->SelectOwnObject(planet, true);
      QTimer::singleShot(0, qApp, [] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        QApplication::sendEvent(MainWindow(), &press);
      });
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!QueueEditor()->isVisible() || QueueEditor()->lbQueue->count() == 0) return false;
      m_QueueLines = QueueEditor()->lbQueue->count() - 1;
      m_QueueTries = 0;
      phase = 2;
    }
    if (phase == 2) {
      // The items are tried in turn until one is added. The add runs after
      // this tick: an item the mass driver sends on asks for its target
      // planet in a modal window, which the next ticks answer.
      std::vector<QTreeWidgetItem*> nodes;
      for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it) {
        const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
        if (NodeList(data) == 0 && NodeCategory(data) == 18 && NodeIndex(data) != 255) nodes.push_back(*it);
      }
      if (m_QueueTries >= nodes.size()) {
        ++m_Queued;
        Note("no item added to the queue");
        QueueEditor()->hide();
        return true;
      }
      QueueEditor()->trTech->setCurrentItem(nodes[(m_QueueTries++ + m_Queued) % nodes.size()]);
      QueueEditor()->SelectLine(m_QueueLines);
      m_QueueAdding = true;
      QTimer::singleShot(0, qApp, [this] {
        QueueEditor()->bnAddClick(qkCtrl | qkShift);
        m_QueueAdding = false;
      });
      phase = 3;
      return false;
    }
    if (phase == 3) {
      if (auto* picker = qobject_cast<TFSetDirect*>(QApplication::activeModalWidget())) {
        picker->eIdPlanet->setText(QString::number(OtherOwnPlanet(picker->m_PlanetNumber)));
        picker->bnOK->click();
        return false;
      }
      if (m_QueueAdding) return false;
      if (QueueEditor()->lbQueue->count() - 1 == m_QueueLines) {
        phase = 2;
        return false;
      }
      ++m_Queued;
      MarkOrders();
      QueueEditor()->bnSend->click();
      phase = 4;
      return false;
    }
    if (phase == 4) {
      if (!Ordered() || QueueEditor()->sWaitPQRefresh->isVisible()) return false;
      QueueEditor()->hide();
      phase = 5;
      return false;
    }
    return !QueueEditor()->isVisible();
  }

  // An own planet of the galaxy other than this one, the next at each call
  // (this one when it is the only one).
  uint32_t OtherOwnPlanet(uint32_t number) {
    std::vector<uint32_t> others;
    for (const DemoGalaxy::Planet& p : m_Galaxy.Planets())
      if (p.state == DemoGalaxy::Own && p.id != number) others.push_back(p.id);
    return others.empty() ? number : others[m_Redirected++ % others.size()];
  }

  // One percent more or less for research (Command / Research).
  bool ResearchBudget(int& phase) {
    if (phase == 0) {
      Trigger("MainCommandResearch");
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!ResearchWindow()->isVisible()) return false;
      ResearchWindow()->udResBudg->Click(m_ResearchTurn++ % 2 == 0 ? 1 : -1);
      MarkOrders();
      ResearchWindow()->bnSend->click();
      phase = 2;
      return false;
    }
    if (phase == 2) {
      if (!Ordered()) return false;
      ResearchWindow()->hide();
      phase = 3;
      return false;
    }
    return !ResearchWindow()->isVisible();
  }

  // A letter to the next race (the Mail page of the command area).
  bool Mail(int& phase) {
    auto* mail = qobject_cast<TMailForm*>(MainWindow()->MailForm);
    if (mail == nullptr) return Note("no mail window"), true;
    if (phase == 0) {
      MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionMail);
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!mail->pnCmdMail->isVisible() && !mail->pnCmdMailSend->isVisible()) return false;
      mail->bnCmdM_New->click();
      phase = 2;
      return false;
    }
    if (phase == 2) {
      if (!mail->pnCmdMailSend->isVisible() || mail->pnCmdML_cbMSRecipient->count() < 2) return false;
      const int races = mail->pnCmdML_cbMSRecipient->count();
      mail->pnCmdML_cbMSRecipient->setCurrentIndex(1 + m_Letters % (races - 1));
      mail->pnCmdML_vMSText->setPlainText(QString("Letter %1 of the long play.").arg(++m_Letters));
      MarkOrders();
      mail->bnCmdSend_SM->click();
      phase = 3;
      return false;
    }
    if (!Ordered()) return false;
    mail->CmdCancel_SM->click();
    return true;
  }

  // A copy of an own design sent under a new name, and dropped again once
  // the server has listed it (Command / Design).
  bool Design(int& phase) {
    const std::string name = "Longplay " + std::to_string(m_Designs);
    if (phase == 0) {
      DesignWindow()->Confirm = [](const QString&, const QString&) { return true; };
      Trigger("MainCommandDesign");
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!DesignWindow()->isVisible()) return false;
      QTreeWidgetItem* node = nullptr;
      for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it && node == nullptr; ++it) {
        const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
        if ((data >> 16 & 0xFF) == 255 && (data >> 24) != 255 && (data & 0xFF) == PlayerState().SelfNumber &&
            (*it)->text(0).toStdString().rfind("Longplay", 0) != 0)
          node = *it;
      }
      if (node == nullptr) return false;
      DesignWindow()->trTech->setCurrentItem(node);
      if (!DesignWindow()->bnCopy->isEnabled()) return false;
      QTimer::singleShot(0, qApp, [] { DesignWindow()->bnCopy->click(); });
      phase = 2;
      return false;
    }
    if (phase == 2) {
      auto* editor = qobject_cast<TFEditDesign*>(QApplication::activeModalWidget());
      if (editor == nullptr) return false;
      editor->Panel.eName->setText(QString::fromStdString(name));
      if (!editor->bnSend->isEnabled()) {
        Note("the design could not be sent");
        editor->done(TFEditDesign::mrExit);
        phase = 5;
        return false;
      }
      MarkOrders();
      editor->bnSend->click();
      phase = 3;
      return false;
    }
    if (phase == 3) {
      if (!Ordered()) return false;
      QTreeWidgetItem* node = nullptr;
      for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it && node == nullptr; ++it)
        if ((*it)->text(0).toStdString() == name) node = *it;
      if (node == nullptr) return false;
      DesignWindow()->trTech->setCurrentItem(node);
      if (!DesignWindow()->bnDelete->isEnabled()) return false;
      MarkOrders();
      DesignWindow()->bnDelete->click();
      ++m_Designs;
      phase = 4;
      return false;
    }
    if (phase == 4) {
      if (!Ordered()) return false;
      phase = 5;
    }
    if (phase == 5) {
      if (DesignWindow()->isVisible()) DesignWindow()->close();
      phase = 6;
      return false;
    }
    return !DesignWindow()->isVisible();
  }

  // A marker drawn on the map from the marker menu and saved; once the
  // server has confirmed it, deleted again from its panel.
  bool Marker(int& phase) {
    auto* panel = static_cast<TMarkerPanel*>(MainWindow()->SummaryHooks[otMarker]);
    if (panel == nullptr) return Note("no marker panel"), true;
    const std::string text = "Longplay marker " + std::to_string(m_Markers);
    if (phase == 0) {
      if (!MainWindow()->bnScannerCmd->isChecked()) MainWindow()->bnScannerCmd->click();
      const int shape = m_Markers % 5;
      MainWindow()->MarkerMenu->actions()[shape]->trigger();
      QApplication::processEvents();
      auto at = [](double fx, double fy) {
        return QPoint(static_cast<int>(MainWindow()->Scanner->width() * fx),
                      static_cast<int>(MainWindow()->Scanner->height() * fy));
      };
      const double row = 0.2 + 0.1 * shape;
      TestSupport::DragOnMap(at(0.25, row), at(0.45, row + 0.08));
      QApplication::processEvents();
      if (Game::World().EditedMarker == nullptr || (Game::World().EditedMarker->State & msNew) == 0)
        return Note("no marker drawn"), true;
      panel->eText->setText(QString::fromStdString(text));
      MarkOrders();
      panel->bnSave->click();
      phase = 1;
      return false;
    }
    if (phase == 1) {
      TMarker* m = MarkerWithText(text);
      if (!Ordered() || m == nullptr || (m->State & (msNew | msSent)) != 0) return false;
      MainWindow()->FocusMapObject(m, false);
      MarkOrders();
      QTimer::singleShot(0, qApp, [panel] { panel->bnDelete->click(); });
      phase = 2;
      return false;
    }
    if (phase == 2) {
      // The delete question: OK.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->done(QMessageBox::Ok);
        phase = 3;
      }
      return false;
    }
    if (!Ordered() || MarkerWithText(text) != nullptr) return false;
    ++m_Markers;
    return true;
  }

  // Another relation to the next race (Command / Player Relations).
  bool Relation(int& phase) {
    if (phase == 0) {
      Trigger("MainCommandPlayerRelations");
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!RelationsWindow()->isVisible() || RelationsWindow()->Table() == nullptr ||
          RelationsWindow()->Table()->Count() == 0)
        return false;
      const int32_t row = m_Relations % RelationsWindow()->Table()->Count();
      RelationsWindow()->grPlayers->SelectRow(row);
      const auto* number = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(4, row));
      const TPlayer* player =
          number != nullptr ? PlayerState().Players->Player(static_cast<uint8_t>(number->Value)) : nullptr;
      if (player == nullptr) {
        Note("no player in the relations window");
        RelationsWindow()->close();
        phase = 3;
        return false;
      }
      const int chosen = (player->Relation + 1 + m_Relations % 2) % 4;
      ++m_Relations;
      RelationsWindow()->rbRel[chosen]->click();
      MarkOrders();
      RelationsWindow()->bnSend->click();
      phase = 2;
      return false;
    }
    if (phase == 2) {
      if (!Ordered()) return false;
      RelationsWindow()->close();
      phase = 3;
      return false;
    }
    return !RelationsWindow()->isVisible();
  }

  const DemoGalaxy& m_Galaxy;
  std::string m_Server;
  uint32_t m_Until;
  End m_End;
  bool m_FirstRun;
  bool m_Ready = false;
  std::unique_ptr<TestSupport::CommandRecorder> m_Recorder;
  std::chrono::steady_clock::time_point m_ReadyAt, m_LastSample, m_ModeSince, m_MoveSince;
  Mode m_Mode = Mode::Playing;
  std::vector<Move> m_Moves;
  int m_Move = -1, m_Next = 0, m_Phase = 0;
  const char* m_Current = "none";
  int m_SinceCut = 0, m_Orders = 0, m_OrdersAtMark = 0;
  TestSupport::DemoEntry* m_Entry = nullptr;
  int m_Logins = 0;
  uint64_t m_RestCpu = 0;
  int m_RestStep = 0;
  bool m_KillAsked = false;
  TestSupport::PagePlayer m_Page{nullptr, nullptr};
  TFleet* m_Routed = nullptr;
  int m_QueueLines = 0;
  size_t m_QueueTries = 0;
  bool m_QueueAdding = false;
  uint32_t m_RouteTurn = 0, m_Transports = 0, m_Queued = 0, m_Redirected = 0, m_ResearchTurn = 0, m_Letters = 0,
           m_Designs = 0, m_Markers = 0, m_Relations = 0;
};

// What the test learns from one run of the client.
struct RunSeen {
  int code = 0;
  bool killed = false;
  uint32_t readyAt = 0;
  bool enteredWhole = false;                           // the server sent the whole galaxy when the run entered the game
  std::vector<std::pair<int64_t, uint64_t>> heap;      // ms since ready, live heap bytes
  std::vector<std::pair<int64_t, uint64_t>> resident;  // ms since start, resident bytes
  struct Idle {
    std::string pace;  // "fast": the play's tick; "slow": the game's own
    uint64_t processorMs = 0, wallMs = 0;
  };
  std::vector<Idle> idle;
  std::vector<std::string> notes;
  int cuts = 0;
};

class LongPlay : public TestSupport::DemoProgramTest {
 protected:
  LongPlay() {
    options.galaxy = {5, 300};
    options.tickMs = kTickMs;
    options.moveEvery = 3;
    options.buildEvery = 30;
    options.researchEvery = 20;
  }

  void SetUp() override {
    DemoProgramTest::SetUp();
    // The player's settings: the game saved every minute.
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI",
                                "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\nAutoSave=1\n");
  }

  void TearDown() override {
    if (HasFailure()) KeepFolder();
    DemoProgramTest::TearDown();
  }

  // The program folder of a failed play, but the shipped pictures and texts,
  // copied beside the build to be looked at (the temporary one goes).
  void KeepFolder() const {
    const std::string kept =
        std::string(ORVANE_LONGPLAY_KEPT_DIR) + "/" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1)) + "-" +
        std::to_string(::getpid());
    std::error_code failed;
    fs::create_directories(kept, failed);
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
      const std::string name = entry.path().filename().string();
      if (name == "IMAGES" || name == "TEXT") continue;
      fs::copy(entry.path(), kept + "/" + name, fs::copy_options::recursive, failed);
    }
    std::printf("long play: the program folder is kept in %s\n", kept.c_str());
  }

  // The orders the clients gave, in order, with the move that gave each.
  std::vector<std::pair<std::string, Bytes>> orders;

  // The blocks the server received that the player ordered.
  std::vector<Bytes> Delivered() const {
    std::vector<Bytes> out;
    for (const Bytes& b : server->Received())
      if (!SessionOwn(b)) out.push_back(b);
    return out;
  }
  // Waits until the server has every order given so far (at most 15 s).
  bool WaitDelivered() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      if (Delivered().size() >= orders.size()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // A step of the play as it happens, with the seconds since the test began:
  // a play that stalls and is ended from outside still shows how far it got.
  void Progress(const std::string& what) const {
    std::printf("long play: %.1f s: %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Began).count(), what.c_str());
    std::fflush(stdout);
  }
  const std::chrono::steady_clock::time_point m_Began = std::chrono::steady_clock::now();

  // Plays one run in a child process and follows it to its end.
  RunSeen Follow(uint32_t until, Player::End end, bool firstRun, std::chrono::seconds limit) {
    RunSeen seen;
    const std::string which = firstRun ? "the first run" : "the second run";
    const DemoGalaxy& galaxy = server->Galaxy();
    ChildRun child(
        [&galaxy, until, end, firstRun] {
          Player player(galaxy, kServerName, until, end, firstRun);
          TWatch run;
          run.limit = std::chrono::seconds(600);
          run.plays = &Player::Plays;
          run.closeWindows = [&player] { player.CloseWindows(); };
          run.step = [&player](const std::function<void()>& finish) { player.Tick(finish); };
          const int code = RunWatched(run);
          for (const std::string& modal : run.modals) ChildRun::Say("note modal window " + modal);
          return code;
        },
        ServerStandingStill());
    if (!child.Started()) {
      seen.notes.push_back("no child process");
      return seen;
    }
    const auto start = std::chrono::steady_clock::now();
    auto lastSample = start - std::chrono::seconds(1);
    bool overtime = false;
    auto lastWord = start;
    std::string lastOrder = "its first order";
    while (true) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastSample >= std::chrono::milliseconds(500)) {
        lastSample = now;
        TestSupport::ProcessFigures figures;
        if (TestSupport::ReadProcessFigures(child.Pid(), figures) && figures.residentBytes != 0)
          seen.resident.emplace_back(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count(),
                                     figures.residentBytes);
      }
      if (now - start > limit && !overtime) {
        overtime = true;
        seen.notes.push_back("the run took too long");
        Progress(which + " took too long");
        child.Kill();
      }
      // Once playing, the child reports its heap every second, in modal
      // windows too: silence means its play is stuck (a window opened inside
      // a step, which no step can answer while it waits).
      if (seen.readyAt != 0 && now - lastWord > kSilenceLimit && !overtime) {
        overtime = true;
        seen.notes.push_back("the player fell silent while giving " + lastOrder);
        Progress(which + " fell silent");
        child.Kill();
      }
      std::string line;
      if (!child.NextLine(line, 100)) {
        if (child.Ended()) break;
        continue;
      }
      lastWord = std::chrono::steady_clock::now();
      std::istringstream words(line);
      std::string what;
      words >> what;
      if (what == "order") {
        std::string move, hex;
        words >> move >> hex;
        orders.emplace_back(move, FromHex(hex));
        lastOrder = "the order after a " + move;
      } else if (what == "heap") {
        int64_t ms = 0;
        uint64_t bytes = 0;
        words >> ms >> bytes;
        seen.heap.emplace_back(ms, bytes);
      } else if (what == "idle") {
        RunSeen::Idle idle;
        words >> idle.pace >> idle.processorMs >> idle.wallMs;
        seen.idle.push_back(idle);
        if (idle.pace == "slow") server->SetTickMs(kTickMs);
      } else if (what == "rest") {
        server->SetTickMs(DemoGalaxy::TickMs);
      } else if (what == "ready") {
        words >> seen.readyAt;
        // The run's own entry into the game is the last login so far.
        seen.enteredWhole = server->LastLoginWasFull();
        Progress(which + " is playing from model time " + std::to_string(seen.readyAt));
      } else if (what == "cut") {
        if (!WaitDelivered()) seen.notes.push_back("orders undelivered before a cut");
        server->CutConnection();
        ++seen.cuts;
        Progress("cut " + std::to_string(seen.cuts) + " of " + which + " after " + std::to_string(orders.size()) +
                 " orders");
      } else if (what == "kill") {
        if (!WaitDelivered()) seen.notes.push_back("orders undelivered before the kill");
        child.Kill();
        seen.killed = true;
        Progress(which + " killed at model time " + std::to_string(server->ModelTime()));
      } else {
        seen.notes.push_back(line);
      }
    }
    seen.code = child.Wait();
    Progress(which + " ended with " + std::to_string(seen.code));
    return seen;
  }
};

// Growth of the heap in the first and the second half of a run's samples
// after the first few seconds (the login and the windows' first showing).
std::pair<int64_t, int64_t> HalfGrowth(const std::vector<std::pair<int64_t, uint64_t>>& samples, int64_t skipMs) {
  std::vector<uint64_t> kept;
  for (const auto& [ms, bytes] : samples)
    if (ms >= skipMs) kept.push_back(bytes);
  if (kept.size() < 3) return {0, 0};
  const size_t mid = kept.size() / 2;
  return {static_cast<int64_t>(kept[mid]) - static_cast<int64_t>(kept.front()),
          static_cast<int64_t>(kept.back()) - static_cast<int64_t>(kept[mid])};
}

double Mb(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

TEST_F(LongPlay, HalfAnHourOfOrdersThroughCutsAndAKillReachesTheServerOnceEachInOrder) {
  const uint32_t start = server->ModelTime();

  // The first run: registered, played until halfway, killed.
  const RunSeen first = Follow(start + kKillAt, Player::End::Kill, true, std::chrono::seconds(200));
  const size_t firstOrders = orders.size();
  const uint32_t killedAt = server->ModelTime();
  // The second run, on the same folder: the game again, played to the end of the span, closed.
  const RunSeen second = Follow(start + kModelSpan, Player::End::Close, false, std::chrono::seconds(200));
  const uint32_t endedAt = server->ModelTime();

  // A third start opens the saved game from its database, before the login.
  struct {
    bool loaded = false;
    int ownFleets = 0, ownPlanets = 0;
  } opened;
  const uint32_t loginsBefore = server->Logins();
  TWatch third;
  third.limit = std::chrono::seconds(60);
  std::unique_ptr<TestSupport::CommandRecorder> recorder;
  third.closeWindows = [&recorder] { recorder.reset(); };
  third.step = [&](const std::function<void()>& finish) {
    if (!opened.loaded && (Server().UniverseState & usLoaded)) {
      opened.loaded = true;
      Progress("the third start has loaded the saved game");
      TestSupport::EachWorldObject([&](TListObject* o) {
        const bool own = o->Object.IdOwner == DemoGalaxy::SelfNumber;
        opened.ownFleets += own && o->Type() == otFleet ? 1 : 0;
        opened.ownPlanets += own && o->Type() == otPlanet ? 1 : 0;
      });
      recorder =
          std::make_unique<TestSupport::CommandRecorder>([this](const Bytes& b) { orders.emplace_back("third", b); });
    }
    if (opened.loaded && server->Logins() > loginsBefore && Session().GServer != nullptr &&
        Session().GServer->IsLoggedIn() && TUniverse::CanSendCommands()) {
      Progress("the third start is logged in; it closes");
      finish();
    }
  };
  EXPECT_EQ(RunWatched(third), 0);
  Progress("the third start has closed");
  const auto wall = std::chrono::steady_clock::now() - m_Began;

  // The figures.
  const auto [firstHeapA, firstHeapB] = HalfGrowth(first.heap, 5000);
  const auto [secondHeapA, secondHeapB] = HalfGrowth(second.heap, 5000);
  const auto [firstRssA, firstRssB] = HalfGrowth(first.resident, 10000);
  const auto [secondRssA, secondRssB] = HalfGrowth(second.resident, 10000);
  std::printf(
      "long play: model time %u..%u (killed at %u), %.0f s wall, %zu orders (%zu before the kill), "
      "%d + %d cuts\n",
      start, endedAt, killedAt, std::chrono::duration<double>(wall).count(), orders.size(), firstOrders, first.cuts,
      second.cuts);
  std::map<std::string, int> kinds;
  for (const auto& [move, bytes] : orders) ++kinds[OrderKind(bytes)];
  for (const auto& [kind, n] : kinds) std::printf("  %-16s %d\n", kind.c_str(), n);
  std::printf("  heap growth: first run %.2f + %.2f MB, second run %.2f + %.2f MB (first and second half)\n",
              Mb(firstHeapA), Mb(firstHeapB), Mb(secondHeapA), Mb(secondHeapB));
  if (!first.resident.empty() && !second.resident.empty())
    std::printf(
        "  resident at the end: first run %.1f MB (%.2f + %.2f MB growth), second run %.1f MB (%.2f + %.2f "
        "MB)\n",
        Mb(static_cast<int64_t>(first.resident.back().second)), Mb(firstRssA), Mb(firstRssB),
        Mb(static_cast<int64_t>(second.resident.back().second)), Mb(secondRssA), Mb(secondRssB));
  for (const RunSeen* run : {&first, &second})
    for (const RunSeen::Idle& idle : run->idle)
      std::printf("  idle at the %s tick: %llu ms of processor time in %llu ms (%.1f%%)\n",
                  idle.pace == "fast" ? "play's" : "game's own", static_cast<unsigned long long>(idle.processorMs),
                  static_cast<unsigned long long>(idle.wallMs),
                  idle.wallMs != 0 ? 100.0 * idle.processorMs / idle.wallMs : 0.0);
  for (const RunSeen* run : {&first, &second})
    for (const std::string& note : run->notes) std::printf("  note: %s\n", note.c_str());
  std::fflush(stdout);

  // The runs went as planned: the first was killed at its end, the second
  // closed by itself, the model time ran through the span.
  EXPECT_TRUE(first.killed);
  EXPECT_EQ(first.code, -SIGKILL);
  EXPECT_FALSE(second.killed);
  EXPECT_EQ(second.code, 0);
  EXPECT_GE(killedAt, start + kKillAt);
  EXPECT_GE(endedAt, start + kModelSpan);
  EXPECT_GE(first.cuts + second.cuts, 4);
  // The first run registered and took the whole galaxy; the restart after
  // the kill resumed from the database the client had saved.
  EXPECT_TRUE(first.enteredWhole);
  EXPECT_FALSE(second.enteredWhole);
  EXPECT_TRUE(first.notes.empty()) << first.notes.front();
  EXPECT_TRUE(second.notes.empty()) << second.notes.front();

  // Orders of every kind, each given more than once.
  for (const char* kind : {"route", "split", "merge", "queue", "research", "design", "design dropped", "marker",
                           "marker deleted", "mail", "relation"})
    EXPECT_GE(kinds[kind], 2) << kind;

  // Every order reached the server once, in the order given.
  const std::vector<Bytes> delivered = Delivered();
  EXPECT_EQ(delivered.size(), orders.size());
  for (size_t i = 0; i < std::min(delivered.size(), orders.size()); ++i)
    if (delivered[i] != orders[i].second) {
      ADD_FAILURE() << "order " << i << " (" << orders[i].first << ", " << OrderKind(orders[i].second)
                    << ") arrived as " << OrderKind(delivered[i]);
      break;
    }

  // The saved game loads before the login, with the own planets and fleets,
  // and the server sends only its clock.
  EXPECT_TRUE(opened.loaded);
  EXPECT_GT(opened.ownFleets, 0);
  EXPECT_GT(opened.ownPlanets, 0);
  EXPECT_FALSE(server->LastLoginWasFull());

  // The heap did not keep growing: the second half of the last run added
  // little, and not more than its first half did.
  EXPECT_LT(secondHeapB, 16 << 20);
  EXPECT_LE(secondHeapB, std::max<int64_t>(secondHeapA, 0) + (4 << 20));
  // A client left alone at the game's own pace uses little of a processor.
  for (const RunSeen* run : {&first, &second}) {
    int slow = 0;
    for (const RunSeen::Idle& idle : run->idle) {
      if (idle.pace != "slow") continue;
      ++slow;
      EXPECT_LT(idle.processorMs * 100, idle.wallMs * 15) << idle.processorMs << " ms in " << idle.wallMs << " ms";
    }
    EXPECT_EQ(slow, 1);
  }
}

}  // namespace
