/*
 * Feeds player messages to the players model and checks what they leave behind: the player
 * objects, the open game's race record, PLAYER.INI, events, mails and notices. The first byte of a
 * message picks its sub-kind, and most tests build just the bytes they need; FullInfoMessage
 * supplies the long one that other tests use as their starting state. The own player's data lives
 * in three places, the SelfPlayer object, the race record and the ini file, and the tests compare
 * them because a change has to reach them together. The last test checks the shipped mail texts
 * instead of messages.
 */
#include "client/model/players/players/playermessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/messagefixture.h"
#include "client/model/players/players/playercolours.h"
#include "client/model/players/players/playerini.h"
#include "client/model/players/players/players.h"
#include "platform/ini/inifile.h"

using namespace Game;
using ModelTest::MessageGame;
using ModelTest::Notification;
using TestSupport::Message;

namespace {

std::vector<uint8_t> RaceBytes(const RaceRecord& race) {
  TByteWriter w;
  race.Write(w);
  return w.Take();
}

// The server's full information: player 2, an entry for the own number and
// one beyond MaxPlayers (both skipped), the own record with a control
// character in its name and the server's idea of the login fields.
std::vector<uint8_t> FullInfoMessage() {
  RaceRecord own;
  std::strcpy(own.RaceName, "New\aHumans");
  std::strcpy(own.Language, "ENG");
  std::strcpy(own.LognName, "SERVER");
  std::strcpy(own.Password, "LEAKED");
  own.Emblem = 6;
  own.FS[2] = 25;
  // An entry holds the player number, a byte for RaceInfo, the emblem, name, language, diplomacy
  // flags and relation. The expected RaceInfo 0x30 is the 3 of player 2 in the upper four bits.
  // Behind the own record, 0x80 arrives as UMode and 40 as PeriodOutScr.
  return Message()
      .U8(11)
      .U8(3)
      .U8(2)
      .U8(3)
      .U8(4)
      .Text("Vorn")
      .Text("RUS")
      .U8(0x01)
      .I8(2)
      .U8(1)
      .U8(0)
      .U8(0)
      .Text("Me")
      .Text("ENG")
      .U8(0)
      .I8(4)
      .U8(9)
      .U8(0)
      .U8(0)
      .Text("Ghost")
      .Text("XXX")
      .U8(0)
      .I8(4)
      .Bytes(RaceBytes(own))
      .U8(1)
      .U8(0x80)
      .U8(12)
      .U16(40)
      .Take();
}

std::string IniValue(const std::string& path, const char* key) {
  return Platform::TIniFile(path).ReadString("Step1", key, "<none>");
}

}  // namespace

TEST(PlayerMessages, FullInfoSetsPlayersRaceRecordAndPlayerIni) {
  MessageGame game;
  game.players->SetPlayer(std::make_unique<TPlayer>(3));
  ASSERT_TRUE(game.Player(FullInfoMessage()));
  EXPECT_STREQ(Server().MessageTrace.c_str(), "FullInfo ");

  const TPlayer* vorn = game.players->Player(2);
  ASSERT_NE(vorn, nullptr);
  EXPECT_EQ(vorn->RaceInfo, 0x30);
  EXPECT_EQ(vorn->Emblem, 4);
  EXPECT_EQ(vorn->Colour, DefaultPlayerColour(2));  // its own, not every player's red
  EXPECT_EQ(vorn->Relation, 2);
  EXPECT_EQ(vorn->DiplomacyFlags, 0x01);
  EXPECT_NE(game.players->Player(3), nullptr);  // not named: kept
  // SelfPlayer and entry 1 of the list must stay the same object, or changes made through one
  // would be missed by readers of the other.
  EXPECT_EQ(PlayerState().SelfPlayer, game.players->Player(1));
  EXPECT_STREQ(PlayerState().SelfPlayer->RaceName, "NewHumans");
  EXPECT_EQ(PlayerState().SelfPlayer->FS[2], 25);
  EXPECT_EQ(PlayerState().SelfPlayer->UMode, 0x80);
  EXPECT_EQ(PlayerState().SelfPlayer->PeriodOutScr, 40);
  // The message carries SERVER and LEAKED in these fields; the local login data must survive it,
  // in the record as well as in the ini file.
  EXPECT_STREQ(game.race.LognName, "PILOT");
  EXPECT_STREQ(game.race.Password, "OLDPASS");
  EXPECT_EQ(game.race.StarMapId, 0x1234u);
  EXPECT_EQ(game.race.Emblem, 6);
  EXPECT_EQ(game.racesShown.size(), 1u);

  const std::string ini = game.PlayerIniPath();
  EXPECT_EQ(IniValue(ini, "RaceName"), "NewHumans");
  EXPECT_EQ(IniValue(ini, "LognName"), "PILOT");
  EXPECT_EQ(IniValue(ini, "Emblem"), "6");
  // FakeProtect turns OLDPASS into "sealed:SSAPDLO", so the value reads back through
  // PasswordFromIni while a search for the clear text finds nothing.
  EXPECT_EQ(PasswordFromIni(IniValue(ini, "Password")), "OLDPASS");
  EXPECT_EQ(game.PlayerIni().find("OLDPASS"), std::string::npos);
  EXPECT_EQ(Platform::TIniFile(ini).ReadInteger("Step5", "FS2", 0), 25);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (Notification{6, 1, 0}));
}

