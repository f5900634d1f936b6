/*
 * Checks the information panel of a single technology item: required levels and caption colours,
 * the research still needed, the costs, the restriction line and the icon with its ownership mark.
 * A test loads a few items through the fixture, makes a form of named controls, lets ShowBaseInfo
 * fill it and reads the controls back. The rules for the restriction line are tested on
 * RestrictionLine directly, from a table, and once through the panel. ShowBaseInfo returns false
 * and leaves the name empty when a control it requires is absent.
 */
#include "client/ui/techview/techinfo.h"

#include <gtest/gtest.h>

#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/ui/techview/techpanelfixture.h"
#include "support/capturedreports.h"

using namespace Game;
using PanelTest::FormLayout;
using Platform::clBlack;
using Platform::clMaroon;

namespace {

// IDs count from 1, so index 0 is "ID01". Index 1 has no text in any section, which is why the
// tests expect the bare key "ID02" as the name of such items.
const char* const InfoTexts =
    "[Common]\nOnlyForADV=Only for\nOnlyForDIS=Only with\nExcludeFor=Not for\nMass=Mass\n"
    "[ShipHull]\nID01=Scout\n"
    "[ShipShield]\nID01=Mover\n"
    "[PlanetaryQueue]\nID01=Mine\n";

class TechInfo : public PanelTest::PanelFixture {
 protected:
  // A hull, a shield and a production entry, none of them the own player's.
  void LoadSmall(std::vector<TestSupport::TechItem> extra = {}) {
    // The three basic items all have index 0; extra ones take index 1 to stay clear of them.
    std::vector<TestSupport::TechItem> items = {PanelTest::Item(0, 0, TestSupport::PatternRecord(0, 1)),
                                                PanelTest::Item(2, 0, TestSupport::PatternRecord(2, 1)),
                                                PanelTest::Item(18, 0, {})};
    items.insert(items.end(), extra.begin(), extra.end());
    Load(items, InfoTexts);
  }
};

int InfoChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
  int changed = 0;
  // QRect's bottom and right are the last row and column inside the area, hence the <= in both
  // loops. The area must lie within both images.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

}  // namespace

TEST_F(TechInfo, LevelsCaptionColoursAndTheResearchStillNeeded) {
  TestSupport::TechItem shield = PanelTest::Item(2, 1, TestSupport::PatternRecord(2, 1));
  // Against the shown levels 0, 1, 0, 1, 0, 0 this leaves field 1 two levels short and field 5 two
  // levels short, while field 3 is just met.
  const int16_t required[6] = {0, 3, 0, 1, 0, 2};
  std::copy(std::begin(required), std::end(required), shield.required);
  LoadSmall({shield});
  // Shown levels are the research levels less one: 0, 1, 0, 1, 0, 0.
  for (TResearchField& field : research->Fields) field.Level = 1;
  research->Fields[1].Level = 2;
  research->Fields[3].Level = 2;
  // Called after the last level is set, because the cost of a field also depends on the levels of
  // the others.
  research->CalcOtherLevels();
  research->Fields[1].Rate = 1.5f;
  research->Fields[1].Points = 100;
  research->Fields[5].Rate = 1.0f;
  // More points than field 5 needs: 130 - 500 = -370. If that were added, the total would be -185
  // instead of 185.
  research->Fields[5].Points = 500;

  auto form = MakeForm();
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(2, 1), form.get(), 0, 0, PlayerState().SelfPlayer));
  EXPECT_EQ(Text(form.get(), "vFullName"), "ID02");
  const char* levels[6] = {"--", "3", "--", "1", "--", "2"};
  // Maroon marks a field whose level is too low; field 3, with 1 of 1, stays black.
  const Platform::TColor colours[6] = {clBlack, clMaroon, clBlack, clBlack, clBlack, clMaroon};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string field = std::to_string(i);
    EXPECT_EQ(Text(form.get(), ("vFS" + field).c_str()), levels[i]);
    EXPECT_EQ(Colour(form.get(), ("sFS" + field).c_str()), colours[i]);
  }
  // Field 1: (cost of level 3, 160, + 3 x 10 other levels) x 1.5 - 100 points
  // = 185; field 5: (90 + 2 x 20) x 1 - 500 is below 0 and adds nothing.
  EXPECT_EQ(Text(form.get(), "vReschCost"), "185");
  // isHidden tells the label's own state, so the form need not be shown for this check.
  EXPECT_FALSE(Label(form.get(), "vReschCost")->isHidden());
  EXPECT_FALSE(Label(form.get(), "sReschCost")->isHidden());

  // An item without requirements on the same form: every level "--", every
  // caption black, the need hidden again.
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(2, 0), form.get(), 0, 0, PlayerState().SelfPlayer));
  for (int i = 0; i < 6; ++i) {
    const std::string field = std::to_string(i);
    EXPECT_EQ(Text(form.get(), ("vFS" + field).c_str()), "--");
    EXPECT_EQ(Colour(form.get(), ("sFS" + field).c_str()), clBlack);
  }
  EXPECT_TRUE(Label(form.get(), "vReschCost")->isHidden());
  EXPECT_TRUE(Label(form.get(), "sReschCost")->isHidden());
  EXPECT_EQ(Text(form.get(), "vFullName"), "Mover");
}

