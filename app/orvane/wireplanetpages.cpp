// The planet and neighbours pages.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WirePlanetPages(TFMain& main) { (void)main; }

}  // namespace Game
