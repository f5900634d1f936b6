// The world model's hot paths: building the sectors of a large map and
// resolving objects by key, and the hit test under the mouse. Each is shown
// beside a plain reference measured in the same run (a hash map for the keys,
// a scan of every object for the hit test).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "support/freshgame.h"

namespace {

using namespace Game;

// Measures building sectors and finding objects by key on 50,000 planets, and hit tests on 10,000,
// each against a plain reference. The planets are stub objects that draw nothing and have an empty
// name, so the cost of real ones stays out. SetUpMap must come first, as it sets the map's
// parameters and the creator for planets; StarMap then makes the bytes BuildSectors reads and the
// keys to look up. Both hit test benchmarks share one map and one list of clicks.
class TBenchObject : public TListObject {
 public:
  explicit TBenchObject(uint8_t type) { Object.IdType = type; }
  TString GetName() const override { return TString(); }
  void Draw(Platform::TMapCanvas&) override {}
  bool TM(TByteReader&, const TMessageContext&) override { return false; }
};

void SetUpMap() {
  static bool done = false;
  if (done) return;
  done = true;
  TServerParams& params = TestSupport::ProgramGame().Server.ServerParams;
  params.UniverseSize = 1000;
  params.UnitsPerYear = 1000;
  params.SectorCount = 400;
  for (uint32_t& unit : params.TimeUnits) unit = 10;
  // Comes after the parameters it works from; StarMap then relies on the resulting map size and
  // sector count.
  DeriveGameConstants();
  SetObjectCreator(otPlanet, []() -> TObject* { return new TBenchObject(otPlanet); });
}

// The star-map file's planets: n planets at random points, listed by sector.
std::vector<uint8_t> StarMap(uint32_t n, std::vector<TObjectKey>& keys) {
  std::mt19937 random(7);
  // Points are grouped first because the output states each sector's count ahead of its planets.
  std::vector<std::vector<TPoint>> bySector(SectorCount());
  for (uint32_t i = 0; i < n; ++i) {
    TPoint p{static_cast<int32_t>(random() % MapSize()), static_cast<int32_t>(random() % MapSize())};
    bySector[HoldingSectorIndex(p.x, p.y)].push_back(p);
  }
  TByteWriter out;
  uint32_t id = 1;
  keys.clear();
  for (uint32_t s = 0; s < SectorCount(); ++s) {
    // An empty sector still writes its zero, which keeps the reader in step with the sector
    // numbers.
    out.U32(static_cast<uint32_t>(bySector[s].size()));
    for (const TPoint& p : bySector[s]) {
      out.I32(p.x).I32(p.y).U32(id);
      // Keys follow the order of the bytes, with ids running on from 1 across sectors. The key's
      // sector comes from KeySectorIndex, while the grouping above uses HoldingSectorIndex; the
      // two are not interchangeable here.
      keys.push_back(TObjectKey::Make(otPlanet, 0, KeySectorIndex(p.x, p.y), id));
      ++id;
    }
  }
  return out.Take();
}

void BM_BuildSectorsAndResolve50k(benchmark::State& state) {
  SetUpMap();
  std::vector<TObjectKey> keys;
  const std::vector<uint8_t> map = StarMap(50000, keys);
  for (auto _ : state) {
    // Declared before db, so it is destroyed after it. Both are torn down inside the loop, so the
    // time includes freeing the objects.
    TDeletedObjects deleted;
    TObjects db;
    TByteReader in(map.data(), map.size());
    if (!db.BuildSectors(in)) state.SkipWithError("build failed");
    size_t found = 0;
    for (const TObjectKey& key : keys) found += db.FindObject(key) != nullptr;
    // Every key was made from a planet in the map, so a single miss means the result is not worth
    // timing.
    if (found != keys.size()) state.SkipWithError("a key did not resolve");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_BuildSectorsAndResolve50k)->Unit(benchmark::kMillisecond);

// Reference: the same objects put into and looked up in a hash map.
void BM_Reference_HashMap50k(benchmark::State& state) {
  SetUpMap();
  std::vector<TObjectKey> keys;
  StarMap(50000, keys);
  for (auto _ : state) {
    // Built and freed in each iteration, as the sectors are, to keep the comparison even. The type
    // is widened before the shift so it lands above the low 32 bits: type 2 with IdName 5 gives
    // 8589934597.
    std::unordered_map<uint64_t, std::unique_ptr<TBenchObject>> table;
    table.reserve(keys.size());
    for (const TObjectKey& key : keys)
      table.emplace(static_cast<uint64_t>(key.Type()) << 32 | key.IdName, std::make_unique<TBenchObject>(otPlanet));
    size_t found = 0;
    for (const TObjectKey& key : keys) found += table.count(static_cast<uint64_t>(key.Type()) << 32 | key.IdName);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_Reference_HashMap50k)->Unit(benchmark::kMillisecond);

struct THitMap {
  THitMap() {
    SetUpMap();
    std::vector<TObjectKey> keys;
    const std::vector<uint8_t> map = StarMap(10000, keys);
    TByteReader in(map.data(), map.size());
    db.BuildSectors(in);
    // Gathers each sector's objects through its lsY list. The pointers are borrowed from db, which
    // must outlive them.
    for (uint32_t s = 0; s < db.SectorTotal(); ++s)
      for (TListObject* o = db.Sector(s).Head(lsY); o != nullptr; o = o->NextY()) all.push_back(o);
    std::mt19937 random(3);
    // The count is a power of two so that the benchmarks can wrap around with a mask of 1023:
    // click 1024 is click 0 again.
    for (int i = 0; i < 1024; ++i)
      clicks.push_back({static_cast<int32_t>(random() % MapSize()), static_cast<int32_t>(random() % MapSize())});
  }
  TDeletedObjects deleted;
  TObjects db;
  std::vector<TListObject*> all;
  std::vector<TPoint> clicks;
};

// Built on the first call and then shared, so building the map stays outside the timed loops and
// both benchmarks see the same objects and clicks.
THitMap& HitMap() {
  static THitMap map;
  return map;
}

void BM_HitTest10k(benchmark::State& state) {
  THitMap& m = HitMap();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.db.HitTest(m.clicks[i++ & 1023], 255, -1));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest10k);

// Reference: the nearest object within the pick radius by a scan of all.
void BM_Reference_ScanAll10k(benchmark::State& state) {
  THitMap& m = HitMap();
  size_t i = 0;
  for (auto _ : state) {
    const TPoint p = m.clicks[i++ & 1023];
    const TListObject* best = nullptr;
    // Starting at the pick radius rules out anything farther away, and best stays null if nothing
    // is near enough. An object exactly on the radius counts, and of two equally near the later
    // one wins.
    double bestD = PickRadius();
    for (const TListObject* o : m.all) {
      const double dx = o->Position.x - p.x, dy = o->Position.y - p.y;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d <= bestD) {
        bestD = d;
        best = o;
      }
    }
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Reference_ScanAll10k);

}  // namespace

BENCHMARK_MAIN();
