#include "support/demo/galaxy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <unordered_map>

#include "client/foundation/base/bytes.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/research.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/core/objectmessage.h"
#include "support/messages.h"
#include "support/technology.h"

namespace TestSupport {

namespace {

// Message types and the object kinds the messages name.
enum : uint8_t {
  mtModelTimer = 1,
  mtNewStarMap = 2,
  mtObject = 5,
  mtPlayer = 6,
  mtDesign = 7,
  mtResearch = 8,
  mtTechnology = 9
};
enum : uint8_t {
  okDeepSpace = 1,
  okPlanet = 2,
  okWormhole = 3,
  okMineField = 4,
  okDebris = 5,
  okPacket = 6,
  okFleet = 7,
  okBattle = 8,
  okMarker = 9
};

// Items per category: as many as the shipped technology texts name.
constexpr uint8_t kCategoryCounts[19] = {35, 15, 8, 12, 13, 24, 12, 14, 7, 6, 15, 18, 9, 7, 9, 8, 5, 20, 13};

// Slot groups: a component fits a slot whose group mask shares a bit with its
// own; group g is the bit 1 << g, engines being group 2 and orbital devices
// group 13, so that the slot kinds of the game's slot-mask table apply.
enum : uint16_t {
  sgEngine = 0x0004,
  sgShield = 0x0008,
  sgArmor = 0x0010,
  sgScanner = 0x0020,
  sgBeam = 0x0040,
  sgTorpedo = 0x0080,
  sgBomb = 0x0100,
  sgMines = 0x0200,
  sgMining = 0x0400,
  sgElectrical = 0x0800,
  sgMechanical = 0x1000,
  sgOrbital = 0x2000
};
constexpr uint16_t kCategoryGroup[19] = {
    0,        sgEngine,     sgShield,     sgArmor, sgScanner, sgBeam,    sgTorpedo, sgBomb, sgMines,
    sgMining, sgMechanical, sgElectrical, 0,       sgOrbital, sgOrbital, 0,         0,      0,
    0};
// The slot kinds the hulls use: general purpose, scanner or device, weapon or
// shield, shield or armour.
constexpr uint16_t kGeneralSlot = sgShield | sgArmor | sgScanner | sgBeam | sgTorpedo | sgElectrical | sgMechanical;
constexpr uint16_t kScannerSlot = sgScanner | sgElectrical | sgMechanical;
constexpr uint16_t kWeaponSlot = sgShield | sgBeam | sgTorpedo;
constexpr uint16_t kDefenceSlot = sgShield | sgArmor;

// A small deterministic generator (splitmix64): the same seed gives the same
// galaxy on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }
  int32_t Between(int32_t low, int32_t high) {
    return high <= low ? low : low + static_cast<int32_t>(Below(static_cast<uint32_t>(high - low + 1)));
  }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

 private:
  uint64_t m_State;
};

// Slots (not counting cargo or dock cells) of a hull of the catalogue.
uint8_t RealSlotCount(uint8_t category, uint8_t index) {
  return category == 0 ? static_cast<uint8_t>(2 + index % 4) : static_cast<uint8_t>(2 + index % 3);
}

// Cargo capacity of a ship hull and dock capacity of a starbase hull.
int16_t ShipCargo(uint8_t index) { return static_cast<int16_t>(index >= 2 && index <= 5 ? 70 * index : 0); }
int16_t StarbaseDock(uint8_t index) {
  return static_cast<int16_t>(index == 2 ? 200 : index == 3 || index == 5 ? -1 : 0);
}

struct THullSlotSpec {
  uint8_t position;
  uint8_t capacity;
  uint16_t mask;
};

uint8_t At(int column, int row) { return static_cast<uint8_t>(column | row << 4); }

// The slot layout of a hull on the 10 x 10 grid of the slot picture, each
// slot two units wide and high: ship hulls have the engine slot at the back
// (column 0), the general slots in pairs after it, a cargo hold when the hull
// carries cargo, and the scanner slot at the front; starbase hulls have their
// slots in a square beside the dock. Cargo and dock cells (capacity 0) follow
// the slots, so design slot s is hull slot s.
std::vector<THullSlotSpec> HullSlots(uint8_t category, uint8_t index) {
  std::vector<THullSlotSpec> slots;
  const uint8_t n = RealSlotCount(category, index);
  if (category == 0) {
    const int general = n - 2, columns = (general + 1) / 2;
    const int middle = general >= 2 ? 1 : 0;
    const bool cargo = ShipCargo(index) != 0;
    slots.push_back({At(0, middle), 1, sgEngine});
    const int front = 2 + 2 * columns + (cargo ? (columns > 1 ? 2 : 4) : 0);
    slots.push_back({At(front, middle), static_cast<uint8_t>(1 + index % 2), kScannerSlot});
    for (int j = 0; j < general; ++j) {
      const bool alone = j / 2 == columns - 1 && general % 2 == 1;
      slots.push_back(
          {At(2 + 2 * (j / 2), alone ? middle : 2 * (j % 2)), static_cast<uint8_t>(1 + (index + j) % 3), kGeneralSlot});
    }
    if (cargo) {
      const int first = 2 + 2 * columns, last = front - 2;
      slots.push_back({At(first, middle), 0, 0});
      slots.push_back({At(last, middle), 0, 0});
    }
  } else {
    for (uint8_t i = 0; i < n; ++i) {
      const uint16_t mask = i == 0           ? kWeaponSlot
                            : i == 1         ? kDefenceSlot
                            : index % 2 == 0 ? uint16_t{sgOrbital}
                                             : kGeneralSlot;
      slots.push_back({At(2 * (i % 2), 2 * (i / 2)), static_cast<uint8_t>(1 + (index + i) % 3), mask});
    }
    if (StarbaseDock(index) != 0) {
      slots.push_back({At(4, 0), 0, 0});
      slots.push_back({At(5, 2), 0, 0});
    }
  }
  return slots;
}

TechItem CatalogueItem(uint8_t category, uint8_t index) {
  TechItem item;
  item.number = static_cast<uint8_t>(index + 1);
  item.category = category;
  item.index = index;
  const int16_t tier = static_cast<int16_t>(index * 26 / std::max<int>(kCategoryCounts[category], 1));
  for (int f = 0; f < 6; ++f) item.required[f] = (f == category % 6 || f == (category + index) % 6) ? tier : 0;
  item.cost[0] = static_cast<int16_t>(4 + index * 2);
  item.cost[1] = static_cast<int16_t>(index % 3 * 5);
  item.cost[2] = static_cast<int16_t>(2 + index);
  item.cost[3] = static_cast<int16_t>(10 + index * 6);
  item.mass = static_cast<uint16_t>(category == 18 ? 0 : 2 + index * 3);
  item.groupMask = kCategoryGroup[category];
  Game::TByteWriter w;
  const int i = index;
  switch (category) {
    case 0: {  // ship hull: fuel, cargo, armour, value; then the slots
      item.flags = static_cast<uint16_t>(0x20u << std::min(index / 4, 8));
      item.mass = static_cast<uint16_t>(8 + index * 12);
      w.I16(static_cast<int16_t>(100 + i * 60)).I16(ShipCargo(index));
      w.I16(static_cast<int16_t>(20 + i * 25)).I8(static_cast<int8_t>(1 + i % 9));
      const auto slots = HullSlots(0, index);
      w.U8(1).U8(static_cast<uint8_t>(slots.size()));
      for (const auto& s : slots) w.U8(s.position).U8(s.capacity).U16(s.mask);
      break;
    }
    case 1:  // engine: economic, optimal and highest safe warp, fuel use by warp
      w.U8(static_cast<uint8_t>(std::min(2 + i / 3, 9))).U8(static_cast<uint8_t>(std::min(4 + i / 3, 9)));
      w.U8(static_cast<uint8_t>(std::min(5 + i / 2, 9)));
      for (int warp = 1; warp <= 10; ++warp) w.I16(static_cast<int16_t>(warp * warp * 8 * 15 / (15 + i)));
      break;
    case 2:
    case 3:
      w.I16(static_cast<int16_t>(25 + i * 30));
      break;
    case 4:
    case 15:
      w.I32(50 + i * 25).I32(i % 3 == 2 ? 30 + i * 10 : 0);
      break;
    case 5:
      w.I16(static_cast<int16_t>(10 + i * 8))
          .I16(static_cast<int16_t>(1 + i % 3))
          .I8(static_cast<int8_t>(i % 4))
          .I16(static_cast<int16_t>(10 + i * 8));
      break;
    case 6:
      w.I16(static_cast<int16_t>(20 + i * 12))
          .I16(static_cast<int16_t>(4 + i % 2))
          .I8(static_cast<int8_t>(i % 3))
          .I8(static_cast<int8_t>(35 + i * 4));
      break;
    case 7:
      w.F32(0.6f + 0.3f * static_cast<float>(i)).I16(static_cast<int16_t>(i * 50)).I16(static_cast<int16_t>(i * 5));
      break;
    case 8:
      w.I8(static_cast<int8_t>(i >= 4 ? 1 : 0)).I16(static_cast<int16_t>(40 + i * 30));
      break;
    case 9:
      w.I16(static_cast<int16_t>(5 + i * 4));
      break;
    case 10:
    case 11:
      w.F32(5.0f + static_cast<float>(i) * 2.5f).I16(static_cast<int16_t>(i * 3));
      break;
    case 12: {  // starbase hull: dock, armour, value; then the slots
      item.mass = static_cast<uint16_t>(100 + index * 50);
      w.I16(StarbaseDock(index));
      w.I16(static_cast<int16_t>(250 + i * 200)).I8(static_cast<int8_t>(2 + i));
      const auto slots = HullSlots(12, index);
      w.U8(1).U8(static_cast<uint8_t>(slots.size()));
      for (const auto& s : slots) w.U8(s.position).U8(s.capacity).U16(s.mask);
      break;
    }
    case 13:
      w.I16(static_cast<int16_t>(i == 6 ? -1 : 100 + i * 150)).I32(i >= 5 ? -1 : 80 + i * 120);
      break;
    case 14:
      w.U8(static_cast<uint8_t>(5 + i));
      break;
    case 16:
      for (int kind = 0; kind < 2; ++kind)
        for (int n = 1; n <= 10; ++n) w.I8(static_cast<int8_t>(std::min(99, n * (5 + i * 2) / (kind + 1))));
      break;
    case 17: {
      const int e = i % 3;
      item.flags = static_cast<uint16_t>(0x20u << e);
      for (int k = 0; k < 3; ++k) w.I8(static_cast<int8_t>(k == e ? 3 + i / 3 : 0));
      break;
    }
    case 18:
      // Mines and factories cost the race's own resource price; the packets
      // and dismantling entries cost nothing. The third entry sends a packet
      // on to a planet the player names. Mines and factories are built
      // automatically too (0x08: the items a production template holds).
      if (index == 0) item.flags = 0x20 | 0x08;
      if (index == 1) item.flags = 0x40 | 0x08;
      if (index == 2) item.flags = 0x2000;
      if (index >= 10) item.mass = 666;
      break;
    default:
      break;
  }
  item.own = w.Take();
  return item;
}

}  // namespace

