// The server list and its file "SERVERS.INI".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client/foundation/text/calendar.h"
#include "client/session/fixture.h"
#include "client/session/servers.h"
#include "platform/ini/inifile.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

namespace Game {
namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFileBytes;
using TestSupport::WriteFileBytes;

// The keys of one section of a file, in file order.
std::vector<std::string> KeysOf(const std::string& text, const std::string& section) {
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

class ServerListTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void TearDown() override { delete m_pList; }

  TServers& List() {
    if (m_pList == nullptr) m_pList = new TServers;
    return *m_pList;
  }
  // Saves and deletes the list; a new one is made by the next List().
  void SaveAndDrop() {
    delete m_pList;
    m_pList = nullptr;
  }
  std::string Read(const std::string& section, const std::string& key) {
    Platform::TIniFile file(root.List());
    return file.ReadString(section, key, "<none>");
  }

  SessionTest::RootFolder root{m_Game.Program};
  TServers* m_pList = nullptr;
};

TEST_F(ServerListTest, SavesEveryKeyInOrderAndReadsItBack) {
  auto* entry = new TIServer("Alpha");
  entry->Address = "alpha.example:26777";
  entry->ProxyFlags = 10;
  entry->ProxyAddress = "proxy:1080";
  entry->ProxyUN = "USER";
  entry->ProxyUP = "pa ss";
  entry->LastStatus = "Server is full";
  entry->LastUpdate = 123456;
  TServerInfo info;
  info.NetVersion = 0x29;
  info.MainVersion = 0x4889;
  info.Generation = 0xABC12;
  info.Copyright = "Copyright";
  info.GameName = "Game";
  info.GameMemo = "Memo";
  info.ModelDate = "2400.01.01";
  info.Type = 2;
  info.SizeUniverse = 800;
  info.Planets = 300;
  info.MaxPlayers = 16;
  info.RegPlayers = 5;
  info.OnlinePlayers = 4;
  info.Overdraft = -20;
  info.HourInLY = 0.1f;  // not exact in binary: must come back bit for bit
  entry->SetInfo(info);
  List().Add(entry);
  SaveAndDrop();

  const std::string text = ReadFileBytes(root.List());
  EXPECT_EQ(KeysOf(text, "Head"), (std::vector<std::string>{"Servers", "Current"}));
  EXPECT_EQ(KeysOf(text, "Server0"),
            (std::vector<std::string>{"SvrName",   "Address",      "ProxyFlags", "ProxyAddress", "ProxyUN",
                                      "ProxyUP",   "LastStatus",   "LastUpdate", "MainVersion",  "NetVersion",
                                      "Copyright", "GameName",     "GameMemo",   "Generation",   "ModelDate",
                                      "Type",      "SizeUniverse", "Planets",    "MaxPlayers",   "RegPlayers",
                                      "Overdraft", "HourInLY",     "GamePath",   "NeedRepair",   "Deleted"}));
  EXPECT_EQ(Read("Server0", "Generation"), "ABC12");
  EXPECT_EQ(Read("Server0", "HourInLY"), std::to_string(std::bit_cast<int32_t>(0.1f)));
  // A single entry is current even though nothing made it so.
  EXPECT_EQ(Read("Head", "Current"), "0");
  // The password never stands in the file in clear.
  EXPECT_EQ(text.find("pa ss"), std::string::npos);
  struct stat mode {};
  ASSERT_EQ(::stat(root.List().c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 0777, 0600u);

  ASSERT_TRUE(List().Load());
  TIServer* back = List().FindByName("ALPHA");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsCurrent());
  EXPECT_STREQ(back->Address.c_str(), "alpha.example:26777");
  EXPECT_EQ(back->ProxyFlags, 10);
  EXPECT_STREQ(back->ProxyUP.c_str(), "pa ss");
  EXPECT_STREQ(back->LastStatus.c_str(), "Server is full");
  const TServerInfo got = back->Info();
  EXPECT_EQ(got.Generation, 0xABC12u);
  EXPECT_EQ(got.MainVersion, 0x4889);
  EXPECT_EQ(got.NetVersion, 0x29);
  EXPECT_EQ(std::bit_cast<uint32_t>(got.HourInLY), std::bit_cast<uint32_t>(0.1f));
  EXPECT_EQ(got.Overdraft, -20);
  EXPECT_EQ(got.OnlinePlayers, 0);  // never stored
  EXPECT_STREQ(got.GameMemo.c_str(), "Memo");
  EXPECT_FALSE(List().Changed());
}

TEST_F(ServerListTest, LoadThenSaveReversesTheOrderAndKeepsTheCurrentEntry) {
  WriteFileBytes(root.List(),
                 "[Head]\nServers=4\nCurrent=2\n"
                 "[Server0]\nSvrName=A\n[Server1]\nSvrName=  \n[Server2]\nSvrName=C\n[Server3]\nSvrName=D\n");
  ASSERT_TRUE(List().Load());
  EXPECT_EQ(List().Count(), 3u);
  EXPECT_TRUE(List().Changed());  // the blank section was skipped
  SaveAndDrop();
  EXPECT_EQ(Read("Head", "Servers"), "3");
  EXPECT_EQ(Read("Server0", "SvrName"), "D");
  EXPECT_EQ(Read("Server1", "SvrName"), "C");
  EXPECT_EQ(Read("Server2", "SvrName"), "A");
  EXPECT_EQ(Read("Head", "Current"), "1");  // C, in the new numbering
}

TEST_F(ServerListTest, ReadingRepairsWhatCannotStand) {
  const std::string game = root.Data() + "/2A";
  fs::create_directories(game);
  Platform::TIniFile file(root.List());
  file.WriteInteger("Head", "Servers", 2);
  file.WriteString("Server0", "SvrName", "Running");
  file.WriteString("Server0", "LastStatus", "Status1");  // saved while a query ran
  file.WriteString("Server0", "GamePath", game);         // no PLAYER.INI in it
  file.WriteString("Server1", "SvrName", "Noisy");
  file.WriteString("Server1", "GameName", std::string("Bell\x07") + std::string(100, 'x'));
  file.WriteString("Server1", "LastStatus", "Refused\x1b[31m");
  ASSERT_TRUE(List().Load());

  TIServer* running = List().FindByName("Running");
  ASSERT_NE(running, nullptr);
  EXPECT_STREQ(running->LastStatus.c_str(), "");
  // Without its race file the game is repaired at the next login, its folder
  // kept: forgotten, it led to a registration that wiped it.
  EXPECT_EQ(std::string(running->GamePath.c_str()), game);
  EXPECT_EQ(running->NeedRepair, 1);

  TIServer* noisy = List().FindByName("Noisy");
  ASSERT_NE(noisy, nullptr);
  EXPECT_EQ(std::string(noisy->Info().GameName.c_str()), "Bell" + std::string(76, 'x'));
  EXPECT_STREQ(noisy->LastStatus.c_str(), "Refused[31m");

  // A block from the server is cut to its fields and cleaned the same way.
  uint8_t block[ServerInfoSize];
  std::memset(block, 'y', sizeof block);
  block[28] = '\n';
  const TServerInfo info = TServerInfo::FromBytes(block);
  EXPECT_EQ(info.Copyright.Length(), 20u);
  EXPECT_EQ(std::string(info.GameName.c_str()), std::string(79, 'y'));
  EXPECT_EQ(info.GameMemo.Length(), 150u);
  EXPECT_EQ(info.ModelDate.Length(), 15u);
}

// The head's count claims far more entries than the file holds: the list is
// read from the sections there are, and the whole load reads the file from the
// disk once, however many keys it asks for (a list of 1,000 servers).
TEST_F(ServerListTest, LoadingReadsTheSectionsThereAreAndTheFileOnce) {
  struct Case {
    const char* name;
    int32_t claimed;
    int32_t held;  // sections Server0 .. held-1, each with a name
    int32_t gap;   // one more section past a gap of this many indices (0: none)
  };
  const Case cases[] = {
      {"huge count, two sections", 2000000000, 2, 0},
      {"huge count, sparse sections", 2000000000, 1, 5},
      {"a thousand servers", 1000, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "[Head]\nServers=" + std::to_string(c.claimed) + "\nCurrent=0\n";
    auto section = [&text](int32_t i) {
      text += "[Server" + std::to_string(i) + "]\nSvrName=S" + std::to_string(i) +
              "\nAddress=127.0.0.1:1\nLastUpdate=5\nMaxPlayers=8\n";
    };
    for (int32_t i = 0; i < c.held; ++i) section(i);
    if (c.gap != 0) section(c.held + c.gap);
    WriteFileBytes(root.List(), text);
    // An old file, as a list saved at an earlier run is.
    fs::last_write_time(root.List(), fs::file_time_type::clock::now() - std::chrono::hours(1));

    const uint64_t reads = Platform::IniFileReadCount();
    ASSERT_TRUE(List().Load());
    EXPECT_LE(Platform::IniFileReadCount() - reads, 1u);
    EXPECT_EQ(List().Count(), static_cast<uint32_t>(c.held + (c.gap != 0 ? 1 : 0)));
    EXPECT_NE(List().FindByName("S0"), nullptr);
    if (c.gap != 0) {
      EXPECT_NE(List().FindByName(("S" + std::to_string(c.held + c.gap)).c_str()), nullptr);
    }
    SaveAndDrop();
  }
}

TEST_F(ServerListTest, DeletedEntriesArePurgedAfterSevenWholeDays) {
  const uint32_t now = LocalTimeNow();
  struct Case {
    const char* name;
    std::string gamePath;
    uint32_t deletedAgo;
    bool purged;
    bool filesGone;
  };
  const std::string outside = root.root.Path() + "/OUTSIDE";
  const std::string linked = root.Data() + "/LINKED";
  fs::create_directories(outside);
  WriteFileBytes(outside + "/keep.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), linked.c_str()), 0);
  const Case cases[] = {
      {"Old", root.Data() + "/A1", 9 * 86400, true, true},
      {"Recent", root.Data() + "/A2", 7 * 86400 + 43200, false, false},
      {"Outside", outside, 9 * 86400, true, false},
      {"Linked", linked, 9 * 86400, true, false},
      {"Dotted", root.Data() + "/A3/..", 9 * 86400, true, false},
  };
  Platform::TIniFile file(root.List());
  file.WriteInteger("Head", "Servers", static_cast<int32_t>(std::size(cases)));
  int i = 0;
  for (const Case& c : cases) {
    const std::string section = "Server" + std::to_string(i++);
    if (c.gamePath.find("/A") != std::string::npos) {
      fs::create_directories(c.gamePath);
      WriteFileBytes(c.gamePath + "/PLAYER.INI", "[Step1]\n");
      WriteFileBytes(c.gamePath + "/ORVANE.DAT", "db");
    }
    file.WriteString(section, "SvrName", std::string("_") + c.name);
    file.WriteString(section, "GamePath", c.gamePath);
    file.WriteInteger(section, "Deleted", static_cast<int32_t>(now - c.deletedAgo));
    file.WriteString(section, "Generation", "A" + std::to_string(i));
    WriteFileBytes(root.Data() + "/A" + std::to_string(i) + ".XY", "map");
  }
  WriteFileBytes(root.Data() + "/A3/ORVANE.DAT", "db");

  ASSERT_TRUE(List().Load());
  EXPECT_TRUE(List().Changed());
  ASSERT_EQ(List().Count(), 1u);
  EXPECT_STREQ(List().First()->SvrName.c_str(), "_Recent");
  EXPECT_EQ(List().FindByName("_Recent"), nullptr);  // deleted entries are hidden from look-ups

  EXPECT_FALSE(fs::exists(root.Data() + "/A1"));
  EXPECT_FALSE(fs::exists(root.Data() + "/A1.XY"));
  EXPECT_TRUE(fs::exists(root.Data() + "/A2/ORVANE.DAT"));
  EXPECT_TRUE(fs::exists(root.Data() + "/A2.XY"));
  // Refused folders: the entry goes, the files stay.
  EXPECT_EQ(ReadFileBytes(outside + "/keep.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(ReadFileBytes(root.Data() + "/A3/ORVANE.DAT"), "db");
  EXPECT_TRUE(fs::exists(root.Data() + "/SERVERS.INI"));

  SaveAndDrop();
  EXPECT_EQ(Read("Head", "Servers"), "1");
  EXPECT_EQ(Read("Server0", "SvrName"), "_Recent");
}

TEST_F(ServerListTest, MarkDeletedRenamesAndHidesTheEntry) {
  List().Add(new TIServer("Beta"));
  List().Save();
  List().MarkDeleted("BETA");
  EXPECT_TRUE(List().Changed());
  EXPECT_EQ(List().FindByName("Beta"), nullptr);
  EXPECT_STREQ(List().First()->SvrName.c_str(), "_Beta");
  EXPECT_NE(List().First()->Deleted, 0u);
}

TEST_F(ServerListTest, ProxyPasswordIsNeverWrittenInClear) {
  // An older file holds the password in clear: it is read, and the load marks
  // the list so that the next save writes it protected.
  WriteFileBytes(root.List(), "[Head]\nServers=1\n[Server0]\nSvrName=Old\nProxyUP=secret1\n");
  ASSERT_TRUE(List().Load());
  EXPECT_STREQ(List().First()->ProxyUP.c_str(), "secret1");
  EXPECT_TRUE(List().Changed());
  SaveAndDrop();
  EXPECT_EQ(ReadFileBytes(root.List()).find("secret1"), std::string::npos);
  EXPECT_EQ(Read("Server0", "ProxyUP"), std::string(kProtectedPrefix) + "sealed:1terces");
  ASSERT_TRUE(List().Load());
  EXPECT_STREQ(List().First()->ProxyUP.c_str(), "secret1");
  EXPECT_FALSE(List().Changed());

  // Without a store the value it cannot open is kept as it stands, and a new
  // password is left out with one warning rather than written in clear.
  m_Game.Program.ProtectSecretHook = nullptr;
  m_Game.Program.UnprotectSecretHook = nullptr;
  SaveAndDrop();
  ASSERT_TRUE(List().Load());
  EXPECT_STREQ(List().First()->ProxyUP.c_str(), "");
  List().MarkChanged();
  SaveAndDrop();
  EXPECT_EQ(Read("Server0", "ProxyUP"), std::string(kProtectedPrefix) + "sealed:1terces");

  TestSupport::CapturedReports reports{Game::Program()};
  ASSERT_TRUE(List().Load());
  List().First()->ProxyUP = "secret2";
  List().MarkChanged();
  SaveAndDrop();
  EXPECT_EQ(ReadFileBytes(root.List()).find("secret2"), std::string::npos);
  EXPECT_EQ(Read("Server0", "ProxyUP"), "<none>");
  EXPECT_EQ(reports.All().size(), 1u);
}

TEST_F(ServerListTest, SetCurrentGivesTheGameFolderAndSaves) {
  List().Add(new TIServer("One"));
  List().Add(new TIServer("Two"));
  GamePath = (root.Data() + "/1F").c_str();
  List().SetCurrent("two");
  EXPECT_FALSE(List().Changed());
  EXPECT_EQ(Read("Head", "Current"), "0");
  EXPECT_EQ(Read("Server0", "GamePath"), root.Data() + "/1F");
  EXPECT_EQ(Read("Server1", "GamePath"), "");
}

}  // namespace
}  // namespace Game
