// The star map's tool bar and its tool dialogs: the server's answer to the
// map refresh request reaches the tool bar's refresh button.
#include "orvane/wiring.h"

#include "client/model/players/players/playerseams.h"
#include "client/ui/main/frame/main.h"

namespace Game {

void WireMapTools(TFMain& main) {
  PlayersSession.MapRefreshDone = [] {
    if (FMain != nullptr) FMain->MapRefreshAnswered();
  };
  // It goes with the window that answers it.
  QObject::connect(&main, &QObject::destroyed, [] { PlayersSession.MapRefreshDone = nullptr; });
}

}  // namespace Game
