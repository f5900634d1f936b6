// The main window over a small world: the command panel frame, focus and
// selection, the mouse on the star map, the status bar and the summary header.
// The map is 10 light years of 600 units in 10 x 10 sectors; at the largest
// zoom one map unit is one pixel, so the pick radius is 300 pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/frame/accelerators.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/mapmouse.h"
#include "client/ui/main/frame/smallgame.h"
#include "client/ui/main/frame/statusbar.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/frame/summaryheader.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/buffermapview.h"
#include "platform/gdi/mapcanvas.h"
#include "platform/ui/qtext.h"
#include "support/commandcapture.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

// Every hook call of the pages and panels, as "page.hook".
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class PageStub : public TCommandPage {
 public:
  explicit PageStub(std::string name) : m_Name(std::move(name)) {}
  void Init() override { Calls().push_back(m_Name + ".Init"); }
  void Show() override { Calls().push_back(m_Name + ".Show"); }
  void Send() override { Calls().push_back(m_Name + ".Send"); }
  void Cancel() override { Calls().push_back(m_Name + ".Cancel"); }
  void Reload() override { Calls().push_back(m_Name + ".Reload"); }
  void UpdateNeighboursButton() override { Calls().push_back(m_Name + ".NeighboursButton"); }
  void UpdateSizes() override { Calls().push_back(m_Name + ".UpdateSizes"); }
  void FocusChanged() override { Calls().push_back(m_Name + ".FocusChanged"); }
  void UpdateBattlePlanCombo() override { Calls().push_back(m_Name + ".BattlePlans"); }

 private:
  std::string m_Name;
};

class PanelStub : public TSummaryPanel {
 public:
  explicit PanelStub(std::string name) : m_Name(std::move(name)) {}
  void Show() override { Calls().push_back(m_Name + ".Show"); }

 private:
  std::string m_Name;
};

// The task page's route as the map sees it: records what the map adds.
class RouteStub : public TWayPointEditing {
 public:
  ~RouteStub() override {
    for (TObject* o : owned) delete o;
  }
  void AddWayPointAt(TObject* target, bool ctrl) override {
    added.push_back({target->Type(), target->Position, ctrl});
    if (target->Type() == otDeepSpace) owned.push_back(target);
  }
  const TObject* EditedFleet() const override { return fleet; }
  struct Added {
    uint8_t type;
    TPoint at;
    bool ctrl;
  };
  std::vector<Added> added;
  std::vector<TObject*> owned;
  const TObject* fleet = nullptr;
};

// The main window, recording the notifications it is sent.
class Main : public TFMain {
 public:
  using TFMain::TFMain;
  void OnModelNotify(TNotice notice, intptr_t value) override {
    notices.push_back(notice);
    TFMain::OnModelNotify(notice, value);
  }
  std::vector<TNotice> notices;
};

class MainMap : public TestSupport::SmallGameWindow<Main> {
 protected:
  void SetUp() override {
    lblObjectTypeF[1] = "Deep space";
    OpenWindow("[pnScanner]\nsWP=WP %d\nsDest=%.3f ly from %s\n");
    if (HasFatalFailure()) return;
    const char* names[8] = {"NG", "", "", "PT", "FT", "FI", "FM", "FS"};
    for (int mode : {0, 3, 4, 5, 6, 7}) {
      pages[mode] = std::make_unique<PageStub>(names[mode]);
      main->Pages().Install(mode, pages[mode].get());
    }
    for (int type : {0, 2, 5, 7, 9}) {
      panels[type] = std::make_unique<PanelStub>("Sum" + std::to_string(type));
      main->SummaryHooks[type] = panels[type].get();
    }
    main->WayPointEditor = &route;
    // The game session, whose world is the one built here; the star map
    // reaches it for its view.
    OpenGame();
    ASSERT_EQ(Game::World().MapSession, Session().Universe);
    ShowGame();
    Calls().clear();
  }
  void TearDown() override {
    SmallGameWindow::TearDown();
    lblObjectTypeF[1] = "";
  }

  TPlanet* Planet(uint8_t owner, int32_t x, int32_t y, uint32_t id) { return Put(new TPlanet, owner, x, y, id); }
  TFleet* Fleet(uint8_t owner, int32_t x, int32_t y, uint32_t id) { return Put(new TFleet, owner, x, y, id); }

  QPoint Pixel(const TPoint& p) const { return main->MapMouse().UniverseToScreen(p); }
  void Click(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& at) {
    main->ScannerMouseDown(button, mods, at.x(), at.y());
    main->ScannerMouseUp(button, mods, at.x(), at.y());
  }
  void Click(Qt::KeyboardModifiers mods, const TObject* o) { Click(Qt::LeftButton, mods, Pixel(o->Position)); }
  QString Panel(int i) const { return main->ScannerStatus->PanelText(i); }

  std::unique_ptr<PageStub> pages[8];
  std::unique_ptr<PanelStub> panels[10];
  RouteStub route;
};

// --- The view ------------------------------------------------------------------

