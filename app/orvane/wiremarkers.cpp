// Marker drawing and editing on the map, the object memo and the marker panel.
#include "orvane/wiring.h"

#include "client/model/world/base/object.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/tables/sendm2r.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

void WireMarkers(TFMain& main) {
  // The panel is a child of the window and goes with it.
  auto* panel = new TMarkerPanel(main);
  panel->SendToRaces = ShowSendMarkerDialog;
  main.SummaryHooks[otMarker] = panel;
  main.MarkerPanel = panel;
  main.MemoDialog = ShowMemoDialog;
  // The window read its texts before the panel was there.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  panel->LoadTexts(texts);
}

}  // namespace Game
