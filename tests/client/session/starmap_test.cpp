// The star-map file: stored from a NewStarMap message, built into a new game,
// rejected when it cannot be.
#include <gtest/gtest.h>

#include <cstdio>

#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/object.h"
#include "client/session/gamefixture.h"
#include "client/session/starmap.h"
#include "support/filefaults.h"

namespace SessionTest {
namespace {

// The steps a default run kills at (ORVANE_CRASH_SWEEP=all: every one).
constexpr uint64_t kSweepSteps = 24;

using TestSupport::NewStarMapMessage;

class StarMap : public GameFixture {
 protected:
  // A session for the entry with no star-map file and no database yet.
  void OpenEmpty() {
    fs::remove(StarMapPath());
    new TUniverse(entry, true, model);
    ASSERT_FALSE(Server().UniverseState & usLoaded);
    Game::Session().Universe->Received().Init(File(kReceiveCacheFile).c_str());
  }
};

TEST_F(StarMap, ANewStarMapBuildsTheGameAndKeepsTheClientsClock) {
  OpenEmpty();
  m_Game.Server.ServerParams.ModelTime = 5000;
  m_Game.Server.ServerParams.TickMs = 700;
  m_Game.Server.ServerParams.ParamWord = 9;
  m_Game.Server.SyncTargetTime = 6000;
  galaxy.modelTime = 1234;
  galaxy.tickMs = 1000;
  Feed(NewStarMapMessage(galaxy.StarMapFile()));
  Feed({0});
  Game::Session().Universe->ProcessUniverse();
  ASSERT_TRUE(reports.All().empty()) << reports.All()[0];
  EXPECT_EQ(Server().UniverseState & (usLoaded | usDatabaseClean), usLoaded | usDatabaseClean);
  EXPECT_EQ(Unread(), 1u);  // the map ends the pass
  EXPECT_EQ(Server().ServerParams.ModelTime, 5000u);
  EXPECT_EQ(Server().ServerParams.TickMs, 700u);
  EXPECT_EQ(Server().ServerParams.ParamWord, 9u);
  EXPECT_EQ(Server().SyncTargetTime, 6000u);
  EXPECT_EQ(Game::Session().Universe->Registration.StarMapId, galaxy.generation);
  EXPECT_EQ(ReadFileBytes(StarMapPath()), galaxy.StarMapFile());
  EXPECT_TRUE(fs::exists(File(kDatabaseFile)));
  EXPECT_EQ(Game::World().ObjectDatabase->SectorTotal(), galaxy.sectorCount);
  ASSERT_NE(PlayerState().SelfPlayer, nullptr);
  EXPECT_EQ(PlayerState().SelfPlayer->Number, 1);
}

TEST_F(StarMap, AnEmptyMapIsDeletedAndFailsTheMessage) {
  OpenEmpty();
  Feed(NewStarMapMessage({}));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_FALSE(fs::exists(StarMapPath()));
  EXPECT_FALSE(Server().UniverseState & usLoaded);
  ASSERT_FALSE(reports.All().empty());
  EXPECT_EQ(reports.All().back(), "Common14\n[nSvr2ClnType::NewStarMap]");
}

TEST_F(StarMap, AMapCutShortIsDeleted) {
  OpenEmpty();
  std::vector<uint8_t> message = NewStarMapMessage(galaxy.StarMapFile());
  message.resize(message.size() - 10);  // the length promises more than the block holds
  Feed(message);
  Game::Session().Universe->ProcessUniverse();
  EXPECT_FALSE(fs::exists(StarMapPath()));
  EXPECT_TRUE(reports.Has("Common8 " + StarMapPath()));
}

TEST_F(StarMap, UnusableParametersAndOtherVersionsAreRefused) {
  struct Case {
    const char* name;
    void (*change)(TestSupport::Galaxy&);
    const char* shown;
  } cases[] = {
      {"sectors", [](TestSupport::Galaxy& g) { g.sectorCount = 0; }, "Common8 %s"},
      {"size", [](TestSupport::Galaxy& g) { g.universeSize = 0; }, "Common8 %s"},
      {"units", [](TestSupport::Galaxy& g) { g.unitsPerYear = 0; }, "Common8 %s"},
      {"time unit", [](TestSupport::Galaxy& g) { g.timeUnits[3] = 0; }, "Common8 %s"},
      {"huge grid", [](TestSupport::Galaxy& g) { g.sectorCount = 4000000000u; }, "Common8 %s"},
      // Found by fuzzing: a grid an object key can still name, but of
      // gigabytes before anything is read.
      {"257 x 257 grid", [](TestSupport::Galaxy& g) { g.sectorCount = 257 * 257; }, "Common8 %s"},
      {"version A", [](TestSupport::Galaxy& g) { g.version = 0x488A; }, "Common7 %s (2.01.01.09)"},
  };
  for (const Case& c : cases) {
    TestSupport::Galaxy g;
    c.change(g);
    WriteFileBytes(StarMapPath(), g.StarMapFile());
    reports.Clear();
    new TUniverse(entry, true, model);
    m_Game.Session.Universe->Registration.StarMapId = galaxy.generation;
    EXPECT_FALSE(Game::Session().Universe->LoadStarMap(false)) << c.name;
    EXPECT_FALSE(Server().UniverseState & usLoaded) << c.name;
    EXPECT_FALSE(fs::exists(StarMapPath())) << c.name;
    char text[512];
    std::snprintf(text, sizeof text, c.shown, StarMapPath().c_str());
    EXPECT_TRUE(reports.Has(text)) << c.name << ": " << (reports.All().empty() ? "" : reports.All()[0]);
    delete Game::Session().Universe;
    ResetServerParams();
  }
}

TEST_F(StarMap, AStarMapOfAnotherGameIsDeletedWhenTheSessionOpens) {
  galaxy.generation = 0x20;
  WriteStarMap();
  new TUniverse(entry, true, model);
  EXPECT_EQ(Game::Session().Universe->Registration.StarMapId, 0u);
  EXPECT_FALSE(fs::exists(StarMapPath()));
}

// Case: one damaged star-map message cost the saved map (written over in
// place, then deleted when it did not build), and the next start could not
// read the map. The new map is now built from a file beside the old one; one
// that does not build is set aside, and the map, the database and the game
// stay as they were.
TEST_F(StarMap, ADamagedNewMapCostsNeitherTheSavedMapNorTheGame) {
  OpenGame();
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
  const std::vector<uint8_t> map = ReadFileBytes(StarMapPath());
  const std::vector<uint8_t> database = ReadFileBytes(File(kDatabaseFile));
  std::vector<uint8_t> damaged = galaxy.StarMapFile();
  for (size_t i = damaged.size() / 2; i < damaged.size(); ++i) damaged[i] = 0xEE;
  Feed(NewStarMapMessage(damaged));
  reports.Clear();
  Game::Session().Universe->ProcessUniverse();
  // The game in play stays open, with one word on the map set aside, and
  // takes the messages after it.
  EXPECT_TRUE(Server().UniverseState & usLoaded);
  ASSERT_NE(Game::World().ObjectDatabase, nullptr);
  EXPECT_EQ(reports.All().size(), 1u) << testing::PrintToString(reports.All());
  const uint32_t objects = ObjectCount();
  Feed(TestSupport::DebrisFullInfo(galaxy, 2, 77, 1500, 1500));
  Game::Session().Universe->ProcessUniverse();
  EXPECT_EQ(ObjectCount(), objects + 1);
  EXPECT_EQ(ReadFileBytes(StarMapPath()), map);
  EXPECT_EQ(ReadFileBytes(StarMapPath() + kStarMapNewSuffix + kStarMapRejectedSuffix), damaged);
  EXPECT_EQ(ReadFileBytes(File(kDatabaseFile)), database);
  Crash();
  reports.Clear();
  new TUniverse(entry, false, model);
  EXPECT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
  EXPECT_TRUE(reports.All().empty()) << reports.All()[0];
}

// Found by fuzzing: a new map whose parameters read in part, or read whole
// but unusable, left them in place of the game's. The game in play went on
// with another grid than its objects were laid out by (and would have saved
// it). They are now put back, and every object stays in its own sector.
TEST_F(StarMap, ANewMapWithAnUnusableHeadLeavesTheGamesParameters) {
  struct Case {
    const char* name;
    void (*change)(TestSupport::Galaxy&);
    size_t cut;  // bytes of the file kept; 0: the whole file
  } cases[] = {
      {"grid too large", [](TestSupport::Galaxy& g) { g.sectorCount = 257 * 257; }, 0},
      {"cut after the universe size", [](TestSupport::Galaxy& g) { g.universeSize = 7; }, 100},
  };
  galaxy.planets = {{100, 100, 1}, {2600, 100, 2}, {9999, 9999, 3}};
  galaxy.planetCount = 3;
  WriteStarMap();
  OpenGame();
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  const uint32_t size = Server().ServerParams.UniverseSize, sectors = Server().ServerParams.SectorCount;
  const int32_t units = Server().UniverseUnits, perSide = Server().SectorsPerSide, sectorSize = Server().SectorSize;
  for (const Case& c : cases) {
    TestSupport::Galaxy g = galaxy;
    c.change(g);
    std::vector<uint8_t> file = g.StarMapFile();
    if (c.cut != 0) file.resize(c.cut);
    Feed(NewStarMapMessage(file));
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(Server().ServerParams.UniverseSize, size) << c.name;
    EXPECT_EQ(Server().ServerParams.SectorCount, sectors) << c.name;
    EXPECT_EQ(Server().UniverseUnits, units) << c.name;
    EXPECT_EQ(Server().SectorsPerSide, perSide) << c.name;
    EXPECT_EQ(Server().SectorSize, sectorSize) << c.name;
    ASSERT_NE(Game::World().ObjectDatabase, nullptr) << c.name;
    uint32_t objects = 0;
    for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i) {
      TSector& s = Game::World().ObjectDatabase->Sector(i);
      for (TListObject* o = s.Head(lsY); o != nullptr; o = o->NextY(), ++objects)
        EXPECT_EQ(Game::World().ObjectDatabase->HoldingSector(o->Position.x, o->Position.y), &s) << c.name;
    }
    EXPECT_EQ(objects, 3u) << c.name;
  }
}

// A kill at any step of taking in a new star map: the next start opens the
// game, from the old map and database or from the new ones.
TEST_F(StarMap, AKillAtAnyStepOfANewMapLeavesAGameThatOpens) {
  OpenGame();
  ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
  Crash();
  const std::string base = root.root.Path() + "/base";
  fs::copy(root.Data(), base, fs::copy_options::recursive);
  auto restore = [&] {
    fs::remove_all(root.Data());
    fs::copy(base, root.Data(), fs::copy_options::recursive);
  };
  TestSupport::Galaxy next = galaxy;
  next.planetCount = galaxy.planetCount + 3;
  const std::vector<uint8_t> message = NewStarMapMessage(next.StarMapFile());
  new TUniverse(entry, false, model);
  const uint64_t steps = TestSupport::StepsOf([&] {
    Feed(message);
    Game::Session().Universe->ProcessUniverse();
  });
  ASSERT_TRUE(Server().UniverseState & usLoaded);
  Crash();
  ASSERT_GT(steps, 5u);
  for (uint64_t n : TestSupport::SweepSteps(steps, kSweepSteps)) {
    SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
    restore();
    EXPECT_TRUE(TestSupport::EndsAtStep(
        n,
        [&] {
          Feed(message);
          Game::Session().Universe->ProcessUniverse();
        },
        [&] { new TUniverse(entry, false, model); }));
    reports.Clear();
    new TUniverse(entry, false, model);
    EXPECT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
    const std::vector<uint8_t> found = ReadFileBytes(StarMapPath());
    EXPECT_TRUE(found == galaxy.StarMapFile() || found == next.StarMapFile());
    Crash();
  }
  std::printf("[ figures ] star map: %zu kills over %llu steps\n", TestSupport::SweepSteps(steps, kSweepSteps).size(),
              static_cast<unsigned long long>(steps));
}

// A save that failed (a full disk) while a new map was built closed the
// model: every later server message was refused while the box said that
// nothing was lost. The model now stays, unsaved; the failure is told once,
// and the save is owed until one succeeds.
TEST_F(StarMap, ASaveThatFailsWhileANewMapIsBuiltKeepsTheModelAndIsTriedAgain) {
  OpenGame();
  ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
  TestSupport::Galaxy next = galaxy;
  next.planetCount = galaxy.planetCount + 3;
  const std::vector<uint8_t> message = NewStarMapMessage(next.StarMapFile());
  const uint64_t steps = TestSupport::StepsOf([&] {
    Feed(message);
    Game::Session().Universe->ProcessUniverse();
  });
  const uint32_t built = ObjectCount();
  int saveFailures = 0;
  for (uint64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE("step " + std::to_string(n) + " of " + std::to_string(steps) + " fails");
    Crash();
    new TUniverse(entry, false, model);
    ASSERT_TRUE(Server().UniverseState & usLoaded);
    reports.Clear();
    Platform::ArmFileFault(n, Platform::TFileFault::Fail);
    Feed(message);
    Game::Session().Universe->ProcessUniverse();
    Platform::ArmFileFault(0, Platform::TFileFault::None);
    // Built from the new map: the model is there whatever the save did.
    if (ReadFileBytes(StarMapPath()) != next.StarMapFile()) continue;
    ASSERT_TRUE(Server().UniverseState & usLoaded);
    ASSERT_NE(Game::World().ObjectDatabase, nullptr);
    EXPECT_EQ(ObjectCount(), built);
    if (Server().UniverseState & usDatabaseClean) continue;
    ++saveFailures;
    int told = 0;
    for (const std::string& text : reports.All()) told += text.find("Cannot write") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
    // Tried again, the save keeps the new game.
    ASSERT_TRUE(Game::Session().Universe->SaveDatabase());
    EXPECT_FALSE(Game::Session().Universe->SaveOwed());
    Crash();
    reports.Clear();
    new TUniverse(entry, false, model);
    ASSERT_TRUE(Server().UniverseState & usLoaded);
    EXPECT_EQ(ObjectCount(), built);
    EXPECT_EQ(Game::Session().Universe->Registration.StarMapId, galaxy.generation);
    EXPECT_TRUE(reports.All().empty()) << reports.All()[0];
  }
  EXPECT_GT(saveFailures, 0);
}

// A session whose received journal has no place yet (a load cut short by a
// box, a session deleted before its login) wrote its journal's files into
// whatever folder the process ran in. Such a save now writes nothing.
TEST_F(StarMap, ASaveRefusesAJournalWithoutAPlace) {
  WriteStarMap();
  new TUniverse(entry, true, model);
  ASSERT_FALSE(Server().UniverseState & usLoaded);
  ASSERT_TRUE(Game::Session().Universe->Received().Path().IsBlank());
  const fs::path here = fs::current_path();
  const char* const names[] = {".NEW", "CACHE.POS", "CACHE.POS.NEW", "ORVANE.NEW"};
  for (const char* name : names) fs::remove(here / name);
  ASSERT_TRUE(Game::Session().Universe->LoadStarMap(false));
  EXPECT_TRUE(Server().UniverseState & usLoaded);
  EXPECT_FALSE(Game::Session().Universe->SaveDatabase());
  for (const char* name : names) {
    EXPECT_FALSE(fs::exists(here / name)) << name;
    fs::remove(here / name);
  }
}

}  // namespace
}  // namespace SessionTest