// ---- generation ---------------------------------------------------------------

DemoGalaxy::DemoGalaxy(const DemoOptions& options)
    : m_Seed(options.seed), m_ObjectsWanted(std::max<uint32_t>(options.objects, 60)) {
  // The galaxy's identity: another seed or size is another game.
  m_Generation = 0x0DE30000u ^ (m_Seed * 2654435761u) ^ (m_ObjectsWanted * 40503u);
  if (m_Generation == 0) m_Generation = 1;
  m_GameName = "Demo galaxy " + std::to_string(m_Seed);
  m_StartTime = 12 * UnitsPerYear + 300;
  BuildCatalogue();
  BuildPlayers();
  BuildPlanets();
  BuildDesigns();
  BuildObjects();
  BuildStarMap();
}

void DemoGalaxy::BuildCatalogue() {
  std::vector<TechItem> items;
  m_CategoryCounts.assign(std::begin(kCategoryCounts), std::end(kCategoryCounts));
  for (uint8_t c = 0; c < 19; ++c)
    for (uint8_t i = 0; i < kCategoryCounts[c]; ++i) items.push_back(CatalogueItem(c, i));
  m_Catalogue = TechSection(items);

  // The own player knows the first third of every category (at least two items).
  for (uint8_t c = 0; c < 19; ++c) {
    const uint8_t n = std::max<uint8_t>(2, static_cast<uint8_t>(kCategoryCounts[c] / 3));
    for (uint8_t i = 0; i < n && i < kCategoryCounts[c]; ++i) m_OwnTech.emplace_back(c, i);
  }
  // The hulls the designs below use.
  for (uint8_t hull : {6, 10, 11})
    if (std::find(m_OwnTech.begin(), m_OwnTech.end(), std::make_pair<uint8_t, uint8_t>(0, uint8_t(hull))) ==
        m_OwnTech.end())
      m_OwnTech.emplace_back(0, hull);
  m_Levels = {6, 5, 7, 4, 6, 5};
}

void DemoGalaxy::BuildPlayers() {
  Random rng(m_Seed ^ 0x51u);
  static const char* const Names[4] = {"Vorn Collective", "Keshari", "Draxxi Horde", "Ulmar League"};
  static const char* const Languages[4] = {"ENG", "RUS", "ENG", "ENG"};
  static const int8_t Relations[4] = {4, 2, 0, 1};
  for (uint8_t k = 0; k < 4; ++k) {
    Player p;
    p.number = static_cast<uint8_t>(k + 2);
    p.name = Names[k];
    p.language = Languages[k];
    p.raceType = static_cast<uint8_t>((k + 1 + rng.Below(3)) % 8);
    p.emblem = static_cast<uint8_t>(rng.Below(32));
    p.relation = Relations[k];
    p.diplomacy = static_cast<uint8_t>(k == 0 ? 0x03 : 0x00);
    m_Others.push_back(p);
  }
}

