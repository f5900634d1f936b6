// The star map: the live model's routes and the players' colours it draws.
#include <QObject>

#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/mapstate.h"
#include "client/ui/main/map/starmap.h"
#include "orvane/wiring.h"

namespace Game {

void WireStarMap(TFMain& main) {
  MapState().MapRoutes = &WorldMapRoutes();
  MapState().PlayerColorHook = WorldPlayerColor;
  // They go with the window that draws them.
  QObject::connect(&main, &QObject::destroyed, [] {
    MapState().MapRoutes = nullptr;
    MapState().PlayerColorHook = nullptr;
  });
}

}  // namespace Game
