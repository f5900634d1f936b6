/*
 * Defines three session variables at namespace scope, the two words starting at 0.
 */
#include "client/foundation/config/sessionstate.h"

namespace Game {

uint16_t UniverseState = 0;
uint16_t ServerMainVersion = 0;
TString MessageTrace;

}  // namespace Game
