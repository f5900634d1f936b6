// The server parameters of a small test galaxy: a square map of the given
// side in light years, divided into sectors, with ten-tick time units, and the
// game constants derived from them. Shared by the world and map fixtures.
#pragma once
#include <cstdint>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace TestSupport {

inline bool SetTestGalaxy(uint32_t universeSize, uint32_t unitsPerYear, uint32_t sectorCount, uint32_t mapScale = 0) {
  Game::ResetServerParams();
  Game::Server().ServerParams.UniverseSize = universeSize;
  Game::Server().ServerParams.UnitsPerYear = unitsPerYear;
  Game::Server().ServerParams.SectorCount = sectorCount;
  if (mapScale != 0) Game::Server().ServerParams.MapScale = mapScale;
  for (uint32_t& unit : Game::Server().ServerParams.TimeUnits) unit = 10;
  Game::Server().ServerParams.ModelTime = 1000;
  return Game::DeriveGameConstants();
}

}  // namespace TestSupport
