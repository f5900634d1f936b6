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
// signed fields are written sign-extended. A text is read and written by one
// rule: up to its first NUL, without control characters, at most its field's
// width; so whatever a file gives the record is saved and read back byte for
// byte. The password is written only in the secret store's protected form
// (secrets.h); without the store the key is removed rather than written in the
// clear; a clear one from an older file is read as well. The fields the session
// fills (version, star-map id, cache marker, language, bytes 7 and 27 to 63) are
// never stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/foundation/config/racerecord.h"

namespace Platform {
class TIniFile;
}

namespace Game {

// What a read found out about the stored password.
struct TRaceIniRead {
  // Kept in clear, as files written before the protected form hold it.
  bool PasswordInClear = false;
  // It held what a password cannot (a control character, or more after a
  // NUL): the record has it cleaned by the password rule.
  bool PasswordCleaned = false;
  // The key stands more than once in its section: the first is the password,
  // and the others are dropped when it is sealed.
  bool PasswordRepeated = false;
};

// Clears the record, then reads every key into it.
TRaceIniRead ReadRaceIni(Platform::TIniFile& file, RaceRecord& record);
// Writes every key of the record; false when a write failed. A password that
// cannot be stored protected is left out and does not fail the write.
bool WriteRaceIni(Platform::TIniFile& file, const RaceRecord& record);

// The single keys that change while a game is open.
bool WriteRaceName(Platform::TIniFile& file, const char* name);
bool WriteRaceEmblem(Platform::TIniFile& file, uint8_t emblem);
// Protected, or the key is removed (an empty password keeps none); false, after
// a report, when a password could not be stored protected.
bool WriteRacePassword(Platform::TIniFile& file, const char* password);
// Writes the password protected in place of what the file holds; leaves the
// file as it is (and answers false) when the store cannot protect it. For a
// file whose clear password is to be sealed without the risk of losing it.
bool SealRacePassword(Platform::TIniFile& file, const char* password);

// The text cut to width characters, ending at its first NUL, with every
// control character removed.
std::string CleanServerText(const char* text, size_t width);

// The one rule for a password's characters, on reading and on writing alike:
// the text up to its first NUL, without control characters (below 32, and
// 127), at most 8 characters. cleaned (when given) tells whether a character
// other than those past the eighth was dropped.
constexpr size_t kPasswordWidth = 8;
std::string CleanPassword(std::string_view text, bool* cleaned = nullptr);

// A plain password holds only 0-9 and A-Z, at most 8 characters.
bool IsPlainPassword(const std::string& value);
// The password of a stored "Password" value: a plain one, or a protected one
// opened through the secret store, by the password rule; empty when it cannot
// be opened.
std::string PasswordFromIni(const std::string& value);

}  // namespace Game
