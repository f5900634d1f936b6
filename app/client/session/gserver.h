// The two conversations with a server, each on a network client of its own:
// the information query of a server-list entry (QueryServerInfo, polled by
// PollServerInfo) and the login session of the game session (TGServer, polled
// by PollLogin), which registers a race or logs in and then carries the game's
// traffic. Both are driven by a TCursor request that this side posts and polls
// and the network thread advances.
//
// The login answer in TCursor::Answer, 8 bytes, little-endian:
//   0 u8 player number (1 .. MaxPlayers of the entry), 1 u32 model time,
//   5 i16 budget, 7 u8 (unused here)
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"
#include "client/foundation/net/netclient.h"
#include "client/session/sessionpart.h"

namespace Game {

class TIServer;

// The text of a connection error: NetError F01 .. F19 for codes 1 .. 19,
// "Unknown error" for any other code.
TString ConnectErrorText(uint32_t code);

// Starts the information query of an entry unless one is running. A client that
// cannot be created ends the request at once as failed, with the factory's text
// as the entry's status.
void QueryServerInfo(TIServer& entry);
// Advances the entry's query; once a second from the server-list window.
void PollServerInfo(TIServer& entry);

// The login session of the game session; at most one, reached through GServer.
class TGServer {
 public:
  // Kind 2 registers, kind 3 logs in; uses the game session's entry, queues,
  // counters and registration record, and starts the client's thread.
  explicit TGServer(uint8_t kind);
  ~TGServer();
  TGServer(const TGServer&) = delete;
  TGServer& operator=(const TGServer&) = delete;

  TNetClient* Client() const { return m_pClient; }
  TCursor* Request() const { return m_pRequest; }
  // The request's state, read under ClientLock.
  uint8_t RequestState() const;
  // A client that is connected with its request done and its answer handled.
  bool IsLoggedIn() const;

  // 1 once the successful answer has been handled.
  uint8_t m_Handled = 0;
  // 1 while this client is counted among the entry's players online.
  uint8_t m_Online = 0;
  TString Status;
  TString ServerName;
  // The accepted answer's player number and budget.
  uint8_t PlayerNumber = 0;
  int16_t Budget = 0;

 private:
  TCursor* m_pRequest = nullptr;
  TNetClient* m_pClient = nullptr;
};

// Advances the login of GServer; false only to end the current update pass.
bool PollLogin(TGServer* session);

}  // namespace Game
