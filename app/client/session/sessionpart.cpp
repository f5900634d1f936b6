#include "client/session/sessionpart.h"

namespace Game {

// Hands out the session state now installed, asking its slot each time.
TSessionState& Session() { return TSessionState::TSlot::Current(); }

}  // namespace Game
