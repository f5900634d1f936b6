/*
 * Tests the transport templates without a window, from the menu to the stored slots. Menu entries
 * are told apart by a tag: 0 to 3 for the fixed templates, 100 plus the slot for a player's own,
 * 300 for the window and -1 for a separator. TemplateForTag turns a chosen tag into a template,
 * and ApplyTaskTemplate copies that into a task. Import goes the other way, from a task into a
 * slot of the player, and the summary line decides how a stored order is shown.
 */
#include "client/ui/commands/tasks/tasktemplates.h"

#include <gtest/gtest.h>

#include "client/foundation/text/labels.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/world/fleets/waypointtask.h"

using namespace Game;

TEST(TaskTemplates, MenuListsFixedTemplatesPresentSlotsAndTheWindow) {
  ModelTest::SmallGame game({});
  for (int n = 0; n < 4; ++n) lblActionTransportTaskT[n] = TString(("Fixed" + std::to_string(n)).c_str());
  auto tags = [](const std::vector<TTemplateMenuEntry>& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(e.Tag);
    return out;
  };
  // No slot used: no second separator.
  auto entries = TemplateMenuEntries(&game.Self(), "Customize");
  EXPECT_EQ(tags(entries), (std::vector<int>{0, 1, 2, 3, -1, 300}));
  EXPECT_STREQ(entries[2].Caption.c_str(), "Fixed2");
  EXPECT_STREQ(entries[5].Caption.c_str(), "Customize");

  TTaskTemplate t;
  t.SetName("Mine");
  // Slot 5 is filled before slot 1 to show that the menu goes by slot number and not by the order
  // of saving.
  SetTaskTemplateSlot(game.Self(), 5, t);
  SetTaskTemplateSlot(game.Self(), 1, t);
  entries = TemplateMenuEntries(&game.Self(), "Customize");
  EXPECT_EQ(tags(entries), (std::vector<int>{0, 1, 2, 3, -1, 101, 105, -1, 300}));
  EXPECT_STREQ(entries[6].Caption.c_str(), "Mine");

  // A deleted slot is gone from the next menu, and its Tag stands for nothing.
  FreeTaskTemplateSlot(game.Self(), 5);
  EXPECT_EQ(tags(TemplateMenuEntries(&game.Self(), "")), (std::vector<int>{0, 1, 2, 3, -1, 101, -1, 300}));
  // Tags without a template behind them, such as a freed slot or the window entry, give an empty
  // optional, so callers must check before they use the result.
  EXPECT_FALSE(TemplateForTag(&game.Self(), 105).has_value());
  EXPECT_FALSE(TemplateForTag(&game.Self(), 300).has_value());
  EXPECT_TRUE(TemplateForTag(&game.Self(), 101).has_value());
  for (auto& label : lblActionTransportTaskT) label = "";
}

TEST(TaskTemplates, FixedTemplateTwoAppliedToATransport) {
  TTransportTask task;
  task.Cargo[3] = {3, 200};
  task.Cargo[4] = {9, 0};
  task.TimeSpan = 77;
  // Fixed templates belong to no player, so a null player will do. Applying replaces the duration
  // and all five orders, which wipes the old ones at 3 and 4, but leaves the time span at 77.
  ApplyTaskTemplate(*TemplateForTag(nullptr, 2), task);
  EXPECT_EQ(task.Duration, 10);
  EXPECT_EQ(task.Cargo[0], (TCargoOrder{5, 33}));
  EXPECT_EQ(task.Cargo[1], (TCargoOrder{5, 33}));
  EXPECT_EQ(task.Cargo[2], (TCargoOrder{5, 34}));
  EXPECT_EQ(task.Cargo[3], TCargoOrder{});
  EXPECT_EQ(task.Cargo[4], TCargoOrder{});
  EXPECT_EQ(task.TimeSpan, 77);
}

TEST(TaskTemplates, ImportNamesAFreeSlotAndKeepsAUsedSlotsName) {
  ModelTest::SmallGame game({});
  TTransportTask task;
  task.Duration = 3;
  task.Cargo[1] = {4, 900};
  TTaskTemplate made = ImportTaskTemplate(game.Self(), 6, task, "Template");
  EXPECT_STREQ(made.Name, "<Template #6>");
  EXPECT_EQ(made.Duration, 3);
  auto stored = TaskTemplateSlot(game.Self(), 6);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Cargo[1], (TTaskTemplateCargo{4, 900}));

  // The slot was read as a copy, so the new name counts only once it is written back.
  stored->SetName("Kept");
  SetTaskTemplateSlot(game.Self(), 6, *stored);
  task.Duration = 9;
  task.Cargo[1] = {};
  // An import replaces the orders and doesn't merge them: the old {4, 900} at kind 1 has to be
  // gone afterwards.
  task.Cargo[4] = {10, 0};
  made = ImportTaskTemplate(game.Self(), 6, task, "Template");
  EXPECT_STREQ(made.Name, "Kept");
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 6)->Duration, 9);
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 6)->Cargo[1], TTaskTemplateCargo{});
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 6)->Cargo[4].Action, 10);

  // A long stem is cut to the 49 bytes a name holds.
  made = ImportTaskTemplate(game.Self(), 2, task, TString(std::string(60, 'n').c_str()));
  // The opening bracket takes one byte and 48 of the 60 letters fill the rest, so the slot number
  // and the closing bracket are lost.
  EXPECT_EQ(std::string(made.Name), "<" + std::string(48, 'n'));
}

// Whether the amount shows depends on the action and on the amount: action 8 with 20 shows it,
// action 7 with 20 doesn't, and action 3 with 0 doesn't either. The unit is set even when the
// amount is hidden.
TEST(TaskTemplates, SummaryShowsAmountsOnlyWhereTheyMeanSomething) {
  TTaskTemplate t;
  struct Row {
    int kind;
    TTaskTemplateCargo cargo;
    bool shows;
    const char* unit;
  } rows[] = {
      {0, {8, 20}, true, "kT"}, {0, {7, 20}, false, "kT"}, {1, {3, 0}, false, "kT"},
      {2, {5, 50}, true, "%"},  {4, {4, 30}, true, "mg"},  {4, {6, 10}, true, "%"},
  };
  for (const Row& r : rows) {
    t.Cargo[r.kind] = r.cargo;
    const TTemplateSummaryLine line = TemplateSummaryLine(t, r.kind);
    EXPECT_EQ(line.ShowsAmount, r.shows) << r.kind << "/" << int(r.cargo.Action);
    EXPECT_EQ(line.Amount, r.cargo.Amount);
    EXPECT_STREQ(line.Unit, r.unit) << r.kind << "/" << int(r.cargo.Action);
  }
}
