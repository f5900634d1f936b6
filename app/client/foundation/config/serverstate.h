// The game state of the configuration layer: the server parameters of the
// game in play with what is derived from them, and the session's state words.
// Its owner (the game object, a test's fresh game) installs it; the layer's
// code reaches it through Server().
#pragma once
#include <cstdint>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"

namespace Game {

struct TServerState {
  TServerState();

  // The record (serverparams.h), and what DeriveGameConstants derives from it
  // after every successful load.
  TServerParams ServerParams;
  int32_t UniverseUnits = 0;  // side of the universe in map units
  int32_t SectorsPerSide = 0;
  int32_t SectorSize = 0;  // side of a sector in map units
  int32_t HalfSectorSize = 0;
  uint32_t DurationSpans[8] = {};  // 1 day, 1 month, 6 months, 1, 2, 3, 5, 10 years in ticks
  int32_t PatrolRanges[8] = {};    // 30 .. 240 light years; 0 where not offered
  uint32_t SyncTargetTime = 7;     // model time to catch up to before commands may be sent
  TMineFieldKind MineFieldKinds[2] = {
      {3, 3, 0.0f, {100, 125}},
      {10, 2, 0.0f, {500, 600}},
  };

  // The game session's state word (the us... bits of sessionstate.h).
  uint16_t UniverseState = 0;
  // The game server's packed version word (parts a.b.c.d in bits 0-2, 3-6,
  // 7-10, 11-15), taken by the session from its server entry; model formulas
  // switch on its D part.
  uint16_t ServerMainVersion = 0;
  // The dispatcher starts it with the message type's name; each handler
  // appends its step name followed by a blank ("TM ", "New "), and the
  // dispatcher shows it when a handler fails.
  TString MessageTrace;
  // One byte per event template number: an event of template N is made only
  // when byte N is not 0 (the player's switches, kept in the event filter
  // file). All on until the filters are loaded.
  uint8_t EventSwitches[kMailTemplateCount];

  // Where it is installed (TSlot::TInstall) and found (Server()).
  using TSlot = TPartSlot<TServerState>;
};

// The installed part; there is always one while the program runs (the game
// object installs it first thing), and asking without one is a fault.
TServerState& Server();

}  // namespace Game
