// A first login's work on the client's side and the local database, over the
// demo galaxy at 10,000 and at 50,000 world objects:
//   - Receive: the server's blocks as they come off the wire (LZW-decoded), the
//     star-map file read into a new model, and every message of the login
//     applied through the model's readers: what the client does between the
//     login and a map it can draw;
//   - Save and Load: the model parts of the local database (catalogue, players,
//     research, objects) written to and read from memory;
//   - Generate: the demo galaxy made from its seed, the reference the other
//     figures are put beside (ratios in the counters).
// The peak memory of the process and the memory the built model holds are
// printed once per size (MB). The star-map redraw is measured by starmap_bench.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "client/foundation/net/encrypt.h"
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"
#include "support/scriptserver.h"

namespace {

using TestSupport::Bytes;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

// Resident memory now, in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Prepared {
  std::unique_ptr<DemoGalaxy> galaxy;
  std::vector<Bytes> containers;  // the login's blocks as the server sends them
  Game::RaceRecord race;
};

const Prepared& Galaxy(uint32_t objects) {
  static std::map<uint32_t, Prepared> made;
  Prepared& p = made[objects];
  if (!p.galaxy) {
    p.galaxy = std::make_unique<DemoGalaxy>(TestSupport::DemoOptions{1, objects});
    std::strcpy(p.race.RaceName, "Bench");
    for (const Bytes& block : p.galaxy->LoginBlocks(p.race, p.galaxy->StartTime(), true))
      p.containers.push_back(TestSupport::ScriptServer::Encode(block));
  }
  return p;
}

// Decodes the blocks, builds the model from the star map and applies the rest.
bool Receive(const Prepared& p, DemoModel& model) {
  std::vector<Bytes> blocks;
  for (const Bytes& container : p.containers) blocks.push_back(TestSupport::ScriptServer::Decode(container));
  std::string failed;
  if (!model.LoadStarMap(*p.galaxy, failed)) return false;
  Game::ServerParams.ModelTime = p.galaxy->StartTime();
  for (size_t i = 2; i < blocks.size(); ++i)
    if (!model.ApplyBlock(blocks[i]).empty()) return false;
  return true;
}

bool SaveModel(DemoModel& model, Game::TByteWriter& out) {
  if (!model.technology->Save(out)) return false;
  model.players->Save(out);
  model.research->Save(out);
  return model.objects->Save(out);
}

void BM_Generate(benchmark::State& state) {
  const uint32_t objects = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    DemoGalaxy galaxy({1, objects});
    benchmark::DoNotOptimize(galaxy.StarMapFile().data());
  }
}

void BM_Receive(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet;
  size_t bytes = 0;
  for (const Bytes& c : p.containers) bytes += c.size();
  static std::map<int64_t, bool> reported;
  for (auto _ : state) {
    const double before = ResidentMb();
    DemoModel model;
    if (!Receive(p, model)) {
      state.SkipWithError("a message of the login was refused");
      return;
    }
    if (!reported[state.range(0)]) {
      reported[state.range(0)] = true;
      std::printf("%lld objects: %zu blocks, %.1f MB on the wire; model %.1f MB, process peak %.1f MB\n",
                  static_cast<long long>(state.range(0)), p.containers.size(), bytes / 1048576.0, ResidentMb() - before,
                  PeakMb());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Save(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet;
  DemoModel model;
  if (!Receive(p, model)) return state.SkipWithError("a message of the login was refused");
  size_t size = 0;
  for (auto _ : state) {
    Game::TByteWriter out;
    if (!SaveModel(model, out)) return state.SkipWithError("the save failed");
    size = out.Size();
  }
  state.counters["file_MB"] = static_cast<double>(size) / 1048576.0;
}

void BM_Load(benchmark::State& state) {
  const Prepared& p = Galaxy(static_cast<uint32_t>(state.range(0)));
  TestSupport::CapturedReports quiet;
  DemoModel model;
  if (!Receive(p, model)) return state.SkipWithError("a message of the login was refused");
  Game::TByteWriter saved;
  if (!SaveModel(model, saved)) return state.SkipWithError("the save failed");
  size_t objects = 0;
  for (auto _ : state) {
    // The model parts go, then come back as the session makes them: created in
    // its order, loaded in the file's.
    state.PauseTiming();
    model.objects.reset();
    model.players.reset();
    model.research.reset();
    model.technology.reset();
    state.ResumeTiming();
    model.players = std::make_unique<Game::TPlayers>();
    model.objects = std::make_unique<Game::TObjects>();
    model.research = std::make_unique<Game::TResearch>();
    model.technology = std::make_unique<Game::TTechnology>();
    Game::TByteReader in(saved.Vector());
    const bool ok = model.technology->Load(in) && model.players->Load(in, DemoGalaxy::FileVersion) &&
                    model.research->Load(in) && model.objects->Load(in);
    if (!ok) return state.SkipWithError("the load failed");
    objects = 0;
    for (uint32_t i = 0; i < model.objects->SectorTotal(); ++i) objects += model.objects->Sector(i).ObjectCount;
  }
  state.counters["objects"] = static_cast<double>(objects);
}

}  // namespace

BENCHMARK(BM_Generate)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receive)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
