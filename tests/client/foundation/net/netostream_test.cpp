/*
 * Writes known bytes into a TNetOStream, takes them out with GetData() and compares them with a
 * vector built separately. Taking the content empties the stream, so a length is checked before
 * the take and each content can be taken once. Refused calls are judged by their return value, the
 * captured report texts and the bytes still held afterwards.
 */
#include "client/foundation/net/netostream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/capturedreports.h"

using Game::TNetOStream;

namespace {

// Bytes 0, 1, 2 ... continuing from start, so that order and offsets show.
std::vector<uint8_t> Pattern(uint32_t n, uint32_t start = 0) {
  std::vector<uint8_t> bytes(n);
  // Since 7 is odd, the low byte passes through all 256 values before repeating: position 0 gives
  // 3, position 1 gives 10, position 256 gives 3 again.
  for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((start + i) * 7 + 3);
  return bytes;
}

std::vector<uint8_t> TakeAll(TNetOStream& stream) { return stream.GetData(); }

}  // namespace

TEST(TNetOStream, ContentForWritePatterns) {
  // Writes around the first buffer's room, and past it.
  const std::vector<uint32_t> cases[] = {
      {1}, {511}, {512}, {300, 300}, {511, 1}, {1500}, std::vector<uint32_t>(1024, 1),
  };
  for (const std::vector<uint32_t>& writes : cases) {
    TNetOStream stream(0);
    std::vector<uint8_t> expected;
    for (uint32_t n : writes) {
      // Starting at the bytes written so far continues the sequence: in {300, 300} the second
      // piece begins with 55, not 3, so swapped or repeated pieces show.
      std::vector<uint8_t> piece = Pattern(n, static_cast<uint32_t>(expected.size()));
      ASSERT_TRUE(stream.Write(piece.data(), n));
      expected.insert(expected.end(), piece.begin(), piece.end());
    }
    SCOPED_TRACE(expected.size());
    EXPECT_EQ(stream.Length(), expected.size());
    EXPECT_EQ(TakeAll(stream), expected);
    // Emptied, and usable again.
    EXPECT_EQ(stream.Length(), 0u);
    ASSERT_TRUE(stream.Write("xy", 2));
    EXPECT_EQ(TakeAll(stream), (std::vector<uint8_t>{'x', 'y'}));
  }
}

TEST(TNetOStream, EmptyStreamGivesNothing) {
  TNetOStream stream(0);
  EXPECT_TRUE(stream.GetData().empty());
  EXPECT_FALSE(stream.Flag());
  EXPECT_TRUE(TNetOStream(1).Flag());
}

TEST(TNetOStream, BadParametersAreReportedAndChangeNothing) {
  TestSupport::CapturedReports reports{Game::Program()};
  TNetOStream stream(0);
  ASSERT_TRUE(stream.Write("abc", 3));
  EXPECT_FALSE(stream.Write("abc", 0));
  EXPECT_FALSE(stream.Write(nullptr, 4));
  // Two equal reports, one for the zero length and one for the null pointer.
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
    // Write() refuses a length of 0, so for size 0 the source stays untouched, and appending it
    // must still succeed.
    if (otherSize) other.Write(second.data(), otherSize);
    EXPECT_TRUE(head.Write(other));
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(TakeAll(head), expected) << otherSize;
    EXPECT_EQ(TakeAll(other), second) << otherSize;
  }
}

// Bytes built elsewhere are handed on as they are: the buffer that comes out
// is the one that went in.
TEST(TNetOStream, BuiltBytesPassThroughWithoutACopy) {
  std::vector<uint8_t> built = Pattern(700);
  // Noted before the move, because afterwards the vector no longer owns this buffer.
  const uint8_t* buffer = built.data();
  TNetOStream stream(std::move(built));
  EXPECT_EQ(stream.Length(), 700u);
  const std::vector<uint8_t> out = stream.GetData();
  EXPECT_EQ(out.data(), buffer);
  EXPECT_EQ(out, Pattern(700));
  EXPECT_EQ(stream.Length(), 0u);
}
