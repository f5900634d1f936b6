/*
 * Drives the players model through its byte format, its score history and the tables built from
 * it, using a small two-player game, player 1 being the own player. Most tests follow one path:
 * fill in live players, save them to bytes, load those into a fresh container, then compare fields
 * or save again and compare bytes. The rest check how reports are filed by year, how a repair
 * merges old and new state, and what the display rows contain. Loading also writes the global
 * player state, and the world and production templates are global hooks too, so tests depend on
 * what is installed while they run.
 */
#include "client/model/players/players/players.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/playercolours.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/players/players/playertables.h"

using namespace Game;

namespace {

constexpr uint16_t Version = PackVersion(1, 2, 0, 5);

// Serialises the whole container. Comparing two such results is how the tests prove that nothing
// was lost or reordered by a load.
std::vector<uint8_t> Saved(const TPlayers& players) {
  TByteWriter out;
  players.Save(out);
  return out.Take();
}

// Builds a report whose first value equals its time, so entries from different times can be told
// apart. Value 7 is a parameter because it is the one that gets rescaled when a year closes.
TScoreEntry Report(uint32_t time, float value7 = 0, uint8_t rank = 0) {
  TScoreEntry e;
  e.Time = time;
  e.Values[7] = value7;
  e.Values[0] = static_cast<float>(time);
  e.Rank = rank;
  return e;
}

}  // namespace

// Checks three layers in turn: the fixed offsets of one player's record, the tail that only the
// own player writes, and the complete part loaded back. The offsets are literal numbers so that a
// changed field width shows up here even if saving and loading still agree with each other.
TEST(Players, PlayerRecordOffsetsAndPlayersPartRoundTrip) {
  using ModelTest::Tech;
  ModelTest::SmallGame game({Tech(0, 0, ModelTest::HullRecord(0, {{1, 4}}))});
  ASSERT_TRUE(game.loaded);
  TPlayer& other = game.Other();
  std::strcpy(other.RaceName, "Vorn");
  std::strcpy(other.Language, "ENG");
  other.RaceInfo = 0x21;
  other.Emblem = 7;
  other.FS[5] = -25;
  other.Relation = prFriendly;
  other.Colour = 0x00112233;
  other.History[0] = Report(800, 5.0f, 2);
  other.History[99].Rank = 9;
  other.Flags = plShowScore | plRaceFilter | plOnline;
  other.DiplomacyFlags = 0x15;
  other.Time = 0xA1B2C3D4;
  TSelfPlayer& self = game.Self();
  self.Budget = -3;
  self.RankTotal = 12;
  self.SMode = 5;
  self.UMode = 0x81;
  self.PeriodOldPI = 11;
  self.PeriodOutScr = 300;
  self.MaxMarkerId = 70;
  self.LastMarkerId = 71;
  self.TaskTemplates[6].emplace();
  (*self.TaskTemplates[6])[65] = 0xEE;

  TByteWriter record;
  other.Save(record);
  const std::vector<uint8_t>& r = record.Vector();
  // Stops the test on a short record, before the fixed offsets below are indexed.
  ASSERT_GT(r.size(), PlayerRecordSize);
  EXPECT_EQ(r[0], 0x21);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1])), "Vorn");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[32])), "ENG");
  EXPECT_EQ(r[36], 7);
  EXPECT_EQ(static_cast<int8_t>(r[67]), -25);
  EXPECT_EQ(r[68], 2);
  EXPECT_EQ(r[69], prFriendly);
  EXPECT_EQ(GetLE32(&r[71]), 0x00112233u);
  // The history starts at 75 with 49 bytes per entry, the rank being the last byte of each. A
  // hundred entries take 4900 bytes, which puts the flags at 4975.
  EXPECT_EQ(GetLE32(&r[75]), 800u);
  EXPECT_EQ(r[75 + 48], 2);            // rank of entry 0
  EXPECT_EQ(r[75 + 99 * 49 + 48], 9);  // rank of entry 99
  EXPECT_EQ(r[4975], plShowScore | plRaceFilter | plOnline);
  EXPECT_EQ(r[4976], 0x15);
  EXPECT_EQ(GetLE32(&r[4977]), 0xA1B2C3D4u);
  EXPECT_EQ(GetLE32(&r[4981]), other.Technologies.Time());  // the technologies follow

  // The own part follows the designs; the task template is kept raw.
  TByteWriter own;
  self.Save(own);
  const std::vector<uint8_t>& o = own.Vector();
  // Counts back from the end because the designs in front vary in length. The 18 bytes are the
  // plain own fields and the 66 are the one task template that is present.
  const size_t tail = o.size() - (16 + 66 + 18);
  // Numbers are little-endian: the budget of -3 becomes FD FF, 300 becomes 2C 01, and both marker
  // ids take four bytes.
  EXPECT_EQ(std::vector<uint8_t>(o.begin() + tail, o.begin() + tail + 18),
            (std::vector<uint8_t>{0xFD, 0xFF, 12, 0, 0, 5, 0x81, 11, 0x2C, 1, 70, 0, 0, 0, 71, 0, 0, 0}));
  // The very last byte belongs to slot 7 and the 66 before it are the template of slot 6, so the
  // presence byte of slot 6 sits 68 from the end. Template byte 65 is therefore second from last.
  EXPECT_EQ(o[o.size() - 68], 1);  // task slot 6 present, slot 7 empty
  EXPECT_EQ(o[o.size() - 2], 0xEE);
  EXPECT_EQ(o.back(), 0);

  const std::vector<uint8_t> part = Saved(*game.players);
  EXPECT_EQ(part[0], 2);
  EXPECT_EQ(part[1], 1);
  EXPECT_EQ(part[2], 1);  // players in ascending number
  TPlayers loaded(nullptr);
  TByteReader in(part);
  ASSERT_TRUE(loaded.Load(in, Version));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(PlayerState().SelfPlayer, loaded.Player(1));
  EXPECT_EQ(loaded.Player(2)->Flags, plShowScore | plRaceFilter);  // online is not kept
  // Saving writes the online bit but loading clears it, so it has to be put back before the two
  // parts can match byte for byte.
  loaded.Player(2)->Flags |= plOnline;
  EXPECT_EQ(Saved(loaded), part);
  EXPECT_EQ(PlayerState().LastBudget, -3);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{7, 1, 1}));
}

