#include "client/foundation/config/gamefiles.h"

#include "client/foundation/config/settings.h"

namespace Game {

TString GameFilePath(const char* name) {
  // Without a game folder there is no place for a game's files; an empty path
  // makes every open fail instead of writing into the file system's root.
  if (GamePath.IsBlank()) return TString();
  TString path = GamePath;
  path += "/";
  path += name;
  return path;
}

}  // namespace Game
