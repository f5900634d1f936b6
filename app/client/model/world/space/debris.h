// Debris (object type 5): a stationary heap of minerals, owned by a player or
// by nobody (IdOwner 0).
//
// Database record (after the type byte the database writes):
//   the list-object record, Contents 3 x i32
//
// Server messages (after the key and the sub-code):
//   1    "FullInfo "      x i32, y i32, Contents 3 x i32
//   2    "RefreshSelf "   Contents 3 x i32
//   3    "RefreshOther "  x i32, y i32, Contents 3 x i32  (event 118 when ownerless debris is first seen)
//   4, 5 "MarkDelete,LostVisible "
#pragma once
#include "client/model/world/base/object.h"

namespace Game {

struct bDebris {
  int32_t Contents[3] = {};
};

class TDebris : public TListObject {
 public:
  TDebris() { Object.IdType = otDebris; }
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  void Draw(Platform::TMapCanvas& canvas) override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;

  bDebris Debris;
};

}  // namespace Game
