// The login exchange of the network client against the scripted server.
// The record holds a password: no assertion here prints its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/loginkey.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "support/freshgame.h"
#include "support/scriptserver.h"
#include "support/tempdir.h"
#include "support/wait.h"

namespace Game {
namespace {

using TestSupport::Bytes;
using TestSupport::ScriptServer;
using TestSupport::WaitUntil;
namespace fs = std::filesystem;

// Gathers report texts for a hook lambda that captures nothing. It outlives the single test, so a
// test clears it before use.
std::vector<std::string> g_Reports;

// Builds the eight bytes that follow the type in a login answer: self, the model time with its low
// byte first, and three fixed bytes. A model time of 2000 is 0x7D0 and gives D0 07 00 00.
Bytes Answer(uint8_t self, uint32_t modelTime) {
  return Bytes{self,
               static_cast<uint8_t>(modelTime),
               static_cast<uint8_t>(modelTime >> 8),
               static_cast<uint8_t>(modelTime >> 16),
               static_cast<uint8_t>(modelTime >> 24),
               0x34,
               0x12,
               0x07};
}

// Lists the direct entries only, with subfolders and links among them. A set makes the comparison
// independent of the order in which the directory is read.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Runs a real client on its network thread against a scripted server, with the test thread playing
// the server's side. The client works on the fixture's cursor, record, stream and queue through
// pointers, so it has to be stopped before any of them goes away.
class LoginTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    SetReportUiThread();  // reports of the network thread wait for this one
    DataTimeout = 5;
    SvrTimeout = 3;
    RootPath = m_Root.Path().c_str();
    m_GameFolder = m_Root.Path() + "/DATA/1F";
    fs::create_directories(m_GameFolder);
    GamePath = m_GameFolder.c_str();
    // The base for the resume tests: an answer of 1500 counts as later than this, 999 as earlier.
    m_Game.Server.ServerParams.ModelTime = 1000;
    ASSERT_TRUE(m_Stream.Init((m_GameFolder + "/CACHE.IN").c_str()));
    ASSERT_TRUE(m_Queue.Init((m_GameFolder + "/CACHE.OUT").c_str()));
    m_Record.ClientVersion = 0x0B21;
    m_Record.StarMapId = 77;
    std::strcpy(m_Record.LognName, "PILOT7");
    std::strcpy(m_Record.Password, "X9Y8Z7");
    std::strcpy(m_Record.RaceName, "Orvanites");
    m_Record.Emblem = 3;
    m_Record.FS[5] = 25;
    // A snapshot taken before the login, because the client writes its key and tag into m_Record
    // itself.
    m_Record.ToBytes(m_Original);
  }
  void TearDown() override {
    // A test that has already deleted its client sets the pointer to null, so nothing is deleted
    // twice here.
    if (m_pClient != nullptr) {
      m_pClient->Stop(-1);
      delete m_pClient;
    }
    GamePath = "";
    RootPath = "";
  }

  // Connects a new client with one request under way. The cursor is reset and reused, so an
  // earlier client must be stopped and deleted before the next call.
  void Start(uint8_t kind, uint8_t* info = nullptr) {
    m_pClient = TNetClient::Create(m_Server.Address().c_str(), "", "", "", TNetClient::cmDirect, &m_Stream, &m_Queue,
                                   m_Counters);
    ASSERT_NE(m_pClient, nullptr);
    ASSERT_TRUE(m_pClient->Start());
    m_Cursor = TCursor{};
    m_Cursor.Kind = kind;
    m_Cursor.State = TCursor::rsNew;
    m_Cursor.Info = info;
    m_Cursor.Record = &m_Record;
    m_pClient->PostRequest(&m_Cursor);
    ASSERT_TRUE(m_Server.Accept());
  }

  bool WaitState(uint8_t state) {
    return WaitUntil([&] { return m_Cursor.State == state; });
  }
  uint8_t Result() {
    // The network thread fills in the cursor while the test runs, hence the lock.
    TCriticalSection::TLock lock(Program().ClientLock);
    return m_Cursor.Result;
  }

