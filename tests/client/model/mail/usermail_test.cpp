#include "client/model/mail/usermail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/base/programstate.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/world/battles/battlehistory.h"
#include "mailfixture.h"
#include "support/commandcapture.h"
#include "support/filefaults.h"
#include "support/upcalls.h"

namespace {

using namespace MailTest;
using Game::bEMsg;
using Game::TStoredEvent;

TEST_F(MailStoreTest, AFreshGameFolderGetsTheFourFilesAndBothFilterFiles) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(FileBytes(File("RMAIL.DAT")), (Bytes{'O', 'V', 'N', 'A', 2, 0, 0, 0, 0}));
  EXPECT_EQ(FileBytes(File("RMAIL.IDX")), (Bytes{'O', 'V', 'N', 'A', 0, 0, 0, 0}));
  EXPECT_EQ(FileBytes(File("UMAIL.DAT")), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(FileBytes(File("SMAIL.DAT")), (Bytes{0, 0, 0, 0}));
  // No user filters, no current name; the event file also keeps the switches, all on.
  Bytes rfilter(4 + 41, 0);
  rfilter.insert(rfilter.end(), Game::kMailTemplateCount, 1);
  EXPECT_EQ(FileBytes(File("RFILTER.DAT")), rfilter);
  EXPECT_EQ(FileBytes(File("UFILTER.DAT")), Bytes(4 + 41, 0));
  EXPECT_EQ(store->EventCount(), 0u);
  EXPECT_EQ(store->SentBrowse(), 1u);
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(MailStoreTest, AppendedEventsReadBackWithTheirIndexAndStoreOnlyWhatTheirTargetUses) {
  ASSERT_TRUE(Open());
  bEMsg first = Event(9000, 7, "New drive");
  first.Read = 1;       // the store marks every new event unread
  first.Key[0] = 0xAA;  // a key the target kind does not use
  first.X = 77;
  ASSERT_TRUE(store->AddReceivedMail(first));
  // Until the commit the files' counts leave the new event out: a program
  // stopped now finds both files agreeing on none.
  EXPECT_EQ(Game::GetLE32(FileBytes(File("RMAIL.DAT")).data() + 5), 0u);
  EXPECT_EQ(Game::GetLE32(FileBytes(File("RMAIL.IDX")).data() + 4), 0u);
  ASSERT_TRUE(store->CommitEvents());
  // The record at offset 9, its index entry {9, time, type} at offset 8.
  Bytes data = FileBytes(File("RMAIL.DAT"));
  ASSERT_EQ(data.size(), 9u + 42 + 10);
  EXPECT_EQ(Game::GetLE32(data.data() + 5), 1u);
  Bytes header(data.begin() + 9, data.begin() + 9 + 42);
  Bytes expected(42, 0);
  Game::PutLE32(expected.data() + 1, 9000);
  expected[5] = 7;
  expected[40] = 10;
  EXPECT_EQ(header, expected);
  Bytes index = FileBytes(File("RMAIL.IDX"));
  EXPECT_EQ(index, (Bytes{'O', 'V', 'N', 'A', 1, 0, 0, 0, 9, 0, 0, 0, 0x28, 0x23, 0, 0, 7, 0}));
  EXPECT_EQ(store->NewEvents, 1);

  bEMsg region = Event(9100, 110, "Map");
  region.ObjectFlag = Game::etRegion;
  for (int i = 0; i < 16; ++i) region.Region[i] = static_cast<uint8_t>(i + 1);
  region.Key[3] = 9;
  ASSERT_TRUE(store->AddReceivedMail(region));
  const bEMsg object = ObjectEvent(9200, 104, "Battle #5", 8, 0, 5);
  ASSERT_TRUE(store->AddReceivedMail(object));
  // A text past what a record holds is cut to 2047 bytes and its NUL.
  const std::string huge(5000, 'x');
  bEMsg big = Event(9300, 300, huge.c_str());
  big.TextLength = 0xFFFF;
  ASSERT_TRUE(store->AddReceivedMail(big));

  // Everything reads back through a new store as well.
  ASSERT_TRUE(Open());
  ASSERT_EQ(store->EventCount(), 4u);
  TStoredEvent e;
  ASSERT_TRUE(store->ReadEvent(2, e));
  EXPECT_EQ(e.Text, "Map");
  EXPECT_EQ(e.MsgType(), 110);
  EXPECT_EQ(e.Header.Region[15], 16);
  EXPECT_EQ(e.Header.Key[3], 0);
  ASSERT_TRUE(store->ReadEvent(3, e));
  EXPECT_EQ(e.Text, "Battle #5");
  EXPECT_EQ(Game::GetLE32(e.Header.Key + 4), 5u);
  EXPECT_EQ(e.Header.X, 100);
  EXPECT_EQ(e.Header.Read, 0);
  ASSERT_TRUE(store->ReadEvent(4, e));
  EXPECT_EQ(e.MsgType(), 300);
  EXPECT_EQ(e.Header.TextLength, 2048);
  EXPECT_EQ(e.Text, huge.substr(0, 2047));
  EXPECT_FALSE(store->ReadEvent(5, e));
  EXPECT_FALSE(store->ReadEvent(0, e));

  store->MarkEventRead(3);
  ASSERT_TRUE(store->ReadEvent(3, e));
  EXPECT_EQ(e.Header.Read, 1);
  EXPECT_TRUE(reports.All().empty());
}

// Events of a store whose clock stands at 20000, a year of 100 and read events
// kept 2 years: which survive the next opening.
TEST_F(MailStoreTest, OpeningDropsReadEventsPastTheirYearsOldOnesAndFutureOnes) {
  struct Case {
    uint32_t time;
    bool read;
    bool kept;
  };
  const Case cases[] = {
      {19850, true, true},    // read, within two years
      {19799, true, false},   // read, older than two years
      {19799, false, true},   // unread: kept up to 100 years
      {10100, false, true},   // unread, 99 years old
      {9999, false, false},   // unread, older than 100 years
      {20000, true, true},    // now
      {20001, false, false},  // from the future
  };
  m_Game.Server.ServerParams.ModelTime = 20000;
  ASSERT_TRUE(Open());
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string text = "event " + std::to_string(i);
    ASSERT_TRUE(store->AddReceivedMail(Event(cases[i].time, 8, text.c_str())));
    if (cases[i].read) store->MarkEventRead(store->EventCount());
    if (cases[i].kept) expected.push_back(text);
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts(), expected);
  // The index was written anew for the survivors.
  const Bytes index = FileBytes(File("RMAIL.IDX"));
  EXPECT_EQ(index.size(), 8 + 10 * expected.size());
  EXPECT_FALSE(Game::TFile::Exists(File("RMAIL.DAT.tmp").c_str()));

  // With no year kept for read events, every read event older than now goes.
  Game::SaveMailY = 0;
  store->MarkEventRead(1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts().size(), expected.size() - 1);
  EXPECT_TRUE(reports.All().empty());
}

// A battle record goes with its dropped event only when the player asked for it
// and never titled the battle.
TEST_F(MailStoreTest, BattleRecordsAreDeletedOnlyUnderTheirRule) {
  struct Case {
    bool autoDelete;
    const char* title;
    bool fileLeft;
  };
  const Case cases[] = {{true, "", false}, {true, "Our finest hour", true}, {false, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::filesystem::remove_all(game.Path());
    std::filesystem::create_directories(game.Path());
    Game::CommonSets = c.autoDelete ? (1u << Game::csADelBattle) : 0;
    ASSERT_TRUE(Open());
    Game::TBattleHistory history;
    history.BattleId = 41;
    std::memcpy(history.Title, c.title, std::strlen(c.title) + 1);
    Game::TByteWriter out;
    history.WriteHeader(out);
    const std::string battle = Game::MakeBattleFileName(41).c_str();
    PutFile(battle, out.Take());
    ASSERT_TRUE(store->AddReceivedMail(ObjectEvent(9000, 105, "Battle over", 8, 0, 41)));
    ASSERT_TRUE(store->AddReceivedMail(ObjectEvent(9000, 105, "Another battle", 8, 0, 42)));
    store->MarkEventRead(1);
    // The other battle's event stays: its record is never touched.
    Game::SaveMailY = 0;
    ASSERT_TRUE(Open());
    Game::SaveMailY = 2;
    EXPECT_EQ(Texts(), std::vector<std::string>{"Another battle"});
    EXPECT_EQ(Game::TFile::Exists(battle.c_str()), c.fileLeft);
  }
}

TEST_F(MailStoreTest, AnIndexThatDoesNotFitTheLogIsWrittenAnew) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(store->AddReceivedMail(Event(9000, 8, "one")));
  ASSERT_TRUE(store->AddReceivedMail(Event(9001, 9, "two")));
  store.reset();
  const Bytes good = FileBytes(File("RMAIL.IDX"));
  struct Case {
    const char* what;
    Bytes index;
  };
  Bytes wrongCount = good;
  wrongCount[4] = 1;
  // A count behind the log's and an empty file are where a stop leaves an
  // index: rebuilt without a word. A file that is no index, or an entry that
  // names the wrong record, is damage: kept as ".BAD" and told.
  Bytes wrongEntry = good;
  wrongEntry[8 + 10 + 4] ^= 1;
  const Case cases[] = {{"wrong count", wrongCount},
                        {"empty", {}},
                        {"bad magic", Bytes{'X', 'V', 'N', 'A', 2, 0, 0, 0}},
                        {"wrong entry", wrongEntry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(File("RMAIL.IDX.BAD"));
    PutFile(File("RMAIL.IDX"), c.index);
    reports.Clear();
    ASSERT_TRUE(Open());
    EXPECT_EQ(FileBytes(File("RMAIL.IDX")), good);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two"}));
    const bool damage = c.index.size() == good.size() || c.index.size() == 8;
    EXPECT_EQ(std::filesystem::exists(File("RMAIL.IDX.BAD")), damage && c.index != wrongCount);
    EXPECT_EQ(reports.All().size(), damage && c.index != wrongCount ? 1u : 0u);
  }
}

// The lists are filled by one pass over both files: the same events as read
// one by one, appended ones not yet committed included; an index entry that no
// longer fits its record hands the rest to the one-by-one read, which writes
// the index anew.
TEST_F(MailStoreTest, AllEventsReadAtOnceAreThoseReadOneByOne) {
  ASSERT_TRUE(Open());
  for (uint32_t i = 0; i < 5; ++i) {
    const std::string text = "event " + std::to_string(i) + std::string(i * 40, '.');
    ASSERT_TRUE(store->AddReceivedMail(Event(9000 + i, 8 + i, text.c_str())));
    if (i == 2) {
      ASSERT_TRUE(store->CommitEvents());
    }
  }
  auto readAll = [this](std::vector<std::string>& texts) {
    texts.clear();
    return store->ReadEvents([&texts](uint32_t n, TStoredEvent& e) {
      texts.push_back(std::to_string(n) + " " + std::to_string(e.Header.Time) + " " + e.Text);
      return true;
    });
  };
  std::vector<std::string> atOnce;
  ASSERT_TRUE(readAll(atOnce));
  std::vector<std::string> oneByOne;
  for (uint32_t n = 1; n <= store->EventCount(); ++n) {
    TStoredEvent e;
    ASSERT_TRUE(store->ReadEvent(n, e));
    oneByOne.push_back(std::to_string(n) + " " + std::to_string(e.Header.Time) + " " + e.Text);
  }
  EXPECT_EQ(atOnce, oneByOne);
  ASSERT_EQ(atOnce.size(), 5u);
  // Stopping early stops the walk.
  int taken = 0;
  EXPECT_TRUE(store->ReadEvents([&taken](uint32_t, TStoredEvent&) { return ++taken < 2; }));
  EXPECT_EQ(taken, 2);

  // An entry that no longer fits its record is found by the opening, which
  // writes the index anew (and keeps the damaged one): every event is read
  // in the one pass.
  store.reset();
  Bytes index = FileBytes(File("RMAIL.IDX"));
  const Bytes good = index;
  index[8 + 2 * 10 + 4] ^= 1;  // the third entry's time
  PutFile(File("RMAIL.IDX"), index);
  ASSERT_TRUE(Open());
  EXPECT_EQ(FileBytes(File("RMAIL.IDX")), good);
  std::vector<std::string> texts;
  ASSERT_TRUE(readAll(texts));
  EXPECT_EQ(texts, oneByOne);
  EXPECT_EQ(reports.All().size(), 1u);
}

TEST_F(MailStoreTest, AReadThatFindsTheLogDamagedReportsItAndKeepsTheLog) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(store->AddReceivedMail(Event(9000, 8, "one")));
  ASSERT_TRUE(store->AddReceivedMail(Event(9001, 9, "two")));
  ASSERT_TRUE(store->CommitEvents());
  // The second record's text length grows past the end of the file while the
  // store is open, so the index cannot be rebuilt.
  Bytes data = FileBytes(File("RMAIL.DAT"));
  const size_t second = 9 + 42 + 4;
  Game::PutLE16(data.data() + second + 40, 2000);
  Game::PutLE32(data.data() + second + 1, 1);
  const Bytes damaged = data;
  {
    std::FILE* f = std::fopen(File("RMAIL.DAT").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  TStoredEvent e;
  EXPECT_FALSE(store->ReadEvent(2, e));
  EXPECT_EQ(store->EventCount(), 2u);
  EXPECT_EQ(FileBytes(File("RMAIL.DAT")), damaged);
  EXPECT_TRUE(reports.Has("The file " + File("RMAIL.DAT") + " is damaged"))
      << (reports.All().empty() ? "no report" : reports.All().front());
}

// The opening replaces the event log and its index by new files. Stopped at
// any of its writes (a kill, a full disk), it leaves the old log or the new one
// whole, and the next opening loads it.
TEST_F(MailStoreTest, ACompactionStoppedAtAnyWriteLeavesTheOldOrTheNewLog) {
  ASSERT_TRUE(Open());
  const std::vector<std::string> all{"old read", "kept 1", "kept 2", "old read 2", "kept 3"};
  for (size_t i = 0; i < all.size(); ++i) {
    const bool old = all[i].rfind("old", 0) == 0;
    ASSERT_TRUE(store->AddReceivedMail(Event(old ? 100 : 9000, 8, all[i].c_str())));
    if (old) store->MarkEventRead(store->EventCount());
  }
  store.reset();
  const Bytes oldLog = FileBytes(File("RMAIL.DAT"));
  const Bytes oldIndex = FileBytes(File("RMAIL.IDX"));
  const Bytes oldMarks = FileBytes(File("MAIL.POS"));  // the store's files go together
  const std::vector<std::string> kept{"kept 1", "kept 2", "kept 3"};
  ASSERT_TRUE(Open());
  ASSERT_EQ(Texts(), kept);
  store.reset();
  const Bytes newLog = FileBytes(File("RMAIL.DAT"));

  int writes = 0;
  bool sawOld = false, sawNew = false;
  for (int stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    store.reset();
    PutFile(File("RMAIL.DAT"), oldLog);
    PutFile(File("RMAIL.IDX"), oldIndex);
    PutFile(File("MAIL.POS"), oldMarks);
    writes = 0;
    m_Game.Mail.MailWriteFault = [&writes, stopAt] { return ++writes < stopAt; };
    Open();
    m_Game.Mail.MailWriteFault = nullptr;
    const bool finished = writes < stopAt;
    const Bytes left = FileBytes(File("RMAIL.DAT"));
    EXPECT_TRUE(left == oldLog || left == newLog);
    sawOld = sawOld || left == oldLog;
    sawNew = sawNew || left == newLog;
    // What the stop left behind opens, and compacts, without the fault.
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), kept);
    EXPECT_EQ(FileBytes(File("RMAIL.DAT")), newLog);
    if (finished) break;
    ASSERT_LT(stopAt, 50);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST_F(MailStoreTest, ReceivedMailIsCountedReadFromSelfAndDeletedInPlace) {
  ASSERT_TRUE(Open());
  auto mail = [](uint8_t sender, uint32_t time, const char* text) {
    Game::bUserMail m;
    m.Time = time;
    m.Sender = sender;
    m.Receiver = 1;
    std::strncpy(m.Text, text, sizeof m.Text - 1);
    return m;
  };
  ASSERT_TRUE(store->AddUserMail(mail(2, 9000, "from two")));
  EXPECT_EQ(store->NewMail, 1);
  ASSERT_TRUE(store->AddUserMail(mail(1, 9001, "from me")));
  EXPECT_EQ(store->NewMail, 0);
  Game::bUserMail m;
  ASSERT_TRUE(store->ReadUserMail(1, m));
  EXPECT_EQ(m.Read, 0);
  ASSERT_TRUE(store->ReadUserMail(2, m));
  EXPECT_EQ(m.Read, 1);
  EXPECT_EQ(FileBytes(File("UMAIL.DAT")).size(), 4u + 2 * 507);

  struct Case {
    uint32_t n;
    std::vector<std::string> left;
  };
  const Case cases[] = {{1, {"b", "c"}}, {2, {"a", "c"}}, {3, {"a", "b"}}, {4, {"a", "b", "c"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    PutFile(File("UMAIL.DAT"), Bytes{0, 0, 0, 0});
    ASSERT_TRUE(Open());
    for (const char* t : {"a", "b", "c"}) ASSERT_TRUE(store->AddUserMail(mail(3, 9000, t)));
    EXPECT_EQ(store->DeleteUserMail(c.n), c.n <= 3);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReceivedTexts(), c.left);
  }

  store->DeleteMailFromPlayer(3);
  EXPECT_EQ(store->UserMailCount(), 0u);
}

// Mail is stamped one tick ahead of the model: such mail survives the next
// opening; the first later one goes, with all after it.
TEST_F(MailStoreTest, MailFromTheFutureIsDroppedAtOpeningButNotMailOfTheNextTick) {
  ASSERT_TRUE(Open());
  for (uint32_t time : {9000u, 10001u, 10002u, 9500u}) {
    Game::bUserMail m;
    m.Time = time;
    m.Sender = 2;
    ASSERT_TRUE(store->AddUserMail(m));
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(store->UserMailCount(), 2u);
  EXPECT_EQ(Game::GetLE32(FileBytes(File("UMAIL.DAT")).data()), 2u);
}

TEST_F(MailStoreTest, SentMailIsQueuedAsACommandAndKept) {
  ASSERT_TRUE(Open());
  TestSupport::CommandCapture commands;
  const std::string text(600, 'm');
  ASSERT_TRUE(store->SendMail(254, text.c_str()));
  ASSERT_EQ(commands.blocks.size(), 1u);
  Bytes expected{1, 2, 254};
  expected.insert(expected.end(), 500, 'm');
  expected.push_back(0);
  EXPECT_EQ(commands.blocks[0], expected);
  EXPECT_EQ(store->SentCount(), 1u);
  EXPECT_EQ(store->SentBrowse(), 1u);
  const Bytes file = FileBytes(File("SMAIL.DAT"));
  ASSERT_EQ(file.size(), 4u + 505);
  EXPECT_EQ(Game::GetLE32(file.data()), 1u);
  EXPECT_EQ(Game::GetLE32(file.data() + 4), 10000u);
  EXPECT_EQ(file[8], 254);
  EXPECT_EQ(std::string(file.begin() + 9, file.end()), std::string(499, 'm') + '\0');

  // Blank texts and a time when no command may go are refused.
  EXPECT_FALSE(store->SendMail(0, "   "));
  EXPECT_FALSE(store->SendMail(0, ""));
  commands.Allow(false);
  EXPECT_FALSE(store->SendMail(0, "hello"));
  commands.Allow(true);
  ASSERT_TRUE(store->SendMail(3, "second"));
  ASSERT_TRUE(store->SendMail(0, "third"));
  EXPECT_EQ(commands.blocks.size(), 3u);

  Game::bSentMail sent;
  ASSERT_TRUE(store->ReadCurrentSent(2, sent));
  EXPECT_STREQ(sent.Text, "second");
  EXPECT_EQ(sent.Recipient, 3);
  ASSERT_TRUE(store->ReadCurrentSent(4, sent));
  EXPECT_EQ(sent.Time, 0u);
  store->SetSentBrowse(2);
  ASSERT_TRUE(store->DeleteCurrentSent());
  ASSERT_TRUE(Open());
  EXPECT_EQ(store->SentCount(), 2u);
  EXPECT_EQ(store->SentBrowse(), 3u);
  ASSERT_TRUE(store->ReadCurrentSent(2, sent));
  EXPECT_STREQ(sent.Text, "third");
  ASSERT_TRUE(store->ClearSent());
  EXPECT_EQ(store->SentBrowse(), 1u);
  EXPECT_EQ(Game::GetLE32(FileBytes(File("SMAIL.DAT")).data()), 0u);
}

// Case: a damaged event log (cut by a few bytes, or of another version) made
// the store refuse to open, which failed every repair (and cost the database
// and the star map), and the store's closing wrote empty lists over the
// player's filter files. A damaged file is now kept as "<name>.BAD" and the
// store opens with what could be read; the other files stay as they are.
TEST_F(MailStoreTest, ADamagedFileIsSetAsideAndTheStoreOpens) {
  ASSERT_TRUE(Open());
  for (const char* text : {"first", "second", "third"}) ASSERT_TRUE(store->AddReceivedMail(Event(9000, 8, text)));
  Game::bUserMail letter;
  letter.Time = 9000;
  letter.Sender = 2;
  std::strcpy(letter.Text, "kept letter");
  ASSERT_TRUE(store->AddUserMail(letter));
  store.reset();
  const Bytes log = FileBytes(File("RMAIL.DAT"));
  const Bytes filters = FileBytes(File("RFILTER.DAT"));
  const Bytes mailFilters = FileBytes(File("UFILTER.DAT"));
  const Bytes mail = FileBytes(File("UMAIL.DAT"));
  const Bytes marks = FileBytes(File("MAIL.POS"));
  struct Case {
    const char* file;
    Bytes bytes;
    std::vector<std::string> events;  // what the log holds after the opening
  };
  Bytes cut = log;
  cut.resize(cut.size() - 3);
  Bytes otherVersion = log;
  otherVersion[4] = 3;
  Bytes otherKind = log;
  otherKind[3] = 'B';
  const Case cases[] = {
      {"RMAIL.DAT", cut, {"first", "second"}},
      {"RMAIL.DAT", otherVersion, {}},
      {"RMAIL.DAT", otherKind, {}},
      {"RFILTER.DAT", Bytes{1, 0, 0, 0}, {"first", "second", "third"}},
      {"UFILTER.DAT", Bytes{0, 0, 0}, {"first", "second", "third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes.size()) + " bytes");
    PutFile(File("RMAIL.DAT"), log);
    PutFile(File("RFILTER.DAT"), filters);
    PutFile(File("UFILTER.DAT"), mailFilters);
    PutFile(File("MAIL.POS"), marks);
    std::filesystem::remove(File("RMAIL.IDX"));
    PutFile(File(c.file), c.bytes);
    reports.Clear();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), c.events);
    EXPECT_EQ(FileBytes(File(c.file) + ".BAD"), c.bytes);
    EXPECT_TRUE(reports.Has("The file " + File(c.file) + " was damaged. It is kept as " + File(c.file) + ".BAD."))
        << (reports.All().empty() ? "" : reports.All().front());
    EXPECT_EQ(store->UserMailCount(), 1u);
    store.reset();
    EXPECT_EQ(FileBytes(File("UMAIL.DAT")), mail);
    if (std::string(c.file) != "RFILTER.DAT") {
      EXPECT_EQ(FileBytes(File("RFILTER.DAT")), filters);
    }
    if (std::string(c.file) != "UFILTER.DAT") {
      EXPECT_EQ(FileBytes(File("UFILTER.DAT")), mailFilters);
    }
  }
}

// A store that never loaded its filters (its opening failed early) leaves
// the player's filter files as they are when it goes.
TEST_F(MailStoreTest, AStoreThatDidNotOpenKeepsThePlayersFilters) {
  ASSERT_TRUE(Open());
  auto own = std::make_unique<Game::TMailFilterU::TRecord>();
  own->SetName("Mine");
  own->Receivers = Game::mrPersonal;
  m_Game.Mail.MailFilters.Append(std::move(own));
  store.reset();
  const Bytes filters = FileBytes(File("RFILTER.DAT"));
  const Bytes mailFilters = FileBytes(File("UFILTER.DAT"));
  ASSERT_FALSE(filters.empty());
  std::filesystem::remove(File("RMAIL.DAT"));
  std::filesystem::create_directory(File("RMAIL.DAT"));  // cannot be opened as a file
  EXPECT_FALSE(Open());
  store.reset();
  EXPECT_EQ(FileBytes(File("RFILTER.DAT")), filters);
  EXPECT_EQ(FileBytes(File("UFILTER.DAT")), mailFilters);
  std::filesystem::remove(File("RMAIL.DAT"));
  ASSERT_TRUE(Open());
  ASSERT_NE(Game::Mail().MailFilters.Current(), nullptr);
  EXPECT_STREQ(Game::Mail().MailFilters.Current()->Name, "Mine");
}

// The own player is that of the players state the store was made with (the
// installed game's is 1), as it stands when the mail arrives: a login sets
// the number after the store is made.
TEST_F(MailStoreTest, AMailFromTheStoresOwnPlayerIsFiledRead) {
  Game::TPlayersState players;
  store = std::make_unique<Game::TUserMail>(Game::Mail(), players);
  ASSERT_TRUE(store->OpenMailFiles(true));
  players.SelfNumber = 3;
  const struct {
    uint8_t sender;
    uint8_t read;  // the record's read flag, and no news
  } cases[] = {{3, 1}, {1, 0}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    Game::bUserMail m;
    m.Time = 9000 + store->UserMailCount();
    m.Sender = c.sender;
    m.Receiver = 3;
    ASSERT_TRUE(store->AddUserMail(m));
    EXPECT_EQ(store->NewMail, c.read ? 0 : 1);
    Game::bUserMail stored;
    ASSERT_TRUE(store->ReadUserMail(store->UserMailCount(), stored));
    EXPECT_EQ(stored.Read, c.read);
  }
}

// Up-calls that record the notices a store tells them and answer whether
// the model is catching up.
class StoreUpcalls : public Game::TMailStoreUpcalls {
 public:
  StoreUpcalls() : TMailStoreUpcalls(Game::Mail(), Game::PlayerState()) {}
  bool SendNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, false});
    return true;
  }
  void PostNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, true});
  }
  bool MailSynchronising() const override { return synchronising; }

  bool synchronising = false;
  std::vector<TestSupport::RecordedNotice> notices;
};

