/*
 * Checks world objects at the byte and text level: the keys they produce, the records they save
 * and load, the factory that creates them by type number, and the name of a deep space point. The
 * record tests fill an object by hand, write it to a TByteWriter and compare with bytes composed
 * separately by Message, so a symmetric mistake in Save and Load still shows. Some also read bytes
 * back through a TByteReader. The last test covers reports, whose once-only memory lasts as long
 * as the object database db.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/model/world/core/worldfixture.h"

namespace WorldTest {
namespace {

using TestSupport::Message;

TEST_F(World, KeysCarryTypeOwnerSectorAndName) {
  // The expected word packs type in the low 4 bits, owner in the next 8 and sector from bit 12.
  // For {7500, 500} the sector is 0 * 10 + 7, so type 5 and owner 3 give 0x7000 + 0x30 + 5 =
  // 0x7035.
  struct Case {
    int32_t x, y;
    uint8_t type, owner;
    uint32_t idName, word;
  };
  // Sectors are 1000 units wide, 10 to a row; the map is 10000 units.
  const Case cases[] = {
      {7500, 500, 5, 3, 1000, 0x00007035},          // sector 7
      {500, 9999, 7, 255, 1, (90u << 12) | 0xFF7},  // sector 90, owner 255
      {10000, 5, 9, 1, 2, (100u << 12) | 0x19},     // x = map size: off the map
      {-1, 5, 6, 2, 3, (100u << 12) | 0x26},        // negative: off the map
  };
  for (const Case& c : cases) {
    TThing thing(c.type);
    thing.Position = {c.x, c.y};
    thing.Object.IdOwner = c.owner;
    thing.Object.IdName = c.idName;
    TByteWriter out;
    thing.MakeKey().Write(out);
    EXPECT_EQ(out.Vector(), Message().U32(c.word).U32(c.idName).Take()) << c.x << "," << c.y;
  }
  // A null object still yields a writable key, the same bytes as NoKey.
  TByteWriter none;
  MakeObjectKey(nullptr).Write(none);
  EXPECT_EQ(none.Vector(), Message().NoKey().Take());
}

TEST_F(World, BaseRecordsHaveTheirExactBytes) {
  TDeepSpace point(-5, 7);
  point.Object.IdName = 9;
  TByteWriter a;
  point.Save(a);
  EXPECT_EQ(a.Vector(), Message().ObjectRecord(-5, 7, 1, 0, 0, 9).Take());
  EXPECT_EQ(a.Size(), kObjectRecordSize);

  TThing listed(otDebris);
  listed.Position = {1, 2};
  listed.Object = {otDebris, 0x10, 3, 77};
  listed.LastUpdate = 55;
  TByteWriter b;
  // The qualified call writes the base class record whatever TThing overrides.
  listed.TListObject::Save(b);
  EXPECT_EQ(b.Vector(), Message().ListObjectRecord(1, 2, 5, 0x10, 3, 77, 55).Take());
  EXPECT_EQ(b.Size(), kListObjectRecordSize);
  // The memo is empty, so the record ends with just its NUL.
  EXPECT_EQ(b.Vector().back(), 0);

  struct TMover : TMovableObject {
    TString GetName() const override { return ""; }
    void Draw(Platform::TMapCanvas&) override {}
    bool TM(TByteReader&, const TMessageContext&) override { return false; }
  } mover, loaded;
  EXPECT_EQ(mover.Object.Flags, ofMovable);
  EXPECT_EQ(mover.Warp, 18);
  mover.Position = {3, 4};
  mover.Object = {otMineralPacket, ofMovable | ofHidden, 2, 8};
  mover.Memo = "note";
  mover.Heading = 35999;
  mover.Warp = 6;
  TByteWriter c;
  mover.Save(c);
  EXPECT_EQ(c.Vector(), Message().MovableRecord(3, 4, 6, 0x10, 2, 8, 0, "note", 35999, 6).Take());
  // Cleared so that the movable bit checked below must come from Load, not from the constructor.
  loaded.Object.Flags = 0;
  TByteReader in(c.Span());
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(loaded.Object.Flags, ofMovable | ofHidden);
  EXPECT_EQ(loaded.Heading, 35999);
  EXPECT_EQ(loaded.Warp, 6);
  EXPECT_STREQ(loaded.Memo.c_str(), "note");
}

TEST_F(World, LongMemoIsCutAndTheReadMovesPastIt) {
  const std::string memo(1500, 'm');
  auto bytes = Message().ListObjectRecord(1, 2, 5, 0, 0, 4, 9, memo).U32(0xCAFEBABE).Take();
  TThing thing;
  TByteReader in(bytes.data(), bytes.size());
  ASSERT_TRUE(thing.TListObject::Load(in));
  EXPECT_EQ(thing.Memo.Length(), 1023u);
  // Of the 1500 characters 1023 are kept, yet the reader must also skip the other 477 and the NUL,
  // or this marker would be misread.
  EXPECT_EQ(in.Get<uint32_t>(), 0xCAFEBABEu);

  // A memo without its NUL fails and changes nothing.
  auto cut = Message().ObjectRecord(1, 2, 5, 0, 0, 4).U32(9).Raw("abc").Take();
  TThing other;
  TByteReader short_in(cut.data(), cut.size());
  EXPECT_FALSE(other.TListObject::Load(short_in));
  EXPECT_TRUE(other.Memo.IsEmpty());
}

TEST_F(World, FactoryMakesOnlyTheNineTypes) {
  for (int type : {0, 10, 15, 255}) EXPECT_EQ(CreateObjectByType(static_cast<uint8_t>(type)), nullptr) << type;
  // The caller owns what the factory returns.
  std::unique_ptr<TObject> point(CreateObjectByType(1));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Type(), otDeepSpace);
  EXPECT_EQ(point->Object.IdName, 0u);
  SetObjectCreator(otFleet, nullptr);
  EXPECT_EQ(CreateObjectByType(otFleet), nullptr);  // a class not installed
  std::unique_ptr<TObject> marker(CreateObjectByType(otMarker));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Type(), otMarker);
}

TEST_F(World, DeepSpaceNameShowsLightYears) {
  lblObjectTypeF[1] = "Deep space";
  TDeepSpace point(150, 0);
  EXPECT_STREQ(point.GetName().c_str(), "Deep space (x:1.500 y:0.000)");
  TDeepSpace other(12345, 99);
  EXPECT_STREQ(other.GetName().c_str(), "Deep space (x:123.450 y:0.990)");
  lblObjectTypeF[1] = "";
}

// The name is written without printf: it is the text printf's format writes,
// at every scale, sign and rounding tie, and cut as its buffer cuts it.
TEST_F(World, DeepSpaceNameIsThePrintfText) {
  const std::string longLabel(300, 'w');
  for (const char* label : {"Deep space", longLabel.c_str()}) {
    lblObjectTypeF[1] = label;
    // With 16 units a year some values are exact ties: 1001 / 16 = 62.5625, halfway between two
    // 3-digit results. 0 units a year must divide by 1.
    for (uint32_t perYear : {100u, 16u, 3u, 7u, 1u, 0u}) {
      m_Game.Server.ServerParams.UnitsPerYear = perYear;
      for (const TPoint& p :
           std::vector<TPoint>{{0, 0}, {1, -1}, {-15, 7}, {2147483647, -2147483647 - 1}, {12345, 99}, {1001, 2003}}) {
        const double u = perYear != 0 ? perYear : 1.0;
        // Holds 255 characters and the NUL, so the 300-character label fills it and no coordinates
        // remain.
        char expected[256];
        std::snprintf(expected, sizeof expected, "%s (x:%.3f y:%.3f)", label, p.x / u, p.y / u);
        EXPECT_STREQ(TDeepSpace::NameAt(p).c_str(), expected) << p.x << " " << p.y << " per " << perYear;
      }
    }
  }
  lblObjectTypeF[1] = "";
}

}  // namespace
}  // namespace WorldTest

#include "client/foundation/config/serverstate.h"
#include "support/capturedreports.h"

namespace WorldTest {
namespace {

TEST_F(World, DataReportsComeOncePerSession) {
  TestSupport::CapturedReports reports{Game::Program()};
  // Repeats are recognised by the text: three equal reports and one other make two.
  for (int i = 0; i < 3; ++i) ReportOnce("Unknown player #7");
  ReportOnce("Unknown player #8");
  EXPECT_EQ(reports.All().size(), 2u);
  // The old database is destroyed before the new one is built; a plain assignment would have both
  // alive for a moment.
  db.reset();
  db = std::make_unique<TObjects>();  // a new session
  ReportOnce("Unknown player #7");
  EXPECT_EQ(reports.All().size(), 3u);
}

}  // namespace
}  // namespace WorldTest
