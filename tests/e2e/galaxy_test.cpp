// The demo galaxy against the client's own readers: the star-map file, the
// catalogue, and every message of a login, applied in the order a server sends
// them to a model built as the game session builds it; the model must take each
// message whole (no byte left over, none missing) and then hold what was
// generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/players/research.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/wormhole.h"
#include "client/model/world/worldclasses.h"
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
#include "support/demo/galaxy.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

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
  EXPECT_EQ(kinds,
            (std::set<uint8_t>{otWormhole, otMineField, otDebris, otMineralPacket, otFleet, otBattle, otMarker}));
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
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({5, 800});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  EXPECT_EQ(Server().ServerParams.StarMapId, galaxy.Generation());
  EXPECT_EQ(Server().ServerParams.UniverseSize, galaxy.UniverseSize());
  EXPECT_EQ(Server().ServerParams.SectorCount, galaxy.SectorCount());
  EXPECT_EQ(Server().ServerParams.PlanetCount, galaxy.Planets().size());
  EXPECT_EQ(Server().ServerParams.UnitsPerYear, DemoGalaxy::UnitsPerYear);
  EXPECT_EQ(Server().ServerParams.MaxPlayers, DemoGalaxy::MaxPlayers);
  EXPECT_EQ(Server().UniverseUnits, galaxy.MapUnits());
  // The map side is a whole number of sectors.
  EXPECT_EQ(Server().SectorSize * Server().SectorsPerSide, Server().UniverseUnits);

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

  ASSERT_TRUE(model.planetsMade);
  for (const auto& p : galaxy.Planets()) {
    TListObject* planet = model.Find(otPlanet, 0, p.id, p.x, p.y, galaxy);
    ASSERT_NE(planet, nullptr) << "planet " << p.id;
    EXPECT_EQ(planet->Position, (TPoint{p.x, p.y}));
  }
}

