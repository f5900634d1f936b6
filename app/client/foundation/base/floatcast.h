// Numbers that come from outside (a damage, an armour, an amount or a score
// from the wire or a file) made into the integers the model keeps: a plain
// cast of NaN or of a value beyond the integer's range is undefined, and a sum
// of such integers can pass the range of its parts. These answer 0 for NaN and
// the nearest limit for what lies beyond the range. A message handler, a panel
// or a page that turns an outside float or such a sum into an integer goes
// through them (scripts/wirecasts.sh keeps the plain casts out).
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

// The nearest value of int32_t: a sum or a difference taken in 64 bits.
constexpr int32_t SaturateInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The nearest value of int16_t: a count of the 16-bit records after a change
// taken in a wider type.
constexpr int16_t SaturateInt16(int64_t v) {
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

// A stock (kilotons of a mineral, colonists) after an amount from outside is
// added: truncated toward zero and within int32_t, and never taken below 0 by
// the amount when it was not below 0 before. A NaN amount adds nothing.
inline int32_t AddToStock(int32_t stock, double amount) {
  if (std::isnan(amount)) return stock;
  const int32_t sum = TruncInt32(stock + amount);
  return sum < 0 && stock >= 0 ? 0 : sum;
}

// ceil(part x 100 / whole) as a percentage from 0 to 100; 0 when either is not
// a number or the whole is not above 0.
inline int32_t CeilPercent(double part, double whole) {
  if (!(whole > 0.0) || !(part > 0.0)) return 0;
  const double percent = std::ceil(part * 100.0 / whole);
  return percent >= 100.0 ? 100 : static_cast<int32_t>(percent);
}

}  // namespace Game
