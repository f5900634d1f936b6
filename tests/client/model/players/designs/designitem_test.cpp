#include "client/model/players/designs/designitem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/model/players/players/playerfixture.h"

using namespace Game;
using ModelTest::HullRecord;
using ModelTest::Own;
using ModelTest::Tech;
using TestSupport::TechItem;

namespace {

TechItem With(TechItem item, uint16_t flags, uint16_t group, std::initializer_list<int16_t> costs = {},
              uint16_t mass = 0) {
  item.flags = flags;
  item.groupMask = group;
  std::copy(costs.begin(), costs.end(), item.cost);
  item.mass = mass;
  return item;
}

std::vector<uint8_t> Device(float value, int16_t second) {
  return Own([&](TByteWriter& w) { w.F32(value).I16(second); });
}

// Hulls: ship hull 0 (slots: engine x1, general x4, electrical x3, weapons x2),
// ship hull 1 (0x40: its restriction mask lends 0x2000 to engines), starbase
// hull 0. Components with their category records.
std::vector<TechItem> Items() {
  TechItem ship = With(Tech(0, 0, HullRecord(0, {{1, 0x0004}, {4, 0xFFFF}, {3, 0x1000}, {2, 0x0100}})), 0x0020, 1,
                       {10, 20, 30, 40}, 25);
  TechItem restricted = With(Tech(0, 1, HullRecord(0, {{1, 0x0004}})), 0x0040, 1);
  restricted.restrictionMask = 0x2000;
  TechItem station = With(Tech(12, 0, HullRecord(12, {{9, 0xFFFF}, {9, 0xFFFF}})), 0, 2, {100, 0, 0, 50});
  TechItem ramscoop = With(Tech(1, 0), 0, 0x0004, {2, 2, 2, 2}, 10);
  ramscoop.restrictionMask = 0x2000;
  return {
      ship,
      restricted,
      station,
      ramscoop,
      With(Tech(1, 1), 0, 0x0004, {}, 10),                                                   // plain engine
      With(Tech(2, 0, Own([](TByteWriter& w) { w.I16(25); })), 0, 0x0008),                   // shield 25
      With(Tech(3, 0, Own([](TByteWriter& w) { w.I16(50); })), 0, 0x0010, {1, 0, 3, 0}, 5),  // armour 50
      With(Tech(4, 0, Own([](TByteWriter& w) { w.I32(100).I32(10); })), 0, 0x0020),          // scanners
      With(Tech(4, 1, Own([](TByteWriter& w) { w.I32(200).I32(0); })), 0, 0x0020),
      With(Tech(5, 0, Own([](TByteWriter& w) { w.I16(10).I16(1).I8(0).I16(3); })), 0, 0x0100, {}, 2),
      With(Tech(5, 1, Own([](TByteWriter& w) { w.I16(20).I16(1).I8(0).I16(0); })), 0x40, 0x0100),  // S2
      With(Tech(6, 0, Own([](TByteWriter& w) { w.I16(30).I16(4).I8(0).I8(0); })), 0, 0x0100),
      With(Tech(10, 0, Device(12.5f, 0)), 0x040, 0x0800),   // cargo
      With(Tech(10, 1, Device(30.0f, 7)), 0x100, 0x0800),   // fuel and generation
      With(Tech(10, 2, Device(1.0f, 0)), 0x400, 0x0800),    // deflector: fits a starbase
      With(Tech(11, 0, Device(50.0f, 0)), 0x100, 0x1000),   // battle computer +50 %
      With(Tech(11, 1, Device(300.0f, 0)), 0x020, 0x1000),  // cloak of 300 points
      With(Tech(11, 2, Device(120.0f, 0)), 0x020, 0x1000),  // cloak of 120 points
      With(Tech(11, 3, Device(0, 0)), 0, 0x1000, {1, 3, 0, 0}),
      With(Tech(11, 4, Device(0, 0)), 0, 0x3000, {1, 3, 0, 0}),  // group 13: full price on a starbase
  };
}

// Gives the own player every item of the catalogue.
void OwnAll(ModelTest::SmallGame& game) {
  for (uint32_t c = 0; c < 19; ++c)
    for (uint32_t i = 0; i < game.catalogue.Count(c); ++i)
      game.Self().Technologies.AddItem(game.Self(), static_cast<uint8_t>(c), static_cast<uint8_t>(i));
}

TDesignItem Ship(const TPlayerTechnology& set, std::vector<TDesignSlot> fill) {
  TDesignItem design(set, 0, 0, 3);
  for (size_t s = 0; s < fill.size(); ++s) design.Slots[s] = fill[s];
  return design;
}

std::vector<uint8_t> Stored(const TDesignItem& design) {
  TByteWriter out;
  design.Save(out);
  return out.Take();
}

}  // namespace

