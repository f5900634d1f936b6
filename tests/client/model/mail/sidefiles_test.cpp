// The store's side files as a start finds them after a crash, a copy or a
// fault: an index, received mail or position file that is damaged, missing or
// of another folder, and files that could not be written at the last start.
// None of them may cost an event or a mail, double one when the journal hands
// its messages over again, or go by without a word.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/netistream.h"
#include "client/model/mail/usermail.h"
#include "mailfixture.h"
#include "support/filefaults.h"

namespace {

using namespace MailTest;
using Game::bEMsg;
using TextList = std::vector<std::string>;

// The message a test hands over, in a journal of the given lineage.
Game::TJournalPos MessageAt(uint64_t serial, uint64_t lineage = 7) {
  Game::TJournalPos at;
  at.Lineage = lineage;
  at.Serial = serial;
  at.Offset = static_cast<uint32_t>(serial * 64);
  return at;
}

Game::bUserMail Letter(uint32_t time, const char* text) {
  Game::bUserMail m;
  m.Time = time;
  m.Sender = 2;
  std::strncpy(m.Text, text, sizeof m.Text - 1);
  return m;
}

class SideFiles : public MailStoreTest {
 protected:
  // One server message: its events and mail as the session hands them over,
  // then the commit that ends the pass.
  void Message(uint64_t serial, bool replayed, uint32_t time, const std::string& text) {
    const Game::TMessageContext message{MessageAt(serial), replayed};
    const std::string event = "event " + text;
    ASSERT_TRUE(store->AddReceivedMail(Event(time, 8, event.c_str()), message));
    ASSERT_TRUE(store->AddUserMail(Letter(time, ("mail " + text).c_str()), message));
    ASSERT_TRUE(store->CommitEvents());
  }
  size_t SetAsideReports(const std::string& path) {
    size_t n = 0;
    for (const std::string& r : reports.All())
      if (r.find("The file " + path + " was damaged. It is kept as " + path + ".BAD.") != std::string::npos) ++n;
    return n;
  }
};

// Cases: an index whose entries were overwritten (header kept) had every new
// event refused without a word; received mail cut short lost its tail with
// no copy kept and nothing said; position marks that do not read were dropped
// without a word.
TEST_F(SideFiles, ADamagedSideFileIsKeptAsBadRebuiltAndToldOnce) {
  ASSERT_TRUE(Open());
  for (uint64_t k = 1; k <= 4; ++k) Message(k, false, 9000 + static_cast<uint32_t>(k), std::to_string(k));
  const std::map<std::string, Bytes> files = KeepFiles();
  const TextList events{"event 1", "event 2", "event 3", "event 4"};

  Bytes index = files.at("RMAIL.IDX");
  for (size_t i = Game::EventIndexHeaderSize; i < index.size(); ++i) index[i] = 0xA5;
  Bytes cutMail = files.at("UMAIL.DAT");
  cutMail.resize(Game::TUserMail::UserMailOffset(2) + 100);
  Bytes marks = files.at("MAIL.POS");
  marks[10] ^= 0x40;
  struct Case {
    const char* file;
    Bytes bytes;
    TextList mail;  // what the received mail holds after the opening
  };
  const Case cases[] = {
      {"RMAIL.IDX", index, {"mail 1", "mail 2", "mail 3", "mail 4"}},
      {"UMAIL.DAT", cutMail, {"mail 1"}},
      {"MAIL.POS", marks, {"mail 1", "mail 2", "mail 3", "mail 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PutFilesBack(files);
    PutFile(File(c.file), c.bytes);
    reports.Clear();
    ASSERT_TRUE(Open());
    EXPECT_EQ(SetAsideReports(File(c.file)), 1u) << testing::PrintToString(reports.All());
    EXPECT_EQ(reports.All().size(), 1u) << testing::PrintToString(reports.All());
    EXPECT_EQ(FileBytes(File(c.file) + ".BAD"), c.bytes);
    EXPECT_EQ(Texts(), events);
    EXPECT_EQ(ReceivedTexts(), c.mail);
    // The store goes on: new events and mail are kept and read back after
    // the next start, which finds nothing more to say.
    Message(5, false, 9005, "5");
    Message(6, false, 9006, "6");
    reports.Clear();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(reports.All().empty()) << testing::PrintToString(reports.All());
    TextList more = events;
    more.insert(more.end(), {"event 5", "event 6"});
    EXPECT_EQ(Texts(), more);
    TextList mail = c.mail;
    mail.insert(mail.end(), {"mail 5", "mail 6"});
    EXPECT_EQ(ReceivedTexts(), mail);
  }
}

// Case: without marks it could trust, the store took the messages a start
// hands over again for new ones and filed the events and mail of the unsaved
// tail twice (those stamped at the saved clock, which no time filter tells
// apart from the ones before the save). And a start stopped before the
// hand-over was over left marks that named no message of the journal, which
// the start after it trusted: it filed the whole hand-over a second time;
// and a store opened at a clock past the save's matched no record stamped
// before that clock.
TEST_F(SideFiles, WithoutMarksItCanTrustTheStoreTakesNoMessageHandedOverAgainTwice) {
  ASSERT_TRUE(Open());
  Message(1, false, 9990, "before the save");
  // The game is saved at 10000; the messages after it are handed over again
  // by the next start.
  Message(2, false, 10000, "at the save");
  Message(3, false, 10000, "at the save too");
  Message(4, false, 10001, "after the save");
  const std::map<std::string, Bytes> files = KeepFiles();

  // Marks of another folder's store whose journal has another lineage: they
  // read and their counts cover these files'.
  Game::TByteWriter foreign;
  foreign.Bytes("OVMP", 4);
  for (int kind = 0; kind < 2; ++kind)
    for (int twice = 0; twice < 2; ++twice) {
      const Game::TJournalPos at = MessageAt(40, 99);
      foreign.U32(9).U32(static_cast<uint32_t>(at.Lineage)).U32(0).U32(static_cast<uint32_t>(at.Serial)).U32(0);
      foreign.U32(at.Offset);
    }
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < foreign.Size(); ++i) hash = (hash ^ foreign.Data()[i]) * 16777619u;
  foreign.U32(hash);
  Bytes damaged = files.at("MAIL.POS");
  damaged[20] ^= 1;
  struct Case {
    const char* what;
    bool present;
    Bytes marks;
    size_t told;  // reports over all the starts: a missing file is no damage
  };
  const Case cases[] = {
      {"missing", false, {}, 0},
      {"damaged", true, damaged, 1},
      {"of another folder", true, Bytes(foreign.Data(), foreign.Data() + foreign.Size()), 0},
  };
  const TextList all{"at the save", "at the save too", "after the save", "new"};
  const auto handOver = [&](uint64_t k) {
    Message(k, true, k == 4 ? 10001 : 10000, k == 2 ? "at the save" : k == 3 ? "at the save too" : "after the save");
  };
  // How far the starts before the last one came before they were stopped
  // (none, just opened, one message into the hand-over), and the clock the
  // last one opens the store at (again later in a run, past the save's).
  struct Start {
    std::vector<uint64_t> stopped;
    uint32_t clock;
  };
  const Start starts[] = {{{}, 10000}, {{1}, 10000}, {{1, 2}, 10000}, {{2}, 10000}, {{}, 10001}, {{2}, 10001}};
  for (const Case& c : cases)
    for (const Start& start : starts) {
      SCOPED_TRACE(std::string(c.what) + ", starts stopped after messages " + testing::PrintToString(start.stopped) +
                   ", opened at " + std::to_string(start.clock));
      PutFilesBack(files);
      if (c.present) PutFile(File("MAIL.POS"), c.marks);
      else std::filesystem::remove(File("MAIL.POS"));
      reports.Clear();
      m_Game.Server.ServerParams.ModelTime = 10000;
      // A stopped start hands over the messages up to its stop (1: none);
      // the files stay as it left them.
      for (const uint64_t last : start.stopped) {
        ASSERT_TRUE(Open());
        for (uint64_t k = 2; k <= last; ++k) handOver(k);
        store.reset();
      }
      m_Game.Server.ServerParams.ModelTime = start.clock;
      ASSERT_TRUE(Open());
      for (uint64_t k = 2; k <= 4; ++k) handOver(k);
      Message(5, false, 10002, "new");
      ASSERT_TRUE(Open());
      TextList events{"event before the save"}, mail{"mail before the save"};
      for (const std::string& t : all) {
        events.push_back("event " + t);
        mail.push_back("mail " + t);
      }
      EXPECT_EQ(Texts(), events);
      EXPECT_EQ(ReceivedTexts(), mail);
      EXPECT_EQ(reports.All().size(), c.told) << testing::PrintToString(reports.All());
      // Stopped again before a save: the marks written once the hand-over was
      // over hold every message handed over, the new one too.
      for (uint64_t k = 2; k <= 4; ++k) handOver(k);
      Message(5, true, 10002, "new");
      EXPECT_EQ(store->EventCount(), events.size());
      EXPECT_EQ(store->UserMailCount(), mail.size());
      // A message that merely looks like one held is new once the hand-over is over.
      Message(6, false, 10002, "new");
      EXPECT_EQ(store->EventCount(), events.size() + 1);
      EXPECT_EQ(store->UserMailCount(), mail.size() + 1);
    }
}

// Case: a start that could not open the received mail for writing showed none
// and wrote marks with a mail count of 0; the next start, the file writable
// again, cut it to 0. Any step of an opening that fails, the next start holds
// every event and mail.
TEST_F(SideFiles, AnOpeningWhoseWritesFailCutsNothingAtTheNextStart) {
  ASSERT_TRUE(Open());
  for (uint64_t k = 1; k <= 3; ++k) Message(k, false, 9000 + static_cast<uint32_t>(k), std::to_string(k));
  const std::map<std::string, Bytes> files = KeepFiles();
  const TextList events{"event 1", "event 2", "event 3"}, mail{"mail 1", "mail 2", "mail 3"};
  const uint64_t steps = TestSupport::StepsOf([&] { ASSERT_TRUE(Open()); });
  ASSERT_GE(steps, 3u);
  int mailNotWritable = 0;
  for (uint64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE("step " + std::to_string(n) + " of " + std::to_string(steps) + " fails");
    PutFilesBack(files);
    reports.Clear();
    {
      TestSupport::FailingStep fails(n);
      Open();
    }
    if (reports.Has("Cannot open the file " + File("UMAIL.DAT"))) {
      ++mailNotWritable;
      // Shown all the same.
      EXPECT_EQ(ReceivedTexts(), mail);
    }
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), events);
    EXPECT_EQ(ReceivedTexts(), mail);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReceivedTexts(), mail);
  }
  EXPECT_EQ(mailNotWritable, 1);
}

