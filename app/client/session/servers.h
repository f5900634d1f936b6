// The server list: the game servers the player knows, kept in
// RootPath + "/DATA/SERVERS.INI". Created by the start-up after the settings
// load and before the first window; deleted at the normal end after the game
// session.
#pragma once
#include <cstdint>

#include "client/foundation/config/gamefiles.h"

namespace Game {

class TServers {
 public:
  // An empty, unchanged list published in Servers; the file is read later, by
  // the server-list window.
  TServers();
  // Clears Servers.
  ~TServers();
  TServers(const TServers&) = delete;
  TServers& operator=(const TServers&) = delete;

  bool Changed() const { return m_Changed; }

 private:
  bool m_Changed = false;
};

// The server list of the running program; null outside its lifetime.
extern TServers* Servers;

// Set when the repair after a crash deleted the outgoing-command cache: the next
// game load then starts with an empty outgoing queue and skips the one saved in
// the local database.
extern bool SkipSavedSendQueue;

// Acts on the game folder of the current entry of "DATA/SERVERS.INI" (Head/Current,
// section "Server%d", key GamePath). Does nothing for flags 0, without that file
// or without a game folder. Missing files are skipped and failed deletes ignored;
// when a file was changed the entry is marked NeedRepair = 1. The database is
// deleted for a restore only when its backup copy exists, so a restore never
// leaves the entry without a database.
void ClearServerFiles(uint16_t flags);

}  // namespace Game
