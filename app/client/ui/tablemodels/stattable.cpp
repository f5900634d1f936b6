/*
 * Holds the rows of a statistics table as a singly linked list of records, each with one typed
 * cell per column of the view. AddRow turns a filler's plain row into such a record and puts it at
 * the head; Sort reorders the list by the layout's sort keys, and GetCell reads it by row number
 * through a remembered cursor. Whatever reorders or deletes records has to reset that cursor. Sort
 * also sets the global SortView, which CompareTableRows reads to find its keys.
 */
#include "client/ui/tablemodels/stattable.h"

#include <algorithm>

#include "client/model/players/players.h"
#include "client/model/world/core/object.h"

namespace Game {

namespace {

std::unique_ptr<TCellValue> MakeCell(TCellKind kind) {
  switch (kind) {
    case TCellKind::Number:
      return std::make_unique<TCellNumber>();
    case TCellKind::String:
      return std::make_unique<TCellString>();
    case TCellKind::LObject:
      return std::make_unique<TCellLObject>();
    case TCellKind::NObject:
      return std::make_unique<TCellNObject>();
    case TCellKind::Player:
      return std::make_unique<TCellPlayer>();
    case TCellKind::Starbase:
      return std::make_unique<TCellStarbase>();
    case TCellKind::Product:
      return std::make_unique<TCellProduct>();
    case TCellKind::Mineral:
      return std::make_unique<TCellMineral>();
    case TCellKind::MMineral:
      return std::make_unique<TCellMMineral>();
  }
  return nullptr;
}

// The several values of a mineral or cargo cell; the last element is the
// average of the others when the filler gave only those.
template <size_t N>
void CopyValues(double (&to)[N], const std::vector<double>& from) {
  double sum = 0;
  for (size_t i = 0; i < N; ++i) {
    to[i] = i < from.size() ? from[i] : 0.0;
    if (i + 1 < N) sum += to[i];
  }
  // With N = 5 and the values 10, 20, 30, 40 the sum is 100 and the last element becomes 25.
  // Values the filler left out count as 0 in the average; a full set of N keeps its own last
  // value.
  if (from.size() < N) to[N - 1] = sum / (N - 1);
}

// Moves what the filler wrote into the cell of its column's class.
void Fill(TCellValue& cell, TCellKind kind, TTableCell& from) {
  cell.Text = std::move(from.Text);
  switch (kind) {
    case TCellKind::Number:
      static_cast<TCellNumber&>(cell).Value = from.Sort;
      break;
    case TCellKind::String:
      break;
    case TCellKind::LObject:
      static_cast<TCellLObject&>(cell).Object = from.Object;
      break;
    case TCellKind::NObject: {
      auto& n = static_cast<TCellNObject&>(cell);
      // The cell takes over a point made just for this row and lets Object point into it; without
      // one, Object refers to the filler's object, which the cell does not own. The test has to
      // look at OwnedPoint, because the move has emptied the source.
      n.OwnedPoint = std::move(from.Point);
      n.Object = n.OwnedPoint ? n.OwnedPoint.get() : from.Object;
      break;
    }
    case TCellKind::Player:
      // Player number 0 means no player and gives a null pointer.
      static_cast<TCellPlayer&>(cell).Player =
          Players != nullptr && from.Player != 0 ? Players->Player(from.Player) : nullptr;
      break;
    case TCellKind::Starbase:
      // The flags travel in the numeric sort value and are turned back into an integer here.
      static_cast<TCellStarbase&>(cell).Flags = static_cast<uint32_t>(from.Sort);
      break;
    case TCellKind::Product:
      static_cast<TCellProduct&>(cell).State = static_cast<int32_t>(from.Sort);
      break;
    case TCellKind::Mineral:
      CopyValues(static_cast<TCellMineral&>(cell).Values, from.Values);
      break;
    case TCellKind::MMineral:
      CopyValues(static_cast<TCellMMineral&>(cell).Values, from.Values);
      break;
  }
}

// Answers null for the cell kinds that name no object, as well as for a null cell.
const TObject* NamedObject(const TCellValue* cell) {
  if (const auto* l = dynamic_cast<const TCellLObject*>(cell)) return l->Object;
  if (const auto* n = dynamic_cast<const TCellNObject*>(cell)) return n->Object;
  return nullptr;
}

}  // namespace

// Columns the view does not have keep a null cell, so code that walks Cells must test each one.
void TStatTable::TRecord::CreateCells(const TTableLayout& layout, const TCellKind* kinds, uint8_t view) {
  for (uint32_t c = 0; c < Cells.size(); ++c)
    if (layout.HasColumn(view, c)) Cells[c] = MakeCell(kinds[c]);
}

TStatTable::TStatTable(uint8_t view, TTableLayout& layout, const TCellKind* kinds, TRowComparator compare)
    : m_View(view), m_Layout(layout), m_pKinds(kinds), m_Compare(compare) {}

TStatTable::~TStatTable() {
  while (m_pHead != nullptr) {
    // Next has to be read before the record is deleted.
    TRecord* next = m_pHead->Next;
    delete m_pHead;
    m_pHead = next;
  }
}

// Cells of the row beyond the layout's columns are ignored, and columns the row does not reach
// keep an unfilled cell.
void TStatTable::AddRow(TTableRow&& row) {
  auto* record = new TRecord(m_Layout.Columns());
  record->CreateCells(m_Layout, m_pKinds, m_View);
  for (uint32_t c = 0; c < record->Cells.size() && c < row.Cells.size(); ++c)
    if (record->Cells[c]) Fill(*record->Cells[c], m_pKinds[c], row.Cells[c]);
  AddRecord(record);
}

// Takes ownership: the record is deleted by the destructor or by RemoveRowsNaming. Rows go in at
// the head, so until Sort runs they stand in the reverse order of adding.
void TStatTable::AddRecord(TRecord* row) {
  if (row == nullptr) return;
  row->Next = m_pHead;
  m_pHead = row;
  ++m_Count;
}

// The cursor remembers the last row reached, so reading rows 0, 1, 2 in turn costs one step each
// instead of a walk from the head. Going from row 10 back to row 3 starts again at the head. A
// negative row, a row past the end or a column out of range gives null.
TCellValue* TStatTable::GetCell(uint32_t column, int32_t row) {
  auto cellOf = [column](TRecord* r) -> TCellValue* {
    return r != nullptr && column < r->Cells.size() ? r->Cells[column].get() : nullptr;
  };
  if (row == m_CursorRow && m_pCursor != nullptr) return cellOf(m_pCursor);
  if (row == m_CursorRow + 1 && m_pCursor != nullptr) {
    m_pCursor = m_pCursor->Next;
    ++m_CursorRow;
    return cellOf(m_pCursor);
  }
  if (row > m_CursorRow && m_pCursor != nullptr) {
    while (m_pCursor != nullptr && m_CursorRow < row) {
      m_pCursor = m_pCursor->Next;
      ++m_CursorRow;
    }
    if (m_pCursor != nullptr) return cellOf(m_pCursor);
  }
  m_pCursor = m_pHead;
  m_CursorRow = 0;
  while (m_pCursor != nullptr && m_CursorRow < row) {
    m_pCursor = m_pCursor->Next;
    ++m_CursorRow;
  }
  if (m_pCursor == nullptr || m_CursorRow != row) return nullptr;
  return cellOf(m_pCursor);
}

void TStatTable::Sort() {
  if (m_Count < 2) return;
  std::vector<TRecord*> rows;
  rows.reserve(m_Count);
  for (TRecord* r = m_pHead; r != nullptr; r = r->Next) rows.push_back(r);
  // Has to be set before sorting, because the comparator takes only two rows and learns the view
  // from this global.
  SortView = m_View;
  const TRowComparator compare = m_Compare;
  // std::sort is not stable, so rows that compare equal may change places.
  std::sort(rows.begin(), rows.end(), [compare](TRecord* const& a, TRecord* const& b) { return compare(&a, &b) < 0; });
  for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i]->Next = rows[i + 1];
  // The new last row still holds its old Next, which would otherwise lead back into the list.
  rows.back()->Next = nullptr;
  m_pHead = rows.front();
  m_CursorRow = -1;
  m_pCursor = nullptr;
}

