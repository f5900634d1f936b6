#include "client/foundation/net/netclient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/foundation/text/labels.h"
#include "support/capturedreports.h"
#include "support/scriptserver.h"
#include "support/tempdir.h"
#include "support/wait.h"

extern char** environ;

namespace Game {
namespace {

using TestSupport::Bytes;
using TestSupport::ScriptServer;
using TestSupport::WaitUntil;

// The login answer: resume at the client's own model time, so that the
// received-message cache stays as the test made it.
Bytes ResumeAnswer() {
  Bytes answer(8, 0);
  PutLE32(answer.data() + 1, Server().ServerParams.ModelTime);
  return answer;
}

Bytes SeededPattern(size_t n, uint8_t seed) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return bytes;
}

// The head block of a stream, read byte by byte: the read offset returns to 0
// when the block has been consumed.
Bytes TakeBlock(TNetIStream& stream) {
  Bytes bytes;
  uint8_t byte;
  while (!stream.IsEmpty() && stream.Read(&byte, 1)) {
    bytes.push_back(byte);
    if (stream.Offset() == 0) break;
  }
  return bytes;
}

// A loopback port nothing listens on.
uint16_t FreePort() {
  ScriptServer probe;
  return probe.Port();
}

class NetClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataTimeout = 5;
    SvrTimeout = 3;
    // The login's resume keeps the received cache of the game folder: this one.
    GamePath = m_Dir.Path().c_str();
    ASSERT_TRUE(m_Stream.Init(m_Dir.File("CACHE.IN").c_str()));
    ASSERT_TRUE(m_Queue.Init(m_Dir.File("CACHE.OUT").c_str()));
    ASSERT_TRUE(m_Server.Listening());
    std::strcpy(m_Record.LognName, "PILOT7");
  }
  void TearDown() override {
    StopClient();
    GamePath = "";
  }

  void StopClient() {
    if (m_pClient == nullptr) return;
    m_pClient->Stop(-1);
    delete m_pClient;
    m_pClient = nullptr;
  }

  // A client with a login request posted.
  void StartClient(const std::string& server, uint8_t mode = TNetClient::cmDirect, const std::string& proxy = "",
                   const std::string& user = "", const std::string& password = "") {
    m_pClient = TNetClient::Create(server.c_str(), proxy.c_str(), user.c_str(), password.c_str(), mode, &m_Stream,
                                   &m_Queue, m_Counters);
    ASSERT_NE(m_pClient, nullptr);
    ASSERT_TRUE(m_pClient->Start());
    m_pClient->SetPriority(-1);
    Post(TCursor::rkLogin);
  }

  void Post(uint8_t kind) {
    m_Cursor = TCursor{};
    m_Cursor.Kind = kind;
    m_Cursor.State = TCursor::rsNew;
    m_Cursor.Record = &m_Record;
    m_pClient->PostRequest(&m_Cursor);
  }

  // Accepts the connection and logs the client in: the data phase follows.
  static void Login(ScriptServer& server, TCursor& cursor) {
    ASSERT_TRUE(server.ServeLogin(TCursor::rkLogin, 12, ResumeAnswer()));
    ASSERT_TRUE(WaitUntil([&] { return cursor.State == TCursor::rsDone; }));
  }
  void Connect() {
    ASSERT_TRUE(m_Server.Accept());
    Login(m_Server, m_Cursor);
  }

  void Queue(const Bytes& bytes) {
    TCriticalSection::TLock lock(Program().SendListLock);
    m_Queue.AddBlock(Bytes(bytes));
  }

  bool WaitFinished(uint8_t result) {
    const bool finished = WaitUntil([&] { return m_Cursor.State == TCursor::rsFinished; });
    TCriticalSection::TLock lock(Program().ClientLock);
    EXPECT_EQ(m_Cursor.Result, result);
    return finished && m_Cursor.Result == result;
  }

  // The next block of the received stream, whole.
  Bytes NextReceived(int timeoutMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_Stream.IsEmpty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TakeBlock(m_Stream);
  }

  uint32_t Counter(int index) {
    TCriticalSection::TLock lock(Program().ClientLock);
    return m_Counters[index];
  }

  // One command to the server and one message back, each arriving whole.
  void ExchangeBlocks(size_t commandSize, size_t messageSize, uint16_t tag) {
    const Bytes command = SeededPattern(commandSize, 1);
    Queue(command);
    Bytes block;
    ASSERT_TRUE(m_Server.ReadBlock(block));
    EXPECT_EQ(block, command);
    const Bytes message = SeededPattern(messageSize, 2);
    ASSERT_TRUE(m_Server.SendBlock(message, tag));
    EXPECT_EQ(NextReceived(), message);
  }

  TestSupport::TempDir m_Dir;
  uint32_t m_Counters[15] = {};
  TNetIStream m_Stream;
  TNetSendBlocks m_Queue{&m_Counters[10], &m_Counters[11], &m_Counters[12]};
  ScriptServer m_Server;
  TNetClient* m_pClient = nullptr;
  TCursor m_Cursor;
  RaceRecord m_Record;
};

