// The split page's two work tables, without a screen: the old fleet (per
// ship group, in group order, its design and the ships still in it) and the new
// fleet (entries of group and ship count in the order groups were first
// moved, at most one per group, none empty), which is exactly what the split
// command carries. Moves keep the old fleet at one ship at least.
#pragma once
#include <cstdint>
#include <vector>

#include "client/model/world/fleets/fleet.h"

namespace Game {

// Ships one click moves: Ctrl 100, else Shift 10, else 1.
int SplitStep(bool ctrl, bool shift);

class TSplitTables {
 public:
  struct TSlot {
    uint8_t Design = 0;
    uint8_t Ships = 0;
  };

  // The fleet's groups as they are; the new fleet empty.
  void Fill(const TFleet& fleet);
  void Clear();

  const std::vector<TSlot>& Old() const { return m_Old; }
  const std::vector<TSplitEntry>& New() const { return m_New; }
  // The old-fleet slots that still hold ships, in order (the old list's lines).
  std::vector<uint8_t> OldLines() const;
  // The entry of a slot in the new fleet; -1 when none.
  int NewEntryOf(uint8_t slot) const;

  // Moves up to step ships of the slot to the new fleet; the ships moved
  // (0: nothing moved, the last ship of the fleet never leaves).
  int Add(uint8_t slot, int step);
  // Moves up to step ships of the new entry back; the ships moved.
  int Remove(int entry, int step);

 private:
  std::vector<TSlot> m_Old;
  std::vector<TSplitEntry> m_New;
};

}  // namespace Game
