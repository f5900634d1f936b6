// The demo server's side of the relations window: a relation or a refusal
// the client sets towards another player is kept and answered as a game
// server answers it (the player's new relation, the player's new refusal
// flags); a map region sent to a player is kept (the server would pass it on
// to that player, who is no client here).
#include "client/foundation/base/bytes.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t kPlayerCommand = 1, kSetRelation = 7, kSetDenyFlags = 8, kSendMapRegion = 11;
constexpr uint8_t kPlayerMessage = 6, kRelationChanged = 6, kDenyFlagsChanged = 8;

}  // namespace

DemoServer::Diplomacy DemoServer::DiplomacyOf(uint8_t player) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (auto it = m_Diplomacy.find(player); it != m_Diplomacy.end()) return it->second;
  for (const DemoGalaxy::Player& p : m_Galaxy.OtherPlayers())
    if (p.number == player) return {p.relation, p.diplomacy};
  return {};
}

bool DemoServer::AnswerDiplomacy(const Bytes& block, std::string& what, Bytes& answer) {
  Game::TByteReader in(block);
  if (in.Get<uint8_t>() != kPlayerCommand) return false;
  const uint8_t code = in.Get<uint8_t>();
  if (!in.Ok() || (code != kSetRelation && code != kSetDenyFlags && code != kSendMapRegion)) return false;
  if (code == kSendMapRegion) {
    const uint8_t player = in.Get<uint8_t>();
    for (int i = 0; i < 4; ++i) in.Get<int32_t>();
    if (!in.Ok() || in.Remaining() != 0) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MapRegions.push_back(player);
    what = "map region for player " + std::to_string(player);
    return true;
  }
  // One block may carry several records, relation and flags of many players:
  // every record read first, then all applied and answered together.
  std::vector<std::pair<uint8_t, std::pair<uint8_t, uint8_t>>> records;
  Game::TByteReader all(block);
  while (all.Remaining() > 0) {
    const uint8_t kind = all.Get<uint8_t>(), sub = all.Get<uint8_t>(), player = all.Get<uint8_t>(),
                  value = all.Get<uint8_t>();
    if (!all.Ok() || kind != kPlayerCommand || (sub != kSetRelation && sub != kSetDenyFlags)) return false;
    records.push_back({sub, {player, value}});
  }
  what.clear();
  for (const auto& [sub, change] : records) {
    const auto [player, value] = change;
    const Diplomacy before = DiplomacyOf(player);
    std::lock_guard<std::mutex> lock(m_Lock);
    Diplomacy& now = m_Diplomacy[player];
    now = before;
    Bytes one;
    if (sub == kSetRelation) {
      now.relation = static_cast<int8_t>(value);
      one = Message().U8(kPlayerMessage).U8(kRelationChanged).U8(player).U8(value).Take();
      what += "relation " + std::to_string(value) + " towards player " + std::to_string(player) + "; ";
    } else {
      now.denyFlags = value;
      one = Message().U8(kPlayerMessage).U8(kDenyFlagsChanged).U8(player).U8(value).Take();
      what += "refusals " + std::to_string(value) + " towards player " + std::to_string(player) + "; ";
    }
    answer.insert(answer.end(), one.begin(), one.end());
  }
  return true;
}

}  // namespace TestSupport
