// The whole game session against the demo server: the real TUniverse logs in,
// receives the whole galaxy and holds every object the server sent; closed and
// opened again on the same folder it resumes from its database, and the server
// sends only the clock. A link cut in the middle of a command loses and
// doubles nothing: the session logs in again and every command reaches the
// server once, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netostream.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/session/fixture.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "e2e/galaxyobjects.h"
#include "orvane/sessionseams.h"
#include "support/capturedreports.h"
#include "support/demo/demoserver.h"
#include "support/freshgame.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::DemoServer;

class DemoSession : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;
  TSessionSeams seams{m_Game.PlayerState};

  void SetUp() override {
    ResetServerParams();
    const std::string source = ORVANE_SOURCE_DIR;
    const std::string base = root.root.Path();
    fs::create_directories(base + "/TEXT/ENG");
    fs::copy_file(source + "/data/TEXT/ENG/TECHNLGY.TXT", base + "/TEXT/ENG/TECHNLGY.TXT");
    fs::copy_file(source + "/data/TEXT/PLANET.TXT", base + "/TEXT/PLANET.TXT");
    for (int i = 0; i < lblCommonCount; ++i) lblCommonF[i] = ("Common" + std::to_string(i) + " %s").c_str();
    DataTimeout = 10;
    SvrTimeout = 5;
    DemoServer::Options options;
    options.galaxy = {11, 300};
    options.tickMs = 100;
    options.moveEvery = 0;  // the objects stay where the galaxy put them
    options.receiveBuffer = 4096;
    server = std::make_unique<DemoServer>(options);
    ASSERT_TRUE(server->Listening());
    thread = std::thread([this] { server->Run(); });

    const DemoGalaxy& galaxy = server->Galaxy();
    entry = new TIServer("Demo");
    TServerInfo info;
    info.Generation = galaxy.Generation();
    info.MaxPlayers = DemoGalaxy::MaxPlayers;
    info.MainVersion = DemoGalaxy::FileVersion;
    entry->SetInfo(info);
    entry->Address = server->Address().c_str();
    folder = ServerDataFolder(galaxy.Generation()).c_str();
    fs::create_directories(folder);
    entry->GamePath = folder.c_str();
    list.Add(entry);
    RaceRecord race;
    std::strcpy(race.LognName, "PILOT");
    std::strcpy(race.Password, "SECRET7");
    std::strcpy(race.RaceName, "Orvanites");
    std::strcpy(race.Language, "ENG");
    ASSERT_TRUE(SaveRaceFile(folder + "/PLAYER.INI", race));
  }
  void TearDown() override {
    delete Session().Universe;
    server->Stop();
    thread.join();
    ResetWorldView();
    ResetServerParams();
  }

  // Runs the session's main-loop work until the condition holds (10 s at most).
  template <class F>
  bool Run(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Session().Universe->ProcessUniverse();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // How many objects of the galaxy the world does not hold yet.
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }

  // Every object of the galaxy, found under its key at its place with its owner.
  void ExpectTheWholeGalaxy() {
    const DemoGalaxy& galaxy = server->Galaxy();
    ASSERT_NE(Game::World().ObjectDatabase, nullptr);
    for (const auto& o : galaxy.Objects()) {
      const TListObject* object =
          Game::World().ObjectDatabase->FindObject(TObjectKey::Make(o.type, o.owner, galaxy.KeySector(o.x, o.y), o.id));
      ASSERT_NE(object, nullptr) << "object " << o.id << " of type " << int(o.type);
      EXPECT_EQ(object->Position, (TPoint{o.x, o.y})) << o.id;
      EXPECT_EQ(object->Object.IdOwner, o.owner) << o.id;
    }
    uint32_t planets = 0, own = 0;
    for (uint32_t s = 0; s < Game::World().ObjectDatabase->SectorTotal(); ++s)
      for (TListObject* p = Game::World().ObjectDatabase->Sector(s).Head(lsType); p != nullptr; p = p->NextType())
        if (p->Type() == otPlanet) {
          ++planets;
          if (p->Object.IdOwner == DemoGalaxy::SelfNumber) ++own;
        }
    EXPECT_EQ(planets, galaxy.Planets().size());
    uint32_t expectedOwn = 0;
    for (const auto& p : galaxy.Planets()) expectedOwn += p.state == DemoGalaxy::Own ? 1 : 0;
    EXPECT_EQ(own, expectedOwn);
    EXPECT_GT(own, 0u);
  }

  SessionTest::RootFolder root;
  TestSupport::CapturedReports reports{m_Game.Program};
  std::unique_ptr<DemoServer> server;
  std::thread thread;
  TServers list;
  TIServer* entry = nullptr;
  std::string folder;
};

