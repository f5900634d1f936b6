#include "client/model/world/base/worldhost.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"

namespace Game {

TObject* MapFocus = nullptr;
TListObject* SelectedObject = nullptr;
TListObject* PreviousSelectedObject = nullptr;
TRect VisibleRect = {0, 0, -1, -1};
uint8_t MapDragMode = 0;

namespace {
TWorldHost g_DefaultHost;
TWorldHost* g_pHost = nullptr;
}  // namespace

void TWorldHost::SelectOwnObject(TListObject* object, bool) {
  if (SelectedObject != object) PreviousSelectedObject = SelectedObject;
  SelectedObject = object;
  MapFocus = object;
}

void TWorldHost::FocusMapObject(TObject* object, bool) { MapFocus = object != nullptr ? object : SelectedObject; }

TListObject* SelectedOwnObject() { return SelectedObject; }

TWorldHost& WorldHost() { return g_pHost != nullptr ? *g_pHost : g_DefaultHost; }
void SetWorldHost(TWorldHost* host) { g_pHost = host; }

void ResetWorldView() {
  MapFocus = nullptr;
  SelectedObject = nullptr;
  PreviousSelectedObject = nullptr;
  VisibleRect = {0, 0, -1, -1};
  MapDragMode = 0;
  SetDefaultInterfaceSettings();
}

}  // namespace Game
