#include "client/model/world/base/worldmap.h"

#include "client/model/world/base/mapsession.h"

namespace Game {

uint32_t KeySectorIndex(int32_t x, int32_t y) {
  if (!OnMap(x, y) || SectorSize <= 0) return SectorCount();
  return static_cast<uint32_t>((y / SectorSize) * SectorsPerSide + x / SectorSize);
}

int32_t HoldingSectorIndex(int32_t x, int32_t y) {
  if (!OnMap(x, y) || SectorSize <= 0 || SectorsPerSide <= 0) return -1;
  int32_t column = x / SectorSize;
  int32_t row = y / SectorSize;
  if (column >= SectorsPerSide) column = SectorsPerSide - 1;
  if (row >= SectorsPerSide) row = SectorsPerSide - 1;
  return row * SectorsPerSide + column;
}

}  // namespace Game
