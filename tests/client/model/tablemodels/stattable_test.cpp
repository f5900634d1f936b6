/*
 * Checks the table as a list of rows: comparing, sorting, finding a row by number, removing the
 * rows of an object, and owning the points a row brings along. Tables are made with
 * TTableFill::Nothing and filled by hand through NewRow and AddRow; AddRow puts a row at the head,
 * so until a sort the rows stand in reverse order of adding. Sort keys and directions live in the
 * layout of the table class, not in the table, so a test sets them there before it sorts, and
 * tables of one class share them.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "tablefixture.h"

namespace TableTest {
namespace {

TEST_F(Tables, RowsCompareOnThreeKeysEachInItsDirection) {
  TTableLayout& layout = TStatPlayer::ClassLayout();
  layout.SortFields(0) = {1, 2, 3};
  struct Case {
    std::vector<double> a, b;
    uint8_t asc1;
    int expected;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}, 1, 0},   // equal on all three keys
      {{1, 2, 4}, {1, 2, 3}, 1, 1},   // the third key decides
      {{1, 3, 0}, {1, 2, 9}, 1, 1},   // the second before the third
      {{5, 0, 0}, {4, 9, 9}, 1, 1},   // ascending: the greater row last
      {{5, 0, 0}, {4, 9, 9}, 0, -1},  // descending: the greater row first
      {{4, 0, 0}, {5, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    // Only the first key changes direction; columns 2 and 3 keep their default, which the cases
    // show to be ascending.
    layout.Header(0, 1)->SortAsc = c.asc1;
    TStatPlayer table(0, TTableFill::Nothing);
    AddScoreRow(table, "b", c.b);
    AddScoreRow(table, "a", c.a);  // in front
    TStatTable::TRecord* a = table.Head();
    TStatTable::TRecord* b = a->Next;
    EXPECT_EQ(ComparePlayerRows(0, &a, &b), c.expected) << c.a[0] << c.a[1] << c.a[2] << int(c.asc1);
    // Swapping the arguments must give the exact opposite, or a sort could order the same two rows
    // differently depending on which it met first.
    EXPECT_EQ(ComparePlayerRows(0, &b, &a), -c.expected);
  }
}

TEST_F(Tables, MineralAndCargoKeysSortOnTheirElement) {
  // Planet view 2 sorts on the concentrations (column 12) first.
  TTableLayout& planets = TStatPlanet::ClassLayout();
  // The averages are 40, about 23.3 and 50, so element 3 gives b, a, c. Element 0 compares 10, 50
  // and 30 and gives a, c, b.
  const double rows[3][3] = {{10, 90, 20}, {50, 10, 10}, {30, 40, 80}};
  const char* expected[4][3] = {{"a", "c", "b"}, {"b", "c", "a"}, {"b", "a", "c"}, {"b", "a", "c"}};
  for (int element = 0; element < 4; ++element) {
    // Only the first key matters here, since no two rows tie on any element.
    planets.SortFields(2) = {12, 0, 0};
    planets.Header(2, 12)->SortAsc = 1;
    planets.Header(2, 12)->SortnValue = element;
    TStatPlanet table(2, TTableFill::Nothing);
    const char* names[3] = {"a", "b", "c"};
    for (int r = 0; r < 3; ++r) {
      TTableRow row = table.NewRow();
      row.Cells[0].Text = names[r];
      row.Cells[12].Values.assign(rows[r], rows[r] + 3);  // the average is added
      table.AddRow(std::move(row));
    }
    table.Sort();
    EXPECT_EQ(Column(table, 0),
              (std::vector<std::string>{expected[element][0], expected[element][1], expected[element][2]}))
        << element;
    // The sort leaves its view and chosen element in the table's state. Planets have no cargo
    // column, so the cargo index stays 0.
    EXPECT_EQ(table.SortState().SortView, 2);
    EXPECT_EQ(table.SortState().CargoSortIndex, 0);
  }
  // Own fleets by the cargo average, descending.
  TTableLayout& fleets = TStatFleet::ClassLayout();
  // Direction and element are left at the defaults of column 7, which are descending and the
  // average.
  fleets.SortFields(0) = {7, 0, 0};
  TStatFleet table(0, TTableFill::Nothing);
  // The averages are 100, 10 and 75, hence x, z, y. Sorting on element 0 would give z, y, x
  // instead, so the expected order also shows which element was used.
  const double cargo[3][5] = {{0, 0, 0, 400, 100}, {10, 10, 10, 10, 10}, {300, 0, 0, 0, 75}};
  for (int r = 0; r < 3; ++r) {
    TTableRow row = table.NewRow();
    row.Cells[0].Text = std::string(1, static_cast<char>('x' + r)).c_str();
    row.Cells[7].Values.assign(cargo[r], cargo[r] + 5);
    table.AddRow(std::move(row));
  }
  table.Sort();
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"x", "z", "y"}));
  EXPECT_EQ(table.SortState().MineralSortIndex, 0);
}

TEST_F(Tables, ANaNSortsAsTheLowestValue) {
  TStatPlayer::ClassLayout().SortFields(0) = {1, 0, 0};
  TStatPlayer table(0, TTableFill::Nothing);
  const double nan = std::nan("");
  const double values[] = {3, nan, -1e9, nan, 7, 0};
  // Only NaN differs from itself, so v == v picks the name by which the row is recognised after
  // the sort.
  for (double v : values) AddScoreRow(table, v == v ? "n" : "nan", {v});
  table.Sort();
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"nan", "nan", "n", "n", "n", "n"}));
  EXPECT_EQ(NumberAt(table, 1, 2), -1e9);
  EXPECT_EQ(NumberAt(table, 1, 5), 7);
}

// Random rows with many ties, shared beginnings, Cyrillic bytes and NaNs:
// whatever column leads, in either direction, every row ends up in the order
// the model's row comparator gives.
TEST_F(Tables, SortingAgreesWithTheRowComparatorForEveryPrimaryKey) {
  // With a fixed seed the generator gives the same sequence on every run, so a failure can be
  // repeated.
  std::mt19937 random(17);
  // Several stems share their first eight bytes, and two differ only in their twentieth, so
  // comparing a short beginning is not enough to order them.
  const char* stems[] = {"",
                         "a",
                         "ab",
                         "abcdefg",
                         "abcdefgh",
                         "abcdefghi",
                         "abcdefghij",
                         "B",
                         "\xC0\xE1",
                         "abcdefgh\xE0",
                         "abcdefghijklmnopqrst",
                         "abcdefghijklmnopqrsu",
                         "abcdefghijklmnop"};
  auto text = [&] { return TString(stems[random() % std::size(stems)]); };
  // About one value in 17 is NaN and the rest are whole numbers from -3 to 3, so 300 rows are
  // bound to hold many ties.
  auto number = [&]() -> double { return random() % 17 == 0 ? std::nan("") : static_cast<double>(random() % 7) - 3; };
  auto fill = [&](TStatTable& table) {
    for (int i = 0; i < 300; ++i) {
      TTableRow row = table.NewRow();
      for (TTableCell& cell : row.Cells) {
        cell.Text = text();
        // An empty text goes with 0 and any other with -1 to 3; the next line then replaces about
        // half of these with a random number that may be NaN.
        cell.Sort = cell.Text.IsEmpty() ? 0 : static_cast<double>(static_cast<int>(random() % 5) - 1);
        if (random() % 2) cell.Sort = number();
        for (int k = 0; k < 5; ++k) cell.Values.push_back(number());
      }
      table.AddRow(std::move(row));
    }
  };
  auto check = [&](TStatTable& table, TTableLayout& layout, uint8_t view) {
    for (uint32_t c = 0; c < layout.Columns(); ++c) {
      if (!layout.HasColumn(view, c)) continue;
      for (uint8_t asc = 0; asc < 2; ++asc) {
        // Reset must come first: it clears the keys left by the previous pass. The primary key is
        // set after it and the sort comes last, as it works from the layout as it then stands.
        layout.Reset();
        layout.Header(view, c)->SortAsc = asc;
        layout.Header(view, c)->SortnValue = static_cast<int32_t>(random() % 5);
        table.MakePrimarySortKey(c);
        table.Sort();
        int32_t rows = 0;
        for (TStatTable::TRecord* r = table.Head(); r != nullptr; r = r->Next) {
          ++rows;
          if (r->Next != nullptr) {
            // Within a lambda a failed ASSERT leaves only the lambda, so the remaining tables are
            // still filled and checked.
            ASSERT_LE(table.Comparator()(view, &r, &r->Next), 0) << "column " << c << " asc " << int(asc);
          }
        }
        // Neighbours in order do not show that all rows are still there; the count catches a sort
        // that loses some while relinking the list.
        EXPECT_EQ(rows, table.Count());
      }
    }
  };
  TStatPlanet planets(0, TTableFill::Nothing);
  fill(planets);
  check(planets, TStatPlanet::ClassLayout(), 0);
  TStatFleet fleets(1, TTableFill::Nothing);
  fill(fleets);
  check(fleets, TStatFleet::ClassLayout(), 1);
  TStatFleet own(0, TTableFill::Nothing);
  fill(own);
  check(own, TStatFleet::ClassLayout(), 0);
}

TEST_F(Tables, AnyRowIsFoundInAnyOrderAsTheListHoldsIt) {
  TStatPlayer table(0, TTableFill::Nothing);
  for (int i = 5; i >= 0; --i) AddScoreRow(table, "r" + std::to_string(i), {});  // row i reads "r<i>"
  ASSERT_EQ(table.Count(), 6);
  // The steps go forward, repeat, jump back and run past both ends, so no answer may depend on
  // which row was asked for before. Row 6 is the first one past the end.
  struct Step {
    int32_t row;
    const char* text;  // null: no cell
  } steps[] = {{0, "r0"},    {1, "r1"}, {2, "r2"},    {2, "r2"},     {5, "r5"}, {1, "r1"},
               {6, nullptr}, {0, "r0"}, {9, nullptr}, {-1, nullptr}, {3, "r3"}};
  for (const Step& s : steps) {
    const TCellValue* cell = table.GetCell(0, s.row);
    if (s.text == nullptr) {
      EXPECT_EQ(cell, nullptr) << s.row;
      EXPECT_EQ(table.Row(s.row), nullptr) << s.row;
    } else {
      ASSERT_NE(cell, nullptr) << s.row;
      EXPECT_STREQ(cell->Text.c_str(), s.text);
    }
  }
  EXPECT_EQ(table.GetCell(TStatPlayer::ColumnCount, 0), nullptr);
  // After a sort and after rows went, row i is still the i-th of the list.
  auto agrees = [](const TStatTable& t) {
    int32_t i = 0;
    for (const TStatTable::TRecord* r = t.Head(); r != nullptr; r = r->Next, ++i)
      if (t.Row(i) != r) return false;
    // The walk must end exactly at Count(), and the number just after the last row must give null.
    return i == t.Count() && t.Row(i) == nullptr;
  };
  TStatPlayer::ClassLayout().SortFields(0) = {0, 1, 2};
  // Descending turns the list round: "r5" now stands at row 0 and "r0" at row 5.
  TStatPlayer::ClassLayout().Header(0, 0)->SortAsc = 0;
  table.Sort();
  EXPECT_STREQ(table.GetCell(0, 0)->Text.c_str(), "r5");
  EXPECT_STREQ(table.GetCell(0, 5)->Text.c_str(), "r0");
  EXPECT_TRUE(agrees(table));
  TStatPlayer::ClassLayout().Reset();
  TThing a(otFleet), b(otFleet);
  TStatFleet fleets(0, TTableFill::Nothing);
  // As each row goes to the head, the list reads b, b, a, b, a. Removing b thus takes rows at the
  // head, two in succession, and one between two that stay.
  for (TListObject* o : {&a, &b, &a, &b, &b}) {
    TTableRow row = fleets.NewRow();
    row.Cells[0].Object = o;
    fleets.AddRow(std::move(row));
  }
  EXPECT_TRUE(fleets.RemoveObjectRows(&b));
  EXPECT_EQ(fleets.Count(), 2);
  EXPECT_TRUE(agrees(fleets));
  EXPECT_EQ(static_cast<TCellLObject*>(fleets.GetCell(0, 1))->Object, &a);
  // Planet view 2 has no column 1: no cell, though the row exists.
  TStatPlanet planets(2, TTableFill::Nothing);
  planets.AddRow(planets.NewRow());
  EXPECT_EQ(planets.GetCell(1, 0), nullptr);
  EXPECT_NE(planets.GetCell(18, 0), nullptr);
}

TEST_F(Tables, SortingLeavesTinyTablesAlone) {
  TStatPlayer empty(0, TTableFill::Nothing);
  empty.Sort();
  EXPECT_EQ(empty.Head(), nullptr);
  EXPECT_EQ(empty.GetCell(0, 0), nullptr);
  TStatPlayer one(0, TTableFill::Nothing);
  AddScoreRow(one, "only", {1});
  // A look-up before the sort: whatever it leaves behind in the table, Row(0) must still be the
  // head afterwards.
  ASSERT_NE(one.GetCell(0, 0), nullptr);
  one.Sort();
  EXPECT_EQ(one.Row(0), one.Head());
  EXPECT_STREQ(one.GetCell(0, 0)->Text.c_str(), "only");
  AddScoreRow(one, "second", {2});
  one.Sort();
  // Holds whichever of the two rows the sort puts first.
  EXPECT_EQ(one.Row(0), one.Head());
  EXPECT_EQ(one.Count(), 2);
}

// The chosen column goes to the front and the others move back in their order: 13 turns {5, 3, 13}
// into {13, 5, 3}, not {13, 3, 5}. A column that was no key pushes out the last one, so 7 gives
// {7, 5, 3}.
TEST_F(Tables, APrimarySortKeyMovesToTheFront) {
  struct Case {
    uint32_t column;
    TSortFields keys;
  } cases[] = {{3, {3, 5, 13}},
               {13, {13, 5, 3}},
               {7, {7, 5, 3}},
               {5, {5, 3, 13}},
               // planet view 0 has no column 17: the keys stay
               {17, {5, 3, 13}}};
  for (const Case& c : cases) {
    TStatPlanet table(0, TTableFill::Nothing);
    // Set again for each case, because MakePrimarySortKey changes the layout of the class, which
    // outlives the table.
    TStatPlanet::ClassLayout().SortFields(0) = {5, 3, 13};
    table.MakePrimarySortKey(c.column);
    EXPECT_EQ(TStatPlanet::ClassLayout().SortFields(0), c.keys) << c.column;
    for (uint32_t k : {5u, 3u, 13u, 7u}) {
      const auto& keys = c.keys;
      EXPECT_EQ(table.IsSortKey(k), std::find(keys.begin(), keys.end(), static_cast<int32_t>(k)) != keys.end());
    }
  }
}

TEST_F(Tables, RemovingAnObjectDropsEveryRowNamingIt) {
  TThing gone(otFleet), other(otFleet), planet(otPlanet);
  TStatFleet table(0, TTableFill::Nothing);
  // Columns 0 and 2 can both name an object, the fleet itself and its destination, and a removal
  // must look at both.
  auto add = [&](const char* name, TListObject* fleet, TListObject* target) {
    TTableRow row = table.NewRow();
    row.Cells[0].Text = name;
    row.Cells[0].Object = fleet;
    row.Cells[2].Object = target;
    table.AddRow(std::move(row));
  };
  add("gone", &gone, &planet);
  add("follower", &other, &gone);  // heading for the fleet that goes
  add("other", &other, &planet);
  add("nothing", nullptr, nullptr);
  // The list reads nothing, other, follower, gone. This look-up reaches row 2, which the removal
  // below takes away, so a later Row(2) must not return the removed record.
  ASSERT_NE(table.GetCell(0, 2), nullptr);
  TThing stranger(otFleet);
  EXPECT_FALSE(table.RemoveObjectRows(&stranger));
  EXPECT_EQ(table.Count(), 4);
  EXPECT_STREQ(table.GetCell(0, 2)->Text.c_str(), "follower");  // nothing went: the rows stay
  EXPECT_TRUE(table.RemoveObjectRows(&gone));
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"nothing", "other"}));
  EXPECT_EQ(table.Row(2), nullptr);  // the rows after them are found at their new places
  // A second removal finds nothing, and the result says so.
  EXPECT_FALSE(table.RemoveObjectRows(&gone));

  // The other-objects table names its object in column 1 only.
  TStatOther others(1, TTableFill::Nothing);
  for (TListObject* o : {static_cast<TListObject*>(&gone), static_cast<TListObject*>(&other)}) {
    TTableRow row = others.NewRow();
    row.Cells[1].Object = o;
    row.Cells[3].Object = &gone;  // an owner column never names objects
    others.AddRow(std::move(row));
  }
  EXPECT_TRUE(others.RemoveObjectRows(&gone));
  // Both rows have the removed fleet in column 3, but only the one naming it in column 1 goes.
  EXPECT_EQ(others.Count(), 1);
  EXPECT_EQ(static_cast<TCellLObject*>(others.GetCell(1, 0))->Object, &other);
}

// A run of removals drops the rows of all its objects in one pass: the rows
// left, and their order, are those the removals one at a time leave.
TEST_F(Tables, RemovingSeveralObjectsAtOnceLeavesWhatRemovingEachLeaves) {
  // The rows hold plain pointers to these objects, which are declared before the tables and so
  // outlive them.
  std::vector<std::unique_ptr<TThing>> things;
  for (int i = 0; i < 8; ++i) things.push_back(std::make_unique<TThing>(otFleet));
  auto fill = [&](TStatFleet& table) {
    // Row k: fleet k % 8 heading for fleet (k * 3 + 1) % 8, and now and then for nothing.
    for (int k = 0; k < 40; ++k) {
      TTableRow row = table.NewRow();
      row.Cells[0].Text = ("row" + std::to_string(k)).c_str();
      row.Cells[0].Object = things[k % 8].get();
      // A row can go for either of its objects. Row 7 holds fleet 7, which stays, but heads for (7
      // * 3 + 1) % 8 = 6, which is removed. Row 0 holds fleet 0, has no destination and stays.
      row.Cells[2].Object = k % 5 == 0 ? nullptr : things[(k * 3 + 1) % 8].get();
      table.AddRow(std::move(row));
    }
  };
  const std::vector<int> gone = {6, 1, 3};
  TStatFleet oneByOne(0, TTableFill::Nothing), atOnce(0, TTableFill::Nothing);
  fill(oneByOne);
  fill(atOnce);
  TObjectSet run;
  for (int g : gone) {
    oneByOne.RemoveObjectRows(things[g].get());
    run.insert(things[g].get());
  }
  EXPECT_TRUE(atOnce.RemoveObjectRows(run));
  ASSERT_GT(oneByOne.Count(), 0);
  EXPECT_LT(oneByOne.Count(), 40);
  // The texts are unique to each row, so equal columns mean the same rows in the same order.
  EXPECT_EQ(Column(atOnce, 0), Column(oneByOne, 0));
  // The result is true only if a row went: neither a repeated run nor an empty set removes
  // anything.
  EXPECT_FALSE(atOnce.RemoveObjectRows(run));
  EXPECT_FALSE(atOnce.RemoveObjectRows(TObjectSet{}));

  TStatOther others(1, TTableFill::Nothing), otherOnce(1, TTableFill::Nothing);
  for (TStatOther* t : {&others, &otherOnce})
    for (int k = 0; k < 16; ++k) {
      TTableRow row = t->NewRow();
      row.Cells[1].Object = things[k % 8].get();
      t->AddRow(std::move(row));
    }
  for (int g : gone) others.RemoveObjectRows(things[g].get());
  EXPECT_TRUE(otherOnce.RemoveObjectRows(run));
  // Must hold before the loop, which uses one row number for both tables. Each object has two
  // rows, so 16 - 3 * 2 = 10 remain.
  ASSERT_EQ(otherOnce.Count(), others.Count());
  for (int32_t r = 0; r < others.Count(); ++r)
    EXPECT_EQ(static_cast<TCellLObject*>(otherOnce.GetCell(1, r))->Object,
              static_cast<TCellLObject*>(others.GetCell(1, r))->Object);
}

TEST_F(Tables, AFleetTableOwnsItsCopiesOfOpenSpaceDestinations) {
  TThing planet(otPlanet);
  // A weak pointer sees whether the point still exists without keeping it alive itself.
  std::weak_ptr<TObject> watch;
  {
    TStatFleet table(0, TTableFill::Nothing);
    TTableRow row = table.NewRow();
    auto point = std::make_shared<TDeepSpace>(100, 200);
    watch = point;
    // Moving hands over the only strong reference, so from here on the point lives as long as the
    // row that holds it.
    row.Cells[2].Point = std::move(point);
    table.AddRow(std::move(row));
    row = table.NewRow();
    row.Cells[2].Object = &planet;
    table.AddRow(std::move(row));
    // The first row added is now row 1. Its cell must give the very point that was handed in, not
    // another copy.
    EXPECT_EQ(static_cast<TCellNObject*>(table.GetCell(2, 1))->Object, watch.lock().get());
    EXPECT_EQ(static_cast<TCellNObject*>(table.GetCell(2, 0))->Object, &planet);
    EXPECT_FALSE(watch.expired());
  }
  // The table went out of scope with the block and released the point along with its row.
  EXPECT_TRUE(watch.expired());
  // The planet was given as a plain pointer to a local variable, so the table must not destroy it;
  // it is still readable after the table is gone.
  EXPECT_EQ(planet.Type(), otPlanet);
}

}  // namespace
}  // namespace TableTest
