/*
 * Checks the BMP and JPEG decoders, the JPEG size reader and the file loaders against small
 * pictures built in memory, so that no sample files are needed. BMP bytes are put together field
 * by field and compared exactly with one shared pixel table; JPEG bytes come from libjpeg and are
 * compared within a tolerance. The refusal tests start from bytes that decode, then cut them or
 * change one field. The file tests write the same bytes into a temporary directory, where the
 * name's extension matters as well as the content.
 */
#include "platform/gdi/picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "support/platformreports.h"
#include "support/tempdir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as BMP fields are stored; bits above the sixteenth are dropped, so 0x12345 is
// stored as 45 23.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites four bytes in place, low byte first, and keeps the length; the caller must see to it
// that at + 3 lies inside the buffer.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
const QRgb kPixels[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                            {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)}};

// A BMP of that picture; 8-bit files index a palette of the six colours.
Bytes MakeBmp(int bits, bool topDown, bool coreHeader = false) {
  const uint32_t headerSize = coreHeader ? 12 : 40;
  const uint32_t paletteEntry = coreHeader ? 3 : 4;
  // The old core header has no colour count: its palette is always full.
  const uint32_t colours = bits == 8 ? (coreHeader ? 256 : 6) : 0;
  // Rows are padded to a multiple of four bytes: three 8-bit pixels take 24 bits and give a stride
  // of 4, three 24-bit pixels take 72 bits and give 12.
  const uint32_t stride = ((3 * bits + 31) / 32) * 4;
  // The pixels follow the 14-byte file header, the info header and the palette: 14 + 40 + 6 * 4 =
  // 78 for an 8-bit file, 54 for a 24-bit one, and 14 + 12 + 256 * 3 = 794 for an 8-bit file with
  // the core header.
  const uint32_t offset = 14 + headerSize + colours * paletteEntry;
  Bytes b = {'B', 'M'};
  Put32(b, offset + stride * 2);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, headerSize);
  // The core header stores its sizes in 16 bits and here gets a height of 2 whatever topDown says,
  // so topDown must not be combined with coreHeader: the rows would be turned with nothing in the
  // header to tell.
  if (coreHeader) {
    Put16(b, 3);
    Put16(b, 2);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bits));
  } else {
    Put32(b, 3);
    // A negative height marks rows stored from the top down; -2 goes out as the unsigned
    // 0xFFFFFFFE, the same 32 bits.
    Put32(b, topDown ? static_cast<uint32_t>(-2) : 2u);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bits));
    Put32(b, 0);
    Put32(b, stride * 2);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colours);
    Put32(b, 0);
  }
  for (uint32_t i = 0; i < colours; ++i) {
    // Palette entry i is the pixel at row i / 3, column i % 3, which matches the index y * 3 + x
    // written below: entry 4 is row 1, column 1, black. The filler past entry 5 is used by no
    // pixel.
    const QRgb c = i < 6 ? kPixels[i / 3][i % 3] : qRgb(9, 9, 9);
    b.push_back(static_cast<uint8_t>(qBlue(c)));
    b.push_back(static_cast<uint8_t>(qGreen(c)));
    b.push_back(static_cast<uint8_t>(qRed(c)));
    if (!coreHeader) b.push_back(0);
  }
  for (int fileRow = 0; fileRow < 2; ++fileRow) {
    // In a bottom-up file the first stored row is the picture's last one, so file row 0 holds y =
    // 1.
    const int y = topDown ? fileRow : 1 - fileRow;
    const size_t start = b.size();
    for (int x = 0; x < 3; ++x) {
      if (bits == 8) {
        b.push_back(static_cast<uint8_t>(y * 3 + x));
      } else {
        b.push_back(static_cast<uint8_t>(qBlue(kPixels[y][x])));
        b.push_back(static_cast<uint8_t>(qGreen(kPixels[y][x])));
        b.push_back(static_cast<uint8_t>(qRed(kPixels[y][x])));
      }
    }
    while (b.size() - start < stride) b.push_back(0xEE);
  }
  return b;
}

