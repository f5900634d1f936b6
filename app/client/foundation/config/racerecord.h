// The race and registration record: the race that the race wizard designs, the
// content of race files and PLAYER.INI, and the login/registration record sent
// to the server. 133 bytes on the wire, packed, little-endian; converted field
// by field with FromBytes/ToBytes, never copied as a struct.
//
// A player record stores only the race part, 68 bytes: the record's bytes 64
// to 100 (RaceInfo, race name, language, emblem), then bytes 102 to 132 (the
// environment ranges, MaxGrowthYRate, the seven economy values, Advantage,
// Disadvantage, FS); RemainderTo is not kept.
#pragma once
#include <cstdint>
#include <span>

namespace Game {

class TByteReader;
class TByteWriter;

constexpr uint32_t RaceRecordSize = 133;
// The login record is the record's first 64 bytes.
constexpr uint32_t LoginRecordSize = 64;
constexpr uint32_t RacePartSize = 68;

struct RaceRecord {
  uint16_t ClientVersion = 0;           // 0: the client's packed version word
  uint32_t StarMapId = 0;               // 2: id of the star map held for the server, 0 none
  uint8_t CacheMarker = 0;              // 6: 'U' when connecting with the received cache kept
  uint16_t LoginTag = 0;                // 7: written by the login step before sending
  char LognName[9] = {};                // 9: up to 8 of 0-9 A-Z, NUL-terminated
  char Password[9] = {};                // 18: up to 8 of 0-9 A-Z, NUL-terminated
  uint8_t BlockKey[9] = {};             // 27: the client's block key, set by the login step
  uint8_t LoginData[28] = {};           // 36: filled by the login step
  uint8_t RaceInfo = 0;                 // 64: bits 0-3 race type, bits 4-7 picture style
  char RaceName[31] = {};               // 65: up to 30 characters
  char Language[4] = {};                // 96: three-letter language code
  uint8_t Emblem = 0;                   // 100
  uint8_t RemainderTo = 0;              // 101: what unspent race points go to, 0..4
  int8_t EnvMin[3] = {};                // 102: lower ends on 0..100, 102 = immune
  int8_t EnvMax[3] = {};                // 105: upper ends, 102 = immune
  int8_t MaxGrowthYRate = 0;            // 108
  int16_t NColonistYTo1Resource = 0;    // 109
  int16_t NResourceYFrom10Factory = 0;  // 111
  int16_t NResourceBuildFactory = 0;    // 113
  int16_t NFactoryWork10000 = 0;        // 115
  int16_t NMineralYFrom10Mine = 0;      // 117
  int16_t NResourceBuildMine = 0;       // 119
  int16_t NMineWork10000 = 0;           // 121
  uint16_t Advantage = 0;               // 123: bit i = advantage i
  uint16_t Disadvantage = 0;            // 125: bit j = disadvantage j
  int8_t FS[6] = {};                    // 127: research-field cost modifiers -25, 0, +25

  // Every field zero, every text empty.
  void Clear() { *this = RaceRecord(); }
  // Overwrites the password in a way the compiler keeps: a copy that has
  // served its use leaves no clear password behind in memory.
  void WipePassword();

  // Reads the record's 133 bytes; the last byte of each text is read as NUL.
  // False, with out unchanged, when fewer bytes remain.
  static bool Read(TByteReader& in, RaceRecord& out);
  void Write(TByteWriter& out) const;
  // The 68-byte race part. Reading keeps every other field and fails, with
  // the record unchanged, when fewer bytes remain.
  bool ReadRacePart(TByteReader& in);
  void WriteRacePart(TByteWriter& out) const;
  // Clears the race part, then copies it from the record; the login part and
  // RemainderTo stay as they are.
  void AssignRacePart(const RaceRecord& from);
  // The same over the first 133 bytes of a buffer; a shorter one gives a
  // cleared record.
  static RaceRecord FromBytes(std::span<const uint8_t> bytes);
  // Writes the record's 133 bytes.
  void ToBytes(uint8_t* bytes) const;

  bool operator==(const RaceRecord& other) const;
};

// The character filters of the race name and of logins and passwords: each cuts
// the text in place at its first character outside its set. A race name keeps
// space to '>', 'A'..'Z', '['..'_', 'a'..'z' and '{'..'}' ('?', '@', '`', '~',
// control characters and every byte from 128 up end it); a login or password
// keeps '0'..'9' and 'A'..'Z' (its edit fields turn letters to upper case first).
void FilterRaceName(char* text);
void FilterLoginText(char* text);
// A character a login name or password may hold: a digit or a capital letter.
bool IsLoginChar(char c);

}  // namespace Game