TEST(DesignItem, StoredFormRoundTrips) {
  TDesignItem design;
  design.RaceType = 3;
  design.Alias = 'K';
  design.Kind = 0x0B;
  design.Related = 4;
  design.SlotCount = 2;
  design.BeBuild = 0x01020304;
  design.WasIsBuild = 5;
  design.IsUsed = 6;
  design.Mass = 0x0708;
  design.Cost[3] = 0x090A;
  design.FuelCapacity = 11;
  design.Cargo = -1;
  design.FuelGeneration = 12;
  design.BattleRating = 1.5f;
  design.BeamTotal = 13;
  design.Armor = 14;
  design.Electronic = 15;
  design.ScanRange[1] = 16;
  design.Slots = {{3, 0, 2}, {0, 255, 0}};
  design.Name = "Picket";
  design.Mark = 1;
  design.Plan.Design = 4;

  const std::vector<uint8_t> bytes = Stored(design);
  ASSERT_EQ(bytes.size(), 57u + 6 + 7 + 1 + 19);
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 17);
  EXPECT_EQ(head, (std::vector<uint8_t>{3, 'K', 0x0B, 4, 2, 4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0}));
  EXPECT_EQ(bytes[17], 0x08);  // mass
  EXPECT_EQ(bytes[25], 0x0A);  // the fourth cost
  EXPECT_EQ(bytes[27], 11);    // fuel capacity before cargo
  EXPECT_EQ(bytes[29], 0xFF);  // cargo -1
  EXPECT_EQ(bytes[33], 12);    // fuel generation
  EXPECT_EQ(bytes[57], 3);     // first slot entry
  EXPECT_EQ(bytes[63], 'P');   // the name, ...
  EXPECT_EQ(bytes[69], 0);     // ... its NUL
  EXPECT_EQ(bytes[70], 1);     // the mark
  EXPECT_EQ(bytes[73], 4);     // the plan's design byte

  TDesignItem loaded;
  TByteReader in(bytes);
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Stored(loaded), bytes);
  EXPECT_STREQ(loaded.Name.c_str(), "Picket");
  EXPECT_EQ(TDesignItem(loaded).Mark, 0);  // a copy starts unmarked

  // Short, unterminated or naming a category that does not exist: refused whole.
  std::vector<uint8_t> badCategory = bytes;
  badCategory[57] = 19;
  std::vector<uint8_t> noNul(bytes.begin(), bytes.begin() + 69);
  for (const auto& bad : {badCategory, noNul, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)}) {
    TDesignItem untouched;
    untouched.Name = "Old";
    TByteReader badIn(bad);
    EXPECT_FALSE(untouched.Load(badIn));
    EXPECT_STREQ(untouched.Name.c_str(), "Old");
    EXPECT_TRUE(untouched.Slots.empty());
  }
}

TEST(DesignItem, CostOfShipsAndStarbases) {
  ModelTest::SmallGame game(Items());
  ASSERT_TRUE(game.loaded);
  OwnAll(game);
  const TPlayerTechnology& set = game.Self().Technologies;

  TDesignItem ship = Ship(set, {{1, 0, 1}, {3, 0, 2}, {11, 3, 1}});
  ship.CalcCost(set);
  EXPECT_EQ(std::vector<int>(ship.Cost, ship.Cost + 4),
            (std::vector<int>{10 + 2 + 2 + 1, 20 + 2 + 3, 30 + 2 + 6, 40 + 2}));

  TDesignItem station(set, 12, 0, 3);
  ASSERT_EQ(station.SlotCount, 2);
  station.Slots[0] = {11, 3, 1};  // cost 1 at half price truncates to 0 and counts as 1; cost 0 adds nothing
  station.Slots[1] = {11, 4, 1};  // group 13 pays in full
  station.CalcCost(set);
  EXPECT_EQ(std::vector<int>(station.Cost, station.Cost + 4), (std::vector<int>{100 + 1 + 1, 1 + 3, 0, 50}));
}

