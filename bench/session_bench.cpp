// The game session's hot paths, each against a reference measured in the same
// run:
//   - applying the login of the demo galaxy of 100,000 objects from received
//     blocks (every kind of message and object in the proportions a login
//     brings: players, research, technologies, designs, planets, fleets and
//     the other objects, events and mail), through the update step over
//     LZW-packed blocks: decode, queue, dispatch, apply; against only decoding
//     the same blocks;
//   - saving and loading a database of 50,000 objects against writing and
//     reading the same number of bytes with plain file calls;
//   - saving the database of the demo galaxy of 600, 10,000 and 150,000
//     objects after its login (what a player's edit kept in the database
//     costs), and keeping an edit of the view (the selected object) in the
//     interface settings instead.
// Build with -DORVANE_BENCH=ON in Release.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/encrypt.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/core/objects.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "orvane/sessionseams.h"
#include "support/demo/galaxy.h"
#include "support/freshgame.h"
#include "support/galaxy.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kLoginObjects = 100000;
constexpr int kPerBlock = 500;
constexpr int kStoredObjects = 50000;

int Quiet(const char*) { return 0; }

struct Bench {
  Game::TSessionSeams seams{Game::PlayerState()};
  TestSupport::Galaxy galaxy;
  Game::TIServer* entry = nullptr;
  std::string root, folder;
  // The game the next NewGame opens: the test galaxy's, or the demo galaxy's.
  std::vector<uint8_t> map;
  uint32_t generation = 0;
  uint8_t maxPlayers = 0;

