/*
 * Checks the rules behind the design windows without opening one: how dropped, moved and removed
 * parts change slot counts, what a slot costs, which names pass, which buttons light up, which
 * designs may be related, where a pop-up goes and which race is preselected. The fixture loads a
 * small game from a hand-made catalogue, and its tests name hulls, slots and parts by their
 * numbers there, so reordering or resizing a slot shifts the expected values. Design changes work
 * on copies built for each case, while the button, name and relation tests store designs in the
 * own player's list first.
 */
#include "client/ui/dialogs/designs/designrules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/model/players/players/players.h"
#include "client/ui/techview/designfixture.h"
#include "client/ui/techview/designpicture.h"
#include "support/qtapp.h"

namespace {

using namespace DesignTest;
using Game::TDesignSlot;
using Game::TDropKeys;

// A ship hull with two engine slots (capacity 2), three general slots
// (capacities 5, 1, 5) and an orbital hull with one slot of capacity 4.
// Engines: category 1; general parts: shields (category 2), one costly and
// one of cost 1 outside the starbase group.
TestSupport::TechItem Part(uint8_t category, uint8_t index, std::vector<uint8_t> own, uint16_t group,
                           std::vector<int16_t> cost, uint16_t mass, uint16_t flags = 0) {
  // Costs beyond those given keep what Item set; the list must not be longer than item.cost.
  TestSupport::TechItem item = Item(category, index, std::move(own), flags);
  item.groupMask = group;
  for (size_t k = 0; k < cost.size(); ++k) item.cost[k] = cost[k];
  item.mass = mass;
  return item;
}

// Both engines share this record, so they differ only in index, cost and mass.
std::vector<uint8_t> EngineRecord() {
  return Fields([](auto& w) {
    w.U8(2).U8(7).U8(8);
    for (int k = 0; k < 10; ++k) w.I16(100);
  });
}

// A part's group mask shares a bit with the slots it fits: 0x0004 for engines, 0x0008 for shields.
// The second shield also carries 0x2000, bit 13, which decides whether a starbase pays the full
// price. Ship hull 1 is flagged alien for the button tests.
std::vector<TestSupport::TechItem> Catalogue() {
  return {ShipHull(0, {{0, 0, 2, 0x0004}, {2, 0, 2, 0x0004}, {4, 0, 5, 0x0008}, {6, 0, 1, 0x0008}, {8, 0, 5, 0x0008}}),
          ShipHull(1, {{0, 0, 1, 0x0008}}, 0, Game::tfAlien),
          OrbitalHull(0, {{0, 0, 4, 0x2008}}, -1),
          Part(1, 0, EngineRecord(), 0x0004, {10, 0, 0, 4}, 12),
          Part(1, 1, EngineRecord(), 0x0004, {12, 0, 0, 5}, 14),
          Part(2, 0, Fields([](auto& w) { w.I16(25); }), 0x0008, {7, 3, 1, 9}, 5),
          Part(2, 1, Fields([](auto& w) { w.I16(40); }), 0x2008, {1, 0, 0, 3}, 2)};
}

class DesignRules : public TestSupport::QtAppTest {
 protected:
  // The pairs are category and index of the technologies the own player gets, here the whole
  // catalogue. Ship hull 4 is in neither list, which the button test relies on.
  DesignRules() : game(m_Game, Catalogue(), {{0, 0}, {0, 1}, {12, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}) {}

  const Game::THullSlots& Hull(uint8_t category = 0, uint8_t index = 0) {
    return *Game::HullSlotsOf(Game::PlayerState().SelfPlayer->Technologies.Item(category, index));
  }
  // An empty slot is reported as -1, which keeps it apart from a filled slot whose count is 0.
  static std::vector<int> Counts(const Game::TDesignItem& d) {
    std::vector<int> out;
    for (const TDesignSlot& s : d.Slots) out.push_back(s.Filled() ? s.Count : -1);
    return out;
  }
  static std::unique_ptr<Game::TDesignItem> Ship(std::vector<TDesignSlot> entries) { return Design(true, 0, entries); }
  // The empty slot: 255 in category and index marks it, not the count.
  static constexpr TDesignSlot E{255, 255, 0};

  // Must stay declared before game: members are built in declaration order, and game is
  // constructed from this one.
  TestSupport::TFreshGame m_Game;
  SmallGame game;
};

TEST_F(DesignRules, DropsFromTheTreeFollowTheKeys) {
  ASSERT_TRUE(game.loaded);
  struct Case {
    const char* what;
    uint8_t target, category;
    TDropKeys keys;
    std::vector<TDesignSlot> before;
    std::vector<int> after;
  };
  // Slot 2 has capacity 5: Plain gives 2 + 1 = 3, Ctrl gives 5, Shift gives 5 / 2 = 2. With
  // capacity 1, half truncates to 0 and the slot must stay empty rather than hold a part with
  // count 0.
  const Case cases[] = {
      {"plain adds one", 2, 2, TDropKeys::Plain, {E, E, {2, 0, 2}, E, E}, {-1, -1, 3, -1, -1}},
      {"Ctrl fills the slot", 2, 2, TDropKeys::Ctrl, {E, E, E, E, E}, {-1, -1, 5, -1, -1}},
      {"Shift fills half", 4, 2, TDropKeys::Shift, {E, E, E, E, E}, {-1, -1, -1, -1, 2}},
      {"Shift on capacity 1 leaves it empty", 3, 2, TDropKeys::Shift, {E, E, E, E, E}, {-1, -1, -1, -1, -1}},
      {"an engine fills every engine slot", 1, 1, TDropKeys::Plain, {E, {1, 0, 1}, E, E, E}, {2, 2, -1, -1, -1}},
      {"a slot beyond the design changes nothing", 7, 2, TDropKeys::Ctrl, {E, E, E, E, E}, {-1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    auto design = Ship(c.before);
    // Engines are dropped with index 1, so the engine case also replaces the engine 0 already
    // fitted in slot 1.
    Game::DropFromTree(*design, Hull(), c.target, c.category, c.category == 1 ? 1 : 0, c.keys);
    EXPECT_EQ(Counts(*design), c.after) << c.what;
  }
  // Counts alone would not show which part landed, so this checks the identity: both engine slots
  // take engine 1 and a general slot keeps its empty marks.
  auto design = Ship({E, E, E, E, E});
  Game::DropFromTree(*design, Hull(), 0, 1, 1, TDropKeys::Shift);
  EXPECT_EQ(design->Slots[0].Index, 1);
  EXPECT_EQ(design->Slots[1].Category, 1);
  EXPECT_EQ(design->Slots[3].Index, 255);
  EXPECT_EQ(design->Slots[3].Category, 255);
}

TEST_F(DesignRules, MovesBetweenSlotsAndBackToTheTree) {
  struct Case {
    const char* what;
    uint8_t source, target;
    TDropKeys keys;
    std::vector<int> after;
  };
  // Slot 2 holds 3 shields, slot 4 holds 4 of the same (capacity 5).
  const Case moves[] = {
      {"Ctrl moves what fits", 2, 4, TDropKeys::Ctrl, {2, 2, 2, -1, 5}},
      {"Shift moves half of the source", 4, 2, TDropKeys::Shift, {2, 2, 5, -1, 2}},
      {"plain moves one", 2, 4, TDropKeys::Plain, {2, 2, 2, -1, 5}},
      {"Ctrl onto a small slot moves what fits", 4, 3, TDropKeys::Ctrl, {2, 2, 3, 1, 3}},
      {"engines stay where they are", 0, 2, TDropKeys::Ctrl, {2, 2, 3, -1, 4}},
      {"a source beyond the design", 9, 2, TDropKeys::Ctrl, {2, 2, 3, -1, 4}},
  };
  for (const Case& c : moves) {
    // Built anew for each case, as the move changes the design. Slot 4 has room for one more, so
    // Ctrl from slot 2 moves only 1 of 3. Shift from slot 4 moves 4 / 2 = 2, which just fits
    // beside the 3 in slot 2.
    auto design = Ship({{1, 0, 2}, {1, 0, 2}, {2, 0, 3}, E, {2, 0, 4}});
    Game::MoveBetweenSlots(*design, Hull(), c.source, c.target, c.keys);
    EXPECT_EQ(Counts(*design), c.after) << c.what;
  }
  // The target column is unused here; a removal needs only the source.
  const Case removals[] = {
      {"Ctrl empties", 2, 0, TDropKeys::Ctrl, {2, 2, -1, -1, 4}},
      {"Shift halves", 4, 0, TDropKeys::Shift, {2, 2, 3, -1, 2}},
      {"plain takes one", 2, 0, TDropKeys::Plain, {2, 2, 2, -1, 4}},
      {"every engine goes at once", 1, 0, TDropKeys::Plain, {-1, -1, 3, -1, 4}},
  };
  for (const Case& c : removals) {
    auto design = Ship({{1, 0, 2}, {1, 0, 2}, {2, 0, 3}, E, {2, 0, 4}});
    Game::RemoveToTree(*design, c.source, c.keys);
    EXPECT_EQ(Counts(*design), c.after) << c.what;
    // Only the engine case empties slot 0, so it is the one case where the design may no longer be
    // sent.
    EXPECT_EQ(Game::CanSendDesign(*design), design->Slots[0].Filled()) << c.what;
  }
  // Taking the last part must restore the empty marks, not leave a shield with count 0.
  auto single = Ship({E, E, {2, 0, 1}, E, E});
  Game::RemoveToTree(*single, 2, TDropKeys::Plain);
  EXPECT_EQ(single->Slots[2].Category, 255);
  // A starbase can always be sent.
  EXPECT_TRUE(Game::CanSendDesign(*Design(false, 0, {E})));
  EXPECT_FALSE(Game::CanSendDesign(*Ship({E, E, E, E, E})));
}

TEST_F(DesignRules, TheSlotCostOfAStarbasePartIsHalvedButNeverBelowOne) {
  auto ship = Ship({E, E, {2, 0, 3}, E, E});
  // Three shields at {7, 3, 1, 9} and mass 5 give {21, 9, 3, 27} and 15; a ship pays the full
  // price.
  Game::TSlotCost cost = Game::SlotCost(*ship, Game::PlayerState().SelfPlayer->Technologies, 2);
  ASSERT_TRUE(cost.Shown);
  EXPECT_EQ(std::vector<int>(cost.Cost, cost.Cost + 4), (std::vector<int>{21, 9, 3, 27}));
  EXPECT_TRUE(cost.MassShown);
  EXPECT_EQ(cost.Mass, 15);
  EXPECT_EQ(std::string(cost.Caption.c_str()).substr(0, 2), "3 ");
  // Neither an empty slot nor a number beyond the design shows a cost.
  EXPECT_FALSE(Game::SlotCost(*ship, Game::PlayerState().SelfPlayer->Technologies, 3).Shown);
  EXPECT_FALSE(Game::SlotCost(*ship, Game::PlayerState().SelfPlayer->Technologies, 200).Shown);

  // Outside group 13 a starbase pays half, truncated; a cost of 1 still shows 1.
  auto base = Design(false, 0, {{2, 0, 1}});
  // One shield at {7, 3, 1, 9} halves to {3, 1, 0, 4}, and the 0 that came from a cost of 1 is
  // raised to 1.
  cost = Game::SlotCost(*base, Game::PlayerState().SelfPlayer->Technologies, 0);
  EXPECT_EQ(std::vector<int>(cost.Cost, cost.Cost + 4), (std::vector<int>{3, 1, 1, 4}));
  EXPECT_FALSE(cost.MassShown);
  // This part has bit 13 in its mask, so nothing is halved: 3 x {1, 0, 0, 3} = {3, 0, 0, 9}. A
  // cost of zero stays zero.
  base->Slots[0] = {2, 1, 3};
  cost = Game::SlotCost(*base, Game::PlayerState().SelfPlayer->Technologies, 0);
  EXPECT_EQ(std::vector<int>(cost.Cost, cost.Cost + 4), (std::vector<int>{3, 0, 0, 9}));
}

TEST_F(DesignRules, NamesAreCutAtTheFirstForeignCharacterAndAnOwnNameIsRefused) {
  // The name ends at the bad character; the valid "t" after it is lost too.
  EXPECT_EQ(Game::FilterDesignName("Scou?t"), "Scou");
  EXPECT_EQ(Game::FilterDesignName("Ark [2] {x} <=>_|"), "Ark [2] {x} <=>_|");
  for (const char* cut : {"Ark@", "Ark`", "Ark~", "Ark\t", "Ark\x7F", "Ark\xC0"})
    EXPECT_EQ(Game::FilterDesignName(cut), "Ark") << cut;

  auto own = Ship({E, E, E, E, E});
  own->Name = "Long Eye";
  // The list takes ownership, so own is empty from here on.
  Game::PlayerState().SelfPlayer->Designs.SetDesign(3, std::move(own));
  const Game::TPlayerDesigns& designs = Game::PlayerState().SelfPlayer->Designs;
  EXPECT_EQ(Game::CheckDesignName(designs, ""), Game::TNameCheck::Blank);
  EXPECT_EQ(Game::CheckDesignName(designs, "   "), Game::TNameCheck::Blank);
  // The comparison ignores case and surrounding blanks.
  for (const char* taken : {"Long Eye", "long eye", "  LONG EYE "})
    EXPECT_EQ(Game::CheckDesignName(designs, taken), Game::TNameCheck::Taken) << taken;
  EXPECT_EQ(Game::CheckDesignName(designs, "Long Eye(2)"), Game::TNameCheck::Ok);
}

TEST(PopupPlacement, CentredAboveThePointAndKeptOnTheScreen) {
  struct Case {
    int x, y, left, top;
  };
  // A 369 x 346 pop-up on a 1280 x 1024 screen; 0.9 x 1024 = 921.6.
  for (const Case& c : {Case{640, 500, 456, 154}, Case{5, 5, 0, 0}, Case{184, 346, 0, 0}, Case{1270, 500, 911, 154},
                        Case{640, 1000, 456, 575}, Case{185, 347, 1, 1}}) {
    // Left is x - 369 / 2, top is y - 346: 640 - 184 = 456 and 500 - 346 = 154. Near the right
    // edge, 1270 - 184 = 1086 is pulled back to 1280 - 369 = 911. Near the bottom, 654 is pulled
    // back to 921.6 - 346, truncated to 575.
    const Game::TPopupPlace at = Game::PlacePopup(c.x, c.y, 369, 346, 1280, 1024);
    EXPECT_EQ(at.Left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(at.Top, c.top) << c.x << "," << c.y;
  }
  // Larger than the screen: the rules leave it hanging off the top left.
  const Game::TPopupPlace big = Game::PlacePopup(100, 100, 900, 700, 800, 600);
  // The right and bottom limits win over the zero limits: 800 - 900 = -100 and 0.9 x 600 - 700 =
  // -160.
  EXPECT_EQ(big.Left, -100);
  EXPECT_EQ(big.Top, -160);
}

TEST_F(DesignRules, DesignWindowButtonsFollowTheListAndTheCounters) {
  using B = Game::TDesignButtons;
  Game::TPlayerDesigns& designs = Game::PlayerState().SelfPlayer->Designs;
  designs.SetDesign(0, Ship({E, E, E, E, E}));
  designs.SetDesign(1, Ship({E, E, E, E, E}));
  designs.Design(1)->IsUsed = 1;
  designs.SetDesign(2, Ship({E, E, E, E, E}));
  designs.Design(2)->Related = 0;
  designs.Design(2)->WasIsBuild = 7;
  designs.SetDesign(3, Design(true, 1, {E}));  // an alien hull
  const Game::TPlayer& self = *Game::PlayerState().SelfPlayer;
  const Game::TPlayer* other = Game::PlayerState().Players->Player(2);
  // The third flag is Delete and the fourth Alias. Design 1 loses Delete because it is in use.
  // Design 2 keeps Delete although WasIsBuild is 7.
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 0), (B{true, true, true, true, true}));
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 1), (B{true, true, false, true, true}));
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 2), (B{true, false, true, false, true}));
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 3), (B{false, false, true, false, true}));
  // A number without a design, or no player at all, turns everything off.
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 9), B{});
  EXPECT_EQ(Game::DesignButtons(0, self, nullptr, 255, 0), B{});
  EXPECT_EQ(Game::DesignButtons(1, self, &self, 0, 0), (B{true, false, false, false, false}));
  // With 1 as first argument the last one is a hull index, not a design number: design 1 is
  // ordinary, but ship hull 1 is alien.
  EXPECT_EQ(Game::DesignButtons(1, self, &self, 0, 1), B{});  // alien
  EXPECT_EQ(Game::DesignButtons(1, self, &self, 0, 7), B{});
  // Another player's design can only be copied, and only if the own player has its hull.
  Game::PlayerState().Players->Player(2)->Designs.SetDesign(5, Ship({E, E, E, E, E}));
  Game::PlayerState().Players->Player(2)->Designs.SetDesign(6, Design(true, 4, {E}));  // a hull the own player lacks
  EXPECT_EQ(Game::DesignButtons(2, self, other, 255, 5), (B{true, false, false, false, false}));
  EXPECT_EQ(Game::DesignButtons(2, self, other, 255, 6), B{});

  // A full list: only Delete (by the counters) and Alias.
  for (uint8_t n = 4; n < Game::MaxDesigns; ++n) designs.SetDesign(n, Ship({E, E, E, E, E}));
  // Designs 0 to 3 were set above, so the loop leaves no free number, and Copy goes off in all
  // three lists.
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 0), (B{false, false, true, true, false}));
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 1), (B{false, false, false, true, false}));
  EXPECT_EQ(Game::DesignButtons(0, self, &self, 255, 2), (B{false, false, true, false, false}));
  EXPECT_EQ(Game::DesignButtons(1, self, &self, 0, 0), B{});
  EXPECT_EQ(Game::DesignButtons(2, self, other, 255, 5), B{});
}