// A JPEG of a picture: left half orange, right half teal (or two greys).
Bytes MakeJpeg(int width, int height, bool grey) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler has to be in place before the compressor is created, because creating it can
  // already report an error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 libjpeg allocates the output itself and leaves it to the caller
  // to free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * (grey ? 1 : 3));
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      // For an odd width the left part is the narrower one: a width of 5 gives columns 0 and 1 to
      // the left.
      const bool left = x < width / 2;
      if (grey) {
        row[x] = left ? 40 : 200;
      } else {
        row[x * 3] = left ? 250 : 0;
        row[x * 3 + 1] = left ? 140 : 160;
        row[x * 3 + 2] = left ? 0 : 160;
      }
    }
    JSAMPROW r = row.data();
    // Each call takes one row and advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&info, &r, 1);
  }
  // Finishing flushes the last data and sets out and size to their final values, so the copy below
  // must come after it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(out, out + size);
  free(out);
  return bytes;
}

// Compares each channel on its own and ignores alpha; JPEG is lossy, so exact equality cannot be
// asked of its pixels.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(Picture, DecodesEveryKindOfBmpItReads) {
  struct Case {
    const char* name;
    int bits;
    bool topDown;
    bool core;
  };
  const Case cases[] = {{"8-bit bottom-up", 8, false, false},   {"8-bit top-down", 8, true, false},
                        {"24-bit bottom-up", 24, false, false}, {"24-bit top-down", 24, true, false},
                        {"core header 8-bit", 8, false, true},  {"core header 24-bit", 24, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = MakeBmp(c.bits, c.topDown, c.core);
    QImage image;
    ASSERT_TRUE(Platform::DecodeBmp(file.data(), file.size(), image));
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), kPixels[y][x]) << x << "," << y;
  }
}

TEST(Picture, RefusesCutAndLyingBmpsWithoutReadingPastThem) {
  for (int bits : {8, 24}) {
    // The prefixes run from no bytes at all to one byte short. The last byte of either file is row
    // padding, so even a file whose pixels are all there is refused when its final row is not
    // filled up.
    const Bytes good = MakeBmp(bits, false);
    // Every shorter prefix is refused (the sanitizer checks that nothing past
    // the data is read).
    for (size_t n = 0; n < good.size(); ++n) {
      QImage image;
      EXPECT_FALSE(Platform::DecodeBmp(good.data(), n, image)) << bits << " bits, " << n << " bytes";
      EXPECT_TRUE(image.isNull());
    }
  }
  struct Lie {
    const char* name;
    size_t at;
    uint32_t value;
    bool sixteenBits;
  };
  // Offsets into the 8-bit file of MakeBmp: info header at 14, palette at 54, pixels at 78, 86
  // bytes in all. An offset of 14 + 40 + 8 = 62 thus lands in the palette, 3000 rows of 4 bytes
  // need 12000, and 200 palette entries of 4 bytes would run from 54 to 854.
  const Lie lies[] = {
      {"pixel offset past the end", 10, 0x7FFFFFF0, false},
      {"pixel offset inside the header", 10, 20, false},
      {"pixel offset over the palette", 10, 14 + 40 + 8, false},
      {"header size larger than the file", 14, 4000, false},
      {"header size too small", 14, 16, false},
      {"huge width", 18, 0x40000000, false},
      {"negative width", 18, 0xFFFFFFFD, false},
      {"height of -2^31", 22, 0x80000000, false},
      {"zero height", 22, 0, false},
      {"rows past the end", 22, 3000, false},
      {"two planes", 26, 2, true},
      {"16 bits per pixel", 28, 16, true},
      {"compressed", 30, 1, false},
      {"more than 256 colours", 46, 300, false},
      {"palette past the pixels", 46, 200, false},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.name);
    Bytes file = MakeBmp(8, false);
    // Planes and bits per pixel are neighbouring 16-bit fields. A 32-bit write at 26 would also
    // zero the bit count at 28, and the file could then be refused for that instead of for its
    // planes.
    if (lie.sixteenBits) {
      file[lie.at] = static_cast<uint8_t>(lie.value);
      file[lie.at + 1] = static_cast<uint8_t>(lie.value >> 8);
    } else {
      Set32(file, lie.at, lie.value);
    }
    QImage image;
    EXPECT_FALSE(Platform::DecodeBmp(file.data(), file.size(), image));
    EXPECT_TRUE(image.isNull());
  }
}