TEST_F(MainMap, TheWindowHostsTheStarMapViewWithItsScrollBars) {
  // At one pixel per unit the 6000-unit map needs both bars; the view keeps its
  // picture the size of the paint box less the bars.
  EXPECT_DOUBLE_EQ(view->Scale, 1.0);
  EXPECT_TRUE(main->ScannerSBHor->isVisible());
  EXPECT_TRUE(main->ScannerSBVer->isVisible());
  EXPECT_EQ(view->Bitmap().width(), main->Scanner->width() - main->ScannerSBVer->width());
  EXPECT_NE(dynamic_cast<TBufferMapView*>(&MapView()), nullptr);
  // Pixels and map points convert both ways.
  TPoint p;
  ScreenToUniverse(p, 37, 52);
  EXPECT_EQ(Pixel(p), QPoint(37, 52));
}

// A window reaches the main window through its services and hears the
// model's notices it subscribed to, as the model sends them, until it
// unsubscribes.
TEST_F(MainMap, AWindowSubscribedThroughTheServicesHearsItsNoticesUntilItUnsubscribes) {
  TMainServices* services = MainServices();
  ASSERT_EQ(services, static_cast<TMainServices*>(main.get()));
  EXPECT_EQ(MainWindowWidget(), main.get());
  std::vector<intptr_t> heard;
  const size_t before = main->notices.size();
  const int subscription =
      services->Notices().Subscribe(nkPlayers, pnRelation, [&heard](intptr_t value) { heard.push_back(value); });
  NotifyMainForm(nkPlayers, pnRelation, 5);
  NotifyMainForm(nkPlayers, pnScores, 6);
  NotifyMainForm(nkDesigns, pnRelation, 7);
  EXPECT_EQ(heard, std::vector<intptr_t>{5});
  services->Notices().Unsubscribe(subscription);
  NotifyMainForm(nkPlayers, pnRelation, 8);
  EXPECT_EQ(heard, std::vector<intptr_t>{5});
  // The frame got every one of them.
  EXPECT_EQ(main->notices.size(), before + 4);
}

TEST_F(MainMap, AnEnteredGameOpensOnTheHomePlanetAtTheDefaultZoomWithEveryObjectDrawn) {
  // The view has no pictures of its own: it draws with what the window gives it.
  view->ScannerSheet = QImage();
  view->PlanetSheet = QImage();
  CommonSets |= 1u << csPlainBackground;  // black space: any lit pixel is drawn
  TPlanet* home = Planet(1, 3500, 2800, 11);
  const struct {
    const char* what;
    TObject* object;
  } drawn[] = {
      {"the home planet", home},
      {"a foreign planet", Planet(2, 4400, 2000, 12)},
      {"an unowned planet", Planet(0, 2600, 3500, 13)},
      {"an own fleet in space", Fleet(1, 3000, 2300, 14)},
      {"a foreign fleet in space", Fleet(2, 4200, 3400, 15)},
  };
  for (const auto& d : drawn) static_cast<TListObject*>(d.object)->LastUpdate = ModelTime();
  for (uint32_t s = 0; s < db->SectorTotal(); ++s) db->Sector(s).Rebuild();

  // Entering the game again, as the session does once its world is loaded; the
  // game folder holds no interface settings yet.
  main->ResetMainView(1);

  EXPECT_EQ(IdxZoom, 6);
  EXPECT_DOUBLE_EQ(view->Scale, view->ZoomTable[6]);
  EXPECT_EQ(Game::World().SelectedObject, home);
  const QPoint centre(view->Bitmap().width() / 2, view->Bitmap().height() / 2);
  const QPoint at = Pixel(home->Position);
  EXPECT_LE((at - centre).manhattanLength(), 4) << at.x() << "," << at.y();

  // The session's redraw of the map, then what the paint box shows.
  Game::World().MapSession->RefreshScanner();
  const QImage shown = main->Scanner->grab().toImage();
  for (const auto& d : drawn) {
    const QPoint p = Pixel(d.object->Position);
    ASSERT_TRUE(shown.rect().contains(p)) << d.what;
    int lit = 0;
    for (int y = p.y() - 2; y <= p.y() + 2; ++y)
      for (int x = p.x() - 2; x <= p.x() + 2; ++x) lit += (shown.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GE(lit, 3) << d.what;
  }

  // A new game's settings keep the command area closed; its button opens it on
  // the selected planet's summary and page.
  EXPECT_TRUE(main->pnCommand->isHidden());
  Calls().clear();
  main->bnScannerCmd->setChecked(true);
  main->bnScannerCmdClick();
  EXPECT_TRUE(main->pnCommand->isVisible());
  EXPECT_EQ(main->CurrentCommandPage, main->tsActionPlanet);
  for (const char* call : {"Sum2.Show", "PT.Show"})
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), call), Calls().end()) << call;
}

// What the tool bar and its buttons repaint, in the bar's pixels.
class ToolBarPaints : public QObject {
 public:
  explicit ToolBarPaints(QWidget* bar) : m_pBar(bar) {
    bar->installEventFilter(this);
    for (QWidget* w : bar->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(o);
      const QRegion r = static_cast<QPaintEvent*>(e)->region();
      painted += w == m_pBar ? r : r.translated(w->mapTo(m_pBar, QPoint(0, 0)));
    }
    return false;
  }
  QRegion painted;

