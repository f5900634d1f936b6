#include "client/ui/main/map/mapstate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {
TMapState* g_pMapState = nullptr;
}  // namespace

TMapState::TInstall::TInstall(TMapState& state) : m_pPrevious(g_pMapState) { g_pMapState = &state; }

TMapState::TInstall::~TInstall() { g_pMapState = m_pPrevious; }

TMapState& MapState() {
  assert(g_pMapState != nullptr && "no game installed");
  if (g_pMapState == nullptr) std::abort();
  return *g_pMapState;
}

}  // namespace Game
