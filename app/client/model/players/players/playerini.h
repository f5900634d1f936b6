// The game folder's "PLAYER.INI" as the player messages keep it: the race
// record in the race-file layout (raceini.h), written whole when the server
// sends the own player's full record and key by key when it confirms a new
// race name, emblem or password. Texts from the server are cut to their field
// widths and lose control characters first.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/config/raceini.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

// GamePath + "/PLAYER.INI"; nothing is written while GamePath is empty.
std::string PlayerIniPath();
bool HasGameFolder();

// Writes the whole record.
void SavePlayerIni(const std::string& path, const RaceRecord& race);
void WritePlayerRaceName(const std::string& path, const char* name);
void WritePlayerEmblem(const std::string& path, uint8_t emblem);
// Protected, or the key is removed; false when no protected form was written.
bool WritePlayerPassword(const std::string& path, const char* password);

}  // namespace Game
