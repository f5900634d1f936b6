// The names of the galaxy's planets by planet number, from the language's
// "PLANET.TXT" (line n names planet n); the game session fills the table at
// every game load.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/model/world/base/worldstate.h"

namespace Game {

// The name of planet n; "???" for a number the table does not hold.
const char* PlanetName(uint32_t n);

}  // namespace Game
