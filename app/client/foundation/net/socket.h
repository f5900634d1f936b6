// The non-blocking TCP socket under the network client. It moves one buffer at
// a time in each direction: the owner points the receive (or send) side at a
// buffer and a byte count, and each Receive (Send) takes what the network has
// until the count is reached. Bytes moved are added to two counters the owner
// supplies.
//
// A socket belongs to one network client and is used on that client's thread
// under ClientLock (Close also on the user-interface thread, under the same
// lock); nothing in it is shared with another client.
#pragma once
#include <netinet/in.h>

#include <cstdint>

#include "platform/net/winsock.h"

namespace Game {

class TSocket {
 public:
  static constexpr uint16_t sfError = 0x02;      // error, or closed by the peer
  static constexpr uint16_t sfSending = 0x04;    // a send is under way
  static constexpr uint16_t sfReceiving = 0x08;  // a receive is under way
  static constexpr uint16_t sfInitial = 0x11;    // the flags of a closed socket

  TSocket(uint32_t* receivedCounter, uint32_t* sentCounter);
  virtual ~TSocket();
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;

  void Close();
  bool Receive();
  bool Send();
  // The bytes the network holds for this socket now (0 when it cannot say):
  // whether more of the server's frames wait to be read. Asked only where a
  // step decides whether to read on, not after every receive: in an idle
  // link's one block a second each query is a system call of its own.
  uint32_t BytesWaiting() const;
  // Reports "%s: %s" with the step's name and the code's text.
  virtual void ReportError(const char* step, int code);
  // "(%d) %s": the code and its name, in a buffer of the calling thread that
  // its next call overwrites.
  static const char* WsaErrorText(int code);
  // The estimated network overhead of a transfer of n bytes.
  static int16_t Overhead(uint32_t n);

  Platform::SOCKET m_Socket;
  sockaddr_in m_Address;
  uint8_t m_FrameType;
  uint16_t m_ToReceive;
  uint16_t m_ToSend;
  uint8_t* m_pReceivePos;
  const uint8_t* m_pSendPos;
  uint8_t m_ReceiveIdle;
  uint8_t m_SendIdle;
  uint16_t m_Flags;
  uint16_t m_ReceiveCount;
  int16_t m_ExtraSent;
  int16_t m_ExtraReceived;
  uint32_t* m_pSentBytes;
  uint32_t* m_pReceivedBytes;
};

}  // namespace Game
