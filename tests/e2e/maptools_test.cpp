// The star map's tool bar, its tool dialogs, the map refresh and the find
// dialog as a player uses them in the running client, logged in at the demo
// server: every layer and filter button changes the drawn map and setting it
// back restores the picture; each tool dialog opens from its button; the
// refresh request goes to the server, whose answer enables the button again
// (also when an answer is lost and the link comes back); find centres the map
// on what it finds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/commands/planet/neighbourgrid.h"
#include "client/ui/commands/planet/neighbourspage.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/tooldlg.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/maptoolplay.h"
#include "platform/ui/qtext.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFFind* FindDialog() { return TestSupport::ProgramWindow<TFFind>(); }

using TestSupport::DemoGalaxy;

class MapToolsRun : public TestSupport::DemoProgramTest {
 protected:
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }

  // For looking at the windows under an X server: ORVANE_E2E_LANGUAGE=RUS runs
  // the client in Russian, ORVANE_E2E_SHOTS=folder keeps a picture of the
  // screen with each dialog open.
  void ChooseLanguage() {
    const char* language = std::getenv("ORVANE_E2E_LANGUAGE");
    if (language != nullptr && std::string(language) == "RUS") UseRussian();
  }
  static void Shot(const std::string& name) {
    const char* shots = std::getenv("ORVANE_E2E_SHOTS");
    if (shots == nullptr || QGuiApplication::primaryScreen() == nullptr) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(shots) + "/" + name + ".png"));
  }
  static bool Shooting() { return std::getenv("ORVANE_E2E_SHOTS") != nullptr; }
};

// A key pressed with the star map holding the keyboard.
void PressOnMap(int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent down(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(MainWindow()->Scanner, &down);
  QKeyEvent up(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(MainWindow()->Scanner, &up);
}

// The header names the focus, and a planet's or fleet's page below it is the
// focus's own (the mail, events and neighbours pages name no other object).
bool HeaderAndPageAgree() {
  if (Game::World().MapFocus == nullptr) return false;
  const QString name = Platform::ToQString(Game::World().MapFocus->GetName().c_str());
  // A name longer than the header ends in an ellipsis there.
  const QString shown = MainWindow()->eCmdObjName->text();
  const bool named = shown == name || (shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)));
  return named && (!MainWindow()->ShowsObjectPage() || Game::World().MapFocus == Game::World().SelectedObject);
}

// The header names the object, and below it the neighbours page lists what
// stands at the object's point.
bool ShowsNeighboursOf(const TListObject* object) {
  auto* page = dynamic_cast<TNeighboursPage*>(MainWindow()->Pages().Page(cmdNeighbours));
  if (page == nullptr || page->Buffer() == nullptr ||
      MainWindow()->CurrentCommandPage != MainWindow()->tsActionNeighbours)
    return false;
  const std::vector<TListObject*>& listed = page->Buffer()->Objects;
  return HeaderAndPageAgree() && std::find(listed.begin(), listed.end(), object) != listed.end();
}

// The selection's own page shows under a header that names it.
bool ShowsSelectionPage(const TListObject* selection) {
  return selection != nullptr && Game::World().SelectedObject == selection && Game::World().MapFocus == selection &&
         MainWindow()->ShowsObjectPage() && HeaderAndPageAgree();
}

using TestSupport::MapBarButton;
using TLayer = TestSupport::TMapLayer;

