#include "client/foundation/net/netclient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/loginkey.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/encrypt.h"
#include "client/foundation/net/netaddress.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/foundation/net/wipegamefolder.h"
#include "client/foundation/text/labels.h"
#include "platform/kernel/kernel.h"

namespace Game {

const uint8_t kLoginData[28] = {'O', 'r', 'v', 'a', 'n', 'e', ' ', 'c', 'l', 'i', 'e', 'n', 't', ' ',
                                '1', '6', '9', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0};

namespace {

int g_LiveClients = 0;
TString* g_pGlobalError = nullptr;
// The shared encoder; every use is inside a poll step, under ClientLock. Each
// client decodes with a decoder of its own, outside the lock.
TEncrypt g_Encrypt;

constexpr uint32_t kIdleSleepMs = 1000;
constexpr uint32_t kSelectMs = 50;
constexpr uint32_t kFramesPerStep = 100;
constexpr int16_t kLoginOverhead = 66;
constexpr uint32_t kServerInfoSize = 294;
constexpr uint8_t kHelloTag[6] = {'S', 'V', 'R', 'O', 'V', 'N'};

TString& GlobalErrorText() {
  if (g_pGlobalError == nullptr) g_pGlobalError = new TString();
  return *g_pGlobalError;
}

void CombineKey(uint8_t* block, uint32_t length, const uint8_t key[9]) {
  if (length < 9) return;
  for (int i = 0; i < 9; ++i) block[i] ^= key[i];
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and requests

TNetClient::TNetClient(const char* server, const char* proxy, const char* proxyUser, const char* proxyPassword,
                       uint8_t mode, TNetIStream* stream, TNetSendBlocks* queue, uint32_t* counters)
    : TSocket(counters != nullptr ? &counters[tcSocketReceived] : nullptr,
              counters != nullptr ? &counters[tcSocketSent] : nullptr),
      m_IdleSeconds(0),
      m_Header{},
      m_InReceived(0),
      m_InTotal(0),
      m_InTag(0),
      m_pInBlock(nullptr),
      m_pStream(stream),
      m_SendStage(0),
      m_pChunk(nullptr),
      m_OutRest(0),
      m_SendBuffer{},
      m_pQueue(queue),
      m_Key{},
      m_SelectResult(0),
      m_Sets{},
      m_Server(server),
      m_pCursor(nullptr),
      m_Mode(mode),
      m_Proxy(proxy != nullptr ? proxy : ""),
      m_ProxyUser(proxyUser != nullptr ? proxyUser : ""),
      m_ProxyPassword(proxyPassword != nullptr ? proxyPassword : ""),
      m_pCounters(counters),
      m_OwnCounters{},
      m_bHaveTarget(false),
      m_ServerAddress{},
      m_bHaveServerAddress(false),
      m_ResolveError(0),
      m_Generation(0),
      m_bBlockConfirmed(false),
      m_WakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (m_pCounters == nullptr) {
    m_pCounters = m_OwnCounters;
    m_pReceivedBytes = &m_OwnCounters[tcSocketReceived];
    m_pSentBytes = &m_OwnCounters[tcSocketSent];
  }
  if (m_pQueue != nullptr && m_WakeFd >= 0) m_pQueue->WakeOnAdd(m_WakeFd);
}

TNetClient* TNetClient::Create(const char* server, const char* proxy, const char* proxyUser, const char* proxyPassword,
                               uint8_t mode, TNetIStream* stream, TNetSendBlocks* queue, uint32_t* counters) {
  TCriticalSection::TLock lock(Program().ClientLock);
  if (server == nullptr || server[0] == 0) return nullptr;
  if (g_LiveClients == 0 && Platform::WSAStartup(0x0101) != 0) {
    GlobalErrorText() = "Could not open winsock";
    return nullptr;
  }
  ++g_LiveClients;
  return new TNetClient(server, proxy, proxyUser, proxyPassword, mode, stream, queue, counters);
}

TNetClient::~TNetClient() {
  // The body must be gone before the members it uses.
  Stop(-1);
  CloseConnection(0);
  delete[] m_pUndecoded;
  if (m_pQueue != nullptr && m_WakeFd >= 0) m_pQueue->StopWaking(m_WakeFd);
  if (m_WakeFd >= 0) ::close(m_WakeFd);
  TCriticalSection::TLock lock(Program().ClientLock);
  if (--g_LiveClients == 0) Platform::WSACleanup();
}

void TNetClient::PostRequest(TCursor* cursor) {
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    if (m_pCursor != nullptr) CloseConnection(0);
    m_pCursor = cursor;
    // The model time belongs to the thread that posts; the login's answer is
    // weighed against the value it had now (the session reads no message
    // until the login is over, so it is still the value then).
    m_LoginModelTime = Server().ServerParams.ModelTime;
    m_LastError = "";
    cursor->State = TCursor::rsPosted;
    cursor->Result = TCursor::rcNone;
    if (cursor->Kind == TCursor::rkClose) CloseConnection(0);
  }
  Wake();
}

void TNetClient::TickTimeouts() {
  TCriticalSection::TLock lock(Program().ClientLock);
  if ((m_Flags & sfSending) && m_SendIdle < 255) ++m_SendIdle;
  if ((m_Flags & sfReceiving) && m_ReceiveIdle < 255) ++m_ReceiveIdle;
}

void TNetClient::ReportError(const char* step, int code) {
  TCriticalSection::TLock lock(Program().ClientLock);
  char text[640];
  std::snprintf(text, sizeof text, "%s: %s", step, WsaErrorText(code));
  m_LastError = text;
}

void TNetClient::Terminate() {
  TThread::Terminate();
  Wake();
}

void TNetClient::Wake() { SignalWake(m_WakeFd); }

TString TNetClient::LastError() {
  TCriticalSection::TLock lock(Program().ClientLock);
  return m_LastError;
}

TString TNetClient::ServerAddress() {
  TCriticalSection::TLock lock(Program().ClientLock);
  return m_Server;
}

TString TNetClient::GlobalError() {
  TCriticalSection::TLock lock(Program().ClientLock);
  return GlobalErrorText();
}

int TNetClient::LiveClients() {
  TCriticalSection::TLock lock(Program().ClientLock);
  return g_LiveClients;
}

uint16_t TNetClient::Flags() {
  TCriticalSection::TLock lock(Program().ClientLock);
  return m_Flags;
}

void TNetClient::FinishRequest(uint8_t state, uint8_t result) {
  TCriticalSection::TLock lock(Program().ClientLock);
  if (m_pCursor == nullptr) return;
  m_pCursor->Result = result;
  m_pCursor->State = state;
  m_pCursor = nullptr;
}

// ---------------------------------------------------------------------------
// The thread body

uint32_t TNetClient::IdleSleep(uint32_t milliseconds) {
  // The wait ends early when the server sends something, when a request or a
  // command is posted and when the thread is asked to stop; it costs nothing
  // meanwhile.
  Platform::SOCKET socket;
  uint32_t generation;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    socket = m_Socket;
    generation = m_Generation;
  }
  pollfd waits[2] = {{m_WakeFd, POLLIN, 0}, {socket, POLLIN, 0}};
  m_bReadyFromIdle = false;
  if (StopRequested()) return 0;
  const auto start = std::chrono::steady_clock::now();
  const int ready = ::poll(waits, socket != Platform::INVALID_SOCKET ? 2 : 1, static_cast<int>(milliseconds));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (ready == 0) ++m_IdleWaitsEnded;
  // What the select would find at once (its read set takes a hang-up and an
  // error too); a closed handle is left to it, which reports it.
  if (ready > 0 && socket != Platform::INVALID_SOCKET && (waits[1].revents & (POLLIN | POLLHUP | POLLERR)) &&
      !(waits[1].revents & POLLNVAL)) {
    m_bReadyFromIdle = true;
    m_ReadyGeneration = generation;
  }
  // The wake-up is taken only when there is one: each empty read is a call.
  uint64_t count;
  if (ready > 0 && m_WakeFd >= 0 && (waits[0].revents & POLLIN)) (void)!::read(m_WakeFd, &count, sizeof count);
  return static_cast<uint32_t>(std::clamp<int64_t>(waited.count(), 0, milliseconds));
}

