/*
 * Opens the INI file at the given path anew for each write and lets the race-file writers fill in
 * the whole record or one key. The path is built from the current GamePath, so callers ask
 * HasGameFolder first.
 */
#include "client/model/players/players/playerini.h"

#include "client/foundation/config/settings.h"
#include "platform/ini/inifile.h"

namespace Game {

std::string PlayerIniPath() { return std::string(GamePath.c_str()) + "/PLAYER.INI"; }

bool HasGameFolder() { return !GamePath.IsEmpty(); }

bool WritePlayerPassword(const std::string& path, const char* password) {
  Platform::TIniFile ini(path);
  return WriteRacePassword(ini, password);
}

void SavePlayerIni(const std::string& path, const RaceRecord& race) {
  Platform::TIniFile ini(path);
  WriteRaceIni(ini, race);
}

void WritePlayerRaceName(const std::string& path, const char* name) {
  Platform::TIniFile ini(path);
  WriteRaceName(ini, name);
}

void WritePlayerEmblem(const std::string& path, uint8_t emblem) {
  Platform::TIniFile ini(path);
  WriteRaceEmblem(ini, emblem);
}

}  // namespace Game