TEST_F(NetClientTest, BlocksTravelBothWaysAndAreCounted) {
  StartClient(m_Server.Address());
  Connect();
  // The login's own frames are counted before.
  const uint32_t socketSent = Counter(tcSocketSent);
  const uint32_t socketReceived = Counter(tcSocketReceived);

  const Bytes command = SeededPattern(40, 3);
  Queue(command);
  Bytes block;
  ASSERT_TRUE(m_Server.ReadBlock(block));
  EXPECT_EQ(block, command);

  const Bytes message = SeededPattern(3000, 9);
  ASSERT_TRUE(m_Server.SendBlock(message, 0x5A3));
  EXPECT_EQ(NextReceived(), message);
  EXPECT_EQ(m_Stream.Tag(), 0x5A3);

  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksSent] == 1; }));
  EXPECT_EQ(Counter(tcBlocksTaken), 1u);
  EXPECT_EQ(Counter(tcBytesTaken), 40u);
  EXPECT_EQ(Counter(tcBlocksReceived), 1u);
  EXPECT_EQ(Counter(tcBlocksDecoded), 1u);
  EXPECT_EQ(Counter(tcBytesDecoded), 3000u);
  EXPECT_EQ(Counter(tcLargestDecoded), 3000u);
  const uint32_t container = static_cast<uint32_t>(ScriptServer::Encode(message).size());
  EXPECT_EQ(Counter(tcBytesReceivedRaw), container);
  // On the socket: the frame and its estimated overhead each way, plus the
  // frame-type byte counted on arrival.
  EXPECT_EQ(Counter(tcSocketSent) - socketSent, 47u + 66u);
  EXPECT_EQ(Counter(tcSocketReceived) - socketReceived, 1u + 6u + container + TSocket::Overhead(container));
  {
    TCriticalSection::TLock lock(Program().SendQueueLock);
    EXPECT_EQ(m_Queue.Pending(), nullptr);
  }
}

// The size of a socket buffer of the system, or -1.
int BufferSize(int fd, int option) {
  int size = -1;
  socklen_t length = sizeof size;
  return ::getsockopt(fd, SOL_SOCKET, option, &size, &length) == 0 ? size : -1;
}

// The descriptor of this process's socket connected to that loopback port, or -1.
int SocketConnectedTo(uint16_t port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
        ntohs(peer.sin_port) == port)
      return fd;
  }
  return -1;
}

// The kernel's buffers bound TCP's window: a link with a long round trip
// needs them at the system's size, whatever the client reads at a time.
TEST_F(NetClientTest, SocketBuffersKeepTheSystemsSize) {
  StartClient(m_Server.Address());
  Connect();
  const int fresh = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fresh, 0);
  const int client = SocketConnectedTo(m_Server.Port());
  ASSERT_GE(client, 0);
  for (int option : {SO_RCVBUF, SO_SNDBUF}) {
    EXPECT_GT(BufferSize(fresh, option), 2 * static_cast<int>(TNetClient::kSendBufferSize)) << option;
    EXPECT_GE(BufferSize(client, option), BufferSize(fresh, option)) << option;
  }
  ::close(fresh);
  ExchangeBlocks(40, 20000, 1);
}

TEST_F(NetClientTest, TenThousandByteBlockLeavesInThreeChunks) {
  StartClient(m_Server.Address());
  Connect();
  const Bytes command = SeededPattern(10000, 1);
  Queue(command);
  std::vector<ScriptServer::Frame> frames;
  Bytes block;
  ASSERT_TRUE(m_Server.ReadBlock(block, &frames));
  EXPECT_EQ(block, command);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].type, 16);
  EXPECT_EQ(frames[0].chunkLength, 4096);
  EXPECT_EQ(frames[0].lengthWord, 10000u);
  EXPECT_EQ(frames[1].type, 17);
  EXPECT_EQ(frames[1].chunkLength, 4096);
  EXPECT_EQ(frames[2].type, 17);
  EXPECT_EQ(frames[2].chunkLength, 1808);
  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksSent] == 1; }));
  EXPECT_EQ(Counter(tcBlocksTaken), 1u);
}

