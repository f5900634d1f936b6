// The race part of every player, as the server published it; the players'
// part of the game state (playersstate.h) comes with it. Built before the
// players model so the technology and production code can read a race
// without it.
//
// A player's race is the race record itself (racerecord.h); a player keeps
// only its race part (RemainderTo and the login part stay zero), and stores
// it in the record's 68-byte race-part layout.
#pragma once
#include <cstdint>

#include "client/foundation/config/racerecord.h"
#include "client/model/players/tech/playersstate.h"

namespace Game {

class TPlayers;
class TPlayer;
class TSelfPlayer;

// An environment parameter whose minimum is this value cannot hurt the race.
constexpr int8_t EnvironmentImmune = 102;

class TRaceDefinition : public RaceRecord {
 public:
  TRaceDefinition() = default;
  explicit TRaceDefinition(const RaceRecord& record) { AssignRacePart(record); }
  // Clears the name and the language, then copies the record's race part.
  TRaceDefinition& operator=(const RaceRecord& record) {
    AssignRacePart(record);
    return *this;
  }

  // Bits 0-3 of RaceInfo.
  uint8_t RaceType() const { return RaceInfo & 0x0F; }
  // Bits 4-7 of RaceInfo: the variant of the technology icons and hull
  // pictures drawn for the race (the icon band of a category picture).
  uint8_t PictureStyle() const { return RaceInfo >> 4; }
  bool HasAdvantage(int bit) const { return (Advantage >> bit) & 1; }
  bool HasDisadvantage(int bit) const { return (Disadvantage >> bit) & 1; }
  // True when the race is immune in environment parameter e (0..2).
  bool Immune(int e) const { return EnvMin[e] == EnvironmentImmune; }
};

}  // namespace Game
