// The list model of the event and mail lists over a real store in a
// temporary game folder: which row is current after a reload, where a single
// new item goes, the row each filter remembers, deleting the listed mail, and
// marking everything read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtable.h"
#include "mailfixture.h"
#include "support/filefaults.h"

namespace {

using namespace Game;
using MailTest::MailStoreTest;

class MailTableTest : public MailStoreTest {
 protected:
  void SetUp() override {
    MailStoreTest::SetUp();
    TMailTable::ClassLayout().Reset();
  }

  // A received mail from the sender at the time; read when asked.
  void Mail(uint8_t sender, uint32_t time, const char* text, bool read = false) {
    bUserMail m;
    m.Time = time;
    m.Sender = sender;
    m.Receiver = PlayerState().SelfNumber;
    std::strncpy(m.Text, text, sizeof m.Text - 1);
    ASSERT_TRUE(store->AddUserMail(m));
    if (read) store->MarkUserMailRead(store->UserMailCount());
  }

  // The texts of the list's rows, in list order.
  static std::vector<std::string> Rows(TMailTable& table) {
    std::vector<std::string> out;
    for (TMailTable::TRecord* r = table.Head(); r != nullptr; r = r->NextRow()) out.push_back(r->Text()->Text.c_str());
    return out;
  }
};

TEST_F(MailTableTest, AReloadKeepsTheCurrentRowOrPicksTheFirstUnread) {
  ASSERT_TRUE(Open());
  for (int i = 1; i <= 5; ++i) Mail(2, 100 + i, ("m" + std::to_string(i)).c_str(), true);
  m_Game.Mail.UserMailTable.CurrentRow = 0;
  m_Game.Mail.UserMailTable.Reload();
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 1);  // all read: the first row

  store->MarkUserMailRead(1);
  ASSERT_TRUE(store->DeleteUserMail(3));
  Mail(2, 103, "m3 again");  // unread, sorts third by date
  m_Game.Mail.UserMailTable.CurrentRow = 0;
  m_Game.Mail.UserMailTable.Reload();
  EXPECT_EQ(Rows(m_Game.Mail.UserMailTable), (std::vector<std::string>{"m1", "m2", "m3 again", "m4", "m5"}));
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 3);

  m_Game.Mail.UserMailTable.CurrentRow = 7;
  m_Game.Mail.UserMailTable.Reload();
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 5);
}

TEST_F(MailTableTest, ASingleNewItemGoesToItsPlaceAndTheChosenRowStaysChosen) {
  ASSERT_TRUE(Open());
  // The store inserts what arrives while the list is open.
  Mail(2, 200, "late");
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 1);  // the first row of an empty list becomes current
  Mail(3, 300, "later");
  m_Game.Mail.UserMailTable.CurrentRow = 2;  // "later" chosen
  Mail(4, 100, "early");                     // lands before it
  EXPECT_EQ(Rows(m_Game.Mail.UserMailTable), (std::vector<std::string>{"early", "late", "later"}));
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 3);
  EXPECT_STREQ(m_Game.Mail.UserMailTable.Row(2)->Text()->Text.c_str(), "later");

  // Events likewise, in the events' order (date, kind, record).
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(9000, 7, "second")));
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(8000, 7, "first")));
  EXPECT_EQ(Rows(m_Game.Mail.EventsTable), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(m_Game.Mail.EventsTable.Head()->Read, 0);
}

// Events arriving one at a time (a login brings thousands) stand where a
// reload would put them, many tying on date and kind, also after the list is
// sorted on another key; and the store's log keeps each of them whole.
TEST_F(MailTableTest, ArrivingEventsStandWhereAReloadPutsThem) {
  ASSERT_TRUE(Open());
  std::vector<std::string> stored;
  auto arrive = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      stored.push_back("e" + std::to_string(i));
      const auto kind = static_cast<uint16_t>(1 + (i * 3) % 4);
      ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(9995 + (i * 7) % 5, kind, stored.back().c_str())));
    }
  };
  auto expectReloadOrder = [&](const char* stage) {
    const std::vector<std::string> arrived = Rows(m_Game.Mail.EventsTable);
    m_Game.Mail.EventsTable.Reload();
    EXPECT_EQ(arrived, Rows(m_Game.Mail.EventsTable)) << stage;
    EXPECT_EQ(arrived.size(), stored.size()) << stage;
  };
  arrive(0, 60);
  expectReloadOrder("date, kind, record");

  // The newest record first: each arrival goes in front.
  TMailTable::ClassLayout().Header(mvEvents, mcText)->SortAsc = 0;
  m_Game.Mail.EventsTable.MakePrimarySortKey(mcText);
  m_Game.Mail.EventsTable.Sort();
  arrive(60, 90);
  expectReloadOrder("record descending");
  EXPECT_EQ(Rows(m_Game.Mail.EventsTable).front(), "e89");

  EXPECT_EQ(Texts(), stored);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts(), stored);
  arrive(90, 95);
  EXPECT_EQ(Texts(), stored);
}

