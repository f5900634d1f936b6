// The game goes on behind every modal dialog, message box and pop-up menu the
// control table and the tour open: the client's idle loop applies the server's
// messages inside their event loops, and the battle viewer keeps playing. Each
// window is opened the way a player opens it in the running client logged in
// at the demo server, and while it is up
//   - first pass: the server removes the objects it shows, the tables refresh,
//     the own design list changes, the battle's next round loads, and the
//     player presses Ctrl+Backspace in it (the selection behind must stay);
//   - second pass: the game closes, by the server's closing sequence or by F11
//     and a login to another game, taking turns;
// then it is accepted (its OK, Send or an item). Nothing may be used after it
// is freed (the sanitizers end the run), and no order may go to an object
// other than the one the window was opened for.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/tablemodels/cellvalue.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoints.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/markertype.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/tasks/tasktemplates.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/production/pqueuedata.h"
#include "client/ui/dialogs/production/setdirct.h"
#include "client/ui/mailwin/eventsform.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/objecttable.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "client/ui/tables/tablegrid.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/pageplay.h"
#include "e2e/playerinput.h"
#include "platform/kernel/kernel.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFPlanetTable* PlanetTable() { return TestSupport::ProgramWindow<TFPlanetTable>(); }
TFFleetTable* FleetTable() { return TestSupport::ProgramWindow<TFFleetTable>(); }
TFOtherTable* OtherTable() { return TestSupport::ProgramWindow<TFOtherTable>(); }
TFCmdDesign* DesignWindow() { return TestSupport::ProgramWindow<TFCmdDesign>(); }
TFProductQueue* QueueEditor() { return TestSupport::ProgramWindow<TFProductQueue>(); }
TFFind* FindDialog() { return TestSupport::ProgramWindow<TFFind>(); }
TFBattle* BattleViewer() { return TestSupport::ProgramWindow<TFBattle>(); }
TFAbout* AboutBox() { return TestSupport::ProgramWindow<TFAbout>(); }

using TestSupport::DemoGalaxy;
using Bytes = std::vector<uint8_t>;

// The name is more than a label: it goes into the server list as the second server's SvrName, and
// Open and inGame compare the running game's server name with it to tell which of the two games is
// open.
constexpr char kOtherServer[] = "Other galaxy";

// --- What a player does ---------------------------------------------------------

QAction* Item(const char* name) { return MainWindow()->findChild<QAction*>(name); }
// An item that is not found is passed over without an error here. The entry then shows no window,
// and Play reports it as "did not open" once its 200 ticks are over.
void Trigger(const char* item) {
  if (QAction* a = Item(item)) a->trigger();
}
void Bar(const char* button) {
  if (auto* b = MainWindow()->pnScanner->findChild<QToolButton*>(button)) b->click();
}
// sendEvent calls the handler directly and comes back when the handler has returned. A key whose
// handler runs a modal loop therefore holds this call until that window is closed, which is why
// the keys that open windows are sent through Later.
void Key(QWidget* to, int key, Qt::KeyboardModifiers mods) {
  if (to == nullptr) return;
  QKeyEvent down(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(to, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(to, &up);
}
// With release false only the press is sent. That serves the presses that open a menu or window
// from the press itself, where a release would be delivered only after the press's handler has
// returned. The global position is worked out from the widget, since menus are placed by it.
void Press(QWidget* w, QPoint at, Qt::MouseButton button, bool release = true) {
  if (w == nullptr) return;
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  if (!release) return;
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}
// Finds a child of the main window by object name and type, at any depth, and gives null when
// there is none of that type. Callers that follow the pointer at once rely on their entry's ready
// having seen the page that carries the widget.
template <class T>
T* Named(const char* name) {
  return MainWindow()->findChild<T*>(name);
}
// Runs the work at a coming turn of the event loop, also a turn of a modal window's own loop. The
// caller returns first, so work that blocks in a dialog does not hold up the step function that
// asked for it.
void Later(std::function<void()> work) { QTimer::singleShot(0, qApp, std::move(work)); }

// The window on top: the active pop-up, else the modal window.
QWidget* TopWindow() {
  // A pop-up can be open above a modal dialog, and it takes the input then, so it is looked at
  // before the modal window.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::activeModalWidget();
}
// Null both when no modal window is up and when the one on top is of another class, so it can
// serve directly as an entry's shown: it is asked again at each tick until the awaited window is
// on top.
template <class T>
QWidget* TopIs() {
  return dynamic_cast<T*>(QApplication::activeModalWidget());
}
// A modal window on top of another one.
QWidget* TopAbove(QWidget* below) {
  // With null as the window below, any modal window counts. Entries use that for dialogs they do
  // not name by class, having opened them from the main window itself.
  QWidget* top = QApplication::activeModalWidget();
  return top != nullptr && top != below ? top : nullptr;
}
QWidget* MenuShown(QMenu* menu) { return menu != nullptr && menu->isVisible() ? menu : nullptr; }

// Accepts a window as a player does: a menu's item, a box's OK (or Yes), a
// dialog's OK, Send or Find, a window without one closed.
void AcceptWindow(QWidget* w, int item = -1) {
  // A window that closed by itself while the game went on is left alone; having nothing to accept
  // is not a failure.
  if (w == nullptr || !w->isVisible()) return;
  if (auto* menu = qobject_cast<QMenu*>(w)) {
    QAction* chosen = nullptr;
    int n = 0;
    // Separators and disabled items are not counted, and the first usable item is the fallback.
    // With the items A, separator, B, C and item 2, A is taken at n 0, B passes at n 1 and C
    // replaces A at n 2. With item -1, or a number beyond the end, A stays chosen.
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isEnabled()) continue;
      if (chosen == nullptr || n == item) chosen = a;
      if (n++ == item) break;
    }
    // The menu is hidden before the action runs, because trigger calls the handler directly and
    // that may open a dialog with a loop of its own. A menu still shown would be taken for the
    // window on top meanwhile.
    menu->hide();
    if (chosen != nullptr) chosen->trigger();
    return;
  }
  if (auto* box = qobject_cast<QMessageBox*>(w)) {
    // button gives null for a standard button the box does not have, so a box with OK is answered
    // by it, a Yes/No question by Yes, and a box with neither is rejected.
    for (auto which : {QMessageBox::Ok, QMessageBox::Yes})
      if (QAbstractButton* b = box->button(which)) {
        b->click();
        return;
      }
    box->reject();
    return;
  }
  // The names are tried in this order, and a button that is hidden or disabled is passed over in
  // favour of the next. A dialog whose named buttons are all unusable falls through to a standard
  // button box and then to a plain accept.
  for (const char* name : {"bnOK", "bnOk", "bnSend", "bnFind", "bnFinish"})
    for (QPushButton* b : w->findChildren<QPushButton*>(name))
      if (b->isVisible() && b->isEnabled()) {
        b->click();
        return;
      }
  if (auto* buttons = w->findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
      ok->click();
      return;
    }
  if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->accept();
  else w->close();
}

// Closes whatever is still open above the main window.
void CloseLeftovers() {
  // The number of rounds is bounded, so that a window that refuses to close, or that opens again,
  // cannot hold the run here. Each round takes the window on top, so stacked windows go from the
  // top down.
  for (int i = 0; i < 8; ++i) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      continue;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) break;
    // Leftovers are rejected, not accepted: closing up must not send orders that would be counted
    // against the entry.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    // Pending events are handled before the next look, so that a window opened or closed in answer
    // to the last one is seen in its new state.
    QApplication::processEvents();
  }
}

// --- The world ------------------------------------------------------------------

std::vector<TListObject*> WorldObjects(const std::function<bool(const TListObject&)>& matches) {
  // The result holds plain pointers into the client's world and owns nothing. They are good for
  // use at once; what has to be recognised after the server's messages were applied is kept as a
  // key, as Play does with heldKeys.
  std::vector<TListObject*> out;
  TestSupport::EachWorldObject([&](TListObject* o) {
    if (!o->IsHidden() && !o->IsRemoved() && matches(*o)) out.push_back(o);
  });
  return out;
}
bool Own(const TListObject& o) { return o.Object.IdOwner == DemoGalaxy::SelfNumber; }

// An own fleet not used by an entry before, with a route of at least that
// many waypoints (and, when asked, another own fleet at its place).
TFleet* FreshFleet(std::set<uint32_t>& used, size_t waypoints = 1, bool withNeighbour = false) {
  for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); })) {
    auto* f = static_cast<TFleet*>(o);
    // The set remembers IdName numbers across the entries, so a fleet whose route was edited, or
    // that the first pass had removed, is not handed to a later entry. When no fleet is left the
    // result is null, and the entry's ready then never becomes true.
    if (used.count(f->Object.IdName) || f->WayPoints.size() < waypoints) continue;
    if (withNeighbour) {
      bool other = false;
      if (f->Neighbours != nullptr)
        for (TListObject* n : f->Neighbours->Objects()) other = other || (n != f && n->Type() == otFleet && Own(*n));
      if (!other) continue;
    }
    used.insert(f->Object.IdName);
    return f;
  }
  return nullptr;
}

TPlanet* OwnPlanet(bool withMassDriver) {
  for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otPlanet && Own(o); })) {
    auto* p = static_cast<TPlanet*>(o);
    // With a mass driver asked for, the flag alone is not enough: the starbase object must be
    // there too, as the starbase entries open its summary. Without it the first own planet found
    // will do. Null means no planet qualifies.
    if (!withMassDriver || ((p->Planet.Flags & plMassDriver) && p->StarBase != nullptr)) return p;
  }
  return nullptr;
}

// Clicks the object's point on the star map until it is the focus.
bool FocusOnMap(TListObject* object) {
  if (object == nullptr) return false;
  // Setting the focus directly is tried first; the clicks are the way on when something else holds
  // it. Callers do not look at the result: their ready polls the focus or the panel it brings up,
  // and the entry is reported as not ready if that never comes.
  MainWindow()->FocusMapObject(object, true);
  if (Game::World().MapFocus == object) return true;
  const QPoint at = MainWindow()->MapMouse().UniverseToScreen(object->Position);
  // A click on a point shared by several objects need not give the focus to the wanted one, so it
  // is repeated, at most eight times, and the focus is looked at before each new click.
  for (int i = 0; i < 8 && Game::World().MapFocus != object; ++i) {
    MainWindow()->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
    MainWindow()->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
  }
  return Game::World().MapFocus == object;
}

