// The demo server's answer to the star map's refresh request: it sends again
// what it knows of the kinds asked for (own and alien planets, own and alien
// fleets, the other objects), as a game server does, and then the player
// message that tells the client the refresh is complete. While answers are
// held (a test's lost answer) the request is only recorded.
#include "client/foundation/base/bytes.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t kPlayerCommand = 1, kMapRefresh = 17;
constexpr uint8_t kPlayerMessage = 6, kMapRefreshDone = 19;
constexpr uint8_t kObjectMessage = 5;
constexpr uint8_t kOwnPlanets = 0x01, kOwnFleets = 0x02, kAlienPlanets = 0x04, kAlienFleets = 0x08, kOthers = 0x10;
constexpr uint8_t kFleetType = 7, kBattleType = 8;

// Whether an object message of the galaxy belongs to the kinds asked for.
bool Asked(const Bytes& message, uint8_t kinds) {
  if (message.size() < 9 || message[0] != kObjectMessage) return false;
  const uint32_t word = Game::GetLE32(&message[1]);
  const uint8_t type = static_cast<uint8_t>(word & 0x0F);
  const uint8_t owner = static_cast<uint8_t>(word >> 4);
  // A battle is reported as it goes, round by round, not again.
  if (type == kBattleType) return false;
  if (type != kFleetType) return (kinds & kOthers) != 0;
  return (kinds & (owner == DemoGalaxy::SelfNumber ? kOwnFleets : kAlienFleets)) != 0;
}

}  // namespace

bool DemoServer::AnswerMapTools(const Bytes& block, std::string& what, Bytes& answer) {
  Game::TByteReader in(block);
  if (in.Get<uint8_t>() != kPlayerCommand || in.Get<uint8_t>() != kMapRefresh || !in.Ok()) return false;
  const uint8_t kinds = in.Get<uint8_t>();
  int32_t rect[4] = {};
  for (int32_t& side : rect) side = in.Get<int32_t>();
  if (!in.Ok() || in.Remaining() != 0) return false;
  ++m_MapRefreshes;
  what = "map refresh of kinds " + std::to_string(kinds);
  if (m_HoldMapRefresh) {
    what += " (answer held)";
    return true;
  }
  std::vector<Bytes> blocks;
  const Game::RaceRecord race = RaceOf(m_Login);
  if (kinds & (kOwnPlanets | kAlienPlanets))
    for (Bytes& b : m_Galaxy.PlanetMessages(&race)) blocks.push_back(std::move(b));
  for (Bytes& b : m_Galaxy.ObjectMessages(m_ModelTime))
    if (Asked(b, kinds)) blocks.push_back(std::move(b));
  blocks.push_back(Message().U8(kPlayerMessage).U8(kMapRefreshDone).Take());
  answer = std::move(blocks.front());
  for (size_t i = 1; i < blocks.size(); ++i) m_FollowUps.push_back(std::move(blocks[i]));
  return true;
}

}  // namespace TestSupport
