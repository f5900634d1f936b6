/*
 * Keeps one pointer to the installed production windows, which it never deletes, and holds the
 * modal mark for as long as the queue editor's call runs.
 */
#include "client/ui/commands/planet/productiondialogs.h"

#include "client/ui/main/frame/mainservices.h"

namespace Game {

namespace {
TProductionDialogs* g_pProductionDialogs = nullptr;
}

TProductionDialogs* ProductionDialogs() { return g_pProductionDialogs; }
void SetProductionDialogs(TProductionDialogs* dialogs) { g_pProductionDialogs = dialogs; }

void OpenProductQueue() {
  if (g_pProductionDialogs == nullptr) return;
  const TModalOpenMark modal;
  g_pProductionDialogs->ProductQueue();
}

}  // namespace Game
