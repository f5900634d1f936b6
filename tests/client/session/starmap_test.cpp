// The star-map file: stored from a NewStarMap message, built into a new game,
// rejected when it cannot be.
#include <gtest/gtest.h>

#include "client/session/gamefixture.h"

namespace SessionTest {
namespace {

using TestSupport::NewStarMapMessage;

class StarMap : public GameFixture {
 protected:
  // A session for the entry with no star-map file and no database yet.
  void OpenEmpty() {
    fs::remove(StarMapPath());
    new TUniverse(entry, true);
    ASSERT_FALSE(UniverseState & usLoaded);
    Universe->Received().Init(File(kReceiveCacheFile).c_str());
  }
};

TEST_F(StarMap, ANewStarMapBuildsTheGameAndKeepsTheClientsClock) {
  OpenEmpty();
  ServerParams.ModelTime = 5000;
  ServerParams.TickMs = 700;
  ServerParams.ParamWord = 9;
  SyncTargetTime = 6000;
  galaxy.modelTime = 1234;
  galaxy.tickMs = 1000;
  Feed(NewStarMapMessage(galaxy.StarMapFile()));
  Feed({0});
  Universe->ProcessUniverse();
  ASSERT_TRUE(reports.All().empty()) << reports.All()[0];
  EXPECT_EQ(UniverseState & (usLoaded | usDatabaseClean), usLoaded | usDatabaseClean);
  EXPECT_EQ(Unread(), 1u);  // the map ends the pass
  EXPECT_EQ(ServerParams.ModelTime, 5000u);
  EXPECT_EQ(ServerParams.TickMs, 700u);
  EXPECT_EQ(ServerParams.ParamWord, 9u);
  EXPECT_EQ(SyncTargetTime, 6000u);
  EXPECT_EQ(Universe->Registration.StarMapId, galaxy.generation);
  EXPECT_EQ(ReadFileBytes(StarMapPath()), galaxy.StarMapFile());
  EXPECT_TRUE(fs::exists(File(kDatabaseFile)));
  EXPECT_EQ(ObjectDatabase->SectorTotal(), galaxy.sectorCount);
  ASSERT_NE(SelfPlayer, nullptr);
  EXPECT_EQ(SelfPlayer->Number, 1);
}

TEST_F(StarMap, AnEmptyMapIsDeletedAndFailsTheMessage) {
  OpenEmpty();
  Feed(NewStarMapMessage({}));
  Universe->ProcessUniverse();
  EXPECT_FALSE(fs::exists(StarMapPath()));
  EXPECT_FALSE(UniverseState & usLoaded);
  ASSERT_FALSE(reports.All().empty());
  EXPECT_EQ(reports.All().back(), "Common14");  // the trace goes to the log only
}

TEST_F(StarMap, AMapCutShortIsDeleted) {
  OpenEmpty();
  std::vector<uint8_t> message = NewStarMapMessage(galaxy.StarMapFile());
  message.resize(message.size() - 10);  // the length promises more than the block holds
  Feed(message);
  Universe->ProcessUniverse();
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
    new TUniverse(entry, true);
    Universe->Registration.StarMapId = galaxy.generation;
    EXPECT_FALSE(Universe->LoadStarMap(false)) << c.name;
    EXPECT_FALSE(UniverseState & usLoaded) << c.name;
    EXPECT_FALSE(fs::exists(StarMapPath())) << c.name;
    char text[512];
    std::snprintf(text, sizeof text, c.shown, StarMapPath().c_str());
    EXPECT_TRUE(reports.Has(text)) << c.name << ": " << (reports.All().empty() ? "" : reports.All()[0]);
    delete Universe;
    ResetServerParams();
  }
}

TEST_F(StarMap, AStarMapOfAnotherGameIsDeletedWhenTheSessionOpens) {
  galaxy.generation = 0x20;
  WriteStarMap();
  new TUniverse(entry, true);
  EXPECT_EQ(Universe->Registration.StarMapId, 0u);
  EXPECT_FALSE(fs::exists(StarMapPath()));
}

}  // namespace
}  // namespace SessionTest
