// The production queue editor's logic on a planet of the production tests:
// edits of the working copy, the change bits behind Send, what Send queues,
// refreshes while edits are pending, and what a queue line and the panels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionfixture.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/planets/planetreadout.h"
#include "client/ui/dialogs/production/pqueuedata.h"

namespace {

using namespace Game;
using ModelTest::qAlias;
using ModelTest::qFactories;
using ModelTest::qMines;
using ModelTest::qPercent;
using ModelTest::qRoute;
using ModelTest::qUnits;

// Makes the data of a tree node, the form in which Add and TreeCost receive what is selected. A
// node with 255 for both category and index is a heading and stands for no item.
constexpr uint32_t Node(uint8_t category, uint8_t index, bool autoBuild = false) {
  return NodeData(autoBuild ? 1 : 0, 14, category, index);
}

// The planet's building starts with 5 mines (id 1) and 8 factories (id 2). Load runs last because
// it copies that queue twice: one copy to edit and one that stands for the server's state. Most
// cases compare the two.
class QueueEditor : public ModelTest::Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    planet.Population = 250000;
    planet.Habitability = 10;
    Queued(building(), 1, TechCode(18, qMines), 5);
    Queued(building(), 2, TechCode(18, qFactories), 8);
    ASSERT_TRUE(editor.Load(&planet));
  }
  // The items' codes and counts in queue order.
  std::vector<std::pair<uint16_t, int16_t>> Items() const {
    std::vector<std::pair<uint16_t, int16_t>> out;
    for (const TProductionQueueItem* p = editor.Edited()->Head(); p != nullptr; p = p->Next)
      out.emplace_back(p->Code, p->Remaining);
    return out;
  }
  TQueueEditor editor;
};

TEST_F(QueueEditor, LoadTakesBothCopiesAndNeedsABuilding) {
  EXPECT_EQ(editor.Lines().size(), 3u);
  EXPECT_EQ(editor.LineItem(0), nullptr);
  EXPECT_EQ(editor.LineItem(1)->Id, 1);
  EXPECT_FALSE(editor.SendEnabled());
  ModelTest::FakePlanet bare(5);
  // Without a building there is no queue to copy. Load must refuse before it touches the copies it
  // already holds.
  bare.Build.reset();
  EXPECT_FALSE(editor.Load(&bare));
  EXPECT_FALSE(editor.Load(nullptr));
  // The copies stay those of the planet that had a building.
  EXPECT_EQ(editor.Edited()->Count(), 2);
}

TEST_F(QueueEditor, AddMergesWithTheSelectedOrNextItemUnlessCtrlShift) {
  // Mines after line 0 meet the mines at the head: one more there.
  TQueueAdd r = editor.Add(Node(18, qMines), 0, 0);
  EXPECT_TRUE(r.Done);
  EXPECT_EQ(r.SelectLine, 1);
  EXPECT_EQ(Items(),
            (std::vector<std::pair<uint16_t, int16_t>>{{TechCode(18, qMines), 6}, {TechCode(18, qFactories), 8}}));
  // On the selected line with Shift: ten more.
  editor.Add(Node(18, qMines), 1, qkShift);
  EXPECT_EQ(Items()[0].second, 16);
  // Factories after the mines meet the factories on the next line: Ctrl adds 100.
  r = editor.Add(Node(18, qFactories), 1, qkCtrl);
  EXPECT_EQ(r.SelectLine, 2);
  EXPECT_EQ(Items()[1].second, 108);
  EXPECT_EQ(Items().size(), 2u);
  // Ctrl and Shift together: a line of its own with count 1.
  r = editor.Add(Node(18, qMines), 1, qkCtrl | qkShift);
  ASSERT_EQ(Items().size(), 3u);
  EXPECT_EQ(Items()[1], std::make_pair(TechCode(18, qMines), int16_t{1}));
  EXPECT_EQ(r.SelectLine, 2);
  // A heading node adds nothing.
  EXPECT_FALSE(editor.Add(NodeData(0, 14, 255, 255), 0, 0).Done);
  EXPECT_EQ(Items().size(), 3u);
}

