/*
 * Runs the demo game for one connection at a time: it takes the client through the login exchange,
 * sends the whole galaxy or a short resume, then turns between clock ticks and client commands.
 * Run accepts a connection and hands it to ServeConnection, whose loop sends what AdvanceGame
 * makes of a tick and passes the blocks it reads to Answer. m_Lock guards state that other threads
 * may look at or that handlers change, such as queues, races, received blocks and waiting
 * messages. It is not recursive and many handlers take it themselves, so call AdvanceGame and
 * Answer without it. A second lock, m_HoldLock, serves WhileStill, which parks the loop between
 * two turns.
 */
#include "support/demo/demoserver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "client/model/world/base/object.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

// How long a quiet connection is waited on before the loop looks again at the clock, the stop flag
// and a hold request.
constexpr int kPollMs = 20;
// The longest wait for a handshake step or for a block that has begun to come in.
constexpr int kWaitMs = 10000;

// Frames of the login exchange.
enum : uint8_t { lfRegister = 5, lfLogin = 6, lfRegistered = 11, lfLoggedIn = 12 };

// A steady clock, so setting the computer's time does not disturb the ticks. The value has no
// meaning as a date; compare it with other results of this function.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The login name of a record: up to 8 characters at offset 9.
std::string LoginName(const Bytes& record) {
  // A zero byte or the end of the record stops the copy, so a short record gives a short or empty
  // name and nothing is read past its end.
  std::string name;
  for (size_t i = 9; i < 18 && i < record.size() && record[i] != 0; ++i) name += static_cast<char>(record[i]);
  return name;
}

// The log text a command starts with. A handler that knows the command replaces it; otherwise this
// is what gets logged.
std::string Describe(const Bytes& block) {
  char text[96];
  std::snprintf(text, sizeof text, "command of %zu bytes, class %u", block.size(), block.empty() ? 0u : block[0]);
  return text;
}

}  // namespace

// m_ModelTime is initialised from m_Galaxy, so the class has to declare m_Galaxy first: members
// are initialised in the order of their declaration, not of this list.
DemoServer::DemoServer(const Options& options)
    : m_Options(options),
      m_Galaxy(options.galaxy),
      m_Server(options.port, options.receiveBuffer, options.host),
      m_TickMs(options.tickMs),
      m_ModelTime(m_Galaxy.StartTime()) {
  if (!m_Options.clockFile.empty()) {
    if (std::FILE* f = std::fopen(m_Options.clockFile.c_str(), "r")) {
      unsigned long stored = 0;
      // A stored time can only move the clock forward. A value at or before the galaxy's start,
      // one too big for 32 bits or an unreadable file leaves the start time in place.
      if (std::fscanf(f, "%lu", &stored) == 1 && stored > m_ModelTime && stored <= UINT32_MAX)
        m_ModelTime = static_cast<uint32_t>(stored);
      std::fclose(f);
    }
  }
  // Gives own planets their starting queue now, because later lookups use m_Queues[id], which
  // would make an empty queue for an unknown planet.
  for (const DemoGalaxy::Planet& p : m_Galaxy.Planets())
    if (p.state == DemoGalaxy::Own) m_Queues[p.id] = m_Galaxy.InitialQueue(p);
  // Fleets made by splits get numbers no fleet of the galaxy has.
  for (const DemoGalaxy::Object& o : m_Galaxy.Objects())
    if (o.type == Game::otFleet && o.id >= m_NextFleetId) m_NextFleetId = o.id + 1;
  TakeOwnPlanets();
  // The game of an earlier run, when there is one.
  if (!m_Options.gameFile.empty()) LoadGame();
  // The star map goes whole in one block; every other block of a login is
  // cut to a few tens of kilobytes.
  const size_t packed = ScriptServer::Encode(m_Galaxy.StarMapMessages().front()).size();
  // The smaller of the two limits counts. Construction still completes when the map is too big;
  // the reason is kept in m_Refusal, which Run does not look at.
  if (packed > std::min<uint32_t>(m_Options.maxBlock, ScriptServer::kMaxContainer)) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "this demo galaxy cannot be sent: its star map (%zu planets) packs into a block of %zu bytes, and a "
                  "block of the protocol holds at most %u; ask for fewer objects",
                  m_Galaxy.Planets().size(), packed,
                  std::min<uint32_t>(m_Options.maxBlock, ScriptServer::kMaxContainer));
    m_Refusal = text;
  }
}

