/*
 * Sets up the fleet table: the kind of cell in each column, the default layout of its views, and
 * the row order. The constructor hands these to the base table, has the object database add the
 * rows, then sorts them. One layout serves every fleet table and the comparison as well.
 */
#include "client/model/tablemodels/statfleet.h"

#include "client/model/world/core/objects.h"

namespace Game {

namespace {

using K = TCellKind;
// Indexed by column, so a new column needs its kind here and a header entry in each view's run
// below.
constexpr TCellKind FleetCells[TStatFleet::ColumnCount] = {
    K::LObject, K::Number, K::NObject, K::Number, K::Number, K::String, K::Number, K::MMineral, K::Number,
    K::Number,  K::Number, K::Number,  K::Number, K::Number, K::Number, K::Number, K::Number,   K::Number,
    K::Number,  K::Number, K::Number,  K::Number, K::Number, K::Player, K::Number, K::String};

TTableLayoutDefaults FleetDefaults() {
  const THeaderField x{};
  TTableLayoutDefaults d;
  d.Section = "TStatFleet";
  d.Columns = TStatFleet::ColumnCount;
  d.GridColumns = {24, 18};
  d.SortFields = {{1, 2, 3}, {24, 23, 3}};
  // Two runs of 26 entries, one per view, in column order. The first number is the grid position:
  // 0 to 23 here, 0 to 17 in the second run, matching GridColumns; x holds the place of a column
  // the view lacks.
  d.Headers = {{0, 150, 1, 1, 0}, {1, 150, 1, 1, 0}, {2, 150, 1, 1, 0}, {3, 80, 1, 1, 0}, {4, 100, 1, 1, 0},
               {5, 120, 1, 1, 0}, {6, -1, 1, 1, 0},  {7, 150, 1, 0, 4}, {8, -1, 1, 1, 0}, {9, 120, 1, 1, 0},
               {10, -1, 1, 0, 0}, {11, -1, 1, 0, 0}, {12, -1, 1, 0, 0}};
  for (int32_t c = 13; c <= 22; ++c) d.Headers.push_back({c, -1, 1, 0, 0});
  d.Headers.insert(d.Headers.end(), {x, x, {23, 120, 1, 1, 0}});
  d.Headers.insert(d.Headers.end(), {{0, 150, 1, 1, 0},
                                     {3, 150, 1, 1, 0},
                                     x,
                                     {4, 80, 1, 1, 0},
                                     x,
                                     x,
                                     x,
                                     x,
                                     {5, -1, 1, 1, 0},
                                     {6, 120, 1, 1, 0},
                                     x,
                                     x,
                                     x});
  // Columns 13 to 22 take positions 7 to 16, after the 0 and 3 to 6 given above.
  for (int32_t c = 13; c <= 22; ++c) d.Headers.push_back({c - 6, -1, 1, 0, 0});
  d.Headers.insert(d.Headers.end(), {{1, -1, 1, 1, 0}, {2, -1, 1, 1, 0}, {17, 120, 1, 1, 0}});
  d.HasVisibleOnly = true;
  d.WindowKeys = TWindowKeys::Bounds;
  return d;
}

}  // namespace

TTableLayout& TStatFleet::ClassLayout() {
  // Built on the first call and kept, so a change made through the reference reaches all fleet
  // tables.
  static TTableLayout layout(FleetDefaults());
  return layout;
}

int CompareFleetRows(uint8_t view, const void* a, const void* b) {
  // Each argument points to an array element that is itself a record pointer, hence the double
  // dereference.
  return CompareTableRows(TStatFleet::ClassLayout(), TSortElement::Cargo, view,
                          **static_cast<TStatTable::TRecord* const*>(a), **static_cast<TStatTable::TRecord* const*>(b));
}

TStatFleet::TStatFleet(uint8_t view, TTableFill fill) : TStatTable(view, ClassLayout(), FleetCells, CompareFleetRows) {
  // Leaves the table without rows; the view is checked before VisibleOnly is asked about it.
  if (fill != TTableFill::FromGame || World().ObjectDatabase == nullptr || view >= ViewCount) return;
  World().ObjectDatabase->FillFleetTable(*this, ClassLayout().VisibleOnly(view));
  if (Count() > 0) Sort();
}

}  // namespace Game
