// A crash or a full disk while the game is saved loses and doubles nothing:
// the game session with its event and mail store, stopped at every step of a
// save (a kill at step N in a child process, or the Nth step failing as on a
// full disk), opens again at the last complete state or the one before and,
// once the received journal is handed over again, holds every server message
// applied once: the same objects, events and mail as a run without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/netistream.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/playerseams.h"
#include "client/session/gamefixture.h"
#include "platform/kernel/filewrite.h"
#include "support/filefaults.h"
#include "support/messages.h"
#include "support/tempdir.h"

namespace {

// The steps a default run kills at (ORVANE_CRASH_SWEEP=all: every one).
constexpr uint64_t kSweepSteps = 24;

using namespace SessionTest;
using TestSupport::Block;
using TestSupport::DebrisDelete;
using TestSupport::DebrisFullInfo;
using TestSupport::Message;

constexpr uint8_t kPlayerMessage = 6;

std::vector<uint8_t> MailFrom(uint8_t sender, const std::string& text) {
  return Message().U8(kPlayerMessage).U8(Game::pmTextMail).U8(sender).Text(text).Take();
}
std::vector<uint8_t> NewPlayer(uint8_t number) {
  return Message()
      .U8(kPlayerMessage)
      .U8(Game::pmNew)
      .U8(number)
      .U8(1)
      .U8(0)
      .Text("Race " + std::to_string(number))
      .Text("ENG")
      .U32(0)
      .Take();
}
std::vector<uint8_t> RegionFrom(uint8_t sender, int32_t at) {
  return Message()
      .U8(kPlayerMessage)
      .U8(Game::pmSendMapRegion)
      .U8(sender)
      .I32(at)
      .I32(at)
      .I32(at + 50)
      .I32(at + 50)
      .Take();
}

struct TGameCounts {
  uint32_t events = 0, mails = 0, objects = 0;
  bool operator==(const TGameCounts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TGameCounts& c) {
  return out << "{events " << c.events << ", mails " << c.mails << ", objects " << c.objects << "}";
}

class Durability : public GameFixture {
 protected:
  // The session keeps the event and mail store with its model, as in the program.
  TMailStoreUpcalls upcalls{Mail(), PlayerState()};
  TMailStoreParts mailParts{PlayerState(), upcalls};

  void SetUp() override {
    GameFixture::SetUp();
    model = {&mailParts, &upcalls};
    SetModelUpcalls(&upcalls);
    base = root.root.Path() + "/base";
  }
  void TearDown() override {
    GameFixture::TearDown();
    SetModelUpcalls(nullptr);
    Platform::ArmFileFault(0, Platform::TFileFault::None);
  }

