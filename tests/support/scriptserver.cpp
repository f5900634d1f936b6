/*
 * Plays the server's side of the client's protocol over one listening socket and at most one
 * connection at a time. Send and Read move plain bytes, the frame methods build on them, the block
 * methods build on frames, and the Serve methods chain hello, request and answer into whole
 * exchanges. Accept must come first, since all of them work on m_Connection. Block traffic also
 * uses m_Key, which SetKey or a successful ExchangeKey has to set before the client's key applies.
 * A failed step returns false and leaves the connection open until Cut, the next Accept or the
 * destructor.
 */
#include "support/scriptserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "client/foundation/net/encrypt.h"

namespace TestSupport {

namespace {

// Steady time, so a change of the system clock can neither stretch nor cut a deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

const uint8_t ScriptServer::kDefaultLoginTable[9] = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB9, 0x2D, 0xF0, 0x41};

// A constructor cannot return false, so each failure just returns with m_Listener still -1, which
// Listening() reports. The member is set only once bind, listen and getsockname have all worked.
ScriptServer::ScriptServer(uint16_t port, int receiveBuffer, const std::string& host)
    : m_ReceiveBuffer(receiveBuffer), m_Host(host) {
  std::memcpy(m_LoginTable, kDefaultLoginTable, 9);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (m_ReceiveBuffer > 0) {
    // Set on the listener so the accepted socket starts with it (the window
    // is agreed during the handshake).
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &m_ReceiveBuffer, sizeof m_ReceiveBuffer);
  }
  // getsockname writes the bound address back over the requested one: with port 0 this is how the
  // port the system picked reaches m_Port.
  socklen_t length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    return;
  }
  m_Listener = s;
  m_Port = ntohs(address.sin_port);
}

ScriptServer::~ScriptServer() {
  Cut();
  if (m_Listener >= 0) ::close(m_Listener);
}

std::string ScriptServer::Address() const { return m_Host + ":" + std::to_string(m_Port); }

namespace {

// The client keeps the system's send buffer, which grows to megabytes: a
// small receive buffer here alone would no longer stall its sends. A client
// in this process (the tests' own) gets a send buffer as small as well.
void LimitClientSendBuffer(int connection, uint16_t port, int size) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return;
  // Looks through this process's own descriptors for the other end of the connection: a socket
  // whose local port is the peer's port and whose remote port is the listener's. A client in
  // another process is not found, and nothing changes.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in local{};
    length = sizeof local;
    if (fd == connection || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
    if (local.sin_family != AF_INET || local.sin_port != peer.sin_port) continue;
    sockaddr_in remote{};
    length = sizeof remote;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length) == 0 && ntohs(remote.sin_port) == port)
      ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  }
}

}  // namespace

// The old connection is dropped before the wait, so after a timeout there is none at all. A client
// that connected earlier waits in the listen queue and is taken at once.
bool ScriptServer::Accept(int timeoutMs) {
  Cut();
  if (m_Listener < 0) return false;
  pollfd entry{m_Listener, POLLIN, 0};
  if (::poll(&entry, 1, timeoutMs) <= 0) return false;
  m_Connection = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (m_Connection < 0) return false;
  if (m_ReceiveBuffer > 0) LimitClientSendBuffer(m_Connection, m_Port, m_ReceiveBuffer);
  return true;
}

// Setting -1 lets Cut run again from Accept and the destructor without closing a descriptor number
// that may since belong to something else. The key is kept.
void ScriptServer::Cut() {
  if (m_Connection >= 0) ::close(m_Connection);
  m_Connection = -1;
}

// Callers pass the time left until a deadline, which can be below zero; poll would take that as
// waiting forever, so it is raised to 0. Without a connection poll ignores the -1 and only waits
// out the time.
bool ScriptServer::WaitReadable(int timeoutMs) {
  pollfd entry{m_Connection, POLLIN, 0};
  return ::poll(&entry, 1, std::max(timeoutMs, 0)) > 0;
}

