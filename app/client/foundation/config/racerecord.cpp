/*
 * Converts a race record between its fields and its packed bytes, whole or as the race part alone,
 * and cuts typed names and logins to their character sets. Both reads fill a local record and hand
 * it over only after the reader reports success, so short input changes nothing in the target. The
 * layout exists only as the order and widths of the calls, so each read sequence must match its
 * write sequence; ReadRules and WriteRules hold the tail that both forms share.
 */
#include "client/foundation/config/racerecord.h"

#include <cstring>

#include "client/foundation/base/bytes.h"
#include "platform/secret/secretstore.h"

namespace Game {

namespace {

// The race's rules, from the environment ranges to the traits: the same bytes
// in the whole record and in the race part a player record keeps.
void ReadRules(TByteReader& in, RaceRecord& r) {
  // Must match WriteRules call for call. The block is 31 bytes: 6 for the ranges, 1 for growth, 14
  // for the seven economy values, 4 for the two trait masks and 6 for FS.
  for (int8_t& v : r.EnvMin) in.I8(v);
  for (int8_t& v : r.EnvMax) in.I8(v);
  in.I8(r.MaxGrowthYRate);
  in.I16(r.NColonistYTo1Resource);
  in.I16(r.NResourceYFrom10Factory);
  in.I16(r.NResourceBuildFactory);
  in.I16(r.NFactoryWork10000);
  in.I16(r.NMineralYFrom10Mine);
  in.I16(r.NResourceBuildMine);
  in.I16(r.NMineWork10000);
  in.U16(r.Advantage);
  in.U16(r.Disadvantage);
  for (int8_t& v : r.FS) in.I8(v);
}

void WriteRules(TByteWriter& out, const RaceRecord& r) {
  for (int8_t v : r.EnvMin) out.I8(v);
  for (int8_t v : r.EnvMax) out.I8(v);
  out.I8(r.MaxGrowthYRate);
  out.I16(r.NColonistYTo1Resource).I16(r.NResourceYFrom10Factory).I16(r.NResourceBuildFactory);
  out.I16(r.NFactoryWork10000).I16(r.NMineralYFrom10Mine).I16(r.NResourceBuildMine).I16(r.NMineWork10000);
  out.U16(r.Advantage).U16(r.Disadvantage);
  for (int8_t v : r.FS) out.I8(v);
}

}  // namespace

bool RaceRecord::Read(TByteReader& in, RaceRecord& out) {
  RaceRecord r;
  in.U16(r.ClientVersion);
  in.U32(r.StarMapId);
  in.U8(r.CacheMarker);
  in.U16(r.LoginTag);
  in.Bytes(r.LognName, sizeof r.LognName);
  in.Bytes(r.Password, sizeof r.Password);
  in.Bytes(r.BlockKey, sizeof r.BlockKey);
  in.Bytes(r.LoginData, sizeof r.LoginData);
  in.U8(r.RaceInfo);
  in.Bytes(r.RaceName, sizeof r.RaceName);
  in.Bytes(r.Language, sizeof r.Language);
  in.U8(r.Emblem);
  in.U8(r.RemainderTo);
  ReadRules(in, r);
  // Each text keeps its last byte NUL, also when the bytes came from outside
  // without one, so that no reader runs past its field.
  r.LognName[sizeof r.LognName - 1] = 0;
  r.Password[sizeof r.Password - 1] = 0;
  r.RaceName[sizeof r.RaceName - 1] = 0;
  r.Language[sizeof r.Language - 1] = 0;
  // One check covers all the reads above, so it relies on the reader remembering a failure until
  // asked.
  if (!in.Ok()) return false;
  out = r;
  return true;
}

bool RaceRecord::ReadRacePart(TByteReader& in) {
  // A scratch copy: its login fields and RemainderTo are never carried back, since AssignRacePart
  // takes over the race part alone.
  RaceRecord r = *this;
  in.U8(r.RaceInfo);
  in.Bytes(r.RaceName, sizeof r.RaceName);
  in.Bytes(r.Language, sizeof r.Language);
  in.U8(r.Emblem);
  ReadRules(in, r);
  r.RaceName[sizeof r.RaceName - 1] = 0;
  r.Language[sizeof r.Language - 1] = 0;
  if (!in.Ok()) return false;
  AssignRacePart(r);
  return true;
}

// RemainderTo is passed over between Emblem and the rules, here as in ReadRacePart, which gives 1
// + 31 + 4 + 1 + 31 = 68 bytes.
void RaceRecord::WriteRacePart(TByteWriter& out) const {
  out.U8(RaceInfo).Bytes(RaceName, sizeof RaceName).Bytes(Language, sizeof Language).U8(Emblem);
  WriteRules(out, *this);
}

// The argument must be another record: passing this one would clear its name and language before
// they are copied.
void RaceRecord::AssignRacePart(const RaceRecord& r) {
  std::memset(RaceName, 0, sizeof RaceName);
  std::memset(Language, 0, sizeof Language);
  RaceInfo = r.RaceInfo;
  // One byte less than the array is copied, so the zero set above remains as the terminator even
  // if the source has none.
  std::memcpy(RaceName, r.RaceName, sizeof RaceName - 1);
  std::memcpy(Language, r.Language, sizeof Language - 1);
  Emblem = r.Emblem;
  std::memcpy(EnvMin, r.EnvMin, sizeof EnvMin);
  std::memcpy(EnvMax, r.EnvMax, sizeof EnvMax);
  MaxGrowthYRate = r.MaxGrowthYRate;
  NColonistYTo1Resource = r.NColonistYTo1Resource;
  NResourceYFrom10Factory = r.NResourceYFrom10Factory;
  NResourceBuildFactory = r.NResourceBuildFactory;
  NFactoryWork10000 = r.NFactoryWork10000;
  NMineralYFrom10Mine = r.NMineralYFrom10Mine;
  NResourceBuildMine = r.NResourceBuildMine;
  NMineWork10000 = r.NMineWork10000;
  Advantage = r.Advantage;
  Disadvantage = r.Disadvantage;
  std::memcpy(FS, r.FS, sizeof FS);
}

RaceRecord RaceRecord::FromBytes(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  RaceRecord r;
  // The result can be ignored because a failed Read leaves r as constructed, with every field
  // zero.
  Read(in, r);
  return r;
}

void RaceRecord::Write(TByteWriter& out) const {
  out.U16(ClientVersion);
  out.U32(StarMapId);
  out.U8(CacheMarker);
  out.U16(LoginTag);
  out.Bytes(LognName, sizeof LognName);
  out.Bytes(Password, sizeof Password);
  out.Bytes(BlockKey, sizeof BlockKey);
  out.Bytes(LoginData, sizeof LoginData);
  out.U8(RaceInfo);
  out.Bytes(RaceName, sizeof RaceName);
  out.Bytes(Language, sizeof Language);
  out.U8(Emblem);
  out.U8(RemainderTo);
  WriteRules(out, *this);
}

// The buffer must have room for 133 bytes. The copied length is fixed, so Write has to produce
// exactly that many: 64 for the login part, 38 from RaceInfo to RemainderTo and 31 for the rules.
void RaceRecord::ToBytes(uint8_t* bytes) const {
  TByteWriter out(RaceRecordSize);
  Write(out);
  std::memcpy(bytes, out.Data(), RaceRecordSize);
}

// Compares the packed bytes, so struct padding plays no part, but bytes behind a text's NUL do:
// two records that show the same name can still differ.
bool RaceRecord::operator==(const RaceRecord& other) const {
  uint8_t a[RaceRecordSize];
  uint8_t b[RaceRecordSize];
  ToBytes(a);
  other.ToBytes(b);
  return std::memcmp(a, b, RaceRecordSize) == 0;
}

void FilterRaceName(char* text) {
  for (char* p = text; *p != 0; ++p) {
    // The signed cast turns bytes from 128 up negative, so they fail every range below; 0xE9, for
    // example, becomes -23.
    const int c = static_cast<signed char>(*p);
    const bool kept = (c >= 32 && c <= 62) || (c >= 'A' && c <= 'Z') || (c >= 91 && c <= 95) ||
                      (c >= 'a' && c <= 'z') || (c >= 123 && c <= 125);
    if (!kept) {
      *p = 0;
      return;
    }
  }
}

void RaceRecord::WipePassword() { Platform::WipeSecret(Password, sizeof Password); }

bool IsLoginChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// "AB-12" becomes "AB", and "Ab1" becomes "A", which is why letters must be in upper case before
// the call.
void FilterLoginText(char* text) {
  for (char* p = text; *p != 0; ++p)
    if (!IsLoginChar(*p)) {
      *p = 0;
      return;
    }
}

}  // namespace Game
