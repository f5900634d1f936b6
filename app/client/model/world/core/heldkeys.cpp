/*
 * Counts held objects by type and IdName, letting TObjects::FindObject stop early on a key no
 * sector holds.
 */
#include "client/model/world/core/heldkeys.h"

#include "client/model/world/base/object.h"

namespace Game {

void THeldKeys::Add(const TListObject* object) {
  if (m_Kept) ++m_Counts[Key(object->Object.IdType, object->Object.IdName)];
}

void THeldKeys::Start() {
  m_Counts.clear();
  m_Kept = true;
}

void THeldKeys::Remove(const TListObject* object) {
  if (!m_Kept) return;
  const auto it = m_Counts.find(Key(object->Object.IdType, object->Object.IdName));
  if (it == m_Counts.end()) return;
  // With two objects under one key, the first removal leaves 1 and Holds stays true.
  if (--it->second == 0) m_Counts.erase(it);
}

bool THeldKeys::Holds(uint8_t type, uint32_t idName) const { return m_Counts.count(Key(type, idName)) != 0; }

}  // namespace Game