// A store tells the up-calls it was given, not the ones in force, that a
// list changed (a sent notice ends the drain pass); while they say the model
// catches up it files the records but no rows, and tells nothing, until the
// lists are made anew.
TEST_F(MailStoreTest, AStoreTellsItsOwnUpcallsAndFilesNoRowsWhileTheySynchronise) {
  using TestSupport::RecordedNotice;
  const TestSupport::NoticeRecorder inForce;
  StoreUpcalls upcalls;
  storeUpcalls = &upcalls;
  ASSERT_TRUE(Open());
  const RecordedNotice eventsSent{Game::nkMain, Game::mnEventsChanged, 0, false};
  const RecordedNotice mailSent{Game::nkMain, Game::mnMailChanged, 0, false};
  Game::bUserMail m;
  m.Sender = 2;
  m.Receiver = 1;
  for (const bool synchronising : {false, true}) {
    SCOPED_TRACE(synchronising ? "catching up" : "caught up");
    upcalls.synchronising = synchronising;
    upcalls.notices.clear();
    m_Game.Program.DrainCounter = 0;
    m.Time = synchronising ? 9001 : 9000;
    ASSERT_TRUE(store->AddReceivedMail(Event(m.Time, 7, "an event")));
    ASSERT_TRUE(store->AddUserMail(m));
    EXPECT_EQ(store->EventCount(), synchronising ? 2u : 1u);
    EXPECT_EQ(store->UserMailCount(), synchronising ? 2u : 1u);
    EXPECT_EQ(Game::Mail().EventsTable.Count(), 1);
    EXPECT_EQ(Game::Mail().UserMailTable.Count(), 1);
    EXPECT_EQ(upcalls.notices,
              synchronising ? std::vector<RecordedNotice>{} : (std::vector<RecordedNotice>{eventsSent, mailSent}));
    EXPECT_EQ(Game::Program().DrainCounter, synchronising ? 0 : 100);
  }
  upcalls.notices.clear();
  upcalls.synchronising = false;
  upcalls.RefreshMailTables();
  EXPECT_EQ(Game::Mail().EventsTable.Count(), 2);
  EXPECT_EQ(Game::Mail().UserMailTable.Count(), 2);
  EXPECT_EQ(upcalls.notices, (std::vector<RecordedNotice>{eventsSent, mailSent}));
  // Opened without keeping its lists, it fills them and posts that they changed.
  upcalls.notices.clear();
  ASSERT_TRUE(store->OpenMailFiles(false));
  EXPECT_EQ(upcalls.notices, (std::vector<RecordedNotice>{{Game::nkMain, Game::mnEventsChanged, 0, true},
                                                          {Game::nkMain, Game::mnMailChanged, 0, true}}));
  EXPECT_EQ(inForce.notices, std::vector<RecordedNotice>{});
}

