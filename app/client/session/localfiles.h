// The start-up clean-up of a game's local files after an abnormal end of the
// program: the repair-files dialog asks for it before any game session exists.
#pragma once
#include <cstdint>

#include "client/session/sessionpart.h"

namespace Game {

// Acts on the game folder of the current entry of "DATA/SERVERS.INI" (Head/Current,
// section "Server%d", key GamePath) with the flags of gamefiles.h (cfFromBackup,
// cfDelCacheIn, cfDelCacheOut, cfDelDatabase). Does nothing for flags 0,
// without that file, without a game folder, or for a game folder that is not a
// folder directly in DATA. Missing files are skipped and failed deletes
// ignored; when a file was changed the entry is marked NeedRepair = 1. The
// database is deleted for a restore only when its backup copy exists, so a
// restore never leaves the entry without a database.
void ClearServerFiles(uint16_t flags);

}  // namespace Game