TEST_F(MapToolsRun, ToolBarDialogsRefreshAndFindChangeTheMapInTheRunningClient) {
  const std::vector<TLayer> layers = TestSupport::MapLayers();
  struct TLayerSeen {
    bool changed = false, restored = false, dialogShown = false, downAfterApply = false;
  };
  struct {
    int step = 0;
    bool shot = false;
    size_t layer = 0;
    int phase = 0;  // 0 stable baseline, 1 apply pressed, 2 applied drawn, 3 restore pressed
    QImage baseline, last;
    std::vector<TLayerSeen> layers;
    // Refresh.
    bool disabledAfterRequest = false, enabledAfterAnswer = false, disabledWhileHeld = false,
         enabledAfterLinkLost = false, enabledOffline = false, answeredByDialog = false, receiveEnabled = false;
    std::vector<uint8_t> request, dialogRequest;
    uint32_t refreshes = 0;
    int waited = 0;
    size_t refreshRow = 0;
    uint32_t beforeRow = 0;  // the server's count before the row's request
    std::vector<bool> rowDisabled;
    // Find.
    TListObject* target = nullptr;
    std::string targetName;
    bool focused = false, centred = false, foundByNumber = false;
    int notFound = 0;
    TListObject* fleet = nullptr;
    // The summary header and the page below it: the selection the find
    // starts from, what shows after each find, after Ctrl+A and after each
    // click on one spot.
    TListObject* selected = nullptr;
    bool objectPageBeforeFind = false, neighboursAfterFind = false, selectionPageAfterFind = false,
         neighboursAfterFleet = false, selectionPageAfterFleet = false, planetInSight = false, firstClick = false,
         secondClick = false, thirdClick = false;
  } seen;
  seen.layers.resize(layers.size());
  // The kinds a request asks for, and whether it goes out: nothing at all, or
  // only the visible rectangle, asks for nothing.
  struct TRefreshRow {
    uint8_t flags;
    bool sent;
  };
  const TRefreshRow refreshRows[] = {
      {0x00, false}, {mrVisibleRect, false}, {mrVisibleRect | mrOwnPlanets, true}, {0xC0, true}, {0x10, true}};
  // The requests the rows send, before the ones of the steps after them.
  const uint32_t rowRequests = static_cast<uint32_t>(
      std::count_if(std::begin(refreshRows), std::end(refreshRows), [](const TRefreshRow& row) { return row.sent; }));

  auto drawn = [] { return (Server().UniverseState & usRedrawMap) == 0; };
  auto press = [](const char* name) { QTimer::singleShot(0, qApp, [name] { MapBarButton(name)->click(); }); };
  auto rightRelease = [] { TestSupport::RightReleaseOnRefresh(); };
  auto f12 = [] { TestSupport::PressF12(); };
  auto refreshBlocks = [this] {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& b : server->Received())
      if (b.size() == 19 && b[0] == 1 && b[1] == 17) out.push_back(b);
    return out;
  };

  ChooseLanguage();
  TWatch run;
  run.limit = std::chrono::seconds(150);
  // A dialog left open when the time is up would hold the run.
  run.closeWindows = [] {
    for (int i = 0; i < 3 && QApplication::activeModalWidget() != nullptr; ++i)
      QApplication::activeModalWidget()->close();
  };
  run.plays = [&](QWidget* modal) {
    if (qobject_cast<TToolDlg*>(modal) != nullptr || qobject_cast<TDlgGreed*>(modal) != nullptr ||
        modal == FindDialog())
      return true;
    if (qobject_cast<QMessageBox*>(modal) != nullptr && seen.step == 12) {
      ++seen.notFound;
      modal->close();
      return true;
    }
    return false;
  };
  run.step = [&](const std::function<void()>& finish) {
    QWidget* modal = QApplication::activeModalWidget();
    switch (seen.step) {
      case 0: {  // logged in, the galaxy held, the whole map in view
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode ||
            !MapRefreshOnline())
          return;
        seen.step = 1;
        return;
      }
      case 1: {  // each button in turn
        if (seen.layer == layers.size()) {
          seen.step = 2;
          return;
        }
        const TLayer& layer = layers[seen.layer];
        TLayerSeen& result = seen.layers[seen.layer];
        if (modal != nullptr) {
          // A tool dialog opened from the button: play it.
          if (Shooting() && !seen.shot) {
            seen.shot = true;
            return;
          }
          if (seen.shot) Shot(std::string(layer.button) + (seen.phase == 1 ? "-apply" : "-restore"));
          seen.shot = false;
          result.dialogShown = result.dialogShown || modal->isVisible();
          layer.play(modal, seen.phase == 1);
          return;
        }
        if (!drawn()) return;
        const QImage now = MapState().BackBuffer->Bitmap().copy();
        switch (seen.phase) {
          case 0:  // the same picture twice: nothing else moves the map
            if (IdxZoom != layer.zoom) {
              MainWindow()->mmZoomClick(layer.zoom);
              return;
            }
            if (now != seen.last) {
              seen.last = now;
              return;
            }
            seen.baseline = now;
            seen.phase = 1;
            if (layer.play) press(layer.button);
            else MapBarButton(layer.button)->click();
            return;
          case 1:
            Shot(std::string(layer.button) + "-map");
            result.changed = now != seen.baseline;
            result.downAfterApply = MapBarButton(layer.button)->isChecked();
            seen.phase = 3;
            if (layer.play) press(layer.button);
            else MapBarButton(layer.button)->click();
            return;
          case 3:
            result.restored = now == seen.baseline;
            seen.phase = 0;
            seen.last = QImage();
            ++seen.layer;
            return;
        }
        return;
      }
      case 2: {  // the kinds to refresh, row by row: only some ask for anything
        if (!MainWindow()->bnScannerMRefresh->isEnabled()) return;  // the answer to the last row
        if (seen.refreshRow > 0 && refreshRows[seen.refreshRow - 1].sent && server->MapRefreshes() < seen.beforeRow + 1)
          return;
        if (seen.refreshRow == std::size(refreshRows)) {
          MapRefreshFlags = 0xFF;
          seen.step = 20;
          return;
        }
        const TRefreshRow& row = refreshRows[seen.refreshRow++];
        seen.beforeRow = server->MapRefreshes();
        MapRefreshFlags = row.flags;
        rightRelease();
        // A row that sends nothing sends nothing by F12 either.
        if (!row.sent) f12();
        seen.rowDisabled.push_back(!MainWindow()->bnScannerMRefresh->isEnabled());
        return;
      }
      case 20: {  // the refresh request by the right button
        rightRelease();
        seen.disabledAfterRequest = !MainWindow()->bnScannerMRefresh->isEnabled();
        seen.step = 3;
        return;
      }
      case 3:
        if (!MainWindow()->bnScannerMRefresh->isEnabled()) return;
        seen.enabledAfterAnswer = true;
        seen.refreshes = server->MapRefreshes();
        if (!refreshBlocks().empty()) seen.request = refreshBlocks().back();
        // The dialog's Receive sends the kinds ticked there.
        QTimer::singleShot(0, qApp, [] { MainWindow()->bnScannerMRefresh->click(); });
        seen.step = 4;
        return;
      case 4: {
        auto* refresh = TestSupport::ModalWindow<TFMRefresh>();
        if (refresh == nullptr || modal != refresh) return;
        if (Shooting() && !seen.shot) {
          seen.shot = true;
          return;
        }
        seen.shot = false;
        Shot("refresh-dialog");
        seen.receiveEnabled = refresh->bnReceive->isEnabled();
        for (QCheckBox* box : {refresh->chSelfPlanet, refresh->chAlienPlanet, refresh->chOthers})
          if (box->isChecked()) box->click();
        refresh->bnReceive->click();
        seen.step = 5;
        return;
      }
      case 5: {
        if (!MainWindow()->bnScannerMRefresh->isEnabled() || server->MapRefreshes() < rowRequests + 2) return;
        seen.answeredByDialog = true;
        const auto blocks = refreshBlocks();
        if (!blocks.empty()) seen.dialogRequest = blocks.back();
        // An answer that never comes, then a link that goes.
        server->HoldMapRefreshAnswers(true);
        f12();
        seen.disabledWhileHeld = !MainWindow()->bnScannerMRefresh->isEnabled();
        rightRelease();  // no second request while one waits
        seen.step = 6;
        return;
      }
      case 6:
        if (server->MapRefreshes() < rowRequests + 3) return;
        server->CutConnection();
        seen.step = 7;
        return;
      case 7: {
        if (MapRefreshOnline() || !MainWindow()->bnScannerMRefresh->isEnabled()) return;
        seen.enabledAfterLinkLost = true;
        // Offline a request sends nothing and leaves the button as it is.
        rightRelease();
        seen.enabledOffline = MainWindow()->bnScannerMRefresh->isEnabled();
        // Find: close in, then a planet out of sight near the middle of the
        // map (so that the view can centre on it) whose name no other
        // planet's holds.
        MainWindow()->mmZoomClick(8);
        const TRect view = Session().Universe->ViewRect();
        const int64_t cx = server->Galaxy().MapUnits() / 2, cy = cx;
        std::vector<std::pair<TListObject*, std::string>> planets;
        for (const auto& p : server->Galaxy().Planets())
          if (TListObject* o = Game::World().ObjectDatabase->FindObject(
                  TObjectKey::Make(otPlanet, p.owner, server->Galaxy().KeySector(p.x, p.y), p.id))) {
            TString name = o->GetName();
            name.ToUpper();
            planets.emplace_back(o, name.c_str());
          }
        int64_t best = -1;
        for (const auto& [o, name] : planets) {
          bool unique = !name.empty();
          for (const auto& other : planets)
            if (other.first != o && other.second.find(name) != std::string::npos) unique = false;
          const int64_t dx = o->Position.x - cx, dy = o->Position.y - cy;
          const bool inSight = o->Position.x >= view.left && o->Position.x <= view.right && o->Position.y >= view.top &&
                               o->Position.y <= view.bottom;
          if (unique && !inSight && (best < 0 || dx * dx + dy * dy < best)) {
            best = dx * dx + dy * dy;
            seen.target = o;
            seen.targetName = name;
          }
        }
        if (seen.target == nullptr) return finish();
        // The command area (Ctrl+S) with the selected object's page (Ctrl+A)
        // is shown while the player looks for another.
        if (MainWindow()->pnCommand->isHidden()) PressOnMap(Qt::Key_S, Qt::ControlModifier);
        PressOnMap(Qt::Key_A, Qt::ControlModifier);
        seen.selected = Game::World().SelectedObject;
        seen.objectPageBeforeFind = MainWindow()->ShowsObjectPage() && !MainWindow()->pnCommand->isHidden() &&
                                    seen.target != Game::World().SelectedObject && HeaderAndPageAgree();
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainViewFind")->trigger(); });
        seen.step = 8;
        return;
      }
      case 8: {  // nothing found first: the message, the dialog stays
        if (modal != FindDialog()) return;
        if (Shooting() && !seen.shot) {
          seen.shot = true;
          return;
        }
        Shot("find-dialog");
        FindDialog()->cbObject->setCurrentIndex(1);
        FindDialog()->eName->setText("NO SUCH PLANET NAME");
        QTimer::singleShot(0, qApp, [] { FindDialog()->bnFind->click(); });
        seen.step = 12;
        return;
      }
      case 12:  // the message was closed (run.plays): the dialog is still there
        if (modal != FindDialog() || seen.notFound == 0) return;
        FindDialog()->eName->setText(QString::fromStdString(seen.targetName).toLower());
        QTimer::singleShot(0, qApp, [] { FindDialog()->bnFind->click(); });
        seen.step = 9;
        return;
      case 9: {
        // The dialog is gone from the screen a moment before its loop has
        // ended and the main window has focused what it found.
        if (modal != nullptr || Game::World().MapFocus != seen.target || !drawn()) return;
        seen.focused = true;
        seen.neighboursAfterFind = ShowsNeighboursOf(seen.target) && Game::World().SelectedObject == seen.selected;
        const QPoint at = MainWindow()->MapMouse().UniverseToScreen(seen.target->Position);
        const QPoint middle(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2);
        seen.centred = (at - middle).manhattanLength() <= 4;
        Shot("find-centred");
        // Ctrl+A: the selection's page, under a header that names it.
        PressOnMap(Qt::Key_A, Qt::ControlModifier);
        seen.selectionPageAfterFind = ShowsSelectionPage(seen.selected);
        // An own fleet by its number.
        for (const auto& o : server->Galaxy().Objects())
          if (o.type == otFleet && o.owner == DemoGalaxy::SelfNumber && seen.fleet == nullptr) {
            seen.fleet = Game::World().ObjectDatabase->FindObject(
                TObjectKey::Make(o.type, o.owner, server->Galaxy().KeySector(o.x, o.y), o.id));
            if (seen.fleet != nullptr) {
              const std::string text = "#" + std::to_string(o.id);
              QTimer::singleShot(0, qApp, [text] {
                FindDialog()->eName->setText(QString::fromStdString(text));
                MainWindow()->findChild<QAction*>("MainViewFind")->trigger();
              });
            }
          }
        if (seen.fleet == nullptr) return finish();
        seen.step = 10;
        return;
      }
      case 10:
        if (modal != FindDialog()) return;
        FindDialog()->cbObject->setCurrentIndex(0);
        QTimer::singleShot(0, qApp, [] { FindDialog()->bnFind->click(); });
        seen.step = 11;
        return;
      case 11: {
        if (modal != nullptr || Game::World().MapFocus != seen.fleet) return;
        seen.foundByNumber = true;
        // An own fleet found is focused, not selected: the neighbours page of
        // its point shows below its name; Ctrl+A goes back to the selection.
        seen.neighboursAfterFleet = ShowsNeighboursOf(seen.fleet) && Game::World().SelectedObject == seen.selected;
        PressOnMap(Qt::Key_A, Qt::ControlModifier);
        seen.selectionPageAfterFleet = ShowsSelectionPage(seen.selected);
        // Clicks on an own planet with company at its point, another planet
        // selected (the next one, when it was that one) and its page shown.
        TListObject* planet = nullptr;
        for (const auto& p : server->Galaxy().Planets())
          if (TListObject* o = Game::World().ObjectDatabase->FindObject(
                  TObjectKey::Make(otPlanet, p.owner, server->Galaxy().KeySector(p.x, p.y), p.id)))
            if (o->Object.IdOwner == DemoGalaxy::SelfNumber && o->Neighbours != nullptr &&
                o->Neighbours->Objects().size() > 1 && planet == nullptr)
              planet = o;
        if (planet == nullptr || Game::World().SelectedObject == nullptr ||
            Game::World().SelectedObject->Type() != otPlanet)
          return finish();
        if (Game::World().SelectedObject == planet) MainWindow()->findChild<QToolButton*>("bnCmdNext_P")->click();
        TListObject* before = Game::World().SelectedObject;
        if (before == planet || !MainWindow()->ShowsObjectPage()) return finish();
        // The map zoomed out, so that the planet is in sight.
        MainWindow()->mmZoomClick(0);
        const TRect view = Session().Universe->ViewRect();
        const int64_t margin = (view.right - view.left) / 10;
        seen.planetInSight = planet->Position.x > view.left + margin && planet->Position.x < view.right - margin &&
                             planet->Position.y > view.top + margin && planet->Position.y < view.bottom - margin;
        if (!seen.planetInSight) return finish();
        const QPoint at = MainWindow()->MapMouse().UniverseToScreen(planet->Position);
        auto click = [at] {
          MainWindow()->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
          MainWindow()->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
        };
        click();  // focuses the planet: the neighbours page of its point, the old selection stays
        seen.firstClick = ShowsNeighboursOf(planet) && Game::World().SelectedObject == before;
        click();  // selects it: its page
        seen.secondClick = Game::World().SelectedObject == planet && ShowsSelectionPage(planet);
        click();  // the next object at the point: the neighbours page again, the planet stays selected
        seen.thirdClick = Game::World().MapFocus != planet && Game::World().MapFocus != nullptr &&
                          Game::World().MapFocus->Position == planet->Position &&
                          Game::World().SelectedObject == planet && ShowsNeighboursOf(planet);
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);

  EXPECT_EQ(seen.step, 11) << "layer " << seen.layer << " phase " << seen.phase;
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  ASSERT_EQ(seen.layer, layers.size()) << "stopped at step " << seen.step;
  for (size_t i = 0; i < layers.size(); ++i) {
    const TLayerSeen& r = seen.layers[i];
    EXPECT_TRUE(r.changed) << layers[i].button;
    EXPECT_TRUE(r.restored) << layers[i].button;
    EXPECT_EQ(r.dialogShown, layers[i].play != nullptr) << layers[i].button;
  }
  // The buttons that filter come down when they restrict something.
  for (const char* name : {"bnScannerPaths"}) {
    for (size_t i = 0; i < layers.size(); ++i)
      if (std::string(layers[i].button) == name) {
        EXPECT_FALSE(seen.layers[i].downAfterApply) << name;
      }
  }
  for (const char* name :
       {"bnScannerBlowMine", "bnScannerMarker", "bnScannerSelfDesign", "bnScannerAlienClass", "bnScannerRaces",
        "bnScannerSelfMove", "bnScannerAlienMove", "bnScannerRange", "bnScannerGreed"}) {
    for (size_t i = 0; i < layers.size(); ++i)
      if (std::string(layers[i].button) == name) {
        EXPECT_TRUE(seen.layers[i].downAfterApply) << name;
      }
  }

  // The rows' requests: the kinds went out as they were; none, or the
  // visible rectangle alone, sent nothing and left the button enabled.
  std::vector<bool> disabled;
  std::vector<uint8_t> sentKinds;
  for (const TRefreshRow& row : refreshRows) {
    disabled.push_back(row.sent);
    if (row.sent) sentKinds.push_back(row.flags);
  }
  EXPECT_EQ(seen.rowDisabled, disabled);
  std::vector<uint8_t> kinds;
  for (const auto& block : refreshBlocks()) kinds.push_back(block[2]);
  ASSERT_GE(kinds.size(), sentKinds.size());
  EXPECT_EQ(std::vector<uint8_t>(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(sentKinds.size())),
            sentKinds);

  EXPECT_TRUE(seen.disabledAfterRequest);
  EXPECT_TRUE(seen.enabledAfterAnswer);
  EXPECT_EQ(seen.refreshes, sentKinds.size() + 1);
  ASSERT_EQ(seen.request.size(), 19u);
  EXPECT_EQ(seen.request[2], 0xFF);
  EXPECT_TRUE(seen.receiveEnabled);
  EXPECT_TRUE(seen.answeredByDialog);
  ASSERT_EQ(seen.dialogRequest.size(), 19u);
  EXPECT_EQ(seen.dialogRequest[2], 0xFF & ~(mrOwnPlanets | mrAlienPlanets | mrOthers));
  EXPECT_TRUE(seen.disabledWhileHeld);
  EXPECT_TRUE(seen.enabledAfterLinkLost);
  EXPECT_TRUE(seen.enabledOffline);
  // Exactly three requests after the rows': the right click while one waited
  // and the one offline sent nothing.
  EXPECT_EQ(server->MapRefreshes(), sentKinds.size() + 3);

  EXPECT_EQ(seen.notFound, 1);
  EXPECT_TRUE(seen.focused) << seen.targetName;
  EXPECT_TRUE(seen.centred) << seen.targetName;
  EXPECT_TRUE(seen.foundByNumber);
  // The summary header and the page below it show one object after a find,
  // after Ctrl+A and after each click on one spot.
  EXPECT_TRUE(seen.objectPageBeforeFind);
  EXPECT_TRUE(seen.neighboursAfterFind);
  EXPECT_TRUE(seen.selectionPageAfterFind);
  EXPECT_TRUE(seen.neighboursAfterFleet);
  EXPECT_TRUE(seen.selectionPageAfterFleet);
  EXPECT_TRUE(seen.planetInSight);
  EXPECT_TRUE(seen.firstClick);
  EXPECT_TRUE(seen.secondClick);
  EXPECT_TRUE(seen.thirdClick);
}

}  // namespace