Bytes DemoServer::InfoBlock() const {
  ScriptServer::Info info;
  info.generation = m_Galaxy.Generation();
  info.copyright = "Orvane demo";
  info.gameName = m_Galaxy.GameName();
  info.gameMemo = "A generated galaxy served on this computer for trying the client";
  info.sizeUniverse = m_Galaxy.UniverseSize();
  info.hourInLY = static_cast<float>(DemoGalaxy::UnitsPerYear) / 3600.0f;
  info.planets = static_cast<uint32_t>(m_Galaxy.Planets().size());
  info.maxPlayers = DemoGalaxy::MaxPlayers;
  info.regPlayers = static_cast<uint8_t>(1 + m_Galaxy.OtherPlayers().size());
  info.online = 2;
  // The date of the clock as it stands (year, month, day and hour of the
  // galaxy's calendar: a day of 4 time units, a month of 30 days, a year of 12
  // months), as the client writes a game date.
  const uint32_t t = m_ModelTime;
  char date[24];
  // With 1440 units a year, t = 1567 is year 1 with 127 units over: 1567 / 1440 + 3000 = 3001, 127
  // / 120 + 1 = month 2, 7 / 4 + 1 = day 2 and (3 + 1) * 6 = hour 24. The hours are therefore 6,
  // 12, 18 and 24, with no hour 0.
  std::snprintf(date, sizeof date, "%u\\%02u\\%02u %02u", t / DemoGalaxy::UnitsPerYear + 3000,
                t % DemoGalaxy::UnitsPerYear / 120 + 1, t % 120 / 4 + 1, (t % 4 + 1) * 6);
  info.modelDate = date;
  return ScriptServer::InfoBlock(info);
}

// Hands out a copy made under the lock, so the caller can walk through it while the serving thread
// goes on adding blocks.
std::vector<Bytes> DemoServer::Received() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Received;
}

size_t DemoServer::ReceivedCount() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Received.size();
}

// Blocks the calling thread until m_Stop is set. The wait in Accept is short so that a stop or a
// hold request is noticed while no client is there. An empty log function is allowed.
void DemoServer::Run(const std::function<void(const std::string&)>& log) {
  auto say = [&](const std::string& line) {
    if (log) log(line);
  };
  while (!m_Stop) {
    StandStillWhenAsked();
    if (!m_Server.Accept(200)) continue;
    if (m_Refuse) {
      m_Server.Cut();
      continue;
    }
    // Cleared for the new connection, or a cut asked for during the last one would end this one at
    // once.
    m_Cut = false;
    ServeConnection(say);
    m_Server.Cut();
    SaveGame();
  }
  SaveGame();
}

// Call this from another thread than the one in Run, which would otherwise wait for itself. It
// raises m_HoldAsked, waits until the loop reports m_Standing, runs act and lets the loop go on.
// The wait ends after five seconds or on m_Stop, and act then runs even though the loop has not
// stood still.
void DemoServer::WhileStill(const std::function<void()>& act) {
  {
    std::unique_lock<std::mutex> lock(m_HoldLock);
    m_HoldAsked = true;
    m_HoldChanged.wait_for(lock, std::chrono::seconds(5), [this] { return m_Standing || m_Stop; });
  }
  // Runs without m_HoldLock; while m_HoldAsked stays set, a parked loop does not move on.
  act();
  {
    std::lock_guard<std::mutex> lock(m_HoldLock);
    m_HoldAsked = false;
  }
  m_HoldChanged.notify_all();
}

