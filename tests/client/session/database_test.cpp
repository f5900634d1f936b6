// The local database: written, replaced safely, loaded back, and rejected.
#include <gtest/gtest.h>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/netostream.h"
#include "client/model/world/base/object.h"
#include "client/model/world/space/debris.h"
#include "client/session/gamefixture.h"
#include "client/session/localfiles.h"

namespace SessionTest {
namespace {

using TestSupport::Block;
using TestSupport::DebrisFullInfo;

class Database : public GameFixture {
 protected:
  // A game with debris, a queued command, bookmarks and counters, saved.
  void MakeGame() {
    OpenGame();
    Feed(Block({DebrisFullInfo(galaxy, 0, 7, 1200, 3400, 50), DebrisFullInfo(galaxy, 2, 8, 9000, 100, 60)}));
    Game::Session().Universe->ProcessUniverse();
    TNetOStream command;
    const uint8_t bytes[] = {4, 9, 9, 9};
    command.Write(bytes, sizeof bytes);
    Game::Session().Universe->QueueSendBlock(command);
    m_Game.Session.ViewBookmarks[2] = {5, {10, 20, 30, 40}};
    m_Game.PlayerState.AdvertImage = "img";
    m_Game.PlayerState.AdvertLink = "link";
    m_Game.PlayerState.AdvertRefresh = 300;
    m_Game.Session.Universe->TrafficCounters()[3] = 77;
    ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
  }
  TDebris* Debris(uint32_t id, int32_t x, int32_t y) {
    return static_cast<TDebris*>(FindObject(TObjectKey::Make(5, id == 7 ? 0 : 2, galaxy.SectorOf(x, y), id)));
  }
  void Reopen(bool connect = false) {
    delete Game::Session().Universe;
    m_Game.Session.ViewBookmarks[2] = {};
    m_Game.PlayerState.AdvertImage = "";
    new TUniverse(entry, connect, model);
  }
};

TEST_F(Database, WrittenThenLoadedGivesTheSameGame) {
  MakeGame();
  const std::vector<uint8_t> file = ReadFileBytes(File(kDatabaseFile));
  // Item 15 holds the offset of item 17, which the send-queue section ends at:
  // then the aging time, six bookmarks and the closing magic.
  const size_t end = file.size() - 4 - 120 - 4;
  size_t at = 0;
  for (size_t i = 0; i + 4 < file.size(); ++i)
    if (GetLE32(&file[i]) == end && file[i + 4] == TNetSendBlocks::kSectionMarker) at = i;
  ASSERT_NE(at, 0u);
  EXPECT_EQ(GetLE32(&file[at + 5]), 1u);  // one block in the section
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OVNA");
  EXPECT_EQ(std::string(file.end() - 4, file.end()), "OVNA");

  Reopen();
  ASSERT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
  EXPECT_EQ(Server().UniverseState, usLoaded | usDatabaseClean);
  EXPECT_EQ(ObjectCount(), 2u);
  TDebris* seven = Debris(7, 1200, 3400);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->Debris.Contents[1], 51);
  ASSERT_NE(Debris(8, 9000, 100), nullptr);
  EXPECT_EQ(Game::Session().ViewBookmarks[2].ZoomIndex, 5);
  EXPECT_EQ(Game::Session().ViewBookmarks[2].View, (TRect{10, 20, 30, 40}));
  EXPECT_STREQ(PlayerState().AdvertImage.c_str(), "img");
  EXPECT_STREQ(PlayerState().AdvertLink.c_str(), "link");
  EXPECT_EQ(PlayerState().AdvertRefresh, 300u);
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[3], 77u);
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[10], 1u);  // the queued command is back
  EXPECT_EQ(Game::World().PlanetNames.size(), galaxy.planetCount);
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(Database, AnEmptiedSendCacheDropsTheSavedQueue) {
  MakeGame();
  m_Game.Session.DiscardSavedQueue = true;
  Reopen();
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  EXPECT_EQ(Game::Session().Universe->TrafficCounters()[10], 0u);
  EXPECT_FALSE(Game::Session().DiscardSavedQueue);
}

