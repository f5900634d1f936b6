// What the world objects share when they paint the star map. The painting
// methods take the pass's drawing context (Platform::TMapCanvas) as their
// parameter; this unit holds the rectangle a pass draws objects from and how
// the symbols colour an owner.
#pragma once
#include <cstdint>

#include "client/foundation/base/report.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/base/worldstate.h"

namespace Game {

// What a pass draws objects from is the world state's DrawClipRect: the
// visible rectangle grown by 15 pixels and clamped to the map.

// The owner of an object as the symbols colour it (an owner number that names
// no player counts as any other); the symbols' tables are indexed by it.
enum : int {
  ocNone = -1,  // no owner
  ocSelf = 0,
  ocHostile = 1,
  ocAllied = 2,
  ocOther = 3,
};
int OwnerClass(uint8_t owner);

}  // namespace Game
