/*
 * Describes and fills a table whose three views share one set of 21 columns, each view having its
 * own part of them. The layout starts from the defaults here and is a single object for the whole
 * class; the sort and the row comparison both read their keys and directions from it. The
 * constructor fills first and sorts afterwards, since each added row goes to the head of the list.
 */
#include "client/model/tablemodels/statplanet.h"

#include "client/model/world/core/objects.h"

namespace Game {

namespace {

using K = TCellKind;
constexpr TCellKind PlanetCells[TStatPlanet::ColumnCount] = {
    K::LObject, K::Number,  K::Starbase, K::Number, K::Number, K::Number,  K::Product,
    K::Number,  K::Number,  K::Number,   K::Number, K::Number, K::Mineral, K::Mineral,
    K::Mineral, K::LObject, K::LObject,  K::Player, K::Number, K::Number,  K::String};

TTableLayoutDefaults PlanetDefaults() {
  const THeaderField x{};  // a column the view does not have
  TTableLayoutDefaults d;
  d.Section = "TStatPlanet";
  d.Columns = TStatPlanet::ColumnCount;
  d.GridColumns = {18, 9, 6};
  // Column indices, strongest key first. View 0 puts the highest column 5 first, then the highest
  // column 3, then the highest column 13. Making column 13 the primary key turns {5, 3, 13} into
  // {13, 5, 3} for every table that shares the layout.
  d.SortFields = {{5, 3, 13}, {19, 17, 3}, {5, 12, 18}};
  // Each view lists all 21 columns in index order, so a column it lacks still needs its x. The
  // first number is the position, running from 0 to one less than the view's GridColumns: view 1
  // has column 19 at position 3. A closing 3 sorts a mineral cell by the last of its four values,
  // the average when only three were given: 300, 600 and 900 sort as 600.
  d.Headers = {// view 0: own planets
               {0, 150, 1, 1, 0},
               {1, 25, 1, 0, 0},
               {2, 120, 1, 0, 0},
               {3, -1, 1, 0, 0},
               {4, -1, 1, 0, 0},
               {5, -1, 1, 0, 0},
               {6, 120, 1, 0, 0},
               {7, -1, 1, 0, 0},
               {8, -1, 1, 0, 0},
               {9, -1, 1, 0, 0},
               {10, -1, 1, 0, 0},
               {11, 100, 1, 0, 0},
               {12, 100, 1, 0, 3},
               {13, 100, 1, 0, 3},
               {14, 120, 1, 0, 3},
               {15, 150, 1, 0, 0},
               {16, 150, 1, 0, 0},
               x,
               x,
               x,
               {17, 120, 1, 1, 0},
               // view 1: other players' planets
               {0, 150, 1, 1, 0},
               x,
               {7, 120, 1, 0, 0},
               {4, -1, 1, 0, 0},
               x,
               {5, -1, 1, 0, 0},
               x,
               x,
               x,
               x,
               x,
               x,
               {6, 100, 1, 0, 3},
               x,
               x,
               x,
               x,
               {2, 200, 1, 1, 0},
               {1, 66, 1, 1, 0},
               {3, -1, 1, 1, 0},
               {8, 120, 1, 1, 0},
               // view 2: planets without owner
               {0, 150, 1, 1, 0},
               x,
               x,
               x,
               x,
               {2, -1, 1, 0, 0},
               x,
               x,
               x,
               x,
               x,
               x,
               {3, 100, 1, 0, 3},
               x,
               {4, 120, 1, 1, 3},
               x,
               x,
               x,
               {1, 66, 1, 0, 0},
               x,
               {5, 120, 1, 1, 0}};
  d.HasVisibleOnly = true;
  d.MaxSortnValue = 3;
  d.WindowKeys = TWindowKeys::Bounds;
  return d;
}

}  // namespace

TTableLayout& TStatPlanet::ClassLayout() {
  static TTableLayout layout(PlanetDefaults());
  return layout;
}

// The arguments point to record pointers, as qsort hands over array elements, hence the double
// dereference.
int ComparePlanetRows(uint8_t view, const void* a, const void* b) {
  return CompareTableRows(TStatPlanet::ClassLayout(), TSortElement::Mineral, view,
                          **static_cast<TStatTable::TRecord* const*>(a), **static_cast<TStatTable::TRecord* const*>(b));
}

TStatPlanet::TStatPlanet(uint8_t view, TTableFill fill)
    : TStatTable(view, ClassLayout(), PlanetCells, ComparePlanetRows) {
  if (fill != TTableFill::FromGame || World().ObjectDatabase == nullptr || view >= ViewCount) return;
  World().ObjectDatabase->FillPlanetTable(*this, ClassLayout().VisibleOnly(view));
  if (Count() > 0) Sort();
}

}  // namespace Game
