// The demo server's game loop: a whole game served to a real client over the
// real transport, on 127.0.0.1 unless told another address.
//
// It answers server-information queries with the demo galaxy's figures,
// registrations and logins (the registered race is kept for later logins of the
// same login name while the server runs), and then plays the server's part of
// the data phase:
//   - after a registration, or a login whose record names another star map or
//     asks for a rebuild ("U" at record offset 6), the whole galaxy (the star
//     map unless the client holds this one; a rebuild is framed by BegRepair and
//     EndRepair); after an ordinary login with this galaxy's star map, only the
//     clock: the client resumes from its own database;
//   - the ModelTimer every tick (the model time goes on by one tick per tick
//     length), and now and then a foreign fleet's new position;
//   - every block the client sends is recorded whole, in order, and the commands
//     whose answers are known get them: a new, edited or deleted marker, a
//     production-queue change (the queue as the server now holds it), research
//     choices, design changes, the language, and the own player's settings
//     (race name, password, emblem, player modes, update data), and mail,
//     which the race written to answers.
//   - on request it ends the link in the middle of the next long block, after
//     its first frame, to show that the client sends that block again whole.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/racerecord.h"
#include "support/bytes.h"
#include "support/demo/galaxy.h"
#include "support/scriptserver.h"

namespace TestSupport {

class DemoServer {
 public:
  struct Options {
    uint16_t port = 0;
    // The address it listens on (a benchmark's shaped link needs another
    // than the loopback).
    std::string host = "127.0.0.1";
    DemoOptions galaxy;
    // Real milliseconds between two ModelTimer messages (one tick each).
    uint32_t tickMs = DemoGalaxy::TickMs;
    // Ticks between two moves of a foreign fleet (0: none).
    uint32_t moveEvery = 3;
    // The receive buffer of each accepted connection (0: the system's); a
    // small one keeps a long client block from being written whole before the
    // server reads it.
    int receiveBuffer = 0;
    // A file that keeps the model time between runs (empty: none). A game's
    // clock never goes back: the client refuses reports older than what it
    // already holds, so a restarted server goes on from the time it reached.
    // A game file's clock (below) holds over it.
    std::string clockFile;
    // A file that keeps the whole game between runs (empty: none): the clock
    // and everything the player's commands and the clock changed
    // (demogame.cpp). A server started on it goes on with that game, its
    // clock moved on by the real time it was down at the tick length it ran
    // at, as a game server's clock runs whether anyone plays or not; the
    // world itself waits (fleets, production and research go on from where
    // they stood), so the client's saved copy still matches it. The server
    // writes it every saveEvery ticks, when a client leaves and when it stops.
    std::string gameFile;
    uint32_t saveEvery = 10;
    // Ticks between two reports of every own planet and fleet (0: none): a
    // game server keeps the player's own objects current, so their reports
    // never look old. The demo command reports twice a game day (the client
    // shows the age of a report a day old); tests that look at other things
    // leave them off.
    uint32_t ownReportEvery = 0;
    // Ticks between two production steps (the first unit of each own planet's
    // queue built) and between two research reports (0: none). The demo
    // command turns both on; tests that compare what two runs stored leave
    // them off.
    uint32_t buildEvery = 0;
    uint32_t researchEvery = 0;
    // A hostile server: after the login's blocks it sends LZW bombs of this
    // many expanded bytes (ScriptServer::Bomb), one after another, as fast
    // as the client takes them, until the link ends (0: a game server).
    uint32_t floodBombBytes = 0;
    // The longest packed block the server sends (the protocol's limit; a
    // test takes a smaller one to see a galaxy refused).
    uint32_t maxBlock = ScriptServer::kMaxContainer;
  };

