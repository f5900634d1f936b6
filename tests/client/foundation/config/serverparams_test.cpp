/*
 * Game parameters are loaded from bytes, turned into derived constants and saved again. MakeRecord
 * builds a record, the fixture's Load puts it in a file and calls one of the two loaders, and the
 * results are read from the shared state behind Server(). The version word decides whether the
 * last six bytes of the record are read. Each test starts from reset parameters, and loops that
 * need that state again reset it themselves.
 */
#include "client/foundation/config/serverparams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

using namespace Game;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

namespace {

// Little-endian byte builder for the expected record.
struct Bytes {
  // Grows from left to right. Each method returns the builder, so the order of a chain is the
  // order in the file.
  std::string s;
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  // Copies the bits of the float instead of converting its value: 2.5 is 0x40200000 and is stored
  // as 00 00 20 40.
  Bytes& f32(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return u32(b);
  }
  Bytes& raw(const std::string& v) {
    s += v;
    return *this;
  }
};

// Holds the fields that tests vary; MakeRecord fixes the rest. The units are a second, minute,
// hour, day, month of 30 days and year of 360 days, all in seconds.
struct Record {
  uint32_t universeSize = 100, unitsPerYear = 1000, sectorCount = 16, modelTime = 7200;
  uint32_t units[6] = {1, 60, 3600, 86400, 2592000, 31104000};
};

// A record with a distinct value in every field; the tail only when asked.
std::string MakeRecord(const Record& r, bool tail) {
  // The name field is 81 bytes wide. The "Z" stands behind the terminator, so it is no part of the
  // name but must survive a save.
  std::string name = "Game of tests";
  name.resize(81, '\0');
  name[80] = 'Z';  // a stored-only byte must come back as it was
  Bytes b;
  b.u32(0xCAFEF00D)
      .raw(name)
      .u8(12)
      .u8(0xA1)
      .u32(r.universeSize)
      .u32(4321)
      .u32(r.sectorCount)
      .u32(250)
      .u32(r.unitsPerYear)
      .f32(2.5f);
  for (uint32_t u : r.units) b.u32(u);
  // The 0x5A is the stored calendar mask at offset 148, which a load replaces. The record without
  // its tail ends after 155 bytes.
  b.u8(0xA2).u32(0x01020304).u32(r.modelTime).u32(250).u8(0x5A).u8(0xA3).u8(0xA4).u32(0x80000001);
  // The tail adds three 16-bit values at 155, 157 and 159, which makes 161 bytes.
  if (tail) b.u16(50).u16(0xBEEF).u16(9);
  return b.s;
}

// Puts d into the top five bits, so it may be at most 31; 7 gives 0x3889 and 16 gives 0x8089.
uint16_t VersionWord(uint32_t d) { return static_cast<uint16_t>((d << 11) | 0x89); }

class ServerParamsTest : public ::testing::Test {
 protected:
  // Server() answers this game's state while it lives. As a member it exists before SetUp runs, so
  // the reset there reaches it.
  TestSupport::TFreshGame m_Game;

  void SetUp() override { ResetServerParams(); }

  // Writes the bytes (and a trailing marker) to a file and loads them.
  bool Load(const std::string& bytes, bool starMap, uint32_t d, int64_t* position = nullptr) {
    // The marker shows where reading stopped. It is shorter than the six-byte tail, so a loader
    // that wrongly wanted the tail would run out of file.
    std::string path = dir.File("params.bin");
    WriteFileBytes(path, bytes + "MARK");
    TFile f;
    // ASSERT macros return without a value and cannot stand in a function that returns one, so the
    // helpers use EXPECT.
    EXPECT_TRUE(f.Open(path.c_str(), 66));
    bool ok = starMap ? LoadStarMapServerParams(f, VersionWord(d)) : LoadServerParams(f, VersionWord(d));
    if (position) *position = f.Tell();
    return ok;
  }

