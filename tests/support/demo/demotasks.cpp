// The demo server's answers for waypoint tasks carried out: transport, patrol, colonise and the others.
//
// The server carries out the task of a waypoint when an own fleet reaches it
// (in the tick it arrives) and the task of the waypoint a fleet rests at (once
// per task setting): a transport moves cargo between the fleet and the planet,
// a colonising ship with colonists aboard makes an unowned planet the
// player's and is used up, and a fleet on patrol circles its waypoint. The
// fleet's new state is reported as a server would (its refresh, the planet's
// full information, the fleet's removal).
#include <cmath>
#include <numbers>

#include "client/foundation/base/bytes.h"
#include "client/model/players/players/cargoorders.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t mtObject = 5;
constexpr uint8_t kFleetType = 7, kPlanetType = 2;
constexpr uint8_t kFullInfo = 1, kRefreshSelf = 2, kMarkDelete = 4;
constexpr uint8_t kRunTask = 0x02, kComplete = 0x04;
constexpr uint8_t kStop = 18;
constexpr uint8_t kTransport = 1, kColonize = 2, kPatrol = 4;
// What the demo's fleets hold and what a planet hands over at most.
constexpr int32_t kHold = 1000;
constexpr int32_t kPlanetStock = 500;

struct CargoOrder {
  uint8_t action = 0;
  uint16_t amount = 0;
};

// The cargo orders of a transport task's server record (duration, span, 5 x {action, amount}).
bool ReadCargo(const Bytes& record, CargoOrder orders[5]) {
  Game::TByteReader in(record);
  in.Skip(5);
  for (int k = 0; k < 5; ++k) {
    orders[k].action = in.Get<uint8_t>();
    orders[k].amount = in.Get<uint16_t>();
  }
  return in.Ok();
}

// Cargo moved by a transport: unloads first, then loads into the room left.
void MoveCargo(DemoServer::Route& r, const CargoOrder orders[5]) {
  for (int k = 0; k < 4; ++k) {
    int32_t& c = r.cargo[k];
    const CargoOrder& o = orders[k];
    int32_t drop = 0;
    if (o.action == Game::taUnloadAll || o.action == Game::taSetAmount) drop = c;
    else if (o.action == Game::taUnloadAmount) drop = std::min<int32_t>(o.amount, c);
    else if (o.action == Game::taUnloadPercent) drop = std::min<int32_t>(o.amount * c / 100, c);
    c -= drop;
  }
  for (int k = 0; k < 4; ++k) {
    int32_t room = kHold;
    for (int32_t c : r.cargo) room -= c;
    const CargoOrder& o = orders[k];
    int32_t take = 0;
    if (o.action == Game::taLoadAll) take = kPlanetStock;
    else if (o.action == Game::taLoadAmount || o.action == Game::taFillRoom) take = o.amount;
    else if (o.action == Game::taLoadPercent) take = o.amount * kHold / 100;
    r.cargo[k] += std::max(0, std::min({take, room, kPlanetStock}));
  }
}

}  // namespace

bool DemoServer::AnswerTaskPages(const Bytes& block, std::string& what, Bytes& answer) {
  // Tasks arrive with the waypoint commands (answered with the routes); the
  // clock carries them out (AdvanceTasks).
  (void)block, (void)what, (void)answer;
  return false;
}

Bytes DemoServer::FleetRefresh(uint32_t fleet, const Route& r) const {
  Message m;
  m.U8(mtObject).U32(r.word).U32(fleet).U8(kRefreshSelf).Position(r.x, r.y).U16(0);
  m.U8((r.flags & kComplete) && r.points.size() >= 2 ? r.points[1].warp : kStop).I32(r.fuel);
  for (int32_t c : r.cargo) m.I32(c);
  m.U16(0).U8(r.flags);
  // What follows the flags: the task of the waypoint the fleet rests at, or
  // the waypoint it is bound for, or nothing.
  if ((r.flags & kRunTask) && !r.points.empty()) {
    const RoutePoint& p = r.points[0];
    m.U32(p.keyWord).U32(p.idName).U8(p.task).Bytes(p.record);
  } else if (!(r.flags & kRunTask) && (r.flags & kComplete) && r.points.size() >= 2) {
    m.U32(r.points[1].keyWord).U32(r.points[1].idName).Position(r.points[1].x, r.points[1].y);
  }
  return m.Take();
}