void DemoGalaxy::BuildPlanets() {
  Random rng(m_Seed ^ 0xA5A5u);
  const uint32_t planets = std::max<uint32_t>(24, m_ObjectsWanted / 2);
  m_SectorsPerSide = std::clamp<uint32_t>(static_cast<uint32_t>(std::sqrt(planets / 3.0)), 4, 100);
  const uint32_t size = static_cast<uint32_t>(std::sqrt(static_cast<double>(planets)) * 22.0);
  m_UniverseSize = (size + m_SectorsPerSide - 1) / m_SectorsPerSide * m_SectorsPerSide;

  // A jittered grid: every planet in a cell of its own, so none overlap.
  const uint32_t cellsPerSide = static_cast<uint32_t>(std::ceil(std::sqrt(planets * 1.6)));
  const int32_t cell = MapUnits() / static_cast<int32_t>(cellsPerSide);
  std::vector<uint32_t> cells(cellsPerSide * cellsPerSide);
  for (uint32_t i = 0; i < cells.size(); ++i) cells[i] = i;
  for (uint32_t i = static_cast<uint32_t>(cells.size()) - 1; i > 0; --i) std::swap(cells[i], cells[rng.Below(i + 1)]);
  m_Planets.resize(planets);
  for (uint32_t i = 0; i < planets; ++i) {
    Planet& p = m_Planets[i];
    p.id = i;
    p.x = static_cast<int32_t>(cells[i] % cellsPerSide) * cell + rng.Between(cell / 5, cell * 4 / 5);
    p.y = static_cast<int32_t>(cells[i] / cellsPerSide) * cell + rng.Between(cell / 5, cell * 4 / 5);
  }

  // Home planets: the own one left of the centre, the others around it.
  const double anchors[5][2] = {{0.38, 0.42}, {0.62, 0.35}, {0.70, 0.72}, {0.22, 0.78}, {0.15, 0.18}};
  m_Homes.assign(MaxPlayers + 1, UINT32_MAX);
  auto nearest = [&](double fx, double fy) {
    const double x = fx * MapUnits(), y = fy * MapUnits();
    std::vector<uint32_t> order(planets);
    for (uint32_t i = 0; i < planets; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const double da = std::hypot(m_Planets[a].x - x, m_Planets[a].y - y);
      const double db = std::hypot(m_Planets[b].x - x, m_Planets[b].y - y);
      return da != db ? da < db : a < b;
    });
    return order;
  };
  const uint32_t ownCount = std::clamp<uint32_t>(planets / 40, 4, 400);
  const uint32_t foreignCount = std::clamp<uint32_t>(planets / 60, 3, 300);
  for (uint8_t k = 0; k < 5; ++k) {
    const uint8_t owner = static_cast<uint8_t>(k + 1);
    const std::vector<uint32_t> order = nearest(anchors[k][0], anchors[k][1]);
    uint32_t taken = 0;
    const uint32_t want = k == 0 ? ownCount : foreignCount;
    for (uint32_t idx : order) {
      if (taken == want) break;
      Planet& p = m_Planets[idx];
      if (p.state != Unexplored) continue;
      if (taken == 0) m_Homes[owner] = idx;
      p.state = k == 0 ? Own : Foreign;
      p.owner = owner;
      p.population = taken == 0 ? 250000 + rng.Below(100000) : 8000 + rng.Below(90000);
      p.starbase = taken == 0 || (k == 0 && taken == 2);
      ++taken;
    }
  }
  // The own scanners see unowned planets around the home; a few far ones were
  // visited by scouts.
  const Planet& home = m_Planets[m_Homes[SelfNumber]];
  const double seen = MapUnits() * 0.22;
  for (Planet& p : m_Planets) {
    if (p.state != Unexplored) continue;
    if (std::hypot(p.x - home.x, p.y - home.y) < seen || rng.Below(10) == 0) p.state = Unowned;
  }
  uint8_t queue = 0;
  for (Planet& p : m_Planets)
    if (p.state == Own) p.queueItems = static_cast<uint8_t>(1 + queue++ % 4);
}

void DemoGalaxy::BuildDesigns() {
  // Own ships and starbases; (category, index, count) per hull slot, index 255
  // an empty slot.
  auto design = [&](uint8_t number, uint8_t player, const char* name, bool ship, uint8_t hull,
                    std::vector<std::pair<uint8_t, uint8_t>> fits) {
    Design d;
    d.number = number;
    d.player = player;
    d.name = name;
    d.ship = ship;
    d.hull = hull;
    const auto slots = HullSlots(ship ? 0 : 12, hull);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (i < fits.size()) {
        d.slotCells.insert(d.slotCells.end(), {fits[i].first, fits[i].second, slots[i].capacity});
      } else {
        d.slotCells.insert(d.slotCells.end(), {0, 255, 0});
      }
    }
    m_Designs.push_back(d);
  };
  design(0, SelfNumber, HostileName, true, 0, {{1, 0}, {4, 0}});
  design(1, SelfNumber, "Ore Barge", true, 2, {{1, 1}, {4, 1}, {3, 0}, {3, 1}});
  design(2, SelfNumber, "Seedship", true, 6, {{1, 1}, {4, 0}, {10, 0}});
  design(3, SelfNumber, "Lancer", true, 10, {{1, 2}, {4, 2}, {5, 1}});
  design(4, SelfNumber, "Warden", true, 11, {{1, 2}, {11, 1}, {5, 2}, {2, 1}});
  design(10, SelfNumber, "Harbour", false, 2, {{5, 1}, {2, 1}, {13, 0}, {14, 0}});
  design(11, SelfNumber, "Picket Fort", false, 1, {{5, 0}, {2, 0}, {3, 0}});
  for (const Player& p : m_Others) {
    design(0, p.number, "Scout", true, 0, {{1, 0}, {4, 0}});
    design(1, p.number, "Raider", true, 10, {{1, 3}, {4, 1}, {5, 3}, {6, 1}});
    design(2, p.number, "Freighter", true, 3, {{1, 1}});
    design(10, p.number, "Bastion", false, 4, {{5, 2}, {2, 2}});
  }
}

void DemoGalaxy::BuildObjects() {
  Random rng(m_Seed ^ 0x7Eu);
  const uint32_t others =
      m_ObjectsWanted > m_Planets.size() ? m_ObjectsWanted - static_cast<uint32_t>(m_Planets.size()) : 30;
  const uint32_t fleets = std::max<uint32_t>(8, others / 2);
  const uint32_t markers = std::max<uint32_t>(4, others * 8 / 100);
  const uint32_t packets = std::max<uint32_t>(3, others / 10);
  const uint32_t wormholes = std::max<uint32_t>(2, others * 8 / 100) & ~1u;
  const uint32_t mines = std::max<uint32_t>(3, others * 12 / 100);
  const uint32_t used = fleets + markers + packets + wormholes + mines + 1;
  const uint32_t debris = others > used + 2 ? others - used : 2;

  const int32_t map = MapUnits();
  auto point = [&](int32_t cx, int32_t cy, int32_t spread) {
    const int32_t x = std::clamp(cx + rng.Between(-spread, spread), 1, map - 2);
    const int32_t y = std::clamp(cy + rng.Between(-spread, spread), 1, map - 2);
    return std::make_pair(x, y);
  };
  const Planet& home = m_Planets[m_Homes[SelfNumber]];
  const int32_t near = map / 6;
  std::vector<uint32_t> ownPlanets;
  for (const Planet& p : m_Planets)
    if (p.state == Own) ownPlanets.push_back(p.id);

  // Fleets: a quarter are the player's own (at least three), near home; the
  // rest belong to the four other players, around their homes.
  const uint32_t ownFleets = std::max<uint32_t>(3, fleets / 4);
  for (uint32_t i = 0; i < fleets; ++i) {
    Object o;
    o.type = okFleet;
    o.id = 100 + i;
    if (i < ownFleets) {
      o.owner = SelfNumber;
      if (i % 3 == 0) {
        const Planet& at = m_Planets[ownPlanets[i / 3 % ownPlanets.size()]];
        o.x = at.x;
        o.y = at.y;
      } else {
        std::tie(o.x, o.y) = point(home.x, home.y, near);
      }
      o.waypoints = static_cast<uint8_t>(1 + i % 4);
    } else {
      o.owner = static_cast<uint8_t>(2 + i % 4);
      const Planet& theirs = m_Planets[m_Homes[o.owner]];
      std::tie(o.x, o.y) = i % 5 == 0 ? point(map / 2, map / 2, map / 2 - 2) : point(theirs.x, theirs.y, near);
    }
    o.ships = 1 + i % 7;
    m_Objects.push_back(o);
  }
  for (uint32_t i = 0; i < markers; ++i) {
    Object o;
    o.type = okMarker;
    o.owner = i % 3 == 2 ? 2 : SelfNumber;
    o.id = 1 + i;
    std::tie(o.x, o.y) = point(home.x, home.y, near * 2);
    static const char* const Notes[6] = {"Rally point", "Scout here", "Rich ore", "Border", "Danger", "Colonise next"};
    o.text = Notes[i % 6];
    m_Objects.push_back(o);
  }
  for (uint32_t i = 0; i < packets; ++i) {
    Object o;
    o.type = okPacket;
    o.owner = i % 2 == 0 ? SelfNumber : static_cast<uint8_t>(2 + i % 4);
    o.id = 5000 + i;
    std::tie(o.x, o.y) = point(home.x, home.y, near * 2);
    m_Objects.push_back(o);
  }
  for (uint32_t i = 0; i < wormholes; i += 2) {
    Object a, b;
    a.type = b.type = okWormhole;
    a.id = 7000 + i;
    b.id = 7001 + i;
    a.link = b.id;
    b.link = a.id;
    std::tie(a.x, a.y) = point(map / 2, map / 2, map / 2 - 2);
    std::tie(b.x, b.y) = point(map / 2, map / 2, map / 2 - 2);
    m_Objects.push_back(a);
    m_Objects.push_back(b);
  }
  for (uint32_t i = 0; i < mines; ++i) {
    Object o;
    o.type = okMineField;
    o.owner = i % 3 == 0 ? SelfNumber : static_cast<uint8_t>(2 + i % 4);
    o.id = 9000 + i;
    const Planet& around = m_Planets[m_Homes[o.owner]];
    std::tie(o.x, o.y) = point(around.x, around.y, near);
    m_Objects.push_back(o);
  }
  for (uint32_t i = 0; i < debris; ++i) {
    Object o;
    o.type = okDebris;
    o.owner = i % 4 == 0 ? SelfNumber : 0;
    o.id = 11000 + i;
    std::tie(o.x, o.y) = point(map / 2, map / 2, map / 2 - 2);
    m_Objects.push_back(o);
  }
  // One battle between an own fleet and a hostile one, near home.
  Object battle;
  battle.type = okBattle;
  battle.id = 13000;
  std::tie(battle.x, battle.y) = point(home.x, home.y, near / 2);
  // It is fought where the second own fleet stands (one in open space), so the
  // battle's point holds a fleet and its owner.
  battle.x = m_Objects[1].x;
  battle.y = m_Objects[1].y;
  m_Objects.push_back(battle);
  // Two more own fleets where the first own fleet stands, so that several own
  // fleets share a point (to merge), one of them of four designs (to split).
  // Their numbers follow the other fleets' (from 4000, as in a small galaxy):
  // a number two fleets of one owner share names one fleet to the client.
  const Object& first = m_Objects.front();
  const uint32_t extraIds = std::max<uint32_t>(4000, 100 + fleets);
  for (uint32_t k = 0; k < 2; ++k) {
    Object o;
    o.type = okFleet;
    o.owner = SelfNumber;
    o.id = extraIds + k;
    o.x = first.x;
    o.y = first.y;
    o.waypoints = 1;
    o.ships = k == 0 ? 2 : 4;
    if (k == 1) o.extraGroups = {{3, 2}, {4, 1}};
    m_Objects.push_back(o);
  }
}

