/*
 * Supplies the fallback host, which works directly on the world state, and the switch between it
 * and an installed one. The installed host is held as a bare pointer and never deleted here.
 */
#include "client/model/world/base/worldhost.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"

namespace Game {

namespace {
TWorldHost g_DefaultHost;
TWorldHost* g_pHost = nullptr;
}  // namespace

void TWorldHost::SelectOwnObject(TListObject* object, bool) {
  // Selecting the same object again leaves the previous selection as it was.
  if (World().SelectedObject != object) World().PreviousSelectedObject = World().SelectedObject;
  World().SelectedObject = object;
  World().MapFocus = object;
}

void TWorldHost::FocusMapObject(TObject* object, bool) {
  World().MapFocus = object != nullptr ? object : World().SelectedObject;
}

TListObject* SelectedOwnObject() { return World().SelectedObject; }

TWorldHost& WorldHost() { return g_pHost != nullptr ? *g_pHost : g_DefaultHost; }
void SetWorldHost(TWorldHost* host) { g_pHost = host; }

void ResetWorldView() {
  World().MapFocus = nullptr;
  World().SelectedObject = nullptr;
  World().PreviousSelectedObject = nullptr;
  // Right and bottom lie below left and top, so no point is inside.
  World().VisibleRect = {0, 0, -1, -1};
  World().MapDragMode = 0;
  SetDefaultInterfaceSettings();
}

}  // namespace Game