  // Hands the queue a copy, so the caller can still compare its own bytes with what the server
  // reads.
  void Queue(const Bytes& bytes) {
    TCriticalSection::TLock lock(Program().SendListLock);
    m_Queue.AddBlock(Bytes(bytes));
  }

  // The data phase runs with the key the client chose: both directions.
  void ExpectDataPhase() {
    // First a queued command travels to the server, then a message of 2000 bytes comes back. The
    // stream must be empty beforehand, or the read below would meet an older block first.
    const Bytes command = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11};
    Queue(command);
    Bytes block;
    ASSERT_TRUE(m_Server.ReadBlock(block));
    EXPECT_EQ(block, command);
    const Bytes message(2000, 0x42);
    ASSERT_TRUE(m_Server.SendBlock(message, 9));
    // The message is decoded on the network thread, so reading must wait for it. The counter
    // starts at 0 for each test; a second call in one test would find it already at 1 and not
    // wait.
    ASSERT_TRUE(WaitUntil([&] { return m_Counters[tcBlocksDecoded] == 1; }));
    Bytes got(message.size());
    ASSERT_TRUE(m_Stream.Read(got.data(), static_cast<uint32_t>(got.size())));
    EXPECT_EQ(got, message);
    EXPECT_TRUE(m_Stream.IsEmpty());
  }

  // Members are destroyed in reverse order, so the stream and the queue, whose files lie in this
  // folder, go before it does.
  TestSupport::TempDir m_Root;
  std::string m_GameFolder;
  // Declared ahead of m_Queue, whose initializer takes the addresses of entries 10 to 12.
  uint32_t m_Counters[15] = {};
  TNetIStream m_Stream;
  TNetSendBlocks m_Queue{&m_Counters[10], &m_Counters[11], &m_Counters[12]};
  ScriptServer m_Server;
  TNetClient* m_pClient = nullptr;
  TCursor m_Cursor;
  RaceRecord m_Record;
  uint8_t m_Original[RaceRecordSize];
};

TEST_F(LoginTest, ServerInformationQueryFillsTheBlockAndCloses) {
  uint8_t info[294] = {};
  Start(TCursor::rkServerInfo, info);
  Bytes hello;
  ASSERT_TRUE(m_Server.ReadHello(hello));
  // The last byte tells the requests apart: 1 here, 0 for the login in the next test.
  EXPECT_EQ(hello, (Bytes{1, 'S', 'V', 'R', 'O', 'V', 'N', 0, 169, 1}));
  ASSERT_TRUE(m_Server.Send(Bytes{2}));
  ASSERT_TRUE(m_Server.ExpectType(3));
  Bytes frame{4};
  // The values wrap at 256 (i = 86 gives 258, stored as 2), and neighbours always differ, so a
  // block copied one byte off would not match.
  for (int i = 0; i < 294; ++i) frame.push_back(static_cast<uint8_t>(i * 3));
  ASSERT_TRUE(m_Server.Send(frame));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  EXPECT_TRUE(std::equal(info, info + 294, frame.begin() + 1));
  EXPECT_TRUE(m_Server.WaitClosedByClient());
  EXPECT_EQ(m_pClient->Flags(), TSocket::sfInitial);
}

