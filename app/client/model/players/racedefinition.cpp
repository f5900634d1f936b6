/*
 * Defines the process-wide player pointers and the own player's number, and turns a server race
 * record into the model's race definition field by field.
 */
#include "client/model/players/racedefinition.h"

#include <cstring>

namespace Game {

TPlayers* Players = nullptr;
TSelfPlayer* SelfPlayer = nullptr;
uint8_t SelfNumber = 0;
TPlayer* CurrentPlayer = nullptr;

TRaceDefinition& TRaceDefinition::operator=(const RaceRecord& r) {
  std::memset(RaceName, 0, sizeof RaceName);
  std::memset(Language, 0, sizeof Language);
  RaceInfo = r.RaceInfo;
  // The copy is one byte shorter than the array, as is the language's below, so the zero fill
  // leaves a closing NUL even when the record uses all 30 or 3 characters.
  std::memcpy(RaceName, r.RaceName, 30);
  std::memcpy(Language, r.Language, 3);
  Emblem = r.Emblem;
  for (int e = 0; e < 3; ++e) {
    EnvMin[e] = r.EnvMin[e];
    EnvMax[e] = r.EnvMax[e];
  }
  MaxGrowthYRate = static_cast<uint8_t>(r.MaxGrowthYRate);
  NColonistYTo1Resource = r.NColonistYTo1Resource;
  NResourceYFrom10Factory = r.NResourceYFrom10Factory;
  NResourceBuildFactory = r.NResourceBuildFactory;
  NFactoryWork10000 = r.NFactoryWork10000;
  NMineralYFrom10Mine = r.NMineralYFrom10Mine;
  NResourceBuildMine = r.NResourceBuildMine;
  NMineWork10000 = r.NMineWork10000;
  Advantage = r.Advantage;
  Disadvantage = r.Disadvantage;
  std::memcpy(Research, r.FS, sizeof Research);
  return *this;
}

}  // namespace Game
