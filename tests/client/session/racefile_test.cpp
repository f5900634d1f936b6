// Race files on disk: where a missing one is read from, the report of a file
// that cannot be read or written, the protected password, the title and
// folder the race wizard shows, and what each load and save tells it.
#include "client/session/racefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/session/fixture.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

namespace {

using Game::RaceRecord;
using SessionTest::RootFolder;
using TestSupport::CapturedReports;

// Collects what the loads and saves tell the keeper of the race-file state.
struct Told : Game::TRaceFileListener {
  Told() {
    Loaded().clear();
    Saved().clear();
    Game::SetRaceFileListener(this);
  }
  ~Told() override { Game::SetRaceFileListener(nullptr); }
  Told(const Told&) = delete;
  Told& operator=(const Told&) = delete;
  void RaceFileLoaded(const std::string& name) override { Loaded().push_back(name); }
  void RaceFileSaved(const std::string& path) override { Saved().push_back(path); }
  static std::vector<std::string>& Loaded() {
    static std::vector<std::string> names;
    return names;
  }
  static std::vector<std::string>& Saved() {
    static std::vector<std::string> names;
    return names;
  }
};

class RaceFile : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    Game::lblCommonF[3] = "Cannot open the file %s";
    Game::lblCommonF[4] = "Cannot create the file %s";
  }
  void TearDown() override { Game::lblCommonF[3] = Game::lblCommonF[4] = ""; }
  RootFolder root{m_Game.Program};
  Told told;
  CapturedReports reports{Game::Program()};
};

TEST_F(RaceFile, AFileWithOnlyItsFirstSectionReadsTheDefaultsAndLongTextsAreCut) {
  const std::string path = root.Data() + "/Mine.urc";
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, "[Step1]\nRaceName=" + std::string(40, 'N') +
                                                    "\nLognName=ABCDEFGHIJKL\nPassword=MNOPQRSTUVWX\nRaceInfo=3\n"));
  RaceRecord r;
  r.Emblem = 7;
  ASSERT_TRUE(Game::LoadRaceFile(path, r));
  EXPECT_EQ(std::string(r.RaceName), std::string(30, 'N'));
  EXPECT_STREQ(r.LognName, "ABCDEFGH");
  EXPECT_STREQ(r.Password, "MNOPQRST");
  EXPECT_EQ(r.RaceInfo, 3);
  EXPECT_EQ(r.Emblem, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.EnvMin[i], 0);
    EXPECT_EQ(r.EnvMax[i], 100);
  }
  EXPECT_EQ(r.MaxGrowthYRate, 1);
  EXPECT_EQ(r.NColonistYTo1Resource, 0);
  EXPECT_EQ(r.NMineWork10000, 0);
  EXPECT_EQ(r.Advantage | r.Disadvantage, 0);
  for (int8_t fs : r.FS) EXPECT_EQ(fs, 0);
  EXPECT_EQ(told.Loaded(), std::vector<std::string>{path});
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(RaceFile, AMissingFileReadsTheDefaultRaceUnlessItIsAPredefinedOne) {
  RaceRecord race;
  std::strcpy(race.RaceName, "Default");
  ASSERT_TRUE(Game::SaveRaceFile(Game::PredefinedRaceFile(1), race));
  told.Saved().clear();

  RaceRecord r;
  // Any other missing name: the default race, without a report.
  EXPECT_TRUE(Game::LoadRaceFile(root.Data() + "/gone.urc", r));
  EXPECT_STREQ(r.RaceName, "Default");
  EXPECT_EQ(told.Loaded(), std::vector<std::string>{Game::PredefinedRaceFile(1)});
  EXPECT_TRUE(reports.All().empty());

  // A missing predefined race, in whatever case its suffix is written: one
  // report with the path as given, a cleared record, nothing told.
  for (const char* name : {"/RACE4.DRC", "/race4.drc"}) {
    reports.Clear();
    told.Loaded().clear();
    std::strcpy(r.RaceName, "left");
    EXPECT_FALSE(Game::LoadRaceFile(root.Data() + name, r));
    EXPECT_TRUE(r == RaceRecord());
    EXPECT_EQ(reports.All(), std::vector<std::string>{"Cannot open the file " + root.Data() + name});
    EXPECT_TRUE(told.Loaded().empty());
  }

  // The path is used as given: a file whose name differs only by case is not
  // the one asked for.
  reports.Clear();
  ASSERT_TRUE(Game::SaveRaceFile(root.Data() + "/Mine.urc", race));
  std::filesystem::remove(Game::PredefinedRaceFile(1));
  EXPECT_FALSE(Game::LoadRaceFile(root.Data() + "/MINE.URC", r));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Cannot open the file " + root.Data() + "/MINE.URC"});
}