void DemoGalaxy::BuildStarMap() {
  Game::TByteWriter out;
  out.Bytes("OVNA", 4).U16(FileVersion);
  // The parameter record of a file whose version part D is below 16: 155
  // bytes, without the three closing u16 fields.
  out.U32(m_Generation);
  out.Text(m_GameName.c_str(), 81);
  out.U8(MaxPlayers).U8(0).U32(m_UniverseSize);
  // The size figure the map derives its zooms from (it takes the square root
  // and multiplies by the light year itself): the galaxy's width in light years.
  out.U32(m_UniverseSize);
  out.U32(SectorCount()).U32(static_cast<uint32_t>(m_Planets.size())).U32(UnitsPerYear);
  out.F32(static_cast<float>(UnitsPerYear) / 3600.0f);
  // The calendar in ticks: second, minute, hour, day, month, year.
  for (uint32_t unit : {1u, 1u, 1u, 4u, 120u, UnitsPerYear}) out.U32(unit);
  out.U8(0).U32(1).U32(m_StartTime).U32(TickMs).U8(0).U8(0).U8(0).U32(0);
  out.Bytes(m_Catalogue.data(), m_Catalogue.size());
  // The sectors in row-major order, each with its planets.
  const uint32_t n = SectorCount();
  std::vector<std::vector<uint32_t>> bySector(n);
  for (const Planet& p : m_Planets) bySector[KeySector(p.x, p.y)].push_back(p.id);
  for (uint32_t s = 0; s < n; ++s) {
    out.U32(static_cast<uint32_t>(bySector[s].size()));
    for (uint32_t id : bySector[s]) out.I32(m_Planets[id].x).I32(m_Planets[id].y).U32(id);
  }
  m_StarMap = out.Take();
}

uint32_t DemoGalaxy::KeySector(int32_t x, int32_t y) const {
  const int32_t side = MapUnits() / static_cast<int32_t>(m_SectorsPerSide);
  if (x < 0 || y < 0 || x >= MapUnits() || y >= MapUnits()) return SectorCount();
  return static_cast<uint32_t>(y / side) * m_SectorsPerSide + static_cast<uint32_t>(x / side);
}

uint8_t DemoGalaxy::HullSlotCount(uint8_t category, uint8_t index) {
  return static_cast<uint8_t>(HullSlots(category, index).size());
}

uint32_t DemoGalaxy::KeyWordAt(uint8_t type, uint8_t owner, int32_t x, int32_t y) const {
  return KeyWord(type, owner, KeySector(x, y));
}

std::vector<DemoGalaxy::QueueItem> DemoGalaxy::InitialQueue(const Planet& planet) const {
  // Factories, mines, then ships of own designs (a hauler, a lancer).
  const uint16_t codes[4] = {static_cast<uint16_t>(18 << 3 | 1 << 9), static_cast<uint16_t>(18 << 3 | 0 << 9),
                             static_cast<uint16_t>(0x02 | 1 << 9), static_cast<uint16_t>(0x02 | 3 << 9)};
  std::vector<QueueItem> items;
  for (uint8_t k = 0; k < planet.queueItems && k < 4; ++k)
    items.push_back(
        {static_cast<uint8_t>(k + 1), codes[k], static_cast<int16_t>(10 - k * 2), static_cast<int16_t>(20 - k * 3)});
  return items;
}

Bytes DemoGalaxy::QueueMessage(const Planet& planet, const std::vector<QueueItem>& items) const {
  Message q;
  q.U8(mtObject)
      .U32(KeyWord(okPlanet, planet.owner, KeySector(planet.x, planet.y)))
      .U32(planet.id)
      .U8(Game::pqFullInfo);
  q.U8(static_cast<uint8_t>(items.size()));
  for (size_t k = 0; k < items.size(); ++k) {
    const float invested[4] = {k == 0 ? 3.0f : 0.0f, 0.0f, 0.0f, k == 0 ? 12.5f : 0.0f};
    q.QueueItem(items[k].id, items[k].code, items[k].remaining, items[k].total, invested);
  }
  return q.Take();
}

std::string DemoGalaxy::PlanetName(uint32_t id) { return "Planet " + std::to_string(id); }

// ---- messages -----------------------------------------------------------------

Bytes DemoGalaxy::ModelTimer(uint32_t modelTime, uint32_t tickMs) {
  return Message().U8(mtModelTimer).U32(modelTime).U32(tickMs).U8(24).U8(0xAA).Take();
}

std::vector<Bytes> DemoGalaxy::StarMapMessages() const {
  Message m;
  m.U8(mtNewStarMap).U8('U').U32(static_cast<uint32_t>(m_StarMap.size())).Bytes(m_StarMap);
  return {m.Take()};
}

