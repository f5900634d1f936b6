/*
 * Runs one SDL playback device that draws its samples from a function the owner supplies. Open
 * starts the subsystem, stores the function, opens the device and unpauses it, after which SDL's
 * audio thread calls Callback with this object as its user data. Close undoes these steps in
 * reverse and also cleans up after a failed Open, so it may be called in any of these states.
 */
#include "platform/sound/wavedevice.h"

#include <SDL.h>

#include <cstring>

#include "platform/sound/audiooutput.h"

namespace Platform {

void TWaveDevice::Callback(void* self, uint8_t* stream, int n) {
  auto* device = static_cast<TWaveDevice*>(self);
  if (device->m_Pull) device->m_Pull(stream, n);
  else std::memset(stream, 128, static_cast<size_t>(n));
}

bool TWaveDevice::Open(uint32_t rate, uint16_t bufferSamples, TPull pull) {
  // Reopening first stops the old device, so the audio thread cannot be using m_Pull while it is
  // replaced.
  Close();
  if (!StartAudio()) return false;
  m_SubsystemStarted = true;
  m_Pull = std::move(pull);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = bufferSamples;
  want.callback = &TWaveDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to what the device plays; the callback always sees the
  // format asked for.
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (m_Device == 0) {
    Close();
    return false;
  }
  // SDL opens devices paused, so pulling begins here, with m_Pull already in place.
  SDL_PauseAudioDevice(m_Device, 0);
  return true;
}

void TWaveDevice::Close() {
  if (m_Device != 0) {
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
  }
  // Cleared only after the device is closed, when the audio thread can no longer call it.
  m_Pull = nullptr;
  if (m_SubsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_SubsystemStarted = false;
  }
}

}  // namespace Platform
