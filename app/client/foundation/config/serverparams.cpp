/*
 * Loads and saves the live server parameters and derives the map, time span, patrol and mine
 * values from them. Both loaders read straight into the live record and then run
 * DeriveGameConstants, so a failed load can leave the record changed while the derived values are
 * still the old ones. A caller with a game to preserve therefore takes KeepServerParams before
 * loading and calls PutBackServerParams after a failure. Saving writes the fields in the order
 * they are read, with the three tail fields included.
 */
#include "client/foundation/config/serverparams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/foundation/config/serverstate.h"

namespace Game {

// Both divisions drop the remainder: a half sector of 250 map units at 100 units a year gives 2.
int32_t HalfSectorYears() {
  const TServerState& s = Server();
  const auto year = static_cast<int32_t>(s.ServerParams.UnitsPerYear);
  return year != 0 ? s.HalfSectorSize / year : 0;
}

namespace {

// The bits travel as an integer and are moved with memcpy, because reading a float through an
// integer pointer is undefined in C++. A failed read leaves v as it was.
bool ReadF32(TFile& f, float& v) {
  uint32_t bits;
  if (!f.ReadU32(bits)) return false;
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool WriteF32(TFile& f, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return f.WriteU32(bits);
}

// Reads the record into the server parameters field by field; a short read stops at once
// and leaves the fields read so far changed.
bool ReadRecord(TFile& f, bool withTail) {
  TServerParams& p = Server().ServerParams;
  if (!f.ReadU32(p.StarMapId) || !f.Read(p.GameName, sizeof p.GameName) || !f.ReadU8(p.MaxPlayers) ||
      !f.ReadU8(p.ParamByte1) || !f.ReadU32(p.UniverseSize) || !f.ReadU32(p.MapScale) || !f.ReadU32(p.SectorCount) ||
      !f.ReadU32(p.PlanetCount) || !f.ReadU32(p.UnitsPerYear) || !ReadF32(f, p.HoursPerYear))
    return false;
  for (uint32_t& unit : p.TimeUnits)
    if (!f.ReadU32(unit)) return false;
  // Read into a local first, so the live game time changes only when its own read succeeded.
  uint32_t modelTime = 0;
  const bool complete = f.ReadU8(p.ParamByte2) && f.ReadU32(p.ParamWord) && f.ReadU32(modelTime);
  if (complete) p.ModelTime = modelTime;
  if (!complete || !f.ReadU32(p.TickMs) || !f.ReadU8(p.CalendarMask) || !f.ReadU8(p.ParamByte3) ||
      !f.ReadU8(p.ParamByte4) || !f.ReadU32(p.GameOptions))
    return false;
  // Without the tail, these three fields keep whatever the live record held before the load.
  if (withTail && (!f.ReadU16(p.AgeYears) || !f.ReadU16(p.ParamShort) || !f.ReadU16(p.MaxRelCount))) return false;
  return true;
}

// The order matters: values are derived only from a record read in full.
bool LoadRecord(TFile& f, bool withTail) { return ReadRecord(f, withTail) && DeriveGameConstants(); }

}  // namespace

bool SaveServerParams(TFile& f) {
  const TServerParams& p = Server().ServerParams;
  if (!f.WriteU32(p.StarMapId) || !f.Write(p.GameName, sizeof p.GameName) || !f.WriteU8(p.MaxPlayers) ||
      !f.WriteU8(p.ParamByte1) || !f.WriteU32(p.UniverseSize) || !f.WriteU32(p.MapScale) ||
      !f.WriteU32(p.SectorCount) || !f.WriteU32(p.PlanetCount) || !f.WriteU32(p.UnitsPerYear) ||
      !WriteF32(f, p.HoursPerYear))
    return false;
  for (uint32_t unit : p.TimeUnits)
    if (!f.WriteU32(unit)) return false;
  return f.WriteU8(p.ParamByte2) && f.WriteU32(p.ParamWord) && f.WriteU32(p.ModelTime) && f.WriteU32(p.TickMs) &&
         f.WriteU8(p.CalendarMask) && f.WriteU8(p.ParamByte3) && f.WriteU8(p.ParamByte4) && f.WriteU32(p.GameOptions) &&
         f.WriteU16(p.AgeYears) && f.WriteU16(p.ParamShort) && f.WriteU16(p.MaxRelCount);
}

// D is the word's top five bits, so 7 is reached at 7 * 2048 = 14336.
bool LoadServerParams(TFile& f, uint16_t fileVersion) { return LoadRecord(f, VersionD(fileVersion) >= 7); }

// D reaches 16 exactly when the word's top bit is set.
bool LoadStarMapServerParams(TFile& f, uint16_t fileVersion) { return LoadRecord(f, VersionD(fileVersion) >= 16); }

bool ServerParamsUsable() {
  const TServerParams& p = Server().ServerParams;
  if (p.UniverseSize == 0 || p.SectorCount == 0 || p.UnitsPerYear == 0) return false;
  for (uint32_t unit : p.TimeUnits)
    if (unit == 0) return false;
  return true;
}

bool DeriveGameConstants() {
  if (!ServerParamsUsable()) return false;
  TServerState& s = Server();
  TServerParams& p = s.ServerParams;
  // The product is taken in 32 bits, as the server does: a universe too large
  // for the map units wraps rather than widening.
  s.UniverseUnits = static_cast<int32_t>(p.UniverseSize * p.UnitsPerYear);
  // The root is cut to a whole number: 16 sectors give 4 a side, and so do 20. The check above
  // ensures a count of at least 1, so the division below never meets a zero side.
  s.SectorsPerSide = static_cast<int32_t>(std::sqrt(static_cast<double>(p.SectorCount)));
  s.SectorSize = s.UniverseUnits / s.SectorsPerSide;
  s.HalfSectorSize = s.SectorSize / 2;

  const uint32_t month = p.TimeUnits[tuMonth];
  const uint32_t year = p.TimeUnits[tuYear];
  const uint32_t spans[8] = {p.TimeUnits[tuDay], month, 6 * month, year, 2 * year, 3 * year, 5 * year, 10 * year};
  std::memcpy(s.DurationSpans, spans, sizeof spans);

  // Ranges beyond half a sector are set to 0. A universe of 800 at 100 units a year with 16
  // sectors gives a sector of 20000, a half of 10000 and a limit of 100, so 30, 60 and 90 stay and
  // 120 to 240 become 0.
  const int32_t patrolLimit = s.HalfSectorSize / static_cast<int32_t>(p.UnitsPerYear);
  for (int i = 0; i < 8; ++i) {
    s.PatrolRanges[i] = 30 * (i + 1);
    if (s.PatrolRanges[i] > patrolLimit) s.PatrolRanges[i] = 0;
  }

  for (TMineFieldKind& kind : s.MineFieldKinds) kind.HitPercent = static_cast<float>(kind.HitTenths * 0.1);

  const uint32_t modelTime = p.ModelTime;
  // The mask read from the file is replaced by one computed from the model time. A time of 0 is a
  // multiple of every unit and sets all six bits, giving 63.
  p.CalendarMask = 0;
  for (int k = 0; k < 6; ++k)
    if (modelTime % p.TimeUnits[k] == 0) p.CalendarMask |= static_cast<uint8_t>(1 << k);

  s.SyncTargetTime = modelTime > 1 ? modelTime : 1;
  return true;
}

// The fresh record has UnitsPerYear 0, so ServerParamsUsable answers false until a load succeeds.
// Of the mine kinds only HitPercent is cleared, the one field that is derived.
void ResetServerParams() {
  TServerState& s = Server();
  s.ServerParams = TServerParams();
  s.UniverseUnits = s.SectorsPerSide = s.SectorSize = s.HalfSectorSize = 0;
  std::memset(s.DurationSpans, 0, sizeof s.DurationSpans);
  std::memset(s.PatrolRanges, 0, sizeof s.PatrolRanges);
  s.SyncTargetTime = 7;
  for (TMineFieldKind& kind : s.MineFieldKinds) kind.HitPercent = 0.0f;
}

namespace {

template <class T>
void CopyValue(T& to, const T& from) {
  to = from;
}
// Arrays cannot be assigned with =, so this overload copies them element by element.
template <class T, size_t N>
void CopyValue(T (&to)[N], const T (&from)[N]) {
  std::copy(from, from + N, to);
}

// Calls copy(kept, live) for every value the record sets, so that keeping
// them and putting them back go over one list.
template <class State, class Copy>
void EachValue(State& state, Copy copy) {
  // A value added to TServerParamsState must be listed here too, or it is neither kept nor put
  // back.
  TServerState& s = Server();
  copy(state.Params, s.ServerParams);
  copy(state.UniverseUnits, s.UniverseUnits);
  copy(state.SectorsPerSide, s.SectorsPerSide);
  copy(state.SectorSize, s.SectorSize);
  copy(state.HalfSectorSize, s.HalfSectorSize);
  copy(state.DurationSpans, s.DurationSpans);
  copy(state.PatrolRanges, s.PatrolRanges);
  copy(state.SyncTargetTime, s.SyncTargetTime);
  copy(state.MineFieldKinds, s.MineFieldKinds);
}

}  // namespace

TServerParamsState KeepServerParams() {
  TServerParamsState state;
  // The const side fixes the direction of the copy; here it is the live state, in
  // PutBackServerParams the kept one.
  EachValue(state, [](auto& kept, const auto& live) { CopyValue(kept, live); });
  return state;
}

void PutBackServerParams(const TServerParamsState& state) {
  EachValue(state, [](const auto& kept, auto& live) { CopyValue(live, kept); });
}

}  // namespace Game
