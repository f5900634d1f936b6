// Stored technology items and catalogue sections, built field by field for
// model tests (the same bytes the star-map file and the local database hold).
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"

namespace TestSupport {

// Bytes of each category's own record after the 32-byte base record, hull
// slot blocks not counted.
constexpr uint8_t TechRecordSize[19] = {7, 23, 2, 2, 8, 7, 6, 8, 3, 2, 6, 6, 5, 6, 1, 8, 20, 3, 0};

struct TechItem {
  uint8_t number = 1;
  uint8_t category = 0;
  uint8_t index = 0;
  uint16_t flags = 0;
  int16_t required[6] = {};
  int16_t cost[4] = {};
  uint16_t mass = 0;
  uint8_t restrictionKind = 0;
  uint16_t restrictionMask = 0;
  uint16_t groupMask = 0;
  // Everything after the base record: the category record and, for hulls,
  // the owner flag, the count and the slot entries.
  std::vector<uint8_t> own;
};

inline void PutTechItem(Game::TByteWriter& out, const TechItem& item) {
  out.U8(item.number).U8(item.category).U8(item.index).U16(item.flags);
  for (int16_t v : item.required) out.I16(v);
  for (int16_t v : item.cost) out.I16(v);
  out.U16(item.mass).U8(item.restrictionKind).U16(item.restrictionMask).U16(item.groupMask);
  out.Bytes(item.own.data(), item.own.size());
}

// A category record of recognisable bytes (seed, seed + 1, ...); hulls get
// the owner flag, count and slot entries given.
inline std::vector<uint8_t> PatternRecord(uint8_t category, uint8_t seed, uint8_t slotOwner = 0,
                                          uint8_t slotCount = 0) {
  std::vector<uint8_t> own;
  for (uint8_t i = 0; i < TechRecordSize[category]; ++i) own.push_back(static_cast<uint8_t>(seed + i));
  if (category == 0 || category == 12) {
    own.push_back(slotOwner);
    own.push_back(slotCount);
    if (slotOwner != 0)
      for (uint32_t i = 0; i < 4u * slotCount; ++i) own.push_back(static_cast<uint8_t>(seed + 100 + i));
  }
  return own;
}

// A "TECH" section holding the items, grouped by category in the order given.
inline std::vector<uint8_t> TechSection(const std::vector<TechItem>& items) {
  Game::TByteWriter out;
  out.Bytes("TECH", 4);
  for (uint8_t c = 0; c < 19; ++c) {
    uint8_t count = 0;
    for (const TechItem& item : items) count += item.category == c;
    out.U8(count);
    for (const TechItem& item : items)
      if (item.category == c) PutTechItem(out, item);
  }
  return out.Take();
}

}  // namespace TestSupport