namespace {

// Every item of the main menu, pressed in the running client: the window it
// opens (modal: its class; beside the map: its name) or the zoom it selects.
TEST_F(MapToolsRun, EveryMainMenuItemOpensItsWindowOrRunsItsAction) {
  struct TItem {
    const char* item;
    const char* modal;   // the class of the modal window it opens
    const char* window;  // the window it shows beside the map
    int zoom;            // the zoom index it selects (-1: none)
  };
  static const TItem kItems[] = {
      {"MainFileServers", "Game::TFServers", nullptr, -1},
      {"MainFileRaceWizard", "Game::TFRaceWizard", nullptr, -1},
      {"MainViewFind", "Game::TFFind", nullptr, -1},
      {"mmZoomZ", nullptr, nullptr, 0},
      {"mmZoom3", nullptr, nullptr, 4},
      {"mmZoomMax", nullptr, nullptr, -1},
      {"MainViewTechnologies", "Game::TFTechnology", nullptr, -1},
      {"MainViewBattle", "Game::TFBattle", nullptr, -1},
      {"MainViewPlanets", nullptr, "FPlanetTable", -1},
      {"MainViewFleets", nullptr, "FFleetTable", -1},
      {"MainViewOther", nullptr, "FOtherTable", -1},
      {"MainViewScore", "Game::TFScore", nullptr, -1},
      {"MainViewRace", "Game::TFRaceWizard", nullptr, -1},
      {"MainCommandDesign", "Game::TFCmdDesign", nullptr, -1},
      {"MainCommandResearch", "Game::TFResearch", nullptr, -1},
      {"MainCommandPlayerRelations", "Game::TFPlayerRel", nullptr, -1},
      {"MainCommandChgPrm", "Game::TFParams", nullptr, -1},
      {"MainHelpIntroduction", nullptr, "FHelp", -1},
      {"MainHelpPlayersGuide", nullptr, "FHelp", -1},
      {"MainHelpAbout", "Game::TFAbout", nullptr, -1},
  };
  struct {
    int step = 0;
    size_t item = 0;
    int waited = 0;
    std::vector<std::string> opened;
    std::vector<bool> modalOpen;
  } seen;
  TWatch run;
  run.limit = std::chrono::seconds(150);
  run.plays = [&](QWidget* modal) {
    if (seen.step != 2) return false;
    seen.opened.push_back(modal->metaObject()->className());
    seen.modalOpen.push_back(MainWindow()->ModalOpen != 0);
    modal->close();
    return true;
  };
  run.closeWindows = [] {
    for (int i = 0; i < 3 && QApplication::activeModalWidget() != nullptr; ++i)
      QApplication::activeModalWidget()->close();
  };
  std::vector<std::string> results(std::size(kItems));
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
          return;
        seen.step = 1;
        return;
      case 1: {  // the next item
        if (seen.item == std::size(kItems)) return finish();
        if (QApplication::activeModalWidget() != nullptr) return;
        const TItem& item = kItems[seen.item];
        // The last zoom item is named by its place.
        QAction* action = std::string(item.item) == "mmZoomMax" ? MainWindow()->MainViewZoom->actions().last()
                                                                : MainWindow()->findChild<QAction*>(item.item);
        if (action == nullptr) {
          results[seen.item] = "no such item";
          ++seen.item;
          return;
        }
        seen.opened.clear();
        seen.waited = 0;
        seen.step = 2;
        QTimer::singleShot(0, qApp, [action] { action->trigger(); });
        return;
      }
      case 2: {  // what it did
        const TItem& item = kItems[seen.item];
        ++seen.waited;
        if (item.modal != nullptr) {
          if (seen.opened.empty() && seen.waited < 100) return;
          results[seen.item] = seen.opened.empty() ? "nothing" : seen.opened.front();
        } else if (item.window != nullptr) {
          QWidget* w = FindAppWindow(item.window);
          if ((w == nullptr || !w->isVisible()) && seen.waited < 40) return;
          results[seen.item] = w != nullptr && w->isVisible() ? item.window : "hidden";
          if (w != nullptr) w->hide();
        } else {
          const int expected = item.zoom >= 0 ? item.zoom : kZoomSteps - 1;
          results[seen.item] = IdxZoom == expected ? "zoom" : "zoom " + std::to_string(IdxZoom);
        }
        ++seen.item;
        seen.step = 1;
        return;
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  for (size_t i = 0; i < std::size(kItems); ++i) {
    const TItem& item = kItems[i];
    const std::string expected = item.modal != nullptr ? item.modal : item.window != nullptr ? item.window : "zoom";
    EXPECT_EQ(results[i], expected) << item.item;
  }
}

}  // namespace
