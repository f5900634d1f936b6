// The demo server's answers to the own markers' object commands: an edit is
// confirmed as the marker now stands, and a marker shared with other races
// comes back with the number of races that see it.
#include <algorithm>

#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

bool DemoServer::AnswerMarkers(const Bytes& block, std::string& what, Bytes& answer) {
  Game::TByteReader in(block);
  const uint8_t kind = in.Get<uint8_t>();
  const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
  const uint8_t code = in.Get<uint8_t>();
  if (!in.Ok() || kind != 4 || (word & 0x0F) != 9 || (code != 27 && code != 28)) return false;
  if (code == 27) {  // an edit: confirmed as it now stands
    const int32_t x = in.Get<int32_t>(), y = in.Get<int32_t>();
    if (!in.Ok()) return false;
    uint8_t lookers = 0;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      lookers = static_cast<uint8_t>(m_MarkerShares[id].size());
    }
    what = "marker " + std::to_string(id) + " edited";
    answer = Message()
                 .U8(5)
                 .U32(m_Galaxy.KeyWordAt(9, DemoGalaxy::SelfNumber, x, y))
                 .U32(id)
                 .U8(1)
                 .Position(x, y)
                 .U8(lookers)
                 .Bytes(Bytes(in.Rest().begin(), in.Rest().end()))
                 .Take();
    return true;
  }
  // Shared with the races listed: the marker's lookers are every race it was shared with.
  const uint8_t count = in.Get<uint8_t>();
  std::vector<uint8_t> players;
  for (uint8_t i = 0; i < count; ++i) players.push_back(in.Get<uint8_t>());
  if (!in.Ok()) return false;
  uint8_t lookers = 0;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<uint8_t>& seen = m_MarkerShares[id];
    for (uint8_t p : players)
      if (p != 0 && p != DemoGalaxy::SelfNumber && std::find(seen.begin(), seen.end(), p) == seen.end())
        seen.push_back(p);
    lookers = static_cast<uint8_t>(seen.size());
  }
  what = "marker " + std::to_string(id) + " shared with " + std::to_string(players.size()) + " races";
  answer = Message().U8(5).U32(word).U32(id).U8(2).U8(lookers).Take();
  return true;
}

}  // namespace TestSupport
