// Fuzz target of the WAVE reader of the battle sounds: any bytes as a sound
// file. A file it takes gives samples at the mixer's rate from a PCM format it
// can convert, and reading the same bytes again gives the same samples; a file
// it refuses leaves no samples.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/sound/wavefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::vector<uint8_t> samples;
  Platform::TWaveFormat format;
  const bool read = Platform::ReadWave(bytes, samples, &format);
  if (!read) {
    FUZZ_CHECK(samples.empty());
    return 0;
  }
  FUZZ_CHECK(!samples.empty());
  FUZZ_CHECK(format.FormatTag == 1);
  FUZZ_CHECK(format.Channels == 1 || format.Channels == 2);
  FUZZ_CHECK(format.BitsPerSample == 8 || format.BitsPerSample == 16);
  // Never more samples than the data could make at the mixer's rate.
  FUZZ_CHECK(static_cast<uint64_t>(samples.size()) * format.SamplesPerSec <=
             static_cast<uint64_t>(size) * Platform::WaveRate);
  std::vector<uint8_t> again;
  FUZZ_CHECK(Platform::ReadWave(bytes, again));
  FUZZ_CHECK(again == samples);
  return 0;
}