TEST_F(DemoSession, TheGalaxyArrivesWholeAndTheNextStartResumesFromTheDatabase) {
  new TUniverse(entry, true, seams.Model());
  ASSERT_FALSE(Server().UniverseState & usLoaded);  // nothing saved yet
  ASSERT_TRUE(Session().Universe->Connect());
  ASSERT_TRUE(Run([&] {
    return (Server().UniverseState & usLoaded) && TUniverse::CanSendCommands() && Missing() == 0;
  })) << Missing()
      << " missing; " << (reports.All().empty() ? "" : reports.All()[0]);
  EXPECT_TRUE(server->LastLoginWasFull());
  ExpectTheWholeGalaxy();

  // A command queued through the session reaches the server byte for byte.
  const size_t before = server->ReceivedCount();
  TNetOStream command;
  const uint8_t bytes[] = {4, 7, 0, 0, 0, 3};
  command.Write(bytes, sizeof bytes);
  Session().Universe->QueueSendBlock(command);
  ASSERT_TRUE(Run([&] { return server->ReceivedCount() > before; }));
  bool arrived = false;
  for (const Bytes& block : server->Received()) arrived |= block == Bytes(bytes, bytes + sizeof bytes);
  EXPECT_TRUE(arrived);

  ASSERT_TRUE(Session().Universe->SaveDatabase());
  delete Session().Universe;
  ASSERT_TRUE(fs::exists(folder + "/" + kDatabaseFile));
  ASSERT_EQ(Game::World().ObjectDatabase, nullptr);

  // The next start loads the game before it connects, then logs in without a
  // refresh: the server sends only the clock, and the galaxy is all there.
  const uint32_t logins = server->Logins();
  new TUniverse(entry, true, seams.Model());
  ASSERT_TRUE(Server().UniverseState & usLoaded) << (reports.All().empty() ? "" : reports.All()[0]);
  ExpectTheWholeGalaxy();
  ASSERT_TRUE(Session().Universe->Connect());
  ASSERT_TRUE(Run([&] { return server->Logins() > logins && TUniverse::CanSendCommands(); }));
  EXPECT_FALSE(server->LastLoginWasFull());
  ExpectTheWholeGalaxy();
}

// A database that will not load leaves nothing to resume from, even when its
// backup loads in its place: the next login asks for the whole galaxy, and the
// player sees all of it without a repair of his own.
TEST_F(DemoSession, ARejectedDatabaseAsksForTheWholeGalaxyAtTheNextLogin) {
  new TUniverse(entry, true, seams.Model());
  ASSERT_TRUE(Session().Universe->Connect());
  ASSERT_TRUE(
      Run([&] { return (Server().UniverseState & usLoaded) && TUniverse::CanSendCommands() && Missing() == 0; }));
  ASSERT_TRUE(Session().Universe->SaveDatabase());
  delete Session().Universe;

  for (const bool keepBackup : {false, true}) {
    SCOPED_TRACE(keepBackup ? "the backup loads" : "no backup");
    ASSERT_TRUE(fs::exists(folder + "/" + kDatabaseFile));
    fs::resize_file(folder + "/" + kDatabaseFile, 300);
    if (!keepBackup) fs::remove(folder + "/" + kDatabaseBackupFile);
    const uint32_t logins = server->Logins();
    new TUniverse(entry, true, seams.Model());
    EXPECT_EQ((Server().UniverseState & usLoaded) != 0, keepBackup);
    ASSERT_TRUE(Session().Universe->Connect());
    ASSERT_TRUE(Run([&] {
      return server->Logins() > logins && (Server().UniverseState & usLoaded) && !(Server().UniverseState & usRepair) &&
             TUniverse::CanSendCommands() && Missing() == 0;
    })) << Missing()
        << " missing";
    EXPECT_TRUE(server->LastLoginWasFull());
    ExpectTheWholeGalaxy();
    m_Game.Server.UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
    ASSERT_TRUE(Session().Universe->SaveDatabase());  // a backup again for the next case
    delete Session().Universe;
  }
}