// Plays the server's frames one by one where other tests use ServeLogin, so that the record can be
// taken apart. Its 64 bytes are 7 of head, 2 of tag, 18 of name and password, 9 of key and 28 of
// fixed login data.
TEST_F(LoginTest, LoginAgreesOnANewKeyUsedBothWays) {
  // The tag of the last block received goes into the login record.
  m_Stream.AddBlock(new TNetIStream::TBlock(new uint8_t[3]{1, 2, 3}, 3), 0x123);
  Start(TCursor::rkLogin);
  Bytes hello;
  ASSERT_TRUE(m_Server.ReadHello(hello));
  EXPECT_EQ(hello[9], 0);
  ASSERT_TRUE(m_Server.Send(Bytes{2}));
  ASSERT_TRUE(m_Server.ExpectType(6));
  const uint8_t part[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes record;
  ASSERT_TRUE(m_Server.ExchangeKey(8, part, record));
  ASSERT_EQ(record.size(), 64u);
  // The tag is stored low byte first: 0x23, then 0x01.
  EXPECT_EQ(record[7] | (record[8] << 8), 0x123);
  EXPECT_TRUE(std::equal(record.begin(), record.begin() + 7, m_Original)) << "record head differs";
  EXPECT_TRUE(std::equal(record.begin() + 9, record.begin() + 27, m_Original + 9)) << "name or password differs";
  EXPECT_TRUE(std::equal(record.begin() + 36, record.end(), kLoginData));
  const uint8_t* key = record.data() + 27;
  // Only asks that a key was filled in: one nonzero byte among the first four is enough.
  EXPECT_FALSE(key[0] == 0 && key[1] == 0 && key[2] == 0 && key[3] == 0);
  {
    // The session's record keeps the changes.
    TCriticalSection::TLock lock(Program().ClientLock);
    EXPECT_TRUE(std::equal(key, key + 9, m_Record.BlockKey));
    EXPECT_EQ(m_Record.LoginTag, 0x123);
  }
  ASSERT_TRUE(m_Server.Send(Bytes{12, 4, 0xD0, 0x07, 0, 0, 0x34, 0x12, 7}));  // model time 2000
  ASSERT_TRUE(m_Server.ExpectType(13));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  EXPECT_TRUE(std::equal(m_Cursor.Answer, m_Cursor.Answer + 8, Answer(4, 2000).begin()));
  // Comparing with the mask itself demands that every one of its bits is set; a plain test for
  // nonzero would pass with one.
  EXPECT_EQ(m_pClient->Flags() & 0x2810, 0x2810);
  m_Stream.SkipBlock();  // the block from before the login
  ExpectDataPhase();
}

// The stream holds a block tagged 0x55, yet the tag sent must be 0. The record is 133 bytes: the
// 64 of a login and 69 more for the race. Answer 11 also discards that old block, so the data
// phase needs no SkipBlock first.
TEST_F(LoginTest, RegistrationSendsTheWholeRecordWithTagZero) {
  m_Stream.AddBlock(new TNetIStream::TBlock(new uint8_t[3]{1, 2, 3}, 3), 0x55);
  Start(TCursor::rkRegister);
  Bytes record;
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkRegister, 11, Answer(2, 1), &record));
  ASSERT_EQ(record.size(), 133u);
  EXPECT_EQ(record[7] | (record[8] << 8), 0);
  EXPECT_TRUE(std::equal(record.begin() + 64, record.end(), m_Original + 64)) << "race part differs";
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  ExpectDataPhase();
}

// Answer 11 means a fresh start, where 12 resumes. Files left from before, the received cache and
// the queued command must not survive it.
TEST_F(LoginTest, FreshStartLeavesOnlyNewCaches) {
  ASSERT_TRUE(TestSupport::WriteFileBytes(m_GameFolder + "/ORVANE.DAT", "old database"));
  ASSERT_TRUE(TestSupport::WriteFileBytes(m_GameFolder + "/PLAYER.INI", "[Step1]"));
  ASSERT_TRUE(TestSupport::WriteFileBytes(m_GameFolder + "/CACHE.IN", std::string(30, 'x')));
  Queue(Bytes{1, 2, 3});
  Start(TCursor::rkLogin);
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 11, Answer(1, 5)));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  // CACHE.POS names the new journal's blocks; SEND.JNL is the new send queue's journal.
  EXPECT_EQ(Names(m_GameFolder), (std::set<std::string>{"CACHE.IN", "CACHE.OUT", "CACHE.POS", "SEND.JNL"}));
  // Ten zero bytes are what a restarted CACHE.IN holds; the thirty 'x' bytes are gone.
  EXPECT_EQ(TestSupport::ReadFileBytes(m_GameFolder + "/CACHE.IN"), std::string(10, '\0'));
  EXPECT_EQ(TestSupport::ReadFileBytes(m_GameFolder + "/CACHE.OUT"), "");
  EXPECT_TRUE(m_Server.Silent(300));  // the queued command went with the old caches
}

