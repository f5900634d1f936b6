// What the demo server does on a test's request while a window of the client
// is open over the game: an object leaves the player's sight (as a destroyed
// or vanished object does, and the server forgets its own fleets that go), and
// the own design list changes (a design dropped and another made under its
// number, as when the player changes designs from another client). Each goes
// out with the next tick, as a game server's news does.
#include <string>

#include "client/model/world/core/objectmessage.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t kObjectMessage = 5, kDesignMessage = 7, kDesignDrop = 3;

}  // namespace

void DemoServer::RemoveObjectWithNextTick(uint32_t keyWord, uint32_t idName) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // An own fleet of the server's side goes too, so that no later report
    // brings it back.
    if ((keyWord & 0x0F) == 7 && ((keyWord >> 4) & 0xFF) == DemoGalaxy::SelfNumber) {
      LoadFleets();
      RouteOf(idName);  // the routes are taken from the galaxy on first use
      m_Fleets.erase(idName);
      m_Routes.erase(idName);
    }
    m_Removed.push_back(idName);
  }
  SendWithNextTick(Message().U8(kObjectMessage).U32(keyWord).U32(idName).U8(Game::scMarkDelete).Take());
}

std::vector<uint32_t> DemoServer::RemovedObjects() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Removed;
}

uint8_t DemoServer::ReplaceOwnDesignWithNextTick() {
  Bytes messages;
  uint8_t number = 255;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadOwnDesigns();
    if (m_OwnDesigns.empty()) return number;
    // The first ship design: dropped, and another of its hull made under its
    // number and its letter.
    auto it = m_OwnDesigns.begin();
    for (auto d = m_OwnDesigns.begin(); d != m_OwnDesigns.end(); ++d)
      if (d->second.ship) {
        it = d;
        break;
      }
    number = it->first;
    OwnDesign replacement = it->second;
    replacement.name = "Churned " + std::to_string(++m_DesignChurns);
    messages = Message().U8(kDesignMessage).U8(kDesignDrop).U8(number).U8(DemoGalaxy::SelfNumber).Take();
    m_OwnDesigns[number] = replacement;
    const Bytes record = OwnDesignRecord(number);
    messages.insert(messages.end(), record.begin(), record.end());
  }
  SendWithNextTick(messages);
  return number;
}

uint8_t DemoServer::AddOwnDesignWithNextTick() {
  Bytes record;
  uint8_t number = 255;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    LoadOwnDesigns();
    if (m_OwnDesigns.empty()) return number;
    for (uint8_t n = 0; n < 100 && number == 255; ++n)
      if (m_OwnDesigns.count(n) == 0) number = n;
    if (number == 255) return number;
    // A copy of the first ship design under a free number, in nobody's service.
    OwnDesign copy = m_OwnDesigns.begin()->second;
    for (const auto& [n, d] : m_OwnDesigns)
      if (d.ship) {
        copy = d;
        break;
      }
    copy.name = "Spare " + std::to_string(number);
    copy.alias = 255;
    copy.related = 255;
    m_OwnDesigns[number] = copy;
    record = OwnDesignRecord(number);
  }
  SendWithNextTick(record);
  return number;
}

}  // namespace TestSupport
