// The vocabulary of a transport task's cargo orders, shared by the fleet's
// waypoint task, the task templates, the route estimate, the fleet's event
// texts and the command pages. An order is one action (the index of its
// "ActionTransportTask" label) and an amount, per cargo kind (the index of its
// "MovingMineral" label).
#pragma once
#include <cstdint>

namespace Game {

// The cargo kinds: the three minerals, then the colonists and the fuel.
enum : int {
  CargoKindIronium = 0,
  CargoKindUranium = 1,
  CargoKindLiberium = 2,
  CargoKindColonists = 3,
  CargoKindFuel = 4,
};

// The actions of a cargo order. The two last are offered for fuel only.
enum : uint8_t {
  taNone = 0,
  taLoadAll = 1,
  taUnloadAll = 2,
  taLoadAmount = 3,      // the amount is a quantity
  taUnloadAmount = 4,    // the amount is a quantity
  taLoadPercent = 5,     // fill up to the amount, a percentage of the room
  taUnloadPercent = 6,   // the amount is a percentage of what is carried
  taFillRoom = 7,        // load what room is left after the other kinds
  taSetAmount = 8,       // bring what is carried to the amount
  taUnloadHalfFuel = 9,  // fuel only
  taLoadTripFuel = 10,   // fuel only
};

}  // namespace Game