TEST(PlayerMessages, EachSubKindAfterFullInfo) {
  struct Case {
    // The exact trace the message must leave, also used to label a failure. It is empty for
    // sub-kind 19, which leaves no trace.
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    std::vector<int> events;
    std::string text;  // of the first event
    // Compared as a whole list, so an extra or missing notice fails the case too.
    std::vector<Notification> notes;
  } cases[] = {
      {"New ",
       Message().U8(1).U8(3).U8(2).U8(5).Text("Zed").Text("DEU").U32(900).Take(),
       true,
       {0},
       "new Zed (DEU)",
       {{6, 1, 0}}},
      {"Drop ", Message().U8(2).U8(2).Take(), true, {1}, "gone Vorn (RUS)", {{6, 2, 0}}},
      {"ChangeRaceName ",
       Message().U8(3).U8(2).Text("Vorx").Take(),
       true,
       {113},
       "renamed Vorn (RUS) to Vorx (RUS)",
       {{6, 3, 2}}},
      {"ChangeRaceName ", Message().U8(3).U8(1).Text("Terrans").Take(), true, {}, "", {{6, 3, 1}}},
      {"ChangeEmblem ", Message().U8(4).U8(2).U8(9).Take(), true, {112}, "emblem Vorn (RUS)", {{6, 4, 2}}},
      {"ChangeEmblem ", Message().U8(4).U8(1).U8(9).Take(), true, {}, "", {{6, 4, 1}}},
      {"ChangeLanguage ",
       Message().U8(5).U8(2).Text("FRA").Take(),
       true,
       {114},
       "language Vorn (RUS) FRA",
       {{6, 5, 2}}},
      {"ChangeDiplomacy ", Message().U8(6).U8(2).I8(4).Take(), true, {108}, "ally Vorn (RUS)", {{6, 6, 2}}},
      {"ChangePassword ", Message().U8(7).Text("NEWPASS1").Take(), true, {}, "", {}},
      {"ChangeOMode ", Message().U8(8).U8(2).U8(3).Take(), true, {}, "", {{6, 6, 2}}},
      {"TextMail ", Message().U8(9).U8(2).Text("hello").Take(), true, {}, "", {}},
      {"RefreshScore ",
       Message().U8(10).I16(50).U8(0).U8(0).U8(1).U8(2).Zeros(44).U8(1).U32(990).I16(3).Take(),
       true,
       {},
       "",
       {{6, 10, 0}}},
      {"FullInfo ", FullInfoMessage(), true, {}, "", {{6, 1, 0}}},
      {"SetPQTemplate ", Message().U8(12).U8(6).Take(), false, {}, "", {}},
      {"PlayerScore ", Message().U8(13).U8(2).Zeros(44).U8(1).U32(990).Take(), true, {}, "", {{6, 10, 0}}},
      {"OnlineStatus ", Message().U8(14).U8(2).U8(1).Take(), true, {}, "", {{6, 6, 2}}},
      {"SendMapRegion ",
       Message().U8(15).U8(2).I32(1000).I32(2000).I32(3000).I32(500).Take(),
       true,
       {110},
       "region Vorn (RUS) 2.000:4.000 - 6.000:1.000",
       {}},
      {"end unpack ", Message().U8(16).Take(), false, {}, "", {}},
      {"ChangeSMode ", Message().U8(17).U8(3).Take(), true, {}, "", {}},
      {"ChangeUMode ", Message().U8(18).U8(0).U8(5).U16(20).Take(), true, {}, "", {}},
      {"", Message().U8(19).Take(), true, {}, "", {}},
      {"DebdSupport ", Message().U8(20).I8(-5).U32(0xFFFFFFFF).Take(), true, {115}, "support -5 -1", {}},
      {"Drop ", Message().U8(2).Take(), false, {}, "", {}},  // ends early
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageGame game;
    // Map positions are shown in units of this size: with 500, the region's 1000 and 2000 become
    // 2.000 and 4.000.
    game.Server.ServerParams.UnitsPerYear = 500;
    ASSERT_TRUE(game.Player(FullInfoMessage()));
    // Drops what the full information itself caused, such as its notice {6, 1, 0}, so that the
    // checks below see the effects of the case's message alone. Sent() is static and shared by all
    // games.
    game.events.clear();
    game.texts.clear();
    ModelTest::SmallGame::Sent().clear();
    game.Server.MessageTrace = "";

    EXPECT_EQ(game.Player(c.bytes), c.ok);
    EXPECT_STREQ(Server().MessageTrace.c_str(), c.name);
    EXPECT_EQ(game.Templates(), c.events);
    if (!c.events.empty()) {
      EXPECT_EQ(game.texts[0], c.text);
    }
    EXPECT_EQ(ModelTest::SmallGame::Sent(), c.notes);
    EXPECT_EQ(game.mapRefreshes, c.bytes[0] == 19 ? 1 : 0);
  }
}

