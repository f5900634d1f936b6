#include "client/model/mail/mailstate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {
TMailState* g_pMailState = nullptr;
}  // namespace

TMailState::TInstall::TInstall(TMailState& state) : m_pPrevious(g_pMailState) { g_pMailState = &state; }

TMailState::TInstall::~TInstall() { g_pMailState = m_pPrevious; }

TMailState& Mail() {
  assert(g_pMailState != nullptr && "no game installed");
  if (g_pMailState == nullptr) std::abort();
  return *g_pMailState;
}

}  // namespace Game
