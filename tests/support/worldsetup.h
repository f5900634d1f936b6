// The server parameters of a small test galaxy: a square map of the given
// side in light years, divided into sectors, with ten-tick time units, and the
// game constants derived from them. Shared by the world and map fixtures.
#pragma once
#include <cstdint>

#include "client/foundation/config/serverparams.h"

namespace TestSupport {

inline bool SetTestGalaxy(uint32_t universeSize, uint32_t unitsPerYear, uint32_t sectorCount, uint32_t mapScale = 0) {
  Game::ResetServerParams();
  Game::ServerParams.UniverseSize = universeSize;
  Game::ServerParams.UnitsPerYear = unitsPerYear;
  Game::ServerParams.SectorCount = sectorCount;
  if (mapScale != 0) Game::ServerParams.MapScale = mapScale;
  for (uint32_t& unit : Game::ServerParams.TimeUnits) unit = 10;
  Game::ServerParams.ModelTime = 1000;
  return Game::DeriveGameConstants();
}

}  // namespace TestSupport
