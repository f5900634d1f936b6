#include "client/foundation/base/programstate.h"

#include <atomic>
#include <cassert>
#include <cstdlib>

#include "platform/secret/secretstore.h"

namespace Game {

namespace {

// Atomic: the report reaches it from any thread, while a program start in a
// test installs and removes its game around them.
std::atomic<TProgramState*> Installed{nullptr};

}  // namespace

bool ProtectInUserStore(const std::string& clear, std::string& stored) {
  return Platform::ProtectSecret(clear, stored);
}

bool UnprotectInUserStore(const std::string& stored, std::string& clear) {
  return Platform::UnprotectSecret(stored, clear) == Platform::StoredSecret::Protected;
}

TProgramState::TInstall::TInstall(TProgramState& state) : m_pPrevious(Installed.exchange(&state)) {}

TProgramState::TInstall::~TInstall() { Installed.store(m_pPrevious); }

TProgramState& Program() {
  TProgramState* const installed = Installed.load();
  assert(installed != nullptr && "no game installed");
  if (installed == nullptr) std::abort();
  return *installed;
}

TProgramState* InstalledProgram() { return Installed.load(); }

}  // namespace Game