TEST_F(NetClientTest, BlockKeyCombinesTheFirstNineBytesOfBlocksOfNineOrMore) {
  StartClient(m_Server.Address());
  Connect();
  for (size_t size : {5u, 8u, 9u, 20u}) {
    const Bytes command = SeededPattern(size, static_cast<uint8_t>(size));
    Queue(command);
    std::vector<ScriptServer::Frame> frames;
    Bytes block;
    ASSERT_TRUE(m_Server.ReadBlock(block, &frames));
    const Bytes& wire = frames[0].chunk;
    ASSERT_EQ(wire.size(), size);
    for (size_t i = 0; i < size; ++i) {
      const uint8_t expected = (size >= 9 && i < 9) ? command[i] ^ m_Server.Key()[i] : command[i];
      EXPECT_EQ(wire[i], expected) << "size " << size << " byte " << i;
    }
  }
}

TEST_F(NetClientTest, ConfirmedBlocksCountDownTheRestoredOnes) {
  m_Queue.RestoredBlockCount = 2;
  m_Queue.RestoredBlocksSent = false;
  StartClient(m_Server.Address());
  Connect();
  Bytes block;
  Queue(SeededPattern(30, 1));
  ASSERT_TRUE(m_Server.ReadBlock(block));
  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksSent] == 1; }));
  EXPECT_EQ(m_Queue.RestoredBlockCount, 1u);
  EXPECT_FALSE(m_Queue.RestoredBlocksSent);
  Queue(SeededPattern(30, 2));
  Queue(SeededPattern(30, 3));
  ASSERT_TRUE(m_Server.ReadBlock(block));
  ASSERT_TRUE(m_Server.ReadBlock(block));
  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksSent] == 3; }));
  EXPECT_EQ(m_Queue.RestoredBlockCount, 0u);
  EXPECT_TRUE(m_Queue.RestoredBlocksSent);
}

// The server's receive window is kept small, so that a large block stays in
// flight while the test looks at the client.
class StalledServerTest : public NetClientTest {
 protected:
  StalledServerTest() : m_Small(0, 4096) {}
  void SetUp() override {
    NetClientTest::SetUp();
    ASSERT_TRUE(m_Small.Listening());
  }
  void ConnectSmall() {
    ASSERT_TRUE(m_Small.Accept());
    Login(m_Small, m_Cursor);
  }
  ScriptServer m_Small;
};

TEST_F(StalledServerTest, BlockIsConfirmedOnlyAfterItsLastChunkAndACutLosesIt) {
  StartClient(m_Small.Address());
  ConnectSmall();
  const Bytes big = SeededPattern(300000, 5);
  const Bytes small = SeededPattern(12, 6);
  Queue(big);
  Queue(small);

  ScriptServer::Frame frame;
  ASSERT_TRUE(m_Small.ReadFrame(frame));
  EXPECT_EQ(frame.type, 16);
  EXPECT_EQ(frame.lengthWord, 300000u);
  ASSERT_TRUE(m_Small.ReadFrame(frame));
  EXPECT_EQ(frame.type, 17);
  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksTaken] == 1; }));
  EXPECT_EQ(Counter(tcBlocksSent), 0u);
  {
    TCriticalSection::TLock lock(Program().SendQueueLock);
    EXPECT_NE(m_Queue.Pending(), nullptr);
  }

  // Cut in the middle of the block: the request ends with 16 and the block
  // goes back in front of the queue.
  m_Small.Cut();
  ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
  {
    TCriticalSection::TLock lock(Program().SendQueueLock);
    EXPECT_EQ(m_Queue.Pending(), nullptr);
  }

  // The next connection sends both commands whole, in order.
  Post(TCursor::rkLogin);
  ConnectSmall();
  Bytes block;
  ASSERT_TRUE(m_Small.ReadBlock(block));
  EXPECT_EQ(block, big);
  ASSERT_TRUE(m_Small.ReadBlock(block));
  EXPECT_EQ(block, small);
  ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksSent] == 2; }));
}

