/*
 * Sorts an owner number into a colour class; 0 and the player's own number are settled first, so
 * Relation is asked only about other, existing players.
 */
#include "client/model/world/space/mapcanvas.h"

#include "client/model/players/players/relations.h"
#include "client/model/world/base/worldplayers.h"

namespace Game {

int OwnerClass(uint8_t owner) {
  if (owner == 0) return ocNone;
  TWorldPlayers& players = WorldPlayers();
  if (owner == players.SelfNumber()) return ocSelf;
  if (!players.Exists(owner)) return ocOther;
  switch (players.Relation(owner)) {
    case prHostile:
      return ocHostile;
    case prAllied:
      return ocAllied;
    default:
      return ocOther;
  }
}

}  // namespace Game