bool TNetClient::ResolveAddress(TString& text, uint16_t defaultPort, sockaddr_in& address, int& error) {
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  uint16_t port = defaultPort;
  TString host;
  // A port that is not one (past 16 bits, 0, not a number) is refused, never
  // cut to another port.
  if (!SplitHostPort(text, defaultPort, host, port)) {
    error = Platform::WSAEINVAL;
    return false;
  }
  text = host;
  address.sin_port = htons(port);
  if (Platform::inet_addr(text.c_str(), address.sin_addr)) return true;
  std::string official;
  if (!Platform::gethostbyname(text.c_str(), official, address.sin_addr)) {
    error = Platform::WSAGetLastError();
    return false;
  }
  text = official.c_str();
  return true;
}

bool TNetClient::ResolveTarget() {
  bool direct;
  TString text;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    direct = (m_Mode & cmDirect) != 0;
    text = direct ? m_Server : m_Proxy;
  }
  // A name lookup can take seconds: it runs without the lock the user
  // interface takes too.
  sockaddr_in address{};
  int error = 0;
  const bool resolved = ResolveAddress(text, direct ? Port.load() : kProxyPort, address, error);
  TCriticalSection::TLock lock(Program().ClientLock);
  (direct ? m_Server : m_Proxy) = text;
  m_Address = address;
  if (!resolved) m_ResolveError = error;
  m_bHaveTarget = resolved;
  return resolved;
}

