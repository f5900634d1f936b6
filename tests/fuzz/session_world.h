// What the game session's fuzz targets share: a program folder with the texts
// the model reads, a server entry with its game folder and race file, a small
// galaxy, and the check of the model's invariants after every input.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "orvane/sessionseams.h"
#include "support/freshgame.h"
#include "support/galaxy.h"

namespace SessionFuzz {

namespace fs = std::filesystem;

// The game state the target's sessions work in, for the program's life.
inline TestSupport::TFreshGame& FuzzGame = TestSupport::ProgramGame();

inline void Check(bool condition) {
  if (!condition) std::abort();
}

inline int Quiet(const char*) { return 0; }

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct World {
  Game::TSessionSeams seams{FuzzGame.PlayerState};
  TestSupport::Galaxy galaxy;
  Game::TIServer* entry = nullptr;
  std::string root;
  std::string folder;

  World() {
    galaxy.planetCount = 40;
    // Planets join the galaxy once the planet class is installed in the factory.
    root = fs::temp_directory_path().string() + "/orvane-fuzz-" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(root + "/TEXT/ENG");
    fs::create_directories(root + "/DATA/1F");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/ENG/TECHNLGY.TXT", root + "/TEXT/ENG/TECHNLGY.TXT");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/PLANET.TXT", root + "/TEXT/PLANET.TXT");
    Game::RootPath = root.c_str();
    Game::LangPath = (root + "/TEXT/ENG").c_str();
    FuzzGame.Program.ReportHook = &Quiet;
    FuzzGame.PlayerState.SelfNumber = 1;
    folder = root + "/DATA/1F";
    new Game::TServers();
    entry = new Game::TIServer("Fuzz");
    Game::TServerInfo info;
    info.Generation = galaxy.generation;
    info.MaxPlayers = galaxy.maxPlayers;
    entry->SetInfo(info);
    entry->GamePath = folder.c_str();
    Game::Session().Servers->Add(entry);
    Game::RaceRecord record;
    std::strcpy(record.RaceName, "Fuzzers");
    Game::SaveRaceFile(folder + "/PLAYER.INI", record);
    WriteStarMap();
  }
  void WriteStarMap() {
    const auto map = galaxy.StarMapFile();
    WriteFile(StarMapPath(), map.data(), map.size());
  }
  std::string StarMapPath() const { return root + "/DATA/1F.XY"; }

  // A session with the galaxy built from the star map.
  void OpenGame() {
    delete Game::Session().Universe;
    Game::ResetServerParams();
    WriteStarMap();
    new Game::TUniverse(entry, true, seams.Model());
    if (!(Game::Server().UniverseState & Game::usLoaded)) {
      Game::Session().Universe->Received().Init((folder + "/CACHE.IN").c_str());
      Game::Session().Universe->LoadStarMap(false);
    }
  }
};

// Every object lies in the sector that holds its position and is listed where
// its sector says; every kept key was resolved.
inline void CheckModel() {
  Game::TObjects* db = Game::World().ObjectDatabase;
  if (db == nullptr) return;
  Check(db->PendingRelations() == 0);
  for (uint32_t i = 0; i < db->SectorTotal(); ++i) {
    Game::TSector& s = db->Sector(i);
    uint32_t n = 0;
    for (Game::TListObject* o = s.Head(Game::lsY); o != nullptr; o = o->NextY()) {
      Check(o->Sector == &s);
      Check(db->HoldingSector(o->Position.x, o->Position.y) == &s);
      Check(!o->IsRemoved());
      ++n;
    }
    Check(n == s.ObjectCount);
  }
  for (Game::TListObject* o : {Game::World().SelectedObject, Game::World().PreviousSelectedObject})
    if (o != nullptr) Check(db->FindObject(o->MakeKey()) == o);
}

}  // namespace SessionFuzz
