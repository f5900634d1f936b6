// The game folder's "PLAYER.INI" as the player messages keep it: the race
// record in the race-file layout (sections Step1 .. Step5), written whole when
// the server sends the own player's full record and key by key when it
// confirms a new race name, emblem or password. Texts from the server are cut
// to their field widths and lose control characters first. The password is
// written only in the secret store's protected form; without the store the
// key is removed rather than written in the clear.
//
// Keys, in the order they are written: [Step1] RaceInfo, RaceName, LognName,
// Password, Emblem, RemainderTo; [Step2] Env0Min, Env0Max, Env1Min, Env1Max,
// Env2Min, Env2Max, MaxGrowthYRate; [Step3] NColonistYTo1Resource,
// NResourceYFrom10Factory, NResourceBuildFactory, NFactoryWork10000,
// NMineralYFrom10Mine, NResourceBuildMine, NMineWork10000; [Step4] Advantage,
// Disadvantage; [Step5] FS0 .. FS5.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/config/racerecord.h"

namespace Game {

// GamePath + "/PLAYER.INI"; nothing is written while GamePath is empty.
std::string PlayerIniPath();
bool HasGameFolder();

// The text cut to width characters, ending at its first NUL, with every
// control character removed.
std::string CleanServerText(const char* text, size_t width);

// A plain password holds only 0-9 and A-Z, at most 8 characters.
bool IsPlainPassword(const std::string& value);
// The password of a stored "Password" value: a plain one as it is, a
// protected one through the secret store; empty when it cannot be opened.
std::string PasswordFromIni(const std::string& value);

// Writes the whole record.
void SavePlayerIni(const std::string& path, const RaceRecord& race);
void WritePlayerRaceName(const std::string& path, const char* name);
void WritePlayerEmblem(const std::string& path, uint8_t emblem);
// Protected, or the key is removed; false when no protected form was written.
bool WritePlayerPassword(const std::string& path, const char* password);

}  // namespace Game
