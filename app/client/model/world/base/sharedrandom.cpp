/*
 * Advances one process-wide table by a single entry for each number drawn.
 */
#include "client/model/world/base/sharedrandom.h"

#include <cstring>

namespace Game {

namespace {
constexpr uint32_t kAddend = 0x9E3779B9u;
uint32_t g_Table[256] = {};
uint8_t g_I = 0;
uint8_t g_J = 0;
}  // namespace

uint32_t SharedRandom() {
  ++g_J;
  ++g_I;
  g_Table[g_I] -= g_Table[g_J];
  // First call after a reset: both indexes are 1 and the entry is 0, so it yields 0x9E3779BA.
  if (g_Table[g_I] == 0) g_Table[g_I] = g_J + kAddend;
  return g_Table[g_I];
}

void ResetSharedRandom() {
  std::memset(g_Table, 0, sizeof g_Table);
  g_I = g_J = 0;
}

}  // namespace Game
