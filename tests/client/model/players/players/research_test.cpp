/*
 * Checks the research record: what a level costs, how the record is set up and saved, how server
 * messages change it and how edited settings go back as a command. The fixture feeds hand-built
 * message bytes to the record and compares fields, filed events, notifications and the saved
 * bytes. Field labels, sent notifications and the message trace are shared state, so the fixture
 * or the test resets them before relying on them.
 */
#include "client/model/players/players/research.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/messagefixture.h"
#include "support/commandcapture.h"

using namespace Game;
using ModelTest::MessageGame;
using TestSupport::Message;

namespace {

// Holds a research record next to the small game it belongs to. The field-of-study labels are
// global, so the constructor gives them short names for the expected event texts and the
// destructor blanks them for later tests.
struct ResearchGame : MessageGame {
  ResearchGame() {
    // Field i is named "Fi", which is why the texts below read F1, F2 or F4.
    for (int i = 0; i < lblFieldOfStudyCount; ++i) lblFieldOfStudyF[i] = ("F" + std::to_string(i)).c_str();
    research.Init();
  }
  ~ResearchGame() override {
    for (TString& label : lblFieldOfStudyF) label = "";
  }
  // Empties the trace before handing the bytes over, so a trace check sees this one message and
  // not the earlier ones. Returns whether the record accepted the message.
  bool Apply(const std::vector<uint8_t>& bytes) {
    TByteReader in(bytes);
    Server.MessageTrace = "";
    return research.TM(in, {});
  }
  // The record as bytes. Comparing two of these shows a change in any saved field without naming
  // the fields one by one.
  std::vector<uint8_t> Saved() const {
    TByteWriter out;
    research.Save(out);
    return out.Take();
  }
  TResearch research;
};

}  // namespace

TEST(Research, LevelCost) {
  // Levels of zero and below cost nothing, and a negative level is accepted as input.
  const std::pair<int16_t, double> cases[] = {{-2, 0}, {0, 0}, {1, 50}, {2, 90}, {3, 160}, {4, 270}, {10, 5190}};
  for (const auto& [level, cost] : cases) EXPECT_DOUBLE_EQ(TResearch::LevelCost(level), cost) << level;
}

TEST(Research, RecordAndInit) {
  ResearchGame game;
  // The player's value is a percentage on top of 100, so -25 must give the rate 1 - 0.25 = 0.75
  // once Init runs again.
  game.Self().FS[1] = -25;
  game.research.Init();
  EXPECT_FLOAT_EQ(game.research.Fields[1].Rate, 0.75f);
  EXPECT_EQ(game.research.Fields[4].NextField, 4);
  EXPECT_EQ(game.research.Budget, 15);
  // OtherLevels is ten times the sum of the other five levels, less 50, and fields start at level
  // 1. Field 0 sees 4+1+1+1+1 = 8, so 80 - 50 = 30; field 2 sees five ones, so 0.
  game.research.Fields[2].Level = 4;
  game.research.CalcOtherLevels();
  EXPECT_EQ(game.research.Fields[0].OtherLevels, 30u);
  EXPECT_EQ(game.research.Fields[2].OtherLevels, 0u);

  const std::vector<uint8_t> saved = game.Saved();
  // Six entries of 20 bytes take the first 120 bytes, and 22 bytes follow them.
  ASSERT_EQ(saved.size(), 142u);
  EXPECT_EQ(saved[2 * 20 + 0], 4);  // field 2's level
  EXPECT_EQ(saved[120 + 1], 15);    // the budget after the six entries
  TResearch copy;
  TByteReader in(saved);
  ASSERT_TRUE(copy.Load(in));
  TByteWriter again;
  copy.Save(again);
  EXPECT_EQ(again.Vector(), saved);
}

