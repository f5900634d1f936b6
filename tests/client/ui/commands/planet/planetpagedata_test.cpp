// What the planet command page shows and sends for a planet of the planet
// tests' world: the read-outs of an own planet (mines, factories, resources,
// scanner range, defences and coverage, environment distances), nothing for a
// foreign or unowned one, the queue lines' colours and texts, the completion
// read-out, the line kept after a refill and the clear-queue command bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionqueueitem.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/planets/planetfixture.h"
#include "client/model/world/planets/planetreadout.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/commands/planet/planetpagedata.h"
#include "support/commandcapture.h"

namespace {

using namespace Game;

// Gives each test one own planet with round rates, so that the expected texts can be worked out by
// hand. A test changes the planet, the building or a technology in place and then takes fresh
// read-outs.
class PlanetPage : public PlanetTest::Planets {
 protected:
  void SetUp() override {
    // Must run first: the lines below already use the player and planets of the base fixture.
    Planets::SetUp();
    TSelfPlayer& self = game->Self();
    // Rates per 10000 colonists: 12345 colonists work 12345 x 10 / 10000 = 12.345, so 12 mines and
    // 12 factories. The rate of 1000 colonists per resource adds 12.345 resources.
    self.NMineWork10000 = 10;
    self.NFactoryWork10000 = 10;
    self.NColonistYTo1Resource = 1000;
    self.NResourceYFrom10Factory = 10;
    m_Game.Server.ServerParams.UnitsPerYear = 100;
    m_Game.Server.ServerParams.PlanetCount = 6;
    own = NewPlanet(3);
    own->Object.IdOwner = 1;
    own->m_pBuilding = std::make_unique<TPlanetBuilding>();
    own->Planet.Population = 12345;
    own->Planet.Habitability = 50;
    // Three mines stay below the workable 12 and 20 factories lie above it, so the tests see both
    // sides of that limit.
    building().Mines = 3;
    building().Factories = 20;
    building().PercentAvg = building().PercentLast = 50;
    // Fixes the label text that the tests expect where a planet has no scanner, defence or
    // starbase.
    TechnologyLabels[tlNone] = "none";
  }
  TPlanetBuilding& building() { return *own->m_pBuilding; }
  // Computes a new snapshot on each call. A result kept in a variable does not follow later
  // changes to the planet, so the tests call this again after an edit.
  TPlanetReadouts Readouts(int32_t limit = 150) { return PlanetReadouts(*own, game->Self(), limit); }
  // Returns the player's own technology entry by reference, so ranges written through it show up
  // in the next read-outs.
  TPlanetaryScanner& Scanner() { return *dynamic_cast<TPlanetaryScanner*>(game->Self().Technologies.Item(15, 0)); }

