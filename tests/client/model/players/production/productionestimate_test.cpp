#include "client/model/players/players/research.h"
#include "productionfixture.h"

namespace ModelTest {
namespace {

using namespace Game;

// A planet of 100 000 colonists makes 1000 resources a year, 10 a tick at a
// year of 100 ticks; research takes nothing unless a test says so.
class Estimate : public Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    planet.Population = 100000;
  }
};

TEST_F(Estimate, ItemsFollowOneAnother) {
  TPlanetBuilding& b = building();
  Queued(b, 1, TechCode(15, 1), 1);  // 1000 resources, no minerals
  Queued(b, 2, TechCode(15, 1), 2);
  b.Estimate(planet, true, false);
  EXPECT_EQ(b.Item(0)->Time1, 100u);
  EXPECT_EQ(b.Item(0)->Time2, 100u);
  EXPECT_EQ(b.Item(1)->Time1, 200u);
  EXPECT_EQ(b.Item(1)->Time2, 300u);

  // Research's share slows production; a budget of 100 % stops it.
  TResearch research;
  research.Budget = 50;
  b.Estimate(planet, false, false);
  EXPECT_EQ(b.Item(0)->Time1, 200u);
  research.Budget = 100;
  b.Estimate(planet, false, false);
  EXPECT_EQ(b.Item(0)->Time1, 101u * 100);
  EXPECT_EQ(b.Item(1)->Time2, 102u * 100);
  // The remainder-only option gives production everything.
  b.Estimate(planet, true, true);
  EXPECT_EQ(b.Item(0)->Time1, 100u);
  EXPECT_EQ(b.Item(1)->Time2, 102u * 100);  // first item only
}

TEST_F(Estimate, MineralsWaitForMiningOrNever) {
  TPlanetBuilding& b = building();
  // Scanner 0 costs 100, 0, 0, 400; its resources are paid, half its first
  // mineral is missing and nothing is mined: never, and half the resource
  // cost goes back.
  TProductionQueueItem* item = Queued(b, 1, TechCode(15, 0), 1);
  item->SetInvested(0, 50);
  item->SetInvested(3, 400);
  b.Estimate(planet, true, false);
  EXPECT_EQ(item->Time1, 100u * 100);
  EXPECT_FLOAT_EQ(item->Invested(3), 400 - 400 * 50.0f / 100);

  // With 10 working mines (NMineralYFrom10Mine 10): m = 0.2 kT a tick, at a
  // concentration of 50 % 0.05 kT: 50 kT take 1000 ticks.
  b.Mines = 10;
  planet.Concentrations[0] = 50;
  item->SetInvested(3, 400);
  b.Estimate(planet, true, false);
  EXPECT_EQ(item->Time1, 1000u);
  // A concentration of 0 is never, not an infinite wait.
  planet.Concentrations[0] = 0;
  b.Estimate(planet, true, false);
  EXPECT_EQ(item->Time1, 100u * 100);
  // Stock on the surface serves first and is gone for the next item: 10 kT
  // are left of 60, the second scanner waits for 90 kT, 1800 ticks.
  planet.Minerals[0] = 60;
  planet.Concentrations[0] = 50;
  item->SetInvested(3, 400);
  Queued(b, 2, TechCode(15, 0), 1);
  b.Estimate(planet, true, false);
  EXPECT_EQ(item->Time1, 20u);
  EXPECT_EQ(item->Time2, 20u);
  EXPECT_EQ(b.Item(1)->Time2, 20u + 1800);
}

TEST_F(Estimate, FactoriesSpeedTheItemsBehindThem) {
  TPlanetBuilding& b = building();
  Queued(b, 1, TechCode(15, 1), 1);
  b.Estimate(planet, true, false);
  const uint32_t alone = b.Head()->Time2;
  EXPECT_EQ(alone, 100u);
  // Ten factories (10 resources each) make 1100 a year: the scanner then takes 91 ticks.
  b.MoveToBottom(b.Head());
  b.Insert(NewItem(TechCode(18, qFactories), 10), nullptr);
  b.Estimate(planet, true, false);
  EXPECT_EQ(b.Head()->Time2, 10u);
  EXPECT_EQ(b.Item(1)->Time2 - b.Head()->Time2, 91u);
  // No more factories work than the colonists can man (100 here).
  b.Head()->Remaining = 5000;
  b.Estimate(planet, true, false);
  EXPECT_EQ(b.Item(1)->Time2 - b.Head()->Time2, 50u);
}

}  // namespace
}  // namespace ModelTest