TEST(PlayerMessages, OwnPlayerChangesReachPlayerIni) {
  MessageGame game;
  ASSERT_TRUE(game.Player(FullInfoMessage()));
  // The tab is removed before the name is cut to 30 characters. Cutting first would leave 29,
  // because the tab would have used up one place.
  ASSERT_TRUE(game.Player(Message().U8(3).U8(1).Text("Terr\tans of a very very long name indeed").Take()));
  ASSERT_TRUE(game.Player(Message().U8(4).U8(1).U8(11).Take()));
  ASSERT_TRUE(game.Player(Message().U8(5).U8(1).Text("RUSX").Take()));
  const std::string ini = game.PlayerIniPath();
  EXPECT_EQ(IniValue(ini, "RaceName"), "Terrans of a very very long na");
  EXPECT_STREQ(game.race.RaceName, "Terrans of a very very long na");
  EXPECT_EQ(IniValue(ini, "Emblem"), "11");
  EXPECT_EQ(game.race.Emblem, 11);
  EXPECT_STREQ(PlayerState().SelfPlayer->Language, "RUS");
  EXPECT_STREQ(game.race.Language, "RUS");
}

TEST(PlayerMessages, ChangePasswordLeavesNoClearPasswordOnDisk) {
  MessageGame game;
  // Starts from a file with a clear password, as the change must also get rid of the old one.
  TestSupport::WriteFileBytes(game.PlayerIniPath(), "[Step1]\nRaceName=Humans\nPassword=OLDPASS\n");
  TestSupport::CapturedReports reports{Game::Program()};
  ASSERT_TRUE(game.Player(Message().U8(7).Text("NEWPASS1").Take()));
  EXPECT_STREQ(game.race.Password, "NEWPASS1");
  std::string file = game.PlayerIni();
  EXPECT_EQ(file.find("NEWPASS1"), std::string::npos);
  EXPECT_EQ(file.find("OLDPASS"), std::string::npos);
  EXPECT_EQ(PasswordFromIni(IniValue(game.PlayerIniPath(), "Password")), "NEWPASS1");

  // Without a secret store the password is not written at all.
  game.Program.ProtectSecretHook = nullptr;
  // The sealed NEWPASS1 from the step before has to go as well: a missing key is expected, not the
  // outdated password.
  ASSERT_TRUE(game.Player(Message().U8(7).Text("OTHER22").Take()));
  file = game.PlayerIni();
  EXPECT_EQ(file.find("OTHER22"), std::string::npos);
  EXPECT_EQ(IniValue(game.PlayerIniPath(), "Password"), "<none>");
  for (const std::string& text : reports.All()) {
    EXPECT_EQ(text.find("NEWPASS1"), std::string::npos);
    EXPECT_EQ(text.find("OTHER22"), std::string::npos);
  }
  EXPECT_EQ(IniValue(game.PlayerIniPath(), "RaceName"), "Humans");

  // A race without a password keeps none, and that is nothing to report.
  reports.Clear();
  // The protect hook is still null here, but with nothing to seal the call succeeds and reports
  // nothing.
  EXPECT_TRUE(WritePlayerPassword(game.PlayerIniPath(), ""));
  EXPECT_EQ(IniValue(game.PlayerIniPath(), "Password"), "<none>");
  EXPECT_TRUE(reports.All().empty());
}

