#include "client/foundation/net/netostream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/capturedreports.h"

using Game::TNetOStream;

namespace {

// Bytes 0, 1, 2 ... continuing from start, so that order and offsets show.
std::vector<uint8_t> Pattern(uint32_t n, uint32_t start = 0) {
  std::vector<uint8_t> bytes(n);
  for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((start + i) * 7 + 3);
  return bytes;
}

std::vector<uint8_t> TakeAll(TNetOStream& stream) {
  uint8_t* data = nullptr;
  uint32_t length = 0;
  stream.GetData(data, length);
  std::unique_ptr<uint8_t[]> owned(data);
  if (!data) return {};
  return std::vector<uint8_t>(data, data + length);
}

}  // namespace

TEST(TNetOStream, ChunksAndContentForWritePatterns) {
  struct Case {
    std::vector<uint32_t> writes;
    uint32_t chunks;
    uint32_t used;
  };
  const Case cases[] = {
      {{1}, 1, 1},
      {{511}, 1, 511},
      {{512}, 2, 0},
      {{300, 300}, 2, 88},
      {{511, 1}, 2, 0},
      {{1500}, 3, 476},
      {std::vector<uint32_t>(1024, 1), 3, 0},
  };
  for (const Case& c : cases) {
    TNetOStream stream(0);
    std::vector<uint8_t> expected;
    for (uint32_t n : c.writes) {
      std::vector<uint8_t> piece = Pattern(n, static_cast<uint32_t>(expected.size()));
      ASSERT_TRUE(stream.Write(piece.data(), n));
      expected.insert(expected.end(), piece.begin(), piece.end());
    }
    SCOPED_TRACE(expected.size());
    EXPECT_EQ(stream.Chunks(), c.chunks);
    EXPECT_EQ(stream.Used(), c.used);
    EXPECT_EQ(stream.Length(), expected.size());
    EXPECT_EQ(TakeAll(stream), expected);
    // Emptied, and usable again.
    EXPECT_EQ(stream.Length(), 0u);
    EXPECT_EQ(stream.Chunks(), 0u);
    ASSERT_TRUE(stream.Write("xy", 2));
    EXPECT_EQ(TakeAll(stream), (std::vector<uint8_t>{'x', 'y'}));
  }
}

TEST(TNetOStream, EmptyStreamGivesNothing) {
  TNetOStream stream(0);
  uint8_t* data = reinterpret_cast<uint8_t*>(&stream);
  uint32_t length = 99;
  stream.GetData(data, length);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(stream.Flag());
  EXPECT_TRUE(TNetOStream(1).Flag());
}

TEST(TNetOStream, BadParametersAreReportedAndChangeNothing) {
  TestSupport::CapturedReports reports;
  TNetOStream stream(0);
  ASSERT_TRUE(stream.Write("abc", 3));
  EXPECT_FALSE(stream.Write("abc", 0));
  EXPECT_FALSE(stream.Write(nullptr, 4));
  EXPECT_EQ(reports.All(), (std::vector<std::string>(2, "TNetOStream::Write() bad in parameters")));
  EXPECT_FALSE(stream.Write(stream));
  EXPECT_TRUE(reports.Has("TNetOStream::Write: source stream is same"));
  EXPECT_EQ(TakeAll(stream), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(TNetOStream, AppendingAnotherStreamKeepsItUnchanged) {
  for (uint32_t otherSize : {0u, 700u, 1024u}) {
    TNetOStream head(0);
    TNetOStream other(0);
    std::vector<uint8_t> first = Pattern(10);
    std::vector<uint8_t> second = Pattern(otherSize, 100);
    head.Write(first.data(), 10);
    if (otherSize) other.Write(second.data(), otherSize);
    EXPECT_TRUE(head.Write(other));
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(TakeAll(head), expected) << otherSize;
    EXPECT_EQ(TakeAll(other), second) << otherSize;
  }
}