  Bench() {
    galaxy.sectorCount = 100;
    galaxy.universeSize = 1000;
    root = fs::temp_directory_path().string() + "/orvane-bench-" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(root + "/TEXT/ENG");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/ENG/TECHNLGY.TXT", root + "/TEXT/ENG/TECHNLGY.TXT");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/PLANET.TXT", root + "/TEXT/PLANET.TXT");
    Game::RootPath = root.c_str();
    Game::LangPath = (root + "/TEXT/ENG").c_str();
    TestSupport::ProgramGame().Program.ReportHook = &Quiet;
    TestSupport::ProgramGame().PlayerState.SelfNumber = 1;
    new Game::TServers();
    entry = new Game::TIServer("Bench");
    Game::Session().Servers->Add(entry);
    UseGame(galaxy.StarMapFile(), galaxy.generation, galaxy.maxPlayers);
  }
  ~Bench() { fs::remove_all(root); }

  // The server entry's game becomes this star map's, in a folder of its own.
  void UseGame(const std::vector<uint8_t>& file, uint32_t id, uint8_t players) {
    delete Game::Session().Universe;
    map = file;
    generation = id;
    maxPlayers = players;
    char name[16];
    std::snprintf(name, sizeof name, "%X", id);
    folder = root + "/DATA/" + name;
    fs::create_directories(folder);
    Game::TServerInfo info;
    info.Generation = generation;
    info.MaxPlayers = maxPlayers;
    entry->SetInfo(info);
    entry->GamePath = folder.c_str();
    Game::RaceRecord record;
    Game::SaveRaceFile(folder + "/PLAYER.INI", record);
  }

  void NewGame() {
    delete Game::Session().Universe;
    fs::remove(folder + "/ORVANE.DAT");
    Game::ResetServerParams();
    char name[16];
    std::snprintf(name, sizeof name, "%X", generation);
    std::ofstream(root + "/DATA/" + name + ".XY", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    new Game::TUniverse(entry, true, seams.Model());
    Game::Session().Universe->Received().Init((folder + "/CACHE.IN").c_str());
    Game::Session().Universe->LoadStarMap(false);
  }

  // Blocks of debris FullInfo messages, count in all, object ids from first.
  std::vector<std::vector<uint8_t>> Blocks(int count, uint32_t first) const {
    std::vector<std::vector<uint8_t>> blocks;
    const int32_t units = galaxy.Units();
    for (int i = 0; i < count; i += kPerBlock) {
      std::vector<uint8_t> block;
      for (int k = i; k < i + kPerBlock && k < count; ++k) {
        const int32_t x = static_cast<int32_t>((k * 7919u) % units), y = static_cast<int32_t>((k * 104729u) % units);
        const auto m = TestSupport::DebrisFullInfo(galaxy, 0, first + static_cast<uint32_t>(k), x, y);
        block.insert(block.end(), m.begin(), m.end());
      }
      blocks.push_back(std::move(block));
    }
    return blocks;
  }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

std::vector<std::unique_ptr<uint8_t[]>> g_Packed;
std::vector<uint32_t> g_PackedSize;

void PackBlocks(const std::vector<std::vector<uint8_t>>& blocks) {
  g_Packed.clear();
  g_PackedSize.clear();
  Game::TEncrypt encrypt;
  for (const auto& b : blocks) {
    std::unique_ptr<uint8_t[]> packed;
    uint32_t size = static_cast<uint32_t>(b.size());
    encrypt.Encode(b.data(), size, packed, size);
    g_Packed.push_back(std::move(packed));
    g_PackedSize.push_back(size);
  }
}

// The demo galaxy's login after its star map, and the game it belongs to.
struct DemoLogin {
  TestSupport::DemoGalaxy galaxy;
  std::vector<std::vector<uint8_t>> blocks;
  explicit DemoLogin(uint32_t objects = kLoginObjects) : galaxy({1, objects}) {
    Game::RaceRecord race;
    std::strcpy(race.RaceName, "Bench");
    auto all = galaxy.LoginBlocks(race, galaxy.StartTime(), true);
    blocks.push_back(all[0]);  // the clock
    blocks.insert(blocks.end(), all.begin() + 2, all.end());
  }
};
DemoLogin& TheLogin() {
  static DemoLogin login;
  return login;
}

void UseDemoGame(Bench& bench) {
  const DemoLogin& login = TheLogin();
  if (bench.generation != login.galaxy.Generation())
    bench.UseGame(login.galaxy.StarMapFile(), login.galaxy.Generation(), TestSupport::DemoGalaxy::MaxPlayers);
}

void BM_DecodeOnly(benchmark::State& state) {
  PackBlocks(TheLogin().blocks);
  Game::TDecode decode;
  for (auto _ : state) {
    for (size_t i = 0; i < g_Packed.size(); ++i) {
      std::unique_ptr<uint8_t[]> data;
      uint32_t length = 0;
      decode.Decode(g_Packed[i].get(), g_PackedSize[i], data, length);
      benchmark::DoNotOptimize(data.get());
    }
  }
  state.counters["objects"] = kLoginObjects;
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeAndApply(benchmark::State& state) {
  Bench& bench = TheBench();
  UseDemoGame(bench);
  PackBlocks(TheLogin().blocks);
  Game::TDecode decode;
  size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.NewGame();
    state.ResumeTiming();
    for (size_t i = 0; i < g_Packed.size(); ++i) {
      std::unique_ptr<uint8_t[]> data;
      uint32_t length = 0;
      decode.Decode(g_Packed[i].get(), g_PackedSize[i], data, length);
      Game::Session().Universe->Received().AddBlock(new Game::TNetIStream::TBlock(data.release(), length), 1);
    }
    while (!Game::Session().Universe->Received().IsEmpty()) Game::Session().Universe->ProcessUniverse();
    state.PauseTiming();
    held = 0;
    for (uint32_t i = 0; Game::World().ObjectDatabase != nullptr && i < Game::World().ObjectDatabase->SectorTotal();
         ++i)
      held += Game::World().ObjectDatabase->Sector(i).ObjectCount;
    state.ResumeTiming();
  }
  // What the model holds afterwards: the login's objects (every message taken).
  state.counters["objects"] = static_cast<double>(held);
}
BENCHMARK(BM_DecodeAndApply)->Unit(benchmark::kMillisecond);

// A game of 50,000 debris, saved once; the database's size for the references.
uint64_t StoredGame() {
  static uint64_t size = 0;
  if (size != 0) return size;
  Bench& bench = TheBench();
  bench.UseGame(bench.galaxy.StarMapFile(), bench.galaxy.generation, bench.galaxy.maxPlayers);
  bench.NewGame();
  for (const auto& b : bench.Blocks(kStoredObjects, 1)) {
    auto* copy = new uint8_t[b.size()];
    std::memcpy(copy, b.data(), b.size());
    Game::Session().Universe->Received().AddBlock(new Game::TNetIStream::TBlock(copy, static_cast<uint32_t>(b.size())),
                                                  1);
  }
  while (!Game::Session().Universe->Received().IsEmpty()) Game::Session().Universe->ProcessUniverse();
  Game::Session().Universe->SaveDatabase();
  size = fs::file_size(bench.folder + "/ORVANE.DAT");
  return size;
}

void BM_SaveDatabase(benchmark::State& state) {
  StoredGame();
  for (auto _ : state) {
    TestSupport::ProgramGame().Server.UniverseState &= static_cast<uint16_t>(~Game::usDatabaseClean);
    if (!Game::Session().Universe->SaveDatabase()) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * StoredGame()));
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
  StoredGame();
  Bench& bench = TheBench();
  TestSupport::ProgramGame().Server.UniverseState |= Game::usDatabaseClean;
  delete Game::Session().Universe;
  for (auto _ : state) {
    new Game::TUniverse(bench.entry, false, bench.seams.Model());
    if (!(Game::Server().UniverseState & Game::usLoaded)) state.SkipWithError("load failed");
    state.PauseTiming();
    delete Game::Session().Universe;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * StoredGame()));
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// The demo galaxy of objects logged in through the update step.
void LogInDemoGalaxy(Bench& bench, uint32_t objects) {
  const DemoLogin login(objects);
  bench.UseGame(login.galaxy.StarMapFile(), login.galaxy.Generation(), TestSupport::DemoGalaxy::MaxPlayers);
  bench.NewGame();
  for (const auto& b : login.blocks) {
    auto* copy = new uint8_t[b.size()];
    std::memcpy(copy, b.data(), b.size());
    Game::Session().Universe->Received().AddBlock(new Game::TNetIStream::TBlock(copy, static_cast<uint32_t>(b.size())),
                                                  1);
  }
  while (!Game::Session().Universe->Received().IsEmpty()) Game::Session().Universe->ProcessUniverse();
}