// The model's up-calls reach the store while there is one.
TEST_F(MailStoreTest, TheModelsUpcallsHandOverToTheOpenStore) {
  Game::TMailStoreUpcalls upcalls{Game::Mail(), Game::PlayerState()};
  bEMsg e = Event(9000, 8, "through the sink");
  EXPECT_FALSE(upcalls.EventArrived(e, {}));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(upcalls.EventArrived(e, {}));
  Game::bUserMail m;
  m.Sender = 4;
  m.Time = 9000;
  upcalls.UserMailArrived(m, {});
  EXPECT_EQ(store->UserMailCount(), 1u);
  upcalls.MailFromPlayerDeleted(4);
  EXPECT_EQ(store->UserMailCount(), 0u);
  EXPECT_EQ(Texts(), std::vector<std::string>{"through the sink"});
}

}  // namespace

// A kill at any step of the opening's compaction (the new log and index
// written beside and renamed over, the marks after): the next opening finds
// the old files or the new ones and holds the kept events, none twice.
TEST_F(MailStoreTest, AKillAtAnyStepOfACompactionLosesAndDoublesNothing) {
  ASSERT_TRUE(Open());
  const std::vector<std::string> all{"old read", "kept 1", "kept 2", "old read 2", "kept 3"};
  for (const std::string& text : all) {
    const bool old = text.rfind("old", 0) == 0;
    ASSERT_TRUE(store->AddReceivedMail(Event(old ? 100 : 9000, 8, text.c_str())));
    if (old) store->MarkEventRead(store->EventCount());
  }
  store.reset();
  std::map<std::string, Bytes> before;
  for (const char* name : {"RMAIL.DAT", "RMAIL.IDX", "MAIL.POS"}) before[name] = FileBytes(File(name));
  auto restore = [&] {
    for (const auto& [name, bytes] : before) PutFile(File(name.c_str()), bytes);
  };
  const uint64_t steps = TestSupport::StepsOf([&] {
    ASSERT_TRUE(Open());
    store.reset();
  });
  ASSERT_GT(steps, 5u);
  const std::vector<std::string> kept{"kept 1", "kept 2", "kept 3"};
  for (uint64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
    restore();
    EXPECT_TRUE(TestSupport::EndsAtStep(n, [&] {
      Open();
      store.reset();
    }));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), kept);
    store.reset();
  }
  std::printf("[ figures ] compaction: %llu kills, one at every step\n", static_cast<unsigned long long>(steps));
}

