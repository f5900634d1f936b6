// Process-wide paths of the running client. The start-up settings load fills
// RootPath and LangPath; the server list and game session set GamePath.
#pragma once
#include "client/foundation/tstring.h"

namespace Game {

// The program folder, without a trailing separator.
extern TString RootPath;
// The folder of the language in use: RootPath + "/TEXT/" + the language's Id.
extern TString LangPath;
// The folder of the current game's local files, RootPath + "/DATA/%X" (no
// trailing separator); empty while no game is open.
extern TString GamePath;

}  // namespace Game
