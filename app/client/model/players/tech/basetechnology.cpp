/*
 * Stores, loads and copies the record common to all technology items, and answers whether given
 * science levels suffice and what an item is called. Derived classes call Save, Load and Assign
 * from here first and then treat their own fields, which keeps the base record at the front of the
 * stored item.
 */
#include "client/model/players/tech/basetechnology.h"

#include "client/model/players/tech/technology.h"

namespace Game {

void TBaseTechnology::Save(TByteWriter& out) const {
  out.U8(Number).U8(Category).U8(Index).U16(Flags);
  for (int16_t level : Required) out.I16(level);
  for (int16_t cost : Cost) out.I16(cost);
  out.U16(Mass).U8(RestrictionKind).U16(RestrictionMask).U16(GroupMask);
}

bool TBaseTechnology::Load(TByteReader& in) {
  in.U8(Number);
  in.U8(Category);
  in.U8(Index);
  in.U16(Flags);
  for (int16_t& level : Required) in.I16(level);
  for (int16_t& cost : Cost) in.I16(cost);
  in.U16(Mass);
  in.U8(RestrictionKind);
  in.U16(RestrictionMask);
  in.U16(GroupMask);
  return in.Ok();
}

void TBaseTechnology::Assign(const TBaseTechnology& source, const TRaceDefinition&) {
  // The cast confines the assignment to the plain record; the class's own copy assignment is
  // deleted.
  static_cast<bBaseTechnology&>(*this) = source;
}

bool TBaseTechnology::SetSlotCount(uint8_t) { return true; }

bool TBaseTechnology::IsAvailable(const int16_t levels[6]) const {
  if (Flags & tfHidden) return false;
  for (int i = 0; i < 6; ++i)
    if (Required[i] > levels[i]) return false;
  return true;
}

const char* TBaseTechnology::GetName() const {
  const TBaseDescribe* describe =
      PlayerState().Technology ? PlayerState().Technology->Describe(Category, Index) : nullptr;
  return describe ? describe->Name.c_str() : "???";
}

}  // namespace Game
