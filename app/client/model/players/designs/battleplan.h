// A battle plan: how the ships of one design behave in combat. Every design
// carries its default plan; a fleet may hold its own plan for a design, which
// then takes precedence.
//
// File form, 19 bytes (design and fleet records of the local database):
//   0 u8 Flags (bit 0 ram the enemy, bit 1 keep to a single track)
//   1 u8 SplitAt (group size at which a group splits, 0 never)
//   2 u8 Design (255 not yet assigned)
//   3 3 x u8 Strategy against a weaker, equal and stronger enemy (codes 0..4)
//   6 13 x u8 Priority: target classes 0..12 in order of preference in bits
//     0-6, bit 7 a mark the player toggles; every class occurs once
// Wire body, 18 bytes: the same without Design (the sender writes it itself).
//
// Battle-plan command:
//   fleet, set its own plan:   u8 4, fleet key (8), u8 19, u8 0, u8 Design, body (18)   = 30 bytes
//   fleet, back to the design: u8 4, fleet key (8), u8 19, u8 1, u8 Design               = 12 bytes
//   design default:            u8 3, u8 6, u8 Design, body (18)                          = 21 bytes
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"

namespace Game {

constexpr uint32_t BattlePlanFileSize = 19;
constexpr uint32_t BattlePlanBodySize = 18;
constexpr int BattleTargetClassCount = 13;
// A fleet's battle-plan order (an object command to the fleet; its other
// codes are in fleet.h, which lies above).
constexpr uint8_t fcBattlePlan = 19;

enum : uint8_t {
  bpRam = 0x01,
  bpSingleTrack = 0x02,
};

// The 8 bytes of a fleet's object key, as the world model makes them.
struct TFleetKey {
  uint8_t Bytes[8] = {};
};

class TBattlePlan {
 public:
  // Design 255, single track, no split, strategies 0, classes in order.
  TBattlePlan();

  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  // The 18-byte body.
  void Pack(TByteWriter& out) const;
  bool Unpack(TByteReader& in);

  TBattlePlan& Assign(const TBattlePlan& other) { return *this = other; }
  // True when everything but Design is equal.
  bool Equals(const TBattlePlan& other) const;
  // The priority entry of the ship class (its bits 0-6; the mark is ignored);
  // null for a class that is not in the list.
  uint8_t* FindPriority(uint8_t shipClass);

  // Queues the plan's command: for the fleet (its own plan, or back to the
  // design's when revert is set) or, without a fleet, as the design's default.
  // False when commands may not be sent now.
  static bool Send(const TBattlePlan& plan, const TFleetKey* fleet, bool revert);

  uint8_t Design;
  uint8_t Flags;
  uint8_t SplitAt;
  uint8_t Strategy[3];
  uint8_t Priority[BattleTargetClassCount];
};

}  // namespace Game
