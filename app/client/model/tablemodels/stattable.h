// What the five table models (planets, fleets, other objects, score,
// relations) share: the rows of one view as a list, each row a fixed array of
// cells, sorted on the view's three sort keys and served to a grid cell by
// cell, any row at once.
//
// The world model and the player list fill a model through TObjectTable: a
// row of plain cells comes back filled, and the model turns it into the
// cells of the view's columns (a column the view does not have gets none).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "client/model/tablemodels/cellvalue.h"
#include "client/model/tablemodels/tablelayout.h"
#include "client/model/world/core/objecttable.h"

namespace Game {

// The class of cell a column holds, the same in every view of a table.
enum class TCellKind : uint8_t { Number, String, LObject, NObject, Player, Starbase, Product, Mineral, MMineral };

// A standard array-sort comparison in a view of the table: two pointers to
// elements, each element a pointer to a row; negative, zero or positive.
using TRowComparator = int (*)(uint8_t view, const void*, const void*);

// The objects of a run of removals (the rows naming them go in one pass).
using TObjectSet = std::unordered_set<const TObject*>;

// Which index byte a comparator sets from a sort key's SortnValue.
enum class TSortElement : uint8_t { None, Mineral, Cargo };

class TStatTable : public TObjectTable {
 public:
  struct TRecord {
    explicit TRecord(uint32_t columns) : Cells(columns) {}
    // Creates the cells of the columns the view has; the others stay null.
    void CreateCells(const TTableLayout& layout, const TCellKind* kinds, uint8_t view);
    // A table of tens of thousands of rows makes and frees its rows and their
    // arrays of cells at once: they come from the cells' pool, not each from
    // the heap (whose frees of so many pieces of this size merge and sort
    // its free lists over and over).
    static void* operator new(size_t size) { return TablePiece(size); }
    static void operator delete(void* row, size_t size) noexcept { FreeTablePiece(row, size); }
    using TCells = std::vector<std::unique_ptr<TCellValue>, TTablePieceAllocator<std::unique_ptr<TCellValue>>>;
    TCells Cells;
    TRecord* Next = nullptr;
  };

  ~TStatTable() override;
  TStatTable(const TStatTable&) = delete;
  TStatTable& operator=(const TStatTable&) = delete;

  // TObjectTable: the fillers' side.
  uint8_t View() const override { return m_View; }
  TTableRow NewRow() const override { return TTableRow(m_Layout.Columns()); }
  void AddRow(TTableRow&& row) override;

  // A null row is ignored; otherwise the row goes in front of the list.
  void AddRecord(TRecord* row);
  // Null when the row does not exist or the view has no such column.
  TCellValue* GetCell(uint32_t column, int32_t row);
  // The row at a place from the head (null out of range), at once.
  TRecord* Row(int32_t row) const {
    return row >= 0 && row < m_Count ? m_Rows[static_cast<size_t>(m_Count - 1 - row)] : nullptr;
  }
  // The class of the cells of a column (every row's cell of the column is one).
  TCellKind Kind(uint32_t column) const { return m_pKinds[column]; }
  // Orders the rows on the view's three sort keys (not stable); with fewer
  // than two rows nothing happens.
  void Sort();
  bool IsSortKey(uint32_t column) const;
  // Makes the column the first sort key: a later key moves to the front, a
  // column that is no key pushes the third one out.
  void MakePrimarySortKey(uint32_t column);

  int32_t Count() const { return m_Count; }
  TRecord* Head() const { return m_pHead; }
  const TTableLayout& Layout() const { return m_Layout; }
  // The model's row comparator (Sort orders the rows as it does).
  TRowComparator Comparator() const { return m_Compare; }
  // The sort state the last Sort left: its view, and the element indexes as
  // the row comparison takes them for the first key.
  const TSortState& SortState() const { return m_SortState; }

 protected:
  TStatTable(uint8_t view, TTableLayout& layout, const TCellKind* kinds, TRowComparator compare);
  // Unlinks and deletes every row whose object cell in one of the columns
  // names one of the objects; true when any row went. The rows left keep
  // their order. One pass for any number of objects: a race leaving takes
  // thousands of fleets out of a table of tens of thousands of rows.
  bool RemoveRowsNaming(const TObjectSet& objects, std::initializer_list<uint32_t> columns);

 private:
  uint8_t m_View;
  TRecord* m_pHead = nullptr;
  int32_t m_Count = 0;
  TTableLayout& m_Layout;
  const TCellKind* m_pKinds;
  TRowComparator m_Compare;
  TSortState m_SortState;
  // The rows from the last to the head, kept with the list: a sort reads the
  // rows through it instead of following the list, whose links lie wherever
  // the last sort left the rows, and a cell of any row is found at once.
  std::vector<TRecord*> m_Rows;
};

// The comparison the named row comparators share, on the keys of the view.
int CompareTableRows(const TTableLayout& layout, TSortElement element, uint8_t view, const TStatTable::TRecord& a,
                     const TStatTable::TRecord& b);

}  // namespace Game
