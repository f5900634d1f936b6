// The start-up settings in "STARTUP.INI" of the user's folder (the program
// folder, or the per-user folder of an installed program: platform/kernel/
// folders.h decides, and lays that folder out at the start): loaded once at
// start (which also settles the language, loads the label tables and, after an
// unclean end, offers the repair of the game files), the window placement or
// crash flag written at every end, and the settings dialog's save.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/tstring.h"

namespace Game {

// The folder of the files the program ships (the executable's folder in the
// build, <prefix>/share/orvane installed), without a trailing separator.
// SetProgramFolder replaces it (a program folder laid out elsewhere, as tests
// do); an empty text finds it from the executable again.
TString ProgramFolder();
void SetProgramFolder(const char* folder);

// The dialogs the load may show are windows: the start-up installs them in
// the program's state (programstate.h: ChooseLanguageHook, RepairFilesHook).
// The language choice sets LangPath and stores the choice in "LANGUAGE.INI";
// the repair dialog acts on the current server's game files. A null hook
// shows nothing. Around the repair dialog the StartupCursorHook is called:
// Remember before the dialog (the cursor in force then), Hourglass once it
// has closed, so the rest of the start-up shows the hourglass; the program
// start brings the remembered cursor back once its windows exist. The load
// also sets the program's DefaultCharSet from the language in use.

// Connects the platform layer to the program: its reports go through
// LogMessage and its window texts come from LangPath. The program start calls
// it before LoadStartupSettings; a test calls it itself.
void ConnectPlatformHooks();

// True when the program may go on; false when it must end (the reason has been
// reported). Called once, after the report hook is installed and before any window.
bool LoadStartupSettings();

// The main window's placement (whether maximised, and its normal place and
// size in every state), written whenever it changes and at a normal end; or
// Crush = 1 after an end by an exception. Writes only into an existing
// "STARTUP.INI".
void SaveWindowState(bool crashed);

// Writes the settings the settings dialog changes and the folder of
// CurrentLanguage; LangPath in memory stays until the next start.
void SaveStartupSettings();

// Remembers the race file last used: LastRace becomes the path, written at once
// as [Public] LastRace of "STARTUP.INI" (only into an existing one).
void SaveLastRace(const std::string& path);

}  // namespace Game
