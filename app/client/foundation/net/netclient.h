// One connection to a game server, run by a worker thread of its own.
//
// The client resolves the server address (optionally "host:port"), connects
// directly or through a SOCKS5 proxy, runs the login exchange and then, in the
// data phase, sends the queued command blocks in frames of at most 4096 data
// bytes and receives, decodes and queues the server's blocks. The user-interface
// thread talks to it only through a request record (TCursor), the two queues and
// the traffic counters.
//
// The frames and the flags word are named in netframes.h.
#pragma once
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/thread.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/encrypt.h"
#include "client/foundation/net/netframes.h"
#include "client/foundation/net/socket.h"

namespace Game {

// The protocol version byte of the hello: three numbers in bits 0-2, 3-4, 5-7.
constexpr uint8_t ProtocolVersion = 169;

class TNetIStream;
class TNetSendBlocks;

// The request between a network client and its owner (owned by the owner).
struct TCursor {
  enum : uint8_t { rkServerInfo = 1, rkRegister = 2, rkLogin = 3, rkClose = 4 };
  enum : uint8_t { rsNew = 1, rsPosted = 2, rsFinished = 3, rsDone = 4 };
  enum : uint8_t {
    rcNone = 0,
    rcDirectFailed = 14,
    rcTimeout = 15,
    rcConnectionFailed = 16,
    rcProxyFailed = 17,
    rcProxyAuthFailed = 18,
    rcProxyConnectFailed = 19,
  };

  uint8_t Kind = 0;
  uint8_t State = 0;
  uint8_t Result = 0;
  // Kind 1: the 294-byte server-information block to fill.
  uint8_t* Info = nullptr;
  // Kinds 2 and 3: the session's race record, sent as its 133 bytes (64 for a
  // login); the login rewrites its bytes 7 to 63.
  RaceRecord* Record = nullptr;
  // The server's 8-byte login answer, as received.
  uint8_t Answer[8] = {};
};

// Indices into the owner's 15 traffic counters.
enum : int {
  tcBlocksReceived = 0,
  tcBlocksDecoded = 1,
  tcBytesReceivedRaw = 2,
  tcBytesDecoded = 3,
  tcLargestReceived = 4,
  tcLargestDecoded = 5,
  tcBlocksTaken = 6,
  tcBlocksSent = 7,
  tcBytesTaken = 8,
  tcLargestTaken = 9,
  tcSocketSent = 13,
  tcSocketReceived = 14,
  tcCounterCount = 15,
};

class TNetClient : public TSocket, public TThread {
 public:
  // Connection mode bits.
  enum : uint8_t { cmDirect = 0x01, cmSocks5 = 0x02, cmSocks5Auth = 0x08 };
  static constexpr uint32_t kChunkSize = 4096;
  static constexpr uint32_t kSendBufferSize = 4103;
  static constexpr uint32_t kMaxBlockLength = kMaxFramedBlock;
  static constexpr uint16_t kProxyPort = 1080;

  // Null for an empty server address, or (with the global error text set) when
  // the socket library cannot start. The thread is not started.
  static TNetClient* Create(const char* server, const char* proxy, const char* proxyUser, const char* proxyPassword,
                            uint8_t mode, TNetIStream* stream, TNetSendBlocks* queue, uint32_t* counters);
  ~TNetClient() override;

  // Makes the request current (closing any connection of the one before); kind
  // 4 closes the connection at once.
  void PostRequest(TCursor* cursor);
  // About once a minute: ages a stalled send or receive.
  void TickTimeouts();
  // Stores "%s: %s" (step, WinSock text) as the last error text.
  void ReportError(const char* step, int code) override;
  int32_t Execute() override;
  void Terminate() override;

  TString LastError();
  TString ServerAddress();
  static TString GlobalError();
  static int LiveClients();

  // The connection's state, read under ClientLock.
  uint16_t Flags();
  // Connected and logged in: the login is done and blocks flow both ways.
  bool IsLoggedIn() { return (Flags() & static_cast<uint16_t>(TStage::DataPhase)) != 0; }

  // Whole seconds without traffic, counted by the clock over the idle waits;
  // more than 60 x SvrTimeout of them give up the request. Guarded by
  // ClientLock, as is the part of a second not yet counted.
  uint32_t m_IdleSeconds;
  uint32_t m_IdleMs = 0;
  // Idle waits that ran to their end (none while the server speaks more often
  // than kIdleWaitMs); for the tests.
  std::atomic<uint32_t> m_IdleWaitsEnded{0};
  // The longest idle wait. A server that sends its clock every second ends
  // each wait before it runs out, so the thread wakes only for the server.
  static constexpr uint32_t kIdleWaitMs = 3000;

 private:
  TNetClient(const char* server, const char* proxy, const char* proxyUser, const char* proxyPassword, uint8_t mode,
             TNetIStream* stream, TNetSendBlocks* queue, uint32_t* counters);

