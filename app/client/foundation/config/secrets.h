// Secrets that the session keeps in its files (the proxy password of a server
// entry, the race password of a race file) are written only in the protected
// form of the per-user secret store, never as clear text.
//
// The store is reached through two hooks of the program's state
// (Program().ProtectSecretHook and UnprotectSecretHook), the user's own store by default;
// while they are null no secret can be protected, so a writer leaves the secret
// out of the file rather than write it in clear. A stored value carries the prefix kProtectedPrefix before the
// store's own text, so that a clear value left by an older file is told apart
// from a protected one without the store.
#pragma once
#include <string>

#include "client/foundation/base/programstate.h"

namespace Game {

inline constexpr char kProtectedPrefix[] = "$P1$";

// How a value read from a file turned out.
enum class TStoredSecret {
  Empty,      // nothing stored
  Protected,  // a protected value the store opened
  Sealed,     // a protected value the store cannot open (no store, another user)
  Clear,      // a clear value of an older file: to be written protected
};

// The secret of a stored value: the clear text for Protected and Clear, empty
// for Empty and Sealed.
TStoredSecret ReadStoredSecret(const std::string& stored, std::string& clear);

// The value to store for a secret: true with the protected form (or an empty
// text for an empty secret); false when no store can protect it.
bool ProtectStoredSecret(const std::string& clear, std::string& stored);

}  // namespace Game
