/*
 * Carries WinSock-style calls out on POSIX sockets and turns each failed system call into a
 * WinSock code. A failing wrapper stores that code in a per-thread slot and returns SOCKET_ERROR,
 * INVALID_SOCKET or false; the caller then reads the slot with WSAGetLastError. Success leaves the
 * slot as it was, so it means something only straight after a failure. A non-blocking connection
 * is switched with ioctlsocket, started with connect, which answers WSAEWOULDBLOCK, and then
 * watched with select until it turns writable or exceptional.
 */
#include "platform/net/winsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

// Shared by all threads, unlike the last error; it never drops below zero, and the socket calls
// here do not consult it.
std::atomic<int> g_StartupCount{0};
thread_local int t_LastError = 0;

// Must run directly after the failed call, before anything else can change errno. The fixed return
// value lets callers fail in one statement.
int FailWithErrno() {
  t_LastError = WsaCodeFromErrno(errno);
  return SOCKET_ERROR;
}

}  // namespace

// Answers the error code itself instead of storing it for WSAGetLastError. 0x0101 is 1.1 and
// passes, 0x0002 is 2.0 and passes, 0x0001 is 1.0 and is refused.
int WSAStartup(uint16_t version) {
  // Low byte major, high byte minor, as MAKEWORD builds it.
  const int major = version & 0xFF;
  const int minor = version >> 8;
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  ++g_StartupCount;
  return 0;
}

// Lowers the count by compare-and-swap: a plain test and decrement could let two threads both take
// the last start-up. A failed exchange reloads count, so the loop ends once another thread has
// brought it to zero.
int WSACleanup() {
  int count = g_StartupCount.load();
  while (count > 0) {
    if (g_StartupCount.compare_exchange_weak(count, count - 1)) return 0;
  }
  t_LastError = WSANOTINITIALISED;
  return SOCKET_ERROR;
}

int WsaStartupCount() { return g_StartupCount.load(); }

int WSAGetLastError() { return t_LastError; }
void WSASetLastError(int code) { t_LastError = code; }

// Several errno values share one code where WinSock has no separate one: EBADF joins ENOTSOCK, and
// EPIPE, a send on a broken connection, reads as a reset. It only translates and leaves the last
// error alone.
int WsaCodeFromErrno(int error) {
  switch (error) {
    case 0:
      return 0;
    case EINTR:
      return WSAEINTR;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EFAULT:
      return WSAEFAULT;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
    case EWOULDBLOCK:
      return WSAEWOULDBLOCK;
    case EINPROGRESS:
      return WSAEWOULDBLOCK;  // a non-blocking connect under way
    case EALREADY:
      return WSAEALREADY;
    case ENOTSOCK:
    case EBADF:
      return WSAENOTSOCK;
    case EDESTADDRREQ:
      return WSAEDESTADDRREQ;
    case EMSGSIZE:
      return WSAEMSGSIZE;
    case EPROTOTYPE:
      return WSAEPROTOTYPE;
    case ENOPROTOOPT:
      return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
      return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
      return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
      return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
      return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETDOWN:
      return WSAENETDOWN;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ENETRESET:
      return WSAENETRESET;
    case ECONNABORTED:
      return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
      return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
      return WSAENOBUFS;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
      return WSAESHUTDOWN;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case EHOSTDOWN:
      return WSAEHOSTDOWN;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    default:
      return 10107;  // WSASYSCALLFAILURE: no closer WinSock code
  }
}

// The texts are string literals, so the pointer stays valid and must not be freed. Codes without
// an entry, 0 and 10107 among them, get the default text.
const char* WsaErrorText(int code) {
  switch (code) {
    case WSAEINTR:
      return "Interrupted function call";
    case WSAEACCES:
      return "Permission denied";
    case WSAEFAULT:
      return "Bad address";
    case WSAEINVAL:
      return "Invalid argument";
    case WSAEMFILE:
      return "Too many open sockets";
    case WSAEWOULDBLOCK:
      return "Resource temporarily unavailable";
    case WSAEINPROGRESS:
      return "Operation now in progress";
    case WSAEALREADY:
      return "Operation already in progress";
    case WSAENOTSOCK:
      return "Socket operation on non-socket";
    case WSAEDESTADDRREQ:
      return "Destination address required";
    case WSAEMSGSIZE:
      return "Message too long";
    case WSAEPROTOTYPE:
      return "Protocol wrong type for socket";
    case WSAENOPROTOOPT:
      return "Bad protocol option";
    case WSAEPROTONOSUPPORT:
      return "Protocol not supported";
    case WSAESOCKTNOSUPPORT:
      return "Socket type not supported";
    case WSAEOPNOTSUPP:
      return "Operation not supported";
    case WSAEPFNOSUPPORT:
      return "Protocol family not supported";
    case WSAEAFNOSUPPORT:
      return "Address family not supported by protocol family";
    case WSAEADDRINUSE:
      return "Address already in use";
    case WSAEADDRNOTAVAIL:
      return "Cannot assign requested address";
    case WSAENETDOWN:
      return "Network is down";
    case WSAENETUNREACH:
      return "Network is unreachable";
    case WSAENETRESET:
      return "Network dropped connection on reset";
    case WSAECONNABORTED:
      return "Software caused connection abort";
    case WSAECONNRESET:
      return "Connection reset by peer";
    case WSAENOBUFS:
      return "No buffer space available";
    case WSAEISCONN:
      return "Socket is already connected";
    case WSAENOTCONN:
      return "Socket is not connected";
    case WSAESHUTDOWN:
      return "Cannot send after socket shutdown";
    case WSAETIMEDOUT:
      return "Connection timed out";
    case WSAECONNREFUSED:
      return "Connection refused";
    case WSAEHOSTDOWN:
      return "Host is down";
    case WSAEHOSTUNREACH:
      return "No route to host";
    case WSAEPROCLIM:
      return "Too many processes";
    case WSASYSNOTREADY:
      return "Network subsystem is unavailable";
    case WSAVERNOTSUPPORTED:
      return "WINSOCK.DLL version out of range";
    case WSANOTINITIALISED:
      return "Successful WSAStartup not yet performed";
    case WSAEDISCON:
      return "Graceful shutdown in progress";
    case WSAHOST_NOT_FOUND:
      return "Host not found";
    case WSATRY_AGAIN:
      return "Non-authoritative host not found";
    case WSANO_RECOVERY:
      return "This is a non-recoverable error";
    case WSANO_DATA:
      return "Valid name, no data record of requested type";
    default:
      return "Unknown error";
  }
}

// Close-on-exec is set at creation, so a program started from another thread cannot inherit the
// socket in between.
SOCKET socket_tcp() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) {
    FailWithErrno();
    return INVALID_SOCKET;
  }
  return s;
}

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit a
// new file with the same number.
int closesocket(SOCKET s) {
  if (::close(s) != 0) return FailWithErrno();
  return 0;
}

// On a non-blocking socket SOCKET_ERROR with WSAEWOULDBLOCK is the normal answer: the connect is
// under way and select tells how it ends.
int connect(SOCKET s, const sockaddr_in& address) {
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return FailWithErrno();
  }
  return 0;
}