  void Drain() {
    for (int i = 0; i < 1000 && !Session().Universe->Received().IsEmpty(); ++i) Session().Universe->ProcessUniverse();
    Session().Universe->ProcessUniverse();  // the pass that commits the store
  }
  TGameCounts Counts() {
    TGameCounts c;
    if (Mail().MailStore != nullptr) {
      c.events = Mail().MailStore->EventCount();
      c.mails = Mail().MailStore->UserMailCount();
    }
    if (Game::World().ObjectDatabase != nullptr) c.objects = ObjectCount();
    return c;
  }
  // Blocks as a login burst brings them: events and mail stamped with the
  // clock the database was saved at, and an object made and then removed (a
  // removal applied twice is a message the model refuses).
  std::vector<std::vector<uint8_t>> Burst(int first, int count) {
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = first; i < first + count; ++i) {
      const uint32_t id = 40 + static_cast<uint32_t>(i);
      const int32_t x = 1000 + 300 * i;
      if (i == 0) blocks.push_back(Block({NewPlayer(2), NewPlayer(3)}));
      blocks.push_back(Block(
          {MailFrom(2, "Letter " + std::to_string(i)), RegionFrom(2, x), DebrisFullInfo(galaxy, 2, id, x, 2000)}));
      if (i % 2 == 1) blocks.push_back(Block({DebrisDelete(galaxy, 2, id, x, 2000), RegionFrom(3, x + 7)}));
    }
    return blocks;
  }
  // The game as the save under test finds it: a saved database, blocks
  // handled since, and blocks received but not yet handled.
  void PlayUpToTheSave() {
    new TUniverse(entry, false, model);
    ASSERT_TRUE(Server().UniverseState & usLoaded);
    for (const auto& b : Burst(0, 4)) Feed(b);
    Drain();
    for (const auto& b : Burst(4, 5)) Feed(b);
  }
  void KeepBase() {
    fs::remove_all(base);
    fs::copy(folder, base, fs::copy_options::recursive);
  }
  void RestoreBase() {
    fs::remove_all(folder);
    fs::copy(base, folder, fs::copy_options::recursive);
  }
  // Opens the game as the next start does and hands the journal over.
  TGameCounts OpenAndReplay() {
    reports.Clear();
    entry->NeedRepair = 0;
    new TUniverse(entry, false, model);
    if (!(Server().UniverseState & usLoaded)) {
      ADD_FAILURE() << "the game did not open";
      return {};
    }
    Drain();
    return Counts();
  }
  // A save sweep's start: the base kept, what a save without a fault comes
  // to, and how many file steps that save takes.
  void PrepareSaveSweep(TGameCounts& expected, uint64_t& steps) {
    OpenGame();
    ASSERT_TRUE(Session().Universe->SaveDatabase());
    Crash();
    KeepBase();
    PlayUpToTheSave();
    Drain();
    expected = Counts();
    Crash();
    RestoreBase();
    PlayUpToTheSave();
    steps = TestSupport::StepsOf([&] { ASSERT_TRUE(Session().Universe->SaveDatabase()); });
    Crash();
  }

