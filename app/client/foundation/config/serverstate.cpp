#include "client/foundation/config/serverstate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {

TServerState* Installed = nullptr;

}  // namespace

TServerState::TInstall::TInstall(TServerState& state) : m_pPrevious(Installed) { Installed = &state; }

TServerState::TInstall::~TInstall() { Installed = m_pPrevious; }

TServerState& Server() {
  assert(Installed != nullptr && "no game installed");
  if (Installed == nullptr) std::abort();
  return *Installed;
}

}  // namespace Game
