/*
 * Takes a snapshot of the relations and refusal flags towards the other players, compares an
 * edited snapshot with a baseline and turns the differences into command bytes for the command
 * queue. Entries are paired by index when comparing and sending, so both snapshots must list the
 * same players in the same order. CountRelations pairs by player number instead.
 */
#include "client/ui/tables/dipinfo.h"

#include <utility>

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/commandsink.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"

namespace Game {

namespace {

// The true tells the caller that sending was allowed, not that the command has arrived.
bool Queue(std::vector<uint8_t>&& bytes) {
  QueueCommand(std::move(bytes));
  return true;
}

}  // namespace

TPlayersDiplomacyInfo::TPlayersDiplomacyInfo() {
  if (PlayerState().Players == nullptr) return;
  // Without an own player this is 0, which no number in the loop equals, so every present player
  // gets an entry.
  const uint8_t self = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Number : 0;
  for (uint32_t n = 1; n <= PlayerState().Players->MaxNumber(); ++n) {
    const TPlayer* p = PlayerState().Players->Player(n);
    if (p == nullptr || n == self) continue;
    Entries.push_back({static_cast<uint8_t>(n), static_cast<uint8_t>(p->Relation), p->DiplomacyFlags});
  }
}

TDiplomacyEntry* TPlayersDiplomacyInfo::Find(uint8_t player) {
  for (TDiplomacyEntry& e : Entries)
    if (e.Player == player) return &e;
  return nullptr;
}

const TDiplomacyEntry* TPlayersDiplomacyInfo::Find(uint8_t player) const {
  // Dropping const is harmless here, as the other Find changes nothing.
  return const_cast<TPlayersDiplomacyInfo*>(this)->Find(player);
}

bool TPlayersDiplomacyInfo::Equals(const TPlayersDiplomacyInfo& other) const {
  if (Count() != other.Count()) return false;
  for (size_t i = 0; i < Entries.size(); ++i) {
    const TDiplomacyEntry &a = Entries[i], &b = other.Entries[i];
    if (a.Player != b.Player || a.DenyFlags != b.DenyFlags) return false;
    // The exception works one way only: friendly here over allied there is equal, allied here over
    // friendly there is not.
    if (a.Relation != b.Relation && !(a.Relation == prFriendly && b.Relation == prAllied)) return false;
  }
  return true;
}

std::vector<uint8_t> DiplomacyDiffCommands(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline) {
  std::vector<uint8_t> out;
  if (edited.Count() != baseline.Count()) return out;
  for (size_t i = 0; i < edited.Entries.size(); ++i) {
    const TDiplomacyEntry &e = edited.Entries[i], &b = baseline.Entries[i];
    // A pair that names different players is passed over, so no command is sent from a mismatched
    // comparison.
    if (e.Player != b.Player) continue;
    if (e.Relation != b.Relation && !(e.Relation == prFriendly && b.Relation == prAllied))
      out.insert(out.end(), {ccOwnPlayer, ccPlayerRelation, e.Player, e.Relation});
    if (e.DenyFlags != b.DenyFlags) out.insert(out.end(), {ccOwnPlayer, ccPlayerDenyFlags, e.Player, e.DenyFlags});
  }
  return out;
}

bool SendDiplomacyDiff(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline) {
  if (!CanSendCommands() || edited.Count() != baseline.Count()) return false;
  return Queue(DiplomacyDiffCommands(edited, baseline));
}

std::array<int32_t, 5> CountRelations(const TPlayersDiplomacyInfo& edited, const TPlayersDiplomacyInfo& baseline) {
  std::array<int32_t, 5> counts{};
  for (const TDiplomacyEntry& e : edited.Entries) {
    const TDiplomacyEntry* b = baseline.Find(e.Player);
    uint8_t r = e.Relation;
    if (r == prFriendly && b != nullptr && b->Relation == prAllied) r = prAllied;
    // A relation code outside 0 to 4 is not counted.
    if (r < counts.size()) ++counts[r];
  }
  return counts;
}

bool SendMapRegion(uint8_t player, const TRect& region) {
  if (!CanSendCommands()) return false;
  // The command is 19 bytes long: three single bytes and four 32-bit edges.
  TByteWriter out;
  out.U8(ccOwnPlayer);
  out.U8(ccMapRegion);
  out.U8(player);
  out.I32(region.left);
  out.I32(region.top);
  out.I32(region.right);
  out.I32(region.bottom);
  return Queue(out.Take());
}

}  // namespace Game
