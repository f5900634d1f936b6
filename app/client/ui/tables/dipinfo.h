// One snapshot of the relation and the refusal flags towards every other
// player (TPlayersDiplomacyInfo), the difference between an edited snapshot
// and the one the players held, and the commands that send it:
//
//   u8 1, u8 7, u8 player, u8 relation       the relation towards a player
//   u8 1, u8 8, u8 player, u8 deny flags     the refusals towards a player
//   u8 1, u8 11, u8 player, i32 left, i32 top, i32 right, i32 bottom
//                                            the star map region, to a player
//
// Relation codes 0 hostile, 1 cautious, 2 neutral, 3 friendly, 4 allied;
// deny bits 1 mail, 2 map, 4 markers, 8 public markers, 16 receiving fleets.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "client/foundation/base/report.h"

namespace Game {

struct TDiplomacyEntry {
  uint8_t Player = 0;
  uint8_t Relation = 0;
  uint8_t DenyFlags = 0;
};

class TPlayersDiplomacyInfo {
 public:
  // One entry per present player other than the own one, by player number.
  TPlayersDiplomacyInfo();
  explicit TPlayersDiplomacyInfo(std::vector<TDiplomacyEntry> entries) : Entries(std::move(entries)) {}

  int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
  TDiplomacyEntry* Find(uint8_t player);
  const TDiplomacyEntry* Find(uint8_t player) const;
  // Same players in the same order with the same flags, and relations that
  // are equal or friendly here over allied there (friendly keeps an alliance).
  bool Equals(const TPlayersDiplomacyInfo& other) const;

  std::vector<TDiplomacyEntry> Entries;
};

// The commands of the difference, in entry order (relation before flags);
// empty when nothing differs or the snapshots do not match in length.
std::vector<uint8_t> DiplomacyDiffCommands(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline);
// False when commands may not go now or the counts differ; else queues the
// difference (when there is one) and answers true.
bool SendDiplomacyDiff(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline);
// The edited relations counted per code (a friendly over an allied counts allied).
std::array<int32_t, 5> CountRelations(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline);
// Queues the region command; false when commands may not go now.
bool SendMapRegion(uint8_t player, const TRect& region);

}  // namespace Game
