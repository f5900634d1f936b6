// Constant tables shared by the whole client. They are built at compile time,
// so they are ready before any other start-up code reads them.
#pragma once
#include <cstdint>

namespace Game {

// Display values of the three environment parameters for their index 0 .. 100:
// row 0 runs from 0.8 to 8.0, row 1 from -200 to 200, row 2 from 0 to 100.
constexpr int EnvironmentSteps = 101;
extern const float (&EnvironmentScales)[3][EnvironmentSteps];

// Entry w is (w + 1) squared for the warps 0 .. 17; entries 18 .. 20 are 0.
extern const uint32_t (&WarpSquares)[21];

// Hull slot masks built from the technology group bits (group g = 1 << g).
extern const uint16_t (&SlotMasks)[24];

}  // namespace Game
