// The summary panels of the command area, by object type.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireSummaryPanels(TFMain& main) { (void)main; }

}  // namespace Game