// The player's chosen row stays on its record whatever arrives: before it,
// right before and right after it (tying on date and kind), at either end,
// and also while the list is not in the order of its keys.
TEST_F(MailTableTest, TheChosenRowStaysOnItsRecordAsEventsArrive) {
  ASSERT_TRUE(Open());
  TMailTable table(mvEvents);
  auto event = [](uint32_t record, uint32_t time) {
    return TMailTable::MakeEventRow(record, MailTest::Event(time, 7, "event"), "e" + std::to_string(record));
  };
  for (uint32_t i = 1; i <= 300; ++i) table.AddRecord(event(i, 1000 + 10 * i));
  table.Sort();
  table.CurrentRow = 280;
  const TMailTable::TRecord* chosen = table.Row(279);
  ASSERT_STREQ(chosen->Text()->Text.c_str(), "e280");
  struct {
    uint32_t record, time;
  } arrivals[] = {{1001, 1005}, {0, 3800}, {1002, 3800}, {1003, 1}, {1004, 9999}, {1005, 3805}, {1006, 2000}};
  for (const auto& a : arrivals) {
    table.InsertSorted(event(a.record, a.time));
    ASSERT_EQ(table.Row(table.CurrentRow - 1), chosen) << "after record " << a.record;
  }
  EXPECT_EQ(table.CurrentRow, 284);  // four landed before it
  EXPECT_STREQ(table.Row(282)->Text()->Text.c_str(), "e0");
  EXPECT_STREQ(table.Row(284)->Text()->Text.c_str(), "e1002");

  // The newest record first, the rows not yet sorted so: each arrival goes
  // where the walk from the head puts it.
  TMailTable::ClassLayout().Header(mvEvents, mcText)->SortAsc = 0;
  table.MakePrimarySortKey(mcText);
  for (uint32_t record : {2000u, 150u, 2001u}) {
    table.InsertSorted(event(record, 3000));
    ASSERT_EQ(table.Row(table.CurrentRow - 1), chosen) << "after record " << record;
  }

  // A chosen row past the end stays as it is.
  table.CurrentRow = table.Count() + 5;
  table.InsertSorted(event(3000, 4000));
  EXPECT_EQ(table.CurrentRow, table.Count() + 4);
}

TEST_F(MailTableTest, EachFilterRemembersItsRow) {
  ASSERT_TRUE(Open());
  for (int i = 1; i <= 6; ++i) Mail(2, 100 + i, "x", true);
  m_Game.Mail.UserMailTable.Reload();
  const auto& filters = m_Game.Mail.MailFilters.Records();
  ASSERT_GE(filters.size(), 2u);
  TMailFilterRecord* all = filters[0].get();
  TMailFilterRecord* personal = filters[1].get();
  m_Game.Mail.UserMailTable.SetFilter(all);
  m_Game.Mail.UserMailTable.CurrentRow = 4;
  m_Game.Mail.UserMailTable.SetFilter(personal);
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 1);  // the first time: none remembered, the first unread or 1
  m_Game.Mail.UserMailTable.CurrentRow = 2;
  m_Game.Mail.UserMailTable.SetFilter(all);
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 4);
  m_Game.Mail.UserMailTable.SetFilter(personal);
  EXPECT_EQ(m_Game.Mail.UserMailTable.CurrentRow, 2);
}

