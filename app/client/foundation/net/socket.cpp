/*
 * Moves data on a non-blocking socket in steps: the owner sets a position and a count, then calls
 * Receive or Send again while sfReceiving or sfSending stays set. True only means the link still
 * stands; a finished buffer shows as a cleared flag and a zero count. False comes with sfError
 * set, and Close returns the flags to sfInitial.
 */
#include "client/foundation/net/socket.h"

#include <cstdio>
#include <cstring>

#include "client/foundation/base/report.h"

namespace Game {

namespace {
// One buffer per thread: two clients failing at once, each on its own thread,
// must not write over each other's text.
thread_local char t_ErrorText[512];
uint32_t g_NoCounter;  // where bytes go when the owner supplies no counter
}  // namespace

TSocket::TSocket(uint32_t* receivedCounter, uint32_t* sentCounter)
    : m_Socket(Platform::INVALID_SOCKET),
      m_Address{},
      m_FrameType(0),
      m_ToReceive(0),
      m_ToSend(0),
      m_pReceivePos(nullptr),
      m_pSendPos(nullptr),
      m_ReceiveIdle(0),
      m_SendIdle(0),
      m_Flags(sfInitial),
      m_ReceiveCount(0),
      m_ExtraSent(0),
      m_ExtraReceived(0),
      m_pSentBytes(sentCounter != nullptr ? sentCounter : &g_NoCounter),
      m_pReceivedBytes(receivedCounter != nullptr ? receivedCounter : &g_NoCounter) {}

TSocket::~TSocket() { Close(); }

void TSocket::Close() {
  m_Flags = sfInitial;
  if (m_Socket != Platform::INVALID_SOCKET) Platform::closesocket(m_Socket);
  m_Socket = Platform::INVALID_SOCKET;
}

bool TSocket::Receive() {
  const int n = Platform::recv(m_Socket, m_pReceivePos, m_ToReceive);
  // Zero means the peer closed, provided m_ToReceive was not zero: an empty request would look the
  // same.
  if (n == 0) {
    m_Flags |= sfError;
    return false;
  }
  if (n < 0) {
    // Nothing has arrived yet, which is no failure: position and count stay put, so the next call
    // resumes there.
    if (Platform::WSAGetLastError() == Platform::WSAEWOULDBLOCK) {
      m_Flags |= sfReceiving;
      return true;
    }
    m_Flags |= sfError;
    return false;
  }
  *m_pReceivedBytes += static_cast<uint32_t>(n);
  m_ReceiveIdle = 0;
  m_pReceivePos += n;
  if (n < m_ToReceive) {
    m_ToReceive = static_cast<uint16_t>(m_ToReceive - n);
    m_Flags |= sfReceiving;
    return true;
  }
  m_ToReceive = 0;
  m_Flags &= static_cast<uint16_t>(~sfReceiving);
  ++m_ReceiveCount;
  *m_pReceivedBytes += static_cast<uint32_t>(static_cast<int32_t>(m_ExtraReceived));
  // The extra counts once per finished buffer. Widening through int32_t keeps its sign, so -66
  // lowers the unsigned counter by 66.
  m_ExtraReceived = 0;
  return true;
}

uint32_t TSocket::BytesWaiting() const {
  uint32_t waiting = 0;
  return Platform::ioctlsocket(m_Socket, Platform::kFIONREAD, &waiting) == 0 ? waiting : 0;
}

bool TSocket::Send() {
  const int n = Platform::sendto(m_Socket, m_pSendPos, m_ToSend, m_Address);
  if (n < 0) {
    if (Platform::WSAGetLastError() == Platform::WSAEWOULDBLOCK) {
      m_Flags |= sfSending;
      return true;
    }
    m_Flags |= sfError;
    return false;
  }
  *m_pSentBytes += static_cast<uint32_t>(n);
  m_SendIdle = 0;
  if (n < m_ToSend) {
    // A partial send advances both position and count, so the buffer must stay valid until
    // sfSending clears.
    m_pSendPos += n;
    m_ToSend = static_cast<uint16_t>(m_ToSend - n);
    m_Flags |= sfSending;
    return true;
  }
  m_pSendPos += n;
  m_ToSend = 0;
  *m_pSentBytes += static_cast<uint32_t>(static_cast<int32_t>(m_ExtraSent));
  m_ExtraSent = 0;
  m_Flags &= static_cast<uint16_t>(~sfSending);
  return true;
}

void TSocket::ReportError(const char* step, int code) { LogMessage("%s: %s", step, WsaErrorText(code)); }

const char* TSocket::WsaErrorText(int code) {
  std::snprintf(t_ErrorText, sizeof t_ErrorText, "(%d) %s", code, Platform::WsaErrorText(code));
  return t_ErrorText;
}

// Charges 66 for each started block of 1448: 1448 bytes give 66, 1449 give 132, 0 gives 0. The
// result fits int16_t up to 496 blocks (32736).
int16_t TSocket::Overhead(uint32_t n) { return static_cast<int16_t>(((n + 1447) / 1448) * 66); }

}  // namespace Game