int32_t TNetClient::Execute() {
  ResolveTarget();
  while (!StopRequested()) {
    if (!m_bHaveTarget) {
      {
        TCriticalSection::TLock lock(Program().ClientLock);
        if (m_pCursor != nullptr && m_pCursor->State != TCursor::rsFinished) {
          ReportError("Net_GetHost", m_ResolveError);
          FinishRequest(TCursor::rsFinished, TCursor::rcConnectionFailed);
        }
      }
      IdleSleep(kIdleSleepMs);
      continue;
    }
    if (!SelectStep()) {
      IdleSleep(kIdleSleepMs);
      continue;
    }
    uint32_t generation;
    bool connecting;
    TPoll outcome = TPoll::Ok;
    {
      TCriticalSection::TLock lock(Program().ClientLock);
      generation = m_Generation;
      if (m_Socket == Platform::INVALID_SOCKET) continue;  // closed while we waited
      connecting = Has(TStage::Connecting);
      if (!connecting) {
        if (m_SelectResult < 0) {
          ReportError("NET_Select", Platform::WSAGetLastError());
          CloseConnection(0);
          continue;
        }
        outcome = PollStep(m_SelectResult > 0 && m_Sets.read);
        if (outcome == TPoll::Fail) CloseConnection(0);
      }
    }
    // Received whole before any end of the link: it is the server's, and queued.
    if (m_pUndecoded != nullptr) DeliverBlock(generation);
    if (connecting) {
      AfterSelectConnecting(generation);
    } else if (outcome == TPoll::Idle) {
      // The idle wait is made without the lock, so that the user interface,
      // which takes it too, never waits on it.
      CountIdleTime(generation, IdleSleep(kIdleWaitMs));
    }
  }
  return 0;
}

void TNetClient::CountIdleTime(uint32_t generation, uint32_t milliseconds) {
  TCriticalSection::TLock lock(Program().ClientLock);
  if (generation != m_Generation || m_Socket == Platform::INVALID_SOCKET) return;
  m_IdleMs += milliseconds;
  m_IdleSeconds += m_IdleMs / 1000;
  m_IdleMs %= 1000;
  if (m_IdleSeconds > 60u * SvrTimeoutMinutes()) {
    FinishRequest(TCursor::rsFinished, TCursor::rcTimeout);
    CloseConnection(0);
  }
}

bool TNetClient::SelectStep() {
  Platform::SOCKET socket;
  bool waiting;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    if (m_Socket == Platform::INVALID_SOCKET) {
      if (m_pCursor == nullptr) return false;
      if (!OpenSocket()) {
        CloseConnection(0);
        return false;
      }
    }
    socket = m_Socket;
    // A frame that waits for a send to finish is handled first: until then
    // more input is left where it is, and the select waits for the send.
    waiting = Has(TFrameState::Waiting);
    // The idle wait that just ended on this connection's input was the wait:
    // a second one would only find the same input again. Nothing is sent
    // then (the step was idle), so the write set is not needed.
    const bool ready = m_bReadyFromIdle && m_ReadyGeneration == m_Generation && !waiting && !Has(TStage::Connecting);
    m_bReadyFromIdle = false;
    if (ready) {
      m_SelectResult = 1;
      m_Sets = Platform::TSelectSets{true, false, false};
      return true;
    }
  }
  Platform::TSelectSets sets{!waiting, true, true};
  const int result = Platform::select(socket, sets, kSelectMs);
  TCriticalSection::TLock lock(Program().ClientLock);
  m_SelectResult = result;
  m_Sets = sets;
  return true;
}

bool TNetClient::OpenSocket() {
  m_Socket = Platform::socket_tcp();
  if (m_Socket == Platform::INVALID_SOCKET) {
    ReportError("NET_Socket", Platform::WSAGetLastError());
    return false;
  }
  ++m_Generation;
  m_Flags = sfInitial;
  uint32_t on = 1;
  if (Platform::ioctlsocket(m_Socket, Platform::kFIONBIO, &on) != 0) {
    ReportError("NET_SetNonBlocking", Platform::WSAGetLastError());
    return false;
  }
  if (Platform::setsockopt_int(m_Socket, SOL_SOCKET, SO_REUSEADDR, 1) != 0) {
    ReportError("SOL_SOCKET", Platform::WSAGetLastError());
  }
  // The kernel's receive and send buffers keep the system's size: they bound
  // TCP's window, and one frame's worth (what the client reads and sends at a
  // time) would hold a link with any delay to a few kilobytes per round trip.
  ResetIdleTime();
  if (Platform::connect(m_Socket, m_Address) == 0) return true;
  const int error = Platform::WSAGetLastError();
  if (error == Platform::WSAEWOULDBLOCK) {
    m_Flags |= Bits(TStage::Connecting);
    return true;
  }
  ReportError("NET_Connect", error);
  return false;
}

void TNetClient::CloseConnection(uint8_t state) {
  TCriticalSection::TLock lock(Program().ClientLock);
  // No blocking linger: the close may run on the user-interface thread, and
  // the system delivers what is still queued on its own after a plain close.
  Close();
  ++m_Generation;
  delete[] m_pInBlock;
  m_pInBlock = nullptr;
  m_pOutBytes.reset();
  m_pChunk = nullptr;
  if (m_pQueue != nullptr) {
    TCriticalSection::TLock listLock(Program().SendListLock);
    m_pQueue->CancelSend();
  }
  if (m_pCursor != nullptr) {
    if (state == 0) {
      m_pCursor->Result = TCursor::rcConnectionFailed;
      m_pCursor->State = TCursor::rsFinished;
    } else {
      m_pCursor->State = state;
    }
    m_pCursor = nullptr;
  }
  m_SendStage = 0;
  m_ToSend = 0;
  m_ToReceive = 0;
  m_SendIdle = 0;
  m_ReceiveIdle = 0;
  // It may still hold the login record a refused or cut login sent.
  explicit_bzero(m_SendBuffer, sizeof m_SendBuffer);
}

