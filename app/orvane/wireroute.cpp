// The fleet task page: the edited route and its editing on the map.
#include "orvane/wiring.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void WireRoutePage(TFMain& main) { (void)main; }

}  // namespace Game