 private:
  QWidget* m_pBar;
};

// Opening and closing the command area changes one button of the tool bar
// beside it: only that button is painted again, not the whole bar.
TEST_F(MainMap, TheCommandAreaKeyRepaintsOnlyItsButtonOfTheToolBar) {
  ToolBarPaints paints(main->pnScanner);
  const QRect button = main->bnScannerCmd->geometry();
  for (const bool shown : {true, false, true, false}) {
    SCOPED_TRACE(shown);
    QApplication::processEvents();
    paints.painted = QRegion();
    main->OnAccelCommand(cmCommandArea);
    ASSERT_EQ(main->pnCommand->isVisible(), shown);
    // The button's own repaint comes in a later turn of the event loop.
    QElapsedTimer waited;
    waited.start();
    while (!paints.painted.intersects(button) && waited.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    EXPECT_EQ(paints.painted.boundingRect().united(button), button)
        << "painted " << paints.painted.boundingRect().width() << "x" << paints.painted.boundingRect().height();
  }
}

// --- Focus and selection -------------------------------------------------------

TEST_F(MainMap, FocusingNullFallsBackToTheSelectionOrClearsTheFocusSilently) {
  TPlanet* home = Planet(1, 3000, 3000, 11);
  TPlanet* far = Planet(2, 1000, 1000, 12);
  main->SelectOwnObject(home, false);
  main->FocusMapObject(far, false);
  ASSERT_EQ(Game::World().MapFocus, far);

  main->notices.clear();
  main->FocusMapObject(nullptr, false);
  EXPECT_EQ(Game::World().MapFocus, home);
  EXPECT_EQ(main->notices, (std::vector<TNotice>{TNotice{0, 3}}));

  main->SelectOwnObject(nullptr, false);
  main->notices.clear();
  main->FocusMapObject(nullptr, false);
  EXPECT_EQ(Game::World().MapFocus, nullptr);
  EXPECT_TRUE(main->notices.empty());
  EXPECT_EQ(main->CurrentCommandPage, main->tsActionMail);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Panel(i), "") << i;
}

TEST_F(MainMap, AMapPointFocusIsACopyTheWindowOwns) {
  TDeepSpace point(1200, 1300);
  main->FocusMapObject(&point, false);
  TObject* first = Game::World().MapFocus;
  ASSERT_NE(first, &point);
  EXPECT_EQ(first->Position, point.Position);
  // Passing the focus itself again gives a fresh copy at the same place.
  main->FocusMapObject(first, false);
  EXPECT_NE(Game::World().MapFocus, nullptr);
  EXPECT_EQ(Game::World().MapFocus->Position, point.Position);
  EXPECT_EQ(Game::World().MapFocus, TemporaryFocusPoint());
  // A point has no summary panel: only its name, at the left of the header.
  main->UpdateSummary();
  EXPECT_EQ(main->CurrentSummaryPanel, nullptr);
  EXPECT_EQ(main->eCmdObjName->x(), main->pnImgCmdObj->x());
  EXPECT_TRUE(main->pnImgCmdObj->isHidden());
  // A point far out has a long name: the header's width shows it to its end.
  TDeepSpace far(1879150, 1521580);
  main->FocusMapObject(&far, false);
  main->UpdateSummary();
  const QString name = Platform::ToQString(Game::World().MapFocus->GetName().c_str());
  ASSERT_TRUE(name.endsWith(')'));
  EXPECT_EQ(main->eCmdObjName->text(), name);
  const QMargins margins = main->eCmdObjName->textMargins();
  EXPECT_LE(main->eCmdObjName->fontMetrics().horizontalAdvance(name),
            main->eCmdObjName->contentsRect().width() - margins.left() - margins.right() - 4);
}

// --- Mouse ---------------------------------------------------------------------

TEST_F(MainMap, ClickingEmptySpaceWithoutASelectionDoesNothing) {
  Planet(1, 500, 500, 11);
  main->FocusMapObject(nullptr, false);
  main->notices.clear();
  // 1000 units from the planet: beyond the pick radius of 300.
  main->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, Pixel({1500, 500}).x(), Pixel({1500, 500}).y());
  EXPECT_EQ(Game::World().MapFocus, nullptr);
  EXPECT_EQ(Game::World().SelectedObject, nullptr);
  EXPECT_TRUE(main->notices.empty());
}

