// The table models over the demo galaxy as a login delivers it: each view
// lists exactly the objects or players it should, in its sort order, with
// the texts the columns hold.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/minefield.h"
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
#include "support/demo/galaxy.h"
#include "tablefixture.h"

namespace TableTest {
namespace {

using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;
// 0xA0 is the no-break space in Windows-1251; the name text of a foreign planet starts with it.
const std::string nbsp = "\xA0";

// Logs the demo galaxy in before each test, so that tables constructed afterwards fill themselves
// from its objects and players. The member order matters: reports and model are built from m_Game,
// so it must be declared before them and is destroyed after them.
class DemoTables : public Tables {
 protected:
  void SetUp() override {
    LoadElementLabels();
    ASSERT_EQ("", model.LogIn(galaxy));
  }

  // Every row of the table is in its order: no row sorts before the one above.
  void ExpectSorted(TStatTable& table, TRowComparator compare) {
    // The comparator takes pointers to record pointers, so the address of r and that of its Next
    // link serve directly and no array is needed. A result of 0 passes, since tied rows may stand
    // either way round.
    for (TStatTable::TRecord* r = table.Head(); r != nullptr && r->Next != nullptr; r = r->Next)
      EXPECT_LE(compare(table.View(), &r, &r->Next), 0);
  }

