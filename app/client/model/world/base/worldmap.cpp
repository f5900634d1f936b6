/*
 * Maps a point to its row-major sector index in two ways that differ at the far edges of the map.
 */
#include "client/model/world/base/worldmap.h"

#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/mapsession.h"

namespace Game {

uint32_t KeySectorIndex(int32_t x, int32_t y) {
  if (!OnMap(x, y) || Server().SectorSize <= 0) return SectorCount();
  return static_cast<uint32_t>((y / Server().SectorSize) * Server().SectorsPerSide + x / Server().SectorSize);
}

int32_t HoldingSectorIndex(int32_t x, int32_t y) {
  if (!OnMap(x, y) || Server().SectorSize <= 0 || Server().SectorsPerSide <= 0) return -1;
  int32_t column = x / Server().SectorSize;
  int32_t row = y / Server().SectorSize;
  // With 10 sectors of 100 units on a map of 1005, x = 1002 gives column 10, which becomes 9;
  // KeySectorIndex leaves it at 10.
  if (column >= Server().SectorsPerSide) column = Server().SectorsPerSide - 1;
  if (row >= Server().SectorsPerSide) row = Server().SectorsPerSide - 1;
  return row * Server().SectorsPerSide + column;
}

}  // namespace Game
