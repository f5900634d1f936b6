// Fuzz target of a battle round as the server sends it: the first byte picks
// the board side (odd 10, even 14), the rest is the round after the battle's
// position. A round refused leaves an empty board. A round taken has each
// token in the list of its own cell, once; it is stored and read back as the
// record file does (twice, since a load reverses each cell's list) to the same
// bytes; and the board's operations keep that order: every token moved to a
// cell of its id and brought to the front, hit and compacted, taken off and
// named again.
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/battles/battleround.h"
#include "fuzz/battleboard.h"
#include "fuzz/fuzzsupport.h"
#include "support/freshgame.h"

namespace {

std::vector<uint8_t> Saved(const Game::TBattleRound& round) {
  Game::TByteWriter out;
  round.Save(out);
  return out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  TestSupport::ProgramGame().Server.MessageTrace = "";
  if (size == 0) return 0;
  Game::TBattleRound round(data[0] & 1 ? 10 : 14);
  Game::TByteReader in(data + 1, size - 1);
  if (!round.Unpack(in)) {
    for (const Game::TBBToken* head : round.Cells) FUZZ_CHECK(head == nullptr);
    return 0;
  }
  Fuzz::CheckBoard(round);
  const std::vector<uint8_t> saved = Saved(round);
  Game::TBattleRound once, twice;
  Game::TByteReader first(saved);
  FUZZ_CHECK(once.Load(first) && first.AtEnd());
  Fuzz::CheckBoard(once);
  const std::vector<uint8_t> reversed = Saved(once);
  Game::TByteReader second(reversed);
  FUZZ_CHECK(twice.Load(second) && second.AtEnd());
  FUZZ_CHECK(Saved(twice) == saved);

  std::vector<Game::TBBToken*> tokens;
  for (Game::TBBToken* head : round.Cells)
    for (Game::TBBToken* t = head; t != nullptr; t = t->Next) tokens.push_back(t);
  std::vector<uint32_t> ids;
  for (Game::TBBToken* t : tokens) {
    ids.push_back(t->Id);
    round.MoveToken(static_cast<uint8_t>(t->Id % Game::BoardSide), static_cast<uint8_t>(t->Id / 7 % Game::BoardSide),
                    t);
    round.BringTokenToFront(t);
    t->Flags |= (t->Id & 1) ? static_cast<uint16_t>(Game::tkHit)
                            : static_cast<uint16_t>(Game::tkOffBoard | (t->Id & 2 ? Game::tkLeaves : 0));
  }
  Fuzz::CheckBoard(round);
  round.CollectDestroyedTokens();
  Fuzz::CheckBoard(round);
  for (uint32_t id : ids) round.FindToken(id);
  Fuzz::CheckBoard(round);
  return 0;
}
