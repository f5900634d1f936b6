// Runs a fuzz target over the empty input and a few inputs of one to four
// bytes, then over every file of the folders it is given, in name order: the
// checked-in corpus (the seeds and every past finding) as a test. The fuzzer
// starts from an empty input, so a target that fails on one never fuzzes. A
// broken invariant aborts; otherwise it prints how many inputs ran.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_regular_file(argv[i], ec)) {
      inputs.emplace_back(argv[i]);
      continue;
    }
    for (const auto& entry : fs::directory_iterator(argv[i], ec)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  // Each tiny input in a buffer of its own size, so a read past it is caught.
  const std::vector<std::vector<uint8_t>> tiny = {
      {0}, {'\n'}, {' '}, {'['}, {0x7F}, {0xFF}, {0, 0}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}};
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (const std::vector<uint8_t>& input : tiny) {
    std::vector<uint8_t> copy(input);
    LLVMFuzzerTestOneInput(copy.data(), copy.size());
  }
  for (const fs::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An exact-size copy, so that a read past the end is caught.
    std::vector<uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
  }
  std::printf("%zu inputs ran after %zu tiny ones\n", inputs.size(), tiny.size() + 1);
  return 0;
}
