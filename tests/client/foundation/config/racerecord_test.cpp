/*
 * The byte layout of a race record is pinned down here, in both directions. One test fills the
 * fields, writes them with ToBytes, looks at fixed offsets and reads the image back. The others
 * start from raw bytes, to show that FromBytes loses nothing and that it ends each text inside its
 * field.
 */
#include "client/foundation/config/racerecord.h"

#include <gtest/gtest.h>

#include <cstring>

using Game::RaceRecord;
using Game::RaceRecordSize;

namespace {

// Reads the low byte first: 0x34 followed by 0x12 gives 0x1234.
uint16_t U16At(const uint8_t* b, int at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

// The texts fill their fields up to the terminator and some numbers are negative, so a shifted
// offset or a lost sign changes a checked byte.
TEST(RaceRecord, FieldsSitAtTheirOffsets) {
  RaceRecord r;
  r.ClientVersion = 0x1234;
  r.StarMapId = 0xA1B2C3D4;
  r.CacheMarker = 'U';
  r.LoginTag = 0xBEEF;
  std::strcpy(r.LognName, "LOGIN123");
  std::strcpy(r.Password, "PASS5678");
  for (int i = 0; i < 9; ++i) r.BlockKey[i] = static_cast<uint8_t>(0x90 + i);
  for (int i = 0; i < 28; ++i) r.LoginData[i] = static_cast<uint8_t>(0x40 + i);
  r.RaceInfo = 0x53;
  std::strcpy(r.RaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 characters
  std::strcpy(r.Language, "ENG");
  r.Emblem = 7;
  r.RemainderTo = 3;
  r.EnvMin[0] = 10;
  r.EnvMin[1] = 102;
  r.EnvMin[2] = -1;
  r.EnvMax[0] = 90;
  r.EnvMax[1] = 102;
  r.EnvMax[2] = 55;
  r.MaxGrowthYRate = 15;
  r.NColonistYTo1Resource = 1000;
  r.NResourceYFrom10Factory = 11;
  r.NResourceBuildFactory = 12;
  r.NFactoryWork10000 = 13;
  r.NMineralYFrom10Mine = 14;
  r.NResourceBuildMine = -3;
  r.NMineWork10000 = 16;
  r.Advantage = 0x4201;
  r.Disadvantage = 0x1003;
  const int8_t fs[6] = {-25, 0, 25, 25, 0, -25};
  std::memcpy(r.FS, fs, 6);

  uint8_t b[RaceRecordSize + 1];
  b[RaceRecordSize] = 0xEE;  // guard: nothing is written past the record
  r.ToBytes(b);
  EXPECT_EQ(b[RaceRecordSize], 0xEE);

  EXPECT_EQ(U16At(b, 0), 0x1234);
  // The low byte of 0xA1B2C3D4 comes first, so 0xD4 stands at 2 and 0xA1 at 5.
  EXPECT_EQ(b[2], 0xD4);
  EXPECT_EQ(b[5], 0xA1);
  EXPECT_EQ(b[6], 'U');
  EXPECT_EQ(U16At(b, 7), 0xBEEF);
  EXPECT_EQ(std::memcmp(b + 9, "LOGIN123\0", 9), 0);
  EXPECT_EQ(std::memcmp(b + 18, "PASS5678\0", 9), 0);
  EXPECT_EQ(b[27], 0x90);
  EXPECT_EQ(b[35], 0x98);
  EXPECT_EQ(b[36], 0x40);
  EXPECT_EQ(b[63], 0x40 + 27);
  EXPECT_EQ(b[64], 0x53);
  EXPECT_EQ(std::memcmp(b + 65, r.RaceName, 31), 0);
  EXPECT_EQ(b[95], 0);
  EXPECT_EQ(std::memcmp(b + 96, "ENG\0", 4), 0);
  EXPECT_EQ(b[100], 7);
  EXPECT_EQ(b[101], 3);
  // The three minimums come first, then the three maximums, then the growth rate; they are not
  // stored in pairs. -1 is stored as 0xFF.
  const uint8_t env[7] = {10, 102, 0xFF, 90, 102, 55, 15};
  EXPECT_EQ(std::memcmp(b + 102, env, 7), 0);
  EXPECT_EQ(U16At(b, 109), 1000);
  EXPECT_EQ(U16At(b, 111), 11);
  EXPECT_EQ(U16At(b, 113), 12);
  EXPECT_EQ(U16At(b, 115), 13);
  EXPECT_EQ(U16At(b, 117), 14);
  // -3 in 16 bits is 65536 - 3, or 0xFFFD.
  EXPECT_EQ(U16At(b, 119), 0xFFFD);
  EXPECT_EQ(U16At(b, 121), 16);
  EXPECT_EQ(U16At(b, 123), 0x4201);
  EXPECT_EQ(U16At(b, 125), 0x1003);
  // -25 in one byte is 256 - 25 = 231, or 0xE7.
  const uint8_t traits[6] = {0xE7, 0, 25, 25, 0, 0xE7};
  EXPECT_EQ(std::memcmp(b + 127, traits, 6), 0);

  RaceRecord back = RaceRecord::FromBytes(b);
  EXPECT_TRUE(back == r);
  EXPECT_EQ(back.NResourceBuildMine, -3);
  EXPECT_EQ(back.EnvMin[2], -1);
  EXPECT_EQ(back.FS[0], -25);
  EXPECT_STREQ(back.RaceName, r.RaceName);
}

TEST(RaceRecord, AnyBytesRoundTripUnchanged) {
  uint8_t in[RaceRecordSize];
  // 37 is odd, so the pattern does not repeat within 256 bytes (11, 48, 85 and so on) and swapped
  // bytes would show.
  for (uint32_t i = 0; i < RaceRecordSize; ++i) in[i] = static_cast<uint8_t>(i * 37 + 11);
  // The last byte of each text field is a NUL, as in every record.
  for (uint32_t end : {17u, 26u, 95u, 99u}) in[end] = 0;
  uint8_t out[RaceRecordSize];
  // FromBytes puts a NUL at the end of each text, so without the zeros set above the two images
  // would differ.
  RaceRecord::FromBytes(in).ToBytes(out);
  EXPECT_EQ(std::memcmp(in, out, RaceRecordSize), 0);

  RaceRecord cleared = RaceRecord::FromBytes(in);
  cleared.Clear();
  // The buffer still holds the pattern, so a byte that ToBytes skipped would show up as not zero.
  cleared.ToBytes(out);
  for (uint32_t i = 0; i < RaceRecordSize; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(RaceRecord, TextsReadFromBytesStayTerminated) {
  // Bytes from outside with no NUL at all: each text ends within its field.
  uint8_t in[RaceRecordSize];
  // The last byte of each text gives way to the NUL, so the 31-byte race name keeps 30 letters.
  std::memset(in, 'A', sizeof in);
  RaceRecord r = RaceRecord::FromBytes(in);
  EXPECT_EQ(r.LognName[8], 0);
  EXPECT_EQ(r.Password[8], 0);
  EXPECT_EQ(r.RaceName[30], 0);
  EXPECT_EQ(r.Language[3], 0);
  EXPECT_EQ(std::strlen(r.RaceName), 30u);
  EXPECT_EQ(r.Emblem, 'A');  // the other fields are read as they are
  EXPECT_EQ(r.BlockKey[8], 'A');
}