void TNetClient::AfterSelectConnecting(uint32_t generation) {
  bool handshake = false;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    if (generation != m_Generation || m_Socket == Platform::INVALID_SOCKET) return;
    const bool direct = (m_Mode & cmDirect) != 0;
    if (m_SelectResult < 0) {
      ReportError("NET_Select", Platform::WSAGetLastError());
      CloseConnection(0);
      return;
    }
    if (m_SelectResult == 0) return;
    if (m_Sets.except) {
      FinishRequest(TCursor::rsFinished, direct ? TCursor::rcDirectFailed : TCursor::rcProxyFailed);
      CloseConnection(0);
      return;
    }
    if (!m_Sets.write) return;
    m_Flags &= static_cast<uint16_t>(~Bits(TStage::Connecting));
    handshake = !direct;
  }
  if (!handshake) return;
  const uint8_t result = (m_Mode & cmSocks5) ? Socks5Handshake(generation) : 0;
  TCriticalSection::TLock lock(Program().ClientLock);
  if (generation != m_Generation) return;
  if (result != 0) {
    FinishRequest(TCursor::rsFinished, result);
    CloseConnection(0);
  }
}

// ---------------------------------------------------------------------------
// SOCKS5 (RFC 1928, RFC 1929). Every step is bounded in time and the thread's
// stop request ends it at once; the lock is held only around each transfer.

bool TNetClient::HandshakeIo(uint32_t generation, bool sending, uint8_t* data, uint32_t length, uint32_t deadline) {
  uint32_t done = 0;
  while (done < length) {
    if (StopRequested()) return false;
    Platform::SOCKET socket;
    {
      TCriticalSection::TLock lock(Program().ClientLock);
      if (generation != m_Generation || m_Socket == Platform::INVALID_SOCKET) return false;
      socket = m_Socket;
      const int n = sending ? Platform::sendto(socket, data + done, static_cast<int>(length - done), m_Address)
                            : Platform::recv(socket, data + done, static_cast<int>(length - done));
      if (n == 0 && !sending) return false;
      if (n > 0) {
        done += static_cast<uint32_t>(n);
        if (sending) *m_pSentBytes += static_cast<uint32_t>(n);
        else *m_pReceivedBytes += static_cast<uint32_t>(n);
        continue;
      }
      if (Platform::WSAGetLastError() != Platform::WSAEWOULDBLOCK) return false;
    }
    const uint32_t now = Platform::GetTickCount();
    if (static_cast<int32_t>(deadline - now) <= 0) return false;
    Platform::TSelectSets sets{!sending, sending, true};
    Platform::select(socket, sets, std::min<uint32_t>(kSelectMs, deadline - now));
  }
  return true;
}

uint8_t TNetClient::Socks5Handshake(uint32_t generation) {
  // A step is a few bytes each way: DataTimeout bounds it, read as seconds.
  const uint32_t stepMs = 1000u * DataTimeoutMinutes();
  auto deadline = [&] { return Platform::GetTickCount() + stepMs; };
  uint8_t buffer[262];
  const bool auth = (m_Mode & cmSocks5Auth) != 0;

  // 1. Greeting: one method offered, and the proxy must choose it.
  buffer[0] = 5;
  buffer[1] = 1;
  buffer[2] = auth ? 2 : 0;
  uint32_t until = deadline();
  if (!HandshakeIo(generation, true, buffer, 3, until)) return TCursor::rcProxyFailed;
  if (!HandshakeIo(generation, false, buffer, 2, until)) return TCursor::rcProxyFailed;
  if (buffer[0] != 5 || buffer[1] != (auth ? 2 : 0)) return TCursor::rcProxyFailed;

  // 2. User name and password.
  if (auth) {
    TString user, password;
    {
      TCriticalSection::TLock lock(Program().ClientLock);
      user = m_ProxyUser;
      password = m_ProxyPassword;
    }
    const uint32_t userLength = user.Length();
    const uint32_t passwordLength = password.Length();
    // Each text has a one-byte length, and the request must fit the buffer.
    if (userLength > 255 || passwordLength > 255 || 3 + userLength + passwordLength > sizeof buffer) {
      return TCursor::rcProxyAuthFailed;
    }
    buffer[0] = 1;
    buffer[1] = static_cast<uint8_t>(userLength);
    std::memcpy(buffer + 2, user.c_str(), userLength);
    buffer[2 + userLength] = static_cast<uint8_t>(passwordLength);
    std::memcpy(buffer + 3 + userLength, password.c_str(), passwordLength);
    until = deadline();
    const bool sent = HandshakeIo(generation, true, buffer, 3 + userLength + passwordLength, until);
    std::memset(buffer, 0, sizeof buffer);  // the password leaves no copy behind
    if (!sent) return TCursor::rcProxyAuthFailed;
    if (!HandshakeIo(generation, false, buffer, 2, until)) return TCursor::rcProxyAuthFailed;
    if (buffer[1] != 0) return TCursor::rcProxyAuthFailed;
  }

  // 3. Connect to the game server by its IPv4 address. The first resolution
  // cuts the port off the address text, so its result is kept for the later
  // connections.
  sockaddr_in server{};
  bool haveServer;
  TString serverText;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    haveServer = m_bHaveServerAddress;
    server = m_ServerAddress;
    serverText = m_Server;
  }
  if (!haveServer) {
    int error = 0;
    const bool resolved = ResolveAddress(serverText, Port, server, error);  // without the lock
    TCriticalSection::TLock lock(Program().ClientLock);
    m_Server = serverText;
    if (!resolved) {
      ReportError("Net_GetHost", error);
      return TCursor::rcProxyConnectFailed;
    }
    m_ServerAddress = server;
    m_bHaveServerAddress = true;
  }
  buffer[0] = 5;
  buffer[1] = 1;
  buffer[2] = 0;
  buffer[3] = 1;
  std::memcpy(buffer + 4, &server.sin_addr, 4);
  std::memcpy(buffer + 8, &server.sin_port, 2);
  until = deadline();
  if (!HandshakeIo(generation, true, buffer, 10, until)) return TCursor::rcProxyConnectFailed;
  if (!HandshakeIo(generation, false, buffer, 4, until)) return TCursor::rcProxyConnectFailed;
  if (buffer[0] != 5 || buffer[1] != 0) return TCursor::rcProxyConnectFailed;
  // The bound address that follows is read by its type, so that nothing of it
  // is taken for the server's first frame.
  uint32_t rest;
  switch (buffer[3]) {
    case 1:
      rest = 4 + 2;
      break;
    case 4:
      rest = 16 + 2;
      break;
    case 3:
      if (!HandshakeIo(generation, false, buffer + 4, 1, until)) return TCursor::rcProxyConnectFailed;
      rest = buffer[4] + 2u;
      break;
    default:
      return TCursor::rcProxyConnectFailed;
  }
  if (!HandshakeIo(generation, false, buffer + 5, rest, until)) return TCursor::rcProxyConnectFailed;
  return 0;
}

