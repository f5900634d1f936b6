/*
 * Checks how a catalogue item is copied for one race: Assign takes the source item and a race
 * definition and may change fuel use, costs or prices on the way. The tests build a source on the
 * spot, copy it for a race with chosen advantage bits or build prices, and compare the fields with
 * tables. Hull copies borrow the slot array of their source instead of owning one. The last tests
 * cover the level requirements and the name lookup, which relies on the catalogue alive at that
 * moment.
 */
#include "client/model/players/tech/components.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/model/players/tech/technology.h"

using namespace Game;

namespace {

// The two build prices differ from each other and from the costs used below, so a result shows
// which price was taken.
TRaceDefinition RaceWith(uint16_t advantage) {
  TRaceDefinition race;
  race.Advantage = advantage;
  race.NResourceBuildFactory = 9;
  race.NResourceBuildMine = 4;
  return race;
}

template <typename T>
std::unique_ptr<T> CopyOf(const T& source, const TRaceDefinition& race) {
  auto copy = std::make_unique<T>();
  copy->Assign(source, race);
  return copy;
}

}  // namespace

TEST(ComponentAssign, EngineOfAFuelEfficientRace) {
  struct Case {
    int16_t fuel[10];
    uint8_t safe;
    int16_t expected[10];
    uint8_t optimal;
  };
  // Fuel use falls to 85 percent with the fraction dropped: 142 becomes 120 and 1 becomes 0. In
  // the first row index 7 holds exactly 120 and is the expected optimum, so 120 itself still
  // qualifies.
  const Case cases[] = {
      // 141 -> 119 and 100 -> 85 qualify; the highest such index is 6, below the safe index.
      {{1, 100, 141, 141, 141, 141, 141, 142, 200, 400}, 9, {0, 85, 119, 119, 119, 119, 119, 120, 170, 340}, 7},
      // The same curve, capped at the highest safe warp index.
      {{1, 100, 141, 141, 141, 141, 141, 142, 200, 400}, 3, {0, 85, 119, 119, 119, 119, 119, 120, 170, 340}, 3},
      // Nothing at or below 120: the optimal index is 0.
      {{200, 200, 200, 200, 200, 200, 200, 200, 200, 200}, 9, {170, 170, 170, 170, 170, 170, 170, 170, 170, 170}, 0},
  };
  for (const Case& c : cases) {
    TShipEngine source;
    std::copy(std::begin(c.fuel), std::end(c.fuel), source.Fuel);
    source.SafeWarp = c.safe;
    // A stored optimum of 5 matches none of the expected results, so a copy that merely kept it
    // would fail.
    source.OptimalWarp = 5;
    source.EconomicWarp = 2;
    const auto copy = CopyOf(source, RaceWith(0x0100));
    EXPECT_TRUE(std::equal(std::begin(c.expected), std::end(c.expected), copy->Fuel));
    EXPECT_EQ(copy->OptimalWarp, c.optimal);
    EXPECT_EQ(copy->EconomicWarp, 2);
    EXPECT_EQ(copy->SafeWarp, c.safe);

    const auto plain = CopyOf(source, RaceWith(0xFEFF));  // every advantage but 8
    EXPECT_TRUE(std::equal(std::begin(c.fuel), std::end(c.fuel), plain->Fuel));
    EXPECT_EQ(plain->OptimalWarp, 5);
  }
}

TEST(ComponentAssign, CostCutsOfWeaponsAndGates) {
  const int16_t costs[4] = {10, 3, 0, 7};
  // The cut takes off a quarter, itself rounded down: 10 loses 2, 7 loses 1 and 3 loses nothing.
  const int16_t cut[4] = {8, 3, 0, 6};
  // Works through base references, so Damage and RangeLimit reach the copy only if Assign
  // dispatches to the derived class. Of the source's fields it overwrites just the costs, which
  // lets callers set the others beforehand.
  auto check = [&](TBaseTechnology& source, TBaseTechnology& copy, uint16_t advantage, bool expectCut) {
    std::copy(std::begin(costs), std::end(costs), source.Cost);
    copy.Assign(source, RaceWith(advantage));
    // Both arrays need the same length and type: the conditional then yields the array itself, not
    // a pointer, and std::begin and std::end accept it.
    EXPECT_TRUE(std::equal(std::begin(expectCut ? cut : costs), std::end(expectCut ? cut : costs), copy.Cost))
        << int(source.Category) << " advantage " << advantage;
  };
  TShipBeamWeapon beam, beamCopy, beamPlain;
  beam.Category = tcShipBeamWeapon;
  beam.Damage = 17;
  check(beam, beamCopy, 0x0008, true);
  EXPECT_EQ(beamCopy.Damage, 17);
  check(beam, beamPlain, 0x0002, false);
  TShipTorpedo torpedo, torpedoCopy;
  torpedo.Category = tcShipTorpedo;
  check(torpedo, torpedoCopy, 0x0008, true);
  TOrbitalStargate gate, gateCopy, gatePlain;
  gate.Category = tcOrbitalStargate;
  gate.RangeLimit = -1;
  check(gate, gateCopy, 0x0002, true);
  EXPECT_EQ(gateCopy.RangeLimit, -1);
  check(gate, gatePlain, 0x0008, false);
  TShipArmor armor, armorCopy;
  armor.Category = tcShipArmor;
  check(armor, armorCopy, 0xFFFF, false);
}

