/*
 * Turns triggers into a stream that keeps itself going. A trigger rewinds one voice and mixes
 * ahead into the free buffers; the pull copies the queued buffers out, and each one it finishes is
 * freed and mixed again. When no voice has samples left nothing more is queued, and the pull gives
 * silence until the next trigger. Voice positions, trigger counts, free flags and the queue are
 * shared between the two sides under the wave-out's lock.
 */
#include "client/ui/battle/soundrender.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/wavefile.h"

namespace Game {

const char* const TSoundRender::VoiceFiles[SoundVoices] = {"LASER1.WAV", "LASER2.WAV", "TORP1.WAV", "TORP2.WAV",
                                                           "BOOM.WAV"};

// Voices.
bool TSoundBuffer::LoadWave(const std::string& path) {
  TriggerCount = 0;
  Position = -1;
  return Platform::LoadWaveFile(path, Samples);
}

bool TSoundBuffer::Trigger(TWaveOut* out) {
  if (out == nullptr || Samples.empty()) return false;
  // Held over both the rewind and the refill, so the pull cannot mix between them. Refill takes
  // the same lock again, hence a recursive mutex.
  std::lock_guard<std::recursive_mutex> lock(out->Lock());
  // A fifth and later trigger while the voice still plays is ignored.
  if (TriggerCount > 3) return true;
  Position = 0;
  ++TriggerCount;
  return out->Refill();
}

// The renderer.
TSoundRender::TSoundRender(const std::string& folder) {
  // A file that fails to load leaves only its own voice empty; Trigger then answers false for it.
  for (int i = 0; i < SoundVoices; ++i) Voices[i].LoadWave(folder + "/" + VoiceFiles[i]);
  auto out = std::make_unique<TWaveOut>();
  if (out->Open(this)) m_WaveOut = std::move(out);
  else out->Close();
}

TSoundRender::~TSoundRender() { Shutdown(); }

void TSoundRender::Shutdown() {
  if (!m_WaveOut) return;
  {
    // The inner block gives the lock back before Close, which waits for a callback that may itself
    // be waiting for this lock.
    std::lock_guard<std::recursive_mutex> lock(m_WaveOut->Lock());
    StopAll();
  }
  m_WaveOut->Close();
  m_WaveOut.reset();
}

TWaveOut& TSoundRender::AttachDetached() {
  Shutdown();
  m_WaveOut = std::make_unique<TWaveOut>();
  m_WaveOut->OpenDetached(this);
  return *m_WaveOut;
}

bool TSoundRender::Play(int n) {
  if (n < 0 || n >= SoundVoices) return false;
  return Voices[n].Trigger(m_WaveOut.get());
}

void TSoundRender::StopAll() {
  for (TSoundBuffer& v : Voices) {
    v.Position = -1;
    v.TriggerCount = 0;
  }
}

uint32_t TSoundRender::Mix(uint8_t* buffer, uint32_t n) {
  uint32_t written = 0;
  while (written < n) {
    uint32_t sum = 0, active = 0;
    for (TSoundBuffer& v : Voices) {
      if (v.Position < 0) continue;
      // A voice whose samples went away (or never came) is idle.
      if (static_cast<uint32_t>(v.Position) >= v.Length()) {
        v.Position = -1;
        v.TriggerCount = 0;
        continue;
      }
      // The sounding voices are averaged, so the result stays within a byte: samples 200 and 100
      // give 150, and one voice alone keeps its full level.
      sum += v.Samples[static_cast<size_t>(v.Position)];
      if (static_cast<uint32_t>(++v.Position) >= v.Length()) {
        v.Position = -1;
        v.TriggerCount = 0;
      }
      ++active;
    }
    if (active == 0) break;
    buffer[written++] = static_cast<uint8_t>(sum / active);
  }
  // Zero tells RefillLocked to leave this buffer free and unqueued.
  if (written == 0) return 0;
  if (written < n) std::memset(buffer + written, 128, n - written);
  return written;
}

// The device side.
TWaveOut::~TWaveOut() { Close(); }

void TWaveOut::OpenDetached(TSoundRender* render) {
  // A device still running is stopped first, since the buffers below are set up without the lock.
  Close();
  m_Render = render;
  // One fifteenth of a second (735 bytes), a whole number of blocks of one byte.
  m_BufferLength = Platform::WaveRate / std::min<uint32_t>(15, Platform::WaveRate);
  m_Block.assign(static_cast<size_t>(Buffers) * m_BufferLength, 128);
  std::fill(std::begin(m_Free), std::end(m_Free), 1);
  m_Queue.clear();
  m_Played = 0;
  m_Open = true;
}

bool TWaveOut::Open(TSoundRender* render) {
  // The buffers stand ready before the device opens, as its callback may come at once.
  OpenDetached(render);
  // The device asks for about a buffer at a time.
  if (!m_Device.Open(Platform::WaveRate, 512, [this](uint8_t* out, int n) { Pull(out, n); })) {
    Close();
    return false;
  }
  return true;
}

void TWaveOut::Close() {
  // The device is stopped first: its callback is over when Close returns.
  m_Device.Close();
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  m_Open = false;
  m_BufferLength = 0;
  m_Queue.clear();
  m_Block.clear();
  std::fill(std::begin(m_Free), std::end(m_Free), 0);
}

bool TWaveOut::Refill() {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  return RefillLocked();
}

bool TWaveOut::RefillLocked() {
  if (!m_Open || m_BufferLength == 0 || m_Render == nullptr) return false;
  // Each mix moves the voices on, so the order of queueing is the order of the sound. Buffers
  // already queued keep their old mix: with all five waiting, a new trigger is heard a third of a
  // second later.
  for (int i = 0; i < Buffers; ++i) {
    if (!m_Free[i]) continue;
    uint8_t* buffer = m_Block.data() + static_cast<size_t>(i) * m_BufferLength;
    if (m_Render->Mix(buffer, m_BufferLength) == 0) continue;
    m_Free[i] = 0;
    m_Queue.push_back(i);
  }
  return true;
}

void TWaveOut::Pull(uint8_t* out, int n) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  int done = 0;
  while (done < n && m_Open && !m_Queue.empty()) {
    const int i = m_Queue.front();
    const uint32_t left = m_BufferLength - m_Played;
    // With 512 bytes asked and buffers of 735, the first pull leaves 223; the second takes those,
    // then 289 from the next buffer.
    const uint32_t take = std::min<uint32_t>(left, static_cast<uint32_t>(n - done));
    std::memcpy(out + done, m_Block.data() + static_cast<size_t>(i) * m_BufferLength + m_Played, take);
    done += static_cast<int>(take);
    m_Played += take;
    // An unfinished buffer means the request is filled; m_Played keeps the place for the next
    // pull.
    if (m_Played < m_BufferLength) break;
    // The buffer is played out: it is free again and the voices fill it.
    m_Queue.pop_front();
    m_Played = 0;
    m_Free[i] = 1;
    ++m_Completions;
    RefillLocked();
  }
  if (done < n) std::memset(out + done, 128, static_cast<size_t>(n - done));
}

}  // namespace Game
