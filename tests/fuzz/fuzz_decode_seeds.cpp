// Writes well-formed containers of several kinds, LZW and stored, as the
// starting corpus of fuzz_decode.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/net/encrypt.h"

// Takes exactly one argument, the corpus folder, which must already exist, as nothing here creates
// it. Exits with 2 on wrong usage and 1 as soon as a seed cannot be packed or written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  Game::TEncrypt encrypt;
  std::vector<std::vector<uint8_t>> inputs;
  inputs.push_back({'a'});
  inputs.push_back({'a', 'b', 'c'});
  inputs.push_back(std::vector<uint8_t>(300, 'z'));
  std::vector<uint8_t> text;
  // The phrase is 26 characters long, so the index stays off its closing NUL.
  for (int i = 0; i < 120; ++i) text.push_back(uint8_t("fleet 12 orbits planet 7; "[i % 26]));
  inputs.push_back(text);
  std::vector<uint8_t> noise;
  uint32_t x = 1;
  // Unsigned arithmetic wraps, and x starts at 1, so each run gives the same bytes; the first is
  // 1015568748 >> 24 = 60.
  for (int i = 0; i < 6000; ++i) noise.push_back(uint8_t((x = x * 1664525 + 1013904223) >> 24));
  inputs.push_back(noise);
  std::vector<uint8_t> records;
  // Records of 16 bytes: two hold the record number, wrapping after 255, then 10, 15, up to 75.
  for (int i = 0; i < 9000; ++i) records.push_back(i % 16 < 2 ? uint8_t(i / 16) : uint8_t(i % 16 * 5));
  inputs.push_back(records);

  int n = 0;
  for (const auto& input : inputs) {
    // Each input is packed with ample room (664 for the 300 bytes) and with room for 1.
    for (uint32_t capacity : {uint32_t(input.size() * 2 + 64), 1u}) {
      std::unique_ptr<uint8_t[]> container;
      // Goes in as the capacity and comes back as the container's size.
      uint32_t length = capacity;
      if (!encrypt.LzwCompress(input.data(), uint32_t(input.size()), container, length)) return 1;
      const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
      std::FILE* f = std::fopen(path.c_str(), "wb");
      if (f == nullptr || std::fwrite(container.get(), 1, length, f) != length) return 1;
      std::fclose(f);
    }
  }
  return 0;
}
