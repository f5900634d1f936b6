/*
 * Checks the production queue as a list, as stored bytes and as the source of a template. Bytes
 * are loaded or unpacked into linked items, which are then compared, listed as text, saved again
 * or sent as a command that the fixture captures. The plain tests of stored records need no game;
 * those built on the fixture do, because names, costs and valid indexes come from its catalogue.
 * Input that is cut short is treated in two ways: a queue keeps the items read before the cut,
 * while a template keeps its earlier contents untouched.
 */
#include <cstring>
#include <limits>

#include "client/model/players/production/pqtemplate.h"
#include "client/model/players/tech/technology.h"
#include "productionfixture.h"

namespace ModelTest {
namespace {

using namespace Game;

// Follows the links from the head, so a comparison shows the real order and would expose an item
// lost from the chain.
std::vector<uint8_t> Ids(const TProductionQueue& queue) {
  std::vector<uint8_t> ids;
  for (const TProductionQueueItem* p = queue.Head(); p != nullptr; p = p->Next) ids.push_back(p->Id);
  return ids;
}

TEST(ProductionItem, StoredRecordHasTwoCopiesAndReadsTheSecond) {
  TProductionQueueItem item;
  item.Id = 9;
  item.Code = 0x1234;
  item.SetInvested(0, 1.5f);
  item.SetInvested(3, 7.0f);
  item.Remaining = 3;
  item.Total = 5;
  item.Time1 = 100;
  // Four different bytes, so that a wrong byte order or offset shows up in the saved record.
  item.Time2 = 0x01020304;
  TByteWriter out;
  item.Save(out);
  const std::vector<uint8_t> bytes = out.Take();
  // The record is the Id, two bytes of code, 28 bytes of values at 3 to 30, a filler at 31 and the
  // same 28 bytes again at 32 to 59. Time2 closes each copy, which puts its second appearance at
  // 56.
  ASSERT_EQ(bytes.size(), ProductionItemSize);
  EXPECT_EQ(bytes[0], 9);
  EXPECT_EQ(GetLE16(&bytes[1]), 0x1234);
  EXPECT_EQ(bytes[31], 0);
  EXPECT_EQ(0, std::memcmp(&bytes[3], &bytes[32], 28));
  EXPECT_EQ(GetLE32(&bytes[56]), 0x01020304u);

  // A stored item whose filler and first copy hold other values reads the same.
  std::vector<uint8_t> stored = bytes;
  stored[31] = 0xEE;
  // Spoils sixteen bytes of the first copy, and the next line one byte more. The values read back
  // below can then come only from the copy that starts at 32.
  std::memset(&stored[3], 0x55, 16);
  stored[19] = 0x7F;
  TByteReader in(stored);
  TProductionQueueItem back;
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.Id, 9);
  EXPECT_EQ(back.Code, 0x1234);
  EXPECT_EQ(back.Invested(0), 1.5f);
  EXPECT_EQ(back.Invested(3), 7.0f);
  EXPECT_EQ(back.Remaining, 3);
  EXPECT_EQ(back.Total, 5);
  EXPECT_EQ(back.Time1, 100u);