  enum class TPoll : uint8_t { Fail, Ok, Idle };

  bool ResolveTarget();
  bool ResolveAddress(TString& text, uint16_t defaultPort, sockaddr_in& address, int& error);
  bool SelectStep();
  bool OpenSocket();
  void CloseConnection(uint8_t state);
  void FinishRequest(uint8_t state, uint8_t result);
  TPoll PollStep(bool readable);
  bool HandleFrame();
  bool SendNextBlock();
  bool ReceiveBlock();
  void FinishBlock();
  // Decodes the block FinishBlock set aside and queues it, without
  // ClientLock: the user interface, which takes that lock in every pass of
  // its loop, does not wait while a large block expands. Ends the link when
  // the received queue refuses the block.
  void DeliverBlock(uint32_t generation);
  bool LoginStep();
  bool SendHello();
  bool StartReceive(void* into, uint16_t count, int16_t extra);
  bool SendFrame(uint32_t length, int16_t extra);
  bool SendKeyedRecord(TFrame keyFrame);
  bool AcceptLogin(TFrame type);
  bool Has(TStage stage) const { return (m_Flags & Bits(stage)) != 0; }
  bool Has(TFrameState state) const { return (m_Flags & Bits(state)) != 0; }
  void Set(TFrameState state) { m_Flags |= Bits(state); }
  void Clear(TFrameState state) { m_Flags &= static_cast<uint16_t>(~Bits(state)); }
  bool SendByte(TFrame type);
  void AfterSelectConnecting(uint32_t generation);
  uint8_t Socks5Handshake(uint32_t generation);
  bool HandshakeIo(uint32_t generation, bool sending, uint8_t* data, uint32_t length, uint32_t deadline);
  // Waits until the socket has something, a wake-up comes or the time runs
  // out; answers the milliseconds waited. A wait that the socket ended says
  // so to the next SelectStep, which then reads without waiting again.
  uint32_t IdleSleep(uint32_t milliseconds);
  void Wake();
  // Adds the time of an idle wait to the idle seconds and gives up the request
  // once they pass the server time-out.
  void CountIdleTime(uint32_t generation, uint32_t milliseconds);
  void ResetIdleTime() {
    m_IdleSeconds = 0;
    m_IdleMs = 0;
  }
  uint32_t& Counter(int index) { return m_pCounters[index]; }

  uint8_t m_Header[6];
  uint32_t m_InReceived;
  uint32_t m_InTotal;
  uint16_t m_InTag;
  uint8_t* m_pInBlock;
  // A whole block received and not yet decoded; only the thread's body
  // touches it, outside ClientLock.
  uint8_t* m_pUndecoded = nullptr;
  uint32_t m_UndecodedLength = 0;
  uint16_t m_UndecodedTag = 0;
  // This client's own decoder, used outside ClientLock.
  TDecode m_Decode;
  TNetIStream* m_pStream;
  uint8_t m_SendStage;
  // The block being sent, shared with the send queue, and where its next
  // frame's bytes start.
  std::shared_ptr<const std::vector<uint8_t>> m_pOutBytes;
  const uint8_t* m_pChunk;
  uint32_t m_OutRest;
  uint8_t m_SendBuffer[kSendBufferSize];
  TNetSendBlocks* m_pQueue;
  uint8_t m_Key[9];
  int m_SelectResult;
  Platform::TSelectSets m_Sets;
  TString m_Server;
  TString m_LastError;
  TCursor* m_pCursor;
  uint8_t m_Mode;
  TString m_Proxy;
  TString m_ProxyUser;
  TString m_ProxyPassword;
  uint32_t* m_pCounters;
  uint32_t m_OwnCounters[tcCounterCount];

  // Where the socket connects (server or proxy), and whether it was found.
  bool m_bHaveTarget;
  // The game server as the proxy is asked for it, once resolved.
  sockaddr_in m_ServerAddress;
  bool m_bHaveServerAddress;
  int m_ResolveError;
  // The model time of the user-interface thread when it posted the request,
  // under ClientLock: a resume answered with an earlier time restarts the
  // received stream. This thread never reads the model time itself.
  uint32_t m_LoginModelTime = 0;
  // Counts connections, so that a wait made without the lock can tell that the
  // connection it waited on has gone meanwhile.
  uint32_t m_Generation;
  bool m_bBlockConfirmed;
  // The last idle wait ended because this connection's socket had input (or
  // an error) to read; only the thread's body touches it.
  bool m_bReadyFromIdle = false;
  uint32_t m_ReadyGeneration = 0;

  // Ends an idle wait early (a posted request, a stop request).
  int m_WakeFd;
};

// The 28 bytes the login writes at offsets 36 to 63 of the record.
extern const uint8_t kLoginData[28];

}  // namespace Game
