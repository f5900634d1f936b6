/*
 * Starts the server state with every event switch on, and hands out the installed one.
 */
#include "client/foundation/config/serverstate.h"

#include <cstring>

namespace Game {

TServerState::TServerState() { std::memset(EventSwitches, 1, sizeof EventSwitches); }

TServerState& Server() { return TServerState::TSlot::Current(); }

}  // namespace Game