  // One byte less than a full record is enough for a refusal.
  TByteReader shortRecord(bytes.data(), 59);
  EXPECT_FALSE(TProductionQueueItem().Load(shortRecord));
}

TEST(ProductionItem, QueueRecordRoundTripsAndAnEmptyOneIsOneByte) {
  TProductionQueue empty;
  TByteWriter out;
  empty.Save(out);
  EXPECT_EQ(out.Vector(), std::vector<uint8_t>{0});

  TProductionQueue queue;
  for (uint8_t id = 1; id <= 3; ++id) {
    auto* item = new TProductionQueueItem();
    item->Id = id;
    item->Remaining = id;
    queue.Append(item);
  }
  TByteWriter full;
  queue.Save(full);
  // One count byte and three records; the count is written even for an empty queue, as the single
  // 0 above shows.
  ASSERT_EQ(full.Size(), 1 + 3 * ProductionItemSize);
  TProductionQueue back;
  TByteReader in(full.Span());
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(back.Equals(queue));

  // A short file keeps the items read so far, counted.
  TProductionQueue partial;
  // The cut takes one byte from the third record, so Load answers false with two complete items
  // linked. A caller that needs all or nothing must clear the queue itself.
  TByteReader cut(full.Data(), full.Size() - 1);
  EXPECT_FALSE(partial.Load(cut));
  EXPECT_EQ(partial.Count(), 2);
  EXPECT_EQ(Ids(partial), (std::vector<uint8_t>{1, 2}));
}

TEST_F(Production, ListOperationsLeaveEndsAlone) {
  TProductionQueue queue;
  TProductionQueueItem* a = Queued(queue, 1, TechCode(15, 0), 1);
  TProductionQueueItem* b = Queued(queue, 2, TechCode(15, 0), 1);
  TProductionQueueItem* c = Queued(queue, 3, TechCode(15, 0), 1);
  // Never linked, and on the stack: the queue has to notice that it is not a member and neither
  // move nor free it.
  TProductionQueueItem stranger;

  // The cases run in order on one queue, so each expected list starts from the one before it.
  // Moving or inserting a case changes what the later ones should give.
  struct Case {
    const char* what;
    std::function<void()> op;
    std::vector<uint8_t> after;
  } cases[] = {
      {"up of the head", [&] { queue.MoveUp(a); }, {1, 2, 3}},
      {"down of the last", [&] { queue.MoveDown(c); }, {1, 2, 3}},
      {"bottom of the last", [&] { queue.MoveToBottom(c); }, {1, 2, 3}},
      {"top of the head", [&] { queue.MoveToTop(a); }, {1, 2, 3}},
      {"up of one outside", [&] { queue.MoveUp(&stranger); }, {1, 2, 3}},
      {"up of the last", [&] { queue.MoveUp(c); }, {1, 3, 2}},
      {"down of the head", [&] { queue.MoveDown(a); }, {3, 1, 2}},
      {"top of the last", [&] { queue.MoveToTop(b); }, {2, 3, 1}},
      {"bottom of the head", [&] { queue.MoveToBottom(b); }, {3, 1, 2}},
  };
  // The loop variable hides the item pointer c, but the operations captured the pointer earlier
  // and still use it.
  for (const Case& c : cases) {
    c.op();
    EXPECT_EQ(Ids(queue), c.after) << c.what;
  }
  EXPECT_EQ(queue.IndexOf(2), 2);
  // An unknown Id answers the number of items, one past the last position, and not a negative
  // number.
  EXPECT_EQ(queue.IndexOf(99), 3);
  queue.DeleteItem(&stranger);
  EXPECT_EQ(queue.Count(), 3);
  queue.DeleteItem(a);
  EXPECT_EQ(Ids(queue), (std::vector<uint8_t>{3, 2}));
  EXPECT_EQ(queue.Count(), 2);
}

TEST_F(Production, CountSameKindSkipsTheItemAndTellsAutoBuildApart) {
  TProductionQueue queue;
  TProductionQueueItem* first = Queued(queue, 1, TechCode(18, qMines), 4);
  Queued(queue, 2, TechCode(18, qMines), 6);
  Queued(queue, 3, TechCode(18, qMines) & ~pcClient, 5);  // the server's copy of the same kind
  Queued(queue, 4, TechCode(18, qMines, true), 100);
  Queued(queue, 5, TechCode(18, qFactories), 7);
  // 6 + 5: the item passed in is left out, and the client bit does not separate kinds while the
  // auto-build bit does.
  EXPECT_EQ(queue.CountSameKind(first), 11);
}

TEST_F(Production, ApplyTemplateReplacesAutoBuildItemsUpToTheLimit) {
  TProductionQueue queue;
  Queued(queue, 1, TechCode(18, qMines, true), 9);
  // Ids 2 to 249 are 248 ordinary items, which with one auto-build item at each end fill the queue
  // to 250.
  for (uint8_t id = 2; id < 250; ++id) Queued(queue, id, TechCode(18, qUnits), 1);
  Queued(queue, 250, TechCode(18, qFactories, true), 9);
  ASSERT_EQ(queue.Count(), 250);
  TPQTemplate tmpl;
  for (int i = 0; i < 3; ++i) {
    auto* item = NewItem(TechCode(18, qMines + i, true), static_cast<int16_t>(10 + i), static_cast<uint8_t>(i));
    // A total of 0 makes it visible below that applying the template sets the total from the
    // remaining count.
    item->Total = 0;
    tmpl.Append(item);
  }
  // The two old auto-build items go first, leaving 248. Two of the three template items then fit
  // at positions 248 and 249, and the third is dropped.
  queue.ApplyTemplate(tmpl);
  ASSERT_EQ(queue.Count(), 250);
  const TProductionQueueItem* last = queue.Item(248);
  const TProductionQueueItem* tail = queue.Item(249);
  EXPECT_EQ(last->Code, TechCode(18, qMines, true));
  EXPECT_EQ(tail->Code, TechCode(18, qFactories, true));
  for (const TProductionQueueItem* p : {last, tail}) {
    EXPECT_EQ(p->Id, NewItemId);
    EXPECT_EQ(p->Total, p->Remaining);
  }
  EXPECT_EQ(queue.Head()->Id, 2);  // the old auto-build items are gone
}

TEST_F(Production, CompletionPercent) {
  // The percentage is the mean of the paid shares over the costs that are not 0, each held between
  // 0 and 100, with the fraction cut off: 37.5 gives 37. For several units the finished ones count
  // in full, so (1 + 0.5) / 4 is also 37.
  struct Case {
    uint16_t code;
    float paid[4];
    int16_t total, remaining;
    int percent;
  } cases[] = {
      // Costs 100, 0, 0, 400: (50 + 25) / 2.
      {TechCode(15, 0), {50, 0, 0, 100}, 1, 1, 37},
      // More than paid counts 100; nothing paid counts 0.
      {TechCode(15, 0), {500, 0, 0, -3}, 1, 1, 50},
      // A unit entry (cost 100) of 4 units, 1 done, the current one half paid.
      {TechCode(18, qUnits), {0, 0, 0, 50}, 4, 3, 37},
      // A total of 0 from the server gives 0 %, not a division by zero.
      {TechCode(18, qUnits), {0, 0, 0, 50}, 0, 0, 0},
      // No such design: nothing to pay.
      {MakeItemCode(true, 0, 42), {50, 0, 0, 100}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    TProductionQueueItem item;
    item.Code = c.code;
    for (int i = 0; i < 4; ++i) item.SetInvested(i, c.paid[i]);
    item.Total = c.total;
    item.Remaining = c.remaining;
    EXPECT_EQ(item.CompletionPercent(), c.percent) << c.code << " " << c.total;
  }
}

// The invested amounts come from the wire and the costs from the catalogue
// the server sends: a cost below zero with the largest amount paid gives a
// figure past any integer, which stays at the integer's end.
TEST_F(Production, CompletionPercentOfACostBelowZero) {
  // Changes the catalogue entry in place, so its cost is saved first and put back at the end. The
  // check between them does not stop the test when it fails, so the cost is restored either way.
  auto& scanner = const_cast<TBaseTechnology&>(Own(15, 1));
  const int16_t cost = scanner.Cost[0];
  scanner.Cost[0] = -1;
  TProductionQueueItem item;
  item.Code = TechCode(15, 1);
  item.SetInvested(0, std::numeric_limits<float>::max());
  item.Total = item.Remaining = 1;
  // The largest float divided by -1 lies far below any int, and converting it without a bound
  // would be undefined in C++. The lowest int is written as a difference because 2147483648 does
  // not fit an int literal.
  EXPECT_EQ(item.CompletionPercent(), -2147483647 - 1);
  scanner.Cost[0] = cost;
}

TEST_F(Production, HeadPercentItemAndScannerChecks) {
  TProductionQueue queue;
  EXPECT_FALSE(queue.IsHeadPercentItem());
  Queued(queue, 1, TechCode(18, qPercent), 5);
  EXPECT_TRUE(queue.IsHeadPercentItem());
  // Queued() appends at the end, so the new item is lifted to the head afterwards. The
  // terraforming item in front of the percent entry still answers true; mines in front of both do
  // not.
  queue.MoveToTop(Queued(queue, 2, TechCode(17, 0), 5));
  EXPECT_TRUE(queue.IsHeadPercentItem());
  queue.MoveToTop(Queued(queue, 3, TechCode(18, qMines), 5));
  EXPECT_FALSE(queue.IsHeadPercentItem());
  EXPECT_TRUE(queue.NoBetterScanner(0));
  Queued(queue, 4, TechCode(15, 1), 1);
  // A queued scanner of the same index already counts as no worse, so only an index above the
  // queued one answers true.
  EXPECT_FALSE(queue.NoBetterScanner(1));
  EXPECT_TRUE(queue.NoBetterScanner(2));
}

// Templates.

TEST_F(Production, TemplateNameAndAutoBuildImport) {
  TPQTemplate tmpl;
  tmpl.SetName("abcdefghijklmnopqrstuvwxyz0123");
  // The name field has 20 bytes, the last kept for the terminating zero, so 19 characters survive.
  EXPECT_STREQ(tmpl.GetName(), "abcdefghijklmnopqrs");
  EXPECT_EQ(tmpl.Name[19], 0);

  TProductionQueue queue;
  Queued(queue, 1, TechCode(18, qMines), 3);
  // Only auto-build items are taken from a queue. The ordinary mines are left out, and the empty
  // template can still be sent, with a count of 0.
  TPQTemplate none(queue);
  EXPECT_EQ(none.Count(), 0);
  none.OnlyRmd = 1;
  ASSERT_TRUE(none.Send(4));
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0], (std::vector<uint8_t>{1, 9, 4, 1, 0}));