// The cleanup may remove plain files directly in the game folder, such as old.dat. A subfolder
// with its contents, a link and the file the link points to must stay.
TEST_F(LoginTest, FreshStartNeitherRecursesNorFollowsLinks) {
  const std::string outside = m_Root.Path() + "/precious.txt";
  ASSERT_TRUE(TestSupport::WriteFileBytes(outside, "keep me"));
  fs::create_directory(m_GameFolder + "/sub");
  ASSERT_TRUE(TestSupport::WriteFileBytes(m_GameFolder + "/sub/inner.txt", "inner"));
  ASSERT_EQ(::symlink(outside.c_str(), (m_GameFolder + "/link").c_str()), 0);
  ASSERT_TRUE(TestSupport::WriteFileBytes(m_GameFolder + "/old.dat", "old"));
  g_Reports.clear();
  const TReportHook saved = m_Game.Program.ReportHook;
  m_Game.Program.ReportHook = [](const char* text) {
    g_Reports.push_back(text);
    return 0;
  };
  Start(TCursor::rkLogin);
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 11, Answer(1, 5)));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  EXPECT_EQ(Names(m_GameFolder),
            (std::set<std::string>{"CACHE.IN", "CACHE.OUT", "CACHE.POS", "SEND.JNL", "link", "sub"}));
  EXPECT_EQ(TestSupport::ReadFileBytes(outside), "keep me");
  EXPECT_EQ(TestSupport::ReadFileBytes(m_GameFolder + "/sub/inner.txt"), "inner");

  // What was left alone is reported (from the network thread, through the queue).
  DeliverQueuedReports();
  // Put back only after the delivery, because the queued reports reach the hook there, on this
  // thread.
  m_Game.Program.ReportHook = saved;
  std::string all;
  for (const auto& r : g_Reports) all += r + "\n";
  EXPECT_NE(all.find("/sub left in place"), std::string::npos) << all;
  EXPECT_NE(all.find("/link left in place"), std::string::npos) << all;
}

TEST_F(LoginTest, FreshStartRefusesAFolderOutsideTheDataFolder) {
  const std::string elsewhere = m_Root.Path() + "/elsewhere";
  fs::create_directory(elsewhere);
  ASSERT_TRUE(TestSupport::WriteFileBytes(elsewhere + "/mine.txt", "mine"));
  // One folder beside DATA, one path that begins with DATA as text but resolves to its parent, and
  // an empty one. Comparing only the beginning of the path would let the second through.
  for (const std::string& path : {elsewhere, m_Root.Path() + "/DATA/..", std::string()}) {
    SCOPED_TRACE(path);
    GamePath = path.c_str();
    Start(TCursor::rkLogin);
    (void)m_Server.ServeLogin(TCursor::rkLogin, 11, Answer(1, 5));  // the client gives up before 13
    ASSERT_TRUE(WaitState(TCursor::rsFinished));
    EXPECT_EQ(Result(), TCursor::rcConnectionFailed);
    // The next round reuses the cursor and the pointer, so this client has to be gone first.
    m_pClient->Stop(-1);
    delete m_pClient;
    m_pClient = nullptr;
  }
  EXPECT_EQ(TestSupport::ReadFileBytes(elsewhere + "/mine.txt"), "mine");
  EXPECT_EQ(Names(elsewhere), (std::set<std::string>{"mine.txt"}));
}

// 1500 is later than the 1000 the request was posted with, so the received cache stays byte for
// byte and the command queued before the login is still sent after it.
TEST_F(LoginTest, ResumeWithLaterModelTimeKeepsBothCaches) {
  m_Stream.AddBlock(new TNetIStream::TBlock(new uint8_t[4]{1, 2, 3, 4}, 4), 3);
  const std::string before = TestSupport::ReadFileBytes(m_GameFolder + "/CACHE.IN");
  const Bytes command = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  Queue(command);
  Start(TCursor::rkLogin);
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, Answer(1, 1500)));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  EXPECT_EQ(TestSupport::ReadFileBytes(m_GameFolder + "/CACHE.IN"), before);
  EXPECT_EQ(m_Stream.Count(), 1u);
  Bytes block;
  ASSERT_TRUE(m_Server.ReadBlock(block));  // the queue kept its command
  EXPECT_EQ(block, command);
}

