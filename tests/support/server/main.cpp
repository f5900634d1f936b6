// The scripted test server as a program, for trying a client by hand:
//
//   orvane_testserver [--host A] [--port N] [--info FILE] [--login [--answer 11|12]
//                     [--model-time T]] [--key HEX18] [--send FILE[:TAG]]... [--repeat]
//   orvane_testserver --demo [--host A] [--port N] [--seed N] [--objects N] [--clock-file F] [--game-file F]
//                     [--move-every N] [--own-report-every N] [--flood BYTES]
//   orvane_testserver --login-size [--seed N] [--objects N]
//
// It listens on 127.0.0.1, or the IPv4 address A (port 0: any free one,
// printed on the first line),
// takes one connection and then
//   --info FILE  answers a server-information query with the file's first 294
//                bytes and ends;
//   --login      runs the server side of a login or registration (the record is
//                decoded and checked, never printed), then the data phase with
//                the key the client chose;
//   --repeat     takes one connection after another and answers each as the
//                client asks: an information query with the --info file (or a
//                built-in game), a registration or a login as --login does
//                (registration answered with 11, login with 12), then the data
//                phase until the client leaves;
//   --demo       serves the demo galaxy (generated from the seed, with about the
//                given number of world objects) to one connection after another:
//                queries, registrations and logins, the whole game, the model
//                clock, and answers to the player's commands (see
//                support/demo/demoserver.h); it runs until it is ended;
//                a galaxy too large for the protocol (its star map is one
//                block, whose packed length must fit 20 bits) is refused with
//                a message, before it listens;
//                --move-every N moves a foreign fleet every N ticks (0: never);
//                --own-report-every N reports every own planet and fleet
//                every N ticks (default 2, half a game day; 0: never);
//                --clock-file keeps the model time there, so that a later run
//                goes on from it; --game-file keeps the whole game there
//                (written every few ticks and when the server ends on
//                SIGTERM, SIGINT or SIGHUP), and a later run goes on with it,
//                its clock moved on by the time the server was down;
//                --flood makes it a hostile server that,
//                after the login, sends LZW bombs of BYTES expanded bytes
//                (at most 19999999) until the client ends the link;
//   --login-size prints the size of the demo galaxy's first login (what a
//                registration brings, star map included) and ends, without
//                a connection: the figure the client's received queue is
//                bounded far above;
//   otherwise    goes straight to the data phase with --key (default all zero).
// In the data phase it sends every --send file as one server block (tag 0 unless
// given) and prints the size and first bytes of each client block until the
// client closes the connection.
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/demo/demoserver.h"
#include "support/scriptserver.h"

using TestSupport::Bytes;
using TestSupport::ScriptServer;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orvane_testserver [--host A] [--port N] [--info FILE] [--login [--answer 11|12] "
               "[--model-time T]] [--key HEX18] [--send FILE[:TAG]]... [--repeat]\n"
               "       orvane_testserver --demo [--host A] [--port N] [--seed N] [--objects N] [--clock-file F] "
               "[--game-file F] [--move-every N] [--own-report-every N] [--flood BYTES]\n"
               "       orvane_testserver --login-size [--seed N] [--objects N]\n");
  return 2;
}

bool ReadFile(const std::string& path, Bytes& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool ParseKey(const char* text, uint8_t key[9]) {
  if (std::strlen(text) != 18) return false;
  for (int i = 0; i < 9; ++i) {
    char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    char* end = nullptr;
    key[i] = static_cast<uint8_t>(std::strtoul(pair, &end, 16));
    if (*end != 0) return false;
  }
  return true;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "orvane_testserver: %s\n", what);
  return false;
}

bool ServeInfo(ScriptServer& server, const std::string& path) {
  Bytes info;
  if (!ReadFile(path, info)) return Fail("cannot read the information file");
  info.resize(294, 0);
  Bytes hello;
  if (!server.ReadHello(hello) || hello[9] != 1) return Fail("no information query hello");
  if (!server.Send(Bytes{2}) || !server.ExpectType(3)) return Fail("no frame 3");
  Bytes frame{4};
  frame.insert(frame.end(), info.begin(), info.end());
  if (!server.Send(frame)) return Fail("cannot send frame 4");
  std::printf("information block sent\n");
  return true;
}

bool ServeLogin(ScriptServer& server, uint8_t answerFrame, uint32_t modelTime) {
  Bytes hello;
  if (!server.ReadHello(hello) || hello[9] != 0) return Fail("no login hello");
  Bytes request;
  if (!server.Send(Bytes{2}) || !server.Read(1, request)) return Fail("no request frame");
  if (request[0] != 5 && request[0] != 6) return Fail("request frame is neither 5 nor 6");
  const uint8_t part[9] = {0x3C, 0x96, 0x0F, 0xE1, 0x5A, 0x2D, 0xB4, 0x78, 0xC3};
  Bytes record;
  if (!server.ExchangeKey(request[0] == 5 ? 7 : 8, part, record)) return Fail("record did not decode");
  std::printf("%s record of %zu bytes received\n", request[0] == 5 ? "registration" : "login", record.size());
  const Bytes answer{1,
                     static_cast<uint8_t>(modelTime),
                     static_cast<uint8_t>(modelTime >> 8),
                     static_cast<uint8_t>(modelTime >> 16),
                     static_cast<uint8_t>(modelTime >> 24),
                     0,
                     0,
                     0};
  Bytes frame{answerFrame};
  frame.insert(frame.end(), answer.begin(), answer.end());
  if (!server.Send(frame) || !server.ExpectType(13)) return Fail("no frame 13");
  std::printf("logged in\n");
  return true;
}

