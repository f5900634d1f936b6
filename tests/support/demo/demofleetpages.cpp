// The demo server's answers for fleet merge, split, battle plans and
// mass-driver limits. A fleet command changes the server's copy of the own
// fleets and is answered with the fleets' new full records (and the removal
// of the fleets merged away); a plan with the fleet's plans or the design's
// new default; a mass-driver limit with the planet's full record carrying it.
// Fleet names are the client's own: the server never hears of a rename.
#include <algorithm>
#include <cmath>

#include "client/model/players/designs/battleplan.h"
#include "client/model/world/core/objectmessage.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t kObject = 5;
constexpr uint8_t kDesignMessage = 7;
constexpr uint8_t kFleetPlans = 40;
constexpr uint8_t kDesignPlan = 7;

// A new fleet standing where the old one stands, with a route of its point only.
DemoGalaxy::Object NewFleetAt(const DemoGalaxy::Object& from, uint32_t id) {
  DemoGalaxy::Object o = from;
  o.id = id;
  o.waypoints = 1;
  o.extraGroups.clear();
  return o;
}

DemoGalaxy::FleetState Empty() {
  DemoGalaxy::FleetState s;
  s.fuel = 0;
  return s;
}

}  // namespace

void DemoServer::LoadFleets() {
  if (m_FleetsLoaded) return;
  m_FleetsLoaded = true;
  for (const DemoGalaxy::Object& o : m_Galaxy.Objects())
    if (o.type == 7 && o.owner == DemoGalaxy::SelfNumber) m_Fleets[o.id] = {o, m_Galaxy.OwnFleetStart(o)};
}

