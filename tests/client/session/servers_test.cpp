#include "client/session/servers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/settings.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Game::ClearServerFiles;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

// A root folder whose server list names Server1 as the current entry; the game
// folder holds the files a case asks for, each containing its own name.
class ClearServerFilesTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    Game::RootPath = root.Path().c_str();
    game = root.File("DATA/1A2B");
    fs::create_directories(game);
  }
  void TearDown() override { Game::RootPath = ""; }

  void WriteList(const std::string& gamePath) {
    WriteFileBytes(root.File("DATA/SERVERS.INI"), "[Head]\nCurrent=1\n[Server0]\nGamePath=" + root.File("DATA/OTHER") +
                                                      "\n[Server1]\nGamePath=" + gamePath + "\n");
  }
  void Put(const std::string& files) {
    for (const char* name : {"CACHE.IN", "CACHE.OUT", "ORVANE.DAT", "ORVANE.DTB"})
      if (files.find(name) != std::string::npos) WriteFileBytes(game + "/" + name, name);
  }
  std::string Present() {
    std::string out;
    for (const char* name : {"CACHE.IN", "CACHE.OUT", "ORVANE.DAT", "ORVANE.DTB"})
      if (fs::exists(game + "/" + name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  std::string Entry(const char* key) {
    Platform::TIniFile list(root.File("DATA/SERVERS.INI"));
    return list.ReadString("Server1", key, "<none>");
  }

  TempDir root;
  std::string game;
};

struct Case {
  uint16_t flags;
  const char* before;
  const char* after;
  const char* databaseContent;  // what ORVANE.DAT holds afterwards, when it exists
  bool gamePathKept;
  bool needRepair;
};

TEST_F(ClearServerFilesTest, FlagsActOnTheCurrentEntrysGameFolder) {
  const char* all = "CACHE.IN CACHE.OUT ORVANE.DAT ORVANE.DTB";
  const Case cases[] = {
      {0, all, all, "ORVANE.DAT", true, false},
      // Restore: the backup copy replaces the database, the received cache goes.
      {1, all, "CACHE.OUT ORVANE.DAT", "ORVANE.DTB", true, true},
      // A restore without a backup copy keeps the only database.
      {1, "CACHE.IN ORVANE.DAT", "ORVANE.DAT", "ORVANE.DAT", true, true},
      {1, "ORVANE.DAT", "ORVANE.DAT", "ORVANE.DAT", true, false},
      {2, all, "CACHE.OUT ORVANE.DAT ORVANE.DTB", "ORVANE.DAT", true, true},
      {2, "CACHE.OUT", "CACHE.OUT", "", true, false},
      {4, all, "CACHE.IN ORVANE.DAT ORVANE.DTB", "ORVANE.DAT", true, true},
      {8, all, "CACHE.OUT ORVANE.DTB", "", false, true},
      {12, all, "ORVANE.DTB", "", false, true},
      // Both database choices and no backup: the delete wins and the folder is forgotten.
      {9, "ORVANE.DAT", "", "", false, true},
      {5, all, "ORVANE.DAT", "ORVANE.DTB", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags) + " with " + c.before);
    fs::remove_all(game);
    fs::create_directories(game);
    WriteList(game);
    Put(c.before);
    m_Game.Session.DiscardSavedQueue = false;

    ClearServerFiles(c.flags);

    EXPECT_EQ(Present(), c.after);
    if (fs::exists(game + "/ORVANE.DAT")) {
      EXPECT_EQ(ReadFileBytes(game + "/ORVANE.DAT"), c.databaseContent);
    }
    EXPECT_EQ(Entry("GamePath"), c.gamePathKept ? game : "");
    EXPECT_EQ(Entry("NeedRepair"), c.needRepair ? "1" : "<none>");
    EXPECT_EQ(Game::Session().DiscardSavedQueue,
              (c.flags & 4) != 0 && std::string(c.before).find("CACHE.OUT") != std::string::npos);
    // The other entry is never touched.
    Platform::TIniFile list(root.File("DATA/SERVERS.INI"));
    EXPECT_EQ(list.ReadString("Server0", "NeedRepair", "<none>"), "<none>");
  }
}

// The journals' side files go with their caches: a save's new files waiting
// for their rename would otherwise come back as the deleted cache, or pair a
// database restored from its backup with the newer database's journal.
TEST_F(ClearServerFilesTest, TheJournalsSideFilesGoWithTheirCaches) {
  const char* side[] = {"CACHE.IN.NEW", "CACHE.POS", "CACHE.POS.NEW", "SEND.JNL", "SENT.POS"};
  const struct {
    uint16_t flags;
    std::vector<std::string> left;
  } cases[] = {
      {1, {"SEND.JNL", "SENT.POS"}},
      {2, {"SEND.JNL", "SENT.POS"}},
      {4, {"CACHE.IN.NEW", "CACHE.POS", "CACHE.POS.NEW"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    fs::remove_all(game);
    fs::create_directories(game);
    WriteList(game);
    Put("CACHE.IN CACHE.OUT ORVANE.DAT ORVANE.DTB");
    for (const char* name : side) WriteFileBytes(game + "/" + name, name);
    ClearServerFiles(c.flags);
    std::vector<std::string> left;
    for (const char* name : side)
      if (fs::exists(game + "/" + name)) left.push_back(name);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(ClearServerFilesTest, WithoutListOrGameFolderNothingHappens) {
  Put("CACHE.IN ORVANE.DAT ORVANE.DTB");
  ClearServerFiles(8);  // no SERVERS.INI
  EXPECT_EQ(Present(), "CACHE.IN ORVANE.DAT ORVANE.DTB");
  EXPECT_FALSE(fs::exists(root.File("DATA/SERVERS.INI")));

  WriteList("");
  ClearServerFiles(8);
  EXPECT_EQ(Present(), "CACHE.IN ORVANE.DAT ORVANE.DTB");
  EXPECT_EQ(Entry("NeedRepair"), "<none>");
}

TEST_F(ClearServerFilesTest, AFolderOutsideDataIsLeftAlone) {
  const std::string outside = root.File("ELSEWHERE");
  fs::create_directories(outside);
  WriteFileBytes(outside + "/ORVANE.DAT", "mine");
  const std::string link = root.File("DATA/LINK");
  fs::create_directory_symlink(outside, link);
  for (const std::string& folder : {outside, link, root.File("DATA/1A2B/..")}) {
    SCOPED_TRACE(folder);
    WriteList(folder);
    ClearServerFiles(8);
    EXPECT_EQ(ReadFileBytes(outside + "/ORVANE.DAT"), "mine");
    EXPECT_EQ(Entry("GamePath"), folder);
    EXPECT_EQ(Entry("NeedRepair"), "<none>");
  }
}

TEST(TServersTest, PublishesItselfWhileItLives) {
  EXPECT_EQ(Game::Session().Servers, nullptr);
  {
    Game::TServers servers;
    EXPECT_EQ(Game::Session().Servers, &servers);
    EXPECT_FALSE(servers.Changed());
  }
  EXPECT_EQ(Game::Session().Servers, nullptr);
}

}  // namespace
