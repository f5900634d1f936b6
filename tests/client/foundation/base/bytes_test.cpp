/*
 * Builds byte strings field by field with a chaining writer, checks them against literal bytes,
 * and reads them back with a reader over the writer's own buffer. Fields carry no tags, so reads
 * must follow the order and widths of the writes. The reader's failure is sticky, which lets a
 * caller check once after a run of reads.
 */
#include "client/foundation/base/bytes.h"

#include <gtest/gtest.h>

using Game::TByteReader;
using Game::TByteWriter;

TEST(Bytes, WriterLaysOutLittleEndianFieldsAndTheReaderReadsThemBack) {
  TByteWriter w;
  w.U8(0x81)
      .I8(-2)
      .U16(0x1234)
      .I16(-3)
      .U32(0xA1B2C3D4)
      .I32(-5)
      .U64(0x0102030405060708ull)
      .F32(1.5f)
      .F64(-2.25)
      .Text("ABCDEFG", 4)
      .Zeros(2);
  // The explicit lengths keep the NULs inside the literals. 1.5f is 0x3FC00000, so it lies as 00
  // 00 C0 3F. Text cut to 4 bytes gives "ABC" and a NUL, and Zeros adds two more.
  const std::string expected = std::string("\x81\xFE\x34\x12\xFD\xFF\xD4\xC3\xB2\xA1\xFB\xFF\xFF\xFF", 14) +
                               std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + std::string("\x00\x00\xC0\x3F", 4) +
                               std::string("\x00\x00\x00\x00\x00\x00\x02\xC0", 8) + std::string("ABC\0\0\0", 6);
  EXPECT_EQ(w.String(), expected);

  TByteReader r(w.Span());
  EXPECT_EQ(r.Get<uint8_t>(), 0x81);
  EXPECT_EQ(r.Get<int8_t>(), -2);
  EXPECT_EQ(r.Get<uint16_t>(), 0x1234);
  EXPECT_EQ(r.Get<int16_t>(), -3);
  EXPECT_EQ(r.Get<uint32_t>(), 0xA1B2C3D4u);
  EXPECT_EQ(r.Get<int32_t>(), -5);
  EXPECT_EQ(r.Get<uint64_t>(), 0x0102030405060708ull);
  EXPECT_EQ(r.GetF32(), 1.5f);
  EXPECT_EQ(r.GetF64(), -2.25);
  char text[4];
  EXPECT_TRUE(r.Bytes(text, 4));
  EXPECT_STREQ(text, "ABC");
  EXPECT_TRUE(r.Skip(2));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(Bytes, AShortReadFailsKeepsItsPositionAndEveryLaterReadFails) {
  const uint8_t data[] = {1, 2, 3};
  TByteReader r(data, sizeof data);
  uint16_t a = 0;
  EXPECT_TRUE(r.U16(a));
  uint32_t b = 77;
  EXPECT_FALSE(r.U32(b));
  EXPECT_EQ(b, 77u);  // untouched
  EXPECT_EQ(r.Position(), 2u);
  EXPECT_FALSE(r.Ok());
  uint8_t c = 0;
  EXPECT_FALSE(r.U8(c));  // one byte remains, but the reader has failed
  EXPECT_EQ(r.Remaining(), 0u);
  // After a failure even a view of zero bytes is refused.
  std::span<const uint8_t> view;
  EXPECT_FALSE(r.View(0, view));

  TByteReader huge(data, sizeof data);
  EXPECT_FALSE(huge.Skip(SIZE_MAX));  // no wrap-around of the position
  EXPECT_EQ(huge.Position(), 0u);
  // A null buffer counts as empty whatever size comes with it.
  TByteReader empty(nullptr, 10);
  EXPECT_FALSE(empty.Skip(1));
}

TEST(Bytes, PatchesAFieldWrittenEarlier) {
  TByteWriter w;
  w.U32(0).U16(7);
  w.PatchU32(0, 0xDEADBEEF);
  // Offsets count bytes, so the second field starts at 4.
  w.PatchU16(4, 0x0102);
  EXPECT_EQ(w.String(), std::string("\xEF\xBE\xAD\xDE\x02\x01", 6));
  EXPECT_EQ(Game::GetLE32(w.Data()), 0xDEADBEEFu);
  EXPECT_EQ(Game::GetLE16(w.Data() + 4), 0x0102);
}
