// The demo galaxy: a whole game generated deterministically from a seed, as a
// running server would report it to one player. It is test support, not client
// code: the demo server sends it to a client, and tests feed it to the client's
// own readers.
//
// What a galaxy holds:
//   - the server parameters and the star-map file (magic "OVNA", the version
//     word, the 155-byte parameter record, the technology catalogue, the sector
//     grid with every planet), carried whole by the NewStarMap message;
//   - the players: the own race (player 1, from the registration record) and
//     four others with relations, emblems, languages and scores;
//   - the own player's technologies, designs (ships and starbases) and
//     research; the designs the others were seen with;
//   - planets in every state: own (with production queues, the home planet with
//     a starbase), foreign, unowned but explored, and unexplored (sent nothing);
//   - own and foreign fleets (own ones with waypoints and tasks), markers,
//     mineral packets, linked wormhole pairs, minefields, debris, a battle with
//     a few rounds, events and mail.
//
// Every message is built field by field with the shared little-endian writer
// (support/messages.h), in the layouts the client's readers take. A message is
// its type byte and its fields; a server block holds one or more messages back
// to back.
//
// Message types: 1 ModelTimer, 2 NewStarMap, 5 Object, 6 Player, 7 Design,
// 8 Research, 9 Technology.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/racerecord.h"
#include "support/bytes.h"

namespace TestSupport {

struct DemoOptions {
  uint32_t seed = 1;
  // World objects of the galaxy: about half are planets, the rest fleets,
  // markers, packets, wormholes, minefields, debris and one battle.
  uint32_t objects = 600;
};

class DemoGalaxy {
 public:
  static constexpr uint8_t SelfNumber = 1;
  static constexpr uint8_t MaxPlayers = 8;
  // The packed version word of the star-map file: 1.01.01.09.
  static constexpr uint16_t FileVersion = 0x4889;
  static constexpr uint32_t UnitsPerYear = 1440;
  static constexpr uint32_t TickMs = 1000;
  // The name of the own scout design, which every own fleet carries (and the
  // fleets it leads are named after): what a player may type and a client
  // must show as it is, never as markup or with a shortcut mark.
  static constexpr const char* HostileName = "<b>&</b><img src=x>";

  enum PlanetState : uint8_t { Unexplored = 0, Unowned = 1, Foreign = 2, Own = 3 };

  struct Planet {
    uint32_t id = 0;
    int32_t x = 0, y = 0;
    PlanetState state = Unexplored;
    uint8_t owner = 0;
    uint32_t population = 0;
    bool starbase = false;
    uint8_t queueItems = 0;
  };
  // A world object other than a planet, as the messages name it.
  struct Object {
    uint8_t type = 0;
    uint8_t owner = 0;
    uint32_t id = 0;
    int32_t x = 0, y = 0;
    uint8_t waypoints = 0;  // own fleets
    uint32_t ships = 0;     // fleets
    // Own fleets: ship groups (design, count) after the lead design's and the scout.
    std::vector<std::pair<uint8_t, uint8_t>> extraGroups;
    uint32_t link = 0;  // wormholes: the IdName of the other end
    std::string text;   // markers
  };
  struct Player {
    uint8_t number = 0;
    std::string name;
    std::string language;
    uint8_t raceType = 0;
    uint8_t emblem = 0;
    int8_t relation = 0;
    uint8_t diplomacy = 0;
  };
  struct Design {
    uint8_t number = 0;
    uint8_t player = 0;
    std::string name;
    bool ship = true;
    uint8_t hull = 0;
    // Not "slots": Qt makes that word a keyword of its own in every file that
    // includes it, and the member would vanish there.
    std::vector<uint8_t> slotCells;  // (category, index, count) triples
  };

  explicit DemoGalaxy(const DemoOptions& options = {});

  uint32_t Seed() const { return m_Seed; }
  uint32_t Generation() const { return m_Generation; }
  uint32_t UniverseSize() const { return m_UniverseSize; }
  uint32_t SectorCount() const { return m_SectorsPerSide * m_SectorsPerSide; }
  int32_t MapUnits() const { return static_cast<int32_t>(m_UniverseSize * UnitsPerYear); }
  uint32_t StartTime() const { return m_StartTime; }
  const std::string& GameName() const { return m_GameName; }

  // The star-map file, byte for byte.
  const Bytes& StarMapFile() const { return m_StarMap; }
  // The technology catalogue section inside it ("TECH" and the 19 categories).
  const Bytes& CatalogueSection() const { return m_Catalogue; }
  // Items per category of the catalogue.
  const std::vector<uint8_t>& CatalogueCounts() const { return m_CategoryCounts; }

