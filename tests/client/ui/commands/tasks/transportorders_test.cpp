/*
 * Checks the rules for amounts in transport orders as plain functions. The action decides what
 * kind of amount it takes, and from that follow the length of the edit, the limits and the unit,
 * while the cargo kind matters for the unit and the number of actions.
 */
#include "client/ui/commands/tasks/transportorders.h"

#include <gtest/gtest.h>

using namespace Game;

TEST(TransportOrders, AmountsByAction) {
  struct Row {
    int action;
    TAmountKind kind;
    int editLength;
    int32_t typed, stored;
    const char* unitMineral;
    const char* unitFuel;
  } rows[] = {
      {3, TAmountKind::Quantity, 5, 70000, 64000, "kT", "mg"}, {4, TAmountKind::Quantity, 5, -5, 0, "kT", "mg"},
      {7, TAmountKind::Quantity, 5, 500, 500, "kT", "mg"},     {5, TAmountKind::Percent, 3, 150, 100, "%", "%"},
      {6, TAmountKind::Percent, 3, 100, 100, "%", "%"},        {1, TAmountKind::None, 0, 500, 500, "kT", "mg"},
      {8, TAmountKind::None, 0, 70000, 70000, "kT", "mg"},     {10, TAmountKind::None, 0, 3, 3, "kT", "mg"},
  };
  // Quantities are held to 0 to 64000 and percentages stop at 100, hence edits of five and three
  // characters. Actions without an amount pass the number through unchanged, even 70000.
  for (const Row& r : rows) {
    EXPECT_EQ(ActionAmountKind(r.action), r.kind) << r.action;
    EXPECT_EQ(AmountEditLength(r.kind), r.editLength) << r.action;
    EXPECT_EQ(ClampAmount(r.action, r.typed), r.stored) << r.action;
    EXPECT_STREQ(AmountUnit(r.action, 0), r.unitMineral) << r.action;
    EXPECT_STREQ(AmountUnit(r.action, CargoKindFuel), r.unitFuel) << r.action;
  }
}

TEST(TransportOrders, OnlyFuelOffersItsTwoExtraActions) {
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(TransportActionCount(kind), 9) << kind;
  EXPECT_EQ(TransportActionCount(CargoKindFuel), 11);
}

TEST(TransportOrders, TheEditReadsLikeANumberAndEmptiesOnZero) {
  struct Row {
    const char* text;
    int32_t value;
  } rows[] = {{"", 0},      {"abc", 0},   {"  42", 42}, {"+7", 7},
              {"-12", -12}, {"12kT", 12}, {"0", 0},     {"99999999999999", INT32_MAX},
              {" - 3", 0},  {"\t5", 5}};
  // Leading blanks and one sign are accepted and reading stops at the first other character, so
  // "12kT" gives 12 but " - 3" gives 0. Too large a number stops at INT32_MAX.
  for (const Row& r : rows) EXPECT_EQ(ParseAmount(r.text), r.value) << r.text;
  EXPECT_EQ(AmountText(0), "");
  EXPECT_EQ(AmountText(64000), "64000");
}
