// One process-wide pseudo-random sequence shared by the hide-in-radius
// operation of the end of a game, the battle viewer's playback and the login
// transport: a table of 256 u32 entries and two u8 indexes, all zero at start.
// A step: j += 1, i += 1; table[i] -= table[j]; a zero entry becomes j plus a
// fixed addend; the step yields table[i]. The state carries over between games.
#pragma once
#include <cstdint>

namespace Game {

uint32_t SharedRandom();
// Back to the state at program start (for tests that need a known sequence).
void ResetSharedRandom();

}  // namespace Game
