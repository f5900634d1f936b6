#include "client/session/servers.h"

#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/base/tfile.h"
#include "platform/ini/inifile.h"

namespace Game {

TServers* Servers = nullptr;
bool SkipSavedSendQueue = false;

TServers::TServers() { Servers = this; }

TServers::~TServers() {
  if (Servers == this) Servers = nullptr;
}

void ClearServerFiles(uint16_t flags) {
  if (flags == 0) return;
  const std::string listPath = std::string(RootPath.c_str()) + "/DATA/SERVERS.INI";
  if (!TFile::Exists(listPath.c_str())) return;
  Platform::TIniFile list(listPath);
  const std::string section = "Server" + std::to_string(list.ReadInteger("Head", "Current", 0));
  const std::string folder = list.ReadString(section, "GamePath", "");
  if (folder.empty()) return;

  const std::string cacheOut = folder + "/CACHE.OUT";
  const std::string cacheIn = folder + "/CACHE.IN";
  const std::string database = folder + "/ORVANE.DAT";
  const std::string backup = folder + "/ORVANE.DTB";
  bool changed = false;

  if ((flags & cfDelCacheOut) && TFile::Exists(cacheOut.c_str())) {
    changed = true;
    TFile::Remove(cacheOut.c_str());
    SkipSavedSendQueue = true;
  }
  if ((flags & (cfFromBackup | cfDelCacheIn | cfDelDatabase)) && TFile::Exists(cacheIn.c_str())) {
    changed = true;
    TFile::Remove(cacheIn.c_str());
  }
  const bool haveBackup = TFile::Exists(backup.c_str());
  // A restore without a backup copy keeps the database it would replace.
  const bool dropDatabase = (flags & cfDelDatabase) || ((flags & cfFromBackup) && haveBackup);
  if (dropDatabase && TFile::Exists(database.c_str())) {
    changed = true;
    TFile::Remove(database.c_str());
    if (!(flags & cfFromBackup)) list.WriteString(section, "GamePath", "");
  }
  if (flags & cfFromBackup) {
    if (haveBackup) {
      if (TFile::Rename(backup.c_str(), database.c_str())) changed = true;
    } else if (flags & cfDelDatabase) {
      list.WriteString(section, "GamePath", "");
    }
  }
  if (changed) list.WriteInteger(section, "NeedRepair", 1);
}

}  // namespace Game