// A new password from the server that holds what a password cannot: the open
// game's record keeps what PLAYER.INI gives back after a restart, not more.
TEST(PlayerMessages, AChangedPasswordIsKeptAsPlayerIniWillGiveItBack) {
  MessageGame game;
  TestSupport::WriteFileBytes(game.PlayerIniPath(), "[Step1]\nRaceName=Humans\nPassword=OLDPASS\n");
  // Without the two control characters nine remain, NEWPASS12, and the password is cut to eight.
  ASSERT_TRUE(game.Player(Message().U8(7).Text("NE\x12W\x7FPASS12").Take()));
  EXPECT_STREQ(game.race.Password, "NEWPASS1");
  EXPECT_EQ(PasswordFromIni(IniValue(game.PlayerIniPath(), "Password")), game.race.Password);
}

// Relation 4 is the alliance: entering it raises event 108, leaving it raises 109 and also clears
// the online flag. A change between other values, 2 to 3, does neither. In all three cases the
// world refreshes the neighbours once.
TEST(PlayerMessages, DiplomacyAndOnlineFlag) {
  struct Case {
    int8_t from, to;
    bool online;
    std::vector<int> events;
  } cases[] = {{4, 2, false, {109}}, {2, 3, true, {}}, {2, 4, true, {108}}};
  for (const Case& c : cases) {
    MessageGame game;
    TestSupport::WorldRecorder world;
    game.Other().Relation = c.from;
    game.Other().Flags |= plOnline;
    ASSERT_TRUE(game.Player(Message().U8(6).U8(2).I8(c.to).Take()));
    EXPECT_EQ((game.Other().Flags & plOnline) != 0, c.online) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(game.Other().Relation, c.to);
    EXPECT_EQ(game.Templates(), c.events);
    EXPECT_EQ(world.neighbourRefreshes, 1);
  }
}

// A bracketed prefix picks the receiver and is cut from the text, but only when text follows it:
// "[A]" alone stays as written and goes to the own player, number 1. The mail is stamped one above
// the model time, 2001 for 2000.
TEST(PlayerMessages, TextMailReceivers) {
  struct Case {
    const char* text;
    uint8_t receiver;
    const char* kept;
  } cases[] = {
      {"[A]hello all", MailToAll, "hello all"},
      {"[x]secret", MailBroadcast, "secret"},
      {"[A]", 1, "[A]"},
      {"plain", 1, "plain"},
  };
  for (const Case& c : cases) {
    MessageGame game;
    game.Server.ServerParams.ModelTime = 2000;
    ASSERT_TRUE(game.Player(Message().U8(9).U8(5).Text(c.text).Take()));
    ASSERT_EQ(game.mails.size(), 1u) << c.text;
    EXPECT_EQ(game.mails[0].Receiver, c.receiver) << c.text;
    EXPECT_STREQ(game.mails[0].Text, c.kept);
    EXPECT_EQ(game.mails[0].Sender, 5);
    EXPECT_EQ(game.mails[0].Time, 2001u);
  }
  MessageGame game;
  const std::string longText(700, 'x');
  ASSERT_TRUE(game.Player(Message().U8(9).U8(5).Text(std::string(400, 'x')).Take()));
  EXPECT_EQ(std::strlen(game.mails[0].Text), 400u);
  // A text without its end within 512 bytes does not read.
  EXPECT_FALSE(game.Player(Message().U8(9).U8(5).Text(longText).Take()));
}