TEST_F(TechInfo, StarbaseCostsAreHalvedOutsideGroup13AndNeverDropToNothing) {
  // Bit 13 of the mask, 0x2000, is what spares an item from halving, whatever other bits are set:
  // 0x2001 keeps its cost, 0x0001 does not. In the first row the item is not shown for a starbase,
  // so nothing is halved.
  const struct {
    uint16_t group;
    uint8_t starbase;
    const char* costs[4];
  } cases[] = {
      {0, 0, {"1", "0", "3", "-3"}},
      {0, 1, {"1", "0", "1", "-1"}},       // 0.5 of 1 is 1; 1.5 truncates to 1; -1.5 to -1
      {0x2000, 1, {"1", "0", "3", "-3"}},  // group 13 keeps its cost on a starbase
      {0x2001, 1, {"1", "0", "3", "-3"}},
      {0x0001, 1, {"1", "0", "1", "-1"}},
  };
  std::vector<TestSupport::TechItem> items;
  // The item's index is the row's number, so the loop below finds the item that belongs to each
  // case.
  for (uint8_t i = 0; i < std::size(cases); ++i) {
    TestSupport::TechItem item = PanelTest::Item(2, i, TestSupport::PatternRecord(2, 1));
    // One value for each way of halving: 1 would become 0.5 and is held at 1, 0 stays 0, and 3 and
    // -3 show that the fraction is cut toward zero.
    const int16_t cost[4] = {1, 0, 3, -3};
    std::copy(std::begin(cost), std::end(cost), item.cost);
    item.groupMask = cases[i].group;
    items.push_back(item);
  }
  Load(items, InfoTexts);
  auto form = MakeForm();
  for (uint8_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(2, i), form.get(), cases[i].starbase, 0, PlayerState().SelfPlayer));
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(Text(form.get(), ("vMineral" + std::to_string(j)).c_str()), cases[i].costs[j]);
  }
}

