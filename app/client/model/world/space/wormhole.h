// A wormhole (object type 3): an ownerless moving object, possibly linked to the
// wormhole at its other end.
//
// Database record (after the type byte the database writes):
//   the movable-object record, WormholeType u8, link key (8 bytes; no key when
//   there is no link or the partner has left the world)
//
// Server messages (after the key and the sub-code):
//   3    "RefreshOther "  x i32, y i32, WormholeType u8, Heading u16, Warp u8, link key (8)
//   4, 5 "MarkDelete,LostVisible "
// The first placement records event 2 (not during a repair).
#pragma once
#include <vector>

#include "client/model/world/base/object.h"

namespace Game {

class TWormhole : public TMovableObject {
 public:
  TWormhole() { Object.IdType = otWormhole; }
  ~TWormhole() override;
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  void Draw(Platform::TMapCanvas& canvas) override;
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;
  // Leaving the world unlinks both ends.
  void LeavingWorld() override;

  // Links this end to another (null: no link). Every wormhole knows which
  // others point at it, so that none keeps pointing at one that has gone,
  // even when the server reported only one end of a pair.
  void SetLink(TWormhole* partner);
  TWormhole* Link() const { return LinkedWormhole; }

  uint8_t WormholeType = 0;

 private:
  TWormhole* LinkedWormhole = nullptr;  // not owned
  std::vector<TWormhole*> m_Referrers;  // the wormholes whose link is this one
};

}  // namespace Game
