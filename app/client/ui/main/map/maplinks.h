// The star map's view of the live model: the routes of the own planets (their
// production route and mass-driver targets), the waypoints of the fleets and
// the route the fleet task page is editing, and the players' colours. These
// are what the program start installs as MapRoutes and PlayerColorHook; tests
// install them, or stand-ins, themselves.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "client/ui/main/map/mappaths.h"
#include "platform/gdi/colors.h"

namespace Game {

class TFleetWayPoint;

class TWorldMapRoutes : public TMapRoutes {
 public:
  bool PlanetRoute(const TListObject* planet, const TObject*& target) override;
  const TObject* MassDriverTarget(const TListObject* planet) override;
  bool FleetRoute(const TListObject* fleet, std::vector<TRouteWayPoint>& points, bool& complete) override;
  bool EditedRoute(std::vector<TRouteWayPoint>& points) override;

  // The fleet task page's edited copy of the selected fleet's waypoints, as
  // the page offers it (null: it holds none). The page installs it while it
  // lives; without one the map draws no edited route.
  using TEditedWayPoints = std::function<const std::vector<TFleetWayPoint>*()>;
  void UseEditedWayPoints(TEditedWayPoints source) { m_EditedWayPoints = std::move(source); }
  bool HasEditedWayPoints() const { return static_cast<bool>(m_EditedWayPoints); }

 private:
  TEditedWayPoints m_EditedWayPoints;
};
TWorldMapRoutes& WorldMapRoutes();

// A player's colour from the players model; a number without a player (or no
// players model) gets a fixed colour by its number.
Platform::TColor WorldPlayerColor(uint8_t player);
// The fixed colour of a number.
Platform::TColor FixedPlayerColor(uint8_t player);

}  // namespace Game
