// Every control of the main window, pressed in the running client logged in at
// the demo server: each main-menu item, pop-up item, tool-bar button,
// accelerator and key, with the effect it must have (a window shown, a command
// page chosen, the map's zoom, layer or filter changed in the drawn image, a
// state changed, a command the server received). An entry whose window or
// behaviour is still being built names the issue that builds it in `waiting`;
// it is listed but not pressed. Setting an entry's `waiting` to 0 makes the
// run press it and check it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWidget>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/gametime.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/fleets/waypoints.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/help/help.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "client/ui/main/map/starmap.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/main/panels/planetpanel.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/maptoolplay.h"
#include "e2e/pageplay.h"
#include "platform/ui/qtext.h"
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
TFScore* ScoreWindow() { return TestSupport::ProgramWindow<TFScore>(); }
TFCmdDesign* DesignWindow() { return TestSupport::ProgramWindow<TFCmdDesign>(); }
TFTechnology* TechnologyWindow() { return TestSupport::ProgramWindow<TFTechnology>(); }
TFBattle* BattleViewer() { return TestSupport::ProgramWindow<TFBattle>(); }
TFAbout* AboutBox() { return TestSupport::ProgramWindow<TFAbout>(); }
TFHintInfo* HintPopup() { return TestSupport::ProgramWindow<TFHintInfo>(); }
THelpWindow* HelpWindow() { return TestSupport::ProgramWindow<THelpWindow>(); }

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

QAction* Item(const char* name) { return MainWindow()->findChild<QAction*>(name); }
QToolButton* Button(const char* name) { return MainWindow()->findChild<QToolButton*>(name); }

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
  return [key, mods] { Key(MainWindow()->Scanner, key, mods); };
}

void Wheel(int delta) {
  const QPointF at(MainWindow()->Scanner->width() / 2.0, MainWindow()->Scanner->height() / 2.0);
  QWheelEvent e(at, MainWindow()->Scanner->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(MainWindow()->Scanner, &e);
}

void MouseOn(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  QMouseEvent e(type, at, to->mapToGlobal(at), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}
void MouseOnMap(QEvent::Type type, QPoint at, Qt::MouseButton button) {
  MouseOn(MainWindow()->Scanner, type, at, button);
}
// A press the widget answers with a modal window, made from the event loop.
void LaterPress(QWidget* to, Qt::MouseButton button) {
  QTimer::singleShot(0, qApp, [to, button] { MouseOn(to, QEvent::MouseButtonPress, QPoint(8, 8), button); });
}
QPushButton* PageButton(const char* name) { return MainWindow()->findChild<QPushButton*>(name); }

// --- Effects ---------------------------------------------------------------

bool ModalIs(QWidget* window) { return window != nullptr && QApplication::activeModalWidget() == window; }
// The program's window of its class, found when asked.
template <class T>
std::function<bool()> Modal() {
  return [] { return ModalIs(TestSupport::ProgramWindow<T>()); };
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
std::function<bool()> Shown() {
  return [] {
    const T* window = TestSupport::ProgramWindow<T>();
    return window != nullptr && window->isVisible();
  };
}
std::function<bool()> Popup(QMenu* TFMain::*menu) {
  return [menu] { return (MainWindow()->*menu)->isVisible(); };
}
std::function<bool()> Page(QWidget* TFMain::*sheet) {
  return [sheet] { return MainWindow()->CurrentCommandPage == MainWindow()->*sheet; };
}
int32_t Zoom() { return MapView().ZoomIndex(); }
// The map has been drawn since its last change.
bool Drawn() { return (Server().UniverseState & usRedrawMap) == 0; }
// The point is in the middle of the map.
bool Centred(QPoint at) {
  return (at - QPoint(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2))
             .manhattanLength() <= 4;
}
// The hint pop-up of a kind, shown with a text.
bool HintShown(int32_t kind) {
  return HintPopup() != nullptr && ModalIs(HintPopup()) && HintPopup()->HintKind == kind &&
         !HintPopup()->DrawRegion->text().isEmpty();
}
// An item of a pop-up by the number it carries.
QAction* ItemTagged(QMenu* menu, int tag) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->data().toInt() == tag) return a;
  return nullptr;
}

// The map as it is on the screen, and how many pixels of it differ from an
// earlier picture, away from the focus (whose marker blinks).
QImage MapPicture() { return MainWindow()->Scanner->grab().toImage(); }
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const QPoint focus = Game::World().MapFocus != nullptr
                           ? MainWindow()->MapMouse().UniverseToScreen(Game::World().MapFocus->Position)
                           : QPoint(-100, -100);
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
  if (Game::World().MapFocus == nullptr || a.size() != b.size()) return 0;
  const QPoint p = MainWindow()->MapMouse().UniverseToScreen(Game::World().MapFocus->Position);
  int n = 0;
  for (int d = 30; d <= 150; ++d)
    for (QPoint q : {p + QPoint(d, d), p + QPoint(-d, d), p + QPoint(d, -d), p + QPoint(-d, -d)})
      if (a.rect().contains(q)) n += a.pixel(q) != b.pixel(q) ? 1 : 0;
  return n;
}