TEST_F(TechInfo, RestrictionLinesAndTheirColours) {
  LoadSmall();
  // Numbered names make the expected text show which bit was picked.
  for (int i = 0; i < lblADVCount; ++i) lblADVF[i] = ("Adv" + std::to_string(i)).c_str();
  for (int j = 0; j < lblDISCount; ++j) lblDISF[j] = ("Dis" + std::to_string(j)).c_str();
  // Kinds 3 and 4 name the lowest bit of the mask, but any bit of it satisfies them: mask 0x0030
  // names "Dis4", yet a race with only bit 5, 0x0020, gets black. Their colour is maroon when the
  // race has none of the bits. "Not for" works the other way round and is maroon when the race has
  // the disadvantage.
  const struct {
    uint8_t category, kind;
    // A and D are the advantage and disadvantage bits of the race, bit n going with name n, so 1
    // << 6 stands for "Dis6".
    uint16_t flags, mask, A, D;
    // An empty text means that no restriction is shown. For a hull with flag 0x2000 the general
    // rule gives a line only when the race has disadvantage 7; the fixed exclusion from flag
    // 0x0800 names it in black even when the race does not.
    const char* line;
    Platform::TColor colour;
  } cases[] = {
      {2, 3, 0, 0x0006, 0x0002, 0, "Only for \"Adv1\"", clBlack},  // the lowest bit only
      {2, 3, 0, 0x0006, 0x0001, 0, "Only for \"Adv1\"", clMaroon},
      {2, 3, 0, 0x8000, 0xFFFF, 0, "", clBlack},  // no advantage bit 0..14
      {2, 4, 0, 0x0030, 0, 0x0020, "Only with \"Dis4\"", clBlack},
      {2, 4, 0, 0x0030, 0, 0x0001, "Only with \"Dis4\"", clMaroon},
      {2, 4, 0, 0xE000, 0, 0xFFFF, "", clBlack},  // no disadvantage bit 0..12
      // Fixed exclusions of kind 2: maroon when the race has the disadvantage.
      {0, 2, 0x0300, 0, 0, 1 << 6, "Not for \"Dis6\"", clMaroon},
      {0, 2, 0x0300, 0, 0, 0, "Not for \"Dis6\"", clBlack},
      {0, 2, 0x0800, 0, 0, 0, "Not for \"Dis7\"", clBlack},
      {0, 2, 0x2000, 0, 0, 1 << 7, "Not for \"Dis7\"", clMaroon},
      {0, 2, 0x0200, 0, 0, 0, "Not for \"Dis8\"", clBlack},
      {3, 2, 0, 0, 0, 1 << 10, "Not for \"Dis10\"", clMaroon},
      {15, 2, 0, 0, 0, 0, "Not for \"Dis9\"", clBlack},
      {9, 2, 0, 0, 0, 0, "Not for \"Dis8\"", clBlack},
      {16, 2, 0, 0, 0, 1 << 11, "Not for \"Dis11\"", clMaroon},
      {5, 2, 0, 0, 0, 0xFFFF, "", clBlack},                   // no fixed exclusion, no general rule
      {8, 2, 0, 0, 0, 1 << 2, "Not for \"Dis2\"", clMaroon},  // no fixed one: the general rule
      // The general rules of the categories.
      {0, 0, 0x1000, 0, 0, 0, "Not for \"Dis2\"", clBlack},
      {0, 0, 0x1000, 0, 0, 1 << 2, "Not for \"Dis2\"", clMaroon},
      {0, 0, 0x2000, 0, 0, 1 << 7, "Not for \"Dis7\"", clMaroon},
      {0, 0, 0x2000, 0, 0, 0, "", clBlack},
      {0, 1, 0x2000, 0, 0, 1 << 7, "", clBlack},
      {1, 0, 0x0020, 0, 0, 1 << 3, "Not for \"Dis3\"", clMaroon},
      {1, 0, 0x0020, 0x2000, 0x2000, 1 << 3, "", clBlack},  // advantage 13 on both sides lifts it
      {1, 0, 0x0020, 0x2000, 0, 0, "Not for \"Dis3\"", clBlack},
      {7, 0, 0x0020, 0, 0, 1 << 4, "Not for \"Dis4\"", clMaroon},
      {7, 0, 0x0040, 0, 0, 1 << 4, "", clBlack},
      {13, 0, 0, 0, 0, 0, "Not for \"Dis0\"", clBlack},
      {14, 0, 0, 0, 0, 1 << 1, "Not for \"Dis1\"", clMaroon},
      {14, 7, 0, 0, 0, 0, "Not for \"Dis1\"", clBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("category ") + std::to_string(c.category) + " kind " + std::to_string(c.kind) + " flags " +
                 std::to_string(c.flags));
    // One class serves for all categories, as the category is simply overwritten along with the
    // other fields that pick the rule.
    TShipShield item;
    item.Category = c.category;
    item.RestrictionKind = c.kind;
    item.Flags = c.flags;
    item.RestrictionMask = c.mask;
    // A value no case expects, so a colour that is never set is noticed, also where the line is
    // empty.
    Platform::TColor colour = 0x123456;
    EXPECT_STREQ(RestrictionLine(item, c.A, c.D, colour).c_str(), c.line);
    EXPECT_EQ(colour, c.colour);
  }
}

TEST_F(TechInfo, TheRestrictionLineOfTheOwnRaceReachesTheLabel) {
  TestSupport::TechItem item = PanelTest::Item(2, 1, TestSupport::PatternRecord(2, 1));
  item.restrictionKind = 3;
  // Bits 1 and 2. The lowest one gives the name, so the text of entry 2 must not appear.
  item.restrictionMask = 0x0006;
  LoadSmall({item});
  lblADVF[1] = "Fast breeders";
  lblADVF[2] = "Wrong";
  auto form = MakeForm();
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(2, 1), form.get(), 0, 0, PlayerState().SelfPlayer));
  EXPECT_EQ(Text(form.get(), "vShortMemo"), "Only for \"Fast breeders\"");
  EXPECT_EQ(Colour(form.get(), "vShortMemo"), clMaroon);  // the own race has neither advantage

  // Bit 2, not the bit that is named: having either advantage of the mask is enough for black.
  m_Game.PlayerState.SelfPlayer->Advantage = 0x0004;
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(2, 1), form.get(), 0, 0, PlayerState().SelfPlayer));
  EXPECT_EQ(Colour(form.get(), "vShortMemo"), clBlack);
}

