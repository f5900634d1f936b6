// Fuzz target of the container expander. Every input is taken as a container
// from the server: Decode must neither crash nor read outside it, and must
// agree with the plain reference expander. The input is also taken as data to
// compress, which must come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/foundation/net/encrypt.h"
#include "client/foundation/net/encrypt_reference.h"

namespace {

Game::TDecode& Decoder() {
  static Game::TDecode decode;  // reused, as the client reuses its one instance
  return decode;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > UINT32_MAX) return 0;
  // Exact-size copy, so that any read past the end is caught.
  std::unique_ptr<uint8_t[]> container(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(container.get(), input, size);

  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  const bool ok = Decoder().Decode(size ? container.get() : nullptr, uint32_t(size), data, length);
  const auto reference = TestSupport::LzwReferenceDecode(container.get(), size ? size : 0);
  Check(ok == reference.Ok);
  if (ok) {
    Check(length == reference.Data.size());
    Check(std::memcmp(data.get(), reference.Data.data(), length) == 0);
  } else {
    Check(data == nullptr && length == 0);
  }

  // Compression of the larger inputs is left to the randomized test: its
  // dictionary walks would slow the fuzzing of the expander down.
  if (size > 0 && size <= 1024) {
    static Game::TEncrypt encrypt;
    std::unique_ptr<uint8_t[]> packed;
    uint32_t capacity = uint32_t(size);
    Check(encrypt.Encode(input, uint32_t(size), packed, capacity));
    Check(packed[capacity - 9] == 'U');
    std::unique_ptr<uint8_t[]> back;
    uint32_t backLength = 0;
    Check(Decoder().Decode(packed.get(), capacity, back, backLength));
    Check(backLength == size && std::memcmp(back.get(), input, size) == 0);
  }
  return 0;
}