// Every other player was once given the same red, which the database kept:
// loaded, such a player takes its own colour; a colour the player chose stays.
TEST(Players, AStoredPlayerWithTheRedEveryoneGotTakesItsOwnColour) {
  ModelTest::SmallGame game({ModelTest::Tech(0, 0, ModelTest::HullRecord(0, {{1, 4}}))});
  ASSERT_TRUE(game.loaded);
  game.Other().Colour = kUnchosenPlayerColour;
  // Player 3 is the counterpart to player 2: its colour differs from the shared one, so loading
  // must leave it alone.
  auto chosen = std::make_unique<TPlayer>(3);
  chosen->Colour = 0x00112233;
  ASSERT_TRUE(game.players->SetPlayer(std::move(chosen)));
  const std::vector<uint8_t> part = Saved(*game.players);
  TPlayers loaded(nullptr);
  TByteReader in(part);
  ASSERT_TRUE(loaded.Load(in, Version));
  EXPECT_EQ(loaded.Player(2)->Colour, DefaultPlayerColour(2));
  EXPECT_EQ(loaded.Player(3)->Colour, 0x00112233u);
  EXPECT_NE(DefaultPlayerColour(2), DefaultPlayerColour(3));
}

// Damages one byte of a good part at a time. A failed load must leave the target empty and the
// global own player pointing where it did before.
TEST(Players, LoadFailsWithoutAValidOwnPlayer) {
  ModelTest::SmallGame game({});
  const std::vector<uint8_t> good = Saved(*game.players);
  struct Case {
    const char* what;
    uint8_t ownNumber;
  } cases[] = {{"own number names no saved player", 3}, {"own number 0", 0}, {"own number above MaxPlayers", 5}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    bytes[1] = c.ownNumber;
    TPlayers target(nullptr);
    // Taken before the load, since a successful load would replace this pointer.
    TSelfPlayer* before = PlayerState().SelfPlayer;
    TByteReader in(bytes);
    EXPECT_FALSE(target.Load(in, Version)) << c.what;
    EXPECT_EQ(target.Count(), 0) << c.what;
    EXPECT_EQ(PlayerState().SelfPlayer, before) << c.what;
  }
  // A player number beyond MaxPlayers fails too.
  std::vector<uint8_t> bytes = good;
  bytes[2] = 9;
  TPlayers target(nullptr);
  TByteReader in(bytes);
  EXPECT_FALSE(target.Load(in, Version));
}