// The own ship design the design windows work on: the one the server's churn
// replaces (the first ship design by number).
int FirstOwnShipDesign() {
  // Empty slots give null and are skipped, as are designs that are not ships. Without a player of
  // one's own, or without a ship design, the result is -1. SelectDesignNode then finds no node,
  // since a design number read from a node lies between 0 and 255.
  if (PlayerState().SelfPlayer == nullptr) return -1;
  for (uint32_t n = 0; n < PlayerState().SelfPlayer->Designs.SlotCount(); ++n)
    if (const TDesignItem* d = PlayerState().SelfPlayer->Designs.Design(n); d != nullptr && d->IsShip())
      return static_cast<int>(n);
  return -1;
}
bool SelectDesignNode(int design) {
  for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it; ++it) {
    const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
    // A node's number packs the design into the top byte, 255 into the next and the owning player
    // into the lowest; the byte between is not looked at. Design 3 of player 1 matches as
    // 0x03FF0001: shifting by 24 gives 3, shifting by 16 and masking gives 255, and the low byte
    // gives 1.
    if ((data >> 16 & 0xFF) == 255 && static_cast<int>(data >> 24) == design &&
        (data & 0xFF) == DemoGalaxy::SelfNumber) {
      DesignWindow()->trTech->setCurrentItem(*it);
      return true;
    }
  }
  return false;
}

// A right press on a table's cell of a model column (the memo columns).
bool PressTableCell(TTableGrid* grid, int32_t row, uint32_t column) {
  int32_t position = -1;
  // The grid's columns need not stand in the order of the model's, so the position shown is found
  // by asking each one for its model column. If none answers, position stays -1 and no press is
  // sent.
  for (int32_t p = 0; p < grid->model()->columnCount(); ++p)
    if (grid->ModelColumn(p) == static_cast<int32_t>(column)) position = p;
  if (position < 0 || row >= grid->model()->rowCount()) return false;
  const QModelIndex index = grid->model()->index(row, position);
  // The row is scrolled into view before its rectangle is asked for, because the press goes to a
  // point of the viewport, which is the widget that receives an item view's mouse events.
  grid->scrollTo(index);
  const QRect r = grid->visualRect(index);
  if (!r.isValid()) return false;
  Press(grid->viewport(), r.center(), Qt::RightButton, false);
  return true;
}

// --- The entries ---------------------------------------------------------------

struct TEntry {
  // The name is what ORVANE_CHURN_ONLY picks entries by, so it must be unique and free of commas.
  // The entries are filled in by position, so the fields' order matters. An explicit empty brace
  // pair gives an empty function in place of the default below, which is why Play tests most of
  // them before calling.
  std::string name;
  // Done before the window opens (a selection, a page); ready tells when the
  // opening may start.
  std::function<void()> prepare = [] {};
  // Asked at each tick until it answers true, so it must not block. Some entries also use it to
  // take a preparing step of their own, and answer false for that tick.
  std::function<bool()> ready = [] { return true; };
  // Opens the window (run from the event loop: its own loop runs meanwhile).
  std::function<void()> open;
  // The window, box or menu once it is up with its data, else null.
  std::function<QWidget*()> shown;
  // The objects it shows, which the server removes in the first pass and to
  // which alone its orders may go.
  std::function<std::vector<TListObject*>()> holds = [] { return std::vector<TListObject*>(); };
  // Accepts it (null: AcceptWindow).
  std::function<void(QWidget*)> accept = nullptr;
  // After it was accepted: what must hold of the client (empty: fine).
  std::function<std::string()> check = [] { return std::string(); };
  // Put back what the entry opened around the window.
  std::function<void()> after = [] {};
  // What a failure reports beside the name.
  std::function<std::string()> state = nullptr;
};

// Runs the client against two demo servers, the second on a thread of its own. Entries describes
// how each window is opened and accepted, and Play takes a range of them through a step function
// driven by the watch's timer. The fixture is made anew for each test, so the fleets marked as
// used start empty each time.
class ChurnRun : public TestSupport::DemoProgramTest {
 protected:
  ChurnRun() { options.galaxy = {5, 320}; }

  void SetUp() override {
    // The base comes first: it provides the folder and the first server, whose address goes into
    // the list written below.
    DemoProgramTest::SetUp();
    // Another server of the same galaxy: a game of its own, whose objects
    // carry the same keys as this one's (a key held from one game must never
    // find an object of the other).
    other = std::make_unique<TestSupport::DemoServer>(options);
    // A failed assertion ends SetUp before the thread is started. The test framework still calls
    // TearDown then, which is why that one checks for a thread to join.
    ASSERT_TRUE(other->Listening());
    otherThread = std::thread([this] { other->Run(); });
    // Written once both servers listen, since their addresses are needed. Current=0 names the
    // first server, so the first login goes to this fixture's main game, and the second is there
    // to be registered or entered later.
    TestSupport::WriteFileBytes(folder + "/DATA/SERVERS.INI",
                                "[Head]\nServers=2\nCurrent=0\n\n[Server0]\nSvrName=" + std::string(kServerName) +
                                    "\nAddress=" + server->Address() + "\nProxyFlags=3\n\n[Server1]\nSvrName=" +
                                    kOtherServer + "\nAddress=" + other->Address() + "\nProxyFlags=3\n");
  }
  void TearDown() override {
    // The server is told to stop before the join, which waits for Run to return. The join has to
    // come before the fixture goes, because the thread works on the object that other owns and a
    // thread still joinable would end the program when destroyed.
    if (other != nullptr) other->Stop();
    if (otherThread.joinable()) otherThread.join();
    DemoProgramTest::TearDown();
  }

  std::vector<TEntry> Entries();
  // The first pass, or the second (the game closes, by the closing sequence
  // and by another game taking turns).
  enum class Pass { Churn, Closing };
  // Plays the entries [first, last) in a run of the program.
  void Play(Pass pass, size_t first, size_t last);

  // The server of the game open now.
  TestSupport::DemoServer& Open() {
    // The open game is recognised by its server's name. With no game open the main server is
    // given. The answer changes as soon as the player goes to another game, so Play keeps the
    // server it got when the window was opened.
    const bool onOther = Session().Universe != nullptr && Session().Universe->Server() != nullptr &&
                         std::string(Session().Universe->Server()->SvrName.c_str()) == kOtherServer;
    return onOther ? *other : *server;
  }

  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }

  // The pass being played (a check about the selection holds only while the
  // game stays open).
  Pass playing = Pass::Churn;

  std::unique_ptr<TestSupport::DemoServer> other;
  std::thread otherThread;
  // Filled by the entries that pick fleets and never emptied within a test, so the order of the
  // entries decides which fleet each of them gets.
  std::set<uint32_t> usedFleets;
  // Empty until an entry of the task page fetches the installed player in its prepare; the ready,
  // open and check functions of those entries then work through this copy.
  TestSupport::PagePlayer page{nullptr, nullptr};
};

