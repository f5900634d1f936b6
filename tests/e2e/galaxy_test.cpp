// The demo galaxy against the client's own readers: the star-map file, the
// catalogue, and every message of a login, applied in the order a server sends
// them to a model built as the game session builds it; the model must take each
// message whole (no byte left over, none missing) and then hold what was
// generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/designmessages.h"
#include "client/model/players/designitem.h"
#include "client/model/players/players.h"
#include "client/model/players/playerseams.h"
#include "client/model/players/research.h"
#include "client/model/players/technology.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/worldhost.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/wormhole.h"
#include "client/model/world/worldclasses.h"
#include "support/capturedreports.h"
#include "support/demo/galaxy.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;

// The model of one game as the session makes it from a star-map file, with the
// mail and event stores standing in as lists.
class DemoModel : public TEventSink, public TUserMailSink {
 public:
  DemoModel() : m_OldRoot(RootPath), m_OldLang(LangPath), m_OldGame(GamePath) {
    RootPath = m_Root.Path().c_str();
    // The game folder (battle records are written there).
    std::filesystem::create_directories(m_Root.File("DATA/GAME"));
    GamePath = m_Root.File("DATA/GAME").c_str();
    LangPath = m_Root.File("TEXT/ENG").c_str();
    std::filesystem::create_directories(m_Root.File("TEXT/ENG"));
    for (const char* name : {"TECHNLGY.TXT", "RMAIL.TXT", "ELEMENT.TXT"})
      std::filesystem::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/ENG/" + name,
                                 m_Root.File(std::string("TEXT/ENG/") + name));
    SetEventSink(this);
    SetUserMailSink(this);
    // PLAYER.INI keeps the password only sealed; this store seals every
    // secret the same way and never in clear.
    m_Protect = ProtectSecretHook;
    ProtectSecretHook = [](const std::string&, std::string& stored) {
      stored = "sealed";
      return true;
    };
    for (uint8_t& on : EventSwitches) on = 1;
    UniverseState = 0;
    MessageTrace = "";
  }
  ~DemoModel() override {
    RemovePlayersLink();
    CurrentPlayer = nullptr;
    PlayersSession = TPlayersSessionHooks();
    objects.reset();
    deleted.reset();
    players.reset();
    research.reset();
    technology.reset();
    SetUserMailSink(nullptr);
    SetEventSink(nullptr);
    for (uint8_t type = otPlanet; type <= otMarker; ++type) SetObjectCreator(type, nullptr);
    ResetServerParams();
    RootPath = m_OldRoot;
    LangPath = m_OldLang;
    GamePath = m_OldGame;
    ProtectSecretHook = m_Protect;
  }

  bool AddReceivedMail(const bEMsg& event) override {
    events.push_back(event.Template);
    return true;
  }
  void AddUserMail(const bUserMail& mail) override { mails.push_back(mail.Text); }
  void DeleteMailFromPlayer(uint8_t) override {}

  // The star-map file: parameters, catalogue, and the sectors when planets can
  // be made. False at the first part that does not read.
  bool LoadStarMap(const DemoGalaxy& galaxy, std::string& failed) {
    const std::string path = m_Root.File("MAP.XY");
    TestSupport::WriteFileBytes(path, std::string(galaxy.StarMapFile().begin(), galaxy.StarMapFile().end()));
    TFile file;
    uint8_t magic[4] = {};
    uint16_t version = 0;
    if (!file.Open(path.c_str(), fmRead | fmBinary) || !file.Read(magic, 4) || std::memcmp(magic, "OVNA", 4) != 0 ||
        !file.ReadU16(version) || !LoadStarMapServerParams(file, version))
      return failed = "parameters", false;
    const int64_t at = file.Tell();
    file.Close();
    InstallWorldClasses();
    players = std::make_unique<TPlayers>();
    objects = std::make_unique<TObjects>();
    research = std::make_unique<TResearch>();
    technology = std::make_unique<TTechnology>();
    deleted = std::make_unique<TDeletedObjects>();
    InstallPlayersLink();
    TByteReader in(galaxy.StarMapFile().data() + at, galaxy.StarMapFile().size() - at);
    if (!technology->Load(in)) return failed = "catalogue", false;
    planetsMade = ObjectCreator(otPlanet) != nullptr;
    if (planetsMade && (!objects->BuildSectors(in) || !in.AtEnd())) return failed = "sectors", false;
    race.RaceInfo = 0x12;
    std::strcpy(race.RaceName, "Test Pioneers");
    std::strcpy(race.Language, "ENG");
    std::strcpy(race.LognName, "PILOT");
    std::strcpy(race.Password, "SECRET1");
    race.StarMapId = galaxy.Generation();
    PlayersSession.GameRace = &race;
    SelfNumber = DemoGalaxy::SelfNumber;
    if (!players->AddSelfPlayer(race)) return failed = "own player", false;
    CurrentPlayer = SelfPlayer;
    return true;
  }

  // One message after its type byte, through the reader of its type.
  bool Apply(uint8_t type, TByteReader& in) {
    switch (type) {
      case 1: {
        uint32_t time = 0, tick = 0;
        uint8_t kept = 0, check = 0;
        in.U32(time);
        in.U32(tick);
        in.U8(kept);
        if (!in.U8(check) || check != 0xAA) return false;
        ServerParams.ModelTime = time;
        return true;
      }
      case 5: return objects->CachePObj(in);
      case 6: return players->TM(in);
      case 7: return UnpackDesigns(SelfPlayer->Designs, in);
      case 8: return research->TM(in);
      case 9: return SelfPlayer->Technologies.UnpackTechnology(in);
      default: return false;
    }
  }
  // Messages back to back, as a block holds them: each must be read whole for
  // the next one to start at its type byte.
  ::testing::AssertionResult ApplyBlock(const Bytes& block) {
    TByteReader in(block);
    size_t n = 0;
    while (!in.AtEnd()) {
      const size_t at = in.Position();
      uint8_t type = 0;
      in.U8(type);
      MessageTrace = "";
      if (!Apply(type, in) || !in.Ok())
        return ::testing::AssertionFailure() << "message " << n << " of type " << int(type) << " at byte " << at
                                             << " refused: " << MessageTrace.c_str();
      ++n;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ApplyAll(const std::vector<Bytes>& messages) {
    for (size_t i = 0; i < messages.size(); ++i) {
      TByteReader in(messages[i]);
      uint8_t type = 0;
      in.U8(type);
      MessageTrace = "";
      if (!Apply(type, in) || !in.Ok())
        return ::testing::AssertionFailure() << "message " << i << " of type " << int(type) << " refused: "
                                             << MessageTrace.c_str();
      if (!in.AtEnd())
        return ::testing::AssertionFailure() << "message " << i << " of type " << int(type) << " left "
                                             << in.Remaining() << " bytes unread: " << MessageTrace.c_str();
    }
    return ::testing::AssertionSuccess();
  }

  TListObject* Find(uint8_t type, uint8_t owner, uint32_t id, int32_t x, int32_t y, const DemoGalaxy& galaxy) {
    return objects->FindObject(TObjectKey::Make(type, owner, galaxy.KeySector(x, y), id));
  }

  RaceRecord race;
  std::unique_ptr<TPlayers> players;
  std::unique_ptr<TObjects> objects;
  std::unique_ptr<TResearch> research;
  std::unique_ptr<TTechnology> technology;
  std::unique_ptr<TDeletedObjects> deleted;
  bool planetsMade = false;
  std::vector<uint16_t> events;
  std::vector<std::string> mails;
  TestSupport::CapturedReports reports;

 private:
  TestSupport::TempDir m_Root;
  TString m_OldRoot;
  TString m_OldLang;
  TString m_OldGame;
  TProtectSecret m_Protect = nullptr;
};

TEST(DemoGalaxy, TheSameSeedMakesTheSameGalaxyAndAnotherSeedAnother) {
  const RaceRecord race;
  const DemoGalaxy a({7, 400}), b({7, 400}), c({8, 400}), d({7, 900});
  EXPECT_EQ(a.StarMapFile(), b.StarMapFile());
  EXPECT_EQ(a.LoginBlocks(race, 1000, true), b.LoginBlocks(race, 1000, true));
  EXPECT_NE(a.StarMapFile(), c.StarMapFile());
  EXPECT_NE(a.Generation(), c.Generation());
  // Another size is another game, not the same game grown.
  EXPECT_NE(a.Generation(), d.Generation());
  EXPECT_GT(d.Planets().size(), a.Planets().size());
}

TEST(DemoGalaxy, HoldsEveryKindOfObjectAndPlanetState) {
  const DemoGalaxy galaxy({3, 600});
  std::set<uint8_t> kinds;
  for (const auto& o : galaxy.Objects()) kinds.insert(o.type);
  EXPECT_EQ(kinds, (std::set<uint8_t>{otWormhole, otMineField, otDebris, otMineralPacket, otFleet, otBattle, otMarker}));
  std::set<int> states;
  for (const auto& p : galaxy.Planets()) states.insert(p.state);
  EXPECT_EQ(states.size(), 4u);
  EXPECT_NEAR(static_cast<double>(galaxy.Planets().size() + galaxy.Objects().size()), 600.0, 30.0);
  // Every planet lies on the map, and no two share a point.
  std::set<std::pair<int32_t, int32_t>> points;
  for (const auto& p : galaxy.Planets()) {
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < galaxy.MapUnits() && p.y < galaxy.MapUnits());
    points.insert({p.x, p.y});
  }
  EXPECT_EQ(points.size(), galaxy.Planets().size());
}

