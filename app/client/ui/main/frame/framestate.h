// The main frame's part of the game state: the long-lived windows' roots, the
// main window and the factories of the mail and events windows it docks, and
// whether the start-up has made all its windows. The game object owns one and
// installs it while it lives; the frame's code, the program start and the
// tests reach it through Frame().
#pragma once

#include "client/foundation/base/installedpart.h"

class QWidget;

namespace Game {

class TDockedWindow;
class TFMain;
class TMainServices;

// Create the mail and events windows for the main window (the owner), which
// they subscribe through; null factories give the plain frames.
using TDockedWindowFactory = TDockedWindow* (*)(QWidget* owner, TMainServices& main);

struct TMainFrameState {
  // Null until the start-up creates the main window; null again once it is gone.
  TFMain* FMain = nullptr;
  // True once all windows of the start-up exist; until then the main window
  // leaves notifications to the default handling and its view reset leaves the
  // other windows alone.
  bool FormsCreated = false;
  // What the main window docks into its mail and events pages; the program
  // start sets them before it makes the main window.
  TDockedWindowFactory MailFormFactory = nullptr;
  TDockedWindowFactory EventsFormFactory = nullptr;

  // Where it is installed (TSlot::TInstall) and found (Frame()).
  using TSlot = TPartSlot<TMainFrameState>;
};

// The installed frame state; there must be one (the program installs its game
// first thing, a test its fresh game).
TMainFrameState& Frame();

}  // namespace Game
