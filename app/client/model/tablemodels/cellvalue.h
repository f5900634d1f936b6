// The cells of every table of the client (planets, fleets, other objects,
// score, relations, events and mail): each carries the text the grid shows
// and, by its class, the value the table sorts on. A row owns its cells and
// deletes them through the virtual destructor.
//
// Text order is a plain byte comparison on unsigned bytes: case counts and a
// Windows-1251 letter (above 127) sorts after every ASCII byte. Numbers
// compare as numbers, except that a NaN (a value the server sent that is no
// number) is the lowest value and equal to itself, so a table holding one
// still has one order and the sort stays well defined.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/foundation/base/tstring.h"

namespace Game {

class TObject;
class TListObject;
class TPlayer;

// A table's sort state: the view being sorted, and the element of the
// mineral (planet) and cargo (fleet) cells the comparisons use. The table
// that sorts keeps it; the row comparison hands it to the cells.
struct TSortState {
  uint8_t SortView = 0;
  uint8_t MineralSortIndex = 0;
  uint8_t CargoSortIndex = 0;
};

// The pool the cells come from, which serves the other small pieces of a
// table's rows as well (their arrays of cells, the rows themselves): pieces of
// up to 256 bytes come from blocks kept for the next table, a larger one from
// the heap. A piece is freed with the size it was asked for.
void* TablePiece(size_t bytes);
void FreeTablePiece(void* piece, size_t bytes) noexcept;

// The allocator of a container a table makes one of for each row.
template <class T>
struct TTablePieceAllocator {
  using value_type = T;
  TTablePieceAllocator() = default;
  template <class U>
  TTablePieceAllocator(const TTablePieceAllocator<U>&) noexcept {}  // NOLINT: allocators convert
  T* allocate(size_t n) { return static_cast<T*>(TablePiece(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { FreeTablePiece(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TTablePieceAllocator<U>&) const noexcept {
    return true;
  }
};

class TCellValue {
 public:
  TCellValue() = default;
  TCellValue(const TCellValue&) = delete;
  TCellValue& operator=(const TCellValue&) = delete;
  virtual ~TCellValue() = default;
  // A table of tens of thousands of rows makes and deletes hundreds of
  // thousands of cells at once: they come from a pool of blocks kept for the
  // next table, not each from the heap.
  static void* operator new(size_t size);
  static void operator delete(void* cell, size_t size) noexcept;
  // The other cell is one of the same column of another row, so of this class.
  virtual bool IsGreater(const TCellValue& other, const TSortState& sort) const = 0;
  virtual bool IsEqual(const TCellValue& other, const TSortState& sort) const = 0;

  TString Text;
};

// The byte order of two texts: negative, zero or positive.
int CompareCellTexts(const TString& a, const TString& b);
// The number order with a NaN lowest: negative, zero or positive.
int CompareCellNumbers(double a, double b);

// Any numeric column; whoever fills the cell formats the text.
class TCellNumber : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
  double Value = 0.0;
};

// The cells that sort by their text.
class TCellText : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
};

// Plain text columns (memo, names).
class TCellString : public TCellText {};

// A column naming a listed world object, which the table does not own: the
// pointer finds the rows of an object that leaves the world.
class TCellLObject : public TCellText {
 public:
  TListObject* Object = nullptr;
};

// A fleet's destination: a world object, or a bare map point the cell owns.
class TCellNObject : public TCellText {
 public:
  TObject* Object = nullptr;
  // The point of open space the destination was copied into, deleted with the cell.
  std::shared_ptr<TObject> OwnedPoint;
};

// A column naming a player (not owned).
class TCellPlayer : public TCellText {
 public:
  TPlayer* Player = nullptr;
};

// A planet's starbase: the grid draws the starbase kind from the flag bits.
class TCellStarbase : public TCellText {
 public:
  uint32_t Flags = 0;
};

// A planet's first production item: State -1 for an auto-built item, else
// its completion class 0 to 3. Ascending order puts the empty queue first
// and auto-built items last; equal texts order by State.
class TCellProduct : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
  int32_t State = 0;
};

// A planet's three minerals and, in element 3, their average; sorts by
// element MineralSortIndex of the sort state.
class TCellMineral : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
  double Values[4] = {};
};

// A fleet's four cargo kinds and, in element 4, their average; sorts by
// element CargoSortIndex of the sort state.
class TCellMMineral : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
  double Values[5] = {};
};

// The text column of the event and mail lists: the record's number in its store.
class TCellMailText : public TCellValue {
 public:
  bool IsGreater(const TCellValue& other, const TSortState& sort) const override;
  bool IsEqual(const TCellValue& other, const TSortState& sort) const override;
  uint32_t RecordNo = 0;
};

}  // namespace Game