// One connection of --repeat: what the client's hello asks for.
void ServeOne(ScriptServer& server, const Bytes& info, uint32_t modelTime) {
  Bytes hello;
  if (!server.ReadHello(hello, 24 * 3600 * 1000)) return (void)Fail("no hello");
  if (hello[9] == 1) {
    if (!server.Send(Bytes{2}) || !server.ExpectType(3)) return (void)Fail("no frame 3");
    Bytes frame{4};
    frame.insert(frame.end(), info.begin(), info.end());
    frame.resize(1 + 294, 0);
    if (server.Send(frame)) std::printf("information block sent\n");
    std::fflush(stdout);
    return;
  }
  Bytes request;
  if (!server.Send(Bytes{2}) || !server.Read(1, request)) return (void)Fail("no request frame");
  if (request[0] != 5 && request[0] != 6) return (void)Fail("request frame is neither 5 nor 6");
  const bool registration = request[0] == 5;
  const uint8_t part[9] = {0x3C, 0x96, 0x0F, 0xE1, 0x5A, 0x2D, 0xB4, 0x78, 0xC3};
  Bytes record;
  if (!server.ExchangeKey(registration ? 7 : 8, part, record)) return (void)Fail("record did not decode");
  Bytes frame{static_cast<uint8_t>(registration ? 11 : 12)};
  const Bytes answer = ScriptServer::LoginAnswer(1, modelTime, 100);
  frame.insert(frame.end(), answer.begin(), answer.end());
  if (!server.Send(frame) || !server.ExpectType(13)) return (void)Fail("no frame 13");
  std::printf("%s accepted\n", registration ? "registration" : "login");
  std::fflush(stdout);
  Bytes block;
  while (server.ReadBlock(block, nullptr, 24 * 3600 * 1000)) std::printf("block of %zu bytes\n", block.size());
  std::printf("connection ended\n");
  std::fflush(stdout);
}

