// The task pages below the fleet's route.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireTaskPages(TFMain& main) { (void)main; }

}  // namespace Game