TEST_F(DesignRules, OnlyUnrelatedDesignsOfTheSameHullWithoutAlienPartsAreRelated) {
  Game::TPlayerDesigns& designs = Game::PlayerState().SelfPlayer->Designs;
  designs.SetDesign(0, Ship({E, E, E, E, E}));
  designs.SetDesign(1, Ship({E, E, E, E, E}));
  designs.SetDesign(2, Design(false, 0, {E}));
  designs.SetDesign(3, Ship({E, E, E, E, E}));
  // Here 0 is the number of design 0, so design 3 is related to it, not unrelated.
  designs.Design(3)->Related = 0;
  designs.SetDesign(4, Ship({E, E, {2, 0, 1}, E, E}));
  designs.SetDesign(5, Ship({E, E, E, E, E}));
  designs.Design(5)->Related = 1;
  // Set after design 4 was built: the check must see the technology's present flags.
  m_Game.PlayerState.SelfPlayer->Technologies.Item(2, 0)->Flags |= Game::tfAlien;
  const Game::TPlayer& self = *Game::PlayerState().SelfPlayer;
  EXPECT_TRUE(Game::CanRelateDesigns(self, 0, 1));
  EXPECT_FALSE(Game::CanRelateDesigns(self, 0, 0));   // itself
  EXPECT_FALSE(Game::CanRelateDesigns(self, 0, 2));   // another hull
  EXPECT_FALSE(Game::CanRelateDesigns(self, 1, 3));   // the target is related already
  EXPECT_FALSE(Game::CanRelateDesigns(self, 5, 1));   // already related to it
  EXPECT_FALSE(Game::CanRelateDesigns(self, 0, 4));   // alien parts
  EXPECT_FALSE(Game::CanRelateDesigns(self, 0, 77));  // no such design
  // Design 3 is related to 0 already, yet may be related to 1 instead; it is the target that must
  // be unrelated.
  EXPECT_TRUE(Game::CanRelateDesigns(self, 3, 1));
}

TEST(RaceList, TheRememberedPlayerThenTheOwnThenTheFirst) {
  const std::vector<uint8_t> numbers = {4, 1, 3};
  // The result is a position in the list, not a player number: player 3 stands at position 2.
  EXPECT_EQ(Game::RaceEntryToSelect(numbers, 3, 1), 2);
  EXPECT_EQ(Game::RaceEntryToSelect(numbers, -1, 1), 1);
  EXPECT_EQ(Game::RaceEntryToSelect(numbers, 2, 1), 1);  // gone
  // Neither the remembered player 2 nor the own player 9 is listed, so the first entry is taken;
  // an empty list gives -1.
  EXPECT_EQ(Game::RaceEntryToSelect(numbers, 2, 9), 0);
  EXPECT_EQ(Game::RaceEntryToSelect({}, 2, 1), -1);
}

}  // namespace
