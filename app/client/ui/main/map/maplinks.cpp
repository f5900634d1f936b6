/*
 * Answers the map's questions about routes and player colours from the live model. Objects arrive
 * as TListObject and are narrowed with dynamic_cast, so one of another class yields an empty
 * answer. Routes are copied into TRouteWayPoint records, but their targets remain pointers to the
 * model's objects.
 */
#include "client/ui/main/map/maplinks.h"

#include "client/model/players/players/playercolours.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypoint.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"

namespace Game {

using Platform::MakeColor;
using Platform::TColor;

namespace {

void CopyRoute(const std::vector<TFleetWayPoint>& from, std::vector<TRouteWayPoint>& to) {
  to.clear();
  to.reserve(from.size());
  for (const TFleetWayPoint& w : from) {
    TRouteWayPoint point;
    point.Target = w.Target;
    // The type check makes the static_cast valid; other waypoints keep the intercept fields'
    // defaults.
    if (w.Task != nullptr && w.Task->Type() == wtIntercept) {
      const auto* task = static_cast<const TInterceptTask*>(w.Task);
      point.Intercept = true;
      point.InterceptTarget = task->Target;
      point.InterceptPoint = task->Point.Position;
    }
    to.push_back(point);
  }
}

}  // namespace

// False means a planet without a building record, which path collection reports as empty. True
// with a null target means there is no route to draw, also when the route target is not a planet.
bool TWorldMapRoutes::PlanetRoute(const TListObject* object, const TObject*& target) {
  target = nullptr;
  // Something of the planet type that is no planet of the model has no routes.
  const auto* planet = dynamic_cast<const TPlanet*>(object);
  if (planet == nullptr) return true;
  if (planet->m_pBuilding == nullptr) return false;
  target = dynamic_cast<const TPlanet*>(planet->m_pBuilding->RouteTarget);
  return true;
}

const TObject* TWorldMapRoutes::MassDriverTarget(const TListObject* object) {
  const auto* planet = dynamic_cast<const TPlanet*>(object);
  return planet != nullptr && planet->StarBase != nullptr ? planet->StarBase->MDTarget : nullptr;
}

// On false, points and complete stay untouched. A complete route makes path collection start the
// first leg at the fleet itself instead of at points[0].
bool TWorldMapRoutes::FleetRoute(const TListObject* object, std::vector<TRouteWayPoint>& points, bool& complete) {
  const auto* fleet = dynamic_cast<const TFleet*>(object);
  if (fleet == nullptr) return false;
  complete = (fleet->WayPointFlags & FLG_Complete) != 0;
  CopyRoute(fleet->WayPoints, points);
  return true;
}

bool TWorldMapRoutes::EditedRoute(std::vector<TRouteWayPoint>& points) {
  const std::vector<TFleetWayPoint>* edited = m_EditedWayPoints ? m_EditedWayPoints() : nullptr;
  if (edited == nullptr || edited->empty()) return false;
  CopyRoute(*edited, points);
  return true;
}

// Callers share one object, so an edited-waypoint source installed through it is seen by the map's
// later look-ups.
TWorldMapRoutes& WorldMapRoutes() {
  static TWorldMapRoutes routes;
  return routes;
}

TColor FixedPlayerColor(uint8_t player) { return static_cast<TColor>(DefaultPlayerColour(player)); }

// A Colour of 0x01FF8000, for example, comes out as 0xFF8000.
TColor WorldPlayerColor(uint8_t player) {
  const TPlayer* p = PlayerState().Players != nullptr ? PlayerState().Players->Player(player) : nullptr;
  // The colour is a plain RGB value; bits above it name no colour here.
  return p != nullptr ? static_cast<TColor>(p->Colour & 0xFFFFFF) : FixedPlayerColor(player);
}

}  // namespace Game
