// Orders given while the link is down wait on disk: the real program plays the
// demo game, the server goes away, the player writes three mails (the setting
// that lets orders be given offline is on), and the program is killed outright
// the moment the last one is given, long before any save. Started again with
// the server back, it must send each of the three once, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "support/childrun.h"
#include "support/tempdir.h"
#include "support/wait.h"

namespace {

using namespace Game;
using TestSupport::ChildRun;

class OfflineOrders : public TestSupport::DemoProgramTest {
 protected:
  OfflineOrders() {
    options.galaxy = {5, 300};
    options.tickMs = 50;
  }
  void SetUp() override {
    DemoProgramTest::SetUp();
    // Orders may be given offline (CommonSets bit 2), and no autosave comes
    // in the test's time.
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nLangPath=" + folder +
                                                             "/TEXT/ENG\nCommonSets=373\nAutoSave=30\n");
  }

  static bool InGame() {
    return Session().GServer != nullptr && (Server().UniverseState & usLoaded) && Mail().MailStore != nullptr &&
           Session().Universe != nullptr;
  }

  // The first run: in the game, it says so and waits for the link to go;
  // then it gives the orders and says so after each one.
  static int OfflineRun() {
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    int stage = 0;
    int given = 0;
    watch.step = [&](const std::function<void()>&) {
      if (!InGame()) return;
      if (stage == 0 && Session().GServer->IsLoggedIn() && TUniverse::CanSendCommands()) {
        stage = 1;
        ChildRun::Say("ready");
      } else if (stage == 1 && !Session().GServer->IsLoggedIn()) {
        stage = 2;
      } else if (stage == 2 && given < 3) {
        const std::string text = "Offline order " + std::to_string(given);
        if (Mail().MailStore->SendMail(0, text.c_str())) ChildRun::Say("given " + std::to_string(++given));
      }
    };
    return RunWatched(watch);
  }

  // A run online: it ends once nothing waits to be sent.
  static int OnlineRun() {
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    bool online = false;
    watch.step = [&](const std::function<void()>& finish) {
      if (!InGame() || !Session().GServer->IsLoggedIn()) return;
      if (!online) {
        online = true;
        ChildRun::Say("online");
      }
      TNetSendBlocks& queue = Session().Universe->Outgoing();
      if (queue.MemoryCount() + queue.FileCount() == 0 && queue.Pending() == nullptr) finish();
    };
    return RunWatched(watch);
  }
};

TEST_F(OfflineOrders, OrdersGivenOfflineSurviveAKillAndAreSentOnceInOrder) {
  {
    // The game registered and closed: it has a database.
    ChildRun child([] { return OnlineRun(); }, ServerStandingStill());
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(), 0);
  }
  {
    ChildRun child([] { return OfflineRun(); }, ServerStandingStill());
    ASSERT_TRUE(child.Started());
    std::string line;
    ASSERT_TRUE(child.NextLine(line, 60000));
    ASSERT_EQ(line, "ready");
    // The server goes down: the link is cut and every new one refused.
    server->RefuseConnections(true);
    server->CutConnection();
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(child.NextLine(line, 60000)) << "order " << i << " never given";
      ASSERT_EQ(line, "given " + std::to_string(i));
    }
    child.Kill();
    child.Wait();
  }
  std::vector<std::string> before;
  for (const auto& mail : server->Mail()) before.push_back(mail.text);
  EXPECT_TRUE(before.empty()) << "an order left while the server was down";

  server->RefuseConnections(false);
  ChildRun child([] { return OnlineRun(); }, ServerStandingStill());
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(), 0);
  // What the client sent before it ended is read by the server meanwhile.
  std::vector<std::string> arrived;
  TestSupport::PollUntil([&] {
    arrived.clear();
    for (const auto& mail : server->Mail()) arrived.push_back(mail.text);
    return arrived.size() >= 3;
  });
  EXPECT_EQ(arrived, (std::vector<std::string>{"Offline order 0", "Offline order 1", "Offline order 2"}));
}

}  // namespace
