// The fleet task page: the edited route and its editing on the map.
#include <QObject>

#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/maplinks.h"
#include "orvane/wiring.h"

namespace Game {

void WireRoutePage(TFMain& main) {
  auto* page = new TFleetTaskPage(main);
  main.Pages().Install(cmdFleetTasks, page);
  main.WayPointEditor = page;
  // The map draws the route the page edits while the page lives.
  WorldMapRoutes().UseEditedWayPoints([page] { return EditedRouteOf(page); });
  QObject::connect(page, &QObject::destroyed, [] { WorldMapRoutes().UseEditedWayPoints(nullptr); });
}

}  // namespace Game
