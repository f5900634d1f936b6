// The technology item base: the record every technology of the game carries
// (hulls, components, orbital and planetary installations, production
// entries) and the operations every item class has. The catalogue holds one
// item per technology; the own player's set holds race-adjusted copies.
//
// bBaseTechnology, 32 bytes, packed, little-endian (the catalogue section,
// saved player sets):
//   0  u8      number: item number in its category, from 1 (texts and icon)
//   1  u8      category 0..18
//   2  u8      index in the category's list (and in its description list)
//   3  u16     flags: 0x1 hidden, 0x2 alien (player sets), 0x4 cost at its
//              lowest (player sets); the other bits are category properties
//   5  6 x i16 required level per science field
//   17 4 x i16 the four construction costs
//   25 u16     mass in kT
//   27 u8      restriction kind (1..4; other values: no rule of their own)
//   28 u16     restriction mask (advantage or disadvantage bits)
//   30 u16     group mask: bit g = technology group g (0..14)
// A derived class's own record follows the base record directly.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"

namespace Game {

class TRaceDefinition;

constexpr uint32_t BaseTechnologySize = 32;

// Flag bits every category shares.
enum : uint16_t {
  tfHidden = 0x0001,
  tfAlien = 0x0002,
  tfLowestCost = 0x0004,
};

// The restriction kinds: which race rule decides whether a race may use an item
// (0 and values above 4: no rule of their own).
enum : uint8_t {
  rkNone = 0,
  // Usable by every race but one with the advantage that excludes
  // terraforming; spares a hull the disadvantage rule of its flag 0x2000.
  rkOpen = 1,
  rkFixedExclusion = 2,       // the category's fixed disadvantage rule
  rkOnlyForAdvantage = 3,     // a race with an advantage of the restriction mask
  rkOnlyForDisadvantage = 4,  // a race with a disadvantage of the restriction mask
};

struct bBaseTechnology {
  uint8_t Number = 0;
  uint8_t Category = 0;
  uint8_t Index = 0;
  uint16_t Flags = 0;
  int16_t Required[6] = {};
  int16_t Cost[4] = {};
  uint16_t Mass = 0;
  uint8_t RestrictionKind = rkNone;
  uint16_t RestrictionMask = 0;
  uint16_t GroupMask = 0;
};

class TBaseTechnology : public bBaseTechnology {
 public:
  TBaseTechnology() = default;
  virtual ~TBaseTechnology() = default;
  TBaseTechnology(const TBaseTechnology&) = delete;
  TBaseTechnology& operator=(const TBaseTechnology&) = delete;

  // Appends the stored item: the base record, then the class's own fields.
  virtual void Save(TByteWriter& out) const;
  // Reads the stored item; false when the bytes run short (the reader then
  // fails every later read; fields read before stay changed).
  virtual bool Load(TByteReader& in);
  // Copies the source's record (the catalogue item of the same category and
  // index); derived classes copy their own record and adapt it to the race.
  virtual void Assign(const TBaseTechnology& source, const TRaceDefinition& race);
  // Hulls create their slot table with it; every other item answers true.
  virtual bool SetSlotCount(uint8_t n);

  // False for a hidden item; otherwise true when every required level is at
  // most the given one.
  bool IsAvailable(const int16_t levels[6]) const;
  // The item's display name from the catalogue's descriptions; "???" when the
  // catalogue has no description for it. Valid until the catalogue is reloaded.
  const char* GetName() const;

  bool HasFlags(uint16_t mask) const { return (Flags & mask) == mask; }
};

}  // namespace Game
