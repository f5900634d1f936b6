// Process-wide settings of the running client. The start-up settings load fills
// them from "STARTUP.INI" before any window exists; the settings dialog and the
// race wizard change some of them while the program runs.
#pragma once
#include <atomic>
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The client's root folder (language files, DATA, server list, game folders),
// without a trailing separator.
extern TString RootPath;
// The folder of the language in use: RootPath + "/TEXT/" + the language's Id.
extern TString LangPath;
// The folder of the current game's local files, RootPath + "/DATA/%X" (no
// trailing separator); empty while no game is open.
extern TString GamePath;
// The race file used last.
extern TString LastRace;
// The help file of the language in use.
extern TString HelpFile;

// Server port for an address that carries none of its own. The network thread
// reads it, and the time-outs below, while the settings dialog may change them.
extern std::atomic<uint16_t> Port;
// On/off switches, one bit each (CommonSetsBit).
extern uint32_t CommonSets;
// Minutes a started send or receive may stall (read it through DataTimeoutMinutes).
extern std::atomic<uint8_t> DataTimeout;
// Minutes between automatic saves of the local database; 0 = none.
extern uint8_t AutoSave;
// Minutes the network client waits for the server (read it through SvrTimeoutMinutes).
extern std::atomic<uint8_t> SvrTimeout;
// Bytes of restored outgoing commands from which their sending is reported.
extern uint32_t PCSSize;
// Percent of a minefield's previous radius below which a shrink is reported.
extern uint16_t MFFR;
// Years after which read events are dropped.
extern uint32_t SaveMailY;
// The skin of the windows; an empty name switches it off.
extern TString SkinName;
extern int32_t HueOffset;
extern int32_t Saturation;

struct TMainFormPlacement {
  int32_t IsMaximized;
  int32_t Left;
  int32_t Top;
  int32_t Width;
  int32_t Height;
};
extern TMainFormPlacement MainFormPlacement;

// Index of the language whose texts are loaded for this run, and of the one the
// settings dialog has chosen (it takes effect at the next start).
extern int32_t LoadedLanguage;
extern int32_t CurrentLanguage;

// Defaults of the settings, as a fresh "STARTUP.INI" gets them.
constexpr uint16_t DefaultPort = 26777;
constexpr uint32_t DefaultCommonSets = 369;
constexpr uint8_t DefaultDataTimeout = 5;
constexpr uint8_t DefaultAutoSave = 10;
constexpr uint8_t DefaultSvrTimeout = 3;
constexpr uint32_t DefaultPCSSize = 4096;
constexpr uint16_t DefaultMFFR = 20;
constexpr uint32_t DefaultSaveMailY = 2;
constexpr const char* DefaultSkinName = "VaroVivov";

// The time-outs as the network client uses them: a stored 0 (for instance 256
// cut to 8 bits) would make every transfer time out at once, so it means the default.
uint8_t DataTimeoutMinutes();
uint8_t SvrTimeoutMinutes();

// Bit numbers of CommonSets.
enum CommonSetsBit : int {
  csAutoFocus = 0,
  csARepair = 1,
  csOfflineSend = 2,
  csAutoUpdStat = 3,
  csAutoSpeed = 4,
  csShowRBattle = 5,
  csADelBattle = 6,
  csCopyMWP = 7,
  csSound = 8,
  csPlainBackground = 9,
};
inline bool CommonSet(CommonSetsBit bit) { return (CommonSets & (1u << bit)) != 0; }

}  // namespace Game
