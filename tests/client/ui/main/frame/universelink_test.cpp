// The link between the session and the windows: the main window's game-link
// pointer follows the session's life, the fields both sides keep are carried
// across, and the wait cursor gives back the cursor it found.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/netistream.h"
#include "client/session/fixture.h"
#include "client/ui/main/frame/universelink.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "platform/ui/cursors.h"
#include "support/qtapp.h"

namespace Game {
namespace {

class SessionLink : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    entry = new TIServer("Linked");
    TServerInfo info;
    info.Generation = 0x2A;
    info.MaxPlayers = 4;
    entry->SetInfo(info);
    const std::string folder = root.Data() + "/2A";
    std::filesystem::create_directories(folder);
    entry->GamePath = folder.c_str();
    list.Add(entry);
    RaceRecord record;
    std::strcpy(record.RaceName, "Linked");
    ASSERT_TRUE(SaveRaceFile(folder + "/PLAYER.INI", record));
    InstallSessionLink(&slot, nullptr);
  }
  void TearDown() override {
    delete Universe;
    InstallSessionLink(nullptr, nullptr);
  }

  SessionTest::RootFolder root;
  TServers list;
  TIServer* entry = nullptr;
  TGameLink* slot = nullptr;
};

TEST_F(SessionLink, TheMainWindowsLinkFollowsTheSession) {
  EXPECT_EQ(slot, nullptr);
  new TUniverse(entry, true);
  ASSERT_EQ(slot, &UniverseLink());
  // The main window's view goes to the session, which starts its request delay.
  slot->SetViewRect({1, 2, 3, 4});
  EXPECT_EQ(ViewRequestDelay, 10);
  EXPECT_EQ(slot->ViewRect(), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(slot->ServerName(), "Linked");
  EXPECT_FALSE(slot->Login().Exists);
  slot->Destroy();
  EXPECT_EQ(Universe, nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(UniverseState, 0);
}

// The map's redraws while received messages are still queued: one, then none
// for a while, each held back one owed to the idle loop; with the queue worked
// off the map is drawn again at once.
TEST_F(SessionLink, ABurstOfMessagesDrawsTheMapSeldomAndOnceAtItsEnd) {
  struct Counting : TSessionHost {
    void DrawStarMap() override { ++draws; }
    int draws = 0;
  } counting;
  InstallSessionLink(&slot, &counting);
  new TUniverse(entry, true);
  ASSERT_TRUE(Universe->Received().Init((root.Data() + "/2A/CACHE.IN").c_str()));
  auto* bytes = new uint8_t[4]{1, 2, 3, 4};
  Universe->Received().AddBlock(new TNetIStream::TBlock(bytes, 4), 1);
  ASSERT_FALSE(Universe->Received().IsEmpty());

  TakeDeferredMapDraw();
  SessionHost().DrawStarMap();
  const int first = counting.draws;
  for (int i = 0; i < 5; ++i) SessionHost().DrawStarMap();
  EXPECT_EQ(counting.draws, first);
  EXPECT_TRUE(TakeDeferredMapDraw());
  EXPECT_FALSE(TakeDeferredMapDraw());

  Universe->Received().SkipBlock();
  ASSERT_TRUE(Universe->Received().IsEmpty());
  SessionHost().DrawStarMap();
  EXPECT_EQ(counting.draws, first + 1);
  EXPECT_FALSE(TakeDeferredMapDraw());
  // The counting host goes with this test: the session must not reach it later.
  delete Universe;
  InstallSessionLink(&slot, nullptr);
}

TEST_F(SessionLink, WaitCursorsNestAndGiveTheCursorBack) {
  Platform::SetScreenCursor(Platform::crCross);
  {
    TSessionWaitCursor outer;
    EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    {
      TSessionWaitCursor inner;
      EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    }
    EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
  }
  EXPECT_EQ(Platform::ScreenCursor(), Platform::crCross);
  Platform::SetScreenCursor(Platform::crDefault);
}

}  // namespace
}  // namespace Game
