// The per-user store of secrets (passwords in INI files): a secret is sealed
// with a key that only the user's account can read, and written as printable
// text that fits an INI value.
//
// Key file: $XDG_CONFIG_HOME/orvane/secret.key (~/.config/orvane/secret.key
// when the variable is unset or not an absolute path), 32 random bytes,
// created on first need; its folder is 0700, the file 0600 and owned by the
// user. A key file that anyone else could read or change is refused.
//
// Protected form: "OVS1:" followed by the URL-safe Base64 (no padding) of a
// 24-byte nonce and the libsodium secretbox of the secret (16-byte tag, then
// the secret). A plain password (0-9 and A-Z only) can never look like it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// The protected form of the secret; false (and an empty text) when the key
// cannot be had, after a report that names no secret.
bool ProtectSecret(std::string_view secret, std::string& protectedText);

enum class StoredSecret {
  Empty,       // nothing stored
  Protected,   // the protected form, opened with the user's key
  Clear,       // a value written in clear by an older version: taken as it is;
               // the caller writes it protected at its next save
  Unreadable,  // protected, but not with this user's key, or damaged: reads as
               // empty, and is reported once per value
};

// The secret of a stored INI value.
StoredSecret UnprotectSecret(std::string_view stored, std::string& secret);

// True when the value has the protected form (whether or not it opens).
bool IsProtectedSecret(std::string_view stored);

// Where the key file is for the current environment.
std::string SecretKeyPath();

// Overwrites memory that held a secret, in a way the compiler cannot leave
// out as a store nobody reads.
void WipeSecret(void* data, size_t size);
// Overwrites the whole buffer of the text (its capacity, not only its
// length), then empties it.
void WipeSecret(std::string& text);

}  // namespace Platform