TEST(DemoGalaxy, StarMapFileGivesTheParametersCatalogueAndPlanets) {
  const DemoGalaxy galaxy({5, 800});
  DemoModel model;
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  EXPECT_EQ(ServerParams.StarMapId, galaxy.Generation());
  EXPECT_EQ(ServerParams.UniverseSize, galaxy.UniverseSize());
  EXPECT_EQ(ServerParams.SectorCount, galaxy.SectorCount());
  EXPECT_EQ(ServerParams.PlanetCount, galaxy.Planets().size());
  EXPECT_EQ(ServerParams.UnitsPerYear, DemoGalaxy::UnitsPerYear);
  EXPECT_EQ(ServerParams.MaxPlayers, DemoGalaxy::MaxPlayers);
  EXPECT_EQ(UniverseUnits, galaxy.MapUnits());
  // The map side is a whole number of sectors.
  EXPECT_EQ(SectorSize * SectorsPerSide, UniverseUnits);

  for (uint8_t c = 0; c < TechnologyCategoryCount; ++c) {
    EXPECT_EQ(model.technology->Count(c), galaxy.CatalogueCounts()[c]) << "category " << int(c);
    // Every item has its name in the shipped texts.
    for (uint8_t i = 0; i < model.technology->Count(c); ++i)
      EXPECT_STRNE(model.technology->Item(c, i)->GetName(), "???") << int(c) << "/" << int(i);
  }
  // The hulls' slot tables as generated.
  const auto* hull = static_cast<const TShipHull*>(model.technology->Item(tcShipHull, 10));
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->SlotCount(), DemoGalaxy::HullSlotCount(0, 10));
  // The catalogue section stored again is the section that was sent.
  TByteWriter again;
  ASSERT_TRUE(model.technology->Save(again));
  EXPECT_EQ(again.Vector(), galaxy.CatalogueSection());

  if (!model.planetsMade) GTEST_SKIP() << "no planet class in the world model yet: the sectors were not built";
  for (const auto& p : galaxy.Planets()) {
    TListObject* planet = model.Find(otPlanet, 0, p.id, p.x, p.y, galaxy);
    ASSERT_NE(planet, nullptr) << "planet " << p.id;
    EXPECT_EQ(planet->Position, (TPoint{p.x, p.y}));
  }
}

