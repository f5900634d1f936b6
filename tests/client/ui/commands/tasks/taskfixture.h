// A world for the task page tests: the fleet test world with a catalogue that
// also has a colonising module (mechanical item 0, flag 0x20), a plain
// mechanical item, a bomb, a mine layer and a mining robot, and fleets made of
// designs that carry one of them.
#pragma once
#include <memory>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "client/model/world/fleets/waypoint.h"
#include "client/model/world/planets/planet.h"

namespace TaskTest {

using namespace Game;

inline std::vector<TestSupport::TechItem> TaskCatalogue() {
  auto items = FleetTest::Catalogue();
  auto colonizer = ModelTest::Tech(tcShipMechanical, 0);
  colonizer.flags = 0x20;
  auto plain = ModelTest::Tech(tcShipMechanical, 1);
  plain.flags = 0x01;
  items.push_back(colonizer);
  items.push_back(plain);
  items.push_back(ModelTest::Tech(tcShipBomb, 0));
  items.push_back(ModelTest::Tech(tcShipMineBlow, 0));
  items.push_back(ModelTest::Tech(tcShipMiningRobot, 0));
  return items;
}

// Designs of the own player by slot: 0 engine only, 1 colonizer, 2 plain
// mechanical, 3 bomber, 4 mine layer, 5 miner.
class TaskWorld : public FleetTest::FleetWorld {
 protected:
  void SetUp() override {
    FleetWorld::SetUp();
    // The fleet world's catalogue lacks the task components: a game with them.
    game.reset();
    game = std::make_unique<ModelTest::SmallGameIn>(m_Game, TaskCatalogue());
    ASSERT_TRUE(game->loaded);
    m_Game.Server.ServerParams.ModelTime = 1000;
    game->players->SetPlayer(std::make_unique<TPlayer>(4));
    for (uint8_t p : {1, 2, 4}) {
      TPlayer& player = *PlayerState().Players->Player(p);
      for (uint8_t h = 0; h < 3; ++h) player.Technologies.AddItem(player, tcShipHull, h);
      for (uint8_t e = 0; e < 2; ++e) player.Technologies.AddItem(player, tcShipEngine, e);
      player.Technologies.AddItem(player, tcShipMechanical, 0);
      player.Technologies.AddItem(player, tcShipMechanical, 1);
      player.Technologies.AddItem(player, tcShipBomb, 0);
      player.Technologies.AddItem(player, tcShipMineBlow, 0);
      player.Technologies.AddItem(player, tcShipMiningRobot, 0);
    }
    AddDesign(1, 0);
    const std::pair<uint8_t, uint8_t> extra[] = {
        {tcShipMechanical, 0}, {tcShipMechanical, 1}, {tcShipBomb, 0}, {tcShipMineBlow, 0}, {tcShipMiningRobot, 0}};
    for (uint8_t slot = 1; slot <= 5; ++slot) {
      TDesignItem* d = AddDesign(1, slot);
      d->Slots.push_back(TDesignSlot{extra[slot - 1].first, extra[slot - 1].second, 1});
      d->SlotCount = 2;
    }
  }

  TPlanet* MakePlanet(uint8_t owner, uint32_t idName, int32_t x, int32_t y) {
    auto* planet = new TPlanet();
    planet->Object.IdOwner = owner;
    planet->Object.IdName = idName;
    planet->LastUpdate = 500;
    EXPECT_TRUE(PlaceOrMoveObject(planet, {x, y}));
    return planet;
  }

  // A route of waypoints to the targets, each with a task of its type.
  static std::vector<TFleetWayPoint> Route(const std::vector<std::pair<TObject*, uint8_t>>& stops) {
    std::vector<TFleetWayPoint> route(stops.size());
    for (size_t i = 0; i < stops.size(); ++i) {
      route[i].Id = static_cast<uint8_t>(i);
      route[i].Target = stops[i].first;
      route[i].SetTask(CreateWayPointTask(stops[i].second));
    }
    return route;
  }
};

}  // namespace TaskTest
