// The game state of the configuration layer: the server parameters of the
// game in play with what is derived from them, and the session's state words.
// Its owner (the game object, a test's fresh game) installs it; the layer's
// code reaches it through Server().
#pragma once

namespace Game {

struct TServerState {
  // Makes the part the one Server() answers while it lives; the one installed
  // before comes back after it.
  class TInstall {
   public:
    explicit TInstall(TServerState& state);
    ~TInstall();
    TInstall(const TInstall&) = delete;
    TInstall& operator=(const TInstall&) = delete;

   private:
    TServerState* m_pPrevious;
  };
};

// The installed part; there is always one while the program runs (the game
// object installs it first thing), and asking without one is a fault.
TServerState& Server();

}  // namespace Game
