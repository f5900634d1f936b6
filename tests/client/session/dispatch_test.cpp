// The update step's drain, the dispatcher and the session's small services.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netostream.h"
#include "client/foundation/text/calendar.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/world/base/object.h"
#include "client/session/dispatch.h"
#include "client/session/gamefixture.h"
#include "client/session/gserver.h"
#include "platform/ini/inifile.h"
#include "support/messages.h"
#include "support/upcalls.h"
#include "support/wait.h"

namespace SessionTest {
namespace {

using TestSupport::Block;
using TestSupport::DebrisFullInfo;
using TestSupport::ModelTimerMessage;
using TestSupport::PollUntil;
using TestSupport::ScriptServer;

class Dispatch : public GameFixture {
 protected:
  // Opens the game with parts of the test's own, kept until the session has
  // gone (the fixture's TearDown).
  void OpenGameWith(std::unique_ptr<TModelParts> parts) {
    ownParts = std::move(parts);
    model.Parts = ownParts.get();
    OpenGame();
  }
  std::unique_ptr<TModelParts> ownParts;
};

TEST_F(Dispatch, PassesAreBoundedByTheDrainCounter) {
  OpenGame();
  Feed(std::vector<uint8_t>(250, 0));  // 250 empty messages in one block
  const uint32_t left[] = {149, 48, 0};
  for (uint32_t expected : left) {
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(Unread(), expected);
  }
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
}

// The standard parts with another player-message handler.
class PlayerMessageParts : public TStandardModelParts {
 public:
  explicit PlayerMessageParts(bool (*handler)(TByteReader& in))
      : TStandardModelParts(PlayerState()), m_Handler(handler) {}
  bool PlayerMessage(TByteReader& in, const TMessageContext&) override { return m_Handler(in); }

