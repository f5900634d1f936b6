// The hint pop-up's texts for the model's own objects: what an own planet, a
// fleet (its designs and damage, and the planet it stands at) and a player
// read from the live planets, fleets and players.
#include "client/ui/main/map/mapfixture.h"

#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/playerslink.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"

namespace MapTest {
namespace {

class HintFacts : public Map {
 protected:
  void SetUp() override {
    Map::SetUp();
    m_Game.Server.ServerParams.MaxPlayers = 4;
    players = std::make_unique<TPlayers>(nullptr);
    auto self = std::make_unique<TSelfPlayer>();
    self->Number = 1;
    std::snprintf(self->RaceName, sizeof self->RaceName, "Humans");
    self->MaxGrowthYRate = 40;
    self->NMineWork10000 = 10;
    self->NFactoryWork10000 = 10;
    self->RankTotal = 5;
    players->SetPlayer(std::move(self));
    auto ally = std::make_unique<TPlayer>(2);
    std::snprintf(ally->RaceName, sizeof ally->RaceName, "Elves");
    std::snprintf(ally->Language, sizeof ally->Language, "ENG");
    ally->Relation = prAllied;
    ally->History[ally->HistoryIndex].Rank = 3;
    ally->Time = 400;
    auto scout = std::make_unique<TDesignItem>();
    scout->Name = "Scout";
    scout->Armor = 200;
    ally->Designs.SetDesign(0, std::move(scout));
    players->SetPlayer(std::move(ally));
    InstallPlayersLink();
    m_Game.World.PlanetNames = {"", "Vega"};
    lblPlayerRelationF[4] = "Allied";
    t.SOPopul = "%s: %u people.";
    t.OSupport = "Room for %2$d.";  // unfit: the built-in text stands in
    t.Grow = "%s grows from %u to %d.";
    t.HaveMine = "%d mines on %s.";
    t.MayMine = "%d could work.";
    t.Design = "Designs";
    t.Rate = "Rate";
    t.Age = "Age";
  }
  void TearDown() override {
    lblPlayerRelationF[4] = "";
    RemovePlayersLink();
    players.reset();
    Map::TearDown();
  }
  TPlanet* OwnPlanet() {
    auto* planet = new TPlanet;
    planet->Object.IdName = 1;
    planet->Object.IdOwner = 1;
    planet->Position = {5000, 5000};
    planet->LastUpdate = 500;
    planet->Planet.Habitability = 3;  // counts as 5: room for 50000
    planet->Planet.Population = 10000;
    planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
    planet->m_pBuilding->Mines = 0;
    return Place(planet);
  }
  std::string Text(int32_t kind, int32_t index, const THintFacts& facts) {
    return ComposeHint(kind, index, facts, t).Text;
  }

  std::unique_ptr<TPlayers> players;
  THintTexts t;
};

TEST_F(HintFacts, AnOwnPlanetExplainsItsPopulationAndMines) {
  TPlanet* planet = OwnPlanet();
  // Growth below a quarter of the room: 10000 x 5 x 40 x 0.0001 = 200.
  EXPECT_EQ(Text(hkPopulation, 0, MakeHintFacts(hkPopulation, planet, planet, nullptr, 0)),
            "Vega: 10000 people. Vega can support 50000 colonists. Vega grows from 10000 to 10200.");
  // 10000 colonists x 0.0001 x 10 can work 10 mines.
  EXPECT_EQ(Text(hkMines, 0, MakeHintFacts(hkMines, planet, planet, nullptr, 0)), "0 mines on Vega. 10 could work.");
  planet->m_pBuilding.reset();  // no building record: nothing to say
  EXPECT_EQ(Text(hkMines, 0, MakeHintFacts(hkMines, planet, planet, nullptr, 0)), "");
}

TEST_F(HintFacts, AFleetListsItsDesignsAndDamageAndNamesThePlanetItStandsAt) {
  auto* fleet = new TFleet;
  fleet->Object.IdOwner = 2;
  fleet->Position = {5000, 5000};
  TShipGroup scouts;
  scouts.Design = 0;
  scouts.Count = 4;
  scouts.Damage = {50.0f, 150.0f};
  TShipGroup unknown;
  unknown.Design = 7;  // not in the owner's list: left out
  unknown.Count = 1;
  unknown.Damage = {10.0f};
  fleet->Groups = {scouts, unknown};
  Place(fleet);
  EXPECT_EQ(Text(hkDesigns, 0, MakeHintFacts(hkDesigns, fleet, nullptr, fleet, 0)), "Designs\nScout - 4\n");
  EXPECT_EQ(Text(hkDamage, -1, MakeHintFacts(hkDamage, fleet, nullptr, fleet, 0)), "Designs\nScout - 4(2 - 50.0%)\n");
  t.Ship = "Ship";
  EXPECT_EQ(Text(hkDamage, 0, MakeHintFacts(hkDamage, fleet, nullptr, fleet, 0)),
            "Ship [Scout]\n1 - 25.0%\n2 - 75.0%\n");

  // A population hint asked of the fleet explains the planet where it stands.
  EXPECT_EQ(Text(hkPopulation, 0, MakeHintFacts(hkPopulation, fleet, nullptr, fleet, 0)), "");
  OwnPlanet();
  EXPECT_EQ(Text(hkPopulation, 0, MakeHintFacts(hkPopulation, fleet, nullptr, fleet, 0)).substr(0, 19),
            "Vega: 10000 people.");
}

TEST_F(HintFacts, ARaceShowsItsNameRelationPlaceAndAge) {
  auto* fleet = new TFleet;
  fleet->Object.IdOwner = 2;
  fleet->Position = {5000, 5000};
  Place(fleet);
  const std::string race = Text(hkPlayer, 0, MakeHintFacts(hkPlayer, fleet, nullptr, nullptr, 0));
  EXPECT_EQ(race.substr(0, race.find("Age")), "# 2\nElves #2 (ENG)\nAllied\nRate: 3/5\n");
  EXPECT_NE(race.find("\nAge: "), std::string::npos);  // seen 600 units of time ago
  // The self player has no relation line; a number without a player shows its number alone.
  EXPECT_EQ(Text(hkPlayerNumber, 0, MakeHintFacts(hkPlayerNumber, nullptr, nullptr, nullptr, 1)).substr(0, 16),
            "# 1\n*Humans #1 (");
  EXPECT_EQ(Text(hkPlayerNumber, 0, MakeHintFacts(hkPlayerNumber, nullptr, nullptr, nullptr, 3)), "# 3\n");
}

}  // namespace
}  // namespace MapTest
