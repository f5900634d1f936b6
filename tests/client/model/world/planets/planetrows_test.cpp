/*
 * Checks the table rows a planet fills for the list views, cell by cell: texts, sort values,
 * mineral figures and the object or player attached. Each test places a planet, gives it state by
 * a delivered message or by setting fields, and fills a new row after a change. The expected
 * figures rest on the rates, catalogue and message values of the shared fixture, so a change there
 * moves the numbers here.
 */
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/core/objecttable.h"
#include "planetfixture.h"

namespace PlanetTest {
namespace {

std::string Text(const TTableRow& row, int cell) { return row.Cells[cell].Text.c_str(); }
// A mineral cell: no text, the three values and their average.
void ExpectMinerals(const TTableRow& row, int cell, double a, double b, double c, double average) {
  EXPECT_EQ(Text(row, cell), "") << cell;
  EXPECT_EQ(row.Cells[cell].Values, (std::vector<double>{a, b, c, average})) << cell;
}
const std::string nbsp = "\xA0";

class Rows : public Planets {
 protected:
  void SetUp() override {
    Planets::SetUp();
    TechnologyLabels[tlNone] = "none";
    lblYesNoF[0] = "No";
    lblYesNoF[1] = "Yes";
    lblPlayerRelationF[4] = "Allied";
  }
  // The row is a snapshot with 21 empty cells to start from, so a change to the planet shows only
  // after another call. The tests use view 0 for an own planet, 1 for a foreign one and 2 for an
  // unowned one.
  TTableRow Row(TPlanet* planet, uint8_t view) {
    TTableRow row(21);
    planet->FillViewRow(row, view);
    return row;
  }
};

// The figures in cell 7 are whole numbers cut down at each step: 1 % of 2507 is 25, which leaves
// 2482, and 5 % of that is 124.
TEST_F(Rows, OwnPlanet) {
  TPlanet* planet = NewPlanet(2);
  planet->Object.IdOwner = 1;
  TTableRow bare = Row(planet, 0);
  EXPECT_EQ(Text(bare, 0), nbsp + "Two #2");
  EXPECT_EQ(bare.Cells[0].Object, planet);
  // Ownership alone fills nothing but the name; the other cells wait for the planet's full
  // information.
  for (int i = 1; i < 21; ++i) EXPECT_EQ(Text(bare, i), "") << i;

  ASSERT_TRUE(Deliver(planet, FullInfo(255, 0)));
  planet->Planet.Habitability = planet->Planet.TerraformedHabitability = 50;
  // The stored values 0, 3 and 200 are expected as 1, 2 and 100 in cell 12, which covers the lower
  // end, a rounding and the top.
  planet->Planet.Concentration[0] = 0;
  planet->Planet.Concentration[1] = 3;
  planet->Planet.Concentration[2] = 200;
  planet->Memo = "a note longer than twenty characters";
  const int32_t oldHalf = Server().HalfSectorSize;
  // The scanner's first value, 150, against 100 light years gives the 1.5 in cell 10. The old size
  // is put back as soon as the row is filled.
  m_Game.Server.HalfSectorSize = 10000;  // 100 light years
  TTableRow row = Row(planet, 0);
  m_Game.Server.HalfSectorSize = oldHalf;
  EXPECT_EQ(Text(row, 0), "-Two #2");
  EXPECT_EQ(Text(row, 1), "Yes");
  EXPECT_EQ(Text(row, 3), "250000");
  EXPECT_EQ(Text(row, 4), "50%");
  EXPECT_EQ(Text(row, 5), "50%");
  // 2500 from colonists and 7 from factories; 1 % of it (pair B 100, 100) is
  // lost, 5 % of the rest (pair A) goes elsewhere.
  EXPECT_EQ(Text(row, 7), "25/124/2507");
  EXPECT_EQ(Text(row, 8), "12/250");
  EXPECT_EQ(Text(row, 9), "7/250");
  EXPECT_EQ(Text(row, 10), "100(1.5)/80LY");
  EXPECT_EQ(Text(row, 11), "none");
  EXPECT_EQ(Text(row, 2), "none");
  EXPECT_EQ(Text(row, 15), "none");
  ExpectMinerals(row, 12, 1, 2, 100, 103.0 / 3);
  EXPECT_DOUBLE_EQ(row.Cells[12].Sort, 103.0 / 3);
  ExpectMinerals(row, 14, 100, 200, 300, 200);
  ExpectMinerals(row, 13, 0, 0, 24, 8);  // 12 mines, 24 kT a year at 100 %
  EXPECT_EQ(Text(row, 20), "a note longer than t");
  EXPECT_EQ(Text(row, 6), "");
  EXPECT_EQ(row.Cells[6].Sort, 0);

  // An own starbase on a design the client does not know shows "???".
  planet->StarBase = std::make_unique<TStarBase>();
  planet->StarBase->Player = 1;
  planet->StarBase->Design = 42;
  planet->Planet.Habitability = 0;
  planet->Building()->Append(new TProductionQueueItem());
  planet->Building()->Head()->Code = MakeItemCode(false, 15, 0);
  planet->Building()->Head()->Remaining = 3;
  row = Row(planet, 0);
  EXPECT_EQ(Text(row, 2), "???");
  EXPECT_EQ(Text(row, 4), "---");
  // Just below zero, so a planet showing "---" sorts under 0 but still above a habitability of -1.
  EXPECT_EQ(row.Cells[4].Sort, -0.0001);
  EXPECT_EQ(Text(row, 6), std::string(game->catalogue.Item(15, 0)->GetName()) + " - 3");
  EXPECT_EQ(planet->Building()->Head()->Time1 > 0, true);
}

TEST_F(Rows, ProductionTexts) {
  TPlanet* planet = NewPlanet(2);
  ASSERT_TRUE(Deliver(planet, FullInfo()));
  auto ship = std::make_unique<TDesignItem>();
  ship->Kind = 1;
  ship->Name = "Scout";
  ship->Alias = 'S';
  game->Self().Designs.SetDesign(2, std::move(ship));
  auto* item = new TProductionQueueItem();
  planet->Building()->Append(item);
  struct Case {
    uint16_t code;
    int16_t remaining, total;
    uint32_t param;
    std::string text;
  } cases[] = {
      {MakeItemCode(true, 0, 2), 4, 4, 0, "Scout - 4"},
      {MakeItemCode(true, 0, 9), 4, 4, 0, "??? - 4"},
      {MakeItemCode(false, 17, 0), 30, 30, 0, "%NAME - 30%"},
  };
  for (const Case& c : cases) {
    // One queued item is rewritten for each case, so the code alone decides whether a design slot
    // or a technology is named.
    item->Code = c.code;
    item->Remaining = c.remaining;
    item->Total = c.total;
    item->SetParam32(c.param);
    std::string expected = c.text;
    // The name is taken from the catalogue instead of being spelled out; 5 is the length of the
    // "%NAME" marker.
    if (expected.rfind("%NAME", 0) == 0) expected = std::string(item->Technology()->GetName()) + expected.substr(5);
    EXPECT_EQ(Text(Row(planet, 0), 6), expected);
  }
  item->Code |= pcAutoBuild;
  EXPECT_EQ(Row(planet, 0).Cells[6].Sort, -1);
}

TEST_F(Rows, ForeignAndUnownedPlanets) {
  TPlanet* planet = NewPlanet(3);
  planet->Object.IdOwner = 2;
  planet->Planet.Population = 4000;
  planet->Planet.Habitability = -10;
  planet->Planet.TerraformedHabitability = 5;
  planet->StarBase = std::make_unique<TStarBase>();
  planet->StarBase->Player = 2;
  planet->StarBase->Design = 0;
  Starbase(*players->Player(2), 0, 0, 0).Name = "Fortress";
  TTableRow row = Row(planet, 1);
  EXPECT_EQ(Text(row, 0), nbsp + "Three #3");
  // The literal is split because a hex escape takes in every hex digit after it, and "4000" would
  // become part of the character code.
  EXPECT_EQ(Text(row, 3),
            "\xB1"
            "4000");
  // The two habitabilities differ, so the terraformed one follows in brackets; equal ones gave a
  // plain "50%" above.
  EXPECT_EQ(Text(row, 5), "-10%(5%)");
  EXPECT_EQ(Text(row, 17), "Ally #2 ()");
  EXPECT_EQ(row.Cells[17].Player, 2);
  EXPECT_EQ(Text(row, 19), "Allied");
  EXPECT_EQ(Text(row, 2), "Fortress");
  EXPECT_EQ(Text(row, 18), std::string(FormatGameDate(0)));

  // The starbase stays attached, yet with no owner its cell and the owner's cell must both be
  // empty.
  planet->Object.IdOwner = 0;
  planet->Planet.Minerals[1] = 70;
  row = Row(planet, 2);
  // Unknown amounts sort below every known one; the average counts them as 0.
  ExpectMinerals(row, 14, -1, 70, -1, 70.0 / 3);
  EXPECT_EQ(Text(row, 17), "");
  EXPECT_EQ(Text(row, 2), "");
}

}  // namespace
}  // namespace PlanetTest
