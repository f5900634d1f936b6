/*
 * Looks planet names up by number, bounds-checked, in the shared world table.
 */
#include "client/model/world/planets/planetnames.h"

namespace Game {

const char* PlanetName(uint32_t n) { return n < World().PlanetNames.size() ? World().PlanetNames[n].c_str() : "???"; }

}  // namespace Game