TEST(DemoGalaxy, ModelHoldsThePlayersResearchTechnologiesAndDesigns) {
  const DemoGalaxy galaxy({2, 500});
  DemoModel model;
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_TRUE(model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_TRUE(model.ApplyAll(galaxy.ResearchMessages()));
  ASSERT_TRUE(model.ApplyAll(galaxy.TechnologyMessages()));
  ASSERT_TRUE(model.ApplyAll(galaxy.DesignMessages()));
  ASSERT_TRUE(model.ApplyAll(galaxy.EventMessages()));

  EXPECT_STREQ(SelfPlayer->RaceName, "Test Pioneers");
  for (const auto& p : galaxy.OtherPlayers()) {
    const TPlayer* player = Players->Player(p.number);
    ASSERT_NE(player, nullptr) << int(p.number);
    EXPECT_EQ(std::string(player->RaceName), p.name);
    EXPECT_EQ(player->Relation, p.relation);
    EXPECT_EQ(player->Emblem, p.emblem);
    EXPECT_EQ(player->Latest().Rank, p.number) << "score of player " << int(p.number);
  }
  EXPECT_TRUE(Players->Player(2)->Flags & plOnline);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(model.research->Fields[f].Level, galaxy.ResearchLevels()[f]);
  for (const auto& [c, i] : galaxy.OwnTechnologies())
    EXPECT_NE(SelfPlayer->Technologies.Item(c, i), nullptr) << int(c) << "/" << int(i);
  for (const auto& d : galaxy.Designs()) {
    const TPlayer* owner = Players->Player(d.player);
    const TDesignItem* design = owner->Designs.Design(d.number);
    ASSERT_NE(design, nullptr) << d.name;
    EXPECT_EQ(std::string(design->Name.c_str()), d.name);
    EXPECT_EQ(design->IsShip(), d.ship);
    EXPECT_EQ(design->SlotCount, d.slots.size() / 3);
  }
  // Three mails from players; events of technologies gained, then the region
  // and the support events.
  EXPECT_EQ(model.mails.size(), 3u);
  ASSERT_GE(model.events.size(), 3u);
  EXPECT_EQ(std::vector<uint16_t>(model.events.end() - 2, model.events.end()), (std::vector<uint16_t>{110, 115}));
  EXPECT_EQ(std::count(model.events.begin(), model.events.end(), 7), model.events.size() - 2);
  EXPECT_TRUE(model.reports.All().empty()) << model.reports.All().front();
}

TEST(DemoGalaxy, ModelHoldsEveryObjectTheServerReports) {
  const DemoGalaxy galaxy({4, 700});
  DemoModel model;
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_TRUE(model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_TRUE(model.ApplyAll(galaxy.TechnologyMessages()));
  ASSERT_TRUE(model.ApplyAll(galaxy.DesignMessages()));
  const bool battles = ObjectCreator(otBattle) != nullptr;
  std::vector<Bytes> messages;
  for (const Bytes& m : galaxy.ObjectMessages()) {
    // Object messages: type 5, then the key word whose low four bits are the kind.
    if (m[0] == 5 && (m[1] & 0x0F) == otBattle && !battles) {
      continue;
    }
    messages.push_back(m);
  }
  ASSERT_TRUE(model.ApplyAll(messages));

  uint32_t fleets = 0, seen = 0;
  for (const auto& o : galaxy.Objects()) {
    if (o.type == otBattle && !battles) continue;
    TListObject* object = model.Find(o.type, o.owner, o.id, o.x, o.y, galaxy);
    ASSERT_NE(object, nullptr) << "object " << o.id << " of type " << int(o.type);
    ++seen;
    EXPECT_EQ(object->Position, (TPoint{o.x, o.y})) << o.id;
    EXPECT_EQ(object->Object.IdOwner, o.owner) << o.id;
    switch (o.type) {
      case otFleet: {
        auto* fleet = static_cast<TFleet*>(object);
        ++fleets;
        if (o.owner == DemoGalaxy::SelfNumber) EXPECT_EQ(fleet->WayPointCount(), o.waypoints) << o.id;
        uint32_t ships = 0;
        for (const TShipGroup& g : fleet->Groups) ships += g.Count;
        EXPECT_EQ(ships, o.owner == DemoGalaxy::SelfNumber ? o.ships + 1 : o.ships) << o.id;
        break;
      }
      case otMarker:
        ASSERT_NE(static_cast<TMarker*>(object)->Shape, nullptr);
        EXPECT_EQ(std::string(static_cast<TMarker*>(object)->Shape->Text.c_str()), o.text);
        break;
      case otWormhole: {
        auto* wormhole = static_cast<TWormhole*>(object);
        ASSERT_NE(wormhole->LinkedWormhole, nullptr) << o.id;
        EXPECT_EQ(wormhole->LinkedWormhole->Object.IdName, o.link);
        break;
      }
      case otMineField: EXPECT_GT(static_cast<TMineField*>(object)->MineCount, 0u); break;
      default: break;
    }
  }
  EXPECT_GT(fleets, 8u);
  EXPECT_EQ(seen, galaxy.Objects().size() - (battles ? 0 : 1));
  // The battle's rounds went to its record file in the game folder.
  if (battles) EXPECT_TRUE(std::filesystem::exists(std::string(GamePath.c_str()) + "/13000.BTL"));
  EXPECT_TRUE(model.reports.All().empty()) << model.reports.All().front();
}

TEST(DemoGalaxy, EveryLoginBlockReadsWholeInOrder) {
  const DemoGalaxy galaxy({6, 600});
  DemoModel model;
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  if (!model.planetsMade || ObjectCreator(otBattle) == nullptr)
    GTEST_SKIP() << "the world model has no planet or battle class yet";
  const std::vector<Bytes> blocks = galaxy.LoginBlocks(model.race, galaxy.StartTime(), true);
  ASSERT_GE(blocks.size(), 3u);
  ASSERT_EQ(blocks[1][0], 2) << "the star map comes second, alone in its block";
  EXPECT_TRUE(model.ApplyBlock(blocks[0]));
  for (size_t i = 2; i < blocks.size(); ++i) EXPECT_TRUE(model.ApplyBlock(blocks[i])) << "block " << i;
  for (const auto& p : galaxy.Planets()) {
    if (p.state == DemoGalaxy::Unexplored) continue;
    TListObject* planet = model.Find(otPlanet, p.owner, p.id, p.x, p.y, galaxy);
    ASSERT_NE(planet, nullptr) << p.id;
    EXPECT_EQ(planet->Object.IdOwner, p.owner) << p.id;
  }
}

}  // namespace