  // The blocks a server sends after a login or registration, in order: the
  // clock, the star map (unless the client already holds this map), then the
  // players, research, technologies, designs, objects, scores, events and mail.
  // self is the race the client registered (the server echoes it without the
  // login fields).
  // neighbours: races registered earlier by other logins; they follow the
  // four others in the player list as players 6, 7, ... (at most two).
  std::vector<Bytes> LoginBlocks(const Game::RaceRecord& self, uint32_t modelTime, bool withStarMap,
                                 const std::vector<Game::RaceRecord>& neighbours = {}) const;
  // The same blocks handed to take one by one as each is made, so that a
  // server sends the clock and the star map while it makes the rest; false
  // as soon as take answers false.
  bool MakeLoginBlocks(const Game::RaceRecord& self, uint32_t modelTime, bool withStarMap,
                       const std::vector<Game::RaceRecord>& neighbours,
                       const std::function<bool(const Bytes&)>& take) const;
  // The same content as separate messages, for tests that apply them one by one.
  std::vector<Bytes> StarMapMessages() const;
  std::vector<Bytes> PlayerMessages(const Game::RaceRecord& self,
                                    const std::vector<Game::RaceRecord>& neighbours = {}) const;
  std::vector<Bytes> ResearchMessages() const;
  std::vector<Bytes> TechnologyMessages() const;
  std::vector<Bytes> DesignMessages() const;
  // self: the race the player registered, whose home planet's environment
  // suits it (none: the galaxy's own figures).
  std::vector<Bytes> PlanetMessages(const Game::RaceRecord* self = nullptr) const;
  // Everything but planets, reported at modelTime (0: the start time). The
  // battle's rounds come a model time apart, each after a ModelTimer, as a
  // server reports a battle as it goes; the clock is at modelTime again after.
  std::vector<Bytes> ObjectMessages(uint32_t modelTime = 0) const;
  std::vector<Bytes> EventMessages() const;

  // One item of a production queue as the queue messages carry it.
  struct QueueItem {
    uint8_t id = 0;
    uint16_t code = 0;
    int16_t remaining = 0;
    int16_t total = 0;
  };
  // The queue an own planet starts with, and the queue message (PQFullInfo)
  // that reports a queue.
  std::vector<QueueItem> InitialQueue(const Planet& planet) const;
  Bytes QueueMessage(const Planet& planet, const std::vector<QueueItem>& items) const;
  // The slot count of a hull of the catalogue (category 0 ship, 12 starbase).
  static uint8_t HullSlotCount(uint8_t category, uint8_t index);
  // The key word of an object at a point.
  uint32_t KeyWordAt(uint8_t type, uint8_t owner, int32_t x, int32_t y) const;

  // An own fleet as the server holds it: its ship groups, fuel, cargo and
  // own battle plans (design number and the 18-byte body).
  struct FleetGroup {
    uint8_t design = 0;
    uint8_t count = 0;
    std::vector<float> damage;
  };
  struct FleetState {
    std::vector<FleetGroup> groups;
    int32_t fuel = 0;
    int32_t cargo[4] = {};
    std::vector<std::pair<uint8_t, Bytes>> plans;
  };
  // The state an own fleet of the galaxy starts with.
  FleetState OwnFleetStart(const Object& fleet) const;
  // The FullInfo of an own fleet in that state, with its route (the
  // object's waypoint count: waypoint 0 where it stands, the others to
  // planets near home).
  Bytes OwnFleetInfo(const Object& fleet, const FleetState& state, uint16_t heading = 0) const;

  // A ModelTimer message.
  static Bytes ModelTimer(uint32_t modelTime, uint32_t tickMs = TickMs);
  // The heading (hundredths of a degree, 0 .. 35999) of a move by (dx, dy)
  // map units: counted from the x axis towards the top of the map, where y
  // is smaller, as the client draws a course (0 east, 9000 north).
  static uint16_t HeadingOf(double dx, double dy);
  // A foreign fleet's new position at the given model time (the map keeps
  // changing while the player watches); fleet picks one of the foreign fleets.
  Bytes MoveForeignFleet(uint32_t step) const;

  const std::vector<Planet>& Planets() const { return m_Planets; }
  // The own player's home planet.
  const Planet& HomePlanet() const { return m_Planets[m_Homes[SelfNumber]]; }
  const std::vector<Object>& Objects() const { return m_Objects; }
  const std::vector<Player>& OtherPlayers() const { return m_Others; }
  const std::vector<Design>& Designs() const { return m_Designs; }
  // The own player's technologies: (category, index) pairs.
  const std::vector<std::pair<uint8_t, uint8_t>>& OwnTechnologies() const { return m_OwnTech; }
  // The research levels of the six fields.
  const std::vector<int16_t>& ResearchLevels() const { return m_Levels; }

  // The eleven score figures of a player as the galaxy holds them, in the
  // order of the score table: score, planets, population, resources,
  // starbases, unarmed, escort and capital ships, technology levels, mines,
  // factories (zero for a player without planets or fleets).
  std::array<float, 11> ScoreFigures(uint8_t player) const;

  // The sector index a key carries for a point.
  uint32_t KeySector(int32_t x, int32_t y) const;
  static std::string PlanetName(uint32_t id);

 private:
  // The explored planets near home that own fleets' routes lead to.
  std::vector<const Planet*> RouteTargets() const;
  Bytes OwnFleetInfo(const Object& fleet, const FleetState& state, uint16_t heading,
                     const std::vector<const Planet*>& targets) const;
  void BuildCatalogue();
  void BuildPlayers();
  void BuildPlanets();
  void BuildObjects();
  void BuildDesigns();
  void BuildStarMap();

  uint32_t m_Seed;
  uint32_t m_ObjectsWanted;
  uint32_t m_Generation = 0;
  uint32_t m_UniverseSize = 0;
  uint32_t m_SectorsPerSide = 0;
  uint32_t m_StartTime = 0;
  std::string m_GameName;
  Bytes m_Catalogue;
  std::vector<uint8_t> m_CategoryCounts;
  Bytes m_StarMap;
  std::vector<Planet> m_Planets;
  std::vector<Object> m_Objects;
  std::vector<Player> m_Others;
  std::vector<Design> m_Designs;
  std::vector<std::pair<uint8_t, uint8_t>> m_OwnTech;
  std::vector<int16_t> m_Levels;
  // Home planets by player number (index into m_Planets).
  std::vector<uint32_t> m_Homes;
};

}  // namespace TestSupport
