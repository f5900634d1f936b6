// Every control of the main window, pressed in the running client logged in at
// the demo server: each main-menu item, pop-up item, tool-bar button,
// accelerator and key, with the effect it must have (a window shown, a command
// page chosen, the map's zoom, layer or filter changed in the drawn image, a
// state changed). An entry whose window or behaviour is still being built
// names the issue that builds it in `waiting`; it is listed but not pressed.
// Setting an entry's `waiting` to 0 makes the run press it and check it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/about.h"
#include "client/ui/dialogs/desgview.h"
#include "client/ui/dialogs/params.h"
#include "client/ui/dialogs/pqueue.h"
#include "client/ui/dialogs/paramsdata.h"
#include "client/ui/dialogs/race.h"
#include "client/ui/dialogs/resch.h"
#include "client/ui/dialogs/tech.h"
#include "client/ui/dialogs/vcdesig.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "client/ui/main/map/starmap.h"
#include "client/ui/main/tools/ofind.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"

namespace {

using namespace Game;

// One control and what pressing it must do.
struct TControl {
  std::string name;
  // The issue that builds the control's window or behaviour (0: none; the
  // entry is pressed and checked).
  int waiting = 0;
  // Presses it (run from the event loop, so a modal window it opens may run
  // its own loop meanwhile).
  std::function<void()> press;
  // Whether its effect has been seen; asked every tick until it answers true.
  std::function<bool()> seen;
  // Puts back what the press changed once the effect was seen.
  std::function<void()> after = [] {};
  // What a failure reports beside the name.
  std::function<std::string()> state = [] { return std::string(); };
};

// --- Presses ---------------------------------------------------------------

QAction* Item(const char* name) { return FMain->findChild<QAction*>(name); }
QToolButton* Button(const char* name) { return FMain->findChild<QToolButton*>(name); }

std::function<void()> Trigger(const char* item) {
  return [item] {
    if (QAction* a = Item(item)) a->trigger();
  };
}
std::function<void()> Click(const char* button) {
  return [button] {
    if (QToolButton* b = Button(button)) b->click();
  };
}

void Key(QWidget* to, int key, Qt::KeyboardModifiers mods, QEvent::Type type = QEvent::KeyPress) {
  QKeyEvent e(type, key, mods);
  QApplication::sendEvent(to, &e);
}
std::function<void()> Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return [key, mods] { Key(FMain->Scanner, key, mods); };
}

