#include "client/model/world/battles/battle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/battles/battleround.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "support/filefaults.h"
#include "support/tempdir.h"

namespace BattleTest {
namespace {

using namespace Game;
using FleetTest::Message;

struct TokenSpec {
  uint32_t id;
  uint8_t owner;
  uint8_t design;
  std::vector<float> values;
  uint16_t flags = 0;
  int cellByte = -1;  // -1: the cell it is listed under (board side 14)
  uint32_t fleet = 0;
  uint8_t moveClass = 4;
};

struct CellSpec {
  uint8_t cell;
  std::vector<TokenSpec> tokens;
};

// A round as the server sends it: two sides (1 allied with 2, and 4), the
// cells given, and a stream of `stream` bytes.
std::vector<uint8_t> WireRound(uint32_t number, const std::vector<CellSpec>& cells, bool withSelf = true) {
  const size_t stream = 3;
  Message m;
  m.U8(1).U32(number).U8(withSelf ? 2 : 1);
  if (withSelf) m.U8(1).U8(1).I32(1).U8(2).Key(otFleet, 1, 0, 12).I16(1).U8(0).U8(2).F32(5.0f).F32(6.0f);
  m.U8(4).U8(0).I32(0);
  m.U8(static_cast<uint8_t>(cells.size()));
  for (const CellSpec& c : cells) {
    m.U8(c.cell).U32(static_cast<uint32_t>(c.tokens.size()));
    for (const TokenSpec& t : c.tokens) {
      m.U32(t.id).U32(t.fleet).U8(t.owner).U8(1).U32(0);
      m.U32(10).F32(1.0f).U32(20).F32(0.5f).U32(30).U8(t.moveClass).F32(-1.0f);
      const int own = c.cell / BoardSide | (c.cell % BoardSide) << 4;
      m.U8(t.design).U8(static_cast<uint8_t>(t.values.size())).U16(t.flags);
      m.U8(static_cast<uint8_t>(t.cellByte >= 0 ? t.cellByte : own));
      for (float v : t.values) m.F32(v);
    }
  }
  m.U8(2).U32(1).U32(0).U32(static_cast<uint32_t>(stream)).Zeros(stream);
  return m.Take();
}

class Battles : public FleetTest::FleetWorld {
 protected:
  void SetUp() override {
    FleetWorld::SetUp();
    oldGame = GamePath;
    GamePath = folder.Path().c_str();
    SetObjectCreator(otBattle, CreateBattle);
    m_Game.Server.ServerParams.StarMapId = 0xABCD;
    FleetTest::DesignSpec scout;
    AddDesign(1, 0, scout);
    AddDesign(1, 7, scout);
    AddDesign(4, 3, scout);
    AddDesign(2, 1, scout);
    oldSets = CommonSets;
  }
  void TearDown() override {
    CommonSets = oldSets;
    SetBattleHost(nullptr);
    GamePath = oldGame;
    FleetWorld::TearDown();
  }
  TBattle* Battle(uint32_t id = 9) {
    return dynamic_cast<TBattle*>(db->FindObject(TObjectKey::Make(otBattle, 0, 0, id)));
  }
  // Sends round `number` of battle 9 at the model time `time`.
  bool Round(uint32_t number, uint32_t time, const std::vector<CellSpec>& cells) {
    m_Game.Server.ServerParams.ModelTime = time;
    return Send(Message().Key(otBattle, 0, 0, 9).U8(2).Position(5000, 5000).Bytes(WireRound(number, cells)).Take());
  }
  std::vector<uint8_t> File(uint32_t id = 9) {
    std::vector<uint8_t> bytes;
    TFile file(MakeBattleFileName(id).c_str(), fmRead | fmBinary);
    if (!file.IsOpen()) return bytes;
    bytes.resize(static_cast<size_t>(file.Size()));
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
  }
  static std::vector<CellSpec> OwnAndEnemy() {
    return {{0x10, {{1, 1, 0, {4.0f, 5.0f}, tkLost}}}, {0x22, {{2, 4, 3, {1.0f}}}}};
  }

