/*
 * Moves a race between a RaceRecord and the sections Step1 to Step5 of an ini file. Texts go
 * through the same cleaning in both directions, and numbers are narrowed to their fields when
 * read. The password takes its own path: it is cleaned, sealed by the secret store and written as
 * the only password key, and on reading it is opened, cleaned and copied into the record. Clear
 * copies made on the way are wiped as soon as they have served.
 */
#include "client/foundation/config/raceini.h"

#include <algorithm>
#include <strings.h>

#include <cstring>

#include "client/foundation/base/report.h"
#include "client/foundation/config/secrets.h"
#include "platform/ini/inifile.h"
#include "platform/secret/secretstore.h"

namespace Game {

namespace {

constexpr const char* Step1 = "Step1";

// Runs in step with kEconomyFields: the same index must name the same field in both, or values are
// read and written under the wrong key.
const char* const kEconomyKeys[7] = {"NColonistYTo1Resource", "NResourceYFrom10Factory", "NResourceBuildFactory",
                                     "NFactoryWork10000",     "NMineralYFrom10Mine",     "NResourceBuildMine",
                                     "NMineWork10000"};

constexpr int16_t RaceRecord::*kEconomyFields[7] = {
    &RaceRecord::NColonistYTo1Resource, &RaceRecord::NResourceYFrom10Factory, &RaceRecord::NResourceBuildFactory,
    &RaceRecord::NFactoryWork10000,     &RaceRecord::NMineralYFrom10Mine,     &RaceRecord::NResourceBuildMine,
    &RaceRecord::NMineWork10000};

// The field takes the text (already by the rule, so shorter than the field)
// and NULs behind it: nothing else reaches the record, which goes out whole as
// the login record.
void CopyText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The rule of every text field, read or written: what the writer would write
// is exactly what the reader takes.
std::string Field(const char* text, size_t size) { return CleanServerText(text, size - 1); }

}  // namespace

// Only kept characters count towards width, so a tab in "A<tab>BC" with width 3 still leaves room
// for "ABC". Null gives an empty text.
std::string CleanServerText(const char* text, size_t width) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; text[i] != 0 && out.size() < width; ++i) {
    // Taken as unsigned so that bytes from 128 up pass the test; as signed chars they would be
    // negative and be dropped.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c != 127) out += static_cast<char>(c);
  }
  return out;
}

std::string CleanPassword(std::string_view text, bool* cleaned) {
  const size_t nul = std::min(text.find('\0'), text.size());
  // NULs that merely pad the field do not count as cleaning, but any other byte behind the first
  // NUL does: "abc" with two NULs is unchanged, while "abc", NUL, "x" is reported.
  bool dropped = text.find_first_not_of('\0', nul) != std::string_view::npos;
  std::string out;
  // The text never grows past this width, so no reallocation leaves a partial copy of the password
  // in freed memory.
  out.reserve(kPasswordWidth);
  // Stopping at the width does not set the cleaned flag; what lies beyond it is not examined.
  for (size_t i = 0; i < nul && out.size() < kPasswordWidth; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c != 127) out += static_cast<char>(c);
    else dropped = true;
  }
  if (cleaned != nullptr) *cleaned = dropped;
  return out;
}

// An empty value passes, since there is no character to fail the test.
bool IsPlainPassword(const std::string& value) {
  if (value.size() > 8) return false;
  return std::all_of(value.begin(), value.end(), IsLoginChar);
}

std::string PasswordFromIni(const std::string& value) {
  std::string clear;
  const TStoredSecret kind = ReadStoredSecret(value, clear);
  std::string password;
  // Any other kind of stored value gives an empty password.
  if (kind == TStoredSecret::Protected || kind == TStoredSecret::Clear) password = CleanPassword(clear);
  Platform::WipeSecret(clear);
  return password;
}

namespace {

// How often the password's key stands in its section.
int PasswordKeys(Platform::TIniFile& file) {
  int n = 0;
  // Key names are compared without regard to case, so "password" and "Password" count as two
  // entries of one key.
  for (const std::string& key : file.ReadSection(Step1)) n += strcasecmp(key.c_str(), "Password") == 0;
  return n;
}

// Drops every password key but the last, which a write then replaces in place.
void KeepOnePasswordKey(Platform::TIniFile& file) {
  // The count is taken once and bounds the loop: three keys mean two deletions. A failed deletion
  // ends it early.
  for (int n = PasswordKeys(file); n > 1; --n)
    if (!file.DeleteKey(Step1, "Password")) break;
}

}  // namespace

