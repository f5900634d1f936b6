// The server parameters of a small test galaxy: a square map of the given
// side in light years, divided into sectors, with ten-tick time units, and the
// game constants derived from them, set in the server part given (the test's
// own). Shared by the world and map fixtures.
#pragma once
#include <cstdint>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace TestSupport {

inline bool SetTestGalaxy(Game::TServerState& server, uint32_t universeSize, uint32_t unitsPerYear,
                          uint32_t sectorCount, uint32_t mapScale = 0) {
  Game::ResetServerParams();
  Game::TServerParams& params = server.ServerParams;
  params.UniverseSize = universeSize;
  params.UnitsPerYear = unitsPerYear;
  params.SectorCount = sectorCount;
  if (mapScale != 0) params.MapScale = mapScale;
  for (uint32_t& unit : params.TimeUnits) unit = 10;
  params.ModelTime = 1000;
  return Game::DeriveGameConstants();
}

}  // namespace TestSupport