TEST_F(StalledServerTest, BadServerFramesEndTheConnectionAndKeepTheCommand) {
  const Bytes chunk(10, 0xAB);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"total length 0", ScriptServer::Frame16(10, 0, chunk)},
      {"chunk length 0", ScriptServer::Frame16(0, 10, {})},
      {"chunk above 4096", ScriptServer::Frame16(4097, 5000, Bytes(4097, 1))},
      {"chunk longer than the total", ScriptServer::Frame16(10, 9, chunk)},
      {"type 17 without a block", ScriptServer::Frame17(10, chunk)},
      {"type 16 inside a block",
       [&] {
         Bytes b = ScriptServer::Frame16(10, 30, chunk);
         const Bytes again = ScriptServer::Frame16(10, 30, chunk);
         b.insert(b.end(), again.begin(), again.end());
         return b;
       }()},
      {"type 17 past the total",
       [&] {
         Bytes b = ScriptServer::Frame16(10, 15, chunk);
         const Bytes more = ScriptServer::Frame17(10, chunk);
         b.insert(b.end(), more.begin(), more.end());
         return b;
       }()},
      {"frame 15", Bytes{15}},
      {"frame 14 in the data phase", Bytes{14, 5}},
      {"unknown type", Bytes{99}},
  };
  const Bytes big = SeededPattern(200000, 2);
  Queue(big);
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (first) StartClient(m_Small.Address());
    else Post(TCursor::rkLogin);
    first = false;
    ConnectSmall();
    // The command is on its way (the small window holds it up) when the bad
    // frame comes.
    ScriptServer::Frame frame;
    ASSERT_TRUE(m_Small.ReadFrame(frame));
    ASSERT_EQ(frame.type, 16);
    ASSERT_EQ(frame.lengthWord, 200000u);
    ASSERT_TRUE(m_Small.Send(c.bytes));
    ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
    EXPECT_TRUE(m_Stream.IsEmpty());
  }
  // Still the one command, whole.
  Post(TCursor::rkLogin);
  ConnectSmall();
  Bytes block;
  ASSERT_TRUE(m_Small.ReadBlock(block));
  EXPECT_EQ(block, big);
  EXPECT_TRUE(m_Small.Silent(200));
}

TEST_F(NetClientTest, ServerBlockCutHalfwayIsDroppedAndTheNextOneArrivesWhole) {
  StartClient(m_Server.Address());
  Connect();
  Bytes container = ScriptServer::Encode(SeededPattern(20000, 4));
  ScriptServer::Combine(container, m_Server.Key());
  const Bytes first(container.begin(), container.begin() + 4096);
  ASSERT_TRUE(m_Server.Send(ScriptServer::Frame16(4096, static_cast<uint32_t>(container.size()), first)));
  ASSERT_TRUE(m_Server.Send(Bytes{17, 0x00, 0x10, 1, 2, 3}));  // a chunk that breaks off
  m_Server.Cut();
  ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
  EXPECT_TRUE(m_Stream.IsEmpty());
  EXPECT_EQ(Counter(tcBlocksReceived), 0u);

  Post(TCursor::rkLogin);
  Connect();
  const Bytes message = SeededPattern(9000, 8);
  ASSERT_TRUE(m_Server.SendBlock(message, 7));
  EXPECT_EQ(NextReceived(), message);
}

TEST_F(NetClientTest, BlockThatFailsToDecodeIsDroppedQuietly) {
  StartClient(m_Server.Address());
  Connect();
  Bytes broken = ScriptServer::Encode(SeededPattern(500, 1));
  broken[broken.size() - 5] ^= 0xFF;  // the sum no longer matches
  ASSERT_TRUE(m_Server.SendContainer(broken, 1));
  const Bytes good = SeededPattern(700, 2);
  ASSERT_TRUE(m_Server.SendBlock(good, 2));
  EXPECT_EQ(NextReceived(), good);
  EXPECT_EQ(Counter(tcBlocksReceived), 2u);
  EXPECT_EQ(Counter(tcBlocksDecoded), 1u);
  EXPECT_EQ(m_Cursor.State, TCursor::rsDone);
}

// A server that sends more than the game keeps unread has the link ended,
// with the reason in the player's language; what came before stays queued.
TEST_F(NetClientTest, ABlockPastTheReceivedQueuesBoundEndsTheLinkWithTheReason) {
  TestSupport::CapturedReports reports{Game::Program()};
  lblCommonF[18] = "Too much unread";
  m_Stream.SetLimits(5000, TNetIStream::kJournalLimit);
  StartClient(m_Server.Address());
  Connect();
  const Bytes first = SeededPattern(3000, 1);
  ASSERT_TRUE(m_Server.SendBlock(first, 1));
  ASSERT_TRUE(WaitUntil([&] { return m_Stream.QueuedBytes() == first.size(); }));
  ASSERT_TRUE(m_Server.SendBlock(SeededPattern(2001, 2), 2));
  ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
  EXPECT_EQ(m_pClient->LastError(), TString("Too much unread"));
  EXPECT_TRUE(WaitUntil([&] { return reports.Has("Too much unread"); }));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Too much unread"});
  EXPECT_TRUE(m_Server.WaitClosedByClient());
  EXPECT_EQ(m_Stream.QueuedBytes(), first.size());
  EXPECT_EQ(TakeBlock(m_Stream), first);
  lblCommonF[18] = "";
}