  TestSupport::TFreshGame m_Game;
  const DemoGalaxy galaxy{{3, 500}};
  TestSupport::CapturedReports reports{m_Game.Program};
  DemoModel model{m_Game};
};

TEST_F(DemoTables, PlanetViewsListTheirPlanetsWithTheirTexts) {
  std::map<uint32_t, const DemoGalaxy::Planet*> byId;
  int counts[3] = {};
  for (const auto& p : galaxy.Planets()) {
    byId[p.id] = &p;
    if (p.state == DemoGalaxy::Own) ++counts[0];
    if (p.state == DemoGalaxy::Foreign) ++counts[1];
  }
  for (uint8_t view = 0; view < 3; ++view) {
    TStatPlanet table(view);
    // counts[2] is never filled: the third view must merely have rows, and the last branch below
    // checks what kind of planet each row names.
    if (view < 2) {
      EXPECT_EQ(table.Count(), counts[view]) << int(view);
    }
    EXPECT_GT(table.Count(), 0) << int(view);
    ExpectSorted(table, ComparePlanetRows);
    for (int32_t r = 0; r < table.Count(); ++r) {
      auto* name = dynamic_cast<TCellLObject*>(table.GetCell(0, r));
      ASSERT_NE(name, nullptr);
      auto* planet = static_cast<TPlanet*>(name->Object);
      ASSERT_NE(planet, nullptr);
      // at() throws if a row names a planet the galaxy does not hold, which fails the test.
      const DemoGalaxy::Planet& p = *byId.at(planet->Object.IdName);
      const std::string id = " #" + std::to_string(p.id);
      const std::string text = name->Text.c_str();
      // The text is one leading character, the name, then " #" and the id. With id 12 the ending
      // takes 4 characters, so a text of 10 characters leaves 10 - 1 - 4 = 5 for the name.
      EXPECT_EQ(text.substr(text.size() - id.size()), id);
      EXPECT_EQ(text.substr(1, text.size() - 1 - id.size()), planet->GetName().c_str());
      auto* habitability = static_cast<TCellNumber*>(table.GetCell(5, r));
      EXPECT_EQ(habitability->Value, planet->Planet.Habitability);
      // rfind with position 0 can match only at the very start, so this asks whether the text
      // begins with the percentage; more text may follow it.
      EXPECT_EQ(std::string(habitability->Text.c_str()).rfind(std::to_string(planet->Planet.Habitability) + "%", 0),
                0u);
      if (view == 0) {
        EXPECT_EQ(p.state, DemoGalaxy::Own);
        auto* population = static_cast<TCellNumber*>(table.GetCell(3, r));
        EXPECT_EQ(std::string(population->Text.c_str()), std::to_string(p.population));
        EXPECT_EQ(population->Value, p.population);
        auto* product = static_cast<TCellProduct*>(table.GetCell(6, r));
        EXPECT_EQ(product->Text.IsEmpty(), p.queueItems == 0) << p.id;
        auto* starbase = static_cast<TCellStarbase*>(table.GetCell(2, r));
        // Without a starbase the cell must hold 0, whatever other flags the planet carries.
        EXPECT_EQ(starbase->Flags, p.starbase ? planet->Planet.Flags : 0u);
        auto* resources = static_cast<TCellNumber*>(table.GetCell(7, r));
        // The text shows three numbers but the cell's value, on which the column sorts, is the
        // last one. A text of "30/20/60" needs the value 60, and 30 + 20 stays within it.
        int share = 0, research = 0, total = 0;
        ASSERT_EQ(std::sscanf(resources->Text.c_str(), "%d/%d/%d", &share, &research, &total), 3);
        EXPECT_EQ(total, resources->Value);
        EXPECT_TRUE(share >= 0 && research >= 0 && share + research <= total) << resources->Text.c_str();
        // Column 17, the owner, belongs to the foreign view; in the view of own planets the
        // look-up gives null.
        EXPECT_EQ(table.GetCell(17, r), nullptr);
      } else if (view == 1) {
        EXPECT_EQ(p.state, DemoGalaxy::Foreign);
        // 0xB1 is the plus-minus sign in Windows-1251, put before the population of a planet that
        // is not the player's own.
        EXPECT_EQ(std::string(table.GetCell(3, r)->Text.c_str()), "\xB1" + std::to_string(p.population));
        auto* owner = static_cast<TCellPlayer*>(table.GetCell(17, r));
        EXPECT_EQ(owner->Player, PlayerState().Players->Player(p.owner));
        EXPECT_EQ(text.substr(0, 1), nbsp);
      } else {
        EXPECT_EQ(planet->Object.IdOwner, 0);
        EXPECT_NE(planet->LastUpdate, 0u);
        auto* surface = static_cast<TCellMineral*>(table.GetCell(14, r));
        // An amount of 0 is held as -1, so 0, 12 and 5 are expected as -1, 12 and 5. Code that
        // reads these cells must not take the -1 for an amount.
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(surface->Values[i], planet->Planet.Minerals[i] != 0 ? planet->Planet.Minerals[i] : -1.0);
      }
    }
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(reports.All().empty()) << reports.All().front();
}

TEST_F(DemoTables, FleetViewsListOwnAndAlienFleets) {
  std::map<uint32_t, const DemoGalaxy::Object*> fleets;
  int counts[2] = {};
  for (const auto& o : galaxy.Objects())
    if (o.type == otFleet) {
      fleets[o.id] = &o;
      // Index 0 counts the player's own fleets and index 1 the others, matching the view numbers
      // used below.
      ++counts[o.owner == DemoGalaxy::SelfNumber ? 0 : 1];
    }
  for (uint8_t view = 0; view < 2; ++view) {
    TStatFleet table(view);
    EXPECT_EQ(table.Count(), counts[view]) << int(view);
    ExpectSorted(table, CompareFleetRows);
    for (int32_t r = 0; r < table.Count(); ++r) {
      auto* fleet = static_cast<TFleet*>(static_cast<TCellLObject*>(table.GetCell(0, r))->Object);
      ASSERT_NE(fleet, nullptr);
      const DemoGalaxy::Object& o = *fleets.at(fleet->Object.IdName);
      uint32_t extra = 0;
      for (const auto& group : o.extraGroups) extra += group.second;
      // An own fleet has one ship more than o.ships, plus its extra groups: ships 3 with extra
      // groups of 2 and 4 makes 3 + 1 + 6 = 10. An alien fleet shows o.ships alone.
      const uint32_t ships = view == 0 ? o.ships + 1 + extra : o.ships;
      EXPECT_EQ(std::string(table.GetCell(13, r)->Text.c_str()), std::to_string(ships));
      // The sum is taken in 64 bits so that two large coordinates cannot overflow. The division
      // drops the remainder: 101 and 200 give 150.
      EXPECT_EQ(static_cast<TCellNumber*>(table.GetCell(1, r))->Value, (int64_t{o.x} + o.y) / 2);
      EXPECT_EQ(std::string(table.GetCell(8, r)->Text.c_str()), std::to_string(fleet->GetMass()) + "kT");
      if (view == 0) {
        auto* cargo = static_cast<TCellMMineral*>(table.GetCell(7, r));
        double sum = 0;
        for (int i = 0; i < 4; ++i) sum += cargo->Values[i];
        // The fifth value is the average of the four before it: 0, 0, 0 and 400 give 100.
        EXPECT_DOUBLE_EQ(cargo->Values[4], sum * 0.25);
        EXPECT_EQ(table.GetCell(23, r), nullptr);
      } else {
        const std::string text = table.GetCell(0, r)->Text.c_str();
        const std::string id = " #" + std::to_string(o.id);
        EXPECT_EQ(text.substr(text.size() - id.size()), id);
        EXPECT_EQ(static_cast<TCellPlayer*>(table.GetCell(23, r))->Player, PlayerState().Players->Player(o.owner));
      }
    }
  }
}

TEST_F(DemoTables, OtherViewsListTheirKindOfObject) {
  for (uint8_t view = 0; view < TStatOther::ViewCount; ++view) {
    int expected = 0;
    // The comparison adds 1 for each object of the view's type. The view number indexes
    // OtherViewTypes, so the two must stay in step.
    for (const auto& o : galaxy.Objects()) expected += o.type == OtherViewTypes[view];
    TStatOther table(view);
    EXPECT_EQ(table.Count(), expected) << int(view);
    ExpectSorted(table, CompareOtherRows);
    for (int32_t r = 0; r < table.Count(); ++r) {
      // In this table the object and its name stand in column 1, and column 0 holds the id; the
      // planet and fleet tables have the object in column 0.
      auto* name = static_cast<TCellLObject*>(table.GetCell(1, r));
      ASSERT_NE(name->Object, nullptr);
      EXPECT_EQ(name->Object->Type(), OtherViewTypes[view]);
      EXPECT_STREQ(name->Text.c_str(), name->Object->GetName().c_str());
      EXPECT_EQ(std::string(table.GetCell(0, r)->Text.c_str()), std::to_string(name->Object->Object.IdName));
      if (OtherViewTypes[view] == otMineField) {
        auto* field = static_cast<TMineField*>(name->Object);
        EXPECT_EQ(std::string(table.GetCell(4, r)->Text.c_str()),
                  "R: " + std::to_string(field->RadiusLY) + "LY M: " + std::to_string(field->MineCount));
      }
      auto* owner = static_cast<TCellPlayer*>(table.GetCell(3, r));
      const uint8_t number = name->Object->Object.IdOwner;
      // Owner 0 means nobody: the cell then holds a null player, and no player is looked up.
      EXPECT_EQ(owner->Player, number != 0 ? PlayerState().Players->Player(number) : nullptr);
    }
  }
}

TEST_F(DemoTables, ScoreAndRelationTablesListThePlayers) {
  TPlayerRel relations;
  EXPECT_EQ(relations.Count(), static_cast<int32_t>(galaxy.OtherPlayers().size()));
  ExpectSorted(relations, CompareRelRows);
  for (int32_t r = 0; r < relations.Count(); ++r) {
    // Column 4 carries the player's number, which leads back to the player whose relation and
    // colour the other columns must show.
    const auto number = static_cast<uint32_t>(NumberAt(relations, 4, r));
    const TPlayer* player = PlayerState().Players->Player(number);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(number, DemoGalaxy::SelfNumber);
    EXPECT_EQ(NumberAt(relations, 2, r), player->Relation);
    EXPECT_EQ(NumberAt(relations, 0, r), player->Colour);
  }
  TStatPlayer score;
  ASSERT_GT(score.Count(), 0);
  ExpectSorted(score, ComparePlayerRows);
  bool self = false;
  // The blank after the 1 matters: without it, a text beginning "*#12" would also pass for player
  // 1.
  for (const std::string& text : Column(score, 0)) self = self || text.rfind("*#1 ", 0) == 0;
  EXPECT_TRUE(self);
}

}  // namespace
}  // namespace TableTest
