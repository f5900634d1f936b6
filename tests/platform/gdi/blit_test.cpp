#include "platform/gdi/blit.h"

#include <gtest/gtest.h>

#include "platform/gdi/imagelist.h"

namespace {

using Platform::RasterOp;

// A background where every pixel has its own colour.
QImage Background(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 13 % 256, y * 29 % 256, (x * y + 77) % 256));
  return image;
}

// A sheet with a 5 x 4 mask cell at (0, 0) (black on a cross, white elsewhere)
// and the sprite beside it at (5, 0): coloured on the cross, black elsewhere.
QImage Sheet() {
  QImage sheet(10, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool on = x == 2 || y == 1;
      sheet.setPixel(x, y, on ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      sheet.setPixel(5 + x, y, on ? qRgb(40 + x * 40, 200, 10 + y * 60) : qRgb(0, 0, 0));
    }
  }
  return sheet;
}

TEST(Blit, SpriteCopyKeepsTheBackgroundAroundTheSprite) {
  const QImage sheet = Sheet();
  // Whole, and cut by the left and bottom edges of the destination.
  for (const QPoint at : {QPoint(3, 2), QPoint(-2, 5)}) {
    SCOPED_TRACE(at.x());
    const QImage before = Background(8, 7);
    QImage canvas = before;
    Platform::DrawSprite(canvas, at.x(), at.y(), sheet, QRect(0, 0, 5, 4), QRect(5, 0, 5, 4));
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const int sx = x - at.x(), sy = y - at.y();
        QRgb expected = before.pixel(x, y);
        if (sx >= 0 && sx < 5 && sy >= 0 && sy < 4 && (sx == 2 || sy == 1)) expected = sheet.pixel(5 + sx, sy);
        ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(Blit, RasterOperationsAndClippingAtTheSource) {
  const QImage src = Background(4, 4);
  const QRgb s = src.pixel(1, 1);
  struct Case {
    RasterOp op;
    QRgb expected(QRgb d, QRgb s) const {
      switch (op) {
        case RasterOp::SrcCopy:
          return s;
        case RasterOp::SrcAnd:
          return (d & s) | 0xFF000000;
        case RasterOp::SrcPaint:
          return d | s;
        case RasterOp::SrcInvert:
          return ((d ^ s) & 0xFFFFFF) | 0xFF000000;
        case RasterOp::NotSrcCopy:
          return (~s & 0xFFFFFF) | 0xFF000000;
        case RasterOp::Blackness:
          return 0xFF000000;
        case RasterOp::Whiteness:
          return 0xFFFFFFFF;
      }
      return 0;
    }
  };
  for (RasterOp op : {RasterOp::SrcCopy, RasterOp::SrcAnd, RasterOp::SrcPaint, RasterOp::SrcInvert,
                      RasterOp::NotSrcCopy, RasterOp::Blackness, RasterOp::Whiteness}) {
    QImage dst(2, 2, QImage::Format_RGB32);
    dst.fill(qRgb(0x5A, 0xC3, 0x0F));
    const QRgb d = dst.pixel(0, 0);
    Platform::BitBlt(dst, 0, 0, 1, 1, src, 1, 1, op);
    EXPECT_EQ(dst.pixel(0, 0), Case{op}.expected(d, s)) << static_cast<int>(op);
    EXPECT_EQ(dst.pixel(1, 1), d);
  }
  // A source block reaching past the sheet copies only what exists.
  QImage dst(6, 6, QImage::Format_RGB32);
  dst.fill(qRgb(1, 2, 3));
  Platform::BitBlt(dst, 0, 0, 6, 6, src, 2, -1);
  EXPECT_EQ(dst.pixel(0, 1), src.pixel(2, 0));
  EXPECT_EQ(dst.pixel(1, 4), src.pixel(3, 3));
  EXPECT_EQ(dst.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(dst.pixel(2, 1), qRgb(1, 2, 3));
  EXPECT_EQ(dst.pixel(0, 5), qRgb(1, 2, 3));
}

TEST(ImageList, CutsSheetsIntoCellsAndRefusesIndexesPastThem) {
  // Two rows of three 4 x 3 cells and a strip too narrow for another cell.
  QImage sheet(14, 7, QImage::Format_RGB32);
  sheet.fill(qRgb(255, 0, 255));
  for (int cell = 0; cell < 6; ++cell)
    sheet.setPixel((cell % 3) * 4 + 1, (cell / 3) * 3 + 1, qRgb(cell * 40, 100, 200));
  Platform::TImageList list(4, 3);
  EXPECT_EQ(list.AddMasked(sheet, Platform::clFuchsia), 0);
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Add(sheet.copy(0, 0, 3, 3)), -1);  // no whole cell
  EXPECT_EQ(list.Count(), 6);

  const QImage before = Background(6, 5);
  QImage target = before;
  EXPECT_TRUE(list.Draw(target, 1, 1, 4));
  // Cell 4's own pixel, and its masked pixels left alone.
  EXPECT_EQ(target.pixel(2, 2), qRgb(160, 100, 200));
  EXPECT_EQ(target.pixel(1, 1), before.pixel(1, 1));
  EXPECT_EQ(target.pixel(4, 3), before.pixel(4, 3));
  // With a background colour the masked pixels take it.
  list.SetBkColor(Platform::clWhite);
  EXPECT_TRUE(list.Draw(target, 1, 1, 4));
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
  // The transparent style ignores the background colour.
  target = before;
  list.SetDrawingStyle(Platform::TImageList::DrawingStyle::Transparent);
  EXPECT_TRUE(list.Draw(target, 1, 1, 4));
  EXPECT_EQ(target.pixel(1, 1), before.pixel(1, 1));

  for (int index : {-1, 6, 1000}) {
    QImage untouched = before;
    EXPECT_FALSE(list.Draw(untouched, 0, 0, index)) << index;
    EXPECT_EQ(untouched, before);
    EXPECT_TRUE(list.Picture(index).isNull());
  }
}

}  // namespace