TEST_F(LoginTest, ResumeWithEarlierModelTimeRestartsTheReceivedCache) {
  m_Stream.AddBlock(new TNetIStream::TBlock(new uint8_t[4]{1, 2, 3, 4}, 3), 3);
  Start(TCursor::rkLogin);
  // The answer is weighed against the model time the request was posted
  // with: the network thread never reads the clock the session moves on.
  m_Game.Server.ServerParams.ModelTime = 0;
  // With the clock now at 0, 999 would look later and the cache would be kept. Measured against
  // the posted 1000 it is earlier, so the cache must be emptied.
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, Answer(1, 999)));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  EXPECT_EQ(TestSupport::ReadFileBytes(m_GameFolder + "/CACHE.IN"), std::string(10, '\0'));
  EXPECT_TRUE(m_Stream.IsEmpty());
}

TEST_F(LoginTest, RefusalFinishesWithTheServersCode) {
  Start(TCursor::rkLogin);
  Bytes hello;
  ASSERT_TRUE(m_Server.ReadHello(hello));
  ASSERT_TRUE(m_Server.Send(Bytes{2}));
  ASSERT_TRUE(m_Server.ExpectType(6));
  // Frame 14 carries the refusal code, and the 5 must reach the cursor unchanged.
  ASSERT_TRUE(m_Server.Send(Bytes{14, 5}));
  ASSERT_TRUE(WaitState(TCursor::rsFinished));
  EXPECT_EQ(Result(), 5);
  EXPECT_TRUE(m_Server.WaitClosedByClient());
}

