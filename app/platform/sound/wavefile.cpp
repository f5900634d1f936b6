#include "platform/sound/wavefile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Platform {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The chunk of that id among the chunks in [begin, end); false when absent or
// when a chunk's size runs past the end.
bool FindChunk(std::span<const uint8_t> file, size_t begin, size_t end, const char* id,
               std::span<const uint8_t>& chunk) {
  size_t at = begin;
  while (at <= end && end - at >= 8) {
    const uint32_t size = Le32(file.data() + at + 4);
    if (size > end - at - 8) return false;
    if (std::memcmp(file.data() + at, id, 4) == 0) {
      chunk = file.subspan(at + 8, size);
      return true;
    }
    at += 8 + static_cast<size_t>(size) + (size & 1);
    if (at > end) return false;
  }
  return false;
}

}  // namespace

bool ReadWave(std::span<const uint8_t> file, std::vector<uint8_t>& samples, TWaveFormat* format) {
  samples.clear();
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF size may be wrong in files written by careless tools: the chunks
  // are looked for within what the file holds and what the size allows.
  // A size of 0 to 3 does not even cover the form type: it allows no chunk.
  const uint64_t declared = std::max<uint64_t>(static_cast<uint64_t>(Le32(file.data() + 4)) + 8, 12);
  const size_t end = static_cast<size_t>(std::min<uint64_t>(declared, file.size()));
  std::span<const uint8_t> fmt, data;
  if (!FindChunk(file, 12, end, "fmt ", fmt) || fmt.size() < 16) return false;
  if (!FindChunk(file, 12, end, "data", data) || data.empty()) return false;
  TWaveFormat f;
  f.FormatTag = Le16(fmt.data());
  f.Channels = Le16(fmt.data() + 2);
  f.SamplesPerSec = Le32(fmt.data() + 4);
  f.AvgBytesPerSec = Le32(fmt.data() + 8);
  f.BlockAlign = Le16(fmt.data() + 12);
  f.BitsPerSample = Le16(fmt.data() + 14);
  if (format != nullptr) *format = f;
  if (f.FormatTag != 1 || (f.Channels != 1 && f.Channels != 2) || (f.BitsPerSample != 8 && f.BitsPerSample != 16) ||
      f.SamplesPerSec < 1000 || f.SamplesPerSec > 192000)
    return false;
  const size_t frameBytes = static_cast<size_t>(f.Channels) * (f.BitsPerSample / 8);
  const size_t frames = data.size() / frameBytes;
  if (frames == 0) return false;
  // One frame as an unsigned 8-bit mono sample: channels averaged, 16-bit
  // samples reduced to their high byte.
  auto frame = [&](size_t i) {
    const uint8_t* p = data.data() + i * frameBytes;
    int sum = 0;
    for (uint16_t c = 0; c < f.Channels; ++c) {
      if (f.BitsPerSample == 8) sum += p[c];
      else sum += static_cast<int16_t>(Le16(p + 2 * c)) / 256 + 128;
    }
    return static_cast<uint8_t>(sum / f.Channels);
  };
  // Nearest-sample resampling; a file at the mixer's rate passes unchanged.
  const size_t count = f.SamplesPerSec == WaveRate
                           ? frames
                           : static_cast<size_t>(static_cast<uint64_t>(frames) * WaveRate / f.SamplesPerSec);
  if (count == 0) return false;
  samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t source =
        f.SamplesPerSec == WaveRate ? i : static_cast<size_t>(static_cast<uint64_t>(i) * f.SamplesPerSec / WaveRate);
    samples[i] = frame(std::min(source, frames - 1));
  }
  return true;
}

bool LoadWaveFile(const std::string& path, std::vector<uint8_t>& samples) {
  samples.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadWave(bytes, samples);
}

}  // namespace Platform