TEST(Picture, DecodesJpegAndRefusesCutOrDamagedOnes) {
  const Bytes colour = MakeJpeg(32, 16, false);
  QImage image;
  ASSERT_TRUE(Platform::DecodeJpeg(colour.data(), colour.size(), image));
  ASSERT_EQ(image.size(), QSize(32, 16));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_TRUE(Near(image.pixel(3, 8), qRgb(250, 140, 0), 6));
  EXPECT_TRUE(Near(image.pixel(28, 8), qRgb(0, 160, 160), 6));

  const Bytes grey = MakeJpeg(16, 16, true);
  ASSERT_TRUE(Platform::DecodeJpeg(grey.data(), grey.size(), image));
  EXPECT_TRUE(Near(image.pixel(2, 2), qRgb(40, 40, 40), 3));
  EXPECT_TRUE(Near(image.pixel(13, 13), qRgb(200, 200, 200), 3));

  // The image still holds the grey picture when the first cut is tried, so the null check shows
  // that a refusal clears the result and does not leave the previous picture in it.
  for (size_t n : {size_t{0}, size_t{2}, size_t{20}, colour.size() / 2, colour.size() - 10}) {
    EXPECT_FALSE(Platform::DecodeJpeg(colour.data(), n, image)) << n << " bytes";
    EXPECT_TRUE(image.isNull());
  }
  // A frame header that gives no rows.
  Bytes damaged = colour;
  for (size_t i = 0; i + 6 < damaged.size(); ++i) {
    // FF C0 starts a baseline frame header: two bytes of length and one of precision follow, then
    // the height at i + 5 and i + 6.
    if (damaged[i] == 0xFF && damaged[i + 1] == 0xC0) {
      damaged[i + 5] = 0;
      damaged[i + 6] = 0;
      break;
    }
  }
  EXPECT_FALSE(Platform::DecodeJpeg(damaged.data(), damaged.size(), image));
  EXPECT_TRUE(image.isNull());
  const Bytes bmp = MakeBmp(24, false);
  EXPECT_FALSE(Platform::DecodeJpeg(bmp.data(), bmp.size(), image));
}

TEST(Picture, LoadsFilesByExtensionAndReportsMissingOnes) {
  TestSupport::TempDir dir;
  const Bytes bmp = MakeBmp(24, true);
  const Bytes jpeg = MakeJpeg(8, 8, false);
  ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File("a.bmp"), std::string(bmp.begin(), bmp.end())));
  ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File("B.JPEG"), std::string(jpeg.begin(), jpeg.end())));
  ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File("C.JPG"), std::string(bmp.begin(), bmp.end())));
  TestSupport::CapturedPlatformReports reports;
  QImage image;
  EXPECT_TRUE(Platform::LoadJpegOrBmp(dir.File("a.bmp"), image));
  EXPECT_EQ(image.pixel(2, 0), kPixels[0][2]);
  EXPECT_TRUE(Platform::LoadPictureFile(dir.File("B.JPEG"), image));
  EXPECT_EQ(image.size(), QSize(8, 8));
  EXPECT_FALSE(Platform::LoadJpegOrBmp(dir.File("missing.JPG"), image));
  EXPECT_TRUE(image.isNull());
  // The missing file above went through LoadJpegOrBmp, which fails without a report;
  // LoadPictureFile below reports each of its failures with the path.
  EXPECT_TRUE(reports.All().empty());
  // A BMP named .JPG is decoded as JPEG and refused.
  EXPECT_FALSE(Platform::LoadPictureFile(dir.File("C.JPG"), image));
  EXPECT_FALSE(Platform::LoadPictureFile(dir.File("missing.JPG"), image));
  EXPECT_EQ(reports.All(), (std::vector<std::string>{"Could not load resource: " + dir.File("C.JPG"),
                                                     "Could not load resource: " + dir.File("missing.JPG")}));
}

