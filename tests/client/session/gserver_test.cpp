// Server queries and the login session against the scripted server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/session/fixture.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"
#include "support/scriptserver.h"
#include "support/wait.h"

namespace Game {
namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::ScriptServer;
using TestSupport::WaitUntil;

// Fixture for one server entry whose address is the scripted server's. Each test plays both sides
// in turn: it starts a query or login, answers it through m_Server, waits for the request's state
// to change, then polls on this thread. The order matters, because status texts and player counts
// change only in that last poll, not when the network side ends.
class ServerQueryTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    SetReportUiThread();
    DataTimeout = 5;
    SvrTimeout = 3;
    m_Game.Server.ServerParams.ModelTime = 1;
    m_pEntry = new TIServer("Scripted");
    m_pEntry->Address = m_Server.Address().c_str();
    m_List.Add(m_pEntry);
    std::strcpy(m_Record.LognName, "PILOT");
    std::strcpy(m_Record.Password, "SECRET7");
    std::strcpy(m_Record.RaceName, "Orvanites");
  }
  // Runs before the members are destroyed, so the universe goes while its entry and the server
  // still exist. A test that deleted the universe itself leaves a null pointer here, and deleting
  // that does nothing.
  void TearDown() override { delete Game::Session().Universe; }

  // Encodes the values as the server would send them and decodes them into the entry, so a login
  // starts with a known player limit and online count without a query over the network.
  void SetInfo(uint8_t maxPlayers, uint8_t online) {
    ScriptServer::Info info;
    info.maxPlayers = maxPlayers;
    info.online = online;
    m_pEntry->SetInfo(TServerInfo::FromBytes(ScriptServer::InfoBlock(info).data()));
  }
  // A game folder with the race file a saved game needs.
  void MakeGameFolder() {
    const std::string game = m_Root.Data() + "/1F";
    fs::create_directories(game);
    ASSERT_TRUE(SaveRaceFile(game + "/PLAYER.INI", m_Record));
    // A TUniverse made without a RaceRecord depends on this path: it takes its registration from
    // the PLAYER.INI saved just above.
    m_pEntry->GamePath = game.c_str();
  }
  bool WaitLogin() {
    return WaitUntil([] {
      // The comparison is >= because a login may end as rsFinished (failed) or rsDone (answered),
      // and both must end the wait. The answer is still unhandled at this point; the next
      // ProcessUniverse or PollLogin takes it.
      return Game::Session().GServer != nullptr && Game::Session().GServer->Request()->State >= TCursor::rsFinished;
    });
  }

  // Built from m_Game.Program, so it must stay declared after m_Game; members are constructed in
  // the order of declaration and destroyed in reverse.
  SessionTest::RootFolder m_Root{m_Game.Program};
  TServers m_List;
  TIServer* m_pEntry = nullptr;
  ScriptServer m_Server;
  RaceRecord m_Record;
};

TEST_F(ServerQueryTest, InformationQueryWalksThroughItsStatuses) {
  QueryServerInfo(*m_pEntry);
  EXPECT_STREQ(m_pEntry->LastStatus.c_str(), "Status0");
  ASSERT_NE(m_pEntry->QueryClient(), nullptr);
  // The first poll moves the status on before the server has even accepted the connection.
  PollServerInfo(*m_pEntry);
  EXPECT_STREQ(m_pEntry->LastStatus.c_str(), "Status1");
  ASSERT_TRUE(m_Server.Accept());
  ScriptServer::Info info;
  info.gameName = "Far away";
  ASSERT_TRUE(m_Server.ServeInfo(ScriptServer::InfoBlock(info)));
  ASSERT_TRUE(WaitUntil([&] { return m_pEntry->Request()->State == TCursor::rsDone; }));
  // rsDone alone leaves the entry untouched; this poll copies the result into it, stamps
  // LastUpdate and drops the client.
  PollServerInfo(*m_pEntry);
  EXPECT_STREQ(m_pEntry->LastStatus.c_str(), "Status2");
  EXPECT_NE(m_pEntry->LastUpdate, 0u);
  EXPECT_EQ(m_pEntry->QueryClient(), nullptr);
  const TServerInfo got = m_pEntry->Info();
  EXPECT_STREQ(got.GameName.c_str(), "Far away");
  // Only the game name was set above, so the generation and the limit of 8 are the scripted
  // block's own defaults.
  EXPECT_EQ(got.Generation, 0x1Fu);
  EXPECT_EQ(got.MaxPlayers, 8);
}