void Wheel(int delta) {
  const QPointF at(FMain->Scanner->width() / 2.0, FMain->Scanner->height() / 2.0);
  QWheelEvent e(at, FMain->Scanner->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(FMain->Scanner, &e);
}

void MouseOnMap(QEvent::Type type, QPoint at, Qt::MouseButton button) {
  QMouseEvent e(type, at, FMain->Scanner->mapToGlobal(at), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
  QApplication::sendEvent(FMain->Scanner, &e);
}

// --- Effects ---------------------------------------------------------------

bool ModalIs(QWidget* window) { return window != nullptr && QApplication::activeModalWidget() == window; }
// The window a start-up global points at, read when asked.
template <class T>
std::function<bool()> Modal(T* const& window) {
  return [&window] { return ModalIs(window); };
}
void CloseModals() {
  for (int i = 0; i < 8; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    QApplication::processEvents();
  }
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}
template <class T>
std::function<bool()> Shown(T* const& window) {
  return [&window] { return window != nullptr && window->isVisible(); };
}
std::function<bool()> Popup(QMenu* TFMain::*menu) {
  return [menu] { return (FMain->*menu)->isVisible(); };
}
std::function<bool()> Page(QWidget* TFMain::*sheet) {
  return [sheet] { return FMain->CurrentCommandPage == FMain->*sheet; };
}
int32_t Zoom() { return MapView().ZoomIndex(); }

// The map as it is on the screen, and how many pixels of it differ from an
// earlier picture, away from the focus (whose marker blinks).
QImage MapPicture() { return FMain->Scanner->grab().toImage(); }
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const QPoint focus = FocusObject != nullptr ? FMain->UniverseToScreen(FocusObject->Position) : QPoint(-100, -100);
  int n = 0;
  for (int y = 0; y < a.height(); y += 2)
    for (int x = 0; x < a.width(); x += 2) {
      if (std::abs(x - focus.x()) < 24 && std::abs(y - focus.y()) < 24) continue;
      n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
  return n;
}
// Pixels of the map on the focus's diagonals, 30 to 150 pixels out, that
// differ between the two pictures.
int DiagonalsDiffering(const QImage& a, const QImage& b) {
  if (FocusObject == nullptr || a.size() != b.size()) return 0;
  const QPoint p = FMain->UniverseToScreen(FocusObject->Position);
  int n = 0;
  for (int d = 30; d <= 150; ++d)
    for (QPoint q : {p + QPoint(d, d), p + QPoint(-d, d), p + QPoint(d, -d), p + QPoint(-d, -d)})
      if (a.rect().contains(q)) n += a.pixel(q) != b.pixel(q) ? 1 : 0;
  return n;
}

// Every object the world model holds, hidden ones included.
template <class Work>
void EachWorldObject(Work work) {
  if (ObjectDatabase == nullptr) return;
  for (uint32_t i = 0; i < ObjectDatabase->SectorTotal(); ++i)
    for (TListObject* o = ObjectDatabase->Sector(i).Head(0); o != nullptr; o = o->NextY()) work(o);
}

// The player's own objects of a type, not hidden.
std::vector<TListObject*> Own(uint8_t type) {
  std::vector<TListObject*> out;
  if (ObjectDatabase == nullptr) return out;
  EachWorldObject([&out, type](TListObject* o) {
    if (o->Type() == type && o->Object.IdOwner == TestSupport::DemoGalaxy::SelfNumber && !o->IsHidden())
      out.push_back(o);
  });
  return out;
}

class ControlsRun : public TestSupport::DemoProgramTest {
 protected:
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }
};

TEST_F(ControlsRun, EveryControlOfTheMainWindowHasItsEffect) {
  // What the entries share: the map before a press, the zoom, the selection.
  QImage before;
  int32_t zoomBefore = 0;
  TListObject* planet = nullptr;
  TListObject* otherPlanet = nullptr;
  TListObject* fleet = nullptr;
  int stage = 0;  // of entries with more than one step
  const auto selectPlanet = [&] { FMain->SelectOwnObject(planet, false); };
  const auto selectFleet = [&] { FMain->SelectOwnObject(fleet, false); };
  const auto remember = [&] {
    before = MapPicture();
    zoomBefore = Zoom();
  };

  std::vector<TControl> table;
  auto add = [&table](TControl c) { table.push_back(std::move(c)); };

  // The main menu.
  add({"menu MainFileServers", 0, Trigger("MainFileServers"), Modal(FServers)});
  add({"menu MainFileRaceWizard", 0, Trigger("MainFileRaceWizard"), Modal(FRaceWizard)});
  add({"menu MainViewFind", 0, Trigger("MainViewFind"), Modal(FFind)});
  static const char* const kZoomItems[12] = {"mmZoomZ", "mmZoom0", "mmZoom1", "mmZoom2", "mmZoom3", "mmZoom4",
                                             "mmZoom5", "mmZoom6", "mmZoom7", "mmZoom8", "mmZoom9", "mmZoom10"};
  for (int i = 0; i < 12; ++i)
    add({std::string("menu ") + kZoomItems[i], 0, Trigger(kZoomItems[i]), [i] { return Zoom() == i; }});
  add({"menu mmZoom3 (back to 100 %)", 0, Trigger("mmZoom3"), [] { return Zoom() == 4; }});
  add({"menu MainViewTechnologies", 0, Trigger("MainViewTechnologies"), Modal(FTechnology)});
  add({"menu MainViewBattle", 0, Trigger("MainViewBattle"), Modal(FBattle)});
  add({"menu MainViewPlanets", 0, Trigger("MainViewPlanets"), Shown(FPlanetTable), [] { FPlanetTable->hide(); }});
  add({"menu MainViewFleets", 0, Trigger("MainViewFleets"), Shown(FFleetTable), [] { FFleetTable->hide(); }});
  add({"menu MainViewOther", 0, Trigger("MainViewOther"), Shown(FOtherTable), [] { FOtherTable->hide(); }});
  add({"menu MainViewScore", 0, Trigger("MainViewScore"), Modal(FScore)});
  add({"menu MainViewRace", 0, Trigger("MainViewRace"), Modal(FRaceWizard)});
  add({"menu MainCommandDesign", 0, Trigger("MainCommandDesign"), Modal(FCmdDesign)});
  add({"menu MainCommandResearch", 0, Trigger("MainCommandResearch"), Modal(FResearch)});
  add({"menu MainCommandPlayerRelations", 0, Trigger("MainCommandPlayerRelations"), Modal(FPlayerRel)});
  add({"menu MainCommandChgPrm", 0, Trigger("MainCommandChgPrm"), Modal(FParams)});
  // No help viewer: a box says so.
  add({"menu MainHelpIntroduction", 0, Trigger("MainHelpIntroduction"),
       [] { return QApplication::activeModalWidget() != nullptr; }});
  add({"menu MainHelpPlayersGuide", 0, Trigger("MainHelpPlayersGuide"),
       [] { return QApplication::activeModalWidget() != nullptr; }});
  add({"menu MainHelpAbout", 0, Trigger("MainHelpAbout"), [] { return FAbout != nullptr && ModalIs(FAbout); }});

  // The view-filter pop-up: each filter sets its bit and redraws the planets
  // (each of their pictures changes; a still map changes nowhere).
  static const struct {
    const char* item;
    uint32_t bits;
  } kFilters[] = {{"miSVFMineral", 2}, {"miSVFConc", 4}, {"miSVFValue", 8}, {"miSVFPopul", 16}, {"miSVFNormal", 1}};
  for (const auto& f : kFilters)
    add({std::string("pop-up ScannerVFMenu ") + f.item, 0,
         [&remember, f] {
           remember();
           Trigger(f.item)();
         },
         [&before, f] { return (DrawFlags & 31) == f.bits && Differing(before, MapPicture()) > 40; }, [] {},
         [&before] {
           return "filter " + std::to_string(DrawFlags & 31) + ", " + std::to_string(Differing(before, MapPicture())) +
                  " pixels changed";
         }});
  // The zoom pop-up.
  for (int i = 0; i < 12; ++i)
    add({"pop-up ZoomMenu " + std::to_string(i), 0, [i] { FMain->ZoomMenu->actions().at(i)->trigger(); },
         [i] { return Zoom() == i; }});
  add({"pop-up ZoomMenu 4 (back to 100 %)", 0, [] { FMain->ZoomMenu->actions().at(4)->trigger(); },
       [] { return Zoom() == 4; }});
  // The new-marker pop-up: a new marker of each shape.
  for (int i = 0; i < 5; ++i)
    add({"pop-up MarkerMenu " + std::to_string(i), 0, [i] { FMain->MarkerMenu->actions().at(i)->trigger(); },
         [] { return MarkerEditMode != 0; }});
  add({"pop-up GreedMenu (grid step)", 39, [] {}, [] { return false; }});
  add({"pop-up MNeighbours", 45, [] {}, [] { return false; }});
  add({"pop-up MComposition, MTemplate, MDuration", 44, [] {}, [] { return false; }});

  // The tool bar.
  add({"button bnScannerCmd (hides the command area)", 0, Click("bnScannerCmd"),
       [] { return !FMain->pnCommand->isVisible() && (InterfaceFlags & 1) == 0; }});
  add({"button bnScannerCmd (shows it again)", 0, Click("bnScannerCmd"),
       [] { return FMain->pnCommand->isVisible() && (InterfaceFlags & 1) != 0; }});
  add({"button bnScannerVFilter", 0, Click("bnScannerVFilter"), Popup(&TFMain::ScannerVFMenu)});
  add({"button bnScannerZoom", 0, Click("bnScannerZoom"), Popup(&TFMain::ZoomMenu)});
  add({"button bnScannerAddMarker", 0, Click("bnScannerAddMarker"), Popup(&TFMain::MarkerMenu)});
  for (const char* layer :
       {"bnScannerGreed", "bnScannerRange", "bnScannerPaths", "bnScannerPlanetNames", "bnScannerShipCounts",
        "bnScannerPlayerColor", "bnScannerBlowMine", "bnScannerMarker", "bnScannerSelfMove", "bnScannerSelfDesign",
        "bnScannerAlienMove", "bnScannerAlienClass", "bnScannerRaces"})
    add({std::string("button ") + layer, 39,
         [&remember, layer] {
           remember();
           Click(layer)();
         },
         [&before] { return Differing(before, MapPicture()) > 200; }});
  add({"button bnScannerMRefresh (left: the refresh dialog)", 0, Click("bnScannerMRefresh"),
       [] { return QApplication::activeModalWidget() != nullptr; }});
  add({"button bnScannerMRefresh (right: the refresh request)", 39, [] {}, [] { return false; }});

  // The accelerators of the normal table.
  add({"key keypad +", 0,
       [&remember] {
         remember();
         Press(Qt::Key_Plus, Qt::KeypadModifier)();
       },
       [&zoomBefore] { return Zoom() == zoomBefore + 1; }});
  add({"key keypad -", 0,
       [&remember] {
         remember();
         Press(Qt::Key_Minus, Qt::KeypadModifier)();
       },
       [&zoomBefore] { return Zoom() == zoomBefore - 1; }});
  add({"key Ctrl+Q (production queue of the selected planet)", 0,
       [&selectPlanet] {
         selectPlanet();
         Press(Qt::Key_Q, Qt::ControlModifier)();
       },
       Modal(FProductQueue)});
  add({"key Ctrl+W (neighbours page)", 0, Press(Qt::Key_W, Qt::ControlModifier), Page(&TFMain::tsActionNeighbours)});
  add({"key Ctrl+E (split page of the selected fleet)", 0,
       [&selectFleet] {
         selectFleet();
         Press(Qt::Key_E, Qt::ControlModifier)();
       },
       Page(&TFMain::tsFleetSplit)});
  add({"key Ctrl+D (items page of the selected fleet)", 0, Press(Qt::Key_D, Qt::ControlModifier),
       Page(&TFMain::tsFleetItems)});
  add({"key Ctrl+R (merge page of the selected fleet)", 0, Press(Qt::Key_R, Qt::ControlModifier),
       Page(&TFMain::tsFleetMerge)});
  add({"key Ctrl+A (task page of the selected fleet)", 0, Press(Qt::Key_A, Qt::ControlModifier),
       Page(&TFMain::tsFleetTasks)});
  add({"key Ctrl+A (page of the selected planet)", 0,
       [&selectPlanet] {
         selectPlanet();
         Press(Qt::Key_A, Qt::ControlModifier)();
       },
       Page(&TFMain::tsActionPlanet)});
  add({"key Ctrl+Z (events page)", 0, Press(Qt::Key_Z, Qt::ControlModifier), Page(&TFMain::tsActionEvents)});
  add({"key Ctrl+X (mail page)", 0, Press(Qt::Key_X, Qt::ControlModifier), Page(&TFMain::tsActionMail)});
  add({"key Ctrl+C (nothing)", 0,
       [&remember] {
         remember();
         Press(Qt::Key_C, Qt::ControlModifier)();
       },
       [&zoomBefore] { return FMain->CurrentCommandPage == FMain->tsActionMail && Zoom() == zoomBefore; }});
  add({"key Ctrl+S (command area)", 0, Press(Qt::Key_S, Qt::ControlModifier),
       [] { return !FMain->pnCommand->isVisible() && !FMain->bnScannerCmd->isChecked(); },
       Press(Qt::Key_S, Qt::ControlModifier)});
  add({"key Ctrl+Backspace (the previous selection)", 0,
       [&] {
         FMain->SelectOwnObject(fleet, false);
         FMain->SelectOwnObject(planet, false);
         Press(Qt::Key_Backspace, Qt::ControlModifier)();
       },
       [&fleet] { return SelectedObject == fleet; }});
  add({"key F11 (server list)", 0, Press(Qt::Key_F11), Modal(FServers)});
  add({"key F12 (map refresh request)", 39, Press(Qt::Key_F12), [] { return false; }});

  // The accelerators of the modal table, inside windows opened from the main window.
  add({"key F11 inside the score window (server list)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainViewScore")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(FScore)) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(FScore, Qt::Key_F11, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(FServers);
       }});
  // F5 asks for the information of the selected games (not of the one being
  // played, whose login session keeps it): a second entry of the same server,
  // added in the list as a player adds one.
  add({"key F5 inside the server list (its refresh)", 0,
       [&] {
         stage = 0;
         Trigger("MainFileServers")();
       },
       [&, this] {
         if (!ModalIs(FServers)) return false;
         if (stage == 0) {
           if (FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly).isEmpty()) {
             FServers->bnAdd->click();
             FServers->eSvrName->setText("Demo galaxy again");
             FServers->eAddress->setText(QString::fromStdString(server->Address()));
             FServers->bnSave->click();
           }
           const auto rows = FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly);
           if (rows.isEmpty()) return false;
           FServers->SvrList->clearSelection();
           FServers->SvrList->setCurrentItem(rows.first());
           rows.first()->setSelected(true);
           if (!FServers->bnRefresh->isEnabled()) return false;
           stage = 1;
           Key(FServers, Qt::Key_F5, Qt::NoModifier);
           return false;
         }
         // The list asked the server for the game's information.
         const auto rows = FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly);
         TIServer* entry = Servers != nullptr ? Servers->FindByName("Demo galaxy again") : nullptr;
         return !rows.isEmpty() && entry != nullptr &&
                (TFServers::RowRequest(rows.first()) != TFServers::rrNone || entry->LastUpdate != 0);
       },
       [] {},
       [&stage] {
         return "stage " + std::to_string(stage) + (FServers->bnRefresh->isEnabled() ? ", refresh enabled" : "") +
                ", rows " + std::to_string(FServers->SvrList->topLevelItemCount());
       }});
  add({"key F2 inside the design window (technologies)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainCommandDesign")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(FCmdDesign)) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(FCmdDesign, Qt::Key_F2, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(FTechnology);
       }});
  add({"key F3 inside the battle viewer (design)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainViewBattle")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(FBattle)) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(FBattle, Qt::Key_F3, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(FCmdDesign);
       }});
  add({"key F12 inside a modal window (map refresh request)", 39, [] {}, [] { return false; }});

  // The other keys.
  add({"key Ctrl+` (focus highlight, drawn while held)", 0,
       [&] {
         FMain->FocusMapObject(planet, true);
         before = MapPicture();
         stage = 0;
       },
       [&] {
         if (stage == 0) {
           // The centred map has been drawn: the picture without the highlight.
           const QImage now = MapPicture();
           if (Differing(before, now) != 0) {
             before = now;
             return false;
           }
           stage = 1;
           Press(Qt::Key_QuoteLeft, Qt::ControlModifier)();
           return false;
         }
         return FocusHighlight == 1 && DiagonalsDiffering(before, MapPicture()) > 100;
       }});
  add({"key up ` (highlight gone)", 0,
       [] { Key(FMain->Scanner, Qt::Key_QuoteLeft, Qt::ControlModifier, QEvent::KeyRelease); },
       [&before] { return FocusHighlight == 0 && DiagonalsDiffering(before, MapPicture()) < 10; }});
  add({"key Shift+3 (bookmark 3 stored)", 0,
       [] {
         ViewBookmarks[2].ZoomIndex = -1;
         Press(Qt::Key_3, Qt::ShiftModifier)();
       },
       [] { return ViewBookmarks[2].ZoomIndex == Zoom(); }});
  add({"key Ctrl+3 (bookmark 3 recalled)", 0,
       [] {
         FMain->ApplyZoom(8);
         Press(Qt::Key_3, Qt::ControlModifier)();
       },
       [] { return Zoom() == ViewBookmarks[2].ZoomIndex; }});
  add({"wheel away (zoom out)", 0,
       [&remember] {
         remember();
         Wheel(120);
       },
       [&zoomBefore] { return Zoom() == zoomBefore - 1; }});
  add({"wheel toward (zoom in)", 0,
       [&remember] {
         remember();
         Wheel(-120);
       },
       [&zoomBefore] { return Zoom() == zoomBefore + 1; }});
  // No tray in the test's display: the window stays as it is.
  add({"key Ctrl+Space (to the tray where there is one)", 0, Press(Qt::Key_Space, Qt::ControlModifier),
       [] { return FMain->InTray == 0 ? FMain->isVisible() : !FMain->isVisible(); },
       [] {
         if (FMain->InTray != 0) FMain->OnTrayMessage(QSystemTrayIcon::DoubleClick);
       }});

  // The command area: pages, navigation, summary header.
  add({"tab tsActionEvents", 0, [] { FMain->pcActionsTab->setCurrentWidget(FMain->tsActionEvents); },
       Page(&TFMain::tsActionEvents)});
  add({"tab tsActionNeighbours", 0, [] { FMain->pcActionsTab->setCurrentWidget(FMain->tsActionNeighbours); },
       Page(&TFMain::tsActionNeighbours)});
  add({"tab tsFleetItems", 0,
       [&selectFleet] {
         selectFleet();
         FMain->SetCommandMode(4);
         FMain->pcFleetTab->setCurrentWidget(FMain->tsFleetItems);
       },
       Page(&TFMain::tsFleetItems)});
  add({"button bnCmdNext_P (next own planet)", 0,
       [&] {
         selectPlanet();
         Click("bnCmdNext_P")();
       },
       [&] { return SelectedObject != nullptr && SelectedObject != planet && SelectedObject->Type() == otPlanet; }});
  add({"button bnCmdPrev_P (back to the planet)", 0, Click("bnCmdPrev_P"), [&] { return SelectedObject == planet; }});
  add({"button bnCmdCenter_P (the map on the planet)", 0,
       [&] {
         FMain->FocusMapObject(otherPlanet, true);
         Click("bnCmdCenter_P")();
       },
       [&] {
         const QPoint p = FMain->UniverseToScreen(planet->Position);
         return FocusObject == planet &&
                (p - QPoint(BackBuffer->Bitmap().width() / 2, BackBuffer->Bitmap().height() / 2)).manhattanLength() <=
                    4;
       }});
  add({"button bnCmdCenter_F (the map on the fleet)", 0,
       [&] {
         selectFleet();
         Click("bnCmdCenter_F")();
       },
       [&] { return FocusObject == fleet; }});
  add({"button bnSend_*/bnCancel_* (page commands)", 44, [] {}, [] { return false; }});
  add({"button bnCmdMemo (memo of the object)", 40, [] {}, [] { return false; }});
  add({"click imgCmdRace (race hint)", 39, [] {}, [] { return false; }});
  add({"hint pop-up on the map", 39, [] {}, [] { return false; }});

  // The map's mouse: a click on another object focuses it, a second click on
  // it selects it when it is an own planet or fleet.
  add({"map left click (focus)", 0,
       [&] {
         stage = 0;
         FMain->FocusMapObject(otherPlanet, true);
       },
       [&] {
         const QPoint at = FMain->UniverseToScreen(otherPlanet->Position);
         const QPoint middle(BackBuffer->Bitmap().width() / 2, BackBuffer->Bitmap().height() / 2);
         if (stage == 0) {
           if ((at - middle).manhattanLength() > 4) return false;
           FMain->FocusMapObject(planet, false);
           stage = 1;
           MouseOnMap(QEvent::MouseButtonPress, at, Qt::LeftButton);
           MouseOnMap(QEvent::MouseButtonRelease, at, Qt::LeftButton);
           return false;
         }
         return FocusObject != nullptr && FocusObject->Position == otherPlanet->Position;
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});
  add({"map left click again (select)", 0,
       [&] {
         const QPoint at = FMain->UniverseToScreen(otherPlanet->Position);
         MouseOnMap(QEvent::MouseButtonPress, at, Qt::LeftButton);
         MouseOnMap(QEvent::MouseButtonRelease, at, Qt::LeftButton);
       },
       [&] { return SelectedObject != nullptr && SelectedObject == FocusObject; }});
  add({"map scroll bar", 0,
       [&remember] {
         remember();
         // A page to the right, or to the left at the right end.
         QScrollBar* bar = FMain->ScannerSBHor;
         bar->triggerAction(bar->value() + bar->pageStep() <= bar->maximum() ? QAbstractSlider::SliderPageStepAdd
                                                                             : QAbstractSlider::SliderPageStepSub);
       },
       [&before] { return Differing(before, MapPicture()) > 200; }, [] {},
       [&before] {
         return "scroll " + std::to_string(FMain->ScannerSBHor->value()) + " of " +
                std::to_string(FMain->ScannerSBHor->maximum()) + (FMain->ScannerSBHor->isVisible() ? "" : " hidden") +
                ", " + std::to_string(Differing(before, MapPicture())) + " pixels changed";
       }});

  // The entries are played in order; Exit ends the run.
  struct {
    size_t at = 0;
    bool pressed = false;
    int ticks = 0;
    std::vector<std::string> failed, waiting;
    bool ready = false;
    std::chrono::steady_clock::time_point exitAt;
    bool exitPressed = false;
  } play;
  TWatch run;
  run.limit = std::chrono::seconds(150);
  run.plays = [](QWidget*) { return true; };
  run.closeWindows = [] { CloseModals(); };
  run.program = "orvane_controls_e2e";
  run.step = [&](const std::function<void()>&) {
    if (!play.ready) {
      if (GServer == nullptr || !GServer->IsLoggedIn() || !(UniverseState & usLoaded) || Missing() != 0 ||
          !ClientIsLive() || BackBuffer == nullptr || BackBuffer->IntroMode)
        return;
      const auto planets = Own(otPlanet);
      const auto fleets = Own(otFleet);
      if (planets.size() < 2 || fleets.empty()) return;
      planet = planets[0];
      otherPlanet = planets[1];
      fleet = fleets[0];
      // The command area shown, the map at 100 %, planet names off.
      if (!FMain->bnScannerCmd->isChecked()) Click("bnScannerCmd")();
      play.ready = true;
      return;
    }
    if (play.exitPressed) return;
    if (play.at == table.size()) {
      // Last, File/Exit ends the program.
      play.exitPressed = true;
      play.exitAt = std::chrono::steady_clock::now();
      QTimer::singleShot(0, qApp, Trigger("MainFileExit"));
      return;
    }
    TControl& entry = table[play.at];
    if (entry.waiting != 0) {
      play.waiting.push_back(entry.name + " (issue " + std::to_string(entry.waiting) + ")");
      ++play.at;
      return;
    }
    if (!play.pressed) {
      play.pressed = true;
      play.ticks = 0;
      QTimer::singleShot(0, qApp, entry.press);
      return;
    }
    const bool done = entry.seen();
    if (!done && ++play.ticks < 60) return;
    if (done) entry.after();
    else play.failed.push_back(entry.name + " " + entry.state());
    CloseModals();
    play.pressed = false;
    ++play.at;
  };
  EXPECT_EQ(RunWatched(run), 0);
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(play.ready) << Missing() << " objects missing";
  EXPECT_EQ(play.at, table.size());
  std::string failed;
  for (const std::string& f : play.failed) failed += "\n  " + f;
  EXPECT_TRUE(play.failed.empty()) << "without their effect:" << failed;
  // File/Exit closed the window and ended the program at once.
  ASSERT_TRUE(play.exitPressed);
  EXPECT_LT(ended - play.exitAt, std::chrono::seconds(60));
  // The waiting entries, for the record.
  std::string waiting;
  for (const std::string& w : play.waiting) waiting += "\n  " + w;
  RecordProperty("waiting", waiting);
}

}  // namespace
