// The main frame's part of the game state: the main window and whether the
// start-up has made all its windows. The game object owns one and
// installs it while it lives; the frame's code, the program start and the
// tests reach it through Frame().
#pragma once

#include "client/foundation/base/installedpart.h"

namespace Game {

class TFMain;

struct TMainFrameState {
  // Null until the start-up creates the main window; null again once it is gone.
  TFMain* FMain = nullptr;
  // True once all windows of the start-up exist; until then the main window
  // leaves notifications to the default handling and its view reset leaves the
  // other windows alone.
  bool FormsCreated = false;

  // Where it is installed (TSlot::TInstall) and found (Frame()).
  using TSlot = TPartSlot<TMainFrameState>;
};

// The installed frame state; there must be one (the program installs its game
// first thing, a test its fresh game).
TMainFrameState& Frame();

}  // namespace Game
