#include "client/model/players/players/racepoints.h"

#include <gtest/gtest.h>

using Game::CalcRacePoints;
using Game::RacePointsInvalid;
using Game::RaceRecord;

namespace {

// A plain race: every range 20 .. 80, growth 15, every economy number at its
// neutral value, no advantages, disadvantages or research traits.
// Habitat: widths 60 (P 216000, K 216, table -16), centred (N -36), growth -150:
// H = -202. Colonists 0, factories 0, mines 50, traits 0, research 0.
// Sum -152, result -50.
RaceRecord PlainRace() {
  RaceRecord r;
  for (int e = 0; e < 3; ++e) {
    r.EnvMin[e] = 20;
    r.EnvMax[e] = 80;
  }
  r.MaxGrowthYRate = 15;
  r.NColonistYTo1Resource = 1000;
  r.NResourceYFrom10Factory = 10;
  r.NResourceBuildFactory = 10;
  r.NFactoryWork10000 = 10;
  r.NMineralYFrom10Mine = 10;
  r.NResourceBuildMine = 3;
  r.NMineWork10000 = 10;
  return r;
}

void Env(RaceRecord& r, int e, int lo, int hi) {
  r.EnvMin[e] = static_cast<int8_t>(lo);
  r.EnvMax[e] = static_cast<int8_t>(hi);
}

void Traits(RaceRecord& r, std::initializer_list<int> values) {
  int i = 0;
  for (int v : values) r.FS[i++] = static_cast<int8_t>(v);
}

}  // namespace

TEST(RacePoints, PlainRace) {
  RaceRecord r = PlainRace();
  EXPECT_EQ(CalcRacePoints(r), -50);
}

TEST(RacePoints, CompleteRaces) {
  // Immune to everything, strong economy, two advantages, one disadvantage, all
  // research cheap.
  // H: v -850 (P 10^6, K 1000), immune -710, growth(10) 50, K > 250 with g 10:
  //    t = -600 - 60 = -660, 750 * -660 / 150 = -3300 -> -4810.
  // C: c 8 -> -1100; A -2 -> -260, B 2 -> -240, F -5 -> -175 -> -1775.
  // M: D 2 -> 200, E -2 -> 180, G -2 -> -70 -> 310.
  // T: -2500 - 1300 + 222 = -3578 (n = 1: no surcharge).  R: s 6 -> -3750.
  // Sum -13603 -> -4534.
  RaceRecord immune = PlainRace();
  for (int e = 0; e < 3; ++e) Env(immune, e, 102, 102);
  immune.MaxGrowthYRate = 10;
  immune.NColonistYTo1Resource = 800;
  immune.NResourceYFrom10Factory = 12;
  immune.NResourceBuildFactory = 8;
  immune.NFactoryWork10000 = 15;
  immune.NMineralYFrom10Mine = 8;
  immune.NResourceBuildMine = 5;
  immune.NMineWork10000 = 12;
  immune.Advantage = (1 << 1) | (1 << 3);
  immune.Disadvantage = 1 << 12;
  Traits(immune, {-25, -25, -25, -25, -25, -25});
  immune.RaceInfo = 0xF5;  // picture style 15, race type 5
  immune.RemainderTo = 4;
  EXPECT_EQ(CalcRacePoints(immune), -4534);

  // A narrow, an open and an immune parameter; slow growth; weak economy; three
  // advantages against three disadvantages.
  // H: widths 10 (5 widened), 100, 100 (immune): P 100000, K 100 -> 200; S 35 -> x4
  //    = 140; N -18; immune(1) -130; growth(3) 600; K < 200 and g <= 6:
  //    23 * 100 * 5 / 45 = 255 -> 1047. Terraforming only counts above K 250.
  // C: c 25 -> 495; A 5 -> 545, B 5 -> -1500, F 5 -> 200 -> -260.
  // M: 500 - 360 + 200 = 340.  T: -570 + 2654 = 2084 (n 0).  R: s 1 -> -150.
  // Sum 3061 -> 1020.
  RaceRecord weak = PlainRace();
  Env(weak, 0, 10, 15);
  Env(weak, 1, 0, 100);
  Env(weak, 2, 60, 102);
  weak.MaxGrowthYRate = 3;
  weak.NColonistYTo1Resource = 2500;
  weak.NResourceYFrom10Factory = 5;
  weak.NResourceBuildFactory = 5;
  weak.NFactoryWork10000 = 5;
  weak.NMineralYFrom10Mine = 5;
  weak.NResourceBuildMine = 2;
  weak.NMineWork10000 = 5;
  weak.Advantage = (1 << 0) | (1 << 5) | (1 << 9);
  weak.Disadvantage = (1 << 0) | (1 << 1) | (1 << 4);
  Traits(weak, {-25, -25, 25, 0, 0, 0});
  EXPECT_EQ(CalcRacePoints(weak), 1020);
  EXPECT_EQ(weak.EnvMin[2], 102);  // the open-ended range became immunity

  // Out-of-range numbers are clamped in place before they are priced.
  // H: widths 100, 80, 70: P 560000, K 560 -> -500 + 60000 * -100 / 100000 = -560;
  //    N -36; S 15 -> 60; growth(20) -800 -> -1336; K > 250 with g 20:
  //    t = -1600 - 360 - 40 = -2000, 310 * -2000 / 150 = -4133; terraforming
  //    (1120 - 500) / 5 = 124 -> -5593.
  // C: c 7 -> -1799; A 5 -> 545, B -15 -> 825, F 5 -> 200: X 1570 -> 990 -> -809.
  // M: D -15 -> -2535, E 1 -> -360, G -15 -> -525 -> -3420.
  // T: -221 - 230 - 88 - 4 * 136 = -1083.  R: s -6 -> (6 + 6) * 140 = 1680.
  // Sum -9225 -> -3075.
  RaceRecord clamped = PlainRace();
  Env(clamped, 0, 0, 100);
  Env(clamped, 1, 10, 90);
  Env(clamped, 2, 0, 70);
  clamped.MaxGrowthYRate = 25;
  clamped.NColonistYTo1Resource = 650;
  clamped.NResourceYFrom10Factory = 4;
  clamped.NResourceBuildFactory = 30;
  clamped.NFactoryWork10000 = 3;
  clamped.NMineralYFrom10Mine = 30;
  clamped.NResourceBuildMine = 1;
  clamped.NMineWork10000 = 40;
  clamped.Advantage = (1 << 9) | (1 << 11) | (1 << 14);
  Traits(clamped, {25, 25, 25, 25, 25, 25});
  EXPECT_EQ(CalcRacePoints(clamped), -3075);
  EXPECT_EQ(clamped.MaxGrowthYRate, 20);
  EXPECT_EQ(clamped.NColonistYTo1Resource, 700);
  EXPECT_EQ(clamped.NResourceYFrom10Factory, 5);
  EXPECT_EQ(clamped.NResourceBuildFactory, 25);
  EXPECT_EQ(clamped.NFactoryWork10000, 5);
  EXPECT_EQ(clamped.NMineralYFrom10Mine, 25);
  EXPECT_EQ(clamped.NResourceBuildMine, 2);
  EXPECT_EQ(clamped.NMineWork10000, 25);
  // A normalised race prices the same again.
  EXPECT_EQ(CalcRacePoints(clamped), -3075);
}