// The demo galaxy of state.range(0) objects, its database saved again and
// again: what an edit kept in the database costs.
void BM_SaveDemoDatabase(benchmark::State& state) {
  Bench& bench = TheBench();
  LogInDemoGalaxy(bench, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    TestSupport::ProgramGame().Server.UniverseState &= static_cast<uint16_t>(~Game::usDatabaseClean);
    if (!Game::Session().Universe->SaveDatabase()) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(bench.folder + "/ORVANE.DAT"));
  delete Game::Session().Universe;
}
BENCHMARK(BM_SaveDemoDatabase)->Arg(600)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond);

// The same galaxy, an edit of the view (the selected object) kept: what a
// click that selects costs.
void BM_KeepViewEdit(benchmark::State& state) {
  Bench& bench = TheBench();
  LogInDemoGalaxy(bench, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) Game::KeepPlayerEdit(Game::TPlayerEdit::View);
  delete Game::Session().Universe;
}
BENCHMARK(BM_KeepViewEdit)->Arg(600)->Arg(150000)->Unit(benchmark::kMillisecond);

void BM_PlainWriteRead(benchmark::State& state) {
  const uint64_t size = StoredGame();
  const std::string path = TheBench().folder + "/PLAIN.BIN";
  std::vector<uint8_t> bytes(size, 0x5A), back(size);
  for (auto _ : state) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    FILE* in = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), in));
    std::fclose(in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}
BENCHMARK(BM_PlainWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
