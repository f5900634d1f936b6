#include "platform/gdi/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/gdi/blit.h"
#include "platform/gdi/fonts.h"
#include "support/qtapp.h"

namespace {

using Platform::TCanvas;

QImage Noise(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256));
  return image;
}

class Canvas : public TestSupport::QtAppTest {};

TEST_F(Canvas, NotXorFiguresDrawnTwiceLeaveNoTrace) {
  // The rubber lines and outlines of the map rely on it.
  const QImage before = Noise(60, 50);
  struct Figure {
    const char* name;
    void (*draw)(TCanvas&);
  };
  const Figure figures[] = {
      {"line",
       [](TCanvas& c) {
         c.MoveTo(3, 4);
         c.LineTo(50, 33);
       }},
      {"polyline",
       [](TCanvas& c) {
         const QPoint points[] = {{5, 5}, {40, 8}, {30, 40}, {5, 5}};
         c.Polyline(points, 4);
       }},
      {"rectangle", [](TCanvas& c) { c.Rectangle(10, 10, 45, 30); }},
      {"ellipse", [](TCanvas& c) { c.Ellipse(8, 6, 52, 44); }},
      {"dotted rectangle",
       [](TCanvas& c) {
         c.Pen.Style = Platform::PenStyle::Dot;
         c.Rectangle(2, 3, 57, 47);
       }},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    QImage picture = before;
    TCanvas canvas(picture);
    canvas.Pen.Color = Platform::MakeColor(0, 128, 0);
    canvas.Pen.Mode = Platform::PenMode::NotXor;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    f.draw(canvas);
    EXPECT_NE(canvas.Picture(), before);
    f.draw(canvas);
    EXPECT_EQ(canvas.Picture(), before);
  }
}

TEST_F(Canvas, RecolouredPatternWithMergeNotPenShowsTheInverseOverTheBackground) {
  // The patterned minefields: black dots recoloured to C, drawn with
  // background OR (NOT pen): white pattern pixels leave the background.
  QImage pattern(8, 8, QImage::Format_RGB32);
  pattern.fill(Qt::white);
  pattern.setPixel(1, 1, qRgb(0, 0, 0));
  pattern.setPixel(5, 6, qRgb(0, 0, 0));
  const Platform::TColor c = Platform::MakeColor(255, 255, 0);
  QImage picture(24, 24, QImage::Format_RGB32);
  picture.fill(qRgb(0x10, 0x20, 0x30));
  TCanvas canvas(picture);
  canvas.Pen.Style = Platform::PenStyle::Clear;
  canvas.Pen.Mode = Platform::PenMode::MergeNotPen;
  canvas.Brush.Bitmap = Platform::ReplaceColor(pattern, Platform::clBlack, c);
  canvas.Rectangle(0, 0, 25, 25);
  const QImage& out = canvas.Picture();
  const QRgb dot = qRgb(0x10, 0x20, 0xFF);  // NOT (255, 255, 0) = (0, 0, 255), ORed
  EXPECT_EQ(out.pixel(1, 1), dot);
  EXPECT_EQ(out.pixel(9, 9), dot);  // the pattern repeats from the picture's origin
  EXPECT_EQ(out.pixel(13, 14), dot);
  EXPECT_EQ(out.pixel(2, 1), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(out.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
}

TEST_F(Canvas, WordWrappedTextIsMeasuredAsItIsDrawn) {
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::white);
  TCanvas canvas(picture);
  canvas.Font.Name = "MS Sans Serif";
  canvas.Font.Height = -11;
  const int line = canvas.TextHeight("Wg");
  const int word = canvas.TextWidth("Cargo");
  const int pair = canvas.TextWidth("Cargo Cargo");
  ASSERT_GT(line, 0);

  // Two words fit a line exactly; the third goes to the next.
  QRect r(10, 10, pair, 0);
  EXPECT_EQ(canvas.DrawText("Cargo Cargo Cargo", r, Platform::DT_CALCRECT | Platform::DT_WORDBREAK), 2 * line);
  EXPECT_EQ(r.height(), 2 * line);
  EXPECT_EQ(r.width(), pair);
  EXPECT_EQ(r.left(), 10);
  QRect oneLess(0, 0, pair - 1, 0);
  EXPECT_EQ(canvas.DrawText("Cargo Cargo Cargo", oneLess, Platform::DT_CALCRECT | Platform::DT_WORDBREAK), 3 * line);

  // A word wider than the rectangle stays whole and measures wider.
  QRect narrow(0, 0, word / 2, 0);
  canvas.DrawText("Cargo", narrow, Platform::DT_CALCRECT | Platform::DT_WORDBREAK);
  EXPECT_EQ(narrow.width(), word);
  EXPECT_EQ(narrow.height(), line);

  // Drawn centred: ink inside the rectangle only.
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  QRect box(50, 20, pair + 6, 2 * line);
  canvas.DrawText("Cargo Cargo Cargo", box, Platform::DT_WORDBREAK | Platform::DT_CENTER);
  const QImage& out = canvas.Picture();
  bool inked = false;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (out.pixel(x, y) != qRgb(255, 255, 255)) {
        EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
        inked = true;
      }
  EXPECT_TRUE(inked);
}

TEST_F(Canvas, FontsMapToMetricCompatibleFreeFonts) {
  EXPECT_EQ(Platform::HeightFromPoints(8), -11);
  EXPECT_EQ(Platform::HeightFromPoints(72), -96);
  struct Case {
    const char* name;
    const char* family;
  };
  for (const Case& c : {Case{"MS Sans Serif", "Liberation Sans"}, Case{"Arial", "Liberation Sans"},
                        Case{"MS Serif", "Liberation Serif"}, Case{"Times New Roman", "Liberation Serif"},
                        Case{"Times New Roman Cyr", "Liberation Serif"}}) {
    const QFont font = Platform::MakeFont(c.name, -11);
    EXPECT_EQ(font.pixelSize(), 11) << c.name;
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << c.name;
  }
  // A positive height is the cell: ascent and descent together.
  const QFont cell = Platform::MakeFont("MS Serif", 12);
  EXPECT_LE(QFontMetrics(cell).height(), 12);
  EXPECT_GE(QFontMetrics(cell).height(), 10);
}

}  // namespace
