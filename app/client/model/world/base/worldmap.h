// The star map's geometry as the world model uses it: the map square, the
// sector grid and which sector holds a point. The constants come from the server
// parameters (foundation config): UniverseUnits is the map side in map units,
// SectorsPerSide the grid side, SectorSize the side of a sector, HalfSectorSize
// the default pick radius, ServerParams.UnitsPerYear the map units per light
// year (and model-time units per game year), ServerParams.ModelTime the clock.
#pragma once
#include <cstdint>

#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace Game {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

inline int32_t MapSize() { return Server().UniverseUnits; }
inline uint32_t SectorCount() { return Server().ServerParams.SectorCount; }
inline int32_t PickRadius() { return Server().HalfSectorSize; }
inline uint32_t UnitsPerLightYear() { return Server().ServerParams.UnitsPerYear; }
inline uint32_t ModelTime() { return Server().ServerParams.ModelTime; }

inline bool OnMap(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < Server().UniverseUnits && y < Server().UniverseUnits;
}
inline bool OnMap(const TPoint& p) { return OnMap(p.x, p.y); }

// The sector index a key carries, computed as the server computes it; the sector
// count for a point off the map.
uint32_t KeySectorIndex(int32_t x, int32_t y);

// The sector that holds a point, or -1 off the map. When the map side is not a
// multiple of the grid side, the last column and row reach to the map's edge, so
// every point of the map has a sector.
int32_t HoldingSectorIndex(int32_t x, int32_t y);

// True when p lies inside the rectangle, bounds inclusive.
inline bool InRect(const TRect& r, int32_t x, int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace Game