TEST(Players, ScoreHistory) {
  ModelTest::SmallGame game({});
  // With 400 units per year, times 100 and 150 fall in year 0 and 450 opens year 1.
  game.Server.ServerParams.UnitsPerYear = 400;
  TPlayer& p = game.Other();

  p.AddScoreHistory(Report(100, 3.0f));  // an empty history: index 0
  EXPECT_EQ(p.HistoryIndex, 0);
  p.AddScoreHistory(Report(150, 4.0f));  // same year replaces
  EXPECT_EQ(p.HistoryIndex, 0);
  EXPECT_EQ(p.History[0].Time, 150u);
  p.AddScoreHistory(Report(450));  // 150 is before half the year: value 7 unchanged
  EXPECT_EQ(p.HistoryIndex, 1);
  EXPECT_FLOAT_EQ(p.History[0].Values[7], 4.0f);

  // The first report of a new year closes the previous entry and scales its value 7 up to a full
  // year. Time 700 is 300 units into its year, so 6 becomes 6 x 400 / 300 = 8, while 0.6 gives 0.8
  // and is raised to 1. Time 600 is exactly half a year in, which is not enough to scale.
  struct Case {
    uint32_t time;
    float value7, expected;
  } cases[] = {{700, 6.0f, 8.0f}, {700, 0.6f, 1.0f}, {600, 6.0f, 6.0f}};
  for (const Case& c : cases) {
    TPlayer q;
    q.AddScoreHistory(Report(c.time, c.value7));
    q.AddScoreHistory(Report(c.time + 400));
    EXPECT_FLOAT_EQ(q.History[0].Values[7], c.expected) << c.time << " " << c.value7;
  }

  TPlayer full;
  for (uint32_t y = 0; y < 100; ++y) full.AddScoreHistory(Report(y * 400 + 10));
  EXPECT_EQ(full.HistoryIndex, 99);
  // The 101st year finds all 100 entries taken: the oldest drops out, the others move down one
  // place and the index stays at 99.
  full.AddScoreHistory(Report(100 * 400 + 10));
  EXPECT_EQ(full.HistoryIndex, 99);
  EXPECT_EQ(full.History[0].Time, 400u + 10);
  EXPECT_EQ(full.History[98].Time, 99u * 400 + 10);
  EXPECT_EQ(full.History[99].Time, 100u * 400 + 10);
}

TEST(Players, LoadRepairKeepsTheReportReceivedDuringTheRepair) {
  ModelTest::SmallGame game({});
  game.Server.ServerParams.UnitsPerYear = 400;
  TPlayer& p = game.Other();
  p.AddScoreHistory(Report(100));
  p.AddScoreHistory(Report(500));
  p.Colour = 0x0000FF;
  p.Flags = plRaceFilter;
  game.Self().TaskTemplates[2].emplace();
  (*game.Self().TaskTemplates[2])[0] = 0x42;
  TByteWriter saved;
  game.players->SaveRepair(saved);

  // The rebuilt model: the server sent the player anew with one report in a later year.
  auto rebuilt = std::make_unique<TPlayer>(2);
  rebuilt->AddScoreHistory(Report(900));
  // Replaces the player that p refers to, so the player is fetched again below instead of reusing
  // p.
  game.players->SetPlayer(std::move(rebuilt));
  // Emptied so that only the repair data can bring the template back.
  game.Self().TaskTemplates[2].reset();
  TByteReader in(saved.Span());
  ASSERT_TRUE(game.players->LoadRepair(in));
  EXPECT_TRUE(in.AtEnd());

  TPlayer& after = game.Other();
  EXPECT_EQ(after.Colour, 0x0000FFu);
  EXPECT_EQ(after.Flags & (plShowScore | plRaceFilter), plRaceFilter);
  // The saved entries of years 0 and 1 come first and the report at 900, in year 2, is appended
  // after them.
  EXPECT_EQ(after.HistoryIndex, 2);
  EXPECT_EQ(after.History[0].Time, 100u);
  EXPECT_EQ(after.History[1].Time, 500u);
  EXPECT_EQ(after.History[2].Time, 900u);
  ASSERT_TRUE(game.Self().TaskTemplates[2].has_value());
  EXPECT_EQ((*game.Self().TaskTemplates[2])[0], 0x42);
}

