#include "client/foundation/config/gametables.h"

namespace Game {

namespace {

struct TTables {
  float environment[3][EnvironmentSteps] = {};
  uint32_t warps[21] = {};
  uint16_t slots[24] = {};

  // Defined before the constructor uses it: a constant expression can only
  // call a function that is already defined.
  template <int N>
  constexpr void Join(int entry, const int (&parts)[N]) {
    for (int part : parts) slots[entry] = static_cast<uint16_t>(slots[entry] | slots[part]);
  }

  constexpr TTables() {
    // Each row adds a hundredth of its range per step in single precision, so
    // the display values carry the same rounding as everywhere else in the game.
    const float lows[3] = {0.8f, -200.0f, 0.0f};
    const float highs[3] = {8.0f, 200.0f, 100.0f};
    for (int row = 0; row < 3; ++row) {
      const float step = (highs[row] - lows[row]) / 100.0f;
      float value = lows[row];
      for (int i = 0; i < EnvironmentSteps; ++i) {
        environment[row][i] = value;
        value += step;
      }
    }

    for (uint32_t w = 0; w < 18; ++w) warps[w] = (w + 1) * (w + 1);

    for (int i = 1; i <= 12; ++i) slots[i] = static_cast<uint16_t>(1u << (i + 1));  // the single groups 2 .. 13
    Join(13, {10, 11});
    Join(14, {5, 6});
    Join(15, {2, 3});
    Join(16, {13, 4});
    Join(17, {13, 2});
    Join(18, {13, 3});
    Join(19, {14, 2});
    Join(20, {12, 11});
    Join(21, {12, 10});
    Join(22, {12, 13});
    Join(23, {13, 15, 14, 4});
  }
};

constexpr TTables Tables;

}  // namespace

const float (&EnvironmentScales)[3][EnvironmentSteps] = Tables.environment;
const uint32_t (&WarpSquares)[21] = Tables.warps;
const uint16_t (&SlotMasks)[24] = Tables.slots;

}  // namespace Game
