#include "client/session/localfiles.h"

#include <string>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/session/gamefolder.h"
#include "client/session/servers.h"
#include "platform/ini/inifile.h"

namespace Game {

void ClearServerFiles(uint16_t flags) {
  if (flags == 0) return;
  const std::string listPath = TServers::FilePath();
  if (!TFile::Exists(listPath.c_str())) return;
  Platform::TIniFile list(listPath);
  const std::string section = "Server" + std::to_string(list.ReadInteger("Head", "Current", 0));
  const std::string folder = list.ReadString(section, "GamePath", "");
  if (folder.empty()) return;
  if (!IsGameFolderOfData(folder)) {
    LogMessage("Error game folder %s is not a folder of %s", folder.c_str(), DataFolderPath().c_str());
    return;
  }

  const std::string cacheOut = folder + "/" + kSendCacheFile;
  const std::string cacheIn = folder + "/" + kReceiveCacheFile;
  const std::string database = folder + "/" + kDatabaseFile;
  const std::string backup = folder + "/" + kDatabaseBackupFile;
  bool changed = false;

  if ((flags & cfDelCacheOut) && TFile::Exists(cacheOut.c_str())) {
    changed = true;
    TFile::Remove(cacheOut.c_str());
    Session().DiscardSavedQueue = true;
  }
  // The queue's journal goes with it, or a start would send it all the same.
  if (flags & cfDelCacheOut) {
    for (const char* name : {kSendJournalFile, kSendConfirmedFile}) TFile::Remove((folder + "/" + name).c_str());
  }
  if ((flags & (cfFromBackup | cfDelCacheIn | cfDelDatabase)) && TFile::Exists(cacheIn.c_str())) {
    changed = true;
    TFile::Remove(cacheIn.c_str());
  }
  // The received journal is the whole of it: a save's new files waiting for
  // their rename would come back as the cache, and paired with a database
  // restored from its backup they are a newer database's journal.
  if (flags & (cfFromBackup | cfDelCacheIn | cfDelDatabase)) TNetIStream::Discard(cacheIn.c_str());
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
