/*
 * Tries the IsGreater and IsEqual of the table cells on cells filled by hand, with no table around
 * them. Where values are listed in ascending order, each is compared with each, so i > j and i ==
 * j give the expected answers in both directions. The second argument is the sort state, whose
 * index picks the value to compare in cells that hold several.
 */
#include <cmath>
#include <limits>
#include <memory>

#include "client/model/tablemodels/cellvalue.h"
#include "tablefixture.h"

namespace TableTest {
namespace {

// The byte 0xC0 is 192 unsigned and sorts after 'b' at 98; as a signed char it would be -64 and
// come before "Zulu".
TEST(Cells, TextsOrderByUnsignedBytes) {
  // Ascending: upper case before lower case, a prefix before what it
  // begins, a Windows-1251 letter after every ASCII byte.
  const char* ascending[] = {"", "Zulu", "ab", "abc", "abd", "\xC0\xE1\xE2", "\xE0"};
  const size_t n = std::size(ascending);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      TCellString a, b;
      a.Text = ascending[i];
      b.Text = ascending[j];
      EXPECT_EQ(a.IsGreater(b, {}), i > j) << i << " " << j;
      EXPECT_EQ(a.IsEqual(b, {}), i == j) << i << " " << j;
    }
}

// The built-in operators find NaN unequal to itself and neither above nor below anything, which
// gives a sort no fixed place for it. Here even -infinity is greater than NaN.
TEST(Cells, NumbersOrderWithNaNLowestAndEqualToItself) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, b;
    bool greater, equal;
  } cases[] = {
      {2, 1, true, false},       {1, 2, false, false},     {0.0, -0.0, false, true}, {nan, nan, false, true},
      {nan, -inf, false, false}, {-inf, nan, true, false}, {0, nan, true, false},    {-1e300, -1e301, true, false},
  };
  for (const Case& c : cases) {
    TCellNumber a, b;
    a.Value = c.a;
    b.Value = c.b;
    EXPECT_EQ(a.IsGreater(b, {}), c.greater) << c.a << " " << c.b;
    EXPECT_EQ(a.IsEqual(b, {}), c.equal) << c.a << " " << c.b;
  }
}

// State -1 outweighs the text: "Factory - 9" follows "Scout - 1" although F comes before S. Among
// the -1 items the text decides again.
TEST(Cells, ProductOrderPutsEmptyQueuesFirstAndAutoBuiltItemsLast) {
  // Ascending order; equal texts order by State.
  struct Item {
    const char* text;
    int32_t state;
  } ascending[] = {{"", 0}, {"Mine - 5", 0}, {"Mine - 5", 2}, {"Scout - 1", 1}, {"Factory - 9", -1}, {"Mine - 1", -1}};
  const size_t n = std::size(ascending);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      TCellProduct a, b;
      a.Text = ascending[i].text;
      a.State = ascending[i].state;
      b.Text = ascending[j].text;
      b.State = ascending[j].state;
      EXPECT_EQ(a.IsGreater(b, {}), i > j) << i << " " << j;
      EXPECT_EQ(a.IsEqual(b, {}), i == j) << i << " " << j;
    }
}

TEST(Cells, MineralAndCargoCellsCompareTheChosenElement) {
  TCellMineral m1, m2;
  const double v1[4] = {10, 50, 0, 20}, v2[4] = {30, 5, 0, 11.6};
  std::copy(v1, v1 + 4, m1.Values);
  std::copy(v2, v2 + 4, m2.Values);
  const bool greater[4] = {false, true, false, true};
  TSortState sort;
  for (uint8_t i = 0; i < 4; ++i) {
    sort.MineralSortIndex = i;
    EXPECT_EQ(m1.IsGreater(m2, sort), greater[i]) << int(i);
    // Only element 2 ties, 0 against 0.
    EXPECT_EQ(m1.IsEqual(m2, sort), i == 2) << int(i);
  }
  TCellMMineral c1, c2;
  c1.Values[4] = 7;
  c2.Values[4] = 3;
  c2.Values[0] = 1;
  sort = {};
  sort.CargoSortIndex = 4;
  EXPECT_TRUE(c1.IsGreater(c2, sort));
  sort.CargoSortIndex = 0;
  EXPECT_FALSE(c1.IsGreater(c2, sort));
  // An element beyond the cell's values reads the average.
  sort.CargoSortIndex = 9;
  // Index 9 compares 7 with 3, just as index 4 did.
  EXPECT_TRUE(c1.IsGreater(c2, sort));
}

TEST(Cells, AMailTextCellComparesRecordNumbersUnsigned) {
  TCellMailText a, b;
  // Read as signed, this number would be negative and sort below 5.
  a.RecordNo = 0x80000000u;
  b.RecordNo = 5;
  EXPECT_TRUE(a.IsGreater(b, {}));
  EXPECT_FALSE(b.IsGreater(a, {}));
  b.RecordNo = a.RecordNo;
  EXPECT_TRUE(a.IsEqual(b, {}));
}

}  // namespace
}  // namespace TableTest
