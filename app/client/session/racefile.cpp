#include "client/session/racefile.h"

#include <algorithm>
#include <cctype>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/raceini.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/session/gamefolder.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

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
  ReadRaceIni(file, record);
  return true;
}

bool SaveRaceFile(const std::string& path, const RaceRecord& record) {
  if (!MakeOwnerOnlyFile(path)) return false;
  Platform::TIniFile file(path);
  return WriteRaceIni(file, record);
}

}  // namespace Game