TEST(DesignItem, Summary) {
  ModelTest::SmallGame game(Items());
  OwnAll(game);
  const TPlayerTechnology& set = game.Self().Technologies;

  // Three +50 % computers make 3.375, held to 3; two beams of 10 in S1.
  TDesignItem ship = Ship(set, {{1, 1, 1}, {4, 0, 2}, {11, 0, 3}, {5, 0, 2}});
  ship.CalcSummary(game.Self());
  EXPECT_EQ(ship.ScanRange[0], 118u);  // (2 x 100^4)^0.25
  EXPECT_FLOAT_EQ(ship.BattleRating, std::floor(0.6f * 20 * 3.0));
  EXPECT_EQ(ship.BeamTotal, 18u);  // 3 x 2, times 3
  EXPECT_EQ(ship.Mass, 25 + 10 + 4);
  EXPECT_EQ(ship.FuelCapacity, 100);
  EXPECT_EQ(ship.Cargo, 50);
  EXPECT_EQ(ship.Armor, 20);
  EXPECT_EQ(ship.FuelGeneration, 0);

  // Two scanners of range 100 and one of 200 combine to 205.
  TDesignItem scanners = Ship(set, {{1, 1, 1}, {4, 0, 2}, {4, 1, 1}});
  scanners.CalcSummary(game.Self());
  EXPECT_EQ(scanners.ScanRange[0], 205u);
  EXPECT_EQ(scanners.ScanRange[1], 11u);  // (2 x 10^4)^0.25

  TDesignItem mixed = Ship(set, {{1, 1, 1}, {10, 0, 2}, {11, 0, 1}, {5, 1, 1}});
  mixed.CalcSummary(game.Self());
  EXPECT_EQ(mixed.Cargo, 75);  // 50 + 2 x 12.5
  EXPECT_FLOAT_EQ(mixed.BattleRating, std::floor(0.3 * 20 * 1.5));

  TDesignItem fuel = Ship(set, {{1, 1, 1}, {10, 1, 2}, {3, 0, 1}});
  fuel.CalcSummary(game.Self());
  EXPECT_EQ(fuel.FuelCapacity, 160);
  EXPECT_EQ(fuel.FuelGeneration, 14);
  EXPECT_EQ(fuel.Armor, 70);

  // Cloaks: a hull of flag 0x20 without battle rating keeps both kinds of points.
  TDesignItem cloaked = Ship(set, {{1, 1, 1}, {11, 1, 1}, {11, 2, 2}});
  cloaked.CalcSummary(game.Self());
  EXPECT_EQ(cloaked.Electronic, 300 + 240);
  cloaked.Slots[3] = {6, 0, 2};  // with torpedoes the rating is above 0: the 300-point cloak goes
  cloaked.CalcSummary(game.Self());
  EXPECT_EQ(cloaked.BattleRating, 42.0f);
  EXPECT_EQ(cloaked.Electronic, 240);
  game.Self().Disadvantage = 0x20;  // no warship cloaking: the rest goes too
  cloaked.CalcSummary(game.Self());
  EXPECT_EQ(cloaked.Electronic, 0);

  // A starbase: no mass, no fuel; its cloak points always go when they are 300.
  TDesignItem station(set, 12, 0, 3);
  station.Slots[0] = {11, 1, 1};
  station.Slots[1] = {10, 1, 1};
  game.Self().Disadvantage = 0;
  station.CalcSummary(game.Self());
  EXPECT_EQ(station.Mass, 0);
  EXPECT_EQ(station.FuelCapacity, 0);
  EXPECT_EQ(station.Electronic, 0);
  EXPECT_EQ(station.Cargo, 100);  // the dock
}

