/*
 * Turns a battle plan into bytes and back, and queues the command that carries it. Save and Load
 * keep Design inside the record; Pack and Unpack leave it out, so Send writes Design itself ahead
 * of the packed body.
 */
#include "client/model/players/designs/battleplan.h"

#include "client/foundation/net/commandsink.h"
#include "client/model/players/designs/playerdesigns.h"

namespace Game {

TBattlePlan::TBattlePlan() : Design(255), Flags(bpSingleTrack), SplitAt(0), Strategy{} {
  for (int i = 0; i < BattleTargetClassCount; ++i) Priority[i] = static_cast<uint8_t>(i);
}

void TBattlePlan::Save(TByteWriter& out) const {
  out.U8(Flags).U8(SplitAt).U8(Design).Bytes(Strategy, sizeof Strategy).Bytes(Priority, sizeof Priority);
}

// Reads straight into the members, so after false the plan may be half overwritten and must be
// discarded.
bool TBattlePlan::Load(TByteReader& in) {
  in.U8(Flags);
  in.U8(SplitAt);
  in.U8(Design);
  in.Bytes(Strategy, sizeof Strategy);
  in.Bytes(Priority, sizeof Priority);
  return in.Ok();
}

void TBattlePlan::Pack(TByteWriter& out) const {
  out.U8(Flags).U8(SplitAt).Bytes(Strategy, sizeof Strategy).Bytes(Priority, sizeof Priority);
}

bool TBattlePlan::Unpack(TByteReader& in) {
  // The whole body is fetched before a member changes, so a short input leaves the plan as it was.
  uint8_t body[BattlePlanBodySize];
  if (!in.Bytes(body, sizeof body)) return false;
  Flags = body[0];
  SplitAt = body[1];
  for (int i = 0; i < 3; ++i) Strategy[i] = body[2 + i];
  for (int i = 0; i < BattleTargetClassCount; ++i) Priority[i] = body[5 + i];
  return true;
}

bool TBattlePlan::Equals(const TBattlePlan& other) const {
  if (Flags != other.Flags || SplitAt != other.SplitAt) return false;
  for (int i = 0; i < 3; ++i)
    if (Strategy[i] != other.Strategy[i]) return false;
  for (int i = 0; i < BattleTargetClassCount; ++i)
    if (Priority[i] != other.Priority[i]) return false;
  return true;
}

uint8_t* TBattlePlan::FindPriority(uint8_t shipClass) {
  for (uint8_t& entry : Priority)
    if ((entry & 0x7F) == shipClass) return &entry;
  return nullptr;
}

// Without a fleet, revert has no effect.
bool TBattlePlan::Send(const TBattlePlan& plan, const TFleetKey* fleet, bool revert) {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  if (fleet != nullptr) {
    command.U8(ccObject).Bytes(fleet->Bytes, sizeof fleet->Bytes).U8(fcBattlePlan).U8(revert ? 1 : 0).U8(plan.Design);
    if (!revert) plan.Pack(command);
  } else {
    command.U8(ccDesigns).U8(ccDesignBattlePlan).U8(plan.Design);
    plan.Pack(command);
  }
  QueueCommand(command);
  return true;
}

}  // namespace Game
