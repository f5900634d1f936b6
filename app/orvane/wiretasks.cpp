// The task pages below the fleet's route: the task type groups, the waypoint
// list's keys and menus, the speed gauge, the transport editor and the task
// templates, plugged into the fleet task page.
#include "orvane/wiring.h"

#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/main/frame/main.h"

namespace Game {

void WireTaskPages(TFMain& main) {
  auto* page = dynamic_cast<TFleetTaskPage*>(main.Pages().Page(cmdFleetTasks));
  if (page == nullptr) return;
  auto* parts = new TTaskPages(main, *page);
  parts->setParent(page);  // lives as long as the page
  page->SetParts(parts);
}

}  // namespace Game
