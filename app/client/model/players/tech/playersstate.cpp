#include "client/model/players/tech/playersstate.h"

namespace Game {

TPlayersState& PlayerState() { return TPlayersState::TSlot::Current(); }

}  // namespace Game
