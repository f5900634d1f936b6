// The fleet filters of the star map's filter dialogs: which fleets of other
// players and of the self player the map shows, by hull class, marked design
// and movement. Their values are the interface settings' variables.
#pragma once
#include <cstdint>

#include "client/foundation/config/interfsettings.h"

namespace Game {

// Own move filter options in idle mode; only the first set bit is applied.
enum : uint8_t {
  chNoTask = 0x01,      // exactly one waypoint, with no task
  chBlockTime = 0x02,   // performing waypoint 0's task for an unlimited time
  chBlockSpeed = 0x04,  // travelling at warp code 18
  chWarp1 = 0x08,       // at warp code 0
};

}  // namespace Game