  TestSupport::TempDir folder;
  TString oldGame;
  uint32_t oldSets = 0;
};

TEST_F(Battles, ACellOfSideTenIsStoredOnTheFullBoard) {
  // Cell 15 on a board of side 10 is column 1, row 5; two tokens, A at the head.
  const std::vector<uint8_t> wire = WireRound(0, {{15, {{1, 1, 0, {1.0f}, 0, 0x51}, {2, 1, 0, {2.0f}, 0, 0x51}}}});
  TBattleRound round(10);
  TByteReader in(wire);
  ASSERT_TRUE(round.Unpack(in));
  ASSERT_NE(round.Head(1, 5), nullptr);
  EXPECT_EQ(round.Head(1, 5)->Id, 2u);  // the last read is pushed at the head
  TByteWriter saved;
  round.Save(saved);
  TBattleRound back;
  TByteReader stored(saved.Vector());
  ASSERT_TRUE(back.Load(stored));
  EXPECT_TRUE(stored.AtEnd());
  EXPECT_EQ(back.TokenCount(1, 5), 2u);
  EXPECT_EQ(back.Head(1, 5)->Id, 1u);  // the list comes back reversed
  // The record names the cell as 1 x 14 + 5.
  const std::vector<uint8_t>& bytes = saved.Vector();
  const std::vector<uint8_t> cell = Message().U8(1).U8(19).U32(2).Take();
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), cell.begin(), cell.end()), bytes.end());
  EXPECT_EQ(back.Stream.Size(), 3u);
  uint8_t four[4];
  EXPECT_FALSE(back.Stream.Read(four, 4));
  EXPECT_EQ(back.Stream.Position, 0u);
}

TEST_F(Battles, BadCellsAndCountsAreRefused) {
  const std::vector<uint8_t> cases[] = {
      WireRound(0, {{200, {{1, 1, 0, {1.0f}}}}}),               // column 14
      WireRound(0, {{0, {{1, 1, 0, {1.0f}, 0, 0xE0}}}}),        // a cell byte with row 14
      WireRound(0, {{0, {{1, 1, 0, {1.0f}, 0, 0x0F}}}}),        // a cell byte with column 15
      Message().U8(1).U32(0).U8(1).U8(1).U8(0).I32(-1).Take(),  // a negative object count
      Message().U8(1).U32(0).U8(1).U8(1).U8(0).I32(1000000).Take(),
      Message().U8(1).U32(0).U8(0).U8(1).U8(0).U32(0xFFFFFFFF).Take(),
      Message().U8(3).Take(),  // a wrong marker
  };
  for (const auto& wire : cases) {
    TBattleRound round;
    TByteReader in(wire);
    EXPECT_FALSE(round.Unpack(in));
    EXPECT_EQ(round.Head(0, 0), nullptr);
  }
}

