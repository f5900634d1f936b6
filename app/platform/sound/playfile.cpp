/*
 * Plays one WAV file at a time through a single SDL device kept between calls. PlaySoundFileAsync
 * starts the audio if needed, loads the file, makes the device fit its format and replaces the
 * queued samples. StopSoundFile undoes all of this, and a later play starts afresh. One mutex
 * guards the shared device, its format and the started flag in both calls.
 */
#include "platform/sound/playfile.h"

#include <SDL.h>

#include <mutex>

#include "platform/sound/audiooutput.h"

namespace Platform {

namespace {

std::mutex g_Lock;
SDL_AudioDeviceID g_Device = 0;
SDL_AudioSpec g_DeviceFormat = {};
// Keeps repeated plays from raising SDL's subsystem count, so the one quit in StopSoundFile
// balances it.
bool g_AudioStarted = false;

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

}  // namespace

bool PlaySoundFileAsync(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  std::lock_guard<std::mutex> lock(g_Lock);
  if (!g_AudioStarted) {
    if (!StartAudio()) return false;
    g_AudioStarted = true;
  }
  SDL_AudioSpec wave;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  // A file that fails to load leaves the device untouched, so a sound already playing goes on.
  if (SDL_LoadWAV(path, &wave, &samples, &length) == nullptr) return false;
  // One device, reopened only when a file of another format comes; queued
  // samples play on the device's own thread.
  if (g_Device != 0 && !SameFormat(g_DeviceFormat, wave)) {
    SDL_CloseAudioDevice(g_Device);
    g_Device = 0;
  }
  if (g_Device == 0) {
    // SDL_QueueAudio works only on a device opened without a callback.
    wave.callback = nullptr;
    // With no format changes allowed, SDL converts for the hardware, and g_DeviceFormat holds the
    // file's own format for the next comparison.
    g_Device = SDL_OpenAudioDevice(nullptr, 0, &wave, &g_DeviceFormat, 0);
    if (g_Device == 0) {
      SDL_FreeWAV(samples);
      return false;
    }
  }
  SDL_ClearQueuedAudio(g_Device);
  // SDL copies the samples into its queue, so they can be freed right after, whether queuing
  // succeeded or not.
  const bool queued = SDL_QueueAudio(g_Device, samples, length) == 0;
  SDL_FreeWAV(samples);
  // A newly opened device is paused; on one already running this changes nothing.
  if (queued) SDL_PauseAudioDevice(g_Device, 0);
  return queued;
}

void StopSoundFile() {
  std::lock_guard<std::mutex> lock(g_Lock);
  // The device is closed before its subsystem is shut down.
  if (g_Device != 0) SDL_CloseAudioDevice(g_Device);
  g_Device = 0;
  if (g_AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_AudioStarted = false;
}

}  // namespace Platform
