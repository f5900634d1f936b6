/*
 * Hands out the map state that is installed in the slot.
 */
#include "client/ui/main/map/mapstate.h"

namespace Game {

TMapState& MapState() { return TMapState::TSlot::Current(); }

}  // namespace Game
