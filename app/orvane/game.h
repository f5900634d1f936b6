// The game object: all the game state the layers share, one part per layer
// that holds some, each installed for its layer while the game lives. The
// game context owns it, made before the windows and gone after them.
#pragma once
#include "client/foundation/base/installedpart.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/worldstate.h"
#include "client/session/sessionpart.h"

namespace Game {

struct TGame {
  TInstalled<TServerState> Server;
  TInstalled<TWorldState> World;
  TInstalled<TSessionState> Session;
};

}  // namespace Game
