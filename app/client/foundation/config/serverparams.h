// The game server's parameters of the current game (universe size, sector grid,
// players, calendar, model time) and the constants derived from them, kept in
// the game's server state (serverstate.h). The record comes from the star-map
// file of a new game and is kept in the local database.
#pragma once
#include <cstdint>

#include "client/foundation/base/tfile.h"

namespace Game {

// The stored record: 161 bytes, little-endian, written and read field by field.
struct TServerParams {
  uint32_t StarMapId = 0;  // identifier of the game's star map; 0 after a failed load
  char GameName[81] = {};  // NUL-terminated; stored only
  uint8_t MaxPlayers = 0;  // player numbers run 1 .. MaxPlayers
  uint8_t ParamByte1 = 0;
  uint32_t UniverseSize = 0;  // side of the universe in light years
  uint32_t MapScale = 0;      // the star map's zoom steps derive from it
  uint32_t SectorCount = 1;   // sectors of the square grid
  uint32_t PlanetCount = 0;
  uint32_t UnitsPerYear = 0;   // ticks per game year = map units per light year
  float HoursPerYear = 0.0f;   // real hours of a game year at one-second ticks
  uint32_t TimeUnits[6] = {};  // ticks of the second, minute, hour, day, month, year
  uint8_t ParamByte2 = 0;
  uint32_t ParamWord = 1;  // kept across a star-map reload
  // Game time in ticks; the user-interface thread's alone (a login gets its
  // value with the request, TNetClient::PostRequest).
  uint32_t ModelTime = 1;
  uint32_t TickMs = 1000;      // real length of one tick
  uint8_t CalendarMask = 255;  // bit k: ModelTime is on a boundary of TimeUnits[k]
  uint8_t ParamByte3 = 0;
  uint8_t ParamByte4 = 0;
  uint32_t GameOptions = 0;  // bit 0: the highest relation level is not offered
  uint16_t AgeYears = 70;    // game years the score window compares the own age with
  uint16_t ParamShort = 20;
  uint16_t MaxRelCount = 0;  // 0 = no maximum shown
};

constexpr uint32_t ServerParamsSize = 161;
// The record of older files, without AgeYears, ParamShort and MaxRelCount.
constexpr uint32_t ServerParamsShortSize = 155;

// Indexes into TServerParams::TimeUnits.
enum : int { tuSecond = 0, tuMinute, tuHour, tuDay, tuMonth, tuYear };

// Half a sector's side in light years (whole years); 0 while no game year is known.
int32_t HalfSectorYears();

struct TMineFieldKind {
  int8_t HitTenths;       // chance to hit per warp above the safe speed, in tenths of a percent
  uint8_t SafeWarpLess1;  // safe warp minus one
  float HitPercent;       // HitTenths / 10, set by DeriveGameConstants
  uint16_t Damage[2];     // damage points per ship, shown as "%d(%d)dp"
};

// The fourth part (bits 11 to 15) of a packed file version word.
inline uint32_t VersionD(uint16_t versionWord) { return versionWord >> 11; }

// Writes the 161-byte record; false at the first failed write.
bool SaveServerParams(TFile& file);
// Reads the record from the local database, whose version word is passed; the
// last three fields only from version part D 7 on.
bool LoadServerParams(TFile& file, uint16_t fileVersion);
// Reads the record from a star-map file; the last three fields only from D 16 on.
bool LoadStarMapServerParams(TFile& file, uint16_t fileVersion);

// Recomputes the derived values (serverstate.h) from the server parameters. A
// record that cannot yield them (a zero universe size, sector count, year or calendar unit would divide
// by zero or give an empty map) changes nothing and answers false; the loaders
// then answer false, so the caller treats the file as unreadable.
bool DeriveGameConstants();

// True when the server parameters can yield the derived values (see DeriveGameConstants).
bool ServerParamsUsable();

// Back to the values before any load (record, derived values and mine kinds).
void ResetServerParams();

// The record and every value derived from it, as they stand: kept before a
// record is read in their place, and put back when that record proves
// unusable, so that a game in play goes on with its own.
struct TServerParamsState {
  TServerParams Params;
  int32_t UniverseUnits = 0;
  int32_t SectorsPerSide = 0;
  int32_t SectorSize = 0;
  int32_t HalfSectorSize = 0;
  uint32_t DurationSpans[8] = {};
  int32_t PatrolRanges[8] = {};
  uint32_t SyncTargetTime = 0;
  TMineFieldKind MineFieldKinds[2] = {};
};
TServerParamsState KeepServerParams();
void PutBackServerParams(const TServerParamsState& state);

}  // namespace Game