TEST(RacePoints, HabitatRanges) {
  // The plain race's economy adds 50 to every sum below.
  struct Case {
    int ranges[3][2];
    int growth;
    uint16_t advantage;
    int32_t result;
  };
  const Case cases[] = {
      // Widths 20, 20, 10: P 4000, K 4 -> 1200 + 3000 * -200 / 4000 = 1050; S 80 -> x8
      // = 640; growth(6) 200; 20 * 196 * 5 / 45 = 435. H 2325 -> 2375 / 3.
      {{{0, 20}, {80, 100}, {45, 55}}, 6, 0, 791},
      // Deviation capped at 45; a near-centred second range costs 3 * 3; S 48 -> x6
      // = 288; P 13000, K 13 -> 800 + 3000 * -400 / 40000 = 770; growth(7) 150;
      // g > 6: no bonus. H 1199 -> 1249 / 3.
      {{{-20, -10}, {47, 60}, {0, 100}}, 7, 0, 416},
      // All open: K 1000 -> -850, N -36, growth(4) 400, g <= 4: no growth charge.
      // H -486 -> -436 / 3.
      {{{0, 100}, {0, 100}, {0, 100}}, 4, 0, -145},
      // The same with total terraforming: H -= (2000 - 500) / 5, T -221.
      {{{0, 100}, {0, 100}, {0, 100}}, 4, 1 << 9, -319},
      // A product between the table's thousands: widths 13, 61, 67, P 53131, K 54 ->
      // 400 + 3131 * -200 / 50000 = 388; N -36; growth(15) -150. H 202 -> 252 / 3.
      {{{44, 57}, {20, 81}, {17, 84}}, 15, 0, 84},
      // Ranges of width 60 centred on 50: the plain race itself.
      {{{20, 80}, {20, 80}, {20, 80}}, 15, 0, -50},
      // One immune parameter: widths 60, 60, 100: P 360000, K 360 ->
      // -250 + 10000 * -150 / 50000 = -280; N -36; immune(1) -130; growth(15) -150;
      // K > 250, g 15: t = -1100 - 210 = -1310, 110 * -1310 / 150 = -960.
      // H -1556 -> -1506 / 3.
      {{{20, 80}, {20, 80}, {102, 102}}, 15, 0, -502},
  };
  for (const Case& c : cases) {
    RaceRecord r = PlainRace();
    for (int e = 0; e < 3; ++e) Env(r, e, c.ranges[e][0], c.ranges[e][1]);
    r.MaxGrowthYRate = static_cast<int8_t>(c.growth);
    r.Advantage = c.advantage;
    EXPECT_EQ(CalcRacePoints(r), c.result) << c.ranges[0][0] << " " << c.ranges[1][0] << " " << c.ranges[2][0];
  }
}

