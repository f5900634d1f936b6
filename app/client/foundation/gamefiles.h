// Names of the local files of one game, all kept in the game's folder
// (GamePath). The database code and the message caches share these names, so
// that every part of the client opens the very same file.
#pragma once
#include "client/foundation/tstring.h"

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

// GamePath + "/" + name.
TString GameFilePath(const char* name);

}  // namespace Game
