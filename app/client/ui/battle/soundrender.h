// The battle sounds: five voices (two beam shots, two torpedo salvoes and an
// explosion) mixed into one unsigned 8-bit mono stream at 11025 samples per
// second and played through a ring of five short buffers.
//
// TSoundBuffer is one voice, TSoundRender the five voices and their mixing,
// TWaveOut the device side with its buffers. The audio thread pulls samples
// from the queued buffers; a buffer played out is a completion, which frees it
// and refills every free buffer. Triggers (user-interface thread) and the pull
// (audio thread) take one lock, so a refill never overlaps another and no
// completion is ever dropped.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/wavedevice.h"

namespace Game {

class TWaveOut;

// Voice numbers.
enum : int { svLaser1 = 0, svLaser2 = 1, svTorp1 = 2, svTorp2 = 3, svBoom = 4, SoundVoices = 5 };

// One voice: its samples and where it plays.
class TSoundBuffer {
 public:
  // Loads the samples of a WAVE file; false leaves the voice empty.
  bool LoadWave(const std::string& path);
  // Restarts the voice (up to four restarts while it still plays) and refills
  // the free buffers of the wave-out it plays on; false without one or
  // without samples.
  bool Trigger(TWaveOut* out);

  uint32_t Length() const { return static_cast<uint32_t>(Samples.size()); }

  int32_t TriggerCount = 0;  // triggers since the voice last went idle
  int32_t Position = -1;     // next sample to mix, -1 idle
  std::vector<uint8_t> Samples;
};

class TSoundRender {
 public:
  // The voice files, by voice number.
  static const char* const VoiceFiles[SoundVoices];

  // Loads the voices from the folder and opens the device; a renderer whose
  // device cannot be opened keeps its voices and plays nothing.
  explicit TSoundRender(const std::string& folder);
  // No files and no device (tests give the voices their samples and attach a
  // wave-out themselves).
  TSoundRender() = default;
  ~TSoundRender();
  TSoundRender(const TSoundRender&) = delete;
  TSoundRender& operator=(const TSoundRender&) = delete;

  void Shutdown();
  bool Play(int n);
  void StopAll();
  // Mixes up to n samples; the rest of the buffer becomes silence (128).
  // Answers how many samples were mixed before the fill.
  uint32_t Mix(uint8_t* buffer, uint32_t n);
  bool HasDevice() const { return m_WaveOut != nullptr; }
  TWaveOut* WaveOut() const { return m_WaveOut.get(); }
  // Makes a wave-out without an audio device the renderer's (tests pull its
  // buffers themselves).
  TWaveOut& AttachDetached();

  TSoundBuffer Voices[SoundVoices];

 private:
  std::unique_ptr<TWaveOut> m_WaveOut;
};

class TWaveOut {
 public:
  static constexpr int Buffers = 5;

  TWaveOut() = default;
  ~TWaveOut();
  TWaveOut(const TWaveOut&) = delete;
  TWaveOut& operator=(const TWaveOut&) = delete;

  // Sets up the buffers (one fifteenth of a second each) and opens the audio
  // device; false when no device could be opened.
  bool Open(TSoundRender* render);
  // The same without an audio device: buffers are queued as with one, and
  // the caller pulls them (tests).
  void OpenDetached(TSoundRender* render);
  void Close();
  // Mixes into every free buffer and queues those that got samples; false
  // when closed.
  bool Refill();
  // What the audio thread does: copies n samples out of the queued buffers
  // (silence where none is queued); a buffer played out is complete, is
  // freed, and the free buffers are refilled.
  void Pull(uint8_t* out, int n);

  // The lock of the voices and the buffers, taken by triggers and the pull.
  std::recursive_mutex& Lock() { return m_Lock; }
  uint32_t BufferLength() const { return m_BufferLength; }
  bool IsFree(int i) const { return m_Free[i] != 0; }
  const uint8_t* Buffer(int i) const { return m_Block.data() + static_cast<size_t>(i) * m_BufferLength; }
  uint32_t Completions() const { return m_Completions.load(); }
  size_t Queued() const { return m_Queue.size(); }

 private:
  bool RefillLocked();

  std::recursive_mutex m_Lock;
  Platform::TWaveDevice m_Device;
  bool m_Open = false;
  std::vector<uint8_t> m_Block;  // the five buffers, one after another
  uint8_t m_Free[Buffers] = {};
  uint32_t m_BufferLength = 0;
  std::deque<int> m_Queue;  // buffers queued for playing, oldest first
  uint32_t m_Played = 0;    // bytes of the oldest queued buffer played so far
  // Counted by the audio thread under the lock and read without it while
  // the device plays.
  std::atomic<uint32_t> m_Completions{0};
  TSoundRender* m_Render = nullptr;
};

}  // namespace Game
