// Where the sounds go: the machine's output when it offers one, else the
// silent driver, without the failures of every other driver on the terminal.
#include "platform/sound/audiooutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/scopedenv.h"
#include "support/tempdir.h"

namespace {

using Platform::AudioOutputOffered;
using Platform::TAudioPlaces;

TEST(AudioOutput, ACardASoundServerOrAnAlsaConfigurationIsAnOutput) {
  const TestSupport::TempDir temp;
  namespace fs = std::filesystem;
  fs::create_directories(temp.File("snd"));
  fs::create_directories(temp.File("run/pulse"));
  TAudioPlaces none;
  none.Devices = temp.File("snd");
  none.Runtime = temp.File("run");
  none.AlsaConfig = temp.File("asoundrc");
  // /etc/asound.conf names an output of the system's own.
  if (fs::exists("/etc/asound.conf")) GTEST_SKIP() << "this machine configures ALSA itself";
  EXPECT_FALSE(AudioOutputOffered(none));
  // A capture device and the control device of a card play nothing.
  TestSupport::WriteFileBytes(temp.File("snd/controlC0"), "");
  TestSupport::WriteFileBytes(temp.File("snd/pcmC0D0c"), "");
  EXPECT_FALSE(AudioOutputOffered(none));
  TestSupport::WriteFileBytes(temp.File("snd/pcmC0D0p"), "");
  EXPECT_TRUE(AudioOutputOffered(none));
  fs::remove(temp.File("snd/pcmC0D0p"));
  // A sound server: named, or its socket in the session's runtime folder.
  TAudioPlaces named = none;
  named.PulseServer = "unix:/somewhere/native";
  EXPECT_TRUE(AudioOutputOffered(named));
  TestSupport::WriteFileBytes(temp.File("run/pulse/native"), "");
  EXPECT_TRUE(AudioOutputOffered(none));
  fs::remove(temp.File("run/pulse/native"));
  TestSupport::WriteFileBytes(temp.File("run/pipewire-0"), "");
  EXPECT_TRUE(AudioOutputOffered(none));
  fs::remove(temp.File("run/pipewire-0"));
  TestSupport::WriteFileBytes(temp.File("asoundrc"), "pcm.!default { type null }\n");
  EXPECT_TRUE(AudioOutputOffered(none));
}

// Without an output SDL starts on its silent driver (the client's sounds play
// into nothing), unless the player names a driver himself.
TEST(AudioOutput, WithoutAnOutputTheSilentDriverPlays) {
  const TestSupport::TempDir temp;
  const TestSupport::TScopedEnv home("HOME", temp.Path()), runtime("XDG_RUNTIME_DIR", temp.Path()),
      pulse("PULSE_SERVER", std::nullopt), driver("SDL_AUDIODRIVER", std::nullopt);
  if (AudioOutputOffered(TAudioPlaces::OfThisMachine())) GTEST_SKIP() << "this machine has an audio output";
  ASSERT_TRUE(Platform::StartAudio());
  ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace
