#include "client/model/world/planets/planetnames.h"

namespace Game {

std::vector<TString> PlanetNames;

const char* PlanetName(uint32_t n) { return n < PlanetNames.size() ? PlanetNames[n].c_str() : "???"; }

}  // namespace Game
