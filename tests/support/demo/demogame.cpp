// The demo server's game file: the game kept between two runs of the server.
//
// The file is the server's own (test support, read by nothing else) and
// replaced whole (Platform::WriteFileAtomic): a server killed while writing it
// leaves the one before. Little-endian, field by field:
//   0  4  "ODGM"
//   4  2  version (1)
//   6  4  galaxy seed, 10 4 objects asked for, 14 4 star-map id: a file of
//         another galaxy is not taken
//   18 8  real time of the save, ms since 1970 (UTC)
//   26 4  tick length in ms, 30 4 model time, 34 4 foreign fleet step
//   38 .. the sections below in this order, each a count and its entries;
//         a text or byte string is a u16 length and its bytes:
//         races (login name, the 68-byte race part: no password, no key);
//         queues (planet, items: id, code, remaining, total);
//         research (budget, field, next[6], levels to go[6], moved, levels[6],
//           points[6] as f64);
//         own designs (taken, churns; number, ship, hull, name, alias,
//           related, slot cells);
//         templates (slot, record); own settings (smode, umode, period of
//           old information, period of the out-of-screen objects);
//         relations (player, relation, refusals); marker shares (marker,
//           races);
//         fleets (taken, next number; the object, its groups with damage,
//           fuel, cargo, battle plans); mass-driver limits;
//         tasks done (fleet, waypoint id, task, record); patrol steps;
//         colonised planets; own planets' figures;
//         routes (taken; fleet, key word, place, fuel, cargo, flags,
//           waypoints: id, warp, key, place, task, record);
//         removed objects
//   ..  4  "END."
// A file that fails any read changes nothing: the server plays the galaxy
// anew and says why (GameLoad).
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/racerecord.h"
#include "platform/kernel/filewrite.h"
#include "support/demo/demoserver.h"
#include "support/tempdir.h"