// Every object the world model holds, hidden ones included.
template <class Work>
void EachWorldObject(Work work) {
  if (Game::World().ObjectDatabase == nullptr) return;
  for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i)
    for (TListObject* o = Game::World().ObjectDatabase->Sector(i).Head(0); o != nullptr; o = o->NextY()) work(o);
}

// The player's own objects of a type, not hidden.
std::vector<TListObject*> Own(uint8_t type) {
  std::vector<TListObject*> out;
  if (Game::World().ObjectDatabase == nullptr) return out;
  EachWorldObject([&out, type](TListObject* o) {
    if (o->Type() == type && o->Object.IdOwner == TestSupport::DemoGalaxy::SelfNumber && !o->IsHidden())
      out.push_back(o);
  });
  return out;
}

// For looking at the effects under an X server: ORVANE_E2E_SHOTS=folder keeps
// a picture of the screen as each entry's effect is seen.
void Shot(size_t at, const std::string& name) {
  const char* shots = std::getenv("ORVANE_E2E_SHOTS");
  if (shots == nullptr || QGuiApplication::primaryScreen() == nullptr) return;
  std::string file = std::to_string(1000 + at).substr(1) + "-" + name;
  for (char& c : file)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QString::fromStdString(std::string(shots) + "/" + file + ".png"));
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
  // An own planet with an own fleet at it, and the fleet of several designs
  // (with fleets at its point to merge).
  TListObject* home = nullptr;
  TListObject* homeFleet = nullptr;
  TFleet* bigFleet = nullptr;
  TestSupport::PagePlayer player{nullptr, nullptr};
  int stage = 0;  // of entries with more than one step
  int tag = 0;    // the item an entry chose
  bool flag = false;
  uint32_t refreshes = 0;
  uint32_t dateFrom = 0;  // the clock when the server list's date was first looked at
  QImage last;
  const auto selectPlanet = [&] { MainWindow()->SelectOwnObject(planet, false); };
  const auto selectFleet = [&] { MainWindow()->SelectOwnObject(fleet, false); };
  const auto remember = [&] {
    before = MapPicture();
    zoomBefore = Zoom();
  };

  std::vector<TControl> table;
  auto add = [&table](TControl c) { table.push_back(std::move(c)); };

  // The main menu.
  add({"menu MainFileServers", 0, Trigger("MainFileServers"), Modal<TFServers>()});
  add({"menu MainFileRaceWizard", 0, Trigger("MainFileRaceWizard"), Modal<TFRaceWizard>()});
  add({"menu MainViewFind", 0, Trigger("MainViewFind"), Modal<TFFind>()});
  static const char* const kZoomItems[12] = {"mmZoomZ", "mmZoom0", "mmZoom1", "mmZoom2", "mmZoom3", "mmZoom4",
                                             "mmZoom5", "mmZoom6", "mmZoom7", "mmZoom8", "mmZoom9", "mmZoom10"};
  for (int i = 0; i < 12; ++i)
    add({std::string("menu ") + kZoomItems[i], 0, Trigger(kZoomItems[i]), [i] { return Zoom() == i; }});
  add({"menu mmZoom3 (back to 100 %)", 0, Trigger("mmZoom3"), [] { return Zoom() == 4; }});
  add({"menu MainViewTechnologies", 0, Trigger("MainViewTechnologies"), Modal<TFTechnology>()});
  add({"menu MainViewBattle", 0, Trigger("MainViewBattle"), Modal<TFBattle>()});
  add({"menu MainViewPlanets", 0, Trigger("MainViewPlanets"), Shown<TFPlanetTable>(), [] { PlanetTable()->hide(); }});
  add({"menu MainViewFleets", 0, Trigger("MainViewFleets"), Shown<TFFleetTable>(), [] { FleetTable()->hide(); }});
  add({"menu MainViewOther", 0, Trigger("MainViewOther"), Shown<TFOtherTable>(), [] { OtherTable()->hide(); }});
  add({"menu MainViewScore", 0, Trigger("MainViewScore"), Modal<TFScore>()});
  add({"menu MainViewRace", 0, Trigger("MainViewRace"), Modal<TFRaceWizard>()});
  add({"menu MainCommandDesign", 0, Trigger("MainCommandDesign"), Modal<TFCmdDesign>()});
  add({"menu MainCommandResearch", 0, Trigger("MainCommandResearch"), Modal<TFResearch>()});
  add({"menu MainCommandPlayerRelations", 0, Trigger("MainCommandPlayerRelations"), Modal<TFPlayerRel>()});
  add({"menu MainCommandChgPrm", 0, Trigger("MainCommandChgPrm"), Modal<TFParams>()});
  // The help window, at the introduction and at the contents.
  add({"menu MainHelpIntroduction", 0, Trigger("MainHelpIntroduction"),
       [] { return HelpWindow() != nullptr && HelpWindow()->isVisible() && HelpWindow()->CurrentTopic() == 301; }});
  add({"menu MainHelpPlayersGuide", 0, Trigger("MainHelpPlayersGuide"),
       [] { return HelpWindow() != nullptr && HelpWindow()->isVisible() && HelpWindow()->CurrentTopic() == 300; }});
  add({"menu MainHelpAbout", 0, Trigger("MainHelpAbout"), [] { return AboutBox() != nullptr && ModalIs(AboutBox()); }});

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
    add({"pop-up ZoomMenu " + std::to_string(i), 0, [i] { MainWindow()->ZoomMenu->actions().at(i)->trigger(); },
         [i] { return Zoom() == i; }});
  add({"pop-up ZoomMenu 4 (back to 100 %)", 0, [] { MainWindow()->ZoomMenu->actions().at(4)->trigger(); },
       [] { return Zoom() == 4; }});
  // The new-marker pop-up: a new marker of each shape.
  for (int i = 0; i < 5; ++i)
    add({"pop-up MarkerMenu " + std::to_string(i), 0, [i] { MainWindow()->MarkerMenu->actions().at(i)->trigger(); },
         [] { return MainWindow()->Selection().MarkerEditMode != 0; }});
  // The mineral scale of the planet panel: a press on the scale under the
  // mineral bars opens it; an item sets the scale the bars, their scale and
  // the map's mineral filter use.
  int scaleBefore = 0;
  // The row the program's planet panel has chosen.
  auto chosenScale = [] {
    const auto* panel = dynamic_cast<const TPlanetPanel*>(Frame().FMain->SummaryHooks[otPlanet]);
    return panel != nullptr ? panel->MineralScaleIndex : -1;
  };
  add({"pop-up GreedMenu (mineral scale of the planet panel)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(planet, false);
       },
       [&] {
         QWidget* scale = MainWindow()->findChild<QWidget*>("pnSumPT_gScale");
         if (scale == nullptr || !scale->isVisible()) return false;
         if (stage == 0) {
           scaleBefore = chosenScale();
           last = scale->grab().toImage();
           stage = 1;
           MouseOn(scale, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
           return false;
         }
         if (stage == 1) {
           if (!MainWindow()->GreedMenu->isVisible()) return false;
           tag = (scaleBefore + 3) % MineralScaleCount;
           QAction* item = MainWindow()->GreedMenu->findChild<QAction*>(QStringLiteral("mpScale%1").arg(tag));
           MainWindow()->GreedMenu->hide();
           if (item == nullptr) return false;
           item->trigger();
           stage = 2;
           return false;
         }
         return chosenScale() == tag && MnrScale == MineralScales[tag].Full &&
                MainWindow()->GreedMenu->actions().at(tag)->isChecked() && scale->grab().toImage() != last;
       },
       [&] { MainWindow()->GreedMenu->actions().at(scaleBefore)->trigger(); },
       [&] { return "stage " + std::to_string(stage) + ", scale " + std::to_string(chosenScale()); }});
  // The objects at a point of the map: a right click on the planet lists them;
  // the fleet's item selects the fleet.
  add({"pop-up MNeighbours (objects at a point of the map)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(home, true);
       },
       [&] {
         const QPoint at = MainWindow()->MapMouse().UniverseToScreen(home->Position);
         if (stage == 0) {
           if (!Centred(at) || !Drawn()) return false;
           stage = 1;
           MouseOnMap(QEvent::MouseButtonPress, at, Qt::RightButton);
           return false;
         }
         if (stage == 1) {
           if (!MainWindow()->MNeighbours->isVisible()) return false;
           QAction* item = nullptr;
           int items = 0;
           for (QAction* a : MainWindow()->MNeighbours->actions()) {
             if (a->isSeparator()) continue;
             ++items;
             const QList<QVariant> key = a->data().toList();
             const TObjectKey fleetKey = homeFleet->MakeKey();
             if (key.size() == 2 && key[0].toUInt() == fleetKey.Word && key[1].toUInt() == fleetKey.IdName) item = a;
           }
           MainWindow()->MNeighbours->hide();
           if (item == nullptr || items < 2) return false;
           stage = 2;
           item->trigger();
           return false;
         }
         return Game::World().SelectedObject == homeFleet;
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});
  // The designs of a fleet of several: a right press on its picture in the
  // summary header lists them; an item shows the design.
  add({"pop-up MComposition (designs of a fleet)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(bigFleet, false);
       },
       [&] {
         if (stage == 0) {
           if (Game::World().MapFocus != bigFleet || !MainWindow()->imgCmdObj->isVisible()) return false;
           stage = 1;
           MouseOn(MainWindow()->imgCmdObj, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
           return false;
         }
         if (stage == 1) {
           if (!MainWindow()->MComposition->isVisible()) return false;
           tag = static_cast<int>(MainWindow()->MComposition->actions().size());
           QAction* item = MainWindow()->MComposition->actions().at(1);
           MainWindow()->MComposition->hide();
           stage = 2;
           QTimer::singleShot(0, qApp, [item] { item->trigger(); });
           return false;
         }
         return tag == static_cast<int>(bigFleet->Groups.size()) &&
                qobject_cast<TFDesignPreview*>(QApplication::activeModalWidget()) != nullptr;
       },
       [] {}, [&] { return "stage " + std::to_string(stage) + ", items " + std::to_string(tag); }});

  // The tool bar.
  add({"button bnScannerCmd (hides the command area)", 0, Click("bnScannerCmd"),
       [] { return !MainWindow()->pnCommand->isVisible() && (InterfaceFlags & 1) == 0; }});
  add({"button bnScannerCmd (shows it again)", 0, Click("bnScannerCmd"),
       [] { return MainWindow()->pnCommand->isVisible() && (InterfaceFlags & 1) != 0; }});
  add({"button bnScannerVFilter", 0, Click("bnScannerVFilter"), Popup(&TFMain::ScannerVFMenu)});
  add({"button bnScannerZoom", 0, Click("bnScannerZoom"), Popup(&TFMain::ZoomMenu)});
  add({"button bnScannerAddMarker", 0, Click("bnScannerAddMarker"), Popup(&TFMain::MarkerMenu)});
  // The layer and filter buttons: each changes the drawn map (a plain layer
  // toggles; the others through their tool dialog) and, pressed again and set
  // back, restores the picture exactly.
  int32_t layerZoom = 0;
  for (const TestSupport::TMapLayer& layer : TestSupport::MapLayers()) {
    const auto pressLayer = [&stage, layer](int next) {
      if (layer.play) {
        QTimer::singleShot(0, qApp, [layer] { TestSupport::MapBarButton(layer.button)->click(); });
        stage = next;
      } else {
        TestSupport::MapBarButton(layer.button)->click();
        stage = next + 1;
      }
    };
    add({std::string("button ") + layer.button, 0,
         [&, layer] {
           stage = 0;
           last = QImage();
           layerZoom = Zoom();
           MainWindow()->mmZoomClick(layer.zoom);
         },
         [&, layer, pressLayer] {
           QWidget* modal = QApplication::activeModalWidget();
           if ((stage == 1 || stage == 4) && modal != nullptr) {
             layer.play(modal, stage == 1);
             ++stage;
             return false;
           }
           if (modal != nullptr || !Drawn()) return false;
           const QImage now = MapState().BackBuffer->Bitmap().copy();
           if (stage == 0) {
             // The same picture twice: nothing else moves the map.
             if (now != last) {
               last = now;
               return false;
             }
             before = now;
             pressLayer(1);
           } else if (stage == 2 && now != before) {
             pressLayer(4);
           } else if (stage == 5) {
             return now == before;
           }
           return false;
         },
         [&] { MainWindow()->mmZoomClick(layerZoom); }, [&] { return "stage " + std::to_string(stage); }});
  }
  add({"button bnScannerMRefresh (left: the refresh dialog)", 0, Click("bnScannerMRefresh"),
       [] { return QApplication::activeModalWidget() != nullptr; }});
  // The refresh request: the server receives it and answers; the answer
  // enables the button again.
  add({"button bnScannerMRefresh (right: the refresh request)", 0,
       [&, this] {
         refreshes = server->MapRefreshes();
         TestSupport::RightReleaseOnRefresh();
         flag = !MainWindow()->bnScannerMRefresh->isEnabled();
       },
       [&, this] {
         return flag && server->MapRefreshes() == refreshes + 1 && MainWindow()->bnScannerMRefresh->isEnabled();
       }});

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
       Modal<TFProductQueue>()});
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
       [&zoomBefore] {
         return MainWindow()->CurrentCommandPage == MainWindow()->tsActionMail && Zoom() == zoomBefore;
       }});
  add({"key Ctrl+S (command area)", 0, Press(Qt::Key_S, Qt::ControlModifier),
       [] { return !MainWindow()->pnCommand->isVisible() && !MainWindow()->bnScannerCmd->isChecked(); },
       Press(Qt::Key_S, Qt::ControlModifier)});
  add({"key Ctrl+Backspace (the previous selection)", 0,
       [&] {
         MainWindow()->SelectOwnObject(fleet, false);
         MainWindow()->SelectOwnObject(planet, false);
         Press(Qt::Key_Backspace, Qt::ControlModifier)();
       },
       [&fleet] { return Game::World().SelectedObject == fleet; }});
  add({"key F11 (server list)", 0, Press(Qt::Key_F11), Modal<TFServers>()});
  add({"key F12 (map refresh request)", 0,
       [&, this] {
         refreshes = server->MapRefreshes();
         TestSupport::PressF12();
         flag = !MainWindow()->bnScannerMRefresh->isEnabled();
       },
       [&, this] {
         return flag && server->MapRefreshes() == refreshes + 1 && MainWindow()->bnScannerMRefresh->isEnabled();
       }});

  // The accelerators of the modal table, inside windows opened from the main window.
  add({"key F11 inside the score window (server list)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainViewScore")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(ScoreWindow())) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(ScoreWindow(), Qt::Key_F11, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(Session().FServers);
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
         if (!ModalIs(Session().FServers)) return false;
         if (stage == 0) {
           if (Session().FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly).isEmpty()) {
             Session().FServers->bnAdd->click();
             Session().FServers->eSvrName->setText("Demo galaxy again");
             Session().FServers->eAddress->setText(QString::fromStdString(server->Address()));
             Session().FServers->bnSave->click();
           }
           const auto rows = Session().FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly);
           if (rows.isEmpty()) return false;
           Session().FServers->SvrList->clearSelection();
           Session().FServers->SvrList->setCurrentItem(rows.first());
           rows.first()->setSelected(true);
           if (!Session().FServers->bnRefresh->isEnabled()) return false;
           stage = 1;
           Key(Session().FServers, Qt::Key_F5, Qt::NoModifier);
           return false;
         }
         // The list asked the server for the game's information.
         const auto rows = Session().FServers->SvrList->findItems("Demo galaxy again", Qt::MatchExactly);
         TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName("Demo galaxy again") : nullptr;
         return !rows.isEmpty() && entry != nullptr &&
                (TFServers::RowRequest(rows.first()) != TFServers::rrNone || entry->LastUpdate != 0);
       },
       [] {},
       [&stage] {
         return "stage " + std::to_string(stage) +
                (Session().FServers->bnRefresh->isEnabled() ? ", refresh enabled" : "") + ", rows " +
                std::to_string(Session().FServers->SvrList->topLevelItemCount());
       }});
  // The server list shows the open game's date as its clock moves on, not the
  // date the server's information gave when it was asked.
  add({"server list: the open game's date follows its clock", 0,
       [&] {
         stage = 0;
         Trigger("MainFileServers")();
       },
       [&] {
         if (!ModalIs(Session().FServers)) return false;
         const auto rows = Session().FServers->SvrList->findItems("Demo galaxy", Qt::MatchExactly);
         if (rows.isEmpty()) return false;
         if (stage == 0) {
           Session().FServers->SvrList->clearSelection();
           Session().FServers->SvrList->setCurrentItem(rows.first());
           rows.first()->setSelected(true);
           dateFrom = Server().ServerParams.ModelTime;
           stage = 1;
           return false;
         }
         return Server().ServerParams.ModelTime > dateFrom + 1 &&
                Session().FServers->vModelTime->text() ==
                    Platform::ToQString(FormatGameDate(Server().ServerParams.ModelTime));
       },
       [] {},
       [] {
         return "shows " + Session().FServers->vModelTime->text().toStdString() + ", the clock is at " +
                FormatGameDate(Server().ServerParams.ModelTime);
       }});
  add({"key F2 inside the design window (technologies)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainCommandDesign")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(DesignWindow())) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(DesignWindow(), Qt::Key_F2, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(TechnologyWindow());
       }});
  add({"key F3 inside the battle viewer (design)", 0,
       [&stage] {
         stage = 0;
         Trigger("MainViewBattle")();
       },
       [&stage] {
         if (stage == 0 && ModalIs(BattleViewer())) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { Key(BattleViewer(), Qt::Key_F3, Qt::NoModifier); });
         }
         return stage == 1 && ModalIs(DesignWindow());
       }});
  add({"key F12 inside the score window (map refresh request)", 0,
       [&, this] {
         stage = 0;
         refreshes = server->MapRefreshes();
         Trigger("MainViewScore")();
       },
       [&, this] {
         if (stage == 0 && ModalIs(ScoreWindow())) {
           stage = 1;
           QTimer::singleShot(0, qApp, [] { TestSupport::PressF12(ScoreWindow()); });
         }
         return stage == 1 && ModalIs(ScoreWindow()) && server->MapRefreshes() == refreshes + 1 &&
                MainWindow()->bnScannerMRefresh->isEnabled();
       }});

  // The other keys.
  add({"key Ctrl+` (focus highlight, drawn while held)", 0,
       [&] {
         MainWindow()->FocusMapObject(planet, true);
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
         return MapState().FocusHighlight == 1 && DiagonalsDiffering(before, MapPicture()) > 100;
       }});
  add({"key up ` (highlight gone)", 0,
       [] { Key(MainWindow()->Scanner, Qt::Key_QuoteLeft, Qt::ControlModifier, QEvent::KeyRelease); },
       [&before] { return MapState().FocusHighlight == 0 && DiagonalsDiffering(before, MapPicture()) < 10; }});
  add({"key Shift+3 (bookmark 3 stored)", 0,
       [] {
         Session().ViewBookmarks[2].ZoomIndex = -1;  // the running program's game
         Press(Qt::Key_3, Qt::ShiftModifier)();
       },
       [] { return Session().ViewBookmarks[2].ZoomIndex == Zoom(); }});
  add({"key Ctrl+3 (bookmark 3 recalled)", 0,
       [] {
         MainWindow()->ApplyZoom(8);
         Press(Qt::Key_3, Qt::ControlModifier)();
       },
       [] { return Zoom() == Session().ViewBookmarks[2].ZoomIndex; }});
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
       [] { return MainWindow()->InTray == 0 ? MainWindow()->isVisible() : !MainWindow()->isVisible(); },
       [] {
         if (MainWindow()->InTray != 0) MainWindow()->OnTrayMessage(QSystemTrayIcon::DoubleClick);
       }});

  // The command area: pages, navigation, summary header.
  add({"tab tsActionEvents", 0, [] { MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionEvents); },
       Page(&TFMain::tsActionEvents)});
  add({"tab tsActionNeighbours", 0,
       [] { MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionNeighbours); },
       Page(&TFMain::tsActionNeighbours)});
  add({"tab tsFleetItems", 0,
       [&selectFleet] {
         selectFleet();
         MainWindow()->SetCommandMode(4);
         MainWindow()->pcFleetTab->setCurrentWidget(MainWindow()->tsFleetItems);
       },
       Page(&TFMain::tsFleetItems)});
  add({"button bnCmdNext_P (next own planet)", 0,
       [&] {
         selectPlanet();
         Click("bnCmdNext_P")();
       },
       [&] {
         return Game::World().SelectedObject != nullptr && Game::World().SelectedObject != planet &&
                Game::World().SelectedObject->Type() == otPlanet;
       }});
  add({"button bnCmdPrev_P (back to the planet)", 0, Click("bnCmdPrev_P"),
       [&] { return Game::World().SelectedObject == planet; }});
  add({"button bnCmdCenter_P (the map on the planet)", 0,
       [&] {
         // The map looks elsewhere (a page points at another planet, and the
         // view moves on a page) while the planet stays selected.
         MainWindow()->FocusPageObject(otherPlanet);
         QScrollBar* bar = MainWindow()->ScannerSBHor;
         bar->triggerAction(bar->value() + bar->pageStep() <= bar->maximum() ? QAbstractSlider::SliderPageStepAdd
                                                                             : QAbstractSlider::SliderPageStepSub);
         Click("bnCmdCenter_P")();
       },
       [&] {
         const QPoint p = MainWindow()->MapMouse().UniverseToScreen(planet->Position);
         return Game::World().MapFocus == planet &&
                (p - QPoint(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2))
                        .manhattanLength() <= 4;
       }});
  add({"button bnCmdCenter_F (the map on the fleet)", 0,
       [&] {
         selectFleet();
         Click("bnCmdCenter_F")();
       },
       [&] { return Game::World().MapFocus == fleet; }});
  // The fleet task page: its duration and template pop-ups change the task of
  // the first waypoint; Cancel gives the fleet's route back, Send sends it.
  const auto taskOfFirstWaypoint = [&]() -> TWayPointTask* {
    return player.page->EditedWayPoints != nullptr && player.page->EditedWayPoints->Count() > 0
               ? (*player.page->EditedWayPoints)[0].Task
               : nullptr;
  };
  // Shows the fleet's route with a transport at its first waypoint, then
  // opens the page's pop-up behind a button.
  const auto openTaskMenu = [&](QToolButton* button) {
    if (!player.Shown(static_cast<TFleet*>(fleet))) return false;
    player.Line(0);
    TestSupport::PagePlayer::Choose(player.page->pnCmdFT_cbTaskType, wtTransport);
    if (!button->isVisible()) return false;
    button->click();
    return true;
  };
  add({"pop-up MDuration (duration of a task)", 0,
       [&] {
         stage = 0;
         player.selected = nullptr;
       },
       [&] {
         if (stage == 0) {
           if (openTaskMenu(player.page->pnCmdFT_bnDuration)) stage = 1;
           return false;
         }
         if (stage == 1) {
           TWayPointTask* task = taskOfFirstWaypoint();
           if (!MainWindow()->MDuration->isVisible() || task == nullptr) return false;
           tag = task->Duration == 3 ? 5 : 3;
           QAction* item = ItemTagged(MainWindow()->MDuration, tag);
           MainWindow()->MDuration->hide();
           if (item == nullptr) return false;
           item->trigger();
           stage = 2;
           return false;
         }
         TWayPointTask* task = taskOfFirstWaypoint();
         return task != nullptr && task->Duration == tag && PageButton("bnSend_Tasks")->isEnabled();
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});
  add({"button bnCancel_Tasks (the fleet's route back)", 0,
       [&] {
         flag = PageButton("bnCancel_Tasks")->isEnabled();
         PageButton("bnCancel_Tasks")->click();
       },
       [&] {
         return flag && !PageButton("bnSend_Tasks")->isEnabled() && player.page->BaseWayPoints != nullptr &&
                player.page->EditedWayPoints != nullptr &&
                SameWayPoints(*player.page->BaseWayPoints, *player.page->EditedWayPoints);
       }});
  add({"pop-up MTemplate (task templates)", 0,
       [&] {
         stage = 0;
         player.selected = nullptr;
       },
       [&] {
         if (stage == 0) {
           if (openTaskMenu(player.page->pnCmdFT_bnTemplate)) stage = 1;
           return false;
         }
         if (stage == 1) {
           if (!MainWindow()->MTemplate->isVisible()) return false;
           QAction* item = ItemTagged(MainWindow()->MTemplate, 2);  // a fixed template
           MainWindow()->MTemplate->hide();
           if (item == nullptr) return false;
           item->trigger();
           stage = 2;
           return false;
         }
         const auto* task = dynamic_cast<TTransportTask*>(taskOfFirstWaypoint());
         return task != nullptr && task->Duration == 10 && task->Cargo[2].Action == 5 && task->Cargo[2].Amount == 34 &&
                PageButton("bnSend_Tasks")->isEnabled();
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});
  add({"button bnSend_Tasks (the route sent)", 0,
       [&, this] {
         flag = !TestSupport::ReceivedFleetCommand(*server, fcWayPointChanges, fleet->Object.IdName);
         PageButton("bnSend_Tasks")->click();
       },
       [&, this] {
         return flag && TestSupport::ReceivedFleetCommand(*server, fcWayPointChanges, fleet->Object.IdName) &&
                !PageButton("bnSend_Tasks")->isEnabled();
       }});
  // The merge and split pages of the fleet of several designs (the server's
  // echo of a merge may bring it as a new object).
  const auto big = [this] { return TestSupport::DemoFleet(*server, 4001); };
  const auto mergeReady = [&] {
    auto* fleets = MainWindow()->findChild<QListWidget*>("pnCmdFM_lbFleets");
    if (MainWindow()->CurrentCommandPage != MainWindow()->tsFleetMerge || fleets == nullptr || fleets->count() < 2)
      return false;
    MainWindow()->findChild<QPushButton*>("pnCmdFM_bnSelect")->click();
    return PageButton("bnSend_Merge")->isEnabled();
  };
  add({"button bnCancel_Merge (no fleet ticked)", 0,
       [&] {
         stage = 0;
         MainWindow()->SelectOwnObject(big(), true);
         MainWindow()->SetCommandMode(cmdFleetMerge);
       },
       [&] {
         if (stage == 0) {
           if (!mergeReady()) return false;
           PageButton("bnCancel_Merge")->click();
           stage = 1;
           return false;
         }
         return !PageButton("bnSend_Merge")->isEnabled() &&
                MainWindow()->findChild<QListWidget*>("pnCmdFM_lbFleets")->selectedItems().isEmpty();
       }});
  add({"button bnSend_Merge (the fleets at the point merged)", 0, [&] { stage = 0; },
       [&, this] {
         if (stage == 0) {
           if (!mergeReady()) return false;
           tag = big()->GetShipCount();
           PageButton("bnSend_Merge")->click();
           stage = 1;
           return false;
         }
         // The server's echo: the ships of the merged fleets are in this one.
         return TestSupport::ReceivedFleetCommand(*server, fcMergeFleets, 4001) && big() != nullptr &&
                big()->GetShipCount() > tag;
       }});
  const auto splitReady = [&] {
    auto* old = MainWindow()->findChild<QListWidget*>("pnCmdFS_lbOldFleet");
    if (MainWindow()->CurrentCommandPage != MainWindow()->tsFleetSplit || old == nullptr || old->count() == 0)
      return false;
    old->setCurrentRow(0);
    // One ship (Ctrl and Shift take more): the application takes the
    // modifiers of the last key press as held, so a press with none lets go
    // of the Ctrl of the entries before.
    Key(MainWindow()->pnCommand, Qt::Key_unknown, Qt::NoModifier);
    if (QApplication::keyboardModifiers() != Qt::NoModifier) return false;
    MainWindow()->findChild<QToolButton*>("pnCmdFS_bnAdd")->click();
    return PageButton("bnSend_Split")->isEnabled();
  };
  add({"button bnCancel_Split (nothing split off)", 0,
       [&] {
         stage = 0;
         MainWindow()->SelectOwnObject(big(), true);
         MainWindow()->SetCommandMode(cmdFleetSplit);
       },
       [&] {
         if (stage == 0) {
           if (!splitReady()) return false;
           PageButton("bnCancel_Split")->click();
           stage = 1;
           return false;
         }
         return !PageButton("bnSend_Split")->isEnabled() &&
                MainWindow()->findChild<QListWidget*>("pnCmdFS_lbNewFleet")->count() == 0;
       }});
  add({"button bnSend_Split (a ship split off)", 0, [&] { stage = 0; },
       [&, this] {
         if (stage == 0) {
           if (!splitReady()) return false;
           tag = big()->GetShipCount();
           PageButton("bnSend_Split")->click();
           stage = 1;
           return false;
         }
         return TestSupport::ReceivedFleetCommand(*server, fcSplitFleet, 4001) && big() != nullptr &&
                big()->GetShipCount() == tag - 1;
       },
       [] {},
       [&, this] {
         return "stage " + std::to_string(stage) + ", ships " + std::to_string(tag) + " then " +
                std::to_string(big() != nullptr ? big()->GetShipCount() : -1) +
                (TestSupport::ReceivedFleetCommand(*server, fcSplitFleet, 4001) ? ", sent" : "");
       }});
  // The memo of the focused object: the dialog opens, and its OK keeps the
  // text and turns the button's picture to "has a memo".
  add({"button bnCmdMemo (memo of the object)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(planet, false);
         QTimer::singleShot(0, qApp, [] { MainWindow()->bnCmdMemo->click(); });
       },
       [&] {
         if (stage == 0) {
           auto* memo = dynamic_cast<TFMemo*>(QApplication::activeModalWidget());
           if (memo == nullptr) return false;
           memo->eMemo->setPlainText("Pressed from the table");
           memo->bnOk->click();
           stage = 1;
           return false;
         }
         return std::string(planet->Memo.c_str()) == "Pressed from the table" &&
                MainWindow()->bnCmdMemo->property("Glyph").toInt() == 4;
       }});
  // The hint pop-ups: the race of the focused object from its emblem in the
  // summary header, and a figure of the planet panel, which closes when the
  // button is released.
  add({"click imgCmdRace (race hint)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(planet, false);
       },
       [&] {
         if (stage == 0) {
           if (Game::World().MapFocus != planet || !MainWindow()->imgCmdRace->isVisible()) return false;
           stage = 1;
           LaterPress(MainWindow()->imgCmdRace, Qt::LeftButton);
           return false;
         }
         return HintShown(hkPlayer);
       }});
  add({"hint pop-up (population of the planet panel, gone at the release)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(planet, false);
       },
       [&] {
         auto* figure = MainWindow()->findChild<QWidget*>("pnSumPT_vPopul");
         if (stage == 0) {
           if (Game::World().MapFocus != planet || figure == nullptr || !figure->isVisible()) return false;
           stage = 1;
           LaterPress(figure, Qt::LeftButton);
           return false;
         }
         if (stage == 1) {
           if (!HintShown(hkPopulation)) return false;
           stage = 2;
           MouseOn(HintPopup(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
           return false;
         }
         return HintPopup() == nullptr && QApplication::activeModalWidget() == nullptr;
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});

  // The map's mouse: a click on another object focuses it, a second click on
  // it selects it when it is an own planet or fleet.
  add({"map left click (focus)", 0,
       [&] {
         stage = 0;
         MainWindow()->FocusMapObject(otherPlanet, true);
       },
       [&] {
         const QPoint at = MainWindow()->MapMouse().UniverseToScreen(otherPlanet->Position);
         const QPoint middle(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2);
         if (stage == 0) {
           if ((at - middle).manhattanLength() > 4) return false;
           MainWindow()->FocusMapObject(planet, false);
           stage = 1;
           MouseOnMap(QEvent::MouseButtonPress, at, Qt::LeftButton);
           MouseOnMap(QEvent::MouseButtonRelease, at, Qt::LeftButton);
           return false;
         }
         return Game::World().MapFocus != nullptr && Game::World().MapFocus->Position == otherPlanet->Position;
       },
       [] {}, [&] { return "stage " + std::to_string(stage); }});
  add({"map left click again (select)", 0,
       [&] {
         const QPoint at = MainWindow()->MapMouse().UniverseToScreen(otherPlanet->Position);
         MouseOnMap(QEvent::MouseButtonPress, at, Qt::LeftButton);
         MouseOnMap(QEvent::MouseButtonRelease, at, Qt::LeftButton);
       },
       [&] {
         return Game::World().SelectedObject != nullptr && Game::World().SelectedObject == Game::World().MapFocus;
       }});
  add({"map scroll bar", 0,
       [&remember] {
         remember();
         // A page to the right, or to the left at the right end.
         QScrollBar* bar = MainWindow()->ScannerSBHor;
         bar->triggerAction(bar->value() + bar->pageStep() <= bar->maximum() ? QAbstractSlider::SliderPageStepAdd
                                                                             : QAbstractSlider::SliderPageStepSub);
       },
       [&before] { return Differing(before, MapPicture()) > 200; }, [] {},
       [&before] {
         return "scroll " + std::to_string(MainWindow()->ScannerSBHor->value()) + " of " +
                std::to_string(MainWindow()->ScannerSBHor->maximum()) +
                (MainWindow()->ScannerSBHor->isVisible() ? "" : " hidden") + ", " +
                std::to_string(Differing(before, MapPicture())) + " pixels changed";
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
      if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
          Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
        return;
      const auto planets = Own(otPlanet);
      const auto fleets = Own(otFleet);
      if (planets.size() < 2 || fleets.empty()) return;
      planet = planets[0];
      otherPlanet = planets[1];
      fleet = fleets[0];
      for (TListObject* p : planets)
        if (p->Neighbours != nullptr && home == nullptr)
          for (TListObject* o : p->Neighbours->Objects())
            if (o->Type() == otFleet && o->Object.IdOwner == TestSupport::DemoGalaxy::SelfNumber) {
              home = p;
              homeFleet = o;
              break;
            }
      bigFleet = TestSupport::DemoFleet(*server, 4001);
      // A fleet away from the one the merge and split entries change.
      for (TListObject* f : fleets)
        if (bigFleet != nullptr && f->Position != bigFleet->Position) {
          fleet = f;
          break;
        }
      player = TestSupport::PagePlayer::Installed();
      if (home == nullptr || bigFleet == nullptr || fleet->Position == bigFleet->Position ||
          bigFleet->Groups.size() < 2 || player.parts == nullptr || !MapRefreshOnline())
        return;
      // The command area shown, the map at 100 %, planet names off.
      if (!MainWindow()->bnScannerCmd->isChecked()) Click("bnScannerCmd")();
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
    if (done) Shot(play.at, entry.name);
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
