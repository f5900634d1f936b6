/*
 * Builds the default layout of a six-view table, the function that orders two of its rows, and the
 * constructor that has the object database fill a view and then sorts it. Cell kinds, headers and
 * sort fields all go by column index, so a column can only be moved in all of them together.
 */
#include "client/model/tablemodels/statother.h"

#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"

namespace Game {

const uint8_t OtherViewTypes[6] = {otWormhole, otMineField, otDebris, otMineralPacket, otBattle, otMarker};

namespace {

using K = TCellKind;
constexpr TCellKind OtherCells[TStatOther::ColumnCount] = {K::Number, K::LObject, K::Number,
                                                           K::Player, K::String,  K::String};

TTableLayoutDefaults OtherDefaults() {
  TTableLayoutDefaults d;
  d.Section = "TStatOther";
  d.Columns = TStatOther::ColumnCount;
  for (uint32_t v = 0; v < TStatOther::ViewCount; ++v) {
    d.GridColumns.push_back(6);
    // Rows go by column 3, then 0, then 2. The last view names column 0 three times: the repeats
    // cannot break a tie, so rows with the same value there compare as equal.
    d.SortFields.push_back(v < 5 ? TSortFields{3, 0, 2} : TSortFields{0, 0, 0});
    d.Headers.insert(d.Headers.end(), {{0, 60, 1, 1, 0},
                                       {1, 150, 1, 1, 0},
                                       {2, 150, 1, 1, 0},
                                       {3, -1, 1, 1, 0},
                                       {4, 150, 1, 1, 0},
                                       {5, 120, 1, 1, 0}});
  }
  d.HasVisibleOnly = true;
  d.WindowKeys = TWindowKeys::Bounds;
  return d;
}

}  // namespace

TTableLayout& TStatOther::ClassLayout() {
  static TTableLayout layout(OtherDefaults());
  return layout;
}

int CompareOtherRows(uint8_t view, const void* a, const void* b) {
  return CompareTableRows(TStatOther::ClassLayout(), TSortElement::None, view,
                          **static_cast<TStatTable::TRecord* const*>(a), **static_cast<TStatTable::TRecord* const*>(b));
}

TStatOther::TStatOther(uint8_t view, TTableFill fill) : TStatTable(view, ClassLayout(), OtherCells, CompareOtherRows) {
  // The range test has to come before OtherViewTypes is indexed; a view of 6 or more leaves the
  // table empty.
  if (fill != TTableFill::FromGame || World().ObjectDatabase == nullptr || view >= ViewCount) return;
  World().ObjectDatabase->FillOtherTable(*this, ClassLayout().VisibleOnly(view), OtherViewTypes[view]);
  if (Count() > 0) Sort();
}

}  // namespace Game