TEST_F(Database, VersionsAreCheckedOnTheirFirstTwoParts) {
  MakeGame();
  delete Game::Session().Universe;
  const std::vector<uint8_t> saved = ReadFileBytes(File(kDatabaseFile));
  struct Case {
    uint16_t version;
    bool loads;
    const char* shown;
  } cases[] = {
      {0x4889, true, nullptr},
      {0x4989, true, nullptr},                                // C 3
      {0x7889, true, nullptr},                                // D 15
      {0x488A, false, "Common7 %s/ORVANE.DAT (2.01.01.09)"},  // A 2
      {0x4899, false, "Common7 %s/ORVANE.DAT (1.03.01.09)"},  // B 3
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = saved;
    PutLE16(&file[4], c.version);
    WriteFileBytes(File(kDatabaseFile), file);
    fs::remove(File(kDatabaseBackupFile));
    reports.Clear();
    entry->NeedRepair = 0;
    new TUniverse(entry, false, model);
    EXPECT_EQ((Server().UniverseState & usLoaded) != 0, c.loads) << c.version;
    EXPECT_EQ(fs::exists(File(kDatabaseFile)), c.loads) << c.version;
    if (c.shown != nullptr) {
      char text[512];
      std::snprintf(text, sizeof text, c.shown, folder.c_str());
      EXPECT_TRUE(reports.Has(text)) << (reports.All().empty() ? "" : reports.All()[0]);
      EXPECT_EQ(entry->NeedRepair, 1);
    }
    // Clean (just loaded or nothing loaded): closing writes no repair file.
    m_Game.Server.UniverseState |= usDatabaseClean;
    delete Game::Session().Universe;
    EXPECT_FALSE(fs::exists(File("REPAIR.DAT")));
  }
}

// A damaged database with a good backup beside it: the start loads the
// backup, and every file that would not load is kept under a name of its own.
// With a damaged backup too nothing loads, and the backup is still not lost
// when the game is built anew and saved.
TEST_F(Database, ARejectedDatabaseFallsBackToTheBackupAndIsKept) {
  MakeGame();
  m_Game.Session.Universe->TrafficCounters()[3] = 78;
  m_Game.Server.UniverseState &= ~usDatabaseClean;
  ASSERT_TRUE(Game::Session().Universe->SaveDatabase());  // the first copy becomes the backup
  delete Game::Session().Universe;
  const std::vector<uint8_t> backup = ReadFileBytes(File(kDatabaseBackupFile));
  std::vector<uint8_t> truncated = ReadFileBytes(File(kDatabaseFile));
  truncated.resize(truncated.size() - 50);
  const std::vector<uint8_t> garbage(truncated.size(), 0x5A);
  const std::string rejected = File(kDatabaseRejectedFile);

  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    bool connect;
  };
  const Case cases[] = {{"truncated", &truncated, true}, {"garbage", &garbage, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(File(kDatabaseFile), *c.bytes);
    reports.Clear();
    entry->NeedRepair = 0;
    new TUniverse(entry, c.connect, model);
    ASSERT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
    EXPECT_EQ(Game::Session().Universe->TrafficCounters()[3], 77u);  // what the backup holds
    EXPECT_EQ(ReadFileBytes(File(kDatabaseFile)), backup);
    EXPECT_EQ(ReadFileBytes(File(kDatabaseBackupFile)), backup);
    EXPECT_EQ(ReadFileBytes(rejected), *c.bytes);
    EXPECT_EQ(reports.All().size(), c.connect ? 0u : 1u);  // one report at most
    EXPECT_EQ(entry->NeedRepair, 1);
    delete Game::Session().Universe;
  }
  // The first rejected file moved on when the second came.
  EXPECT_EQ(ReadFileBytes(rejected + ".1"), truncated);

  // Both damaged: nothing loads; the backup stays, and a game built from the
  // star map and saved keeps it, since no current file takes its place.
  const std::vector<uint8_t> badBackup(backup.size(), 0x33);
  WriteFileBytes(File(kDatabaseBackupFile), badBackup);
  WriteFileBytes(File(kDatabaseFile), garbage);
  OpenGame();
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  EXPECT_EQ(ReadFileBytes(File(kDatabaseBackupFile)), badBackup);
  EXPECT_EQ(ReadFileBytes(rejected), garbage);
  EXPECT_EQ(ReadFileBytes(rejected + ".1"), garbage);
  EXPECT_EQ(ReadFileBytes(rejected + ".2"), truncated);
  EXPECT_TRUE(fs::exists(File(kDatabaseFile)));
}

