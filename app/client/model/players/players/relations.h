// The relations a player declares towards another (the index of its
// "PlayerRelation" label), shared by the players model and the world objects
// that colour, filter and group by them.
#pragma once
#include <cstdint>

namespace Game {

enum : int8_t { prNone = -1, prHostile = 0, prCautious = 1, prNeutral = 2, prFriendly = 3, prAllied = 4 };

}  // namespace Game