// A large block expands on the network thread without the lock the user
// interface takes in every pass, and is queued without holding it: with the
// received queue busy elsewhere, the client's lock stays free.
TEST_F(NetClientTest, AReceivedBlockIsExpandedAndQueuedWithoutTheClientsLock) {
  StartClient(m_Server.Address());
  Connect();
  const Bytes message = SeededPattern(4000, 3);
  {
    TCriticalSection::TLock busy(Program().StreamLock);
    ASSERT_TRUE(m_Server.SendBlock(message, 1));
    // The block has arrived whole (counted under the client's lock).
    bool arrived = false;
    bool free = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!arrived && std::chrono::steady_clock::now() < until) {
      if (Program().ClientLock.TryEnter()) {
        arrived = m_Counters[tcBlocksReceived] == 1;
        Program().ClientLock.Leave();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(arrived);
    // The network thread now waits for the queue: the client's lock must be
    // there for the taking all the while.
    for (int i = 0; i < 50 && free; ++i) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      bool taken = false;
      while (!taken && std::chrono::steady_clock::now() < deadline) {
        taken = Program().ClientLock.TryEnter();
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (taken) Program().ClientLock.Leave();
      free = taken;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(free);
  }
  EXPECT_EQ(NextReceived(), message);
}

TEST_F(NetClientTest, HostNameWithPortReachesThatPort) {
  Port = 1;  // the configured port must not be used
  StartClient("localhost:" + std::to_string(m_Server.Port()));
  Connect();
  EXPECT_EQ(m_pClient->ServerAddress(), TString("localhost"));
  Port = 26777;
}

// A port past 16 bits is refused, not cut to its low 16 bits: the listening
// server's port plus 65536 must not reach it.
TEST_F(NetClientTest, APortPastSixteenBitsIsRefusedNotWrapped) {
  StartClient("127.0.0.1:" + std::to_string(m_Server.Port() + 65536));
  ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
  EXPECT_EQ(std::string(m_pClient->LastError().c_str()).rfind("Net_GetHost: (10022", 0), 0u)
      << m_pClient->LastError().c_str();
  EXPECT_FALSE(m_Server.Accept(200));
}

TEST_F(NetClientTest, UnknownHostFinishesWithSixteenAndNamesTheStep) {
  // A label longer than 63 bytes is refused before any query leaves the machine.
  StartClient(std::string(70, 'x') + ".invalid");
  ASSERT_TRUE(WaitFinished(TCursor::rcConnectionFailed));
  EXPECT_EQ(std::string(m_pClient->LastError().c_str()).rfind("Net_GetHost: (110", 0), 0u)
      << m_pClient->LastError().c_str();
}

TEST_F(NetClientTest, RefusedDirectConnectionFails) {
  StartClient("127.0.0.1:" + std::to_string(FreePort()));
  ASSERT_TRUE(WaitUntil([&] { return m_Cursor.State == TCursor::rsFinished; }));
  TCriticalSection::TLock lock(Program().ClientLock);
  // Refused while connecting (14), or by the connect call itself (16, named).
  EXPECT_TRUE(m_Cursor.Result == TCursor::rcDirectFailed || m_Cursor.Result == TCursor::rcConnectionFailed)
      << int(m_Cursor.Result);
}

TEST_F(NetClientTest, SilentServerRunsIntoTheIdleTimeOut) {
  SvrTimeout = 1;
  StartClient(m_Server.Address());
  ASSERT_TRUE(m_Server.Accept());
  Bytes hello;
  ASSERT_TRUE(m_Server.Read(10, hello));
  {
    // A minute of silence has passed; the next idle second is one too many.
    TCriticalSection::TLock lock(Program().ClientLock);
    EXPECT_EQ(m_Cursor.State, TCursor::rsPosted);
    m_pClient->m_IdleSeconds = 60;
  }
  ASSERT_TRUE(WaitFinished(TCursor::rcTimeout));
  EXPECT_TRUE(m_Server.WaitClosedByClient());
}

TEST_F(NetClientTest, ACommandQueuedOnAQuietLinkLeavesAtOnce) {
  StartClient(m_Server.Address());
  Connect();
  // The network thread has gone to its idle wait after the login's last frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto queued = std::chrono::steady_clock::now();
  const Bytes command = SeededPattern(40, 5);
  Queue(command);
  Bytes block;
  ASSERT_TRUE(m_Server.ReadBlock(block));
  EXPECT_EQ(block, command);
  // Not at the end of the wait, which a server speaking every second would
  // otherwise be the only one to cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - queued, std::chrono::milliseconds(500));
}

TEST_F(NetClientTest, AServerSpeakingEverySecondAndABitWakesTheThreadOnlyForItsMessages) {
  StartClient(m_Server.Address());
  Connect();
  const uint32_t ended = m_pClient->m_IdleWaitsEnded;
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const Bytes message = SeededPattern(30, static_cast<uint8_t>(i));
    ASSERT_TRUE(m_Server.SendBlock(message, 1));
    EXPECT_EQ(NextReceived(), message);
  }
  // Each idle wait was cut short by the next message.
  EXPECT_EQ(m_pClient->m_IdleWaitsEnded, ended);
}

TEST_F(NetClientTest, WakeUpsDoNotCountAsIdleSeconds) {
  StartClient(m_Server.Address());
  ASSERT_TRUE(m_Server.Accept());
  Bytes hello;
  ASSERT_TRUE(m_Server.Read(10, hello));
  // The server keeps silent while commands are queued (they wait for the
  // login) and each one wakes the thread: a second has passed, not ten.
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Queue(SeededPattern(8, static_cast<uint8_t>(i)));
  }
  TCriticalSection::TLock lock(Program().ClientLock);
  EXPECT_EQ(m_Cursor.State, TCursor::rsPosted);
  EXPECT_LE(m_pClient->m_IdleSeconds, 1u);
}

