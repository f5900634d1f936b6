// One round of a battle: the sides with their allies and the fleets and planet
// through which they fight, the 14 x 14 board with the stacks of ships (tokens)
// standing on it at the start of the round, and the action stream the battle
// viewer plays back. Unpacked from a battle message, stored in the battle's
// record file and loaded again by the viewer, which moves, compacts and removes
// tokens through the board operations here.
//
// Cell numbers: c stands for column c / side, row c % side, with side 14 (10
// for rounds of older servers and files); records written here always use 14.
// A cell or cell byte outside the 14 x 14 board is refused, and so is a token
// whose cell byte names another cell than the one it is listed under.
//
// Round record (file), little-endian:
//   round number u32, received time u32, move steps u32, attack steps u32,
//   side count u8, sides, occupied cell count u8, cells (ascending number),
//   action stream (u32 length, bytes)
// Side: player u8, ally count u8, object count i32, ally bytes, objects.
// Object: key (8), group count i16, groups. Group: design u8, n u8, n x f32.
// Cell: cell number u8, token count u32, tokens from the list's head.
// Token (file), 44 bytes + 4 per ship: id u32, fleet IdName u32, target id u32,
//   owner u8, strategy u8, value u32, factor f32, value u32, factor f32,
//   value u32, movement class u8 (< 12), stack points f32, design u8 (< 100),
//   ships u8, flags u16, cell byte u8 (x low four bits, y high), ship values f32.
// Token (wire): id, fleet, owner, strategy, target, the five values, class,
//   points, design, ships, flags, cell byte, ship values; a class or design
//   out of the file's range refuses the round, so what is stored reads back.
// Round (wire, after a battle message's position): marker u8 1, round number
//   u32, side count u8, sides, occupied cell count u8, cells (cell u8, token
//   count u32, wire tokens), marker u8 2, move steps u32, attack steps u32,
//   stream length u32, stream bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/world/base/objectkey.h"

namespace Game {

class TBattleHistory;

constexpr int BoardSide = 14;
constexpr int BoardCells = BoardSide * BoardSide;
constexpr uint32_t TokenRecordSize = 44;

// Token flags.
enum : uint16_t {
  tkLost = 0x10,      // lost in this round (as the server sends it)
  tkOffBoard = 0x20,  // taken off at the end of the step
  tkHit = 0x80,       // ships were hit: compact the stack
  tkLeaves = 0x100,   // leaves the board with its ships
};

struct TBattleGroup {
  uint8_t Design = 0;
  std::vector<float> Values;  // one per ship
};

struct TBattleObject {
  TObjectKey Key;  // a fleet (type 7) or the planet (type 2)
  std::vector<TBattleGroup> Groups;
};

struct TBattleSide {
  uint8_t Player = 0;
  std::vector<uint8_t> Allies;
  std::vector<TBattleObject> Objects;
};

// The figures of the latest round the battle object shows.
struct TBattleSummary {
  uint32_t LastRound = 0;
  uint32_t ShipsTotal = 0;
  uint32_t OwnShips = 0;
  uint32_t AlliedShips = 0;
  uint32_t LostTotal = 0;
  uint32_t OwnLost = 0;
  uint32_t AlliedLost = 0;
  uint8_t SideCount = 0;
};

class TBBToken {
 public:
  TBBToken() = default;
  TBBToken(const TBBToken&) = delete;
  TBBToken& operator=(const TBBToken&) = delete;

  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  bool Unpack(TByteReader& in);
  // Drops the destroyed ships of a hit stack (flag 0x80, not off the board).
  void CompactShips();

  uint8_t ShipCount() const { return static_cast<uint8_t>(Values.size()); }
  uint8_t Column() const { return Cell & 0x0F; }
  uint8_t Row() const { return Cell >> 4; }

  uint8_t Design = 0;
  std::vector<float> Values;  // remaining armour per ship; truncating to 0 = destroyed
  uint32_t Id = 0;
  uint32_t Fleet = 0;  // 0: the planet's own ships
  uint32_t Target = 0;
  uint8_t Owner = 0;
  uint8_t Strategy = 0;
  uint32_t Value1 = 0;
  float Factor1 = 1.0f;
  uint32_t Value2 = 0;
  float Factor2 = 1.0f;
  uint32_t Value3 = 0;
  uint8_t MoveClass = 0;
  float StackPoints = -1.0f;
  uint8_t MovesMade = 0;
  uint32_t ShotCount = 0;
  uint8_t StepMark = 0;
  uint16_t Flags = 0;
  uint8_t Cell = 0;
  TBBToken* Next = nullptr;
  std::vector<uint8_t> Shots;  // the playback's 20-byte shot records

 private:
  bool ReadTail(TByteReader& in);
};

// The action stream of a round.
class TRoundStream {
 public:
  bool Read(void* destination, uint32_t n);
  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in) { return Unpack(in, nullptr); }
  // n bytes; with a null n the u32 length comes first.
  bool Unpack(TByteReader& in, const uint32_t* n);

  uint32_t Size() const { return static_cast<uint32_t>(Data.size()); }
  uint32_t Position = 0;
  std::vector<uint8_t> Data;
};

class TBattleRound {
 public:
  explicit TBattleRound(uint32_t side = BoardSide) : Side(side) {}
  ~TBattleRound();
  TBattleRound(const TBattleRound&) = delete;
  TBattleRound& operator=(const TBattleRound&) = delete;

  // Nothing of the round changes unless the whole record was read.
  bool Unpack(TByteReader& in);
  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);

  const TBattleSide* FindSide(uint8_t player) const;
  TBattleSide* FindSide(uint8_t player);
  static bool IsAlly(const TBattleSide& side, uint8_t player);
  static TBattleObject* FindObjectEntry(TBattleSide& side, uint32_t fleet);
  TBBToken* FindToken(uint32_t id);
  void PutToken(uint8_t x, uint8_t y, TBBToken* token);
  void MoveToken(uint8_t x, uint8_t y, TBBToken* token);
  void BringTokenToFront(TBBToken* token);
  void CollectDestroyedTokens();
  void RecordLoss(TBBToken& token);
  void FillBattleSummary(TBattleSummary& summary, uint8_t self) const;
  // The participants and designs of the round into the history; true when it added any.
  bool RegisterDesigns(TBattleHistory& history) const;

  TBBToken* Head(int x, int y) const { return Cells[x * BoardSide + y]; }
  uint32_t TokenCount(int x, int y) const;

  uint32_t Number = 0;
  uint32_t ReceivedTime = 0;
  int32_t MoveSteps = 0;
  int32_t AttackSteps = 0;
  std::vector<TBattleSide> Sides;
  TRoundStream Stream;
  TBBToken* Cells[BoardCells] = {};
  uint32_t Side;
  TBBToken* Removed = nullptr;

 private:
  void Clear();
  bool ReadSides(TByteReader& in);
  // Reads the cells; wire tokens or file tokens.
  bool ReadCells(TByteReader& in, bool wire);
  void Unlink(TBBToken* token);
};

}  // namespace Game