// ---------------------------------------------------------------------------
// One poll step, under ClientLock

TNetClient::TPoll TNetClient::PollStep(bool readable) {
  if (m_Flags & sfSending) {
    if (!Send()) return TPoll::Fail;
  }
  m_bBlockConfirmed = false;
  if (Has(TStage::DataPhase)) {
    if (!SendNextBlock()) return TPoll::Fail;
    if (Has(TFrameState::LastChunkGone) && !(m_Flags & sfSending)) {
      m_pOutBytes.reset();
      m_pChunk = nullptr;
      ++Counter(tcBlocksSent);
      if (Has(TFrameState::BlockInFlight)) {
        TCriticalSection::TLock listLock(Program().SendListLock);
        m_pQueue->MarkSent();
        // Counted down only while above 0, even when the session sets it meanwhile.
        uint32_t left = m_pQueue->RestoredBlockCount;
        while (left > 0 && !m_pQueue->RestoredBlockCount.compare_exchange_weak(left, left - 1)) {
        }
        if (left == 1) m_pQueue->RestoredBlocksSent = true;
      }
      Clear(TFrameState::LastChunkGone);
      Clear(TFrameState::BlockInFlight);
      m_SendStage = 0;
      m_bBlockConfirmed = true;
    }
  }
  const uint32_t generation = m_Generation;
  auto closedHere = [&] { return generation != m_Generation || m_Socket == Platform::INVALID_SOCKET; };

  if (readable) {
    ResetIdleTime();
    for (uint32_t pass = 0; pass < kFramesPerStep; ++pass) {
      if (m_Flags & sfReceiving) {
        if (!Receive()) return TPoll::Fail;
        if (m_Flags & sfReceiving) {
          if (m_ReceiveIdle >= DataTimeoutMinutes()) {
            FinishRequest(TCursor::rsFinished, TCursor::rcTimeout);
            return TPoll::Fail;
          }
          return TPoll::Ok;
        }
        if (!HandleFrame()) return TPoll::Fail;
        // A whole block ends the step: it is decoded without the lock. The
        // network is asked for more only when nothing else ends the step.
        if (closedHere() || Has(TFrameState::Waiting) || m_pUndecoded != nullptr || BytesWaiting() == 0)
          return TPoll::Ok;
        continue;
      }
      if (Has(TFrameState::AtBoundary)) {
        const int n = Platform::recv(m_Socket, &m_FrameType, 1);
        if (n < 0 && Platform::WSAGetLastError() == Platform::WSAEWOULDBLOCK) return TPoll::Ok;
        if (n <= 0) {
          m_Flags |= sfError;
          return TPoll::Fail;
        }
        ++*m_pReceivedBytes;
        m_ReceiveCount = 0;
        Clear(TFrameState::AtBoundary);
      }
      if (!HandleFrame()) return TPoll::Fail;
      if (closedHere() || Has(TFrameState::Waiting) || (m_Flags & sfReceiving) || m_pUndecoded != nullptr ||
          BytesWaiting() == 0) {
        return TPoll::Ok;
      }
    }
    return TPoll::Ok;
  }

  if (Has(TFrameState::Waiting)) return HandleFrame() ? TPoll::Ok : TPoll::Fail;
  if (m_Flags & sfSending) {
    if (m_SendIdle >= DataTimeoutMinutes()) {
      FinishRequest(TCursor::rsFinished, TCursor::rcTimeout);
      return TPoll::Fail;
    }
    return TPoll::Ok;
  }
  // A receive that stalls with nothing more arriving is aged like a send: the
  // check on arrival alone would never see it.
  if ((m_Flags & sfReceiving) && m_ReceiveIdle >= DataTimeoutMinutes()) {
    FinishRequest(TCursor::rsFinished, TCursor::rcTimeout);
    return TPoll::Fail;
  }
  if (Has(TStage::Fresh)) return SendHello() ? TPoll::Ok : TPoll::Fail;
  // A block on its way goes on with its next chunk, and a confirmed one makes
  // room for the next queued block, without the idle wait between them.
  if (Has(TFrameState::BlockInFlight) || m_bBlockConfirmed) return TPoll::Ok;
  return TPoll::Idle;
}