 private:
  bool (*m_Handler)(TByteReader& in);
};

// A player message whose handler notifies the main window at once.
bool NotifyingHandler(TByteReader& in) {
  uint8_t byte = 0;
  if (!in.U8(byte)) return false;
  NotifyMainForm(2, 7, byte);
  return true;
}

TEST_F(Dispatch, ASynchronousNotificationEndsThePass) {
  OpenGameWith(std::make_unique<PlayerMessageParts>(&NotifyingHandler));
  Feed(Block({{6, 1}, {0}, {0}, {6, 2}, {0}}));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(Unread(), 5u);  // only the first message
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(Unread(), 1u);  // two empty ones and the second notifying one
  Game::Session().Universe->ProcessUniverse();
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
}

// A handler that runs the update step again while its message is applied, as
// a report box's event loop does through the idle handlers.
uint32_t s_NestedBefore = 0;
uint32_t s_NestedAfter = 0;
int s_NestedDepth = 0;
bool ReenteringHandler(TByteReader& in) {
  uint8_t byte = 0;
  if (!in.U8(byte)) return false;
  if (s_NestedDepth++ == 0) {
    s_NestedBefore = Game::Session().Universe->Received().HeadView().Size;
    Game::Session().Universe->ProcessUniverse();
    s_NestedAfter = Game::Session().Universe->Received().HeadView().Size;
  }
  --s_NestedDepth;
  return true;
}

TEST_F(Dispatch, AStepStartedInsideAStepDoesNothing) {
  OpenGameWith(std::make_unique<PlayerMessageParts>(&ReenteringHandler));
  Feed(Block({{6, 1}, {0}, {6, 2}, {0}}));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(s_NestedAfter, s_NestedBefore);
  EXPECT_GT(s_NestedBefore, 0u);
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
}

TEST_F(Dispatch, AnEmptyMessageAndAModelTimerAreBothConsumed) {
  OpenGame();
  m_Game.Server.ServerParams.TickMs = 1000;
  Feed(Block({{0}, ModelTimerMessage(4321, 500, 30)}));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
  EXPECT_EQ(Server().ServerParams.ModelTime, 4321u);
  EXPECT_EQ(Server().ServerParams.TickMs, 500u);
  EXPECT_EQ(Game::Session().ServerTimerByte, 30);
  // The entry's hours per light year follow the tick: 500 ms x 0.001 x 2.0.
  EXPECT_FLOAT_EQ(entry->Info().HourInLY, 1.0f);
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(Dispatch, ABadMessageIsReportedOnceAndMarksTheEntryForRepair) {
  OpenGame();
  const uint32_t before = Server().ServerParams.ModelTime;
  Feed(Block({ModelTimerMessage(5000, 1000, 24, 171), {0}}));
  Feed({0});
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(Server().ServerParams.ModelTime, before);
  ASSERT_EQ(reports.All().size(), 1u);
  // The text, and under it the trace of the message that failed.
  EXPECT_EQ(reports.All()[0], "Common14\n[nSvr2ClnType::ModelTimer]");
  EXPECT_EQ(entry->NeedRepair, 1);
  // The rest of the block went with it; the next block waits for the next pass.
  EXPECT_EQ(Unread(), 1u);
  Game::Session().Universe->ProcessUniverse();
  // A second bad message, of another kind: no second report.
  Feed({42});
  Feed(Block({{5}, {1, 2, 3}}));  // an object message cut short
  Game::Session().Universe->ProcessUniverse();
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(reports.All().size(), 1u);
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
}

TEST_F(Dispatch, MessagesForMissingModelPartsFail) {
  OpenGame();
  const std::vector<std::vector<uint8_t>> messages = {{6, 0}, {7, 0}, {8, 0}, {2, 'X'}, {3, 0}, {10}};
  for (const auto& m : messages) {
    Feed(m);
    EXPECT_FALSE(Game::Session().Universe->DispatchServerMessage({})) << int(m[0]);
    Game::Session().Universe->Received().SkipBlock();
  }
}

// The standard parts, saying whether their players are there as the test
// sets, recording the players' messages they are handed.
class PlayersThereParts : public TStandardModelParts {
 public:
  PlayersThereParts() : TStandardModelParts(PlayerState()) {}
  bool PlayersExist() override { return playersThere; }
  bool SelfPlayerExists() override { return playersThere; }
  bool PlayerMessage(TByteReader& in, const TMessageContext&) override { return Take(stPlayer, in); }
  bool DesignMessage(TByteReader& in) override { return Take(stDesign, in); }
  bool TechnologyMessage(TByteReader& in, const TMessageContext&) override { return Take(stTechnology, in); }

  bool playersThere = true;
  std::vector<uint8_t> handed;

 private:
  bool Take(uint8_t type, TByteReader& in) {
    uint8_t byte = 0;
    handed.push_back(type);
    return in.U8(byte);
  }
};

// Whether the players can take a message is asked of the parts the session
// was handed, whatever players the installed game holds.
TEST_F(Dispatch, PlayersMessagesGoOnlyToPartsWhosePlayersAreThere) {
  auto owned = std::make_unique<PlayersThereParts>();
  PlayersThereParts& parts = *owned;
  OpenGameWith(std::move(owned));
  ASSERT_NE(PlayerState().Players, nullptr);
  ASSERT_NE(PlayerState().SelfPlayer, nullptr);
  for (const bool there : {false, true}) {
    SCOPED_TRACE(there ? "players there" : "no players");
    parts.playersThere = there;
    parts.handed.clear();
    for (const uint8_t type : {stPlayer, stDesign, stTechnology}) {
      Feed({type, 1});
      EXPECT_EQ(Game::Session().Universe->DispatchServerMessage({}), there) << int(type);
      if (!there) Game::Session().Universe->Received().SkipBlock();
    }
    EXPECT_EQ(parts.handed, there ? (std::vector<uint8_t>{stPlayer, stDesign, stTechnology}) : std::vector<uint8_t>{});
    EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
  }
}

TEST_F(Dispatch, ObjectMessagesReachTheirObjects) {
  OpenGame();
  Feed(Block({DebrisFullInfo(galaxy, 0, 7, 1200, 3400), DebrisFullInfo(galaxy, 2, 8, 9000, 100)}));
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(reports.All().empty()) << reports.All()[0];
  EXPECT_EQ(ObjectCount(), 2u);
  EXPECT_FALSE(Server().UniverseState & usDatabaseClean);
  TListObject* found = FindObject(TObjectKey::Make(5, 0, galaxy.SectorOf(1200, 3400), 7));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Position, (TPoint{1200, 3400}));
}

// A mail from the wire goes through the players model the session made to
// the up-calls the session was handed, whatever up-calls are installed
// meanwhile (the fixture's notice recorder, which drops mail).
class HandedUpcalls : public Dispatch {
 protected:
  TestSupport::UpcallsRecorder handed;
};

TEST_F(HandedUpcalls, AMailReachesTheUpcallsTheSessionWasHanded) {
  model.Upcalls = &handed;
  OpenGame();
  ASSERT_NE(Game::ModelUpcalls(), &handed);
  Feed(Block({TestSupport::Message().U8(stPlayer).U8(pmTextMail).U8(2).Text("Hello there").Take()}));
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(reports.All().empty()) << reports.All()[0];
  ASSERT_EQ(handed.mails.size(), 1u);
  EXPECT_EQ(handed.mails[0].Sender, 2);
  EXPECT_EQ(handed.mails[0].Receiver, PlayerState().SelfNumber);
  EXPECT_STREQ(handed.mails[0].Text, "Hello there");
}

TEST_F(Dispatch, TheRollOverBitsFollowTheModelTime) {
  OpenGame();
  struct Case {
    uint32_t units[6];
    uint32_t time;
    uint8_t mask;
  } cases[] = {
      {{1, 60, 3600, 86400, 2592000, 31104000}, 59, 0x03},
      {{1, 60, 3600, 86400, 2592000, 31104000}, 86399, 0x0F},
      {{1, 60, 3600, 86400, 2592000, 31104000}, 100, 0x01},
      {{2, 0, 6, 0, 0, 0}, 5, 0x05},  // units of 0 are skipped
  };
  for (const Case& c : cases) {
    std::copy(std::begin(c.units), std::end(c.units), m_Game.Server.ServerParams.TimeUnits);
    Feed(ModelTimerMessage(c.time, Server().ServerParams.TickMs));
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(Server().ServerParams.CalendarMask, c.mask) << c.time;
  }
  // Without a first unit the byte stays as it was.
  m_Game.Server.ServerParams.TimeUnits[0] = 0;
  m_Game.Server.ServerParams.CalendarMask = 0x77;
  Feed(ModelTimerMessage(1, Server().ServerParams.TickMs));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(Server().ServerParams.CalendarMask, 0x77);
}

TEST_F(Dispatch, AnEmptyCommandQueuesNothing) {
  OpenGame();
  ASSERT_TRUE(Server().UniverseState & usDatabaseClean);
  TNetOStream empty;
  Game::Session().Universe->QueueSendBlock(empty);
  EXPECT_TRUE(Server().UniverseState & usDatabaseClean);
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[10], 0u);
  TNetOStream command;
  const uint8_t bytes[] = {4, 1, 2};
  command.Write(bytes, 3);
  Game::Session().Universe->QueueSendBlock(command);
  EXPECT_FALSE(Server().UniverseState & usDatabaseClean);
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[10], 1u);
  EXPECT_EQ(command.Length(), 0u);
}

