/*
 * Checks the task template record: its byte layout, how its name is cut and padded, the built-in
 * templates and the player's template slots. One sample template is written to bytes and read
 * back, then stored in slots and carried through both the database and the repair file. Names are
 * handled as fixed fields of bytes, so several checks look at the bytes behind the text as well.
 */
#include "client/model/players/players/tasktemplate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/model/players/players/playerfixture.h"

using namespace Game;

namespace {

// The version given to the players model when it reads the saved database bytes.
constexpr uint16_t kTemplateVersion = PackVersion(1, 2, 0, 5);

// Cargo entries 1 and 3 stay at their defaults, so an entry written to the wrong place shows. The
// amount 0x1234 has two different bytes, which exposes a swapped byte order.
TTaskTemplate Sample() {
  TTaskTemplate t;
  t.Duration = 10;
  t.SetName("Fill up");
  t.Cargo[0] = {5, 33};
  t.Cargo[2] = {5, 0x1234};
  t.Cargo[4] = {9, 0};
  return t;
}

}  // namespace

TEST(TaskTemplateRecord, BytesAtTheirOffsets) {
  TByteWriter out;
  Sample().Write(out);
  const std::vector<uint8_t>& b = out.Vector();
  ASSERT_EQ(b.size(), TaskTemplateRecordSize);
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1])), "Fill up");
  // "Fill up" takes bytes 1 to 7, so the rest of the name field, bytes 8 to 50, must be zero.
  for (int i = 1 + 7; i < 51; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[51], 5);
  EXPECT_EQ(b[52], 33);
  EXPECT_EQ(b[53], 0);
  // Each cargo entry takes three bytes, an action and a low-byte-first amount, so entry k starts
  // at 51 + 3k: entry 2 at 57 and entry 4 at 63.
  EXPECT_EQ(b[57], 5);
  EXPECT_EQ(b[58], 0x34);
  EXPECT_EQ(b[59], 0x12);
  EXPECT_EQ(b[63], 9);

  TByteReader in(out.Span());
  TTaskTemplate back;
  ASSERT_TRUE(back.Read(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.Duration, 10);
  EXPECT_STREQ(back.Name, "Fill up");
  for (int k = 0; k < TaskTemplateCargoKinds; ++k) EXPECT_EQ(back.Cargo[k], Sample().Cargo[k]) << k;

  // A short record changes nothing.
  TByteReader shortIn(out.Data(), TaskTemplateRecordSize - 1);
  TTaskTemplate untouched;
  EXPECT_FALSE(untouched.Read(shortIn));
  // These are the values of a newly made template, here 8 and an empty name.
  EXPECT_EQ(untouched.Duration, 8);
  EXPECT_STREQ(untouched.Name, "");
}

TEST(TaskTemplateRecord, NamesKeepTheirTerminatorAndAreCutByBytes) {
  // A stored name that fills all 50 bytes reads as its first 49.
  std::array<uint8_t, TaskTemplateRecordSize> bytes{};
  std::memset(&bytes[1], 'A', TaskTemplateNameField);
  // The byte right behind the name field. Reading 3 here shows that the unterminated name did not
  // run into the cargo.
  bytes[51] = 3;
  const auto read = TTaskTemplate::FromSlot(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::strlen(read->Name), TaskTemplateNameMax);
  EXPECT_EQ(read->Cargo[0].Action, 3);
  // And it is written back with its terminator.
  EXPECT_EQ(read->ToSlot()[50], 0);

  // Renaming zero-fills the field and keeps at most 49 bytes; a multi-byte
  // code-page text is cut by bytes too.
  TTaskTemplate t;
  // Fills the field with junk first, so bytes that SetName fails to clear would be seen.
  std::memset(t.Name, 'x', sizeof t.Name);
  t.SetName(std::string(80, 'b').c_str());
  EXPECT_EQ(std::string(t.Name), std::string(49, 'b'));
  // The shorter name must also wipe what is left of the 49 letters before it.
  t.SetName("ab");
  EXPECT_STREQ(t.Name, "ab");
  for (uint32_t i = 2; i < TaskTemplateNameField; ++i) EXPECT_EQ(t.Name[i], 0) << i;
}

TEST(TaskTemplateRecord, FixedTemplates) {
  struct Row {
    uint8_t duration, action;
    // The amounts of the first three cargo kinds. The third template splits a full hundred as 33 +
    // 33 + 34.
    uint16_t amounts[3];
  } rows[BuiltInTaskTemplateCount] = {{8, 1, {0, 0, 0}}, {8, 2, {0, 0, 0}}, {10, 5, {33, 33, 34}}, {8, 0, {0, 0, 0}}};
  for (int n = 0; n < BuiltInTaskTemplateCount; ++n) {
    const TTaskTemplate& t = BuiltInTaskTemplates[n];
    EXPECT_EQ(t.Duration, rows[n].duration) << n;
    EXPECT_STREQ(t.Name, "") << n;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t.Cargo[k], (TTaskTemplateCargo{rows[n].action, rows[n].amounts[k]})) << n;
    for (int k = 3; k < 5; ++k) EXPECT_EQ(t.Cargo[k], TTaskTemplateCargo{}) << n;
  }
}

TEST(TaskTemplateRecord, SlotsSurviveTheDatabaseAndTheRepairFile) {
  ModelTest::SmallGame game({});
  TTaskTemplate t = Sample();
  SetTaskTemplateSlot(game.Self(), 3, t);
  // The second slot differs from the first in its name alone, so the names tell the slots apart
  // after loading.
  t.SetName("Second");
  SetTaskTemplateSlot(game.Self(), 7, t);
  EXPECT_FALSE(TaskTemplateSlot(game.Self(), 8).has_value());
  SetTaskTemplateSlot(game.Self(), -1, t);  // out of range: ignored

  TByteWriter database, repair;
  // Both files are written while the slots are filled; the slots are freed further down.
  game.players->Save(database);
  game.players->SaveRepair(repair);

  // The database: a fresh players model reads the slots back.
  TPlayers loaded(nullptr);
  TByteReader in(database.Span());
  ASSERT_TRUE(loaded.Load(in, kTemplateVersion));
  const auto* self = dynamic_cast<const TSelfPlayer*>(loaded.Player(1));
  ASSERT_NE(self, nullptr);
  // The empty slots must come back empty too, not just the two filled ones.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(TaskTemplateSlot(*self, s).has_value(), s == 3 || s == 7) << s;
  EXPECT_STREQ(TaskTemplateSlot(*self, 3)->Name, "Fill up");
  EXPECT_STREQ(TaskTemplateSlot(*self, 7)->Name, "Second");
  EXPECT_EQ(TaskTemplateSlot(*self, 3)->Cargo[2].Amount, 0x1234);

  // The repair file: the rebuilt model gets the slots back.
  FreeTaskTemplateSlot(game.Self(), 3);
  FreeTaskTemplateSlot(game.Self(), 7);
  ASSERT_FALSE(TaskTemplateSlot(game.Self(), 3).has_value());
  TByteReader rin(repair.Span());
  ASSERT_TRUE(game.players->LoadRepair(rin));
  ASSERT_TRUE(TaskTemplateSlot(game.Self(), 3).has_value());
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 3)->Duration, 10);
  EXPECT_STREQ(TaskTemplateSlot(game.Self(), 7)->Name, "Second");
}
