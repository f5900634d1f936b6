/*
 * Holds the one definition of each path the client shares.
 */
#include "client/foundation/settings.h"

namespace Game {

TString RootPath;
TString LangPath;
TString GamePath;

}  // namespace Game
