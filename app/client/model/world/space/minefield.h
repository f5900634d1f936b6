// A minefield (object type 4): an owned, stationary field of mines around a
// point; its radius follows from the number of mines.
//
// Database record (after the type byte the database writes):
//   the list-object record, MineType u8, RadiusLY i32, MineCount u32, MineDecay f32
//
// Server messages (after the key and the sub-code):
//   1    "FullInfo "      x i32, y i32, MineType u8, MineCount u32, decay f32
//   2    "RefreshSelf "   MineCount u32, decay f32  (event 60 when the field shrank)
//   3    "RefreshOther "  x i32, y i32, MineType u8, MineCount u32
//   4, 5 "MarkDelete,LostVisible "  (event 59 for a field of the self player)
#pragma once
#include "client/model/world/base/object.h"

namespace Game {

// Mines per square light year by mine kind; a kind above 1 counts as kind 0.
extern const float MineDensity[2];

class TMineField : public TListObject {
 public:
  TMineField() { Object.IdType = otMineField; }
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  void Draw(Platform::TMapCanvas& canvas) override;
  int32_t GetRange(uint8_t kind) const override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;
  int32_t NeighbourRank() const override { return static_cast<int8_t>(MineType); }

  // RadiusLY from MineCount.
  void ComputeRadius();

  uint8_t MineType = 0;
  int32_t RadiusLY = 0;
  uint32_t MineCount = 0;
  float MineDecay = 0.0f;  // the server's rate times the units per light year
};

}  // namespace Game
