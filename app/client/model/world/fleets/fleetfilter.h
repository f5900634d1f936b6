// The fleet filters of the star map's filter dialogs (kept in INTERF.INI by the
// interface settings): which fleets of other players and of the self player the
// map shows, by hull class, marked design and movement.
#pragma once
#include <cstdint>

namespace Game {

// Own move filter options in idle mode; only the first set bit is applied.
enum : uint8_t {
  chNoTask = 0x01,      // exactly one waypoint, with no task
  chBlockTime = 0x02,   // performing waypoint 0's task for an unlimited time
  chBlockSpeed = 0x04,  // travelling at warp code 18
  chWarp1 = 0x08,       // at warp code 0
};

struct TFleetFilters {
  uint8_t AlienFleetFilterMode = 0;     // 0 all, 1 none, 2 by hull class
  uint16_t AlienFleetFilterClasses = 0; // bit c: hull class c shown
  uint8_t AlienMoveFilterMode = 0;      // 0 off, 1 idle fleets, 2 moving fleets
  uint8_t OwnFleetFilterMode = 0;       // 0 all, 1 none, 2 by hull class, 3 marked designs
  uint16_t OwnFleetFilterClasses = 0;
  uint8_t OwnMoveFilterMode = 0;        // 0 off, 1 idle fleets, 2 moving fleets
  uint8_t OwnMoveFilterOptions = 0;
};

extern TFleetFilters FleetFilters;

}  // namespace Game
