// A fresh start of a game (the server's "start afresh" answer to a login)
// empties the game's folder before the message caches are created anew.
#pragma once

namespace Game {

// Empties GamePath, or creates it when it is missing. The folder's name comes
// from the server list, so only a folder directly inside RootPath/DATA is
// touched, only regular files directly in it are deleted, and links are never
// followed; anything else stays and is reported. False (reported) when the
// folder is not one of the data folder or cannot be created or listed; a file
// that cannot be deleted is not a failure.
bool WipeGameFolder();

}  // namespace Game
