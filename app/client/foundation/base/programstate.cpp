/*
 * Binds the default secret hooks to the platform's secret store and answers lookups of the
 * installed program state.
 */
#include "client/foundation/base/programstate.h"

#include "platform/secret/secretstore.h"

namespace Game {

bool ProtectInUserStore(const std::string& clear, std::string& stored) {
  return Platform::ProtectSecret(clear, stored);
}

bool UnprotectInUserStore(const std::string& stored, std::string& clear) {
  // Any answer other than Protected counts as failure, whatever clear holds.
  return Platform::UnprotectSecret(stored, clear) == Platform::StoredSecret::Protected;
}

TProgramState& Program() { return TProgramState::TSlot::Current(); }

TProgramState* InstalledProgram() { return TProgramState::TSlot::Installed(); }

}  // namespace Game
