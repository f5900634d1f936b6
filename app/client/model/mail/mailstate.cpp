/*
 * Gives the mail code its one access point to the installed state.
 */
#include "client/model/mail/mailstate.h"

namespace Game {

TMailState& Mail() { return TMailState::TSlot::Current(); }

}  // namespace Game
