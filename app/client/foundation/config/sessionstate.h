// What the game session shares with the model it owns: its state word and the
// trace of the server message being unpacked.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The game session's state word.
enum : uint16_t {
  usLoaded = 1,         // a game is loaded
  usRedrawMap = 2,      // the star map must be drawn again
  usDatabaseClean = 4,  // nothing changed since the database was saved
  usViewRequest = 8,    // a view request waits to be sent
  usRepair = 64,        // the server is rebuilding the client's data
  usClosing = 128,      // the game is being closed
};
extern uint16_t UniverseState;

// The game server's packed version word (parts a.b.c.d in bits 0-2, 3-6, 7-10,
// 11-15), taken by the session from its server entry; model formulas switch on
// its D part.
extern uint16_t ServerMainVersion;

// The dispatcher starts it with the message type's name; each handler appends
// its step name followed by a blank ("TM ", "New "), and the dispatcher shows it
// when a handler fails.
extern TString MessageTrace;

}  // namespace Game
