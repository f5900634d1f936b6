/*
 * Finds the frame state currently installed in its slot.
 */
#include "client/ui/main/frame/framestate.h"

namespace Game {

TMainFrameState& Frame() { return TMainFrameState::TSlot::Current(); }

}  // namespace Game