// The order of the entries is part of the test: the closing tests split the list by position,
// fleets are used up from the front, and entries needing a fleet of several designs count on
// earlier ones having left one. The lambdas share what an entry chose through shared pointers,
// because the entries are moved and copied after being built.
std::vector<TEntry> ChurnRun::Entries() {
  std::vector<TEntry> entries;
  auto add = [&entries](TEntry e) { entries.push_back(std::move(e)); };
  auto menu = [](const char* item) { return [item] { Trigger(item); }; };
  auto bar = [](const char* button) { return [button] { Bar(button); }; };
  // For windows that are to go away without being accepted. A dialog is rejected, so its loop ends
  // with the answer of a cancelled one; other windows are closed.
  auto closeIt = [](QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  };
  // What an entry chose, kept for its lambdas.
  struct TChosen {
    // These pointers do not keep an object alive. The prepare function sets them anew whenever the
    // entry is played, and holding passes on those that are not null.
    TListObject* object = nullptr;
    TListObject* second = nullptr;
    int design = -1;
    // For entries that need more than one step to open their window: shown or ready moves it on,
    // and prepare sets it back to 0.
    int stage = 0;
    std::string name;
  };
  auto chosen = [] { return std::make_shared<TChosen>(); };
  auto holding = [](std::shared_ptr<TChosen> c) {
    // Reads the choice when called, not when the entry is built. Play calls it after the window is
    // up, so it sees what prepare, ready or open put there.
    return [c] {
      std::vector<TListObject*> out;
      if (c->object != nullptr) out.push_back(c->object);
      if (c->second != nullptr) out.push_back(c->second);
      return out;
    };
  };

  // The main menu.
  add({"FServers", {}, {}, menu("MainFileServers"), TopIs<TFServers>, {}, [](QWidget* w) { w->hide(); }});
  add({"FRaceWizard", {}, {}, menu("MainFileRaceWizard"), TopIs<TFRaceWizard>, {}, closeIt});
  {
    auto c = chosen();
    add({"FFind",
         [c] {
           // Another race's fleet is looked for, so that the object being searched for is itself
           // the one the server removes while the dialog is open. With no such fleet the entry
           // runs with nothing held.
           auto foreign = WorldObjects([](const TListObject& o) { return o.Type() == otFleet && !Own(o); });
           c->object = foreign.empty() ? nullptr : foreign.front();
         },
         {},
         menu("MainViewFind"),
         [c]() -> QWidget* {
           // The name is filled in from here since the dialog is empty only once it is up. A text
           // already there is kept. Returning the dialog ends the polling, so this happens once
           // per opening.
           if (QApplication::activeModalWidget() != FindDialog()) return nullptr;
           if (c->object != nullptr && FindDialog()->eName->text().isEmpty())
             FindDialog()->eName->setText(QString::fromLatin1(c->object->GetName().c_str()));
           return FindDialog();
         },
         holding(c)});
  }
  add({"FTechnology", {}, {}, menu("MainViewTechnologies"), TopIs<TFTechnology>, {}, closeIt});
  add({"FScore", {}, {}, menu("MainViewScore"), TopIs<TFScore>, {}, closeIt});
  add({"FRaceWizard-View", {}, {}, menu("MainViewRace"), TopIs<TFRaceWizard>, {}, closeIt});
  add({"FResearch", {}, {}, menu("MainCommandResearch"), TopIs<TFResearch>});
  add({"FPlayerRel", {}, {}, menu("MainCommandPlayerRelations"), TopIs<TFPlayerRel>, {}, closeIt});
  add({"FParams", {}, {}, menu("MainCommandChgPrm"), TopIs<TFParams>, {}, closeIt});
  add({"FAbout",
       {},
       {},
       menu("MainHelpAbout"),
       []() -> QWidget* {
         // The window may not have been made yet at the first polls, and null must not be taken as
         // equal to having no modal window.
         return AboutBox() != nullptr && QApplication::activeModalWidget() == AboutBox() ? AboutBox() : nullptr;
       },
       {},
       closeIt});

  // The design window and what it opens: the editor on a copy, the letter,
  // the default battle plan, and Delete's question.
  auto designWindow = [](std::function<void()> then) {
    // Makes an open and a shown for a window that is reached through the design window. Stage 0
    // waits for the design window to be on top and for the wanted node to be in its tree; then the
    // click is queued and stage 1 waits for a window above it. Both lambdas share the stage, and
    // opening resets it.
    auto stage = std::make_shared<int>(0);
    return std::make_pair(
        [stage] {
          *stage = 0;
          Trigger("MainCommandDesign");
        },
        [stage, then]() -> QWidget* {
          if (*stage == 0) {
            if (QApplication::activeModalWidget() != DesignWindow() || !SelectDesignNode(FirstOwnShipDesign()))
              return nullptr;
            *stage = 1;
            // The click opens a window that runs its own loop. Made from within this poll it would
            // hold up the step function, so it is left to the event loop and the poll answers that
            // nothing is shown yet.
            Later(then);
            return nullptr;
          }
          return TopAbove(DesignWindow());
        });
  };
  auto closeDesign = [] {
    if (DesignWindow() != nullptr && DesignWindow()->isVisible()) DesignWindow()->close();
  };
  {
    auto [open, shown] = designWindow([] { DesignWindow()->bnCopy->click(); });
    add({"FEditDesign", {}, {}, open, shown, {}, nullptr, [] { return std::string(); }, closeDesign});
  }
  {
    // The letter is changed to one that is surely another: index 1 goes to 2 and any other index
    // goes to 1. That needs more than two letters in the list, so a shorter list is sent
    // unchanged.
    auto [open, shown] = designWindow([] { DesignWindow()->bnAliace->click(); });
    add({"FDesignAliace",
         {},
         {},
         open,
         shown,
         {},
         [](QWidget* w) {
           // Another letter chosen, then Send.
           if (auto* letters = w->findChild<QComboBox*>("cbAliaces"); letters != nullptr && letters->count() > 2)
             letters->setCurrentIndex(letters->currentIndex() == 1 ? 2 : 1);
           AcceptWindow(w);
         },
         [] { return std::string(); },
         closeDesign});
  }
  {
    auto [open, shown] = designWindow([] { DesignWindow()->bnBPlane->click(); });
    add({"FBattlePlane-Design",
         {},
         {},
         open,
         shown,
         {},
         [](QWidget* w) {
           // The click alters the plan shown before OK, so that there is a change to be dealt with
           // when the window is accepted.
           if (auto* ram = w->findChild<QAbstractButton*>("chKamikaze")) ram->click();
           AcceptWindow(w);
         },
         [] { return std::string(); },
         closeDesign});
  }
  {
    // A design in nobody's service, made for the entry by the server.
    auto design = std::make_shared<int>(255);
    // The common opening has selected the first ship design by now. The node of the design made
    // for this entry is selected over it, so that the question is about a design the churn does
    // not replace through that choice.
    auto [open, shown] = designWindow([design] {
      for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it != nullptr; ++it) {
        const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
        if ((data >> 16 & 0xFF) == 255 && (data & 0xFF) == DemoGalaxy::SelfNumber &&
            static_cast<int>(data >> 24) == *design)
          DesignWindow()->trTech->setCurrentItem(*it);
      }
      DesignWindow()->bnDelete->click();
    });
    // The server adds the design with its next tick, so prepare only learns its number and ready
    // waits for the client to have it. The check then goes through the blocks the open game's
    // server received and reports a drop whose third byte is another design's number.
    add({"FCmdDesign-Delete",
         [this, design] { *design = Open().AddOwnDesignWithNextTick(); },
         [design] {
           return PlayerState().SelfPlayer != nullptr && PlayerState().SelfPlayer->Designs.Design(*design) != nullptr;
         },
         open,
         shown,
         {},
         nullptr,
         [this, design] {
           // A drop may go only to the design asked about.
           for (const Bytes& b : Open().Received())
             if (b.size() >= 3 && b[0] == 3 && b[1] == 3 && static_cast<int>(b[2]) != *design)
               return "a design other than " + std::to_string(*design) + " dropped";
           return std::string();
         },
         closeDesign,
         [] {
           // Tells apart the reasons for the question not coming up: the button is disabled,
           // another node is selected, or the client cannot send commands just then.
           return std::string(DesignWindow()->bnDelete->isEnabled() ? "delete enabled" : "delete disabled") +
                  ", node " + std::to_string(DesignWindow()->NodeIndex) + (CanSendCommands() ? "" : ", no commands");
         }});
  }

  // The battle viewer's board and its neighbours menu while the playback goes on.
  {
    // Three stages share one poll: 0 finds the recording in the viewer's list and opens it, 1
    // waits for a round on the board and presses on a square, 2 waits for the menu. Each stage
    // answers null until the next poll, so the viewer gets its events in between.
    auto stage = std::make_shared<int>(0);
    add({"FBattle-MNeighbours",
         {},
         {},
         [stage] {
           *stage = 0;
           Trigger("MainViewBattle");
         },
         [stage]() -> QWidget* {
           if (BattleViewer() == nullptr || !BattleViewer()->isVisible()) return nullptr;
           if (*stage == 0) {
             const auto found = BattleViewer()->fBattleList->findItems("13000.BTL", Qt::MatchExactly);
             if (found.isEmpty()) return nullptr;
             BattleViewer()->fBattleList->setCurrentItem(found[0]);
             BattleViewer()->bnOpen->click();
             *stage = 1;
             return nullptr;
           }
           if (*stage == 1) {
             // The board's tab must be the current one and a round loaded before squares can be
             // asked for their neighbours.
             if (BattleViewer()->BBoardTabs->currentIndex() != 1 || BattleViewer()->Play.Round() == nullptr)
               return nullptr;
             for (int x = 0; x < BoardSide; ++x)
               for (int y = 0; y < BoardSide; ++y)
                 if (!BattleViewer()->NeighbourItems(x, y).empty()) {
                   // The middle of a square 35 pixels wide: column 2 gives 2 * 35 + 17 = 87,
                   // within its range of 70 to 104. The first square that has items for the menu
                   // is taken.
                   const QPoint at(x * 35 + 17, y * 35 + 17);
                   BattleViewer()->imgBBoardMouseDown(Qt::RightButton, at, BattleViewer()->imgBBoard->mapToGlobal(at));
                   *stage = 2;
                   return nullptr;
                 }
             return nullptr;
           }
           return MenuShown(BattleViewer()->MNeighbours);
         },
         {},
         nullptr,
         [] { return std::string(); },
         [] {
           if (BattleViewer() != nullptr && BattleViewer()->isVisible()) BattleViewer()->close();
         }});
  }

  // The map's tool bar: the tool dialogs and the pop-ups.
  auto shownDialog = [](std::function<QWidget*()> dialog) {
    // The dialog is looked up at each poll instead of once, since it may be made only when its
    // button is first pressed. Being visible is not enough; it must be the active modal window.
    return [dialog]() -> QWidget* {
      QWidget* w = dialog();
      return w != nullptr && QApplication::activeModalWidget() == w ? w : nullptr;
    };
  };
  add({"DlgGreed", {}, {}, bar("bnScannerGreed"), TopIs<TDlgGreed>});
  add({"DlgScanner", {}, {}, bar("bnScannerRange"), TopIs<TDlgScanner>});
  // Each button gives its name to its entry, and its dialog is found by class. The functions are
  // copied into the entries, so this array may go when Entries returns.
  const std::pair<const char*, std::function<QWidget*()>> filters[] = {
      {"bnScannerPaths", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgPath>(); }},
      {"bnScannerBlowMine", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgMField>(); }},
      {"bnScannerMarker", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgFMarker>(); }},
      {"bnScannerSelfMove", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgFSMove>(); }},
      {"bnScannerSelfDesign", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgSelfFleets>(); }},
      {"bnScannerAlienMove", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgFAMove>(); }},
      {"bnScannerAlienClass", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgEnemyFleets>(); }},
      {"bnScannerRaces", []() -> QWidget* { return TestSupport::ProgramWindow<TDlgFRace>(); }}};
  for (const auto& [button, dialog] : filters) add({button, {}, {}, bar(button), shownDialog(dialog)});
  add({"FMRefresh", {}, {}, bar("bnScannerMRefresh"), TopIs<TFMRefresh>});
  add({"ScannerVFMenu", {}, {}, bar("bnScannerVFilter"), [] { return MenuShown(MainWindow()->ScannerVFMenu); }});
  add({"ZoomMenu",
       {},
       {},
       bar("bnScannerZoom"),
       [] { return MenuShown(MainWindow()->ZoomMenu); },
       {},
       [](QWidget* w) { AcceptWindow(w, 4); }});
  // A new marker's shape is not chosen: the drawing it starts would take the
  // map's clicks of the entries after.
  add({"MarkerMenu",
       {},
       {},
       bar("bnScannerAddMarker"),
       [] { return MenuShown(MainWindow()->MarkerMenu); },
       {},
       [](QWidget* w) { w->close(); }});

  // The objects at a point of the map: an own planet with an own fleet.
  {
    // Here second is the planet that takes the focus and object the fleet beside it. Both count as
    // held, so an order to either is allowed, while the first pass removes the fleet alone because
    // planets are left out.
    auto c = chosen();
    add({"MNeighbours-Map",
         [c] {
           c->object = nullptr;
           for (TListObject* p : WorldObjects([](const TListObject& o) { return o.Type() == otPlanet && Own(o); }))
             if (p->Neighbours != nullptr && c->object == nullptr)
               for (TListObject* o : p->Neighbours->Objects())
                 if (o->Type() == otFleet && Own(*o)) {
                   c->second = p;
                   c->object = o;
                   break;
                 }
           if (c->second != nullptr) MainWindow()->FocusMapObject(c->second, true);
         },
         [c] {
           // The map must have been drawn again after the focus moved; otherwise the screen
           // position worked out in the next step could belong to the view before.
           return c->second != nullptr && Game::World().MapFocus == c->second &&
                  (Server().UniverseState & usRedrawMap) == 0;
         },
         [c] {
           const QPoint at = MainWindow()->MapMouse().UniverseToScreen(c->second->Position);
           MainWindow()->ScannerMouseDown(Qt::RightButton, Qt::NoModifier, at.x(), at.y());
         },
         [] { return MenuShown(MainWindow()->MNeighbours); }, holding(c),
         [c](QWidget* w) {
           // The fleet's item.
           auto* m = static_cast<QMenu*>(w);
           QAction* item = nullptr;
           for (QAction* a : m->actions())
             if (a->data().toList().size() == 2 && a->data().toList()[1].toUInt() == c->object->Object.IdName) item = a;
           m->hide();
           if (item != nullptr) item->trigger();
         }});
  }
  // The planet panel's mineral scale.
  add({"GreedMenu",
       [] { FocusOnMap(OwnPlanet(false)); },
       [] { return Named<QWidget>("pnSumPT_gScale") != nullptr && Named<QWidget>("pnSumPT_gScale")->isVisible(); },
       [] { Press(Named<QWidget>("pnSumPT_gScale"), QPoint(20, 5), Qt::LeftButton, false); },
       [] { return MenuShown(MainWindow()->GreedMenu); },
       {},
       [](QWidget* w) { AcceptWindow(w, 2); }});

  // The production queue of an own planet, and its templates.
  {
    // The queue belongs to the selected planet, so ready waits for the selection before Ctrl+Q is
    // sent to the map.
    auto c = chosen();
    add({"FProductQueue",
         [c] {
           c->object = OwnPlanet(false);
           MainWindow()->SelectOwnObject(c->object, true);
         },
         [c] { return Game::World().SelectedObject == c->object; },
         [] { Key(MainWindow()->Scanner, Qt::Key_Q, Qt::ControlModifier); }, TopIs<TFProductQueue>, holding(c),
         [](QWidget* w) {
           // A queue without changes to send may have its button disabled, and sending may close
           // the window already. The close afterwards covers both cases, so the editor's loop ends
           // either way.
           if (QueueEditor()->bnSend->isEnabled()) QueueEditor()->bnSend->click();
           if (w->isVisible()) w->close();
         }});
  }
  {
    auto c = chosen();
    add({"FPQTemplate",
         [c] {
           c->object = OwnPlanet(false);
           c->stage = 0;
           MainWindow()->SelectOwnObject(c->object, true);
         },
         [c] { return Game::World().SelectedObject == c->object; },
         [] { Key(MainWindow()->Scanner, Qt::Key_Q, Qt::ControlModifier); },
         [c]() -> QWidget* {
           // The template window lies above the queue editor, so it takes two steps: the editor
           // must be on top first, then its button is pressed from the event loop and the poll
           // looks for a window above the editor.
           if (c->stage == 0) {
             if (QApplication::activeModalWidget() != QueueEditor()) return nullptr;
             c->stage = 1;
             Later([] { QueueEditor()->bnTemplate->click(); });
             return nullptr;
           }
           return TopAbove(QueueEditor());
         },
         holding(c), nullptr, [] { return std::string(); },
         [] {
           // The editor underneath stays open when the template window is accepted, so it is
           // closed here before the next entry starts.
           if (QueueEditor() != nullptr && QueueEditor()->isVisible()) QueueEditor()->close();
         }});
  }

  // An item the mass driver sends on asks for its target planet.
  {
    // Needs a planet with a mass driver, and ready insists on one. The picker opens from within
    // adding an item, so the stage also serves as a signal: 1 while items are being tried, 2 once
    // the poll has seen the picker.
    auto c = chosen();
    add({"FSetDirect",
         [c] {
           c->object = OwnPlanet(true);
           c->stage = 0;
           MainWindow()->SelectOwnObject(c->object, true);
         },
         [c] { return c->object != nullptr && Game::World().SelectedObject == c->object; },
         [] { Key(MainWindow()->Scanner, Qt::Key_Q, Qt::ControlModifier); },
         [c]() -> QWidget* {
           if (c->stage == 0) {
             if (QApplication::activeModalWidget() != QueueEditor()) return nullptr;
             c->stage = 1;
             // The items sent on by the mass driver, added in turn until one
             // asks (the adding waits in the picker's loop).
             Later([c] {
               // The nodes' numbers are collected first and each is looked up again in the tree
               // before use. Item pointers would not do, because adding to the queue runs the
               // event loop and the tree's items need not outlive that.
               std::vector<uint32_t> items;
               for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it) {
                 const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
                 if (NodeList(data) == 0 && NodeCategory(data) == 18 && NodeIndex(data) != 255) items.push_back(data);
               }
               for (uint32_t data : items) {
                 // Checked before each item, because the adding before it may have waited in the
                 // picker's loop. By then the picker was seen and the stage is 2, or the game has
                 // closed the editor, and no further item may be added.
                 if (c->stage != 1 || QueueEditor() == nullptr || !QueueEditor()->isVisible()) return;
                 for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it)
                   if ((*it)->data(0, Qt::UserRole).toUInt() == data) {
                     QueueEditor()->trTech->setCurrentItem(*it);
                     QueueEditor()->bnAddClick(0);
                     break;
                   }
               }
             });
             return nullptr;
           }
           QWidget* picker = qobject_cast<TFSetDirect*>(QApplication::activeModalWidget());
           // Set as soon as the picker is seen, which ends the loop that is still waiting in its
           // adding call further down the stack.
           if (picker != nullptr) c->stage = 2;
           return picker;
         },
         holding(c), nullptr, [] { return std::string(); },
         [] {
           if (QueueEditor() != nullptr && QueueEditor()->isVisible()) QueueEditor()->close();
         }});
  }

  // The fleet task page: its menus and the task templates window.
  auto onTaskPage = [this](std::shared_ptr<TChosen> c, size_t waypoints, bool atNeighbours = false) {
    // Makes the prepare of a task page entry: an own fleet not used before, with at least the
    // given number of waypoints. With atNeighbours set the fleet must also have a list of
    // neighbours, and the first that fits is marked as used here; otherwise FreshFleet does both.
    return [this, c, waypoints, atNeighbours] {
      c->object = nullptr;
      for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); }))
        if (c->object == nullptr && atNeighbours && !usedFleets.count(o->Object.IdName) && o->Neighbours != nullptr &&
            static_cast<TFleet*>(o)->WayPoints.size() >= waypoints) {
          c->object = o;
          usedFleets.insert(o->Object.IdName);
        }
      if (!atNeighbours) c->object = FreshFleet(usedFleets, waypoints);
      c->stage = 0;
      // The installed player is fetched anew for each entry and starts without a selected fleet,
      // so that nothing the entry before had chosen on the page is taken for this one's.
      page = TestSupport::PagePlayer::Installed();
      page.selected = nullptr;
    };
  };
  auto taskPageShown = [this](std::shared_ptr<TChosen> c, int line, int type) {
    return [this, c, line, type] {
      if (c->object == nullptr || !page.Shown(static_cast<TFleet*>(c->object))) return false;
      if (page.page->pnCmdFT_lbWPs->count() <= line) return false;
      page.Line(line);
      if (type >= 0) TestSupport::PagePlayer::Choose(page.page->pnCmdFT_cbTaskType, type);
      return true;
    };
  };
  auto cancelRoute = [] {
    // Route edits left on the page would reach into the entries after, so its Cancel is pressed
    // where it is enabled. The game may have closed by then, hence the look for the button when
    // the work runs.
    Later([] {
      if (auto* cancel = Named<QPushButton>("bnCancel_Tasks"); cancel != nullptr && cancel->isEnabled())
        cancel->click();
    });
  };
  {
    auto c = chosen();
    add({"MDuration", onTaskPage(c, 2), taskPageShown(c, 1, wtTransport),
         [] { Named<QToolButton>("pnCmdFT_bnDuration")->click(); }, [] { return MenuShown(MainWindow()->MDuration); },
         holding(c), [](QWidget* w) { AcceptWindow(w, 3); }, [] { return std::string(); }, cancelRoute});
  }
  {
    // The item is chosen by its tag, 2, and not by its position, so templates listed before it do
    // not change which one is applied.
    auto c = chosen();
    add({"MTemplate", onTaskPage(c, 2), taskPageShown(c, 1, wtTransport),
         [] { Named<QToolButton>("pnCmdFT_bnTemplate")->click(); }, [] { return MenuShown(MainWindow()->MTemplate); },
         holding(c),
         [](QWidget* w) {
           auto* m = static_cast<QMenu*>(w);
           QAction* fixed = nullptr;
           for (QAction* a : m->actions())
             if (!a->isSeparator() && a->data().toInt() == 2) fixed = a;
           m->hide();
           if (fixed != nullptr) fixed->trigger();
         },
         [] { return std::string(); }, cancelRoute});
  }
  {
    // The menu's objects are known only once it is shown, and holds is called just then: it reads
    // the object keys out of the items' data, two numbers each, and adds the first that is found
    // and is not a planet to the entry's own fleet.
    auto c = chosen();
    add({"MNeighbours-TaskPage", onTaskPage(c, 1, true), taskPageShown(c, 0, -1),
         [] {
           if (auto* b = Named<QToolButton>("pnCmdFT_bnNeighbours"); b != nullptr && b->isVisible()) b->click();
         },
         [] { return MenuShown(MainWindow()->MNeighbours); },
         [c] {
           // The first object the menu lists goes.
           std::vector<TListObject*> out{c->object};
           for (QAction* a : MainWindow()->MNeighbours->actions()) {
             const QVariantList key = a->data().toList();
             if (key.size() != 2) continue;
             TObjectKey k;
             k.Word = key[0].toUInt();
             k.IdName = key[1].toUInt();
             if (TListObject* o = FindObject(k); o != nullptr && o->Type() != otPlanet) {
               out.push_back(o);
               break;
             }
           }
           return out;
         },
         [](QWidget* w) {
           auto* m = static_cast<QMenu*>(w);
           QAction* first = nullptr;
           for (QAction* a : m->actions())
             if (first == nullptr && a->data().toList().size() == 2) first = a;
           m->hide();
           if (first != nullptr) first->trigger();
         },
         [] { return std::string(); }, cancelRoute});
  }
  {
    auto c = chosen();
    // The window is an item of the template menu, so opening takes both steps at once: the button
    // fills and shows the menu, the item tagged for the window is looked up, and the menu is
    // hidden before the item opens the dialog. If the item is missing nothing opens and the entry
    // fails.
    add({"FTaskTempl", onTaskPage(c, 2), taskPageShown(c, 1, wtTransport),
         [] {
           Named<QToolButton>("pnCmdFT_bnTemplate")->click();
           QAction* window = nullptr;
           for (QAction* a : MainWindow()->MTemplate->actions())
             if (a->data().toInt() == TemplateTagWindow) window = a;
           MainWindow()->MTemplate->hide();
           if (window != nullptr) window->trigger();
         },
         [] { return TopAbove(nullptr); }, holding(c),
         [](QWidget* w) {
           // The route's transport task into the first slot.
           if (auto* slot = w->findChild<QAbstractButton*>("rbT0")) slot->click();
           if (auto* import = w->findChild<QPushButton*>("bnImport"); import != nullptr && import->isEnabled())
             import->click();
           else AcceptWindow(w);
         },
         [] { return std::string(); }, cancelRoute});
  }
  // The task page's question: a waypoint dropped on its neighbour's place.
  {
    auto c = chosen();
    add({"Question-DropWaypoint",
         onTaskPage(c, 3),
         [this, c] {
           // Another own fleet selected first: Ctrl+Backspace would go back to it.
           if (c->stage == 0) {
             // Runs in the first poll only and answers false, so the other fleet has been selected
             // before the page is asked to show the chosen one. Clearing selected makes the page
             // player start from no fleet again.
             if (TFleet* before = FreshFleet(usedFleets, 3)) {
               c->second = before;
               MainWindow()->SelectOwnObject(before, false);
             }
             c->stage = 1;
             page.selected = nullptr;
             return false;
           }
           return c->object != nullptr && page.Shown(static_cast<TFleet*>(c->object)) &&
                  page.page->EditedWayPoints->Count() >= 3;
         },
         [this] {
           // Waypoint 2 is moved to the exact place of waypoint 1, the one before it, which is
           // what brings up the question. That is why ready asks for at least three waypoints.
           TObject* at = (*page.page->EditedWayPoints)[1].Target;
           page.page->DropWayPoint(2, new TDeepSpace(at->Position.x, at->Position.y));
         },
         // The fleet stays: Ctrl+Backspace alone takes the selection to the
         // fleet before, whose route must keep its waypoints.
         [] { return TopIs<QMessageBox>(); },
         {},
         nullptr,
         [this, c] {
           // Only the chosen fleet's route may have lost a waypoint.
           if (page.page->EditedFleetPtr != nullptr && page.page->EditedFleetPtr != c->object &&
               page.page->EditedWayPoints && page.page->BaseWayPoints &&
               !SameWayPoints(*page.page->EditedWayPoints, *page.page->BaseWayPoints))
             return std::string("another fleet's route changed");
           // An empty string means that the route on the page is the chosen fleet's, or that
           // another fleet's edited route still equals its base route.
           return std::string();
         },
         cancelRoute});
  }

  // The task page's other question: a waypoint moved onto a line marker asks
  // whether the marker's points become waypoints too; the player says no.
  {
    auto c = chosen();
    auto copyMarkerPoints = std::make_shared<bool>(false);
    add({"Question-WaypointsFromMarker",
         onTaskPage(c, 2),
         [this, c, copyMarkerPoints] {
           // Done in the first poll only: the player's setting is remembered before the bit is
           // set, so a second pass through here would remember the test's own value. The bit has
           // to be on for the question to be asked.
           if (c->stage == 0) {
             *copyMarkerPoints = CommonSet(csCopyMWP);
             CommonSets |= 1u << csCopyMWP;
             if (TFleet* before = FreshFleet(usedFleets, 2)) MainWindow()->SelectOwnObject(before, false);
             c->stage = 1;
             page.selected = nullptr;
             return false;
           }
           return c->object != nullptr && page.Shown(static_cast<TFleet*>(c->object)) &&
                  page.page->EditedWayPoints->Count() >= 2;
         },
         [this] {
           TObject* line = nullptr;
           // The first line marker with a shape is taken, passing over those still being drawn or
           // new. Without one no waypoint is moved, no question comes and the entry is reported as
           // not opened.
           for (TListObject* m : WorldObjects([](const TListObject& o) { return o.Type() == otMarker; })) {
             const auto* marker = static_cast<const TMarker*>(m);
             if (line == nullptr && marker->Shape != nullptr && marker->Shape->Type() == mtLine &&
                 !(marker->State & (msDrawing | msNew)))
               line = m;
           }
           if (line != nullptr) page.page->DropWayPoint(1, line);
         },
         [] { return TopIs<QMessageBox>(); },
         holding(c),
         [](QWidget* w) {
           if (QAbstractButton* no = static_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)) no->click();
         },
         {},
         [copyMarkerPoints] {
           // The bit is cleared only if it was off before, so a player's setting that was on stays
           // on.
           if (!*copyMarkerPoints) CommonSets &= ~(1u << csCopyMWP);
           Later([] {
             if (auto* cancel = Named<QPushButton>("bnCancel_Tasks"); cancel != nullptr && cancel->isEnabled())
               cancel->click();
           });
         }});
  }

  // The designs of a fleet of several, from its picture.
  {
    auto c = chosen();
    add({"MComposition",
         [c] {
           c->object = nullptr;
           // The fleet is not marked as used and nothing is held: the menu needs a fleet with more
           // than one group, and the entries after it need one too.
           for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); }))
             if (static_cast<TFleet*>(o)->Groups.size() > 1 && c->object == nullptr) c->object = o;
           FocusOnMap(c->object);
         },
         [c] {
           return c->object != nullptr && Game::World().MapFocus == c->object && MainWindow()->imgCmdObj->isVisible();
         },
         [] { Press(MainWindow()->imgCmdObj, QPoint(10, 10), Qt::RightButton, false); },
         // It lists designs by number: the fleet stays (the split entries
         // after it need a fleet of several designs).
         [] { return MenuShown(MainWindow()->MComposition); }});
  }
  // A design of that fleet, shown from the list, while the designs change.
  {
    auto c = chosen();
    add({"FDesignPreview",
         [c] {
           c->object = nullptr;
           for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); }))
             if (static_cast<TFleet*>(o)->Groups.size() > 1 && c->object == nullptr) c->object = o;
           FocusOnMap(c->object);
         },
         [c] {
           return c->object != nullptr && Game::World().MapFocus == c->object && MainWindow()->imgCmdObj->isVisible();
         },
         [] {
           Press(MainWindow()->imgCmdObj, QPoint(10, 10), Qt::RightButton, false);
           // The menu is only the way to the preview. Its first item is triggered at a later turn,
           // after the press has been handled, and if the menu did not come up nothing is
           // triggered and the entry fails as not opened.
           Later([] {
             if (!MainWindow()->MComposition->isVisible()) return;
             QAction* first = nullptr;
             for (QAction* a : MainWindow()->MComposition->actions())
               if (first == nullptr && !a->isSeparator()) first = a;
             MainWindow()->MComposition->hide();
             if (first != nullptr) first->trigger();
           });
         },
         [] { return qobject_cast<TFDesignPreview*>(QApplication::activeModalWidget()); },
         {},
         [](QWidget* w) { Press(w, QPoint(3, 3), Qt::LeftButton); }});
  }
  // The fleet information page: its questions, the rename and the battle plan.
  auto onItemsPage = [this](std::shared_ptr<TChosen> c, bool designs = false) {
    // Makes the prepare of an information page entry. The chosen fleet is marked as used before
    // the other is looked for, so the two differ. With designs set both have more than one group,
    // since a fleet of one design offers nothing to split by design.
    return [this, c, designs] {
      c->stage = 0;
      c->object = nullptr;
      for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); }))
        if (c->object == nullptr && !usedFleets.count(o->Object.IdName) &&
            (!designs || static_cast<TFleet*>(o)->Groups.size() > 1)) {
          c->object = o;
          usedFleets.insert(o->Object.IdName);
        }
      c->second = nullptr;
      // Another own fleet (of several designs too when the entry's has
      // them) selected first, for Ctrl+Backspace to go back to.
      for (TListObject* o : WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); }))
        if (o != c->object && !usedFleets.count(o->Object.IdName) &&
            (!designs || static_cast<TFleet*>(o)->Groups.size() > 1)) {
          MainWindow()->SelectOwnObject(o, false);
          break;
        }
      // The chosen fleet is selected last, so it is the current one and the fleet before it is
      // where going back would lead. The page is asked for after that, and ready waits for both.
      MainWindow()->SelectOwnObject(c->object, true);
      MainWindow()->SetCommandMode(cmdFleetItems);
    };
  };
  auto itemsPageShown = [](std::shared_ptr<TChosen> c) {
    return [c] {
      return c->object != nullptr && Game::World().SelectedObject == c->object &&
             MainWindow()->CurrentCommandPage == MainWindow()->tsFleetItems;
    };
  };
  {
    auto c = chosen();
    add({"Question-SplitAll", onItemsPage(c), itemsPageShown(c),
         [] {
           if (auto* b = Named<QPushButton>("pnCmdFI_bnSplitAll")) b->click();
         },
         [] { return TopIs<QMessageBox>(); }, holding(c)});
  }
  {
    auto c = chosen();
    add({"Question-SplitByDesign", onItemsPage(c, true), itemsPageShown(c),
         [] {
           if (auto* b = Named<QPushButton>("pnCmdFI_bnSplitDesign")) b->click();
         },
         [] { return TopIs<QMessageBox>(); }, holding(c)});
  }
  {
    auto c = chosen();
    // A name no other fleet has is typed in, so the check can tell by the name alone where the
    // order ended up, even when the chosen fleet has been removed meanwhile.
    add({"FRename", onItemsPage(c), itemsPageShown(c), [] { Named<QPushButton>("pnCmdFI_bnRename")->click(); },
         [] { return TopAbove(nullptr); }, holding(c),
         [](QWidget* w) {
           if (auto* name = w->findChild<QLineEdit*>("eName")) name->setText("Renamed");
           AcceptWindow(w);
         },
         [c] {
           // The name goes to the chosen fleet, or nowhere.
           for (TListObject* f : WorldObjects([](const TListObject& o) { return o.Type() == otFleet; }))
             if (f != c->object && std::string(f->GetName().c_str()) == "Renamed")
               return std::string("another fleet renamed");
           return std::string();
         }});
  }
  {
    auto c = chosen();
    add({"FBattlePlane-Fleet", onItemsPage(c), itemsPageShown(c),
         [] {
           auto* plan = Named<QComboBox>("pnCmdFI_cbBPlan");
           // Setting a combo box's index from code does not emit activated, which Qt keeps for a
           // choice made by the user, so the signal is emitted by hand after it. The index is set
           // first, for a handler that reads the box.
           plan->setCurrentIndex(2);
           Q_EMIT plan->activated(2);
         },
         [] { return TopAbove(nullptr); }, holding(c),
         [](QWidget* w) {
           if (auto* ram = w->findChild<QAbstractButton*>("chKamikaze")) ram->click();
           AcceptWindow(w);
         }});
  }

  // The planet page's queue-clear question.
  {
    auto c = chosen();
    add({"Question-QueueClear",
         [c] {
           // Another own planet selected first: Ctrl+Backspace would go back to it.
           auto planets = WorldObjects([](const TListObject& o) { return o.Type() == otPlanet && Own(o); });
           c->object = OwnPlanet(false);
           for (TListObject* p : planets)
             if (p != c->object) {
               // Only the first other planet is selected; the chosen one is selected after it, so
               // the key has somewhere to go back to.
               MainWindow()->SelectOwnObject(p, false);
               break;
             }
           MainWindow()->SelectOwnObject(c->object, true);
           MainWindow()->SetCommandMode(cmdPlanet);
         },
         [c] {
           return Game::World().SelectedObject == c->object &&
                  MainWindow()->CurrentCommandPage == MainWindow()->tsActionPlanet;
         },
         [] {
           if (auto* b = Named<QPushButton>("pnCmdPT_bnQClear")) b->click();
         },
         [] { return TopIs<QMessageBox>(); }, holding(c), nullptr,
         [this, c] {
           // No key pressed in the question changed what lies behind it.
           if (playing != Pass::Churn) return std::string();
           // Planets are not removed by the first pass, so the selection must still be this very
           // planet. In the closing passes the game it belonged to is gone, and the comparison
           // would say nothing.
           return Game::World().SelectedObject == c->object ? std::string()
                                                            : std::string("the selection changed behind the box");
         }});
  }

  // The memo of an object on the map: a foreign fleet.
  {
    auto c = chosen();
    add({"FMemo",
         [c] {
           // The third foreign fleet is taken, as the first may have been removed by the find
           // dialog's entry. With fewer than three the object stays null and ready never answers
           // true.
           auto foreign = WorldObjects([](const TListObject& o) { return o.Type() == otFleet && !Own(o); });
           c->object = foreign.size() > 2 ? foreign[2] : nullptr;
           FocusOnMap(c->object);
         },
         [c] { return c->object != nullptr && Game::World().MapFocus == c->object; },
         [] { MainWindow()->bnCmdMemo->click(); }, [] { return TopIs<TFMemo>(); }, holding(c),
         [](QWidget* w) {
           static_cast<TFMemo*>(w)->eMemo->setPlainText("Written while the game went on");
           AcceptWindow(w);
         }});
  }
  // The memo columns of the three tables.
  struct TMemoTable {
    const char* name;
    const char* menu;
    std::function<TObjectTableWindow*()> window;
    uint32_t column;
  };
  // The three tables differ only in menu item, window and the model column of the memo; the
  // numbers are given to PressTableCell, which finds where the column is shown. The lambdas copy
  // the fields they use, since the list they come from is gone when the entries are played.
  for (const TMemoTable& t : {TMemoTable{"FPlanetTable-Memo", "MainViewPlanets", [] { return PlanetTable(); }, 20},
                              TMemoTable{"FFleetTable-Memo", "MainViewFleets", [] { return FleetTable(); }, 25},
                              TMemoTable{"FOtherTable-Memo", "MainViewOther", [] { return OtherTable(); }, 5}}) {
    auto c = chosen();
    add({t.name,
         [menuItem = t.menu] { Trigger(menuItem); },
         [window = t.window] {
           // The window is shown before its rows have arrived, so ready waits for a table with
           // more than one row.
           TObjectTableWindow* table = window();
           return table != nullptr && table->isVisible() && table->Table() != nullptr && table->Table()->Count() > 1;
         },
         [c, window = t.window, column = t.column] {
           TObjectTableWindow* table = window();
           // The object is read from the row's first cell just before the press on the same row,
           // so what counts as held is what the memo is opened for, however the table is sorted. A
           // cell without an object leaves nothing held.
           const auto* cell = dynamic_cast<const TCellLObject*>(table->Grid->Cell(0, 0));
           c->object = cell != nullptr ? cell->Object : nullptr;
           PressTableCell(table->Grid, 0, column);
         },
         [] { return TopIs<TFMemo>(); },
         holding(c),
         [](QWidget* w) {
           static_cast<TFMemo*>(w)->eMemo->setPlainText("From the table");
           AcceptWindow(w);
         },
         {},
         [window = t.window] {
           if (TObjectTableWindow* table = window()) table->hide();
         }});
  }

  // The fleet's picture: its hint, and the designs of a fleet of several.
  {
    auto c = chosen();
    add({"FHintInfo-Fleet",
         [c] {
           // The last own fleet is taken, where the entries before it take theirs from the front
           // of the list.
           auto own = WorldObjects([](const TListObject& o) { return o.Type() == otFleet && Own(o); });
           c->object = own.empty() ? nullptr : own.back();
           FocusOnMap(c->object);
         },
         [c] {
           return c->object != nullptr && Game::World().MapFocus == c->object && MainWindow()->imgCmdObj->isVisible();
         },
         [] { Press(MainWindow()->imgCmdObj, QPoint(4, 4), Qt::LeftButton, false); }, [] { return TopAbove(nullptr); },
         holding(c), [](QWidget* w) { Press(w, QPoint(3, 3), Qt::LeftButton); }});
  }
  // An own marker: sent to other races, and deleted after its question.
  auto ownMarker = [](std::shared_ptr<TChosen> c, int which) {
    return [c, which] {
      // The number counts among the own markers there at that moment. With markers A, B and C the
      // sending entry takes A; if the first pass then removes it, which 1 means C, otherwise B.
      // Too few markers give null, and ready then never answers true.
      auto markers = WorldObjects([](const TListObject& o) { return o.Type() == otMarker && Own(o); });
      c->object = static_cast<int>(markers.size()) > which ? markers[which] : nullptr;
      FocusOnMap(c->object);
    };
  };
  auto markerShown = [](std::shared_ptr<TChosen> c) {
    return [c] {
      return c->object != nullptr && Game::World().MapFocus == c->object &&
             MainWindow()->CurrentSummaryPanel == MainWindow()->SummaryPanelByType[otMarker];
    };
  };
  {
    auto c = chosen();
    add({"FSendM2R", ownMarker(c, 0), markerShown(c), [] { Named<QToolButton>("pnSumMR_bnSend2Race")->click(); },
         [] { return TopAbove(nullptr); }, holding(c),
         [](QWidget* w) {
           if (auto* races = w->findChild<QListWidget*>("lbRace"); races != nullptr && races->count() > 0) {
             // The click goes to the list's viewport at the left edge of the first race's row,
             // halfway down, so that a race is picked before the window is accepted.
             const QRect r = races->visualItemRect(races->item(0));
             Press(races->viewport(), QPoint(r.left() + 4, r.center().y()), Qt::LeftButton);
           }
           AcceptWindow(w);
         }});
  }
  {
    auto c = chosen();
    add({"Question-MarkerDelete", ownMarker(c, 1), markerShown(c),
         [] { Named<QToolButton>("pnSumMR_bnDelete")->click(); }, [] { return TopIs<QMessageBox>(); }, holding(c)});
  }
  // The starbase of the home planet: its mass driver's preview and limit.
  auto starbase = [](std::shared_ptr<TChosen> c) {
    return [c] {
      c->object = OwnPlanet(true);
      // The button switches between two views of the planet, so the flag is cleared first: the
      // click then starts from the same state whatever the entry before left behind, and ends at
      // the starbase.
      InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
      FocusOnMap(c->object);
      MainWindow()->pnSumPTShowSB->click();
    };
  };
  auto starbaseShown = [](std::shared_ptr<TChosen> c) {
    return [c] {
      return c->object != nullptr && Game::World().MapFocus == c->object &&
             MainWindow()->CurrentSummaryPanel == MainWindow()->SummaryPanelByType[0];
    };
  };
  {
    auto c = chosen();
    add({"FTechPreview", starbase(c), starbaseShown(c),
         [] { Press(Named<QGroupBox>("pnSumSB_gbMassDrv"), QPoint(100, 8), Qt::LeftButton); },
         [] { return TopAbove(nullptr); }, holding(c), [](QWidget* w) { Press(w, QPoint(3, 3), Qt::LeftButton); }});
  }
  {
    auto c = chosen();
    add({"FMDLimit", starbase(c), starbaseShown(c),
         [] { Press(Named<QLabel>("pnSumSB_vMDLimit"), QPoint(4, 4), Qt::LeftButton); },
         [] { return TopAbove(nullptr); }, holding(c),
         [](QWidget* w) {
           if (auto* limit = w->findChild<QLineEdit*>("eMDLimit")) limit->setText("1234");
           AcceptWindow(w);
         }});
  }
  {
    auto c = chosen();
    add({"FHintInfo-Race",
         [c] {
           c->object = OwnPlanet(false);
           FocusOnMap(c->object);
         },
         [c] {
           return c->object != nullptr && Game::World().MapFocus == c->object && MainWindow()->imgCmdRace->isVisible();
         },
         [] { Press(MainWindow()->imgCmdRace, QPoint(4, 4), Qt::LeftButton, false); }, [] { return TopAbove(nullptr); },
         holding(c), [](QWidget* w) { Press(w, QPoint(3, 3), Qt::LeftButton); }});
  }

  // The events window's filter menu: a copy of the chosen filter is made
  // from the record the combo names.
  add({"MMailFilter-Events",
       [] { MainWindow()->SetCommandMode(cmdEvents); },
       [] { return MainWindow()->CurrentCommandPage == MainWindow()->tsActionEvents; },
       [] {
         if (auto* b = Named<QToolButton>("pnCmdML_bnEFilter")) b->click();
       },
       []() -> QWidget* {
         auto* events = dynamic_cast<TEventsForm*>(MainWindow()->EventsForm);
         return events != nullptr ? MenuShown(events->MMailFilter) : nullptr;
       },
       {},
       [](QWidget* w) { AcceptWindow(w, 1); },
       [] { return std::string(); },
       [] {
         // Choosing the item may leave its editing open on the page, and Cancel is pressed where
         // it is visible so that the next entry finds the page as it was.
         if (auto* cancel = Named<QPushButton>("bnCmdEF_Cancel"); cancel != nullptr && cancel->isVisible())
           cancel->click();
       }});
  add({"MMailFilter-Mail",
       [] { MainWindow()->SetCommandMode(cmdMail); },
       [] { return MainWindow()->CurrentCommandPage == MainWindow()->tsActionMail; },
       [] {
         if (auto* b = Named<QToolButton>("pnCmdML_bnMFilter")) b->click();
       },
       []() -> QWidget* {
         auto* mail = dynamic_cast<TMailForm*>(MainWindow()->MailForm);
         return mail != nullptr ? MenuShown(mail->MMailFilter) : nullptr;
       },
       {},
       [](QWidget* w) { AcceptWindow(w, 1); },
       [] { return std::string(); },
       [] {
         if (auto* cancel = Named<QPushButton>("bnCmdMF_Cancel"); cancel != nullptr && cancel->isVisible())
           cancel->click();
       }});
  return entries;
}

