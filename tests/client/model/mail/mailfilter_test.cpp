/*
 * Checks the event and mail filter lists: their files, their condition texts and the choice of
 * what they hide. Most tests build records with ParseConditions or direct field writes, then
 * either pass them to Hides and Apply or send them through Bytes, Save and Load and compare what
 * returns. The fixture supplies a short language file, so the built-in filter names are known. The
 * last test stands apart from it and compares the English and Russian text files in the source
 * tree.
 */
#include "client/model/mail/mailfilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtemplates.h"
#include "client/model/players/tech/techdescribe.h"
#include "mailfixture.h"
#include "platform/ini/inifile.h"

namespace {

using namespace MailTest;
using Game::bEMsg;
using Game::TEventCondition;
using Game::TMailCondition;
using Game::TMailFilterE;
using Game::TMailFilterU;

// The condition tests rely on a new record showing kind 8: only Kinds entries that a test sets to
// 0 are switched off.
std::unique_ptr<TMailFilterE::TRecord> UserEvents(const char* name) {
  auto r = std::make_unique<TMailFilterE::TRecord>();
  r->SetName(name);
  return r;
}

std::vector<std::string> Names(const TMailFilterE& list) {
  std::vector<std::string> out;
  for (const auto& r : list.Records()) out.push_back(r->Name);
  return out;
}

// Adds the mail templates and a known "None" label to the store fixture. The label table is global
// and outlives the test, so the old label is kept and put back.
class MailFilters : public MailStoreTest {
 protected:
  void SetUp() override {
    // The base goes first because it writes RMAIL.TXT and sets LangPath, where the filter names
    // come from.
    MailStoreTest::SetUp();
    Game::LoadMailTemplates();
    savedNone = Game::TechnologyLabels[Game::tlNone];
    Game::TechnologyLabels[Game::tlNone] = "None";
  }
  void TearDown() override {
    Game::TechnologyLabels[Game::tlNone] = savedNone;
    MailStoreTest::TearDown();
  }
  Game::TString savedNone;
};

TEST_F(MailFilters, EventFiltersAreSavedAndLoadedBackAfterTheBuiltInOnes) {
  TMailFilterE saved;
  auto a = UserEvents("Fleets of 3");
  a->Kinds[5] = 0;
  // The fields are exclude flag, object type, owner and number, so these are +F0U3 and
  // -P4000000000U0. The second number is above the signed 32-bit range and must survive the file
  // unchanged.
  a->Conds = {{0, 7, 3, 0}, {1, 2, 0, 4000000000u}};
  saved.Append(std::move(a));
  saved.Append(UserEvents("Second"));
  uint32_t row = 0;
  saved.SetCurrent(saved.Records()[0].get(), row);
  m_Game.Server.EventSwitches[9] = 0;
  ASSERT_TRUE(saved.Save(File("RFILTER.DAT").c_str()));
  Bytes bytes = FileBytes(File("RFILTER.DAT"));
  // The file is a 4-byte count, the user filters, the current filter's name and the event
  // switches. A filter takes a 41-byte name, 121 kind switches, a condition count and 7 bytes for
  // each condition. Here that is 4 + 177 + 163 + 162 = 506 bytes.
  ASSERT_EQ(bytes.size(), 4 + (41 + 121 + 1 + 14) + (41 + 121 + 1) + 41 + 121u);
  EXPECT_EQ(Game::GetLE32(bytes.data()), 2u);
  EXPECT_EQ(bytes[4 + 41 + 121], 2);  // condition count
  // The current filter is stored by name, not by index: 506 - 121 - 41 puts it at offset 344,
  // ahead of the switches.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[bytes.size() - 121 - 41])), "Fleets of 3");
  EXPECT_EQ(bytes[bytes.size() - 121 + 9], 0);

  // All switches go back on, so the 0 expected at switch 9 after loading can only come from the
  // file.
  std::memset(m_Game.Server.EventSwitches, 1, sizeof m_Game.Server.EventSwitches);
  TMailFilterE loaded;
  ASSERT_TRUE(loaded.LoadFile(File("RFILTER.DAT").c_str()));
  // Thirteen built-in filters come first: the pass-all one, named by the "None" label, then one
  // for each category. Category n sits at index n + 1, so M00 "Losses" is at 1 and M11 "Fleets" at
  // 12. The names between are empty because the fixture's language file lacks them. User filters
  // start at 13.
  EXPECT_EQ(Names(loaded), (std::vector<std::string>{"None", "Losses", "", "", "", "", "", "", "", "", "", "", "Fleets",
                                                     "Fleets of 3", "Second"}));
  EXPECT_EQ(loaded.Records()[0]->Id, -1);
  EXPECT_EQ(loaded.Records()[12]->Id, 12);
  ASSERT_EQ(loaded.Current(), loaded.Records()[13].get());
  EXPECT_EQ(loaded.Current()->Kinds[5], 0);
  EXPECT_EQ(loaded.Current()->Conds, (std::vector<TEventCondition>{{0, 7, 3, 0}, {1, 2, 0, 4000000000u}}));
  EXPECT_EQ(Game::Server().EventSwitches[9], 0);
  // A category filter shows exactly its category's kinds.
  for (int t = 0; t < Game::kMailTemplateCount; ++t)
    EXPECT_EQ(loaded.Records()[5]->Kinds[t], Game::EventCategory[t] == 4 ? 1 : 0) << t;
  EXPECT_EQ(loaded.Records()[5]->Kinds[7], 1);  // a new technology is research

  // No user filter and no current name: the pass-all filter is current; so it
  // is when the stored name matches no filter.
  Bytes none(4 + 41, 0);
  // The 45 zero bytes are a count of 0 and an empty current name; the 121 switches must follow or
  // the file would be too short.
  none.insert(none.end(), 121, 1);
  TMailFilterE empty;
  ASSERT_TRUE(empty.Load(none));
  EXPECT_EQ(empty.Count(), 13);
  EXPECT_TRUE(empty.IsAllCurrent());
  // Four letters are enough: the rest of the 41-byte name field is still zero and ends the string.
  std::memcpy(&none[4], "Gone", 4);
  TMailFilterE unknown;
  ASSERT_TRUE(unknown.Load(none));
  EXPECT_TRUE(unknown.IsAllCurrent());
}

TEST_F(MailFilters, FilterFilesThatCannotBeHeldAreRefusedWhole) {
  TMailFilterE saved;
  auto a = UserEvents("A");
  // Twenty conditions are the most a filter holds; the load of the untouched bytes below shows
  // that this many are accepted.
  a->Conds.assign(20, TEventCondition{0, 2, 0, 1});
  saved.Append(std::move(a));
  const Bytes good = saved.Bytes();
  TMailFilterE check;
  ASSERT_TRUE(check.Load(good));

  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes tooMany = good;
  // Offset 4 + 41 + 121 = 166 is the condition count of the first filter.
  tooMany[4 + 41 + 121] = 21;
  Bytes unterminated = good;
  // All 41 bytes are filled, which leaves no room for the terminating NUL.
  std::memset(&unterminated[4], 'x', 41);
  Bytes currentUnterminated = good;
  std::memset(&currentUnterminated[good.size() - 121 - 41], 'y', 41);
  const Case cases[] = {{"21 conditions", tooMany},
                        {"a name without its NUL", unterminated},
                        {"a current name without its NUL", currentUnterminated},
                        {"cut short", Bytes(good.begin(), good.end() - 1)},
                        {"a count past the end", Bytes{9, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(m_Game.Server.EventSwitches, 1, sizeof m_Game.Server.EventSwitches);
    TMailFilterE list;
    EXPECT_FALSE(list.Load(c.bytes));
    // The count is 0 and not 13: a refused file does not leave even the built-in filters in the
    // list.
    EXPECT_EQ(list.Count(), 0);
  }

  // The mail list's file likewise.
  TMailFilterU mail;
  auto u = std::make_unique<TMailFilterU::TRecord>();
  u->SetName("U");
  u->Conds.assign(20, TMailCondition{0, 3});
  mail.Append(std::move(u));
  Bytes mailBytes = mail.Bytes();
  TMailFilterU back;
  ASSERT_TRUE(back.Load(mailBytes));
  EXPECT_EQ(back.Current()->Conds.size(), 20u);
  // A mail filter has one receivers byte in place of the kind switches, so its condition count is
  // at 4 + 41 + 1 = 46.
  mailBytes[4 + 41 + 1] = 21;
  TMailFilterU refused;
  EXPECT_FALSE(refused.Load(mailBytes));
}

TEST_F(MailFilters, ASaveThatFailsLeavesTheOldFile) {
  TMailFilterU list;
  // A count of 0 and an empty current name, 4 + 41 bytes, are a whole mail filter file; it has no
  // event switches at its end.
  ASSERT_TRUE(list.Load(Bytes(45, 0)));
  auto u = std::make_unique<TMailFilterU::TRecord>();
  u->SetName("Mine");
  u->Receivers = Game::mrPersonal;
  // Append leaves the new filter current, which the rename through Current() below depends on.
  list.Append(std::move(u));
  ASSERT_TRUE(list.Save(File("UFILTER.DAT").c_str()));
  const Bytes before = FileBytes(File("UFILTER.DAT"));
  // Only the user's filter is written, not the built-in ones: 4 for the count, 43 for name,
  // receivers and condition count, and 41 for the current name.
  EXPECT_EQ(before.size(), 4 + 43 + 41u);
  list.Current()->SetName("Changed");
  for (int stop : {1, 2}) {
    int writes = 0;
    // The hook returns true to let a write through. With stop 1 the first write fails (1 < 1 is
    // false); with stop 2 the first passes and the second fails.
    m_Game.Mail.MailWriteFault = [&writes, stop] { return ++writes < stop; };
    EXPECT_FALSE(list.Save(File("UFILTER.DAT").c_str()));
    EXPECT_EQ(FileBytes(File("UFILTER.DAT")), before);
    EXPECT_FALSE(Game::TFile::Exists(File("UFILTER.DAT.tmp").c_str()));
  }
  // The hook refers to a counter that ended with the loop body, so it must be cleared before the
  // next save calls it.
  m_Game.Mail.MailWriteFault = nullptr;
  ASSERT_TRUE(list.Save(File("UFILTER.DAT").c_str()));
  TMailFilterU back;
  ASSERT_TRUE(back.LoadFile(File("UFILTER.DAT").c_str()));
  EXPECT_STREQ(back.Current()->Name, "Changed");
  EXPECT_EQ(back.Current()->Receivers, Game::mrPersonal);
}

// In a condition P is object type 2 and F is type 7; a number or owner of 0 matches any. An event
// that matches no condition is shown by a list of excludes and hidden by a list of includes.
TEST_F(MailFilters, EventFiltersHideByKindThenByTheFirstMatchingCondition) {
  auto filter = [](const char* conditions) {
    auto r = UserEvents("f");
    TMailFilterE::ParseConditions(conditions, *r);
    return r;
  };
  const bEMsg planet3 = ObjectEvent(1, 8, "", 2, 3, 12);
  const bEMsg planet4 = ObjectEvent(1, 8, "", 2, 4, 12);
  const bEMsg fleet3 = ObjectEvent(1, 8, "", 7, 3, 55);
  const bEMsg noObject = Event(1, 8, "");
  struct Case {
    const char* conditions;
    const bEMsg* event;
    bool hidden;
  };
  const Case cases[] = {
      {"", &planet3, false},
      {"+P0U3 ", &planet3, false},        // every planet of player 3
      {"+P0U3 ", &planet4, true},         // an include list hides what it does not name
      {"+P0U3 ", &noObject, false},       // ... but never an event without an object
      {"-F0U0 ", &fleet3, true},          // every fleet hidden
      {"-F0U0 ", &planet3, false},        // the rest shown
      {"-P12U0 +P0U0 ", &planet3, true},  // the first match decides
      {"+P12U0 -P0U0 ", &planet4, false},
      {"-F55U3 ", &fleet3, true},
      {"-F55U4 ", &fleet3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conditions);
    auto r = filter(c.conditions);
    EXPECT_EQ(TMailFilterE::Hides(r.get(), *c.event), c.hidden);
  }
  // The kind switch of a filter hides before any condition.
  auto kinds = filter("+P0U3 ");
  // Kind 8 is the template of planet3, which the condition +P0U3 would let through, so only the
  // switch can hide it.
  kinds->Kinds[8] = 0;
  EXPECT_TRUE(TMailFilterE::Hides(kinds.get(), planet3));
  EXPECT_FALSE(TMailFilterE::Hides(nullptr, planet3));

  // Apply counts for every filter and marks unread matches of the others.
  TMailFilterE list;
  list.Append(filter("-F0U0 "));
  list.Append(filter("+F0U0 "));
  uint32_t row = 0;
  list.SetCurrent(list.Records()[0].get(), row);
  // Apply returns whether the current filter, here -F0U0, hides the event. The event still counts
  // for the second filter, which would show it and so gets the unread mark.
  EXPECT_TRUE(list.Apply(fleet3));
  EXPECT_EQ(list.Records()[0]->MatchCount, 0u);
  EXPECT_EQ(list.Records()[1]->MatchCount, 1u);
  EXPECT_EQ(list.Records()[1]->HasUnread, 1);
  list.ResetCounts();
  EXPECT_EQ(list.Records()[1]->MatchCount, 0u);
}

TEST_F(MailFilters, MailFiltersPassServerMailAndTestReceiversThenSenders) {
  auto mail = [](uint8_t sender, uint8_t receiver) {
    Game::bUserMail m;
    m.Sender = sender;
    m.Receiver = receiver;
    return m;
  };
  TMailFilterU list;
  ASSERT_TRUE(list.Load(Bytes(45, 0)));
  // As with events, index 0 is not a named filter of the language file, so M01 "Allies" is at
  // index 2.
  const TMailFilterU::TRecord* allies = list.Records()[2].get();
  ASSERT_EQ(allies->Receivers, Game::mrAllies);
  EXPECT_STREQ(allies->Name, "Allies");
  // The last argument is the player's own number: receiver 1 is that player, 254 passes the allies
  // filter and 255 does not.
  EXPECT_TRUE(TMailFilterU::Hides(allies, mail(2, 1), 1));  // personal mail
  EXPECT_FALSE(TMailFilterU::Hides(allies, mail(2, 254), 1));
  EXPECT_FALSE(TMailFilterU::Hides(allies, mail(0, 1), 1));  // from the server
  EXPECT_TRUE(TMailFilterU::Hides(allies, mail(2, 255), 1));

  TMailFilterU::TRecord senders;
  senders.Receivers = 7;
  // The receiver test passes for these mails, so the sender conditions decide. Sender 6 matches
  // neither condition and is hidden because the list has an include.
  TMailFilterU::ParseConditions("+3 -5", senders);
  EXPECT_FALSE(TMailFilterU::Hides(&senders, mail(3, 1), 1));
  EXPECT_TRUE(TMailFilterU::Hides(&senders, mail(5, 1), 1));
  EXPECT_TRUE(TMailFilterU::Hides(&senders, mail(6, 1), 1));
  // Parsing replaces the old conditions: had +3 stayed in the list, sender 6 would still be
  // hidden.
  TMailFilterU::ParseConditions("-5", senders);
  EXPECT_FALSE(TMailFilterU::Hides(&senders, mail(6, 1), 1));
}

TEST_F(MailFilters, ConditionTextsParseAndFormat) {
  struct Case {
    const char* text;
    std::vector<TEventCondition> conditions;
    const char* formatted;
  };
  // Letters may be in either case and a missing sign means include. A bad owner becomes 0 and
  // keeps its condition, while an unknown letter, a missing number or one above 4294967295 drops
  // it. At most ten digits are read, so 12345678901 becomes 1234567890.
  const Case cases[] = {
      {"+P12U30", {{0, 2, 0, 12}}, "+P12U0 "},  // owner above the largest player number
      {"-f5u3  p7", {{1, 7, 3, 5}, {0, 2, 0, 7}}, "-F5U3 +P7U0 "},
      {"X12 +P +Fx P4294967296 P4294967295", {{0, 2, 0, 4294967295u}}, "+P4294967295U0 "},
      {"P12345678901", {{0, 2, 0, 1234567890u}}, "+P1234567890U0 "},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TMailFilterE::TRecord r;
    TMailFilterE::ParseConditions(c.text, r);
    EXPECT_EQ(r.Conds, c.conditions);
    EXPECT_EQ(TMailFilterE::FormatConditions(r), c.formatted);
  }
  std::string many;
  // The 21st condition is dropped and the first twenty stay in order, so the last one kept has
  // number 20.
  for (int i = 1; i <= 21; ++i) many += "+P" + std::to_string(i) + " ";
  TMailFilterE::TRecord r;
  TMailFilterE::ParseConditions(many.c_str(), r);
  ASSERT_EQ(r.Conds.size(), 20u);
  EXPECT_EQ(r.Conds.back().Number, 20u);

  TMailFilterU::TRecord u;
  // Senders run from 1 to 16. Unlike a bad owner in an event condition, 17 and 0 drop the whole
  // condition, as does x.
  TMailFilterU::ParseConditions("+3 -16 17 0 x 4", u);
  EXPECT_EQ(u.Conds, (std::vector<TMailCondition>{{0, 3}, {1, 16}, {0, 4}}));
  EXPECT_EQ(TMailFilterU::FormatConditions(u), "+3 -16 +4 ");
}

// The shipped language files hold every text the store and the filters read,
// and each template takes the same arguments in both languages.
TEST(MailTexts, BothLanguagesHaveEveryTemplateFilterNameAndKindName) {
  const std::string source = ORVANE_SOURCE_DIR;
  Platform::TIniFile eng(source + "/data/TEXT/ENG/RMAIL.TXT");
  Platform::TIniFile rus(source + "/data-cp1251/TEXT/RUS/RMAIL.TXT");
  auto placeholders = [](const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("{PM"); at != std::string::npos; at = text.find("{PM", at + 1))
      out.push_back(text.substr(at, text.find('}', at) - at + 1));
    // A translation may reorder or repeat arguments, so they are compared as sets: "{PM2} {PM1}
    // {PM1}" equals "{PM1} {PM2}".
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  for (int n = 0; n < Game::kMailTemplateCount; ++n) {
    char key[8];
    std::snprintf(key, sizeof key, "M%03d", n);
    const std::string e = eng.ReadString("MSG", key, ""), r = rus.ReadString("MSG", key, "");
    EXPECT_FALSE(e.empty()) << key;
    EXPECT_EQ(placeholders(e), placeholders(r)) << key;
    EXPECT_FALSE(eng.ReadString("NAME", key, "").empty()) << key;
    EXPECT_FALSE(rus.ReadString("NAME", key, "").empty()) << key;
  }
  for (int n = 0; n < Game::EventCategoryCount; ++n) {
    char key[8];
    // Filter names have two-digit keys such as M07, while templates and kind names have three,
    // such as M007.
    std::snprintf(key, sizeof key, "M%02d", n);
    EXPECT_FALSE(eng.ReadString("EFILTER", key, "").empty()) << key;
    EXPECT_FALSE(rus.ReadString("EFILTER", key, "").empty()) << key;
    // The receiver names share this loop, so they are all checked only while there are no more of
    // them than event categories.
    if (n < Game::MailReceiverFilterCount) {
      EXPECT_FALSE(eng.ReadString("UFILTER", key, "").empty()) << key;
      EXPECT_FALSE(rus.ReadString("UFILTER", key, "").empty()) << key;
    }
  }
}

}  // namespace
