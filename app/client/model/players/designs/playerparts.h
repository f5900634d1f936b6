// What the technology-set and design code reads of a player: its race, its
// number, its technologies and its designs. That code sits below the players
// model (players/players.h), so it knows the player it works for (passed in by
// the caller) and SelfPlayer only by address; every player enters its parts
// here for as long as it lives, and PlayerParts finds them by that address.
#pragma once
#include <cstdint>

namespace Game {

class TRaceDefinition;
class TPlayerTechnology;
class TPlayerDesigns;

struct TPlayerParts {
  TRaceDefinition* Race = nullptr;
  const uint8_t* Number = nullptr;
  TPlayerTechnology* Technologies = nullptr;
  TPlayerDesigns* Designs = nullptr;
};

// The parts of the live player at the address; null for null or an address
// that holds no player.
const TPlayerParts* PlayerParts(const void* player);
// A player's constructors enter its parts under its address, its destructor
// leaves them.
void EnterPlayerParts(const void* player, const TPlayerParts& parts);
void LeavePlayerParts(const void* player);

}  // namespace Game