TEST_F(RaceFile, ThePasswordIsStoredOnlyProtectedAndAPlainOneIsStillRead) {
  const std::string path = root.Data() + "/Mine.urc";
  // An older file holds it plain: read as it is ...
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, "[Step1]\nLognName=PILOT\nPassword=ABC123\n"));
  RaceRecord r;
  ASSERT_TRUE(Game::LoadRaceFile(path, r));
  EXPECT_STREQ(r.Password, "ABC123");
  // ... and written protected at the next save.
  ASSERT_TRUE(Game::SaveRaceFile(path, r));
  const std::string text = TestSupport::ReadFileBytes(path);
  EXPECT_EQ(text.find("ABC123"), std::string::npos) << text;
  EXPECT_NE(text.find("Password="), std::string::npos) << text;
  RaceRecord back;
  ASSERT_TRUE(Game::LoadRaceFile(path, back));
  EXPECT_STREQ(back.Password, "ABC123");
  EXPECT_TRUE(back == r);
  // Readable by its owner only.
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  EXPECT_EQ(told.Saved(), std::vector<std::string>{path});
}

// The race file a player registers with may come from an older version, or
// his own hand, with the password in clear and open to everyone: the first
// read seals it in place and closes the file. A password the rule had to
// clean is sealed as read, and the player told, once.
TEST_F(RaceFile, AClearOrUncleanPasswordIsSealedInPlaceAndTheFileClosedToOthers) {
  namespace fs = std::filesystem;
  Game::lblCommonF[17] = "Cleaned in %s";
  const fs::perms open =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  const struct {
    const char* what;
    std::string stored;
    const char* password;
    bool told;
  } cases[] = {
      {"in clear", "ABC123", "ABC123", false},
      {"in clear with a control byte",
       "AB\x01"
       "C123",
       "ABC123", true},
      {"sealed with a control byte",
       "$P1$sealed:321C\x01"
       "BA",
       "ABC123", true},
  };
  for (const auto& c : cases) {
    reports.Clear();
    const std::string path = root.Data() + "/Mine.urc";
    ASSERT_TRUE(TestSupport::WriteFileBytes(path, "[Step1]\nLognName=PILOT\nPassword=" + c.stored + "\nEmblem=3\n"));
    fs::permissions(path, open);
    RaceRecord r;
    ASSERT_TRUE(Game::LoadRaceFile(path, r)) << c.what;
    EXPECT_STREQ(r.Password, c.password) << c.what;
    EXPECT_EQ(reports.All(), c.told ? std::vector<std::string>{"Cleaned in " + path} : std::vector<std::string>{})
        << c.what;
    const std::string text = TestSupport::ReadFileBytes(path);
    EXPECT_NE(text.find("Password=$P1$sealed:321CBA\n"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("Emblem=3"), std::string::npos) << c.what << ": the rest stays";
    EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << c.what;
    // The next read finds nothing to seal nor to tell.
    reports.Clear();
    RaceRecord again;
    ASSERT_TRUE(Game::LoadRaceFile(path, again));
    EXPECT_TRUE(again == r) << c.what;
    EXPECT_TRUE(reports.All().empty()) << c.what;
  }

  // Without a store the clear password stays where it is: sealing never
  // costs the player his password.
  m_Game.Program.ProtectSecretHook = nullptr;
  const std::string path = root.Data() + "/Older.urc";
  const std::string older = "[Step1]\nPassword=ABC123\n";
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, older));
  RaceRecord r;
  ASSERT_TRUE(Game::LoadRaceFile(path, r));
  EXPECT_STREQ(r.Password, "ABC123");
  EXPECT_EQ(TestSupport::ReadFileBytes(path), older);
  Game::lblCommonF[17] = "";
}