TEST(DemoGalaxy, ModelHoldsThePlayersResearchTechnologiesAndDesigns) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({2, 500});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_EQ("", model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_EQ("", model.ApplyAll(galaxy.ResearchMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.TechnologyMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.DesignMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.EventMessages()));

  EXPECT_STREQ(PlayerState().SelfPlayer->RaceName, "Test Pioneers");
  for (const auto& p : galaxy.OtherPlayers()) {
    const TPlayer* player = PlayerState().Players->Player(p.number);
    ASSERT_NE(player, nullptr) << int(p.number);
    EXPECT_EQ(std::string(player->RaceName), p.name);
    EXPECT_EQ(player->Relation, p.relation);
    EXPECT_EQ(player->Emblem, p.emblem);
  }
  // The scores are the galaxy's own figures (each player's planets among
  // them), placed by the score.
  const size_t players = 1 + galaxy.OtherPlayers().size();
  for (uint8_t n = 1; n <= players; ++n) {
    const TPlayer* player = PlayerState().Players->Player(n);
    ASSERT_NE(player, nullptr) << int(n);
    const auto planets = std::count_if(galaxy.Planets().begin(), galaxy.Planets().end(), [n](const auto& p) {
      return p.owner == n && (p.state == DemoGalaxy::Own || p.state == DemoGalaxy::Foreign);
    });
    EXPECT_GT(planets, 0) << int(n);
    EXPECT_EQ(player->Latest().Values[1], static_cast<float>(planets)) << "planets of player " << int(n);
    const auto figures = galaxy.ScoreFigures(n);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(player->Latest().Values[k], figures[k]) << int(n) << " figure " << k;
    uint8_t place = 1;
    for (uint8_t other = 1; other <= players; ++other) place += galaxy.ScoreFigures(other)[0] > figures[0] ? 1 : 0;
    EXPECT_EQ(player->Latest().Rank, place) << int(n);
  }
  // The own technology levels are the research's.
  int levels = 0;
  for (int16_t level : galaxy.ResearchLevels()) levels += level;
  EXPECT_EQ(PlayerState().Players->Player(DemoGalaxy::SelfNumber)->Latest().Values[8], static_cast<float>(levels));
  EXPECT_TRUE(PlayerState().Players->Player(2)->Flags & plOnline);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(model.research->Fields[f].Level, galaxy.ResearchLevels()[f]);
  for (const auto& [c, i] : galaxy.OwnTechnologies())
    EXPECT_NE(PlayerState().SelfPlayer->Technologies.Item(c, i), nullptr) << int(c) << "/" << int(i);
  for (const auto& d : galaxy.Designs()) {
    const TPlayer* owner = PlayerState().Players->Player(d.player);
    const TDesignItem* design = owner->Designs.Design(d.number);
    ASSERT_NE(design, nullptr) << d.name;
    EXPECT_EQ(std::string(design->Name.c_str()), d.name);
    EXPECT_EQ(design->IsShip(), d.ship);
    EXPECT_EQ(design->SlotCount, d.slotCells.size() / 3);
  }
  // Three mails from players; events of technologies gained, then the region
  // and the support events.
  EXPECT_EQ(model.mails.size(), 3u);
  ASSERT_GE(model.events.size(), 3u);
  EXPECT_EQ(std::vector<uint16_t>(model.events.end() - 2, model.events.end()), (std::vector<uint16_t>{110, 115}));
  EXPECT_EQ(std::count(model.events.begin(), model.events.end(), 7), model.events.size() - 2);
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

// The home planet the galaxy gives the registered race suits that race: the
// habitability the client works out for it is the best there is.
TEST(DemoGalaxy, TheHomePlanetSuitsTheRegisteredRace) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({3, 500});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  // The demo race's ranges; the third one immune.
  for (int k = 0; k < 3; ++k) {
    model.race.EnvMin[k] = static_cast<int8_t>(k == 2 ? 102 : 10 + 20 * k);
    model.race.EnvMax[k] = static_cast<int8_t>(k == 2 ? 102 : 40 + 30 * k);
  }
  ASSERT_EQ("", model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_EQ("", model.ApplyAll(galaxy.TechnologyMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.DesignMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.PlanetMessages(&model.race)));
  const DemoGalaxy::Planet& home = galaxy.HomePlanet();
  auto* planet = static_cast<TPlanet*>(model.Find(otPlanet, DemoGalaxy::SelfNumber, home.id, home.x, home.y, galaxy));
  ASSERT_NE(planet, nullptr);
  EXPECT_EQ(planet->Planet.Environment[0], 25);
  EXPECT_EQ(planet->Planet.Environment[1], 50);
  EXPECT_EQ(planet->Planet.Habitability, 100);
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

TEST(DemoGalaxy, ModelHoldsEveryObjectTheServerReports) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({4, 700});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_EQ("", model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_EQ("", model.ApplyAll(galaxy.TechnologyMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.DesignMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.ObjectMessages()));

  uint32_t fleets = 0, seen = 0;
  for (const auto& o : galaxy.Objects()) {
    TListObject* object = model.Find(o.type, o.owner, o.id, o.x, o.y, galaxy);
    ASSERT_NE(object, nullptr) << "object " << o.id << " of type " << int(o.type);
    ++seen;
    EXPECT_EQ(object->Position, (TPoint{o.x, o.y})) << o.id;
    EXPECT_EQ(object->Object.IdOwner, o.owner) << o.id;
    switch (o.type) {
      case otFleet: {
        auto* fleet = static_cast<TFleet*>(object);
        ++fleets;
        if (o.owner == DemoGalaxy::SelfNumber) {
          EXPECT_EQ(fleet->WayPointCount(), o.waypoints) << o.id;
        }
        uint32_t ships = 0, extra = 0;
        for (const TShipGroup& g : fleet->Groups) ships += g.Count;
        for (const auto& group : o.extraGroups) extra += group.second;
        EXPECT_EQ(ships, o.owner == DemoGalaxy::SelfNumber ? o.ships + 1 + extra : o.ships) << o.id;
        break;
      }
      case otMarker:
        ASSERT_NE(static_cast<TMarker*>(object)->Shape, nullptr);
        EXPECT_EQ(std::string(static_cast<TMarker*>(object)->Shape->Text.c_str()), o.text);
        break;
      case otWormhole: {
        auto* wormhole = static_cast<TWormhole*>(object);
        ASSERT_NE(wormhole->Link(), nullptr) << o.id;
        EXPECT_EQ(wormhole->Link()->Object.IdName, o.link);
        break;
      }
      case otMineField:
        EXPECT_GT(static_cast<TMineField*>(object)->MineCount, 0u);
        break;
      default:
        break;
    }
  }
  EXPECT_GT(fleets, 8u);
  EXPECT_EQ(seen, galaxy.Objects().size());
  // The battle's rounds went to its record file in the game folder, each kept
  // (they came at increasing model times), and the clock is back at the time
  // of the report.
  const std::string battleFile = std::string(GamePath.c_str()) + "/13000.BTL";
  ASSERT_TRUE(std::filesystem::exists(battleFile));
  std::vector<uint8_t> stored(std::filesystem::file_size(battleFile));
  std::FILE* f = std::fopen(battleFile.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fread(stored.data(), 1, stored.size(), f), stored.size());
  std::fclose(f);
  TBattleHistory history;
  ASSERT_TRUE(history.ReadFile(stored));
  EXPECT_EQ(history.RoundCount, 3u);
  EXPECT_EQ(history.LastRound, 2u);
  EXPECT_EQ(Server().ServerParams.ModelTime, galaxy.StartTime());
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

// Each object the server reports is an object of its own in the client: no
// two of one type and owner share a number. A galaxy large enough that the
// own fleets' numbers run past those of the two fleets placed beside the
// first one held two fleets fewer than the server counted.
TEST(DemoGalaxy, EveryObjectOfALargeGalaxyIsAnObjectOfItsOwn) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({1, 64000});
  std::set<std::tuple<uint8_t, uint8_t, uint32_t>> names;
  for (const auto& o : galaxy.Objects())
    EXPECT_TRUE(names.emplace(o.type, o.owner, o.id).second)
        << "type " << int(o.type) << " owner " << int(o.owner) << " number " << o.id;

  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_EQ("", model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_EQ("", model.ApplyAll(galaxy.DesignMessages()));
  ASSERT_EQ("", model.ApplyAll(galaxy.ObjectMessages()));
  size_t held = 0;
  for (uint32_t i = 0; i < model.objects->SectorTotal(); ++i) held += model.objects->Sector(i).ObjectCount;
  EXPECT_EQ(held, galaxy.Planets().size() + galaxy.Objects().size());
}

// A fleet's course is drawn along its heading, counted from east towards the
// top of the map: every foreign fleet the demo moves heads where it goes next,
// and every own fleet with a route faces its first target.
TEST(DemoGalaxy, FleetsHeadTheWayTheyMove) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({4, 700});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  ASSERT_EQ("", model.ApplyAll(galaxy.PlayerMessages(model.race)));
  ASSERT_EQ("", model.ApplyAll(galaxy.ObjectMessages()));
  // Along the course: the share of the move that lies in the heading's direction.
  auto along = [](uint16_t heading, double dx, double dy) {
    const double theta = heading * 0.01 * std::numbers::pi / 180.0;
    return (std::cos(theta) * dx - std::sin(theta) * dy) / std::hypot(dx, dy);
  };
  auto eachFleet = [&model](const auto& work) {
    for (uint32_t i = 0; i < model.objects->SectorTotal(); ++i)
      for (TListObject* o = model.objects->Sector(i).Head(0); o != nullptr; o = o->NextY())
        if (o->Type() == otFleet) work(o);
  };
  int routed = 0;
  eachFleet([&](TListObject* o) {
    auto* own = static_cast<TFleet*>(o);
    if (own->Object.IdOwner != DemoGalaxy::SelfNumber || own->WayPoints.size() < 2) return;
    const TObject* target = own->WayPoints[1].Target;
    if (target == nullptr || target->Position == own->Position) return;
    ++routed;
    EXPECT_GT(along(own->Heading, target->Position.x - own->Position.x, target->Position.y - own->Position.y), 0.99)
        << "own fleet " << own->Object.IdName << " heading " << own->Heading;
  });
  EXPECT_GT(routed, 3);
  std::vector<const DemoGalaxy::Object*> foreign;
  for (const DemoGalaxy::Object& o : galaxy.Objects())
    if (o.type == otFleet && o.owner != DemoGalaxy::SelfNumber) foreign.push_back(&o);
  ASSERT_FALSE(foreign.empty());
  const DemoGalaxy::Object& watched = *foreign[0];
  // Two round trips of the first foreign fleet: its place and heading as the
  // login leaves it, then after each move.
  std::vector<std::pair<TPoint, uint16_t>> seen;
  TListObject* fleet = nullptr;
  eachFleet([&](TListObject* o) {
    if (o->Object.IdName == watched.id && o->Object.IdOwner == watched.owner) fleet = o;
  });
  ASSERT_NE(fleet, nullptr);
  seen.emplace_back(fleet->Position, static_cast<TFleet*>(fleet)->Heading);
  for (uint32_t step = 0; step < 40 * foreign.size(); step += static_cast<uint32_t>(foreign.size())) {
    ASSERT_EQ("", model.ApplyAll({galaxy.MoveForeignFleet(step)}));
    eachFleet([&](TListObject* o) {
      if (o->Object.IdName == watched.id && o->Object.IdOwner == watched.owner) fleet = o;
    });
    ASSERT_NE(fleet, nullptr);
    seen.emplace_back(fleet->Position, static_cast<TFleet*>(fleet)->Heading);
  }
  int moves = 0;
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    const double dx = seen[i + 1].first.x - seen[i].first.x, dy = seen[i + 1].first.y - seen[i].first.y;
    if (dx == 0 && dy == 0) continue;
    ++moves;
    EXPECT_GT(along(seen[i].second, dx, dy), 0.99) << "move " << i << " heading " << seen[i].second;
  }
  EXPECT_GT(moves, 30);
  // As the login leaves it, it heads where it first goes.
  for (size_t i = 1; i < seen.size(); ++i) {
    const double dx = seen[i].first.x - seen[0].first.x, dy = seen[i].first.y - seen[0].first.y;
    if (dx == 0 && dy == 0) continue;
    EXPECT_GT(along(seen[0].second, dx, dy), 0.99) << "at the login, heading " << seen[0].second;
    break;
  }
  // The headings of moves straight along the axes, as the client reads them.
  EXPECT_EQ(DemoGalaxy::HeadingOf(5, 0), 0);
  EXPECT_EQ(DemoGalaxy::HeadingOf(0, -5), 9000);
  EXPECT_EQ(DemoGalaxy::HeadingOf(-5, 0), 18000);
  EXPECT_EQ(DemoGalaxy::HeadingOf(0, 5), 27000);
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

// The state a refused message must leave as it was: everything the database
// keeps of the model, the clock, and the events and mails handed on.
Bytes ModelState(const DemoModel& model) {
  TByteWriter out;
  out.U32(Server().ServerParams.ModelTime);
  model.players->Save(out);
  model.research->Save(out);
  EXPECT_TRUE(model.objects->Save(out));
  out.U32(static_cast<uint32_t>(model.events.size())).U32(static_cast<uint32_t>(model.mails.size()));
  return out.Take();
}

// What a message is: its type, and for an object message the object's class
// and the sub-code, for the others the sub-code after the type.
std::string MessageKind(const Bytes& m) {
  if (m.empty()) return "empty";
  const int type = m[0];
  if (type == 1) return "1";
  if (type == 5) return m.size() < 10 ? "5 short" : "5/" + std::to_string(m[1] & 0x0F) + "/" + std::to_string(m[9]);
  return std::to_string(type) + "/" + (m.size() < 2 ? std::string("-") : std::to_string(m[1]));
}

TEST(DemoGalaxy, EveryMessageIsAppliedWholeOrNotAtAll) {
  TestSupport::TFreshGame game;
  // One message of each kind the galaxy sends, in the order a login sends
  // them; before the message itself, each of its prefixes is refused and the
  // model is then as it was.
  const DemoGalaxy galaxy({9, 300});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  std::vector<Bytes> messages{DemoGalaxy::ModelTimer(galaxy.StartTime())};
  for (const std::vector<Bytes>& part :
       {galaxy.PlayerMessages(model.race), galaxy.ResearchMessages(), galaxy.TechnologyMessages(),
        galaxy.DesignMessages(), galaxy.PlanetMessages(), galaxy.ObjectMessages(), galaxy.EventMessages()})
    messages.insert(messages.end(), part.begin(), part.end());

  std::set<std::string> tried;
  for (const Bytes& message : messages) {
    const std::string kind = MessageKind(message);
    if (tried.insert(kind).second) {
      for (size_t length = 1; length < message.size(); ++length) {
        const Bytes before = ModelState(model);
        TByteReader in(message.data(), length);
        uint8_t type = 0;
        in.U8(type);
        const bool taken = model.Apply(type, in) && in.Ok();
        EXPECT_FALSE(taken) << "message " << kind << " taken from " << length << " of " << message.size() << " bytes";
        if (taken) break;  // the model has moved on: the rest would compare against another state
        ASSERT_EQ(ModelState(model), before)
            << "message " << kind << " cut at " << length << " of " << message.size() << " bytes changed the model";
      }
    }
    ASSERT_EQ("", model.ApplyAll({message})) << kind;
  }
  // Every class of object and every kind of message of a login was tried.
  for (const char* kind : {"1", "5/2/1", "5/2/3", "5/2/23", "5/3/3", "5/4/1", "5/4/3", "5/5/1", "5/5/3", "5/6/1",
                           "5/6/3", "5/7/1", "5/7/3", "5/8/46", "5/8/2", "5/8/47", "5/9/1", "5/9/3"})
    EXPECT_TRUE(tried.count(kind)) << kind;
}

TEST(DemoGalaxy, EveryLoginBlockReadsWholeInOrder) {
  TestSupport::TFreshGame game;
  const DemoGalaxy galaxy({6, 600});
  TestSupport::CapturedReports reports(game.Program);
  DemoModel model(game);
  std::string failed;
  ASSERT_TRUE(model.LoadStarMap(galaxy, failed)) << failed;
  const std::vector<Bytes> blocks = galaxy.LoginBlocks(model.race, galaxy.StartTime(), true);
  ASSERT_GE(blocks.size(), 3u);
  ASSERT_EQ(blocks[1][0], 2) << "the star map comes second, alone in its block";
  EXPECT_EQ("", model.ApplyBlock(blocks[0]));
  for (size_t i = 2; i < blocks.size(); ++i) EXPECT_EQ("", model.ApplyBlock(blocks[i])) << "block " << i;
  for (const auto& p : galaxy.Planets()) {
    if (p.state == DemoGalaxy::Unexplored) continue;
    auto* planet = static_cast<TPlanet*>(model.Find(otPlanet, p.owner, p.id, p.x, p.y, galaxy));
    ASSERT_NE(planet, nullptr) << p.id;
    EXPECT_EQ(planet->Object.IdOwner, p.owner) << p.id;
    EXPECT_EQ(planet->Planet.Population, static_cast<int32_t>(p.population)) << p.id;
    EXPECT_EQ(planet->HasStarbase(), p.starbase) << p.id;
    // Own planets have their installations and production queues.
    EXPECT_EQ(planet->Building() != nullptr, p.state == DemoGalaxy::Own) << p.id;
    if (planet->Building() != nullptr) {
      EXPECT_EQ(planet->Building()->Count(), p.queueItems) << p.id;
    }
  }
}

}  // namespace