bool TNetClient::HandleFrame() { return Has(TStage::DataPhase) ? ReceiveBlock() : LoginStep(); }

bool TNetClient::StartReceive(void* into, uint16_t count, int16_t extra) {
  m_pReceivePos = static_cast<uint8_t*>(into);
  m_ToReceive = count;
  m_ExtraReceived = extra;
  m_ReceiveIdle = 0;
  return Receive();
}

bool TNetClient::SendFrame(uint32_t length, int16_t extra) {
  m_pSendPos = m_SendBuffer;
  m_ToSend = static_cast<uint16_t>(length);
  m_ExtraSent = extra;
  m_SendIdle = 0;
  return Send();
}

// ---------------------------------------------------------------------------
// Data phase

bool TNetClient::SendNextBlock() {
  if (Has(TFrameState::LastChunkGone) || Has(TFrameState::Waiting) || (m_Flags & sfSending)) return true;
  ResetIdleTime();
  if (m_SendStage == 0) {
    TNetSendBlocks::TBlock block;
    {
      TCriticalSection::TLock listLock(Program().SendListLock);
      if (m_pQueue != nullptr) block = m_pQueue->Block();
    }
    if (!block) return true;
    // The queue's bytes are shared, not copied: they are read into the
    // frames as they are, and the key goes over the first frame's copy.
    m_pOutBytes = std::move(block.m_pBytes);
    const uint32_t size = static_cast<uint32_t>(m_pOutBytes->size());
    Set(TFrameState::BlockInFlight);
    ++Counter(tcBlocksTaken);
    Counter(tcBytesTaken) += size;
    Counter(tcLargestTaken) = std::max(Counter(tcLargestTaken), size);
    m_SendStage = 1;
    m_pChunk = m_pOutBytes->data();
    m_OutRest = size;
    const uint32_t chunk = std::min(size, kChunkSize);
    m_SendBuffer[0] = static_cast<uint8_t>(TFrame::BlockStart);
    PutLE16(m_SendBuffer + 1, static_cast<uint16_t>(chunk));
    PutLE32(m_SendBuffer + 3, size & kMaxBlockLength);
    std::memcpy(m_SendBuffer + 7, m_pChunk, chunk);
    // A block of 9 bytes or more has them all in its first frame.
    CombineKey(m_SendBuffer + 7, size, m_Key);
    if (chunk == m_OutRest) Set(TFrameState::LastChunkGone);
    return SendFrame(chunk + 7, Overhead(chunk + 7));
  }
  if (m_SendStage == 1) {
    m_pChunk += kChunkSize;
    m_OutRest -= kChunkSize;
    const uint32_t chunk = std::min(m_OutRest, kChunkSize);
    m_SendBuffer[0] = static_cast<uint8_t>(TFrame::BlockMore);
    PutLE16(m_SendBuffer + 1, static_cast<uint16_t>(chunk));
    std::memcpy(m_SendBuffer + 3, m_pChunk, chunk);
    if (chunk == m_OutRest) {
      Set(TFrameState::LastChunkGone);
      m_SendStage = 2;
    }
    return SendFrame(chunk + 3, Overhead(chunk + 3));
  }
  return true;
}

