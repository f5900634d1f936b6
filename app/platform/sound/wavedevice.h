// The audio output the battle mixer plays through: one SDL2 playback device
// of unsigned 8-bit mono samples, which pulls its samples from the owner's
// callback on the audio thread. Without an audio device Open answers false and
// the program stays silent.
#pragma once
#include <cstdint>
#include <functional>

namespace Platform {

class TWaveDevice {
 public:
  // Fills n bytes of samples; runs on the audio thread.
  using TPull = std::function<void(uint8_t* samples, int n)>;

  TWaveDevice() = default;
  ~TWaveDevice() { Close(); }
  TWaveDevice(const TWaveDevice&) = delete;
  TWaveDevice& operator=(const TWaveDevice&) = delete;

  // Opens the default playback device at the rate with the given callback and
  // starts it; false (and closed) when there is none.
  bool Open(uint32_t rate, uint16_t bufferSamples, TPull pull);
  // Stops the device; when it returns the callback no longer runs.
  void Close();
  bool IsOpen() const { return m_Device != 0; }

 private:
  static void Callback(void* self, uint8_t* stream, int n);

  uint32_t m_Device = 0;
  bool m_SubsystemStarted = false;
  TPull m_Pull;
};

}  // namespace Platform
