#include "client/foundation/config/serverstate.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace Game {

namespace {

TServerState* Installed = nullptr;

}  // namespace

TServerState::TServerState() { std::memset(EventSwitches, 1, sizeof EventSwitches); }

TServerState::TInstall::TInstall(TServerState& state) : m_pPrevious(Installed) { Installed = &state; }

TServerState::TInstall::~TInstall() { Installed = m_pPrevious; }

TServerState& Server() {
  assert(Installed != nullptr && "no game installed");
  if (Installed == nullptr) std::abort();
  return *Installed;
}

}  // namespace Game