bool TStatTable::IsSortKey(uint32_t column) const {
  if (m_View >= m_Layout.Views()) return false;
  const TSortFields& keys = m_Layout.SortFields(m_View);
  return std::find(keys.begin(), keys.end(), static_cast<int32_t>(column)) != keys.end();
}

// Moves the column to the front and keeps three different keys. From {4, 2, 7}, column 2 gives {2,
// 4, 7}, column 7 gives {7, 4, 2}, and a new column 9 gives {9, 4, 2}, dropping 7.
void TStatTable::MakePrimarySortKey(uint32_t column) {
  if (m_View >= m_Layout.Views() || !m_Layout.HasColumn(m_View, column)) return;
  TSortFields& k = m_Layout.SortFields(m_View);
  const int32_t c = static_cast<int32_t>(column);
  if (k[0] == c) return;
  if (k[1] == c) k = {c, k[0], k[2]};
  else k = {c, k[0], k[1]};
}

// The object must not be null, since NamedObject also answers null for cells that name nothing and
// those rows would match.
bool TStatTable::RemoveRowsNaming(const TObject* object, std::initializer_list<uint32_t> columns) {
  bool removed = false;
  // Points at the pointer that leads to the current row, so the head is unlinked in the same way
  // as any later row.
  TRecord** link = &m_pHead;
  while (*link != nullptr) {
    TRecord* row = *link;
    bool names = false;
    for (uint32_t c : columns)
      if (c < row->Cells.size() && row->Cells[c] && NamedObject(row->Cells[c].get()) == object) names = true;
    if (!names) {
      link = &row->Next;
      continue;
    }
    *link = row->Next;
    delete row;
    --m_Count;
    removed = true;
  }
  if (removed) {
    // The cursor may point at a deleted record, and the row numbers have shifted.
    m_CursorRow = -1;
    m_pCursor = nullptr;
  }
  return removed;
}