namespace TestSupport {

namespace {

// Both markers are four raw characters without a terminating zero, so they are compared with
// memcmp over their size. kMagic is checked before anything is read as data; kEnd is checked last,
// which catches a file whose sections no longer line up with the reader.
constexpr char kMagic[4] = {'O', 'D', 'G', 'M'};
constexpr char kEnd[4] = {'E', 'N', 'D', '.'};
// Raise this whenever SaveGame and SavedGame::Read change their layout. The fields carry no tags,
// so a file of another layout would be read as shifted values; LoadGame takes a file only when the
// number is equal.
constexpr uint16_t kVersion = 1;

// The system clock is used rather than a steady one because the value is compared with one taken
// in another run of the server, and a steady clock's zero point need not survive a restart.
int64_t WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Length and data are cut by the same limit, 65535 bytes, so a longer text loses its tail but the
// field after it still starts where GetText expects it.
void PutText(Game::TByteWriter& out, const std::string& text) {
  out.U16(static_cast<uint16_t>(std::min<size_t>(text.size(), UINT16_MAX)));
  out.Bytes(text.data(), std::min<size_t>(text.size(), UINT16_MAX));
}

void PutBytes(Game::TByteWriter& out, const std::vector<uint8_t>& bytes) {
  out.U16(static_cast<uint16_t>(std::min<size_t>(bytes.size(), UINT16_MAX)));
  out.Bytes(bytes.data(), std::min<size_t>(bytes.size(), UINT16_MAX));
}

// View hands out the n bytes in place and they are copied here, so the result does not depend on
// the file buffer. When the bytes are not there the text is empty, and the caller relies on the
// reader's state to tell that from a text of length zero.
std::string GetText(Game::TByteReader& in) {
  const uint16_t n = in.Get<uint16_t>();
  std::span<const uint8_t> view;
  if (!in.View(n, view)) return {};
  return std::string(view.begin(), view.end());
}

std::vector<uint8_t> GetBytes(Game::TByteReader& in) {
  const uint16_t n = in.Get<uint16_t>();
  std::span<const uint8_t> view;
  if (!in.View(n, view)) return {};
  return std::vector<uint8_t>(view.begin(), view.end());
}

// A count read from the file, refused when even the smallest entries could
// not fit in what remains.
uint32_t GetCount(Game::TByteReader& in, size_t smallest) {
  const uint32_t n = in.Get<uint32_t>();
  // The product is formed in 64 bits because a damaged count could wrap in 32: 1073741824 entries
  // of 4 bytes make 4294967296, which would come out as 0 and pass. As it is, the count is refused
  // before a loop starts on it.
  if (in.Ok() && static_cast<uint64_t>(n) * smallest > in.Remaining()) in.Fail();
  // Zero after a failure makes the loop of the calling section run no times, so the sections that
  // follow fall through quickly until Read reports the failure.
  return in.Ok() ? n : 0;
}

}  // namespace

// Holds everything read from the file until the whole of it has proved readable; LoadGame moves it
// into the server only then. A new saved member therefore needs four changes: a field here, a read
// in Read, a write in SaveGame at the same place, and the takeover in LoadGame.
struct DemoServer::SavedGame {
  int64_t savedAt = 0;
  uint32_t tickMs = 0, modelTime = 0, step = 0;
  std::map<std::string, Game::RaceRecord> races;
  // The logins in the order of the file, which the map above would lose by sorting them. SaveGame
  // writes the races by this order.
  std::vector<std::string> raceOrder;
  std::map<uint32_t, std::vector<DemoGalaxy::QueueItem>> queues;
  uint8_t budget = 0, field = 0, next[6] = {}, levelsToGo[6] = {};
  bool researchMoved = false;
  int16_t levels[6] = {};
  double points[6] = {};
  // Saved along with the designs because LoadOwnDesigns fills the list only while the flag is
  // false. Without it a restart would run that filling again over the restored list and bring back
  // a design the player had dropped.
  bool designsLoaded = false;
  uint32_t designChurns = 0;
  std::map<uint8_t, OwnDesign> designs;
  std::map<uint8_t, Bytes> templates;
  uint8_t sMode = 0, uMode = 0, periodOldPI = 0;
  uint16_t periodOutScr = 0;
  std::map<uint8_t, Diplomacy> diplomacy;
  std::map<uint32_t, std::vector<uint8_t>> markerShares;
  // Plays the same part for LoadFleets: once true, the fleets are not taken from the galaxy again,
  // so a fleet merged away stays away.
  bool fleetsLoaded = false;
  uint32_t nextFleetId = 0;
  std::map<uint32_t, OwnFleet> fleets;
  std::map<uint32_t, uint16_t> mdLimits;
  std::map<uint32_t, DoneTask> tasksDone;
  std::map<uint32_t, uint32_t> patrolStep;
  std::set<uint32_t> colonised;
  std::map<uint32_t, OwnPlanetFigures> ownPlanets;
  bool routesLoaded = false;
  std::map<uint32_t, Route> routes;
  std::vector<uint32_t> removed;

