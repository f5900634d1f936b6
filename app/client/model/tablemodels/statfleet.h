// The fleet table's model: view 0 the own fleets, 1 other players' fleets;
// 26 columns (see TFleet::FillViewRow), section "TStatFleet".
#pragma once
#include <cstdint>

#include "client/model/tablemodels/statplanet.h"

namespace Game {

class TStatFleet : public TStatTable {
 public:
  static constexpr uint32_t ColumnCount = 26;
  static constexpr uint32_t ViewCount = 2;
  explicit TStatFleet(uint8_t view, TTableFill fill = TTableFill::FromGame);
  static TTableLayout& ClassLayout();
  // Drops the rows of the fleet and the rows of fleets heading for it.
  bool RemoveObjectRows(const TObject* object) { return RemoveObjectRows(TObjectSet{object}); }
  bool RemoveObjectRows(const TObjectSet& objects) { return RemoveRowsNaming(objects, {0, 2}); }
};

int CompareFleetRows(uint8_t view, const void* a, const void* b);

}  // namespace Game