  explicit DemoServer(const Options& options);
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  bool Listening() const { return m_Server.Listening(); }
  uint16_t Port() const { return m_Server.Port(); }
  std::string Address() const { return m_Server.Address(); }
  const DemoGalaxy& Galaxy() const { return m_Galaxy; }
  // Why the galaxy cannot be served (empty when it can): its star map is one
  // block, which packed must fit the protocol's block length field.
  const std::string& Refusal() const { return m_Refusal; }
  // The information block the server reports to queries.
  Bytes InfoBlock() const;

  // Serves one connection after another until Stop() (callable from another
  // thread). log receives one line per event (none of them holds a secret).
  void Run(const std::function<void(const std::string&)>& log = {});
  void Stop() {
    m_Stop = true;
    { const std::lock_guard<std::mutex> lock(m_HoldLock); }
    m_HoldChanged.notify_all();
  }
  // Runs act while the thread in Run stands still at the top of its next pass
  // (waiting for a client, or between two polls of the connection), then lets
  // it go on. A thread just made and not yet in Run is waited for too: it
  // stands still at its first pass. act does not wait past 5 s (a thread held
  // up in the middle of a client's block, or none at all), nor on a stopped
  // server. A test forks its children in act: a thread left running may hold
  // a lock of the heap at the fork, and the sanitizer's heap (unlike the C
  // library's) takes no care of that, so the child would wait for it for
  // ever. Callable from another thread.
  void WhileStill(const std::function<void()>& act);
  // Whether the thread in Run stands still for WhileStill now (for the tests).
  bool Standing() const {
    const std::lock_guard<std::mutex> lock(m_HoldLock);
    return m_Standing;
  }
  // Ends the current connection from the server's side (the client then
  // reconnects); callable from another thread.
  void CutConnection() { m_Cut = true; }
  // While set, every new connection is ended as soon as it is accepted, as by
  // a server that is down (with CutConnection: the link is lost and stays
  // lost). Callable from another thread.
  void RefuseConnections(bool refuse) { m_Refuse = refuse; }
  // Ends the connection after reading only the first frame of the next block
  // that spans more than one frame; that block is not recorded (the blocks
  // before it are served as usual). Callable from another thread.
  void CutInNextLongBlock() { m_CutLong = true; }
  // Sends messages to the client of the current connection with the next
  // tick, after its clock. Callable from another thread.
  void SendWithNextTick(const Bytes& messages) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pending.insert(m_Pending.end(), messages.begin(), messages.end());
  }
  // The server's closing mail ("$CLP$", the galaxy's end), with the next tick.
  void SendClosingMail();
  // With the next tick, the object of that key leaves the client's world (the
  // server's own fleets forget it too); callable from another thread
  // (demochurn.cpp).
  void RemoveObjectWithNextTick(uint32_t keyWord, uint32_t idName);
  // The IdNames removed so far, in order.
  std::vector<uint32_t> RemovedObjects() const;
  // With the next tick, the first own ship design is dropped and another of
  // its hull made under its number, with a new name; answers the number (255:
  // no own design).
  uint8_t ReplaceOwnDesignWithNextTick();
  // With the next tick, a new own ship design in no fleet's service under the
  // first free number; answers the number (255: none free).
  uint8_t AddOwnDesignWithNextTick();
  // Changes the tick length from the next tick on (a fast play that slows to
  // the game's own pace for a while). Callable from another thread.
  void SetTickMs(uint32_t ms) { m_TickMs = ms; }
  // How many connections were ended in the middle of a block.
  uint32_t MidBlockCuts() const { return m_MidBlockCuts; }
  // How many bombs the flood has sent (floodBombBytes).
  uint32_t BombsSent() const { return m_BombsSent; }

