#include "client/model/world/base/worldstate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {
TWorldState* g_pWorldState = nullptr;
}  // namespace

TWorldState::TInstall::TInstall(TWorldState& state) : m_pPrevious(g_pWorldState) { g_pWorldState = &state; }

TWorldState::TInstall::~TInstall() { g_pWorldState = m_pPrevious; }

TWorldState& World() {
  assert(g_pWorldState != nullptr && "no game installed");
  if (g_pWorldState == nullptr) std::abort();
  return *g_pWorldState;
}

}  // namespace Game