TEST(RacePoints, TraitsAndResearch) {
  // Each adds to the plain race's sum of -152.
  struct Case {
    uint16_t advantage, disadvantage;
    std::initializer_list<int> research;
    int32_t result;
  };
  const Case cases[] = {
      {0, 0, {-25, -25, -25, -25, -25, -25}, -1300},  // R -3750 -> -3902 / 3
      {0, 0, {-25, -25, -25, -25, -25, 0}, -1100},    // R -3750 + 600
      {0, 0, {-25, 0, 0, 0, 0, 0}, -100},             // R -150
      {0, 0, {-25, 25, 0, 0, 0, 0}, -50},             // balanced: R 0
      {0, 0, {25, 0, 0, 0, 0, 0}, -4},                // R (0 + 1) * 140
      {0, 0, {25, 25, 0, 0, 0, 0}, 136},              // R (2 + 2) * 140
      {0, 0, {25, 25, 25, 25, 25, 25}, 509},          // R (6 + 6) * 140
      {1 << 0, 0, {}, -117},                          // T -200
      {0, 1 << 12, {}, 92},                           // T 222 + 207
      {(1 << 0) | (1 << 1), 0, {}, -996},             // T -2700 - 136 -> -2988 / 3
  };
  for (const Case& c : cases) {
    RaceRecord r = PlainRace();
    r.Advantage = c.advantage;
    r.Disadvantage = c.disadvantage;
    Traits(r, c.research);
    EXPECT_EQ(CalcRacePoints(r), c.result) << c.advantage << "/" << c.disadvantage << " " << int(r.FS[0]);
  }
}

TEST(RacePoints, RejectedRaces) {
  auto rejects = [](void (*change)(RaceRecord&)) {
    RaceRecord r = PlainRace();
    change(r);
    return CalcRacePoints(r) == RacePointsInvalid;
  };
  EXPECT_TRUE(rejects([](RaceRecord& r) { r.RaceInfo = 6; }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { r.RaceInfo = 0x3F; }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { r.RemainderTo = 5; }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { Env(r, 1, 60, 40); }));   // upper below lower
  EXPECT_TRUE(rejects([](RaceRecord& r) { Env(r, 2, 102, 40); }));  // immune lower, upper below it
  EXPECT_TRUE(rejects([](RaceRecord& r) { Env(r, 0, 40, 101); }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { Env(r, 0, 40, 103); }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { Env(r, 0, 50, 50); }));  // equal ends
  EXPECT_TRUE(rejects([](RaceRecord& r) {
    r.Advantage = 1 << 1;
    r.Disadvantage = 1 << 0;
  }));
  EXPECT_TRUE(rejects([](RaceRecord& r) {
    r.Advantage = 1 << 2;
    r.Disadvantage = 1 << 1;
  }));
  EXPECT_TRUE(rejects([](RaceRecord& r) {
    r.Advantage = 1 << 4;
    r.Disadvantage = 1 << 2;
  }));
  EXPECT_TRUE(rejects([](RaceRecord& r) {
    r.Advantage = 1 << 5;
    r.Disadvantage = 1 << 8;
  }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { r.FS[3] = 10; }));
  EXPECT_TRUE(rejects([](RaceRecord& r) { r.FS[5] = -50; }));

  // What is accepted at the edges of those rules.
  EXPECT_FALSE(rejects([](RaceRecord& r) {
    r.RaceInfo = 0xF5;
    r.RemainderTo = 4;
  }));
  EXPECT_FALSE(rejects([](RaceRecord& r) { Env(r, 0, 102, 102); }));
  EXPECT_FALSE(rejects([](RaceRecord& r) { Env(r, 0, 49, 50); }));
  EXPECT_FALSE(rejects([](RaceRecord& r) {
    r.Advantage = 1 << 1;
    r.Disadvantage = 1 << 1;
  }));

  // The numbers clamped before the rejection stay clamped.
  RaceRecord r = PlainRace();
  r.MaxGrowthYRate = 0;
  r.NColonistYTo1Resource = 5000;
  r.FS[0] = 1;
  EXPECT_EQ(CalcRacePoints(r), RacePointsInvalid);
  EXPECT_EQ(r.MaxGrowthYRate, 1);
  EXPECT_EQ(r.NColonistYTo1Resource, 2500);
}

TEST(RacePoints, ImmuneUpperEndMakesBothEndsImmune) {
  RaceRecord r = PlainRace();
  Env(r, 1, 40, 102);
  RaceRecord same = PlainRace();
  Env(same, 1, 102, 102);
  EXPECT_EQ(CalcRacePoints(r), CalcRacePoints(same));
  EXPECT_EQ(r.EnvMin[1], 102);
  EXPECT_EQ(r.EnvMax[1], 102);
  // Widths 60, 100, 60 (P 360000), as the immune case above with the parameters
  // reordered, except that only the first range pays the centring charge.
  // N -18 -> H -1538 -> -1488 / 3.
  EXPECT_EQ(CalcRacePoints(r), -496);
}
