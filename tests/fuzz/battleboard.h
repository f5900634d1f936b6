// What the battle fuzz targets check of a board: every token stands in the
// list of the cell its own cell byte names, and no token is linked twice (in
// two lists, twice in one, or on the board and in the removed list).
#pragma once
#include <set>

#include "client/model/world/battles/battleround.h"
#include "fuzz/fuzzsupport.h"

namespace Fuzz {

inline void CheckBoard(const Game::TBattleRound& round) {
  std::set<const Game::TBBToken*> seen;
  for (int x = 0; x < Game::BoardSide; ++x)
    for (int y = 0; y < Game::BoardSide; ++y)
      for (const Game::TBBToken* t = round.Head(x, y); t != nullptr; t = t->Next) {
        FUZZ_CHECK(t->Column() == x && t->Row() == y);
        FUZZ_CHECK(seen.insert(t).second);
      }
  for (const Game::TBBToken* t = round.Removed; t != nullptr; t = t->Next) FUZZ_CHECK(seen.insert(t).second);
}

}  // namespace Fuzz
