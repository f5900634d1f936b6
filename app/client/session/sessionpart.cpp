#include "client/session/sessionpart.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {

TSessionState* g_pSessionState = nullptr;

}  // namespace

TSessionState::TInstall::TInstall(TSessionState& state) : m_pPrevious(g_pSessionState) { g_pSessionState = &state; }

TSessionState::TInstall::~TInstall() { g_pSessionState = m_pPrevious; }

TSessionState& Session() {
  assert(g_pSessionState != nullptr && "no game installed");
  if (g_pSessionState == nullptr) std::abort();
  return *g_pSessionState;
}

}  // namespace Game