bool TNetClient::ReceiveBlock() {
  ResetIdleTime();
  const TFrame type = static_cast<TFrame>(m_FrameType);
  const bool first = type == TFrame::BlockStart;
  if (first) {
    if (!Has(TFrameState::FirstChunkNext)) return false;
  } else if (type == TFrame::BlockMore) {
    if (!Has(TFrameState::MoreChunksNext)) return false;
  } else {
    return false;  // TFrame::End ends the connection; anything else is not ours
  }
  for (;;) {
    switch (m_ReceiveCount) {
      case 0:
        if (!StartReceive(m_Header, first ? 6 : 2, 0)) return false;
        if (m_Flags & sfReceiving) return true;
        break;
      case 1: {
        const uint32_t chunk = GetLE16(m_Header);
        if (chunk < 1 || chunk > kChunkSize) return false;
        if (first) {
          const uint32_t word = GetLE32(m_Header + 2);
          const uint32_t total = word & kMaxBlockLength;
          if (total < 1 || total < chunk) return false;
          m_InTotal = total;
          m_InTag = static_cast<uint16_t>(word >> 20);
          m_InReceived = 0;
          delete[] m_pInBlock;
          m_pInBlock = new uint8_t[total];
        } else if (m_pInBlock == nullptr || m_InReceived + chunk > m_InTotal) {
          return false;
        }
        if (!StartReceive(m_pInBlock + m_InReceived, static_cast<uint16_t>(chunk), Overhead(chunk))) {
          return false;
        }
        if (m_Flags & sfReceiving) return true;
        break;
      }
      case 2: {
        m_InReceived += GetLE16(m_Header);
        if (m_InReceived < m_InTotal) {
          Clear(TFrameState::FirstChunkNext);
          Set(TFrameState::MoreChunksNext);
          Set(TFrameState::AtBoundary);
          return true;
        }
        FinishBlock();
        Clear(TFrameState::MoreChunksNext);
        Set(TFrameState::FirstChunkNext);
        Set(TFrameState::AtBoundary);
        return true;
      }
      default:
        return false;
    }
  }
}

void TNetClient::FinishBlock() {
  const uint32_t total = m_InTotal;
  CombineKey(m_pInBlock, total, m_Key);
  ++Counter(tcBlocksReceived);
  Counter(tcBytesReceivedRaw) += total;
  Counter(tcLargestReceived) = std::max(Counter(tcLargestReceived), total);
  // Decoded after the poll step, which ends with this block.
  delete[] m_pUndecoded;
  m_pUndecoded = m_pInBlock;
  m_UndecodedLength = total;
  m_UndecodedTag = m_InTag;
  m_pInBlock = nullptr;
  m_InReceived = 0;
  m_InTotal = 0;
}

void TNetClient::DeliverBlock(uint32_t generation) {
  const std::unique_ptr<uint8_t[]> block(m_pUndecoded);
  m_pUndecoded = nullptr;
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  // A block that does not decode is dropped without a report.
  if (!m_Decode.Decode(block.get(), m_UndecodedLength, data, length)) return;
  // Counted once queued: whoever sees the count finds the block there.
  const bool queued =
      m_pStream == nullptr || m_pStream->AddBlock(new TNetIStream::TBlock(data.release(), length), m_UndecodedTag);
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    ++Counter(tcBlocksDecoded);
    Counter(tcBytesDecoded) += length;
    Counter(tcLargestDecoded) = std::max(Counter(tcLargestDecoded), length);
  }
  if (m_pStream == nullptr) return;
  if (queued) {
    if (const TBlockArrivedHook hook = Program().BlockArrivedHook.load()) hook();
    return;
  }
  // More than the player's game can take in: the link ends, and the player
  // is told why in his language. The blocks already queued stay.
  const TString text =
      lblCommonF[18].IsBlank() ? TString("The server sent more than the client can hold unread") : lblCommonF[18];
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    if (generation != m_Generation) return;
    m_LastError = text;
    CloseConnection(0);
  }
  LogMessage("%s", text.c_str());
}

// ---------------------------------------------------------------------------
// Login exchange

bool TNetClient::SendHello() {
  m_SendBuffer[0] = static_cast<uint8_t>(TFrame::Hello);
  std::memcpy(m_SendBuffer + 1, kHelloTag, 6);
  m_SendBuffer[7] = 0;
  m_SendBuffer[8] = ProtocolVersion;
  m_SendBuffer[9] = (m_pCursor != nullptr && m_pCursor->Kind == TCursor::rkServerInfo) ? 1 : 0;
  m_Flags = Bits(TStage::HelloSent, TFrameState::AtBoundary);
  return SendFrame(10, kLoginOverhead);
}

bool TNetClient::LoginStep() {
  ResetIdleTime();
  if (m_pCursor == nullptr) return false;
  const TFrame type = static_cast<TFrame>(m_FrameType);
  switch (type) {
    case TFrame::HelloAnswer: {
      if (!Has(TStage::HelloSent)) return false;
      if (m_Flags & sfSending) {
        Set(TFrameState::Waiting);
        return true;
      }
      TFrame request;
      TStage stage;
      switch (m_pCursor->Kind) {
        case TCursor::rkServerInfo:
          request = TFrame::InfoRequest;
          stage = TStage::InfoRequested;
          break;
        case TCursor::rkRegister:
          request = TFrame::RegisterRequest;
          stage = TStage::RegisterRequested;
          break;
        case TCursor::rkLogin:
          request = TFrame::LoginRequest;
          stage = TStage::LoginRequested;
          break;
        default:
          return false;
      }
      m_Flags = Bits(stage, TFrameState::AtBoundary);
      return SendByte(request);
    }
    case TFrame::InfoBlock:
      if (!Has(TStage::InfoRequested) || m_pCursor->Info == nullptr) return false;
      if (m_ReceiveCount == 0) {
        if (!StartReceive(m_pCursor->Info, kServerInfoSize, kLoginOverhead)) return false;
        if (m_Flags & sfReceiving) return true;
      }
      CloseConnection(TCursor::rsDone);
      return true;
    case TFrame::RegisterKey:
    case TFrame::LoginKey:
      if (!Has(type == TFrame::RegisterKey ? TStage::RegisterRequested : TStage::LoginRequested)) return false;
      if (m_ReceiveCount == 0) {
        if (!StartReceive(m_Key, 9, kLoginOverhead)) return false;
        if (m_Flags & sfReceiving) return true;
      }
      if (m_Flags & sfSending) {
        Set(TFrameState::Waiting);
        return true;
      }
      return SendKeyedRecord(type);
    case TFrame::StartAfresh:
    case TFrame::Resume:
      if (!Has(TStage::RegisterRequested) && !Has(TStage::LoginRequested)) return false;
      if (m_ReceiveCount == 0) {
        if (!StartReceive(m_pCursor->Answer, 8, kLoginOverhead)) return false;
        if (m_Flags & sfReceiving) return true;
      }
      if (m_Flags & sfSending) {
        Set(TFrameState::Waiting);
        return true;
      }
      return AcceptLogin(type);
    case TFrame::Refusal:
      if (m_ReceiveCount == 0) {
        if (!StartReceive(&m_pCursor->Result, 1, kLoginOverhead)) return false;
        if (m_Flags & sfReceiving) return true;
      }
      CloseConnection(TCursor::rsFinished);
      return true;
    default:
      return false;  // TFrame::End and anything out of place
  }
}

