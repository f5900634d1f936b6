// The race record as INI text: the one mapping that race files ("RACE%d.DRC",
// the player's own files) and a game folder's "PLAYER.INI" share, one section
// per step of the race wizard. Keys, in the order they are written:
//
//   [Step1] RaceInfo, RaceName (30), LognName (8), Password (8), Emblem, RemainderTo
//   [Step2] Env0Min, Env0Max, Env1Min, Env1Max, Env2Min, Env2Max, MaxGrowthYRate
//   [Step3] NColonistYTo1Resource, NResourceYFrom10Factory, NResourceBuildFactory,
//           NFactoryWork10000, NMineralYFrom10Mine, NResourceBuildMine, NMineWork10000
//   [Step4] Advantage, Disadvantage
//   [Step5] FS0 .. FS5
//
// Integers are decimal; a missing or invalid one reads as its default (EnvNMax
// 100, MaxGrowthYRate 1, all others 0) and is cut to the field's low bits; the
// signed fields are written sign-extended. A text is read up to its first NUL
// and its field's width, and written without control characters. The password
// is written only in the secret store's protected form (secrets.h); without
// the store the key is removed rather than written in the clear; a clear one
// from an older file is read as well. The fields the session fills (version,
// star-map id, cache marker, language, bytes 7 and 27 to 63) are never stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/foundation/config/racerecord.h"

namespace Platform {
class TIniFile;
}

namespace Game {

// Clears the record, then reads every key into it.
void ReadRaceIni(Platform::TIniFile& file, RaceRecord& record);
// Writes every key of the record; false when a write failed. A password that
// cannot be stored protected is left out and does not fail the write.
bool WriteRaceIni(Platform::TIniFile& file, const RaceRecord& record);

// The single keys that change while a game is open.
bool WriteRaceName(Platform::TIniFile& file, const char* name);
bool WriteRaceEmblem(Platform::TIniFile& file, uint8_t emblem);
// Protected, or the key is removed (an empty password keeps none); false, after
// a report, when a password could not be stored protected.
bool WriteRacePassword(Platform::TIniFile& file, const char* password);

// The text cut to width characters, ending at its first NUL, with every
// control character removed.
std::string CleanServerText(const char* text, size_t width);

// A plain password holds only 0-9 and A-Z, at most 8 characters.
bool IsPlainPassword(const std::string& value);
// The password of a stored "Password" value: a plain one as it is, a
// protected one through the secret store; empty when it cannot be opened.
std::string PasswordFromIni(const std::string& value);

}  // namespace Game