// Goes through the keys in order and lets the first one that differs decide; 0 means equal in all
// of them.
int CompareTableRows(const TTableLayout& layout, TSortElement element, const TStatTable::TRecord& a,
                     const TStatTable::TRecord& b) {
  const uint8_t v = SortView;
  const TSortFields& keys = layout.SortFields(v);
  for (int32_t c : keys) {
    const THeaderField* h = layout.Header(v, static_cast<uint32_t>(c));
    if (h == nullptr) continue;
    // Only the low byte counts: 0x0102 gives index 2.
    const auto index = static_cast<uint8_t>(h->SortnValue & 0xFF);
    MineralSortIndex = element == TSortElement::Mineral ? index : 0;
    CargoSortIndex = element == TSortElement::Cargo ? index : 0;
    const TCellValue* x = a.Cells[c].get();
    const TCellValue* y = b.Cells[c].get();
    // The keys name columns the view has; a row built elsewhere without the
    // cell sorts before one with it.
    if (x == nullptr || y == nullptr) {
      if (x == y) continue;
      // Ascending, a missing cell in a gives -1 and puts a first; descending, it gives 1 and puts
      // a last.
      return (x == nullptr) == (h->SortAsc != 0) ? -1 : 1;
    }
    if (x->IsEqual(*y)) continue;
    const bool greater = x->IsGreater(*y);
    // Equality is already ruled out, so not greater means less.
    if (h->SortAsc != 0) return greater ? 1 : -1;
    return greater ? -1 : 1;
  }
  return 0;
}

}  // namespace Game
