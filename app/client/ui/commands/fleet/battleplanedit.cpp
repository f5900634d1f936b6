/*
 * Applies the dialog's edits to the edited plan alone, so the opened plan stays the measure of
 * change; a situation or line out of range leaves the plan as it is.
 */
#include "client/ui/commands/fleet/battleplanedit.h"

#include <utility>

namespace Game {

void TBattlePlanEdit::SetStrategy(int situation, uint8_t strategy) {
  if (situation >= 0 && situation < 3) Edited.Strategy[situation] = strategy;
}

void TBattlePlanEdit::SetFlag(uint8_t bit, bool on) {
  Edited.Flags = static_cast<uint8_t>(on ? Edited.Flags | bit : Edited.Flags & ~bit);
}

void TBattlePlanEdit::SetSplitAt(int value) {
  Edited.SplitAt = static_cast<uint8_t>(value < 0 ? 0 : value > 100 ? 100 : value);
}

void TBattlePlanEdit::ToggleMark(uint8_t targetClass) {
  // The top bit of an entry is the mark and the low seven bits are the target class, so 0x03
  // becomes 0x83 and back.
  if (uint8_t* entry = Edited.FindPriority(targetClass)) *entry ^= 0x80;
}

bool TBattlePlanEdit::Marked(uint8_t targetClass) const {
  for (uint8_t entry : Edited.Priority)
    if ((entry & 0x7F) == targetClass) return (entry & 0x80) != 0;
  return false;
}

bool TBattlePlanEdit::MoveUp(int line) {
  if (line < 1 || line >= BattleTargetClassCount) return false;
  // The whole entry moves, so its mark goes with it.
  std::swap(Edited.Priority[line], Edited.Priority[line - 1]);
  return true;
}

bool TBattlePlanEdit::MoveDown(int line) {
  if (line < 0 || line + 1 >= BattleTargetClassCount) return false;
  std::swap(Edited.Priority[line], Edited.Priority[line + 1]);
  return true;
}

}  // namespace Game
