// What the fuzz targets of the event and mail store share: a game folder in
// the target's scratch folder, a clock and a year, and a store opened on
// whatever files the input left there.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/tech/racedefinition.h"
#include "fuzz/fuzzsupport.h"
#include "support/freshgame.h"

namespace Fuzz {

// Separates the files of one input.
constexpr std::string_view kMailSeparator = "\n#FILE\n";

// An empty game folder in use, with the store's settings set.
inline std::string MailGameFolder() {
  QuietReports();
  EmptyFolder();
  MakeFolder("GAME");
  const std::string game = Path("GAME");
  Game::GamePath = game.c_str();
  Game::LangPath = Folder().c_str();
  TestSupport::TFreshGame& state = TestSupport::ProgramGame();
  state.Server.ServerParams.ModelTime = 100000;
  state.Server.ServerParams.UnitsPerYear = 100;
  state.Server.ServerParams.MaxPlayers = 16;
  Game::SaveMailY = 2;
  Game::CommonSets = 1u << Game::csADelBattle;
  state.PlayerState.SelfNumber = 1;
  return game;
}

// A store on the game folder; null when it does not open.
inline std::unique_ptr<Game::TUserMail> OpenMailStore() {
  auto store = std::make_unique<Game::TUserMail>(Game::Mail(), Game::PlayerState());
  if (!store->OpenMailFiles(true)) return nullptr;
  return store;
}

}  // namespace Fuzz
