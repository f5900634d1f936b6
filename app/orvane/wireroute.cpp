// The fleet task page: the edited route and its editing on the map.
#include <QObject>

#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/maplinks.h"
#include "orvane/wiring.h"

namespace Game {

namespace {
// The page whose edited route the star map draws.
TFleetTaskPage* g_RoutePage = nullptr;
}  // namespace

void WireRoutePage(TFMain& main) {
  auto* page = new TFleetTaskPage(main);
  main.Pages().Install(cmdFleetTasks, page);
  main.WayPointEditor = page;
  g_RoutePage = page;
  GetEditedWayPoints = [] { return EditedRouteOf(g_RoutePage); };
  QObject::connect(page, &QObject::destroyed, [] {
    g_RoutePage = nullptr;
    GetEditedWayPoints = nullptr;
  });
}

}  // namespace Game
