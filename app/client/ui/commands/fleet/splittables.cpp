/*
 * Moves ships between an old and a new table, so that a group's total over both stays as Fill
 * loaded it. Add takes a slot of the old table, Remove an index into the new one, and both return
 * the number really moved.
 */
#include "client/ui/commands/fleet/splittables.h"

#include <algorithm>

namespace Game {

int SplitStep(bool ctrl, bool shift) { return ctrl ? 100 : shift ? 10 : 1; }

void TSplitTables::Fill(const TFleet& fleet) {
  m_Old.clear();
  m_New.clear();
  // Slots are passed as uint8_t, so at most 255 groups (slots 0 to 254) are taken.
  const size_t count = std::min<size_t>(fleet.Groups.size(), 255);
  for (size_t s = 0; s < count; ++s) m_Old.push_back({fleet.Groups[s].Design, fleet.Groups[s].Count});
}

void TSplitTables::Clear() {
  m_Old.clear();
  m_New.clear();
}

std::vector<uint8_t> TSplitTables::OldLines() const {
  std::vector<uint8_t> lines;
  for (size_t s = 0; s < m_Old.size(); ++s)
    if (m_Old[s].Ships != 0) lines.push_back(static_cast<uint8_t>(s));
  return lines;
}

int TSplitTables::NewEntryOf(uint8_t slot) const {
  for (size_t k = 0; k < m_New.size(); ++k)
    if (m_New[k].Group == slot) return static_cast<int>(k);
  return -1;
}

int TSplitTables::Add(uint8_t slot, int step) {
  if (slot >= m_Old.size() || m_Old[slot].Ships == 0) return 0;
  int n = std::min<int>(step, m_Old[slot].Ships);
  // The old fleet keeps one ship: when this is its only line, one stays.
  if (OldLines().size() == 1 && n == m_Old[slot].Ships) {
    if (n == 1) return 0;
    --n;
  }
  const int entry = NewEntryOf(slot);
  if (entry >= 0) m_New[entry].Ships = static_cast<uint8_t>(m_New[entry].Ships + n);
  else m_New.push_back({slot, static_cast<uint8_t>(n)});
  m_Old[slot].Ships = static_cast<uint8_t>(m_Old[slot].Ships - n);
  return n;
}

int TSplitTables::Remove(int entry, int step) {
  if (entry < 0 || entry >= static_cast<int>(m_New.size())) return 0;
  TSplitEntry& e = m_New[entry];
  const int n = std::min<int>(step, e.Ships);
  if (e.Group < m_Old.size()) m_Old[e.Group].Ships = static_cast<uint8_t>(m_Old[e.Group].Ships + n);
  e.Ships = static_cast<uint8_t>(e.Ships - n);
  // Erasing shifts later entries down by one, so indices taken before are stale, and e must not be
  // used after this.
  if (e.Ships == 0) m_New.erase(m_New.begin() + entry);
  return n;
}

}  // namespace Game
