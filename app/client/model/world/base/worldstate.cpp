/*
 * Looks the state up through its slot at each call.
 */
#include "client/model/world/base/worldstate.h"

namespace Game {

TWorldState& World() { return TWorldState::TSlot::Current(); }

}  // namespace Game