// Clicks on one spot: the first focuses, a second on the focused own planet or
// fleet selects it, further ones go round what lies there. Whatever the focus,
// a planet's or fleet's page below the header is the focus's own: focusing
// anything but the selection shows the neighbours page of its point.
TEST_F(MainMap, ClicksOnOneSpotSelectOwnObjectsAndCycleThroughIt) {
  TFleet* elsewhere = Fleet(1, 5000, 5000, 1);
  TPlanet* home = Planet(1, 3000, 3000, 11);
  TFleet* orbit = Fleet(1, 3000, 3000, 2);
  TFleet* visitor = Fleet(2, 3000, 3000, 3);
  main->SelectOwnObject(elsewhere, false);
  main->SetCommandMode(cmdFleetTasks);
  ASSERT_TRUE(main->ShowsObjectPage());

  QWidget* const neighbours = main->tsActionNeighbours;
  QWidget* const planetPage = main->tsActionPlanet;
  QWidget* const fleetPage = main->tsFleetTasks;
  struct {
    const TObject* focus;
    const TObject* selection;
    QWidget* page;
  } steps[] = {{home, elsewhere, neighbours}, {home, home, planetPage},     {orbit, home, neighbours},
               {orbit, orbit, fleetPage},     {visitor, orbit, neighbours}, {home, orbit, neighbours}};
  int n = 0;
  for (const auto& step : steps) {
    Click(Qt::NoModifier, home);
    EXPECT_EQ(Game::World().MapFocus, step.focus) << n;
    EXPECT_EQ(Game::World().SelectedObject, step.selection) << n;
    EXPECT_EQ(main->CurrentCommandPage, step.page) << n;
    ++n;
  }
  EXPECT_EQ(main->Selection().SelectionPlanet, home);  // a fleet in orbit knows its planet
  EXPECT_EQ(Game::World().PreviousSelectedObject, home);

  // Focusing elsewhere keeps the selected fleet's unsent orders; its page
  // (Ctrl+A) brings the header back to the fleet.
  main->SetCommandMode(cmdFleetTasks);
  EXPECT_EQ(Game::World().MapFocus, orbit);
  main->MarkCommandPageDirty(cmdFleetTasks, true);
  main->FocusMapObject(elsewhere, false);
  EXPECT_EQ(Game::World().MapFocus, elsewhere);
  EXPECT_EQ(Game::World().SelectedObject, orbit);
  EXPECT_EQ(main->CurrentCommandPage, neighbours);
  main->SetCommandMode(cmdFleetTasks);
  EXPECT_EQ(Game::World().MapFocus, orbit);
  EXPECT_TRUE(main->CommandArea().CommandPageDirty[cmdFleetTasks]);
  main->MarkCommandPageDirty(cmdFleetTasks, false);
}

TEST_F(MainMap, CtrlClickSendsTheRouteAndStoresItsTarget) {
  TPlanet* home = Planet(1, 3000, 3000, 11);
  TPlanet* other = Planet(2, 3400, 3000, 12);
  home->m_pBuilding = std::make_unique<TPlanetBuilding>();
  main->SelectOwnObject(home, false);
  TestSupport::CommandCapture sent;

  Click(Qt::ControlModifier, other);
  ASSERT_EQ(sent.blocks.size(), 1u);
  TByteWriter expected;
  expected.U8(4);
  home->MakeKey().Write(expected);
  expected.U16(1).U8(10);
  other->MakeKey().Write(expected);
  EXPECT_EQ(sent.blocks[0], expected.Vector());
  EXPECT_EQ(sent.blocks[0].size(), 20u);
  EXPECT_EQ(home->m_pBuilding->RouteTarget, other);

  // The planet itself drops the route.
  Click(Qt::ControlModifier, home);
  ASSERT_EQ(sent.blocks.size(), 2u);
  EXPECT_EQ(home->m_pBuilding->RouteTarget, nullptr);
}

TEST_F(MainMap, APickOnAPlanetWithoutProductionRecordDoesNothing) {
  TPlanet* home = Planet(1, 3000, 3000, 11);
  TPlanet* other = Planet(2, 3400, 3000, 12);
  home->Planet.Flags |= plMassDriver;
  main->SelectOwnObject(home, false);
  TestSupport::CommandCapture sent;
  for (QToolButton* button : {main->pnCmdPT_bnSetRoute, main->pnSumSB_bnMDTarget}) {
    button->setChecked(true);
    Click(Qt::NoModifier, other);
    EXPECT_TRUE(sent.blocks.empty());
    EXPECT_TRUE(button->isChecked());
    button->setChecked(false);
  }
}

TEST_F(MainMap, ShiftClickWithAFleetAddsAWayPointAtTheCellCentre) {
  TFleet* fleet = Fleet(1, 3000, 3000, 1);
  TPlanet* target = Planet(2, 4000, 3000, 12);
  main->SelectOwnObject(fleet, false);
  const QPoint at = Pixel({3500, 3200}) + QPoint(3, 7);

  Click(Qt::LeftButton, Qt::ShiftModifier, at);
  ASSERT_EQ(route.added.size(), 1u);
  TPoint centre;
  ScreenToUniverse(centre, at.x() - at.x() % 10 + 5, at.y() - at.y() % 10 + 5);
  EXPECT_EQ(route.added[0].type, otDeepSpace);
  EXPECT_EQ(route.added[0].at, centre);
  EXPECT_FALSE(route.added[0].ctrl);
  EXPECT_EQ(main->CurrentCommandPage, main->tsFleetTasks);
  EXPECT_EQ(InterfaceFlags & 0x024u, 0x024u);

  // An object within 10 pixels is the target itself; Shift+Ctrl takes planets only.
  Click(Qt::LeftButton, Qt::ShiftModifier, Pixel(target->Position) + QPoint(4, 4));
  Click(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Pixel({3500, 3200}));
  ASSERT_EQ(route.added.size(), 2u);
  EXPECT_EQ(route.added[1].type, otPlanet);
  EXPECT_EQ(route.added[1].at, target->Position);
}

