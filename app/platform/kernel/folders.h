// Where the program finds the files it ships and where it writes its own files:
// decided here and nowhere else.
//
// The program folder holds what the program ships: TEXT/ (the language list
// and one folder per language), IMAGES/, SOUNDS/ and the races of DATA/. The
// build lays it out beside the executable; an installed program
// (<prefix>/bin/orvane) finds it in <prefix>/share/orvane.
//
// The user folder holds what the program writes: "STARTUP.INI",
// "TEXT/LANGUAGE.INI" and DATA/ with the server list and each server's game
// (databases, mail, battles, "PLAYER.INI", "INTERF.INI"). It is the program
// folder itself when that folder is the program's own and writable (the build's
// program folder, or one laid out by hand); else the per-user folder. An
// installed program always writes into the per-user folder: its shared folder
// belongs to the package manager, even for a user (root) who could write there.
#pragma once
#include <string>

namespace Platform {

// Where the program folder was found.
struct TProgramFolder {
  std::string path;        // without a trailing separator
  bool installed = false;  // the shared folder of an installed program
};

// The program folder of an executable in executableFolder: that folder when it
// holds the shipped "TEXT/LANGUAGE.INI", else the installed program's shared
// folder when that one holds it, else the executable's folder all the same.
TProgramFolder FindProgramFolder(const std::string& executableFolder);

// The program folder of this run: the one SetProgramFolder named, else the one
// found from the running executable.
TProgramFolder CurrentProgramFolder();
std::string ProgramFolder();

// Names the program folder (a folder laid out elsewhere, as the tests and the
// demo do), installed or not; an empty folder finds it from the executable again.
void SetProgramFolder(const std::string& folder, bool installed = false);

// $XDG_DATA_HOME/orvane when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/orvane; empty when the user has no home folder.
std::string PerUserFolder();

// The user folder of a program folder, given whether the program may write
// into it: the program folder when it is its own and writable, else the
// per-user folder (the program folder all the same when there is none: the
// writes then fail and are reported where they happen).
std::string UserFolderOf(const TProgramFolder& program, bool writable);

// The user folder of this run.
std::string UserFolder();

// Lays out a user folder that is not the program folder as the program folder
// looks to the rest of the program: the folders and files it only reads are
// symbolic links into the program folder (IMAGES/, SOUNDS/, every language
// folder and file of TEXT/), renewed at every start so that they follow the
// program when it moves; the files it rewrites are copied once and then left
// as the player's own ("TEXT/LANGUAGE.INI", the races of DATA/). Nothing is
// written into the program folder. Creates the folders it needs; false when
// the user folder cannot be made. Does nothing when both are the same folder.
bool PrepareUserFolder(const std::string& programFolder, const std::string& userFolder);

}  // namespace Platform
