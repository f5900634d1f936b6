// The playback engine on records written by the model: step groups, the damage
// split and splash, hit bits, the attack panel's lines, damaged streams, the
// timer's periods, the silent replay, salvo and board geometry, and clicks.
#include "client/ui/battle/battleplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/ui/battle/battlerecord.h"
#include "client/ui/battle/boarddraw.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using namespace BattleTest;

// What the engine told the window.
struct TRecordingSink : TBattleSink {
  // Holds what came since the last ClearAttackPanel, while the other records pile up for as long
  // as the fixture lives.
  std::vector<std::pair<TPanelLine, std::string>> lines;
  std::vector<std::string> progress, phases;
  int moveSteps = 0, attackSteps = 0, paused = 0;
  void SetPhase(const TString& text, bool) override { phases.push_back(text.c_str()); }
  void SetProgress(const TString& text) override { progress.push_back(text.c_str()); }
  void ClearAttackPanel() override { lines.clear(); }
  void AttackLine(TPanelLine kind, const TString& text) override { lines.emplace_back(kind, text.c_str()); }
  void ShowMoveStep() override { ++moveSteps; }
  void ShowAttackStep() override { ++attackSteps; }
  void Paused() override { ++paused; }
};

// The engine reads records from disk, so Open writes one into a temporary folder and sets the sink
// and texts before loading. A test may call Open repeatedly; Open itself does not reset the sink.
class Playback : public ::testing::Test {
 protected:
  // A record of one round with the tokens and the stream.
  void Open(const std::vector<TTokenSpec>& tokens, int32_t moves, int32_t attacks, const TStream& stream,
            int rounds = 1) {
    // A token's design is an index into its owner's list: owner 1 with design 0 is "Blue - Scout",
    // owner 2 with design 0 is "Red - Raider".
    TRecord record;
    record.AddPlayer(1, "Blue", {{"Scout", 100}, {"Frigate", 40}});
    record.AddPlayer(2, "Red", {{"Raider", 100}});
    for (int r = 0; r < rounds; ++r)
      record.AddRound(static_cast<uint32_t>(r), 10u + r, tokens, moves, attacks, stream.Bytes());
    path = temp.File("77.BTL");
    record.Write(path);
    play.Sink = &sink;
    // The expected panel lines in the tests depend on these formats. sTpdMMiss takes the missed
    // count first, then the fired count.
    play.Texts.sAttacked = "fires at";
    play.Texts.sDDoing = "cell %d:%d";
    play.Texts.sSDDoing = "shields %d";
    play.Texts.sADDoing = "armour %d";
    play.Texts.sDestroy = "destroyed %d";
    play.Texts.sTpdAMiss = "all %d missed";
    play.Texts.sTpdMMiss = "%d of %d missed";
    play.Texts.sMoreDmg = "splash %d for %d";
    ASSERT_TRUE(play.OpenRecord(path));
    ASSERT_TRUE(play.LoadBattleRound(0));
  }
  // Looks the token up in the current round on each call, so it still works after LoadBattleRound.
  // ASSERT_NE needs a void function, hence EXPECT_NE.
  TBBToken& Token(uint32_t id) {
    TBBToken* t = play.Round()->FindToken(id);
    EXPECT_NE(t, nullptr) << id;
    return *t;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : sink.lines) out.push_back(l.second);
    return out;
  }

  TestSupport::TempDir temp;
  std::string path;
  TBattlePlayback play;
  TRecordingSink sink;
};

TEST_F(Playback, MovesOfOneStepIdAreOneStepUnlessMovedOneByOne) {
  const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0}, {.id = 2, .x = 5, .y = 5}};
  TStream s;
  // m_iStep counts events, not step ids: the first call plays the three events of id 5 and stops
  // at 3, the second plays id 6 and stops at 4.
  s.Move(5, 1, 1, 0).Move(5, 2, 5, 6).Move(5, 1, 2, 0).Move(6, 2, 5, 7);
  Open(tokens, 4, 0, s);
  EXPECT_TRUE(play.PlayBattleStep(false, false, 0));
  EXPECT_EQ(play.m_iStep, 3);
  EXPECT_EQ(sink.progress.back(), "3/4");
  EXPECT_EQ(play.Round()->Head(2, 0), &Token(1));
  EXPECT_EQ(Token(1).MovesMade, 2);
  // The selection follows the last token moved.
  EXPECT_EQ(play.m_pSelToken, &Token(1));
  EXPECT_EQ(play.m_iSelX, 2);
  EXPECT_TRUE(play.PlayBattleStep(false, false, 0));
  EXPECT_EQ(play.m_iStep, 4);
  EXPECT_EQ(Token(2).Row(), 7);

  // One by one, the same stream takes four steps.
  ASSERT_TRUE(play.LoadBattleRound(0));
  // With the first argument true a call plays one event. The limit of 10 ends the loop should
  // m_iStep stop advancing.
  int ticks = 0;
  while (play.m_iStep < play.m_iSteps && ticks < 10) {
    ASSERT_TRUE(play.PlayBattleStep(true, false, 0));
    ++ticks;
  }
  EXPECT_EQ(ticks, 4);
}

