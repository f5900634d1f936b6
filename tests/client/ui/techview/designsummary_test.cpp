/*
 * Checks the label and value lines worked out for ship designs, starbase designs and bare hulls,
 * and the panel that shows them. The fixture loads one small catalogue of round numbers, so the
 * expected values can be worked out by hand. The tests of the lines build a design from slot
 * entries, set fields such as mass or cost directly, and compare either one line found by its
 * label or the whole list. The last test stores a design with the own player, paints it into a
 * form and examines the controls and the pixels of the value column.
 */
#include "client/ui/techview/designsummary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/ui/techview/designpicture.h"
#include "designfixture.h"
#include "platform/gdi/colors.h"
#include "support/qtapp.h"

namespace {

using namespace DesignTest;
using DesignTest::Item;
using Game::TDesignSlot;

class DesignSummaryTest : public TestSupport::QtAppTest {
 protected:
  // The first list is the catalogue; the second names the same 16 items again, as pairs of
  // category and index, for the own player. {2, 5} and {3, 0} are in neither list, so the tests
  // can use them as components the player lacks.
  DesignSummaryTest()
      : game(
            m_Game,
            {ShipHull(0, {{0, 0, 1, 0x18F8}, {2, 0, 2, 0x18F8}, {4, 0, 2, 0x18F8}, {6, 0, 2, 0x18F8}}),
             ShipHull(1, {{0, 0, 1, 0x0004}}, 0, 0x0080), OrbitalHull(0, {{0, 0, 1, 0x18F8}}, -1),
             OrbitalHull(1, {{0, 0, 1, 0x18F8}}, 0), OrbitalHull(2, {{0, 0, 1, 0x18F8}}, 200),
             Item(1, 0, Fields([](auto& w) {
                    // The speed and range tests count on an optimal warp index of 7 and a fuel use
                    // of 100 %. All ten words are 100, so the fuel use is the same whichever of
                    // them is read.
                    w.U8(2).U8(7).U8(8);
                    for (int k = 0; k < 10; ++k) w.I16(100);
                  })),
             Item(2, 0, Fields([](auto& w) { w.I16(25); })), Item(4, 0, Fields([](auto& w) { w.I32(50).I32(0); })),
             Item(7, 0, Fields([](auto& w) { w.F32(10).I16(0).I16(0); }), 0x0020),
             Item(7, 1, Fields([](auto& w) { w.F32(5).I16(3).I16(4); })),
             Item(8, 0, Fields([](auto& w) { w.I8(1).I16(40); })), Item(8, 1, Fields([](auto& w) { w.I8(5).I16(99); })),
             Item(10, 0, Fields([](auto& w) { w.F32(10).I16(0); }), 0x0400),
             Item(10, 1, Fields([](auto& w) { w.F32(0.1f).I16(0); }), 0x0200),
             Item(11, 0, Fields([](auto& w) { w.F32(90).I16(0); }), 0x0080),
             Item(11, 1, Fields([](auto& w) { w.F32(2.5f).I16(0); }), 0x0040)},
            {{0, 0},
             {0, 1},
             {12, 0},
             {12, 1},
             {12, 2},
             {1, 0},
             {2, 0},
             {4, 0},
             {7, 0},
             {7, 1},
             {8, 0},
             {8, 1},
             {10, 0},
             {10, 1},
             {11, 0},
             {11, 1}}) {}

  // The value of the line with that label, "-" when there is none.
  static std::string ValueOf(const std::vector<Game::TSummaryLine>& lines, const std::string& label) {
    // The first match wins, so for a label that can repeat, such as "Mines:", a test has to walk
    // the lines itself.
    for (const auto& line : lines)
      if (line.Label == label) return line.Value;
    return "-";
  }
  std::vector<Game::TSummaryLine> Lines(const Game::TDesignItem& design) {
    // The hull is looked up in the own player's technologies by the design's category and index,
    // so a design on a hull the player lacks would not test what it seems to.
    return Game::DesignSummaryLines(
        Game::PlayerState().SelfPlayer,
        Game::PlayerState().SelfPlayer->Technologies.Item(design.HullCategory(), design.HullIndex()), &design);
  }
  std::string ValueFor(std::vector<TDesignSlot> entries, const std::string& label, uint16_t mass = 0) {
    // Builds a ship on hull 0. The mass is overwritten in every case, with 0 by default, so a
    // result does not depend on what the components weigh.
    auto design = Design(true, 0, entries);
    design->Mass = mass;
    return ValueOf(Lines(*design), label);
  }