TEST(Research, NewLevelLevelsToGoAndEvents) {
  struct Case {
    int16_t from, to;
    uint8_t toGo, next;
    bool repair;
    uint8_t leftToGo;
    std::vector<int> events;
    // The text shows the stored level less one: reaching 5 reads "level 4". LevelsToGo drops by
    // the levels gained but stays at 1 or more: 3 - 2 = 1, while 2 - 3 is held at 1. Template 4
    // replaces 3 when research moves to another field.
    const char* text;
  } cases[] = {
      {3, 5, 3, 1, false, 1, {3}, "level 4 F1 F1"},
      {3, 4, 3, 2, false, 2, {4}, "switch 3 F1 F2"},
      {3, 6, 2, 1, false, 1, {3}, "level 5 F1 F1"},
      {3, 4, 3, 2, true, 2, {}, ""},
  };
  for (const Case& c : cases) {
    ResearchGame game;
    game.research.Fields[1].Level = c.from;
    game.research.Fields[1].LevelsToGo = c.toGo;
    // In repair the record is still updated and the notification still sent, but no event is
    // filed.
    game.Server.UniverseState = c.repair ? usRepair : 0;
    ModelTest::SmallGame::Sent().clear();
    ASSERT_TRUE(game.Apply(Message().U8(1).U8(1).I16(c.to).F64(12.5).U8(c.next).Take()));
    EXPECT_STREQ(Server().MessageTrace.c_str(), "TM NewLevel ");
    EXPECT_EQ(game.research.Fields[1].LevelsToGo, c.leftToGo);
    EXPECT_EQ(game.research.Fields[1].Level, c.to);
    EXPECT_EQ(game.research.CurrentField, c.next);
    EXPECT_EQ(game.research.Fields[0].OtherLevels, static_cast<uint32_t>(10 * c.to - 10));
    EXPECT_EQ(game.Templates(), c.events);
    // Without an event there is no text to index.
    if (!c.events.empty()) {
      EXPECT_EQ(game.texts[0], c.text);
    }
    EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{8, 1, 0}));
  }
}

TEST(Research, ArtefactRefreshAndFullInfo) {
  ResearchGame game;
  TestSupport::WorldRecorder world;
  world.objectName = [](const uint8_t key[8], TString& name) {
    // Byte 4 is the low byte of the object id, so the first message's object is the one that gets
    // a name.
    if (key[4] != 44) return false;
    name = "Gaia";
    return true;
  };
  const std::vector<int> planetAndPlayer = {5, 6};
  // The first key says where the artefact was found, and it decides between the planet and the
  // player event. Points add up over both messages: 250 + 100 = 350.
  ASSERT_TRUE(game.Apply(Message().U8(2).Key(2, 0, 3, 44).Key(7, 2, 3, 9).U8(4).F64(250).Take()));
  ASSERT_TRUE(game.Apply(Message().U8(2).Key(7, 2, 3, 1).Key(7, 2, 3, 9).U8(4).F64(100).Take()));
  EXPECT_EQ(game.Templates(), planetAndPlayer);
  EXPECT_EQ(game.texts[0], "planet Gaia F4 250");
  EXPECT_EQ(game.texts[1], "player Vorn (RUS) F4 100");
  EXPECT_EQ(game.events[0].ObjectFlag, 1);
  EXPECT_EQ(game.events[0].Key[4], 44);
  EXPECT_EQ(game.events[0].Y, 9);
  EXPECT_DOUBLE_EQ(game.research.Fields[4].Points, 350);

  // The pass without the calendar bit must come first: it expects LastYearResources still at zero.
  // With the bit set, 1200 is stored there and the year's spending restarts at zero instead of
  // taking 300.
  for (bool newYear : {false, true}) {
    game.Server.ServerParams.CalendarMask = newYear ? 0x20 : 0;
    ASSERT_TRUE(game.Apply(Message().U8(3).U8(2).F64(77).U32(300).U32(1200).Take()));
    EXPECT_EQ(game.research.CurrentField, 2);
    EXPECT_DOUBLE_EQ(game.research.Fields[2].Points, 77);
    EXPECT_EQ(game.research.YearSpending, newYear ? 0u : 300u);
    EXPECT_EQ(game.research.LastYearResources, newYear ? 1200u : 0u);
  }
  game.Server.ServerParams.CalendarMask = 255;

  Message full;
  full.U8(4).U8(20).U8(3);
  // Entry i carries level i + 2 and next field 5 - i, so a swapped or shifted entry shows up in
  // the checks below.
  for (int i = 0; i < 6; ++i) full.I16(static_cast<int16_t>(i + 2)).F64(i).U8(2).U8(static_cast<uint8_t>(5 - i));
  ASSERT_TRUE(game.Apply(full.Take()));
  EXPECT_EQ(game.research.Budget, 20);
  EXPECT_EQ(game.research.Fields[5].Level, 7);
  EXPECT_EQ(game.research.Fields[0].NextField, 5);
  EXPECT_EQ(game.research.Fields[0].OtherLevels, 10u * (3 + 4 + 5 + 6 + 7) - 50);
}

TEST(Research, MessagesThatFailChangeNothing) {
  ResearchGame game;
  const std::vector<uint8_t> before = game.Saved();
  Message badFull;
  badFull.U8(4).U8(20).U8(6);  // current field 6 does not exist
  for (int i = 0; i < 6; ++i) badFull.I16(2).F64(1).U8(1).U8(0);
  const std::vector<std::vector<uint8_t>> refused = {
      Message().U8(1).U8(6).I16(4).F64(1).U8(0).Take(),                       // field 6
      Message().U8(1).U8(0).I16(4).F64(1).U8(9).Take(),                       // next current field 9
      Message().U8(2).Key(2, 0, 0, 1).Key(2, 0, 0, 1).U8(200).F64(5).Take(),  // field 200
      Message().U8(3).U8(7).F64(1).U32(1).U32(1).Take(),
      badFull.Take(),
      Message().U8(1).U8(0).I16(4).Take(),  // ends early
      Message().U8(9).Take(),               // no such sub-kind
  };
  // The bytes saved before the first message are the yardstick for every refusal, so a message
  // that is half applied and then refused would also fail here.
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(game.Apply(refused[i])) << i;
    EXPECT_EQ(game.Saved(), before) << i;
  }
  EXPECT_TRUE(game.events.empty());
  // A record ahead of the model clock refuses every message.
  game.research.Time = Server().ServerParams.ModelTime + 1;
  EXPECT_FALSE(game.Apply(Message().U8(3).U8(2).F64(1).U32(1).U32(1).Take()));
  // The trace stops after the prefix: the record refuses before it adds a sub-kind's name.
  EXPECT_STREQ(Server().MessageTrace.c_str(), "TM ");
}

TEST(Research, SendResearchChanges) {
  ResearchGame game;
  TestSupport::CommandCapture capture;
  TResearch edited;
  edited.Assign(game.research);
  game.PlayerState.Research = &game.research;
  EXPECT_TRUE(game.research.SameSettings(edited));
  // Equal settings count as success, and no command goes out.
  EXPECT_TRUE(TResearch::SendResearchChanges(game.research, edited));
  EXPECT_TRUE(capture.blocks.empty());

  edited.Budget = 30;
  edited.Fields[4].NextField = 2;
  edited.Fields[1].Points = 99;  // not a setting
  EXPECT_FALSE(game.research.SameSettings(edited));
  capture.Allow(false);
  EXPECT_FALSE(TResearch::SendResearchChanges(game.research, edited));
  EXPECT_TRUE(capture.blocks.empty());
  // A refused command leaves the original record as it was, so the same edit can be sent again.
  EXPECT_EQ(game.research.Budget, 15);

  capture.Allow(true);
  EXPECT_TRUE(TResearch::SendResearchChanges(game.research, edited));
  ASSERT_EQ(capture.blocks.size(), 1u);
  // Each change starts with 2 and its own code: 2,1,30 sets the budget and 2,3,4,2 makes field 2
  // follow field 4. Both travel in one block, and the changed points are left out.
  EXPECT_EQ(capture.blocks[0], (std::vector<uint8_t>{2, 1, 30, 2, 3, 4, 2}));
  EXPECT_TRUE(game.research.SameSettings(edited));

  edited.CurrentField = 3;
  edited.Fields[0].LevelsToGo = 4;
  EXPECT_TRUE(TResearch::SendResearchChanges(game.research, edited));
  // The previous edit was taken over into the original, so just the two new differences are sent:
  // current field 3 as 2,2,3 and four levels to go in field 0 as 2,4,0,4.
  EXPECT_EQ(capture.blocks[1], (std::vector<uint8_t>{2, 2, 3, 2, 4, 0, 4}));
}
