// Objects taken out of the world are not freed at once: waypoints, tasks, table
// rows and windows may still point at them. They move to the deleted-object
// list, which frees them when the model closes (after the object database).
#pragma once
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldstate.h"

namespace Game {

class TListObject;

class TDeletedObjects {
 public:
  // Becomes the list of the session.
  TDeletedObjects();
  ~TDeletedObjects();
  TDeletedObjects(const TDeletedObjects&) = delete;
  TDeletedObjects& operator=(const TDeletedObjects&) = delete;

  void Add(TListObject* object);
  // Every fleet held drops its waypoints (before any object is freed).
  void ReleaseFleets();
  uint32_t Count() const { return static_cast<uint32_t>(m_Objects.size()); }
  bool Holds(const TListObject* object) const;

 private:
  std::vector<TListObject*> m_Objects;
};

// Takes an object out of the world: out of its sector and neighbour list, the
// tables, the battle viewer, the selection and the focus, and into the
// deleted-object list. Planets and objects already removed are left alone.
void RemoveObjectFromWorld(TListObject* object);

}  // namespace Game