// A command's bytes go from the writer that built them to the network
// thread's hand as one buffer: moved and shared, never copied.
TEST_F(Dispatch, ACommandReachesTheSenderInTheBufferItWasBuiltIn) {
  OpenGame();
  TByteWriter out;
  out.U8(ccObject).U32(0x1237).U32(4001).U8(15);
  const uint8_t* built = out.Data();
  QueueCommand(out, SessionCommandSink());
  const TNetSendBlocks::TBlock block = Game::Session().Universe->Outgoing().Block();
  ASSERT_TRUE(block);
  EXPECT_EQ(block.Data(), built);
  EXPECT_EQ(*block.m_pBytes, (std::vector<uint8_t>{4, 0x37, 0x12, 0, 0, 0xA1, 0x0F, 0, 0, 15}));
}

TEST_F(Dispatch, CommandsMayBeSentOfflineOnlyWithTheSetting) {
  OpenGame();
  EXPECT_FALSE(TUniverse::CanSendCommands());  // no login session
  CommonSets = 4;
  EXPECT_TRUE(TUniverse::CanSendCommands());
  EXPECT_TRUE(Game::CanSendCommands());  // through the model's command sink
}

TEST_F(Dispatch, TheDailyRollAveragesTheCounters) {
  OpenGame();
  uint32_t* current = m_Game.Session.Universe->TrafficCounters();
  uint32_t* last = m_Game.Session.Universe->LastDayTraffic();
  uint32_t* average = Game::Session().Universe->AverageTraffic();
  for (int i = 0; i < 15; ++i) {
    current[i] = 30 + i;
    last[i] = 3000000000u;  // three large counters must not wrap
  }
  Game::Session().Universe->RollDailyStatistics();  // less than a day since the session began
  EXPECT_EQ(average[0], 0u);
  Game::Session().Universe->SetLastRoll(LocalTimeNow() - 86400);
  Game::Session().Universe->RollDailyStatistics();
  // First roll: average[6] was 0, so (last + last + current) / 3.
  EXPECT_EQ(average[0], static_cast<uint32_t>((6000000000ull + 30) / 3));
  EXPECT_EQ(last[14], 44u);
  EXPECT_EQ(current[5], 0u);
}