TEST_F(QueueEditor, AddStopsAtTwoHundredAndFiftyItems) {
  // Ctrl and Shift keep neighbouring items from merging, so each pass adds one. The bound of 300
  // ends the loop even if the count stopped growing.
  for (int i = 0; i < 300 && editor.Edited()->Count() < MaxEditedItems; ++i)
    editor.Add(i % 2 ? Node(18, qPercent) : Node(18, qMines), editor.Edited()->Count(), qkCtrl | qkShift);
  ASSERT_EQ(editor.Edited()->Count(), MaxEditedItems);
  for (int keys : {0, int{qkShift}, int{qkCtrl}, qkCtrl | qkShift}) {
    EXPECT_FALSE(editor.Add(Node(18, qPercent), 0, keys).Done);
    EXPECT_EQ(editor.Edited()->Count(), MaxEditedItems);
  }
}

TEST_F(QueueEditor, RemoveStepsByKeysAndDropsAnItemAtZero) {
  // Remove asks this callback whether the tree still has a node for the item, and reports through
  // refill whether the tree must be rebuilt.
  bool refill = true;
  // Factories keep their node in the tree here: no refill.
  auto everything = [](uint32_t, void*) { return true; };
  // The step follows the keys as in Add: 1 alone, 10 with Shift, 100 with Ctrl. Here 8 becomes 7,
  // and refill starts as true so that its being cleared is visible.
  ASSERT_TRUE(editor.Remove(2, 0, refill, everything));
  EXPECT_EQ(Items()[1].second, 7);
  EXPECT_FALSE(refill);
  editor.Remove(2, qkShift, refill);
  ASSERT_EQ(Items().size(), 1u);  // 7 - 10 removes it
  editor.Remove(1, qkCtrl, refill);
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(editor.Remove(0, 0, refill));
  EXPECT_FALSE(editor.Remove(5, 0, refill));
}

TEST_F(QueueEditor, RemoveRefillsTheTreeForItemsItMayLack) {
  Queued(*editor.Edited(), 3, TechCode(15, 0), 1);
  Queued(*editor.Edited(), 4, TechCode(16, 0), 5);
  // The items were appended behind the editor's back, so the lines have to be rebuilt before line
  // numbers can reach them.
  editor.RefreshLines();
  bool refill = false;
  ASSERT_TRUE(editor.Remove(3, 0, refill));
  EXPECT_TRUE(refill) << "a scanner";
  // A defence only when the tree has no node of it.
  auto has = [](uint32_t data, void* answer) { return *static_cast<bool*>(answer) && data == Node(16, 0); };
  bool present = true;
  editor.Remove(3, 0, refill, has, &present);
  EXPECT_FALSE(refill);
  present = false;
  editor.Remove(3, 0, refill, has, &present);
  EXPECT_TRUE(refill);
}

TEST_F(QueueEditor, MovesKeepTheirBoundsAndFollowTheItem) {
  Queued(*editor.Edited(), 3, TechCode(18, qPercent), 2);
  editor.RefreshLines();
  EXPECT_EQ(editor.Move(1, TQueueEditor::mvUp), -1);
  EXPECT_EQ(editor.Move(1, TQueueEditor::mvTop), -1);
  EXPECT_EQ(editor.Move(3, TQueueEditor::mvDown), -1);
  EXPECT_EQ(editor.Move(3, TQueueEditor::mvBottom), -1);
  EXPECT_EQ(editor.Move(0, TQueueEditor::mvDown), -1);
  // By ids the order goes from 1 2 3 to 3 1 2 with the move to the top, back to 1 2 3 with the
  // move to the bottom, then 2 1 3, and finally 1 2 3 again.
  EXPECT_EQ(editor.Move(3, TQueueEditor::mvTop), 1);
  EXPECT_EQ(editor.LineItem(1)->Id, 3);
  EXPECT_EQ(editor.Move(1, TQueueEditor::mvBottom), 3);
  EXPECT_EQ(editor.Move(1, TQueueEditor::mvDown), 2);
  EXPECT_EQ(editor.LineItem(1)->Id, 2);
  EXPECT_EQ(editor.Move(2, TQueueEditor::mvUp), 1);
  EXPECT_EQ(editor.LineItem(1)->Id, 1);
  EXPECT_EQ(editor.LineItem(3)->Id, 3);
}

