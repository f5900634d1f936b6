// The game folders of the server list live directly in the program's DATA
// folder. Their names come from "SERVERS.INI", which is outside input, so
// anything that deletes in a game folder first checks that the name resolves,
// without following a link, to a folder directly in DATA.
#pragma once
#include <string>

namespace Game {

// RootPath + "/DATA".
std::string DataFolderPath();

// True when path names an existing folder (not a link) whose parent resolves to
// the DATA folder, and whose own name is neither "." nor "..".
bool IsGameFolderOfData(const std::string& path);

// Deletes the regular files directly in a game folder (never following links,
// never descending) and then the folder when it is empty. Does nothing and
// answers false for a path that IsGameFolderOfData refuses.
bool PurgeGameFolder(const std::string& path);

// Makes the file readable and writable by its owner only: creates it empty with
// mode 0600 when missing, else narrows its mode to 0600. False when neither works.
bool MakeOwnerOnlyFile(const std::string& path);

// Closes the player's files to every other user: the DATA folder and the game
// folders in it (and what they hold, a few levels down) become 0700, their
// files 0600. Links are never followed, and what another user owns is left
// alone. The program runs with the file-creation mask 077, so this is for
// what an earlier version, or another program, left open.
void CloseDataToOthers(const std::string& dataFolder);

}  // namespace Game
