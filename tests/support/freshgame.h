// A fresh game for one test: new parts, installed while it lives (a fixture
// member), gone with the test, so nothing a test sets reaches the next one.
#pragma once
#include "client/foundation/base/installedpart.h"
#include "client/foundation/config/serverstate.h"

namespace TestSupport {

struct TFreshGame {
  Game::TInstalled<Game::TServerState> Server;
};

}  // namespace TestSupport
