/*
 * Drives TSocket over real local socket pairs, with the test writing and reading the far end. A
 * transfer is set up by filling in the position, the remaining length and the extra byte count,
 * and then calling Receive or Send. Each call reports through its return value, the flags and the
 * totals the fixture passed in by pointer. The remaining tests check the overhead arithmetic, the
 * error texts and Close without a connection.
 */
#include "client/foundation/net/socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace Game {
namespace {

// A socket whose other end the test holds.
class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    m_Socket.m_Socket = fds[0];
    m_Peer = fds[1];
    uint32_t on = 1;
    // Non-blocking mode lets Receive return when nothing has arrived; otherwise the first call on
    // an empty socket would hang the test.
    Platform::ioctlsocket(fds[0], Platform::kFIONBIO, &on);
  }
  void TearDown() override {
    if (m_Peer >= 0) ::close(m_Peer);
  }
  uint32_t m_Received = 0;
  uint32_t m_Sent = 0;
  TSocket m_Socket{&m_Received, &m_Sent};
  // -1 means no open peer, so TearDown skips the close.
  int m_Peer = -1;
};

TEST_F(SocketTest, ReceiveCompletesAcrossTwoArrivalsAndAddsTheExtraOnce) {
  uint8_t buffer[6] = {};
  m_Socket.m_pReceivePos = buffer;
  m_Socket.m_ToReceive = 6;
  m_Socket.m_ExtraReceived = 66;

  // Nothing there yet: a receive under way, no error.
  EXPECT_TRUE(m_Socket.Receive());
  EXPECT_TRUE(m_Socket.m_Flags & TSocket::sfReceiving);
  EXPECT_EQ(m_Received, 0u);

  ASSERT_EQ(::write(m_Peer, "abcd", 4), 4);
  // Set to a nonzero value so that the reset to 0 by arriving data can be seen.
  m_Socket.m_ReceiveIdle = 3;
  EXPECT_TRUE(m_Socket.Receive());
  EXPECT_TRUE(m_Socket.m_Flags & TSocket::sfReceiving);
  EXPECT_EQ(m_Socket.m_ToReceive, 2);
  EXPECT_EQ(m_Socket.m_ReceiveIdle, 0);
  // Four of six bytes do not finish a receive, so neither this count nor the extra 66 is added
  // yet.
  EXPECT_EQ(m_Socket.m_ReceiveCount, 0);
  EXPECT_EQ(m_Received, 4u);

  ASSERT_EQ(::write(m_Peer, "efXYZ", 5), 5);
  EXPECT_TRUE(m_Socket.Receive());
  EXPECT_FALSE(m_Socket.m_Flags & TSocket::sfReceiving);
  EXPECT_EQ(m_Socket.m_ReceiveCount, 1);
  // 4 + 2 payload bytes plus the extra 66 give 72; the three surplus bytes are not counted.
  EXPECT_EQ(m_Received, 6u + 66u);
  EXPECT_EQ(m_Socket.m_ExtraReceived, 0);
  EXPECT_EQ(std::memcmp(buffer, "abcdef", 6), 0);
  EXPECT_EQ(m_Socket.BytesWaiting(), 3u);  // "XYZ" is waiting behind the buffer
}

// Each client reads on by its own socket's count: another client's receive,
// on another thread, leaves it alone.
TEST_F(SocketTest, TheCountOfWaitingBytesIsTheSocketsOwn) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  TSocket other(nullptr, nullptr);
  other.m_Socket = fds[0];
  uint8_t mine[2] = {}, theirs[2] = {};
  m_Socket.m_pReceivePos = mine;
  m_Socket.m_ToReceive = 2;
  other.m_pReceivePos = theirs;
  other.m_ToReceive = 2;
  ASSERT_EQ(::write(m_Peer, "abXYZ", 5), 5);
  ASSERT_EQ(::write(fds[1], "cd", 2), 2);
  EXPECT_TRUE(m_Socket.Receive());
  // Joined before the checks, so the other receive is the later one: a shared count would now read
  // 0 instead of 3.
  std::thread([&] { EXPECT_TRUE(other.Receive()); }).join();
  EXPECT_EQ(other.BytesWaiting(), 0u);
  EXPECT_EQ(m_Socket.BytesWaiting(), 3u);
  ::close(fds[1]);
}

TEST_F(SocketTest, PeerThatClosesEndsTheReceive) {
  uint8_t buffer[4];
  m_Socket.m_pReceivePos = buffer;
  m_Socket.m_ToReceive = 4;
  ::close(m_Peer);
  // Keeps TearDown from closing the same descriptor twice.
  m_Peer = -1;
  EXPECT_FALSE(m_Socket.Receive());
  EXPECT_TRUE(m_Socket.m_Flags & TSocket::sfError);
}

TEST_F(SocketTest, SendMovesTheBufferAndCountsTheExtra) {
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  m_Socket.m_pSendPos = data;
  m_Socket.m_ToSend = 5;
  m_Socket.m_ExtraSent = TSocket::Overhead(5);
  m_Socket.m_SendIdle = 9;
  EXPECT_TRUE(m_Socket.Send());
  EXPECT_FALSE(m_Socket.m_Flags & TSocket::sfSending);
  EXPECT_EQ(m_Socket.m_SendIdle, 0);
  EXPECT_EQ(m_Sent, 5u + 66u);
  uint8_t got[5];
  ASSERT_EQ(::read(m_Peer, got, 5), 5);
  EXPECT_EQ(std::memcmp(got, data, 5), 0);

  ::close(m_Peer);
  m_Peer = -1;
  m_Socket.m_pSendPos = data;
  m_Socket.m_ToSend = 5;
  // Writing to a closed peer can raise SIGPIPE on Unix; the failure must arrive as false with
  // sfError instead.
  EXPECT_FALSE(m_Socket.Send());
  EXPECT_TRUE(m_Socket.m_Flags & TSocket::sfError);
}

TEST(Socket, OverheadIsSixtySixPerStartedSegment) {
  EXPECT_EQ(TSocket::Overhead(1), 66);
  EXPECT_EQ(TSocket::Overhead(1448), 66);
  // One byte past 1448 starts a second segment: 2 * 66 = 132. Likewise 4103 = 2 * 1448 + 1207
  // starts a third, giving 198.
  EXPECT_EQ(TSocket::Overhead(1449), 132);
  EXPECT_EQ(TSocket::Overhead(4103), 198);
}

TEST(Socket, ErrorTextCarriesTheCode) {
  EXPECT_STREQ(TSocket::WsaErrorText(10059), "(10059) Unknown error");
  EXPECT_STREQ(TSocket::WsaErrorText(10054), "(10054) Connection reset by peer");
}

// Two clients that fail at once, each on its own thread, keep their own texts.
TEST(Socket, ErrorTextIsTheCallingThreadsOwn) {
  // Only the pointer is kept, so a buffer shared between threads would show the 10061 text here
  // afterwards.
  const char* mine = TSocket::WsaErrorText(10054);
  std::thread([] { EXPECT_STREQ(TSocket::WsaErrorText(10061), "(10061) Connection refused"); }).join();
  EXPECT_STREQ(mine, "(10054) Connection reset by peer");
}

TEST(Socket, CloseOfAClosedSocketOnlyResetsTheFlags) {
  TSocket socket(nullptr, nullptr);
  socket.m_Flags = 0x2810;
  socket.Close();
  EXPECT_EQ(socket.m_Flags, TSocket::sfInitial);
  EXPECT_EQ(socket.m_Socket, Platform::INVALID_SOCKET);
}

}  // namespace
}  // namespace Game
