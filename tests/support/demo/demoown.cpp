// The demo server's reports of the player's own objects.
//
// The client dates every object by its last report and shows the age of an
// older one in the summary. A game server keeps what the player owns current:
// every own planet and fleet is reported again twice a game day (and at a
// login that resumes a game), so its summary never shows an age. A planet's report
// (RefreshSelf) carries the figures the server holds for it: the galaxy's,
// or those a colonisation gave it. A fleet's carries its place and route as
// the server's clock left them; fleets under way are reported every tick as
// they move, so only those at rest are reported here.
#include <algorithm>
#include <map>

#include "client/foundation/base/bytes.h"
#include "client/model/world/core/objectmessage.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t mtOwnObject = 5;
constexpr uint8_t kOwnPlanetType = 2;
constexpr uint8_t kOwnPatrol = 4;
constexpr uint8_t kMoving = 0x04, kResting = 0x02;

}  // namespace

void DemoServer::TakeOwnPlanets() {
  // The own planets' FullInfo: key, sub-code, the two environments, then
  // the concentrations, minerals, population, flags, and the two pairs.
  for (const Bytes& message : m_Galaxy.PlanetMessages()) {
    Game::TByteReader in(message);
    const uint8_t kind = in.Get<uint8_t>();
    const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
    const uint8_t code = in.Get<uint8_t>();
    if (!in.Ok() || kind != mtOwnObject || code != Game::scFullInfo || (word & 0x0F) != kOwnPlanetType ||
        ((word >> 4) & 0xFF) != DemoGalaxy::SelfNumber)
      continue;
    OwnPlanetFigures f;
    in.Skip(6);
    for (uint8_t& c : f.concentration) c = in.Get<uint8_t>();
    for (int32_t& m : f.minerals) m = in.Get<int32_t>();
    f.population = in.Get<int32_t>();
    in.Skip(1);
    f.percent = in.Get<int8_t>();
    f.loss = in.Get<int16_t>();
    if (in.Ok()) m_OwnPlanets[id] = f;
  }
}

Bytes DemoServer::OwnObjectReports() {
  Bytes out;
  auto append = [&out](const Bytes& message) { out.insert(out.end(), message.begin(), message.end()); };
  std::lock_guard<std::mutex> lock(m_Lock);
  const std::vector<DemoGalaxy::Planet>& planets = m_Galaxy.Planets();
  for (const auto& [id, f] : m_OwnPlanets) {
    if (id >= planets.size()) continue;
    const DemoGalaxy::Planet& p = planets[id];
    Message m;
    m.U8(mtOwnObject).U32(m_Galaxy.KeyWordAt(kOwnPlanetType, DemoGalaxy::SelfNumber, p.x, p.y)).U32(id);
    m.U8(Game::scRefreshSelf);
    for (uint8_t c : f.concentration) m.U8(c);
    for (int32_t v : f.minerals) m.I32(v);
    m.I32(f.population).I8(f.percent).I16(f.loss).U32(0);
    append(m.Take());
  }
  // Until the clock or a command has taken the routes over, every fleet
  // stands where the galaxy put it.
  if (!m_RoutesLoaded && m_RestingRoutes.empty()) m_RestingRoutes = GalaxyRoutes();
  const std::map<uint32_t, Route>& routes = m_RoutesLoaded ? m_Routes : m_RestingRoutes;
  for (const auto& [fleet, r] : routes) {
    // A fleet merged into another or taken away is no more.
    if (m_FleetsLoaded && m_Fleets.find(fleet) == m_Fleets.end()) continue;
    if (std::find(m_Removed.begin(), m_Removed.end(), fleet) != m_Removed.end()) continue;
    // A report names the waypoint its flags need (the client holds the same route).
    if ((r.flags & kResting) ? r.points.empty() : (r.flags & kMoving) && r.points.size() < 2) continue;
    if (m_RoutesLoaded && !(r.flags & kResting) && (r.flags & kMoving)) continue;
    if (m_RoutesLoaded && (r.flags & kResting) && !r.points.empty() && r.points[0].task == kOwnPatrol) continue;
    append(FleetRefresh(fleet, r));
  }
  return out;
}

}  // namespace TestSupport