bool TNetClient::SendByte(TFrame type) {
  m_SendBuffer[0] = static_cast<uint8_t>(type);
  return SendFrame(1, kLoginOverhead);
}

bool TNetClient::SendKeyedRecord(TFrame keyFrame) {
  if (m_pCursor->Record == nullptr) return false;
  const bool registration = keyFrame == TFrame::RegisterKey;
  // The key for this one frame: the server's part combined with the table.
  uint8_t exchange[9];
  for (int i = 0; i < 9; ++i) exchange[i] = static_cast<uint8_t>(m_Key[i] ^ Program().LoginKeyTable[i]);
  // The block key of the session to come, from the system's random source.
  uint8_t fresh[9];
  do {
    if (getrandom(fresh, sizeof fresh, 0) != static_cast<ssize_t>(sizeof fresh)) return false;
  } while (fresh[0] == 0 && fresh[1] == 0 && fresh[2] == 0 && fresh[3] == 0);

  RaceRecord& record = *m_pCursor->Record;
  uint8_t bytes[RaceRecordSize];
  record.ToBytes(bytes);
  PutLE16(bytes + 7, (registration || m_pStream == nullptr) ? 0 : m_pStream->Tag());
  std::memcpy(bytes + 27, fresh, 9);
  std::memcpy(bytes + 36, kLoginData, sizeof kLoginData);
  record = RaceRecord::FromBytes(bytes);

  const uint32_t length = registration ? RaceRecordSize : LoginRecordSize;
  std::unique_ptr<uint8_t[]> container;
  uint32_t size = length;
  const bool encoded = g_Encrypt.Encode(bytes, length, container, size);
  // The record carries the password: no copy of it stays behind here, nor in
  // the encoder's dictionary.
  g_Encrypt.Forget();
  explicit_bzero(bytes, sizeof bytes);
  if (!encoded) return false;
  if (size + 3 > kSendBufferSize) {
    explicit_bzero(container.get(), size);
    return false;
  }
  m_SendBuffer[0] = static_cast<uint8_t>(registration ? TFrame::RegisterRecord : TFrame::LoginRecord);
  PutLE16(m_SendBuffer + 1, static_cast<uint16_t>(size));
  std::memcpy(m_SendBuffer + 3, container.get(), size);
  explicit_bzero(container.get(), size);
  CombineKey(m_SendBuffer + 3, size, exchange);
  explicit_bzero(exchange, sizeof exchange);
  std::memcpy(m_Key, fresh, 9);
  m_Flags = Bits(registration ? TStage::RegisterRequested : TStage::LoginRequested, TFrameState::AtBoundary);
  return SendFrame(size + 3, kLoginOverhead);
}

bool TNetClient::AcceptLogin(TFrame type) {
  // The server has read the record frame: the send buffer's copy of it goes.
  explicit_bzero(m_SendBuffer, sizeof m_SendBuffer);
  const TString cacheIn = GameFilePath(kReceiveCacheFile);
  if (type == TFrame::StartAfresh) {
    if (!WipeGameFolder()) return false;
    if (m_pStream != nullptr) m_pStream->Init(cacheIn.c_str());
    if (m_pQueue != nullptr) {
      const TString cacheOut = GameFilePath(kSendCacheFile);
      m_pQueue->Init(cacheOut.c_str());
    }
  } else if (m_pStream != nullptr) {
    const uint32_t modelTime = GetLE32(m_pCursor->Answer + 1);
    if (modelTime < m_LoginModelTime) m_pStream->Init(cacheIn.c_str());
    else m_pStream->CreateCache(cacheIn.c_str());
  }
  m_Flags = Bits(TStage::DataPhase, TFrameState::FirstChunkNext, TFrameState::AtBoundary);
  m_pCursor->State = TCursor::rsDone;
  return SendByte(TFrame::Ready);
}

}  // namespace Game