// A file with the password twice: the first is the password, and the load
// leaves one sealed value and no other, so a second load changes nothing.
TEST_F(RaceFile, APasswordGivenTwiceIsSealedOnceAndTheOtherDropped) {
  const struct {
    const char* what;
    std::string first, second;
  } cases[] = {
      {"both in clear", "ABC123", "XYZ789"},
      {"the first sealed", "$P1$sealed:321CBA", "XYZ789"},
      {"the second sealed", "ABC123", "$P1$sealed:987ZYX"},
  };
  for (const auto& c : cases) {
    const std::string path = root.Data() + "/Twice.urc";
    ASSERT_TRUE(TestSupport::WriteFileBytes(
        path, "[Step1]\nPassword=" + c.first + "\nLognName=PILOT\nPassword=" + c.second + "\nEmblem=3\n"));
    RaceRecord r;
    ASSERT_TRUE(Game::LoadRaceFile(path, r)) << c.what;
    EXPECT_STREQ(r.Password, "ABC123") << c.what;
    const std::string text = TestSupport::ReadFileBytes(path);
    EXPECT_EQ(text.find("Password="), text.rfind("Password=")) << c.what << ": " << text;
    EXPECT_NE(text.find("Password=$P1$sealed:321CBA\n"), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(text.find("XYZ789"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("LognName=PILOT"), std::string::npos) << c.what << ": the rest stays";
    RaceRecord again;
    ASSERT_TRUE(Game::LoadRaceFile(path, again));
    EXPECT_TRUE(again == r) << c.what;
    EXPECT_EQ(TestSupport::ReadFileBytes(path), text) << c.what;
  }
}

TEST_F(RaceFile, AFileThatCannotBeWrittenIsReportedAndAnswersFalse) {
  RaceRecord r;
  std::strcpy(r.RaceName, "Lost");
  const std::string path = root.Data() + "/no/such/folder/Lost.urc";
  EXPECT_FALSE(Game::SaveRaceFile(path, r));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Cannot create the file " + path});
  EXPECT_TRUE(told.Saved().empty());
}

TEST(RaceFileNames, TitleAndFolder) {
  TestSupport::TFreshGame game;
  RootFolder root{game.Program};
  const struct {
    const char* path;
    const char* title;
    std::string folder;
  } cases[] = {
      {"/home/me/races/Brave.urc", "BRAVE.URC", "/home/me/races"},
      {"/a/averylongracefilename.urc", "AVERYLONGRACEFILENAME.URC", "/a"},  // folder shorter than the name
      {"/games/x/DATA/RACE3.DRC", "", "/games/x/DATA"},                     // predefined: never proposed
      {"/games/x/DATA/race3.drc", "", "/games/x/DATA"},
      {"/games/x/DATA/42/PLAYER.INI", "PLAYER.INI", "/games/x/DATA/42"},
      {"C:\\old\\Path.urc", "PATH.URC", "C:\\old"},
      {"bare.urc", "", root.Data()},  // no separator
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Game::RaceFileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(Game::RaceFileFolder(c.path), c.folder) << c.path;
  }
  EXPECT_EQ(Game::PredefinedRaceFile(6), root.Data() + "/RACE6.DRC");
}

}  // namespace