// The serving thread's half of WhileStill. It is called between connections and at the top of a
// serving turn, where no tick or command is half done; a request made during a login waits until
// the login is through.
void DemoServer::StandStillWhenAsked() {
  if (!m_HoldAsked) return;
  std::unique_lock<std::mutex> lock(m_HoldLock);
  m_Standing = true;
  // Wakes WhileStill, which waits for m_Standing; the wait below gives up the lock so that it can
  // go on.
  m_HoldChanged.notify_all();
  m_HoldChanged.wait(lock, [this] { return !m_HoldAsked || m_Stop; });
  m_Standing = false;
}

void DemoServer::SendClosingMail() {
  // A text mail of the server itself (sender 255).
  SendWithNextTick(Message().U8(6).U8(9).U8(255).Text("$CLP$ The galaxy collapses.").Take());
}

// Returns false when the exchange breaks off before the galaxy or resume has gone out, and true
// once serving has begun, even if the connection is lost later. The returns of the form "log(...),
// false" log first and then give the value after the comma.
bool DemoServer::ServeConnection(const std::function<void(const std::string&)>& log) {
  Bytes hello;
  if (!m_Server.ReadHello(hello, kWaitMs)) return log("no hello"), false;
  // This byte of the hello chooses the path: 1 is an information query, which gets one frame and
  // ends; other values go on to registration or login.
  if (hello[9] == 1) {
    if (!m_Server.Send(Bytes{2}) || !m_Server.ExpectType(3)) return log("no information request"), false;
    Bytes frame{4};
    const Bytes info = InfoBlock();
    frame.insert(frame.end(), info.begin(), info.end());
    // The frame has a fixed length, a type byte and 294 bytes; a shorter info block is filled up
    // with zeros.
    frame.resize(1 + 294, 0);
    log("information query answered");
    return m_Server.Send(frame);
  }
  Bytes request;
  if (!m_Server.Send(Bytes{2}) || !m_Server.Read(1, request, kWaitMs)) return log("no request frame"), false;
  if (request[0] != lfRegister && request[0] != lfLogin) return log("request frame is neither 5 nor 6"), false;
  const bool registration = request[0] == lfRegister;
  static const uint8_t kPart[9] = {0x3C, 0x96, 0x0F, 0xE1, 0x5A, 0x2D, 0xB4, 0x78, 0xC3};
  Bytes record;
  if (!m_Server.ExchangeKey(registration ? 7 : 8, kPart, record, kWaitMs)) return log("record did not decode"), false;

  // The race: registered now, registered earlier in this run, or a stand-in
  // for a login this run has not seen registered.
  const std::string login = LoginName(record);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Kept for the whole connection: the emblem and race name commands change m_Races[m_Login].
    m_Login = login;
  }
  Game::RaceRecord race;
  if (registration) {
    race = Game::RaceRecord::FromBytes(record);
    // Wiped before the record is stored, so neither m_Races nor the blocks built from this race
    // carry the password.
    std::memset(race.Password, 0, sizeof race.Password);
    std::lock_guard<std::mutex> lock(m_Lock);
    // A login enters the order once. Registering again replaces the race but keeps its place, so
    // it does not appear twice among the neighbours of others.
    if (m_Races.find(login) == m_Races.end()) m_RaceOrder.push_back(login);
    m_Races[login] = race;
  } else {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto known = m_Races.find(login);
    if (known != m_Races.end()) {
      race = known->second;
    } else {
      std::strncpy(race.RaceName, "Demo Pioneers", sizeof race.RaceName - 1);
      std::memcpy(race.Language, "ENG", 4);
      std::strncpy(race.LognName, login.c_str(), sizeof race.LognName - 1);
      race.RaceInfo = 0x01;
    }
  }
  // The client's record names the generation of the star map it holds; byte 6 is 'U' when it asks
  // for a rebuild.
  const uint32_t starMap = Game::GetLE32(record.data() + 2);
  const bool rebuild = record[6] == 'U';
  Bytes frame{registration ? lfRegistered : lfLoggedIn};
  const Bytes answer = ScriptServer::LoginAnswer(DemoGalaxy::SelfNumber, m_ModelTime, 120);
  frame.insert(frame.end(), answer.begin(), answer.end());
  if (!m_Server.Send(frame) || !m_Server.ExpectType(13, kWaitMs)) return log("no frame 13"), false;
  // What the client needs: everything after a registration, for another map or
  // on a rebuild request; otherwise it resumes from its own database. Known
  // before the login is counted, so a test that sees the count sees it too.
  const bool hasMap = starMap == m_Galaxy.Generation();
  const bool full = registration || !hasMap || rebuild;
  m_LastFull = full;
  ++m_Logins;
  log(std::string(registration ? "registration" : "login") + " of " + (login.empty() ? "(no name)" : login) +
      " accepted");

  std::vector<Bytes> blocks;
  size_t sentBlocks = 0;
  size_t sentBytes = 0;
  auto send = [&](const Bytes& block) {
    if (!m_Server.SendBlock(block, 0)) return false;
    ++sentBlocks;
    sentBytes += block.size();
    return true;
  };
  if (full) {
    // Races registered by other logins live beside this one.
    std::vector<Game::RaceRecord> neighbours;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      for (const std::string& other : m_RaceOrder)
        if (other != login) neighbours.push_back(m_Races[other]);
    }
    // Each block goes out as soon as it is made: the client builds its map
    // from the first ones while the rest is made.
    size_t made = 0;
    const bool sent = m_Galaxy.MakeLoginBlocks(race, m_ModelTime, !hasMap, neighbours, [&](const Bytes& block) {
      if (!send(block)) return false;
      // A rebuild: the client starts again from its star-map file, then takes
      // everything anew.
      if (++made == 1 && hasMap && rebuild) return send(Message().U8(3).U8('U').Take());
      return true;
    });
    if (!sent) return log("connection lost while sending the galaxy"), false;
    // Closes the rebuild that the 3, 'U' message opened after the first block. It goes out behind
    // the galaxy and ahead of the queues.
    if (hasMap && rebuild) blocks.push_back(Message().U8(4).U8('U').Take());
    // The queues as the server holds them now (they may have changed since).
    Bytes queues;
    for (const DemoGalaxy::Planet& p : m_Galaxy.Planets()) {
      if (p.state != DemoGalaxy::Own) continue;
      std::lock_guard<std::mutex> lock(m_Lock);
      const Bytes q = m_Galaxy.QueueMessage(p, m_Queues[p.id]);
      queues.insert(queues.end(), q.begin(), q.end());
    }
    blocks.push_back(queues);
    // The own settings as the server holds them now.
    std::lock_guard<std::mutex> lock(m_Lock);
    // These two messages have the same form as the answers to player commands 15 and 16 in Answer;
    // a change of layout has to be made in both places.
    blocks.push_back(Message().U8(6).U8(17).U8(m_SMode).Take());
    blocks.push_back(Message().U8(6).U8(18).U8(m_UMode).U8(m_PeriodOldPI).U16(m_PeriodOutScr).Take());
  } else {
    blocks.push_back(DemoGalaxy::ModelTimer(m_ModelTime));
    // The player's own objects as they stand now, dated today.
    if (m_Options.ownReportEvery != 0)
      if (Bytes own = OwnObjectReports(); !own.empty()) blocks.push_back(std::move(own));
  }
  for (const Bytes& block : blocks)
    if (!send(block)) return log("connection lost while sending the galaxy"), false;
  log("sent " + std::to_string(sentBlocks) + " blocks, " + std::to_string(sentBytes) + " bytes" +
      (full ? " (the whole galaxy)" : " (resume)"));
  // This mode takes the place of the serving loop: no tick goes out, no command is read and hold
  // requests are not looked at until a stop, a cut or a failed send ends it.
  if (m_Options.floodBombBytes != 0) {
    const Bytes& bomb = ScriptServer::Bomb(m_Options.floodBombBytes);
    log("flooding with bombs of " + std::to_string(bomb.size()) + " bytes, " +
        std::to_string(m_Options.floodBombBytes) + " expanded");
    while (!m_Stop && !m_Cut && m_Server.SendContainer(bomb, 0)) ++m_BombsSent;
    log("flood ended after " + std::to_string(m_BombsSent) + " bombs");
    return true;
  }

  int64_t nextTick = NowMs() + m_TickMs;
  while (!m_Stop && !m_Cut) {
    StandStillWhenAsked();
    const int64_t now = NowMs();
    if (now >= nextTick) {
      // Counting from the planned time keeps small delays from adding up; after a long one the
      // missed ticks are dropped. With a period of 1000 and a tick due at 5000, running at 5030
      // plans 6000, while running at 6500 finds 6000 already past and plans 7500.
      nextTick += m_TickMs;
      if (nextTick < now) nextTick = now + m_TickMs;
      ++m_ModelTime;
      if (!m_Options.clockFile.empty()) {
        if (std::FILE* f = std::fopen(m_Options.clockFile.c_str(), "w")) {
          std::fprintf(f, "%u\n", static_cast<uint32_t>(m_ModelTime));
          std::fclose(f);
        }
      }
      // What this tick causes is gathered in one block behind the clock message: the game's own
      // changes, a foreign fleet's move, then the waiting messages.
      Bytes block = DemoGalaxy::ModelTimer(m_ModelTime);
      const Bytes game = AdvanceGame(m_ModelTime);
      block.insert(block.end(), game.begin(), game.end());
      // An interval of 0 turns the feature off, and the test also keeps the modulo from dividing
      // by zero.
      if (m_Options.moveEvery != 0 && m_ModelTime % m_Options.moveEvery == 0) {
        const Bytes move = m_Galaxy.MoveForeignFleet(m_Step++);
        block.insert(block.end(), move.begin(), move.end());
      }
      {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Pending.empty()) log("sent " + std::to_string(m_Pending.size()) + " bytes of waiting messages");
        block.insert(block.end(), m_Pending.begin(), m_Pending.end());
        m_Pending.clear();
      }
      if (!m_Server.SendBlock(block, 0)) return log("connection ended"), true;
      // In a block of their own: a report the client cannot take drops only
      // the rest of its block.
      if (m_Options.ownReportEvery != 0 && m_ModelTime % m_Options.ownReportEvery == 0)
        if (Bytes own = OwnObjectReports(); !own.empty() && !m_Server.SendBlock(own, 0))
          return log("connection ended"), true;
      // Unlike the other intervals this one counts from m_LastSave, not at multiples of the clock.
      if (m_Options.saveEvery != 0 && m_ModelTime - m_LastSave >= m_Options.saveEvery) SaveGame();
    }
    if (m_Server.Silent(kPollMs)) continue;
    Bytes block;
    // A test's request to lose the connection inside a block. One frame is read; the low 20 bits
    // of its length word are the whole block's size. A total of 100000 with a chunk of 60000 means
    // more frames would follow, so the connection ends here and the request is used up. If the
    // chunk is the whole block, it is handled as usual and the request stays for a later one.
    if (m_CutLong) {
      ScriptServer::Frame first;
      if (!m_Server.ReadFrame(first, kWaitMs) || first.type != 16) return log("connection ended"), true;
      const uint32_t total = first.lengthWord & 0xFFFFF;
      if (first.chunkLength < total) {
        m_CutLong = false;
        ++m_MidBlockCuts;
        log("connection cut in the middle of a block");
        return true;
      }
      block = first.chunk;
      ScriptServer::Combine(block, m_Server.Key());
    } else if (!m_Server.ReadBlock(block, nullptr, kWaitMs)) {
      return log("connection ended"), true;
    }
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      // Stored before it is answered, so a rise of ReceivedCount does not yet mean that the
      // command has taken effect.
      m_Received.push_back(block);
    }
    std::string what = Describe(block);
    const Bytes reply = Answer(block, what);
    log(what);
    if (!reply.empty() && !m_Server.SendBlock(reply, 0)) return log("connection ended"), true;
    // Taking the list out leaves m_FollowUps empty before the sends, so these blocks go out once,
    // in order, after the direct reply.
    for (const Bytes& more : std::exchange(m_FollowUps, {}))
      if (!m_Server.SendBlock(more, 0)) return log("connection ended"), true;
  }
  log(m_Cut ? "connection cut by the server" : "server stopping");
  return true;
}

