/*
 * Checks how a fleet derives names, scan ranges, warps, trip costs, filter counts and table rows
 * from its ship groups, and how it saves and loads itself and its waypoints. The fixture gives
 * player 1 two designs and player 4 one, and each group refers to a design by number, looked up
 * among the owner's designs. Most tests therefore place a fleet, change a design, waypoint or
 * filter setting, and ask again, so the order of the steps matters. Warps are codes rather than
 * speeds, with 18 standing for rest. Waypoint tests also pin down who owns the target points and
 * tasks.
 */
#include "client/model/world/fleets/fleet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/fleets/fleetfixture.h"

namespace FleetTest {
namespace {

class Fleets : public FleetWorld {
 protected:
  // The gaps matter as much as the designs: other tests rely on player 1 having no design 7 and on
  // player 2 starting with none. The two scan pairs are crossed, so neither design is best in
  // both.
  void SetUp() override {
    FleetWorld::SetUp();
    AddDesign(1, 0, {.name = "Scout", .scan = {2, 3}});
    AddDesign(1, 1, {.name = "Hauler", .hull = 1, .engine = 1, .mass = 20, .cargo = 30, .scan = {5, 1}});
    AddDesign(4, 0, {.name = "Scout"});
  }
};

// The name takes the first group's design, but the bracket counts the ships of the whole fleet:
// groups of 3 and 2 give [5]. The bracket is left out for a single ship, "+" marks further groups,
// and another player's name goes in front unless the fleet is the player's own.
TEST_F(Fleets, DefaultNames) {
  struct Case {
    uint8_t owner;
    std::vector<std::pair<uint8_t, uint8_t>> groups;
    const char* name;
  };
  const Case cases[] = {
      {1, {{0, 1}}, "Scout #12"},
      {1, {{0, 3}}, "Scout [3] #12"},
      {1, {{0, 3}, {1, 2}}, "Scout [5]+ #12"},
      {4, {{0, 3}, {1, 2}}, "Enemy - Scout [5]+ #12"},
      {4, {{0, 1}}, "Enemy - Scout #12"},
      {1, {{7, 2}}, "??? [2] #12"},
  };
  for (const Case& c : cases) {
    TFleet fleet;
    fleet.Object.IdOwner = c.owner;
    fleet.Object.IdName = 12;
    for (const auto& [design, count] : c.groups) fleet.Groups.push_back({design, count, {}});
    EXPECT_STREQ(fleet.MakeDefaultName(0).c_str(), c.name);
  }
}

TEST_F(Fleets, DesignListNamesEachGroupsDesignOfTheOwner) {
  TFleet fleet;
  fleet.Object.IdOwner = 1;
  fleet.Groups = {{1, 2, {}}, {7, 1, {}}, {0, 4, {}}};
  // The old line has to vanish: the fill replaces the list and does not append to it.
  std::vector<TDesignListLine> lines{{"stale", 9}};
  fleet.FillDesignList(lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_STREQ(lines[0].Name.c_str(), "Hauler");
  EXPECT_STREQ(lines[1].Name.c_str(), "???");  // the owner has no design 7
  EXPECT_STREQ(lines[2].Name.c_str(), "Scout");
  for (uint8_t g = 0; g < 3; ++g) EXPECT_EQ(lines[g].Group, g);
  fleet.Object.IdOwner = 4;  // another owner's designs
  fleet.FillDesignList(lines);
  EXPECT_STREQ(lines[0].Name.c_str(), "???");
  EXPECT_STREQ(lines[2].Name.c_str(), "Scout");
}

TEST_F(Fleets, RangesDesignsAndColonisation) {
  TFleet* fleet = PutFleet(1, 12, 1000, 1000, {{1, 4}, {0, 1}, {0, 2}});
  fleet->UpdateScanRanges();
  // Each range is the best over all groups, taken separately: 5 comes from the Hauler and 3 from
  // the Scout. GetRange turns the light years into map units, 100 to each.
  EXPECT_EQ(fleet->ScanRanges[0], 5);
  EXPECT_EQ(fleet->GetRange(1), 3 * 100);

  // Only the first group with the old design changes; the second group of design 0 keeps it. With
  // no matching group the call returns false.
  EXPECT_TRUE(fleet->ReplaceDesign(0, 9));
  EXPECT_EQ(fleet->Groups[1].Design, 9);
  EXPECT_EQ(fleet->Groups[2].Design, 0);
  EXPECT_FALSE(fleet->ReplaceDesign(4, 5));

  // Dropping one design keeps the others in their order; the last one removes the fleet.
  fleet->DropDesignShips(0);
  ASSERT_EQ(fleet->GroupCount(), 2);
  EXPECT_EQ(fleet->Groups[0].Design, 1);
  EXPECT_EQ(fleet->Groups[1].Design, 9);
  // No group has design 5, so nothing may change.
  fleet->DropDesignShips(5);
  EXPECT_EQ(fleet->GroupCount(), 2);
  fleet->DropDesignShips(1);
  fleet->DropDesignShips(9);
  // The pointer is still read after the removal, so a removed fleet must outlive its place in the
  // sectors.
  EXPECT_TRUE(fleet->IsRemoved());
  EXPECT_EQ(ObjectsInWorld(), 0u);

  // A colonising fleet needs colonists on board.
  WorldTest::TThing* free = Put(otPlanet, 0, 7, 3000, 3000);
  TFleet* settler = PutFleet(1, 13, 2000, 2000, {{0, 1}});
  settler->WayPoints.resize(2);
  settler->WayPoints[1].SetTarget(free);
  settler->WayPoints[1].SetTask(new TColonizeTask());
  EXPECT_FALSE(settler->IsColonizingFreePlanet());
  // Index 3 of the cargo is the colonists. The order alone, without them, did not count as
  // colonising.
  settler->CargoAmounts[3] = 10;
  EXPECT_TRUE(settler->IsColonizingFreePlanet());
  EXPECT_TRUE(settler->IsColonizing(free));
  // The planet's owner is looked at when the question is asked, so a planet taken in the meantime
  // stops being a free target although the order still stands.
  free->Object.IdOwner = 4;
  EXPECT_FALSE(settler->IsColonizingFreePlanet());
}

TEST_F(Fleets, WarpRules) {
  // The codes checked here follow (code + 1) squared: code 9 gives 100 and code 17 gives 324. Code
  // 18 breaks the pattern, with speed 0.
  EXPECT_EQ(WarpSpeeds[0], 1);
  EXPECT_EQ(WarpSpeeds[9], 100);
  EXPECT_EQ(WarpSpeeds[17], 324);
  EXPECT_EQ(WarpSpeeds[18], 0);

  TFleet empty;
  empty.Object.IdOwner = 1;
  EXPECT_EQ(empty.GetOptimalWarp(), 18);
  EXPECT_EQ(empty.GetEconomicWarp(), 18);
  EXPECT_EQ(empty.GetMaxSafeWarp(), 18);
  EXPECT_EQ(empty.GetShipCount(), 0);
  empty.CargoAmounts[0] = 7;
  EXPECT_EQ(empty.GetMass(), 7);
  // The cloak of a fleet without mass is 0, not a division by zero.
  EXPECT_EQ(empty.GetCloakPercent(), 0);
  // Both results start at nonzero values, so the zeros below prove that the estimate writes them
  // even at speed 0, where a division by the speed would fail.
  uint32_t time = 1;
  float fuel = 1.0f;
  empty.EstimateTrip(1000.0, 18, 0.0f, time, fuel);
  EXPECT_EQ(time, 0u);
  EXPECT_EQ(fuel, 0.0f);

  // Scouts (engine 0: warps 3/5/7) and haulers (engine 1: 2/4/6): the lowest of each.
  TFleet* fleet = PutFleet(1, 12, 1000, 1000, {{0, 1}, {1, 1}});
  EXPECT_EQ(fleet->GetEconomicWarp(), 2);
  EXPECT_EQ(fleet->GetOptimalWarp(), 4);
  EXPECT_EQ(fleet->GetMaxSafeWarp(), 6);
  // Cargo 50: the first group takes nothing (no hold), the second one ship's 30.
  // rate = 0.01 x 10 x 10 x k + 0.01 x 10 x (20 + 30) x k, k = speed x 0.005.
  const float k = 1 * 0.005f;
  EXPECT_FLOAT_EQ(fleet->FuelRate(0, 50.0f), 0.01f * 10 * (10 * k) + 0.01f * 10 * (50 * k));
  // Trip of 200 units at code 1 (speed 4): half a year.
  fleet->EstimateTrip(200.0, 1, 0.0f, time, fuel);
  // Speed 4 covers 4 x 100 = 400 map units a year, so 200 units take 0.5 year; the time is counted
  // in hundredths of a year.
  EXPECT_EQ(time, 50u);
  // Plenty of fuel: the top warp; none: the economic one.
  EXPECT_EQ(fleet->ChooseWarp(1000.0, 0.0f, 1e9f, true), 6);
  // With the last argument false the choice stops at the optimal warp, however much fuel there is.
  EXPECT_EQ(fleet->ChooseWarp(1000.0, 0.0f, 1e9f, false), 4);
  EXPECT_EQ(fleet->ChooseWarp(1000.0, 0.0f, 0.0f, true), 2);
  // A fleet whose engines make more fuel than they use reaches across the universe.
  m_Game.PlayerState.Players->Player(1)->Designs.Design(0)->FuelGeneration = 1000;
  fleet->Fuel = 10;
  // The test universe is 100 by 100 light years, so its diagonal, cut to 141, is the longest trip
  // there can be.
  EXPECT_EQ(fleet->GetMaxRange(), static_cast<int32_t>(100 * std::sqrt(2.0f)));
}

TEST_F(Fleets, WarpChoiceFallsBackToOptimalFromEconomicCodeZero) {
  PlayerState().Players->Player(1)->Technologies.Item(tcShipEngine, 0);
  auto* engine = dynamic_cast<TShipEngine*>(PlayerState().Players->Player(1)->Technologies.Item(tcShipEngine, 0));
  ASSERT_NE(engine, nullptr);
  // The fleet refers to this engine through its design, so the change reaches a fleet placed
  // afterwards. With no fuel the economic warp would be chosen, as in the test above, but code 0
  // is passed over for the Scout engine's optimal 5.
  engine->EconomicWarp = 0;
  TFleet* fleet = PutFleet(1, 12, 1000, 1000, {{0, 1}});
  EXPECT_EQ(fleet->ChooseWarp(5000.0, 0.0f, 0.0f, false), 5);
}

TEST_F(Fleets, HullImageClassesComponentsAndPlans) {
  TFleet* fleet = PutFleet(1, 12, 1000, 1000, {{0, 2}, {1, 3}});
  m_Game.PlayerState.Players->Player(1)->Designs.Design(1)->RaceType = 6;
  fleet->LeadGroup = 1;
  // The lead group, not the first, supplies the image: race type 6 goes into the high byte and 1
  // into the low one, 1537 in all.
  EXPECT_EQ(fleet->GetHullImage(), 6 << 8 | 1);  // hull item number 2, design number 6
  EXPECT_EQ(fleet->CountHullClasses(), 2);
  EXPECT_TRUE(fleet->HasComponent(tcShipEngine, 0xFFFF));
  EXPECT_FALSE(fleet->HasComponent(tcShipScanner, 0xFFFF));
  // The fleet carries no plan of its own yet, so the lookup falls back to the plan of the owner's
  // design. It gives null when there is no such design, and a plan stored in the fleet takes
  // precedence.
  EXPECT_EQ(fleet->IndexOfBattlePlan(1), -1);
  EXPECT_EQ(fleet->GetBattlePlan(1), &PlayerState().Players->Player(1)->Designs.Design(1)->Plan);
  EXPECT_EQ(fleet->GetBattlePlan(40), nullptr);
  TBattlePlan own;
  own.Design = 1;
  fleet->BattlePlans.push_back(own);
  EXPECT_EQ(fleet->GetBattlePlan(1), &fleet->BattlePlans[0]);
}

TEST_F(Fleets, ANewFleetRoundTripsItsDatabaseRecord) {
  TFleet fleet;
  fleet.Object.IdOwner = 1;
  fleet.Object.IdName = 3;
  fleet.FleetName = "Alpha";
  fleet.VisibleShipCount = 7;
  fleet.Groups.push_back({0, 2, {4.5f}});
  fleet.WayPoints.resize(1);
  fleet.WayPoints[0].SetTask(new TBombPlanet());
  fleet.WayPoints[0].SetTarget(new TDeepSpace(10, 20));
  fleet.BattlePlans.resize(1);
  TByteWriter out;
  ASSERT_TRUE(fleet.Save(out));
  TFleet back;
  TByteReader in(out.Vector());
  ASSERT_TRUE(back.Load(in));
  // The load must use up exactly the bytes that were saved; a field read too short or too long
  // shows here.
  EXPECT_TRUE(in.AtEnd());
  TByteWriter again;
  back.Save(again);
  // Saving the loaded fleet again and comparing the bytes covers every saved field without naming
  // each one.
  EXPECT_EQ(again.Vector(), out.Vector());
  EXPECT_EQ(back.VisibleShips(), 7);
}

TEST_F(Fleets, AFleetNameOutOfBoundsFailsTheLoad) {
  TFleet fleet;
  fleet.FleetName = "N";
  TByteWriter out;
  fleet.Save(out);
  std::vector<uint8_t> bytes = out.Take();
  // The name length sits 6 bytes from the end (u32, "N", NUL).
  const size_t at = bytes.size() - 6;
  // The stored length counts the closing NUL, so "N" has length 2. Zero leaves no room for the
  // NUL, 3 is one byte more than the record holds, and 261 is too long for a name.
  for (uint32_t length : {0u, 261u, 3u}) {
    std::vector<uint8_t> bad = bytes;
    PutLE32(bad.data() + at, length);
    // The extra bytes make sure that 261 is refused for its size and not because the data ran out.
    if (length == 261) bad.insert(bad.end(), 300, 'x');
    TFleet back;
    TByteReader in(bad);
    EXPECT_FALSE(back.Load(in)) << length;
  }
}

TEST_F(Fleets, ARemovedWayPointTargetIsSavedAsAPoint) {
  TFleet* target = PutFleet(4, 50, 4000, 4200, {{0, 1}});
  TFleet::TWayPoint w;
  w.SetTask(new TNoTask());
  w.SetTarget(target);
  TByteWriter live;
  w.Save(live, {0, 0});
  EXPECT_EQ(live.Vector(), Message().U8(100).U8(0).U8(0).U8(8).I32(-1).U8(otFleet).Key(otFleet, 4, 44, 50).Take());
  // The waypoint keeps pointing at the removed fleet. The next save must notice this and write its
  // last position, since a key would lead to no object.
  RemoveObjectFromWorld(target);
  TByteWriter removed;
  w.Save(removed, {0, 0});
  const std::vector<uint8_t> expected =
      Message().U8(100).U8(0).U8(0).U8(8).I32(-1).U8(otDeepSpace).ObjectRecord(4000, 4200, otDeepSpace, 0, 0, 0).Take();
  EXPECT_EQ(removed.Vector(), expected);
  TFleet::TWayPoint back;
  TByteReader in(removed.Vector());
  ASSERT_TRUE(back.Load(in, {0, 0}));
  ASSERT_TRUE(back.TargetIsPoint());
  EXPECT_EQ(back.Target->Position, (TPoint{4000, 4200}));
}

TEST_F(Fleets, WayPointCopiesOwnTheirPoints) {
  TFleet::TWayPoint source;
  source.Id = 4;
  source.Warp = 3;
  source.SetTarget(new TDeepSpace(5, 6));
  source.SetTask(new TPatrolTask());
  {
    // The copy is destroyed at the end of this block. Had it shared the point or the task with the
    // source, the reads of the source below would touch freed memory.
    TFleet::TWayPoint copy;
    source.CopyTo(copy);
    EXPECT_NE(copy.Target, source.Target);
    EXPECT_NE(copy.Task, source.Task);
    EXPECT_TRUE(copy.Task->IsEqual(*source.Task));
  }
  EXPECT_EQ(source.Target->Position, (TPoint{5, 6}));
  TObject* own = source.Target;
  // Setting the target it already holds must not delete the point first.
  source.SetTarget(own);
  EXPECT_EQ(source.Target, own);
  TFleet::TWayPoint moved;
  // A move hands over both pointers and clears them in the source, so each point and task keeps a
  // single owner.
  source.MoveTo(moved);
  EXPECT_EQ(source.Target, nullptr);
  EXPECT_EQ(source.Task, nullptr);
  EXPECT_EQ(moved.Target, own);
  EXPECT_EQ(TFleet::TWayPoint().Id, 100);
}

TEST_F(Fleets, FiltersCountVisibleShips) {
  TFleet* own = PutFleet(1, 12, 1000, 1000, {{0, 3}, {1, 2}});
  OwnFleetFilterMode = 2;
  // Class bits start at 0x20, so class 2 is 0x20 << 2 = 0x80. The 3 Scouts match and the 2 Haulers
  // do not count; a fleet with no matching ship is hidden.
  OwnFleetFilterClasses = 0x20 << 2;
  own->ApplyScannerFilter();
  EXPECT_EQ(own->VisibleShips(), 3);
  EXPECT_FALSE(own->IsHidden());
  OwnFleetFilterClasses = 0x20 << 7;
  own->ApplyScannerFilter();
  EXPECT_TRUE(own->IsHidden());
  // This mode counts ships by their design's mark instead of their class, leaving the 2 Haulers.
  OwnFleetFilterMode = 3;
  m_Game.PlayerState.Players->Player(1)->Designs.Design(1)->Mark = 1;
  own->ApplyScannerFilter();
  EXPECT_EQ(own->VisibleShips(), 2);

  // Idle mode looks only at the first option set: no-tasks before blocked-at-speed.
  OwnFleetFilterMode = 0;
  OwnMoveFilterMode = 1;
  OwnMoveFilterOptions = chNoTask | chBlockSpeed;
  own->WayPointFlags = FLG_Complete;
  own->Warp = 18;
  own->WayPoints.resize(2);
  own->WayPoints[0].SetTask(new TNoTask());
  own->WayPoints[1].SetTask(new TNoTask());
  own->ApplyScannerFilter();
  EXPECT_TRUE(own->IsHidden());
  EXPECT_EQ(own->VisibleShips(), 0);
  // With the no-task option gone the same fleet shows again, and with no class filter all 3 + 2
  // ships count.
  OwnMoveFilterOptions = chBlockSpeed;
  own->ApplyScannerFilter();
  EXPECT_FALSE(own->IsHidden());
  EXPECT_EQ(own->VisibleShips(), 5);

  TFleet* alien = PutFleet(4, 20, 1000, 1000, {{0, 4}});
  // Code 0 is speed 1, so this fleet is moving; rest would be 18.
  alien->Warp = 0;
  AlienMoveFilterMode = 2;
  alien->ApplyScannerFilter();
  EXPECT_TRUE(alien->IsHidden());
  AlienMoveFilterMode = 1;
  alien->ApplyScannerFilter();
  EXPECT_FALSE(alien->IsHidden());
  EXPECT_EQ(alien->VisibleShips(), 4);
  // The move filter stays at the mode that just showed the fleet, so the hiding comes from the
  // race filter alone.
  RaceFilterMode = 1;
  RaceFilterClasses = 1 << 2;
  alien->ApplyScannerFilter();
  EXPECT_TRUE(alien->IsHidden());
  EXPECT_EQ(alien->VisibleShips(), 0);
}

TEST(FleetHeading, ArrowRowsAtTheirBoundaries) {
  const std::pair<uint16_t, uint8_t> cases[] = {{0, 0},    {2249, 0},  {2250, 1},  {6749, 1},
                                                {6750, 2}, {33749, 7}, {33750, 0}, {35999, 0}};
  // A full circle is 36000 and the 8 rows are 4500 wide, centred on their directions: (heading +
  // 2250) / 4500, modulo 8. So 6750 gives 2, and 33750 gives 8, which wraps to 0.
  for (const auto& [heading, row] : cases) EXPECT_EQ(HeadingRow(heading), row) << heading;
}

class FleetRows : public Fleets {
 protected:
  // Each call starts from empty cells, so a cell left unset cannot show a value from an earlier
  // fill.
  TTableRow Row(TFleet* fleet, uint8_t view) {
    TTableRow row(26);
    fleet->FillViewRow(row, view);
    return row;
  }
};

TEST_F(FleetRows, OwnRowMarkersDamageAndDesigns) {
  TFleet* fleet = PutFleet(1, 12, 1000, 1000,
                           {{
                               0,
                               2,
                           }});
  fleet->FleetName = "Alpha";
  fleet->Fuel = 100;
  fleet->WayPointFlags = FLG_Complete;
  fleet->Warp = 18;
  fleet->WayPoints.resize(2);
  fleet->WayPoints[0].SetTask(new TNoTask());
  fleet->WayPoints[1].SetTask(new TPatrolTask());
  fleet->WayPoints[1].SetTarget(new TDeepSpace(1000, 1500));
  TTableRow row = Row(fleet, 0);
  // The first character is a marker put before the name, not part of it.
  EXPECT_EQ(std::string(row.Cells[0].Text.c_str()), "-Alpha");
  EXPECT_EQ(row.Cells[0].Object, fleet);
  // With the orders complete the row shows the next waypoint's task and point. Under FLG_RunTask,
  // further down, it shows the task of waypoint 0 and no destination.
  EXPECT_STREQ(row.Cells[5].Text.c_str(), lblWayPointTaskF[wtPatrol].c_str());
  ASSERT_NE(row.Cells[2].Point, nullptr);
  EXPECT_EQ(row.Cells[2].Point->Position, (TPoint{1000, 1500}));
  EXPECT_EQ(row.Cells[3].Sort, -1.0);
  EXPECT_STREQ(row.Cells[11].Text.c_str(), TechnologyLabels[tlNone].c_str());
  EXPECT_STREQ(row.Cells[9].Text.c_str(), "Scout - 2");
  EXPECT_STREQ(row.Cells[16].Text.c_str(), "2");  // class 2
  EXPECT_TRUE(row.Cells[17].Text.Length() == 0);

  // Slow: little fuel and a low warp, at rest.
  fleet->WayPointFlags = FLG_RunTask;
  fleet->Warp = 2;
  fleet->Fuel = 2;
  row = Row(fleet, 0);
  EXPECT_EQ(std::string(row.Cells[0].Text.c_str()), ".Alpha");
  EXPECT_STREQ(row.Cells[5].Text.c_str(), lblWayPointTaskF[wtNoTask].c_str());
  EXPECT_EQ(row.Cells[2].Point, nullptr);
  EXPECT_EQ(row.Cells[4].Text.Length(), 0u);

  // Damage: group averages of 10 % and 30 % give 20.0 %; two classes give "+".
  fleet->Fuel = 100;
  // The second group averages (20 + 40) / 2 = 30. Both groups weigh the same whatever their ship
  // counts; weighted by ships the result would be (2 x 10 + 30) / 3, about 16.7.
  fleet->Groups = {{0, 2, {10.0f}}, {1, 1, {20.0f, 40.0f}}};
  fleet->Memo = "abcdefghijklmnopqrstuvwxyz0123";
  row = Row(fleet, 0);
  // The literal is split because a hex escape takes in every hex digit that follows, and the "A"
  // of "Alpha" is one.
  EXPECT_EQ(std::string(row.Cells[0].Text.c_str()),
            "\xA0"
            "Alpha");
  EXPECT_STREQ(row.Cells[11].Text.c_str(), "20.0%");
  // The number is that of the lead group alone, 2 of the 3 ships, unlike the total in a default
  // name.
  EXPECT_STREQ(row.Cells[9].Text.c_str(), "Scout - 2+");
  // The memo is cut to its first 20 characters.
  EXPECT_STREQ(row.Cells[25].Text.c_str(), "abcdefghijklmnopqrst");
  EXPECT_EQ(row.Cells[7].Values.size(), 5u);
  // A design without armour shows no damage rather than dividing by zero.
  m_Game.PlayerState.Players->Player(1)->Designs.Design(0)->Armor = 0;
  m_Game.PlayerState.Players->Player(1)->Designs.Design(1)->Armor = 0;
  row = Row(fleet, 0);
  EXPECT_STREQ(row.Cells[11].Text.c_str(), "0.0%");
}

TEST_F(FleetRows, AlienRowAtAnOwnPlanet) {
  WorldTest::TThing* home = Put(otPlanet, 1, 7, 3000, 3000);
  TFleet* hostile = PutFleet(4, 20, 3000, 3000, {{0, 3}});
  hostile->Object.Flags |= ofAtPlanet;
  TTableRow row = Row(hostile, 1);
  // The row leaves out the "Enemy - " of the default name; the owner has a cell of its own, 23.
  // The marker is "-" for this hostile fleet and "." for the allied one below.
  EXPECT_EQ(std::string(row.Cells[0].Text.c_str()), "-Scout [3] #20");
  EXPECT_EQ(row.Cells[1].Text, home->GetName());
  EXPECT_EQ(row.Cells[23].Player, 4);
  EXPECT_EQ(row.Cells[24].Sort, 0.0);
  TFleet* allied = PutFleet(2, 21, 3000, 3000, {{0, 1}});
  // The design is added after the fleet is placed, and the row still finds it: the name is worked
  // out when the row is filled.
  AddDesign(2, 0, {.name = "Arrow"});
  allied->Object.Flags |= ofAtPlanet;
  row = Row(allied, 1);
  EXPECT_EQ(std::string(row.Cells[0].Text.c_str()), ".Arrow #21");
}

}  // namespace
}  // namespace FleetTest
