#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/world/core/objecttable.h"
#include "worldfixture.h"

namespace WorldTest {
namespace {

TEST_F(World, ExpiryForgetsOnlyOldForeignObjectsOfExpiringKinds) {
  // PeriodOutScr 0: the keep time is one game year (100) plus one.
  m_Game.Server.ServerParams.ModelTime = 10000;
  const uint32_t old = 10000 - 102;
  struct Case {
    uint8_t type, owner;
    uint32_t lastUpdate;
    bool expires;
  };
  const Case cases[] = {
      {otFleet, 2, old, true},         {otFleet, 2, 10000 - 100, false}, {otFleet, 1, old, false},
      {otDebris, 2, old, true},        {otDebris, 0, old, false},        {otMarker, 2, old, false},
      {otWormhole, 0, old, false},     {otPlanet, 2, old, false},        {otMineField, 3, old, true},
      {otMineralPacket, 4, old, true},
  };
  std::vector<TThing*> things;
  uint32_t id = 1;
  for (const Case& c : cases) {
    things.push_back(Put(c.type, c.owner, id, static_cast<int32_t>(100 * id), 500, c.lastUpdate));
    ++id;
  }
  m_Game.Server.UniverseState = usDatabaseClean;
  db->ExpireOldObjects();
  for (size_t i = 0; i < things.size(); ++i) EXPECT_EQ(things[i]->IsRemoved(), cases[i].expires) << i;
  EXPECT_EQ(Server().UniverseState & usDatabaseClean, 0);
  EXPECT_EQ(Server().UniverseState & usRedrawMap, usRedrawMap);

  // A longer keep time: days x the day unit (10) x 3.
  DefaultWorldPlayers().KeepDays = 10;
  TThing* kept = Put(otFleet, 2, 99, 700, 700, 10000 - 250);
  TThing* dropped = Put(otFleet, 2, 98, 800, 700, 10000 - 400);
  db->ExpireOldObjects();
  EXPECT_FALSE(kept->IsRemoved());
  EXPECT_TRUE(dropped->IsRemoved());
}

TEST_F(World, AgingAndDroppingAPlayerWalkEveryObject) {
  struct TAging : TThing {
    using TThing::TThing;
    void Update() override { ++Years; }
    void DropOwner() override { Object.IdOwner = 0; }
    int Years = 0;
  };
  auto put = [&](uint8_t type, uint8_t owner, uint32_t id, int32_t x) {
    auto* t = new TAging(type);
    t->Object.IdOwner = owner;
    t->Object.IdName = id;
    t->LastUpdate = 5;
    PlaceOrMoveObject(t, {x, 4000});
    return t;
  };
  TAging* planet = put(otPlanet, 3, 1, 100);
  TAging* fleet1 = put(otFleet, 3, 2, 100);
  TAging* fleet2 = put(otFleet, 3, 3, 4100);
  TAging* other = put(otFleet, 2, 4, 4200);
  db->AgeObjects();
  EXPECT_EQ(planet->Years + fleet1->Years + fleet2->Years + other->Years, 4);
  db->DropPlayerObjects(3);
  EXPECT_EQ(planet->Object.IdOwner, 0);
  EXPECT_FALSE(planet->IsRemoved());
  EXPECT_TRUE(fleet1->IsRemoved());
  EXPECT_TRUE(fleet2->IsRemoved());
  EXPECT_FALSE(other->IsRemoved());
}

TEST_F(World, HidingInARadiusSpendsStepsOnlyOnVisibleObjects) {
  TThing* planet = Put(otPlanet, 0, 1, 5000, 5000);
  TThing* fleet = Put(otFleet, 2, 2, 5000, 5000);
  Put(otDebris, 0, 3, 9000, 9000);  // outside the circle
  for (int round = 0; round < 200 && !(planet->IsHidden() && fleet->IsHidden()); ++round)
    db->HideObjectsInRadius({5000, 5100}, 150);
  EXPECT_TRUE(planet->IsHidden());
  EXPECT_TRUE(fleet->IsHidden());
  EXPECT_EQ(planet->Neighbours->Flags, 0);
  EXPECT_FALSE(db->Sector(99).Head(lsY)->IsHidden());
}

TEST_F(World, StatisticsScoreAndTableFills) {
  struct TPlanetLike : TThing {
    TPlanetLike() : TThing(otPlanet) {}
    double Population() const override { return 20000; }
    bool ScoreFigures(TPlanetScore& s) const override {
      s.PlanetFlags = 1 | 128;
      s.Population = 20000;
      s.HasBuilding = true;
      s.Factories = 30;
      s.ShareA = 100;
      s.ShareB = 100;
      return true;
    }
  };
  auto* own = new TPlanetLike();
  own->Object.IdOwner = 1;
  own->Object.IdName = 1;
  PlaceOrMoveObject(own, {100, 100});
  Put(otPlanet, 2, 2, 200, 100);
  TThing* fleet = Put(otFleet, 1, 3, 300, 100);
  fleet->Ships = 4;
  Put(otMarker, 2, 4, 400, 100);
  Put(otWormhole, 0, 5, 500, 100);

  double figures[16] = {};
  db->CollectStatistics(figures);
  EXPECT_EQ(figures[0], 1);
  EXPECT_EQ(figures[1], 20000);
  EXPECT_EQ(figures[2], 1);
  EXPECT_EQ(figures[9], 5);
  EXPECT_EQ(figures[10], 1);
  EXPECT_EQ(figures[11], 0);  // that planet reports no population
  EXPECT_EQ(figures[15], 1);
  EXPECT_EQ(figures[8], 1);

  DefaultWorldPlayers().Race = {1000, 10, 100};
  m_Game.Server.ServerParams.PlanetCount = 10;
  m_Game.Server.ServerParams.MaxPlayers = 8;
  int32_t resources = 0, balance = 0;
  float share = 0;
  db->GetScoreFigures(resources, share, balance);
  // m = 20000 * 0.0001 * 100 = 200; f = 30; r = 20 + 10 * 30 * 0.1 = 50.
  EXPECT_EQ(resources, 50);
  EXPECT_FLOAT_EQ(share, 0.01f);  // 0.00005 * 200 * 50 / 50
  EXPECT_EQ(balance, 1 + 2 - 1);

  struct TTable : TObjectTable {
    uint8_t View() const override { return view; }
    void AddRow(TTableRow&& row) override { rows.push_back(std::move(row)); }
    uint8_t view = 0;
    std::vector<TTableRow> rows;
  } table;
  db->FillPlanetTable(table, false);
  EXPECT_EQ(table.rows.size(), 1u);
  table.view = 1;
  db->FillPlanetTable(table, false);
  EXPECT_EQ(table.rows.size(), 2u);
  m_Game.World.VisibleRect = {0, 0, 250, 250};
  table.rows.clear();
  db->FillOtherTable(table, true, otMarker);
  EXPECT_TRUE(table.rows.empty());
  db->FillOtherTable(table, false, otMarker);
  EXPECT_EQ(table.rows.size(), 1u);
}

// The server sends each planet's population: the score's resources and the
// factories a population can work stay in range however large it reports
// them, and their sum over many planets does not wrap negative.
TEST_F(World, ScoreResourcesStayInRangeForAnyReportedPopulation) {
  struct TCrowded : TThing {
    TCrowded() : TThing(otPlanet) {}
    bool ScoreFigures(TPlanetScore& s) const override {
      s.PlanetFlags = 1;
      s.Population = 2.0e9;
      s.HasBuilding = true;
      s.Factories = 32000;
      return true;
    }
  };
  for (int32_t id = 1; id <= 3; ++id) {
    auto* planet = new TCrowded();
    planet->Object.IdOwner = 1;
    planet->Object.IdName = id;
    PlaceOrMoveObject(planet, {100 * id, 100});
  }
  DefaultWorldPlayers().Race = {1, 10, 1000};
  m_Game.Server.ServerParams.PlanetCount = 10;
  m_Game.Server.ServerParams.MaxPlayers = 8;
  int32_t resources = 0, balance = 0;
  float share = -1;
  db->GetScoreFigures(resources, share, balance);
  EXPECT_EQ(resources, INT32_MAX);
  EXPECT_EQ(share, 0.0f);
}

// The table of unowned planets marks each planet an own fleet goes to
// colonise: the fleets are asked once for their targets, not once for each
// planet (which made the view's opening grow with planets times fleets).
TEST_F(World, UnownedPlanetRowsAskTheFleetsOnce) {
  static int targetQuestions = 0, planetQuestions = 0;
  struct TSettler : TThing {
    TSettler() : TThing(otFleet) {}
    bool IsColonizing(const TListObject* planet) const override {
      ++planetQuestions;
      return planet == Target;
    }
    void AddColonizeTargets(std::vector<const TObject*>& out) const override {
      ++targetQuestions;
      if (Target != nullptr) out.push_back(Target);
    }
  };
  struct TFreePlanet : TThing {
    TFreePlanet() : TThing(otPlanet) { LastUpdate = 5; }
    void FillViewRow(TTableRow& row, uint8_t) override {
      if (row.Cells.empty()) row.Cells.resize(1);
      row.Cells[0].Text = Game::World().ObjectDatabase->IsColonizationTarget(this) ? "+" : "-";
    }
  };
  targetQuestions = planetQuestions = 0;
  std::vector<TFreePlanet*> planets;
  for (uint32_t i = 0; i < 40; ++i) {
    auto* planet = new TFreePlanet();
    planet->Object.IdName = 100 + i;
    PlaceOrMoveObject(planet, {static_cast<int32_t>(10 + i * 20), 50});
    planets.push_back(planet);
  }
  for (uint32_t i = 0; i < 30; ++i) {
    auto* fleet = new TSettler();
    fleet->Object.IdOwner = i % 3 == 0 ? 2 : 1;  // a third are another race's
    fleet->Object.IdName = 500 + i;
    // Own fleets 1 and 4 go to planets 7 and 30; the other race's fleet 3
    // goes to planet 12, which is no target of the player's.
    if (i == 1) fleet->Target = planets[7];
    if (i == 4) fleet->Target = planets[30];
    if (i == 3) fleet->Target = planets[12];
    PlaceOrMoveObject(fleet, {static_cast<int32_t>(15 + i * 20), 150});
  }
  struct TTable : TObjectTable {
    uint8_t View() const override { return tvUnowned; }
    void AddRow(TTableRow&& row) override { rows.push_back(std::move(row)); }
    std::vector<TTableRow> rows;
  } table;
  db->FillPlanetTable(table, false);
  ASSERT_EQ(table.rows.size(), 40u);
  std::string marks;
  for (const TTableRow& row : table.rows) marks += row.Cells[0].Text.c_str();
  EXPECT_EQ(std::count(marks.begin(), marks.end(), '+'), 2);
  EXPECT_EQ(planetQuestions, 0);
  EXPECT_EQ(targetQuestions, 20);  // each own fleet once
  // Outside a fill the question is answered by asking the fleets.
  EXPECT_TRUE(db->IsColonizationTarget(planets[30]));
  EXPECT_FALSE(db->IsColonizationTarget(planets[12]));
}

// A fill hands the table one row for each object, as that object alone fills
// it: nothing an earlier object wrote is left in the next one's row, in any
// of the three tables.
TEST_F(World, EachFilledRowHoldsOnlyItsObject) {
  struct TFiller : TThing {
    explicit TFiller(uint8_t type) : TThing(type) {}
    // The even ones fill every field of every cell; the odd ones none.
    void Fill(TTableRow& row) {
      if (row.Cells.size() < 3) row.Cells.resize(3);
      if (Object.IdName % 2 != 0) return;
      for (TTableCell& cell : row.Cells) {
        cell.Text = "filled";
        cell.Sort = 5;
        cell.Object = this;
        cell.Player = 3;
        cell.Values = {1, 2};
        cell.Point = std::make_shared<TDeepSpace>(1, 2);
      }
    }
    void FillViewRow(TTableRow& row, uint8_t) override { Fill(row); }
    void FillTableRow(TTableRow& row) override { Fill(row); }
  };
  // Keeps a copy of each row and leaves the row itself as it came, as the
  // table models do (they take what the cells hold, not the cells).
  struct TTable : TObjectTable {
    uint8_t View() const override { return tvOwn; }
    TTableRow NewRow() const override { return TTableRow(4); }
    void AddRow(TTableRow&& row) override { rows.push_back(row); }
    std::vector<TTableRow> rows;
  };
  for (uint8_t type : {otPlanet, otFleet, otMarker})
    for (uint32_t id = 1; id <= 6; ++id) {
      auto* o = new TFiller(type);
      o->Object.IdOwner = 1;
      o->Object.IdName = id;
      o->LastUpdate = 500;
      ASSERT_TRUE(PlaceOrMoveObject(o, {static_cast<int32_t>(100 + 10 * id), 100 + type}));
    }
  for (uint8_t type : {otPlanet, otFleet, otMarker}) {
    TTable table;
    if (type == otPlanet) db->FillPlanetTable(table, false);
    else if (type == otFleet) db->FillFleetTable(table, false);
    else db->FillOtherTable(table, false, type);
    ASSERT_EQ(table.rows.size(), 6u) << int{type};
    int filled = 0;
    for (const TTableRow& row : table.rows) {
      ASSERT_EQ(row.Cells.size(), 4u);
      const bool any = row.Cells[0].Object != nullptr;
      filled += any ? 1 : 0;
      for (const TTableCell& cell : row.Cells) {
        EXPECT_STREQ(cell.Text.c_str(), any ? "filled" : "") << int{type};
        EXPECT_EQ(cell.Sort, any ? 5 : 0);
        EXPECT_EQ(cell.Object, any ? row.Cells[0].Object : nullptr);
        EXPECT_EQ(cell.Player, any ? 3 : 0);
        EXPECT_EQ(cell.Values.size(), any ? 2u : 0u);
        EXPECT_EQ(cell.Point != nullptr, any);
      }
    }
    EXPECT_EQ(filled, 3) << int{type};
  }
}

}  // namespace
}  // namespace WorldTest
