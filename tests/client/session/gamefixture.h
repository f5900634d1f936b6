// A game session over a small galaxy: a program folder with the texts the
// model reads, a server entry with its game folder and race file, the
// galaxy's star-map file, error texts that name their key, captured reports
// and notifications, and helpers to feed received blocks.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/session/database.h"
#include "client/session/fixture.h"
#include "client/session/modelparts.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "orvane/sessionseams.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/galaxy.h"
#include "support/scriptserver.h"
#include "support/upcalls.h"

namespace SessionTest {

namespace fs = std::filesystem;
using namespace Game;

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class GameFixture : public ::testing::Test {
 protected:
  // The test's own game, made before everything below builds on it and gone
  // after the last of it; a fixture derived from this one uses it.
  TestSupport::TFreshGame m_Game;
  // Installed as the program start installs them, anew for every test.
  TSessionSeams seams{m_Game.PlayerState};
  // What the sessions a test opens are handed: the seams' standard parts and
  // no up-calls, unless the test sets its own (alive until TearDown) first.
  TModelLinks model = seams.Model();
  // The model's notices are taken as the main window takes them.
  std::unique_ptr<TestSupport::NoticeRecorder> notices;

  void SetUp() override {
    ResetServerParams();
    const std::string source = ORVANE_SOURCE_DIR;
    fs::create_directories(root.root.Path() + "/TEXT/ENG");
    fs::copy_file(source + "/data/TEXT/ENG/TECHNLGY.TXT", root.root.Path() + "/TEXT/ENG/TECHNLGY.TXT");
    fs::copy_file(source + "/data/TEXT/PLANET.TXT", root.root.Path() + "/TEXT/PLANET.TXT");
    for (int i = 0; i < lblCommonCount; ++i) lblCommonF[i] = ("Common" + std::to_string(i) + " %s").c_str();
    lblCommonF[13] = "Common13 %s %s";
    lblCommonF[14] = "Common14";
    lblCommonF[15] = "Common15";
    lblCommonF[16] = "Common16";
    notices = std::make_unique<TestSupport::NoticeRecorder>();
    m_Game.PlayerState.SelfNumber = 1;
    entry = new TIServer("Test");
    TServerInfo info;
    info.Generation = galaxy.generation;
    info.MaxPlayers = galaxy.maxPlayers;
    info.MainVersion = 0x4889;
    entry->SetInfo(info);
    entry->Address = server.Address().c_str();
    folder = root.Data() + "/1F";
    fs::create_directories(folder);
    entry->GamePath = folder.c_str();
    list.Add(entry);
    std::strcpy(record.LognName, "PILOT");
    std::strcpy(record.Password, "SECRET7");
    std::strcpy(record.RaceName, "Orvanites");
    ASSERT_TRUE(SaveRaceFile(folder + "/PLAYER.INI", record));
    WriteStarMap();
  }
  void TearDown() override {
    delete m_Game.Session.Universe;
    notices.reset();
    ResetWorldView();
    CommonSets = 0;
  }

  void WriteStarMap() { WriteFileBytes(StarMapPath(), galaxy.StarMapFile()); }
  std::string StarMapPath() const { return root.Data() + "/1F.XY"; }
  std::string File(const char* name) const { return folder + "/" + name; }

  // Opens the saved game (quietly, as before a connection) and builds it from
  // the star map when no database loads.
  void OpenGame() {
    new TUniverse(entry, true, model);
    if (!(Server().UniverseState & usLoaded)) {
      Game::Session().Universe->Received().Init(File(kReceiveCacheFile).c_str());
      ASSERT_TRUE(Game::Session().Universe->LoadStarMap(false));
    }
  }
  // Closes the session without saving, as a crash would.
  void Crash() {
    m_Game.Server.UniverseState |= usDatabaseClean;
    m_Game.Server.UniverseState &= static_cast<uint16_t>(~usLoaded);
    delete m_Game.Session.Universe;
  }
  void Feed(const std::vector<uint8_t>& block) {
    auto* data = new uint8_t[block.size()];
    std::memcpy(data, block.data(), block.size());
    Game::Session().Universe->Received().AddBlock(new TNetIStream::TBlock(data, static_cast<uint32_t>(block.size())),
                                                  1);
  }
  uint32_t Unread() { return Game::Session().Universe->Received().HeadView().Size; }
  uint32_t ObjectCount() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i)
      n += Game::World().ObjectDatabase->Sector(i).ObjectCount;
    return n;
  }

  RootFolder root{m_Game.Program};
  TestSupport::CapturedReports reports{m_Game.Program};
  TestSupport::ScriptServer server;
  TestSupport::Galaxy galaxy;
  TServers list;
  TIServer* entry = nullptr;
  std::string folder;
  RaceRecord record;
};

}  // namespace SessionTest
