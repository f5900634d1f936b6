/*
 * Joins a file name to GamePath as it stands at the call, so a game must be open: with an empty
 * GamePath the result is just "/" and the name.
 */
#include "client/foundation/gamefiles.h"

#include "client/foundation/settings.h"

namespace Game {

TString GameFilePath(const char* name) {
  TString path = GamePath;
  path += "/";
  path += name;
  return path;
}

}  // namespace Game
