// A small game for the tests that open the main window: a program folder of
// the given language texts and the main window's pictures, a 10 x 10 sector
// map at scale 1, and two players (1, the own one, and 2). The caller then
// creates its database, view and window.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/starmap.h"
#include "support/pictures.h"
#include "support/tempdir.h"

namespace TestSupport {

// False when the folder could not be laid out or the game's constants not derived.
inline bool PrepareSmallGame(const std::string& root, const std::string& controls) {
  using namespace Game;
  std::filesystem::create_directories(root + "/TEXT/ENG");
  std::filesystem::create_directories(root + "/DATA/G");
  if (!WriteMainPictures(root) || !WriteFileBytes(root + "/TEXT/ENG/CONTROLS.TXT", controls)) return false;
  RootPath = root.c_str();
  LangPath = (root + "/TEXT/ENG").c_str();
  GamePath = (root + "/DATA/G").c_str();
  MainFormPlacement = {0, 10, 10, 1000, 700};
  CommonSets = 0;
  ResetServerParams();
  ServerParams.UniverseSize = 10;
  ServerParams.UnitsPerYear = 600;
  ServerParams.SectorCount = 100;
  ServerParams.MapScale = 1;
  const uint32_t units[6] = {1, 2, 5, 10, 50, 600};
  std::copy(units, units + 6, ServerParams.TimeUnits);
  ServerParams.ModelTime = 6000;
  if (!DeriveGameConstants()) return false;
  InstallWorldClasses();
  DefaultWorldPlayers().Clear();
  DefaultWorldPlayers().Self = 1;
  DefaultWorldPlayers().Set(1, "Self", 4);
  DefaultWorldPlayers().Set(2, "Other", 0);
  SetWorldPlayers(nullptr);
  ResetWorldView();
  // The map draws the live model, as the program start has it do.
  MapRoutes = &WorldMapRoutes();
  PlayerColorHook = WorldPlayerColor;
  return true;
}

// Ends a small game as the window tests hold it: the window first, then the
// session without saving, whose model owns the database and the deleted list.
template <class M, class G, class D, class B, class V>
void EndSmallGame(M& main, G& game, D& deleted, B& db, V& view) {
  Game::ForgetFocusPoint();
  Game::ResetWorldView();
  main.reset();
  Game::UniverseState = Game::usDatabaseClean;
  deleted.release();
  db.release();
  game.reset();
  Game::FormsCreated = false;
  view.reset();
  Game::UniverseState = 0;
  Game::MapRoutes = nullptr;
  Game::PlayerColorHook = nullptr;
}

}  // namespace TestSupport
