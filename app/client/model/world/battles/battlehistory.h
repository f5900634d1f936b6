// The record file of one battle, "%u.BTL" in the game folder (the battle's
// IdName), and its header and participants in memory (TBattleHistory): every
// round the server sent is appended to it in the order received, with copies
// of every design seen, so that the battle viewer can replay the battle later.
//
// File, little-endian, no padding:
//   header, 76 bytes (72 before version 2):
//     0 "OVNA", 4 version u8 (3), 5 battle IdName u32, 9 game identifier u32,
//     13 round count u32, 17 last round number u32, 21 participant count u8,
//     22 title (50 bytes, zero-terminated), 72 planet IdName i32 (-1 none;
//     from version 2)
//   participant block: u32 length of what follows, then per participant:
//     player u8, emblem u8, name and NUL, design slot count u8, per slot a
//     present flag u8 (1 a design follows, 0 empty) and the stored design
//   rounds: round count x (u32 length, the round record of battleround.h);
//     bytes after the last counted round are ignored.
// A round is appended in place; when a round brings a new participant or
// design, the file is rewritten through "battle.new", which is written,
// flushed and then renamed over the old file.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/players/designs/designitem.h"

namespace Game {

class TBattle;
class TBattleRound;

constexpr uint32_t BattleHeaderSize = 76;
constexpr uint32_t BattleOldHeaderSize = 72;
constexpr uint8_t BattleFileVersion = 3;
constexpr uint32_t BattleTitleSize = 50;

// A participant of a battle and copies of its designs seen in it.
class TBHPlayer {
 public:
  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  // Makes room for design n and copies the player's design n into it; true
  // when anything changed. Design 255 would wrap the slot count: ignored.
  bool AddDesign(uint8_t n);
  const TDesignItem* GetDesign(uint8_t n) const { return n < Designs.size() ? Designs[n].get() : nullptr; }

  uint8_t Number = 255;
  uint8_t Emblem = 0;
  TString Name;
  std::vector<std::unique_ptr<TDesignItem>> Designs;  // the slot count is its size
};

class TBattleHistory {
 public:
  TBattleHistory() = default;
  TBattleHistory(const TBattleHistory&) = delete;
  TBattleHistory& operator=(const TBattleHistory&) = delete;

  void WriteHeader(TByteWriter& out);
  bool ReadHeader(TByteReader& in);
  void WriteParticipants(TByteWriter& out) const;
  // Nothing changes unless the whole block was read.
  bool ReadParticipants(TByteReader& in);
  size_t HeaderSize() const { return Version < 2 ? BattleOldHeaderSize : BattleHeaderSize; }
  // The offset of round n's length field in a file's bytes (the end of the
  // stored rounds for n = the round count); the file's end when it runs short.
  size_t SeekRound(std::span<const uint8_t> file, uint32_t n) const;
  // Reads round n of a file's bytes with the history's board side.
  bool ReadRound(std::span<const uint8_t> file, uint32_t n, TBattleRound& round) const;
  // Reads header and participants of a whole file; false (with a report) for a
  // damaged one, which changes nothing.
  bool ReadFile(std::span<const uint8_t> file);
  // The battle message's round: unpacked, summarised into the battle and stored.
  bool AppendRound(TByteReader& in, TBattle& battle);
  // A round already unpacked: summarised into the battle and stored. Failures
  // to write leave the file as far as it was written.
  void AppendRound(TBattleRound& round, TBattle& battle);
  // Writes the 50-byte title in place (the viewer's memo).
  bool WriteTitle(const char* path) const;

  uint8_t IndexOfParticipant(uint8_t player) const;
  TBHPlayer* FindParticipant(uint8_t player) const;
  const TDesignItem* GetDesign(uint8_t player, uint8_t design) const;
  bool AddDesignSeen(uint8_t player, uint8_t design);

  uint32_t GameId = 0;
  uint32_t BattleId = 0;
  int32_t PlanetId = -1;
  uint32_t RoundCount = 0;
  uint32_t LastRound = 0;
  char Title[BattleTitleSize] = {};
  std::vector<std::unique_ptr<TBHPlayer>> Participants;
  uint8_t ParticipantCount = 0;  // as the header read last says
  uint8_t Version = BattleFileVersion;
  uint32_t Side = 14;  // board side of the stored cell numbers
  TBattle* Battle = nullptr;
};

// GamePath + "/%u.BTL".
TString MakeBattleFileName(uint32_t idName);

}  // namespace Game