TEST_F(ServerQueryTest, FailedQueriesEndWithTheirErrorText) {
  struct Case {
    const char* name;
    Bytes reply;  // after the hello, the 2 and the client's 3
    const char* status;
  } cases[] = {
      {"refused by the server", Bytes{14, 5}, "NetError5"},
      {"frame out of place", Bytes{15}, "NetError16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryServerInfo(*m_pEntry);
    PollServerInfo(*m_pEntry);
    ASSERT_TRUE(m_Server.Accept());
    Bytes hello;
    ASSERT_TRUE(m_Server.ReadHello(hello));
    ASSERT_TRUE(m_Server.Send(Bytes{2}));
    ASSERT_TRUE(m_Server.ExpectType(3));
    ASSERT_TRUE(m_Server.Send(c.reply));
    // Failure stops at rsFinished and does not reach rsDone. The same entry serves the next case,
    // so a failed query must leave it ready for a new one.
    ASSERT_TRUE(WaitUntil([&] { return m_pEntry->Request()->State == TCursor::rsFinished; }));
    PollServerInfo(*m_pEntry);
    EXPECT_STREQ(m_pEntry->LastStatus.c_str(), c.status);
    EXPECT_EQ(m_pEntry->QueryClient(), nullptr);
    EXPECT_EQ(m_pEntry->LastUpdate, 0u);
  }

  // A client that cannot be made ends the request as failed at once.
  m_pEntry->Address = "";
  QueryServerInfo(*m_pEntry);
  EXPECT_EQ(m_pEntry->QueryClient(), nullptr);
  // No poll comes before this check: the failure is already recorded when QueryServerInfo returns.
  EXPECT_EQ(m_pEntry->RequestState(), TCursor::rsFinished);
  EXPECT_FALSE(m_pEntry->LastStatus.IsEmpty());
  EXPECT_STRNE(m_pEntry->LastStatus.c_str(), "Status0");
}

TEST_F(ServerQueryTest, ConnectErrorTexts) {
  const struct {
    uint32_t code;
    const char* text;
  } cases[] = {{0, "Unknown error"}, {1, "NetError1"}, {16, "NetError16"}, {19, "NetError19"}, {20, "Unknown error"}};
  for (const auto& c : cases) EXPECT_STREQ(ConnectErrorText(c.code).c_str(), c.text) << c.code;
}

TEST_F(ServerQueryTest, RegistrationWritesThePlayerFileAndCountsThePlayer) {
  SetInfo(8, 2);
  m_pEntry->SetNeedRepair(1);
  // The result is not kept because the constructor enters the universe in the session. Given a
  // record, it registers and creates GServer at once, with no call to Connect.
  new TUniverse(m_pEntry, m_Record, TModelLinks{});
  ASSERT_NE(Game::Session().GServer, nullptr);
  EXPECT_STREQ(Game::Session().GServer->Status.c_str(), "Status0");
  EXPECT_STREQ(GamePath.c_str(), (m_Root.Data() + "/1F").c_str());
  Game::Session().Universe->ProcessUniverse();
  EXPECT_STREQ(Game::Session().GServer->Status.c_str(), "Status1");
  ASSERT_TRUE(m_Server.Accept());
  Bytes record;
  // The answer's arguments are the player number, the server's model time and the budget, as the
  // checks below show.
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkRegister, 11, ScriptServer::LoginAnswer(4, 5000, 300), &record));
  // The version is sent low byte first.
  EXPECT_EQ(record[0] | (record[1] << 8), DatabaseVersion);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 96)), "ENG");
  ASSERT_TRUE(WaitLogin());
  Game::Session().Universe->ProcessUniverse();

  EXPECT_STREQ(Game::Session().GServer->Status.c_str(), "Status3");
  EXPECT_EQ(Game::Session().GServer->PlayerNumber, 4);
  EXPECT_EQ(Game::Session().GServer->Budget, 300);
  EXPECT_EQ(Server().SyncTargetTime, 5000u);
  EXPECT_EQ(Game::Session().SyncStart, 5000u);
  EXPECT_EQ(m_pEntry->Info().RegPlayers, 4);
  // Two were online before; the accepted registration adds this player.
  EXPECT_EQ(m_pEntry->Info().OnlinePlayers, 3);
  EXPECT_EQ(m_pEntry->NeedRepair, 0);
  EXPECT_TRUE(m_pEntry->IsCurrent());
  EXPECT_STREQ(m_pEntry->GamePath.c_str(), GamePath.c_str());

  const std::string player = m_Root.Data() + "/1F/PLAYER.INI";
  struct stat mode {};
  ASSERT_EQ(::stat(player.c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 0777, 0600u);
  RaceRecord back;
  ASSERT_TRUE(LoadRaceFile(player, back));
  EXPECT_STREQ(back.RaceName, "Orvanites");
  EXPECT_STREQ(back.Password, "SECRET7");
  Platform::TIniFile file(player);
  // The raw value differs from the password, though LoadRaceFile above gave it back in clear.
  EXPECT_NE(file.ReadString("Step1", "Password", ""), "SECRET7");

  // Leaving takes the player off the online count again.
  delete Game::Session().Universe;
  EXPECT_EQ(Game::Session().GServer, nullptr);
  EXPECT_EQ(m_pEntry->Info().OnlinePlayers, 2);
}