// A JPEG's size from its headers alone: what the decoder would accept there
// passes, whatever follows; the rest gives no size.
TEST(Picture, MeasuresAJpegFromItsHeadersAlone) {
  TestSupport::TempDir dir;
  const Bytes jpeg = MakeJpeg(48, 20, false);
  const Bytes grey = MakeJpeg(16, 24, true);
  const Bytes bmp = MakeBmp(24, false);
  // Cut a few bytes into the scan, past every header: measured, but not decodable.
  size_t scan = 0;
  while (scan + 1 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
  // Keeps the cut below inside the data and truly shorter than the file. The scan header of a
  // three-component JPEG takes 14 bytes with its marker, so 30 bytes from there leave 16 bytes of
  // coded pixels.
  ASSERT_LT(scan + 40, jpeg.size());
  const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan + 30));
  Bytes noRows = jpeg;
  for (size_t i = 0; i + 6 < noRows.size(); ++i)
    if (noRows[i] == 0xFF && noRows[i + 1] == 0xC0) {
      noRows[i + 5] = 0;
      noRows[i + 6] = 0;
      break;
    }
  const struct {
    const char* name;
    Bytes bytes;
    bool measured;
    int width, height;
  } cases[] = {
      {"A.JPG", jpeg, true, 48, 20},
      {"b.jpeg", grey, true, 16, 24},
      {"C.JPG", cut, true, 48, 20},
      {"D.JPG", noRows, false, 0, 0},
      {"E.JPG", bmp, false, 0, 0},
      {"F.BMP", jpeg, false, 0, 0},
      {"G.JPG", Bytes(jpeg.begin(), jpeg.begin() + 20), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File(c.name), std::string(c.bytes.begin(), c.bytes.end())));
    int width = -1, height = -1;
    EXPECT_EQ(Platform::ReadJpegSize(dir.File(c.name), width, height), c.measured);
    // What width and height hold after a refusal is left open; only the answer is checked then.
    if (c.measured) {
      EXPECT_EQ(QSize(width, height), QSize(c.width, c.height));
    }
  }
  int width = 0, height = 0;
  EXPECT_FALSE(Platform::ReadJpegSize(dir.File("missing.JPG"), width, height));
  QImage image;
  // Uses the cut file the loop wrote: its size was read, yet decoding it whole must fail.
  EXPECT_FALSE(Platform::LoadJpegOrBmp(dir.File("C.JPG"), image));
}

// A picture file is decoded once: loading it again shares the pixels of the
// first load; a file that changed on disk is decoded anew, and one that went
// away is missing again.
TEST(Picture, DecodesAFileOnceUntilItChanges) {
  TestSupport::TempDir dir;
  const std::string path = dir.File("D.JPG");
  const Bytes small = MakeJpeg(8, 8, false);
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, std::string(small.begin(), small.end())));
  QImage first, second;
  ASSERT_TRUE(Platform::LoadJpegOrBmp(path, first));
  ASSERT_TRUE(Platform::LoadJpegOrBmp(path, second));
  // Equal addresses mean shared pixels, not merely equal ones. It has to be constBits, since
  // bits() would detach the image and give it a copy of its own.
  EXPECT_EQ(first.constBits(), second.constBits());
  // A holder that paints on its copy does not change the next load.
  second.setPixel(0, 0, qRgb(1, 2, 3));
  QImage third;
  ASSERT_TRUE(Platform::LoadJpegOrBmp(path, third));
  EXPECT_EQ(third.pixel(0, 0), first.pixel(0, 0));

  const Bytes large = MakeJpeg(16, 8, false);
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, std::string(large.begin(), large.end())));
  ASSERT_TRUE(Platform::LoadJpegOrBmp(path, third));
  // The new width tells the pictures apart: a stale one would still be 8 x 8.
  EXPECT_EQ(third.size(), QSize(16, 8));
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(Platform::LoadJpegOrBmp(path, third));
  EXPECT_TRUE(third.isNull());
}

}  // namespace
