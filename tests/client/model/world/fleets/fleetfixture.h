// A world with players for the fleet tests: the core test world (10 x 10
// sectors of 1000 map units, 100 units per light year), a small catalogue of
// three ship hulls (classes 2, 5 and none) and two engines, the players model
// with the self player 1 and players 2 (allied) and 4 (hostile), designs made
// to measure, and fleets made by their real class.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/core/worldfixture.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/fleetfilter.h"
#include "support/messages.h"
#include "support/tempdir.h"

namespace FleetTest {

using namespace Game;
using TestSupport::KeyWord;
using TestSupport::Message;

inline std::vector<TestSupport::TechItem> Catalogue() {
  using ModelTest::Tech;
  std::vector<TestSupport::TechItem> items;
  const uint16_t hullFlags[3] = {0x20 << 2, 0x20 << 5, 0};
  for (uint8_t i = 0; i < 3; ++i) {
    auto hull = Tech(tcShipHull, i, ModelTest::HullRecord(0, {{1, 0xFFFF}, {1, 0xFFFF}}));
    hull.flags = hullFlags[i];
    items.push_back(hull);
  }
  // Engines: economic, optimal and safe warp, fuel use per warp code 0..9.
  items.push_back(Tech(tcShipEngine, 0, ModelTest::Own([](TByteWriter& w) {
                         w.U8(3).U8(5).U8(7);
                         for (int16_t v : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) w.I16(v);
                       })));
  items.push_back(Tech(tcShipEngine, 1, ModelTest::Own([](TByteWriter& w) {
                         w.U8(2).U8(4).U8(6);
                         for (int16_t v : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) w.I16(v);
                       })));
  return items;
}

struct DesignSpec {
  const char* name = "Scout";
  uint8_t hull = 0;
  uint8_t engine = 0;
  uint16_t mass = 10;
  int32_t cargo = 0;
  uint16_t fuelCapacity = 100;
  uint16_t fuelGeneration = 0;
  float rating = 0.0f;
  int32_t armor = 100;
  uint16_t cloak = 0;
  uint32_t scan[2] = {0, 0};
  uint8_t number = 0;  // the design record's first byte
};

class FleetWorld : public WorldTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    game = std::make_unique<ModelTest::SmallGameIn>(m_Game, Catalogue());
    ASSERT_TRUE(game->loaded);
    m_Game.Server.ServerParams.ModelTime = 1000;
    game->players->SetPlayer(std::make_unique<TPlayer>(4));
    for (uint8_t p : {1, 2, 4}) {
      TPlayer& player = *PlayerState().Players->Player(p);
      for (uint8_t h = 0; h < 3; ++h) player.Technologies.AddItem(player, tcShipHull, h);
      for (uint8_t e = 0; e < 2; ++e) player.Technologies.AddItem(player, tcShipEngine, e);
    }
    SetObjectCreator(otFleet, CreateFleet);
    SetDefaultInterfaceSettings();
    SetDefaultInterfaceSettings();
  }
  void TearDown() override {
    SetDefaultInterfaceSettings();
    World::TearDown();
    game.reset();
  }

  TDesignItem* AddDesign(uint8_t player, uint8_t slot, const DesignSpec& want = {}) {
    auto design = std::make_unique<TDesignItem>();
    design->Kind = static_cast<uint8_t>(want.hull << 1 | 1);
    design->RaceType = want.number;
    design->Name = want.name;
    design->Mass = want.mass;
    design->Cargo = want.cargo;
    design->FuelCapacity = want.fuelCapacity;
    design->FuelGeneration = want.fuelGeneration;
    design->BattleRating = want.rating;
    design->Armor = want.armor;
    design->Electronic = want.cloak;
    design->ScanRange[0] = want.scan[0];
    design->ScanRange[1] = want.scan[1];
    design->SlotCount = 1;
    design->Slots = {TDesignSlot{tcShipEngine, want.engine, 1}};
    TDesignItem* made = design.get();
    PlayerState().Players->Player(player)->Designs.SetDesign(slot, std::move(design));
    return made;
  }

  // A fleet placed at a point, with groups of (design, count).
  TFleet* PutFleet(uint8_t owner, uint32_t idName, int32_t x, int32_t y,
                   const std::vector<std::pair<uint8_t, uint8_t>>& groups, uint32_t lastUpdate = 500) {
    auto* fleet = new TFleet();
    fleet->Object.IdOwner = owner;
    fleet->Object.IdName = idName;
    fleet->LastUpdate = lastUpdate;
    for (const auto& [design, count] : groups) {
      TShipGroup g;
      g.Design = design;
      g.Count = count;
      fleet->Groups.push_back(g);
    }
    EXPECT_TRUE(PlaceOrMoveObject(fleet, {x, y}));
    return fleet;
  }

  // Writes the language's event templates, "M%03u=text" lines.
  void Templates(const std::string& lines) {
    TestSupport::WriteFileBytes(std::string(LangPath.c_str()) + "/RMAIL.TXT", "[MSG]\n" + lines);
  }

  std::unique_ptr<ModelTest::SmallGameIn> game;
};

}  // namespace FleetTest