TEST(PlayerMessages, ServerDirectives) {
  MessageGame game;
  // Sender 255 is the server; directives are obeyed from this sender.
  auto fromServer = [&](const std::string& text, uint8_t sender = 255) {
    return game.Player(Message().U8(9).U8(sender).Text(text).Take());
  };
  // Tags match in either case, and a value runs up to the next brace with the blanks around it
  // removed. The refresh of 30 is raised to the minimum of 60.
  ASSERT_TRUE(fromServer("$ADV${ImgSrc} http://ads/a.png {HREF} http://ads/x?y=1 {refresh}30"));
  EXPECT_STREQ(PlayerState().AdvertImage.c_str(), "http://ads/a.png");
  EXPECT_STREQ(PlayerState().AdvertLink.c_str(), "http://ads/x?y=1");
  EXPECT_EQ(PlayerState().AdvertRefresh, 60u);
  ASSERT_TRUE(fromServer("$ADV${imgsrc}b.png{refresh} 90 "));
  EXPECT_EQ(PlayerState().AdvertRefresh, 90u);
  EXPECT_STREQ(PlayerState().AdvertLink.c_str(), "");
  // A directive without tags clears image and link but leaves the refresh at 90, unlike the reset
  // at the end of this test, which returns it to 60.
  ASSERT_TRUE(fromServer("$ADV$"));
  EXPECT_STREQ(PlayerState().AdvertImage.c_str(), "");
  EXPECT_EQ(PlayerState().AdvertRefresh, 90u);
  EXPECT_TRUE(game.mails.empty());

  EXPECT_STREQ(ExtractTagValue("see {HREF} word {next", "{href}").c_str(), "word");
  EXPECT_STREQ(ExtractTagValue("nothing here", "{href}").c_str(), "");

  // The closing sequence: only from the server, only with the exact prefix.
  ASSERT_TRUE(fromServer("$clp$"));
  ASSERT_TRUE(fromServer("$CLP$", 5));
  EXPECT_EQ(PlayerState().StarMapClosing, 0);
  EXPECT_EQ(game.mails.size(), 1u);
  ASSERT_TRUE(fromServer("$CLP$ bye"));
  EXPECT_EQ(PlayerState().StarMapClosing, 1);
  ResetPlayerSessionState();
  EXPECT_EQ(PlayerState().StarMapClosing, 0);
  EXPECT_EQ(PlayerState().AdvertRefresh, 60u);
}

TEST(PlayerMessages, TemplateSlotsFromTheServer) {
  MessageGame game;
  // A stand-in template: the byte of its record, freed by the templates that
  // made it.
  struct Fake {
    uint8_t value;
  };
  // Installs itself on construction and puts the previous templates back on destruction. The
  // pointers it hands out really point to Fake objects, so they may be freed only by its own Free,
  // which casts them back, and must not be used as real templates.
  struct FakeTemplates : TProductionTemplates {
    FakeTemplates() : previous(ProductionTemplates()) { SetProductionTemplates(this); }
    ~FakeTemplates() override { SetProductionTemplates(previous); }
    TPQTemplate* Load(TByteReader&) override { return nullptr; }
    TPQTemplate* Unpack(TByteReader& in) override {
      uint8_t v = 0;
      // A zero byte plays the unreadable record: null makes the message fail and leaves the slot
      // as it was.
      if (!in.U8(v) || v == 0) return nullptr;
      return reinterpret_cast<TPQTemplate*>(new Fake{v});
    }
    void Save(const TPQTemplate&, TByteWriter&) override {}
    void Free(TPQTemplate* t) override { delete reinterpret_cast<Fake*>(t); }
    TProductionTemplates* previous;
  } templates;
  // Returns 0 for an empty slot, which cannot be mistaken for a template because Unpack refuses
  // the value 0.
  auto value = [&](int slot) {
    const TPQTemplate* t = game.Self().Templates[slot].get();
    return t ? reinterpret_cast<const Fake*>(t)->value : 0;
  };

  ASSERT_TRUE(game.Player(Message().U8(12).U8(5).U8(7).Take()));
  EXPECT_EQ(value(5), 7);
  ASSERT_TRUE(game.Player(Message().U8(12).U8(5).U8(8).Take()));
  EXPECT_EQ(value(5), 8);
  EXPECT_FALSE(game.Player(Message().U8(12).U8(5).U8(0).Take()));  // does not read
  EXPECT_FALSE(game.Player(Message().U8(12).U8(6).U8(9).Take()));  // slot 6 is local
  EXPECT_EQ(value(5), 8);
  EXPECT_EQ(value(6), 0);
  // Locals are destroyed in reverse order, so templates goes before game. A template left in the
  // slot would outlive the object that has to free it.
  game.Self().Templates[5].reset();
}

