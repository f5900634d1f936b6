/*
 * Proves first that the game folder sits directly in the data folder, then either creates it or
 * deletes the regular files in it. Deletion works through one open directory descriptor, so it
 * stays with the folder that was opened even if the path changes meanwhile.
 */
#include "client/foundation/net/wipegamefolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "client/foundation/base/report.h"
#include "client/foundation/config/settings.h"

namespace Game {

bool WipeGameFolder() {
  const std::string game = GamePath.c_str();
  const std::string data = std::string(RootPath.c_str()) + "/DATA";
  const size_t slash = game.find_last_of('/');
  const std::string name = slash == std::string::npos ? game : game.substr(slash + 1);
  char parent[PATH_MAX];
  char dataReal[PATH_MAX];
  ::mkdir(data.c_str(), 0700);
  // Only the parent is resolved, so the last name is checked by itself: "DATA/.." has the right
  // parent yet means the root folder. A trailing slash leaves an empty name and is refused. DATA
  // is created beforehand because realpath fails on a missing path.
  if (game.empty() || slash == std::string::npos || name.empty() || name == "." || name == ".." ||
      realpath(game.substr(0, slash).c_str(), parent) == nullptr || realpath(data.c_str(), dataReal) == nullptr ||
      std::strcmp(parent, dataReal) != 0) {
    LogMessage("Error game folder %s is not a folder of %s", game.c_str(), data.c_str());
    return false;
  }
  struct stat info {};
  if (::lstat(game.c_str(), &info) != 0) {
    if (::mkdir(game.c_str(), 0700) != 0) {
      LogMessage("Error create game folder %s", game.c_str());
      return false;
    }
    return true;
  }
  if (!S_ISDIR(info.st_mode)) {
    LogMessage("Error game folder %s is not a folder", game.c_str());
    return false;
  }
  // O_NOFOLLOW makes the open fail if a link has replaced the folder since lstat.
  const int folder = ::open(game.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* listing = folder >= 0 ? ::fdopendir(folder) : nullptr;
  if (listing == nullptr) {
    // Once fdopendir succeeds, closedir closes the descriptor too; only its failure leaves that to
    // this code.
    if (folder >= 0) ::close(folder);
    LogMessage("Error open game folder %s", game.c_str());
    return false;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat item {};
    if (::fstatat(folder, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(item.st_mode)) {
      ::unlinkat(folder, entry->d_name, 0);  // a failed delete is not fatal
    } else {
      LogMessage("Warning %s/%s left in place: not a file", game.c_str(), entry->d_name);
    }
  }
  ::closedir(listing);
  return true;
}

}  // namespace Game