// The roll asked every second comes at the second a day has passed since the
// last one, neither before nor later, however often it was asked before.
TEST_F(Dispatch, TheDailyRollComesWhenTheDayIsFull) {
  OpenGame();
  const uint32_t last = LocalTimeNow() - 86400 + 2;
  Game::Session().Universe->SetLastRoll(last);
  Game::Session().Universe->RollDailyStatistics();
  if (LocalTimeNow() - last < 86400) {
    EXPECT_EQ(Game::Session().Universe->LastRoll(), last);
  }
  EXPECT_TRUE(PollUntil([&] {
    Game::Session().Universe->RollDailyStatistics();
    return Game::Session().Universe->LastRoll() != last;
  }));
  // Rolled as the clock reached the day (a few seconds' room for a loaded
  // machine), not at a later reading.
  EXPECT_GE(Game::Session().Universe->LastRoll() - last, 86400u);
  EXPECT_LE(Game::Session().Universe->LastRoll() - last, 86400u + 5);
}

TEST_F(Dispatch, TheViewRectangleSetsTheRequestAndItsDelay) {
  OpenGame();
  m_Game.Session.ViewRequestDelay = 0;
  const TRect a{100, 200, 3000, 4000};
  Game::Session().Universe->SetViewRect(a);
  EXPECT_EQ(Game::Session().ViewRequestDelay, 10);
  EXPECT_TRUE(Server().UniverseState & usViewRequest);
  EXPECT_EQ(Game::World().VisibleRect, a);
  m_Game.Session.ViewRequestDelay = 40;
  Game::Session().Universe->SetViewRect({0, 0, 10, 10});
  EXPECT_EQ(Game::Session().ViewRequestDelay, 28);
  m_Game.Server.UniverseState &= ~usViewRequest;
  Game::Session().Universe->SetViewRect({0, 0, 10, 10});  // the same rectangle
  EXPECT_FALSE(Server().UniverseState & usViewRequest);
  EXPECT_TRUE(Server().UniverseState & usRedrawMap);
}

TEST_F(Dispatch, TheLanguageIsSentOnlyWhenItChanged) {
  static const char* own = "RUS";
  struct OwnLanguage : TStandardModelParts {
    OwnLanguage() : TStandardModelParts(PlayerState()) {}
    const char* SelfLanguage() override { return own; }
  };
  OpenGameWith(std::make_unique<OwnLanguage>());
  ASSERT_NE(PlayerState().SelfPlayer, nullptr);
  Platform::TIniFile languages(root.root.Path() + "/TEXT/LANGUAGE.INI");
  languages.WriteString("Lang1", "Id", "rus");
  CurrentLanguage = 1;
  Game::Session().Universe->ApplyLanguageChange();
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[10], 0u);  // same, letter case aside
  own = "ENG";
  Game::Session().Universe->ApplyLanguageChange();
  ASSERT_EQ(Game::Session().Universe->TrafficCounters()[10], 1u);
  const TNetSendBlocks::TBlock block = Game::Session().Universe->Outgoing().Block();
  ASSERT_TRUE(block);
  EXPECT_EQ(*block.m_pBytes, (std::vector<uint8_t>{1, 6, 'r', 'u', 's', 0}));
  CurrentLanguage = 0;
}

// A message that takes its time, as a large one does: it is read on only once
// the login has been answered and the server's first new block is queued.
int s_SlowMessages = 0;
bool SlowHandler(TByteReader& in) {
  ++s_SlowMessages;
  PollUntil([] {
    return Game::Session().GServer->RequestState() == TCursor::rsDone &&
           !Game::Session().Universe->Received().IsEmpty();
  });
  uint8_t byte = 0;
  return in.U8(byte);
}

// Blocks left from before a stop wait in the stream when the player logs in.
// An answer that restarts the stream frees them on the network thread: none
// may be in this thread's hands then, and none is consumed from the new ones.
TEST_F(Dispatch, NoMessageIsReadWhileTheLoginMayRestartTheStream) {
  OpenGameWith(std::make_unique<PlayerMessageParts>(&SlowHandler));
  m_Game.Server.UniverseState |= usLoaded;
  m_Game.Server.ServerParams.ModelTime = 5000;
  s_SlowMessages = 0;
  ASSERT_TRUE(Game::Session().Universe->Connect());
  Feed(Block({{6, 1}, {6, 2}}));
  std::thread serverSide([this] {
    // Earlier than the saved game: the server sends everything again.
    if (server.Accept() && server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(1, 4000, 0)))
      server.SendBlock(Block({{0}, ModelTimerMessage(4100, 1000)}), 1);
  });
  const bool caughtUp = PollUntil([] {
    Game::Session().Universe->ProcessUniverse();
    return Server().ServerParams.ModelTime == 4100;
  });
  serverSide.join();
  ASSERT_TRUE(caughtUp);
  EXPECT_EQ(s_SlowMessages, 0);  // they went with the restart, unread
  EXPECT_TRUE(reports.All().empty()) << reports.All()[0];
  EXPECT_TRUE(Game::Session().Universe->Received().IsEmpty());
}

}  // namespace
}  // namespace SessionTest
