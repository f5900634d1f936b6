// The game object: all the game state the layers share, one part per layer
// that holds some, each installed for its layer while the game lives. The
// game context owns it, made before the windows and gone after them.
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

namespace Game {

struct TGame {
  // First, so that it is gone last: every thread that takes its locks is
  // joined while the parts above it still stand.
  TInstalled<TProgramState> Program;
  TInstalled<TServerState> Server;
  TInstalled<TWorldState> World;
  TInstalled<TPlayersState> PlayerState;
  TInstalled<TMailState> Mail;
  TInstalled<TMapState> Map;
  TInstalled<TSessionState> Session;
  TInstalled<TMainFrameState> Frame;
};

}  // namespace Game