  // Has to stay declared before game, whose initializer uses it: members are built in the order of
  // declaration.
  TestSupport::TFreshGame m_Game;
  SmallGame game;
};

TEST_F(DesignSummaryTest, ComponentsAddUpToTheValuesShown) {
  ASSERT_TRUE(game.loaded);
  // An entry is category, index and count, so {7, 0, 2} is two pieces of item 0 of category 7.
  struct Case {
    std::vector<TDesignSlot> entries;
    const char* label;
    const char* value;
  };
  // Initiative tells cutting at each step from cutting once at the end: 3 + 2.5 is cut to 5 and 5
  // + 2.5 to 7, while the plain sum would be 8. Wreck and Dent come from the second bomb alone,
  // since the first holds zeros there, and a sum of zero leaves the line out. Shields are 2 x 25.
  const Case cases[] = {
      // Two deflectors of 10 %: 1 - 0.9 x 0.9.
      {{{10, 0, 1}, {10, 0, 1}}, "Deflection:", "19%"},
      {{{11, 0, 1}}, "Jamming:", "90%"},
      // 0.1 x 0.1 is below the floor of 0.02.
      {{{11, 0, 2}}, "Jamming:", "98%"},
      // Two bombs of 10 % that multiply, one of 5 % that adds: 5 + 19.
      {{{7, 0, 2}, {7, 1, 1}}, "Kill:", "24.0%"},
      {{{7, 0, 2}, {7, 1, 1}}, "Wreck:", "3"},
      {{{7, 0, 2}, {7, 1, 1}}, "Dent:", "4"},
      {{{7, 0, 1}}, "Wreck:", "-"},
      {{{2, 0, 2}}, "Shields:", "50dp"},
      // The hull's value 3, raised by 2.5 twice and cut after each addition.
      {{{11, 1, 1}, {11, 1, 1}}, "Initiative:", "7"},
      {{}, "Initiative:", "3"},
      // A component the owner's list lacks counts for nothing.
      {{{2, 5, 2}}, "Shields:", "-"},
      {{{3, 0, 2}}, "Shields:", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueFor(c.entries, c.label), c.value) << c.label;
}

TEST_F(DesignSummaryTest, BattleSpeedIsTheNextStepOfTheTable) {
  // One engine at 140 kT loses two steps: 1.5 - 0.5 = 1.00. A second engine halves the loss,
  // giving 1.25. The 0.1 of item {10, 1} makes 1.10, which goes up to the next step, 1.25. The
  // last rows reach the ends of the table: 1400 kT would fall below zero but shows 0.25, and 1.5 +
  // 30 x 0.1 = 4.5 shows 2.75. Without an engine there is no line.
  struct Case {
    std::vector<TDesignSlot> entries;
    uint16_t mass;
    const char* speed;
  };
  // Optimal warp index 7 gives the speed index 6: 1.5 less 0.25 per 70 kT.
  const Case cases[] = {
      {{{1, 0, 1}}, 140, "1.00"},
      {{{1, 0, 2}}, 140, "1.25"},
      {{{1, 0, 1}, {10, 1, 1}}, 140, "1.25"},
      {{{1, 0, 1}}, 1400, "0.25"},
      {{{1, 0, 1}, {10, 1, 30}}, 0, "2.75"},
      {{{2, 0, 1}}, 140, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueFor(c.entries, "Speed:", c.mass), c.speed) << c.mass;
}

TEST_F(DesignSummaryTest, ScannerRangesAboveHalfASectorShowTheirRatio) {
  // A ratio is the range over 50: 75 gives 1.5 and 120 gives 2.4. The second range gets one only
  // when the first is above 50 too, so 40 with 120 stays plain. A second range of 0 drops the part
  // after the slash.
  struct Case {
    uint32_t r1, r2;
    bool scanner;
    const char* value;
  };
  // Half a sector is 50 light years here.
  for (const Case& c : {Case{75, 30, false, "50(1.5)/30LY"}, Case{40, 30, false, "40/30LY"},
                        Case{75, 120, false, "50(1.5)/50(2.4)LY"}, Case{40, 120, false, "40/120LY"},
                        Case{0, 0, true, "0LY"}, Case{75, 0, false, "50(1.5)LY"}, Case{0, 0, false, "-"}}) {
    // The scanner matters only when both ranges are 0: with one aboard the line reads "0LY",
    // without one it is left out. The 50 in the scanner's own record does not show, because the
    // ranges are read from the design's fields set below.
    auto design = Design(true, 0, c.scanner ? std::vector<TDesignSlot>{{4, 0, 1}} : std::vector<TDesignSlot>{});
    design->ScanRange[0] = c.r1;
    design->ScanRange[1] = c.r2;
    EXPECT_EQ(ValueOf(Lines(*design), "Scan:"), c.value) << c.r1 << "/" << c.r2;
  }
}

TEST_F(DesignSummaryTest, EstimatedRangeFromTheFirstSlotsEngine) {
  // Results are cut, not rounded: 12800 / 44.8 is 285.7 and shows 285. In the third case the
  // loaded ship burns 200 x 0.32 = 64, less than the 70 made, so one figure replaces the pair. In
  // the last case the engine sits in the second slot, and no range is shown.
  struct Case {
    std::vector<TDesignSlot> entries;
    int32_t cargo;
    uint16_t generation;
    const char* value;
  };
  // Warp index 7: square 64, fuel use 100 %. Mass 140: 64 x 200 mg / (140 x
  // 0.32) = 285; with 60 kT of cargo 64 x 200 / (200 x 0.32) = 200.
  for (const Case& c : {Case{{{1, 0, 1}}, 0, 0, "285LY"}, Case{{{1, 0, 1}}, 60, 0, "285/200LY"},
                        // Fuel made covers fuel used: the universe's diagonal, 1000 x 1.414.
                        Case{{{1, 0, 1}}, 60, 70, "1414LY"}, Case{{{4, 0, 1}, {1, 0, 1}}, 0, 0, "-"}}) {
    auto design = Design(true, 0, c.entries);
    design->Mass = 140;
    design->FuelCapacity = 200;
    design->Cargo = c.cargo;
    design->FuelGeneration = c.generation;
    EXPECT_EQ(ValueOf(Lines(*design), "Range:"), c.value) << c.cargo << "/" << c.generation;
  }
}

TEST_F(DesignSummaryTest, DesignRateNeedsACost) {
  auto design = Design(true, 0, {{2, 0, 1}});
  design->BattleRating = 100;
  design->Armor = 50;
  // The divisor weighs the second cost by 1.3, so its 10 counts as 13. The 25 in the sum is the
  // one shield: 200 / 103 = 1.94.
  const uint16_t costs[4] = {10, 10, 10, 70};
  std::copy(costs, costs + 4, design->Cost);
  // (1.25 x 100 + 50 + 25) / (10 + 13 + 10 + 70)
  EXPECT_EQ(ValueOf(Lines(*design), "Rate:"), "1.94");
  EXPECT_EQ(ValueOf(Lines(*design), "Battle rating:"), "100");
  // With all costs at zero there is nothing to divide by, and the line is left out.
  std::fill(design->Cost, design->Cost + 4, 0);
  EXPECT_EQ(ValueOf(Lines(*design), "Rate:"), "-");
}

TEST_F(DesignSummaryTest, MineLayersShowTheirKindsNameAndLaidMines) {
  // Kind 1 alone: its name line, then its value; kind 0 left out; a layer of
  // a kind past the table lays nothing.
  auto design = Design(true, 0, {{8, 0, 2}, {8, 1, 1}});
  const auto lines = Lines(*design);
  size_t at = 0;
  while (at < lines.size() && lines[at].Label != "Heavy field") ++at;
  // Guards the access to the line after the name; when the name was not found, at equals the size
  // and the test stops here.
  ASSERT_LT(at + 1, lines.size());
  EXPECT_TRUE(lines[at].NameOnly);
  EXPECT_EQ(lines[at + 1].Label, "Mines:");
  // Two layers of 40 each. The 99 of the other layer, whose kind is 5, must not be added.
  EXPECT_EQ(lines[at + 1].Value, "80");
  EXPECT_EQ(ValueOf(lines, "Light field"), "-");
  int mineLines = 0;
  for (const auto& line : lines) mineLines += line.Label == "Mines:";
  EXPECT_EQ(mineLines, 1);
}

TEST_F(DesignSummaryTest, UpperBlockForEachKindOfSubject) {
  using Lines_ = std::vector<std::pair<std::string, std::string>>;
  // Reduces the lines to pairs so that whole lists can be compared: a wrong order, an extra line
  // or a missing one fails as well as a wrong value.
  auto pairs = [](const std::vector<Game::TSummaryLine>& lines) {
    Lines_ out;
    for (const auto& line : lines) out.emplace_back(line.Label, line.Value);
    return out;
  };
  auto ship = Design(true, 0, {});
  ship->Mass = 53;
  ship->FuelCapacity = 220;
  ship->FuelGeneration = 15;
  ship->Cargo = 140;
  ship->Armor = 200;
  EXPECT_EQ(pairs(Lines(*ship)), (Lines_{{"Mass:", "53kT"},
                                         {"Fuel:", "220mg"},
                                         {"Fuel making:", "15mg"},
                                         {"Hold:", "140kT"},
                                         {"Armour:", "200dp"},
                                         {"Initiative:", "3"}}));
  // For a starbase the cargo field holds the dock space: -1 means unlimited, and 0 means no dock
  // and no line.
  auto starbase = Design(false, 0, {});
  starbase->Cargo = -1;
  starbase->Armor = 650;
  EXPECT_EQ(pairs(Lines(*starbase)), (Lines_{{"Dock space:", "Unlimited"}, {"Hull:", "650dp"}, {"Initiative:", "2"}}));
  starbase->Cargo = 0;
  EXPECT_EQ(ValueOf(Lines(*starbase), "Dock space:"), "-");

  // Bare hulls: a hull that makes fuel shows a fixed 200 mg.
  const Game::TBaseTechnology* hull = Game::PlayerState().SelfPlayer->Technologies.Item(0, 1);
  EXPECT_EQ(
      pairs(Game::DesignSummaryLines(Game::PlayerState().SelfPlayer, hull, nullptr)),
      (Lines_{
          {"Mass:", "0kT"}, {"Fuel:", "300mg"}, {"Fuel making:", "200mg"}, {"Armour:", "40dp"}, {"Initiative:", "3"}}));
  // The three orbital hulls of the fixture differ in their last argument, -1, 0 and 200, which
  // gives "Unlimited", no line and "200kT" when no design is passed.
  EXPECT_EQ(pairs(Game::DesignSummaryLines(Game::PlayerState().SelfPlayer,
                                           Game::PlayerState().SelfPlayer->Technologies.Item(12, 2), nullptr)),
            (Lines_{{"Dock space:", "200kT"}, {"Hull:", "500dp"}, {"Worth:", "2"}}));
  EXPECT_EQ(ValueOf(Game::DesignSummaryLines(Game::PlayerState().SelfPlayer,
                                             Game::PlayerState().SelfPlayer->Technologies.Item(12, 0), nullptr),
                    "Dock space:"),
            "Unlimited");
  EXPECT_EQ(ValueOf(Game::DesignSummaryLines(Game::PlayerState().SelfPlayer,
                                             Game::PlayerState().SelfPlayer->Technologies.Item(12, 1), nullptr),
                    "Dock space:"),
            "-");
}

TEST_F(DesignSummaryTest, PanelFillsItsControlsAndDrawsTheValueColumn) {
  // One entry for each of the hull's four slots; index 255 with count 0 is an empty one.
  auto design = Design(true, 0, {{1, 0, 1}, {2, 0, 1}, {0, 255, 0}, {0, 255, 0}});
  design->Name = "Lancer";
  // 65535 has to appear as -1, as the panel shows a cost as a signed 16-bit number.
  const uint16_t costs[4] = {12, 65535, 7, 300};
  std::copy(costs, costs + 4, design->Cost);
  design->BeBuild = 4;
  design->WasIsBuild = 9;
  design->IsUsed = 2;
  design->Mass = 140;
  // The design is moved away here, so from now on it is reached only through the player's Designs.
  Game::PlayerState().SelfPlayer->Designs.SetDesign(3, std::move(design));

  Form form;
  // Text left from an earlier click, made visible, so that the checks prove the panel clears and
  // hides it.
  form.canHold->setText("stale");
  form.canHold->show();
  Game::TDesignSlotMap map;
  Game::PaintSummary(*Game::PlayerState().SelfPlayer, &form.widget, Game::DesignCategory, 3, &map, Game::NoSlot);
  EXPECT_EQ(form.name->text(), "Lancer");
  const char* expectedCosts[4] = {"12", "-1", "7", "300"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(form.costs[k]->text().toStdString(), expectedCosts[k]);
  EXPECT_EQ(form.counters[0]->text(), "4");  // vBeBuild: the first counter
  EXPECT_EQ(form.counters[1]->text(), "9");  // vWasIsBuild: the second
  EXPECT_EQ(form.counters[2]->text(), "2");  // vIsUsed: the third
  EXPECT_EQ(form.canHold->text(), "");
  // isVisibleTo tells whether the label would show along with the form, so the form itself need
  // not be on the screen.
  EXPECT_FALSE(form.canHold->isVisibleTo(&form.widget));
  // The map points at the stored design's own slots, not at a copy, so it is good only while that
  // design stays in place.
  EXPECT_EQ(map.DesignSlots, &Game::PlayerState().SelfPlayer->Designs.Design(3)->Slots);
  EXPECT_EQ(map.SlotAt(100, 150), 1);  // columns 0..7: squares from 32
  // A click on an empty slot shows what it holds.
  Game::PaintSummary(*Game::PlayerState().SelfPlayer, &form.widget, Game::DesignCategory, 3, nullptr, 2);
  // Slots count from 0, so the 2 passed above is the third entry, the first of the empty ones.
  EXPECT_EQ(form.canHold->text(), "Can hold 2 many23");
  EXPECT_TRUE(form.canHold->isVisibleTo(&form.widget));

  // The column: button face, labels in black from the left, values in navy
  // ending at the right, one line for each.
  const QImage column = form.summary->Picture();
  ASSERT_EQ(column.size(), QSize(200, 260));
  const QRgb face = Platform::ToQRgb(Platform::clBtnFace);
  EXPECT_EQ(column.pixel(0, 0), face);
  EXPECT_EQ(column.pixel(199, 259), face);
  const size_t count = Lines(*Game::PlayerState().SelfPlayer->Designs.Design(3)).size();
  ASSERT_GT(count, 4u);
  // Black and greys have about equal parts of red, green and blue, so a lead of 40 for blue keeps
  // them out of the count.
  auto navyIn = [&](const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        // Text is smoothed: navy and its blends with the face are blue.
        const QRgb p = column.pixel(x, y);
        n += qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 40;
      }
    return n;
  };
  // Navy is dark enough to be counted here too, its grey value being about 20. The check below the
  // last line therefore covers values as well as labels, while the label check relies on navyIn
  // having found no navy on the left.
  auto darkIn = [&](const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += qGray(column.pixel(x, y)) < 60;
    return n;
  };
  // Values right, labels left, nothing below the last line.
  EXPECT_GT(navyIn(QRect(140, 0, 58, 14)), 0);
  EXPECT_EQ(navyIn(QRect(0, 0, 60, 14)), 0);
  EXPECT_GT(darkIn(QRect(1, 0, 60, 14)), 0);
  // Each line takes 16 pixels, with 4 to spare: after 6 lines the empty area would begin at row
  // 100.
  EXPECT_EQ(darkIn(QRect(0, 16 * static_cast<int>(count) + 4, 200, 259 - 16 * static_cast<int>(count) - 4)), 0);

  // eName takes the name when there is no vName; a form without pnBuild keeps
  // no counters; a missing required control is reported.
  Form editor(false, false);
  Game::PaintSummary(*Game::PlayerState().SelfPlayer, &editor.widget, Game::DesignCategory, 3, nullptr, Game::NoSlot);
  EXPECT_EQ(editor.edit->text(), "Lancer");
  EXPECT_TRUE(game.reports.All().empty());
  // Deleting a child widget also takes it out of its parent, so the panel no longer finds it.
  // form.summary must not be used after this.
  delete form.summary;
  Game::PaintSummary(*Game::PlayerState().SelfPlayer, &form.widget, Game::DesignCategory, 3, nullptr, Game::NoSlot);
  ASSERT_EQ(game.reports.All().size(), 1u);
  EXPECT_EQ(game.reports.All().front(), "component vSummary not found");
}

}  // namespace
