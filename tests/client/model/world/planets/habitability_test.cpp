/*
 * Checks the values worked out for a planet from its environment, its population and defences, and
 * the starbase design it carries. The tests write the fields of a planet and of the own player
 * directly and compare the getters with tables worked by hand. Each environment parameter has a
 * natural and a current value: terraforming is limited by the first and changes the second, and a
 * step also renews the stored habitability. The last test reads designs by reference and then
 * builds starbases, whose constructor sets flags on the planet.
 */
#include "client/foundation/config/serverstate.h"
#include "planetfixture.h"

namespace PlanetTest {
namespace {

class Habitability : public Planets {
 protected:
  TPlanet planet;
  // Returns the own player itself, not a copy: a range changed in a test stays in force for the
  // rest of that test.
  TSelfPlayer& Race() { return game->Self(); }
  // Equal natural and current values describe a planet that has not been terraformed yet.
  void Environment(int8_t a, int8_t b, int8_t c) {
    planet.Planet.Environment[0] = planet.Planet.NaturalEnv[0] = a;
    planet.Planet.Environment[1] = planet.Planet.NaturalEnv[1] = b;
    planet.Planet.Environment[2] = planet.Planet.NaturalEnv[2] = c;
  }
};

TEST_F(Habitability, ScoresCombine) {
  // Range 20..60: 40 scores 100, 20 scores 0, 10 scores -50, 30 scores 50,
  // 21 scores 5, 59.9.. (not reachable) -- and 0 scores -100.
  struct Case {
    int8_t a, b, c;
    int habitability;
  } cases[] = {
      {40, 40, 40, 100}, {40, 20, 40, 0},  {40, 30, 10, -50}, {10, 0, 40, -75},
      {21, 21, 21, 1},   {30, 40, 40, 50}, {30, 21, 40, 2},   {60, 40, 40, 0},
  };
  // Positive scores multiply: 50, 5 and 100 give 2.5, cut to 2. Three scores of 5 would give about
  // 0.01, yet the result is 1, so it does not drop to 0 while no score is 0. Good scores do not
  // balance a negative one: 100, 50 and -50 give -50.
  for (const Case& c : cases) {
    Environment(c.a, c.b, c.c);
    EXPECT_EQ(planet.GetHabitability(Race()), c.habitability) << int(c.a) << " " << int(c.b) << " " << int(c.c);
  }
  // An immune parameter counts as a full score whatever its value, here -100, 0 and 127.
  for (int e = 0; e < 3; ++e) Race().EnvMin[e] = EnvironmentImmune;
  Environment(-100, 0, 127);
  EXPECT_EQ(planet.GetHabitability(Race()), 100);
  // A range without width does not divide by zero.
  Race().EnvMin[0] = Race().EnvMax[0] = 50;
  // Parameters 1 and 2 are still immune from the loop above, so parameter 0 decides alone: 50 is
  // its one fitting value, and 51 is already outside.
  Environment(50, 0, 0);
  EXPECT_EQ(planet.GetHabitability(Race()), 100);
  Environment(51, 0, 0);
  EXPECT_EQ(planet.GetHabitability(Race()), -75);
}

TEST_F(Habitability, TerraformDelta) {
  // Centre 50 (range 40..60).
  Race().EnvMin[0] = 40;
  Race().EnvMax[0] = 60;
  struct Case {
    int8_t natural, current, m;
    int delta;
  } cases[] = {
      {30, 30, 8, 8},  {30, 36, 8, 2},  {45, 45, 8, 5},   {30, 38, 8, 0}, {70, 70, 8, -8},
      {70, 64, 8, -2}, {55, 52, 8, -2}, {40, 60, 8, -10}, {30, 30, 0, 0},
  };
  // The goal is the centre, but at most m away from the natural value. Natural 30 with m 8 can
  // reach 38, so a current 36 has 2 left; natural 45 stops at 50, a delta of 5. In {40, 60, 8} the
  // current value lies beyond the centre, and the delta leads back to 50, not to 48.
  for (const Case& c : cases) {
    planet.Planet.NaturalEnv[0] = c.natural;
    planet.Planet.Environment[0] = c.current;
    EXPECT_EQ(planet.GetTerraformDelta(0, c.m, Race()), c.delta)
        << int(c.natural) << " " << int(c.current) << " " << int(c.m);
  }
  // An immune race gains nothing from a change, so there is none to make.
  Race().EnvMin[0] = EnvironmentImmune;
  EXPECT_EQ(planet.GetTerraformDelta(0, 8, Race()), 0);
}

TEST_F(Habitability, PotentialReachAndStep) {
  // The own terraformer changes parameter 0 by up to 8; the race's centre is 40.
  Environment(20, 40, 40);
  EXPECT_EQ(planet.GetHabitability(Race()), 0);
  EXPECT_EQ(planet.GetTerraformReach(0, Race()), 8);
  EXPECT_EQ(planet.GetTerraformReach(1, Race()), 0);
  EXPECT_EQ(planet.GetTerraformPotential(Race()), 40);  // value 28 scores 40
  EXPECT_EQ(planet.GetTerraformedHabitability(0, Race()), 40);
  // Terraforming parameter 1 alone cannot help, as the 0 of parameter 0 remains.
  EXPECT_EQ(planet.GetTerraformedHabitability(1, Race()), 0);
  EXPECT_EQ(planet.GetHabitabilityFor(Race()), 40);
  // Another player without the item: no terraforming of its own, but the
  // catalogue's best item its race may use.
  TPlayer& other = *players->Player(2);
  // The same ranges as the own race, so a different potential can come only from the terraforming
  // items.
  for (int e = 0; e < 3; ++e) {
    other.EnvMin[e] = 20;
    other.EnvMax[e] = 60;
  }
  EXPECT_EQ(planet.GetTerraformPotential(other), 0);
  EXPECT_EQ(planet.GetHabitabilityFor(other), 40);

  const int8_t maxima[3] = {8, 0, 0};
  // Uses 3 of the 8 units allowed: 20 becomes 23, which scores 3 of 20, or 15. With 5 units left
  // the call returns true.
  EXPECT_TRUE(planet.TerraformStep(maxima, 3, Race()));
  EXPECT_EQ(planet.Planet.Environment[0], 23);
  EXPECT_EQ(planet.Planet.Habitability, 15);
  // The step that reaches the item's limit tells that more would not help.
  EXPECT_FALSE(planet.TerraformStep(maxima, 5, Race()));
  EXPECT_EQ(planet.Planet.Environment[0], 28);
  EXPECT_EQ(planet.Planet.Habitability, 40);
  EXPECT_FALSE(planet.TerraformStep(maxima, 5, Race()));
  EXPECT_EQ(planet.Planet.Environment[0], 28);
}

TEST_F(Habitability, PopulationLoss) {
  struct Case {
    uint16_t version;
    int8_t habitability;
    int32_t population, capacity;
    int64_t loss;
  } cases[] = {
      {PackVersion(0, 0, 0, 15), 20, 600000, 500000, 80000},  {PackVersion(0, 0, 0, 15), 20, 500100, 500000, 100},
      {PackVersion(0, 0, 0, 15), 20, 400000, 500000, 0},      {PackVersion(0, 0, 0, 15), -10, 100000, 500000, 10000},
      {PackVersion(0, 0, 0, 14), -10, 100000, 500000, 10000}, {PackVersion(0, 0, 0, 14), 20, 600000, 500000, 20000},
      {PackVersion(0, 0, 0, 14), 20, 500100, 500000, 100},
  };
  // With habitability 20 and 100000 colonists above capacity, version 15 takes 80 percent of the
  // excess and version 14 takes 20 percent. An excess of 100 is lost whole under both, where 80
  // percent would be 80. Negative habitability costs its percentage of the whole population even
  // below capacity: 10 percent of 100000 is 10000.
  for (const Case& c : cases) {
    m_Game.Server.ServerMainVersion = c.version;
    planet.Planet.Habitability = c.habitability;
    EXPECT_EQ(planet.GetPopulationLoss(c.population, c.capacity), c.loss) << c.population;
  }
}

TEST_F(Habitability, DefenceCoverage) {
  // Asked before m_pBuilding is created: a planet without it has no coverage.
  EXPECT_EQ(planet.GetDefenceCoverage(0), 0.0f);
  planet.m_pBuilding = std::make_unique<TPlanetBuilding>();
  planet.m_pBuilding->DefenceIndex = 0;
  // 10 000 colonists make 100 resources: 37 defences supported.
  planet.Planet.Population = 10000;
  struct Case {
    uint8_t defences;
    float coverage;
  } cases[] = {{25, 25.0f}, {5, 5.0f}, {30, 30.0f}, {90, 37.0f}, {0, 0.0f}};
  // Each defence that counts adds 1.0 here, up to the number supported: 90 built ones give 37.
  for (const Case& c : cases) {
    planet.m_pBuilding->DefenceCount = c.defences;
    EXPECT_FLOAT_EQ(planet.GetDefenceCoverage(0), c.coverage) << int(c.defences);
  }
  planet.m_pBuilding->DefenceCount = 25;
  // The same 25 defences that give 25.0 for argument 0 give nothing for argument 1.
  EXPECT_EQ(planet.GetDefenceCoverage(1), 0.0f);
  game->Self().NColonistYTo1Resource = 0;  // no division by zero
  EXPECT_EQ(planet.GetDefenceCoverage(0), 0.0f);
}

TEST_F(Habitability, DesignReferenceGetters) {
  TPlayer& self = game->Self();
  Starbase(self, 0, 0, 0);
  TDesignItem& gates = Starbase(self, 1, 0, -1, {{14, 0, 1}, {14, 1, 1}, {14, 1, 1}, {13, 0, 1}, {13, 1, 1}});
  gates.Armor = 70;
  gates.BeamTotal = 12;
  struct Case {
    TDesignRef ref;
    int8_t warp, limit;
    uint8_t item;
    int32_t range, mass, dock;
  } cases[] = {
      {{1, 0}, 18, 18, 255, 0, 0, 0},
      {{1, 1}, 9, 12, 1, -1, 500, -1},
      {{1, 7}, 18, 18, 255, 0, 0, 0},  // no such design
      {{9, 0}, 18, 18, 255, 0, 0, 0},  // no such player
  };
  for (const Case& c : cases) {
    // Starting at 5 shows that both outputs are written in each case, also with 0 when the design
    // or the player does not exist.
    int32_t range = 5, mass = 5;
    GetDesignStargateLimits(c.ref, range, mass);
    EXPECT_EQ(GetDesignMassDriverWarp(c.ref), c.warp);
    EXPECT_EQ(GetDesignMassDriverLimit(c.ref), c.limit);
    EXPECT_EQ(GetDesignMassDriverItem(c.ref), c.item);
    EXPECT_EQ(range, c.range);
    EXPECT_EQ(mass, c.mass);
    EXPECT_EQ(GetDesignDockCapacity(c.ref), c.dock);
  }
  EXPECT_EQ(GetDesignArmor({1, 1}), 70);
  EXPECT_EQ(GetDesignMineSweep({1, 1}), 12);
  EXPECT_EQ(std::string(GetDesignName({1, 1}).c_str()), "Base");
  EXPECT_EQ(std::string(GetDesignName({1, 9}).c_str()), "???");
  EXPECT_EQ(GetDesignShield({1, 9}), 0);

  // An own starbase on that design: dock, stargate and the mass driver the own
  // player knows, at its best level.
  TPlanet* planet = NewPlanet(2);
  // The owner has to be set before the starbase is built, because a design number has a meaning
  // only together with its player.
  planet->Object.IdOwner = 1;
  TStarBase starbase(1, *planet);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, plDock | plStargate | plMassDriver);
  EXPECT_EQ(starbase.MDWarp, 9);
  // Building a second starbase on the same planet replaces the kind bits of the first: dock,
  // stargate and mass driver give way to plNoDock.
  TStarBase plain(0, *planet);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, plNoDock);
  EXPECT_EQ(plain.MDWarp, NoMassDriver);
}

}  // namespace
}  // namespace PlanetTest
