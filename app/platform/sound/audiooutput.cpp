/*
 * Decides whether SDL's audio starts on a real output or on the dummy driver. StartAudio collects
 * this session's places from the environment, AudioOutputOffered searches them for signs of an
 * output, and the answer sets SDL's driver hint before the subsystem starts. Each successful
 * StartAudio adds one to SDL's count for the subsystem, so it needs its own SDL_QuitSubSystem.
 */
#include "platform/sound/audiooutput.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool Exists(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a failed lookup answer false instead of throwing.
  return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

TAudioPlaces TAudioPlaces::OfThisMachine() {
  TAudioPlaces places;
  places.Runtime = Env("XDG_RUNTIME_DIR");
  places.PulseServer = Env("PULSE_SERVER");
  const std::string home = Env("HOME");
  if (!home.empty()) places.AlsaConfig = home + "/.asoundrc";
  return places;
}

bool AudioOutputOffered(const TAudioPlaces& places) {
  // A playback device of a card: pcmC<card>D<device>p.
  std::error_code error;
  // A missing or unreadable folder sets the error and ends the loop, and the search goes on with
  // the sound servers.
  for (std::filesystem::directory_iterator it(places.Devices, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // For example "pcmC0D0p" counts, while "pcmC0D0c" does not, as it ends in another letter.
    if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  // A named server is enough; no connection is tried here.
  if (!places.PulseServer.empty()) return true;
  if (!places.Runtime.empty() && (Exists(places.Runtime + "/pulse/native") || Exists(places.Runtime + "/pipewire-0")))
    return true;
  return Exists(places.AlsaConfig) || Exists("/etc/asound.conf");
}

bool StartAudio() {
  if (Env("SDL_AUDIODRIVER").empty() && !AudioOutputOffered(TAudioPlaces::OfThisMachine()))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace Platform