// For a length above zero, 0 means that the peer has closed its sending side, not that nothing has
// arrived; an empty non-blocking socket gives WSAEWOULDBLOCK. A wait broken by a signal is
// restarted and stays hidden from the caller.
int recv(SOCKET s, void* buffer, int length) {
  ssize_t n;
  do {
    n = ::recv(s, buffer, static_cast<size_t>(length), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FailWithErrno();
  return static_cast<int>(n);
}

// May take fewer bytes than asked, for example 1000 of 4000 when the send buffer fills, so the
// caller has to send the rest from the returned count on.
int sendto(SOCKET s, const void* buffer, int length, const sockaddr_in& address) {
  // A connected TCP socket ignores the address; passing it would make Linux
  // answer EISCONN, so the stored peer address only documents the call.
  (void)address;
  ssize_t n;
  do {
    // MSG_NOSIGNAL turns a send on a broken connection into EPIPE; without it the default SIGPIPE
    // would end the process.
    n = ::send(s, buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FailWithErrno();
  return static_cast<int>(n);
}

// For kFIONBIO the argument is input, nonzero meaning non-blocking; for kFIONREAD it is output and
// is written only on success.
int ioctlsocket(SOCKET s, int32_t command, uint32_t* argument) {
  if (argument == nullptr) {
    t_LastError = WSAEFAULT;
    return SOCKET_ERROR;
  }
  if (command == kFIONBIO) {
    // The current flags are read first because F_SETFL replaces the whole set; only O_NONBLOCK may
    // change.
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0) return FailWithErrno();
    const int wanted = *argument != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(s, F_SETFL, wanted) != 0) return FailWithErrno();
    return 0;
  }
  if (command == kFIONREAD) {
    int waiting = 0;
    if (::ioctl(s, FIONREAD, &waiting) != 0) return FailWithErrno();
    *argument = static_cast<uint32_t>(waiting);
    return 0;
  }
  t_LastError = WSAEINVAL;
  return SOCKET_ERROR;
}

int setsockopt_int(SOCKET s, int level, int option, int value) {
  if (::setsockopt(s, level, option, &value, sizeof value) != 0) return FailWithErrno();
  return 0;
}

// On with zero seconds makes the close drop unsent data and reset the connection; on with a longer
// time lets a blocking close wait up to that long for the data to go out.
int setsockopt_linger(SOCKET s, bool on, uint16_t seconds) {
  linger value{};
  value.l_onoff = on ? 1 : 0;
  value.l_linger = seconds;
  if (::setsockopt(s, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0) return FailWithErrno();
  return 0;
}

// Asks poll about the one descriptor, which unlike an fd_set has no upper limit on its number, and
// sorts the returned events into the three sets. A socket can count twice: a reset one asked for
// all three is readable and exceptional, so the answer is 2.
int select(SOCKET s, TSelectSets& sets, uint32_t timeoutMs) {
  pollfd entry{};
  entry.fd = s;
  // Nothing is requested for the except set, as poll reports POLLERR, POLLHUP and POLLNVAL
  // unasked.
  if (sets.read) entry.events |= POLLIN;
  if (sets.write) entry.events |= POLLOUT;
  // The request is kept and the sets cleared before the wait, so that time-out, interruption and
  // error all return with no flag set.
  const TSelectSets asked = sets;
  sets = TSelectSets{};
  // A time-out above 0x7FFFFFFF turns negative in the cast, and poll then waits without limit;
  // 0xFFFFFFFF becomes -1.
  int n = ::poll(&entry, 1, static_cast<int>(timeoutMs));
  if (n < 0) {
    // An interrupted wait is an empty one: the caller polls again.
    if (errno == EINTR) return 0;
    return FailWithErrno();
  }
  if (n == 0) return 0;
  if (entry.revents & POLLNVAL) {
    t_LastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  bool failed = (entry.revents & POLLERR) != 0;
  // A hang-up with data still to read is no failure: the caller should receive that data first.
  if (!failed && (entry.revents & POLLHUP) && asked.write && !(entry.revents & POLLIN)) {
    failed = true;  // hung up before the connect completed
  }
  int count = 0;
  if (asked.read && (entry.revents & (POLLIN | POLLHUP | POLLERR))) {
    sets.read = true;
    ++count;
  }
  // A refused connect can report POLLOUT together with POLLERR; without the failed test it would
  // pass for a completed one.
  if (asked.write && (entry.revents & POLLOUT) && !failed) {
    sets.write = true;
    ++count;
  }
  if (asked.except && failed) {
    sets.except = true;
    ++count;
  }
  return count;
}

// Takes four decimal parts only, so "127.1" is refused. The last error is not set on failure.
bool inet_addr(const char* text, in_addr& address) {
  if (text == nullptr) return false;
  return ::inet_pton(AF_INET, text, &address) == 1;
}

// Blocks while the resolver works. Both outputs are written only on success.
bool gethostbyname(const char* name, std::string& officialName, in_addr& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type getaddrinfo would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* result = nullptr;
  const int rc = ::getaddrinfo(name, nullptr, &hints, &result);
  if (rc != 0 || result == nullptr) {
    // getaddrinfo answers its own codes rather than errno, so FailWithErrno cannot serve here.
    switch (rc) {
      case EAI_AGAIN:
        t_LastError = WSATRY_AGAIN;
        break;
      case EAI_FAIL:
        t_LastError = WSANO_RECOVERY;
        break;
#ifdef EAI_NODATA
      case EAI_NODATA:
        t_LastError = WSANO_DATA;
        break;
#endif
      default:
        t_LastError = WSAHOST_NOT_FOUND;
        break;
    }
    if (result != nullptr) ::freeaddrinfo(result);
    return false;
  }
  // Both values are copied out before the list that holds them is freed.
  officialName = result->ai_canonname != nullptr ? result->ai_canonname : name;
  address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
  ::freeaddrinfo(result);
  return true;
}

}  // namespace Platform
