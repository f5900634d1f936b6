// The bits of the game session's state word (UniverseState, kept in the game's
// server state, serverstate.h).
#pragma once
#include <cstdint>

namespace Game {

enum : uint16_t {
  usLoaded = 1,         // a game is loaded
  usRedrawMap = 2,      // the star map must be drawn again
  usDatabaseClean = 4,  // nothing changed since the database was saved
  usViewRequest = 8,    // a view request waits to be sent
  usRepair = 64,        // the server is rebuilding the client's data
  usClosing = 128,      // the game is being closed
};

}  // namespace Game