// --- The run ----------------------------------------------------------------------

// The orders of the blocks the server received from the start on: every
// object command names an object the window held, or none at all.
std::string ForeignOrders(const std::vector<Bytes>& received, size_t from, const std::set<uint32_t>& allowed) {
  for (size_t i = from; i < received.size(); ++i) {
    const Bytes& b = received[i];
    // Blocks that do not start with 4 are passed over, as are those under 9 bytes: the object's
    // number lies in bytes 5 to 8, lowest byte first. The bytes 2A 01 00 00 there mean 0x12A,
    // number 298. With an empty set of allowed numbers, any such block is a failure.
    if (b.size() < 9 || b[0] != 4) continue;
    const uint32_t id = Game::GetLE32(b.data() + 5);
    if (!allowed.count(id)) return "an order went to object " + std::to_string(id);
  }
  return std::string();
}

// The whole play is a state machine called at each tick of the watch, also inside the loops of the
// windows it opens. Steps 0 to 5 prepare, open, disturb, wait, accept and look at the orders; step
// 6 logs in again after a closing sequence. A step must return quickly, so whatever may block goes
// through Later.
void ChurnRun::Play(Pass pass, size_t first, size_t last) {
  playing = pass;
  std::vector<TEntry> entries = Entries();
  // ORVANE_CHURN_ONLY=name,name plays only those entries (to look at one
  // window's case alone).
  if (const char* only = std::getenv("ORVANE_CHURN_ONLY")) {
    // Commas on both sides make only whole names match: FMemo finds its own entry and not
    // FPlanetTable-Memo. The range is applied before the names, so a closing test still plays only
    // the entries of its own half, after which the bounds are set to the shortened list.
    const std::string names = std::string(",") + only + ",";
    std::vector<TEntry> chosen;
    for (size_t i = 0; i < entries.size(); ++i)
      if (i >= first && i < last && names.find("," + entries[i].name + ",") != std::string::npos)
        chosen.push_back(entries[i]);
    entries = chosen;
    first = 0;
    last = entries.size();
  }
  // Callers pass 1000 to mean up to the end of the list.
  last = std::min(last, entries.size());
  struct {
    bool ready = false;
    int prestage = 0;
    size_t at = 0;
    int step = 0;
    // Counts the ticks spent in the present step and is set back at each change of step. At 20 ms
    // a tick a limit of 150 is about three seconds, longer if the thread is busy.
    int ticks = 0;
    // Turns null by itself when the widget is destroyed, which a game closing behind the window
    // may do at any time.
    QPointer<QWidget> window;
    std::set<uint32_t> held;
    // Keys are kept instead of pointers because the objects are meant to be removed: looking a key
    // up tells whether the object is still there without touching freed memory.
    std::vector<TObjectKey> heldKeys;
    // How many blocks each server had received before the window opened, index 0 for the main
    // server and 1 for the other. Both are watched, since an order may go astray into the game
    // entered second.
    size_t receivedFrom[2] = {};
    TestSupport::DemoServer* serving = nullptr;
    // The number of the design the server replaces; 255 stands for none, and the waiting step then
    // does not look for one.
    uint8_t design = 255;
    std::string designName;
    bool closing = false;  // this entry's game closes by the closing sequence
    int closings = 0;
    TestSupport::DemoEntry* entry = nullptr;
    bool entered = false;
    std::string entryStatus;
    std::string targetGame;
    std::vector<std::string> failed, played;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
  } run;
  run.at = first;

  static uint32_t fastBase = 0;
  static auto fastClock = []() -> uint32_t {
    const uint32_t now = Platform::GetTickCount();
    // A clock running forty times as fast from fastBase on, so that the closing sequence does not
    // take its full time. With a base of 10000 and a tick count of 10050 it gives 10000 + 50 * 40
    // = 12000. At the base itself it agrees with the real clock, so installing it causes no jump.
    return fastBase + (now - fastBase) * 40;
  };
  const auto loggedIn = [] {
    // Being logged in is not enough to play an entry: the galaxy must be loaded, the map past its
    // intro, the own player known and the task page's parts in place. Each of these can lag behind
    // the login, and the entries follow the pointers without asking again.
    return Session().GServer != nullptr && Session().GServer->IsLoggedIn() && (Server().UniverseState & usLoaded) &&
           ClientIsLive() && MapState().BackBuffer != nullptr && !MapState().BackBuffer->IntroMode &&
           PlayerState().SelfPlayer != nullptr && TestSupport::PagePlayer::Installed().parts != nullptr;
  };
  // The player's way into a game: the server list (F11), its row, Login.
  const auto loginState = [] {
    std::string s;
    // Spells out the conditions of loggedIn one by one, so that a failed entry says which of them
    // was missing.
    s += Session().GServer == nullptr ? "no link" : Session().GServer->IsLoggedIn() ? "logged in" : "not logged in";
    s += (Server().UniverseState & usLoaded) ? ", loaded" : ", not loaded";
    s += ClientIsLive() ? ", live" : ", not live";
    s += MapState().BackBuffer == nullptr ? ", no map" : MapState().BackBuffer->IntroMode ? ", intro" : ", map";
    s += PlayerState().SelfPlayer == nullptr ? ", no self" : "";
    s += Session().Universe != nullptr && Session().Universe->Server() != nullptr
             ? std::string(", in ") + Session().Universe->Server()->SvrName.c_str()
             : std::string(", no game");
    return s;
  };
  const auto enter = [&run](const std::string& game) {
    run.entered = false;
    run.targetGame = game;
    // The list is opened only when it is hidden; one that is already shown is used as it is.
    if (Session().FServers != nullptr && !Session().FServers->isVisible())
      Later([] { Key(MainWindow(), Qt::Key_F11, Qt::NoModifier); });
    run.entry = new TestSupport::DemoEntry(game, qApp);
    run.entry->onDone = [&run](TestSupport::DemoEntry::Outcome outcome, const std::string& status) {
      // Set whatever the outcome was, so it only says that the entry has finished. Those waiting
      // for it also ask loggedIn, and the outcome goes into the text for a failure report.
      run.entered = true;
      std::string pressed;
      for (const std::string& p : run.entry->Pressed()) pressed += p + " ";
      run.entryStatus = "outcome " + std::to_string(static_cast<int>(outcome)) + ", pressed " + pressed + ": " + status;
    };
    run.entry->Start();
  };
  const auto inGame = [](const std::string& game) {
    return Session().Universe != nullptr && Session().Universe->Server() != nullptr &&
           std::string(Session().Universe->Server()->SvrName.c_str()) == game;
  };
  const auto next = [&](const std::string& failure) {
    // A failure is recorded and the run goes on with the next entry, so that one window's trouble
    // does not hide the others'.
    if (!failure.empty()) run.failed.push_back(entries[run.at].name + ": " + failure);
    const auto now = std::chrono::steady_clock::now();
    run.played.push_back(
        entries[run.at].name + " (" +
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - run.since).count()) + " ms)");
    run.since = now;
    // What lies on top is closed before the entry's own clean-up, which deals with the windows and
    // pages underneath.
    CloseLeftovers();
    if (entries[run.at].after) entries[run.at].after();
    ++run.at;
    run.step = 0;
    run.ticks = 0;
    run.window = nullptr;
  };

  TWatch watch;
  watch.limit = std::chrono::seconds(180);
  watch.program = "orvane_churn_e2e";
  watch.tickMs = 20;
  // The boxes and dialogs an accepted window opens are closed by the run.
  watch.plays = [](QWidget*) { return true; };
  watch.closeWindows = [] { CloseLeftovers(); };
  watch.step = [&](const std::function<void()>& finish) {
    if (!run.ready) {
      if (run.prestage == 0) {
        // The first login must have brought every object of the galaxy, because the entries pick
        // theirs from what the client has.
        if (!loggedIn() || Missing() != 0) return;
        // The command area shown, as the summary panels' entries need it.
        if (!MainWindow()->bnScannerCmd->isChecked()) MainWindow()->bnScannerCmd->click();
        if (pass == Pass::Churn) {
          run.ready = true;
          run.since = std::chrono::steady_clock::now();
          return;
        }
        // The other game registered once, so that F11 can go to it later:
        // its Register waits until the player has logged out of this one.
        run.prestage = 1;
        Later([] { Key(MainWindow(), Qt::Key_F11, Qt::NoModifier); });
        return;
      }
      if (run.prestage == 1) {
        if (Session().FServers == nullptr || !Session().FServers->isVisible()) return;
        const auto rows = Session().FServers->SvrList->findItems(kServerName, Qt::MatchExactly);
        // Ending here leaves ready false, so the test fails with its message about never having
        // logged in.
        if (rows.isEmpty()) return finish();
        if (Session().FServers->SvrList->selectedItems() != QList<QTreeWidgetItem*>{rows.first()}) {
          Session().FServers->SvrList->setCurrentItem(rows.first());
          // One tick passes after the row is chosen, so that the list can bring its button to the
          // state that belongs to the row.
          return;
        }
        if (Session().FServers->ToGameMode() != TFServers::tgLogout || !Session().FServers->bnToGame->isEnabled())
          return;
        Session().FServers->bnToGame->click();
        run.prestage = 2;
        return;
      }
      if (run.prestage == 2) {
        // The link object is gone when the logout is through; only then is the registration
        // started.
        if (Session().GServer != nullptr) return;
        enter(kOtherServer);
        run.prestage = 3;
        return;
      }
      if (!run.entered || !loggedIn() || !inGame(kOtherServer)) {
        // Its folder is this game's (the same galaxy): the player lets the
        // registration go on over the saved game.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
          if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        // About thirty seconds at 20 ms a tick, counted only while waiting here.
        if (++run.ticks > 1500) return finish();
        return;
      }
      if (run.entry != nullptr) run.entry->deleteLater();
      run.entry = nullptr;
      // The closing pass thus starts in the other game. Its first entry closes by the closing
      // sequence and is followed by a login to the main game; the second goes from there to the
      // other game by F11, so the third starts where the first did.
      if (Session().FServers->isVisible()) Session().FServers->hide();
      run.ticks = 0;
      run.ready = true;
      run.since = std::chrono::steady_clock::now();
      return;
    }
    if (run.at >= last) return finish();
    TEntry& e = entries[run.at];
    ++run.ticks;
    switch (run.step) {
      case 0:  // the game open, the entry prepared
        if (!loggedIn()) {
          // Stopping leaves the position short of the end, and the check after the run names the
          // entry and the step it stopped in.
          if (run.ticks > 1000) return finish();
          return;
        }
        if (run.ticks == 1) {
          // The command area shown (a game opened afresh shows it as saved).
          if (!MainWindow()->bnScannerCmd->isChecked()) MainWindow()->bnScannerCmd->click();
          // Runs in the step's first tick only; the ticks after it just ask ready again. Preparing
          // twice would use up a second fleet.
          if (e.prepare) e.prepare();
        }
        if (e.ready && !e.ready()) {
          if (run.ticks > 150) next(std::string("not ready to open") + (e.state ? " (" + e.state() + ")" : ""));
          return;
        }
        run.serving = &Open();
        // Counted after prepare and just before the opening, so that orders sent by the entries
        // before are not held against this one.
        run.receivedFrom[0] = server->ReceivedCount();
        run.receivedFrom[1] = other->ReceivedCount();
        run.step = 1;
        run.ticks = 0;
        // Opening a modal window does not return until it is closed. Left to the event loop, it
        // lets this step end, and the later steps run from the window's own loop.
        Later(e.open);
        return;
      case 1: {  // the window comes up
        QWidget* w = e.shown();
        if (w == nullptr) {
          if (run.ticks > 200) next(std::string("did not open") + (e.state ? " (" + e.state() + ")" : ""));
          return;
        }
        run.window = w;
        run.held.clear();
        run.heldKeys.clear();
        // Taken once the window is up, when the choice is final, and before anything is removed,
        // since both the number and the key are read from the object.
        for (TListObject* o : e.holds ? e.holds() : std::vector<TListObject*>()) {
          run.held.insert(o->Object.IdName);
          run.heldKeys.push_back(o->MakeKey());
        }
        run.step = 2;
        run.ticks = 0;
        return;
      }
      case 2:  // the game goes on, or closes
        if (pass == Pass::Churn) {
          // The removals and the new design come with the server's next tick, so they reach the
          // client while the window's loop is running. Planets are left in place.
          for (const TObjectKey& k : run.heldKeys)
            if (k.Type() != otPlanet) run.serving->RemoveObjectWithNextTick(k.Word, k.IdName);
          run.design = run.serving->ReplaceOwnDesignWithNextTick();
          run.designName = "Churned";
          for (TObjectTableWindow* table :
               {static_cast<TObjectTableWindow*>(PlanetTable()), static_cast<TObjectTableWindow*>(FleetTable()),
                static_cast<TObjectTableWindow*>(OtherTable())})
            if (table != nullptr) table->bnRefreshClick();
          if (BattleViewer() != nullptr && BattleViewer()->isVisible() && BattleViewer()->Play.Round() != nullptr)
            BattleViewer()->Play.bnForwardClick(false, true);
          if (!run.window.isNull() && run.window->isVisible()) Key(run.window, Qt::Key_Backspace, Qt::ControlModifier);
        } else {
          // Even numbers close by the server's sequence and odd ones by F11 and another login. The
          // count goes on from entry to entry, so the ways alternate whichever windows come in
          // between.
          run.closing = run.closings % 2 == 0;
          // ORVANE_CHURN_CLOSE=closing or another takes one way for every entry.
          if (const char* how = std::getenv("ORVANE_CHURN_CLOSE")) run.closing = std::string(how) == "closing";
          ++run.closings;
          if (run.closing) {
            // The base is set before the clock is installed, so that its first reading equals the
            // present time and not a point far off.
            fastBase = Platform::GetTickCount();
            MainWindow()->IdleLoop().TickSource = fastClock;
            run.serving->SendClosingMail();
          } else {
            // The window may be gone by the time the key is sent, so the guard is copied and asked
            // again then.
            QPointer<QWidget> in = run.window;
            Later([in] {
              if (!in.isNull()) Key(in, Qt::Key_F11, Qt::NoModifier);
            });
          }
        }
        run.step = 3;
        run.ticks = 0;
        return;
      case 3:  // until it has happened
        if (pass == Pass::Churn) {
          // Two things have to have reached the client: no held object other than a planet can be
          // found by its key, and the replaced design carries a name that begins with Churned.
          bool arrived = true;
          for (const TObjectKey& k : run.heldKeys)
            if (k.Type() != otPlanet && FindObject(k) != nullptr) arrived = false;
          const TDesignItem* d = PlayerState().SelfPlayer != nullptr && run.design != 255
                                     ? PlayerState().SelfPlayer->Designs.Design(run.design)
                                     : nullptr;
          if (run.design != 255 && (d == nullptr || std::string(d->Name.c_str()).rfind("Churned", 0) != 0))
            arrived = false;
          // After 150 ticks the entry goes on to accept the window all the same.
          if (!arrived && run.ticks < 150) return;
          if (BattleViewer() != nullptr && BattleViewer()->isVisible() && BattleViewer()->Play.Round() != nullptr)
            BattleViewer()->Play.bnForwardClick(false, true);
        } else if (run.closing) {
          // The circle grows in a few large steps.
          TIdleLoop& loop = MainWindow()->IdleLoop();
          // The step is raised to at least a quarter of the radius: with a radius of 400 it
          // becomes 100 or stays larger. It is looked at each tick while the sequence runs, so it
          // follows the radius.
          if (loop.CollapseState == csRunning) loop.CollapseStep = std::max(loop.CollapseStep, loop.CollapseRadius / 4);
          if (Session().Universe != nullptr) {
            if (run.ticks > 750) next("the game did not close");
            return;
          }
          // The fast clock is taken out once the game has closed, so that the login after it runs
          // on normal time.
          MainWindow()->IdleLoop().TickSource = nullptr;
        } else {
          // The first tick is let pass, since F11 was only queued in the step before and has yet
          // to open the list.
          if (run.ticks == 1 || Session().FServers == nullptr || !Session().FServers->isVisible()) {
            if (run.ticks > 150) next("no server list");
            return;
          }
          // Started once, as entry stays set until the login is over. The target is whichever of
          // the two games is not open at that moment.
          if (run.entry == nullptr) enter(inGame(kServerName) ? kOtherServer : kServerName);
          if (!run.entered || !loggedIn() || !inGame(run.targetGame)) {
            if (run.ticks > 1000) next("no other game (" + run.entryStatus + "; " + loginState() + ")");
            return;
          }
          run.entry->deleteLater();
          run.entry = nullptr;
          if (Session().FServers->isVisible()) Session().FServers->hide();
        }
        run.step = 4;
        run.ticks = 0;
        return;
      case 4: {  // accepted, if it is still there
        QPointer<QWidget> w = run.window;
        // Copied, because accepting may run in a window's loop while the steps go on to the next
        // entry.
        const auto accept = e.accept;
        Later([w, accept] {
          // A window that its game took along when it closed is not accepted; surviving that
          // without a fault is what the pass asks of it.
          if (w.isNull() || !w->isVisible()) return;
          if (accept) accept(w.data());
          else AcceptWindow(w.data());
        });
        run.step = 5;
        run.ticks = 0;
        return;
      }
      case 5: {  // the windows it opened closed, its orders looked at
        // A few ticks are left for the accepted window's handlers to run and for its orders to
        // reach the server.
        if (run.ticks < 5) return;
        // Windows that the accepted one opened are closed tick by tick, for up to 50 ticks; after
        // that the orders are looked at even if something is still up, and next closes up once
        // more.
        if (TopWindow() != nullptr && run.ticks < 50) {
          CloseLeftovers();
          return;
        }
        // Orders only for what the window was opened for, in either game.
        std::string failure = ForeignOrders(server->Received(), run.receivedFrom[0], run.held);
        if (failure.empty()) failure = ForeignOrders(other->Received(), run.receivedFrom[1], run.held);
        // The entry's own check reads the client's world, so it is made only in a game that is
        // fully open, and an order gone astray is reported before it.
        if (failure.empty() && loggedIn() && e.check) failure = e.check();
        if (pass != Pass::Churn && run.closing && !loggedIn()) {
          // The closed game is entered again for the next entry.
          run.step = 6;
          run.ticks = 0;
          enter(kServerName);
          // Recorded here, because the step that follows ends the entry with an empty failure of
          // its own.
          if (!failure.empty()) run.failed.push_back(e.name + ": " + failure);
          return;
        }
        next(failure);
        return;
      }
      case 6:  // logged in again after the closing sequence
        if (!run.entered || !loggedIn()) {
          if (run.ticks > 1000) {
            std::string list;
            if (Session().FServers != nullptr)
              list = "list " + std::string(Session().FServers->isVisible() ? "shown" : "hidden") + ", mode " +
                     std::to_string(Session().FServers->ToGameMode()) +
                     (Session().FServers->bnToGame->isEnabled() ? " enabled" : "") +
                     (Session().FServers->CanLogin() ? " can log in" : "") + ", selected " +
                     std::to_string(Session().FServers->SvrList->selectedItems().size());
            run.failed.push_back(e.name + ": no login after the closing sequence (" + run.entryStatus + "; " + list +
                                 ")");
            // Without a login there is no game for the entries left, so the run ends here instead
            // of going on.
            return finish();
          }
          return;
        }
        if (run.entry != nullptr) run.entry->deleteLater();
        run.entry = nullptr;
        if (Session().FServers != nullptr && Session().FServers->isVisible()) Session().FServers->hide();
        next("");
        return;
    }
  };
  EXPECT_EQ(RunWatched(watch), 0);
  ASSERT_TRUE(run.ready) << "never logged in";
  std::string failed;
  for (const std::string& f : run.failed) failed += "\n  " + f;
  EXPECT_TRUE(run.failed.empty()) << failed;
  // Catches a run that ended early, by a lost login or by the watch's time limit, even when no
  // entry has reported a failure.
  EXPECT_EQ(run.at, last) << "stopped at " << (run.at < entries.size() ? entries[run.at].name : std::string("end"))
                          << " in step " << run.step;
  std::string played;
  for (const std::string& p : run.played) played += "\n  " + p;
  RecordProperty("windows", played);
  if (std::getenv("ORVANE_CHURN_TIMES") != nullptr) std::printf("windows:%s\n", played.c_str());
}

TEST_F(ChurnRun, EveryWindowOutlivesTheGameGoingOnBehindIt) { Play(Pass::Churn, 0, 1000); }

// The closing pass logs in again for each entry and takes longer, so it is divided over two tests,
// each with its own time limit. The border is a position in the list: an entry added before it
// moves another one into the second half.
TEST_F(ChurnRun, EveryWindowClosesWithItsGameFirstHalf) { Play(Pass::Closing, 0, 26); }

TEST_F(ChurnRun, EveryWindowClosesWithItsGameSecondHalf) { Play(Pass::Closing, 26, 1000); }

}  // namespace
