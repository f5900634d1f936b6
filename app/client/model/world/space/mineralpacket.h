// A mineral packet (object type 6): an owned load of minerals flying to a
// target object.
//
// Database record (after the type byte the database writes):
//   the movable-object record, Minerals 3 x f32, Decay f32, target key (8 bytes;
//   no key when there is none or the target has left the world)
//
// Server messages (after the key and the sub-code):
//   1    "FullInfo "      x i32, y i32, Heading u16, Warp u8, target key (8), Minerals 3 x f32, Decay f32
//   2    "RefreshSelf "   x i32, y i32, Heading u16, Minerals 3 x f32
//   3    "RefreshOther "  x i32, y i32, Heading u16, Warp u8, Minerals 3 x f32
//   4, 5 "MarkDelete,LostVisible "
//   0x10 "MPScattered "   (event 57)
//   0x11 "MPStealed "     player u8 (event 58)
#pragma once
#include "client/model/world/base/object.h"

namespace Game {

struct bMineralPacket {
  float Minerals[3] = {};
  float Decay = 0.0f;
};

class TMineralPacket : public TMovableObject {
 public:
  TMineralPacket() { Object.IdType = otMineralPacket; }
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  void Draw(Platform::TMapCanvas& canvas) override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;

  bMineralPacket Packet;
  TListObject* Target = nullptr;  // not owned
};

}  // namespace Game