// Levels and points come through ResearchLevel and ResearchPoints, which give the galaxy's figures
// until AdvanceResearch has first run. The message is 4 bytes and then six fields of 2 + 8 + 1 + 1
// bytes, 76 in all.
Bytes DemoServer::ResearchFullInfo() const {
  Message m;
  m.U8(8).U8(4).U8(m_ResearchBudget).U8(m_ResearchField);
  for (int f = 0; f < 6; ++f) m.I16(ResearchLevel(f)).F64(ResearchPoints(f)).U8(m_LevelsToGo[f]).U8(m_Next[f]);
  return m.Take();
}

// Offers the block to the page handlers in turn. One that returns true has claimed it, even with
// an empty answer, as AnswerRoutePage does for a refused route. A block nobody claims is read here
// by its first byte. An empty result means that no reply is sent.
Bytes DemoServer::Answer(const Bytes& block, std::string& what) {
  if (Bytes diplomacy; AnswerDiplomacy(block, what, diplomacy)) return diplomacy;
  if (Bytes a; AnswerMapTools(block, what, a)) return a;
  if (Bytes a; AnswerMarkers(block, what, a)) return a;
  if (Bytes a; AnswerRoutePage(block, what, a)) return a;
  if (Bytes a; AnswerTaskPages(block, what, a)) return a;
  if (Bytes a; AnswerFleetPages(block, what, a)) return a;
  if (Bytes a; AnswerPlanetPages(block, what, a)) return a;
  Game::TByteReader in(block);
  const uint8_t kind = in.Get<uint8_t>();
  if (kind == 1) {
    const uint8_t code = in.Get<uint8_t>();
    if (code == 12) {  // new marker: the server confirms it under the client's number
      const uint32_t id = in.Get<uint32_t>();
      const int32_t x = in.Get<int32_t>(), y = in.Get<int32_t>();
      if (!in.Ok()) return {};
      what = "new marker " + std::to_string(id) + " confirmed";
      return Message()
          .U8(5)
          .U32(m_Galaxy.KeyWordAt(9, DemoGalaxy::SelfNumber, x, y))
          .U32(id)
          .U8(1)
          .Position(x, y)
          .U8(0)
          .Bytes(Bytes(in.Rest().begin(), in.Rest().end()))
          .Take();
    }
    if (code == 13) {  // delete marker
      const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
      if (!in.Ok()) return {};
      what = "marker " + std::to_string(id) + " deleted";
      return Message().U8(5).U32(word).U32(id).U8(4).Take();
    }
    if (code == 2) return AnswerMail(in, what);
    if (code == 1) what = "view region";
    if (code == 3 || code == 15) {  // emblem, player modes
      const uint8_t value = in.Get<uint8_t>();
      if (!in.Ok()) return {};
      std::lock_guard<std::mutex> lock(m_Lock);
      if (code == 15) {
        m_SMode = value;
        what = "player modes " + std::to_string(value);
        return Message().U8(6).U8(17).U8(value).Take();
      }
      m_Races[m_Login].Emblem = value;
      what = "emblem " + std::to_string(value);
      return Message().U8(6).U8(4).U8(DemoGalaxy::SelfNumber).U8(value).Take();
    }
    if (code == 4 || code == 5) {  // race name, password
      std::string text;
      // The text must end in a zero byte with nothing behind it. Without the zero the reader runs
      // out, Ok() turns false and the command is dropped without a reply.
      for (uint8_t c = in.Get<uint8_t>(); in.Ok() && c != 0; c = in.Get<uint8_t>()) text += static_cast<char>(c);
      if (!in.Ok() || in.Remaining() != 0) return {};
      if (code == 5) {
        what = "password changed";
        return Message().U8(6).U8(7).Text(text).Take();
      }
      std::lock_guard<std::mutex> lock(m_Lock);
      Game::RaceRecord& race = m_Races[m_Login];
      // Clearing first removes the tail of a longer old name, and copying one byte less than the
      // field keeps a closing zero.
      std::memset(race.RaceName, 0, sizeof race.RaceName);
      std::strncpy(race.RaceName, text.c_str(), sizeof race.RaceName - 1);
      what = "race name " + text;
      return Message().U8(6).U8(3).U8(DemoGalaxy::SelfNumber).Text(text).Take();
    }
    if (code == 16) {  // update data
      const uint8_t flags = in.Get<uint8_t>(), years = in.Get<uint8_t>();
      const uint16_t days = in.Get<uint16_t>();
      if (!in.Ok() || in.Remaining() != 0) return {};
      std::lock_guard<std::mutex> lock(m_Lock);
      m_UMode = flags;
      m_PeriodOldPI = years;
      m_PeriodOutScr = days;
      what = "update data " + std::to_string(flags) + " " + std::to_string(years) + " " + std::to_string(days);
      return Message().U8(6).U8(18).U8(flags).U8(years).U16(days).Take();
    }
    if (code == 9 || code == 10) return AnswerTemplate(code, in, what);
    if (code == 6) {
      std::string language;
      for (uint8_t c : in.Rest())
        if (c != 0) language += static_cast<char>(c);
        else break;
      what = "language " + language;
      return Message().U8(6).U8(5).U8(DemoGalaxy::SelfNumber).Text(language).Take();
    }
    return {};
  }
  if (kind == 2) {  // research choices: the server answers with the whole research
    const uint8_t code = in.Get<uint8_t>(), a = in.Get<uint8_t>(), b = in.Get<uint8_t>();
    // Position 3 lies behind kind, code and a, so the budget is taken when its own byte was there;
    // b may be absent.
    if (code == 1 && in.Position() >= 3) m_ResearchBudget = a;
    if (code == 2 && a < 6) m_ResearchField = a;
    // 6 and 7 are accepted though fields run from 0 to 5: AdvanceResearch follows values below 6,
    // so with these it stays on the same field.
    if (code == 3 && a < 6 && b < 8) m_Next[a] = b;
    // With 3 here, AdvanceResearch counts down to 2 and 1 on the first two new levels and moves to
    // the next field on the third.
    if (code == 4 && a < 6) m_LevelsToGo[a] = b;
    what = "research change " + std::to_string(code);
    return ResearchFullInfo();
  }
  if (kind == 3) return AnswerDesignCommand(in, what);
  if (kind == 4) {  // object commands: the key, then the object's own sub-code
    const uint32_t word = in.Get<uint32_t>(), id = in.Get<uint32_t>();
    if (!in.Ok()) return {};
    // The low four bits of the key word are the object's type. Planets, type 2, have commands
    // answered here; for other types the command is logged and gets no reply.
    const uint8_t type = word & 0x0F;
    if (type == 2) return AnswerPlanetCommand(id, in, what);
    const uint8_t code = in.Get<uint8_t>();
    what = "object command " + std::to_string(code) + " for object " + std::to_string(id) + " of type " +
           std::to_string(type);
    return {};
  }
  return {};
}