TEST_F(NetClientTest, StalledReceiveRunsIntoTheDataTimeOut) {
  DataTimeout = 2;
  StartClient(m_Server.Address());
  Connect();
  ASSERT_TRUE(m_Server.Send(Bytes{16, 0x10, 0x00}));  // half a frame header, then silence
  ASSERT_TRUE(WaitUntil([&] { return (m_pClient->m_Flags & TSocket::sfReceiving) != 0; }));
  m_pClient->TickTimeouts();
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    EXPECT_EQ(m_Cursor.State, TCursor::rsDone);  // one tick is not enough
  }
  const bool finished = WaitUntil([&] {
    if (m_Cursor.State == TCursor::rsFinished) return true;
    m_pClient->TickTimeouts();
    return false;
  });
  ASSERT_TRUE(finished);
  EXPECT_EQ(m_Cursor.Result, TCursor::rcTimeout);
}

TEST_F(StalledServerTest, StalledSendRunsIntoTheDataTimeOut) {
  DataTimeout = 1;
  StartClient(m_Small.Address());
  ConnectSmall();
  Queue(SeededPattern(400000, 3));  // far more than the windows hold; the server never reads
  ASSERT_TRUE(WaitUntil([&] { return (m_pClient->m_Flags & TSocket::sfSending) != 0; }));
  const bool finished = WaitUntil([&] {
    if (m_Cursor.State == TCursor::rsFinished) return true;
    m_pClient->TickTimeouts();
    return false;
  });
  ASSERT_TRUE(finished);
  EXPECT_EQ(m_Cursor.Result, TCursor::rcTimeout);
  TCriticalSection::TLock lock(Program().SendQueueLock);
  EXPECT_EQ(m_Queue.Pending(), nullptr);  // given back, not lost
  EXPECT_EQ(m_Queue.FileCount(), 1u);
}

TEST_F(NetClientTest, CloseRequestClosesAtOnce) {
  StartClient(m_Server.Address());
  Connect();
  TCursor close;
  close.Kind = TCursor::rkClose;
  close.State = TCursor::rsNew;
  m_pClient->PostRequest(&close);
  // Done inside PostRequest, on this thread.
  EXPECT_EQ(close.State, TCursor::rsFinished);
  EXPECT_EQ(close.Result, TCursor::rcConnectionFailed);
  EXPECT_EQ(m_Cursor.State, TCursor::rsFinished);  // the login request it replaced
  EXPECT_TRUE(m_Server.WaitClosedByClient());
  EXPECT_EQ(m_pClient->Flags(), TSocket::sfInitial);
}

