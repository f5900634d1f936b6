/*
 * Checks a player's numbered list of ship designs: its stored form, the handing out of slots, the
 * relations between designs, the search for names and the marks carried over a rebuild. The tests
 * fill a list through SetDesign, which takes ownership of each design, then compare slots, counts
 * or saved bytes. An empty slot reads as nullptr, and 255 stands for no slot in results and in the
 * repair record. Only the first test needs a catalogue, because AssignReceived and CalcSummary
 * look up real parts.
 */
#include "client/model/players/designs/playerdesigns.h"

#include <gtest/gtest.h>

#include <string>

#include "client/model/players/players/playerfixture.h"

using namespace Game;

namespace {

std::unique_ptr<TDesignItem> Named(const char* name, uint8_t related = NoDesign) {
  auto design = std::make_unique<TDesignItem>();
  design->Name = name;
  design->Related = related;
  // Ship hull 0: the low bit marks a ship and the bits above it hold the hull index.
  design->Kind = 1;
  return design;
}

std::vector<uint8_t> Stored(const TPlayerDesigns& list) {
  TByteWriter out;
  list.Save(out);
  return out.Take();
}

}  // namespace

TEST(PlayerDesigns, ReceivedListSavedAndLoadedIsByteIdentical) {
  using ModelTest::Tech;
  ModelTest::SmallGame game({Tech(0, 0, ModelTest::HullRecord(0, {{1, 4}, {2, 0xFFFF}})), Tech(12, 0),
                             Tech(3, 0, ModelTest::Own([](TByteWriter& w) { w.I16(40); })), Tech(2, 0)});
  ASSERT_TRUE(game.loaded);
  TPlayer& other = game.Other();
  // Designs 0 and 3 as the server reports them; 1 and 2 stay empty.
  for (uint8_t n : {0, 3}) {
    TDesignItem received;
    received.Kind = 1;
    received.SlotCount = 2;
    // Design 3 gets four plates in a hull slot made for two. AssignReceived takes them all the
    // same, so the armour is the hull's 20 plus 4 x 40 = 180.
    received.Slots = {{2, 0, 1}, {3, 0, static_cast<uint8_t>(n + 1)}};
    received.Name = n ? "Hammer" : "Anvil";
    received.WasIsBuild = 10u + n;
    received.Plan.Flags = bpRam;
    auto design = std::make_unique<TDesignItem>();
    ASSERT_TRUE(design->AssignReceived(received, other));
    design->CalcSummary(other);
    other.Designs.SetDesign(n, std::move(design));
  }
  other.Designs.SetTime(4321);
  // Set on the design inside the list, since copying a design would clear its mark.
  other.Designs.Design(3)->Mark = 1;
  EXPECT_EQ(other.Designs.Design(3)->Armor, 20 + 4 * 40);

  const std::vector<uint8_t> saved = Stored(other.Designs);
  // The time comes first, low byte first (4321 = 0x10E1), then the slot count 4. The next 1 says
  // that slot 0 is filled, and the design's own bytes follow.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 7), (std::vector<uint8_t>{0xE1, 0x10, 0, 0, 4, 1, 0}));
  TPlayerDesigns loaded;
  TByteReader in(saved);
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Stored(loaded), saved);
  EXPECT_EQ(loaded.Time(), 4321u);
  EXPECT_EQ(loaded.Count(), 2u);
  EXPECT_STREQ(loaded.Design(3)->Name.c_str(), "Hammer");

  // A short list, or one of more than 100 slots, leaves the list as it was.
  std::vector<uint8_t> tooMany = saved;
  tooMany[4] = 101;
  for (const auto& bad : {std::vector<uint8_t>(saved.begin(), saved.end() - 1), tooMany}) {
    TByteReader badIn(bad);
    EXPECT_FALSE(loaded.Load(badIn));
    EXPECT_EQ(Stored(loaded), saved);
  }
}

TEST(PlayerDesigns, Slots) {
  TPlayer owner(3);
  TPlayerDesigns& list = owner.Designs;
  for (uint8_t n = 0; n < 3; ++n) list.SetDesign(n, Named("x"));
  // Setting a slot past the end lengthens the list and leaves the slots between empty.
  list.SetDesign(7, Named("seven"));
  EXPECT_EQ(list.SlotCount(), 8);
  for (uint8_t n = 3; n < 7; ++n) EXPECT_EQ(list.Design(n), nullptr);
  // 99 is the last valid slot, so this design is discarded and the list does not grow.
  list.SetDesign(100, Named("dropped"));
  EXPECT_EQ(list.SlotCount(), 8);
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.Design(200), nullptr);

  EXPECT_EQ(list.NewSlot(), 3);
  // NewSlot only reported the gap at 3 without filling it, so the move lands there too. Once slot
  // 7 is empty, a second move has nothing to take and returns 255.
  EXPECT_EQ(list.MoveToFreeSlot(owner, 7), 3);
  EXPECT_STREQ(list.Design(3)->Name.c_str(), "seven");
  EXPECT_EQ(list.Design(7), nullptr);
  EXPECT_EQ(list.MoveToFreeSlot(owner, 7), 255);

  TPlayerDesigns five;
  for (uint8_t n = 0; n < 5; ++n) five.SetDesign(n, Named("x"));
  // Without a gap NewSlot appends an empty slot, so the count goes from 5 to 6.
  EXPECT_EQ(five.NewSlot(), 5);
  EXPECT_EQ(five.SlotCount(), 6);

  TPlayer fullOwner(4);
  TPlayerDesigns& full = fullOwner.Designs;
  for (uint8_t n = 0; n < 100; ++n) full.SetDesign(n, Named("x"));
  EXPECT_FALSE(full.HasFreeSlot());
  EXPECT_EQ(full.NewSlot(), 255);
  EXPECT_EQ(full.MoveToFreeSlot(fullOwner, 4), 255);
  full.DropDesign(42);
  EXPECT_TRUE(full.HasFreeSlot());
  EXPECT_EQ(full.NewSlot(), 42);
}

