// RIFF "WAVE" files as the battle sounds use them: the reader finds the
// "fmt " and "data" chunks of a file's bytes and gives the samples as the
// mixer plays them, unsigned 8-bit mono at 11025 samples per second.
//
// File, little-endian:
//   0 "RIFF", 4 size u32, 8 "WAVE", then chunks: id (4 bytes), size u32, the
//   chunk's bytes and one pad byte when the size is odd.
//   "fmt " (at least 16 bytes are read, the rest skipped): 0 format tag u16
//   (1 = PCM), 2 channels u16, 4 samples per second u32, 8 bytes per second
//   u32, 12 block alignment u16, 14 bits per sample u16.
//   "data": the samples, interleaved by channel.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

constexpr uint32_t WaveRate = 11025;

struct TWaveFormat {
  uint16_t FormatTag = 0;
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
};

// The samples of a WAVE file's bytes, converted to unsigned 8-bit mono at
// WaveRate: PCM of 8 or 16 bits, of one or two channels, at any rate from
// 1000 to 192000 samples per second is converted; anything else (another
// format tag, a damaged chunk, an empty data chunk) answers false with the
// samples left empty.
bool ReadWave(std::span<const uint8_t> file, std::vector<uint8_t>& samples, TWaveFormat* format = nullptr);

// The same for a file on disk; false when it cannot be read.
bool LoadWaveFile(const std::string& path, std::vector<uint8_t>& samples);

}  // namespace Platform
