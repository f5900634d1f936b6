// The game session: the player's game on one server. It owns the received
// queue and the send queue of that game, the registration record and the
// traffic counters, and the login session while one exists. At most one exists;
// Universe reaches it.
//
// Built so far: creating a session for registration or for a saved game,
// connecting (with or without the received cache), finishing the login in the
// update step, and closing. Loading and saving the game itself come later.
//
// The registration record (RaceRecord, 133 bytes) as the session fills it:
//   0 u16 DatabaseVersion, 2 u32 star-map id (0: no usable star-map file),
//   6 u8 'U' when the login asks the server to rebuild the client's data,
//   96 char[4] language code (three characters and a zero byte).
// The star-map file "DATA/%X.XY" begins with u32 magic "OVNA", u16 version,
// u32 id.
#pragma once
#include <cstdint>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"

namespace Game {

class TIServer;

// The client's version word: A 1, B 1, C 1, D 9.
constexpr uint16_t DatabaseVersion = 0x4889;

class TUniverse {
 public:
  // Registers a new race at the entry's server: starts a login session of kind 2.
  TUniverse(TIServer* server, const RaceRecord& registration);
  // Opens the entry's saved game; connect tells that a connection follows.
  TUniverse(TIServer* server, bool connect);
  ~TUniverse();
  TUniverse(const TUniverse&) = delete;
  TUniverse& operator=(const TUniverse&) = delete;

  // Starts a login; false when no network client can be made.
  bool Connect();
  // The same, asking the server to rebuild the client's data: the received
  // cache starts empty.
  bool ConnectWithCache();
  // The update step; so far it finishes the login.
  void ProcessUniverse();

  TIServer* Server() const { return m_pServer; }
  TNetIStream& Received() { return m_Received; }
  TNetSendBlocks& Outgoing() { return m_Outgoing; }
  uint32_t* TrafficCounters() { return m_Traffic; }

  RaceRecord Registration;

 private:
  void CommonStart(TIServer* server);
  // The id of the entry's star-map file when it is valid; a file of another
  // game is deleted.
  uint32_t CheckStarMapFile();

  TIServer* m_pServer = nullptr;
  TNetIStream m_Received;
  uint32_t m_Traffic[15] = {};
  uint32_t m_LastDayTraffic[15] = {};
  uint32_t m_AverageTraffic[15] = {};
  TNetSendBlocks m_Outgoing{&m_Traffic[10], &m_Traffic[11], &m_Traffic[12]};
  TRect m_View{};
  uint32_t m_LastAging = 0;
  uint32_t m_LastRoll = 0;
};

// The game session; null while there is none.
extern TUniverse* Universe;

// Copies of the entry's versions, taken when the session is created (the main
// version lives with the session state: the model's formulas read it).
extern uint8_t ServerNetVersion;

// RootPath + "/DATA/%X" for the generation; empty for 0.
TString ServerDataFolder(uint32_t generation);

// The star-map file of a generation: RootPath + "/DATA/%X.XY".
TString StarMapFilePath(uint32_t generation);

}  // namespace Game
