/*
 * Filters server texts and stored passwords, and writes the race record to the ini file as a whole
 * or one key at a time. Each writer opens the path it is given, and SavePlayerIni leaves the
 * password to WritePlayerPassword, so a full save and a single change follow the same protection
 * rule. The writers don't look at GamePath; that test falls to their caller.
 */
#include "client/model/players/playerini.h"

#include <cstring>

#include "client/foundation/base/report.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/playerseams.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

constexpr const char* Step1 = "Step1";

// size counts the terminating NUL too: an array of 9 bytes gives a text of at most 8 characters.
std::string Field(const char* text, size_t size) { return CleanServerText(text, size - 1); }

}  // namespace

std::string PlayerIniPath() { return std::string(GamePath.c_str()) + "/PLAYER.INI"; }

bool HasGameFolder() { return !GamePath.IsEmpty(); }

std::string CleanServerText(const char* text, size_t width) {
  std::string out;
  if (text == nullptr) return out;
  // The width counts kept characters, not those read: a tab between "A" and "BCD" with width 3
  // still gives "ABC".
  for (size_t i = 0; text[i] != 0 && out.size() < width; ++i) {
    // Without the unsigned type, bytes from 128 up could be negative and would be dropped as
    // control characters.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c != 127) out += static_cast<char>(c);
  }
  return out;
}

// An empty value passes; a lower-case letter fails.
bool IsPlainPassword(const std::string& value) {
  if (value.size() > 8) return false;
  for (char c : value)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

std::string PasswordFromIni(const std::string& value) {
  std::string clear;
  const TStoredSecret kind = ReadStoredSecret(value, clear);
  // A protected value must also open to a plain password. An empty result therefore stands for no
  // password and for an unusable one alike.
  if ((kind != TStoredSecret::Protected && kind != TStoredSecret::Clear) || !IsPlainPassword(clear)) return {};
  return clear;
}

bool WritePlayerPassword(const std::string& path, const char* password) {
  Platform::TIniFile ini(path);
  const std::string clear = CleanServerText(password, 8);
  // A race without a password keeps none in the file.
  if (clear.empty()) {
    ini.DeleteKey(Step1, "Password");
    return true;
  }
  std::string sealed;
  // An empty protected form counts as a failure, so it is not stored as if it were a password.
  if (ProtectStoredSecret(clear, sealed) && !sealed.empty()) return ini.WriteString(Step1, "Password", sealed);
  // Never in the clear: an older clear value goes too.
  ini.DeleteKey(Step1, "Password");
  LogMessage("The password could not be stored protected in %s", path.c_str());
  return false;
}

void SavePlayerIni(const std::string& path, const RaceRecord& r) {
  Platform::TIniFile ini(path);
  ini.WriteInteger(Step1, "RaceInfo", r.RaceInfo);
  ini.WriteString(Step1, "RaceName", Field(r.RaceName, sizeof r.RaceName));
  ini.WriteString(Step1, "LognName", Field(r.LognName, sizeof r.LognName));
  // The result is not looked at: when the password can't be protected, the rest of the record is
  // still written.
  WritePlayerPassword(path, r.Password);
  ini.WriteInteger(Step1, "Emblem", r.Emblem);
  ini.WriteInteger(Step1, "RemainderTo", r.RemainderTo);
  for (int e = 0; e < 3; ++e) {
    const std::string n = std::to_string(e);
    ini.WriteInteger("Step2", "Env" + n + "Min", r.EnvMin[e]);
    ini.WriteInteger("Step2", "Env" + n + "Max", r.EnvMax[e]);
  }
  ini.WriteInteger("Step2", "MaxGrowthYRate", r.MaxGrowthYRate);
  ini.WriteInteger("Step3", "NColonistYTo1Resource", r.NColonistYTo1Resource);
  ini.WriteInteger("Step3", "NResourceYFrom10Factory", r.NResourceYFrom10Factory);
  ini.WriteInteger("Step3", "NResourceBuildFactory", r.NResourceBuildFactory);
  ini.WriteInteger("Step3", "NFactoryWork10000", r.NFactoryWork10000);
  ini.WriteInteger("Step3", "NMineralYFrom10Mine", r.NMineralYFrom10Mine);
  ini.WriteInteger("Step3", "NResourceBuildMine", r.NResourceBuildMine);
  ini.WriteInteger("Step3", "NMineWork10000", r.NMineWork10000);
  ini.WriteInteger("Step4", "Advantage", r.Advantage);
  ini.WriteInteger("Step4", "Disadvantage", r.Disadvantage);
  for (int i = 0; i < 6; ++i) ini.WriteInteger("Step5", "FS" + std::to_string(i), r.FS[i]);
}

void WritePlayerRaceName(const std::string& path, const char* name) {
  Platform::TIniFile(path).WriteString(Step1, "RaceName", CleanServerText(name, 30));
}

void WritePlayerEmblem(const std::string& path, uint8_t emblem) {
  Platform::TIniFile(path).WriteInteger(Step1, "Emblem", emblem);
}

}  // namespace Game