  static bool Read(Game::TByteReader& in, SavedGame& g);
};

// Reads the sections in exactly the order SaveGame writes them. Failures are mostly not checked
// field by field: the loops stop once the reader is no longer Ok, and the last line decides. On
// false, g may be half filled and must be thrown away.
bool DemoServer::SavedGame::Read(Game::TByteReader& in, SavedGame& g) {
  g.savedAt = in.Get<int64_t>();
  g.tickMs = in.Get<uint32_t>();
  g.modelTime = in.Get<uint32_t>();
  g.step = in.Get<uint32_t>();
  // The smallest entry is an empty login, only its 2-byte length, followed by the fixed race part.
  // The counts further down are bounded in the same way, for example 6 for a queue with its planet
  // number and a zero item count.
  for (uint32_t n = GetCount(in, 2 + Game::RacePartSize); n > 0 && in.Ok(); --n) {
    const std::string login = GetText(in);
    Game::RaceRecord race;
    std::strncpy(race.LognName, login.c_str(), sizeof race.LognName - 1);
    // A login that appears twice refuses the file instead of letting the second race replace the
    // first, which would also leave the name twice in raceOrder.
    if (!race.ReadRacePart(in) || g.races.count(login) != 0) return in.Fail();
    g.races[login] = race;
    g.raceOrder.push_back(login);
  }
  for (uint32_t n = GetCount(in, 6); n > 0 && in.Ok(); --n) {
    std::vector<DemoGalaxy::QueueItem>& items = g.queues[in.Get<uint32_t>()];
    // Inner counts are 16 bits and do not go through GetCount. A wrong one is stopped by the Ok
    // test, at the latest after 65535 turns.
    for (uint16_t k = in.Get<uint16_t>(); k > 0 && in.Ok(); --k) {
      DemoGalaxy::QueueItem item;
      item.id = in.Get<uint8_t>();
      item.code = in.Get<uint16_t>();
      item.remaining = in.Get<int16_t>();
      item.total = in.Get<int16_t>();
      items.push_back(item);
    }
  }
  g.budget = in.Get<uint8_t>();
  g.field = in.Get<uint8_t>();
  for (uint8_t& v : g.next) v = in.Get<uint8_t>();
  for (uint8_t& v : g.levelsToGo) v = in.Get<uint8_t>();
  g.researchMoved = in.Get<uint8_t>() != 0;
  for (int16_t& v : g.levels) v = in.Get<int16_t>();
  for (double& v : g.points) v = in.GetF64();
  g.designsLoaded = in.Get<uint8_t>() != 0;
  g.designChurns = in.Get<uint32_t>();
  for (uint32_t n = GetCount(in, 9); n > 0 && in.Ok(); --n) {
    OwnDesign& d = g.designs[in.Get<uint8_t>()];
    d.ship = in.Get<uint8_t>() != 0;
    d.hull = in.Get<uint8_t>();
    d.name = GetText(in);
    d.alias = in.Get<uint8_t>();
    d.related = in.Get<uint8_t>();
    d.slotCells = GetBytes(in);
  }
  for (uint32_t n = GetCount(in, 3); n > 0 && in.Ok(); --n) {
    // The slot is read in a statement of its own because an assignment evaluates its right side
    // first: with the read inside the brackets, GetBytes would take its bytes before the key. The
    // marker, planet and fleet keys below are read ahead for the same reason.
    const uint8_t slot = in.Get<uint8_t>();
    g.templates[slot] = GetBytes(in);
  }
  g.sMode = in.Get<uint8_t>();
  g.uMode = in.Get<uint8_t>();
  g.periodOldPI = in.Get<uint8_t>();
  g.periodOutScr = in.Get<uint16_t>();
  for (uint32_t n = GetCount(in, 3); n > 0 && in.Ok(); --n) {
    Diplomacy& d = g.diplomacy[in.Get<uint8_t>()];
    d.relation = in.Get<int8_t>();
    d.denyFlags = in.Get<uint8_t>();
  }
  for (uint32_t n = GetCount(in, 6); n > 0 && in.Ok(); --n) {
    const uint32_t marker = in.Get<uint32_t>();
    g.markerShares[marker] = GetBytes(in);
  }
  g.fleetsLoaded = in.Get<uint8_t>() != 0;
  g.nextFleetId = in.Get<uint32_t>();
  for (uint32_t n = GetCount(in, 40); n > 0 && in.Ok(); --n) {
    OwnFleet f;
    DemoGalaxy::Object& o = f.object;
    o.type = in.Get<uint8_t>();
    o.owner = in.Get<uint8_t>();
    o.id = in.Get<uint32_t>();
    o.x = in.Get<int32_t>();
    o.y = in.Get<int32_t>();
    o.waypoints = in.Get<uint8_t>();
    o.ships = in.Get<uint32_t>();
    for (uint16_t k = in.Get<uint16_t>(); k > 0 && in.Ok(); --k) {
      // Read before the call, since the order in which function arguments are evaluated is not
      // fixed and the two bytes could otherwise change places. The battle plans below do the same.
      const uint8_t design = in.Get<uint8_t>();
      o.extraGroups.emplace_back(design, in.Get<uint8_t>());
    }
    o.link = in.Get<uint32_t>();
    o.text = GetText(in);
    DemoGalaxy::FleetState& s = f.state;
    for (uint16_t k = in.Get<uint16_t>(); k > 0 && in.Ok(); --k) {
      DemoGalaxy::FleetGroup group;
      group.design = in.Get<uint8_t>();
      group.count = in.Get<uint8_t>();
      for (uint16_t d = in.Get<uint16_t>(); d > 0 && in.Ok(); --d) group.damage.push_back(in.GetF32());
      s.groups.push_back(std::move(group));
    }
    s.fuel = in.Get<int32_t>();
    for (int32_t& c : s.cargo) c = in.Get<int32_t>();
    for (uint16_t k = in.Get<uint16_t>(); k > 0 && in.Ok(); --k) {
      const uint8_t design = in.Get<uint8_t>();
      s.plans.emplace_back(design, GetBytes(in));
    }
    // The file holds no separate key for a fleet; the object's own id serves as one. This works
    // because LoadFleets and the split command also store each fleet under its object's id, and
    // new code that adds fleets has to keep to that.
    g.fleets[o.id] = std::move(f);
  }
  for (uint32_t n = GetCount(in, 6); n > 0 && in.Ok(); --n) {
    const uint32_t planet = in.Get<uint32_t>();
    g.mdLimits[planet] = in.Get<uint16_t>();
  }
  for (uint32_t n = GetCount(in, 8); n > 0 && in.Ok(); --n) {
    DoneTask& t = g.tasksDone[in.Get<uint32_t>()];
    t.id = in.Get<uint8_t>();
    t.task = in.Get<uint8_t>();
    t.record = GetBytes(in);
  }
  for (uint32_t n = GetCount(in, 8); n > 0 && in.Ok(); --n) {
    const uint32_t fleet = in.Get<uint32_t>();
    g.patrolStep[fleet] = in.Get<uint32_t>();
  }
  for (uint32_t n = GetCount(in, 4); n > 0 && in.Ok(); --n) g.colonised.insert(in.Get<uint32_t>());
  for (uint32_t n = GetCount(in, 26); n > 0 && in.Ok(); --n) {
    OwnPlanetFigures& f = g.ownPlanets[in.Get<uint32_t>()];
    for (uint8_t& c : f.concentration) c = in.Get<uint8_t>();
    for (int32_t& m : f.minerals) m = in.Get<int32_t>();
    f.population = in.Get<int32_t>();
    f.percent = in.Get<int8_t>();
    f.loss = in.Get<int16_t>();
  }
  g.routesLoaded = in.Get<uint8_t>() != 0;
  for (uint32_t n = GetCount(in, 38); n > 0 && in.Ok(); --n) {
    Route& r = g.routes[in.Get<uint32_t>()];
    r.word = in.Get<uint32_t>();
    r.x = in.Get<int32_t>();
    r.y = in.Get<int32_t>();
    r.fuel = in.Get<int32_t>();
    for (int32_t& c : r.cargo) c = in.Get<int32_t>();
    r.flags = in.Get<uint8_t>();
    // The number of waypoints is a single byte here, while the other nested lists use two, so a
    // route in the file has at most 255 points.
    for (uint8_t k = in.Get<uint8_t>(); k > 0 && in.Ok(); --k) {
      RoutePoint p;
      p.id = in.Get<uint8_t>();
      p.warp = in.Get<uint8_t>();
      p.keyWord = in.Get<uint32_t>();
      p.idName = in.Get<uint32_t>();
      p.x = in.Get<int32_t>();
      p.y = in.Get<int32_t>();
      p.task = in.Get<uint8_t>();
      p.record = GetBytes(in);
      r.points.push_back(std::move(p));
    }
  }
  for (uint32_t n = GetCount(in, 4); n > 0 && in.Ok(); --n) g.removed.push_back(in.Get<uint32_t>());
  char end[4] = {};
  in.Bytes(end, sizeof end);
  // All three tests are needed: the reads succeeded, the end marker stands where the sections
  // stop, and nothing follows it.
  return in.Ok() && std::memcmp(end, kEnd, sizeof end) == 0 && in.AtEnd();
}

// Returns false when no game file is configured, and otherwise whether the write succeeded. The
// file is built in memory first and handed over in one piece.
bool DemoServer::SaveGame() {
  if (m_Options.gameFile.empty()) return false;
  Game::TByteWriter out(4096);
  // Held until the function returns, the file write included, so the sections all show the same
  // moment and commands that need the lock wait meanwhile. The mutex is not recursive: a caller
  // must not hold it already.
  std::lock_guard<std::mutex> lock(m_Lock);
  out.Bytes(kMagic, sizeof kMagic).U16(kVersion);
  out.U32(m_Galaxy.Seed()).U32(m_Options.galaxy.objects).U32(m_Galaxy.Generation());
  out.I64(WallMs()).U32(m_TickMs).U32(m_ModelTime).U32(m_Step);
  out.U32(static_cast<uint32_t>(m_RaceOrder.size()));
  // The order list, not the map, decides which races are written. Each login in it must have its
  // entry in m_Races, as the brackets below would otherwise create a blank one.
  for (const std::string& login : m_RaceOrder) {
    PutText(out, login);
    m_Races[login].WriteRacePart(out);
  }
  out.U32(static_cast<uint32_t>(m_Queues.size()));
  for (const auto& [planet, items] : m_Queues) {
    out.U32(planet).U16(static_cast<uint16_t>(items.size()));
    for (const DemoGalaxy::QueueItem& item : items) out.U8(item.id).U16(item.code).I16(item.remaining).I16(item.total);
  }
  out.U8(m_ResearchBudget).U8(m_ResearchField);
  for (uint8_t v : m_Next) out.U8(v);
  for (uint8_t v : m_LevelsToGo) out.U8(v);
  out.U8(m_ResearchMoved ? 1 : 0);
  for (int16_t v : m_Levels) out.I16(v);
  for (double v : m_Points) out.F64(v);
  out.U8(m_OwnDesignsLoaded ? 1 : 0).U32(m_DesignChurns).U32(static_cast<uint32_t>(m_OwnDesigns.size()));
  for (const auto& [number, d] : m_OwnDesigns) {
    out.U8(number).U8(d.ship ? 1 : 0).U8(d.hull);
    PutText(out, d.name);
    out.U8(d.alias).U8(d.related);
    PutBytes(out, d.slotCells);
  }
  out.U32(static_cast<uint32_t>(m_Templates.size()));
  for (const auto& [slot, record] : m_Templates) {
    out.U8(slot);
    PutBytes(out, record);
  }
  out.U8(m_SMode).U8(m_UMode).U8(m_PeriodOldPI).U16(m_PeriodOutScr);
  out.U32(static_cast<uint32_t>(m_Diplomacy.size()));
  for (const auto& [player, d] : m_Diplomacy) out.U8(player).I8(d.relation).U8(d.denyFlags);
  out.U32(static_cast<uint32_t>(m_MarkerShares.size()));
  for (const auto& [marker, races] : m_MarkerShares) {
    out.U32(marker);
    PutBytes(out, races);
  }
  out.U8(m_FleetsLoaded ? 1 : 0).U32(m_NextFleetId).U32(static_cast<uint32_t>(m_Fleets.size()));
  for (const auto& [id, f] : m_Fleets) {
    const DemoGalaxy::Object& o = f.object;
    out.U8(o.type).U8(o.owner).U32(o.id).I32(o.x).I32(o.y).U8(o.waypoints).U32(o.ships);
    out.U16(static_cast<uint16_t>(o.extraGroups.size()));
    for (const auto& [design, count] : o.extraGroups) out.U8(design).U8(count);
    out.U32(o.link);
    PutText(out, o.text);
    out.U16(static_cast<uint16_t>(f.state.groups.size()));
    for (const DemoGalaxy::FleetGroup& g : f.state.groups) {
      out.U8(g.design).U8(g.count).U16(static_cast<uint16_t>(g.damage.size()));
      for (float d : g.damage) out.F32(d);
    }
    out.I32(f.state.fuel);
    for (int32_t c : f.state.cargo) out.I32(c);
    out.U16(static_cast<uint16_t>(f.state.plans.size()));
    for (const auto& [design, plan] : f.state.plans) {
      out.U8(design);
      PutBytes(out, plan);
    }
  }
  out.U32(static_cast<uint32_t>(m_MDLimits.size()));
  for (const auto& [planet, limit] : m_MDLimits) out.U32(planet).U16(limit);
  out.U32(static_cast<uint32_t>(m_TasksDone.size()));
  for (const auto& [fleet, t] : m_TasksDone) {
    out.U32(fleet).U8(t.id).U8(t.task);
    PutBytes(out, t.record);
  }
  out.U32(static_cast<uint32_t>(m_PatrolStep.size()));
  for (const auto& [fleet, step] : m_PatrolStep) out.U32(fleet).U32(step);
  out.U32(static_cast<uint32_t>(m_Colonised.size()));
  for (uint32_t planet : m_Colonised) out.U32(planet);
  out.U32(static_cast<uint32_t>(m_OwnPlanets.size()));
  for (const auto& [planet, f] : m_OwnPlanets) {
    out.U32(planet);
    for (uint8_t c : f.concentration) out.U8(c);
    for (int32_t m : f.minerals) out.I32(m);
    out.I32(f.population).I8(f.percent).I16(f.loss);
  }
  out.U8(m_RoutesLoaded ? 1 : 0).U32(static_cast<uint32_t>(m_Routes.size()));
  for (const auto& [fleet, r] : m_Routes) {
    out.U32(fleet).U32(r.word).I32(r.x).I32(r.y).I32(r.fuel);
    for (int32_t c : r.cargo) out.I32(c);
    out.U8(r.flags).U8(static_cast<uint8_t>(r.points.size()));
    for (const RoutePoint& p : r.points) {
      out.U8(p.id).U8(p.warp).U32(p.keyWord).U32(p.idName).I32(p.x).I32(p.y).U8(p.task);
      PutBytes(out, p.record);
    }
  }
  out.U32(static_cast<uint32_t>(m_Removed.size()));
  for (uint32_t id : m_Removed) out.U32(id);
  out.Bytes(kEnd, sizeof kEnd);
  m_LastSave = m_ModelTime;
  return Platform::WriteFileAtomic(m_Options.gameFile, out.Vector());
}

// Needs the options and the galaxy in place, because the file is checked against them. It takes no
// lock, so it belongs before other threads use this state. Each early return leaves the game as it
// was and puts the reason in m_GameLoad.
void DemoServer::LoadGame() {
  const std::string bytes = ReadFileBytes(m_Options.gameFile);
  if (bytes.empty()) {
    m_GameLoad = "no game file";
    return;
  }
  Game::TByteReader in(bytes.data(), bytes.size());
  char magic[4] = {};
  in.Bytes(magic, sizeof magic);
  const uint16_t version = in.Get<uint16_t>();
  const uint32_t seed = in.Get<uint32_t>(), objects = in.Get<uint32_t>(), generation = in.Get<uint32_t>();
  if (!in.Ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion) {
    m_GameLoad = "the game file is not one of this server's";
    return;
  }
  // The saved numbers of planets, fleets and designs mean something only in the galaxy they came
  // from, so its identity is settled before the sections are read.
  if (seed != m_Galaxy.Seed() || objects != m_Options.galaxy.objects || generation != m_Galaxy.Generation()) {
    m_GameLoad = "the game file holds another galaxy";
    return;
  }
  SavedGame g;
  if (!SavedGame::Read(in, g)) {
    m_GameLoad = "the game file is damaged";
    return;
  }
  // The clock ran on while the server was down, at the pace it ran at; a
  // clock set back meanwhile moves it on by nothing. A game's clock never
  // goes back: a clock file that went further (an older server) holds.
  const int64_t down = std::max<int64_t>(0, WallMs() - g.savedAt);
  // Uses the tick length saved in the file, not the present one; a length of zero counts as no
  // time passed. Part ticks are dropped: 10250 ms at 500 ms a tick give 20.
  const uint64_t ticks = g.tickMs == 0 ? 0 : static_cast<uint64_t>(down) / g.tickMs;
  // The ticks left before the 32-bit model time would wrap. From 4294967290 there are 5, so a
  // longer pause stops the clock at 4294967295 instead of starting it again near zero.
  const uint32_t room = std::numeric_limits<uint32_t>::max() - g.modelTime;
  m_TicksWhileDown = static_cast<uint32_t>(std::min<uint64_t>(ticks, room));
  // With 1000 saved and 20 ticks passed the file gives 1020; a server already at 1050 stays at
  // 1050.
  m_ModelTime = std::max<uint32_t>(m_ModelTime, g.modelTime + m_TicksWhileDown);
  m_LastSave = m_ModelTime;
  m_Step = g.step;
  m_Races = std::move(g.races);
  m_RaceOrder = std::move(g.raceOrder);
  m_Queues = std::move(g.queues);
  m_ResearchBudget = g.budget;
  m_ResearchField = g.field;
  // Plain arrays cannot be assigned, so they are copied. The length comes from the saved side,
  // which means the server's arrays must hold at least six entries.
  std::copy(std::begin(g.next), std::end(g.next), m_Next);
  std::copy(std::begin(g.levelsToGo), std::end(g.levelsToGo), m_LevelsToGo);
  m_ResearchMoved = g.researchMoved;
  std::copy(std::begin(g.levels), std::end(g.levels), m_Levels);
  std::copy(std::begin(g.points), std::end(g.points), m_Points);
  m_OwnDesignsLoaded = g.designsLoaded;
  m_DesignChurns = g.designChurns;
  m_OwnDesigns = std::move(g.designs);
  m_Templates = std::move(g.templates);
  m_SMode = g.sMode;
  m_UMode = g.uMode;
  m_PeriodOldPI = g.periodOldPI;
  m_PeriodOutScr = g.periodOutScr;
  m_Diplomacy = std::move(g.diplomacy);
  m_MarkerShares = std::move(g.markerShares);
  m_FleetsLoaded = g.fleetsLoaded;
  // The larger number wins so that an id already handed out is not given to another fleet: with
  // 500 here and 510 in the file, the next split gets 510.
  m_NextFleetId = std::max(m_NextFleetId, g.nextFleetId);
  m_Fleets = std::move(g.fleets);
  m_MDLimits = std::move(g.mdLimits);
  m_TasksDone = std::move(g.tasksDone);
  m_PatrolStep = std::move(g.patrolStep);
  m_Colonised = std::move(g.colonised);
  m_OwnPlanets = std::move(g.ownPlanets);
  m_RoutesLoaded = g.routesLoaded;
  m_Routes = std::move(g.routes);
  m_Removed = std::move(g.removed);
  // An empty text is the sign of a loaded game, so it is cleared last, after all the state has
  // been taken over.
  m_GameLoad.clear();
}

}  // namespace TestSupport