TEST_F(DemoSession, CommandsCutOffInTheMiddleOfABlockReachTheServerOnceAfterTheSessionLogsInAgain) {
  new TUniverse(entry, true, seams.Model());
  ASSERT_TRUE(Session().Universe->Connect());
  ASSERT_TRUE(Run([&] {
    return (Server().UniverseState & usLoaded) && TUniverse::CanSendCommands() && Missing() == 0;
  })) << Missing()
      << " missing; " << (reports.All().empty() ? "" : reports.All()[0]);
  ASSERT_NE(PlayerState().SelfPlayer, nullptr);
  ASSERT_NE(PlayerState().SelfPlayer->Designs.Design(1), nullptr);
  const uint32_t logins = server->Logins();

  // A command through the model's sender, answered before the cut.
  const size_t start = server->ReceivedCount();
  std::vector<Bytes> queued = {{3, 5, 1, 'Q'}};
  ASSERT_TRUE(SendDesignAlias(1, 'Q'));
  ASSERT_TRUE(Run([&] { return PlayerState().SelfPlayer->Designs.Design(1)->Alias == 'Q'; }));

  // Then a command far longer than the socket buffers hold, so that it is
  // still on its way when the server ends the link after its first frame, and
  // two more queued behind it: one of them answered by the server.
  server->CutInNextLongBlock();
  Bytes longCommand = {4, 7, 0, 0, 0, 3, 0, 0, 0, 9};
  for (uint32_t i = 0; longCommand.size() < 600000; ++i) longCommand.push_back(static_cast<uint8_t>(i * 31 + i / 251));
  const Bytes shortCommand = {4, 7, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3};
  // The alias goes into the queue as its sender would put it there: the
  // sender itself refuses once the client has seen the cut, which on a busy
  // machine can happen before this line runs.
  const Bytes aliasCommand = {3, 5, 1, 'R'};
  for (const Bytes* block : std::vector<const Bytes*>{&longCommand, &shortCommand, &aliasCommand}) {
    TNetOStream stream;
    stream.Write(block->data(), static_cast<uint32_t>(block->size()));
    Session().Universe->QueueSendBlock(stream);
    queued.push_back(*block);
  }

  // The link is lost with the long command half sent; the session logs in
  // again as after any lost link.
  ASSERT_TRUE(
      Run([&] { return server->MidBlockCuts() == 1 && Session().GServer->RequestState() == TCursor::rsFinished; }));
  EXPECT_EQ(server->ReceivedCount(), start + 1);
  EXPECT_NE(Session().Universe->Outgoing().MemoryCount() + Session().Universe->Outgoing().FileCount(), 0u);
  ASSERT_TRUE(Session().Universe->Connect());
  ASSERT_TRUE(Run([&] {
    return server->Logins() > logins && server->ReceivedCount() >= start + queued.size() &&
           PlayerState().SelfPlayer->Designs.Design(1)->Alias == 'R';
  })) << server->ReceivedCount() - start
      << " of " << queued.size() << " commands arrived";

  // Every command arrived once, in the order queued, byte for byte, and
  // nothing more follows.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::vector<Bytes> received = server->Received();
  ASSERT_EQ(received.size(), start + queued.size());
  for (size_t i = 0; i < queued.size(); ++i)
    EXPECT_TRUE(received[start + i] == queued[i])
        << "command " << i << " of " << received[start + i].size() << " bytes, queued " << queued[i].size();
  EXPECT_EQ(server->MidBlockCuts(), 1u);
  EXPECT_EQ(Session().Universe->Outgoing().MemoryCount() + Session().Universe->Outgoing().FileCount(), 0u);

  // What the server sent is all held: the galaxy, both answers, and the clock
  // of the new link.
  ExpectTheWholeGalaxy();
  ASSERT_TRUE(Run([&] { return Server().ServerParams.ModelTime >= server->ModelTime() - 1; }));
}

}  // namespace
