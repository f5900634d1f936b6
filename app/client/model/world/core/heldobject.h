// What a window keeps of a world object while a nested event loop runs (a
// dialog, a message box, a pop-up menu): the idle loop goes on inside such a
// loop, so the object may leave the world, its row or tree item may be rebuilt
// and its game may close meanwhile. The window keeps the object's key and the
// game it belongs to, never a pointer, and finds the object again afterwards;
// gone means the action does nothing.
#pragma once
#include <cstdint>

#include "client/model/world/base/objectkey.h"

namespace Game {

class TListObject;

// Changes whenever the world of a game is made or deleted (a game opens or
// closes, or its model is built afresh): what was found in one world is never
// looked for in another, where the same key may name another object.
uint32_t GameSerial();
void NextGameSerial();

class THeldObject {
 public:
  THeldObject() = default;
  explicit THeldObject(const TListObject* object);

  // The object again: null when none was held, when it has left the world, or
  // when its game has closed since.
  TListObject* Find() const;
  // The object again when it is still of that type (an object type code).
  TListObject* Find(uint8_t type) const;
  bool Holds() const { return !m_Key.IsNone(); }
  const TObjectKey& Key() const { return m_Key; }
  // Whether the world it was taken in is still the one open.
  bool SameGame() const { return m_Game == GameSerial(); }

 private:
  TObjectKey m_Key;
  uint32_t m_Game = 0;
};

}  // namespace Game