TEST_F(QueueEditor, SendIsEnabledExactlyWhileTheCopiesDiffer) {
  editor.Add(Node(18, qPercent), 2, 0);
  EXPECT_EQ(editor.Changes(), chQueue);
  bool refill = false;
  // The percent item had a count of 1, so this drops it and the copies match again. The change
  // bits come from comparing the copies, not from counting edits.
  editor.Remove(3, 0, refill);  // the item just added
  EXPECT_EQ(editor.Changes(), 0u);
  editor.SetOnlyRmd(true);
  EXPECT_EQ(editor.Changes(), chOnlyRmd);
  editor.SetOnlyRmd(false);
  EXPECT_FALSE(editor.SendEnabled());
  // An empty working copy against two items on the server's side is a difference, so clearing must
  // be sendable.
  editor.ClearAll();
  EXPECT_TRUE(editor.SendEnabled());
}

TEST_F(QueueEditor, SendQueuesTheSwitchAndOnePlanetCommandAndKeepsFailedParts) {
  editor.Add(Node(18, qPercent), 2, qkShift);  // 10 % after the factories
  editor.Move(2, TQueueEditor::mvTop);         // the factories first
  bool refill = false;
  editor.Remove(2, 0, refill);  // one mine less
  editor.SetOnlyRmd(true);
  commands.Allow(false);
  TQueueEditor::TSendResult r = editor.Send();
  EXPECT_TRUE(r.Blocked);
  EXPECT_TRUE(commands.blocks.empty());
  // A blocked Send leaves both bits set, so the same edits are still there for the next attempt.
  EXPECT_EQ(editor.Changes(), chQueue | chOnlyRmd);

  commands.Allow(true);
  r = editor.Send();
  EXPECT_TRUE(r.QueueSent);
  EXPECT_EQ(editor.Changes(), 0u);
  // Send marks the planet itself: the new state of the switch, and the fact that changes have gone
  // out.
  EXPECT_EQ(planet.Flags & (pfOnlyRemainder | pfChangesSent), pfOnlyRemainder | pfChangesSent);
  ASSERT_EQ(commands.blocks.size(), 2u);
  TByteWriter key;
  // Both blocks start with this same key, which names the planet. The switch travels in a block of
  // its own ahead of the queue.
  key.U8(4).U32(planet.PlanetKey().Word).U32(planet.Id);
  std::vector<uint8_t> onlyRmd = key.Vector();
  for (uint8_t b : {1, 0, 1, 1}) onlyRmd.push_back(b);
  EXPECT_EQ(commands.blocks[0], onlyRmd);
  TByteWriter queue;
  // The queue block goes on with the number of operations, 3. They are worked out from the two
  // copies rather than replayed: the percent item was added first but comes last, and existing
  // items are named by their id.
  queue.Bytes(key.Vector().data(), key.Size()).U16(3);
  queue.U8(poChangeCount).U8(1).I16(-1);  // mines 5 -> 4
  queue.U8(poToTop).U8(2);                // factories to the head
  queue.U8(poAdd).U16(TechCode(18, qPercent)).I16(10).U8(1);
  EXPECT_EQ(commands.blocks[1], queue.Vector());
}

TEST_F(QueueEditor, SendWithoutABuildingClosesTheWindow) {
  // The building disappears after Load, so there is nothing left to send to. The caller is told to
  // close and no command is queued.
  planet.Build.reset();
  EXPECT_TRUE(editor.Send().Close);
  EXPECT_TRUE(commands.blocks.empty());
}

TEST_F(QueueEditor, AServerRefreshIsIgnoredWhileEditsArePending) {
  editor.Add(Node(18, qPercent), 0, 0);
  // The server's side now has a third item, which the editor may not take over while its own edit
  // is pending. The edited copy has 3 items with the added percent, and the server copy still has
  // 2.
  Queued(building(), 9, TechCode(18, qUnits), 1);
  EXPECT_FALSE(editor.AcceptRefresh(planet.Id));
  EXPECT_EQ(editor.Edited()->Count(), 3);
  EXPECT_EQ(editor.ServerCopy()->Count(), 2);
  editor.ClearAll();
  // Copies of the building's first two items bring the working copy back in line with the server
  // copy, which does not know the third yet. Appending bypasses the editor, so UpdateChanges has
  // to compare again.
  editor.Edited()->Append(new TProductionQueueItem(*building().Head()));
  editor.Edited()->Append(new TProductionQueueItem(*building().Head()->Next));
  editor.UpdateChanges();
  ASSERT_EQ(editor.Changes(), 0u);
  // A refresh for another planet is turned down even with nothing pending. The right one reloads
  // both copies, and the third item arrives.
  EXPECT_FALSE(editor.AcceptRefresh(planet.Id + 1));
  EXPECT_TRUE(editor.AcceptRefresh(planet.Id));
  EXPECT_EQ(editor.Edited()->Count(), 3);
  EXPECT_EQ(editor.ServerCopy()->Count(), 3);
}

