// Race files ("RACE%d.DRC" in DATA, and "PLAYER.INI" of a game folder): a race
// record as INI text, one section per step of the race wizard.
// The file's layout is the race record's INI mapping (raceini.h); this unit
// adds where the file is and what a missing one reads as.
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
