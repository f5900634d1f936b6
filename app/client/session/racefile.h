// Race files ("RACE%d.DRC" in DATA, the player's own ".urc" files, and
// "PLAYER.INI" of a game folder): a race record as INI text, one section per
// step of the race wizard.
// The file's layout is the race record's INI mapping (raceini.h); this unit
// adds where the file is, what a missing one reads as, and what every load and
// save tells the race wizard, which keeps the race-file state (the current
// title, the folders of its file dialogs and its read-only flag).
#pragma once
#include <string>

#include "client/foundation/config/racerecord.h"

namespace Game {

// What a load or a save tells the keeper of the race-file state, the race
// wizard (TFRaceWizard), which the game context installs while it exists;
// with none installed the files are read and written all the same.
class TRaceFileListener {
 public:
  virtual ~TRaceFileListener() = default;
  // A file was read: its name (the path, or the default race file read in its
  // place).
  virtual void RaceFileLoaded(const std::string& name) = 0;
  // A file was written: its path.
  virtual void RaceFileSaved(const std::string& path) = 0;
};
// The keeper in force; null while none is installed.
TRaceFileListener* RaceFileListener();
void SetRaceFileListener(TRaceFileListener* listener);

// Reads the file into the record (cleared first). A missing file reads the
// default race file RootPath + "/DATA/RACE1.DRC" instead, unless its own name
// holds ".DRC" in any case; false, after the Common F03 report, when nothing
// can be read. The path is used as given: on this file system case tells
// files apart. A password the file holds in clear, or one the password rule
// had to clean (reported with Common F17), is written back sealed when the
// file is the player's own, which is then made readable by its owner only.
bool LoadRaceFile(const std::string& path, RaceRecord& record);

// Writes every key of the record into the file, which is created readable by
// its owner only. Without a secret store the password key is left out (and a
// clear one removed). False, after the Common F04 report, when the file cannot
// be written.
bool SaveRaceFile(const std::string& path, const RaceRecord& record);

// The part of the path after its last '/' or '\', in upper case; empty when it
// holds ".DRC" (a predefined race is never proposed as the file to save to) or
// when the path has no separator.
std::string RaceFileTitle(const std::string& path);
// The part of the path before its last '/' or '\'; RootPath + "/DATA" when the
// path has none. Kept in its own case (folders differ by case here).
std::string RaceFileFolder(const std::string& path);

// The file of predefined race n (1..6): RootPath + "/DATA/RACE<n>.DRC".
std::string PredefinedRaceFile(int n);

}  // namespace Game