// Without the world a relation still changes; without the templates a
// template message is refused and the slot stays empty (the same record is
// taken once they are there).
TEST(PlayerMessages, WithoutTheWorldAndTheTemplatesTheMessagesGoOn) {
  MessageGame game;
  // No WorldRecorder is created in this test, which is what leaves the world unset.
  ASSERT_EQ(PlayersWorld(), nullptr);
  ASSERT_TRUE(game.Player(Message().U8(6).U8(2).I8(4).Take()));
  EXPECT_EQ(game.Other().Relation, 4);

  // The fixture installed these templates; they are put back before the second attempt, which
  // sends the same bytes and must now fill the slot.
  TProductionTemplates* const installed = ProductionTemplates();
  SetProductionTemplates(nullptr);
  EXPECT_FALSE(game.Player(Message().U8(12).U8(5).U8(1).U8(0).Take()));
  SetProductionTemplates(installed);
  EXPECT_EQ(game.Self().Templates[5], nullptr);
  ASSERT_TRUE(game.Player(Message().U8(12).U8(5).U8(1).U8(0).Take()));
  EXPECT_NE(game.Self().Templates[5], nullptr);
}

// The request is scheduled when bit 0x80 of UMode goes from set to clear; staying clear or staying
// set schedules nothing. The period is stored in all three cases.
TEST(PlayerMessages, UModeSchedulesAViewRequestWhenRequestsResume) {
  struct Case {
    uint8_t before, after;
    bool scheduled;
  } cases[] = {{0x80, 0x00, true}, {0x00, 0x00, false}, {0x80, 0x80, false}};
  for (const Case& c : cases) {
    MessageGame game;
    game.Self().UMode = c.before;
    ASSERT_TRUE(game.Player(Message().U8(18).U8(c.after).U8(3).U16(45).Take()));
    EXPECT_EQ((Server().UniverseState & usViewRequest) != 0, c.scheduled);
    EXPECT_EQ(game.Self().PeriodOutScr, 45);
  }
}

// The shipped event texts give every argument of the events of players and
// research a place.
class ShippedMailTemplates : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedMailTemplates, UseEveryArgument) {
  // LangPath is global and decides which folder the templates are read from, so it is saved here
  // and restored at the end for the tests that follow.
  const TString oldLang = LangPath;
  LangPath = (std::string(ORVANE_PROGRAM_DIR) + "/TEXT/" + GetParam()).c_str();
  const std::pair<int, int> events[] = {{0, 1},   {1, 1},   {3, 3},   {4, 3},   {5, 3},   {6, 3},  {108, 1},
                                        {109, 1}, {110, 2}, {112, 1}, {113, 2}, {114, 2}, {115, 2}};
  const char* const args[3] = {"<1>", "<2>", "<3>"};
  for (const auto& [number, count] : events) {
    const std::string text = FormatMailTemplate(number, args, count).c_str();
    // The markers <1> to <3> occur in no placeholder, so finding one proves its argument was
    // filled in. A remaining "{PM" would mean that a text asks for more arguments than its event
    // supplies.
    for (int k = 0; k < count; ++k) EXPECT_NE(text.find(args[k]), std::string::npos) << number << " " << k;
    EXPECT_EQ(text.find("{PM"), std::string::npos) << number;
  }
  LangPath = oldLang;
}

// The values are folder names under TEXT; a further shipped language is covered by adding its
// folder here.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedMailTemplates, ::testing::Values("ENG", "RUS"));