TEST_F(Playback, TheDamageSplitFollowsTheShipsInOrder) {
  struct Case {
    std::vector<float> ships;
    float damage;
    std::vector<float> after;
    float applied;
    int destroyed;
  };
  // With 15 on {10, 20, 30, 40} the first ship takes 10 and falls; the other 5 are expected as 2.5
  // each on the third and fourth. With 30 on {0, 7, 9} the applied damage stops at 7 + 9 = 16, and
  // the ship already at 0 does not count as destroyed.
  const Case cases[] = {
      {{10, 10, 10}, 25, {0, 0, 5}, 25, 2},
      {{10, 20, 30, 40}, 15, {0, 20, 27.5f, 37.5f}, 15, 1},
      {{5, 8}, 3, {2, 8}, 3, 0},
      {{0, 7, 9}, 30, {0, 0, 0}, 16, 2},
      {{3, 50}, 0.1f, {2.9f, 50}, 0.1f, 0},
  };
  for (const Case& c : cases) {
    TBBToken t;
    t.Values = c.ships;
    int destroyed = 0;
    // Changes t.Values in place and returns the damage the ships really took, which can be less
    // than the damage asked for.
    const float applied = TBattlePlayback::SplitDamage(t, c.damage, destroyed);
    EXPECT_NEAR(applied, c.applied, 1e-4) << c.damage;
    EXPECT_EQ(destroyed, c.destroyed) << c.damage;
    ASSERT_EQ(t.Values.size(), c.after.size());
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(t.Values[i], c.after[i], 1e-4) << c.damage << " " << i;
    EXPECT_EQ(t.Flags & 0xC0, 0xC0);
  }
}

TEST_F(Playback, AnAttackWritesItsLinesAndChangesTheBoardAlike) {
  const std::vector<TTokenSpec> tokens = {
      {.id = 1, .owner = 1, .design = 0, .x = 1, .y = 1, .ships = {100}},
      {.id = 2, .owner = 2, .design = 0, .x = 4, .y = 1, .ships = {10, 10, 10}, .shields = 50},
      {.id = 3, .owner = 2, .design = 0, .x = 4, .y = 2, .ships = {30, 30}}};
  TStream s;
  // Token 99 is not on the board, so its entry must be left out: the panel reports one token
  // splashed for 5 + 12 = 17, not two for 19.
  s.Beam(1, 1, 2, 20, 25, {{3, 5, 12}, {99, 1, 1}});
  Open(tokens, 0, 1, s);
  ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
  // Cells are shown counted from 1, so column 4, row 1 reads "cell 5:2". The target's ship count
  // is the one before the damage: 3, although 2 are then destroyed.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Blue - Scout * 1", "fires at", "Red - Raider * 3", "cell 5:2",
                                               "shields 20", "armour 25", "destroyed 2", "splash 1 for 17"}));
  EXPECT_EQ(sink.lines.front().first, TPanelLine::Attacker);
  EXPECT_EQ(sink.lines[2].first, TPanelLine::Target);
  EXPECT_EQ(sink.lines.back().first, TPanelLine::Splash);
  EXPECT_FLOAT_EQ(Token(2).StackPoints, 30);
  EXPECT_EQ(Token(2).StepMark, hbBeam);
  // Splash of 12 shared over two ships, the token's shields down by 5.
  EXPECT_FLOAT_EQ(Token(3).Values[0], 24);
  EXPECT_FLOAT_EQ(Token(3).Values[1], 24);
  // The default of -1 less 5: splash is subtracted without a stop at 0.
  EXPECT_FLOAT_EQ(Token(3).StackPoints, -6);
  ASSERT_EQ(play.Attacks().size(), 1u);
  EXPECT_FLOAT_EQ(play.Attacks()[0].second.ArmourDamage, 25);
  EXPECT_FLOAT_EQ(play.Attacks()[0].second.SplashDamage, 17);
  // The attacker is selected and in front; the next step collects the
  // destroyed ships of the target.
  EXPECT_EQ(play.m_pSelToken, &Token(1));
  EXPECT_EQ(sink.attackSteps, 1);
}

