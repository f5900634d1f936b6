/*
 * Checks a battle plan's three byte forms: the saved file, the body without Design, and the
 * commands built by Send. One edited plan, with values that differ from the defaults, feeds every
 * test, so a moved or dropped field shows up in the expected bytes. The tests also pin down what
 * equality ignores, how priorities are looked up, and how short input fails.
 */
#include "client/model/players/designs/battleplan.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/commandcapture.h"

using namespace Game;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes FileBytes(const TBattlePlan& plan) {
  TByteWriter out;
  plan.Save(out);
  return out.Take();
}

TBattlePlan Edited() {
  TBattlePlan plan;
  plan.Design = 7;
  plan.Flags = bpRam;
  plan.SplitAt = 4;
  plan.Strategy[0] = 4;
  plan.Strategy[1] = 2;
  plan.Strategy[2] = 1;
  // Both lookups finish before the swap, so 12 lands in slot 0 and 0 in slot 12.
  std::swap(*plan.FindPriority(0), *plan.FindPriority(12));
  *plan.FindPriority(5) ^= 0x80;
  return plan;
}

}  // namespace

TEST(BattlePlan, DefaultFileBytesAndRoundTrip) {
  const Bytes defaults = {2, 0, 255, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(FileBytes(TBattlePlan()), defaults);

  // The order is Flags, SplitAt, Design, three Strategy bytes, then 13 priorities: 6 + 13 = 19
  // bytes. Class 5 carries its 0x80 mark into the file as 0x85.
  const Bytes edited = {1, 4, 7, 4, 2, 1, 12, 1, 2, 3, 4, 0x85, 6, 7, 8, 9, 10, 11, 0};
  EXPECT_EQ(FileBytes(Edited()), edited);
  TBattlePlan loaded;
  TByteReader in(edited);
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(FileBytes(loaded), edited);

  // One byte short of the full 19, so Load must fail.
  TByteReader shortFile(edited.data(), 18);
  EXPECT_FALSE(TBattlePlan().Load(shortFile));
}

TEST(BattlePlan, BodyEqualsAndPriorities) {
  const TBattlePlan plan = Edited();
  TByteWriter body;
  plan.Pack(body);
  ASSERT_EQ(body.Size(), BattlePlanBodySize);
  TBattlePlan unpacked;
  TByteReader in(body.Span());
  ASSERT_TRUE(unpacked.Unpack(in));
  EXPECT_EQ(unpacked.Design, 255);  // the caller reads Design itself
  EXPECT_TRUE(unpacked.Equals(plan));
  EXPECT_FALSE(unpacked.Equals(TBattlePlan()));
  TBattlePlan other = plan;
  other.Design = 9;
  // Design takes no part in equality: 9 against 7 still matches.
  EXPECT_TRUE(other.Equals(plan));

  TBattlePlan changed = plan;
  // Slot 12 holds 0 after the swap, so this makes it 0x80; a mark alone makes plans differ.
  changed.Priority[12] ^= 0x80;
  EXPECT_FALSE(changed.Equals(plan));

  TByteReader shortBody(body.Data(), 17);
  TBattlePlan untouched = plan;
  EXPECT_FALSE(untouched.Unpack(shortBody));
  // A failed Unpack must leave the earlier contents in place.
  EXPECT_TRUE(untouched.Equals(plan));

  TBattlePlan marked = plan;
  ASSERT_NE(marked.FindPriority(5), nullptr);
  EXPECT_EQ(*marked.FindPriority(5), 0x85);  // the mark does not hide the class
  EXPECT_EQ(marked.FindPriority(5) - marked.Priority, 5);
  EXPECT_EQ(marked.FindPriority(13), nullptr);
  // The mark is masked off the stored byte but not off the argument, so 0x85 finds nothing.
  EXPECT_EQ(marked.FindPriority(0x85), nullptr);
}

TEST(BattlePlan, CommandBytes) {
  TestSupport::CommandCapture capture;
  const TBattlePlan plan = Edited();
  TFleetKey fleet;
  for (int i = 0; i < 8; ++i) fleet.Bytes[i] = static_cast<uint8_t>(0xA0 + i);
  const Bytes key(fleet.Bytes, fleet.Bytes + 8);
  TByteWriter body;
  plan.Pack(body);

  ASSERT_TRUE(TBattlePlan::Send(plan, &fleet, true));
  ASSERT_TRUE(TBattlePlan::Send(plan, &fleet, false));
  ASSERT_TRUE(TBattlePlan::Send(plan, nullptr, true));
  ASSERT_TRUE(TBattlePlan::Send(plan, nullptr, false));
  ASSERT_EQ(capture.blocks.size(), 4u);

  Bytes revert = {4};
  revert.insert(revert.end(), key.begin(), key.end());
  // The byte after 19 follows the revert argument, and 7 is Design. A revert carries no body: 1 +
  // 8 + 3 = 12 bytes.
  revert.insert(revert.end(), {19, 1, 7});
  EXPECT_EQ(capture.blocks[0], revert);
  EXPECT_EQ(capture.blocks[0].size(), 12u);

  Bytes own = {4};
  own.insert(own.end(), key.begin(), key.end());
  own.insert(own.end(), {19, 0, 7});
  // The body leaves out Design, so the command sends it just ahead: 12 + 18 = 30 bytes.
  own.insert(own.end(), body.Vector().begin(), body.Vector().end());
  EXPECT_EQ(capture.blocks[1], own);
  EXPECT_EQ(capture.blocks[1].size(), 30u);

  Bytes design = {3, 6, 7};
  design.insert(design.end(), body.Vector().begin(), body.Vector().end());
  EXPECT_EQ(capture.blocks[2], design);
  EXPECT_EQ(capture.blocks[3], design);  // revert means nothing without a fleet
  EXPECT_EQ(capture.blocks[2].size(), 21u);

  capture.Allow(false);
  EXPECT_FALSE(TBattlePlan::Send(plan, &fleet, false));
  // The refused send returned false and added no block.
  EXPECT_EQ(capture.blocks.size(), 4u);
}
