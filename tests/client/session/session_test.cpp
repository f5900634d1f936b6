// A whole game session against the scripted server: login, the star map,
// objects, commands out, and a database the next start loads; and what the
// session asks of the windows over its life.
#include <gtest/gtest.h>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/netostream.h"
#include "client/session/gamefixture.h"
#include "client/session/gserver.h"
#include "client/session/sessionhost.h"
#include "support/wait.h"

namespace SessionTest {
namespace {

using TestSupport::Block;
using TestSupport::Bytes;
using TestSupport::DebrisFullInfo;
using TestSupport::ModelTimerMessage;
using TestSupport::NewStarMapMessage;
using TestSupport::ScriptServer;
using TestSupport::WaitUntil;

class Session : public GameFixture {
 protected:
  void Deliver(const std::vector<uint8_t>& block) {
    ASSERT_TRUE(server.SendBlock(block, ++tag));
    ASSERT_TRUE(WaitUntil([] { return !Game::Session().Universe->Received().IsEmpty(); }));
    Game::Session().Universe->ProcessUniverse();
  }
  // A new game's session, logged in at the scripted server before any map.
  void LogInAFreshGame() {
    new TUniverse(entry, true, model);
    ASSERT_TRUE(Game::Session().Universe->Connect());
    Game::Session().Universe->ProcessUniverse();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(1, 7000, 0)));
    ASSERT_TRUE(WaitUntil([] { return Game::Session().GServer->Request()->State >= TCursor::rsFinished; }));
    Game::Session().Universe->ProcessUniverse();
    ASSERT_TRUE(Game::Session().GServer->IsLoggedIn());
  }
  uint16_t tag = 0;
};

TEST_F(Session, ALoginGameEndsWithADatabaseTheNextStartLoads) {
  fs::remove(StarMapPath());
  DataTimeout = 5;
  SvrTimeout = 3;
  ASSERT_NO_FATAL_FAILURE(LogInAFreshGame());
  EXPECT_FALSE(TUniverse::CanSendCommands());  // not caught up yet

  Deliver(NewStarMapMessage(galaxy.StarMapFile()));
  ASSERT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
  Deliver(Block({DebrisFullInfo(galaxy, 0, 7, 1200, 3400), DebrisFullInfo(galaxy, 3, 8, 8000, 8000),
                 ModelTimerMessage(7000, 1000)}));
  EXPECT_EQ(ObjectCount(), 2u);
  EXPECT_TRUE(TUniverse::CanSendCommands());

  TNetOStream command;
  const uint8_t bytes[] = {4, 7, 0, 0, 0, 3};
  command.Write(bytes, sizeof bytes);
  Game::Session().Universe->QueueSendBlock(command);
  Bytes sent;
  ASSERT_TRUE(server.ReadBlock(sent));
  EXPECT_EQ(sent, Bytes(bytes, bytes + sizeof bytes));

  // The view request: only once its delay has run out, and not at zoom 0.
  IdxZoom = 6;
  Game::Session().Universe->SetViewRect({100, 200, 3000, 4000});
  Game::Session().Universe->ProcessUniverse();
  EXPECT_TRUE(Server().UniverseState & usViewRequest);  // the delay runs
  m_Game.Session.ViewRequestDelay = 0;
  IdxZoom = 0;
  Game::Session().Universe->ProcessUniverse();
  EXPECT_TRUE(Server().UniverseState & usViewRequest);  // the whole map is shown
  IdxZoom = 6;
  Game::Session().Universe->ProcessUniverse();
  EXPECT_FALSE(Server().UniverseState & usViewRequest);
  ASSERT_TRUE(server.ReadBlock(sent));
  EXPECT_EQ(sent, TestSupport::Message().U8(1).U8(1).I32(100).I32(200).I32(3000).I32(4000).Take());

  delete Game::Session().Universe;
  ASSERT_TRUE(fs::exists(File(kDatabaseFile)));
  new TUniverse(entry, false, model);
  ASSERT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
  EXPECT_EQ(ObjectCount(), 2u);
  EXPECT_EQ(Game::Session().Universe->Registration.StarMapId, galaxy.generation);
}

// A host that records what the session asked of the windows.
class RecordingHost : public TSessionHost {
 public:
  void ResetMainView(int32_t state, bool freshLayout) override {
    calls.push_back("view" + std::to_string(state) + (freshLayout ? " laid out" : ""));
  }
  void ResetCollapse() override { calls.push_back("collapse"); }
  int32_t CollapseStep() override { return step; }
  void BeginWait() override { ++depth; }
  void EndWait() override { --depth; }
  std::vector<std::string> calls;
  int32_t step = 0;
  int depth = 0;
};

// The first map of a game lays the player's windows out; the same map again
// (the journal replayed after a kill sends it once more) leaves them alone.
TEST_F(Session, OnlyAnotherGamesMapLaysTheWindowsOutAfresh) {
  fs::remove(StarMapPath());
  RecordingHost host;
  SetSessionHost(&host);
  ASSERT_NO_FATAL_FAILURE(LogInAFreshGame());
  for (const char* expected : {"view1 laid out", "view1"}) {
    host.calls.clear();
    Deliver(NewStarMapMessage(galaxy.StarMapFile()));
    ASSERT_TRUE(Server().UniverseState & usLoaded);
    EXPECT_EQ(host.calls, (std::vector<std::string>{expected}));
  }
  delete Game::Session().Universe;
  SetSessionHost(nullptr);
}

TEST_F(Session, TheWindowsFollowTheSessionsLife) {
  RecordingHost host;
  SetSessionHost(&host);
  OpenGame();
  // A closing sequence left by an earlier session is reset when one begins.
  EXPECT_EQ(host.calls.front(), "collapse");
  EXPECT_EQ(host.depth, 0);  // every wait cursor was given back
  Feed(DebrisFullInfo(galaxy, 0, 7, 1200, 3400));
  Game::Session().Universe->ProcessUniverse();
  // While the closing sequence runs nothing is saved.
  host.step = 2;
  const auto before = fs::last_write_time(File(kDatabaseFile));
  EXPECT_TRUE(Game::Session().Universe->SaveDatabase());
  EXPECT_EQ(fs::last_write_time(File(kDatabaseFile)), before);
  host.step = 0;
  host.calls.clear();
  delete Game::Session().Universe;
  // A closing sequence the session ran outlives it (the intro shows its end).
  EXPECT_EQ(host.calls, (std::vector<std::string>{"view0"}));
  SetSessionHost(nullptr);
  // The closing state is gone: the next session of the run saves again.
  new TUniverse(entry, false, model);
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  EXPECT_EQ(ObjectCount(), 1u);
}

}  // namespace
}  // namespace SessionTest