bool ScriptServer::WaitClosedByClient(int timeoutMs) {
  if (m_Connection < 0) return false;
  const int64_t until = NowMs() + timeoutMs;
  uint8_t buffer[4096];
  for (;;) {
    if (!WaitReadable(static_cast<int>(until - NowMs()))) return false;
    const ssize_t n = ::recv(m_Connection, buffer, sizeof buffer, 0);
    // 0 is an orderly close; an error such as a reset also means the client is gone. Only an
    // interrupted or empty read goes round again.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return true;
  }
}

bool ScriptServer::Send(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the program.
    const ssize_t n = ::send(m_Connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ScriptServer::Read(size_t n, Bytes& out, int timeoutMs) {
  out.assign(n, 0);
  // One deadline covers all n bytes, so a client that trickles them cannot renew the wait. For n =
  // 0 the loop is skipped and the result is true.
  const int64_t until = NowMs() + timeoutMs;
  size_t done = 0;
  while (done < n) {
    if (!WaitReadable(static_cast<int>(until - NowMs()))) return false;
    const ssize_t got = ::recv(m_Connection, out.data() + done, n - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool ScriptServer::Silent(int timeoutMs) { return !WaitReadable(timeoutMs); }

void ScriptServer::SetKey(const uint8_t key[9]) { std::memcpy(m_Key, key, 9); }

// The type byte decides the rest of the header: 6 bytes for type 16 (chunk length and length
// word), 2 for type 17 (chunk length alone). Each of the three reads gets the full timeoutMs, so a
// frame can take up to three times that.
bool ScriptServer::ReadFrame(Frame& frame, int timeoutMs) {
  Bytes bytes;
  if (!Read(1, bytes, timeoutMs)) return false;
  // ReadBlock reuses one Frame, so without this reset a type 17 frame would still show the length
  // word of the type 16 before it.
  frame = Frame{};
  frame.type = bytes[0];
  if (frame.type != 16 && frame.type != 17) return false;
  if (!Read(frame.type == 16 ? 6 : 2, bytes, timeoutMs)) return false;
  frame.chunkLength = Game::GetLE16(bytes.data());
  if (frame.type == 16) {
    frame.lengthWord = Game::GetLE32(bytes.data() + 2);
  }
  return Read(frame.chunkLength, frame.chunk, timeoutMs);
}

bool ScriptServer::ReadBlock(Bytes& block, std::vector<Frame>* frames, int timeoutMs) {
  block.clear();
  Frame frame;
  if (!ReadFrame(frame, timeoutMs) || frame.type != 16) return false;
  // The low 20 bits hold the whole block's length; SendContainer puts the tag in the 12 bits
  // above. Tag 1 with 5000 bytes gives 0x101388, and the mask leaves 0x1388 = 5000.
  const uint32_t total = frame.lengthWord & 0xFFFFF;
  if (frame.chunkLength == 0 || frame.chunkLength > 4096 || frame.chunkLength > total) return false;
  block = frame.chunk;
  if (frames != nullptr) frames->push_back(frame);
  while (block.size() < total) {
    if (!ReadFrame(frame, timeoutMs) || frame.type != 17) return false;
    // An empty chunk is refused because it would bring the loop no nearer to total; one that runs
    // past total is refused so that the block ends exactly there.
    if (frame.chunkLength == 0 || frame.chunkLength > 4096 || block.size() + frame.chunkLength > total) {
      return false;
    }
    block.insert(block.end(), frame.chunk.begin(), frame.chunk.end());
    if (frames != nullptr) frames->push_back(frame);
  }
  // Done once on the assembled block, since the key covers the block's first 9 bytes and not those
  // of each frame. The copies in frames stay as they came.
  Combine(block, m_Key);
  return true;
}

bool ScriptServer::SendBlock(const Bytes& data, uint16_t tag) { return SendContainer(Encode(data), tag); }

// The container is taken by value, so combining it with the key leaves the caller's bytes
// unchanged.
bool ScriptServer::SendContainer(Bytes container, uint16_t tag) {
  if (container.size() > kMaxContainer) return false;
  Combine(container, m_Key);
  const uint32_t total = static_cast<uint32_t>(container.size());
  Bytes frames;
  // 5000 bytes go out as a type 16 frame with 4096 and a type 17 frame with 904. Only the first
  // names the total and the tag.
  for (uint32_t at = 0; at < total; at += 4096) {
    const uint32_t n = std::min<uint32_t>(4096, total - at);
    const Bytes chunk(container.begin() + at, container.begin() + at + n);
    const Bytes frame = at == 0 ? Frame16(static_cast<uint16_t>(n), (static_cast<uint32_t>(tag) << 20) | total, chunk)
                                : Frame17(static_cast<uint16_t>(n), chunk);
    frames.insert(frames.end(), frame.begin(), frame.end());
  }
  return Send(frames);
}

Bytes ScriptServer::Frame16(uint16_t chunkLength, uint32_t lengthWord, const Bytes& chunk) {
  Bytes frame{16};
  PutU16(frame, chunkLength);
  PutU32(frame, lengthWord);
  frame.insert(frame.end(), chunk.begin(), chunk.end());
  return frame;
}

Bytes ScriptServer::Frame17(uint16_t chunkLength, const Bytes& chunk) {
  Bytes frame{17};
  PutU16(frame, chunkLength);
  frame.insert(frame.end(), chunk.begin(), chunk.end());
  return frame;
}

Bytes ScriptServer::Encode(const Bytes& data) {
  Game::TEncrypt encrypt;
  std::unique_ptr<uint8_t[]> container;
  // Goes in as the plain length and is read back as the container's length.
  uint32_t capacity = static_cast<uint32_t>(data.size());
  if (!encrypt.Encode(data.data(), capacity, container, capacity)) return {};
  return Bytes(container.get(), container.get() + capacity);
}

const Bytes& ScriptServer::Bomb(uint32_t expanded) {
  static std::mutex lock;
  static std::map<uint32_t, Bytes> made;
  std::lock_guard<std::mutex> hold(lock);
  // The reference stays good after the lock is released: a std::map does not move its elements
  // when others are added, and a stored container is not changed again. The lock is held while
  // encoding, so a second caller waits instead of encoding too.
  Bytes& bomb = made[expanded];
  if (bomb.empty()) bomb = Encode(Bytes(expanded, 0));
  return bomb;
}

Bytes ScriptServer::Decode(const Bytes& container) {
  Game::TDecode decode;
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  if (!decode.Decode(container.data(), static_cast<uint32_t>(container.size()), data, length)) return {};
  return Bytes(data.get(), data.get() + length);
}

// XOR is its own inverse, so the same call applies and removes the key. A block under 9 bytes is
// left as it is, in both directions.
void ScriptServer::Combine(Bytes& block, const uint8_t key[9]) {
  if (block.size() < 9) return;
  for (int i = 0; i < 9; ++i) block[i] ^= key[i];
}

void ScriptServer::SetLoginTable(const uint8_t table[9]) { std::memcpy(m_LoginTable, table, 9); }

bool ScriptServer::ReadHello(Bytes& hello, int timeoutMs) {
  if (!Read(10, hello, timeoutMs)) return false;
  static const uint8_t kStart[9] = {1, 'S', 'V', 'R', 'O', 'V', 'N', 0, 169};
  // Only the first 9 bytes are compared. The tenth, hello[9], is left to the caller: 0 asks for a
  // login or registration, 1 for information.
  return std::memcmp(hello.data(), kStart, 9) == 0;
}

bool ScriptServer::ExpectType(uint8_t type, int timeoutMs) {
  Bytes got;
  return Read(1, got, timeoutMs) && got[0] == type;
}

bool ScriptServer::ExchangeKey(uint8_t keyFrame, const uint8_t part[9], Bytes& record, int timeoutMs) {
  record.clear();
  Bytes frame{keyFrame};
  frame.insert(frame.end(), part, part + 9);
  if (!Send(frame)) return false;
  if (!ExpectType(keyFrame == 7 ? 9 : 10, timeoutMs)) return false;
  Bytes length;
  if (!Read(2, length, timeoutMs)) return false;
  Bytes container;
  if (!Read(Game::GetLE16(length.data()), container, timeoutMs)) return false;
  // This key, the server's part XOR the login table, opens only the record. m_Key is replaced at
  // the very end, so a failed exchange leaves the earlier block key in place.
  uint8_t key[9];
  for (int i = 0; i < 9; ++i) key[i] = static_cast<uint8_t>(part[i] ^ m_LoginTable[i]);
  Combine(container, key);
  record = Decode(container);
  // The size is checked before the copy: both accepted lengths reach past byte 35, the last one
  // the key is taken from.
  if (record.size() != (keyFrame == 7 ? 133u : 64u)) return false;
  std::memcpy(m_Key, record.data() + 27, 9);
  return true;
}

// Kind 2 expects request 5 and sends key frame 7; any other kind expects 6 and sends 8. The
// answer's length is not checked, so a test can send a wrong one.
bool ScriptServer::ServeLogin(uint8_t kind, uint8_t answerFrame, const Bytes& answer, Bytes* record) {
  Bytes hello;
  if (!ReadHello(hello) || hello[9] != 0) return false;
  if (!Send(Bytes{2}) || !ExpectType(kind == 2 ? 5 : 6)) return false;
  static const uint8_t kPart[9] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18, 0x29};
  Bytes got;
  if (!ExchangeKey(kind == 2 ? 7 : 8, kPart, got)) return false;
  if (record != nullptr) *record = got;
  Bytes frame{answerFrame};
  frame.insert(frame.end(), answer.begin(), answer.end());
  return Send(frame) && ExpectType(13);
}

bool ScriptServer::ServeInfo(const Bytes& info) {
  Bytes hello;
  if (!ReadHello(hello) || hello[9] != 1) return false;
  if (!Send(Bytes{2}) || !ExpectType(3)) return false;
  Bytes frame{4};
  frame.insert(frame.end(), info.begin(), info.end());
  // One type byte plus the 294-byte block: a longer info is cut, a shorter one filled with zeros.
  frame.resize(1 + 294, 0);
  return Send(frame);
}

// Ends before the key exchange, so no record is read and m_Key does not change.
bool ScriptServer::ServeRefusal(uint8_t kind, uint8_t code) {
  Bytes hello;
  if (!ReadHello(hello) || hello[9] != 0) return false;
  if (!Send(Bytes{2}) || !ExpectType(kind == 2 ? 5 : 6)) return false;
  return Send(Bytes{14, code});
}

// The order and widths are the wire format. They add up to 294: 7 bytes of versions and
// generation, 253 of texts, 13 from type to planets, 5 from maxPlayers to overdraft, and 16 for
// the date.
Bytes ScriptServer::InfoBlock(const Info& info) {
  Game::TByteWriter out(294);
  out.U8(info.netVersion).U16(info.mainVersion).U32(info.generation);
  out.Text(info.copyright.c_str(), 21).Text(info.gameName.c_str(), 81).Text(info.gameMemo.c_str(), 151);
  out.U8(info.type).U32(info.sizeUniverse).F32(info.hourInLY).U32(info.planets);
  out.U8(info.maxPlayers).U8(info.regPlayers).U8(info.online).I16(info.overdraft);
  out.Text(info.modelDate.c_str(), 16);
  return out.Vector();
}

// Eight bytes: 1 for the player, 4 for the time, 2 for the budget and a closing zero.
Bytes ScriptServer::LoginAnswer(uint8_t player, uint32_t modelTime, int16_t budget) {
  Game::TByteWriter out(8);
  out.U8(player).U32(modelTime).I16(budget).U8(0);
  return out.Vector();
}

}  // namespace TestSupport
