/*
 * Keeps the interface settings in global variables and moves them to and from an ini file in the
 * game folder. Static initialisation fills the variables with defaults; a load then replaces them
 * key by key and corrects values out of range, and a save writes them back in table order. The
 * table windows' sections pass through the installed TTableSections, after the keys and in the
 * same open file. A DrawFlags of 0 counts as settings never filled in, and both load and save then
 * fall back to the defaults.
 */
#include "client/foundation/config/interfsettings.h"

#include "client/foundation/base/tfile.h"
#include "platform/ini/inifile.h"

namespace Game {

// These variables are zero until g_Defaults is constructed, so static initialisers in other source
// files cannot rely on the defaults.
uint32_t InterfaceFlags;
int32_t MnrScale;
int32_t NeedArrange;
uint32_t DrawFlags;
int32_t IdxZoom;
int32_t GreedStep;
int32_t ScanRange;
int32_t PathFilterMode;
uint8_t PathFilterKinds;
int32_t MineFieldFilterMode;
uint8_t MineFieldFilterClasses;
int32_t MarkerFilterMode;
int32_t OwnMoveFilterMode;
uint8_t OwnMoveFilterOptions;
int32_t OwnFleetFilterMode;
uint16_t OwnFleetFilterClasses;
int32_t AlienMoveFilterMode;
int32_t AlienFleetFilterMode;
uint16_t AlienFleetFilterClasses;
int32_t RaceFilterMode;
uint16_t RaceFilterClasses;
uint8_t MapRefreshFlags;
uint8_t BattleViewerMove;
uint8_t BattleViewerAttack;
int32_t BattleViewerSpeed;
namespace {
TTableSections* g_pTableSections = nullptr;
}

TTableSections* TableSections() { return g_pTableSections; }
// The pointer is only borrowed: nothing here deletes it, so the object must live until another one
// or null is set.
void SetTableSections(TTableSections* sections) { g_pTableSections = sections; }

namespace {

// 200545 is 0x30F61: the normal view with grid, scan ranges, paths, planet names, ship counts,
// player colours, filled ranges and patterned minefields, and no filter button set.
constexpr uint32_t kDefaultDrawFlags = 200545;
constexpr int32_t kDefaultZoom = 6;
constexpr int32_t kDefaultGreedStep = 500;
constexpr int32_t kDefaultScanRange = 100;

std::string Path(const std::string& folder) { return folder + "/" + kInterfaceSettingsFile; }

// One table drives the defaults, the save and the load, so the three can never
// disagree on a key, its order or its width.
enum class TKind { I32, U32, U16, U8, Bool };
// The variable's type is lost in the void pointer, so kind must match its real width: Set and Get
// cast by it, and a wider kind would touch neighbouring memory.
struct TKey {
  const char* section;
  const char* key;
  void* variable;
  TKind kind;
  int32_t defaultValue;
};

const TKey kKeys[] = {
    {"Command", "Flags", &InterfaceFlags, TKind::U32, 40},
    {"Command", "MnrScale", &MnrScale, TKind::I32, 1000},
    {"Command", "NeedArrange", &NeedArrange, TKind::I32, 1},
    {"Scanner", "DrawFlags", &DrawFlags, TKind::U32, static_cast<int32_t>(kDefaultDrawFlags)},
    {"Scanner", "IdxZoom", &IdxZoom, TKind::I32, kDefaultZoom},
    {"Scanner", "GreedStep", &GreedStep, TKind::I32, kDefaultGreedStep},
    {"Scanner", "ScanRange", &ScanRange, TKind::I32, kDefaultScanRange},
    {"DlgPath", "Mode", &PathFilterMode, TKind::I32, 0},
    {"DlgPath", "Filter", &PathFilterKinds, TKind::U8, 255},
    {"DlgMField", "Mode", &MineFieldFilterMode, TKind::I32, 0},
    {"DlgMField", "Filter", &MineFieldFilterClasses, TKind::U8, 255},
    {"DlgFMarker", "Mode", &MarkerFilterMode, TKind::I32, 0},
    {"DlgFSMove", "Mode", &OwnMoveFilterMode, TKind::I32, 0},
    {"DlgFSMove", "Filter", &OwnMoveFilterOptions, TKind::U8, 255},
    {"DlgSelfFleets", "Mode", &OwnFleetFilterMode, TKind::I32, 0},
    {"DlgSelfFleets", "Filter", &OwnFleetFilterClasses, TKind::U16, 65535},
    {"DlgFAMove", "Mode", &AlienMoveFilterMode, TKind::I32, 0},
    {"DlgEnemyFleets", "Mode", &AlienFleetFilterMode, TKind::I32, 0},
    {"DlgEnemyFleets", "Filter", &AlienFleetFilterClasses, TKind::U16, 65535},
    {"DlgFRace", "Mode", &RaceFilterMode, TKind::I32, 0},
    {"DlgFRace", "Filter", &RaceFilterClasses, TKind::U16, 65535},
    {"MRefresh", "Flags", &MapRefreshFlags, TKind::U8, 255},
    {"FBattle", "Move", &BattleViewerMove, TKind::Bool, 0},
    {"FBattle", "Attack", &BattleViewerAttack, TKind::Bool, 0},
    {"FBattle", "Speed", &BattleViewerSpeed, TKind::I32, 1},
};

void Set(const TKey& k, int32_t v) {
  switch (k.kind) {
    case TKind::I32:
      *static_cast<int32_t*>(k.variable) = v;
      break;
    case TKind::U32:
      *static_cast<uint32_t*>(k.variable) = static_cast<uint32_t>(v);
      break;
    case TKind::U16:
      *static_cast<uint16_t*>(k.variable) = static_cast<uint16_t>(v);
      break;
    case TKind::U8:
      *static_cast<uint8_t*>(k.variable) = static_cast<uint8_t>(v);
      break;
    // Any non-zero number becomes 1, so -1 in the file gives 1 here where a U8 key would give 255.
    case TKind::Bool:
      *static_cast<uint8_t*>(k.variable) = v != 0 ? 1 : 0;
      break;
  }
}

int32_t Get(const TKey& k) {
  switch (k.kind) {
    case TKind::I32:
      return *static_cast<int32_t*>(k.variable);
    case TKind::U32:
      // Words from 2^31 up come out negative here, which is why the save writes U32 keys itself.
      return static_cast<int32_t>(*static_cast<uint32_t*>(k.variable));
    case TKind::U16:
      return *static_cast<uint16_t*>(k.variable);
    case TKind::U8:
    case TKind::Bool:
      return *static_cast<uint8_t*>(k.variable);
  }
  return 0;
}

// Exists for its constructor alone: the one instance applies the defaults during static
// initialisation, so the settings are usable before a game is loaded.
struct TDefaults {
  TDefaults() { SetDefaultInterfaceSettings(); }
};
TDefaults g_Defaults;

}  // namespace

void SetDefaultInterfaceSettings() {
  for (const TKey& k : kKeys) Set(k, k.defaultValue);
}

void SaveInterfaceSettings(const std::string& gameFolder, int32_t collapseStep,
                           const std::function<void(Platform::TIniFile&)>& more) {
  if (collapseStep >= 2) return;
  Platform::TIniFile file(Path(gameFolder));
  // Hundreds of keys: the file is written once, not once a key.
  Platform::TIniFile::TBatch batch(file);
  // This resets the live variables too, not just what goes into the file.
  if (DrawFlags == 0) SetDefaultInterfaceSettings();
  for (const TKey& k : kKeys) {
    // A u32 word is written as its unsigned value.
    if (k.kind == TKind::U32) file.WriteString(k.section, k.key, std::to_string(*static_cast<uint32_t*>(k.variable)));
    else file.WriteInteger(k.section, k.key, Get(k));
  }
  if (g_pTableSections != nullptr) g_pTableSections->Save(file);
  if (more) more(file);
}

void LoadInterfaceSettings(const std::string& gameFolder) {
  const std::string path = Path(gameFolder);
  if (!TFile::Exists(path.c_str())) {
    TFile create;
    if (create.Open(path.c_str(), fmCreate)) create.Close();
    SetDefaultInterfaceSettings();
    return;
  }
  // Hundreds of reads of a file no one changes meanwhile: read it once.
  Platform::TIniFile file(path, true);
  for (const TKey& k : kKeys) {
    Set(k, file.ReadInteger(k.section, k.key, k.defaultValue));
    // The Command keys are already set by now, and the reset undoes them. Returning here also
    // skips the table windows' sections and the corrections below.
    if (k.variable == &DrawFlags && DrawFlags == 0) {
      SetDefaultInterfaceSettings();
      return;
    }
  }
  // A damaged file must not leave a zoom outside the table, a grid step the
  // map would divide by, or a share of the scan ranges beyond what the scanner
  // dialog gives (2 to 100 %): far beyond it, a circle spans more pixels than
  // a coordinate holds.
  if (IdxZoom < 0 || IdxZoom >= kZoomSteps) IdxZoom = kDefaultZoom;
  if (GreedStep <= 0) GreedStep = kDefaultGreedStep;
  if (ScanRange < 2 || ScanRange > 100) ScanRange = kDefaultScanRange;
  if (g_pTableSections != nullptr) g_pTableSections->Load(file);
  // With no bit set above the lowest, the neighbours page and the fleet tasks (0x28) are switched
  // on. Otherwise the mask drops 0x002, 0x040, 0x080 and 0x100, so those views do not survive a
  // load: 0x69 becomes 0x29.
  if ((InterfaceFlags & ~1u) == 0) InterfaceFlags |= 0x28;
  else InterfaceFlags &= 0x23D;
}

}  // namespace Game