TEST(Players, DisplayNamesDropAndFilters) {
  ModelTest::SmallGame game({});
  std::strcpy(game.Self().RaceName, "Humans");
  std::strcpy(game.Self().Language, "ENG");
  std::strcpy(game.Other().RaceName, "Vorn");
  std::strcpy(game.Other().Language, "RUS");
  TPlayers& players = *game.players;
  EXPECT_STREQ(players.PlayerDisplayName(1, true).c_str(), "*Humans #1 (ENG)");
  EXPECT_STREQ(players.PlayerDisplayName(2, false).c_str(), "Vorn (RUS)");
  // A number without a player still yields a name, even one as high as 200.
  EXPECT_STREQ(players.PlayerDisplayName(3, true).c_str(), "??? #3");
  EXPECT_STREQ(players.PlayerDisplayName(200, false).c_str(), "??? #200");

  game.Other().Flags = 0;
  EXPECT_FALSE(players.AllRacesShown());
  game.Other().Flags = plRaceFilter;
  EXPECT_TRUE(players.AllRacesShown());

  TestSupport::WorldRecorder world;
  // Dropping the own player closes the main window once but keeps the player in the list, and the
  // world is not told. Dropping another player removes it and informs the world.
  players.DropPlayer(1);
  EXPECT_EQ(game.mainCloses, 1);
  EXPECT_EQ(players.Count(), 2);
  EXPECT_TRUE(world.droppedPlayers.empty());
  players.DropPlayer(2);
  EXPECT_EQ(players.Count(), 1);
  EXPECT_EQ(world.droppedPlayers, std::vector<uint8_t>{2});
}

TEST(Players, ScoreAndRelationsRows) {
  ModelTest::SmallGame game({});
  game.Server.ServerParams.UnitsPerYear = 400;
  std::strcpy(game.Self().RaceName, "Humans");
  std::strcpy(game.Other().RaceName, "Vorn");
  game.players->SetPlayer(std::make_unique<TPlayer>(3));
  std::vector<TPlayerTableRow> rows;
  // Before the own player's first report (an empty history) everyone without
  // a report is listed; no entry before the first is read.
  FillScoreTable(*game.players, rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[2][0].Text.c_str(), "#3 ");
  EXPECT_STREQ(rows[2][12].Text.c_str(), "0/0");
  rows.clear();

  game.Self().RankTotal = 3;
  game.Self().AddScoreHistory(Report(700, 6.0f, 1));
  game.Other().AddScoreHistory(Report(700, 0.2f, 2));
  game.players->Player(3)->AddScoreHistory(Report(300, 1.0f, 3));  // older: no row
  FillScoreTable(*game.players, rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[0][0].Text.c_str(), "*#1 Humans");
  EXPECT_STREQ(rows[1][0].Text.c_str(), "#2 Vorn");
  EXPECT_STREQ(rows[0][8].Text.c_str(), "8");  // 6 x 400 / 300
  // 0.2 x 400 / 300 is about 0.27, which the lower limit lifts to 1.
  EXPECT_EQ(rows[1][8].Value, 1.0);            // never below 1
  EXPECT_STREQ(rows[1][12].Text.c_str(), "2/3");
  EXPECT_EQ(rows[1][12].Value, 2.0);

  rows.clear();
  game.Other().Flags |= plOnline;
  game.Other().DiplomacyFlags = 0x02;
  game.Other().Relation = prAllied;
  game.players->Player(3)->Time = 0;
  game.players->Player(3)->History[0].Rank = 0;
  FillRelationsTable(*game.players, rows);
  // Three players exist but the own one gets no row here.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[0][1].Text.c_str(), "+Vorn ()");
  EXPECT_EQ(rows[0][2].Value, prAllied);
  EXPECT_EQ(rows[0][5].Value, 2.0);
  EXPECT_EQ(rows[0][8].Value, 1.0);  // refuses maps
  EXPECT_EQ(rows[0][7].Value, 0.0);
  EXPECT_STREQ(rows[1][1].Text.c_str(), "\xA0 ()");  // offline: a no-break space
  EXPECT_STREQ(rows[1][3].Text.c_str(), "");         // never reported: no span
  // Rank 0 means no rank, and the largest signed 32-bit number places it behind every real rank.
  EXPECT_EQ(rows[1][5].Value, 2147483647.0);
}

