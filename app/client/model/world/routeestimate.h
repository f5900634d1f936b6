// The client's forecast of a route: for the waypoint chosen on the fleet task
// page, the length of the leg that ends there, the time before it and of it,
// and the fuel the route burns up to it. The walk simulates the edited route
// from the fleet's present state: cargo moved by transport tasks, fuel given,
// taken and refuelled at friendly docks, stargate jumps, wormholes and the
// waits of tasks. The server computes the real movement.
//
// Right after a route edit the walk may also choose the selected leg's warp:
// the stargate code when a jump costs nothing, or the warp the fleet can
// afford (the automatic speed option); that change is an edit of the route.
#pragma once
#include <cstdint>

namespace Game {

class TFleet;
class TObject;
class TWayPoints;

// Times in model-time units (-1: never); fuel in mg; distance in map units; mass in kT.
struct TRouteEstimate {
  double Distance = 0.0;
  int32_t TimeBefore = 0;
  int32_t TimeLeg = 0;
  float FuelBefore = 0.0f;
  float FuelLeg = 0.0f;
  float FuelLeft = 0.0f;
  float Mass = 0.0f;
  // The warp the walk chose for the selected leg's destination; -1 none.
  int ChosenWarp = -1;
};

// Estimate for line n of the edited copy (line 0 shows the leg from waypoint 0
// to 1, as line 1 does). chooseWarp: a route edit is being shown, so the leg's
// warp may be chosen (written into the copy); autoSpeed: the player's
// automatic speed option. The copy must hold at least two waypoints.
TRouteEstimate EstimateRouteLeg(TWayPoints& copy, int n, const TFleet& fleet, bool chooseWarp, bool autoSpeed);

// -1.0 when the fleet cannot jump from the gate at the departure to the gate at
// the destination with the cargo (kT of the four kinds); else the summed
// overload of its ship groups, 0.0 within every limit.
float StargateTransitCost(const TFleet& fleet, const TObject* departure, const TObject* destination,
                          const int32_t cargo[4]);

// Speed gauge positions: 0 stop, warp + 1 for warps 0..9, 11 stargate and
// any warp beyond 9.
int SpeedGaugePosition(uint8_t warp);

}  // namespace Game
