#include "platform/gdi/thinline.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "support/qtapp.h"

namespace {

using Platform::DrawThinLine;
using Platform::ThinLineOp;
using Platform::TThinDashes;

class ThinLine : public TestSupport::QtAppTest {};

QImage Black(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// The toolkit's own 1-pixel pen, as the canvas draws its lines.
void ToolkitLine(QImage& image, QPoint a, QPoint b, const std::vector<double>& dashes) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor(255, 255, 255));
  pen.setWidth(1);
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (!dashes.empty()) pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
  painter.setPen(pen);
  painter.drawLine(a, b);
}

// The dash patterns of the canvas's pens (none, dash, dot, dash-dot, dash-dot-dot).
const std::vector<std::vector<double>> kDashes = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};

TEST_F(ThinLine, InsideThePictureItHasTheToolkitsPixels) {
  std::mt19937 random(7);
  for (const auto& dashes : kDashes) {
    int differing = 0;
    for (int i = 0; i < 300; ++i) {
      QPoint a(10 + static_cast<int>(random() % 180), 10 + static_cast<int>(random() % 180));
      QPoint b(10 + static_cast<int>(random() % 180), 10 + static_cast<int>(random() % 180));
      if (i % 3 == 0) b = a + QPoint(static_cast<int>(random() % 21) - 10, static_cast<int>(random() % 21) - 10);
      if (a == b) continue;
      QImage theirs = Black(200, 200), ours = Black(200, 200);
      ToolkitLine(theirs, a, b, dashes);
      DrawThinLine(ours, a.x(), a.y(), b.x(), b.y(), 0xFFFFFFFF, ThinLineOp::Copy, TThinDashes{dashes});
      if (theirs != ours) ++differing;
    }
    EXPECT_EQ(differing, 0) << dashes.size() << " dash lengths";
  }
}

TEST_F(ThinLine, ALineCutByThePictureOrTheClipKeepsItsPixels) {
  // A long line across a wide picture, and the same line in a picture that
  // shows a window of it (moved by the window's corner), whole and clipped:
  // every pixel of the window is the wide picture's.
  std::mt19937 random(11);
  const QRect window(300, 150, 400, 300);
  for (const auto& dashes : kDashes) {
    for (int i = 0; i < 60; ++i) {
      const QPoint a(static_cast<int>(random() % 1000), static_cast<int>(random() % 600));
      const QPoint b(static_cast<int>(random() % 1000), static_cast<int>(random() % 600));
      if (a == b) continue;
      QImage wide = Black(1000, 600);
      DrawThinLine(wide, a.x(), a.y(), b.x(), b.y(), 0xFFFF8000, ThinLineOp::Copy, TThinDashes{dashes});
      QImage part = Black(window.width(), window.height());
      const QPoint o = window.topLeft();
      DrawThinLine(part, a.x() - o.x(), a.y() - o.y(), b.x() - o.x(), b.y() - o.y(), 0xFFFF8000, ThinLineOp::Copy,
                   TThinDashes{dashes});
      EXPECT_EQ(part, wide.copy(window)) << a.x() << "," << a.y() << " " << b.x() << "," << b.y();
      QImage clipped = Black(1000, 600);
      DrawThinLine(clipped, a.x(), a.y(), b.x(), b.y(), 0xFFFF8000, ThinLineOp::Copy, TThinDashes{dashes}, window);
      EXPECT_EQ(clipped.copy(window), wide.copy(window));
      EXPECT_EQ(clipped.copy(0, 0, 1000, window.top()), Black(1000, window.top())) << "nothing outside the clip";
    }
  }
}

TEST_F(ThinLine, FarEndsDrawOnlyTheirPartInThePicture) {
  // Ends millions of pixels away (a line across the galaxy at the closest
  // zoom) cost only the part in the picture: the line, a third of a pixel
  // down for each pixel across, crosses it from edge to edge, one pixel in
  // each column, through (100, 100) as the exact line does (the toolkit's
  // fixed-point slope would have strayed 36 pixels over the 3 million steps
  // from its start).
  QImage far = Black(200, 200);
  DrawThinLine(far, -3000000, -1000000, 3000200, 1000200, 0xFFFFFFFF, ThinLineOp::Copy, {});
  int lit = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 200; ++y)
      if (far.pixel(x, y) != 0xFF000000u) ++lit;
  EXPECT_EQ(lit, 200);
  EXPECT_NE(far.pixel(100, 100), 0xFF000000u);
}

