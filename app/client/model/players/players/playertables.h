// The rows of the score table and of the relations table, built from the
// players model. Each row is a list of cells with a text and, for number
// cells, the value the table sorts by; the table windows put them into their
// own table models.
//
// Score row, 13 cells: 0 "*#%d %s" (own) or "#%d %s" of number and race name;
// 1-11 the eleven score values rounded (value 7 extrapolated to the whole
// game year); 12 "%d/%d" of rank and the own rank total, sorted by rank.
// Relations row, 12 cells: 0 the colour (number only); 1 "+" or a no-break
// space (0xA0) and the display name; 2 the relation's label; 3 the span since
// the last report (lower case); 4 the number; 5 the rank (2147483647 sorts an
// unranked player last); 6 shown in the score chart; 7-11 the five refusals.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/tstring.h"

namespace Game {

class TPlayers;

// Named apart from the world model's table cell: both are in one program.
struct TPlayerTableCell {
  TString Text;
  double Value = 0;
};
using TPlayerTableRow = std::vector<TPlayerTableCell>;

// One row per player whose latest report has the time of the own player's
// latest report, in ascending number. The latest report is the current
// entry when its time is set, else the one before it; when that one has no
// time either the table stays empty, except for an own player without any
// report (current entry 0, time 0): then every player without a report is
// listed with his zero figures.
void FillScoreTable(const TPlayers& players, std::vector<TPlayerTableRow>& rows);
// One row per other present player, in ascending number.
void FillRelationsTable(const TPlayers& players, std::vector<TPlayerTableRow>& rows);

}  // namespace Game