  std::string Save() {
    std::string path = dir.File("saved.bin");
    TFile f;
    EXPECT_TRUE(f.Open(path.c_str(), 73));
    EXPECT_TRUE(SaveServerParams(f));
    // Closed first, so that the bytes are in the file when it is read back.
    f.Close();
    return ReadFileBytes(path);
  }

  TempDir dir;
};

}  // namespace

TEST_F(ServerParamsTest, StartValuesBeforeAnyLoad) {
  EXPECT_EQ(Server().ServerParams.TickMs, 1000u);
  EXPECT_EQ(Server().ServerParams.SectorCount, 1u);
  EXPECT_EQ(Server().ServerParams.ParamWord, 1u);
  EXPECT_EQ(Server().ServerParams.ModelTime, 1u);
  EXPECT_EQ(Server().ServerParams.CalendarMask, 255);
  EXPECT_EQ(Server().ServerParams.AgeYears, 70);
  EXPECT_EQ(Server().ServerParams.ParamShort, 20);
  EXPECT_EQ(Server().ServerParams.MaxRelCount, 0);
  EXPECT_EQ(Server().ServerParams.GameName[0], 0);
  // The tests of refused files rely on this 7: it stays as long as nothing has been derived.
  EXPECT_EQ(Server().SyncTargetTime, 7u);
  std::string saved = Save();
  EXPECT_EQ(saved.size(), ServerParamsSize);
}

TEST_F(ServerParamsTest, FullRecordRoundTripsByteForByte) {
  const std::string bytes = MakeRecord(Record(), true);
  ASSERT_EQ(bytes.size(), ServerParamsSize);
  for (bool starMap : {false, true}) {
    ResetServerParams();
    int64_t position = 0;
    // 7 and 16 are the lowest versions at which the two loaders read the tail.
    ASSERT_TRUE(Load(bytes, starMap, starMap ? 16 : 7, &position)) << starMap;
    EXPECT_EQ(position, 161);
    EXPECT_EQ(Server().ServerParams.StarMapId, 0xCAFEF00Du);
    EXPECT_STREQ(Server().ServerParams.GameName, "Game of tests");
    EXPECT_EQ(Server().ServerParams.MaxPlayers, 12);
    EXPECT_EQ(Server().ServerParams.UniverseSize, 100u);
    EXPECT_EQ(Server().ServerParams.MapScale, 4321u);
    EXPECT_EQ(Server().ServerParams.PlanetCount, 250u);
    EXPECT_EQ(Server().ServerParams.HoursPerYear, 2.5f);
    EXPECT_EQ(Server().ServerParams.TimeUnits[tuMonth], 2592000u);
    EXPECT_EQ(Server().ServerParams.ParamWord, 0x01020304u);
    EXPECT_EQ(Server().ServerParams.ModelTime, 7200u);
    EXPECT_EQ(Server().ServerParams.TickMs, 250u);
    EXPECT_EQ(Server().ServerParams.GameOptions, 0x80000001u);
    EXPECT_EQ(Server().ServerParams.AgeYears, 50);
    EXPECT_EQ(Server().ServerParams.ParamShort, 0xBEEF);
    EXPECT_EQ(Server().ServerParams.MaxRelCount, 9);
    // The stored mask is recomputed: 7200 is a multiple of the second, minute and hour.
    EXPECT_EQ(Server().ServerParams.CalendarMask, 0x07);
    // All other bytes must return as they were, including those behind the name's terminator; only
    // the mask at 148 changes from 0x5A to 0x07.
    std::string saved = Save();
    std::string expected = bytes;
    expected[148] = 0x07;
    EXPECT_EQ(saved, expected);
  }
}