TEST_F(Battles, ATokenListedUnderAnotherCellThanItsOwnIsRefused) {
  // Cell 0x10 is column 1, row 2; the token's own byte says column 1, row 0.
  // Taken, the token would be unlinked from the wrong list when it moves and
  // freed twice with the next round.
  const std::vector<CellSpec> astray = {{0x10, {{1, 1, 0, {1.0f}, 0, 0x01}}}, {0x22, {{2, 4, 3, {1.0f}}}}};
  const std::vector<uint8_t> wire = WireRound(0, astray);
  for (uint32_t side : {14u, 10u}) {
    TBattleRound round(side);
    TByteReader in(wire);
    EXPECT_FALSE(round.Unpack(in)) << side;
    EXPECT_EQ(round.FindToken(1), nullptr);
    EXPECT_EQ(round.FindToken(2), nullptr);
  }
  // On a board of side 10 cell 15 is column 1, row 5: the byte 0x15 reads it
  // the other way round.
  const std::vector<uint8_t> swapped = WireRound(0, {{15, {{1, 1, 0, {1.0f}, 0, 0x15}}}});
  TBattleRound ten(10);
  TByteReader tenIn(swapped);
  EXPECT_FALSE(ten.Unpack(tenIn));

  // The same token in a record file: the round as stored, then its byte
  // turned to another cell of the board.
  TBattleRound good;
  const std::vector<uint8_t> fine = WireRound(0, OwnAndEnemy());
  TByteReader fineIn(fine);
  ASSERT_TRUE(good.Unpack(fineIn));
  TByteWriter record;
  good.Save(record);
  std::vector<uint8_t> bytes = record.Take();
  const std::vector<uint8_t> tail = {0, 2, tkLost, 0, 0x21};  // design, ships, flags, cell byte
  auto cell = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
  ASSERT_NE(cell, bytes.end());
  {
    TBattleRound loaded;
    TByteReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
  }
  cell[4] = 0x01;
  TBattleRound refused;
  TByteReader in(bytes);
  EXPECT_FALSE(refused.Load(in));
  EXPECT_EQ(refused.FindToken(1), nullptr);
  EXPECT_EQ(refused.Head(1, 0), nullptr);
  EXPECT_EQ(refused.Head(1, 2), nullptr);
}

TEST_F(Battles, CompactionAndRemovedTokens) {
  TBattleRound round;
  auto* a = new TBBToken();
  a->Id = 1;
  a->Values = {10.0f, 0.5f, 3.0f, 0.0f};
  a->StackPoints = 8.0f;
  a->Flags = tkHit;
  round.PutToken(3, 4, a);
  a->CompactShips();
  EXPECT_EQ(a->Values, (std::vector<float>{10.0f, 3.0f}));
  EXPECT_FLOAT_EQ(a->StackPoints, 4.0f);
  EXPECT_EQ(a->Flags & tkHit, 0);

  auto* b = new TBBToken();
  b->Id = 2;
  b->Values = {0.9f, 0.2f};
  b->Flags = tkHit;
  round.PutToken(3, 4, b);
  // A stack leaving with its ships joins its fleet's record.
  round.Sides.push_back({1, {}, {{TObjectKey::Make(otFleet, 1, 0, 12), {{0, {5.0f}}}}}});
  auto* c = new TBBToken();
  c->Id = 3;
  c->Owner = 1;
  c->Fleet = 12;
  c->Values = {7.0f, 8.0f};
  c->Flags = tkOffBoard | tkLeaves;
  round.PutToken(6, 6, c);
  round.CollectDestroyedTokens();
  EXPECT_EQ(round.Head(3, 4), a);
  EXPECT_EQ(a->Next, nullptr);
  EXPECT_EQ(b->ShipCount(), 0);
  EXPECT_TRUE(b->Flags & tkOffBoard);
  EXPECT_EQ(round.Removed, b);
  EXPECT_EQ(round.Head(6, 6), nullptr);
  EXPECT_EQ(round.Sides[0].Objects[0].Groups[0].Values, (std::vector<float>{5.0f, 7.0f, 8.0f}));
  // A removed token named again comes back with one ship of value 0 on its cell.
  EXPECT_EQ(round.FindToken(2), b);
  EXPECT_EQ(round.Removed, nullptr);
  EXPECT_EQ(b->Values, (std::vector<float>{0.0f}));
  EXPECT_EQ(round.Head(3, 4), b);
  round.BringTokenToFront(a);
  EXPECT_EQ(round.Head(3, 4), a);
  round.MoveToken(0, 13, a);
  EXPECT_EQ(round.Head(0, 13), a);
  EXPECT_EQ(a->Cell, 0xD0);
  EXPECT_EQ(round.FindToken(99), nullptr);
}

