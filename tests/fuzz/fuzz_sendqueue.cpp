// Fuzz target of the send queue's database section and its file cache
// ("CACHE.OUT"). The input's first byte is a plan, the rest the section as it
// lies in the database. After the load the plan may damage the cache file
// behind the queue's back (bytes of the input's tail XORed into it), then
// picks and confirms blocks and saves the queue into a second database.
//
// Every block the queue hands out, and every block it saves, is one of the
// section's blocks, in order, with its size field in the cache still as
// written: a damaged cache never becomes a command, and never sizes an
// allocation.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/net/netsendblocks.h"
#include "fuzz/fuzzsupport.h"

namespace {

struct TSectionBlock {
  uint32_t position;  // of its size field in the cache file
  std::string data;
};

// The blocks the load writes into the cache file: the section's blocks, the
// first one left out when its marker says it was sent.
std::vector<TSectionBlock> CacheBlocks(std::string_view section, uint32_t fileCount) {
  std::vector<TSectionBlock> blocks;
  if (section.size() < 6) return blocks;
  const auto* bytes = reinterpret_cast<const uint8_t*>(section.data());
  const uint32_t count = Game::GetLE32(bytes + 1);
  const bool skipFirst = bytes[5] != Game::TNetSendBlocks::kPendingMarker;
  size_t at = 6;
  uint32_t position = 0;
  for (uint32_t i = 0; i < count && blocks.size() < fileCount; ++i) {
    FUZZ_CHECK(at + 4 <= section.size());
    const uint32_t size = Game::GetLE32(bytes + at);
    FUZZ_CHECK(at + 4 + size <= section.size());
    if (!(i == 0 && skipFirst)) {
      blocks.push_back({position, std::string(section.substr(at + 4, size))});
      position += 4 + size;
    }
    at += 4 + size;
  }
  return blocks;
}

// A block handed out or saved: the next expected one, undamaged in its size.
void CheckBlock(const std::vector<TSectionBlock>& blocks, size_t& next, const std::string& cache,
                std::string_view data) {
  FUZZ_CHECK(next < blocks.size());
  const TSectionBlock& expected = blocks[next++];
  FUZZ_CHECK(data.size() == expected.data.size());
  FUZZ_CHECK(expected.position + 4 + data.size() <= cache.size());
  FUZZ_CHECK(Game::GetLE32(reinterpret_cast<const uint8_t*>(cache.data()) + expected.position) == data.size());
  // The data as the cache file now holds it (damage inside data cannot be seen).
  FUZZ_CHECK(data == std::string_view(cache).substr(expected.position + 4, data.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Fuzz::QuietReports();
  Fuzz::EmptyFolder();
  const uint8_t plan = data[0];
  const std::string_view section(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string database = Fuzz::Path("ORVANE.DAT");
  const std::string cachePath = Fuzz::Path("CACHE.OUT");
  Fuzz::WriteFile(database, section);

  uint32_t counters[3] = {};
  Game::TNetSendBlocks queue(&counters[0], &counters[1], &counters[2]);
  Game::TFile file;
  FUZZ_CHECK(file.Open(database.c_str(), Game::fmRead | Game::fmBinary));
  if (!queue.Load(file, cachePath.c_str())) return 0;
  file.Close();
  const std::vector<TSectionBlock> blocks = CacheBlocks(section, queue.FileCount());
  FUZZ_CHECK(blocks.size() == queue.FileCount());

  // Damage: the last (plan & 7) * 2 bytes of the input are pairs of an offset
  // into the cache file and a byte to XOR there.
  std::string cache = Fuzz::ReadFile(cachePath);
  const size_t pairs = std::min<size_t>((plan & 7), section.size() / 2);
  for (size_t p = 0; p < pairs && !cache.empty(); ++p) {
    const size_t at = section.size() - 2 * (p + 1);
    cache[static_cast<uint8_t>(section[at]) % cache.size()] ^= static_cast<char>(section[at + 1] | 1);
  }
  if (pairs > 0) Fuzz::WriteFile(cachePath, cache);

  // Pick and confirm some, then save the rest.
  size_t next = 0;
  const int picks = (plan >> 3) & 7;
  for (int i = 0; i < picks; ++i) {
    const Game::TNetSendBlocks::TBlock block = queue.Block();
    if (!block) break;
    CheckBlock(blocks, next, cache, std::string_view(reinterpret_cast<const char*>(block.Data()), block.Size()));
    if (plan & 0x40) {
      queue.CancelSend();  // a lost connection: the block stays first
      --next;
    } else {
      queue.MarkSent();
    }
  }
  const std::string saved = Fuzz::Path("SAVED.DAT");
  {
    Game::TFile out;
    FUZZ_CHECK(out.Open(saved.c_str(), Game::fmCreate | Game::fmBinary));
    if (!queue.Save(out)) return 0;
  }
  const std::string bytes = Fuzz::ReadFile(saved);
  FUZZ_CHECK(bytes.size() >= 6 && static_cast<uint8_t>(bytes[0]) == Game::TNetSendBlocks::kSectionMarker);
  const uint32_t count = Game::GetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + 1);
  size_t at = 6;
  for (uint32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(at + 4 <= bytes.size());
    const uint32_t blockSize = Game::GetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
    FUZZ_CHECK(at + 4 + blockSize <= bytes.size());
    CheckBlock(blocks, next, cache, std::string_view(bytes).substr(at + 4, blockSize));
    at += 4 + blockSize;
  }
  // The section's name follows its blocks: a mark, the queue's lineage, the
  // next serial, each block's serial and a check of them.
  FUZZ_CHECK(bytes.size() - at == 24 + 8 * static_cast<size_t>(count));
  FUZZ_CHECK(bytes.compare(at, 4, "OVSL") == 0);
  return 0;
}
