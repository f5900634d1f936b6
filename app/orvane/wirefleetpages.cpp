// The fleet's information, merge and split pages.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireFleetPages(TFMain& main) { (void)main; }

}  // namespace Game