  Queued(queue, 2, TechCode(18, qFactories, true), 6);
  TPQTemplate some(queue);
  ASSERT_EQ(some.Count(), 1);
  EXPECT_EQ(some.Head()->Remaining, 6);

  // While the capture refuses commands, both calls must report the failure to their caller.
  commands.Allow(false);
  EXPECT_FALSE(some.Send(0));
  EXPECT_FALSE(TPQTemplate::SendClear(0));
  commands.Allow(true);
  ASSERT_TRUE(TPQTemplate::SendClear(5));
  EXPECT_EQ(commands.blocks.back(), (std::vector<uint8_t>{1, 10, 5}));
}

TEST_F(Production, TemplateUnpackSendAndStoredForm) {
  // The letter entry carries one byte more in the message and in the command.
  auto record = TestSupport::Message().U8(1).U8(3);
  // Each entry is category, index and a 16-bit count. The reader must recognise the letter entry
  // by its catalogue data, or the extra byte would shift everything after it.
  record.U8(18).U8(qMines).I16(40);
  record.U8(18).U8(qAlias).I16(2).U8('C');
  record.U8(18).U8(qPercent).I16(60);
  const std::vector<uint8_t> bytes = record.Take();
  TPQTemplate tmpl;
  TByteReader in(bytes);
  ASSERT_TRUE(tmpl.Unpack(in));
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(tmpl.Count(), 3);
  EXPECT_EQ(tmpl.OnlyRmd, 1);
  // The message carries no auto-build bit; unpacking adds it, since a template holds nothing else.
  EXPECT_EQ(tmpl.Head()->Code, TechCode(18, qMines, true));
  EXPECT_EQ(tmpl.Item(1)->GetParam8(), 'C');

  ASSERT_TRUE(tmpl.Send(2));
  // After the three leading bytes, the last being the argument 2, the command repeats the received
  // record byte for byte.
  const std::vector<uint8_t> expected = {1, 9, 2, 1, 3, 18, qMines, 40, 0, 18, qAlias, 2, 0, 'C', 18, qPercent, 60, 0};
  EXPECT_EQ(commands.blocks.back(), expected);

  std::vector<TString> lines;
  tmpl.FillList(lines);
  ASSERT_EQ(lines.size(), 3u);
  const std::string mines = Own(18, qMines).GetName();
  EXPECT_EQ(std::string(lines[0].c_str()), mines + " (40)");
  EXPECT_EQ(std::string(lines[1].c_str()), std::string(Own(18, qAlias).GetName()) + " {C} - 2");
  EXPECT_EQ(std::string(lines[2].c_str()), std::string(Own(18, qPercent).GetName()) + " (60%)");

  tmpl.SetName("Core worlds");
  TByteWriter out;
  tmpl.Save(out);
  // 22 bytes and three records of 60, 202 in all; the name takes its full 20 bytes whatever its
  // length.
  EXPECT_EQ(out.Size(), 1 + 20 + 1 + 3 * ProductionItemSize);
  TPQTemplate back;
  TByteReader stored(out.Span());
  ASSERT_TRUE(back.Load(stored));
  EXPECT_TRUE(back.Equals(tmpl));

  // Totals and the auto-build bit do not make two templates differ; a count does.
  TPQTemplate copy(tmpl);
  copy.Head()->Total = 99;
  copy.Head()->Code &= ~pcAutoBuild;
  EXPECT_TRUE(copy.Equals(tmpl));
  copy.Head()->Remaining = 41;
  EXPECT_FALSE(copy.Equals(tmpl));
}

