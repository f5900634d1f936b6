// The technologies one player has. The own player's set holds race-adjusted
// copies of catalogue items that it owns, each with its own costs; another
// player's set only points at the catalogue's items (and owns just the copies
// a design preview adds). Place (category, index) always corresponds to
// catalogue item (category, index); an empty place is an item the player
// does not have.
//
// Stored form (part of the player record), little-endian:
//   u32 time of the last change (model time)
//   for category 0 .. 18, for index 0 .. count - 1: u8 presence (1 has, 0 not),
//   in the own player's set directly followed by the present item's Save.
// The counts are the catalogue's: the catalogue is loaded first. Files of
// version 1.1.1 build 0-2 lack the last presence byte of category 11, and
// their mining robots mine half of what they do now.
//
// Server message type 9, after the type byte:
//   u8 sub-kind: 1 NewSelf (the own player has the technology), 2 NewAlien
//   (seen in another player's design), 3 ClearAlienFLG (the alien technology
//   became the own player's); then u8 category, u8 index.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/model/players/tech/components.h"

namespace Game {

class TDesignItem;
class TPlayer;
class TRaceDefinition;

// The message type and sub-kinds of a Technology message.
constexpr uint8_t nSvr2ClnTechnology = 9;
enum : uint8_t {
  tmNewSelf = 1,
  tmNewAlien = 2,
  tmClearAlienFlag = 3,
};

// The packed program version of a stored file: bits 0-2 a, 3-6 b, 7-10 c, 11-15 d.
constexpr uint16_t PackVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return static_cast<uint16_t>((a & 7) | (b & 15) << 3 | (c & 15) << 7 | (d & 31) << 11);
}

class TPlayerTechnology {
 public:
  // Lists sized like the catalogue in force, all places empty. borrowed: 0
  // for the own player's set, 1 for every other one.
  explicit TPlayerTechnology(uint8_t borrowed = 1);
  TPlayerTechnology(const TPlayerTechnology&) = delete;
  TPlayerTechnology& operator=(const TPlayerTechnology&) = delete;

  uint8_t Borrowed() const { return m_Borrowed; }
  uint32_t Time() const { return m_Time; }
  void SetTime(uint32_t time) { m_Time = time; }

  void Save(TByteWriter& out) const;
  // Reads the stored form into this (empty) set; fileVersion is the version
  // word of the file being read. False at the first failed read.
  bool Load(TByteReader& in, uint16_t fileVersion);

  uint8_t Count(uint32_t category) const {
    return category < TechnologyCategoryCount ? static_cast<uint8_t>(m_Places[category].size()) : 0;
  }
  // The item at the place; null for an empty place or one past either end.
  TBaseTechnology* Item(uint32_t category, uint32_t index) const {
    return category < TechnologyCategoryCount && index < m_Places[category].size() ? m_Places[category][index].item
                                                                                   : nullptr;
  }

  // Gives owner, the player whose set this is, the catalogue item (category,
  // index) and answers the item now at that place; null, changing nothing,
  // past either end. A borrowed set marks a stargate's advantage in the
  // owner's race and names the owner in its notice.
  TBaseTechnology* AddItem(TPlayer& owner, uint8_t category, uint8_t index);
  // The highest index of the category whose item is owned, not alien, and
  // whose flags hold every bit of mask (0xFFFF: any); 255 when none.
  uint8_t FindBestItem(uint32_t category, uint16_t mask) const;
  // Lowers (or raises) the own items' costs for the six research levels.
  void UpdateCosts(const int16_t levels[6]);
  // Makes sure the set holds the design's hull and every filled slot's
  // component, as copies adjusted to the race.
  void AddDesignTechnologies(const TRaceDefinition& race, const TDesignItem& design);
  // Files the event of a newly gained technology.
  void MailNewTechnology(uint8_t category, uint8_t index, const TMessageContext& message) const;
  // Applies one Technology message to owner's set (the own player's): new
  // items are adjusted to owner's race. False for a message older than the
  // set, a short one or an unknown sub-kind (the set is then unchanged).
  bool UnpackTechnology(const TPlayer& owner, TByteReader& in, const TMessageContext& message);

 private:
  struct TPlace {
    TBaseTechnology* item = nullptr;
    std::unique_ptr<TBaseTechnology> owned;  // set when the set owns the item
  };
  bool InRange(uint32_t category, uint32_t index) const { return index < Count(category); }
  // Puts a new race-adjusted copy of the catalogue item at the place; the
  // place is unchanged when the catalogue has no such item.
  TBaseTechnology* PutCopy(uint8_t category, uint8_t index, const TRaceDefinition& race);

  uint8_t m_Borrowed;
  uint32_t m_Time = 0;
  std::vector<TPlace> m_Places[TechnologyCategoryCount];
};

}  // namespace Game
