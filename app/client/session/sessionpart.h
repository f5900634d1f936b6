// The session's part of the game state: the open game session, its login
// session and the server list with its window, and the values the session
// keeps between its messages. The game object owns one and installs it while
// it lives; the session's code (and the windows above it) reach it through
// Session(). The network thread reads Universe and GServer, so the part is
// installed before any network client starts and outlives them all.
#pragma once
#include <cstdint>

namespace Game {

class TFServers;
class TGServer;
class TServers;
class TUniverse;

struct TSessionState {
  // The game session (it publishes itself here while it lives; null while
  // there is none), its login session (the same, at most one) and the server
  // list the start-up makes for the whole run.
  TUniverse* Universe = nullptr;
  TGServer* GServer = nullptr;
  TServers* Servers = nullptr;
  // The server-list window, set by the start-up when it creates it and valid
  // until the windows go.
  TFServers* FServers = nullptr;
  // The model time at which the catching up to SyncTargetTime (serverstate.h)
  // began.
  uint32_t SyncStart = 0;

  // Makes the part the one Session() answers while it lives; the one
  // installed before comes back after it.
  class TInstall {
   public:
    explicit TInstall(TSessionState& state);
    ~TInstall();
    TInstall(const TInstall&) = delete;
    TInstall& operator=(const TInstall&) = delete;

   private:
    TSessionState* m_pPrevious;
  };
};

// The installed part; there is always one while the program runs (the game
// object installs it first thing, a test its fresh game), and asking without
// one is a fault.
TSessionState& Session();

}  // namespace Game
