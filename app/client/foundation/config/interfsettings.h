// The per-game interface settings "INTERF.INI" in the game folder: the star
// map's view words, the map tool dialogs' filter states, the map-refresh
// options and the battle viewer's options. The model's filters read these
// variables; the table windows add their own sections through TableSections().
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
#include <functional>
#include <string>

namespace Platform {
class TIniFile;
}

namespace Game {

// The command panel's view bits ("Flags" of section Command).
extern uint32_t InterfaceFlags;
// The bits of InterfaceFlags.
enum : uint32_t {
  vfCommandShown = 0x001,     // the command panel is shown
  vfStarbaseSummary = 0x002,  // the planet summary shows the planet's starbase
  vfObjectPage = 0x004,       // the object page (planet or fleet)
  vfNeighboursPage = 0x008,
  vfMailPage = 0x010,
  vfFleetTasks = 0x020,
  vfFleetItems = 0x040,
  vfFleetMerge = 0x080,
  vfFleetSplit = 0x100,
  vfEventsPage = 0x200,
};
extern int32_t MnrScale;
extern int32_t NeedArrange;
extern uint32_t DrawFlags;
// The bits of DrawFlags: the view filter (exactly one of the low five: how
// planets are drawn), the map's layers, and the filter tool buttons whose
// state is only remembered (the filter modes below decide what is hidden).
enum : uint32_t {
  dfNormal = 0x01,
  dfMineral = 0x02,
  dfConcentration = 0x04,
  dfValue = 0x08,
  dfPopulation = 0x10,
  dfViewFilter = 0x1F,  // the five view-filter bits
  dfGrid = 0x20,
  dfScanRanges = 0x40,
  dfMineFieldFilter = 0x80,  // button
  dfPaths = 0x100,
  dfPlanetNames = 0x200,
  dfShipCounts = 0x400,
  dfPlayerColours = 0x800,          // names, ship counts and courses in the owner's colour
  dfOwnMoveFilter = 0x1000,         // button
  dfOwnFleetFilter = 0x2000,        // button
  dfAlienMoveFilter = 0x4000,       // button
  dfAlienFleetFilter = 0x8000,      // button
  dfFilledRanges = 0x10000,         // scan ranges as discs, not circles
  dfPatternedMineFields = 0x20000,  // minefields with their fill pattern, not circles
  dfMarkerFilter = 0x40000,         // button
  dfRaceFilter = 0x80000,           // button
};
extern int32_t IdxZoom;
extern int32_t GreedStep;
extern int32_t ScanRange;
// The modes of the map filters (the ...FilterMode variables). Every filter
// hides nothing in fiAll; the others mean what their filter makes of them.
enum : int32_t {
  fiAll = 0,
  fiNone = 1,           // path, minefield, marker, own and alien fleet: everything hidden
  fiChosen = 2,         // path: the chosen kinds; minefield, own and alien fleet: the chosen classes
  fiMarkedDesigns = 3,  // own fleet: the ships of marked designs
  fiOwnOnly = 2,        // marker: the own markers only
  fiOthersOnly = 3,     // marker: the other players' markers only
  fiIdle = 1,           // own move: idle by the options; alien move: standing
  fiMoving = 2,         // own and alien move: moving
  fiByRelation = 1,     // race: the chosen relation classes
  fiByPlayer = 2,       // race: the chosen players
};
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
// when the mail store opens). The game context implements them (TTableLayouts,
// orvane/gamecontext.h) and installs them for the whole run; while none are
// installed nothing more is written or read.
class TTableSections {
 public:
  virtual ~TTableSections() = default;

  virtual void Save(Platform::TIniFile& file) = 0;
  virtual void Load(Platform::TIniFile& file) = 0;
};

// The sections in force; null while none are installed.
TTableSections* TableSections();
void SetTableSections(TTableSections* sections);

inline constexpr char kInterfaceSettingsFile[] = "INTERF.INI";

// Writes "INTERF.INI" in the folder; nothing while the closing sequence has
// reached its step 2 (collapseStep of 2 or more). more writes the caller's own
// keys in the same write, after the table windows' sections.
void SaveInterfaceSettings(const std::string& gameFolder, int32_t collapseStep,
                           const std::function<void(Platform::TIniFile&)>& more = nullptr);
// Reads it; a missing file is created empty and gives the defaults, and so
// does DrawFlags = 0 (nothing else is read then).
void LoadInterfaceSettings(const std::string& gameFolder);

}  // namespace Game
