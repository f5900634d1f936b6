// The pictures and sounds the build draws into the program folder, and the
// bitmap resources compiled into the program, have the sizes and cell
// layouts their readers expect.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <string>

#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/picture.h"
#include "support/tempdir.h"

namespace {

std::string Images(const std::string& name) { return std::string(ORVANE_PROGRAM_DIR) + "/IMAGES/" + name; }

QImage Load(const std::string& name) {
  QImage image;
  EXPECT_TRUE(Platform::LoadJpegOrBmp(Images(name), image)) << name;
  return image;
}

TEST(Artwork, TechnologySheetsHoldTheIconGridOfTheCatalogue) {
  const int icons[18] = {35, 15, 8, 12, 13, 24, 12, 14, 7, 6, 15, 18, 9, 7, 9, 8, 5, 20};
  for (int category = 0; category < 18; ++category) {
    char name[16];
    std::snprintf(name, sizeof name, "TECH%02d.JPG", category);
    SCOPED_TRACE(name);
    const QImage sheet = Load(name);
    ASSERT_FALSE(sheet.isNull());
    // The catalogue's cell rule: cells per row, rows per band, bands.
    const int perRow = sheet.width() / 64;
    ASSERT_GT(perRow, 0);
    const int rowsPerBand = (icons[category] + perRow - 1) / perRow;
    EXPECT_EQ(sheet.width() % 64, 0);
    EXPECT_EQ(sheet.height() % (rowsPerBand * 64), 0);
    EXPECT_EQ(sheet.height() / (rowsPerBand * 64), 4);  // one band per picture style
  }
  // The hull sheets feed the 32-pixel lists: halved, cut into rows and added
  // masked black, they must give four equal blocks of exactly the hulls, and
  // their empty background must stay pure black after compression.
  for (const auto& [name, hulls] : {std::pair<const char*, int>{"TECH00.JPG", 35}, {"TECH12.JPG", 9}}) {
    SCOPED_TRACE(name);
    const QImage sheet = Load(name);
    const QImage half = Platform::ScaledPicture(sheet, sheet.width() / 2, sheet.height() / 2);
    Platform::TImageList list(32, 32);
    for (int top = 0; top < half.height(); top += 32)
      list.AddMasked(half.copy(0, top, half.width(), 32), Platform::clBlack);
    EXPECT_EQ(list.Count(), 4 * hulls);
    EXPECT_EQ(sheet.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(sheet.pixel(sheet.width() - 2, sheet.height() - 2) & 0xFFFFFF, 0u);
  }
}

TEST(Artwork, PictureFilesHaveTheirCellLayouts) {
  struct Case {
    const char* name;
    int cellWidth, cellHeight;
    int minimumCells;
  };
  const Case cases[] = {{"PLANETS.JPG", 64, 64, 80}, {"OTHERSO.BMP", 64, 64, 6}, {"SLOTS.BMP", 64, 64, 23},
                        {"EMBLEM.BMP", 32, 32, 50},  {"STYLE.BMP", 64, 64, 4},   {"MAILEVS.BMP", 32, 32, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = Load(c.name);
    EXPECT_EQ(image.width() % c.cellWidth, 0);
    EXPECT_EQ(image.height() % c.cellHeight, 0);
    EXPECT_GE((image.width() / c.cellWidth) * (image.height() / c.cellHeight), c.minimumCells);
  }
  EXPECT_EQ(Load("SLOTS.BMP").size(), QSize(320, 320));
  EXPECT_EQ(Load("EMBLEM.BMP").height(), 32);  // one strip: a list cuts it cell by cell
  const QImage intro = Load("INTRO.JPG");
  const QImage stars = Load("STARSBGR.JPG");
  EXPECT_GE(intro.width(), 640);
  EXPECT_GE(stars.width(), 64);
}

TEST(Artwork, BitmapResourcesAreCompiledInWithTheirSizes) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"Scanner", 260, 130},
                        {"Markers", 13 * 16, 13 * 32},
                        {"Battle", 100, 32},
                        {"Bolt", 4, 4},
                        {"Cargo", 8, 8},
                        {"MFLD_STD", 8, 8},
                        {"MFLD_HVI", 8, 8},
                        {"LB_Checks", 4 * 13, 13},
                        {"WPTask", 15 * 19, 13},
                        {"MailPlayers", 5 * 16, 16},
                        {"StatusLink", 5 * 16, 16},
                        {"Glyphs", 19 * 16, 16},
                        {"NoPT_Info", 32, 32},
                        {"OMarker", 32, 32}};
  for (const Case& c : cases) {
    QImage image;
    ASSERT_TRUE(Platform::LoadBitmapResource(c.name, image)) << c.name;
    EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
  }
  QImage image;
  EXPECT_TRUE(Platform::LoadBitmapResource("scanner", image));  // names match in any letter case
  EXPECT_FALSE(Platform::LoadBitmapResource("NoSuchBitmap", image));
  EXPECT_TRUE(image.isNull());

  // The ownership marks: a mask with the sprite black and the corners white,
  // marks black around their symbol.
  ASSERT_TRUE(Platform::LoadBitmapResource("Scanner", image));
  EXPECT_EQ(image.pixel(91 + 8, 15 + 8), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(91, 15), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(108, 15), qRgb(0, 0, 0));
  EXPECT_NE(image.pixel(108 + 8, 15 + 8), qRgb(0, 0, 0));
  // Minefield patterns are black dots on white, which the map recolours.
  ASSERT_TRUE(Platform::LoadBitmapResource("MFLD_STD", image));
  int black = 0, white = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      black += image.pixel(x, y) == qRgb(0, 0, 0);
      white += image.pixel(x, y) == qRgb(255, 255, 255);
    }
  EXPECT_GT(black, 0);
  EXPECT_EQ(black + white, 64);
}

TEST(Artwork, SoundsArePcmTheMixerPlays) {
  for (const char* name :
       {"BOOM.WAV", "TORP1.WAV", "TORP2.WAV", "LASER1.WAV", "LASER2.WAV", "RMAIL.WAV", "CMAIL.WAV"}) {
    SCOPED_TRACE(name);
    const std::string bytes = TestSupport::ReadFileBytes(std::string(ORVANE_PROGRAM_DIR) + "/SOUNDS/" + name);
    ASSERT_GT(bytes.size(), 44u);
    auto u16 = [&](size_t at) {
      return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 1u);      // mono
    EXPECT_EQ(u32(24), 11025u);  // samples per second
    EXPECT_EQ(u16(34), 8u);      // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const unsigned length = u32(40);
    EXPECT_GT(length, 1000u);
    EXPECT_LE(44 + length, bytes.size());
  }
}

}  // namespace