int ServeDemo(const std::string& host, uint16_t port, uint32_t seed, uint32_t objects, const std::string& clockFile,
              const std::string& gameFile, uint32_t moveEvery, uint32_t ownReportEvery, uint32_t flood) {
  // The signals that end the server are taken by this thread alone (the
  // serving thread inherits the mask), which stops the game and saves it.
  sigset_t ending;
  sigemptyset(&ending);
  for (int ender : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, ender);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  TestSupport::DemoServer::Options options;
  options.host = host;
  options.port = port;
  options.moveEvery = moveEvery;
  options.ownReportEvery = ownReportEvery;
  // The demo game goes on: planets build and research advances with the clock.
  options.buildEvery = 30;
  options.researchEvery = 10;
  options.clockFile = clockFile;
  options.gameFile = gameFile;
  options.galaxy.seed = seed;
  options.galaxy.objects = objects;
  options.floodBombBytes = flood;
  TestSupport::DemoServer server(options);
  if (!server.Refusal().empty()) return Fail(server.Refusal().c_str()), 1;
  if (!server.Listening()) return Fail("cannot listen"), 1;
  std::printf("listening on %s\n", server.Address().c_str());
  std::printf("demo galaxy: seed %u, %zu planets, %zu other objects, game %X, home planet #%u\n", seed,
              server.Galaxy().Planets().size(), server.Galaxy().Objects().size(), server.Galaxy().Generation(),
              server.Galaxy().HomePlanet().id);
  if (!gameFile.empty()) {
    if (server.GameLoad().empty())
      std::printf("game file %s taken: the clock moved on by %u ticks for the time the server was down\n",
                  gameFile.c_str(), server.TicksWhileDown());
    else std::printf("a new game: %s\n", server.GameLoad().c_str());
  }
  std::fflush(stdout);
  std::thread serving([&server] {
    server.Run([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  });
  int caught = 0;
  sigwait(&ending, &caught);
  server.Stop();
  serving.join();
  std::printf("stopped by signal %d\n", caught);
  if (!gameFile.empty()) {
    if (!server.SaveGame()) return Fail("the game could not be saved"), 1;
    std::printf("game saved to %s\n", gameFile.c_str());
  }
  std::fflush(stdout);
  return 0;
}

// The blocks of a first login of the demo race, counted as they are made.
int PrintLoginSize(uint32_t seed, uint32_t objects) {
  TestSupport::DemoOptions options;
  options.seed = seed;
  options.objects = objects;
  const TestSupport::DemoGalaxy galaxy(options);
  Game::RaceRecord race;
  std::strncpy(race.RaceName, "Demo Pioneers", sizeof race.RaceName - 1);
  std::strncpy(race.LognName, "PIONEER", sizeof race.LognName - 1);
  std::memcpy(race.Language, "ENG", 4);
  race.RaceInfo = 0x01;
  size_t blocks = 0, bytes = 0, largest = 0, wire = 0;
  galaxy.MakeLoginBlocks(race, 1, true, {}, [&](const Bytes& block) {
    ++blocks;
    bytes += block.size();
    largest = std::max(largest, block.size());
    wire += ScriptServer::Encode(block).size();
    return true;
  });
  std::printf("demo galaxy: seed %u, %zu planets, %zu other objects\n", seed, galaxy.Planets().size(),
              galaxy.Objects().size());
  std::printf("first login: %zu blocks, %zu bytes (%zu on the wire), largest block %zu bytes\n", blocks, bytes, wire,
              largest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  std::string info;
  std::string clockFile;
  std::string gameFile;
  bool login = false;
  bool repeat = false;
  bool demo = false;
  bool loginSize = false;
  uint32_t seed = 1;
  uint32_t objects = TestSupport::DemoOptions().objects;
  uint8_t answerFrame = 11;
  uint32_t modelTime = 1;
  uint32_t moveEvery = TestSupport::DemoServer::Options().moveEvery;
  uint32_t ownReportEvery = 2;
  uint32_t flood = 0;
  uint8_t key[9] = {};
  std::vector<std::pair<std::string, uint16_t>> sends;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--host" && hasValue) host = argv[++i];
    else if (arg == "--port" && hasValue) port = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (arg == "--info" && hasValue) info = argv[++i];
    else if (arg == "--login") login = true;
    else if (arg == "--repeat") repeat = true;
    else if (arg == "--demo") demo = true;
    else if (arg == "--login-size") loginSize = true;
    else if (arg == "--clock-file" && hasValue) clockFile = argv[++i];
    else if (arg == "--game-file" && hasValue) gameFile = argv[++i];
    else if (arg == "--seed" && hasValue) seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--objects" && hasValue) objects = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--move-every" && hasValue) moveEvery = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--own-report-every" && hasValue)
      ownReportEvery = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--flood" && hasValue) flood = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--answer" && hasValue) answerFrame = static_cast<uint8_t>(std::atoi(argv[++i]));
    else if (arg == "--model-time" && hasValue) modelTime = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--key" && hasValue) {
      if (!ParseKey(argv[++i], key)) return Usage();
    } else if (arg == "--send" && hasValue) {
      std::string value = argv[++i];
      uint16_t tag = 0;
      const size_t colon = value.rfind(':');
      if (colon != std::string::npos) {
        tag = static_cast<uint16_t>(std::atoi(value.c_str() + colon + 1));
        value.resize(colon);
      }
      sends.emplace_back(value, tag);
    } else {
      return Usage();
    }
  }
  if (answerFrame != 11 && answerFrame != 12) return Usage();
  if (loginSize) return PrintLoginSize(seed, objects);
  if (demo) return ServeDemo(host, port, seed, objects, clockFile, gameFile, moveEvery, ownReportEvery, flood);

  ScriptServer server(port, 0, host);
  if (!server.Listening()) return Fail("cannot listen"), 1;
  std::printf("listening on %s\n", server.Address().c_str());
  std::fflush(stdout);
  if (repeat) {
    Bytes block = ScriptServer::InfoBlock(ScriptServer::Info{});
    if (!info.empty() && !ReadFile(info, block)) return Fail("cannot read the information file"), 1;
    while (server.Accept(24 * 3600 * 1000)) ServeOne(server, block, modelTime);
    return 0;
  }
  if (!server.Accept(24 * 3600 * 1000)) return Fail("no connection"), 1;
  if (!info.empty()) return ServeInfo(server, info) ? 0 : 1;
  server.SetKey(key);
  if (login && !ServeLogin(server, answerFrame, modelTime)) return 1;

  for (const auto& [path, tag] : sends) {
    Bytes data;
    if (!ReadFile(path, data) || data.empty()) return Fail("cannot read a block file"), 1;
    if (!server.SendBlock(data, tag)) return Fail("cannot send a block"), 1;
    std::printf("sent %s: %zu bytes, tag %u\n", path.c_str(), data.size(), tag);
  }
  std::fflush(stdout);
  for (int n = 1;; ++n) {
    Bytes block;
    if (!server.ReadBlock(block, nullptr, 24 * 3600 * 1000)) break;
    std::printf("block %d, %zu bytes:", n, block.size());
    for (size_t i = 0; i < block.size() && i < 32; ++i) std::printf(" %02x", block[i]);
    std::printf("%s\n", block.size() > 32 ? " ..." : "");
    std::fflush(stdout);
  }
  std::printf("connection ended\n");
  return 0;
}
