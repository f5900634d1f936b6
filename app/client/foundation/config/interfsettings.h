// The per-game interface settings "INTERF.INI" in the game folder: the star
// map's view words, the map tool dialogs' filter states, the map-refresh
// options and the battle viewer's options. The model's filters read these
// variables; the table windows add their own sections through TableSections.
//
// Keys in the order they are written (section / key: variable, default):
//   Command/Flags: InterfaceFlags 40      Command/MnrScale: MnrScale 1000
//   Command/NeedArrange: NeedArrange 1     Scanner/DrawFlags: DrawFlags 200545
//   Scanner/IdxZoom: IdxZoom 6             Scanner/GreedStep: GreedStep 500
//   Scanner/ScanRange: ScanRange 100       DlgPath/Mode, Filter (u8 255)
//   DlgMField/Mode, Filter (u8 255)        DlgFMarker/Mode
//   DlgFSMove/Mode, Filter (u8 255)        DlgSelfFleets/Mode, Filter (u16 65535)
//   DlgFAMove/Mode                         DlgEnemyFleets/Mode, Filter (u16 65535)
//   DlgFRace/Mode, Filter (u16 65535)      MRefresh/Flags (u8 255)
//   FBattle/Move, Attack (bool 0), Speed 1
// Modes are i32 with default 0. u8 and u16 values keep the low bits of what is
// read, so -1 reads as 255 or 65535.
#pragma once
#include <cstdint>
#include <string>

namespace Platform {
class TIniFile;
}

namespace Game {

// The command panel's view bits ("Flags" of section Command).
extern uint32_t InterfaceFlags;
extern int32_t MnrScale;
extern int32_t NeedArrange;
extern uint32_t DrawFlags;
extern int32_t IdxZoom;
extern int32_t GreedStep;
extern int32_t ScanRange;
extern int32_t PathFilterMode;
extern uint8_t PathFilterKinds;
extern int32_t MineFieldFilterMode;
extern uint8_t MineFieldFilterClasses;
extern int32_t MarkerFilterMode;
extern int32_t OwnMoveFilterMode;
extern uint8_t OwnMoveFilterOptions;
extern int32_t OwnFleetFilterMode;
extern uint16_t OwnFleetFilterClasses;
extern int32_t AlienMoveFilterMode;
extern int32_t AlienFleetFilterMode;
extern uint16_t AlienFleetFilterClasses;
extern int32_t RaceFilterMode;
extern uint16_t RaceFilterClasses;
extern uint8_t MapRefreshFlags;
extern uint8_t BattleViewerMove;
extern uint8_t BattleViewerAttack;
extern int32_t BattleViewerSpeed;

constexpr int32_t kZoomSteps = 12;  // zoom indexes 0 .. 11

// Every variable above to its default.
void SetDefaultInterfaceSettings();

// The table windows' sections, written after the keys (planet, fleet, other,
// score, relations, mail) and read after them (the mail table reads its own
// when the mail store opens). Null hooks write and read nothing.
struct TTableSections {
  void (*Save)(Platform::TIniFile& file) = nullptr;
  void (*Load)(Platform::TIniFile& file) = nullptr;
};
extern TTableSections TableSections;

// Writes "INTERF.INI" in the folder; nothing while the closing sequence has
// reached its step 2 (collapseStep of 2 or more).
void SaveInterfaceSettings(const std::string& gameFolder, int32_t collapseStep);
// Reads it; a missing file is created empty and gives the defaults, and so
// does DrawFlags = 0 (nothing else is read then).
void LoadInterfaceSettings(const std::string& gameFolder);

}  // namespace Game