TEST_F(MainMap, TheRightClickMenuListsTheObjectsAtThePointByKind) {
  TPlanet* home = Planet(1, 3000, 3000, 11);
  TFleet* own = Fleet(1, 3000, 3000, 1);
  TFleet* foreign = Fleet(2, 3000, 3000, 2);
  TMarker* marker = Put(new TMarker(0), 1, 3000, 3000, 5);
  main->SelectOwnObject(home, false);

  // Nothing under the mouse: no menu.
  Click(Qt::RightButton, Qt::NoModifier, Pixel({300, 5500}));
  EXPECT_TRUE(main->MNeighbours->actions().isEmpty());

  Click(Qt::RightButton, Qt::NoModifier, Pixel(home->Position));
  const QList<QAction*> items = main->MNeighbours->actions();
  ASSERT_EQ(items.size(), 6);
  const bool separators[6] = {false, true, false, false, true, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i]->isSeparator(), separators[i]) << i;
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[2]->isChecked());
  main->MNeighbours->hide();

  // An own fleet's item selects it; a foreign one is only focused; so is the marker.
  const struct {
    int item;
    const TObject* focus;
    const TObject* selection;
  } picks[] = {{3, foreign, home}, {5, marker, home}, {2, own, own}};
  for (const auto& pick : picks) {
    main->MapMouse().MNeighboursClick(items[pick.item]);
    EXPECT_EQ(Game::World().MapFocus, pick.focus);
    EXPECT_EQ(Game::World().SelectedObject, pick.selection);
  }
}

TEST_F(MainMap, NoModelChangeIsDispatchedWhileTheViewIsDragged) {
  Planet(1, 3000, 3000, 11);
  const TRect before = Session().Universe->ViewRect();
  main->ScannerMouseDown(Qt::RightButton, Qt::ControlModifier, 200, 200);
  EXPECT_EQ(main->MapMouse().MapMouseState, mmsView);
  EXPECT_EQ(Game::World().MapDragMode, mmsView);
  EXPECT_TRUE(HoldsMessages(Game::World().MapDragMode));
  EXPECT_FALSE(HoldsRepaint(Game::World().MapDragMode));
  main->ScannerMouseMove(Qt::RightButton, Qt::ControlModifier, 150, 170);
  const TRect after = Session().Universe->ViewRect();
  EXPECT_EQ(after.left - before.left, 50);
  EXPECT_EQ(after.top - before.top, 30);
  // The button came up outside the map: the next move ends the drag.
  main->ScannerMouseMove(Qt::NoButton, Qt::NoModifier, 150, 170);
  EXPECT_EQ(main->MapMouse().MapMouseState, mmsNone);
  EXPECT_EQ(Game::World().MapDragMode, 0);
}

// --- Status bar ------------------------------------------------------------------

TEST_F(MainMap, TheStatusBarReadsOutTheFocusFromTheSelection) {
  TFleet* fleet = Fleet(1, 3000, 3000, 7);
  TPlanet* far = Planet(2, 3600, 3000, 12);
  main->SelectOwnObject(fleet, false);
  // The selection itself: no distance.
  EXPECT_EQ(Panel(0), "#7");
  EXPECT_EQ(Panel(1), "X:5.000");
  EXPECT_EQ(Panel(4), "");
  main->FocusMapObject(far, false);
  EXPECT_EQ(Panel(0), "#12");
  EXPECT_EQ(Panel(1), "X:6.000");
  EXPECT_EQ(Panel(4), "1.000 ly from " + QString::fromLatin1(fleet->GetName().c_str()));
  // Measuring from the planet to a point.
  main->MapMouse().MeasureAnchor = far;
  main->ShowMeasureReadout(3600, 3300);
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(Panel(2), "Y:5.500");
  EXPECT_EQ(Panel(3), "Deep space");
  EXPECT_TRUE(Panel(4).startsWith("0.500 ly from "));
  // A long number is shown whole: the number panel grows to hold it.
  TPlanet* numbered = Planet(2, 3700, 3000, 4294967295u);
  main->FocusMapObject(numbered, false);
  const TStatusPanels& bar = *main->ScannerStatus;
  EXPECT_EQ(Panel(0), "#4294967295");
  EXPECT_GE(bar.PanelRect(0).width(), bar.WidthFor(Panel(0)));
  // The text panels gave it the room: the link light keeps its own.
  EXPECT_GE(bar.PanelRect(6).width(), bar.PanelWidth(6));
}

class ProgressPanel : public TestSupport::QtAppTest {};

