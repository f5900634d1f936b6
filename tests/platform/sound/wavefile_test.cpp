// The WAVE reader of the battle sounds and the SDL2 device under it.
#include "platform/sound/wavefile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sound/wavedevice.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
void Tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A file of the format, with optional bytes after the 16 of "fmt " and a chunk
// before "data".
Bytes Wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data, const Bytes& fmtExtra = {},
           const Bytes& chunk = {}) {
  Bytes body;
  Tag(body, "WAVE");
  Tag(body, "fmt ");
  Put32(body, static_cast<uint32_t>(16 + fmtExtra.size()));
  Put16(body, tag);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * channels * bits / 8);
  Put16(body, static_cast<uint16_t>(channels * bits / 8));
  Put16(body, bits);
  body.insert(body.end(), fmtExtra.begin(), fmtExtra.end());
  if (fmtExtra.size() % 2) body.push_back(0);
  body.insert(body.end(), chunk.begin(), chunk.end());
  Tag(body, "data");
  Put32(body, static_cast<uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  Bytes file;
  Tag(file, "RIFF");
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(WaveFile, PlayableFormatsAreReadOrConverted) {
  Bytes samples;
  // 8-bit mono at the mixer's rate passes unchanged.
  ASSERT_TRUE(Platform::ReadWave(Wave(1, 1, 11025, 8, {1, 2, 250}), samples));
  EXPECT_EQ(samples, (Bytes{1, 2, 250}));
  // A longer format chunk: its first 16 bytes count, the rest is skipped.
  ASSERT_TRUE(Platform::ReadWave(Wave(1, 1, 11025, 8, {9, 8}, {0x16, 0, 1, 2, 3}), samples));
  EXPECT_EQ(samples, (Bytes{9, 8}));
  // Another chunk between the two is passed over (with its pad byte).
  Bytes list;
  Tag(list, "LIST");
  Put32(list, 3);
  list.insert(list.end(), {'a', 'b', 'c', 0});
  ASSERT_TRUE(Platform::ReadWave(Wave(1, 1, 11025, 8, {5}, {}, list), samples));
  EXPECT_EQ(samples, (Bytes{5}));
  // 16-bit stereo: channels averaged, the high byte made unsigned.
  Bytes pcm16;
  for (int16_t v : {int16_t(0), int16_t(0), int16_t(32767), int16_t(32767), int16_t(-32768), int16_t(0)})
    Put16(pcm16, static_cast<uint16_t>(v));
  Platform::TWaveFormat format;
  ASSERT_TRUE(Platform::ReadWave(Wave(1, 2, 11025, 16, pcm16), samples, &format));
  EXPECT_EQ(format.Channels, 2);
  EXPECT_EQ(samples, (Bytes{128, 255, 64}));
  // Twice the rate: every other sample.
  ASSERT_TRUE(Platform::ReadWave(Wave(1, 1, 22050, 8, {1, 2, 3, 4, 5, 6}), samples));
  EXPECT_EQ(samples, (Bytes{1, 3, 5}));
}

TEST(WaveFile, FormatsItCannotPlayAndDamagedFilesAreRefused) {
  const Bytes good = Wave(1, 1, 11025, 8, {1, 2, 3});
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"float samples", Wave(3, 1, 11025, 32, Bytes(8, 0))},
      {"four channels", Wave(1, 4, 11025, 8, Bytes(8, 0))},
      {"24-bit", Wave(1, 1, 11025, 24, Bytes(9, 0))},
      {"no rate", Wave(1, 1, 0, 8, Bytes(9, 0))},
      {"empty data", Wave(1, 1, 11025, 8, {})},
      {"not RIFF", Bytes(good.begin() + 1, good.end())},
      {"cut inside data", Bytes(good.begin(), good.end() - 2)},
      {"cut inside fmt", Bytes(good.begin(), good.begin() + 30)},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    Bytes samples = {1};
    EXPECT_FALSE(Platform::ReadWave(c.file, samples)) << c.what;
    EXPECT_TRUE(samples.empty()) << c.what;
  }
  // A RIFF size of 0 to 3 does not even cover "WAVE": no chunk lies within
  // it, whether the file ends after the form type or holds whole chunks.
  for (uint32_t size = 0; size < 4; ++size) {
    Bytes bare;
    Tag(bare, "RIFF");
    Put32(bare, size);
    Tag(bare, "WAVE");
    Bytes whole = good;
    whole[4] = static_cast<uint8_t>(size);
    whole[5] = whole[6] = whole[7] = 0;
    for (const Bytes& file : {bare, whole}) {
      Bytes samples = {1};
      EXPECT_FALSE(Platform::ReadWave(file, samples)) << size << " " << file.size();
      EXPECT_TRUE(samples.empty());
    }
  }
  Bytes samples;
  EXPECT_FALSE(Platform::LoadWaveFile("/nonexistent/LASER1.WAV", samples));
}

TEST(WaveDevice, TheDummyDriverPullsSamples) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::atomic<int> pulled{0};
  Platform::TWaveDevice device;
  ASSERT_TRUE(device.Open(Platform::WaveRate, 512, [&pulled](uint8_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = 128;
    pulled += n;
  }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pulled < 2000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(pulled.load(), 2000);
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  const int after = pulled;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(pulled.load(), after);
}

}  // namespace
