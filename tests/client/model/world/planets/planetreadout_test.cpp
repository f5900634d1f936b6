// The planet read-outs the planet page and the queue editor's status panel
// share: workable mines and factories and the yearly resources are exact at
// multiples where a float product falls just short, a large population is not
// wrapped to a 16-bit figure, and an absent installation shows the
// technologies' "None" text.
#include <gtest/gtest.h>

#include <memory>

#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/planets/planetreadout.h"
#include "planetfixture.h"

namespace PlanetTest {
namespace {

class Readout : public Planets {
 protected:
  void SetUp() override {
    Planets::SetUp();
    own = NewPlanet(3);
    own->Object.IdOwner = 1;
    own->m_pBuilding = std::make_unique<TPlanetBuilding>();
    TechnologyLabels[tlNone] = "Nothing";
  }
  void TearDown() override {
    TechnologyLabels[tlNone] = "";
    Planets::TearDown();
  }
  TPlanetReadouts Read() { return PlanetReadouts(*own, game->Self(), 0); }

  TPlanet* own = nullptr;
};

TEST_F(Readout, WorkableFiguresAndResourcesAreExact) {
  TSelfPlayer& race = game->Self();
  const struct {
    int32_t population;
    int16_t mineRate, factoryRate, colonistsPerResource, perTenFactories, factories;
    const char *mines, *factoriesShown;
    int32_t resources;
  } cases[] = {
      // 46800 x 25 / 10000 is 117 exactly; a product in extended precision gives 116.99...
      {46800, 25, 10, 1000, 10, 0, "0/117", "0/46", 46},
      {83600, 25, 25, 1000, 10, 0, "0/209", "0/209", 83},
      // 105.6 from colonists and 113.4 from 189 factories make 219 exactly.
      {73920, 10, 26, 700, 6, 189, "0/73", "189/192", 219},
      // Beyond what 16 bits hold: 50000 mines, 40000 factories working.
      {20000000, 25, 25, 100, 10, 30000, "0/50000", "30000/50000", 230000},
      {12345, 10, 10, 1000, 10, 20, "0/12", "20/12", 24},
      {5000, 10, 10, 0, 10, 3, "0/5", "3/5", 3},  // no colonist rate: the factories alone
  };
  for (const auto& c : cases) {
    own->Planet.Population = c.population;
    race.NMineWork10000 = c.mineRate;
    race.NFactoryWork10000 = c.factoryRate;
    race.NColonistYTo1Resource = c.colonistsPerResource;
    race.NResourceYFrom10Factory = c.perTenFactories;
    own->m_pBuilding->Factories = c.factories;
    const TPlanetReadouts r = Read();
    EXPECT_EQ(r.Mines, c.mines) << c.population;
    EXPECT_EQ(r.Factories, c.factoriesShown) << c.population;
    EXPECT_EQ(r.TotalResources, c.resources) << c.population;
    EXPECT_EQ(r.DefenceMax, PlanetDefenceMaximum(c.resources)) << c.population;
  }
}

TEST_F(Readout, AbsentInstallationsShowTheTechnologiesNoneText) {
  const TPlanetReadouts r = Read();
  ASSERT_TRUE(r.Filled);
  EXPECT_FALSE(r.HasScanner);
  EXPECT_FALSE(r.HasDefence);
  EXPECT_FALSE(r.HasStarbase);
  for (const std::string& text : {r.ScannerType, r.ScannerRange, r.DefenceType, r.DefenceCoverage, r.Starbase})
    EXPECT_EQ(text, "Nothing");
}

}  // namespace
}  // namespace PlanetTest