// Applies a list of edits to an own planet's queue in place, under m_Lock, and answers with the
// whole queue, which tells the client the numbers given to new items. For a planet that is not the
// player's it returns nothing and leaves the log text as it was.
Bytes DemoServer::AnswerPlanetCommand(uint32_t planet, Game::TByteReader& in, std::string& what) {
  const DemoGalaxy::Planet* p = nullptr;
  for (const DemoGalaxy::Planet& candidate : m_Galaxy.Planets())
    if (candidate.id == planet && candidate.state == DemoGalaxy::Own) p = &candidate;
  if (p == nullptr) return {};
  std::lock_guard<std::mutex> lock(m_Lock);
  std::vector<DemoGalaxy::QueueItem>& queue = m_Queues[planet];
  auto find = [&](uint8_t id) {
    return std::find_if(queue.begin(), queue.end(), [id](const DemoGalaxy::QueueItem& item) { return item.id == id; });
  };
  // One above the highest number in the queue: items 1 and 4 make the next one 5, and the gap is
  // not filled.
  uint8_t nextId = 1;
  for (const auto& item : queue) nextId = std::max<uint8_t>(nextId, static_cast<uint8_t>(item.id + 1));
  const uint16_t count = in.Get<uint16_t>();
  for (uint16_t k = 0; k < count && in.Ok(); ++k) {
    const uint8_t op = in.Get<uint8_t>();
    switch (op) {
      case 1:
        // An edit carries no length of its own, so one the demo does not act on must still be
        // stepped over exactly, or the next would be read from the wrong byte.
        in.Skip(1);
        break;
      case 2:
        queue.clear();
        break;
      case 3: {
        // Bits 3 to 8 hold the category and the bits from 9 up the index: 6800 gives 6800 >> 3 &
        // 0x3F = 18 and 6800 >> 9 = 13. Bit 0 marks an automatic item, which AdvanceProduction
        // passes over.
        const uint16_t code = in.Get<uint16_t>();
        const int16_t n = in.Get<int16_t>();
        const uint8_t anchor = in.Get<uint8_t>();
        // Category-18 entries 10, 13 and 14 carry a parameter.
        if ((code & 0x02) == 0 && (code >> 3 & 0x3F) == 18) {
          const uint8_t index = static_cast<uint8_t>(code >> 9);
          if (index == 10) in.Skip(1);
          if (index == 13 || index == 14) in.Skip(4);
        }
        // Anchor 255 puts the item at the front. Otherwise it goes right behind the anchor, so
        // anchor 2 in 1, 2, 3 places it before 3; an anchor that is not found puts it at the end.
        auto at = anchor == 255 ? queue.begin() : find(anchor);
        if (at != queue.end() && anchor != 255) ++at;
        queue.insert(at, {nextId++, code, n, n});
        break;
      }
      case 4: {
        const uint8_t id = in.Get<uint8_t>();
        const int16_t change = in.Get<int16_t>();
        auto it = find(id);
        if (it != queue.end()) {
          // The change is signed and the result stops at 0: 3 left with a change of -5 gives 0,
          // and the item then leaves the queue.
          it->remaining = static_cast<int16_t>(std::max(0, it->remaining + change));
          it->total = static_cast<int16_t>(std::max(0, it->total + change));
          if (it->remaining == 0) queue.erase(it);
        }
        break;
      }
      case 5: {
        auto it = find(in.Get<uint8_t>());
        if (it != queue.end()) queue.erase(it);
        break;
      }
      case 6: {
        auto it = find(in.Get<uint8_t>());
        // Moves the item one place forward; the first item stays where it is.
        if (it != queue.end() && it != queue.begin()) std::iter_swap(it, it - 1);
        break;
      }
      case 8: {
        auto it = find(in.Get<uint8_t>());
        // Brings the item to the front and keeps the order of the others: 3 in 1, 2, 3, 4 gives 3,
        // 1, 2, 4.
        if (it != queue.end()) std::rotate(queue.begin(), it, it + 1);
        break;
      }
      case 10:
      case 11:
        in.Skip(8);
        break;
      case 12:
        in.Skip(1);
        break;
      case 13:
        in.Skip(2);
        break;
      default:
        // The length of an unknown edit is not known, so nothing behind it can be read; failing
        // the reader ends the loop.
        in.Fail();
        break;
    }
  }
  if (!in.Ok()) {
    what = "planet command for planet " + std::to_string(planet) + " did not read";
    return {};
  }
  what = "queue of planet " + std::to_string(planet) + " now " + std::to_string(queue.size()) + " items";
  return m_Galaxy.QueueMessage(*p, queue);
}

}  // namespace TestSupport