// The own player's production templates are the production model's own: a
// template the server sends is kept, saved and read back byte for byte.
TEST(Players, ProductionTemplatesTravelWithTheOwnPlayer) {
  using ModelTest::Tech;
  // The catalogue holds the items the template names: (2, 1) and the alias
  // entry, index 10 of category 18.
  std::vector<TestSupport::TechItem> catalogue{Tech(0, 0, ModelTest::HullRecord(0, {{1, 4}})), Tech(2, 0), Tech(2, 1)};
  for (uint8_t i = 0; i <= qiAliasEntry; ++i) catalogue.push_back(Tech(18, i));
  ModelTest::SmallGame game(catalogue);
  ASSERT_TRUE(game.loaded);
  // Only the remainder, two entries: 5 of item (2, 1) and one alias entry with its letter.
  const std::vector<uint8_t> wire{1, 2, 2, 1, 5, 0, 18, qiAliasEntry, 1, 0, 'C'};
  // In the bytes above, each entry is category, index and a two-byte amount, low byte first; the
  // alias entry adds its letter.
  TPQTemplatePtr slot(new TPQTemplate());
  TByteReader in(wire);
  ASSERT_TRUE(slot->Unpack(in));
  game.Self().Templates[3] = std::move(slot);
  const std::vector<uint8_t> part = Saved(*game.players);

  TPlayers loaded(nullptr);
  TByteReader back(part);
  ASSERT_TRUE(loaded.Load(back, Version));
  // The cast holds because loading creates the player with the own number as a TSelfPlayer.
  auto* self = static_cast<TSelfPlayer*>(loaded.Player(1));
  ASSERT_NE(self->Templates[3], nullptr);
  EXPECT_EQ(self->Templates[3]->Count(), 2);
  EXPECT_TRUE(self->Templates[3]->Equals(*game.Self().Templates[3]));
  EXPECT_EQ(self->Templates[2], nullptr);
  EXPECT_EQ(Saved(loaded), part);
}

// While the world and the production templates are not installed, the players
// model goes on without them: a player still leaves, and a part without
// templates still reads, but a stored template cannot be read.
TEST(Players, WithoutTheWorldAndTheTemplatesOnlyAStoredTemplateFails) {
  ModelTest::SmallGame game({});
  // Relies on no world recorder still being installed from another test.
  ASSERT_EQ(PlayersWorld(), nullptr);
  // A template without entries still counts as stored, because the slot is not null.
  game.Self().Templates[1].reset(new TPQTemplate());
  const std::vector<uint8_t> withTemplate = Saved(*game.players);
  game.Self().Templates[1].reset();
  const std::vector<uint8_t> without = Saved(*game.players);

  // Both parts are saved while the templates are installed; only the loads run without them. The
  // pointer is kept because it is global and must be put back.
  TProductionTemplates* const installed = ProductionTemplates();
  SetProductionTemplates(nullptr);
  for (const auto& [part, reads] : {std::pair{without, true}, std::pair{withTemplate, false}}) {
    TPlayers loaded(nullptr);
    TByteReader in(part);
    // An EXPECT rather than an ASSERT, so that a failing case still reaches the call that restores
    // the templates.
    EXPECT_EQ(loaded.Load(in, Version), reads) << part.size();
  }
  SetProductionTemplates(installed);

  game.players->DropPlayer(2);
  EXPECT_EQ(game.players->Player(2), nullptr);
  EXPECT_EQ(game.players->Count(), 1);
}
