/*
 * Builds a design that has only its hull, gives it to the player's design list and announces the
 * change, returning a borrowed pointer or null when the list does not hold it.
 */
#include "client/model/world/fleets/hulldesign.h"

#include <memory>

#include "client/foundation/base/notify.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/base/worldmap.h"

namespace Game {

TDesignItem* MakeHullDesign(TPlayer& player, uint8_t slot, uint8_t category, uint8_t hullIndex, uint8_t number) {
  if (player.Technologies.Item(category, hullIndex) == nullptr)
    player.Technologies.AddItem(player, category, hullIndex);
  // Hull index 5 gives Kind 11 for a ship hull and 10 for the other category.
  auto design = std::make_unique<TDesignItem>(player.Technologies, category, hullIndex, number);
  // The server's numbering holds even for a hull the catalogue lacks.
  design->Kind = static_cast<uint8_t>((hullIndex << 1) | (category == tcShipHull ? 1 : 0));
  design->RaceType = number;
  design->CalcSummary(player);
  TDesignItem* made = design.get();
  player.Designs.SetDesign(slot, std::move(design));
  // Comparing pointers shows whether the slot took this design; if not, neither time stamp nor
  // notification follows.
  if (player.Designs.Design(slot) != made) return nullptr;
  player.Designs.SetTime(ModelTime());
  NotifyMainForm(nkDesigns, dnChanged, player.Number);
  return made;
}

}  // namespace Game