TEST_F(Playback, DamageAndArmourBeyondAWholeNumberOrNotANumberStopAtTheLimits) {
  // Figures from a file or the wire are floats of any value: the panels show
  // what lies beyond an int at its limit and what is not a number as 0.
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<TTokenSpec> tokens = {
      {.id = 1, .owner = 1, .design = 0, .x = 1, .y = 1, .ships = {100}},
      {.id = 2, .owner = 2, .design = 0, .x = 4, .y = 1, .ships = {1e30f, 5}, .shields = 1e12f},
      {.id = 3, .owner = 2, .design = 0, .x = 4, .y = 2, .ships = {nan, 7}, .shields = -3e9f}};
  TStream s;
  // The nan reaches the splash total, which is shown as 0. Taking 3e9 from 1e30 is lost in float
  // precision, so no ship of token 2 falls and no "destroyed" line appears.
  s.Beam(1, 1, 2, 5e9f, 3e9f, {{3, nan, 0}});
  s.Beam(2, 1, 3, 0, 10);
  s.Beam(3, 1, 2, 0, inf);
  Open(tokens, 0, 3, s);
  ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Blue - Scout * 1", "fires at", "Red - Raider * 2", "cell 5:2",
                                               "shields 2147483647", "armour 2147483647", "splash 1 for 0"}));
  play.m_pSelToken = &Token(2);
  TSelectionPanel panel = DescribeSelection(play);
  ASSERT_GE(panel.Rows.size(), 2u);
  EXPECT_EQ(std::string(panel.Rows[0].second.c_str()), "2147483647dp");  // armour
  EXPECT_EQ(std::string(panel.Rows[1].second.c_str()), "2147483647dp");  // shields
  play.m_pSelToken = &Token(3);
  panel = DescribeSelection(play);
  ASSERT_GE(panel.Rows.size(), 2u);
  EXPECT_EQ(std::string(panel.Rows[0].second.c_str()), "7dp");
  EXPECT_EQ(std::string(panel.Rows[1].second.c_str()), "0dp");
  // A ship of no number counts as gone: the 10 fall on the ship of 7.
  ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
  EXPECT_EQ(Texts().back(), "destroyed 1");
  // The line shows the damage taken, 7, not the 10 in the record.
  EXPECT_EQ(std::string(Texts()[Texts().size() - 2]), "armour 7");
  // An endless blow destroys the stack and shows at the limit.
  ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
  EXPECT_EQ(Texts().back(), "destroyed 2");
  EXPECT_EQ(std::string(Texts()[Texts().size() - 2]), "armour 2147483647");
  // The housekeeping drops the ships that truncate to nothing.
  play.m_pSelToken = nullptr;
  play.Round()->CollectDestroyedTokens();
  EXPECT_EQ(play.Round()->Head(4, 1), nullptr);
  EXPECT_EQ(play.Round()->Head(4, 2), nullptr);
}

