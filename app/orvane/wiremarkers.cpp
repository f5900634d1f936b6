// Marker drawing and editing on the map, the object memo and the marker panel.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireMarkers(TFMain& main) { (void)main; }

}  // namespace Game