// One record appended to each file of the store, stopped at every file step
// it takes by a kill or by a full disk: the next start holds the records
// before it, with or without the new one and none twice, and a record
// appended after it reads back behind them. (A full disk at an event's index
// entry left the index an entry short, and every later event of the session
// was refused.)
TEST_F(MailStoreTest, AnAppendStoppedAtAnyStepLosesNothingBeforeItOrAfterIt) {
  TestSupport::CommandCapture commands;
  using Texts_t = std::vector<std::string>;
  struct Store {
    const char* name;
    std::function<void(const char*)> add;
    std::function<Texts_t()> held;
  };
  const Store stores[] = {
      {"events",
       [&](const char* text) {
         store->AddReceivedMail(Event(9000, 8, text));
         store->CommitEvents();
       },
       [&] { return Texts(); }},
      {"received mail",
       [&](const char* text) {
         Game::bUserMail m;
         m.Time = 9000;
         m.Sender = 2;
         std::strncpy(m.Text, text, sizeof m.Text - 1);
         store->AddUserMail(m);
       },
       [&] { return ReceivedTexts(); }},
      {"sent mail", [&](const char* text) { store->SendMail(2, text); }, [&] { return SentTexts(); }},
  };
  const Texts_t before{"one", "two"};
  ASSERT_TRUE(Open());
  for (const Store& s : stores)
    for (const std::string& text : before) s.add(text.c_str());
  const std::map<std::string, Bytes> files = KeepFiles();
  auto restore = [&] { PutFilesBack(files); };
  const auto with = [](Texts_t texts, std::initializer_list<const char*> more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
  };

  for (const Store& s : stores) {
    ASSERT_TRUE(Open());
    const uint64_t steps = TestSupport::StepsOf([&] { s.add("new"); });
    ASSERT_GE(steps, 2u) << s.name;
    for (const bool kill : {true, false}) {
      for (uint64_t n = 1; n <= steps; ++n) {
        SCOPED_TRACE(std::string(s.name) + (kill ? ": killed" : ": full disk") + " at step " + std::to_string(n) +
                     " of " + std::to_string(steps));
        restore();
        if (kill) {
          EXPECT_TRUE(TestSupport::EndsAtStep(
              n, [&] { s.add("new"); }, [&] { Open(); }));
          ASSERT_TRUE(Open());
          const Texts_t started = s.held();
          EXPECT_TRUE(started == before || started == with(before, {"new"})) << testing::PrintToString(started);
          s.add("after");
          ASSERT_TRUE(Open());
          EXPECT_EQ(s.held(), with(started, {"after"}));
        } else {
          ASSERT_TRUE(Open());
          {
            TestSupport::FailingStep full(n);
            s.add("new");
          }
          s.add("after");
          ASSERT_TRUE(Open());
          const Texts_t held = s.held();
          EXPECT_TRUE(held == with(before, {"after"}) || held == with(before, {"new", "after"}))
              << testing::PrintToString(held);
        }
      }
    }
  }
}

