// Writes the starting corpora of the battle targets with the model's own
// writers: rounds as the server sends them (a board side byte first) into
// battleround/, and record files with participants and played rounds into
// battlefile/.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/battles/battleround.h"

namespace {

using namespace Game;

// One token as both writers use it: Wire packs it byte by byte for the server's form, RecordFile
// copies it into a TBBToken. ships holds one value per ship, and its size is written as the ship
// count.
struct TSeedToken {
  uint32_t id;
  uint8_t owner, design, x, y, strategy;
  std::vector<float> ships;
  uint16_t flags;
};

// A fleet's token with three moves before it leaves the board.
constexpr uint16_t kFleet = 0x0001 | 3 << 9;

// Tokens 1 and 4 share cell (3, 6), which gives one list with two entries. Tokens 2 and 3 stand in
// column 10, so they exist only on the board of side 14. Token 4 fits both boards, and the
// read-back checks rely on that.
const std::vector<TSeedToken> kTokens = {{1, 1, 0, 3, 6, 1, {100, 90, 80}, kFleet},
                                         {2, 2, 1, 10, 6, 0, {60, 50}, kFleet},
                                         {3, 2, 1, 10, 7, 1, {40}, 0x10},
                                         {4, 1, 0, 3, 6, 2, {5}, kFleet}};

// Moves, then attacks: a beam with splash, a salvo, a beam that misses.
std::vector<uint8_t> Stream(uint32_t& moves, uint32_t& attacks) {
  // The cell byte of a move holds the column in its low four bits and the row above them: 4 | 6 <<
  // 4 is 100, column 4, row 6.
  TByteWriter s;
  s.U32(1).U32(1).U8(4 | 6 << 4);
  s.U32(1).U32(2).U8(9 | 6 << 4).U8(2);  // strategy 0: a leave counter
  s.U32(2).U32(4).U8(4 | 7 << 4);
  // This counts records, not the numbers that lead them: three moves, though those numbers run 1,
  // 1, 2.
  moves = 3;
  // The count after the two floats says how many splash entries follow, here one, for token 3.
  s.U32(3).U32(1).U32(2).U8(1).F32(10).F32(55).U32(1).U32(3).F32(2).F32(7);
  s.U32(3).U32(4).U32(3).U8(1).F32(0).F32(0).U32(0);
  // A salvo has 0 where a beam has 1, and two 16-bit numbers that a beam lacks.
  s.U32(4).U32(2).U32(1).U8(0).U16(6).U16(4).F32(0).F32(120).U32(0);
  // No seed token has id 99, so this attack names a target that is not on the board.
  s.U32(5).U32(3).U32(99).U8(1).F32(1).F32(1).U32(0);
  attacks = 4;
  return s.Take();
}

// Builds one round for the given side. The stream is the same for both sides, so on side 10 it
// also names tokens 2 and 3, which that board leaves out.
std::vector<uint8_t> Wire(uint8_t side) {
  TByteWriter m;
  m.U8(side == 10 ? 1 : 0);  // the target's side byte
  m.U8(1).U32(0).U8(2);
  m.U8(1).U8(0).I32(1).U32(7 | 1 << 4).U32(12).I16(1).U8(0).U8(3).F32(100).F32(90).F32(80);
  m.U8(2).U8(0).I32(1).U32(7 | 2 << 4).U32(13).I16(1).U8(1).U8(2).F32(60).F32(50);
  // Cells are numbered column * side + row, at most 13 * 14 + 13 = 195, so 256 lists suffice and
  // the number fits the byte written below.
  std::vector<std::vector<const TSeedToken*>> cells(256);
  for (const TSeedToken& t : kTokens) {
    // On side 10, token 2 would get cell 10 * 10 + 6 = 106, past the last cell, 99.
    if (t.x >= side || t.y >= side) continue;
    cells[t.x * side + t.y].push_back(&t);
  }
  // Only cells with tokens are written, so their count must come first: 3 for side 14, 1 for side
  // 10.
  uint8_t occupied = 0;
  for (const auto& c : cells) occupied += !c.empty();
  m.U8(occupied);
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c].empty()) continue;
    m.U8(static_cast<uint8_t>(c)).U32(static_cast<uint32_t>(cells[c].size()));
    for (const TSeedToken* t : cells[c]) {
      m.U32(t->id).U32(t->owner == 1 ? 12 : 13).U8(t->owner).U8(t->strategy).U32(t->owner == 1 ? 2 : 1);
      m.U32(25).F32(1.0f).U32(10).F32(0.8f).U32(0).U8(4).F32(t->id == 2 ? 30.0f : -1.0f);
      m.U8(t->design)
          .U8(static_cast<uint8_t>(t->ships.size()))
          .U16(t->flags)
          .U8(static_cast<uint8_t>(t->x | t->y << 4));
      // The cell byte repeats the position that the cell number already gives, and the two must
      // agree: token 1 on side 14 is in cell 48 and has byte 99.
      for (float v : t->ships) m.F32(v);
    }
  }
  uint32_t moves = 0, attacks = 0;
  // Stream fills both counts through its references, so it has to run before they are written.
  const std::vector<uint8_t> stream = Stream(moves, attacks);
  m.U8(2).U32(moves).U32(attacks).U32(static_cast<uint32_t>(stream.size())).Bytes(stream);
  return m.Take();
}

