// The demo server's answers for waypoint edits of own fleets, and their movement along the route.
//
// The server holds each own fleet's route (from the galaxy's first report of
// the fleet), applies the client's waypoint command to it the way a game
// server does (repeat, deletes, modifications, inserts behind their anchor,
// new waypoints numbered by the server) and echoes the whole route back. On
// every tick a fleet bound for its next waypoint moves (warp w: (w + 1)^2 map
// units per tick, that is (w + 1)^2 light years per game year) and reports its
// position; at the waypoint the route moves on by one.
#include <cmath>
#include <numbers>

#include "client/foundation/base/bytes.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t mtObject = 5;
constexpr uint8_t kFleetType = 7;
constexpr uint8_t kFullInfo = 1, kRefreshSelf = 2, kWayPointsFullInfo = 28;
constexpr uint8_t kWayPointChanges = 18;
constexpr uint8_t kRepeat = 0x01, kRunTask = 0x02, kComplete = 0x04;
constexpr uint8_t kStop = 18;

// The length of a task's server record after its type byte.
int ServerTaskSize(uint8_t type) {
  switch (type) {
    case 0:
    case 6:
    case 13:
      return 5;
    case 1:
      return 20;
    case 3:
      return 13;
    case 4:
      return 6;
    case 5:
      return 17;
    case 7:
      return 1;
    case 14:
      return 9;
    default:
      return type <= 12 ? 0 : -1;
  }
}

// A task in its command form (type first) turned into its server form: the
// server adds the time span it reports (-1: none yet) and its own figures.
bool ReadCommandTask(Game::TByteReader& in, uint8_t& type, Bytes& record) {
  type = in.Get<uint8_t>();
  Message r;
  auto timed = [&](uint8_t duration) { r.U8(duration).I32(-1); };
  switch (type) {
    case 0:
    case 6:
    case 13:
      timed(in.Get<uint8_t>());
      break;
    case 3:
      timed(in.Get<uint8_t>());
      r.I32(0).U32(0);
      break;
    case 14:
      timed(in.Get<uint8_t>());
      r.I32(0);
      break;
    case 1: {
      timed(in.Get<uint8_t>());
      std::span<const uint8_t> cargo;
      if (!in.View(15, cargo)) return false;
      r.Bytes(Bytes(cargo.begin(), cargo.end()));
      break;
    }
    case 4: {
      const uint8_t duration = in.Get<uint8_t>();
      timed(duration);
      r.U8(in.Get<uint8_t>());
      break;
    }
    case 5: {
      std::span<const uint8_t> body;
      if (!in.View(17, body)) return false;
      r.Bytes(Bytes(body.begin(), body.end()));
      break;
    }
    case 7:
      r.U8(in.Get<uint8_t>());
      break;
    default:
      if (type > 14) return false;
      break;
  }
  record = r.Take();
  return in.Ok();
}

void WritePoints(Message& m, const DemoServer::Route& r) {
  m.U8(r.flags).U8(static_cast<uint8_t>(r.points.size()));
  for (const DemoServer::RoutePoint& p : r.points)
    m.WireWayPoint(p.id, p.warp, p.keyWord, p.idName, p.x, p.y, p.task).Bytes(p.record);
}

// The fleet rests at its first waypoint unless the next one is a leg at a speed.
void SettleFlags(DemoServer::Route& r) {
  const bool leaving = r.points.size() >= 2 && r.points[1].warp <= 9;
  r.flags = static_cast<uint8_t>((r.flags & kRepeat) | (leaving ? kComplete : kRunTask));
}

uint8_t NewId(const DemoServer::Route& r) {
  for (uint8_t id = 1; id < 100; ++id) {
    bool used = false;
    for (const DemoServer::RoutePoint& p : r.points) used = used || p.id == id;
    if (!used) return id;
  }
  return 100;
}

}  // namespace

