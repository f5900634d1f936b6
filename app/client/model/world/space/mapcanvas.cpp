#include "client/model/world/space/mapcanvas.h"

#include "client/model/world/core/worldplayers.h"

namespace Game {

TRect DrawClipRect = {0, 0, -1, -1};

int OwnerClass(uint8_t owner) {
  if (owner == 0) return -1;
  TWorldPlayers& players = WorldPlayers();
  if (owner == players.SelfNumber()) return 0;
  if (!players.Exists(owner)) return 3;
  switch (players.Relation(owner)) {
    case 0:
      return 1;
    case 4:
      return 2;
    default:
      return 3;
  }
}

}  // namespace Game
