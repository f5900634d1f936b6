// The waypoint speed as the fleet task page's speed gauge shows it: gauge
// position 0 is a stop (warp byte 18), 1-10 the warps 0-9, 11 a stargate jump
// (warp byte 19); each position has its "WayPointWarp" label and a colour
// that tells the player how the warp suits the fleet.
#pragma once
#include <cstdint>

#include "platform/gdi/colors.h"

namespace Game {

class TFleet;

constexpr int SpeedGaugeMinPosition = 0;
constexpr int SpeedGaugeMaxPosition = 11;

// A stored warp's position is SpeedGaugePosition (routeestimate.h).
// The warp byte a gauge position stands for.
uint8_t GaugePositionWarp(int position);
// The colour of a gauge position for the fleet: a stop lime, a jump aqua, a
// warp green up to the fleet's economic warp, lime up to its optimal, yellow
// up to its safe maximum, red beyond.
Platform::TColor GaugePositionColour(int position, const TFleet& fleet);

}  // namespace Game