// Case: the first opening of a new game's store created each file empty and
// then wrote its header; a kill between (the registration's first start)
// left an empty event log, which the next start took for damage, set aside
// and reported in a box. Killed at any step of that first opening, the next
// start opens without a word and keeps what it is given.
TEST_F(SideFiles, AFirstOpeningKilledAtAnyStepLeavesNothingToReport) {
  const uint64_t steps = TestSupport::StepsOf([&] { ASSERT_TRUE(Open()); });
  ASSERT_GE(steps, 4u);
  for (uint64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
    store.reset();
    for (const auto& entry : std::filesystem::directory_iterator(game.Path())) std::filesystem::remove(entry.path());
    ASSERT_TRUE(TestSupport::EndsAtStep(n, [&] { Open(); }));
    reports.Clear();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(reports.All().empty()) << testing::PrintToString(reports.All());
    Message(1, false, 9001, "1");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), TextList{"event 1"});
    EXPECT_EQ(ReceivedTexts(), TextList{"mail 1"});
  }
}

// The yearly check runs again after a restart whose save came before its
// last run: the store files its events once a game year for an object and
// kind, whatever the clock of the run that comes again.
TEST_F(SideFiles, TheYearlyCheckFilesAnObjectsKindOnceAYear) {
  const auto check = [](uint32_t time, uint16_t kind, uint32_t planet) {
    bEMsg e = ObjectEvent(time, kind, "checked", 0, 1, planet);
    e.OncePerYear = true;
    return e;
  };
  ASSERT_TRUE(Open());
  // The server's word on an object stands for the check's as well (the log
  // does not tell them apart after a restart).
  ASSERT_TRUE(store->AddReceivedMail(ObjectEvent(9000, 35, "from the server", 0, 1, 7)));
  struct Step {
    bEMsg event;
    bool filed;
    bool restartBefore;
  };
  const Step steps[] = {
      {check(9010, 35, 5), true, false}, {check(9010, 35, 5), false, false}, {check(9030, 35, 5), false, true},
      {check(9005, 35, 5), false, true}, {check(9030, 19, 5), true, false},  {check(9030, 35, 6), true, false},
      {check(9109, 35, 5), false, true}, {check(9110, 35, 5), true, false},  {check(9111, 19, 5), false, true},
      {check(9130, 19, 5), true, false}, {check(9050, 35, 7), false, false},
  };
  uint32_t expected = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE("time " + std::to_string(s.event.Time) + " kind " + std::to_string(s.event.Template) + " planet " +
                 std::to_string(Game::GetLE32(s.event.Key + 4)));
    if (s.restartBefore) {
      ASSERT_TRUE(store->CommitEvents());
      ASSERT_TRUE(Open());
    }
    ASSERT_TRUE(store->AddReceivedMail(s.event));
    if (s.filed) ++expected;
    EXPECT_EQ(store->EventCount(), expected);
  }
}

}  // namespace