Bytes DemoServer::AnswerFleetCommand(uint32_t id, uint8_t code, Game::TByteReader& in, std::string& what) {
  LoadFleets();
  auto it = m_Fleets.find(id);
  if (it == m_Fleets.end()) return {};
  OwnFleet& fleet = it->second;
  std::vector<Bytes> out;
  auto info = [&](const OwnFleet& f) { out.push_back(m_Galaxy.OwnFleetInfo(f.object, f.state)); };
  auto shipCount = [](const DemoGalaxy::FleetState& s) {
    int n = 0;
    for (const auto& g : s.groups) n += g.count;
    return n;
  };
  // A new fleet of the given groups, with a share of the old fleet's fuel by ships.
  auto split = [&](std::vector<DemoGalaxy::FleetGroup> groups) {
    OwnFleet made{NewFleetAt(fleet.object, m_NextFleetId++), Empty()};
    made.state.groups = std::move(groups);
    const int total = shipCount(fleet.state) + shipCount(made.state);
    if (total > 0) {
      made.state.fuel = fleet.state.fuel * shipCount(made.state) / total;
      fleet.state.fuel -= made.state.fuel;
    }
    made.object.ships = static_cast<uint32_t>(shipCount(made.state));
    m_Fleets[made.object.id] = made;
    return made.object.id;
  };
  std::vector<uint32_t> made;
  switch (code) {
    case 14: {  // merge: u16 n, n keys
      const uint16_t n = in.Get<uint16_t>();
      std::vector<uint32_t> ids;
      for (uint16_t k = 0; k < n && in.Ok(); ++k) {
        in.Get<uint32_t>();
        ids.push_back(in.Get<uint32_t>());
      }
      if (!in.Ok() || in.Remaining() != 0) return {};
      for (uint32_t other : ids) {
        auto o = m_Fleets.find(other);
        if (o == m_Fleets.end() || other == id || o->second.object.x != fleet.object.x ||
            o->second.object.y != fleet.object.y)
          continue;
        for (const auto& g : o->second.state.groups) {
          auto same = std::find_if(fleet.state.groups.begin(), fleet.state.groups.end(),
                                   [&](const DemoGalaxy::FleetGroup& h) { return h.design == g.design; });
          if (same != fleet.state.groups.end() && same->count + g.count <= 255) {
            same->count = static_cast<uint8_t>(same->count + g.count);
            same->damage.insert(same->damage.end(), g.damage.begin(), g.damage.end());
          } else {
            fleet.state.groups.push_back(g);
          }
        }
        fleet.state.fuel += o->second.state.fuel;
        for (int c = 0; c < 4; ++c) fleet.state.cargo[c] += o->second.state.cargo[c];
        const DemoGalaxy::Object& gone = o->second.object;
        out.push_back(Message()
                          .U8(kObject)
                          .U32(m_Galaxy.KeyWordAt(7, gone.owner, gone.x, gone.y))
                          .U32(gone.id)
                          .U8(Game::scMarkDelete)
                          .Take());
        m_Fleets.erase(o);
      }
      what = "fleet " + std::to_string(id) + " merged " + std::to_string(out.size()) + " fleets";
      break;
    }
    case 15:    // split all: one fleet per ship, the first ship stays
    case 16: {  // split by design: one fleet per group, the first group stays
      if (in.Remaining() != 0) return {};
      std::vector<DemoGalaxy::FleetGroup> groups = fleet.state.groups;
      fleet.state.groups.clear();
      bool first = true;
      for (DemoGalaxy::FleetGroup& g : groups) {
        if (code == 16) {
          if (first) fleet.state.groups.push_back(g);
          else made.push_back(split({g}));
          first = false;
          continue;
        }
        for (uint8_t s = 0; s < g.count; ++s) {
          DemoGalaxy::FleetGroup one{g.design, 1, {}};
          if (s < g.damage.size()) one.damage = {g.damage[s]};
          if (first) fleet.state.groups.push_back(one);
          else made.push_back(split({one}));
          first = false;
        }
      }
      what = "fleet " + std::to_string(id) + (code == 15 ? " split into ships, " : " split by design, ") +
             std::to_string(made.size()) + " new fleets";
      break;
    }
    case 17: {  // split: u8 n, n x (group, ships)
      const uint8_t n = in.Get<uint8_t>();
      std::vector<DemoGalaxy::FleetGroup> moved;
      std::vector<uint8_t> left;
      for (const auto& g : fleet.state.groups) left.push_back(g.count);
      for (uint8_t k = 0; k < n && in.Ok(); ++k) {
        const uint8_t group = in.Get<uint8_t>(), ships = in.Get<uint8_t>();
        if (!in.Ok() || group >= left.size() || ships == 0 || ships > left[group]) return {};
        left[group] = static_cast<uint8_t>(left[group] - ships);
        moved.push_back({fleet.state.groups[group].design, ships, {}});
      }
      if (!in.Ok() || in.Remaining() != 0 || moved.empty()) return {};
      int remaining = 0;
      for (uint8_t c : left) remaining += c;
      if (remaining == 0) return {};  // the old fleet keeps a ship
      std::vector<DemoGalaxy::FleetGroup> kept;
      for (size_t g = 0; g < left.size(); ++g)
        if (left[g] != 0) {
          DemoGalaxy::FleetGroup h = fleet.state.groups[g];
          h.count = left[g];
          if (h.damage.size() > h.count) h.damage.resize(h.count);
          kept.push_back(h);
        }
      fleet.state.groups = kept;
      made.push_back(split(moved));
      what = "fleet " + std::to_string(id) + " split, new fleet " + std::to_string(made.back());
      break;
    }
    case 19: {  // battle plan: u8 drop, u8 design, [18-byte body]
      const uint8_t drop = in.Get<uint8_t>(), design = in.Get<uint8_t>();
      Bytes body(Game::BattlePlanBodySize);
      if (drop == 0) in.Bytes(body.data(), body.size());
      if (!in.Ok() || in.Remaining() != 0) return {};
      auto& plans = fleet.state.plans;
      plans.erase(std::remove_if(plans.begin(), plans.end(), [&](const auto& p) { return p.first == design; }),
                  plans.end());
      if (drop == 0) plans.emplace_back(design, body);
      Message m;
      m.U8(kObject)
          .U32(m_Galaxy.KeyWordAt(7, fleet.object.owner, fleet.object.x, fleet.object.y))
          .U32(id)
          .U8(kFleetPlans)
          .U8(static_cast<uint8_t>(plans.size()));
      for (const auto& [d, b] : plans) m.U8(d).Bytes(b);
      what = "fleet " + std::to_string(id) + (drop ? " back to the design's plan " : " plan for design ") +
             std::to_string(design);
      return m.Take();
    }
    default:
      return {};
  }
  info(fleet);
  for (uint32_t n : made) info(m_Fleets[n]);
  Bytes all;
  for (const Bytes& b : out) all.insert(all.end(), b.begin(), b.end());
  return all;
}

