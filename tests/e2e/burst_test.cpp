// A first login of a galaxy large enough to keep the client busy for a while,
// through the real program start against the demo server: the received
// messages are worked off in passes that follow each other without a trip
// through the event loop between every two, but the window system still gets
// its turn while they are, not only once they all are.
#include <gtest/gtest.h>

#include "client/foundation/config/sessionstate.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"

namespace {

using namespace Game;

class BurstRun : public TestSupport::DemoProgramTest {
 protected:
  BurstRun() { options.galaxy = {5, 6000}; }
};

TEST_F(BurstRun, TheWindowSystemGetsItsTurnWhileAFirstLoginIsWorkedOff) {
  int turnsWhileBehind = 0;
  bool caughtUp = false;
  TWatch run;
  // The watch's own 50 ms timer is the window system's event here.
  run.step = [&](const std::function<void()>& finish) {
    if (Universe == nullptr || !(UniverseState & usLoaded)) return;
    if (!Universe->Received().IsEmpty()) {
      ++turnsWhileBehind;
      return;
    }
    if (GServer != nullptr && GServer->IsLoggedIn() && TestSupport::MissingGalaxyObjects(server->Galaxy()) == 0) {
      caughtUp = true;
      finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_TRUE(caughtUp);
  EXPECT_TRUE(run.modals.empty());
  EXPECT_GE(turnsWhileBehind, 2);
}

}  // namespace
