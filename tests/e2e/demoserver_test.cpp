// The demo server through the client's real transport: a registration by the
// network client, the whole galaxy received block for block and applied to the
// model, commands built by the model's own senders found on the server's side
// byte for byte, and the server's answers changing the model.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/loginkey.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netostream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/markertype.h"
#include "support/capturedreports.h"
#include "support/childrun.h"
#include "support/demo/demomodel.h"
#include "support/demo/demoserver.h"
#include "support/freshgame.h"
#include "support/tempdir.h"
#include "support/wait.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;
using TestSupport::DemoServer;
using TestSupport::WaitUntil;

// The session's send side as the model sees it: every command goes into the
// network client's send queue.
class QueueSink : public TCommandSink, public TWorldHost {
 public:
  explicit QueueSink(TNetSendBlocks& queue) : m_Queue(queue) {
    SetCommandSink(this);
    SetWorldHost(this);
  }
  ~QueueSink() override {
    SetCommandSink(nullptr);
    SetWorldHost(nullptr);
  }
  bool CanSendCommands() override { return true; }
  bool IsLoggedIn() override { return true; }
  void QueueSendBlock(TNetOStream& stream) override {
    Bytes bytes = stream.GetData();
    if (bytes.empty()) return;
    sent.push_back(bytes);
    TCriticalSection::TLock lock(Program().SendListLock);
    m_Queue.AddBlock(std::move(bytes));
  }
  std::vector<Bytes> sent;

 private:
  TNetSendBlocks& m_Queue;
};

class DemoServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReportUiThread();
    DataTimeout = 10;
    SvrTimeout = 5;
    DemoServer::Options options;
    options.galaxy = {9, 400};
    options.tickMs = 100;
    server = std::make_unique<DemoServer>(options);
    ASSERT_TRUE(server->Listening());
    thread = std::thread([this] { server->Run(); });
    ASSERT_TRUE(stream.Init(model.GameFile("CACHE.IN").c_str()));
    ASSERT_TRUE(queue.Init(model.GameFile("CACHE.OUT").c_str()));
  }
  void TearDown() override {
    if (client != nullptr) {
      client->Stop(-1);
      delete client;
    }
    server->Stop();
    thread.join();
  }

  // A race of that name and login name, in English.
  static RaceRecord Race(const char* name, const char* login) {
    RaceRecord race;
    race.RaceInfo = 0x21;
    std::strcpy(race.RaceName, name);
    std::strcpy(race.LognName, login);
    std::strcpy(race.Language, "ENG");
    return race;
  }

  // Registers the race and waits for the login to be done.
  void Register(const RaceRecord& race) {
    client = TNetClient::Create(server->Address().c_str(), "", "", "", TNetClient::cmDirect, &stream, &queue, counters);
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->Start());
    record = race;
    cursor.Kind = 2;
    cursor.State = TCursor::rsNew;
    cursor.Record = &record;
    client->PostRequest(&cursor);
    ASSERT_TRUE(WaitUntil([&] { return cursor.State == TCursor::rsDone; }, 10000));
  }

  // The next whole block of the received stream, read by its known size.
  Bytes Next(size_t size) {
    Bytes block(size);
    if (!stream.Read(block.data(), static_cast<uint32_t>(size))) return {};
    return block;
  }

  // The head block of the received stream whole, whatever its size.
  Bytes NextWhole() {
    Bytes block(1);
    if (!stream.Read(block.data(), 1)) return {};
    uint8_t byte = 0;
    while (stream.Offset() != 0 && stream.Read(&byte, 1)) block.push_back(byte);
    return block;
  }

  TestSupport::TFreshGame m_Game;
  TestSupport::CapturedReports reports{m_Game.Program};
  DemoModel model{m_Game};
  std::unique_ptr<DemoServer> server;
  std::thread thread;
  uint32_t counters[15] = {};
  TNetIStream stream;
  TNetSendBlocks queue{&counters[10], &counters[11], &counters[12]};
  TNetClient* client = nullptr;
  TCursor cursor;
  RaceRecord record;
};