TEST_F(QueueEditor, LineColoursFollowTheEstimate) {
  constexpr uint32_t Y = 100;
  // Green needs Time2 within the year of 100, navy only Time1. Later items are black until Time1
  // reaches 10000, a hundred such years, and then maroon. Auto-build is decided before the times,
  // or 1 and 1 would be green.
  struct Case {
    uint32_t time1, time2;
    bool autoBuild;
    TLineStatus status;
  } cases[] = {
      {10, 100, false, TLineStatus::Green},       {100, 101, false, TLineStatus::Navy},
      {101, 200, false, TLineStatus::Black},      {9999, 20000, false, TLineStatus::Black},
      {10000, 20000, false, TLineStatus::Maroon}, {1, 1, true, TLineStatus::AutoBuild},
  };
  for (const Case& c : cases) {
    TProductionQueueItem item;
    item.Code = TechCode(18, qMines, c.autoBuild);
    item.Time1 = c.time1;
    item.Time2 = c.time2;
    EXPECT_EQ(TQueueEditor::LineStatus(item, Y), c.status) << c.time1 << " " << c.time2;
  }
}

TEST_F(QueueEditor, LineTextsByKind) {
  game.Server.ServerParams.PlanetCount = 3;
  game.World.PlanetNames = {"Alpha", "Beta", "Gamma"};
  // Folds a line's texts into one string. An equals sign stands for the technology's plain name,
  // so the expected values show only what the editor adds to it.
  auto texts = [&](uint16_t code, int16_t count, int16_t total, uint32_t param = 0) {
    TProductionQueueItem item;
    item.Code = code;
    item.Remaining = count;
    item.Total = total;
    item.SetParam32(param);
    const TLineTexts t = editor.LineTexts(item, "(here)");
    return std::string(Own(item.IsDesign() ? 0 : item.Category(), item.Index()).GetName() == t.Name ? "=" : t.Name) +
           "|" + t.Count + (t.BoldItalic ? "|bi" : "");
  };
  EXPECT_EQ(texts(TechCode(18, qPercent), 7, 7), "=| 7%");
  // The total appears only when it differs from what remains, and never for an auto-build item.
  EXPECT_EQ(texts(TechCode(18, qMines), 3, 9), "=| 3/9");
  EXPECT_EQ(texts(TechCode(18, qMines, true), 3, 9), "=| 3|bi");
  EXPECT_EQ(texts(TechCode(17, 0), 4, 4), "=| 4%");
  EXPECT_EQ(texts(TechCode(16, 0), 2, 2), "=| 2");
  const std::string route = Own(18, qRoute).GetName();
  // The item's parameter is the target planet's number. The planet's own id gives the (here) text
  // instead of a name, and a route line shows no count.
  EXPECT_EQ(texts(TechCode(18, qRoute), 1, 1, 2), route + " -> \"Gamma #2\"|");
  EXPECT_EQ(texts(TechCode(18, qRoute), 1, 1, planet.Id), route + " (here)|");
  // A number from outside the galaxy names no planet.
  EXPECT_EQ(texts(TechCode(18, qRoute), 1, 1, 70000), route + " -> \"??? #70000\"|");
  const std::string alias = Own(18, qAlias).GetName();
  // Here the same parameter holds the alias letter, which follows the name in braces.
  EXPECT_EQ(texts(TechCode(18, qAlias), 2, 2, 'Z'), alias + "{Z}| 2");
  // A design the player does not have.
  TProductionQueueItem design;
  design.Code = MakeItemCode(true, 0, 42);
  design.Remaining = 6;
  const TLineTexts d = editor.LineTexts(design, "");
  EXPECT_EQ(d.Name, "???");
  EXPECT_EQ(d.Count, " 6");
  // A technology the player does not have draws nothing.
  TProductionQueueItem missing;
  missing.Code = TechCode(15, 40);
  EXPECT_FALSE(editor.LineTexts(missing, "").Drawn);
}