TEST(NetClient, CreateNeedsAnAddressAndCountsLiveClients) {
  EXPECT_EQ(TNetClient::Create("", "", "", "", TNetClient::cmDirect, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(TNetClient::Create(nullptr, "", "", "", TNetClient::cmDirect, nullptr, nullptr, nullptr), nullptr);
  const int before = TNetClient::LiveClients();
  const int startups = Platform::WsaStartupCount();
  TNetClient* a = TNetClient::Create("127.0.0.1", "", "", "", TNetClient::cmDirect, nullptr, nullptr, nullptr);
  TNetClient* b = TNetClient::Create("127.0.0.1", "", "", "", TNetClient::cmDirect, nullptr, nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(TNetClient::LiveClients(), before + 2);
  if (before == 0) {
    EXPECT_EQ(Platform::WsaStartupCount(), startups + 1);  // started with the first client only
  }
  delete a;
  delete b;
  EXPECT_EQ(TNetClient::LiveClients(), before);
  EXPECT_EQ(Platform::WsaStartupCount(), startups);
}

// ---------------------------------------------------------------------------
// Through a real SOCKS5 proxy

class Proxy {
 public:
  // microsocks on a free loopback port, with user and password when given.
  Proxy(const std::string& user = "", const std::string& password = "") {
    m_Port = FreePort();
    std::vector<std::string> args = {"microsocks", "-i", "127.0.0.1", "-p", std::to_string(m_Port)};
    if (!user.empty()) {
      args.insert(args.end(), {"-u", user, "-P", password});
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_Pid, "microsocks", nullptr, nullptr, argv.data(), environ) != 0) m_Pid = -1;
  }
  ~Proxy() {
    if (m_Pid > 0) {
      ::kill(m_Pid, SIGTERM);
      ::waitpid(m_Pid, nullptr, 0);
    }
  }
  static bool Installed() { return ::access("/usr/bin/microsocks", X_OK) == 0; }
  bool Running() const { return m_Pid > 0; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }
  // Waits until it accepts connections.
  bool Ready() const {
    for (int i = 0; i < 200; ++i) {
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(m_Port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(s);
      if (ok) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  pid_t m_Pid = -1;
  uint16_t m_Port = 0;
};

class ProxyTest : public NetClientTest {
 protected:
  void SetUp() override {
    if (!Proxy::Installed()) GTEST_SKIP() << "microsocks is not installed (scripts/packages.txt lists it)";
    NetClientTest::SetUp();
  }
};

TEST_F(ProxyTest, BlocksTravelThroughAProxyWithoutAuthentication) {
  Proxy proxy;
  ASSERT_TRUE(proxy.Running() && proxy.Ready());
  StartClient(m_Server.Address(), TNetClient::cmSocks5, proxy.Address());
  Connect();
  ExchangeBlocks(5000, 6000, 3);
}

TEST_F(ProxyTest, BlocksTravelThroughAProxyWithUserAndPassword) {
  Proxy proxy("player", "s3cret");
  ASSERT_TRUE(proxy.Running() && proxy.Ready());
  StartClient(m_Server.Address(), TNetClient::cmSocks5 | TNetClient::cmSocks5Auth, proxy.Address(), "player", "s3cret");
  Connect();
  ExchangeBlocks(100, 100, 3);
}

TEST_F(ProxyTest, WrongProxyPasswordFinishesWithEighteen) {
  Proxy proxy("player", "s3cret");
  ASSERT_TRUE(proxy.Running() && proxy.Ready());
  StartClient(m_Server.Address(), TNetClient::cmSocks5 | TNetClient::cmSocks5Auth, proxy.Address(), "player", "wrong");
  ASSERT_TRUE(WaitFinished(TCursor::rcProxyAuthFailed));
  EXPECT_FALSE(m_Server.Accept(200));
}

TEST_F(ProxyTest, ProxyThatCannotReachTheServerFinishesWithNineteen) {
  Proxy proxy;
  ASSERT_TRUE(proxy.Running() && proxy.Ready());
  StartClient("127.0.0.1:" + std::to_string(FreePort()), TNetClient::cmSocks5, proxy.Address());
  ASSERT_TRUE(WaitFinished(TCursor::rcProxyConnectFailed));
}

TEST_F(NetClientTest, ProxyThatNeverAnswersTimesOutAndStopsPromptly) {
  DataTimeout = 1;    // one second per handshake step
  ScriptServer mute;  // accepts TCP, never says a word
  StartClient(m_Server.Address(), TNetClient::cmSocks5, mute.Address());
  ASSERT_TRUE(mute.Accept());
  Bytes greeting;
  ASSERT_TRUE(mute.Read(3, greeting));
  EXPECT_EQ(greeting, (Bytes{5, 1, 0}));
  ASSERT_TRUE(WaitFinished(TCursor::rcProxyFailed));

  // A second attempt, stopped in the middle of the handshake, ends the thread.
  DataTimeout = 100;
  Post(TCursor::rkLogin);
  ASSERT_TRUE(mute.Accept());
  ASSERT_TRUE(mute.Read(3, greeting));
  EXPECT_EQ(m_pClient->Stop(-1), 0);
}

TEST_F(NetClientTest, ProxyRepliesOutsideTheProtocolAreRefused) {
  const struct {
    const char* name;
    Bytes greeting;  // the proxy's answer to the greeting
    Bytes reply;     // its answer to the connect request (when it gets that far)
    uint8_t result;
  } cases[] = {
      {"no acceptable method", {5, 255}, {}, TCursor::rcProxyFailed},
      {"greeting of version 4", {4, 0}, {}, TCursor::rcProxyFailed},
      {"a method not offered", {5, 2}, {}, TCursor::rcProxyFailed},
      {"connect reply of version 4", {5, 0}, {4, 0, 0, 1, 127, 0, 0, 1, 0, 80}, TCursor::rcProxyConnectFailed},
      {"connect refused", {5, 0}, {5, 5, 0, 1, 0, 0, 0, 0, 0, 0}, TCursor::rcProxyConnectFailed},
      {"unknown address type", {5, 0}, {5, 0, 0, 9, 0, 0, 0, 0, 0, 0}, TCursor::rcProxyConnectFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer fake;
    StartClient(m_Server.Address(), TNetClient::cmSocks5, fake.Address());
    ASSERT_TRUE(fake.Accept());
    Bytes greeting;
    ASSERT_TRUE(fake.Read(3, greeting));
    ASSERT_TRUE(fake.Send(c.greeting));
    if (!c.reply.empty()) {
      Bytes request;
      ASSERT_TRUE(fake.Read(10, request));
      // Connect to 127.0.0.1 at the server's port, by IPv4 address.
      EXPECT_EQ(request, (Bytes{5, 1, 0, 1, 127, 0, 0, 1, static_cast<uint8_t>(m_Server.Port() >> 8),
                                static_cast<uint8_t>(m_Server.Port())}));
      ASSERT_TRUE(fake.Send(c.reply));
    }
    ASSERT_TRUE(WaitFinished(c.result));
    StopClient();
  }
}

TEST_F(NetClientTest, ProxyReplyWithANameIsReadWholeBeforeTheData) {
  ScriptServer fake;
  StartClient(m_Server.Address(), TNetClient::cmSocks5, fake.Address());
  ASSERT_TRUE(fake.Accept());
  Bytes greeting;
  ASSERT_TRUE(fake.Read(3, greeting));
  ASSERT_TRUE(fake.Send(Bytes{5, 0}));
  Bytes request;
  ASSERT_TRUE(fake.Read(10, request));
  // A reply bound to a 13-byte name: 20 bytes in all, not 10.
  Bytes reply{5, 0, 0, 3, 13};
  const Bytes name = TestSupport::ToBytes("proxy.example");
  reply.insert(reply.end(), name.begin(), name.end());
  reply.insert(reply.end(), {0x1F, 0x90});
  ASSERT_TRUE(fake.Send(reply));
  // The fake proxy now plays the server.
  Login(fake, m_Cursor);
  const Bytes message = SeededPattern(50, 4);
  ASSERT_TRUE(fake.SendBlock(message, 1));
  EXPECT_EQ(NextReceived(), message);
}

TEST_F(NetClientTest, ProxyIsAskedForTheServersOwnPortOnEveryConnection) {
  // The port after the colon holds for a later connection too, not only for
  // the first one (which cuts it off the address text).
  struct RestorePort {
    ~RestorePort() { Port = 26777; }
  } restore;
  Port = 1;
  ScriptServer fake;
  StartClient(m_Server.Address(), TNetClient::cmSocks5, fake.Address());
  const Bytes expected{
      5, 1, 0, 1, 127, 0, 0, 1, static_cast<uint8_t>(m_Server.Port() >> 8), static_cast<uint8_t>(m_Server.Port())};
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    if (attempt > 0) Post(TCursor::rkLogin);
    ASSERT_TRUE(fake.Accept());
    Bytes greeting;
    ASSERT_TRUE(fake.Read(3, greeting));
    ASSERT_TRUE(fake.Send(Bytes{5, 0}));
    Bytes request;
    ASSERT_TRUE(fake.Read(10, request));
    EXPECT_EQ(request, expected);
    ASSERT_TRUE(fake.Send(Bytes{5, 0, 0, 1, 127, 0, 0, 1, 0, 80}));
    Login(fake, m_Cursor);
  }
}

TEST_F(NetClientTest, ProxyCredentialsMustFitTheNegotiation) {
  const struct {
    size_t user, password;
    bool sent;
  } cases[] = {{255, 4, true}, {4, 255, true}, {255, 5, false}, {200, 200, false}, {255, 255, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.user) + "+" + std::to_string(c.password));
    ScriptServer fake;
    const std::string user(c.user, 'u');
    const std::string password(c.password, 'p');
    StartClient(m_Server.Address(), TNetClient::cmSocks5 | TNetClient::cmSocks5Auth, fake.Address(), user, password);
    ASSERT_TRUE(fake.Accept());
    Bytes greeting;
    ASSERT_TRUE(fake.Read(3, greeting));
    EXPECT_EQ(greeting, (Bytes{5, 1, 2}));
    ASSERT_TRUE(fake.Send(Bytes{5, 2}));
    if (c.sent) {
      Bytes auth;
      ASSERT_TRUE(fake.Read(3 + c.user + c.password, auth));
      EXPECT_EQ(auth[0], 1);
      EXPECT_EQ(auth[1], c.user);
      EXPECT_EQ(auth[2 + c.user], c.password);
      ASSERT_TRUE(fake.Send(Bytes{1, 1}));  // refused: this case is only about the sizes
    }
    ASSERT_TRUE(WaitFinished(TCursor::rcProxyAuthFailed));
    StopClient();
  }
}

}  // namespace
}  // namespace Game