TEST_F(Playback, SalvoTextsAndHitBits) {
  struct Case {
    uint16_t fired, hits;
    std::vector<std::string> tail;
    uint8_t silentBits;
  };
  // The missed count is fired less hits: 8 - 3 gives "5 of 8 missed". No hit at all uses the other
  // text, and no miss adds no line.
  const Case cases[] = {{8, 0, {"armour 0", "all 8 missed"}, hbTorpedoMiss},
                        {8, 3, {"armour 0", "5 of 8 missed"}, hbTorpedoHit},
                        {8, 8, {"armour 0"}, hbTorpedoHit}};
  for (const Case& c : cases) {
    const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0}, {.id = 2, .owner = 2, .x = 3, .y = 0}};
    TStream s;
    s.Salvo(1, 1, 2, c.fired, c.hits, 0, 0);
    Open(tokens, 0, 1, s);
    // Shown: the lines, and a salvo that sets the bits when it arrives.
    ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
    std::vector<std::string> texts = Texts();
    ASSERT_GE(texts.size(), 4u);
    // Skips attacker, verb, target and cell. A shield damage of 0 gets no line, and the 0.1 taken
    // from the armour shows as 0.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 4, texts.end()), c.tail) << c.hits;
    EXPECT_EQ(Token(2).StepMark, 0);
    ASSERT_EQ(play.m_Shots.size(), 1u);
    // 0.1 armour damage for an attack of no damage at all.
    EXPECT_NEAR(Token(2).Values[0], 99.9f, 1e-4);
    // Silent: the bits at once, no salvo.
    ASSERT_TRUE(play.LoadBattleRound(0));
    sink.lines.clear();
    // The last argument, 5, lies past the round's single event and the step runs silently; with 0
    // it was shown.
    ASSERT_TRUE(play.PlayBattleStep(false, false, 5));
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(Token(2).StepMark, c.silentBits);
    EXPECT_TRUE(play.m_Shots.empty());
  }
}

TEST_F(Playback, ASalvoFliesTwentySevenPixelsAFrameAndSetsItsBitsOnArrival) {
  const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0}, {.id = 2, .owner = 2, .x = 3, .y = 0}};
  TStream s;
  s.Salvo(1, 1, 2, 4, 2, 0, 10);
  Open(tokens, 0, 1, s);
  ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
  std::vector<int> heads;
  for (int frame = 0; frame < 5; ++frame) {
    // One call is one frame. The salvo is still reported in the frame in which it arrives, so the
    // fifth call returns a head and the sixth none.
    const std::vector<TShotHead> h = play.AdvanceShots();
    ASSERT_EQ(h.size(), 1u) << frame;
    // Less 17, the first head is at 0. The target is three columns or 105 pixels away, so the
    // fifth position, 4 x 27 = 108, is cut to 105.
    heads.push_back(h[0].X - 17);
    EXPECT_EQ(Token(2).StepMark, frame == 4 ? hbTorpedoHit : 0) << frame;
  }
  EXPECT_EQ(heads, (std::vector<int>{0, 27, 54, 81, 105}));
  // The next frame takes the arrived salvo away; steps go on only then.
  EXPECT_TRUE(play.AdvanceShots().empty());
  EXPECT_TRUE(play.m_Shots.empty());
}

TEST_F(Playback, ADamagedStreamPausesWithTheReadPositionAtTheStepsStart) {
  struct Case {
    const char* what;
    TStream stream;
    int32_t moves, attacks;
  };
  // The streams start with a good event and go on with a damaged one, so the place to stop at is
  // not simply the beginning.
  std::vector<Case> cases;
  cases.push_back({"cell column past 13", {}, 1, 0});
  // A cell byte holds the column in its low nibble and the row in its high one: 0x0E is column 14,
  // row 0, and 0xE3 below is column 3, row 14.
  cases.back().stream.Move(1, 1, 1, 1).Cell(2, 1, 0x0E);
  cases.push_back({"cell row past 13", {}, 1, 0});
  cases.back().stream.Move(1, 1, 1, 1).Cell(2, 1, 0xE3);
  cases.push_back({"unknown mover", {}, 1, 0});
  cases.back().stream.Move(1, 1, 1, 1).Move(2, 42, 1, 1);
  cases.push_back({"attack cut short", {}, 0, 1});
  for (Case& c : cases) {
    if (std::string(c.what) == "attack cut short") {
      c.stream.Beam(1, 1, 2, 0, 5);
      // Written by hand up to the shield damage; the armour damage and the splash count that Beam
      // would add are absent.
      c.stream.out.U32(2).U32(1).U32(2).U8(1).F32(0);
      c.attacks = 2;
    } else {
      // Both events must be declared, or the round would count as finished after the good one.
      c.moves = 2;
    }
    const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0}, {.id = 2, .owner = 2, .x = 3, .y = 0}};
    Open(tokens, c.moves, c.attacks, c.stream);
    play.Play();
    const int32_t before = play.m_iStep;
    ASSERT_TRUE(play.PlayBattleStep(false, false, 0)) << c.what;
    // After the good event this is where the damaged one starts. The failed read must leave the
    // position here, however far it got.
    const uint32_t at = play.Round()->Stream.Position;
    EXPECT_GT(play.m_iStep, before);
    EXPECT_FALSE(play.PlayUntil(false, false, c.moves + c.attacks)) << c.what;
    EXPECT_EQ(play.Round()->Stream.Position, at) << c.what;
    EXPECT_FALSE(play.m_bPlaying) << c.what;
  }
}