std::vector<Bytes> DemoGalaxy::PlayerMessages(const Game::RaceRecord& self,
                                              const std::vector<Game::RaceRecord>& neighbours) const {
  std::vector<Bytes> out;
  // FullInfo: the other players, then the own race record (without the login
  // fields: the client keeps its own) and the update modes.
  std::vector<Player> others = m_Others;
  for (size_t k = 0; k < neighbours.size() && others.size() + 1 < MaxPlayers - 1; ++k) {
    const Game::RaceRecord& race = neighbours[k];
    Player p;
    p.number = static_cast<uint8_t>(m_Others.size() + 2 + k);
    p.name.assign(race.RaceName, strnlen(race.RaceName, sizeof race.RaceName - 1));
    p.language.assign(race.Language, strnlen(race.Language, sizeof race.Language - 1));
    if (p.language.empty()) p.language = "ENG";
    p.raceType = race.RaceInfo & 0x0F;
    p.emblem = race.Emblem;
    others.push_back(p);
  }
  Message full;
  full.U8(mtPlayer).U8(Game::pmFullInfo).U8(static_cast<uint8_t>(others.size()));
  for (const Player& p : others)
    full.U8(p.number).U8(p.raceType).U8(p.emblem).Text(p.name).Text(p.language).U8(p.diplomacy).I8(p.relation);
  Game::RaceRecord echoed = self;
  std::memset(echoed.Password, 0, sizeof echoed.Password);
  std::memset(echoed.BlockKey, 0, sizeof echoed.BlockKey);
  std::memset(echoed.LoginData, 0, sizeof echoed.LoginData);
  Game::TByteWriter race;
  echoed.Write(race);
  full.Bytes(race.Vector()).U8(0).U8(0).U8(10).U16(20);
  out.push_back(full.Take());
  // Online status of the ally.
  out.push_back(Message().U8(mtPlayer).U8(Game::pmOnlineStatus).U8(2).U8(1).Take());
  // Scores: the own player and every other one, the 11 figures each as the
  // galaxy holds them, placed by the first.
  const uint8_t players = static_cast<uint8_t>(1 + others.size());
  std::vector<std::array<float, 11>> figures(players);
  for (uint8_t player = 1; player <= players; ++player) figures[player - 1] = ScoreFigures(player);
  Message score;
  score.U8(mtPlayer).U8(Game::pmRefreshScore).I16(120).U8(0).U8(0).U8(players);
  for (uint8_t player = 1; player <= players; ++player) {
    uint8_t place = 1;
    for (const auto& other : figures) place += other[0] > figures[player - 1][0] ? 1 : 0;
    score.U8(player);
    for (float v : figures[player - 1]) score.F32(v);
    score.U8(place).U32(m_StartTime - 10);
  }
  score.I16(static_cast<int16_t>(players));
  out.push_back(score.Take());
  return out;
}

std::array<float, 11> DemoGalaxy::ScoreFigures(uint8_t player) const {
  // Score, planets, population, resources, starbases, unarmed, escort and
  // capital ships, technology levels, mines, factories: what the galaxy
  // holds for the player, as its planets and fleets report it (mines and
  // factories follow the population as in the planets' records; a resource
  // is a thousand colonists' or a factory's work).
  std::array<float, 11> f{};
  for (const Planet& p : m_Planets) {
    if (p.owner != player || (p.state != Own && p.state != Foreign)) continue;
    f[1] += 1;
    f[2] += static_cast<float>(p.population);
    f[4] += p.starbase ? 1 : 0;
    f[9] += static_cast<float>(p.population / 2000);
    f[10] += static_cast<float>(p.population / 1500);
    f[3] += static_cast<float>(p.population / 1000 + p.population / 1500);
  }
  // A ship's class by its design: armed with beams, torpedoes or bombs, and
  // on the largest hulls a capital ship.
  auto count = [&](uint8_t design, uint32_t ships) {
    for (const Design& d : m_Designs) {
      if (d.player != player || d.number != design || !d.ship) continue;
      bool armed = false;
      for (size_t i = 0; i + 2 < d.slotCells.size(); i += 3)
        armed = armed || (d.slotCells[i + 1] != 255 && d.slotCells[i] >= 5 && d.slotCells[i] <= 7);
      f[!armed ? 5 : d.hull >= 11 ? 7 : 6] += static_cast<float>(ships);
    }
  };
  for (const Object& o : m_Objects) {
    if (o.type != okFleet || o.owner != player) continue;
    if (player != SelfNumber) {
      count(static_cast<uint8_t>(o.id % 3), o.ships);
      continue;
    }
    for (const FleetGroup& g : OwnFleetStart(o).groups) count(g.design, g.count);
  }
  if (player == SelfNumber) {
    for (int16_t level : m_Levels) f[8] += level;
  } else if (player - 2u < m_Others.size()) {
    f[8] = static_cast<float>(18 + 4 * (player - 2) + m_Seed % 5);
  }
  f[0] = f[1] * 10 + f[2] / 10000 + f[3] / 10 + f[4] * 3 + f[5] / 2 + f[6] + f[7] * 2 + f[8];
  return f;
}

std::vector<Bytes> DemoGalaxy::ResearchMessages() const {
  Message m;
  m.U8(mtResearch).U8(Game::rmFullInfo).U8(15).U8(2);
  for (int f = 0; f < 6; ++f) m.I16(m_Levels[f]).F64(120.0 * (f + 1)).U8(1).U8(static_cast<uint8_t>(f));
  return {m.Take()};
}

std::vector<Bytes> DemoGalaxy::TechnologyMessages() const {
  std::vector<Bytes> out;
  for (const auto& [category, index] : m_OwnTech)
    out.push_back(Message().U8(mtTechnology).U8(Game::tmNewSelf).U8(category).U8(index).Take());
  return out;
}

std::vector<Bytes> DemoGalaxy::DesignMessages() const {
  // A default battle plan body: no flags, never split, strategies, and the 13
  // target classes in order.
  auto plan = [](Message& m) {
    m.U8(0).U8(0).U8(1).U8(2).U8(3);
    for (uint8_t c = 0; c < 13; ++c) m.U8(c);
  };
  std::vector<Bytes> out;
  Message own;
  uint8_t n = 0;
  for (const Design& d : m_Designs) n += d.player == SelfNumber;
  own.U8(mtDesign).U8(Game::dmSelf).U8(n);
  for (const Design& d : m_Designs) {
    if (d.player != SelfNumber) continue;
    own.U8(d.number).U8(d.player).Text(d.name).U8(0).U8(static_cast<uint8_t>(d.hull << 1 | (d.ship ? 1 : 0)));
    own.U8(d.number < 10 ? static_cast<uint8_t>('A' + d.number) : 255).U8(255).U8(255);
    own.U32(d.number == 0 ? 2 : 0).U32(3 + d.number).U32(d.ship ? 1 + d.number % 3 : 1);
    own.U8(static_cast<uint8_t>(d.slotCells.size() / 3)).Bytes(d.slotCells);
    plan(own);
  }
  out.push_back(own.Take());
  Message alien;
  alien.U8(mtDesign).U8(Game::dmAlien).U8(static_cast<uint8_t>(m_Designs.size() - n));
  for (const Design& d : m_Designs) {
    if (d.player == SelfNumber) continue;
    const uint8_t raceType = m_Others[d.player - 2].raceType;
    alien.U8(d.number).U8(d.player).Text(d.name).U8(raceType).U8(static_cast<uint8_t>(d.hull << 1 | (d.ship ? 1 : 0)));
    alien.U8(static_cast<uint8_t>(d.slotCells.size() / 3)).Bytes(d.slotCells);
  }
  out.push_back(alien.Take());
  return out;
}

