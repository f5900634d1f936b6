// Throughput of the transport codec beside zlib (deflate at its default level,
// inflate) on the same 1 MiB inputs in the same run: server-like records with
// repeated structure, and random bytes. After the usual table it prints each
// codec figure as a ratio to zlib's (above 1: the codec is faster).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/foundation/net/encrypt.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Both inputs are cut to exactly this size, and main turns times into MB/s from it with an integer
// division, so it has to stay a whole number of MiB.
constexpr size_t kSize = 1 << 20;

// Appends the low width bytes of v, lowest first: Put(b, 1000, 4) adds E8 03 00 00. Width may be
// at most 4, since a shift by 32 or more is undefined for a 32-bit value.
void Put(Bytes& b, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Messages as the server sends them: a type and sub-kind, an object number
// counting up, coordinates that drift, an owner out of a few players, a name
// out of a small list, and some counters that vary.
Bytes GameData() {
  static const char* const names[] = {"Aldebaran", "Vega",    "Rigel",   "Deneb",    "Altair",
                                      "Sirius",    "Procyon", "Capella", "Arcturus", "Spica"};
  // The fixed seed gives the same bytes in every run, so figures from different runs compare.
  std::mt19937 rng(17);
  Bytes b;
  uint32_t object = 1000;
  int32_t x = 5000, y = 5000;
  // A record takes 26 bytes plus its name, 30 to 35 in all, so the last one can run past kSize;
  // the resize below cuts it off mid-record.
  while (b.size() < kSize) {
    b.push_back(uint8_t(3 + rng() % 3));
    b.push_back(uint8_t(rng() % 4 == 0 ? 22 + rng() % 5 : 1));
    Put(b, object++, 4);
    // Each step lies between -100 and 99. The cast comes before the subtraction to keep it signed;
    // a negative coordinate is then stored in two's complement.
    x += int32_t(rng() % 200) - 100;
    y += int32_t(rng() % 200) - 100;
    Put(b, uint32_t(x), 4);
    Put(b, uint32_t(y), 4);
    b.push_back(uint8_t(1 + rng() % 8));
    const char* name = names[rng() % 10];
    b.push_back(uint8_t(std::strlen(name)));
    b.insert(b.end(), name, name + std::strlen(name));
    Put(b, 10'000 + rng() % 5'000, 4);  // population
    Put(b, rng() % 100, 2);             // defences
    Put(b, 0, 4);                       // reserved
  }
  b.resize(kSize);
  return b;
}

Bytes RandomData() {
  std::mt19937 rng(29);
  Bytes b(kSize);
  for (auto& c : b) c = uint8_t(rng());
  return b;
}

const Bytes& Input(int which) {
  // Both inputs are built on the first call, whichever is asked for, and then shared, so every
  // benchmark reads identical bytes.
  static const Bytes game = GameData();
  static const Bytes random = RandomData();
  return which == 0 ? game : random;
}

const char* Label(int which) { return which == 0 ? "game" : "random"; }

struct Packed {
  Bytes Lzw;      // the whole container
  Bytes Deflate;  // zlib stream
};

// Compresses an input once with both codecs and keeps the result for the expanding benchmarks and
// the size columns. The returned reference stays valid when the other input is added later,
// because a std::map doesn't move its elements.
const Packed& PackedInput(int which) {
  static std::map<int, Packed> cache;
  auto it = cache.find(which);
  if (it != cache.end()) return it->second;
  const Bytes& in = Input(which);
  Packed p;
  Game::TEncrypt encrypt;
  std::unique_ptr<uint8_t[]> container;
  // Goes in as twice the input size and comes back as the container's length, which the copy below
  // relies on.
  uint32_t capacity = uint32_t(in.size() * 2);
  if (!encrypt.LzwCompress(in.data(), uint32_t(in.size()), container, capacity)) std::abort();
  p.Lzw.assign(container.get(), container.get() + capacity);
  // The worst-case size for this input; compress2 replaces it with the length written, and the
  // second resize trims to that.
  uLongf size = compressBound(in.size());
  p.Deflate.resize(size);
  if (compress2(p.Deflate.data(), &size, in.data(), in.size(), Z_DEFAULT_COMPRESSION) != Z_OK) std::abort();
  p.Deflate.resize(size);
  return cache.emplace(which, std::move(p)).first->second;
}

void LzwCompress(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  Game::TEncrypt encrypt;
  for (auto _ : state) {
    // Fresh in each iteration, so releasing the container is part of the measured time, whereas
    // Deflate reuses one buffer.
    std::unique_ptr<uint8_t[]> container;
    uint32_t capacity = uint32_t(in.size() * 2);
    if (!encrypt.LzwCompress(in.data(), uint32_t(in.size()), container, capacity)) state.SkipWithError("failed");
    benchmark::DoNotOptimize(container.get());
  }
  // Counts uncompressed bytes, as the expanding benchmarks do, so all four rates share one basis.
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
  state.SetLabel(Label(int(state.range(0))));
}

void Deflate(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  Bytes out(compressBound(in.size()));
  for (auto _ : state) {
    // Set again each time because compress2 overwrites it with the compressed length.
    uLongf size = out.size();
    if (compress2(out.data(), &size, in.data(), in.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
  state.SetLabel(Label(int(state.range(0))));
}

void LzwExpand(benchmark::State& state) {
  const int which = int(state.range(0));
  const Bytes& in = Input(which);
  const Bytes& c = PackedInput(which).Lzw;
  const uint32_t payload = uint32_t(c.size() - 9);
  uint32_t sum = 0;
  // LzwExpand takes the byte sum of the plain data, worked out here outside the timed loop. At
  // most 1,048,576 * 255 = 267,386,880, it fits 32 bits.
  for (uint8_t b : in) sum += b;
  Game::TDecode decode;
  Bytes out(in.size());
  for (auto _ : state) {
    if (!decode.LzwExpand(c.data(), payload, out.data(), uint32_t(out.size()), sum)) state.SkipWithError("failed");
    benchmark::DoNotOptimize(out.data());
  }
  // Compared after the loop, so the check costs no measured time; it sees the last iteration's
  // output.
  if (out != in) state.SkipWithError("wrong output");
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
  state.SetLabel(Label(which));
}

void Inflate(benchmark::State& state) {
  const int which = int(state.range(0));
  const Bytes& in = Input(which);
  const Bytes& c = PackedInput(which).Deflate;
  Bytes out(in.size());
  for (auto _ : state) {
    uLongf size = out.size();
    if (uncompress(out.data(), &size, c.data(), c.size()) != Z_OK) state.SkipWithError("failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in) state.SkipWithError("wrong output");
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
  state.SetLabel(Label(which));
}

// The argument selects the input, 0 for game and 1 for random, and ends the run's name, as in
// LzwCompress/0. main looks times up by that exact name and reads them as milliseconds, so options
// that extend the name or change the unit would upset its table.
BENCHMARK(LzwCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Deflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LzwExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Inflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the usual table first, then stores times by run name; a name reported again replaces
  // the earlier time.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0) Times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the benchmark flags out of argv, so whatever remains is unrecognized and ends the
  // program.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nCodec beside zlib on the same 1 MiB, same run (speed ratio > 1: the codec is faster)\n");
  std::printf("%-7s %12s %12s %10s   %12s %12s %10s   %9s %9s\n", "data", "compress", "deflate", "ratio", "expand",
              "inflate", "ratio", "LZW size", "zlib size");
  for (int which : {0, 1}) {
    // Gives 0 for a benchmark that didn't run or failed, which the code below treats as no figure.
    auto time = [&](const char* name) {
      auto it = reporter.Times.find(std::string(name) + (which == 0 ? "/0" : "/1"));
      return it == reporter.Times.end() ? 0.0 : it->second;
    };
    // 1 MiB in 4 ms gives 1 / 0.004 = 250 MB/s.
    auto mbps = [](double ms) { return ms > 0 ? kSize / (1 << 20) / (ms / 1000.0) : 0.0; };
    const double c = time("LzwCompress"), d = time("Deflate"), e = time("LzwExpand"), i = time("Inflate");
    if (c == 0 && d == 0 && e == 0 && i == 0) continue;  // filtered out
    const Packed& p = PackedInput(which);
    // The ratios divide zlib's time by the codec's: 20 ms against 10 ms prints 2.00x. The sizes
    // are percentages of the plain input.
    std::printf("%-7s %8.0f MB/s %7.0f MB/s %9.2fx   %7.0f MB/s %7.0f MB/s %9.2fx   %8.1f%% %8.1f%%\n", Label(which),
                mbps(c), mbps(d), c > 0 ? d / c : 0.0, mbps(e), mbps(i), e > 0 ? i / e : 0.0,
                100.0 * p.Lzw.size() / kSize, 100.0 * p.Deflate.size() / kSize);
  }
  benchmark::Shutdown();
  return 0;
}
