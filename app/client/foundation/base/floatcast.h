// Floating-point values made whole numbers where they come from outside (a
// damage, an armour or a score from the wire or a file): a plain cast of NaN
// or of a value beyond the integer's range is undefined, so these answer 0 for
// NaN and the nearest limit for what lies beyond it.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace Game {

// Truncated toward zero, as a cast would, within the range of int32_t.
inline int32_t TruncInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace Game
