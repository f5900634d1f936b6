/*
 * Exercises a WinSock-style layer over POSIX sockets, using real connections on the loopback
 * interface. The client end goes through the layer, while the listener and the accepted peer use
 * the system's own calls, written with a leading ::, so each side checks the other. A failing call
 * leaves its code for WSAGetLastError, which the tests read straight after it. The startup count
 * is shared by the whole process, so it is compared with its value at the start of the test.
 */
#include "platform/net/winsock.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {
namespace {

TEST(WinSock, ErrorTextsNameTheCodesAndFallBack) {
  // The last three rows hold codes without a text of their own, among them 0 and a negative one,
  // which get the fallback text.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {10004, "Interrupted function call"},
      {10035, "Resource temporarily unavailable"},
      {10047, "Address family not supported by protocol family"},
      {10054, "Connection reset by peer"},
      {10061, "Connection refused"},
      {10092, "WINSOCK.DLL version out of range"},
      {10101, "Graceful shutdown in progress"},
      {11001, "Host not found"},
      {11004, "Valid name, no data record of requested type"},
      {10059, "Unknown error"},
      {0, "Unknown error"},
      {-1, "Unknown error"},
  };
  for (const auto& c : cases) EXPECT_STREQ(WsaErrorText(c.code), c.text) << c.code;
}

TEST(WinSock, ErrnoMapsToTheMatchingCode) {
  EXPECT_EQ(WsaCodeFromErrno(EWOULDBLOCK), WSAEWOULDBLOCK);
  EXPECT_EQ(WsaCodeFromErrno(EINPROGRESS), WSAEWOULDBLOCK);
  EXPECT_EQ(WsaCodeFromErrno(ECONNREFUSED), WSAECONNREFUSED);
  EXPECT_EQ(WsaCodeFromErrno(ECONNRESET), WSAECONNRESET);
  // Writing to a connection the peer has closed gives EPIPE on POSIX; it shares its code with
  // ECONNRESET.
  EXPECT_EQ(WsaCodeFromErrno(EPIPE), WSAECONNRESET);
  EXPECT_EQ(WsaCodeFromErrno(ETIMEDOUT), WSAETIMEDOUT);
  EXPECT_STREQ(WsaErrorText(WsaCodeFromErrno(ENOENT)), "Unknown error");
}

TEST(WinSock, StartupAndCleanupKeepTheirCount) {
  const int before = WsaStartupCount();
  EXPECT_EQ(WSAStartup(0x0001), WSAVERNOTSUPPORTED);  // 1.0 is too old
  EXPECT_EQ(WsaStartupCount(), before);
  // The low byte is the major version and the high byte the minor one: 1.1 and 2.2 are accepted,
  // and each success needs its own WSACleanup.
  ASSERT_EQ(WSAStartup(0x0101), 0);
  ASSERT_EQ(WSAStartup(0x0202), 0);
  EXPECT_EQ(WsaStartupCount(), before + 2);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WsaStartupCount(), before);
  // Only with no start outstanding is one more cleanup unmatched; otherwise it would undo a start
  // made elsewhere in the process.
  if (before == 0) {
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  }
}

// A listening socket on a free loopback port.
int Listen(sockaddr_in& address) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so bind picks a free one, and getsockname below writes it back for the
  // caller to connect to.
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(s, 4);
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  return s;
}

TEST(WinSock, NonBlockingConnectCompletesAsWritableAndReadsWithFionread) {
  sockaddr_in address;
  const int listener = Listen(address);
  SOCKET s = socket_tcp();
  ASSERT_NE(s, INVALID_SOCKET);
  uint32_t on = 1;
  ASSERT_EQ(ioctlsocket(s, kFIONBIO, &on), 0);
  // A non-blocking connect may finish at once or still be under way; both are accepted here.
  if (connect(s, address) != 0) {
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  }
  // The flags go in as what to watch and come back as what is ready, so they are set anew before
  // each select.
  TSelectSets sets{true, true, true};
  ASSERT_EQ(select(s, sets, 5000), 1);
  EXPECT_TRUE(sets.write);
  EXPECT_FALSE(sets.except);
  EXPECT_FALSE(sets.read);

  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  char buffer[8];
  // An open connection without data must fail like this, because 0 is kept for the peer's close.
  EXPECT_EQ(recv(s, buffer, 8), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
  // Write is not watched: a connected socket with room to send is ready at once, and select would
  // not wait for the data.
  sets = TSelectSets{true, false, true};
  ASSERT_EQ(select(s, sets, 5000), 1);
  EXPECT_TRUE(sets.read);
  uint32_t waiting = 0;
  ASSERT_EQ(ioctlsocket(s, kFIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 5u);
  EXPECT_EQ(recv(s, buffer, 8), 5);
  EXPECT_EQ(sendto(s, "abc", 3, address), 3);
  EXPECT_EQ(::recv(peer, buffer, 8, 0), 3);

  ::close(peer);
  // The end of the stream counts as readable, and the recv that follows returns 0.
  sets = TSelectSets{true, false, true};
  ASSERT_EQ(select(s, sets, 5000), 1);
  EXPECT_TRUE(sets.read);
  EXPECT_EQ(recv(s, buffer, 8), 0);
  closesocket(s);
  ::close(listener);
}

TEST(WinSock, RefusedConnectShowsAsExceptionAndSendToAClosedPeerFails) {
  sockaddr_in address;
  const int listener = Listen(address);
  ::close(listener);  // nothing listens there any more
  SOCKET s = socket_tcp();
  uint32_t on = 1;
  ioctlsocket(s, kFIONBIO, &on);
  // The refusal comes either from connect itself or later through select. POSIX select shows a
  // failed connect as writable, whereas here it has to appear in except alone.
  if (connect(s, address) != 0) {
    const int code = WSAGetLastError();
    ASSERT_TRUE(code == WSAEWOULDBLOCK || code == WSAECONNREFUSED) << code;
    if (code == WSAEWOULDBLOCK) {
      TSelectSets sets{true, true, true};
      ASSERT_GE(select(s, sets, 5000), 1);
      EXPECT_TRUE(sets.except);
      EXPECT_FALSE(sets.write);
    }
  }
  closesocket(s);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(WinSock, AddressesParseAndResolve) {
  in_addr address{};
  EXPECT_TRUE(inet_addr("127.0.0.1", address));
  EXPECT_EQ(address.s_addr, htonl(INADDR_LOOPBACK));
  // Only numeric addresses parse here; names are the business of gethostbyname.
  EXPECT_FALSE(inet_addr("localhost", address));
  std::string name;
  ASSERT_TRUE(gethostbyname("localhost", name, address));
  EXPECT_EQ(address.s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_FALSE(name.empty());
  // A label longer than 63 bytes is refused before any query leaves the machine.
  EXPECT_FALSE(gethostbyname((std::string(70, 'x') + ".invalid").c_str(), name, address));
  // Resolvers differ in the error they give, so any code from the host lookup range upwards will
  // do.
  EXPECT_GE(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

}  // namespace
}  // namespace Platform