Bytes DemoServer::ColonisePlanet(uint32_t planet, int32_t colonists) {
  const DemoGalaxy::Planet* p = nullptr;
  for (const DemoGalaxy::Planet& candidate : m_Galaxy.Planets())
    if (candidate.id == planet) p = &candidate;
  if (p == nullptr || p->state == DemoGalaxy::Own || p->state == DemoGalaxy::Foreign || m_Colonised.count(planet))
    return {};
  m_Colonised.insert(planet);
  // Its figures as the server reports them from now on (demoown.cpp).
  OwnPlanetFigures& figures = m_OwnPlanets[planet];
  figures = {{60, 40, 20}, {0, 0, 0}, colonists * 100, 70, 0};
  Message m;
  m.U8(mtObject).U32(m_Galaxy.KeyWordAt(kPlanetType, DemoGalaxy::SelfNumber, p->x, p->y)).U32(planet).U8(kFullInfo);
  m.U8(50).U8(50).U8(50).U8(50).U8(50).U8(50);  // natural and current environment
  m.U8(60).U8(40).U8(20);                       // concentrations
  m.I32(0).I32(0).I32(0).I32(colonists * 100);  // minerals, population
  m.U8(0).I8(70).I16(0).U16(0).U16(0).U8(0).U8(0).U8(255);
  m.NoKey().U8(255);  // no route, no starbase
  return m.Take();
}

Bytes DemoServer::CarryOutTask(uint32_t fleet, Route& r, const RoutePoint& at, bool& usedUp) {
  usedUp = false;
  Bytes out;
  if (at.task == kTransport) {
    CargoOrder orders[5];
    if (!ReadCargo(at.record, orders)) return out;
    MoveCargo(r, orders);
    m_TaskLog.push_back("fleet " + std::to_string(fleet) + " transport at " + std::to_string(at.idName));
  } else if (at.task == kColonize) {
    if ((at.keyWord & 0x0F) != kPlanetType || r.cargo[Game::CargoKindColonists] <= 0) return out;
    out = ColonisePlanet(at.idName, r.cargo[Game::CargoKindColonists]);
    if (out.empty()) return out;
    usedUp = true;
    m_TaskLog.push_back("fleet " + std::to_string(fleet) + " colonised " + std::to_string(at.idName));
    Message gone;
    gone.U8(mtObject).U32(r.word).U32(fleet).U8(kMarkDelete);
    const Bytes b = gone.Take();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

Bytes DemoServer::AdvanceTasks() {
  Bytes out;
  std::lock_guard<std::mutex> lock(m_Lock);
  if (!m_RoutesLoaded) return out;
  std::vector<uint32_t> usedUp;
  for (auto& [fleet, r] : m_Routes) {
    if (r.points.empty()) continue;
    bool gone = false;
    if ((r.flags & kComplete) && r.points.size() >= 2) {
      // Arriving this tick: the waypoint's task is carried out as the fleet gets there.
      const RoutePoint& next = r.points[1];
      const double step = std::pow(next.warp + 1.0, 2.0);
      if (std::hypot(next.x - r.x, next.y - r.y) > step) continue;
      const Bytes done = CarryOutTask(fleet, r, next, gone);
      out.insert(out.end(), done.begin(), done.end());
      m_TasksDone[fleet] = {next.id, next.task, next.record};
    } else if (r.flags & kRunTask) {
      const RoutePoint& here = r.points[0];
      if (here.task == kPatrol) {
        // On patrol: round the waypoint, a twelfth of a circle a tick.
        const double angle = 2.0 * std::numbers::pi * (m_PatrolStep[fleet]++ % 12) / 12.0;
        const double radius = 2.0 * DemoGalaxy::UnitsPerYear;
        r.x = here.x + static_cast<int32_t>(std::lround(radius * std::cos(angle)));
        r.y = here.y + static_cast<int32_t>(std::lround(radius * std::sin(angle)));
        r.word = m_Galaxy.KeyWordAt(kFleetType, DemoGalaxy::SelfNumber, r.x, r.y);
        const Bytes moved = FleetRefresh(fleet, r);
        out.insert(out.end(), moved.begin(), moved.end());
        continue;
      }
      const DoneTask now{here.id, here.task, here.record};
      auto last = m_TasksDone.find(fleet);
      if (last != m_TasksDone.end() && last->second == now) continue;
      m_TasksDone[fleet] = now;
      const Bytes done = CarryOutTask(fleet, r, here, gone);
      out.insert(out.end(), done.begin(), done.end());
      if (!gone && here.task == kTransport) {
        const Bytes refresh = FleetRefresh(fleet, r);
        out.insert(out.end(), refresh.begin(), refresh.end());
      }
    }
    if (gone) usedUp.push_back(fleet);
  }
  for (uint32_t fleet : usedUp) m_Routes.erase(fleet);
  return out;
}

}  // namespace TestSupport