// Rounds are numbered from 0 and gathered in body first, because the header needs RoundCount and
// LastRound, which are set as the rounds are made.
std::vector<uint8_t> RecordFile(int rounds) {
  TBattleHistory history;
  history.BattleId = 77;
  history.GameId = 0x1234;
  const char* names[] = {"Blue", "Red"};
  for (uint8_t n = 1; n <= 2; ++n) {
    auto p = std::make_unique<TBHPlayer>();
    p->Number = n;
    p->Emblem = n;
    p->Name = TString(names[n - 1]);
    // Two designs each, since the tokens use design numbers 0 and 1.
    for (int d = 0; d < 2; ++d) {
      auto design = std::make_unique<TDesignItem>();
      design->Name = TString(d == 0 ? "Scout" : "Raider");
      design->Armor = 100;
      design->Kind = 1;
      p->Designs.push_back(std::move(design));
    }
    history.Participants.push_back(std::move(p));
  }
  std::vector<uint8_t> out;
  TByteWriter body;
  for (int r = 0; r < rounds; ++r) {
    TBattleRound round;
    round.Number = static_cast<uint32_t>(r);
    round.ReceivedTime = 100u + static_cast<uint32_t>(r);
    uint32_t moves = 0, attacks = 0;
    round.Stream.Data = Stream(moves, attacks);
    round.MoveSteps = static_cast<int32_t>(moves);
    round.AttackSteps = static_cast<int32_t>(attacks);
    for (const TSeedToken& s : kTokens) {
      auto* t = new TBBToken();
      t->Id = s.id;
      t->Owner = s.owner;
      t->Design = s.design;
      t->Values = s.ships;
      t->Strategy = s.strategy;
      t->Flags = s.flags;
      t->Fleet = s.owner == 1 ? 12 : 13;
      t->MoveClass = 4;
      round.PutToken(s.x, s.y, t);
    }
    // The ship values repeat those of tokens 1 and 2, and 12 and 13 are the fleet numbers given to
    // the tokens above.
    round.Sides.push_back({1, {}, {{TObjectKey::Make(7, 1, 0, 12), {{0, {100, 90, 80}}}}}});
    round.Sides.push_back({2, {}, {{TObjectKey::Make(7, 2, 0, 13), {{1, {60, 50}}}}}});
    TByteWriter record;
    round.Save(record);
    // Each record is preceded by its length in bytes.
    body.U32(static_cast<uint32_t>(record.Size())).Bytes(record.Vector().data(), record.Size());
    history.LastRound = static_cast<uint32_t>(r);
  }
  history.RoundCount = static_cast<uint32_t>(rounds);
  TByteWriter file;
  history.WriteHeader(file);
  history.WriteParticipants(file);
  file.Bytes(body.Vector().data(), body.Size());
  return file.Take();
}

// A seed the reader refuses would fuzz nothing but the refusal.
bool ReadsBack(const std::vector<uint8_t>& wire) {
  // The first byte is taken off here just as the fuzz target does it, so the seed is tested on the
  // board it will get there.
  TBattleRound round(wire[0] & 1 ? 10 : 14);
  TByteReader in(wire.data() + 1, wire.size() - 1);
  // AtEnd catches a writer that emits more than the reader takes. Token 4 shows that the second
  // entry of a shared cell arrived too.
  return round.Unpack(in) && in.AtEnd() && round.FindToken(4) != nullptr;
}
bool FileReadsBack(const std::vector<uint8_t>& file) {
  TBattleHistory history;
  // With no rounds the loop below would accept the file without reading any.
  if (!history.ReadFile(file) || history.RoundCount == 0) return false;
  for (uint32_t n = 0; n < history.RoundCount; ++n) {
    TBattleRound round;
    if (!history.ReadRound(file, n, round) || round.FindToken(4) == nullptr) return false;
  }
  return true;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; its result also
  // reports buffered bytes that could not be flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Returns 2 for wrong arguments and 1 for a seed that does not read back or cannot be written. All
// seeds are checked before the first write, so a refused one leaves the corpora untouched.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-root (with battleround/ and battlefile/)\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const std::vector<uint8_t> wire14 = Wire(14), wire10 = Wire(10), one = RecordFile(1), three = RecordFile(3);
  if (!ReadsBack(wire14) || !ReadsBack(wire10) || !FileReadsBack(one) || !FileReadsBack(three)) {
    std::fprintf(stderr, "a seed does not read back\n");
    return 1;
  }
  const bool ok = Write(root + "/battleround/seed-side14", wire14) &&
                  Write(root + "/battleround/seed-side10", wire10) && Write(root + "/battlefile/seed-one", one) &&
                  Write(root + "/battlefile/seed-three", three);
  return ok ? 0 : 1;
}