  // Every block the client sent in the data phase, in order of arrival.
  std::vector<Bytes> Received() const;
  size_t ReceivedCount() const;
  uint32_t ModelTime() const { return m_ModelTime; }
  uint32_t Logins() const { return m_Logins; }
  // The login names registered so far, in order.
  std::vector<std::string> RegisteredLogins() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RaceOrder;
  }
  // A race registered before this run's first client (the demo's own race in
  // a galaxy a newcomer joins).
  void AddRace(const std::string& login, const Game::RaceRecord& race) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Races.find(login) == m_Races.end()) m_RaceOrder.push_back(login);
    m_Races[login] = race;
  }
  // The race registered under a login name (without its password); a cleared
  // record when none was.
  Game::RaceRecord RaceOf(const std::string& login) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Races.find(login);
    return it != m_Races.end() ? it->second : Game::RaceRecord();
  }
  // The relation and the refusal flags towards a player as the server holds
  // them after the client's changes (the galaxy's own before any).
  struct Diplomacy {
    int8_t relation = 0;
    uint8_t denyFlags = 0;
  };
  Diplomacy DiplomacyOf(uint8_t player) const;
  // The players the client sent a map region to, in order.
  std::vector<uint8_t> MapRegionsSent() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MapRegions;
  }
  // The mail the player sent: recipient and text, in order, and the login
  // whose connection brought it (counted from 1, as Logins()).
  struct SentMail {
    uint8_t recipient = 0;
    std::string text;
    uint32_t login = 0;
  };
  std::vector<SentMail> Mail() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Mail;
  }
  // How many map refresh requests arrived; while held, they are not answered
  // (an answer lost on the way). Callable from another thread.
  uint32_t MapRefreshes() const { return m_MapRefreshes; }
  void HoldMapRefreshAnswers(bool hold) { m_HoldMapRefresh = hold; }

  // Own fleets as the server moves them along their routes (demoroute.cpp).
  struct RoutePoint {
    uint8_t id = 0, warp = 18;
    uint32_t keyWord = 0, idName = 0;
    int32_t x = 0, y = 0;
    uint8_t task = 0;
    Bytes record;  // the task's server record after its type byte
  };
  struct Route {
    uint32_t word = 0;  // the fleet's key word as last reported
    int32_t x = 0, y = 0;
    int32_t fuel = 0;
    int32_t cargo[4] = {};
    uint8_t flags = 0;
    std::vector<RoutePoint> points;
  };
  // An own fleet's route as the server now holds it (the galaxy's until the
  // client changed it or the clock moved the fleet); false for no own fleet.
  bool RouteNow(uint32_t fleet, Route& route);
  // What the clock carried out of the waypoint tasks, in order: "fleet N
  // transport at P", "fleet N colonised P" (demotasks.cpp).
  std::vector<std::string> TaskLog() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_TaskLog;
  }

  // Whether the last login was sent the whole galaxy.
  bool LastLoginWasFull() const { return m_LastFull; }

  // Writes the game file (Options::gameFile) whole or not at all; false when
  // there is none or it cannot be written. Callable while the server does
  // not run, or from its own thread.
  bool SaveGame();
  // What the start made of the game file: empty when the game was taken
  // from it, else why not (no file, another galaxy, a damaged file).
  const std::string& GameLoad() const { return m_GameLoad; }
  // The model time the game file left off at and the ticks the clock was
  // moved on by for the time the server was down (0 when nothing was loaded).
  uint32_t TicksWhileDown() const { return m_TicksWhileDown; }

 private:
  bool ServeConnection(const std::function<void(const std::string&)>& log);
  // The answer to one client block (empty: none).
  Bytes Answer(const Bytes& block, std::string& what);
  Bytes AnswerPlanetCommand(uint32_t planet, Game::TByteReader& in, std::string& what);
  // Relation and refusal changes (answered with the players' new state) and
  // map regions sent to a player (kept); false when the block is none of them.
  bool AnswerDiplomacy(const Bytes& block, std::string& what, Bytes& answer);
  Bytes ResearchFullInfo() const;
  // The answers of each window area, each in its own demo<area>.cpp; false
  // when the block is none of theirs. Asked in this order before the others.
  bool AnswerMapTools(const Bytes& block, std::string& what,
                      Bytes& answer);  // the map refresh request and the other answers of the tool dialogs
  bool AnswerMarkers(const Bytes& block, std::string& what,
                     Bytes& answer);  // marker sharing and the other marker answers beyond new, edit and delete
  bool AnswerRoutePage(const Bytes& block, std::string& what,
                       Bytes& answer);  // waypoint edits of own fleets, and their movement along the route
  Route* RouteOf(uint32_t fleet);
  // The own fleets' routes as the galaxy first reports them.
  std::map<uint32_t, Route> GalaxyRoutes() const;
  Bytes AdvanceRoutes();
  bool AnswerTaskPages(const Bytes& block, std::string& what,
                       Bytes& answer);  // waypoint tasks carried out: transport, patrol, colonise and the others
  // The waypoint tasks the clock carries out (demotasks.cpp); the caller holds no lock.
  Bytes AdvanceTasks();
  Bytes CarryOutTask(uint32_t fleet, Route& r, const RoutePoint& at, bool& usedUp);
  Bytes FleetRefresh(uint32_t fleet, const Route& r) const;
  Bytes ColonisePlanet(uint32_t planet, int32_t colonists);
  bool AnswerFleetPages(const Bytes& block, std::string& what,
                        Bytes& answer);  // fleet merge, split, rename, battle plans and mass-driver limits
  bool AnswerPlanetPages(const Bytes& block, std::string& what,
                         Bytes& answer);  // planet page commands: the queue, routes and the mass driver
  // The design commands (demodesigns.cpp); the caller holds no lock.
  struct OwnDesign {
    bool ship = true;
    uint8_t hull = 0;
    std::string name;
    uint8_t alias = 255;
    uint8_t related = 255;
    std::vector<uint8_t> slotCells;  // (category, index, count) per hull slot (not "slots": a Qt keyword)
  };
  Bytes AnswerDesignCommand(Game::TByteReader& in, std::string& what);
  void LoadOwnDesigns();
  Bytes OwnDesignRecord(uint8_t number) const;
  void MoveLetter(uint8_t number, uint8_t letter);
  // Production, templates and research as the server's clock moves them
  // (demoproduction.cpp).
  Bytes AnswerTemplate(uint8_t code, Game::TByteReader& in, std::string& what);
  Bytes AdvanceGame(uint32_t modelTime);
  Bytes AdvanceProduction();
  Bytes AdvanceResearch();
  int16_t ResearchLevel(int field) const;
  double ResearchPoints(int field) const;
  // A mail of the player (after its two command bytes), answered by a race (demomail.cpp).
  Bytes AnswerMail(Game::TByteReader& in, std::string& what);

  // The game file (demogame.cpp): everything below that a command or the
  // clock changes, read whole before any of it is taken.
  struct SavedGame;
  void LoadGame();
  std::string m_GameLoad = "no game file";
  uint32_t m_TicksWhileDown = 0;
  uint32_t m_LastSave = 0;
  // The reports of every own planet and fleet as the server now holds them
  // (demoown.cpp); the caller holds no lock.
  Bytes OwnObjectReports();
  struct OwnPlanetFigures {
    uint8_t concentration[3] = {};
    int32_t minerals[3] = {};
    int32_t population = 0;
    int8_t percent = 0;
    int16_t loss = 0;
  };
  // The own planets' figures: the galaxy's, and those of the planets
  // colonised since (by IdName).
  std::map<uint32_t, OwnPlanetFigures> m_OwnPlanets;
  void TakeOwnPlanets();
  // The galaxy's routes, for the reports while m_Routes is not yet taken.
  std::map<uint32_t, Route> m_RestingRoutes;

  Options m_Options;
  DemoGalaxy m_Galaxy;
  std::string m_Refusal;
  ScriptServer m_Server;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Cut{false};
  std::atomic<bool> m_Refuse{false};
  std::atomic<bool> m_CutLong{false};
  std::atomic<uint32_t> m_MidBlockCuts{0};
  std::atomic<uint32_t> m_BombsSent{0};
  std::atomic<uint32_t> m_TickMs;
  std::atomic<uint32_t> m_ModelTime;
  std::atomic<uint32_t> m_Logins{0};
  std::atomic<bool> m_LastFull{false};
  std::atomic<uint32_t> m_MapRefreshes{0};
  std::atomic<bool> m_HoldMapRefresh{false};
  mutable std::mutex m_Lock;
  // WhileStill: asked and granted, under m_HoldLock (asked is read without it
  // too, at every pass).
  void StandStillWhenAsked();
  mutable std::mutex m_HoldLock;
  std::condition_variable m_HoldChanged;
  std::atomic<bool> m_HoldAsked{false};
  bool m_Standing = false;
  std::vector<Bytes> m_Received;
  std::vector<SentMail> m_Mail;
  // Messages waiting for the next tick.
  Bytes m_Pending;
  // Races registered while the server runs, by login name.
  std::map<std::string, Game::RaceRecord> m_Races;
  // Their login names in the order they were first registered.
  std::vector<std::string> m_RaceOrder;
  // The server's side of the game the commands change.
  std::map<uint32_t, std::vector<DemoGalaxy::QueueItem>> m_Queues;
  uint8_t m_ResearchBudget = 15;
  uint8_t m_ResearchField = 2;
  uint8_t m_Next[6] = {0, 1, 2, 3, 4, 5};
  uint8_t m_LevelsToGo[6] = {1, 1, 1, 1, 1, 1};
  // The own designs as the server holds them, from the galaxy's on first use.
  std::map<uint8_t, OwnDesign> m_OwnDesigns;
  bool m_OwnDesignsLoaded = false;
  uint32_t m_DesignChurns = 0;
  std::vector<uint32_t> m_Removed;
  // Blocks sent after the answer to the current command.
  std::vector<Bytes> m_FollowUps;
  // Research progress once the clock has moved it (levels 0: the galaxy's).
  int16_t m_Levels[6] = {};
  double m_Points[6] = {};
  bool m_ResearchMoved = false;
  // The templates the server keeps, by slot (the record a player message carries).
  std::map<uint8_t, Bytes> m_Templates;
  // The own player's settings (the galaxy's FullInfo carries these defaults)
  // and the login of the connection being served.
  uint8_t m_SMode = 0, m_UMode = 0, m_PeriodOldPI = 10;
  uint16_t m_PeriodOutScr = 20;
  std::string m_Login;
  std::map<uint8_t, Diplomacy> m_Diplomacy;
  std::vector<uint8_t> m_MapRegions;
  // The races each own marker was shared with, by marker number (demomarkers.cpp).
  std::map<uint32_t, std::vector<uint8_t>> m_MarkerShares;
  uint32_t m_Step = 0;
  // The own fleets as the fleet commands leave them (demofleetpages.cpp):
  // taken from the galaxy on first use, by IdName; new fleets of splits get
  // numbers from m_NextFleetId. The mass-driver limits set, by planet.
  struct OwnFleet {
    DemoGalaxy::Object object;
    DemoGalaxy::FleetState state;
  };
  std::map<uint32_t, OwnFleet> m_Fleets;
  bool m_FleetsLoaded = false;
  uint32_t m_NextFleetId = 20000;
  std::map<uint32_t, uint16_t> m_MDLimits;
  void LoadFleets();
  Bytes AnswerFleetCommand(uint32_t id, uint8_t code, Game::TByteReader& in, std::string& what);

  // The task last carried out at the waypoint each fleet rests at (carried out once per setting).
  struct DoneTask {
    uint8_t id = 0, task = 0;
    Bytes record;
    bool operator==(const DoneTask&) const = default;
  };
  std::map<uint32_t, DoneTask> m_TasksDone;
  std::map<uint32_t, uint32_t> m_PatrolStep;
  std::set<uint32_t> m_Colonised;
  std::vector<std::string> m_TaskLog;
  std::map<uint32_t, Route> m_Routes;
  bool m_RoutesLoaded = false;
};

}  // namespace TestSupport