TEST_F(Battles, TheFirstRoundCreatesTheFile) {
  ASSERT_TRUE(Round(4, 1000, OwnAndEnemy()));
  TBattle* battle = Battle();
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(battle->Object.Flags & bfRounds);
  EXPECT_EQ(battle->Summary.LastRound, 4u);
  EXPECT_EQ(battle->Summary.SideCount, 2);
  EXPECT_EQ(battle->Summary.ShipsTotal, 3u);
  EXPECT_EQ(battle->Summary.OwnShips, 2u);
  EXPECT_EQ(battle->Summary.OwnLost, 2u);
  EXPECT_EQ(battle->Summary.LostTotal, 2u);

  const std::vector<uint8_t> file = File();
  ASSERT_GT(file.size(), 80u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OVNA");
  EXPECT_EQ(file[4], 3);
  EXPECT_EQ(GetLE32(file.data() + 5), 9u);
  EXPECT_EQ(GetLE32(file.data() + 9), 0xABCDu);
  EXPECT_EQ(GetLE32(file.data() + 13), 1u);
  EXPECT_EQ(GetLE32(file.data() + 17), 4u);
  EXPECT_EQ(file[21], 2);  // players 1 and 4; player 2 is only named as an ally
  EXPECT_EQ(static_cast<int32_t>(GetLE32(file.data() + 72)), -1);
  TBattleHistory history;
  ASSERT_TRUE(history.ReadFile(file));
  EXPECT_NE(history.FindParticipant(1), nullptr);
  EXPECT_NE(history.GetDesign(4, 3), nullptr);
}

TEST_F(Battles, ARefusedRoundLeavesTheBattleAndItsFileAsTheyWere) {
  ASSERT_TRUE(Round(4, 1000, OwnAndEnemy()));
  TBattle* battle = Battle();
  ASSERT_NE(battle, nullptr);
  battle->Object.Flags |= bfReported;
  const std::vector<uint8_t> file = File();
  TByteWriter before;
  battle->Save(before);

  // Rounds the record file could not read back (a design of 100 or more, a
  // movement class of 12 or more), a token listed under a cell not its own,
  // and a round cut short, at another point.
  const std::vector<uint8_t> whole = WireRound(5, OwnAndEnemy());
  const std::vector<uint8_t> rounds[] = {
      WireRound(5, {{0x10, {{1, 1, 100, {4.0f}}}}}),
      WireRound(5, {{0x10, {{1, 1, 0, {4.0f}, 0, -1, 0, 12}}}}),
      WireRound(5, {{0x10, {{1, 1, 0, {4.0f}, 0, 0x01}}}}),
      std::vector<uint8_t>(whole.begin(), whole.end() - 1),
  };
  m_Game.Server.ServerParams.ModelTime = 1001;
  for (const auto& round : rounds) {
    EXPECT_FALSE(Send(Message().Key(otBattle, 0, 0, 9).U8(2).Position(5100, 5000).Bytes(round).Take()));
    TByteWriter after;
    battle->Save(after);
    EXPECT_EQ(after.Vector(), before.Vector());
    EXPECT_EQ(File(), file);
  }
  // Design 99 and class 11 are the last a record holds.
  EXPECT_TRUE(Send(Message()
                       .Key(otBattle, 0, 0, 9)
                       .U8(2)
                       .Position(5100, 5000)
                       .Bytes(WireRound(5, {{0x10, {{1, 1, 99, {4.0f}, 0, -1, 0, 11}}}}))
                       .Take()));
  EXPECT_EQ(battle->Position, (TPoint{5100, 5000}));
}

TEST_F(Battles, WithoutAGameFolderNoRecordIsWrittenAnywhere) {
  GamePath = "";
  EXPECT_STREQ(GameFilePath("9.BTL").c_str(), "");
  Round(4, 1000, OwnAndEnemy());
  EXPECT_FALSE(std::filesystem::exists("/9.BTL"));
  EXPECT_FALSE(std::filesystem::exists("/battle.new"));
}

TEST_F(Battles, DesignsZeroAndSevenGiveEightSlots) {
  ASSERT_TRUE(Round(0, 1000, {{0, {{1, 1, 0, {1.0f}}, {2, 1, 7, {1.0f}}}}}));
  TBattleHistory history;
  ASSERT_TRUE(history.ReadFile(File()));
  const TBHPlayer* self = history.FindParticipant(1);
  ASSERT_NE(self, nullptr);
  ASSERT_EQ(self->Designs.size(), 8u);
  for (uint8_t n = 1; n < 7; ++n) EXPECT_EQ(self->GetDesign(n), nullptr);
  EXPECT_NE(self->GetDesign(7), nullptr);
  EXPECT_EQ(self->GetDesign(0)->Related, NoDesign);
  TByteWriter out;
  self->Save(out);
  // Number, emblem, name and NUL, 8 slots: flag 1 and a design, then six 0 flags.
  const std::vector<uint8_t>& bytes = out.Vector();
  const size_t slotsAt = 2 + self->Name.Length() + 1;
  EXPECT_EQ(bytes[slotsAt], 8);
  EXPECT_EQ(bytes[slotsAt + 1], 1);
  // A design number of 255 would wrap the slot count: ignored.
  TBHPlayer player;
  player.Number = 1;
  EXPECT_FALSE(player.AddDesign(255));
  EXPECT_TRUE(player.Designs.empty());
}

TEST_F(Battles, ARepeatedRoundReplacesTheNewerOnes) {
  for (uint32_t n = 0; n <= 5; ++n) ASSERT_TRUE(Round(n, 1000 + n, OwnAndEnemy()));
  const std::vector<uint8_t> six = File();
  EXPECT_EQ(GetLE32(six.data() + 13), 6u);
  ASSERT_TRUE(Round(3, 2000, OwnAndEnemy()));
  const std::vector<uint8_t> file = File();
  EXPECT_EQ(GetLE32(file.data() + 13), 4u);
  EXPECT_EQ(GetLE32(file.data() + 17), 3u);
  TBattleHistory history;
  ASSERT_TRUE(history.ReadFile(file));
  const uint32_t expected[] = {0, 1, 2, 3};
  for (uint32_t i = 0; i < 4; ++i) {
    TBattleRound round;
    ASSERT_TRUE(history.ReadRound(file, i, round));
    EXPECT_EQ(round.Number, expected[i]);
  }
  EXPECT_EQ(file.size(), six.size());  // the stale bytes stay
  TBattleRound round;
  EXPECT_EQ(history.ReadRound(file, 3, round) ? round.ReceivedTime : 0u, 2000u);
}

TEST_F(Battles, ANewParticipantRewritesTheFileKeepingEarlierRounds) {
  ASSERT_TRUE(Round(0, 1000, OwnAndEnemy()));
  ASSERT_TRUE(Round(1, 1001, OwnAndEnemy()));
  const std::vector<uint8_t> before = File();
  TBattleHistory old;
  ASSERT_TRUE(old.ReadFile(before));
  const size_t oldRounds = old.SeekRound(before, 0);

  // Player 2's ships appear in round 2.
  std::vector<CellSpec> cells = OwnAndEnemy();
  cells.push_back({0x30, {{3, 2, 1, {2.0f}}}});
  ASSERT_TRUE(Round(2, 1002, cells));
  const std::vector<uint8_t> after = File();
  TBattleHistory fresh;
  ASSERT_TRUE(fresh.ReadFile(after));
  EXPECT_EQ(fresh.Participants.size(), 3u);
  EXPECT_EQ(fresh.RoundCount, 3u);
  const size_t newRounds = fresh.SeekRound(after, 0);
  EXPECT_GT(newRounds, oldRounds);
  // Rounds 0 and 1 moved unchanged.
  EXPECT_TRUE(std::equal(before.begin() + oldRounds, before.end(), after.begin() + newRounds));
  EXPECT_FALSE(TFile::Exists(folder.File("battle.new").c_str()));

  // After a restart the battle reads back the same.
  std::vector<std::vector<uint8_t>> rounds;
  for (uint32_t i = 0; i < fresh.RoundCount; ++i) {
    TBattleRound round;
    ASSERT_TRUE(fresh.ReadRound(after, i, round));
    EXPECT_EQ(round.Number, i);
    TByteWriter out;
    round.Save(out);
    rounds.push_back(out.Take());
  }
  TByteWriter saved;
  ASSERT_TRUE(db->Save(saved));
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(saved.Vector());
  ASSERT_TRUE(db->Load(in));
  ASSERT_NE(Battle(), nullptr);
  EXPECT_EQ(Battle()->Summary.LastRound, 2u);
  TBattleHistory reread;
  ASSERT_TRUE(reread.ReadFile(File()));
  for (uint32_t i = 0; i < reread.RoundCount; ++i) {
    TBattleRound round;
    ASSERT_TRUE(reread.ReadRound(File(), i, round));
    TByteWriter out;
    round.Save(out);
    EXPECT_EQ(out.Vector(), rounds[i]);
  }
}

// A round appended in place, or with a new participant through a file
// written beside and renamed over, stopped at every file step by a kill or by
// a full disk: the file keeps the rounds before it, with or without the new
// one, and the next round is stored behind them.
TEST_F(Battles, ARoundStoppedAtAnyStepLeavesTheRecordWhole) {
  const auto rounds = [&] {
    std::vector<uint32_t> numbers;
    TBattleHistory history;
    const std::vector<uint8_t> file = File();
    if (!history.ReadFile(file)) return numbers;
    for (uint32_t i = 0; i < history.RoundCount; ++i) {
      TBattleRound round;
      numbers.push_back(history.ReadRound(file, i, round) ? round.Number : 999);
    }
    return numbers;
  };
  std::vector<CellSpec> joined = OwnAndEnemy();
  joined.push_back({0x30, {{3, 2, 1, {2.0f}}}});
  const struct {
    const char* what;
    std::vector<CellSpec> cells;
  } kinds[] = {{"in place", OwnAndEnemy()}, {"with a new participant", joined}};
  ASSERT_TRUE(Round(0, 1000, OwnAndEnemy()));
  ASSERT_TRUE(Round(1, 1001, OwnAndEnemy()));
  const std::vector<uint8_t> before = File();
  const std::string path = MakeBattleFileName(9).c_str();
  const auto restore = [&] {
    std::filesystem::remove(folder.File("battle.new"));
    TFile file(path.c_str(), fmCreate | fmBinary);
    ASSERT_TRUE(file.Write(before.data(), static_cast<uint32_t>(before.size())));
  };
  // Each try a later clock: the battle takes no update older than its last.
  uint32_t clock = 2000;
  for (const auto& kind : kinds) {
    restore();
    const uint64_t steps = TestSupport::StepsOf([&] { Round(2, clock += 10, kind.cells); });
    ASSERT_GE(steps, 2u) << kind.what;
    for (const bool kill : {true, false}) {
      for (uint64_t n = 1; n <= steps; ++n) {
        SCOPED_TRACE(std::string(kind.what) + (kill ? ": killed" : ": full disk") + " at step " + std::to_string(n) +
                     " of " + std::to_string(steps));
        restore();
        clock += 10;
        if (kill) {
          EXPECT_TRUE(TestSupport::EndsAtStep(n, [&] { Round(2, clock, kind.cells); }));
        } else {
          TestSupport::FailingStep full(n);
          Round(2, clock, kind.cells);
        }
        const std::vector<uint32_t> left = rounds();
        EXPECT_TRUE(left == (std::vector<uint32_t>{0, 1}) || left == (std::vector<uint32_t>{0, 1, 2}))
            << testing::PrintToString(left);
        ASSERT_TRUE(Round(3, clock + 1, kind.cells));
        std::vector<uint32_t> expected = left;
        expected.push_back(3);
        EXPECT_EQ(rounds(), expected);
      }
    }
  }
}

TEST_F(Battles, ADamagedFileIsRefusedAndStartedAnew) {
  ASSERT_TRUE(Round(0, 1000, OwnAndEnemy()));
  std::vector<uint8_t> file = File();
  TBattleHistory history;
  std::vector<uint8_t> truncated(file.begin(), file.begin() + 90);
  EXPECT_FALSE(history.ReadFile(truncated));
  EXPECT_EQ(history.BattleId, 0u);
  EXPECT_FALSE(history.ReadFile(std::vector<uint8_t>(file.begin(), file.begin() + 40)));
  // A stored token whose cell byte lies off the board does not load.
  TBattleRound good;
  const std::vector<uint8_t> bytes = WireRound(0, {{0x15, {{1, 1, 77, {1.0f}}}}});  // column 1, row 7
  TByteReader wire(bytes);
  ASSERT_TRUE(good.Unpack(wire));
  TByteWriter record;
  good.Save(record);
  std::vector<uint8_t> bad = record.Take();
  const std::vector<uint8_t> tail = {77, 1, 0, 0, 0x71};
  auto cell = std::search(bad.begin(), bad.end(), tail.begin(), tail.end());
  ASSERT_NE(cell, bad.end());
  TBattleRound loaded;
  TByteReader fine(bad);
  EXPECT_TRUE(loaded.Load(fine));
  cell[4] = 0xEE;
  TBattleRound refused;
  TByteReader damaged(bad);
  EXPECT_FALSE(refused.Load(damaged));
  EXPECT_EQ(refused.Head(1, 7), nullptr);
  ASSERT_TRUE(history.ReadFile(file));
  // The next round finds a file of another battle and starts it anew.
  {
    TFile corrupt(MakeBattleFileName(9).c_str(), fmReadWrite | fmBinary);
    uint32_t other = 77;
    ASSERT_TRUE(corrupt.Seek(5, SEEK_SET));
    ASSERT_TRUE(corrupt.Write(&other, 4));
  }
  ASSERT_TRUE(Round(1, 1001, OwnAndEnemy()));
  EXPECT_EQ(GetLE32(File().data() + 13), 1u);
  EXPECT_EQ(GetLE32(File().data() + 5), 9u);
}

class RecordingHost : public TBattleHost {
 public:
  bool ViewerVisible() override { return visible; }
  uint32_t ViewerBattleId() override { return battle; }
  uint32_t ViewerGameId() override { return game; }
  void SetViewerBattle(uint32_t id, uint32_t g) override {
    battle = id;
    game = g;
    ++opened;
  }
  void OnBattleUpdated(TBattleHistory& history) override { updated = history.RoundCount; }
  void RefreshBattleList() override { ++refreshed; }
  bool MainWindowShown() override { return true; }
  bool visible = false;
  uint32_t battle = 0, game = 0, updated = 0;
  int opened = 0, refreshed = 0;
};

class LoggedIn : public TWorldHost {
 public:
  bool IsLoggedIn() override { return true; }
};

TEST_F(Battles, TheViewerOpensByItselfOnce) {
  RecordingHost host;
  LoggedIn session;
  SetBattleHost(&host);
  SetWorldHost(&session);
  CommonSets |= 1u << csShowRBattle;
  m_Game.Server.SyncTargetTime = 0;
  const size_t notices = ModelTest::SmallGame::Sent().size();
  ASSERT_TRUE(Round(0, 1000, OwnAndEnemy()));
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(host.battle, 9u);
  EXPECT_TRUE(Battle()->Object.Flags & bfViewerOpened);
  ASSERT_EQ(ModelTest::SmallGame::Sent().size(), notices + 1);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{0, 16, 0}));
  // Closed and chosen nothing: still never again for this battle.
  host.battle = 0;
  ASSERT_TRUE(Round(1, 1001, OwnAndEnemy()));
  EXPECT_EQ(host.opened, 1);
  // While visible: the battle on show reloads, another only refreshes the list.
  host.visible = true;
  host.battle = 9;
  host.game = 0xABCD;
  ASSERT_TRUE(Round(2, 1002, OwnAndEnemy()));
  EXPECT_EQ(host.updated, 3u);
  host.battle = 8;
  ASSERT_TRUE(Round(3, 1003, OwnAndEnemy()));
  EXPECT_EQ(host.refreshed, 1);
  SetWorldHost(nullptr);
}

