/*
 * Converts a secret between its clear text and its stored form, which is a fixed prefix followed
 * by whatever the installed hook returns.
 */
#include "client/session/secrets.h"

#include <cstring>

namespace Game {

TProtectSecret ProtectSecretHook = nullptr;
TUnprotectSecret UnprotectSecretHook = nullptr;

TStoredSecret ReadStoredSecret(const std::string& stored, std::string& clear) {
  clear.clear();
  if (stored.empty()) return TStoredSecret::Empty;
  const size_t prefix = std::strlen(kProtectedPrefix);
  if (stored.compare(0, prefix, kProtectedPrefix) != 0) {
    clear = stored;
    return TStoredSecret::Clear;
  }
  // Without a hook a prefixed value stays Sealed; whatever a failed hook left in clear is dropped,
  // so callers never see half a secret.
  if (UnprotectSecretHook == nullptr || !UnprotectSecretHook(stored.substr(prefix), clear)) {
    clear.clear();
    return TStoredSecret::Sealed;
  }
  return TStoredSecret::Protected;
}

bool ProtectStoredSecret(const std::string& clear, std::string& stored) {
  stored.clear();
  if (clear.empty()) return true;
  std::string text;
  if (ProtectSecretHook == nullptr || !ProtectSecretHook(clear, text) || text.empty()) return false;
  stored = kProtectedPrefix + text;
  return true;
}

}  // namespace Game
