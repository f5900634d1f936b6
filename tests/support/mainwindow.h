// The running program's main window, found among the application's windows
// as the program's other windows are (programwindows.h): a test that plays
// the program reaches it so, not through the program's start.
#pragma once

#include "client/ui/main/frame/main.h"
#include "support/programwindows.h"

namespace TestSupport {

// Null before the program made it and after it is gone.
inline Game::TFMain* MainWindow() { return ProgramWindow<Game::TFMain>(); }

}  // namespace TestSupport
