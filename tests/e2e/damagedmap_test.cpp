// A new star map that comes damaged while the game is played, through the
// real program against the demo server: the game goes on as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/world/core/objects.h"
#include "client/session/gserver.h"
#include "client/session/starmap.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "support/galaxy.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;

class DamagedMapInPlay : public TestSupport::DemoProgramTest {};

// Case: a damaged new map closed the game in the running client: three boxes,
// no database, and every later message failed without a word until the next
// login. Now it is set aside and told once; the game, its files and the clock
// go on.
TEST_F(DamagedMapInPlay, TheGameGoesOnAsItWasAndTheMapIsKeptAside) {
  std::vector<uint8_t> damaged = server->Galaxy().StarMapFile();
  for (size_t i = damaged.size() / 2; i < damaged.size(); ++i) damaged[i] = 0xEE;
  TWatch watch;
  watch.limit = std::chrono::seconds(90);
  std::vector<std::string> boxes;
  watch.plays = [&boxes](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    boxes.push_back(box != nullptr ? box->text().toStdString() : modal->metaObject()->className());
    modal->close();
    return true;
  };
  bool sent = false;
  uint32_t clockAtMap = 0, clockAfter = 0;
  std::string kept;
  uint32_t objects = 0;
  watch.step = [&](const std::function<void()>& finish) {
    const bool inGame = Session().GServer != nullptr && Session().GServer->IsLoggedIn() &&
                        (Server().UniverseState & usLoaded) && Game::World().ObjectDatabase != nullptr;
    if (!sent) {
      if (!inGame || Session().Universe == nullptr) return;
      kept = std::string(StarMapFilePath(Server().ServerParams.StarMapId).c_str()) + kStarMapNewSuffix +
             kStarMapRejectedSuffix;
      server->SendWithNextTick(TestSupport::NewStarMapMessage(damaged));
      sent = true;
      return;
    }
    if (clockAtMap == 0) {
      if (!fs::exists(kept)) return;
      clockAtMap = Server().ServerParams.ModelTime;
      return;
    }
    // Later messages are applied: the clock goes on in the game.
    if (!inGame || Server().ServerParams.ModelTime < clockAtMap + 2) return;
    clockAfter = Server().ServerParams.ModelTime;
    objects = Game::World().ObjectDatabase->SectorTotal();
    finish();
  };
  ASSERT_EQ(RunWatched(watch), 0);
  ASSERT_TRUE(sent);
  ASSERT_NE(clockAtMap, 0u) << "the damaged map was never set aside";
  EXPECT_GT(clockAfter, clockAtMap) << "the game did not go on after the map";
  EXPECT_GT(objects, 0u);
  EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_TRUE(watch.modals.empty()) << watch.modals.front();
  EXPECT_EQ(TestSupport::ReadFileBytes(kept), std::string(damaged.begin(), damaged.end()));
}

}  // namespace