TEST_F(Database, ACrashAtAnyStepOfTheSaveLeavesADatabaseThatLoads) {
  for (int point = dsNewWritten; point <= dsRenamed; ++point) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(SaveRaceFile(folder + "/PLAYER.INI", record));
    WriteStarMap();
    MakeGame();  // saved with two debris
    ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
    m_Game.Server.UniverseState &= ~usDatabaseClean;
    ASSERT_TRUE(Game::Session().Universe->SaveDatabase());  // a backup exists too
    Feed(DebrisFullInfo(galaxy, 2, 9, 5000, 5000));
    Game::Session().Universe->ProcessUniverse();
    m_Game.Session.Universe->DatabaseSaveStop = [point](int p) { return p == point; };
    Game::Session().Universe->SaveDatabase();
    Crash();
    new TUniverse(entry, false, model);
    ASSERT_TRUE(Server().UniverseState & usLoaded) << "stopped at " << point;
    const uint32_t count = ObjectCount();
    EXPECT_TRUE(count == 2 || count == 3) << count;
    if (point == dsRenamed) {
      EXPECT_EQ(count, 3u);
    }
    // What the database lacks is still in the received journal.
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(ObjectCount(), 3u) << "stopped at " << point;
    delete Game::Session().Universe;
  }
}

// A save that cannot create its file is reported once; each later save tries
// again without another report, and after one that works a new failure is
// reported again.
TEST_F(Database, AFailingSaveIsReportedOnceAndTriedAgain) {
  MakeGame();
  const std::string blocked = File(kDatabaseNewFile);
  const std::string shown = "Cannot write the file " + blocked + ": an error of the system";
  auto dirty = [this] { m_Game.Server.UniverseState &= static_cast<uint16_t>(~usDatabaseClean); };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fs::create_directory(blocked);  // the file cannot be created
    reports.Clear();
    dirty();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Game::Session().Universe->SaveDatabase());
    EXPECT_EQ(reports.All(), (std::vector<std::string>{shown}));
    EXPECT_FALSE(Server().UniverseState & usDatabaseClean);
    fs::remove(blocked);
    EXPECT_TRUE(Game::Session().Universe->SaveDatabase());
    EXPECT_TRUE(Server().UniverseState & usDatabaseClean);
    EXPECT_EQ(reports.All().size(), 1u);
  }
}

TEST_F(Database, ASaveWhileCleanWritesOnlyTheInterfaceSettings) {
  OpenGame();
  const auto before = fs::last_write_time(File(kDatabaseFile));
  fs::remove(File("INTERF.INI"));
  ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
  EXPECT_TRUE(fs::exists(File("INTERF.INI")));
  EXPECT_EQ(fs::last_write_time(File(kDatabaseFile)), before);
  EXPECT_FALSE(fs::exists(File(kDatabaseNewFile)));
}

TEST_F(Database, PlanetNamesPastTheEndOfTheFileAreEmpty) {
  WriteFileBytes(root.root.Path() + "/TEXT/PLANET.TXT", {'A', 'b', '\n', 'C', '\r', '\n', 'D', '\n'});
  galaxy.planetCount = 5;
  WriteStarMap();
  OpenGame();
  ASSERT_EQ(Game::World().PlanetNames.size(), 5u);
  EXPECT_STREQ(Game::World().PlanetNames[0].c_str(), "Ab");
  EXPECT_STREQ(Game::World().PlanetNames[1].c_str(), "C");
  EXPECT_STREQ(Game::World().PlanetNames[2].c_str(), "D");
  EXPECT_STREQ(Game::World().PlanetNames[4].c_str(), "");
}

// Line n names planet n however long a line is: an overlong name is cut,
// and the names after it stay with their planets.
TEST_F(Database, AnOverlongPlanetNameIsCutAndTheNextLineNamesTheNextPlanet) {
  const std::string text = "First\n" + std::string(600, 'L') + "\r\nThird\n" + std::string(1100, 'M') + "\nFifth\n";
  WriteFileBytes(root.root.Path() + "/TEXT/PLANET.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  galaxy.planetCount = 5;
  WriteStarMap();
  OpenGame();
  ASSERT_EQ(Game::World().PlanetNames.size(), 5u);
  EXPECT_STREQ(Game::World().PlanetNames[0].c_str(), "First");
  EXPECT_EQ(std::string(Game::World().PlanetNames[1].c_str()), std::string(511, 'L'));
  EXPECT_STREQ(Game::World().PlanetNames[2].c_str(), "Third");
  EXPECT_EQ(std::string(Game::World().PlanetNames[3].c_str()), std::string(511, 'M'));
  EXPECT_STREQ(Game::World().PlanetNames[4].c_str(), "Fifth");
}

TEST_F(Database, TheShippedPlanetNamesCoverALargeGalaxy) {
  const std::vector<uint8_t> file = ReadFileBytes(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/PLANET.TXT");
  size_t lines = 0;
  for (uint8_t c : file) {
    lines += c == '\n';
    EXPECT_LT(c, 128);
  }
  EXPECT_GE(lines, 10000u);
}

}  // namespace
}  // namespace SessionTest
