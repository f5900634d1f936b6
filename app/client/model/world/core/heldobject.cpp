/*
 * Remembers an object by key and game serial, and looks it up afresh on each Find.
 */
#include "client/model/world/core/heldobject.h"

#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"

namespace Game {

namespace {

// Starts at 1, whereas a default THeldObject carries 0 and so matches no game at first.
uint32_t g_GameSerial = 1;

}  // namespace

uint32_t GameSerial() { return g_GameSerial; }

void NextGameSerial() { ++g_GameSerial; }

THeldObject::THeldObject(const TListObject* object) : m_Game(GameSerial()) {
  // An object refused here leaves the key empty, so Find answers null.
  if (object != nullptr && object->Type() != otDeepSpace && !object->IsRemoved()) m_Key = object->MakeKey();
}

TListObject* THeldObject::Find() const {
  if (m_Key.IsNone() || !SameGame()) return nullptr;
  TListObject* object = FindObject(m_Key);
  return object != nullptr && !object->IsRemoved() ? object : nullptr;
}

TListObject* THeldObject::Find(uint8_t type) const {
  TListObject* object = Find();
  return object != nullptr && object->Type() == type ? object : nullptr;
}

}  // namespace Game