  std::string base;
};

// Case: every start after a crash handed the whole journal over again and the
// store, filtering by time only, added every event and mail stamped at or
// before the save once more.
TEST_F(Durability, StartsAfterCrashesAddNoEventOrMailTwice) {
  OpenGame();
  ASSERT_TRUE(Session().Universe->SaveDatabase());
  for (const auto& b : Burst(0, 6)) Feed(b);
  Drain();
  const TGameCounts played = Counts();
  ASSERT_GT(played.events, 0u);
  ASSERT_GT(played.mails, 0u);
  for (int start = 1; start <= 3; ++start) {
    Crash();
    EXPECT_EQ(OpenAndReplay(), played) << "start " << start;
    EXPECT_TRUE(reports.All().empty()) << reports.All()[0];
  }
  // New messages after the replay are kept as ever.
  for (const auto& b : Burst(6, 1)) Feed(b);
  Drain();
  EXPECT_EQ(Counts().mails, played.mails + 1);
  Crash();
  EXPECT_EQ(OpenAndReplay().mails, played.mails + 1);
}

// Cases: a start whose CACHE.POS was lost, damaged or brought from another
// game numbered the replayed blocks in a lineage of its own, and the store,
// which names what it holds by the journal's numbers, filed their mail and
// events once more.
TEST_F(Durability, ALostOrForeignJournalPositionDoublesNothing) {
  const std::string pos = File(Game::kJournalPosFile);
  // A valid CACHE.POS of another journal: its own lineage, a serial of its own.
  const std::string foreign = [] {
    TestSupport::TempDir other;
    Game::TNetIStream stream;
    stream.Init(other.File("CACHE.IN").c_str());
    for (int i = 0; i < 3; ++i) stream.AddBlock(new Game::TDataBlock(new uint8_t[1]{7}, 1), 1);
    stream.Skip(1);
    stream.Skip(1);
    stream.Save();
    return TestSupport::ReadFileBytes(other.File(Game::kJournalPosFile));
  }();
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"missing", [&] { fs::remove(pos); }},
      {"cut short", [&] { fs::resize_file(pos, 10); }},
      {"a byte changed",
       [&] {
         std::string bytes = TestSupport::ReadFileBytes(pos);
         bytes[13] ^= 1;
         TestSupport::WriteFileBytes(pos, bytes);
       }},
      {"from another game", [&] { TestSupport::WriteFileBytes(pos, foreign); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(SaveRaceFile(folder + "/PLAYER.INI", record));
    WriteStarMap();
    OpenGame();
    ASSERT_TRUE(Session().Universe->SaveDatabase());
    for (const auto& b : Burst(0, 4)) Feed(b);
    Drain();
    const TGameCounts played = Counts();
    ASSERT_GT(played.events, 0u);
    ASSERT_GT(played.mails, 0u);
    // Twice: the start after the first one goes by what that one wrote.
    for (int start = 1; start <= 2; ++start) {
      Crash();
      if (start == 1) c.damage();
      EXPECT_EQ(OpenAndReplay(), played) << "start " << start;
      for (const std::string& report : reports.All()) ADD_FAILURE() << report;
    }
    Crash();
  }
}

// Cases: a kill between the database's rename and the journal's rewrite
// replayed old blocks onto the new database (a refused message, "bad server
// message" and a repair at every start); a kill inside the journal's
// in-place rewrite lost the blocks not yet handled.
TEST_F(Durability, AKillAtAnyStepOfASaveLosesAndDoublesNothing) {
  TGameCounts expected;
  uint64_t steps = 0;
  ASSERT_NO_FATAL_FAILURE(PrepareSaveSweep(expected, steps));
  ASSERT_GT(expected.events, 0u);
  ASSERT_GT(steps, 10u);

  int killed = 0;
  for (uint64_t n : TestSupport::SweepSteps(steps, kSweepSteps)) {
    SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
    RestoreBase();
    killed += TestSupport::EndsAtStep(
        n, [&] { Session().Universe->SaveDatabase(); }, [&] { PlayUpToTheSave(); });
    EXPECT_EQ(OpenAndReplay(), expected);
    for (const std::string& report : reports.All()) ADD_FAILURE() << report;
    EXPECT_EQ(entry->NeedRepair, 0);
    Crash();
  }
  EXPECT_EQ(killed, static_cast<int>(TestSupport::SweepSteps(steps, kSweepSteps).size()));
  std::printf("[ figures ] save: %d kills at every step, 0 doubled, 0 lost\n", killed);
}

// A full disk at any step of a save: told once, with the file and the reason;
// the save goes through when tried again, and nothing is lost or doubled.
TEST_F(Durability, AFullDiskAtAnyStepOfASaveIsToldOnceAndTriedAgain) {
  TGameCounts expected;
  uint64_t steps = 0;
  ASSERT_NO_FATAL_FAILURE(PrepareSaveSweep(expected, steps));

  for (uint64_t n : TestSupport::SweepSteps(steps, kSweepSteps)) {
    SCOPED_TRACE("full disk at step " + std::to_string(n) + " of " + std::to_string(steps));
    RestoreBase();
    PlayUpToTheSave();
    reports.Clear();
    bool saved = false;
    {
      TestSupport::FailingStep full(n);
      saved = Session().Universe->SaveDatabase();
    }
    if (!saved) {
      // Told once however often it fails.
      ASSERT_EQ(reports.All().size(), 1u);
      EXPECT_NE(reports.All()[0].find(folder), std::string::npos) << reports.All()[0];
      // Failing again at the same step tells nothing new.
      bool again = false;
      {
        TestSupport::FailingStep full(n);
        again = Session().Universe->SaveDatabase();
      }
      EXPECT_EQ(reports.All().size(), 1u);
      if (!again) {
        EXPECT_TRUE(Session().Universe->SaveDatabase());
      }
    }
    Crash();
    EXPECT_EQ(OpenAndReplay(), expected);
    EXPECT_EQ(entry->NeedRepair, 0);
    Crash();
  }
}

}  // namespace
