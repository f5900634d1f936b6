// Fuzz target of the received-block journal ("CACHE.IN"): any bytes as the
// file. The blocks the load keeps are exactly the data of the file's first
// blocks, read on from the saved offset, never bytes from anywhere else; and
// a journal that loads whole is written back by Save to one that loads the
// same.
#include <cstdint>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/netistream.h"
#include "fuzz/fuzzsupport.h"

namespace {

// Everything the stream still holds, in order.
std::string Drain(Game::TNetIStream& stream) {
  std::string out;
  uint8_t byte = 0;
  while (!stream.IsEmpty() && stream.Read(&byte, 1)) out += static_cast<char>(byte);
  return out;
}

// The data of the first count blocks of the file, from offset in the first.
std::string Expected(std::string_view file, uint32_t count, uint32_t offset) {
  std::string out;
  size_t at = Game::TNetIStream::kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(at + 4 <= file.size());
    const uint32_t size = Game::GetLE32(reinterpret_cast<const uint8_t*>(file.data()) + at);
    FUZZ_CHECK(size > 0 && at + 4 + size <= file.size());
    const size_t skip = i == 0 ? offset : 0;
    FUZZ_CHECK(skip < size);
    out.append(file.substr(at + 4 + skip, size - skip));
    at += 4 + size;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  const std::string path = Fuzz::Path("CACHE.IN");
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  Fuzz::WriteFile(path, file);

  Game::TNetIStream stream;
  const bool loaded = stream.Load(path.c_str());
  const uint32_t count = stream.Count();
  const uint32_t offset = stream.Offset();
  const uint16_t tag = stream.Tag();
  if (!loaded) {
    FUZZ_CHECK(Drain(stream) == Expected(file, count, offset));
    return 0;
  }

  // Written back and loaded again: the same blocks, tag and position.
  FUZZ_CHECK(stream.Save());
  Game::TNetIStream again;
  FUZZ_CHECK(again.Load(path.c_str()));
  FUZZ_CHECK(again.Count() == count && again.Offset() == offset && again.Tag() == tag);
  const std::string content = Drain(stream);
  FUZZ_CHECK(content == Expected(file, count, offset));
  FUZZ_CHECK(Drain(again) == content);
  return 0;
}