TEST_F(Battles, OtherConditionsKeepTheViewerClosed) {
  RecordingHost host;
  LoggedIn session;
  SetBattleHost(&host);
  m_Game.Server.SyncTargetTime = 0;
  CommonSets &= ~(1u << csShowRBattle);
  ASSERT_TRUE(Round(0, 1000, OwnAndEnemy()));
  EXPECT_EQ(host.opened, 0);  // the setting is off
  CommonSets |= 1u << csShowRBattle;
  ASSERT_TRUE(Round(1, 1001, OwnAndEnemy()));
  EXPECT_EQ(host.opened, 0);  // not logged in
  SetWorldHost(&session);
  // A battle without the self player.
  m_Game.Server.ServerParams.ModelTime = 1002;
  ASSERT_TRUE(Send(Message()
                       .Key(otBattle, 0, 0, 10)
                       .U8(2)
                       .Position(6000, 6000)
                       .Bytes(WireRound(0, {{0x22, {{2, 4, 3, {1.0f}}}}}, false))
                       .Take()));
  EXPECT_EQ(host.opened, 0);
  SetWorldHost(nullptr);
}

TEST_F(Battles, BeginEndAndRemoval) {
  FleetTest::FleetWorld::Templates("M104=begin {PM1}\nM105=end0 {PM1}\nM106=end1 {PM1}\nM107=end2 {PM1}\n");
  EXPECT_TRUE(Send(Message().Key(otBattle, 0, 0, 5).U8(4).Take()));  // never placed: nothing
  EXPECT_EQ(ObjectsInWorld(), 0u);
  PutFleet(1, 12, 5000, 5000, {{0, 1}});
  PutFleet(4, 13, 5000, 5000, {{3, 1}});
  PutFleet(4, 14, 5000, 5000, {{3, 1}});
  ASSERT_TRUE(Send(Message().Key(otBattle, 0, 0, 5).U8(bmBeginBattle).Position(5000, 5000).Take()));
  TBattle* battle = Battle(5);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(game->texts.back(), "begin 5");
  EXPECT_EQ(game->events.back().Template, 104);
  EXPECT_EQ(battle->Summary.ShipsTotal, 3u);   // fleets
  EXPECT_EQ(battle->Summary.AlliedShips, 2u);  // owners
  EXPECT_TRUE(battle->Object.Flags & bfReported);
  for (uint8_t result = 0; result < 3; ++result) {
    ASSERT_TRUE(Send(Message().Key(otBattle, 0, 0, 5).U8(bmEndBattle).U8(result).Take()));
    EXPECT_EQ(game->texts.back(), "end" + std::to_string(result) + " 5");
    EXPECT_EQ(game->events.back().Template, 105 + result);
  }
  const size_t events = game->events.size();
  ASSERT_TRUE(Send(Message().Key(otBattle, 0, 0, 5).U8(bmEndBattle).U8(3).Take()));
  EXPECT_EQ(game->events.size(), events);
  EXPECT_STREQ(battle->GetName().c_str(), (std::string(lblObjectTypeF[8].c_str()) + " #5").c_str());
  ASSERT_TRUE(Send(Message().Key(otBattle, 0, 0, 5).U8(scLostVisible).Take()));
  EXPECT_EQ(Battle(5), nullptr);
  EXPECT_FALSE(Send(Message().Key(otBattle, 0, 0, 6).U8(99).Take()));
}

}  // namespace
}  // namespace BattleTest
