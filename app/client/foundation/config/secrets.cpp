#include "client/foundation/config/secrets.h"

#include <cstring>

#include "platform/secret/secretstore.h"

namespace Game {

namespace {

bool PlatformProtect(const std::string& clear, std::string& stored) { return Platform::ProtectSecret(clear, stored); }

bool PlatformUnprotect(const std::string& stored, std::string& clear) {
  return Platform::UnprotectSecret(stored, clear) == Platform::StoredSecret::Protected;
}

}  // namespace

// The user's own store; tests put a store of their own in its place.
TProtectSecret ProtectSecretHook = PlatformProtect;
TUnprotectSecret UnprotectSecretHook = PlatformUnprotect;

TStoredSecret ReadStoredSecret(const std::string& stored, std::string& clear) {
  Platform::WipeSecret(clear);
  if (stored.empty()) return TStoredSecret::Empty;
  const size_t prefix = std::strlen(kProtectedPrefix);
  if (stored.compare(0, prefix, kProtectedPrefix) != 0) {
    clear = stored;
    return TStoredSecret::Clear;
  }
  if (UnprotectSecretHook == nullptr || !UnprotectSecretHook(stored.substr(prefix), clear)) {
    Platform::WipeSecret(clear);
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