std::vector<Bytes> DemoGalaxy::PlanetMessages(const Game::RaceRecord* self) const {
  std::vector<Bytes> out;
  Random rng(m_Seed ^ 0x9Bu);
  // A race without ranges (a login the server never saw registered) has no
  // home world to suit.
  if (self != nullptr && self->EnvMax[0] == 0 && self->EnvMax[1] == 0 && self->EnvMax[2] == 0) self = nullptr;
  auto env = [&](Message& m, bool suited) {
    uint8_t v[3] = {static_cast<uint8_t>(rng.Below(101)), static_cast<uint8_t>(rng.Below(101)),
                    static_cast<uint8_t>(rng.Below(101))};
    // The race's home world: every figure in the middle of what the race
    // lives in (any value for one it is immune to).
    for (int k = 0; suited && self != nullptr && k < 3; ++k) {
      const int low = self->EnvMin[k], high = self->EnvMax[k];
      const bool immune = low == 102 || high == 102 || low < 0 || high > 100 || low > high;
      v[k] = static_cast<uint8_t>(immune ? 50 : (low + high) / 2);
    }
    m.U8(v[0]).U8(v[1]).U8(v[2]);  // natural
    m.U8(static_cast<uint8_t>(suited && self != nullptr ? v[0] : std::min(100, v[0] + 3)))
        .U8(v[1])
        .U8(v[2]);  // current
  };
  const Planet& home = m_Planets[m_Homes[SelfNumber]];
  // The home planet first: the client selects the first own planet it is
  // told of, and its map opens there.
  std::vector<const Planet*> order{&home};
  for (const Planet& p : m_Planets)
    if (&p != &home) order.push_back(&p);
  for (const Planet* each : order) {
    const Planet& p = *each;
    if (p.state == Unexplored) continue;
    const uint32_t keyWord = KeyWord(okPlanet, p.owner, KeySector(p.x, p.y));
    if (p.state == Own) {
      Message m;
      m.U8(mtObject).U32(keyWord).U32(p.id).U8(Game::scFullInfo);
      env(m, p.id == home.id);
      m.U8(static_cast<uint8_t>(40 + rng.Below(60)))
          .U8(static_cast<uint8_t>(20 + rng.Below(80)))
          .U8(static_cast<uint8_t>(10 + rng.Below(90)));
      m.I32(static_cast<int32_t>(200 + rng.Below(3000)))
          .I32(static_cast<int32_t>(100 + rng.Below(1500)))
          .I32(static_cast<int32_t>(50 + rng.Below(1200)))
          .I32(static_cast<int32_t>(p.population));
      m.U8(p.id == home.id ? 0x02 : 0x00)
          .I8(static_cast<int8_t>(60 + rng.Below(40)))
          .I16(static_cast<int16_t>(rng.Below(300)));
      m.U16(static_cast<uint16_t>(p.population / 2000)).U16(static_cast<uint16_t>(p.population / 1500));
      m.U8(static_cast<uint8_t>(p.population / 20000)).U8(0).U8(p.population > 100000 ? 0 : 255);
      m.NoKey();  // no route
      if (p.starbase) {
        // The starbase: design index, a value the client does not keep, the
        // mass driver's warp, limit and target.
        m.U8(p.id == home.id ? 10 : 11).U32(0).U8(7).U16(500).NoKey();
      } else {
        m.U8(255);
      }
      out.push_back(m.Take());
      // The production queue.
      out.push_back(QueueMessage(p, InitialQueue(p)));
      continue;
    }
    // Foreign and unowned planets: what the scanners saw, with the minerals
    // only for planets near home.
    const bool close = std::hypot(p.x - home.x, p.y - home.y) < MapUnits() / 8.0;
    uint32_t header = p.owner | (std::min<uint32_t>(p.population, 0x3FFFFF) << 8);
    if (close) header |= 1u << 30;
    Message m;
    m.U8(mtObject)
        .U32(keyWord)
        .U32(p.id)
        .U8(Game::scRefreshOther)
        .U32(m_StartTime - 1 - rng.Below(UnitsPerYear))
        .U32(header);
    // Starbase reference: design index, hull, design number; 100 or more: none.
    const Design* base = nullptr;
    for (const Design& d : m_Designs)
      if (!d.ship && d.player == p.owner) base = &d;
    if (p.starbase && base != nullptr) {
      const uint8_t raceType = m_Others[p.owner - 2].raceType;
      m.U16(static_cast<uint16_t>(base->number | base->hull << 7 | (raceType & 7) << 13));
    } else {
      m.U16(100);
    }
    env(m, false);
    m.U8(static_cast<uint8_t>(rng.Below(100)))
        .U8(static_cast<uint8_t>(rng.Below(100)))
        .U8(static_cast<uint8_t>(rng.Below(100)));
    if (close)
      m.I32(static_cast<int32_t>(rng.Below(2000)))
          .I32(static_cast<int32_t>(rng.Below(2000)))
          .I32(static_cast<int32_t>(rng.Below(2000)));
    out.push_back(m.Take());
  }
  return out;
}

DemoGalaxy::FleetState DemoGalaxy::OwnFleetStart(const Object& o) const {
  FleetState s;
  const uint8_t design = static_cast<uint8_t>(o.id % 5);
  s.fuel = static_cast<int32_t>(100 + o.id * 97 % 400);
  const int32_t cargo = design == 1 ? 120 : 0;
  s.cargo[0] = cargo;
  s.cargo[1] = cargo / 2;
  s.cargo[3] = design == 2 ? 250 : 0;
  // Ship groups: the lead design (one damaged ship in a larger group), a
  // scout, then the fleet's other designs.
  s.groups.push_back(
      {design, static_cast<uint8_t>(o.ships), o.ships > 3 ? std::vector<float>{12.5f} : std::vector<float>{}});
  s.groups.push_back({0, 1, {}});
  for (const auto& [d, n] : o.extraGroups) s.groups.push_back({d, n, {}});
  return s;
}

std::vector<const DemoGalaxy::Planet*> DemoGalaxy::RouteTargets() const {
  std::vector<const Planet*> targets;
  const Planet& home = m_Planets[m_Homes[SelfNumber]];
  for (const Planet& p : m_Planets)
    if (p.state != Unexplored && std::hypot(p.x - home.x, p.y - home.y) < MapUnits() / 4.0) targets.push_back(&p);
  return targets;
}

Bytes DemoGalaxy::OwnFleetInfo(const Object& o, const FleetState& s, uint16_t heading) const {
  return OwnFleetInfo(o, s, heading, RouteTargets());
}

Bytes DemoGalaxy::OwnFleetInfo(const Object& o, const FleetState& s, uint16_t heading,
                               const std::vector<const Planet*>& targets) const {
  Message m;
  m.U8(mtObject).U32(KeyWord(o.type, o.owner, KeySector(o.x, o.y))).U32(o.id).U8(Game::scFullInfo);
  m.Position(o.x, o.y).U8(0).U16(heading);
  m.I32(s.fuel);
  m.I32(s.cargo[0]).I32(s.cargo[1]).I32(s.cargo[2]).I32(s.cargo[3]);
  m.U8(static_cast<uint8_t>(s.groups.size()));
  for (const FleetGroup& g : s.groups) m.ShipGroup(g.design, g.count, g.damage);
  m.U8(static_cast<uint8_t>(s.plans.size()));
  for (const auto& [design, body] : s.plans) m.U8(design).Bytes(body);
  // The route: waypoint 0 is where the fleet is, the others lead to
  // planets near home with a task each.
  m.U8(o.id % 4 == 1 ? 0x01 : 0x00).U8(o.waypoints);
  for (uint8_t w = 0; w < o.waypoints; ++w) {
    static const uint8_t Tasks[4] = {0, 1, 4, 2};
    const uint8_t task = w == 0 ? 0 : Tasks[(o.id + w) % 4];
    int32_t tx = o.x, ty = o.y;
    uint32_t keyWord = KeyWord(okDeepSpace, 0, KeySector(o.x, o.y)), idName = 0;
    if (w > 0 && !targets.empty()) {
      const Planet& t = *targets[(o.id * 7 + w * 13) % targets.size()];
      tx = t.x;
      ty = t.y;
      keyWord = KeyWord(okPlanet, t.owner, KeySector(t.x, t.y));
      idName = t.id;
    }
    m.WireWayPoint(w, w == 0 ? 18 : static_cast<uint8_t>(4 + w), keyWord, idName, tx, ty, task);
    switch (task) {
      case 0:
        m.U8(0).I32(-1);
        break;
      case 1:
        m.U8(1).I32(-1);
        for (int c = 0; c < 5; ++c) m.U8(c == 3 ? 1 : 0).U16(c == 3 ? 50 : 0);
        break;
      case 4:
        m.U8(2).I32(static_cast<int32_t>(UnitsPerYear)).U8(1);
        break;
      default:
        break;  // colonise: no record
    }
  }
  return m.Take();
}

