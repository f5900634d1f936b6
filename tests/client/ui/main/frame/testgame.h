// A real game session for the main window's tests: a saved game on the small
// test galaxy (its star-map file, the race file and the texts the model reads)
// in the test's program folder, opened as the server list opens it, and logged
// in at the scripted test server when a test needs the link. The session
// reaches the window through the session host the window installed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/session/fixture.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "orvane/sessionseams.h"
#include "support/freshgame.h"
#include "support/galaxy.h"
#include "support/scriptserver.h"
#include "support/wait.h"

namespace MainTestSupport {

class TestGame {
 public:
  // root is the program folder (RootPath); the game's own files go to folder.
  // The session's secrets and own player are set in the test's game.
  TestGame(TestSupport::TFreshGame& game, const std::string& root, const std::string& folder)
      : m_Root(root), m_Folder(folder) {
    namespace fs = std::filesystem;
    const std::string source = ORVANE_SOURCE_DIR;
    fs::create_directories(root + "/TEXT/ENG");
    fs::create_directories(root + "/DATA");
    fs::create_directories(folder);
    const auto copy = fs::copy_options::overwrite_existing;
    fs::copy_file(source + "/data/TEXT/ENG/TECHNLGY.TXT", root + "/TEXT/ENG/TECHNLGY.TXT", copy);
    fs::copy_file(source + "/data/TEXT/PLANET.TXT", root + "/TEXT/PLANET.TXT", copy);
    game.Program.ProtectSecretHook = SessionTest::FakeProtect;
    game.Program.UnprotectSecretHook = SessionTest::FakeUnprotect;
    game.PlayerState.SelfNumber = 1;
    entry = new Game::TIServer("Srv");
    Game::TServerInfo info;
    info.Generation = galaxy.generation;
    info.MaxPlayers = galaxy.maxPlayers;
    info.MainVersion = 0x4889;
    info.GameName = "Game";
    entry->SetInfo(info);
    entry->Address = server.Address().c_str();
    entry->GamePath = folder.c_str();
    list.Add(entry);
    Game::RaceRecord record;
    std::strcpy(record.LognName, "PILOT");
    std::strcpy(record.Password, "SECRET7");
    std::strcpy(record.RaceName, "Orvanites");
    EXPECT_TRUE(Game::SaveRaceFile(folder + "/PLAYER.INI", record));
  }
  ~TestGame() { delete Game::Session().Universe; }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  // Opens the saved game as before a connection and builds its world from the
  // galaxy's star map (the planets of galaxy.planets).
  bool Open() {
    const std::string map = Game::StarMapFilePath(galaxy.generation).c_str();
    const std::vector<uint8_t> bytes = galaxy.StarMapFile();
    std::ofstream(map, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    new Game::TUniverse(entry, true, model);
    if (Game::Server().UniverseState & Game::usLoaded) return true;
    Game::Session().Universe->Received().Init(Game::GameFilePath(Game::kReceiveCacheFile).c_str());
    return Game::Session().Universe->LoadStarMap(false) && (Game::Server().UniverseState & Game::usLoaded);
  }

  // Logs in at the scripted server; the session is then online (until the
  // model time is set behind the login's target).
  bool LogIn() { return StartLogIn() && FinishLogIn(); }
  // Starts a login the server has not yet answered.
  bool StartLogIn() {
    if (!Game::Session().Universe->Connect()) return false;
    Game::Session().Universe->ProcessUniverse();
    return server.Accept();
  }
  // The server accepts the login started last.
  bool FinishLogIn() {
    if (!server.ServeLogin(Game::TCursor::rkLogin, 12, TestSupport::ScriptServer::LoginAnswer(1, galaxy.modelTime, 0)))
      return false;
    if (!TestSupport::WaitUntil([] { return Game::Session().GServer->Request()->State >= Game::TCursor::rsFinished; }))
      return false;
    Game::Session().Universe->ProcessUniverse();
    return Game::Session().GServer != nullptr && Game::Session().GServer->IsLoggedIn() &&
           Game::Session().GServer->RequestState() == 4;
  }
  // The server refuses the login started last.
  bool Refuse() {
    if (!server.ServeRefusal(Game::TCursor::rkLogin, 1)) return false;
    return TestSupport::WaitUntil(
        [] { return Game::Session().GServer->Request()->State >= Game::TCursor::rsFinished; });
  }

  // The file of the game folder.
  std::string File(const char* name) const { return m_Folder + "/" + name; }

  // The session's seams as the program start installs them.
  Game::TSessionSeams seams{Game::PlayerState()};
  // The model's parts with the event and mail store, for a test that keeps
  // the store with the model as the program does (model.Parts = &mailParts).
  Game::TMailStoreUpcalls mailUpcalls{Game::Mail(), Game::PlayerState()};
  Game::TMailStoreParts mailParts{Game::PlayerState(), mailUpcalls};
  // What the sessions opened here are handed: the seams' standard parts and
  // no up-calls, unless the test sets others before it opens the game.
  Game::TModelLinks model = seams.Model();
  TestSupport::ScriptServer server;
  TestSupport::Galaxy galaxy;
  Game::TServers list;
  Game::TIServer* entry = nullptr;

 private:
  std::string m_Root;
  std::string m_Folder;
};

}  // namespace MainTestSupport
