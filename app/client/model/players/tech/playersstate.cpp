#include "client/model/players/tech/playersstate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {
TPlayersState* g_pPlayersState = nullptr;
}  // namespace

TPlayersState::TInstall::TInstall(TPlayersState& state) : m_pPrevious(g_pPlayersState) { g_pPlayersState = &state; }

TPlayersState::TInstall::~TInstall() { g_pPlayersState = m_pPrevious; }

TPlayersState& PlayerState() {
  assert(g_pPlayersState != nullptr && "no game installed");
  if (g_pPlayersState == nullptr) std::abort();
  return *g_pPlayersState;
}

}  // namespace Game