TEST_F(DemoServerTest, RegisteredClientReceivesTheGalaxyAndItsCommandsAreAnswered) {
  const RaceRecord race = Race("Wire Walkers", "WIRE");
  Register(race);
  // The client is logged in once it has answered; the server counts the
  // login on its own thread just after.
  EXPECT_TRUE(WaitUntil([&] { return server->Logins() == 1u; }, 10000));
  EXPECT_TRUE(server->LastLoginWasFull());

  // The blocks the server sent are those the galaxy makes for the race it
  // took (the login fields are the server's to ignore), then the queues.
  const DemoGalaxy& galaxy = server->Galaxy();
  const RaceRecord echoed = server->RaceOf("WIRE");
  EXPECT_STREQ(echoed.RaceName, "Wire Walkers");
  std::vector<Bytes> expected = galaxy.LoginBlocks(echoed, galaxy.StartTime(), true);
  ASSERT_TRUE(WaitUntil([&] { return counters[tcBlocksDecoded] >= expected.size() + 1; }, 20000));
  // The clock first, then the star map whole, then the rest byte for byte.
  EXPECT_EQ(Next(expected[0].size()), expected[0]);
  const Bytes map = Next(expected[1].size());
  ASSERT_EQ(map, expected[1]);

  std::string failed;
  model.race = race;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  m_Game.Server.ServerParams.ModelTime = galaxy.StartTime();
  for (size_t i = 2; i < expected.size(); ++i) {
    const Bytes block = Next(expected[i].size());
    // The race the server echoes is this race, without its password.
    ASSERT_EQ(block.size(), expected[i].size()) << "block " << i;
    EXPECT_EQ("", model.ApplyBlock(block)) << "block " << i;
  }
  EXPECT_NE(PlayerState().Players->Player(3), nullptr);

  // Commands of three kinds through the model's own senders.
  QueueSink sink(queue);
  auto* marker = new TMarker(mtPoint);
  marker->Object.IdOwner = DemoGalaxy::SelfNumber;
  marker->Position = {galaxy.MapUnits() / 2, galaxy.MapUnits() / 3};
  marker->Shape->Text = "Meet here";
  ASSERT_TRUE(marker->AddNew());
  ASSERT_TRUE(marker->SendToServer());
  ASSERT_TRUE(SendDesignAlias(1, 'Q'));
  TResearch edited;
  edited.Assign(*model.research);
  edited.Budget = 25;
  ASSERT_TRUE(TResearch::SendResearchChanges(*model.research, edited));
  // The own player's settings: the server keeps them and echoes each.
  SendPlayerEmblem(5);
  SendPlayerRaceName("Wire Runners");
  SendUpdateDataSettings(0x84, 12, 40);
  ASSERT_EQ(sink.sent.size(), 6u);
  ASSERT_TRUE(WaitUntil([&] { return server->ReceivedCount() >= 6; }, 10000));
  EXPECT_EQ(server->Received(), sink.sent);

  // The answers arrive between the clock's ticks: every block is applied as
  // it comes until the marker is confirmed and the alias set.
  ASSERT_TRUE(WaitUntil(
      [&] {
        while (!stream.IsEmpty()) {
          const Bytes block = NextWhole();
          if (block.empty() || !model.ApplyBlock(block).empty()) return false;
        }
        return (marker->State & msNew) == 0 && PlayerState().SelfPlayer->Designs.Design(1)->Alias == 'Q' &&
               PlayerState().SelfPlayer->PeriodOutScr == 40;
      },
      10000));
  EXPECT_EQ(model.research->Budget, 25);
  EXPECT_EQ(PlayerState().SelfPlayer->Emblem, 5);
  EXPECT_STREQ(PlayerState().SelfPlayer->RaceName, "Wire Runners");
  EXPECT_EQ(PlayerState().SelfPlayer->UMode, 0x84);
  EXPECT_EQ(PlayerState().SelfPlayer->PeriodOldPI, 12);
  EXPECT_STREQ(server->RaceOf("WIRE").RaceName, "Wire Runners");
  EXPECT_EQ(server->RaceOf("WIRE").Emblem, 5);
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

// A test that forks its client beside a server serving a connection: the
// fork is made inside the hold, while the server's thread stands still (a
// thread left running may hold a lock of the sanitizer's heap, and the child
// waited for it for ever); the server goes on afterwards.
TEST_F(DemoServerTest, AChildIsForkedWhileTheServerStandsStill) {
  Register(Race("Fork Walkers", "FORK"));
  server->SetTickMs(5);
  const uint32_t before = server->ModelTime();
  ASSERT_TRUE(WaitUntil([&] { return server->ModelTime() > before + 3; }, 5000));

  bool inside = false, stood = false;
  TestSupport::ChildRun child([&inside] { return inside ? 0 : 1; },
                              [&](const std::function<void()>& fork) {
                                server->WhileStill([&] {
                                  const uint32_t held = server->ModelTime();
                                  inside = true;
                                  fork();
                                  inside = false;
                                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                  stood = server->ModelTime() == held;
                                });
                              });
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(stood);
  const uint32_t after = server->ModelTime();
  EXPECT_TRUE(WaitUntil([&] { return server->ModelTime() > after + 3; }, 5000));

  // A stopped server has nothing to hold.
  server->Stop();
  thread.join();
  thread = std::thread([] {});
  const auto start = std::chrono::steady_clock::now();
  bool acted = false;
  server->WhileStill([&] { acted = true; });
  EXPECT_TRUE(acted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A test forks its first child just after it has started the server's
// thread: the hold waits for that thread too, which stands still at its first
// pass (a thread still starting up allocates as much as a serving one).
TEST(DemoServerHold, AThreadJustStartedIsHeldAtItsFirstPass) {
  for (int round = 0; round < 5; ++round) {
    DemoServer fresh(DemoServer::Options{});
    ASSERT_TRUE(fresh.Listening());
    std::thread serving([&fresh] { fresh.Run(); });
    bool standing = false;
    fresh.WhileStill([&] { standing = fresh.Standing(); });
    fresh.Stop();
    serving.join();
    ASSERT_TRUE(standing) << "round " << round;
  }
}

// A demo server started again on the same clock file goes on from the time
// the file holds, never from before the galaxy's start.
TEST(DemoServerClock, ARestartedServerGoesOnFromTheStoredTime) {
  TestSupport::TempDir dir;
  DemoServer::Options options;
  options.galaxy = {9, 400};
  options.clockFile = dir.File("CLOCK.TXT");
  const uint32_t start = DemoServer(options).ModelTime();
  const struct {
    const char* stored;
    uint32_t expected;
  } cases[] = {{"", start}, {"garbage", start}, {"1", start}};
  for (const auto& c : cases) {
    TestSupport::WriteFileBytes(options.clockFile, c.stored);
    EXPECT_EQ(DemoServer(options).ModelTime(), c.expected) << c.stored;
  }
  TestSupport::WriteFileBytes(options.clockFile, std::to_string(start + 500) + "\n");
  EXPECT_EQ(DemoServer(options).ModelTime(), start + 500);
}

// The game file keeps what the server holds (here a registered race, without
// its password) for the next start; a file the server cannot take leaves the
// galaxy's own game, with its clock, and says why.
TEST(DemoServerGame, TheNextStartTakesItsOwnGameFileAndNoOther) {
  TestSupport::TempDir dir;
  DemoServer::Options options;
  options.galaxy = {9, 400};
  options.gameFile = dir.File("GAME.DAT");
  const uint32_t start = DemoServer(options).ModelTime();
  RaceRecord race;
  std::strcpy(race.RaceName, "Kept Race");
  std::strcpy(race.LognName, "KEEPER");
  std::strcpy(race.Password, "SECRET1");
  race.EnvMin[0] = 20;
  race.EnvMax[0] = 80;
  {
    DemoServer saving(options);
    saving.AddRace("KEEPER", race);
    ASSERT_TRUE(saving.SaveGame());
  }
  const std::string saved = TestSupport::ReadFileBytes(options.gameFile);
  EXPECT_EQ(saved.find("SECRET1"), std::string::npos);
  // Written whole through a file beside it, which is gone.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
  {
    const DemoServer taking(options);
    EXPECT_EQ(taking.GameLoad(), "");
    EXPECT_GE(taking.ModelTime(), start);
    const RaceRecord kept = taking.RaceOf("KEEPER");
    EXPECT_STREQ(kept.RaceName, "Kept Race");
    EXPECT_EQ(kept.EnvMax[0], 80);
    EXPECT_STREQ(kept.Password, "");
  }
  const struct {
    const char* what;
    std::string bytes;
    uint32_t seed;
    const char* why;
  } cases[] = {
      {"missing", "", 9, "no game file"},
      {"garbage", "not a game at all, not at all", 9, "the game file is not one of this server's"},
      {"cut short", saved.substr(0, saved.size() - 3), 9, "the game file is damaged"},
      {"one byte more", saved + "!", 9, "the game file is damaged"},
      {"another galaxy", saved, 10, "the game file holds another galaxy"},
  };
  for (const auto& c : cases) {
    TestSupport::WriteFileBytes(options.gameFile, c.bytes);
    DemoServer::Options other = options;
    other.galaxy.seed = c.seed;
    const DemoServer refusing(other);
    EXPECT_EQ(refusing.GameLoad(), c.why) << c.what;
    DemoServer::Options fresh;
    fresh.galaxy = other.galaxy;
    EXPECT_EQ(refusing.ModelTime(), DemoServer(fresh).ModelTime()) << c.what;
    EXPECT_STREQ(refusing.RaceOf("KEEPER").RaceName, "") << c.what;
  }
}

// A server that stops saves its game, so the next start goes on from it.
TEST(DemoServerGame, AStoppedServerHasSavedItsGame) {
  TestSupport::TempDir dir;
  DemoServer::Options options;
  options.galaxy = {9, 400};
  options.gameFile = dir.File("GAME.DAT");
  DemoServer server(options);
  server.AddRace("KEEPER", RaceRecord());
  std::thread serving([&server] { server.Run(); });
  server.Stop();
  serving.join();
  EXPECT_EQ(DemoServer(options).RegisteredLogins(), std::vector<std::string>{"KEEPER"});
}

// A block goes out in frames whose first one names the packed length in 20
// bits: a longer block is not sent at all (its length would arrive cut and
// the client would refuse the frame), one that fits goes out whole.
TEST(DemoServerBlocks, ABlockTheLengthFieldCannotNameIsNotSent) {
  TestSupport::ScriptServer server(0);
  ASSERT_TRUE(server.Listening());
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.Port());
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(server.Accept(5000));
  EXPECT_FALSE(server.SendContainer(Bytes(TestSupport::ScriptServer::kMaxContainer + 1, 0x55), 0));
  EXPECT_TRUE(server.SendContainer(Bytes(1000, 0x55), 3));
  // The first bytes on the wire are those of the block that fits.
  uint8_t head[7] = {};
  size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::recv(s, head + got, sizeof head - got, 0);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  EXPECT_EQ(head[0], 16);
  EXPECT_EQ(GetLE16(head + 1), 1000u);
  EXPECT_EQ(GetLE32(head + 3), (3u << 20) | 1000u);
  ::close(s);
}

// A galaxy whose star map does not fit one block is refused before it is
// served, with a message that says why; one that fits is served.
TEST(DemoServerBlocks, AGalaxyTooLargeForOneStarMapBlockIsRefused) {
  DemoServer::Options options;
  options.galaxy = {9, 400};
  EXPECT_EQ(DemoServer(options).Refusal(), "");
  options.maxBlock = 2000;
  const std::string refusal = DemoServer(options).Refusal();
  EXPECT_NE(refusal.find("cannot be sent"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("at most 2000"), std::string::npos) << refusal;
}

}  // namespace