std::map<uint32_t, DemoServer::Route> DemoServer::GalaxyRoutes() const {
  std::map<uint32_t, Route> routes;
  for (const Bytes& message : m_Galaxy.ObjectMessages()) {
    Game::TByteReader in(message);
    const uint8_t kind = in.Get<uint8_t>();
    const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
    const uint8_t code = in.Get<uint8_t>();
    if (!in.Ok() || kind != mtObject || code != kFullInfo || (word & 0x0F) != kFleetType ||
        ((word >> 4) & 0xFF) != DemoGalaxy::SelfNumber)
      continue;
    Route r;
    r.word = word;
    r.x = in.Get<int32_t>();
    r.y = in.Get<int32_t>();
    in.Skip(3);  // lead group, heading
    r.fuel = in.Get<int32_t>();
    for (int32_t& c : r.cargo) c = in.Get<int32_t>();
    const uint8_t groups = in.Get<uint8_t>();
    for (uint8_t g = 0; g < groups && in.Ok(); ++g) {
      in.Skip(2);
      in.Skip(4u * in.Get<uint8_t>());
    }
    in.Skip(19u * in.Get<uint8_t>());
    r.flags = in.Get<uint8_t>();
    const uint8_t count = in.Get<uint8_t>();
    for (uint8_t w = 0; w < count && in.Ok(); ++w) {
      RoutePoint p;
      p.id = in.Get<uint8_t>();
      p.warp = in.Get<uint8_t>();
      p.keyWord = in.Get<uint32_t>();
      p.idName = in.Get<uint32_t>();
      p.x = in.Get<int32_t>();
      p.y = in.Get<int32_t>();
      p.task = in.Get<uint8_t>();
      const int size = ServerTaskSize(p.task);
      std::span<const uint8_t> record;
      if (size < 0 || !in.View(static_cast<size_t>(size), record)) break;
      p.record.assign(record.begin(), record.end());
      r.points.push_back(std::move(p));
    }
    if (in.Ok()) routes[id] = std::move(r);
  }
  return routes;
}

DemoServer::Route* DemoServer::RouteOf(uint32_t fleet) {
  if (!m_RoutesLoaded) {
    m_RoutesLoaded = true;
    m_Routes = GalaxyRoutes();
  }
  auto it = m_Routes.find(fleet);
  return it != m_Routes.end() ? &it->second : nullptr;
}

bool DemoServer::RouteNow(uint32_t fleet, Route& route) {
  std::lock_guard<std::mutex> lock(m_Lock);
  const Route* r = RouteOf(fleet);
  if (r == nullptr) return false;
  route = *r;
  return true;
}

bool DemoServer::AnswerRoutePage(const Bytes& block, std::string& what, Bytes& answer) {
  Game::TByteReader in(block);
  const uint8_t kind = in.Get<uint8_t>();
  in.Get<uint32_t>();
  const uint32_t fleet = in.Get<uint32_t>();
  const uint8_t code = in.Get<uint8_t>();
  if (!in.Ok() || kind != 4 || code != kWayPointChanges) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  Route* found = RouteOf(fleet);
  if (found == nullptr) {
    what = "route of fleet " + std::to_string(fleet) + " refused: not an own fleet";
    return true;
  }
  // The command applies whole or not at all.
  Route r = *found;
  auto at = [&r](uint8_t id) {
    for (size_t i = 0; i < r.points.size(); ++i)
      if (r.points[i].id == id) return static_cast<int>(i);
    return -1;
  };
  const uint8_t n = in.Get<uint8_t>();
  int inserts = 0, deletes = 0, changes = 0;
  for (uint8_t k = 0; k < n && in.Ok(); ++k) {
    const uint8_t op = in.Get<uint8_t>();
    if (op == 20) {
      r.flags = static_cast<uint8_t>(in.Get<uint8_t>() ? r.flags | kRepeat : r.flags & ~kRepeat);
    } else if (op == 22) {
      const int i = at(in.Get<uint8_t>());
      if (i <= 0) in.Fail();
      else r.points.erase(r.points.begin() + i), ++deletes;
    } else if (op == 23) {
      const uint8_t m = in.Get<uint8_t>();
      for (uint8_t s = 0; s < m && in.Ok(); ++s) {
        const uint8_t sub = in.Get<uint8_t>();
        const int i = at(in.Get<uint8_t>());
        if (i < 0) {
          in.Fail();
          break;
        }
        RoutePoint& p = r.points[static_cast<size_t>(i)];
        if (sub == 24) {
          p.keyWord = in.Get<uint32_t>();
          p.idName = in.Get<uint32_t>();
          p.x = in.Get<int32_t>();
          p.y = in.Get<int32_t>();
        } else if (sub == 25) {
          p.warp = in.Get<uint8_t>();
        } else if (sub == 26) {
          if (!ReadCommandTask(in, p.task, p.record)) in.Fail();
        } else {
          in.Fail();
        }
        ++changes;
      }
    } else if (op == 21) {
      const uint8_t anchor = in.Get<uint8_t>();
      RoutePoint p;
      p.keyWord = in.Get<uint32_t>();
      p.idName = in.Get<uint32_t>();
      p.x = in.Get<int32_t>();
      p.y = in.Get<int32_t>();
      p.warp = in.Get<uint8_t>();
      if (!ReadCommandTask(in, p.task, p.record) || r.points.size() >= 100) {
        in.Fail();
        break;
      }
      p.id = NewId(r);
      const int i = at(anchor);
      r.points.insert(r.points.begin() + (i + 1), std::move(p));
      ++inserts;
    } else {
      in.Fail();
    }
  }
  if (!in.Ok() || !in.AtEnd()) {
    what = "route of fleet " + std::to_string(fleet) + " refused: bad command";
    return true;
  }
  SettleFlags(r);
  *found = std::move(r);
  what = "route of fleet " + std::to_string(fleet) + ": " + std::to_string(inserts) + " added, " +
         std::to_string(deletes) + " removed, " + std::to_string(changes) + " changed";
  Message m;
  m.U8(mtObject).U32(found->word).U32(fleet).U8(kWayPointsFullInfo);
  WritePoints(m, *found);
  answer = m.Take();
  return true;
}

