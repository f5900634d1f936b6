#include "client/session/racefile.h"

#include <sys/stat.h>
#include <unistd.h>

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

TRaceFileListener* g_pRaceFileListener = nullptr;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// A password a file keeps in clear (written before passwords were sealed, or
// by hand) is sealed in place and the file closed to others, the first time
// the player's own file is read. Without a store the file stays as it is:
// the password is never dropped here.
void SealStoredPassword(const std::string& path, Platform::TIniFile& file, const RaceRecord& record) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
  if (::access(path.c_str(), W_OK) != 0) return;
  if (SealRacePassword(file, record.Password)) MakeOwnerOnlyFile(path);
}

}  // namespace

TRaceFileListener* RaceFileListener() { return g_pRaceFileListener; }
void SetRaceFileListener(TRaceFileListener* listener) { g_pRaceFileListener = listener; }

bool LoadRaceFile(const std::string& path, RaceRecord& record) {
  record.Clear();
  std::string name = path;
  if (!TFile::Exists(name.c_str())) {
    const std::string fallback = PredefinedRaceFile(1);
    if (Upper(name).find(".DRC") != std::string::npos || !TFile::Exists(fallback.c_str())) {
      LogMessage("%s", FormatLabel(lblCommonF[3], "Cannot open the file %s", path).c_str());
      return false;
    }
    name = fallback;
  }
  Platform::TIniFile file(name);
  const TRaceIniRead read = ReadRaceIni(file, record);
  if (read.PasswordInClear || read.PasswordCleaned || read.PasswordRepeated) SealStoredPassword(name, file, record);
  if (read.PasswordCleaned) {
    LogMessage("%s",
               FormatLabel(lblCommonF[17],
                           "The password stored in %s held characters a password cannot hold; they were left out", name)
                   .c_str());
  }
  if (g_pRaceFileListener != nullptr) g_pRaceFileListener->RaceFileLoaded(name);
  return true;
}

bool SaveRaceFile(const std::string& path, const RaceRecord& record) {
  // Written whole beside the file and renamed over it, the owner's alone: a
  // stop never leaves an empty race file, which a start takes for a player
  // of the game with no race.
  bool written = false;
  {
    Platform::TIniFile file(path);
    Platform::TIniFile::TBatch batch(file);
    written = WriteRaceIni(file, record);
    written = batch.Close() && written;
  }
  if (!written) {
    LogMessage("%s", FormatLabel(lblCommonF[4], "Cannot create the file %s", path).c_str());
    return false;
  }
  if (g_pRaceFileListener != nullptr) g_pRaceFileListener->RaceFileSaved(path);
  return true;
}

std::string RaceFileTitle(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return {};
  const std::string title = Upper(path.substr(slash + 1));
  if (title.find(".DRC") != std::string::npos) return {};
  return title;
}

std::string RaceFileFolder(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return DataFolderPath();
  return path.substr(0, slash);
}

std::string PredefinedRaceFile(int n) { return DataFolderPath() + "/RACE" + std::to_string(n) + ".DRC"; }

}  // namespace Game
