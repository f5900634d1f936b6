// A fresh game for one test: new parts, installed while it lives, gone with
// the test, so nothing a test sets reaches the next one. A test that sets
// game state up holds its own, as the first member of its fixture (made before
// what the fixture builds on it, gone after) or the first local of its body,
// and sets the state through it (`m_Game.Server.ServerParams.ModelTime = 5`),
// never through the installed game's accessors. A fixture derived from one
// that holds a game uses that one: a second would hide what the first set up.
// A helper of the test support that sets state takes the part it sets.
#pragma once
#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/players/tech/playersstate.h"
#include "client/model/world/base/worldstate.h"
#include "client/session/sessionpart.h"
#include "client/ui/main/frame/framestate.h"
#include "client/ui/main/map/mapstate.h"

namespace TestSupport {

struct TFreshGame {
  Game::TInstalled<Game::TProgramState> Program;
  Game::TInstalled<Game::TServerState> Server;
  Game::TInstalled<Game::TWorldState> World;
  Game::TInstalled<Game::TPlayersState> PlayerState;
  Game::TInstalled<Game::TMailState> Mail;
  Game::TInstalled<Game::TMapState> Map;
  Game::TInstalled<Game::TSessionState> Session;
  Game::TInstalled<Game::TMainFrameState> Frame;
};

// For a program that is no test suite (a fuzz target, a benchmark, a tool):
// one fresh game for the whole run, made on the first call and never torn
// down, so that nothing ending after it at exit finds it gone. The program
// sets its state through the game this hands back.
inline TFreshGame& ProgramGame() {
  static TFreshGame* const game = new TFreshGame;
  return *game;
}

}  // namespace TestSupport