TEST(ComponentAssign, ProductionEntriesTakeTheRacePrices) {
  struct Case {
    uint16_t flags;
    uint16_t mass;
    int16_t expected[4];
  };
  // The race's price replaces the last cost, and the other three stay. A mass of 666 clears all
  // four, but not without one of the two flags, as the last row shows.
  const Case cases[] = {
      {0x20, 666, {0, 0, 0, 0}},                            // free variant of a mine
      {0x20, 0, {5, 6, 7, 4}},                              // mine: the race's mine price
      {0x40, 666, {0, 0, 0, 0}},  {0x40, 0, {5, 6, 7, 9}},  // factory: the race's factory price
      {0x60, 0, {5, 6, 7, 4}},                              // the mine rule wins
      {0x100, 666, {5, 6, 7, 8}},                           // anything else keeps the catalogue's costs
  };
  for (const Case& c : cases) {
    TPlanetaryQueue source;
    source.Flags = c.flags;
    source.Mass = c.mass;
    const int16_t costs[4] = {5, 6, 7, 8};
    std::copy(std::begin(costs), std::end(costs), source.Cost);
    const auto copy = CopyOf(source, RaceWith(0));
    EXPECT_TRUE(std::equal(std::begin(c.expected), std::end(c.expected), copy->Cost)) << c.flags << " " << c.mass;
  }
}

TEST(ComponentAssign, HullCopiesShareTheCatalogueSlots) {
  auto hull = std::make_unique<TShipHull>();
  ASSERT_TRUE(hull->SetSlotCount(3));
  EXPECT_FALSE(hull->SetSlotCount(4));  // already has slots
  EXPECT_EQ(hull->SlotOwner(), 1);
  hull->FuelCapacity = 120;
  {
    const auto copy = CopyOf(*hull, RaceWith(0));
    EXPECT_EQ(copy->SlotOwner(), 0);
    EXPECT_EQ(copy->SlotCount(), 3);
    EXPECT_EQ(copy->Slot(2), hull->Slot(2));
    EXPECT_EQ(copy->FuelCapacity, 120);
  }
  ASSERT_NE(hull->Slot(2), nullptr);  // deleting the copy left the array alone
  EXPECT_EQ(hull->Slot(3), nullptr);

  // A refused count of 0 leaves the hull without slots, which is why the later call with 2 can
  // still succeed.
  TOrbitalHull station;
  EXPECT_FALSE(station.SetSlotCount(0));
  TOrbitalHull saved;  // a saved copy: count but no entries until linked
  saved.ShareSlots(station);
  EXPECT_EQ(saved.Slot(0), nullptr);
  ASSERT_TRUE(station.SetSlotCount(2));
  // Sharing hands over the array the source has at that moment, so it has to be repeated once the
  // slots exist.
  saved.ShareSlots(station);
  EXPECT_EQ(saved.Slot(1), station.Slot(1));
  EXPECT_EQ(saved.SlotOwner(), 0);
}

TEST(TechnologyItem, AvailabilityFollowsTheLevels) {
  TShipShield item;
  const int16_t required[6] = {0, 3, 0, 0, 0, 5};
  std::copy(std::begin(required), std::end(required), item.Required);
  const int16_t met[6] = {0, 3, 0, 0, 0, 5};
  // Five levels above the need do not make up for the one that is 2 where 3 is required.
  const int16_t short1[6] = {9, 2, 9, 9, 9, 9};
  EXPECT_TRUE(item.IsAvailable(met));
  EXPECT_FALSE(item.IsAvailable(short1));
  item.Flags = tfHidden;
  EXPECT_FALSE(item.IsAvailable(met));
}

TEST(TechnologyItem, NameWithoutDescriptionIsQuestionMarks) {
  TShipShield item;
  item.Category = tcShipShield;
  item.Index = 0;
  EXPECT_STREQ(item.GetName(), "???");  // no catalogue
  // Constructing a catalogue registers it in the player state, so the item can find it without
  // being given a pointer.
  TTechnology catalogue;
  EXPECT_STREQ(item.GetName(), "???");  // no description at that index
  item.Category = 40;
  EXPECT_STREQ(item.GetName(), "???");
}
