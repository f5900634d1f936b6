// Race files ("RACE%d.DRC" in DATA, and "PLAYER.INI" of a game folder): a race
// record as INI text, one section per step of the race wizard.
//
//   [Step1] RaceInfo, RaceName (30), LognName (8), Password (8), Emblem, RemainderTo
//   [Step2] Env0Min, Env0Max, Env1Min, Env1Max, Env2Min, Env2Max, MaxGrowthYRate
//   [Step3] NColonistYTo1Resource, NResourceYFrom10Factory, NResourceBuildFactory,
//           NFactoryWork10000, NMineralYFrom10Mine, NResourceBuildMine, NMineWork10000
//   [Step4] Advantage, Disadvantage
//   [Step5] FS0 .. FS5
//
// Integers are decimal; a missing or invalid one reads as its default (EnvNMax
// 100, MaxGrowthYRate 1, all others 0) and is cut to the field's low bits. The
// password is stored protected (secrets.h); a clear one from an older file is
// read as well. The fields the session fills (version, star-map id, cache
// marker, language, bytes 7 and 27 to 63) are never stored.
#pragma once
#include <string>

#include "client/foundation/config/racerecord.h"

namespace Game {

// Reads the file into the record (cleared first). A missing file reads the
// default race file RootPath + "/DATA/RACE1.DRC" instead, unless its own name
// holds ".DRC"; false, after the Common F03 report, when nothing can be read.
bool LoadRaceFile(const std::string& path, RaceRecord& record);

// Writes every key of the record into the file, which is created readable by
// its owner only. Without a secret store the password key is left out (and a
// clear one removed). False when the file cannot be written.
bool SaveRaceFile(const std::string& path, const RaceRecord& record);

}  // namespace Game
