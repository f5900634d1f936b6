/*
 * Tells whether a path is a folder directly in DATA, empties and removes such a folder, and
 * narrows the modes of the player's files. Deletion starts with the path check and then names the
 * entries relative to an open folder descriptor. The narrowing walk does the same, handing each
 * sub-folder's descriptor down with a smaller depth.
 */
#include "client/session/gamefolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "client/foundation/config/settings.h"

namespace Game {

std::string DataFolderPath() { return std::string(RootPath.c_str()) + "/DATA"; }

// Only the parent goes through realpath; the last name is split off first, since resolving the
// whole path would follow a link there. For "/g/DATA/abc/" the parent is "/g/DATA" and the name
// "abc". A path without a slash is refused.
bool IsGameFolderOfData(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.find_last_of('/');
  if (folder.empty() || slash == std::string::npos) return false;
  const std::string name = folder.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  char parent[PATH_MAX];
  char data[PATH_MAX];
  if (realpath(folder.substr(0, slash).c_str(), parent) == nullptr) return false;
  if (realpath(DataFolderPath().c_str(), data) == nullptr) return false;
  if (std::strcmp(parent, data) != 0) return false;
  struct stat info {};
  // lstat describes a link itself, so a link to a folder is no directory here.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PurgeGameFolder(const std::string& path) {
  if (!IsGameFolderOfData(path)) return false;
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  // On success the listing owns the descriptor and closedir closes it; only a failure leaves it to
  // be closed by hand.
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return false;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat item {};
    if (::fstatat(folder, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(item.st_mode))
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(listing);
  // A folder that still holds something (a sub-folder, a link) stays.
  ::rmdir(path.c_str());
  // True means that the folder was accepted and listed; entries that could not be deleted do not
  // change the answer.
  return true;
}

namespace {

// Folders within the DATA folder are game folders and, at most, a level of
// their own below them.
constexpr int kPrivateDepth = 3;

// A file is narrowed without following a link (the C library does that
// through /proc); without /proc, through a descriptor of the same file.
void CloseFile(int folder, const char* name, const struct stat& item) {
  // Keeps the owner's bits only: 0644 becomes 0600 and 0755 becomes 0700.
  const mode_t mode = item.st_mode & 0700;
  if (::fchmodat(folder, name, mode, AT_SYMLINK_NOFOLLOW) == 0) return;
  const int file = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return;
  struct stat opened {};
  // The name may stand for another file by now, so device and inode must match before the mode
  // changes.
  if (::fstat(file, &opened) == 0 && opened.st_dev == item.st_dev && opened.st_ino == item.st_ino) ::fchmod(file, mode);
  ::close(file);
}

// Takes over the descriptor and closes it on every path. At depth 0 files are still narrowed, but
// sub-folders are neither changed nor entered.
void ClosePrivateEntries(int folder, int depth) {
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat item {};
    if (::fstatat(folder, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) != 0 || item.st_uid != self) continue;
    if (S_ISREG(item.st_mode)) {
      if ((item.st_mode & 077) != 0) CloseFile(folder, entry->d_name, item);
    } else if (S_ISDIR(item.st_mode) && depth > 0) {
      const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      ::fchmod(inner, 0700);
      ClosePrivateEntries(inner, depth - 1);
    }
  }
  ::closedir(listing);
}

}  // namespace

void CloseDataToOthers(const std::string& dataFolder) {
  const int folder = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  struct stat info {};
  if (::fstat(folder, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(folder);
    return;
  }
  ::fchmod(folder, 0700);
  ClosePrivateEntries(folder, kPrivateDepth - 1);
}

bool MakeOwnerOnlyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only for a file it creates; an existing one needs fchmod. Its
  // content stays, as nothing truncates it.
  const bool narrowed = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return narrowed;
}

}  // namespace Game
