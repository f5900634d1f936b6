// The socket layer the network client is written against: WinSock 1.1 in shape
// (handles, last-error codes, select over three sets, ioctlsocket), over POSIX
// sockets. Only IPv4 TCP is offered, as that is all the client speaks.
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace Platform {

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// WinSock error codes.
enum : int {
  WSAEINTR = 10004,
  WSAEACCES = 10013,
  WSAEFAULT = 10014,
  WSAEINVAL = 10022,
  WSAEMFILE = 10024,
  WSAEWOULDBLOCK = 10035,
  WSAEINPROGRESS = 10036,
  WSAEALREADY = 10037,
  WSAENOTSOCK = 10038,
  WSAEDESTADDRREQ = 10039,
  WSAEMSGSIZE = 10040,
  WSAEPROTOTYPE = 10041,
  WSAENOPROTOOPT = 10042,
  WSAEPROTONOSUPPORT = 10043,
  WSAESOCKTNOSUPPORT = 10044,
  WSAEOPNOTSUPP = 10045,
  WSAEPFNOSUPPORT = 10046,
  WSAEAFNOSUPPORT = 10047,
  WSAEADDRINUSE = 10048,
  WSAEADDRNOTAVAIL = 10049,
  WSAENETDOWN = 10050,
  WSAENETUNREACH = 10051,
  WSAENETRESET = 10052,
  WSAECONNABORTED = 10053,
  WSAECONNRESET = 10054,
  WSAENOBUFS = 10055,
  WSAEISCONN = 10056,
  WSAENOTCONN = 10057,
  WSAESHUTDOWN = 10058,
  WSAETIMEDOUT = 10060,
  WSAECONNREFUSED = 10061,
  WSAEHOSTDOWN = 10064,
  WSAEHOSTUNREACH = 10065,
  WSAEPROCLIM = 10067,
  WSASYSNOTREADY = 10091,
  WSAVERNOTSUPPORTED = 10092,
  WSANOTINITIALISED = 10093,
  WSAEDISCON = 10101,
  WSAHOST_NOT_FOUND = 11001,
  WSATRY_AGAIN = 11002,
  WSANO_RECOVERY = 11003,
  WSANO_DATA = 11004,
};

// ioctlsocket commands.
enum : int32_t { kFIONBIO = 1, kFIONREAD = 2 };

// Start-up and clean-up of the socket library. Linux needs neither, but the
// count of start-ups is kept so that an unbalanced clean-up is seen: WSACleanup
// without a matching WSAStartup answers SOCKET_ERROR with WSANOTINITIALISED.
// A version below 1.1 is refused with WSAVERNOTSUPPORTED.
int WSAStartup(uint16_t version);
int WSACleanup();
int WsaStartupCount();

int WSAGetLastError();
void WSASetLastError(int code);
// The WinSock code for an errno value (WSAEINVAL family); 0 for 0.
int WsaCodeFromErrno(int error);
// The name of a WinSock code, "Unknown error" for any code it does not know.
const char* WsaErrorText(int code);

// A TCP socket (IPv4). Sends never raise SIGPIPE.
SOCKET socket_tcp();
int closesocket(SOCKET s);
int connect(SOCKET s, const sockaddr_in& address);
// Answers the byte count, or SOCKET_ERROR with the code in WSAGetLastError.
int recv(SOCKET s, void* buffer, int length);
int sendto(SOCKET s, const void* buffer, int length, const sockaddr_in& address);
int ioctlsocket(SOCKET s, int32_t command, uint32_t* argument);
int setsockopt_int(SOCKET s, int level, int option, int value);
int setsockopt_linger(SOCKET s, bool on, uint16_t seconds);

// One socket in up to three sets, as select takes them: on entry a flag asks
// for the condition, on return it says whether the condition holds. A failed
// non-blocking connect shows as an exception, a completed one as writable; a
// closed or reset connection shows as readable (the receive then tells which).
struct TSelectSets {
  bool read = false;
  bool write = false;
  bool except = false;
};
// The number of sets that hold the socket, 0 on time-out, SOCKET_ERROR on error.
int select(SOCKET s, TSelectSets& sets, uint32_t timeoutMs);

// A dotted IPv4 address in network order; false when the text is not one.
bool inet_addr(const char* text, in_addr& address);
// Resolves a host name to its official name and first IPv4 address; false with
// a WSAHOST_NOT_FOUND family code set when it cannot.
bool gethostbyname(const char* name, std::string& officialName, in_addr& address);

}  // namespace Platform
