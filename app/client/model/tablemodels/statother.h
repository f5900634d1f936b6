// The other-objects table's model: one view per kind of map object (0
// wormholes, 1 minefields, 2 debris, 3 mineral packets, 4 battles, 5
// markers), 6 columns (number, name, location, owner, description, memo),
// section "TStatOther".
#pragma once
#include <cstdint>

#include "client/model/tablemodels/statplanet.h"

namespace Game {

// The object type of each view.
extern const uint8_t OtherViewTypes[6];

class TStatOther : public TStatTable {
 public:
  static constexpr uint32_t ColumnCount = 6;
  static constexpr uint32_t ViewCount = 6;
  explicit TStatOther(uint8_t view, TTableFill fill = TTableFill::FromGame);
  static TTableLayout& ClassLayout();
  bool RemoveObjectRows(const TObject* object) { return RemoveObjectRows(TObjectSet{object}); }
  bool RemoveObjectRows(const TObjectSet& objects) { return RemoveRowsNaming(objects, {1}); }
};

int CompareOtherRows(uint8_t view, const void* a, const void* b);

}  // namespace Game
