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
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PurgeGameFolder(const std::string& path) {
  if (!IsGameFolderOfData(path)) return false;
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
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
  return true;
}

bool MakeOwnerOnlyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool narrowed = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return narrowed;
}

}  // namespace Game
