// A design the client makes itself for another player's ships that it knows
// only by hull: an empty design on the hull, numbered as the server numbers it.
#pragma once
#include <cstdint>

namespace Game {

class TPlayer;
class TDesignItem;

// Puts a new design on hull (category, index) with design number `number` into
// the player's slot (the hull is added to the player's technologies when
// missing), computes its summary, stamps the list with the model time and
// tells the main window (kind 7, sub-kind 2).
TDesignItem* MakeHullDesign(TPlayer& player, uint8_t slot, uint8_t category, uint8_t hullIndex, uint8_t number);

}  // namespace Game
