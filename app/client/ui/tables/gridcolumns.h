// What the table windows do with a model's column layout and rows, apart
// from the screen: which model column each grid position shows, moving a
// column, the sort menu's choices, and the exported text of a view. The grids
// of the planet, fleet, other-object, score and relations windows share it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/model/tablemodels/stattable.h"

namespace Game {

class TObject;

// The grid positions of a view: Order[p] is the model column shown at grid
// position p (a position no shown column claims shows column 0), Widths[p]
// its width (-1 the grid's default) and Shown the number of shown columns.
struct TGridColumns {
  std::vector<int32_t> Order;
  std::vector<int32_t> Widths;
  int32_t Shown = 0;
};

// Lays the view's grid out from the layout and sets the layout's ShownCount.
TGridColumns LayoutGridColumns(TTableLayout& layout, uint32_t view);

// The column at grid position `from` goes to `to`, the ones between shift
// towards `from`; the shown columns' Position then follow their new places.
void MoveGridColumn(TGridColumns& grid, int32_t from, int32_t to, TTableLayout& layout, uint32_t view);

// Keeps the current widths (by grid position) of the shown columns.
void KeepGridWidths(const std::vector<int32_t>& widths, TTableLayout& layout, uint32_t view);
// Keeps the width of the shown column at one grid position.
void KeepGridWidth(int32_t position, int32_t width, TTableLayout& layout, uint32_t view);

// A sort menu choice on a column: tag 1 ascending, 0 descending for a plain
// item; for a multi-value column a tag of 100 and above is ascending with
// element tag - 100, a lower one descending with element tag. The column
// becomes the first sort key and the table is sorted at once.
void ApplySortChoice(TStatTable& table, TTableLayout& layout, uint32_t column, int32_t tag, bool multiValue);

// The text of a view as the export writes it: the first line, the titles of
// the shown columns each followed by a tab (and `titleEnd`), then one line per
// row: each shown cell through `cell` followed by a tab, then `rowEnd` of the
// row. Lines end in "\n".
struct TExportText {
  std::string FirstLine;
  std::vector<std::string> Titles;  // by model column
  std::string TitleEnd;             // after the titles, before "\n"
  std::function<std::string(uint32_t column, const TCellValue& cell)> Cell;
  // The row's end before "\n" (its coordinates), from the row's cells.
  std::function<std::string(const TStatTable::TRecord& row)> RowEnd;
};
std::string ExportTableText(const TStatTable& table, const TGridColumns& grid, const TExportText& text);

// "%.3f\t%.3f" of the object's x and y in light years, with which the planet
// and fleet exports end a row; "0.000\t0.000" without an object.
std::string ExportCoordinates(const TObject* object);

// A name cell's text without its first character (the colour marker).
std::string WithoutMarker(const TString& text);

}  // namespace Game
