/*
 * Seals secrets with a per-user key file and opens them again through libsodium. ProtectSecret and
 * UnprotectSecret each start the library, fetch the key with UserKey for that one call, and let
 * Key wipe it on return. UserKey checks the folder, reads the key file and creates it only when it
 * is absent. Nothing is cached but the library's start result and the set of values already
 * reported as unreadable.
 */
#include "platform/secret/secretstore.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/kernel/report.h"

namespace Platform {

namespace {

constexpr std::string_view kPrefix = "OVS1:";
constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;
constexpr size_t kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr size_t kTagSize = crypto_secretbox_MACBYTES;
constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// The refusal message in UserKey names 32 bytes, and ReadKey accepts exactly kKeySize.
static_assert(kKeySize == 32);

// A key held only for one operation and wiped after it.
struct Key {
  unsigned char bytes[kKeySize];
  Key() { std::memset(bytes, 0, sizeof bytes); }
  ~Key() { sodium_memzero(bytes, sizeof bytes); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

// sodium_init answers 1 when the library was already started, so only a negative result is a
// failure. It is tried once per process; later calls repeat the report and the refusal.
bool SodiumReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = sodium_init() >= 0; });
  if (!ready) Report("Error: the secret store cannot start its cryptography library");
  return ready;
}

// A relative path counts as unset, since it would move the key with the working directory. The
// account's passwd entry stands in for a missing HOME; an empty result means that no absolute
// folder was found.
std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return std::string();
  return std::string(home) + "/.config";
}