TEST_F(TechInfo, TheOwnershipMarkSitsAtTheHullCornerOrInsetByFour) {
  LoadSmall();
  // On a hull the mark keeps its place at row 47: in the 80 pixel high icon it does not move down
  // to the bottom corner, which would be row 63.
  const struct {
    uint8_t category;
    QSize size;
    QRect mark;
  } cases[] = {
      {0, {64, 64}, {0, 47, 17, 17}},
      {0, {96, 80}, {0, 47, 17, 17}},  // whatever the image size
      {2, {64, 64}, {4, 4, 17, 17}},
      {2, {96, 80}, {4, 4, 17, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + " " + std::to_string(c.size.width()));
    FormLayout layout;
    layout.iconSize = c.size;
    auto form = MakeForm(layout);
    // Each category comes up twice with the same player, so the second round relies on the add
    // below giving an entry without the alien flag set in the first.
    const TBaseTechnology& item = *catalogue->Item(c.category, 0);
    // Owned: the icon alone.
    PlayerState().SelfPlayer->Technologies.AddItem(*PlayerState().SelfPlayer, c.category, 0);
    ASSERT_TRUE(ShowBaseInfo(item, form.get(), 0, 0, PlayerState().SelfPlayer));
    // A copy of its own, because the next call paints into the same control.
    const QImage owned = Image(form.get(), "imgTech")->Picture().copy();
    ASSERT_EQ(owned.size(), c.size);
    // Alien while the own player is shown: the alien mark.
    m_Game.PlayerState.SelfPlayer->Technologies.Item(c.category, 0)->Flags |= tfAlien;
    ASSERT_TRUE(ShowBaseInfo(item, form.get(), 0, 0, PlayerState().SelfPlayer));
    const QImage alien = Image(form.get(), "imgTech")->Picture().copy();
    // Alien while another player is shown: the missing mark.
    ASSERT_TRUE(ShowBaseInfo(item, form.get(), 0, 0, players->Player(2)));
    const QImage missing = Image(form.get(), "imgTech")->Picture().copy();
    const QRect whole(QPoint(0, 0), c.size);
    EXPECT_GT(InfoChangedPixels(owned, alien, c.mark), 10);
    EXPECT_GT(InfoChangedPixels(owned, missing, c.mark), 10);
    EXPECT_GT(InfoChangedPixels(alien, missing, c.mark), 0);
    // Equal counts for the whole icon and for the mark's area mean that nothing outside the mark
    // has changed.
    EXPECT_EQ(InfoChangedPixels(owned, alien, whole) - InfoChangedPixels(owned, alien, c.mark), 0);
    EXPECT_EQ(InfoChangedPixels(owned, missing, whole) - InfoChangedPixels(owned, missing, c.mark), 0);
  }
}

TEST_F(TechInfo, AProductionEntryHasNoIconButEverythingElse) {
  TestSupport::TechItem entry = PanelTest::Item(18, 1, {});
  entry.required[2] = 4;
  entry.cost[3] = 12;
  LoadSmall({entry});
  auto form = MakeForm();
  // An icon of another item must not stay behind.
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(0, 0), form.get(), 0, 0, PlayerState().SelfPlayer));
  // Makes sure there is a picture to remove; otherwise the check after the next call would prove
  // nothing.
  ASSERT_TRUE(Image(form.get(), "imgTech")->HasPicture());
  ASSERT_TRUE(ShowBaseInfo(*catalogue->Item(18, 1), form.get(), 0, 0, PlayerState().SelfPlayer));
  EXPECT_FALSE(Image(form.get(), "imgTech")->HasPicture());
  EXPECT_EQ(Text(form.get(), "vFullName"), "ID02");
  EXPECT_EQ(Text(form.get(), "vFS2"), "4");
  EXPECT_EQ(Colour(form.get(), "sFS2"), clMaroon);
  EXPECT_EQ(Text(form.get(), "vMineral3"), "12");
}

TEST_F(TechInfo, ResearchNeedIsOptionalButOtherControlsAreRequired) {
  LoadSmall();
  {
    // The braces end this capture before the loop starts its own, and a new one in each round
    // keeps reports from adding up.
    TestSupport::CapturedReports reports{Game::Program()};
    FormLayout layout;
    layout.researchNeed = false;
    auto form = MakeForm(layout);
    EXPECT_TRUE(ShowBaseInfo(*catalogue->Item(2, 0), form.get(), 0, 0, PlayerState().SelfPlayer));
    EXPECT_TRUE(reports.All().empty());
    EXPECT_EQ(Text(form.get(), "vFullName"), "Mover");
  }
  // sReschCost is in this list although the layout above does without it: the pair may be absent
  // together, but with vReschCost present its caption is required.
  for (const char* missing : {"vMineral2", "sFS5", "imgTech", "sReschCost", "vShortMemo"}) {
    SCOPED_TRACE(missing);
    TestSupport::CapturedReports reports{Game::Program()};
    FormLayout layout;
    layout.without = missing;
    auto form = MakeForm(layout);
    EXPECT_FALSE(ShowBaseInfo(*catalogue->Item(2, 0), form.get(), 0, 0, PlayerState().SelfPlayer));
    // Comparing the whole list also proves that a missing control is reported once, with no
    // further reports after it.
    EXPECT_EQ(reports.All(), std::vector<std::string>{std::string("component ") + missing + " not found"});
    // Nothing is filled without it.
    EXPECT_EQ(Text(form.get(), "vFullName"), "");
  }
}