// Each delete of mail, stopped at every file step it takes by a kill or by a
// full disk, in a session that has just taken in a mail: the next start holds
// the mail as it was or without the deleted ones, never one twice, and does
// not take in again the mail it already holds when its message comes back;
// after a full disk the store counts what its file holds; one more delete and
// one more mail after it read back right. (The later records were moved down
// one place after the other in the file, its count written last: a stop
// between left a mail twice.)
TEST_F(MailStoreTest, ADeleteStoppedAtAnyStepLeavesTheMailBeforeOrAfterItNoneTwice) {
  TestSupport::CommandCapture commands;
  using Texts_t = std::vector<std::string>;
  // The message that brings mail number k.
  const auto message = [](uint64_t k) {
    Game::TJournalPos at;
    at.Lineage = 7;
    at.Serial = k;
    at.Offset = static_cast<uint32_t>(k * 100);
    return at;
  };
  const auto letter = [](uint8_t sender, const char* text) {
    Game::bUserMail m;
    m.Time = 9000;
    m.Sender = sender;
    std::strncpy(m.Text, text, sizeof m.Text - 1);
    return m;
  };
  // The received mail's senders: "b" and "d" come from player 3.
  const auto senderOf = [](const char* text) { return uint8_t(text[0] == 'b' || text[0] == 'd' ? 3 : 2); };
  struct Store {
    // k: the message, 0 none; replayed: it came back from the journal.
    std::function<void(const char* text, uint64_t k, bool replayed)> add;
    std::function<Texts_t()> held;
    std::function<void()> deleteFirst;
    bool fromJournal;  // its mail comes in messages that may come again
  };
  const Store received{[&](const char* text, uint64_t k, bool replayed) {
                         const Game::TMessageContext at{k != 0 ? message(k) : Game::TJournalPos{}, replayed};
                         store->AddUserMail(letter(senderOf(text), text), at);
                       },
                       [&] { return ReceivedTexts(); }, [&] { EXPECT_TRUE(store->DeleteUserMail(1)); }, true};
  const Store sent{[&](const char* text, uint64_t, bool) { store->SendMail(2, text); }, [&] { return SentTexts(); },
                   [&] {
                     store->SetSentBrowse(1);
                     EXPECT_TRUE(store->DeleteCurrentSent());
                   },
                   false};
  struct Delete {
    const char* name;
    const Store& in;
    std::function<void()> run;
    Texts_t after;
  };
  const Delete deletes[] = {
      {"one received mail", received, [&] { store->DeleteUserMail(2); }, {"a", "c", "d", "e"}},
      {"the mail from a player", received, [&] { store->DeleteMailFromPlayer(3); }, {"a", "c", "e"}},
      {"the sent mail shown",
       sent,
       [&] {
         store->SetSentBrowse(2);
         store->DeleteCurrentSent();
       },
       {"a", "c", "d", "e"}},
  };
  const Texts_t before{"a", "b", "c", "d", "e"};
  ASSERT_TRUE(Open());
  for (uint64_t k = 1; k < before.size(); ++k) {
    received.add(before[k - 1].c_str(), k, false);
    sent.add(before[k - 1].c_str(), 0, false);
  }
  const std::map<std::string, Bytes> files = KeepFiles();
  auto restore = [&] { PutFilesBack(files); };
  // The session before the delete: the store opens and takes in the last mail.
  const uint64_t last = before.size();
  const auto session = [&](const Store& s) {
    Open();
    s.add(before.back().c_str(), last, false);
  };

  for (const Delete& d : deletes) {
    restore();
    session(d.in);
    const uint64_t steps = TestSupport::StepsOf(d.run);
    ASSERT_GE(steps, 2u) << d.name;
    ASSERT_EQ(d.in.held(), d.after) << d.name;
    for (const bool kill : {true, false}) {
      bool sawBefore = false, sawAfter = false;
      for (uint64_t n = 1; n <= steps; ++n) {
        SCOPED_TRACE(std::string(d.name) + (kill ? ": killed" : ": full disk") + " at step " + std::to_string(n) +
                     " of " + std::to_string(steps));
        restore();
        Texts_t counted;
        if (kill) {
          EXPECT_TRUE(TestSupport::EndsAtStep(n, d.run, [&] { session(d.in); }));
        } else {
          session(d.in);
          {
            TestSupport::FailingStep full(n);
            d.run();
          }
          counted = d.in.held();
        }
        ASSERT_TRUE(Open());
        const Texts_t started = d.in.held();
        EXPECT_TRUE(started == before || started == d.after) << testing::PrintToString(started);
        sawBefore = sawBefore || started == before;
        sawAfter = sawAfter || started == d.after;
        if (!kill) {
          // What the store counted after the failure is what its file holds
          // (it may have lost the file's handle, not the file).
          EXPECT_EQ(counted.size(), started.size());
          if (std::find(counted.begin(), counted.end(), "(unreadable)") == counted.end()) {
            EXPECT_EQ(counted, started);
          }
        }
        if (d.in.fromJournal) {
          // The last mail's message comes back from the journal: it is held.
          d.in.add(before.back().c_str(), last, true);
          EXPECT_EQ(d.in.held(), started);
        }
        d.in.deleteFirst();
        d.in.add("later", 0, false);
        ASSERT_TRUE(Open());
        Texts_t expected(started.begin() + 1, started.end());
        expected.push_back("later");
        EXPECT_EQ(d.in.held(), expected);
      }
      EXPECT_TRUE(sawBefore) << d.name;
      EXPECT_TRUE(sawAfter) << d.name;
    }
  }
}