// The folder exists afterwards, is a directory owned by the user and gives
// nobody else any access.
bool PrepareFolder(const std::string& folder, bool createParent) {
  if (createParent) {
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      const std::string parent = folder.substr(0, slash);
      struct stat st;
      if (stat(parent.c_str(), &st) != 0 && mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat does not follow links, so a symbolic link in the folder's place fails the directory
  // test.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) != 0) return false;
  return true;
}

// Missing and Refused stay apart because only Missing lets UserKey create a key; replacing an
// existing one would make every value sealed with it unreadable.
enum class KeyRead { Ok, Missing, Refused };

KeyRead ReadKey(const std::string& path, Key& key) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? KeyRead::Missing : KeyRead::Refused;
  // The checks use the open descriptor, not the path, so the file examined is the file read even
  // if the name is changed meanwhile.
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0 &&
            st.st_size == static_cast<off_t>(kKeySize);
  if (ok) {
    size_t done = 0;
    // A read may return less than asked, say 20 bytes and then 12; an early end of file leaves
    // done short and the key refused.
    while (done < kKeySize) {
      const ssize_t n = read(fd, key.bytes + done, kKeySize - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      done += static_cast<size_t>(n);
    }
    ok = done == kKeySize;
  }
  close(fd);
  return ok ? KeyRead::Ok : KeyRead::Refused;
}

// Writes a new key beside the final name and links it in place, so that of
// two processes creating it at once both end up with the one that won.
bool CreateKey(const std::string& path) {
  // The temporary name is in the same folder because a hard link cannot cross file systems.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  Key key;
  randombytes_buf(key.bytes, sizeof key.bytes);
  bool ok = fchmod(fd, 0600) == 0;
  size_t done = 0;
  while (ok && done < kKeySize) {
    const ssize_t n = write(fd, key.bytes + done, kKeySize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // The bytes are flushed before the final name exists, so that a crash does not leave that name
  // on an incomplete key.
  ok = ok && fsync(fd) == 0;
  close(fd);
  // link fails with EEXIST where rename would replace the other process's key. That case counts as
  // success, and the temporary name is removed either way.
  if (ok && link(name.data(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  unlink(name.data());
  return ok;
}

// The user's key, created when there is none yet.
bool UserKey(Key& key) {
  const std::string folderRoot = ConfigFolder();
  if (folderRoot.empty()) {
    Report("Error: the secret store has no configuration folder (HOME is not set)");
    return false;
  }
  const std::string folder = folderRoot + "/orvane";
  const std::string path = folder + "/secret.key";
  if (!PrepareFolder(folder, true)) {
    Report("Error: the secret store needs the folder %s, owned by you and closed to others (mode 0700)",
           folder.c_str());
    return false;
  }
  KeyRead result = ReadKey(path, key);
  if (result == KeyRead::Missing) {
    if (!CreateKey(path)) {
      Report("Error: the secret store cannot create its key file %s", path.c_str());
      return false;
    }
    // Read back from the file instead of kept from CreateKey, as the key in place may be another
    // process's.
    result = ReadKey(path, key);
  }
  if (result != KeyRead::Ok) {
    Report(
        "Error: the secret store refuses its key file %s: it must be a 32-byte file owned by "
        "you and readable by you only (mode 0600)",
        path.c_str());
    return false;
  }
  return true;
}

void ReportUnreadableOnce(std::string_view stored) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.emplace(stored).second) return;
  }
  Report(
      "Warning: a protected setting could not be read (it was written by another user or is "
      "damaged); it is taken as empty");
}

}  // namespace

void WipeSecret(void* data, size_t size) {
  if (data != nullptr && size > 0) sodium_memzero(data, size);
}

// Wiping the capacity also reaches characters left behind when a longer text was shortened.
void WipeSecret(std::string& text) {
  // Growing within the capacity moves nothing, and makes every byte a
  // character of the text that may be written.
  text.resize(text.capacity());
  WipeSecret(text.data(), text.size());
  text.clear();
}

// Only computes the path, without creating or checking anything; it must match the one UserKey
// builds. Empty when there is no configuration folder.
std::string SecretKeyPath() {
  const std::string root = ConfigFolder();
  return root.empty() ? std::string() : root + "/orvane/secret.key";
}

// Looks at the prefix alone: "OVS1:" with nothing after it counts as protected, and
// UnprotectSecret then finds it unreadable.
bool IsProtectedSecret(std::string_view stored) {
  return stored.size() >= kPrefix.size() && stored.substr(0, kPrefix.size()) == kPrefix;
}

bool ProtectSecret(std::string_view secret, std::string& protectedText) {
  protectedText.clear();
  if (!SodiumReady()) return false;
  Key key;
  if (!UserKey(key)) return false;
  // Holds nonce, tag and ciphertext in that order. An 8-character secret takes 24 + 16 + 8 = 48
  // bytes, which become 64 Base64 characters, or 69 with the prefix.
  std::vector<unsigned char> sealed(kNonceSize + kTagSize + secret.size());
  // A fresh nonce for each call is what secretbox needs under a lasting key; sealing the same
  // secret twice therefore gives different texts.
  randombytes_buf(sealed.data(), kNonceSize);
  crypto_secretbox_easy(sealed.data() + kNonceSize, reinterpret_cast<const unsigned char*>(secret.data()),
                        secret.size(), sealed.data(), key.bytes);
  std::vector<char> text(sodium_base64_ENCODED_LEN(sealed.size(), kBase64Variant));
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64Variant);
  protectedText.assign(kPrefix);
  // The encoded length includes the closing NUL, and appending as a C string leaves it out.
  protectedText.append(text.data());
  return true;
}

StoredSecret UnprotectSecret(std::string_view stored, std::string& secret) {
  // The output is wiped before stored is read, so stored must not point into secret. Every failure
  // below leaves secret empty.
  WipeSecret(secret);
  if (stored.empty()) return StoredSecret::Empty;
  if (!IsProtectedSecret(stored)) {
    secret.assign(stored);
    return StoredSecret::Clear;
  }
  if (!SodiumReady()) return StoredSecret::Unreadable;
  const std::string_view encoded = stored.substr(kPrefix.size());
  // Room for the decoded bytes: 64 characters give 49, enough for 48. The extra byte covers the
  // rounding down and keeps the buffer from being empty.
  std::vector<unsigned char> sealed(encoded.size() * 3 / 4 + 1);
  size_t sealedSize = 0;
  // With no end pointer given, decoding fails unless the whole text is valid. A result too short
  // for nonce and tag is rejected here, so the subtraction for plainSize cannot wrap.
  if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr, &sealedSize, nullptr,
                        kBase64Variant) != 0 ||
      sealedSize < kNonceSize + kTagSize) {
    ReportUnreadableOnce(stored);
    return StoredSecret::Unreadable;
  }
  Key key;
  // UserKey has already reported its own failure. If it had to create a new key, the older value
  // fails the tag check below.
  if (!UserKey(key)) return StoredSecret::Unreadable;
  const size_t plainSize = sealedSize - kNonceSize - kTagSize;
  // One byte more than needed, so that an empty secret still has a buffer.
  std::vector<unsigned char> plain(plainSize + 1);
  const bool opened = crypto_secretbox_open_easy(plain.data(), sealed.data() + kNonceSize, sealedSize - kNonceSize,
                                                 sealed.data(), key.bytes) == 0;
  if (opened) secret.assign(reinterpret_cast<const char*>(plain.data()), plainSize);
  // Wiped on both outcomes, before the vector gives its memory back.
  sodium_memzero(plain.data(), plain.size());
  if (!opened) {
    ReportUnreadableOnce(stored);
    return StoredSecret::Unreadable;
  }
  return StoredSecret::Protected;
}

}  // namespace Platform
