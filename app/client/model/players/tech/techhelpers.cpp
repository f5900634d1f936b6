#include "client/model/players/tech/techhelpers.h"

#include <cstdint>

#include "client/foundation/config/gametables.h"

namespace Game {

namespace {

constexpr float CloakX[6] = {0.0f, 100.0f, 300.0f, 600.0f, 1000.0f, 1300.0f};
constexpr float CloakY[6] = {0.0f, 50.0f, 75.0f, 87.5f, 93.75f, 98.0f};

}  // namespace

int PointsToPercent(float points) {
  // A value from the server that is no number, or so negative that the curve
  // leaves the int range, would make the conversion undefined.
  if (!(points >= -4.0e9f)) return points != points ? 0 : INT32_MIN;
  const float x = points >= CloakX[5] ? CloakX[5] : points;
  int k = 1;
  while (k < 5 && x > CloakX[k]) ++k;
  const float y = (x - CloakX[k - 1]) / (CloakX[k] - CloakX[k - 1]) * (CloakY[k] - CloakY[k - 1]) + CloakY[k - 1];
  return static_cast<int>(y);
}

uint8_t SlotMaskIndex(uint16_t mask) {
  for (int i = 0; i < 24; ++i)
    if (SlotMasks[i] == mask) return static_cast<uint8_t>(i);
  return 0;
}

}  // namespace Game
