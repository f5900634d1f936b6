// One entry of a planet's production queue (or of a production template): what
// is built, how many units are still to come, what has been invested in the
// current unit and the estimated completion times.
//
// Code bits: 0 auto-build item (templates carry them), 1 a design of the own
// player (0 a technology), 2 made by the client, 3-8 technology category 0-18
// (0 for a design), 9-15 design number or index in the category.
//
// Params: four f32 amounts invested in the current unit, in the cost order
// Ironium, Uranium, Liberium, Resource. Category-18 entries with a parameter
// use the first bytes instead: index 10 a u8 alias letter, indexes 13 and 14 a
// u32 planet id.
//
// Stored item, 60 bytes, little-endian:
//   0 u8 Id, 1 u16 Code, 3 16 Params, 19 i16 Remaining, 21 i16 Total,
//   23 u32 Time1, 27 u32 Time2, 31 u8 filler (written 0, ignored),
//   32 16 Params, 48 i16 Remaining, 50 i16 Total, 52 u32 Time1, 56 u32 Time2.
// Reading takes Code from bytes 1-2 and every other field from the second copy.
#pragma once
#include <cstdint>
#include <cstring>

#include "client/foundation/base/bytes.h"

namespace Game {

class TBaseTechnology;
class TDesignItem;

constexpr uint32_t ProductionItemSize = 60;
// The Id of an item the server does not know yet.
constexpr uint8_t NewItemId = 255;

enum : uint16_t {
  pcAutoBuild = 0x0001,
  pcDesign = 0x0002,
  pcClient = 0x0004,
};

// Category-18 entries that carry a parameter.
enum : uint8_t {
  qiAliasEntry = 10,
  qiTargetEntry1 = 13,
  qiTargetEntry2 = 14,
};

constexpr uint16_t MakeItemCode(bool design, uint8_t category, uint8_t index, bool autoBuild = false) {
  return static_cast<uint16_t>((autoBuild ? pcAutoBuild : 0) | pcClient | (design ? pcDesign : 0) |
                               (design ? 0 : (category & 0x3F) << 3) | (index & 0x7F) << 9);
}

class TProductionQueueItem {
 public:
  TProductionQueueItem() = default;
  // Copies every field except Next.
  TProductionQueueItem(const TProductionQueueItem& other);
  TProductionQueueItem& operator=(const TProductionQueueItem&) = delete;

  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);

  bool IsAutoBuild() const { return Code & pcAutoBuild; }
  bool IsDesign() const { return Code & pcDesign; }
  uint8_t Category() const { return static_cast<uint8_t>((Code >> 3) & 0x3F); }
  uint8_t Index() const { return static_cast<uint8_t>(Code >> 9); }
  // The own player's technology or design the item builds; null when none.
  TBaseTechnology* Technology() const;
  TDesignItem* Design() const;
  // True for a category-18 entry with a parameter of its own.
  bool HasLetter() const { return !IsDesign() && Category() == 18 && Index() == qiAliasEntry; }
  bool HasPlanetId() const {
    return !IsDesign() && Category() == 18 && (Index() == qiTargetEntry1 || Index() == qiTargetEntry2);
  }

  float Invested(int i) const;
  void SetInvested(int i, float amount);
  uint8_t GetParam8() const { return Params[0]; }
  void SetParam8(uint8_t v) { Params[0] = v; }
  uint32_t GetParam32() const { return GetLE32(Params); }
  void SetParam32(uint32_t v) { PutLE32(Params, v); }

  // Percent of the current unit already paid; for an entry that counts units,
  // of the whole item.
  int CompletionPercent() const;

  uint8_t Id = 0;
  uint16_t Code = 0;
  uint8_t Params[16] = {};
  int16_t Remaining = 0;
  int16_t Total = 0;
  uint32_t Time1 = 0;
  uint32_t Time2 = 0;
  TProductionQueueItem* Next = nullptr;
};

}  // namespace Game
