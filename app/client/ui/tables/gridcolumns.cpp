/*
 * Turns a table's per-column header fields into grid positions and back, and writes a table as
 * tab-separated text. LayoutGridColumns builds the position arrays from the layout; moves and
 * width changes are written back into the same header fields, so the next layout reproduces them.
 * ExportTableText walks those arrays over the table's linked rows, so a file follows the grid's
 * column order.
 */
#include "client/ui/tables/gridcolumns.h"

#include <cstdio>

#include "client/model/world/base/object.h"
#include "client/model/world/base/worldmap.h"

namespace Game {

// With three grid positions, shown columns 0 and 1 at positions 1 and 0 and column 2 hidden, Order
// becomes {1, 0, 0} and Shown 2; the last width stays -1.
TGridColumns LayoutGridColumns(TTableLayout& layout, uint32_t view) {
  TGridColumns grid;
  const int32_t count = layout.GridColumns(view);
  grid.Order.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
  grid.Widths.assign(grid.Order.size(), -1);
  for (uint32_t c = 0; c < layout.Columns(); ++c) {
    const THeaderField* h = layout.Header(view, c);
    if (h == nullptr || h->Position < 0 || h->IsShow == 0) continue;
    if (static_cast<size_t>(h->Position) >= grid.Order.size()) continue;
    grid.Order[h->Position] = static_cast<int32_t>(c);
    grid.Widths[h->Position] = h->Width;
    ++grid.Shown;
  }
  layout.ShownCount = grid.Shown;
  return grid;
}

void MoveGridColumn(TGridColumns& grid, int32_t from, int32_t to, TTableLayout& layout, uint32_t view) {
  const auto n = static_cast<int32_t>(grid.Order.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  const int32_t column = grid.Order[from];
  const int32_t width = grid.Widths[from];
  // Erasing first makes the target the final index: moving 0 to 2 in {5, 6, 7, 8} gives {6, 7, 5,
  // 8}. Both arrays change alike to keep each width with its column.
  grid.Order.erase(grid.Order.begin() + from);
  grid.Widths.erase(grid.Widths.begin() + from);
  grid.Order.insert(grid.Order.begin() + to, column);
  grid.Widths.insert(grid.Widths.begin() + to, width);
  // Positions from Shown on hold the filler column 0; writing them back would overwrite that
  // column's real Position.
  for (int32_t p = 0; p < grid.Shown && p < n; ++p)
    if (THeaderField* h = layout.Header(view, static_cast<uint32_t>(grid.Order[p]))) h->Position = p;
}

void KeepGridWidths(const std::vector<int32_t>& widths, TTableLayout& layout, uint32_t view) {
  for (uint32_t c = 0; c < layout.Columns(); ++c) {
    THeaderField* h = layout.Header(view, c);
    if (h == nullptr || h->Position < 0 || h->IsShow == 0) continue;
    if (static_cast<size_t>(h->Position) < widths.size()) h->Width = widths[h->Position];
  }
}

void KeepGridWidth(int32_t position, int32_t width, TTableLayout& layout, uint32_t view) {
  for (uint32_t c = 0; c < layout.Columns(); ++c) {
    THeaderField* h = layout.Header(view, c);
    if (h != nullptr && h->Position == position && h->IsShow != 0) h->Width = width;
  }
}

void ApplySortChoice(TStatTable& table, TTableLayout& layout, uint32_t column, int32_t tag, bool multiValue) {
  THeaderField* h = layout.Header(table.View(), column);
  if (h == nullptr) return;
  if (multiValue) {
    // Tag 102 sorts ascending by element 2, tag 2 descending by the same element.
    h->SortAsc = tag >= 100 ? 1 : 0;
    h->SortnValue = tag >= 100 ? tag - 100 : tag;
  } else {
    h->SortAsc = tag != 0 ? 1 : 0;
  }
  table.MakePrimarySortKey(column);
  table.Sort();
}

std::string ExportTableText(const TStatTable& table, const TGridColumns& grid, const TExportText& text) {
  std::string out = text.FirstLine + "\n";
  for (int32_t p = 0; p < grid.Shown && p < static_cast<int32_t>(grid.Order.size()); ++p) {
    const auto c = static_cast<size_t>(grid.Order[p]);
    // A missing title still gets its tab, which keeps the later columns aligned.
    if (c < text.Titles.size()) out += text.Titles[c];
    out += '\t';
  }
  out += text.TitleEnd + "\n";
  for (const TStatTable::TRecord* r = table.Head(); r != nullptr; r = r->Next) {
    for (int32_t p = 0; p < grid.Shown && p < static_cast<int32_t>(grid.Order.size()); ++p) {
      const auto c = static_cast<uint32_t>(grid.Order[p]);
      const TCellValue* cell = c < r->Cells.size() ? r->Cells[c].get() : nullptr;
      if (cell != nullptr) out += text.Cell ? text.Cell(c, *cell) : std::string(cell->Text.c_str());
      out += '\t';
    }
    if (text.RowEnd) out += text.RowEnd(*r);
    out += '\n';
  }
  return out;
}

std::string ExportCoordinates(const TObject* object) {
  // A zero scale falls back to 1 to avoid dividing by zero.
  const double units = UnitsPerLightYear() != 0 ? static_cast<double>(UnitsPerLightYear()) : 1.0;
  const double x = object != nullptr ? object->Position.x / units : 0.0;
  const double y = object != nullptr ? object->Position.y / units : 0.0;
  char line[80];
  std::snprintf(line, sizeof line, "%.3f\t%.3f", x, y);
  return line;
}

// The empty check keeps the pointer from stepping past the terminator.
std::string WithoutMarker(const TString& text) { return text.IsEmpty() ? std::string() : text.c_str() + 1; }

}  // namespace Game
