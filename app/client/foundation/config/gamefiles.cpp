#include "client/foundation/config/gamefiles.h"

#include "client/foundation/config/settings.h"

namespace Game {

TString GameFilePath(const char* name) {
  TString path = GamePath;
  path += "/";
  path += name;
  return path;
}

}  // namespace Game
