// The merge and split orders a fleet sends itself.
//
//   merge: u8 4, fleet key (8), u8 14, u16 n, n fleet keys (8 each)
//   split: u8 4, fleet key (8), u8 17, u8 n, n x (group index u8, ships u8)
//   split all: u8 4, fleet key (8), u8 15     split by design: u8 4, fleet key (8), u8 16
#include "client/foundation/net/commandsink.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

bool TFleet::SendMergeFleets(TFleet* const* fleets, uint16_t n) const {
  if (!CanSendCommands() || n == 0 || fleets == nullptr) return false;
  TByteWriter out;
  out.U8(ccObject);
  MakeKey().Write(out);
  out.U8(fcMergeFleets).U16(n);
  for (uint16_t i = 0; i < n; ++i) MakeObjectKey(fleets[i]).Write(out);
  QueueCommand(out);
  return true;
}

bool TFleet::SendSplitFleet(uint8_t count, const TSplitEntry* entries) const {
  if (!CanSendCommands() || count == 0 || entries == nullptr) return false;
  TByteWriter out;
  out.U8(ccObject);
  MakeKey().Write(out);
  out.U8(fcSplitFleet).U8(count);
  for (uint8_t i = 0; i < count; ++i) out.U8(entries[i].Group).U8(entries[i].Ships);
  QueueCommand(out);
  return true;
}

bool TFleet::SendSplitByDesign() const {
  if (!CanSendCommands()) return false;
  TByteWriter out;
  out.U8(ccObject);
  MakeKey().Write(out);
  out.U8(fcSplitByDesign);
  QueueCommand(out);
  return true;
}

bool TFleet::SendSplitAll() const {
  if (!CanSendCommands()) return false;
  TByteWriter out;
  out.U8(ccObject);
  MakeKey().Write(out);
  out.U8(fcSplitAll);
  QueueCommand(out);
  return true;
}

}  // namespace Game