TEST_F(MailTableTest, DeletingAllMailOfAFilterLeavesTheOthersInOrder) {
  ASSERT_TRUE(Open());
  for (int n = 1; n <= 10; ++n) Mail(n == 2 || n == 5 || n == 9 ? 3 : 2, 100 + n, std::to_string(n).c_str());
  auto only3 = std::make_unique<TMailFilterRecord>();
  only3->SetName("From 3");
  only3->Receivers = mrPersonal | mrAllies | mrEverybody;
  TMailFilterU::ParseConditions("+3", *only3);
  m_Game.Mail.UserMailTable.SetFilter(m_Game.Mail.MailFilters.Append(std::move(only3)));
  EXPECT_EQ(Rows(m_Game.Mail.UserMailTable), (std::vector<std::string>{"2", "5", "9"}));
  // The three go in one replacement of the file, as one deletion does (below).
  const uint64_t allSteps = TestSupport::StepsOf([this] { EXPECT_TRUE(m_Game.Mail.UserMailTable.DeleteAllMail()); });
  EXPECT_EQ(m_Game.Mail.UserMailTable.Count(), 0);
  EXPECT_EQ(ReceivedTexts(), (std::vector<std::string>{"1", "3", "4", "6", "7", "8", "10"}));
  // A single deletion takes the row's own record.
  m_Game.Mail.UserMailTable.SetFilter(m_Game.Mail.MailFilters.Head());
  EXPECT_EQ(TestSupport::StepsOf([this] { ASSERT_TRUE(m_Game.Mail.UserMailTable.DeleteMail(1)); }), allSteps);
  EXPECT_EQ(Rows(m_Game.Mail.UserMailTable), (std::vector<std::string>{"1", "4", "6", "7", "8", "10"}));
  EXPECT_FALSE(m_Game.Mail.EventsTable.DeleteMail(0));  // events are never deleted
}

TEST_F(MailTableTest, MarkingEverythingReadReloadsOnlyUnderACategoryFilter) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(9000, 7, "tech")));   // category 4
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(9001, 25, "loss")));  // category 0
  m_Game.Mail.EventsTable.Reload();
  TEventFilterRecord* losses = nullptr;
  for (const auto& r : m_Game.Mail.EventFilters.Records())
    if (r->Id == 1) losses = r.get();
  ASSERT_NE(losses, nullptr);
  m_Game.Mail.EventsTable.SetFilter(losses);
  EXPECT_EQ(Rows(m_Game.Mail.EventsTable), std::vector<std::string>{"loss"});
  // The pass-all filter, not current, shows the unread technology event.
  EXPECT_EQ(m_Game.Mail.EventFilters.Head()->HasUnread, 1);
  EXPECT_TRUE(m_Game.Mail.EventsTable.MarkEventsRead(0, m_Game.Mail.EventsTable.Count() + 1));
  // Reloaded: the counts are fresh, and the store holds the mark.
  EXPECT_EQ(losses->MatchCount, 1u);
  TStoredEvent e;
  ASSERT_TRUE(store->ReadEvent(2, e));
  EXPECT_EQ(e.Header.Read, 1);
  ASSERT_TRUE(store->ReadEvent(1, e));
  EXPECT_EQ(e.Header.Read, 0);

  m_Game.Mail.EventsTable.SetFilter(m_Game.Mail.EventFilters.Head());
  losses->HasUnread = 1;
  EXPECT_TRUE(m_Game.Mail.EventsTable.MarkEventsRead(0, m_Game.Mail.EventsTable.Count() + 1));
  EXPECT_EQ(losses->HasUnread, 0);  // the marks cleared without a reload
  EXPECT_FALSE(m_Game.Mail.EventsTable.MarkEventsRead(0, m_Game.Mail.EventsTable.Count() + 1));  // nothing left to mark
}

TEST_F(MailTableTest, MailRowsNameTheirSenderAndReceiver) {
  ASSERT_TRUE(Open());
  bUserMail m;
  m.Time = 50;
  for (auto [sender, receiver, from, to] : std::vector<std::tuple<uint8_t, uint8_t, const char*, const char*>>{
           {0, 255, "[S]", "[*]"}, {0, 0, "[S]", "[*]"}, {0, 254, "[S]", "[A]"}}) {
    m.Sender = sender;
    m.Receiver = receiver;
    std::unique_ptr<TMailTable::TRecord> row(
        TMailTable::MakeMailRow(1, m, Game::Mail().MailFilters, Game::PlayerState()));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Number(mcSender)->Text.c_str(), from);
    EXPECT_STREQ(row->Number(mcReceiver)->Text.c_str(), to);
    EXPECT_EQ(row->Number(mcReceiver)->Value, receiver);
  }
}

}  // namespace