bool DemoServer::AnswerFleetPages(const Bytes& block, std::string& what, Bytes& answer) {
  Game::TByteReader in(block);
  const uint8_t kind = in.Get<uint8_t>();
  if (kind == 3) {  // a design's default battle plan: u8 6, u8 design, body
    const uint8_t code = in.Get<uint8_t>(), design = in.Get<uint8_t>();
    if (!in.Ok() || code != 6 || in.Remaining() != Game::BattlePlanBodySize) return false;
    what = "battle plan of design " + std::to_string(design);
    answer =
        Message().U8(kDesignMessage).U8(kDesignPlan).U8(design).Bytes(Bytes(in.Rest().begin(), in.Rest().end())).Take();
    return true;
  }
  if (kind != 4) return false;
  const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
  if (!in.Ok()) return false;
  const uint8_t type = word & 0x0F;
  if (type == 7) {
    const uint8_t code = in.Get<uint8_t>();
    if (!in.Ok() || (code < 14 || code > 19 || code == 18)) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    answer = AnswerFleetCommand(id, code, in, what);
    if (answer.empty() && what.find("fleet ") != 0) what = "fleet command " + std::to_string(code) + " refused";
    return true;
  }
  if (type == 2) {  // one operation: the mass-driver limit
    const uint16_t count = in.Get<uint16_t>();
    const uint8_t op = in.Get<uint8_t>();
    const uint16_t limit = in.Get<uint16_t>();
    if (!in.Ok() || count != 1 || op != 13 || in.Remaining() != 0) return false;
    // The planet's full record as the galaxy reported it, with the new limit.
    const Game::RaceRecord race = RaceOf(m_Login);
    for (const Bytes& m : m_Galaxy.PlanetMessages(&race)) {
      Game::TByteReader r(m);
      const uint8_t t = r.Get<uint8_t>();
      r.Get<uint32_t>();
      const uint32_t planet = r.Get<uint32_t>();
      const uint8_t sub = r.Get<uint8_t>();
      if (!r.Ok() || t != kObject || planet != id || sub != Game::scFullInfo) continue;
      // After the sub-code: environment 6, concentrations 3, minerals 12,
      // population 4; the building block: flags 1, pairs 3, mines and
      // factories 4, defences, scanner, defence type 3, route key 8, then the
      // starbase index, u32, warp, limit.
      constexpr size_t kStarbase = 10 + 6 + 3 + 12 + 4 + 1 + 3 + 4 + 3 + 8;
      if (m.size() < kStarbase + 8 || m[kStarbase] == 255) return false;
      Bytes changed = m;
      changed[kStarbase + 6] = static_cast<uint8_t>(limit);
      changed[kStarbase + 7] = static_cast<uint8_t>(limit >> 8);
      {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_MDLimits[id] = limit;
      }
      what = "mass-driver limit of planet " + std::to_string(id) + " now " + std::to_string(limit);
      answer = changed;
      return true;
    }
    return false;
  }
  return false;
}

}  // namespace TestSupport
