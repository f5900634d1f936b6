// Names of the local files of one game, all kept in the game's folder
// (GamePath). The database code and the message caches share these names, so
// that every part of the client opens the very same file.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The local database of the current game.
inline constexpr char kDatabaseFile[] = "ORVANE.DAT";
// The database being written; it becomes kDatabaseFile once complete.
inline constexpr char kDatabaseNewFile[] = "ORVANE.NEW";
// The previous database, kept when a new one replaces it.
inline constexpr char kDatabaseBackupFile[] = "ORVANE.DTB";
// Journal of the server blocks received and not yet seen by the database.
inline constexpr char kReceiveCacheFile[] = "CACHE.IN";
// Outgoing command blocks waiting to be sent.
inline constexpr char kSendCacheFile[] = "CACHE.OUT";

// What the repair of a game's local files may do (ClearServerFiles); the
// values combine.
enum : uint16_t {
  cfFromBackup = 1,   // restore the database from its backup copy
  cfDelCacheIn = 2,   // delete the received-message cache
  cfDelCacheOut = 4,  // delete the outgoing-command cache
  cfDelDatabase = 8,  // delete the database and forget the entry's game folder
};

// GamePath + "/" + name; empty while there is no game folder.
TString GameFilePath(const char* name);

}  // namespace Game
