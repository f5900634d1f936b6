// The star map scrolled in the running client, logged in at the demo server:
// each press of a scroll bar's arrow moves the picture and draws only what the
// move uncovered, and the map then shows the very picture a whole redraw of
// the view draws; a message that changes the world before the next press
// gets that press a whole redraw. The command area hidden and shown again
// (Ctrl+S) moves the picture into the new width the same way.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/accelerators.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;

class MapScrollRun : public TestSupport::DemoProgramTest {
 protected:
  MapScrollRun() {
    // A galaxy wider than the window at a middle zoom; the clock at its
    // usual pace.
    options.galaxy = {5, 4000};
    options.tickMs = 1000;
    options.moveEvery = 0;
  }
};

TEST_F(MapScrollRun, AScrolledMapShowsTheWholeRedrawsPicture) {
  int stage = 0, presses = 0, settle = 0, moved = 0, resized = 0, toggledMoved = 0;
  std::string differences;
  bool wholeAfterChange = false;
  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    if (Game::World().ObjectDatabase == nullptr || !(Server().UniverseState & usLoaded) || Frame().FMain == nullptr ||
        MapState().BackBuffer == nullptr)
      return;
    QScrollBar* bar = MainWindow()->ScannerSBHor;
    switch (stage) {
      case 0:
        // The galaxy in, the map at a zoom that scrolls.
        if (TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0) return;
        MapView().SetZoom(6);
        stage = 1;
        return;
      case 1:
        if ((Server().UniverseState & usRedrawMap) != 0 || bar->isHidden() || bar->maximum() <= 0) return;
        stage = 2;
        return;
      case 2: {
        // A press of the arrow, as the player's click on it triggers it,
        // between two passes of the idle loop with nothing waiting.
        if ((Server().UniverseState & usRedrawMap) != 0 || Session().Universe == nullptr ||
            !Session().Universe->Received().IsEmpty())
          return;
        const uint32_t before = MapState().BackBuffer->MovedPictures;
        bar->triggerAction(presses % 3 == 2 ? QAbstractSlider::SliderSingleStepSub
                                            : QAbstractSlider::SliderSingleStepAdd);
        if (MapState().BackBuffer->MovedPictures != before) ++moved;
        const QImage picture = MapState().BackBuffer->Bitmap().copy();
        PaintStarMap();  // the whole view drawn again
        if (picture != MapState().BackBuffer->Bitmap()) differences += " press " + std::to_string(presses);
        if (++presses == 8) stage = 3;
        return;
      }
      case 3: {
        // A world that changed: the next press draws the whole view.
        ++Game::World().ObjectDatabase->Changes;
        const uint32_t moved = MapState().BackBuffer->MovedPictures;
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        wholeAfterChange = MapState().BackBuffer->MovedPictures == moved;
        stage = 4;
        return;
      }
      case 4:
      case 5: {
        // The command area hidden, then shown again (Ctrl+S): the map's
        // paint box changes width, and the picture moves into the new size
        // at once.
        if ((Server().UniverseState & usRedrawMap) != 0 || Session().Universe == nullptr ||
            !Session().Universe->Received().IsEmpty())
          return;
        const uint32_t before = MapState().BackBuffer->MovedPictures;
        const int width = MapState().BackBuffer->Bitmap().width();
        MainWindow()->OnAccelCommand(cmCommandArea);
        if (MapState().BackBuffer->Bitmap().width() != width) ++resized;
        if (MapState().BackBuffer->MovedPictures != before && (Server().UniverseState & usRedrawMap) == 0)
          ++toggledMoved;
        const QImage picture = MapState().BackBuffer->Bitmap().copy();
        PaintStarMap();
        if (picture != MapState().BackBuffer->Bitmap()) differences += " command area " + std::to_string(stage);
        ++stage;
        return;
      }
      default:
        if (++settle > 2) finish();
        return;
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(stage, 6) << "the map never scrolled";
  EXPECT_EQ(presses, 8);
  // The presses moved the picture (one the clock's tick came between may
  // have been drawn whole), and each moved picture was the whole redraw's.
  EXPECT_GE(moved, 6);
  EXPECT_EQ(differences, "");
  EXPECT_TRUE(wholeAfterChange);
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(toggledMoved, 2) << "the command area's key drew the map whole";
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
}

}  // namespace
