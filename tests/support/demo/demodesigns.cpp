// The demo server's own design list and its answers to the design commands
// (class 3): a new design takes the first free number, a replaced one keeps
// its number, a dropped one frees it (the designs related to it take its own
// relation), and an alias letter that another design carried is taken from
// that design, as a game server moves it. Every answer is the design message
// the client expects; a command that names no design, a hull without slots,
// a slot beyond the hull or a full list is refused without an answer.
#include <algorithm>
#include <string>

#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t kDesign = 7, kSelf = 1, kDrop = 3, kRelation = 5, kAlias = 6;
constexpr uint8_t kNone = 255;

}  // namespace

void DemoServer::LoadOwnDesigns() {
  if (m_OwnDesignsLoaded) return;
  m_OwnDesignsLoaded = true;
  for (const DemoGalaxy::Design& d : m_Galaxy.Designs()) {
    if (d.player != DemoGalaxy::SelfNumber) continue;
    OwnDesign& own = m_OwnDesigns[d.number];
    own.ship = d.ship;
    own.hull = d.hull;
    own.name = d.name;
    own.alias = d.number < 10 ? static_cast<uint8_t>('A' + d.number) : kNone;
    own.slotCells = d.slotCells;
  }
}

Bytes DemoServer::OwnDesignRecord(uint8_t number) const {
  const OwnDesign& d = m_OwnDesigns.at(number);
  Message r;
  r.U8(kDesign).U8(kSelf).U8(1).U8(number).U8(DemoGalaxy::SelfNumber).Text(d.name).U8(0);
  r.U8(static_cast<uint8_t>(d.hull << 1 | (d.ship ? 1 : 0))).U8(d.alias).U8(kNone).U8(d.related);
  r.U32(0).U32(0).U32(0).U8(static_cast<uint8_t>(d.slotCells.size() / 3)).Bytes(d.slotCells);
  r.U8(0).U8(0).U8(1).U8(2).U8(3);
  for (uint8_t c = 0; c < 13; ++c) r.U8(c);
  return r.Take();
}

void DemoServer::MoveLetter(uint8_t number, uint8_t letter) {
  if (letter == kNone) return;
  for (auto& [other, d] : m_OwnDesigns)
    if (other != number && d.alias == letter) {
      d.alias = kNone;
      m_FollowUps.push_back(Message().U8(kDesign).U8(kAlias).U8(other).U8(kNone).Take());
    }
}

Bytes DemoServer::AnswerDesignCommand(Game::TByteReader& in, std::string& what) {
  std::lock_guard<std::mutex> lock(m_Lock);
  LoadOwnDesigns();
  const uint8_t code = in.Get<uint8_t>();
  if (code == 1 || code == 2) {
    OwnDesign design;
    uint8_t number = kNone;
    if (code == 1) {
      const uint8_t category = in.Get<uint8_t>(), hull = in.Get<uint8_t>();
      design.ship = category == 0;
      design.hull = hull;
      if (category != 0 && category != 12) return {};
      for (uint8_t n = 0; n < 100 && number == kNone; ++n)
        if (m_OwnDesigns.count(n) == 0) number = n;
    } else {
      number = in.Get<uint8_t>();
      if (m_OwnDesigns.count(number) == 0) return {};
      design.ship = m_OwnDesigns[number].ship;
      design.hull = m_OwnDesigns[number].hull;
      design.related = m_OwnDesigns[number].related;
    }
    for (uint8_t c = in.Get<uint8_t>(); in.Ok() && c != 0; c = in.Get<uint8_t>()) design.name += static_cast<char>(c);
    design.alias = in.Get<uint8_t>();
    const uint8_t m = in.Get<uint8_t>();
    const uint8_t slots = DemoGalaxy::HullSlotCount(design.ship ? 0 : 12, design.hull);
    design.slotCells.assign(3u * slots, 0);
    for (uint8_t s = 0; s < slots; ++s) design.slotCells[3u * s + 1] = kNone;
    for (uint8_t k = 0; k < m; ++k) {
      const uint8_t slot = in.Get<uint8_t>(), c = in.Get<uint8_t>(), i = in.Get<uint8_t>(), n = in.Get<uint8_t>();
      if (slot >= slots) return {};
      design.slotCells[3u * slot] = c;
      design.slotCells[3u * slot + 1] = i;
      design.slotCells[3u * slot + 2] = n;
    }
    if (!in.Ok() || number == kNone || slots == 0 || design.name.empty()) {
      what = "design refused";
      return {};
    }
    m_OwnDesigns[number] = design;
    MoveLetter(number, design.alias);
    // A design that takes another's place keeps its record but not its letter.
    if (code == 2) m_FollowUps.push_back(Message().U8(kDesign).U8(kAlias).U8(number).U8(design.alias).Take());
    what = "design " + std::to_string(number) + " \"" + design.name + "\" stored";
    return OwnDesignRecord(number);
  }
  const uint8_t number = in.Get<uint8_t>();
  const uint8_t value = code == 3 ? kNone : in.Get<uint8_t>();
  if (!in.Ok()) return {};
  auto found = m_OwnDesigns.find(number);
  if (found == m_OwnDesigns.end()) return {};
  if (code == 3) {
    const uint8_t related = found->second.related;
    m_OwnDesigns.erase(found);
    for (auto& [other, d] : m_OwnDesigns)
      if (d.related == number) d.related = related;
    what = "design " + std::to_string(number) + " dropped";
    return Message().U8(kDesign).U8(kDrop).U8(number).U8(DemoGalaxy::SelfNumber).Take();
  }
  if (code == 4) {
    if (m_OwnDesigns.count(value) == 0 || value == number) return {};
    found->second.related = value;
    what = "design " + std::to_string(number) + " related to " + std::to_string(value);
    return Message().U8(kDesign).U8(kRelation).U8(number).U8(value).Take();
  }
  if (code == 5) {
    if (value != kNone && (value < 'A' || value > 'Z')) return {};
    found->second.alias = value;
    MoveLetter(number, value);
    what = "design " + std::to_string(number) + " letter " +
           (value == kNone ? std::string("none") : std::string(1, char(value)));
    return Message().U8(kDesign).U8(kAlias).U8(number).U8(value).Take();
  }
  return {};
}

}  // namespace TestSupport
