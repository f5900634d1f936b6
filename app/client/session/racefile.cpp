#include "client/session/racefile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/session/gamefolder.h"
#include "client/foundation/config/secrets.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

void CopyText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

const char* const kEconomyKeys[7] = {"NColonistYTo1Resource", "NResourceYFrom10Factory", "NResourceBuildFactory",
                                     "NFactoryWork10000",     "NMineralYFrom10Mine",     "NResourceBuildMine",
                                     "NMineWork10000"};

int16_t* EconomyField(RaceRecord& r, int i) {
  int16_t* fields[7] = {&r.NColonistYTo1Resource, &r.NResourceYFrom10Factory, &r.NResourceBuildFactory,
                        &r.NFactoryWork10000,     &r.NMineralYFrom10Mine,     &r.NResourceBuildMine,
                        &r.NMineWork10000};
  return fields[i];
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool LoadRaceFile(const std::string& path, RaceRecord& record) {
  record.Clear();
  std::string name = path;
  if (!TFile::Exists(name.c_str())) {
    const std::string fallback = DataFolderPath() + "/RACE1.DRC";
    if (Upper(name).find(".DRC") != std::string::npos || !TFile::Exists(fallback.c_str())) {
      LogMessage("%s", FormatLabel(lblCommonF[3], "Cannot open the file %s", path).c_str());
      return false;
    }
    name = fallback;
  }
  Platform::TIniFile file(name);
  CopyText(record.RaceName, sizeof record.RaceName, file.ReadString("Step1", "RaceName", ""));
  CopyText(record.LognName, sizeof record.LognName, file.ReadString("Step1", "LognName", ""));
  std::string password;
  ReadStoredSecret(file.ReadString("Step1", "Password", ""), password);
  CopyText(record.Password, sizeof record.Password, password);
  std::fill(password.begin(), password.end(), '\0');
  record.RaceInfo = static_cast<uint8_t>(file.ReadInteger("Step1", "RaceInfo", 0));
  record.Emblem = static_cast<uint8_t>(file.ReadInteger("Step1", "Emblem", 0));
  record.RemainderTo = static_cast<uint8_t>(file.ReadInteger("Step1", "RemainderTo", 0));
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    record.EnvMin[i] = static_cast<int8_t>(file.ReadInteger("Step2", "Env" + n + "Min", 0));
    record.EnvMax[i] = static_cast<int8_t>(file.ReadInteger("Step2", "Env" + n + "Max", 100));
  }
  record.MaxGrowthYRate = static_cast<int8_t>(file.ReadInteger("Step2", "MaxGrowthYRate", 1));
  for (int i = 0; i < 7; ++i)
    *EconomyField(record, i) = static_cast<int16_t>(file.ReadInteger("Step3", kEconomyKeys[i], 0));
  record.Advantage = static_cast<uint16_t>(file.ReadInteger("Step4", "Advantage", 0));
  record.Disadvantage = static_cast<uint16_t>(file.ReadInteger("Step4", "Disadvantage", 0));
  for (int i = 0; i < 6; ++i)
    record.FS[i] = static_cast<int8_t>(file.ReadInteger("Step5", "FS" + std::to_string(i), 0));
  return true;
}

bool SaveRaceFile(const std::string& path, const RaceRecord& record) {
  if (!MakeOwnerOnlyFile(path)) return false;
  Platform::TIniFile file(path);
  RaceRecord r = record;
  bool ok = file.WriteInteger("Step1", "RaceInfo", r.RaceInfo);
  ok = ok && file.WriteString("Step1", "RaceName", std::string(r.RaceName, strnlen(r.RaceName, 30)));
  ok = ok && file.WriteString("Step1", "LognName", std::string(r.LognName, strnlen(r.LognName, 8)));
  std::string clear(r.Password, strnlen(r.Password, 8));
  std::string stored;
  if (ProtectStoredSecret(clear, stored)) ok = ok && file.WriteString("Step1", "Password", stored);
  else file.DeleteKey("Step1", "Password");
  std::fill(clear.begin(), clear.end(), '\0');
  ok = ok && file.WriteInteger("Step1", "Emblem", r.Emblem);
  ok = ok && file.WriteInteger("Step1", "RemainderTo", r.RemainderTo);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    ok = ok && file.WriteInteger("Step2", "Env" + n + "Min", r.EnvMin[i]);
    ok = ok && file.WriteInteger("Step2", "Env" + n + "Max", r.EnvMax[i]);
  }
  ok = ok && file.WriteInteger("Step2", "MaxGrowthYRate", r.MaxGrowthYRate);
  for (int i = 0; i < 7; ++i) ok = ok && file.WriteInteger("Step3", kEconomyKeys[i], *EconomyField(r, i));
  ok = ok && file.WriteInteger("Step4", "Advantage", r.Advantage);
  ok = ok && file.WriteInteger("Step4", "Disadvantage", r.Disadvantage);
  for (int i = 0; i < 6; ++i) ok = ok && file.WriteInteger("Step5", "FS" + std::to_string(i), r.FS[i]);
  explicit_bzero(r.Password, sizeof r.Password);
  return ok;
}

}  // namespace Game