  TPlanet* own = nullptr;
};

TEST_F(PlanetPage, MinesFactoriesAndResourcesOfAnOwnPlanet) {
  const TPlanetReadouts r = Readouts();
  // Stops the test here if nothing was filled in, since the texts below would then say nothing
  // useful.
  ASSERT_TRUE(r.Filled);
  EXPECT_EQ(r.Population, "12345");
  EXPECT_EQ(r.Mines, "3/12");
  // The number built is shown as it is, even above the workable number; only the resource sum is
  // limited to 12.
  EXPECT_EQ(r.Factories, "20/12");
  // trunc(12.345 + 10 x 12 x 0.1): only the workable factories count.
  EXPECT_EQ(r.TotalResources, 24);
  // The parts are the share given away, the part set by the building's percentage and the total:
  // nothing lost, 50% of 24 = 12, and 24.
  EXPECT_EQ(r.Resources, "0/12/24");
  // The loss is counted in ten-thousandths and comes off before the percentage: 5000 takes 12 of
  // the 24, and 50% of the remaining 12 gives 6.
  building().LossAvg = building().LossLast = 5000;  // half to the share
  EXPECT_EQ(Readouts().Resources, "12/6/24");
  own->Planet.Minerals[1] = 450;
  EXPECT_EQ(Readouts().Minerals[1], "450kT");
}

TEST_F(PlanetPage, ForeignAndUnownedPlanetsShowNothing) {
  TPlanet* foreign = NewPlanet(4, 3000, 3000);
  foreign->Object.IdOwner = 2;
  // Gets no owner here, unlike the planet above, which belongs to player 2 while the tests' player
  // is 1.
  TPlanet* unowned = NewPlanet(5, 4000, 3000);
  EXPECT_FALSE(PlanetReadouts(*foreign, game->Self(), 150).Filled);
  EXPECT_FALSE(PlanetReadouts(*unowned, game->Self(), 150).Filled);
}

TEST_F(PlanetPage, DefenceMaximumFollowsTheResources) {
  // The rows fit 0.37 defences per resource, cut to a whole number and held between 0 and 100: 27
  // gives 9.99 and so 9, 28 gives 10.36 and so 10, and 400 would give 148 but stops at 100.
  const struct {
    int32_t resources, max;
  } cases[] = {{400, 100}, {100, 37}, {27, 9}, {28, 10}, {1, 0}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(PlanetDefenceMaximum(c.resources), c.max) << c.resources;
}

TEST_F(PlanetPage, ScannerRangesBeyondHalfASectorShowTheMultiple) {
  building().ScannerIndex = 0;
  // A range above the limit is shown as the limit with its multiple: 300 / 150 = 2.0 and 400 / 150
  // = 2.67, shown as 2.7. With a normal range of 100, within the limit, a penetrating 200 stays
  // plain. A penetrating range of 0 drops the second part.
  const struct {
    int32_t normal, penetrating, limit;
    const char* shown;
  } cases[] = {
      {300, 0, 150, "150(2.0)LY"},  {100, 50, 150, "100/50LY"},
      {100, 200, 150, "100/200LY"}, {300, 400, 150, "150(2.0)/150(2.7)LY"},
      {300, 0, 0, "300LY"},  // no limit known: shown as it is
  };
  for (const auto& c : cases) {
    // Both ranges are rewritten for each row, because the scanner entry is shared and would
    // otherwise keep the previous row's values.
    Scanner().Range[0] = c.normal;
    Scanner().Range[1] = c.penetrating;
    const TPlanetReadouts r = Readouts(c.limit);
    EXPECT_TRUE(r.HasScanner);
    EXPECT_EQ(r.ScannerRange, c.shown) << c.normal << "/" << c.penetrating;
  }
  building().ScannerIndex = 7;  // beyond the player's scanners
  const TPlanetReadouts none = Readouts();
  EXPECT_FALSE(none.HasScanner);
  EXPECT_EQ(none.ScannerType, "none");
  EXPECT_EQ(none.ScannerRange, "none");
}

TEST_F(PlanetPage, DefencesAndTheirCoverage) {
  own->Planet.Population = 100000;  // 100 resources: 37 defences at most
  // Without factories the colonists alone produce: 100000 / 1000 = 100 resources, which the
  // defence limit turns into 37.
  building().Factories = 0;
  EXPECT_EQ(Readouts().DefenceCount, "0/37");
  // With no defences built the maximum is still shown, but the coverage falls back to the label.
  EXPECT_EQ(Readouts().DefenceCoverage, "none");
  building().DefenceCount = 10;
  building().DefenceIndex = 0;
  // Entry 0 of category 16 is the one that DefenceIndex 0 above selects, so its coverage values
  // reach the read-out.
  auto& defence = *dynamic_cast<TPlanetaryDefence*>(game->Self().Technologies.Item(16, 0));
  defence.Coverage[0][0] = 45;
  defence.Coverage[1][0] = 0;
  TPlanetReadouts r = Readouts();
  EXPECT_TRUE(r.HasDefence);
  EXPECT_EQ(r.DefenceCount, "10/37");
  EXPECT_EQ(r.DefenceCoverage, "45.0%");
  // The second value appears only once it is above zero; with 0 the text was a single percentage.
  defence.Coverage[1][0] = 20;
  EXPECT_EQ(Readouts().DefenceCoverage, "45.0/20.0%");
  // The ten defences are still counted on the planet; the missing index alone is enough to clear
  // HasDefence.
  building().DefenceIndex = NoInstallation;
  EXPECT_FALSE(Readouts().HasDefence);
}

TEST_F(PlanetPage, StarbaseNameOrNone) {
  EXPECT_EQ(Readouts().Starbase, "none");
  // Puts a design into slot 2, the number the planet's starbase refers to below, so that its name
  // can be found.
  Starbase(game->Self(), 2, 0, 100);
  own->StarBase = std::make_unique<TStarBase>();
  own->StarBase->Player = 1;
  own->StarBase->Design = 2;
  const TPlanetReadouts r = Readouts();
  EXPECT_TRUE(r.HasStarbase);
  EXPECT_EQ(r.Starbase, "Base");
}

TEST_F(PlanetPage, EnvironmentDistanceFromTheRacesWindow) {
  // The race's window is 20..60 for every parameter.
  const int8_t current[3] = {10, 45, 70};
  for (int i = 0; i < 3; ++i) own->Planet.Environment[i] = current[i];
  TPlanetReadouts r = Readouts();
  // The window's middle is 40 and its upper end 60: 10 - 60 = -50, 45 - 40 = 5 and 70 - 60 = 10.
  // Values on either side of the window are measured from the same upper end.
  EXPECT_EQ(r.Env[0].Distance, -50);  // below the window: from its upper end
  EXPECT_EQ(r.Env[1].Distance, 5);    // inside: from its middle
  EXPECT_EQ(r.Env[2].Distance, 10);
  EXPECT_EQ(r.Env[1].Low, 20);
  EXPECT_EQ(r.Env[1].High, 60);
  // Setting the lower bound alone marks the parameter as immune; the upper bound of 60 is then
  // ignored and reads as 0.
  game->Self().EnvMin[2] = EnvironmentImmune;
  r = Readouts();
  EXPECT_EQ(r.Env[2].Low, 0);
  EXPECT_EQ(r.Env[2].High, 0);
  EXPECT_EQ(r.Env[2].Distance, 0);
  // At full habitability the distances are 0 although the environment values still differ from the
  // window's middle.
  own->Planet.Habitability = 100;
  r = Readouts();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Env[i].Distance, 0) << i;
}

// --- Queue lines --------------------------------------------------------------

class QueueLines : public PlanetPage {
 protected:
  // Builds an item with nothing done yet, as Remaining equals Total. Tests that need a partly
  // finished item change Total afterwards.
  TProductionQueueItem Item(uint16_t code, int16_t count, uint32_t earliest = 0, uint32_t latest = 0) {
    TProductionQueueItem item;
    item.Code = code;
    item.Remaining = item.Total = count;
    item.Time1 = earliest;
    item.Time2 = latest;
    return item;
  }
};

TEST_F(QueueLines, ColoursByTheEstimate) {
  const uint16_t code = MakeItemCode(false, 18, 0);
  // With 100 as the year length, a latest time of 100 is green, an earliest time of 100 with a
  // later end is blue, and from 101 on the line is black. Maroon starts at 10000, a hundred times
  // the year length; 9999 is still black.
  const struct {
    uint32_t earliest, latest;
    TQueueLineColour colour;
  } cases[] = {
      {50, 100, TQueueLineColour::Green},       {100, 250, TQueueLineColour::Blue},
      {101, 250, TQueueLineColour::Black},      {9999, 20000, TQueueLineColour::Black},
      {10000, 20000, TQueueLineColour::Maroon},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QueueLineColour(Item(code, 1, c.earliest, c.latest), 100), c.colour) << c.earliest;
  // The same times gave green above; the auto-build mark in the code overrides the estimate.
  EXPECT_EQ(QueueLineColour(Item(MakeItemCode(false, 18, 0, true), 1, 50, 100), 100), TQueueLineColour::Normal);

  uint32_t font = 0, brush = 0;
  ASSERT_TRUE(QueueLineColours(TQueueLineColour::Blue, false, font, brush));
  // The colour numbers carry blue in the high byte and red in the low one, so 0xFF0000 is blue and
  // 0x000080 is maroon.
  EXPECT_EQ(font, 0xFF0000u);
  EXPECT_EQ(brush, 0xFFFFFFu);
  ASSERT_TRUE(QueueLineColours(TQueueLineColour::Blue, true, font, brush));
  EXPECT_EQ(font, 0xFFFFFFu);
  EXPECT_EQ(brush, 0x800000u);
  ASSERT_TRUE(QueueLineColours(TQueueLineColour::Maroon, true, font, brush));
  EXPECT_EQ(brush, 0x000080u);
  // Normal has no colours of its own, which the return value reports.
  EXPECT_FALSE(QueueLineColours(TQueueLineColour::Normal, true, font, brush));
}

TEST_F(QueueLines, TextsByKind) {
  TSelfPlayer& self = game->Self();
  Starbase(self, 4, 0, 100).Name = "Hauler";
  auto& planetary = *self.Technologies.Item(18, 1);
  // The flags decide how the count and name are written. The test rewrites them on the shared
  // entry before each group of lines, so the order of the steps matters.
  planetary.Flags = 0x0080;  // two counts
  // Joins the parts of a line into one string. The count brings its own leading space, hence "|
  // 3".
  auto line = [&](const TProductionQueueItem& item) {
    const TQueueLineText t = QueueLineText(item, own->Object.IdName, "(here)");
    return t.Name + "|" + t.Count + (t.BoldItalic ? "|bi" : "");
  };
  const std::string scanner = self.Technologies.Item(15, 0)->GetName();
  const std::string terraform = self.Technologies.Item(17, 0)->GetName();
  const std::string entry = planetary.GetName();
  EXPECT_EQ(line(Item(MakeItemCode(true, 0, 4), 3)), "Hauler| 3");
  // Slot 9 holds no design, so a placeholder stands for the name while the count stays.
  EXPECT_EQ(line(Item(MakeItemCode(true, 0, 9), 3)), "???| 3");
  EXPECT_EQ(line(Item(MakeItemCode(false, 15, 0), 2)), scanner + "| 2");
  EXPECT_EQ(line(Item(MakeItemCode(false, 17, 0), 30)), terraform + "| 30%");
  // Five of nine remain, which tells the two counts apart; equal numbers could hide a swap.
  TProductionQueueItem two = Item(MakeItemCode(false, 18, 1), 5);
  two.Total = 9;
  EXPECT_EQ(line(two), entry + "| 5/9");
  two.Code = MakeItemCode(false, 18, 1, true);  // auto-build: one count, bold italic
  EXPECT_EQ(line(two), entry + "| 5|bi");
  planetary.Flags = 0x0800;
  EXPECT_EQ(line(Item(MakeItemCode(false, 18, 1), 40)), entry + "| 40%");
  planetary.Flags = 0x4000;
  EXPECT_EQ(line(Item(MakeItemCode(false, 18, 1), 1)), entry + "|");
  planetary.Flags = 0x1000;
  TProductionQueueItem alias = Item(MakeItemCode(false, 18, 1), 2);
  // The letter is shown in braces until a design carries it as its alias; then the design's name
  // replaces the entry's name.
  alias.SetParam8('Q');
  EXPECT_EQ(line(alias), entry + "{Q}| 2");
  self.Designs.Design(4)->Alias = 'Q';
  EXPECT_EQ(line(alias), "{Q} = Hauler| 2");
  planetary.Flags = 0x2000;
  TProductionQueueItem target = Item(MakeItemCode(false, 18, 1), 1);
  // The target is compared with the planet passed to the line: its own id gives the "here" text,
  // another id an arrow and that object's name. Neither form shows a count.
  target.SetParam32(own->Object.IdName);
  EXPECT_EQ(line(target), entry + " (here)|");
  target.SetParam32(5);
  EXPECT_EQ(line(target), entry + " -> \"Five #5\"|");
  // A technology the player lacks keeps its count and shows no name.
  EXPECT_EQ(line(Item(MakeItemCode(false, 16, 9), 4)), "| 4");
}

TEST_F(QueueLines, CompletionReadoutAndHint) {
  EXPECT_EQ(CompletionText(nullptr, "Completion", "RT").Caption, "");
  TProductionQueueItem autoBuild = Item(MakeItemCode(false, 18, 0, true), 1, 10, 10);
  const TCompletionText none = CompletionText(&autoBuild, "Completion", "RT");
  EXPECT_EQ(none.Caption, "");
  EXPECT_EQ(none.Hint, "");
  TProductionQueueItem same = Item(MakeItemCode(false, 18, 0), 1, 100, 100);
  const TCompletionText one = CompletionText(&same, "Completion", "RT");
  // Searching backwards from position 0 can match only at the start, so this is a prefix check
  // that leaves the date after it open.
  EXPECT_EQ(one.Caption.rfind("(0%) ", 0), 0u) << one.Caption;
  EXPECT_EQ(one.Hint.rfind("Completion: (0%) ", 0), 0u) << one.Hint;
  EXPECT_NE(one.Hint.find("\nRT: "), std::string::npos);
  EXPECT_EQ(one.Hint.find(" - "), std::string::npos);
  // Different earliest and latest times make the hint a span, while the caption keeps to a single
  // time.
  TProductionQueueItem range = Item(MakeItemCode(false, 18, 0), 1, 100, 5000);
  const TCompletionText two = CompletionText(&range, "Completion", "RT");
  EXPECT_NE(two.Hint.find(" - "), std::string::npos);
  EXPECT_EQ(two.Caption.find(" - "), std::string::npos);
}

TEST_F(QueueLines, SelectionAfterARefill) {
  // The old line is held within 0 and the last line: 5 of 3 lines becomes 2, and -1 becomes 0.
  const struct { int old, lines, kept; } cases[] = {{5, 3, 2}, {-1, 3, 0}, {1, 3, 1}, {0, 1, 0}, {4, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(RefillSelection(c.old, c.lines), c.kept) << c.old << " " << c.lines;
}

TEST_F(QueueLines, ClearQueueIsTwelveBytesAndNeedsTheLink) {
  TestSupport::CommandCapture commands;
  // Four different bytes make the byte order visible: the id is sent lowest byte first, as 4, 3,
  // 2, 1.
  own->Object.IdName = 0x01020304;
  ASSERT_TRUE(SendClearQueue(*own));
  ASSERT_EQ(commands.blocks.size(), 1u);
  const std::vector<uint8_t>& b = commands.blocks[0];
  ASSERT_EQ(b.size(), 12u);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 5, b.begin() + 9), (std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 9, b.end()), (std::vector<uint8_t>{1, 0, 2}));
  commands.Allow(false);
  EXPECT_FALSE(SendClearQueue(*own));
  // Still the one block from before: a refused send leaves nothing behind.
  EXPECT_EQ(commands.blocks.size(), 1u);
}

}  // namespace
