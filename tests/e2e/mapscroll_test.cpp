// The star map scrolled in the running client, logged in at the demo server:
// each press of a scroll bar's arrow moves the picture and draws only what the
// move uncovered, and the map then shows the very picture a whole redraw of
// the view draws; a message that changes the world before the next press
// gets that press a whole redraw. The command area hidden and shown again
// (Ctrl+S) moves the picture into the new width the same way. After each
// press and key the window shows the map's screen picture, pixel for
// pixel, though its paint box moved what it showed rather than painting it
// all again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <cstdint>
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
#include "support/paintedarea.h"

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

// Whether the window shows the map's screen picture where the paint box
// stands, once the window has painted what it was asked to (empty) or how
// many pixels differ; and how many pixels of the paint box that painted.
std::string ShownDiffers(int64_t& painted) {
  TestSupport::TPaintedArea paints;
  QWidget* box = MainWindow()->Scanner;
  box->installEventFilter(&paints);
  QApplication::processEvents();
  QApplication::processEvents();
  box->removeEventFilter(&paints);
  painted = paints.area;
  // A clock tick the loop above applied may have changed the picture after
  // the window's last paint: what it asked to repaint is shown before the
  // window is read, and no event runs between that and the picture's copy.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  const QRect client = MapState().BackBuffer->Bitmap().rect();
  const QPoint at = box->mapTo(MainWindow(), QPoint(0, 0));
  const QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(MainWindow()->winId(), at.x(), at.y(), client.width(), client.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  const QImage screen = MapState().BackBuffer->Screen().copy(client);
  if (shown.size() != screen.size()) return "the window shows another size";
  int n = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) != screen.pixel(x, y) ? 1 : 0;
  return n == 0 ? std::string() : std::to_string(n) + " pixels";
}

TEST_F(MapScrollRun, AScrolledMapShowsTheWholeRedrawsPicture) {
  int stage = 0, presses = 0, settle = 0, moved = 0, resized = 0, toggledMoved = 0;
  std::string differences, shownDifferences;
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
        int64_t painted = 0;
        if (const std::string n = ShownDiffers(painted); !n.empty())
          shownDifferences += " press " + std::to_string(presses) + ": " + n;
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
        int64_t painted = 0;
        if (const std::string n = ShownDiffers(painted); !n.empty())
          shownDifferences += " command area " + std::to_string(stage) + ": " + n;
        // The paint box moved what it showed: it painted the uncovered
        // columns, the strips along the edges and the region the command
        // area left, not all of itself.
        const QWidget* box = MainWindow()->Scanner;
        if (painted >= int64_t{box->width()} * box->height() * 9 / 10)
          shownDifferences += " command area " + std::to_string(stage) + ": painted " + std::to_string(painted);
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
  EXPECT_EQ(shownDifferences, "");
  EXPECT_TRUE(wholeAfterChange);
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(toggledMoved, 2) << "the command area's key drew the map whole";
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
}

}  // namespace
