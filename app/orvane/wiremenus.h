// The program's answer to the main menu's items that open windows built above
// the main window (TMainMenuDialogs): the program start installs it once the
// windows exist and removes it at the end.
#pragma once

#include "client/ui/main/frame/mainmenudialogs.h"

namespace Game {

TMainMenuDialogs& ProgramMenuDialogs();

}  // namespace Game