TEST_F(ServerParamsTest, OlderVersionsLackTheTail) {
  const std::string shortRecord = MakeRecord(Record(), false);
  ASSERT_EQ(shortRecord.size(), ServerParamsShortSize);
  struct Case {
    bool starMap;
    uint32_t d;
    bool readsTail;
  };
  // Each loader is tried just below and exactly at its own limit: 7 for a game, 16 for a star map.
  const Case cases[] = {{false, 6, false}, {false, 7, true}, {true, 15, false}, {true, 16, true}};
  for (const Case& c : cases) {
    ResetServerParams();
    // Set after the reset and unlike both the start values and the record's, so a tail field that
    // was reset or read would show.
    m_Game.Server.ServerParams.AgeYears = 33;  // as if a game had been loaded before
    m_Game.Server.ServerParams.ParamShort = 44;
    m_Game.Server.ServerParams.MaxRelCount = 55;
    const std::string bytes = c.readsTail ? MakeRecord(Record(), true) : shortRecord;
    int64_t position = 0;
    ASSERT_TRUE(Load(bytes, c.starMap, c.d, &position)) << c.d;
    if (c.readsTail) {
      EXPECT_EQ(position, 161) << c.d;
      EXPECT_EQ(Server().ServerParams.AgeYears, 50) << c.d;
      EXPECT_EQ(Server().ServerParams.MaxRelCount, 9) << c.d;
    } else {
      EXPECT_EQ(position, 155) << c.d;  // the marker after the record is not touched
      EXPECT_EQ(Server().ServerParams.AgeYears, 33) << c.d;
      EXPECT_EQ(Server().ServerParams.ParamShort, 44) << c.d;
      EXPECT_EQ(Server().ServerParams.MaxRelCount, 55) << c.d;
      // Saved again, the record gets its tail: the short form plus the kept values.
      std::string saved = Save();
      ASSERT_EQ(saved.size(), ServerParamsSize);
      std::string expectedHead = shortRecord;
      expectedHead[148] = 0x07;
      EXPECT_EQ(saved.substr(0, 155), expectedHead);
      // 33, 44 and 55 as 16-bit values, low byte first. The length is given because the literal
      // contains NULs.
      EXPECT_EQ(saved.substr(155), std::string("\x21\x00\x2C\x00\x37\x00", 6));
    }
  }
}

// The size in units is the universe size times 1000, the sectors per side are the truncated root
// of the sector count, and both divisions truncate. For 1000 and 9: 1000000 / 3 = 333333, half is
// 166666, so the limit is 166 light years and the ranges 30, 60, 90, 120 and 150 fit. At most
// eight ranges are offered, and unused places hold 0.
TEST_F(ServerParamsTest, DerivedConstants) {
  struct Case {
    uint32_t universeSize, sectorCount;
    int32_t units, perSide, sector, half;
    int offered;  // patrol ranges offered, from 30 up
  };
  const Case cases[] = {
      {100, 16, 100000, 4, 25000, 12500, 0},      // limit 12 light years
      {2000, 16, 2000000, 4, 500000, 250000, 8},  // limit 250
      {100, 15, 100000, 3, 33333, 16666, 0},      // truncated root, inexact division
      {1000, 9, 1000000, 3, 333333, 166666, 5},   // limit 166: 30 .. 150
      {500, 1, 500000, 1, 500000, 250000, 8},
  };
  for (const Case& c : cases) {
    Record r;
    r.universeSize = c.universeSize;
    r.sectorCount = c.sectorCount;
    ASSERT_TRUE(Load(MakeRecord(r, true), false, 9));
    EXPECT_EQ(Server().UniverseUnits, c.units) << c.universeSize << "/" << c.sectorCount;
    EXPECT_EQ(Server().SectorsPerSide, c.perSide) << c.sectorCount;
    EXPECT_EQ(Server().SectorSize, c.sector) << c.universeSize << "/" << c.sectorCount;
    EXPECT_EQ(Server().HalfSectorSize, c.half);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Server().PatrolRanges[i], i < c.offered ? 30 * (i + 1) : 0) << c.universeSize << " range " << i;
  }

  // One day, one month, six months, then 1, 2, 3, 5 and 10 years, built from the record's own
  // units.
  const uint32_t spans[8] = {86400, 2592000, 15552000, 31104000, 62208000, 93312000, 155520000, 311040000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Server().DurationSpans[i], spans[i]) << i;
  EXPECT_FLOAT_EQ(Server().MineFieldKinds[0].HitPercent, 0.3f);
  EXPECT_FLOAT_EQ(Server().MineFieldKinds[1].HitPercent, 1.0f);
  EXPECT_EQ(Server().MineFieldKinds[0].SafeWarpLess1, 3);
  EXPECT_EQ(Server().MineFieldKinds[1].Damage[1], 600);
}