TEST_F(QueueEditor, ItemInfoAndTheCompletionText) {
  const uint32_t units[6] = {1, 1, 1, 4, 20, 100};
  std::copy(units, units + 6, game.Server.ServerParams.TimeUnits);
  TProductionQueueItem item;
  item.Code = TechCode(16, 0);  // cost 10, 20, 0, 30
  item.Remaining = 3;
  // The panel shows what is still to be paid: 3 x 10 - 5.5 = 24.5 and 3 x 20 = 60. In the last
  // column 3 x 30 - 100 is negative and is shown as 0.
  item.SetInvested(0, 5.5f);
  item.SetInvested(3, 100.0f);
  // With equal times the caption and the hint give a single time. Once Time2 differs they show a
  // range, which the dash between blanks reveals.
  item.Time1 = item.Time2 = 200;
  TItemInfo info = TQueueEditor::ItemInfo(&item, "Done", "Real");
  ASSERT_TRUE(info.Visible);
  // Whole amounts as the tree writes a cost; a part of a unit with its tenth.
  EXPECT_EQ(info.Values[0], "24.5");
  EXPECT_EQ(info.Values[1], "60");
  EXPECT_EQ(info.Values[2], "0");
  EXPECT_EQ(info.Values[3], "0");  // more invested than needed shows 0
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(info.Caption.rfind("Done: (", 0), 0u) << info.Caption;
  EXPECT_EQ(info.Caption.find(" - "), std::string::npos);
  EXPECT_EQ(info.Hint.rfind("Real: ", 0), 0u);
  item.Time2 = 300;
  info = TQueueEditor::ItemInfo(&item, "Done", "Real");
  EXPECT_NE(info.Caption.find(" - "), std::string::npos) << info.Caption;
  EXPECT_NE(info.Hint.find(" - "), std::string::npos);
  // No panel for an auto-build item, an item without a resources cost, none.
  item.Code = TechCode(16, 0, true);
  EXPECT_FALSE(TQueueEditor::ItemInfo(&item, "", "").Visible);
  item.Code = TechCode(18, qRoute + 1);  // the mass driver entry costs nothing
  EXPECT_FALSE(TQueueEditor::ItemInfo(&item, "", "").Visible);
  EXPECT_FALSE(TQueueEditor::ItemInfo(nullptr, "", "").Visible);
}

TEST_F(QueueEditor, TreeCostPanel) {
  // The panel takes its cost from the node's technology. It stays hidden for an auto-build node, a
  // heading, an entry without a cost and a technology the player does not have, so Cost has
  // meaning only while Visible is true.
  const TTreeCost cost = TQueueEditor::TreeCost(Node(15, 0));
  ASSERT_TRUE(cost.Visible);
  EXPECT_EQ(cost.Cost[0], 100);
  EXPECT_EQ(cost.Cost[3], 400);
  EXPECT_FALSE(TQueueEditor::TreeCost(Node(15, 0, true)).Visible);
  EXPECT_FALSE(TQueueEditor::TreeCost(NodeData(0, 0, 255, 255)).Visible);
  EXPECT_FALSE(TQueueEditor::TreeCost(Node(18, qRoute + 1)).Visible);
  EXPECT_FALSE(TQueueEditor::TreeCost(Node(15, 40)).Visible);
}

TEST(QueueEditorDefence, TheMaximumIsTheIntegerForm) {
  // The pairs sit on both sides of a step: 27 gives 9 and 28 gives 10, 270 gives 99 and 271 gives
  // 100. A form that rounded differently would miss one of them. 300 still gives 100.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {27, 9}, {28, 10}, {54, 19}, {300, 100}, {270, 99}, {271, 100}};
  for (const auto& [total, max] : cases) EXPECT_EQ(PlanetDefenceMaximum(total), max) << total;
}

}  // namespace
