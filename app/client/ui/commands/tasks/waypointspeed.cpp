/*
 * Translates a speed gauge position into a warp byte and into a colour rating that warp for a
 * fleet.
 */
#include "client/ui/commands/tasks/waypointspeed.h"

#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoints.h"

namespace Game {

// Positions outside the gauge fall to its ends: -3 gives a stop, 12 a stargate jump.
uint8_t GaugePositionWarp(int position) {
  if (position <= 0) return WarpStop;
  if (position > 10) return WarpStargate;
  return static_cast<uint8_t>(position - 1);
}

Platform::TColor GaugePositionColour(int position, const TFleet& fleet) {
  if (position <= 0) return Platform::clLime;
  if (position > 10) return Platform::clAqua;
  // The fleet's warps are compared as signed bytes (18 for a fleet without ships).
  const auto w = static_cast<int8_t>(position - 1);
  // The first limit that fits wins. With limits 4, 6 and 8, position 7 is warp 6: above 4, within
  // 6, so lime.
  if (w <= fleet.GetEconomicWarp()) return Platform::clGreen;
  if (w <= fleet.GetOptimalWarp()) return Platform::clLime;
  if (w <= fleet.GetMaxSafeWarp()) return Platform::clYellow;
  return Platform::clRed;
}

}  // namespace Game