// Bit i of the mask is set when the model time is a multiple of unit i. Three days, 259200, divide
// by second, minute, hour and day but not by the month, which gives 0x0F. The sync target is the
// model time itself, or 1 when that is 0.
TEST_F(ServerParamsTest, CalendarMaskAndSyncTarget) {
  struct Case {
    uint32_t modelTime;
    uint8_t mask;
    uint32_t sync;
  };
  const Case cases[] = {
      {0, 63, 1},  // 0 is on every boundary
      {1, 0x01, 1},
      {86400 * 3, 0x0F, 259200},  // a whole day
      {31104000, 63, 31104000},   // the first year's end
      {61, 0x01, 61},
  };
  for (const Case& c : cases) {
    Record r;
    r.modelTime = c.modelTime;
    ASSERT_TRUE(Load(MakeRecord(r, true), true, 16));
    EXPECT_EQ(Server().ServerParams.CalendarMask, c.mask) << c.modelTime;
    EXPECT_EQ(Server().SyncTargetTime, c.sync) << c.modelTime;
  }
}

TEST_F(ServerParamsTest, ZeroDivisorsAreRefused) {
  // A good load comes first, so there are derived values that a refused load could spoil.
  ASSERT_TRUE(Load(MakeRecord(Record(), true), false, 9));
  const int32_t sectorBefore = Server().SectorSize;
  const uint32_t syncBefore = Server().SyncTargetTime;

  for (int field = 0; field < 9; ++field) {
    Record r;
    // Differs from the 7200 loaded before, so a sync target derived in spite of the refusal would
    // show as 99.
    r.modelTime = 99;
    if (field == 0) r.universeSize = 0;
    if (field == 1) r.unitsPerYear = 0;
    if (field == 2) r.sectorCount = 0;
    // Fields 3 to 8 stand for the six time units, 0 to 5.
    if (field >= 3) r.units[field - 3] = 0;
    EXPECT_FALSE(Load(MakeRecord(r, true), false, 9)) << field;
    EXPECT_EQ(Server().SectorSize, sectorBefore) << field;
    EXPECT_EQ(Server().SyncTargetTime, syncBefore) << field;
    // The refusal also holds when the constants are derived directly from the state the failed
    // load left.
    EXPECT_FALSE(DeriveGameConstants()) << field;
  }
}

TEST_F(ServerParamsTest, ShortFileAndFailedWrites) {
  const std::string full = MakeRecord(Record(), true);
  // The cuts give an empty file, one that ends inside the first number, one in the middle, and one
  // inside the tail. They bypass Load because its marker would supply some of the missing bytes.
  for (size_t cut : {size_t(0), size_t(3), size_t(100), size_t(158)}) {
    std::string path = dir.File("short.bin");
    WriteFileBytes(path, full.substr(0, cut));
    TFile f;
    ASSERT_TRUE(f.Open(path.c_str(), 66));
    EXPECT_FALSE(LoadServerParams(f, VersionWord(9))) << cut;
    EXPECT_EQ(Server().SyncTargetTime, 7u) << cut;  // nothing derived
  }
  // A file opened only for reading refuses every write.
  std::string path = dir.File("ro.bin");
  WriteFileBytes(path, "x");
  TFile f;
  ASSERT_TRUE(f.Open(path.c_str(), 66));
  EXPECT_FALSE(SaveServerParams(f));
}
