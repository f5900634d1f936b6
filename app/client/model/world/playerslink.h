// Joins the players model and the world: the world reads the players through
// its players seam (installed by InstallPlayersLink, with the terraforming
// potential the players model asks for), and the players model reaches the
// object database through its world (TPlayersWorldLink: dropping a player's
// objects or a design's ships, moving objects to a design, refreshing the
// who-is-here flags, naming an object by its key). The session seams
// (orvane/sessionseams.h) install both for the whole run and remove them on
// teardown.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"
#include "client/model/players/players/playerseams.h"

namespace Game {

void InstallPlayersLink();
void RemovePlayersLink();

// The players model's world: each operation on the object database while one
// exists, skipped (or false) while none does.
class TPlayersWorldLink : public TPlayersWorld {
 public:
  void DropPlayerObjects(uint8_t player) override;
  void DropDesign(uint8_t design, uint8_t player) override;
  bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type) override;
  void RefreshNeighbourFlags() override;
  bool ObjectName(const uint8_t key[8], TString& name) override;
};

}  // namespace Game