TEST_F(Playback, ASilentReplayReachesTheBoardOfAPlayedOne) {
  const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0, .ships = {100, 90}},
                                          {.id = 2, .owner = 2, .x = 6, .y = 6, .ships = {50, 50, 50}},
                                          {.id = 3, .owner = 2, .x = 6, .y = 7, .ships = {20}}};
  // Mixes what could make the two ways differ: two moves under step id 1, a splash, and a salvo
  // and a beam sharing step id 4.
  TStream s;
  s.Move(1, 1, 2, 2).Move(1, 2, 5, 5).Move(2, 1, 3, 3).Beam(3, 1, 2, 0, 60, {{3, 0, 5}}).Salvo(4, 2, 1, 6, 4, 0, 95);
  s.Beam(4, 3, 1, 0, 3).Beam(5, 1, 3, 0, 30);
  Open(tokens, 3, 4, s);
  // Writes id, cell and armour in rounded tenths, in cell and list order, so the order of tokens
  // within a cell counts too. Shields and hit bits are not compared.
  auto board = [this] {
    std::string out;
    for (const TBBToken* head : play.Round()->Cells)
      for (const TBBToken* t = head; t != nullptr; t = t->Next) {
        out += std::to_string(t->Id) + "@" + std::to_string(t->Cell) + ":";
        for (float v : t->Values) out += std::to_string(static_cast<int>(std::lround(v * 10))) + ",";
        out += ";";
      }
    return out;
  };
  // Played step by step, every salvo flown to its end.
  while (play.m_iStep < play.m_iSteps) {
    ASSERT_TRUE(play.PlayBattleStep(false, false, 0));
    while (!play.m_Shots.empty()) play.AdvanceShots();
  }
  const std::string played = board();
  ASSERT_TRUE(play.LoadBattleRound(0));
  sink.lines.clear();
  ASSERT_TRUE(play.PlayUntil(true, true, play.m_iSteps));
  EXPECT_EQ(board(), played);
  // Only the last event was shown.
  EXPECT_EQ(sink.lines.size(), 6u);
}

TEST(PlaybackRules, TimerPeriodsMovesAllowedAndDamagePercent) {
  // For a first argument of 5 the period is 11 - 2p: 9 at p = 1 and 1 at p = 5.
  const int periods[] = {9, 7, 5, 3, 1};
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(TBattlePlayback::TimerPeriod(5, p), periods[p - 1]) << p;
  // Each speed makes index x 0.25 moves a round over four rounds.
  for (uint8_t speed = 0; speed < 12; ++speed) {
    int sum = 0;
    // Speed 7 averages 1.75 moves a round, which no single round can allow, so the sum over four
    // rounds in a row, 8 to 11, is checked instead.
    for (uint32_t round = 0; round < 4; ++round) sum += TBattlePlayback::MovesAllowed(speed, round + 8);
    EXPECT_EQ(sum, speed);
  }
  EXPECT_EQ(TBattlePlayback::MovesAllowed(7, 2), 1);
  TBBToken t;
  t.Values = {100, 50};
  // Full armour is the ship count times the design's armour: 150 left of 200 is a loss of 25
  // percent.
  EXPECT_EQ(TBattlePlayback::DamagePercent(t, 100), 25);
  t.Values = {100, 100};
  EXPECT_EQ(TBattlePlayback::DamagePercent(t, 100), 0);
  t.Values = {33, 33, 34};
  // 100 left of 300 is a loss of 66.67 percent; the expected 67 shows that the result is not
  // truncated.
  EXPECT_EQ(TBattlePlayback::DamagePercent(t, 100), 67);
  // A design of no armour shows no damage instead of dividing by zero.
  EXPECT_EQ(TBattlePlayback::DamagePercent(t, 0), 0);
}