TEST(DesignItem, FittingRule) {
  ModelTest::SmallGame game(Items());
  OwnAll(game);
  TPlayerTechnology& set = game.Self().Technologies;
  TDesignItem ship = Ship(set, {{}, {3, 0, 3}});
  TDesignItem station(set, 12, 0, 3);
  TDesignItem restricted(set, 0, 1, 3);
  set.Item(5, 1)->Flags |= tfAlien;

  const struct {
    const char* name;
    const TDesignItem& design;
    uint8_t s, c, i, n;
    bool ok;
  } cases[] = {
      {"engine into the engine slot", ship, 0, 1, 1, 1, true},
      {"two engines into a slot of one", ship, 0, 1, 1, 2, false},
      {"shield into the engine slot", ship, 0, 2, 0, 1, false},
      {"more armour up to the capacity", ship, 1, 3, 0, 1, true},
      {"past the capacity", ship, 1, 3, 0, 2, false},
      {"another kind into a filled slot", ship, 1, 2, 0, 1, false},
      {"a slot the design does not have", ship, 4, 3, 0, 1, false},
      {"a category that does not exist", ship, 2, 19, 0, 1, false},
      {"an item the catalogue does not have", ship, 2, 11, 9, 1, false},
      {"an alien item", ship, 3, 5, 1, 1, false},
      {"a beam into the weapon slot", ship, 3, 5, 0, 1, true},
      {"a ramscoop needs a hull that lends 0x2000", ship, 0, 1, 0, 1, false},
      {"the hull that lends it", restricted, 0, 1, 0, 1, true},
      {"an engine on a starbase", station, 0, 1, 1, 1, false},
      {"a mechanical device without 0x400 on a starbase", station, 0, 10, 0, 1, false},
      {"a deflector on a starbase", station, 0, 10, 2, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.design.CanPutInSlot(set, c.s, c.c, c.i, c.n), c.ok) << c.name;

  // A design whose slot count runs past its hull's slots finds no slot there.
  TDesignItem stretched = ship;
  stretched.SlotCount = 6;
  stretched.Slots.resize(6);
  EXPECT_FALSE(stretched.CanPutInSlot(set, 5, 3, 0, 1));
}

TEST(DesignItem, ReceivedDesignsAndAlienParts) {
  ModelTest::SmallGame game(Items());
  TPlayer& other = game.Other();
  TDesignItem received;
  received.Kind = 1;  // ship hull 0
  received.SlotCount = 2;
  received.Slots = {{3, 0, 2}, {5, 1, 1}};
  received.Name = "Raider";
  received.IsUsed = 3;
  received.Plan.SplitAt = 6;

  TDesignItem design;
  ASSERT_TRUE(design.AssignReceived(received, other));
  EXPECT_STREQ(design.Name.c_str(), "Raider");
  EXPECT_EQ(design.IsUsed, 3u);
  EXPECT_EQ(design.Plan.SplitAt, 6);
  EXPECT_EQ(other.Technologies.Item(0, 0), game.catalogue.Item(0, 0));  // the set gained the parts
  EXPECT_EQ(other.Technologies.Item(5, 1), game.catalogue.Item(5, 1));
  EXPECT_FALSE(design.HasAlienParts(other.Technologies));

  // Out-of-range hull or slot: refused whole.
  for (auto change : {+[](TDesignItem& d) { d.Kind = 9 << 1 | 1; },
                      +[](TDesignItem& d) {
                        d.Slots[1] = {5, 7, 1};
                      },
                      +[](TDesignItem& d) {
                        d.Slots[1] = {25, 0, 1};
                      },
                      +[](TDesignItem& d) { d.SlotCount = 3; }}) {
    TDesignItem bad = received;
    change(bad);
    TDesignItem kept;
    kept.Name = "Kept";
    EXPECT_FALSE(kept.AssignReceived(bad, other));
    EXPECT_STREQ(kept.Name.c_str(), "Kept");
    EXPECT_TRUE(kept.Slots.empty());
  }

  // Alien parts: a missing hull counts, a missing component does not.
  TPlayerTechnology& self = game.Self().Technologies;
  EXPECT_TRUE(design.HasAlienParts(self));
  self.AddItem(game.Self(), 0, 0);
  EXPECT_FALSE(design.HasAlienParts(self));
  self.AddItem(game.Self(), 5, 1);
  self.Item(5, 1)->Flags |= tfAlien;
  EXPECT_TRUE(design.HasAlienParts(self));
  EXPECT_EQ(design.ShieldTotal(self), 0);
}
