// The session's part of the game state: the open game session, its login
// session and the server list with its window, and the values the session
// keeps between its messages. The game object owns one and installs it while
// it lives; the session's code (and the windows above it) reach it through
// Session(). The network thread reads Universe and GServer, so the part is
// installed before any network client starts and outlives them all.
#pragma once
#include <cstdint>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/report.h"

namespace Game {

class TFServers;
class TGServer;
class TServers;
class TUniverse;

// A stored view of the star map: the zoom index (-1 = empty) and the map
// rectangle it showed.
struct TViewMark {
  int32_t ZoomIndex = -1;
  TRect View = {0, 0, 0, 0};
};
constexpr int kViewMarkCount = 6;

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
  // The star map's stored views (keys 1 .. 6), emptied when a session
  // begins and kept in its local database.
  TViewMark ViewBookmarks[kViewMarkCount];
  // The version word of the database or star-map file last read.
  uint16_t FileVersion = 0;
  // The send queue's size (PCSSize) when the session began: a loaded send
  // queue counts its blocks as restored only when the saved counter reaches it.
  uint32_t QueuedCommandsThreshold = 0;
  // The server entry's network version, taken when the session is made (its
  // main version lives with the server part: the model's formulas read it).
  uint8_t ServerNetVersion = 0;
  // Seconds until the next view request may go.
  uint8_t ViewRequestDelay = 0;
  // Byte 8 of the server's last model timer message, kept as it came.
  uint8_t ServerTimerByte = 24;
  // Set when the start-up clean-up deleted the outgoing-command cache: the
  // next database load then starts with an empty outgoing queue and skips the
  // one saved in the local database. The load clears it.
  bool DiscardSavedQueue = false;

  // Where it is installed (TSlot::TInstall) and found (Session()).
  using TSlot = TPartSlot<TSessionState>;
};

// The installed part; there is always one while the program runs (the game
// object installs it first thing, a test its fresh game), and asking without
// one is a fault.
TSessionState& Session();

}  // namespace Game