TEST_F(ProgressPanel, TheBarFollowsTheNumberAndNeverLeavesThePanel) {
  const QColor background(0xC0, 0xC0, 0xC0);
  const QRgb navy = qRgb(0, 0, 0x80);
  const struct {
    const char* text;
    bool left, right;
  } cases[] = {{"abc", false, false}, {"0", false, false}, {"50", true, false}, {"150", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QImage picture = ProgressPanelPicture(c.text, QSize(90, 18), QFont(), background);
    EXPECT_EQ(picture.pixel(1, 1) == navy, c.left);
    EXPECT_EQ(picture.pixel(88, 1) == navy, c.right);
  }
}

// --- Summary header --------------------------------------------------------------

TEST_F(MainMap, TheReportAgeShowsFromOneGameDay) {
  main->bnScannerCmd->setChecked(true);
  main->bnScannerCmdClick();
  TDebris* debris = Put(new TDebris, 0, 2000, 2000, 3);
  const struct {
    uint32_t age;
    bool shown;
  } cases[] = {{9, false}, {10, true}};
  for (const auto& c : cases) {
    debris->LastUpdate = ModelTime() - c.age;
    main->FocusMapObject(debris, false);
    EXPECT_FALSE(main->vCmdDateReport->isHidden());
    EXPECT_EQ(!main->vCmdReportOld->isHidden(), c.shown) << c.age;
  }
  EXPECT_TRUE(main->vCmdReportOld->text().startsWith("(-"));
  // Unowned: no emblem, the texts start right of the picture.
  EXPECT_TRUE(main->imgCmdRace->isHidden());
  EXPECT_EQ(main->eCmdObjName->x(), main->pnImgCmdObj->x() + main->pnImgCmdObj->width() + 2);
}

TEST_F(MainMap, AMarkerNotYetReportedShowsNoDate) {
  main->bnScannerCmd->setChecked(true);
  main->bnScannerCmdClick();
  TMarker* marker = Put(new TMarker(0), 1, 2000, 2000, 3);
  const struct {
    uint32_t time;
    bool shown;
  } cases[] = {{0, false}, {1, false}, {600, false}, {2, true}, {601, true}};
  for (const auto& c : cases) {
    marker->LastUpdate = c.time;
    main->FocusMapObject(marker, false);
    EXPECT_EQ(!main->vCmdDateReport->isHidden(), c.shown) << c.time;
  }
}

TEST_F(MainMap, TheStarbaseSummaryIsChosenByFlagsValueTwo) {
  TPlanet* home = Planet(1, 3000, 3000, 11);
  home->StarBase = std::make_unique<TStarBase>();
  const struct {
    uint32_t flags;
    int panel;
  } cases[] = {{0x002, 0}, {0x004, otPlanet}, {0x000, otPlanet}};
  for (const auto& c : cases) {
    InterfaceFlags = (InterfaceFlags & ~0x006u) | c.flags;
    main->FocusMapObject(nullptr, false);
    main->FocusMapObject(home, false);
    EXPECT_EQ(main->CurrentSummaryPanel, main->SummaryPanelByType[c.panel]) << c.flags;
  }
}

// --- The frame -------------------------------------------------------------------

TEST_F(MainMap, NotificationsReachThePagesByTheRoutingTable) {
  TPlanet* planet = Planet(1, 3000, 3000, 11);
  TFleet* fleet = Fleet(1, 1000, 1000, 1);
  route.fleet = fleet;
  const struct {
    const char* name;
    TListObject* selection;
    int mode;  // page shown; -1 keeps the one the selection gives
    bool visible;
    bool dirtyTasks;
    uint8_t kind, code;
    std::vector<std::string> calls;
  } rows[] = {
      {"focus, hidden panel", planet, -1, false, false, 0, 3, {}},
      {"focus", planet, -1, true, false, 0, 3, {"Sum2.Show"}},
      {"planet data", planet, 3, true, false, 0, 4, {"PT.Show"}},
      {"fleet data", fleet, 4, true, false, 0, 4, {"FT.Reload", "FT.Show"}},
      {"fleet data, hidden", fleet, 4, false, false, 0, 4, {"FT.Reload"}},
      {"fleet data, dirty", fleet, 4, true, true, 0, 4, {}},
      {"fleet data, neighbours", fleet, 0, true, false, 0, 4, {"FT.Reload"}},
      {"point, neighbours", fleet, 0, true, false, 0, 5, {"NG.Show", "FT.NeighboursButton"}},
      {"point, merge", fleet, 6, true, false, 0, 5, {"FT.NeighboursButton", "FM.Show"}},
      {"sizes", planet, 0, true, false, 0, 6, {"NG.UpdateSizes"}},
      {"queue", planet, 3, true, false, 0, 7, {"PT.Show"}},
      {"queue, other page", planet, 0, true, false, 0, 8, {}},
      {"waypoints", fleet, 5, false, false, 0, 9, {"FT.Reload"}},
      {"waypoints, dirty", fleet, 4, true, true, 0, 9, {}},
      {"waypoint done", fleet, 4, true, false, 0, 10, {"FT.Show"}},
      {"battle plans", fleet, 5, true, false, 0, 12, {"FI.BattlePlans"}},
      {"race of the focus", planet, -1, true, false, 6, 3, {"Sum2.Show"}},
      {"emblem of another", planet, -1, true, false, 6, 4, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    main->SelectOwnObject(row.selection, false);
    // Opening the area chooses its page afresh: the row's page comes after.
    main->bnScannerCmd->setChecked(row.visible);
    main->bnScannerCmdClick();
    if (row.mode >= 0) main->SetCommandMode(row.mode);
    main->MarkCommandPageDirty(4, row.dirtyTasks);
    Calls().clear();
    const intptr_t value = row.kind == 6 ? (row.code == 4 ? 2 : 1) : 0;
    main->OnModelNotify({row.kind, row.code}, value);
    EXPECT_EQ(Calls(), row.calls);
  }
}

TEST_F(MainMap, ADirtyPageKeepsItsEditsAndItsButtonsAcrossPageSwitches) {
  TFleet* fleet = Fleet(1, 1000, 1000, 1);
  main->SelectOwnObject(fleet, false);
  main->SetCommandMode(4);
  main->MarkCommandPageDirty(4, true);
  auto* send = main->findChild<QWidget*>("bnSend_Tasks");
  auto* mergeSend = main->findChild<QWidget*>("bnSend_Merge");
  Calls().clear();
  main->SetCommandMode(5);
  main->SetCommandMode(4);
  EXPECT_EQ(Calls(), std::vector<std::string>{"FI.Show"});
  EXPECT_TRUE(send->isEnabled());
  main->bnCmdSendClick();
  EXPECT_EQ(Calls().back(), "FT.Send");
  // Planet mode keeps the fleet sub-page; Send on a page without one does nothing.
  main->SetCommandMode(3);
  EXPECT_EQ(InterfaceFlags & 0x020u, 0x020u);
  Calls().clear();
  main->bnCmdSendClick();
  main->bnCmdCancelClick();
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(mergeSend->isEnabled());
  // Selecting the fleet again drops the unsent edits.
  main->SelectOwnObject(fleet, false);
  EXPECT_FALSE(send->isEnabled());
  EXPECT_EQ(main->CurrentCommandPage, main->tsFleetTasks);
}

// Each command mode clears and sets its bits of the view flags: the page bits
// exclude each other, the planet, mail, events and neighbours modes keep the
// fleet sub-page (the last one is remembered), and the shown and starbase bits
// stay as they are.
TEST_F(MainMap, CommandModesRewriteThePageBitsOfTheViewFlags) {
  InterfaceFlags = 0x029;
  const struct {
    int mode;
    uint32_t flags;
  } walk[] = {
      {cmdPlanet, 0x025},     {cmdFleetSplit, 0x105}, {cmdMail, 0x111},       {cmdEvents, 0x301},
      {cmdNeighbours, 0x109}, {cmdFleetTasks, 0x025}, {cmdFleetItems, 0x045}, {cmdFleetMerge, 0x085},
      {cmdNeighbours, 0x089}, {cmdFleetSplit, 0x105},
  };
  for (const auto& step : walk) {
    const uint32_t before = InterfaceFlags;
    main->SetCommandMode(step.mode);
    EXPECT_EQ(InterfaceFlags, step.flags) << "mode " << step.mode << " from 0x" << std::hex << before;
  }
  InterfaceFlags = 0x0FF | vfStarbaseSummary;
  main->SetCommandMode(cmdPlanet);
  EXPECT_EQ(InterfaceFlags, 0x0E7u);
}

TEST_F(MainMap, WithoutASelectionTheMailPageShowsAndTheObjectTabsHide) {
  InterfaceFlags |= 0x040;
  main->SelectOwnObject(nullptr, false);
  main->ShowModePage();
  EXPECT_EQ(main->CurrentCommandPage, main->tsActionMail);
  EXPECT_FALSE(main->pcActionsTab->isTabVisible(main->pcActionsTab->indexOf(main->tsActionObject)));
  EXPECT_FALSE(main->pcActionsTab->isTabVisible(main->pcActionsTab->indexOf(main->tsActionNeighbours)));
}

}  // namespace

namespace {

// The mouse takes a pixel to the map point drawn there: the inverse of the
// one formula the map draws with, at zooms of many units per pixel and of
// several pixels per unit, with the view scrolled to odd places. Three
// planets side by side, each drawn two pixels or more from the next: a
// click on the pixel each is drawn at picks that one.
TEST_F(MainMap, AClickOnThePixelAPlanetIsDrawnAtPicksThatPlanet) {
  const int zooms[] = {0, 2, 5, 8, 9, 10};
  uint32_t id = 100;
  for (size_t row = 0; row < std::size(zooms); ++row) {
    const int zoom = zooms[row];
    main->ApplyZoom(zoom);
    const double scale = view->Scale;
    ASSERT_GT(scale, 0.0);
    const auto drawnX = [scale](int32_t x) { return Platform::TMapCanvas::MapPixel(x, scale); };
    // Rows 500 units apart: the pick radius (300) reaches no other row.
    const TPoint middle{3000 + 17 * static_cast<int32_t>(row), 300 + 500 * static_cast<int32_t>(row)};
    int32_t apart = 1;
    while (drawnX(middle.x + apart) - drawnX(middle.x) < 2 || drawnX(middle.x) - drawnX(middle.x - apart) < 2) ++apart;
    TPlanet* trio[3] = {Planet(0, middle.x - apart, middle.y, id), Planet(0, middle.x, middle.y, id + 1),
                        Planet(0, middle.x + apart, middle.y, id + 2)};
    id += 3;
    for (int32_t offset : {0, 1, 4, 7, 12}) {
      // The view's corner 60 pixels above and left of the middle planet, and
      // a few scroll-bar steps on.
      const auto position = [&](int32_t unit) {
        return static_cast<int>((unit - static_cast<int32_t>(60 / scale)) / view->ScrollUnit) + offset;
      };
      view->ScrollView(true, scThumbTrack, position(middle.x));
      view->ScrollView(true, scEndScroll, 0);
      view->ScrollView(false, scThumbTrack, position(middle.y));
      view->ScrollView(false, scEndScroll, 0);
      const std::string where = "zoom " + std::to_string(zoom) + ", view at " +
                                std::to_string(Game::World().VisibleRect.left) + "," +
                                std::to_string(Game::World().VisibleRect.top);
      // Every pixel of the view's diagonal: the point found is drawn there,
      // or, where a unit is wider than a pixel, no nearer unit is.
      for (int px = 0; px < 150; ++px) {
        TPoint p;
        ScreenToUniverse(p, px, px);
        const QPoint at = Pixel(p);
        for (const TPoint& other : {TPoint{p.x - 1, p.y - 1}, TPoint{p.x + 1, p.y + 1}}) {
          const QPoint near = Pixel(other);
          EXPECT_LE(std::abs(at.x() - px), std::abs(near.x() - px)) << where << ", pixel " << px;
          EXPECT_LE(std::abs(at.y() - px), std::abs(near.y() - px)) << where << ", pixel " << px;
        }
        if (scale <= 1.0) {
          EXPECT_EQ(at, QPoint(px, px)) << where;
        }
      }
      for (TPlanet* planet : trio) {
        const QPoint at = Pixel(planet->Position);
        ASSERT_TRUE(view->Bitmap().rect().contains(at)) << where;
        main->FocusMapObject(nullptr, false);
        Click(Qt::NoModifier, planet);
        EXPECT_EQ(Game::World().MapFocus, planet)
            << where << ", planet at " << planet->Position.x << " drawn at " << at.x();
      }
    }
  }
}

// A generated galaxy: planets on a jittered grid, some owned, fleets in orbit
// and in open space. With ORVANE_GALAXY_WAIT set the window stays open for a
// player until it is closed (run it on a real display).
TEST_F(MainMap, AGeneratedGalaxyCanBeClickedThroughAndDragged) {
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  std::vector<TPlanet*> planets;
  uint32_t id = 1;
  for (int32_t gy = 300; gy < 6000; gy += 600)
    for (int32_t gx = 300; gx < 6000; gx += 600) {
      const uint8_t owner = next(4) == 0 ? static_cast<uint8_t>(1 + next(2)) : 0;
      TPlanet* p =
          Planet(owner, gx + static_cast<int32_t>(next(200)) - 100, gy + static_cast<int32_t>(next(200)) - 100, id++);
      p->LastUpdate = ModelTime() - next(100);
      planets.push_back(p);
    }
  for (int i = 0; i < 40; ++i) {
    const TPlanet* at = planets[next(static_cast<uint32_t>(planets.size()))];
    const bool orbit = next(2) == 0;
    Fleet(static_cast<uint8_t>(1 + next(2)), orbit ? at->Position.x : static_cast<int32_t>(next(6000)),
          orbit ? at->Position.y : static_cast<int32_t>(next(6000)), 1000 + i)
        ->VisibleShipCount = static_cast<uint16_t>(1 + next(20));
  }
  for (uint32_t s = 0; s < db->SectorTotal(); ++s) db->Sector(s).Rebuild();
  db->RefreshNeighbourFlags();
  main->bnScannerCmd->setChecked(true);
  main->bnScannerCmdClick();
  main->ApplyZoom(7);
  m_Game.Server.UniverseState |= usRedrawMap;
  main->IdleLoop().Step();

  // A click on a planet focuses it and the status bar names it.
  TPlanet* target = planets[44];
  main->FocusMapObject(target, true);
  main->IdleLoop().Step();
  Click(Qt::NoModifier, target);
  EXPECT_EQ(Game::World().MapFocus, target);
  EXPECT_EQ(Panel(0), QString::asprintf("#%u", target->Object.IdName));
  // The map was drawn: the buffer is not all one colour.
  const QImage screen = view->Screen();
  ASSERT_FALSE(screen.isNull());
  bool varied = false;
  for (int y = 0; y < screen.height() && !varied; y += 7)
    for (int x = 0; x < screen.width() && !varied; x += 7) varied = screen.pixel(x, y) != screen.pixel(0, 0);
  EXPECT_TRUE(varied);

  if (std::getenv("ORVANE_GALAXY_WAIT") != nullptr) {
    for (QTimer* t : main->findChildren<QTimer*>()) t->start();
    main->IdleLoop().TickSource = nullptr;
    QEventLoop loop;
    QObject::connect(QApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (!main->isVisible()) loop.quit();
    });
    poll.start(200);
    loop.exec();
  }
}

}  // namespace
