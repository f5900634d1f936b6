// A logged-in client left alone, through the real program start against the
// demo server ticking once a second with nothing moving: the idle loop wakes
// only for what is due (the focus marker's blink, the one-second work, the
// server's messages), the status bar is painted only when a text it shows
// changes, and the map only where the focus marker blinks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/session/gserver.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/map/backbuffer.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;
using Clock = std::chrono::steady_clock;

class IdleRun : public TestSupport::DemoProgramTest {
 protected:
  IdleRun() {
    options.tickMs = 1000;
    options.moveEvery = 0;
  }
};

// What the status bar shows: every panel's text and style.
std::vector<std::string> StatusTexts() {
  std::vector<std::string> texts;
  TStatusPanels* bar = MainWindow()->ScannerStatus;
  for (int i = 0; i < bar->PanelCount(); ++i)
    texts.push_back(bar->PanelText(i).toStdString() + (bar->OwnerDrawn(i) ? "|drawn" : ""));
  return texts;
}

// Counts the paints of the status bar that show nothing new, and the largest
// area of the map a paint covers.
struct TPaintWatch : QObject {
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const QRect r = static_cast<QPaintEvent*>(event)->rect();
    if (receiver == MainWindow()->ScannerStatus) {
      ++statusPaints;
      const std::vector<std::string> texts = StatusTexts();
      if (texts == painted) ++needlessStatusPaints;
      painted = texts;
    } else {
      ++mapPaints;
      largestMapPaint = std::max(largestMapPaint, r.width() * r.height());
    }
    return false;
  }
  std::vector<std::string> painted;
  int statusPaints = 0, needlessStatusPaints = 0, mapPaints = 0, largestMapPaint = 0;
};

TEST_F(IdleRun, ALoggedInClientLeftAloneWakesOnlyForWhatIsDueAndPaintsOnlyWhatChanged) {
  constexpr auto kIdle = std::chrono::seconds(5);
  struct {
    int step = 0;
    int passes = 0;
    Clock::time_point settled, start, end;
    uint32_t modelAtStart = 0, modelAtEnd = 0;
  } seen;
  TPaintWatch paints;
  QMetaObject::Connection counting;
  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:  // logged in, the whole galaxy held and drawn, caught up
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || MapState().BackBuffer == nullptr ||
            MapState().BackBuffer->IntroMode || Server().ServerParams.ModelTime < Server().SyncTargetTime)
          return;
        seen.settled = Clock::now();
        seen.step = 1;
        return;
      case 1: {  // settled after the login's work, then left alone
        if (Clock::now() - seen.settled < std::chrono::milliseconds(1500)) return;
        auto* timer = MainWindow()->findChild<QTimer*>("IdlePassTimer");
        if (timer == nullptr) return finish();
        // Connected after the loop's own pass: counts the passes that ran.
        counting = QObject::connect(timer, &QTimer::timeout, [&] { ++seen.passes; });
        paints.painted = StatusTexts();
        MainWindow()->ScannerStatus->installEventFilter(&paints);
        MainWindow()->findChild<QWidget*>("Scanner")->installEventFilter(&paints);
        seen.start = Clock::now();
        seen.modelAtStart = Server().ServerParams.ModelTime;
        seen.step = 2;
        return;
      }
      case 2:
        if (Clock::now() - seen.start < kIdle) return;
        seen.end = Clock::now();
        seen.modelAtEnd = Server().ServerParams.ModelTime;
        QObject::disconnect(counting);
        MainWindow()->ScannerStatus->removeEventFilter(&paints);
        MainWindow()->findChild<QWidget*>("Scanner")->removeEventFilter(&paints);
        seen.step = 3;
        return finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  ASSERT_EQ(seen.step, 3);
  const double seconds = std::chrono::duration<double>(seen.end - seen.start).count();
  // The server went on ticking: the game date moved on and was shown.
  EXPECT_GE(seen.modelAtEnd - seen.modelAtStart, 3u);
  EXPECT_GE(paints.statusPaints, 3);
  // One pass per blink, per second and per server message, and a few for the
  // demo's periodic bursts; no pass of its own for a clock the server's
  // message sets, for news no tab icon shows, or after a pass that emptied
  // the queue.
  const double due = seconds * (1000.0 / 601 + 1 + 1);
  EXPECT_LE(seen.passes, static_cast<int>(due) + 4) << seconds << " s";
  // Each paint of the status bar shows a changed text.
  EXPECT_EQ(paints.needlessStatusPaints, 0) << paints.statusPaints << " paints";
  // The map is painted only where the focus marker blinks.
  EXPECT_GE(paints.mapPaints, 1);
  EXPECT_LE(paints.largestMapPaint, 16 * 16);
}

}  // namespace
