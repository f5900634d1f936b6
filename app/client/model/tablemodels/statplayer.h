// The score table's model (section "TStatPlayer", 13 columns: the player,
// the eleven score values, the place) and the relations table's model
// (section "TPlayerRel", 12 columns: colour, name, relation, time in the
// game, number, place, shown in the chart, the five refusals). Each has the
// single view 0, whatever view it is asked for.
#pragma once
#include <cstdint>

#include "client/model/tablemodels/statplanet.h"

namespace Game {

class TStatPlayer : public TStatTable {
 public:
  static constexpr uint32_t ColumnCount = 13;
  // Filled from the player list, then sorted.
  explicit TStatPlayer(uint8_t view = 0, TTableFill fill = TTableFill::FromGame);
  static TTableLayout& ClassLayout();
};

class TPlayerRel : public TStatTable {
 public:
  static constexpr uint32_t ColumnCount = 12;
  explicit TPlayerRel(uint8_t view = 0, TTableFill fill = TTableFill::FromGame);
  static TTableLayout& ClassLayout();
};

int ComparePlayerRows(uint8_t view, const void* a, const void* b);
int CompareRelRows(uint8_t view, const void* a, const void* b);

}  // namespace Game
