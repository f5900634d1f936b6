// The demo server's game loop: a whole game served to a real client over the
// real transport, on 127.0.0.1 only.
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
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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
    std::string clockFile;
  };

  explicit DemoServer(const Options& options);
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  bool Listening() const { return m_Server.Listening(); }
  uint16_t Port() const { return m_Server.Port(); }
  std::string Address() const { return m_Server.Address(); }
  const DemoGalaxy& Galaxy() const { return m_Galaxy; }
  // The information block the server reports to queries.
  Bytes InfoBlock() const;

  // Serves one connection after another until Stop() (callable from another
  // thread). log receives one line per event (none of them holds a secret).
  void Run(const std::function<void(const std::string&)>& log = {});
  void Stop() { m_Stop = true; }
  // Ends the current connection from the server's side (the client then
  // reconnects); callable from another thread.
  void CutConnection() { m_Cut = true; }
  // Ends the connection after reading only the first frame of the next block
  // that spans more than one frame; that block is not recorded (the blocks
  // before it are served as usual). Callable from another thread.
  void CutInNextLongBlock() { m_CutLong = true; }
  // How many connections were ended in the middle of a block.
  uint32_t MidBlockCuts() const { return m_MidBlockCuts; }

  // Every block the client sent in the data phase, in order of arrival.
  std::vector<Bytes> Received() const;
  size_t ReceivedCount() const;
  uint32_t ModelTime() const { return m_ModelTime; }
  uint32_t Logins() const { return m_Logins; }
  // The race registered under a login name (without its password); a cleared
  // record when none was.
  Game::RaceRecord RaceOf(const std::string& login) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Races.find(login);
    return it != m_Races.end() ? it->second : Game::RaceRecord();
  }
  // The mail the player sent: recipient and text, in order.
  struct SentMail {
    uint8_t recipient = 0;
    std::string text;
  };
  std::vector<SentMail> Mail() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Mail;
  }
  // Whether the last login was sent the whole galaxy.
  bool LastLoginWasFull() const { return m_LastFull; }

 private:
  bool ServeConnection(const std::function<void(const std::string&)>& log);
  bool SendBlocks(const std::vector<Bytes>& blocks);
  // The answer to one client block (empty: none).
  Bytes Answer(const Bytes& block, std::string& what);
  Bytes AnswerPlanetCommand(uint32_t planet, Game::TByteReader& in, std::string& what);
  Bytes ResearchFullInfo() const;
  // A mail of the player (after its two command bytes), answered by a race (demomail.cpp).
  Bytes AnswerMail(Game::TByteReader& in, std::string& what);

  Options m_Options;
  DemoGalaxy m_Galaxy;
  ScriptServer m_Server;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Cut{false};
  std::atomic<bool> m_CutLong{false};
  std::atomic<uint32_t> m_MidBlockCuts{0};
  std::atomic<uint32_t> m_ModelTime;
  std::atomic<uint32_t> m_Logins{0};
  std::atomic<bool> m_LastFull{false};
  mutable std::mutex m_Lock;
  std::vector<Bytes> m_Received;
  std::vector<SentMail> m_Mail;
  // Races registered while the server runs, by login name.
  std::map<std::string, Game::RaceRecord> m_Races;
  // The server's side of the game the commands change.
  std::map<uint32_t, std::vector<DemoGalaxy::QueueItem>> m_Queues;
  uint8_t m_ResearchBudget = 15;
  uint8_t m_ResearchField = 2;
  uint8_t m_Next[6] = {0, 1, 2, 3, 4, 5};
  uint8_t m_LevelsToGo[6] = {1, 1, 1, 1, 1, 1};
  uint8_t m_NextDesign = 20;
  // The own player's settings (the galaxy's FullInfo carries these defaults)
  // and the login of the connection being served.
  uint8_t m_SMode = 0, m_UMode = 0, m_PeriodOldPI = 10;
  uint16_t m_PeriodOutScr = 20;
  std::string m_Login;
  uint32_t m_Step = 0;
};

}  // namespace TestSupport
