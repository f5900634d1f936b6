// The queue templates' logic: which slot opens, Import and its names, Export
// into the editor, Delete, and the commands Send queues.
#include <gtest/gtest.h>

#include <memory>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/production/productionfixture.h"
#include "client/ui/dialogs/production/pqtempldata.h"
#include "client/ui/dialogs/production/pqueuedata.h"

namespace {

using namespace Game;
using ModelTest::qMines;
using ModelTest::qPercent;

// The queue holds one auto-build item, 40 mines, and one ordinary item, 10 percent. Import is
// meant to pick only the first, and Export to replace only the first.
class Templates : public ModelTest::Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    planet.Population = 250000;
    Queued(building(), 1, TechCode(18, qMines, true), 40);
    Queued(building(), 2, TechCode(18, qPercent), 10);
    // Load copies the building's queue, so both items must be in it beforehand.
    ASSERT_TRUE(queue.Load(&planet));
  }
  void TearDown() override {
    // The templates live in the game's player record, not in the fixture, so they are released
    // before the base class tears down.
    for (auto& slot : game.Self().Templates) slot.reset();
    Production::TearDown();
  }
  // Builds a template with a single auto-build item, whose count tells one template from another
  // in the checks.
  static TPQTemplatePtr Filled(uint8_t count) {
    auto* t = new TPQTemplate();
    auto* item = new TProductionQueueItem();
    item->Code = MakeItemCode(false, 18, qMines, true);
    item->Remaining = count;
    t->Append(item);
    return TPQTemplatePtr(t);
  }
  TQueueEditor queue;
  TTemplateEditor editor;
};

// Slots 0 and 1 filled make 2 the first empty one. When none is empty the answer falls back to 0.
TEST_F(Templates, OpeningSelectsTheFirstEmptySlotOrSlotZero) {
  EXPECT_EQ(editor.Open(), 0);
  game.Self().Templates[0] = Filled(5);
  game.Self().Templates[1] = Filled(6);
  EXPECT_EQ(editor.Open(), 2);
  for (int i = 0; i < TemplateSlots; ++i) game.Self().Templates[i] = Filled(1);
  EXPECT_EQ(editor.Open(), 0);
}

TEST_F(Templates, ImportTakesTheAutoBuildItemsAndNamesLocalSlots) {
  editor.Open();
  // The flag is set first so that the check below can see Import into a local slot clear it.
  game.Server.UniverseState = usDatabaseClean;
  ASSERT_TRUE(editor.Import(6, *queue.Edited(), true, "Template"));
  const TPQTemplate* t = editor.Template(6);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), "<Template #1>");
  // Only the auto-build mines came across; the ordinary percent item stayed behind.
  EXPECT_EQ(t->Count(), 1);
  EXPECT_EQ(t->OnlyRmd, 1);
  EXPECT_EQ(Server().UniverseState & usDatabaseClean, 0u);
  ASSERT_TRUE(editor.Import(7, *queue.Edited(), false, "Template"));
  EXPECT_STREQ(editor.Template(7)->GetName(), "<Template #2>");
  ASSERT_TRUE(editor.Rename(7, "Mining worlds"));
  // A local slot's new name reaches the player record at once, without a Send. Slot 0 refuses a
  // name.
  EXPECT_STREQ(game.Self().Templates[7]->GetName(), "Mining worlds");
  EXPECT_FALSE(editor.Rename(0, "server slot"));
  // A queue without auto-build items changes nothing.
  TProductionQueue plain;
  EXPECT_FALSE(editor.Import(1, plain, false, "Template"));
  EXPECT_EQ(editor.Template(1), nullptr);
  // Slots 6 and 7 have changed by now and the answer is still true: local slots take no part in
  // the comparison with the server.
  EXPECT_TRUE(editor.SameAsServer());
}

TEST_F(Templates, SendQueuesTheSetAndClearCommands) {
  game.Self().Templates[2] = Filled(5);
  editor.Open();
  ASSERT_TRUE(editor.Import(0, *queue.Edited(), true, "Template"));
  ASSERT_TRUE(editor.Delete(2));
  EXPECT_FALSE(editor.SameAsServer());
  // Send returns true when commands may not go. Nothing is queued and the edits stay pending, so
  // the next call sends them both.
  commands.Allow(false);
  EXPECT_TRUE(editor.Send());
  EXPECT_TRUE(commands.blocks.empty());
  commands.Allow(true);
  EXPECT_FALSE(editor.Send());
  ASSERT_EQ(commands.blocks.size(), 2u);
  // The set command names slot 0 and carries the switch, one item and its count of 40 as two
  // bytes, low byte first. The clear command for slot 2 needs nothing but the slot.
  EXPECT_EQ(commands.blocks[0], (std::vector<uint8_t>{1, 9, 0, 1, 1, 18, qMines, 40, 0}));
  EXPECT_EQ(commands.blocks[1], (std::vector<uint8_t>{1, 10, 2}));
  // Once sent, the edits are in the player record too: slot 2 is empty and slot 0 holds the
  // imported item.
  EXPECT_EQ(game.Self().Templates[2], nullptr);
  ASSERT_NE(game.Self().Templates[0], nullptr);
  EXPECT_EQ(game.Self().Templates[0]->Count(), 1);
}

// The comparison looks at the contents, so a slot that was filled and emptied again counts as
// unchanged.
TEST_F(Templates, ImportThenDeleteRestoresTheUnchangedState) {
  editor.Open();
  ASSERT_TRUE(editor.Import(3, *queue.Edited(), false, "Template"));
  EXPECT_FALSE(editor.SameAsServer());
  ASSERT_TRUE(editor.Delete(3));
  EXPECT_TRUE(editor.SameAsServer());
}

TEST_F(Templates, ExportReplacesTheAutoBuildItemsAndSetsTheSwitch) {
  auto t = Filled(7);
  t->OnlyRmd = 1;
  // The slot is filled before Open, because Open takes the editor's copies from the player record.
  game.Self().Templates[4] = std::move(t);
  editor.Open();
  ASSERT_TRUE(editor.Export(4, queue));
  ASSERT_EQ(queue.Edited()->Count(), 2);
  // The 40 auto-build mines are gone, the percent item has moved up to the head, and the
  // template's 7 mines follow it.
  EXPECT_EQ(queue.Edited()->Head()->Code, TechCode(18, qPercent));
  EXPECT_EQ(queue.Edited()->Head()->Next->Remaining, 7);
  EXPECT_TRUE(queue.OnlyRmd());
  EXPECT_EQ(queue.Changes(), chQueue | chOnlyRmd);
  // Slot 5 is empty, so there is nothing to export and the call reports false.
  EXPECT_FALSE(editor.Export(5, queue));
}

}  // namespace
