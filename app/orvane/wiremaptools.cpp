// The star map's tool bar and its tool dialogs.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireMapTools(TFMain& main) { (void)main; }

}  // namespace Game