std::vector<Bytes> DemoGalaxy::ObjectMessages(uint32_t modelTime) const {
  if (modelTime == 0) modelTime = m_StartTime;
  std::vector<Bytes> out;
  Random rng(m_Seed ^ 0x3Cu);
  auto head = [&](Message& m, const Object& o, uint8_t code) {
    m.U8(mtObject).U32(KeyWord(o.type, o.owner, KeySector(o.x, o.y))).U32(o.id).U8(code);
  };
  auto designOf = [&](uint8_t player, uint8_t number) -> const Design* {
    for (const Design& d : m_Designs)
      if (d.player == player && d.number == number) return &d;
    return nullptr;
  };
  // Looked up once for the whole galaxy, not once per object that needs them.
  const std::vector<const Planet*> targets = RouteTargets();
  std::unordered_map<uint32_t, const Object*> wormholes;
  for (const Object& p : m_Objects)
    if (p.type == okWormhole) wormholes[p.id] = &p;  // the last of an id, as a walk would find
  const Object* ownFleet = nullptr;
  const Object* hostileFleet = nullptr;
  for (const Object& o : m_Objects) {
    Message m;
    switch (o.type) {
      case okFleet: {
        if (o.owner == SelfNumber) {
          if (ownFleet == nullptr) ownFleet = &o;
          // Facing its route's first target; drawn as before, so the objects
          // after keep their values.
          rng.Below(36000);
          rng.Below(400);
          const Planet* first =
              o.waypoints >= 2 && !targets.empty() ? targets[(o.id * 7 + 13) % targets.size()] : nullptr;
          const uint16_t heading = first != nullptr ? HeadingOf(first->x - o.x, first->y - o.y) : 0;
          out.push_back(OwnFleetInfo(o, OwnFleetStart(o), heading, targets));
          continue;
        } else {
          if (hostileFleet == nullptr && o.owner == 4) hostileFleet = &o;
          head(m, o, Game::scRefreshOther);
          // Heading east, where its first move takes it (MoveForeignFleet);
          // drawn as before, so the objects after keep their values.
          rng.Below(36000);
          m.Position(o.x, o.y).U8(0).U16(HeadingOf(1, 0));
          m.U8(static_cast<uint8_t>(o.id % 3 == 0 ? 18 : 3 + o.id % 6)).U32(40 * o.ships);
          const uint8_t number = static_cast<uint8_t>(o.id % 3);
          const Design* d = designOf(o.owner, number);
          const uint8_t raceType = m_Others[o.owner - 2].raceType;
          m.U8(1)
              .U16(static_cast<uint16_t>(number | (d ? d->hull : 0) << 7 | (raceType & 7) << 13))
              .U8(static_cast<uint8_t>(o.ships));
        }
        break;
      }
      case okMarker: {
        // Shapes in turn: point, line, rectangle, ellipse, polyline.
        const uint8_t shapes[5] = {0, 1, 3, 4, 2};
        const uint8_t shape = shapes[o.id % 5];
        head(m, o, o.owner == SelfNumber ? 1 : 3);
        m.Position(o.x, o.y);
        if (o.owner == SelfNumber) m.U8(0);  // lookers
        m.U8(shape)
            .U8(static_cast<uint8_t>(o.id % 4 == 0 ? 32 : o.id % 8))
            .U16(static_cast<uint16_t>(0x0F00 | (o.id % 15) | ((o.id + 3) % 15) << 4 | (o.id % 7) << 12));
        m.Text(o.text);
        if (shape != 0) m.U16(static_cast<uint16_t>(0x0100 | (shape == 1 ? 0x0800 : 0)));
        const int32_t reach = MapUnits() / 40;
        if (shape == 1) m.Position(std::min(o.x + reach, MapUnits() - 1), o.y);
        if (shape == 3 || shape == 4) m.I32(reach / 2).I32(reach / 3);
        if (shape == 2) {
          m.U8(3);
          for (int k = 1; k <= 3; ++k)
            m.Position(std::min(o.x + reach * k / 3, MapUnits() - 1), std::max(o.y - reach * (k % 2), 0));
        }
        break;
      }
      case okPacket: {
        const Planet& to = *targets[(o.id * 3) % targets.size()];
        const bool own = o.owner == SelfNumber;
        head(m, o, own ? 1 : 3);
        m.Position(o.x, o.y).U16(static_cast<uint16_t>(rng.Below(36000))).U8(static_cast<uint8_t>(5 + o.id % 4));
        if (own) m.U32(KeyWord(okPlanet, to.owner, KeySector(to.x, to.y))).U32(to.id);
        m.F32(100.0f + static_cast<float>(o.id % 50)).F32(40.0f).F32(15.0f);
        if (own) m.F32(0.05f);
        break;
      }
      case okWormhole: {
        const auto found = wormholes.find(o.link);
        const Object* partner = found != wormholes.end() ? found->second : nullptr;
        head(m, o, Game::scRefreshOther);
        m.Position(o.x, o.y).U8(static_cast<uint8_t>(1 + o.id % 3)).U16(0).U8(18);
        m.U32(KeyWord(okWormhole, 0, KeySector(partner->x, partner->y))).U32(partner->id);
        // A wormhole links to its partner once the partner is known: the first
        // end of a pair is reported again after the second.
        if (o.id > partner->id) {
          out.push_back(m.Take());
          Message first;
          head(first, *partner, 3);
          first.Position(partner->x, partner->y).U8(static_cast<uint8_t>(1 + partner->id % 3)).U16(0).U8(18);
          first.U32(KeyWord(okWormhole, 0, KeySector(o.x, o.y))).U32(o.id);
          out.push_back(first.Take());
          continue;
        }
        break;
      }
      case okMineField: {
        const bool own = o.owner == SelfNumber;
        head(m, o, own ? 1 : 3);
        m.Position(o.x, o.y).U8(static_cast<uint8_t>(o.id % 4 == 1 ? 1 : 0)).U32(400 + (o.id % 9) * 250);
        if (own) m.F32(0.02f);
        break;
      }
      case okDebris:
        head(m, o, o.owner == SelfNumber ? 1 : 3);
        m.Position(o.x, o.y)
            .I32(static_cast<int32_t>(10 + o.id % 90))
            .I32(static_cast<int32_t>(o.id % 40))
            .I32(static_cast<int32_t>(5 + o.id % 25));
        break;
      case okBattle: {
        // Its beginning, three rounds of the own fleet against a hostile one,
        // and its end (the own side won). The battle record keeps only rounds
        // older than the one received: each round comes one model time after
        // the one before, the last just before the time of the login.
        constexpr uint32_t kRounds = 3;
        // A fleet's stack (low nibble not 0) with three moves to spare
        // before it would leave the board (bits 9-12).
        constexpr uint16_t kFleetToken = 0x0001 | 3 << 9;
        const uint32_t first = modelTime > kRounds ? modelTime - kRounds : 0;
        out.push_back(ModelTimer(first));
        head(m, o, Game::bmBeginBattle);
        m.Position(o.x, o.y);
        out.push_back(m.Take());
        for (uint32_t round = 0; round < kRounds; ++round) {
          if (round > 0) out.push_back(ModelTimer(first + round));
          Message r;
          head(r, o, Game::scRefreshSelf);
          r.Position(o.x, o.y).U8(1).U32(round).U8(2);
          const Object* sides[2] = {ownFleet, hostileFleet};
          const uint8_t owners[2] = {SelfNumber, 4};
          const uint8_t designs[2] = {3, 1};
          const uint8_t ships[2] = {static_cast<uint8_t>(4 - round / 2), static_cast<uint8_t>(3 - round)};
          for (int s = 0; s < 2; ++s) {
            r.U8(owners[s]).U8(0).I32(1);
            const Object* f = sides[s];
            r.U32(KeyWord(okFleet, owners[s], f ? KeySector(f->x, f->y) : 0)).U32(f ? f->id : 0);
            r.I16(1).U8(designs[s]).U8(ships[s]);
            for (uint8_t k = 0; k < ships[s]; ++k) r.F32(100.0f - 10.0f * k);
          }
          // Two tokens, one per side, facing each other on the board.
          r.U8(static_cast<uint8_t>(ships[1] > 0 ? 2 : 1));
          for (int s = 0; s < 2; ++s) {
            if (ships[s] == 0) continue;
            const uint8_t column = static_cast<uint8_t>(s == 0 ? 3 + round : 10 - round), row = 6;
            r.U8(static_cast<uint8_t>(column * 14 + row)).U32(1);
            r.U32(static_cast<uint32_t>(s + 1))
                .U32(sides[s] ? sides[s]->id : 0)
                .U8(owners[s])
                .U8(1)
                .U32(static_cast<uint32_t>(2 - s));
            r.U32(25)
                .F32(1.0f)
                .U32(10)
                .F32(1.0f)
                .U32(0)
                .U8(4)
                .F32(-1.0f)
                .U8(designs[s])
                .U8(ships[s])
                .U16(kFleetToken)
                .U8(static_cast<uint8_t>(column | row << 4));
            for (uint8_t k = 0; k < ships[s]; ++k) r.F32(100.0f - 10.0f * k);
          }
          // What happened in the round: both stacks close in (one step
          // group of two moves), then the hostile stack fires and the own
          // one answers; each round costs the hostile stack a ship, the
          // second round the own stack one as well.
          Message actions;
          uint32_t moves = 0, attacks = 0;
          for (int s = 0; s < 2; ++s) {
            if (ships[s] == 0) continue;
            const uint8_t column = static_cast<uint8_t>(s == 0 ? 4 + round : 9 - round), row = 6;
            actions.U32(1).U32(static_cast<uint32_t>(s + 1)).U8(static_cast<uint8_t>(column | row << 4));
            ++moves;
          }
          if (ships[1] > 0) {
            // The hostile stack: a torpedo salvo in the first two rounds, a
            // beam in the last.
            if (round < 2) {
              actions.U32(2).U32(2).U32(1).U8(0).U16(4).U16(static_cast<uint16_t>(round == 0 ? 2 : 4));
              actions.F32(0.0f).F32(round == 0 ? 40.0f : 100.0f).U32(0);
            } else {
              actions.U32(2).U32(2).U32(1).U8(1).F32(0.0f).F32(20.0f).U32(0);
            }
            // The own stack answers: beams, then a salvo that ends it.
            if (round < 2) actions.U32(3).U32(1).U32(2).U8(1).F32(0.0f).F32(100.0f).U32(0);
            else actions.U32(3).U32(1).U32(2).U8(0).U16(6).U16(6).F32(0.0f).F32(100.0f).U32(0);
            attacks += 2;
          }
          const std::vector<uint8_t> stream = actions.Take();
          r.U8(2).U32(moves).U32(attacks).U32(static_cast<uint32_t>(stream.size()));
          r.Bytes(stream);
          out.push_back(r.Take());
        }
        out.push_back(ModelTimer(modelTime));
        Message end;
        head(end, o, Game::bmEndBattle);
        end.U8(0);
        out.push_back(end.Take());
        continue;
      }
      default:
        break;
    }
    out.push_back(m.Take());
  }
  return out;
}