TEST_F(ThinLine, AFarLineDrawnInPiecesIsTheLineDrawnWhole) {
  // Lines longer than the toolkit's reach, rising and falling, steep and
  // flat, solid and dashed, passing through or near the picture: drawn in
  // tiles of uneven sizes they give the pixels they give drawn whole, and
  // the line through the picture's middle lights it.
  std::mt19937 random(5);
  const std::vector<QRect> tiles = {QRect(0, 0, 37, 90),   QRect(37, 0, 120, 90),   QRect(157, 0, 43, 90),
                                    QRect(0, 90, 37, 1),   QRect(37, 90, 120, 1),   QRect(157, 90, 43, 1),
                                    QRect(0, 91, 37, 109), QRect(37, 91, 120, 109), QRect(157, 91, 43, 109)};
  int lines = 0;
  for (const auto& dashes : kDashes) {
    for (int i = 0; i < 40; ++i) {
      const int64_t reach = 20000 + static_cast<int64_t>(random() % 3000000);
      const double angle = static_cast<double>(random() % 6283) / 1000.0;
      const int64_t cx = static_cast<int64_t>(random() % 260) - 30, cy = static_cast<int64_t>(random() % 260) - 30;
      const int64_t ux = static_cast<int64_t>(std::cos(angle) * static_cast<double>(reach));
      const int64_t uy = static_cast<int64_t>(std::sin(angle) * static_cast<double>(reach));
      const int64_t x1 = cx - ux, y1 = cy - uy, x2 = cx + ux + static_cast<int64_t>(random() % 7), y2 = cy + uy;
      QImage whole = Black(200, 200), pieces = Black(200, 200);
      DrawThinLine(whole, x1, y1, x2, y2, 0xFFFFFFFF, ThinLineOp::Xor, TThinDashes{dashes});
      for (const QRect& tile : tiles)
        DrawThinLine(pieces, x1, y1, x2, y2, 0xFFFFFFFF, ThinLineOp::Xor, TThinDashes{dashes}, tile);
      EXPECT_EQ(pieces, whole) << x1 << "," << y1 << " " << x2 << "," << y2;
      if (cx >= 20 && cx < 180 && cy >= 20 && cy < 180 && dashes.empty()) {
        ++lines;
        EXPECT_NE(whole, Black(200, 200)) << x1 << "," << y1 << " " << x2 << "," << y2;
      }
    }
  }
  EXPECT_GT(lines, 5);
}

TEST_F(ThinLine, TheCanvasDrawsItsLinesSoWhenAsked) {
  // With exact lines a line that leaves the picture keeps its pixels in it;
  // without, the toolkit's line is cut at the edge first.
  QImage wide = Black(600, 300);
  {
    Platform::TCanvas canvas(wide);
    canvas.ExactLines = true;
    canvas.Pen.Color = 0xFFFFFF;
    canvas.MoveTo(-250, 17);
    canvas.LineTo(560, 283);
  }
  QImage window = Black(300, 300);
  {
    Platform::TCanvas canvas(window);
    canvas.ExactLines = true;
    canvas.Pen.Color = 0xFFFFFF;
    canvas.MoveTo(-250 - 200, 17);
    canvas.LineTo(560 - 200, 283);
    canvas.SetClip(QRect(0, 0, 300, 300));
  }
  EXPECT_EQ(window, wide.copy(200, 0, 300, 300));
  // NOT XOR drawn twice leaves the picture as it was.
  QImage twice = wide;
  {
    Platform::TCanvas canvas(twice);
    canvas.ExactLines = true;
    canvas.Pen.Color = 0x00FF00;
    canvas.Pen.Mode = Platform::PenMode::NotXor;
    for (int k = 0; k < 2; ++k) {
      canvas.MoveTo(5, 290);
      canvas.LineTo(590, 3);
    }
  }
  EXPECT_EQ(twice, wide);
}

}  // namespace
