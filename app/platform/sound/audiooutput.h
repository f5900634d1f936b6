// Where the client's sounds go: SDL's audio, started on the machine's audio
// output, or on SDL's silent driver when the machine offers none (no sound
// card, no sound server), as the client runs silent there. SDL's other drivers
// would each write their failure to the terminal first, at every sound.
#pragma once
#include <string>

namespace Platform {

// The places that tell whether the machine offers an audio output.
struct TAudioPlaces {
  std::string Devices = "/dev/snd";  // the sound cards' device files
  std::string Runtime;               // the session's runtime folder (sound servers' sockets)
  std::string PulseServer;           // a sound server named by the environment
  std::string AlsaConfig;            // a user's ALSA configuration (~/.asoundrc)
  // The places of this machine and session.
  static TAudioPlaces OfThisMachine();
};

// A sound card to play on (an ALSA playback device), a sound server (PulseAudio
// or PipeWire) or an ALSA configuration of the user's or the system's that may
// name another output.
bool AudioOutputOffered(const TAudioPlaces& places);

// Starts SDL's audio: the driver the player names in SDL_AUDIODRIVER, else the
// machine's output, else the silent driver. False when SDL cannot start it.
bool StartAudio();

}  // namespace Platform