TEST(BoardGeometry, PlanetPlaceAndTrail) {
  // Places 13 and 0 lie at the top, y = 17; places 3 and 6 lie at the bottom, y = 490 - 17 - 64 =
  // 409.
  EXPECT_EQ(PlanetPlaceRect(13, 490, 490), QRect(304, 17, 64, 64));
  EXPECT_EQ(PlanetPlaceRect(0, 490, 490), QRect(17, 17, 64, 64));
  EXPECT_EQ(PlanetPlaceRect(3, 490, 490), QRect(409, 409, 64, 64));
  EXPECT_EQ(PlanetPlaceRect(6, 490, 490), QRect(122, 409, 64, 64));
  // The distances fall from 34 for a length of 40, and a length of 8 is too short for even one. At
  // 95 the flag makes one entry more.
  EXPECT_EQ(TrailDistances(40, true), (std::vector<int>{34, 28, 22, 17, 12, 7, 4}));
  EXPECT_EQ(TrailDistances(95, true).size(), 10u);
  EXPECT_EQ(TrailDistances(95, false).size(), 9u);
  EXPECT_TRUE(TrailDistances(8, true).empty());
}

TEST_F(Playback, ClickingACellCyclesThroughItsTokens) {
  const std::vector<TTokenSpec> tokens = {
      {.id = 1, .x = 2, .y = 2}, {.id = 2, .x = 2, .y = 2}, {.id = 3, .x = 2, .y = 2}, {.id = 4, .x = 5, .y = 5}};
  Open(tokens, 0, 0, TStream());
  std::vector<uint32_t> picked;
  for (int i = 0; i < 4; ++i) {
    play.ClickCell(2, 2);
    picked.push_back(play.m_pSelToken->Id);
  }
  // The first click takes the front token, later ones the next in the list, and after the last it
  // starts again. The order 1, 2, 3 relies on the record keeping the order in which the tokens
  // were given.
  EXPECT_EQ(picked, (std::vector<uint32_t>{1, 2, 3, 1}));
  // A cell of one token keeps it; an empty cell selects none.
  play.ClickCell(5, 5);
  play.ClickCell(5, 5);
  EXPECT_EQ(play.m_pSelToken->Id, 4u);
  play.ClickCell(9, 9);
  EXPECT_EQ(play.m_pSelToken, nullptr);
  // The cell is selected even when it holds no token.
  EXPECT_EQ(play.m_iSelX, 9);
}

TEST_F(Playback, NavigationStepsBackAndForthAndStopsAtTheEnds) {
  const std::vector<TTokenSpec> tokens = {{.id = 1, .x = 0, .y = 0}, {.id = 2, .owner = 2, .x = 6, .y = 0}};
  TStream s;
  // Three different step ids, so a plain forward click covers one event. Round 1 repeats the same
  // stream.
  s.Move(1, 1, 1, 0).Move(2, 2, 5, 0).Beam(3, 1, 2, 0, 10);
  Open(tokens, 2, 1, s, 2);
  // Back at event 0 of round 0 does nothing.
  play.bnBackwardClick(false, false);
  EXPECT_EQ(play.m_iRound + play.m_iStep, 0);
  play.bnForwardClick(false, false);
  play.bnForwardClick(false, false);
  EXPECT_EQ(play.m_iStep, 2);
  play.bnBackwardClick(false, false);
  EXPECT_EQ(play.m_iStep, 1);
  EXPECT_EQ(play.Round()->Head(1, 0)->Id, 1u);
  // Forward over the round's end loads the next round.
  for (int i = 0; i < 3; ++i) play.bnForwardClick(false, false);
  // From event 1 the clicks reach 2 and 3; the third both loads round 1 and plays its first event,
  // so m_iStep is 1, not 0.
  EXPECT_EQ(play.m_iRound, 1);
  EXPECT_EQ(play.m_iStep, 1);
  // With the first argument true the click runs to the end, here event 3 of the last round, where
  // a further click changes nothing.
  play.bnForwardClick(true, false);
  EXPECT_EQ(play.m_iStep, 3);
  EXPECT_FALSE(play.CanPlay());
  play.bnForwardClick(false, false);
  EXPECT_EQ(play.m_iStep, 3);
  // Back at the start of round 1 replays round 0 to its last event.
  play.bnBackwardClick(false, true);
  // The second argument true went back to the start of the current round.
  EXPECT_EQ(play.m_iStep, 0);
  play.bnBackwardClick(false, false);
  EXPECT_EQ(play.m_iRound, 0);
  EXPECT_EQ(play.m_iStep, 3);
  play.bnBackwardClick(true, false);
  EXPECT_EQ(play.m_iRound + play.m_iStep, 0);
}

}  // namespace