// The record is cleared first, so nothing of an earlier race remains. A missing key gives 0 or an
// empty text, except for the upper environment limits (100) and the growth rate (1).
TRaceIniRead ReadRaceIni(Platform::TIniFile& file, RaceRecord& record) {
  record.Clear();
  TRaceIniRead read;
  CopyText(record.RaceName, sizeof record.RaceName,
           Field(file.ReadString(Step1, "RaceName", "").c_str(), sizeof record.RaceName));
  CopyText(record.LognName, sizeof record.LognName,
           Field(file.ReadString(Step1, "LognName", "").c_str(), sizeof record.LognName));
  read.PasswordRepeated = PasswordKeys(file) > 1;
  std::string stored = file.ReadString(Step1, "Password", "");
  std::string clear;
  read.PasswordInClear = ReadStoredSecret(stored, clear) == TStoredSecret::Clear;
  std::string password = CleanPassword(clear, &read.PasswordCleaned);
  CopyText(record.Password, sizeof record.Password, password);
  // From here on the record's own field holds the password; the three working copies are no longer
  // needed.
  Platform::WipeSecret(password);
  Platform::WipeSecret(clear);
  Platform::WipeSecret(stored);
  // The casts keep the low bits without a range check, here and for the numbers below: 300 reads
  // as 44 in a byte.
  record.RaceInfo = static_cast<uint8_t>(file.ReadInteger(Step1, "RaceInfo", 0));
  record.Emblem = static_cast<uint8_t>(file.ReadInteger(Step1, "Emblem", 0));
  record.RemainderTo = static_cast<uint8_t>(file.ReadInteger(Step1, "RemainderTo", 0));
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    record.EnvMin[i] = static_cast<int8_t>(file.ReadInteger("Step2", "Env" + n + "Min", 0));
    record.EnvMax[i] = static_cast<int8_t>(file.ReadInteger("Step2", "Env" + n + "Max", 100));
  }
  record.MaxGrowthYRate = static_cast<int8_t>(file.ReadInteger("Step2", "MaxGrowthYRate", 1));
  for (int i = 0; i < 7; ++i)
    record.*kEconomyFields[i] = static_cast<int16_t>(file.ReadInteger("Step3", kEconomyKeys[i], 0));
  record.Advantage = static_cast<uint16_t>(file.ReadInteger("Step4", "Advantage", 0));
  record.Disadvantage = static_cast<uint16_t>(file.ReadInteger("Step4", "Disadvantage", 0));
  for (int i = 0; i < 6; ++i)
    record.FS[i] = static_cast<int8_t>(file.ReadInteger("Step5", "FS" + std::to_string(i), 0));
  return read;
}

// The chain of ok stops at the first failed write: later keys are then not attempted, while those
// already written stay as they are.
bool WriteRaceIni(Platform::TIniFile& file, const RaceRecord& r) {
  bool ok = file.WriteInteger(Step1, "RaceInfo", r.RaceInfo);
  ok = ok && file.WriteString(Step1, "RaceName", Field(r.RaceName, sizeof r.RaceName));
  ok = ok && file.WriteString(Step1, "LognName", Field(r.LognName, sizeof r.LognName));
  // The result is deliberately not part of ok: a password that cannot be protected is logged and
  // removed there, and the rest of the race is still written.
  if (ok) WriteRacePassword(file, r.Password);
  ok = ok && file.WriteInteger(Step1, "Emblem", r.Emblem);
  ok = ok && file.WriteInteger(Step1, "RemainderTo", r.RemainderTo);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    ok = ok && file.WriteInteger("Step2", "Env" + n + "Min", r.EnvMin[i]);
    ok = ok && file.WriteInteger("Step2", "Env" + n + "Max", r.EnvMax[i]);
  }
  ok = ok && file.WriteInteger("Step2", "MaxGrowthYRate", r.MaxGrowthYRate);
  for (int i = 0; i < 7; ++i) ok = ok && file.WriteInteger("Step3", kEconomyKeys[i], r.*kEconomyFields[i]);
  ok = ok && file.WriteInteger("Step4", "Advantage", r.Advantage);
  ok = ok && file.WriteInteger("Step4", "Disadvantage", r.Disadvantage);
  for (int i = 0; i < 6; ++i) ok = ok && file.WriteInteger("Step5", "FS" + std::to_string(i), r.FS[i]);
  return ok;
}

bool WriteRaceName(Platform::TIniFile& file, const char* name) {
  // A null name writes an empty value.
  return file.WriteString(Step1, "RaceName", CleanServerText(name, 30));
}

bool WriteRaceEmblem(Platform::TIniFile& file, uint8_t emblem) { return file.WriteInteger(Step1, "Emblem", emblem); }

namespace {

// The protected value of the password by the password rule; false when the
// store cannot protect it. An empty password gives true and an empty value.
bool SealedPassword(const char* password, std::string& sealed) {
  // A field of the record need not end in a NUL within its nine bytes.
  const std::string_view field(password != nullptr ? password : "",
                               password != nullptr ? strnlen(password, kPasswordWidth + 1) : 0);
  std::string clear = CleanPassword(field);
  const bool ok = ProtectStoredSecret(clear, sealed);
  Platform::WipeSecret(clear);
  return ok;
}

}  // namespace

// Sealing comes before any change to the file, so when the store cannot protect the password the
// old entry stays. WriteRacePassword differs here: it removes the old entry.
bool SealRacePassword(Platform::TIniFile& file, const char* password) {
  std::string sealed;
  if (!SealedPassword(password, sealed)) return false;
  // Groups the removal of repeated keys and the new value into one write of the file.
  Platform::TIniFile::TBatch batch(file);
  KeepOnePasswordKey(file);
  if (sealed.empty()) {
    file.DeleteKey(Step1, "Password");
    return true;
  }
  return file.WriteString(Step1, "Password", sealed);
}

// Returns true when the password is stored protected or there is none to store. Otherwise the file
// is left without a usable old value, and the caller learns it from false.
bool WriteRacePassword(Platform::TIniFile& file, const char* password) {
  std::string sealed;
  const bool sealedOk = SealedPassword(password, sealed);
  Platform::TIniFile::TBatch batch(file);
  KeepOnePasswordKey(file);
  // A race without a password keeps none in the file.
  if (sealedOk && sealed.empty()) {
    file.DeleteKey(Step1, "Password");
    return true;
  }
  if (sealedOk) return file.WriteString(Step1, "Password", sealed);
  // Never in the clear: an older clear value goes too.
  file.DeleteKey(Step1, "Password");
  // The message names the file only, never the password.
  LogMessage("The password could not be stored protected in %s", file.FileName().c_str());
  return false;
}

}  // namespace Game