// Each frame comes at a stage where the client does not expect it, and must end the login as a
// failed connection. Every case gets a new client and connection.
TEST_F(LoginTest, FramesOutOfStageEndWithSixteen) {
  const struct {
    const char* name;
    bool afterRequest;  // sent after the client's frame 6, else right after the hello
    // The information frame is sent as its type alone, without the 294 bytes that follow it in a
    // query, so the client has to refuse it by type and not wait for the rest.
    Bytes frame;
  } cases[] = {
      {"registration key during a login", true, Bytes{7, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"information during a login", true, Bytes{4}},
      {"a second frame 2", true, Bytes{2}},
      {"answer before the request", false, Bytes{11, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"data before the login", false, ScriptServer::Frame16(3, 3, Bytes{1, 2, 3})},
      {"frame 15", false, Bytes{15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(TCursor::rkLogin);
    Bytes hello;
    ASSERT_TRUE(m_Server.ReadHello(hello));
    if (c.afterRequest) {
      ASSERT_TRUE(m_Server.Send(Bytes{2}));
      ASSERT_TRUE(m_Server.ExpectType(6));
    }
    ASSERT_TRUE(m_Server.Send(c.frame));
    ASSERT_TRUE(WaitState(TCursor::rsFinished));
    EXPECT_EQ(Result(), TCursor::rcConnectionFailed);
    m_pClient->Stop(-1);
    delete m_pClient;
    m_pClient = nullptr;
  }
}

// The server's window is small, so that a send the test starts stays under way.
class SlowLoginTest : public LoginTest {
 protected:
  ScriptServer m_Slow{0, 4096};
};

TEST_F(SlowLoginTest, KeyFrameArrivingDuringASendIsHandledOnceItHasGone) {
  // Start() would connect to m_Server, so the same steps are repeated here with the address of the
  // slow server.
  m_pClient =
      TNetClient::Create(m_Slow.Address().c_str(), "", "", "", TNetClient::cmDirect, &m_Stream, &m_Queue, m_Counters);
  ASSERT_TRUE(m_pClient->Start());
  m_Cursor.Kind = TCursor::rkLogin;
  m_Cursor.State = TCursor::rsNew;
  m_Cursor.Record = &m_Record;
  m_pClient->PostRequest(&m_Cursor);
  ASSERT_TRUE(m_Slow.Accept());
  Bytes hello;
  ASSERT_TRUE(m_Slow.ReadHello(hello));
  ASSERT_TRUE(m_Slow.Send(Bytes{2}));
  ASSERT_TRUE(m_Slow.ExpectType(6));

  // Put a long send under way, as if frame 6 were still leaving.
  static uint8_t filler[60000];
  // The buffer is static because the client holds a pointer into it and is stopped only in
  // TearDown, after this function has returned.
  std::memset(filler, 0xEE, sizeof filler);
  {
    // Position, length and flag change under one lock, so the network thread cannot see a send
    // that is only half set up.
    TCriticalSection::TLock lock(Program().ClientLock);
    m_pClient->m_pSendPos = filler;
    m_pClient->m_ToSend = sizeof filler;
    m_pClient->m_Flags |= TSocket::sfSending;
  }
  const uint8_t part[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(m_Slow.Send(Bytes{8, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  // The flag shows that the key frame has arrived and is being held back while the send goes on.
  ASSERT_TRUE(WaitUntil([&] { return (m_pClient->m_Flags & Bits(TFrameState::Waiting)) != 0; }));
  EXPECT_TRUE(m_pClient->Flags() & TSocket::sfSending);  // the network thread writes them under ClientLock

  // Once the send has gone, the waiting key frame is answered.
  Bytes drained;
  // Reads exactly the filler, so the next byte must be the type of the client's answer. An answer
  // mixed into the send would fail here or at the type.
  ASSERT_TRUE(m_Slow.Read(sizeof filler, drained));
  const uint8_t type = 10;
  Bytes length;
  ASSERT_TRUE(m_Slow.ExpectType(type));
  ASSERT_TRUE(m_Slow.Read(2, length));
  Bytes container;
  ASSERT_TRUE(m_Slow.Read(static_cast<size_t>(length[0] | (length[1] << 8)), container));
  uint8_t key[9];
  // The key for the record is the server's part XORed with the login table, byte by byte. A
  // container that then decodes to 64 bytes proves that the held frame was used whole.
  for (int i = 0; i < 9; ++i) key[i] = static_cast<uint8_t>(part[i] ^ ScriptServer::kDefaultLoginTable[i]);
  ScriptServer::Combine(container, key);
  EXPECT_EQ(ScriptServer::Decode(container).size(), 64u);
  // Held to the end of the body and released before TearDown stops the client.
  TCriticalSection::TLock lock(Program().ClientLock);
  EXPECT_FALSE(m_pClient->m_Flags & Bits(TFrameState::Waiting));
}

TEST_F(LoginTest, KeyTableComesFromTheSettingAndMustMatchTheServer) {
  // Nine bytes need exactly 18 hex digits; these have 17 and 19, and the third has 18 but ends in
  // a letter that is no digit.
  EXPECT_FALSE(SetLoginKeyTable("00112233445566778"));    // too short
  EXPECT_FALSE(SetLoginKeyTable("0011223344556677889"));  // too long
  EXPECT_FALSE(SetLoginKeyTable("00112233445566778G"));
  // A refused setting leaves the table as it was.
  EXPECT_TRUE(std::equal(Program().LoginKeyTable, Program().LoginKeyTable + 9, kDefaultLoginKeyTable));
  // Lower-case digits count too: "8f" becomes 0x8F.
  ASSERT_TRUE(SetLoginKeyTable("00112233445566778f"));
  const uint8_t table[9] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x8F};
  EXPECT_TRUE(std::equal(Program().LoginKeyTable, Program().LoginKeyTable + 9, table));

  // A server with the default table cannot read the record.
  Start(TCursor::rkLogin);
  EXPECT_FALSE(m_Server.ServeLogin(TCursor::rkLogin, 12, Answer(1, 1500)));
  m_pClient->Stop(-1);
  delete m_pClient;
  m_pClient = nullptr;

  // One with the same table can.
  m_Server.SetLoginTable(table);
  Start(TCursor::rkLogin);
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, Answer(1, 1500)));
  ASSERT_TRUE(WaitState(TCursor::rsDone));
  ExpectDataPhase();
}

}  // namespace
}  // namespace Game