TEST(PlayerDesigns, DropClosesTheRelations) {
  TPlayerDesigns list;
  list.SetDesign(1, Named("one"));
  list.SetDesign(2, Named("two", 1));
  list.SetDesign(4, Named("four", 2));
  list.SetDesign(5, Named("five", 2));
  list.SetDesign(6, Named("six", 4));
  // Designs 4 and 5 pointed at 2 and inherit its own relation, 1. Design 6 points at 4 and keeps
  // it.
  list.DropDesign(2);
  EXPECT_EQ(list.Design(2), nullptr);
  EXPECT_EQ(list.Design(4)->Related, 1);
  EXPECT_EQ(list.Design(5)->Related, 1);
  EXPECT_EQ(list.Design(6)->Related, 4);
  list.DropDesign(2);   // empty slot
  list.DropDesign(99);  // beyond the list
  EXPECT_EQ(list.Count(), 4u);
}

TEST(PlayerDesigns, NamesAndAliases) {
  TPlayerDesigns list;
  list.SetDesign(0, Named("Long Bow"));
  list.SetDesign(1, Named("Scout"));
  list.SetDesign(2, Named("Scout(2)"));
  list.SetDesign(3, Named("Lance(3)"));
  list.SetDesign(4, Named("Pike(0)"));
  list.SetDesign(5, Named("Axe(x)"));
  list.SetDesign(6, Named("A Very Long Design Name Of 31 Ch"));
  list.Design(1)->Alias = 'S';

  EXPECT_TRUE(list.NameExists("longbow"));
  EXPECT_TRUE(list.NameExists(" LONG  BOW "));
  EXPECT_FALSE(list.NameExists("Long Bows"));
  EXPECT_EQ(list.FindByAlias('S'), list.Design(1));
  EXPECT_EQ(list.FindByAlias('T'), nullptr);
  EXPECT_EQ(list.FindByAlias(NoAlias), nullptr);  // designs without alias do not match it

  const struct {
    const char* text;
    const char* unique;
  } cases[] = {
      {"Frigate", "Frigate"},     // free
      {"scout", "scout(3)"},      // (2) is taken too
      {"Lance(3)", "Lance(4)"},   // counts on from its number
      {"Pike(0)", "Pike(0)(2)"},  // 0 is no number to count on from
      {"Axe(x)", "Axe(x)(2)"},    // nor is x
      {"Long Bow", "Long Bow(2)"},
      {"A Very Long Design Name Of 31 Ch", "A Very Long Design Name Of 3(2)"},  // cut to fit the field
  };
  // The comparison ignores case and spaces, yet the result keeps the caller's spelling. In the
  // last case the stem is cut to 28 characters, so that with "(2)" it makes 31.
  for (const auto& c : cases) EXPECT_STREQ(list.UniqueName(c.text).c_str(), c.unique) << c.text;

  // Every number taken: the search still ends, with a free one.
  TPlayerDesigns crowded;
  crowded.SetDesign(0, Named("Ship"));
  // Slots 1 to 99 hold Ship(2) to Ship(100), which leaves 101 as the first free number.
  for (uint8_t n = 1; n < 100; ++n) crowded.SetDesign(n, Named(("Ship(" + std::to_string(n + 1) + ")").c_str()));
  EXPECT_STREQ(crowded.UniqueName("Ship").c_str(), "Ship(101)");
  EXPECT_STREQ(crowded.UniqueName("Ship(999999999999)").c_str(), "Ship(999999999999)");  // free as it is
  crowded.Design(5)->Name = "Ship(2147483647)";
  // The number is the largest a signed 32-bit integer holds, so there is no next one. The whole
  // text becomes the stem and counting starts at 2.
  EXPECT_STREQ(crowded.UniqueName("Ship(2147483647)").c_str(), "Ship(2147483647)(2)");
}

TEST(PlayerDesigns, RepairCarriesTheMarks) {
  TPlayerDesigns before;
  before.SetDesign(0, Named("a"));
  before.SetDesign(2, Named("b"));
  before.SetDesign(5, Named("c"));
  before.Design(2)->Mark = 1;
  before.Design(5)->Mark = 1;
  TByteWriter repair;
  before.SaveRepair(repair);
  // The slot count, then two bytes per slot: its number, or 255 when empty, and its mark.
  EXPECT_EQ(repair.Vector(), (std::vector<uint8_t>{6, 0, 0, 255, 0, 2, 1, 255, 0, 255, 0, 5, 1}));

  // The rebuilt list has slot 2 again but no slot 5 any more.
  TPlayerDesigns after;
  after.SetDesign(0, Named("a"));
  after.SetDesign(2, Named("b"));
  TByteReader in(repair.Span());
  ASSERT_TRUE(after.LoadRepair(in));
  EXPECT_EQ(after.Design(2)->Mark, 1);
  EXPECT_EQ(after.Design(0)->Mark, 0);
  // The pair for slot 5 is read but creates no design and does not lengthen the list.
  EXPECT_EQ(after.SlotCount(), 3);
  EXPECT_FALSE(after.AllShipDesignsChecked());
  after.Design(0)->Mark = 1;
  // The empty slot 1 does not hold the check back.
  EXPECT_TRUE(after.AllShipDesignsChecked());

  // Four bytes end in the middle of the second pair, while the count promises six.
  TByteReader shortIn(repair.Data(), 4);
  EXPECT_FALSE(after.LoadRepair(shortIn));
}