TEST_F(ServerQueryTest, LoginChecksThePlayerNumberAndCapsTheOnlineCount) {
  const struct {
    const char* name;
    uint8_t online;
    uint8_t player;
    bool accepted;
    uint8_t onlineAfter;
  } cases[] = {
      {"a full server", 4, 2, true, 4},
      {"player 1", 1, 1, true, 2},
      {"player 0", 1, 0, false, 1},
      {"beyond the player limit", 1, 5, false, 1},
  };
  MakeGameFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetInfo(4, c.online);
    new TUniverse(m_pEntry, false, TModelLinks{});
    EXPECT_STREQ(Game::Session().Universe->Registration.LognName, "PILOT");
    ASSERT_TRUE(Game::Session().Universe->Connect());
    Game::Session().Universe->ProcessUniverse();
    ASSERT_TRUE(m_Server.Accept());
    ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(c.player, 7000, -5)));
    ASSERT_TRUE(WaitLogin());
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(Game::Session().GServer->IsLoggedIn(), c.accepted);
    // The server sent a proper answer in each case, so rsFinished here comes from the client's
    // check of the player number.
    EXPECT_EQ(Game::Session().GServer->RequestState(), c.accepted ? TCursor::rsDone : TCursor::rsFinished);
    // The folder holds no game yet: an accepted login is asked for the whole galaxy.
    EXPECT_STREQ(Game::Session().GServer->Status.c_str(), c.accepted ? "Status7" : "NetError16");
    EXPECT_EQ(m_pEntry->Info().OnlinePlayers, c.onlineAfter);
    if (c.accepted) {
      EXPECT_EQ(Server().SyncTargetTime, 7000u);
    }
    // Each case needs a universe of its own, and SetInfo then resets the online count for the next
    // one.
    delete Game::Session().Universe;
  }
}

// A saved game resumes at its own time and must catch up with the server's.
// The login is not taken for done, nor commands for sendable, before this
// thread has read the answer and its model time: between the network
// thread's end of the login and the next pass, the target is still the saved
// game's, which the client has already reached.
TEST_F(ServerQueryTest, CommandsWaitUntilTheLoginAnswerIsHandledAndCaughtUp) {
  MakeGameFolder();
  SetInfo(4, 0);
  new TUniverse(m_pEntry, false, TModelLinks{});
  m_Game.Server.UniverseState |= usLoaded;
  m_Game.Server.ServerParams.ModelTime = 6000;
  // Time and target are equal, as after loading a saved game. Compared with this old target, the
  // client would already seem caught up.
  m_Game.Server.SyncTargetTime = 6000;
  ASSERT_TRUE(Game::Session().Universe->Connect());
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(m_Server.Accept());
  Bytes record;
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(1, 7000, 0), &record));
  EXPECT_EQ(record[6], 0);  // a resume, not a rebuild
  ASSERT_TRUE(WaitLogin());
  // The network side is done, yet IsLoggedIn stays false until the pass below has read the answer.
  ASSERT_EQ(Game::Session().GServer->RequestState(), TCursor::rsDone);
  EXPECT_FALSE(Game::Session().GServer->IsLoggedIn());
  EXPECT_FALSE(TUniverse::CanSendCommands());

  Game::Session().Universe->ProcessUniverse();
  EXPECT_TRUE(Game::Session().GServer->IsLoggedIn());
  EXPECT_EQ(Server().SyncTargetTime, 7000u);
  EXPECT_FALSE(TUniverse::CanSendCommands());  // still behind the server
  // Reaching the target is enough: 7000 against 7000 allows commands, where 6000 did not.
  m_Game.Server.ServerParams.ModelTime = 7000;
  EXPECT_TRUE(TUniverse::CanSendCommands());
}

TEST_F(ServerQueryTest, LoginWithTheCacheRebuiltEndsThePass) {
  MakeGameFolder();
  SetInfo(4, 0);
  new TUniverse(m_pEntry, true, TModelLinks{});
  ASSERT_TRUE(Game::Session().Universe->ConnectWithCache());
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(m_Server.Accept());
  Bytes record;
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(1, 10, 0), &record));
  // This byte asks for the rebuild; the resumed login above sends 0 in the same place.
  EXPECT_EQ(record[6], 'U');
  ASSERT_TRUE(WaitLogin());
  // False tells the caller to end its pass, and comes only from the call that handles the answer.
  // The second call returns true and does not count the player again.
  EXPECT_FALSE(PollLogin(Game::Session().GServer));
  EXPECT_STREQ(Game::Session().GServer->Status.c_str(), "Status7");
  EXPECT_EQ(m_pEntry->Info().OnlinePlayers, 1);
  EXPECT_TRUE(PollLogin(Game::Session().GServer));  // handled once
}

TEST_F(ServerQueryTest, ARefusedLoginShowsTheRefusal) {
  MakeGameFolder();
  SetInfo(4, 0);
  new TUniverse(m_pEntry, false, TModelLinks{});
  ASSERT_TRUE(Game::Session().Universe->Connect());
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(m_Server.Accept());
  ASSERT_TRUE(m_Server.ServeRefusal(TCursor::rkLogin, 4));
  ASSERT_TRUE(WaitLogin());
  Game::Session().Universe->ProcessUniverse();
  // The code is the one the server sent, unlike the 16 the client gives for a bad player number. A
  // refused player is not counted as online.
  EXPECT_STREQ(Game::Session().GServer->Status.c_str(), "NetError4");
  EXPECT_EQ(m_pEntry->Info().OnlinePlayers, 0);
}

}  // namespace
}  // namespace Game
