// The race part of every player, as the server published it, and the four
// process-wide pointers through which the whole model finds the players.
// Built before the players model so the technology and production code can
// read a race without it.
//
// bRaceDefinition, in field order (filled from a RaceRecord; the record's
// byte 101, RemainderTo, is not kept):
//   RaceInfo u8 (record 64), race name char[31] (65, 30 characters and a NUL),
//   language char[4] (96), emblem u8 (100), environment minima i8[3] (102),
//   maxima i8[3] (105), MaxGrowthYRate u8 (108), the seven economy values i16
//   (109), Advantage u16 (123), Disadvantage u16 (125), research traits i8[6] (127).
#pragma once
#include <cstdint>

#include "client/foundation/config/racerecord.h"

namespace Game {

class TPlayers;
class TPlayer;
class TSelfPlayer;

// An environment parameter whose minimum is this value cannot hurt the race.
constexpr int8_t EnvironmentImmune = 102;

struct bRaceDefinition {
  uint8_t RaceInfo = 0;
  char RaceName[31] = {};
  char Language[4] = {};
  uint8_t Emblem = 0;
  int8_t EnvMin[3] = {};
  int8_t EnvMax[3] = {};
  uint8_t MaxGrowthYRate = 0;
  int16_t NColonistYTo1Resource = 0;
  int16_t NResourceYFrom10Factory = 0;
  int16_t NResourceBuildFactory = 0;
  int16_t NFactoryWork10000 = 0;
  int16_t NMineralYFrom10Mine = 0;
  int16_t NResourceBuildMine = 0;
  int16_t NMineWork10000 = 0;
  uint16_t Advantage = 0;     // bit i = advantage i
  uint16_t Disadvantage = 0;  // bit j = disadvantage j
  int8_t Research[6] = {};    // one trait per science field
};

class TRaceDefinition : public bRaceDefinition {
 public:
  TRaceDefinition() = default;
  explicit TRaceDefinition(const RaceRecord& record) { *this = record; }
  // Clears the name and the language, then copies the record's fields.
  TRaceDefinition& operator=(const RaceRecord& record);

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

// The players model; set by its constructor, cleared by its destructor.
extern TPlayers* Players;
// The own player; set by the own player's constructors, cleared by its destructor.
extern TSelfPlayer* SelfPlayer;
// The own player's number (1 .. MaxPlayers; 0 is never a player).
extern uint8_t SelfNumber;
// The player whose record is being saved or loaded, or the temporary player of
// a design preview: the technology and design code finds its owner through it.
extern TPlayer* CurrentPlayer;

}  // namespace Game
