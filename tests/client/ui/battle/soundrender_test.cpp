// The battle sound mixer: mixing, the silent tail of a buffer, the trigger
// limit, refills from completions, and the real device on SDL's dummy driver
// with the sounds the build generates.
#include "client/ui/battle/soundrender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Game;

TEST(SoundMix, VoicesAverageAndTheTailIsSilence) {
  TSoundRender render;
  render.Voices[0].Samples.assign(3, 200);
  render.Voices[1].Samples.assign(3, 100);
  render.Voices[0].Position = render.Voices[1].Position = 0;
  uint8_t out[5] = {};
  EXPECT_EQ(render.Mix(out, 5), 3u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{150, 150, 150, 128, 128}));
  EXPECT_EQ(render.Voices[0].Position, -1);
  // One voice passes unchanged; none mixes nothing and leaves the buffer.
  render.Voices[2].Samples = {7, 250};
  render.Voices[2].Position = 0;
  EXPECT_EQ(render.Mix(out, 2), 2u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 250);
  out[0] = 1;
  EXPECT_EQ(render.Mix(out, 2), 0u);
  EXPECT_EQ(out[0], 1);
}

TEST(SoundMix, AThousandSamplesFillOneBufferAndTheTailOfTheNext) {
  TSoundRender render;
  TWaveOut& out = render.AttachDetached();
  ASSERT_EQ(out.BufferLength(), 735u);
  std::vector<uint8_t> samples(1000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i % 100);
  render.Voices[0].Samples = samples;
  EXPECT_TRUE(render.Play(0));
  EXPECT_EQ(out.Queued(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(out.Buffer(0), out.Buffer(0) + 735),
            std::vector<uint8_t>(samples.begin(), samples.begin() + 735));
  for (int i = 0; i < 265; ++i) EXPECT_EQ(out.Buffer(1)[i], samples[735 + i]);
  for (int i = 265; i < 735; ++i) ASSERT_EQ(out.Buffer(1)[i], 128) << i;
  EXPECT_EQ(render.Voices[0].Position, -1);
  EXPECT_EQ(render.Voices[0].TriggerCount, 0);
  EXPECT_FALSE(render.Play(5));
  EXPECT_FALSE(render.Play(-1));
}

TEST(SoundMix, AVoiceRestartsFourTimesThenTriggersAreIgnoredUntilItEnds) {
  TSoundRender render;
  render.AttachDetached();
  // Long enough to outlast the five buffers a trigger fills.
  render.Voices[3].Samples.assign(10000, 90);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(render.Play(3));
    EXPECT_EQ(render.Voices[3].TriggerCount, i);
  }
  const int32_t position = render.Voices[3].Position;
  EXPECT_TRUE(render.Play(3));
  EXPECT_EQ(render.Voices[3].TriggerCount, 4);
  EXPECT_EQ(render.Voices[3].Position, position);
  // Played out, the count starts again.
  uint8_t sink[10000];
  render.Mix(sink, sizeof sink);
  EXPECT_EQ(render.Voices[3].TriggerCount, 0);
  EXPECT_TRUE(render.Play(3));
  EXPECT_EQ(render.Voices[3].TriggerCount, 1);
}

TEST(SoundMix, WithoutSamplesOrDeviceNothingPlays) {
  TSoundRender render;
  render.Voices[0].Samples.assign(10, 1);
  EXPECT_FALSE(render.Play(0));  // no wave-out
  render.AttachDetached();
  EXPECT_FALSE(render.Play(1));  // no samples
  TSoundRender missing(std::string("/nonexistent/sounds"));
  for (const TSoundBuffer& v : missing.Voices) EXPECT_EQ(v.Length(), 0u);
}

TEST(SoundRefill, EveryPlayedBufferIsCompletedAndRefilledUntilTheVoicesEnd) {
  TSoundRender render;
  TWaveOut& out = render.AttachDetached();
  render.Voices[4].Samples.assign(735 * 7 + 100, 60);
  ASSERT_TRUE(render.Play(4));
  EXPECT_EQ(out.Queued(), 5u);
  std::vector<uint8_t> played;
  uint8_t chunk[512];
  for (int i = 0; i < 30; ++i) {
    out.Pull(chunk, sizeof chunk);
    played.insert(played.end(), chunk, chunk + sizeof chunk);
  }
  // Eight buffers went out (seven full, one with the tail), then silence.
  EXPECT_EQ(out.Completions(), 8u);
  EXPECT_EQ(out.Queued(), 0u);
  size_t sound = 0;
  for (uint8_t b : played) sound += b == 60;
  EXPECT_EQ(sound, 735u * 7 + 100);
  for (int i = 0; i < TWaveOut::Buffers; ++i) EXPECT_TRUE(out.IsFree(i));
  // A trigger after the queue ran dry starts it again.
  EXPECT_TRUE(render.Play(4));
  EXPECT_EQ(out.Queued(), 5u);
}

TEST(SoundRefill, TriggersAndPullsOnTwoThreadsLoseNoCompletion) {
  TSoundRender render;
  TWaveOut& out = render.AttachDetached();
  for (TSoundBuffer& v : render.Voices) v.Samples.assign(2000, 77);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    uint8_t chunk[300];
    while (!stop) out.Pull(chunk, sizeof chunk);
  });
  for (int i = 0; i < 3000; ++i) render.Play(i % SoundVoices);
  stop = true;
  audio.join();
  // Drain: every queued buffer completes and the buffers are all free again.
  uint8_t chunk[735];
  for (int i = 0; i < 200 && out.Queued() > 0; ++i) out.Pull(chunk, sizeof chunk);
  EXPECT_EQ(out.Queued(), 0u);
  for (int i = 0; i < TWaveOut::Buffers; ++i) EXPECT_TRUE(out.IsFree(i)) << i;
}

TEST(SoundDevice, TheGeneratedSoundsPlayOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TSoundRender render(std::string(ORVANE_PROGRAM_DIR) + "/SOUNDS");
  for (int i = 0; i < SoundVoices; ++i) EXPECT_GT(render.Voices[i].Length(), 1000u) << TSoundRender::VoiceFiles[i];
  ASSERT_TRUE(render.HasDevice());
  ASSERT_TRUE(render.Play(svBoom));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (render.WaveOut()->Completions() < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(render.WaveOut()->Completions(), 3u);
  render.Shutdown();
  EXPECT_FALSE(render.HasDevice());
  EXPECT_FALSE(render.Play(svBoom));
}

}  // namespace