TEST_F(Production, TemplateUnpackRefusesMoreThanAQueueHoldsOrAShortRecord) {
  TPQTemplate tmpl;
  tmpl.OnlyRmd = 1;
  // Kept as a pointer so the checks can tell that the very same item survives a refusal, not just
  // an equal one.
  TProductionQueueItem* kept = NewItem(TechCode(18, qMines, true), 7);
  tmpl.Append(kept);

  auto tooMany = TestSupport::Message().U8(0).U8(251);
  for (int i = 0; i < 251; ++i) tooMany.U8(18).U8(qMines).I16(1);
  const std::vector<uint8_t> many = tooMany.Take();
  TByteReader in(many);
  EXPECT_FALSE(tmpl.Unpack(in));
  // Two leading bytes and 250 entries of four bytes put the reader at 1002; the 251st entry is not
  // read.
  EXPECT_EQ(in.Position(), 2u + 250 * 4);  // stopped after the 250th entry
  EXPECT_EQ(tmpl.Count(), 1);
  EXPECT_EQ(tmpl.Head(), kept);
  EXPECT_EQ(tmpl.OnlyRmd, 1);

  // The second entry ends after its category, so the first, complete one must be dropped as well.
  const std::vector<uint8_t> cut = TestSupport::Message().U8(0).U8(2).U8(18).U8(qMines).I16(1).U8(18).Take();
  TByteReader shortIn(cut);
  EXPECT_FALSE(tmpl.Unpack(shortIn));
  EXPECT_EQ(tmpl.Head(), kept);

  // An item outside the catalogue's table of its category refuses the
  // template: its index is never cut to fit the item code.
  ASSERT_NE(PlayerState().Technology, nullptr);
  const uint8_t past = PlayerState().Technology->Count(18);
  // The first index past the end, one that would turn into mines if cut to seven bits, and a
  // category beyond the last. Each follows a valid entry, so accepting the good part would show.
  const struct { uint8_t category, index; } outside[] = {{18, past}, {18, static_cast<uint8_t>(qMines + 128)}, {19, 0}};
  for (const auto& item : outside) {
    const std::vector<uint8_t> bytes =
        TestSupport::Message().U8(0).U8(2).U8(18).U8(qMines).I16(1).U8(item.category).U8(item.index).I16(1).Take();
    TByteReader in(bytes);
    EXPECT_FALSE(tmpl.Unpack(in)) << int(item.category) << "/" << int(item.index);
    EXPECT_EQ(tmpl.Head(), kept);
  }
  // The highest index in the table is still accepted and replaces the old contents, so kept must
  // not be used from here on.
  const uint8_t last = static_cast<uint8_t>(past - 1);
  const std::vector<uint8_t> inside = TestSupport::Message().U8(0).U8(1).U8(18).U8(last).I16(1).Take();
  TByteReader insideIn(inside);
  ASSERT_TRUE(tmpl.Unpack(insideIn));
  EXPECT_EQ(tmpl.Head()->Index(), last);
}

}  // namespace
}  // namespace ModelTest
