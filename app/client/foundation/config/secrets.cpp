/*
 * Turns a secret into the prefixed text kept in files and back, telling by the prefix alone
 * whether a stored value needs the store's hook.
 */
#include "client/foundation/config/secrets.h"

#include <cstring>

#include "platform/secret/secretstore.h"

namespace Game {

TStoredSecret ReadStoredSecret(const std::string& stored, std::string& clear) {
  Platform::WipeSecret(clear);
  if (stored.empty()) return TStoredSecret::Empty;
  const size_t prefix = std::strlen(kProtectedPrefix);
  // A value shorter than the prefix compares unequal too and counts as clear.
  if (stored.compare(0, prefix, kProtectedPrefix) != 0) {
    clear = stored;
    return TStoredSecret::Clear;
  }
  const TUnprotectSecret unprotect = Program().UnprotectSecretHook;
  if (unprotect == nullptr || !unprotect(stored.substr(prefix), clear)) {
    // Drops whatever a failing hook may have left in the output.
    Platform::WipeSecret(clear);
    return TStoredSecret::Sealed;
  }
  return TStoredSecret::Protected;
}

bool ProtectStoredSecret(const std::string& clear, std::string& stored) {
  stored.clear();
  if (clear.empty()) return true;
  std::string text;
  const TProtectSecret protect = Program().ProtectSecretHook;
  // An empty result counts as failure, since a bare prefix would hold no secret to reopen.
  if (protect == nullptr || !protect(clear, text) || text.empty()) return false;
  stored = kProtectedPrefix + text;
  return true;
}

}  // namespace Game