std::vector<Bytes> DemoGalaxy::EventMessages() const {
  std::vector<Bytes> out;
  out.push_back(Message()
                    .U8(mtPlayer)
                    .U8(Game::pmTextMail)
                    .U8(2)
                    .Text("Greetings, neighbour. Our fleets will not cross your border.")
                    .Take());
  out.push_back(
      Message().U8(mtPlayer).U8(Game::pmTextMail).U8(3).Text("[A]The Keshari seek trade with every race.").Take());
  out.push_back(Message().U8(mtPlayer).U8(Game::pmTextMail).U8(4).Text("Your worlds will burn.").Take());
  const Planet& home = m_Planets[m_Homes[SelfNumber]];
  const int32_t r = MapUnits() / 20;
  out.push_back(Message()
                    .U8(mtPlayer)
                    .U8(Game::pmSendMapRegion)
                    .U8(2)
                    .I32(std::max(home.x - r, 0))
                    .I32(std::max(home.y - r, 0))
                    .I32(std::min(home.x + r, MapUnits() - 1))
                    .I32(std::min(home.y + r, MapUnits() - 1))
                    .Take());
  out.push_back(Message().U8(mtPlayer).U8(Game::pmDebdSupport).I8(1).U32(250).Take());
  return out;
}

uint16_t DemoGalaxy::HeadingOf(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  const double degrees = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  return static_cast<uint16_t>(std::lround(std::fmod(degrees * 100.0 + 36000.0, 36000.0)) % 36000);
}

Bytes DemoGalaxy::MoveForeignFleet(uint32_t step) const {
  std::vector<const Object*> foreign;
  for (const Object& o : m_Objects)
    if (o.type == okFleet && o.owner != SelfNumber) foreign.push_back(&o);
  const Object& o = *foreign[step % foreign.size()];
  // Out and back along a line, so the fleet stays near where it started.
  const int32_t phase = static_cast<int32_t>(step / foreign.size() % 20);
  const int32_t offset = (phase < 10 ? phase : 20 - phase) * UnitsPerYear;
  const int32_t x = std::clamp(o.x + offset, 1, MapUnits() - 2);
  const uint8_t raceType = m_Others[o.owner - 2].raceType;
  const uint8_t number = static_cast<uint8_t>(o.id % 3);
  uint8_t hull = 0;
  for (const Design& d : m_Designs)
    if (d.player == o.owner && d.number == number) hull = d.hull;
  Message m;
  m.U8(mtObject).U32(KeyWord(okFleet, o.owner, KeySector(x, o.y))).U32(o.id).U8(Game::scRefreshOther);
  // Heading the way it goes next: east on the way out, west on the way back.
  m.Position(x, o.y).U8(0).U16(HeadingOf(phase < 10 ? 1 : -1, 0)).U8(5).U32(40 * o.ships);
  m.U8(1).U16(static_cast<uint16_t>(number | hull << 7 | (raceType & 7) << 13)).U8(static_cast<uint8_t>(o.ships));
  return m.Take();
}

std::vector<Bytes> DemoGalaxy::LoginBlocks(const Game::RaceRecord& self, uint32_t modelTime, bool withStarMap,
                                           const std::vector<Game::RaceRecord>& neighbours) const {
  std::vector<Bytes> blocks;
  MakeLoginBlocks(self, modelTime, withStarMap, neighbours, [&blocks](const Bytes& block) {
    blocks.push_back(block);
    return true;
  });
  return blocks;
}

bool DemoGalaxy::MakeLoginBlocks(const Game::RaceRecord& self, uint32_t modelTime, bool withStarMap,
                                 const std::vector<Game::RaceRecord>& neighbours,
                                 const std::function<bool(const Bytes&)>& take) const {
  if (!take(ModelTimer(modelTime))) return false;
  if (withStarMap && !take(StarMapMessages().front())) return false;
  // The rest in blocks of about 32 KB, messages never split.
  Bytes block;
  bool taken = true;
  auto add = [&](const std::vector<Bytes>& messages) {
    for (const Bytes& m : messages) {
      if (taken && !block.empty() && block.size() + m.size() > 32 * 1024) {
        taken = take(block);
        block.clear();
      }
      block.insert(block.end(), m.begin(), m.end());
    }
  };
  add(PlayerMessages(self, neighbours));
  add(ResearchMessages());
  add(TechnologyMessages());
  add(DesignMessages());
  add(PlanetMessages(&self));
  add(ObjectMessages(modelTime));
  add(EventMessages());
  if (taken && !block.empty()) taken = take(block);
  return taken;
}

}  // namespace TestSupport
