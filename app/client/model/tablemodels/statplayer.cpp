/*
 * Holds the layouts, row comparisons and constructors of two tables that are both filled from the
 * player list. A constructor collects plain rows from the list, AddPlayerRows turns them into
 * model rows, and the sort then orders them by the class's layout. Without a player list, or when
 * asked to fill nothing, the table stays empty but usable.
 */
#include "client/model/tablemodels/statplayer.h"

#include <vector>

#include "client/model/players/players/players.h"
#include "client/model/players/players/playertables.h"

namespace Game {

namespace {

using K = TCellKind;
constexpr TCellKind ScoreCells[TStatPlayer::ColumnCount] = {K::String, K::Number, K::Number, K::Number, K::Number,
                                                            K::Number, K::Number, K::Number, K::Number, K::Number,
                                                            K::Number, K::Number, K::Number};
constexpr TCellKind RelationCells[TPlayerRel::ColumnCount] = {K::Number, K::String, K::Number, K::Number,
                                                              K::Number, K::Number, K::Number, K::Number,
                                                              K::Number, K::Number, K::Number, K::Number};

TTableLayoutDefaults ScoreDefaults() {
  TTableLayoutDefaults d;
  d.Section = "TStatPlayer";
  d.Columns = TStatPlayer::ColumnCount;
  d.GridColumns = {13};
  d.SortFields = {{12, 1, 2}};
  d.Headers.push_back({0, 150, 1, 1, 0});
  // Here a column's position is its own index; together with column 0 this makes the 13 that
  // GridColumns promises.
  for (int32_t c = 1; c <= 12; ++c) d.Headers.push_back({c, -1, 1, 1, 0});
  d.WindowKeys = TWindowKeys::Bounds;
  d.CentreWithoutBounds = true;
  return d;
}

TTableLayoutDefaults RelationDefaults() {
  // These three arrays are indexed by column, not by position. Column 4 stands at position 9, so
  // columns 5 to 9 each move one place left, to 4 to 8; each position from 0 to 11 must occur
  // once.
  constexpr int32_t position[12] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10, 11};
  constexpr int32_t width[12] = {20, 150, 80, 65, 30, 65, 30, 30, 30, 30, 30, 30};
  constexpr uint8_t ascending[12] = {0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1};
  TTableLayoutDefaults d;
  d.Section = "TPlayerRel";
  d.Columns = TPlayerRel::ColumnCount;
  d.GridColumns = {12};
  // Column 5 is descending and columns 3 and 4 ascending: a row with 7 in column 5 comes before
  // one with 2, and among equals the lower column 3 comes first.
  d.SortFields = {{5, 3, 4}};
  for (int c = 0; c < 12; ++c) d.Headers.push_back({position[c], width[c], 1, ascending[c], 0});
  d.WindowKeys = TWindowKeys::TopLeft;
  return d;
}

// The player list's rows, turned into rows of the model.
void AddPlayerRows(TStatTable& table, const std::vector<TPlayerTableRow>& rows) {
  for (const TPlayerTableRow& from : rows) {
    TTableRow row = table.NewRow();
    // Stops at the shorter of the two rows: surplus source cells are dropped, and model cells
    // without a source keep what NewRow gave them. The value copied to Sort counts for number
    // columns only, as a string cell takes just the text.
    for (size_t c = 0; c < from.size() && c < row.Cells.size(); ++c) {
      row.Cells[c].Text = from[c].Text;
      row.Cells[c].Sort = from[c].Value;
    }
    table.AddRow(std::move(row));
  }
}

}  // namespace

TTableLayout& TStatPlayer::ClassLayout() {
  static TTableLayout layout(ScoreDefaults());
  return layout;
}

// Kept apart from the score table's layout, so a new sort key in one table leaves the other's
// order alone.
TTableLayout& TPlayerRel::ClassLayout() {
  static TTableLayout layout(RelationDefaults());
  return layout;
}

int ComparePlayerRows(uint8_t view, const void* a, const void* b) {
  return CompareTableRows(TStatPlayer::ClassLayout(), TSortElement::None, view,
                          **static_cast<TStatTable::TRecord* const*>(a), **static_cast<TStatTable::TRecord* const*>(b));
}

int CompareRelRows(uint8_t view, const void* a, const void* b) {
  return CompareTableRows(TPlayerRel::ClassLayout(), TSortElement::None, view,
                          **static_cast<TStatTable::TRecord* const*>(a), **static_cast<TStatTable::TRecord* const*>(b));
}

// The view asked for is ignored and 0 passed on, because the layout's defaults describe one view
// only.
TStatPlayer::TStatPlayer(uint8_t, TTableFill fill) : TStatTable(0, ClassLayout(), ScoreCells, ComparePlayerRows) {
  if (fill != TTableFill::FromGame || PlayerState().Players == nullptr) return;
  std::vector<TPlayerTableRow> rows;
  FillScoreTable(*PlayerState().Players, rows);
  AddPlayerRows(*this, rows);
  if (Count() > 0) Sort();
}

TPlayerRel::TPlayerRel(uint8_t, TTableFill fill) : TStatTable(0, ClassLayout(), RelationCells, CompareRelRows) {
  if (fill != TTableFill::FromGame || PlayerState().Players == nullptr) return;
  std::vector<TPlayerTableRow> rows;
  FillRelationsTable(*PlayerState().Players, rows);
  AddPlayerRows(*this, rows);
  if (Count() > 0) Sort();
}

}  // namespace Game
