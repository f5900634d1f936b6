// A burst of thousands of received messages worked off in the running client,
// through the real program start against the demo server: a first login of a
// galaxy large enough to keep the client busy for a while, then the server's
// answer to a refresh of the whole map (every object again, at once). The
// messages are worked off in passes that follow each other without a trip
// through the event loop between every two, but the window system still gets
// its turn while they wait, not only once they are all worked off.
//
// The work is measured in the interface thread's own processor time, which a
// busy machine (where the thread waits for a processor) hardly changes: the
// stretches of it between two turns of the event loop. A loop that lets the
// window system in after every few passes cuts a burst into many stretches of
// a pass or two each, on a slow machine and a fast one alike; one that works
// the queue off in one go leaves a stretch of most of the burst.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/maptoolplay.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using TestSupport::MainWindow;

// A stretch without a turn of the event loop that a player notices: a pass
// of the slowest build (sanitised, unoptimised) takes a fraction of it.
constexpr milliseconds kNoticed(500);

// The processor time the calling thread has used.
nanoseconds ThreadTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
}

class BurstRun : public TestSupport::DemoProgramTest {
 protected:
  BurstRun() { options.galaxy = {5, 6000}; }
};

TEST_F(BurstRun, TheWindowSystemGetsItsTurnWhileABurstOfMessagesIsWorkedOff) {
  struct {
    int step = 0;
    bool caughtUp = false, answered = false;
    uint32_t refreshes = 0;
    // While the refresh's answer is worked off: the thread's work, the
    // longest stretch of it between two turns of the event loop, the turns,
    // and the turns at which received messages still waited.
    nanoseconds work{0}, longest{0}, last{0};
    int turns = 0, waitingTurns = 0;
  } seen;
  // A timer due at every turn of the event loop stands for the window
  // system's events: it fires at each turn a millisecond or more after the
  // one before.
  QTimer* turn = nullptr;
  auto look = [&seen] {
    const nanoseconds now = ThreadTime();
    if (seen.step == 2) {
      seen.work += now - seen.last;
      seen.longest = std::max(seen.longest, now - seen.last);
      ++seen.turns;
      if (Session().Universe != nullptr && !Session().Universe->Received().IsEmpty()) ++seen.waitingTurns;
    }
    seen.last = now;
  };
  auto live = [this] {
    return Session().Universe != nullptr && (Server().UniverseState & usLoaded) &&
           Session().Universe->Received().IsEmpty() && Session().GServer != nullptr &&
           Session().GServer->IsLoggedIn() && MapRefreshOnline() &&
           TestSupport::MissingGalaxyObjects(server->Galaxy()) == 0;
  };
  TWatch run;
  run.limit = std::chrono::seconds(150);
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:  // the first login worked off
        if (!live() || !MainWindow()->bnScannerMRefresh->isEnabled()) return;
        seen.caughtUp = true;
        turn = new QTimer(qApp);
        turn->setTimerType(Qt::PreciseTimer);
        QObject::connect(turn, &QTimer::timeout, look);
        turn->start(1);
        seen.step = 1;
        return;
      case 1:  // every kind again, over the whole map, by F12
        MapRefreshFlags = 0xFF & ~mrVisibleRect;
        seen.refreshes = server->MapRefreshes();
        seen.last = ThreadTime();
        seen.step = 2;
        TestSupport::PressF12();
        return;
      case 2:  // until the answer's end enables the button again
        if (server->MapRefreshes() == seen.refreshes || !MainWindow()->bnScannerMRefresh->isEnabled() ||
            !Session().Universe->Received().IsEmpty())
          return;
        seen.answered = true;
        seen.step = 3;
        turn->stop();
        finish();
        return;
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_TRUE(seen.caughtUp);
  ASSERT_TRUE(seen.answered);
  EXPECT_TRUE(run.modals.empty());
  const auto ms = [](nanoseconds t) { return static_cast<int>(std::chrono::duration_cast<milliseconds>(t).count()); };
  RecordProperty("work_ms", ms(seen.work));
  RecordProperty("longest_stretch_ms", ms(seen.longest));
  RecordProperty("turns", seen.turns);
  RecordProperty("waiting_turns", seen.waitingTurns);
  // The window system starves when a stretch without a turn is long enough to
  // be noticed and holds a good part of the burst's work. An optimised build
  // works the whole answer off in less than the first; on a machine slower
  // than any here a pass may take longer, but the burst is then longer too.
  const bool starved = seen.longest > kNoticed && 4 * seen.longest > seen.work;
  EXPECT_FALSE(starved) << "the longest stretch without a turn of the event loop: " << ms(seen.longest) << " ms of "
                        << ms(seen.work) << " ms of work (" << seen.turns << " turns, " << seen.waitingTurns
                        << " while messages waited)";
}

}  // namespace