Bytes DemoServer::AdvanceRoutes() {
  Bytes out;
  std::lock_guard<std::mutex> lock(m_Lock);
  if (!m_RoutesLoaded) return out;  // nothing routed yet: every fleet keeps the galaxy's place
  for (auto& [fleet, r] : m_Routes) {
    if (!(r.flags & kComplete) || r.points.size() < 2) continue;
    const RoutePoint& next = r.points[1];
    const double step = std::pow(next.warp + 1.0, 2.0);
    const double dx = next.x - r.x, dy = next.y - r.y;
    const double distance = std::hypot(dx, dy);
    const uint16_t heading = DemoGalaxy::HeadingOf(dx, dy);
    bool arrived = distance <= step;
    if (arrived) {
      r.x = next.x;
      r.y = next.y;
      RoutePoint left = std::move(r.points.front());
      r.points.erase(r.points.begin());
      if (r.flags & kRepeat) r.points.push_back(std::move(left));
      SettleFlags(r);
    } else {
      r.x += static_cast<int32_t>(std::lround(dx / distance * step));
      r.y += static_cast<int32_t>(std::lround(dy / distance * step));
    }
    r.word = m_Galaxy.KeyWordAt(kFleetType, DemoGalaxy::SelfNumber, r.x, r.y);
    Message m;
    m.U8(mtObject).U32(r.word).U32(fleet).U8(kRefreshSelf).Position(r.x, r.y).U16(heading);
    m.U8((r.flags & kComplete) ? r.points[1].warp : kStop).I32(r.fuel);
    for (int32_t c : r.cargo) m.I32(c);
    m.U16(0).U8(r.flags);
    if (r.flags & kRunTask)
      m.U32(r.points[0].keyWord).U32(r.points[0].idName).U8(r.points[0].task).Bytes(r.points[0].record);
    else m.U32(r.points[1].keyWord).U32(r.points[1].idName).Position(r.points[1].x, r.points[1].y);
    // At a waypoint the route comes first, so the position report finds the route it names.
    if (arrived) {
      Message w;
      w.U8(mtObject).U32(r.word).U32(fleet).U8(kWayPointsFullInfo);
      WritePoints(w, r);
      const Bytes route = w.Take();
      out.insert(out.end(), route.begin(), route.end());
    }
    const Bytes position = m.Take();
    out.insert(out.end(), position.begin(), position.end());
  }
  return out;
}

}  // namespace TestSupport
