#include "platform/gdi/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/mapcanvas.h"
#include "platform/text/codepage.h"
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

TEST_F(Canvas, ALargeEllipseSeenThroughAWindowIsTheWholeEllipsesPart) {
  // The map's scan ranges and minefields at close zooms: an ellipse far
  // larger than the picture, seen through pictures and clips all over it
  // (inside its outline, outside it beyond its box's corners, across it),
  // gives the pixels of the whole ellipse drawn in a picture that holds it.
  QImage pattern(8, 8, QImage::Format_RGB32);
  pattern.fill(Qt::white);
  pattern.setPixel(2, 3, qRgb(0, 0, 0));
  pattern.setPixel(6, 1, qRgb(0, 0, 0));
  struct Style {
    const char* name;
    void (*set)(TCanvas&, const QImage&);
  };
  const Style styles[] = {
      {"filled",
       [](TCanvas& c, const QImage&) {
         c.Pen.Style = Platform::PenStyle::Clear;
         c.Brush.Color = Platform::MakeColor(0, 64, 64);
       }},
      {"outlined",
       [](TCanvas& c, const QImage&) {
         c.Pen.Color = Platform::MakeColor(0, 94, 50);
         c.Brush.Style = Platform::BrushStyle::Clear;
       }},
      {"outlined and filled",
       [](TCanvas& c, const QImage&) {
         c.Pen.Color = Platform::MakeColor(255, 0, 0);
         c.Brush.Color = Platform::MakeColor(0, 0, 128);
       }},
      {"patterned, merged with not pen",
       [](TCanvas& c, const QImage& p) {
         c.Pen.Style = Platform::PenStyle::Clear;
         c.Pen.Mode = Platform::PenMode::MergeNotPen;
         c.Brush.Bitmap = p;
       }},
  };
  const QRect ellipse(130, 90, 1431, 1183);  // left, top, right, bottom as the canvas takes them
  const QSize window(97, 61);
  const QImage background = Noise(1700, 1400);
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    QImage whole = background;
    {
      TCanvas canvas(whole);
      style.set(canvas, pattern);
      canvas.Ellipse(ellipse.left(), ellipse.top(), ellipse.right(), ellipse.bottom());
    }
    // Windows in a grid over the picture, and windows whose corner lies a
    // few pixels inside or outside the outline.
    std::vector<QPoint> corners;
    for (int y = 0; y + window.height() <= whole.height(); y += 127)
      for (int x = 0; x + window.width() <= whole.width(); x += 131) corners.push_back(QPoint(x, y));
    const double a = (ellipse.width() - 2) / 2.0, b = (ellipse.height() - 2) / 2.0;
    const double cx = ellipse.left() + a, cy = ellipse.top() + b;
    for (double angle = 0.3; angle < 6.2; angle += 0.7)
      for (double off = -4.0; off <= 4.0; off += 1.0) {
        const double px = cx + (a + off) * std::cos(angle), py = cy + (b + off) * std::sin(angle);
        // The corner nearest to the centre on the outline's point.
        const int x = static_cast<int>(px) - (px < cx ? window.width() : 0);
        const int y = static_cast<int>(py) - (py < cy ? window.height() : 0);
        corners.push_back(QPoint(x, y));
      }
    QImage clipped = background;
    for (const QPoint& corner : corners) {
      const int x = corner.x(), y = corner.y();
      {
        const QRect at(QPoint(x, y), window);
        // A picture as small as the window, the pattern kept in place.
        QImage part = background.copy(at);
        {
          TCanvas canvas(part);
          style.set(canvas, pattern);
          canvas.BrushOrigin = -at.topLeft();
          canvas.Ellipse(ellipse.left() - x, ellipse.top() - y, ellipse.right() - x, ellipse.bottom() - y);
        }
        ASSERT_EQ(part, whole.copy(at)) << "window at " << x << "," << y;
        // The window as the clip of a picture that holds the whole ellipse
        // (the window put back afterwards).
        {
          TCanvas canvas(clipped);
          style.set(canvas, pattern);
          canvas.SetClip(at);
          canvas.Ellipse(ellipse.left(), ellipse.top(), ellipse.right(), ellipse.bottom());
        }
        ASSERT_EQ(clipped.copy(at), whole.copy(at)) << "clip at " << x << "," << y;
        QPainter(&clipped).drawImage(at.topLeft(), background, at);
      }
    }
    EXPECT_EQ(clipped, background) << "nothing drawn outside the clips";
  }
}

TEST_F(Canvas, AnEllipseIsTheToolkitsWhereverItStandsAndHoweverLittleOfItShows) {
  // The map draws the same few sizes of scan range over and over, in whole
  // pictures and in strips and bands of them: every ellipse in copy mode
  // gives the pixels the toolkit gives it, at any place (also partly or
  // wholly off the picture), through any clip, and every time it is drawn.
  struct Style {
    const char* name;
    bool pen, brush;
  };
  const Style styles[] = {{"filled", false, true}, {"outlined", true, false}, {"outlined and filled", true, true}};
  // left, top, right, bottom as the canvas takes them (degenerate, odd and
  // even sides, flat, large).
  const QRect boxes[] = {QRect(QPoint(3, 4), QPoint(4, 5)),     QRect(QPoint(3, 4), QPoint(6, 6)),
                         QRect(QPoint(0, 0), QPoint(9, 14)),    QRect(QPoint(5, 2), QPoint(28, 27)),
                         QRect(QPoint(10, 10), QPoint(11, 60)), QRect(QPoint(-30, 20), QPoint(95, 23)),
                         QRect(QPoint(0, 0), QPoint(161, 160)), QRect(QPoint(0, 0), QPoint(700, 521))};
  const QPoint places[] = {{0, 0}, {37, 21}, {-45, 13}, {60, -80}, {150, 110}, {-400, -300}, {-150, 90}};
  const QRect clips[] = {QRect(), QRect(0, 0, 19, 120), QRect(181, 0, 19, 120), QRect(0, 40, 200, 9),
                         QRect(55, 30, 70, 50)};
  const QImage background = Noise(200, 120);
  const auto compare = [&background](const Style& style, const QRect& at,
                                     const QRect& clip) -> ::testing::AssertionResult {
    QImage expected = background;
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing, false);
      if (!clip.isEmpty()) painter.setClipRect(clip);
      painter.fillRect(QRect(0, 0, 1, 1), QColor(0, 0, 255));
      if (style.pen) {
        QPen pen(QColor(255, 0, 0));
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
      } else {
        painter.setPen(Qt::NoPen);
      }
      painter.setBrush(style.brush ? QBrush(QColor(0, 64, 64)) : QBrush(Qt::NoBrush));
      painter.drawEllipse(QRect(at.left(), at.top(), at.right() - at.left() - 1, at.bottom() - at.top() - 1));
    }
    QImage picture = background;
    TCanvas canvas(picture);
    canvas.SetClip(clip);
    // A line drawn before it lies under it.
    canvas.Pen.Color = Platform::MakeColor(0, 0, 255);
    canvas.MoveTo(0, 0);
    canvas.LineTo(1, 0);
    canvas.Pen.Color = Platform::MakeColor(255, 0, 0);
    canvas.Pen.Style = style.pen ? Platform::PenStyle::Solid : Platform::PenStyle::Clear;
    canvas.Brush.Color = Platform::MakeColor(0, 64, 64);
    canvas.Brush.Style = style.brush ? Platform::BrushStyle::Solid : Platform::BrushStyle::Clear;
    canvas.Ellipse(at.left(), at.top(), at.right(), at.bottom());
    if (canvas.Picture() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << style.name << ", box " << at.left() << "," << at.top() << " - "
                                         << at.right() << "," << at.bottom() << ", clip " << clip.x() << "," << clip.y()
                                         << " " << clip.width() << "x" << clip.height();
  };
  for (const Style& style : styles)
    for (const QRect& box : boxes)
      for (const QPoint& place : places)
        for (const QRect& clip : clips) ASSERT_TRUE(compare(style, box.translated(place), clip));
  // Ellipses far larger than the picture (the scan ranges at the closest
  // zooms), each seen where its outline crosses the picture at its top, its
  // left, its bottom right, between them, and from inside: every side odd
  // and even, round and flat, up to the largest box drawn from the steps.
  const QSize sizes[] = {{2049, 2049},   {2050, 1999}, {5001, 4000},  {12345, 12346},
                         {40000, 39999}, {3001, 37},   {65536, 65536}};
  for (const QSize& size : sizes) {
    const QRect box(QPoint(0, 0), size);  // left, top, right, bottom
    const double a = size.width() / 2.0, b = size.height() / 2.0;
    std::vector<QPoint> seen = {{size.width() / 2, 0},
                                {0, size.height() / 2},
                                {size.width() / 2, size.height() / 2},
                                {size.width(), size.height() / 2}};
    for (double angle : {0.4, 0.785, 1.2, 2.5, 4.0, 5.5})
      for (double off : {-2.0, 0.0, 3.0})
        seen.push_back(QPoint(static_cast<int>(a + (a + off) * std::cos(angle)),
                              static_cast<int>(b + (b + off) * std::sin(angle))));
    for (const Style& style : styles)
      for (const QPoint& point : seen)
        for (const QRect& clip : clips)
          ASSERT_TRUE(compare(style, box.translated(QPoint(100, 60) - point), clip))
              << "seen at " << point.x() << "," << point.y();
  }
}

TEST_F(Canvas, EllipsesDrawnTogetherAreEachDrawnInTurn) {
  // The scan ranges of a layer: hundreds of discs of one colour over each
  // other, drawn together, give the pixels of each drawn on its own in
  // turn, through any clip: small, large, flat, off the picture, too large
  // for the steps, degenerate boxes, and last one that holds the whole clip.
  std::vector<TCanvas::TEllipseBox> boxes;
  uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 600; ++i) {
    // Discs that do not hold any clip whole until the last few.
    const int size = 3 + next(i < 300 ? 30 : 80);
    const int x = next(260) - 30 - size / 2, y = next(180) - 30 - size / 2;
    boxes.push_back({x, y, x + size + next(3), y + size - next(3)});
  }
  boxes.push_back({10, 50, 190, 53});
  boxes.push_back({40, 40, 40, 90});
  boxes.push_back({120, 30, 119, 31});
  boxes.push_back({-70000, -70000, 70100, 70100});
  for (int i = 0; i < 20; ++i) boxes.push_back({next(200) - 20, next(120) - 20, next(200) + 30, next(120) + 30});
  const size_t beforeCover = boxes.size();
  boxes.push_back({-300, -300, 500, 420});
  boxes.push_back({0, 0, 30, 30});
  const QRect clips[] = {QRect(), QRect(0, 0, 19, 120), QRect(181, 0, 19, 120), QRect(0, 40, 200, 9),
                         QRect(55, 30, 70, 50)};
  const QImage background = Noise(200, 120);
  struct Style {
    const char* name;
    bool pen, brush;
  };
  const Style styles[] = {{"filled", false, true}, {"outlined", true, false}, {"outlined and filled", true, true}};
  for (const Style& style : styles)
    for (const QRect& clip : clips)
      for (size_t count : {size_t{300}, beforeCover, boxes.size()}) {
        SCOPED_TRACE(::testing::Message() << style.name << ", " << count << " boxes, clip " << clip.x() << ","
                                          << clip.y() << " " << clip.width() << "x" << clip.height());
        const std::vector<TCanvas::TEllipseBox> drawn(boxes.begin(), boxes.begin() + static_cast<ptrdiff_t>(count));
        QImage one = background, together = background;
        for (QImage* picture : {&one, &together}) {
          TCanvas canvas(*picture);
          canvas.SetClip(clip);
          canvas.Pen.Color = Platform::MakeColor(255, 0, 0);
          canvas.Pen.Style = style.pen ? Platform::PenStyle::Solid : Platform::PenStyle::Clear;
          canvas.Brush.Color = Platform::MakeColor(0, 64, 64);
          canvas.Brush.Style = style.brush ? Platform::BrushStyle::Solid : Platform::BrushStyle::Clear;
          if (picture == &one)
            for (const TCanvas::TEllipseBox& b : drawn) canvas.Ellipse(b.left, b.top, b.right, b.bottom);
          else canvas.Ellipses(drawn);
          canvas.Picture();
        }
        ASSERT_EQ(together, one);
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

namespace {

// The star map's texts and symbols take shorter ways than the general ones:
// each must give the same pixels.
class CanvasShortWays : public TestSupport::QtAppTest {};

TEST_F(CanvasShortWays, TextsLaidOutOnceDrawTheToolkitsPixels) {
  struct Font {
    const char* name;
    int height;
    bool bold;
  };
  const Font fonts[] = {
      {"MS Sans Serif", -7, false}, {"MS Serif", -12, false}, {"MS Serif", -16, false}, {"MS Sans Serif", -11, true}};
  const char* texts[] = {"7", "1234", "Planet 17", "Kol'a \xC0\xE1", "AA12"};
  for (const Font& f : fonts)
    for (const char* text : texts)
      for (int round = 0; round < 2; ++round) {  // laid out, then from the store
        QImage ours = Noise(120, 40), theirs = ours;
        {
          TCanvas canvas(ours);
          canvas.Font.Name = f.name;
          canvas.Font.Height = f.height;
          canvas.Font.Bold = f.bold;
          canvas.Font.Color = Platform::MakeColor(250, 240, 10);
          canvas.Brush.Style = Platform::BrushStyle::Clear;
          for (int again = 0; again <= round; ++again) {
            if (again == round) canvas.TextOut(5, 6, text);
            else canvas.TextWidth(text);
          }
        }
        {
          QPainter painter(&theirs);
          const QFont font = Platform::MakeFont(f.name, f.height, f.bold);
          painter.setFont(font);
          painter.setPen(QColor(250, 240, 10));
          painter.drawText(QPoint(5, 6 + QFontMetrics(font).ascent()), QString::fromStdString(Platform::ToUtf8(text)));
        }
        EXPECT_EQ(ours, theirs) << f.name << " " << f.height << " '" << text << "' round " << round;
      }
  // One canvas, as the map has: the same text measured and drawn in one
  // face after another takes each face's own width.
  QImage ours = Noise(400, 40), theirs = ours;
  {
    TCanvas canvas(ours);
    canvas.Brush.Style = Platform::BrushStyle::Solid;
    canvas.Brush.Color = Platform::MakeColor(0, 0, 120);
    canvas.Font.Color = Platform::MakeColor(250, 240, 10);
    int x = 2;
    for (const Font& f : fonts) {
      canvas.Font.Name = f.name;
      canvas.Font.Height = f.height;
      canvas.Font.Bold = f.bold;
      const QFontMetrics metrics(Platform::MakeFont(f.name, f.height, f.bold));
      EXPECT_EQ(canvas.TextWidth("AA12"), metrics.horizontalAdvance("AA12")) << f.name << " " << f.height;
      canvas.TextOut(x, 6, "AA12");
      x += 90;
    }
  }
  {
    QPainter painter(&theirs);
    painter.setPen(QColor(250, 240, 10));
    int x = 2;
    for (const Font& f : fonts) {
      const QFont font = Platform::MakeFont(f.name, f.height, f.bold);
      const QFontMetrics metrics(font);
      painter.fillRect(QRect(x, 6, metrics.horizontalAdvance("AA12"), metrics.height()), QColor(0, 0, 120));
      painter.setFont(font);
      painter.drawText(QPoint(x, 6 + metrics.ascent()), "AA12");
      x += 90;
    }
  }
  EXPECT_EQ(ours, theirs) << "one text in each face in turn";
}

TEST_F(CanvasShortWays, FacesTakenUpAgainMeasureAndDrawAsWhenFirstMade) {
  // The map's layers go from one face to another and back on every pass,
  // and more faces than the canvas keeps: each text measures and draws as
  // in its face made anew.
  struct Face {
    const char* name;
    int height;
    bool bold;
  };
  std::vector<Face> faces = {{"MS Sans Serif", -7, false}, {"MS Serif", -12, false}, {"MS Sans Serif", -7, true}};
  for (int height = -6; height >= -45; --height) faces.push_back({"MS Serif", height, false});
  faces.push_back({"MS Sans Serif", -7, false});
  faces.push_back({"MS Sans Serif", -11, false});
  faces.push_back({"MS Serif", -12, false});
  faces.push_back({"MS Sans Serif", -7, true});
  QImage ours = Noise(200, 24 * static_cast<int>(faces.size())), theirs = ours;
  {
    TCanvas canvas(ours);
    canvas.Font.Color = Platform::MakeColor(250, 240, 10);
    for (size_t i = 0; i < faces.size(); ++i) {
      const Face& f = faces[i];
      canvas.Font.Name = f.name;
      canvas.Font.Height = f.height;
      canvas.Font.Bold = f.bold;
      const QFontMetrics metrics(Platform::MakeFont(f.name, f.height, f.bold));
      EXPECT_EQ(canvas.TextWidth("Kol 17"), metrics.horizontalAdvance("Kol 17")) << i;
      EXPECT_EQ(canvas.TextHeight("Kol 17"), metrics.height()) << i;
      // Solid and clear brushes: the painter's face and the laid glyphs.
      canvas.Brush.Style = i % 2 == 0 ? Platform::BrushStyle::Solid : Platform::BrushStyle::Clear;
      canvas.Brush.Color = Platform::MakeColor(0, 0, 120);
      canvas.TextOut(3, 24 * static_cast<int>(i), "Kol 17");
    }
  }
  {
    QPainter painter(&theirs);
    painter.setPen(QColor(250, 240, 10));
    for (size_t i = 0; i < faces.size(); ++i) {
      const QFont font = Platform::MakeFont(faces[i].name, faces[i].height, faces[i].bold);
      const QFontMetrics metrics(font);
      const int top = 24 * static_cast<int>(i);
      if (i % 2 == 0)
        painter.fillRect(QRect(3, top, metrics.horizontalAdvance("Kol 17"), metrics.height()), QColor(0, 0, 120));
      painter.setFont(font);
      painter.drawText(QPoint(3, top + metrics.ascent()), "Kol 17");
    }
  }
  EXPECT_EQ(ours, theirs);
}

TEST_F(CanvasShortWays, TextsDrawnTogetherKeepTheirPlaceAmongTheFigures) {
  // Overlapping texts with a clear brush in two colours and two faces, with
  // a block copy and a filled rectangle between them: each lies over what
  // was drawn before it, as when every text is drawn on its own.
  const QColor first(250, 240, 10), second(20, 200, 255), fill(90, 0, 40), block(0, 120, 0);
  QImage solid(6, 6, QImage::Format_RGB32);
  solid.fill(block);
  struct Step {
    int x, y;
    const char* text;  // null: the block at (x, y), or the rectangle when y < 0
    QColor colour;
    bool serif;
  };
  const Step steps[] = {{5, 5, "1234", first, false}, {8, 7, "77", first, false},   {10, 6, "1234", second, false},
                        {12, 8, nullptr, {}, false},  {14, 9, "88", second, false}, {3, 12, "Planet 17", second, true},
                        {20, -1, nullptr, {}, false}, {20, 10, "5", first, true},   {22, 11, "96", first, false}};
  QImage ours = Noise(90, 40), theirs = ours;
  {
    TCanvas canvas(ours);
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    for (const Step& s : steps) {
      if (s.text == nullptr && s.y >= 0) {
        canvas.CopyRect(QRect(s.x, s.y, 6, 6), solid, solid.rect());
      } else if (s.text == nullptr) {
        canvas.Brush.Style = Platform::BrushStyle::Solid;
        canvas.Brush.Color = Platform::MakeColor(fill.red(), fill.green(), fill.blue());
        canvas.FillRect(QRect(s.x, 3, 5, 20));
        canvas.Brush.Style = Platform::BrushStyle::Clear;
      } else {
        canvas.Font.Name = s.serif ? "MS Serif" : "MS Sans Serif";
        canvas.Font.Height = s.serif ? -12 : -7;
        canvas.Font.Color = Platform::MakeColor(s.colour.red(), s.colour.green(), s.colour.blue());
        canvas.TextOut(s.x, s.y, s.text);
      }
    }
  }
  {
    QPainter painter(&theirs);
    for (const Step& s : steps) {
      if (s.text == nullptr) {
        painter.fillRect(s.y >= 0 ? QRect(s.x, s.y, 6, 6) : QRect(s.x, 3, 5, 20), s.y >= 0 ? block : fill);
        continue;
      }
      const QFont font = Platform::MakeFont(s.serif ? "MS Serif" : "MS Sans Serif", s.serif ? -12 : -7, false);
      painter.setFont(font);
      painter.setPen(s.colour);
      painter.drawText(QPoint(s.x, s.y + QFontMetrics(font).ascent()), QString::fromLatin1(s.text));
    }
  }
  EXPECT_EQ(ours, theirs);
}

TEST_F(CanvasShortWays, TextsDrawnAgainGiveTheToolkitsPixels) {
  // A text drawn again is blended from its glyphs: in another colour, over
  // what the text drew before, cut by the clip and by the picture's edges,
  // and between other figures, each as the toolkit draws it.
  struct Font {
    const char* name;
    int height;
  };
  struct Draw {
    int x, y;
    const char* text;
    QColor colour;
    QRect clip;  // empty: none
  };
  const QColor yellow(250, 240, 10), blue(20, 200, 255), white(255, 255, 255), green(0, 128, 0);
  const Draw draws[] = {{5, 5, "1234", yellow, {}},
                        {30, 8, "1234", blue, {}},
                        {31, 8, "1234", white, {}},
                        {50, 4, "Planet 17", yellow, {}},
                        {52, 5, "Planet 17", green, QRect(55, 0, 20, 9)},
                        {-3, 20, "1234", blue, {}},
                        {100, 30, "Planet 17", white, {}},
                        {8, 22, "7", white, QRect(9, 24, 3, 4)},
                        {9, 22, "7", yellow, {}},
                        {40, 18, "1234", green, QRect(0, 0, 120, 22)}};
  for (const Font f : {Font{"MS Sans Serif", -7}, Font{"MS Serif", -12}}) {
    QImage ours = Noise(120, 40), theirs = ours;
    QImage solid(4, 4, QImage::Format_RGB32);
    solid.fill(QColor(90, 0, 40));
    {
      TCanvas canvas(ours);
      canvas.Font.Name = f.name;
      canvas.Font.Height = f.height;
      canvas.Brush.Style = Platform::BrushStyle::Clear;
      for (const Draw& d : draws) {
        canvas.SetClip(d.clip);
        canvas.Font.Color = Platform::MakeColor(d.colour.red(), d.colour.green(), d.colour.blue());
        canvas.TextOut(d.x, d.y, d.text);
        canvas.CopyRect(QRect(d.x + 2, d.y + 3, 4, 4), solid, solid.rect());
      }
    }
    {
      QPainter painter(&theirs);
      const QFont font = Platform::MakeFont(f.name, f.height, false);
      painter.setFont(font);
      for (const Draw& d : draws) {
        painter.setClipRect(d.clip, d.clip.isEmpty() ? Qt::NoClip : Qt::ReplaceClip);
        painter.setPen(d.colour);
        painter.drawText(QPoint(d.x, d.y + QFontMetrics(font).ascent()), QString::fromLatin1(d.text));
        painter.fillRect(QRect(d.x + 2, d.y + 3, 4, 4), QColor(90, 0, 40));
      }
    }
    EXPECT_EQ(ours, theirs) << f.name << " " << f.height;
  }
}

TEST_F(CanvasShortWays, SymbolCopiesGiveTheBlockCopiesPixels) {
  // Cells of a sheet copied whole, cut by the picture's edges and by a clip,
  // in each copy mode a symbol uses; rows of 1 to 11 pixels (written a few
  // pixels at a time, with what is left over one by one).
  const QImage sheet = Noise(40, 30);
  for (const QRect clip : {QRect(), QRect(10, 5, 30, 20)})
    for (const QPoint at : {QPoint(12, 9), QPoint(-3, 4), QPoint(45, 30), QPoint(2, -2)}) {
      QImage fast = Noise(50, 35).mirrored(), slow = fast;
      for (const Platform::RasterOp op :
           {Platform::RasterOp::SrcPaint, Platform::RasterOp::SrcAnd, Platform::RasterOp::SrcCopy})
        for (const int w : {9, 1, 2, 3, 4, 5, 6, 7}) {
          Platform::CopyBlock(fast, at.x(), at.y(), w, 7, sheet, 3, 4, op, clip);
          Platform::StretchBlt(slow, QRect(at.x(), at.y(), w, 7), sheet, QRect(3, 4, w, 7), op, clip);
          ASSERT_EQ(fast, slow) << at.x() << "," << at.y() << " mode " << static_cast<int>(op) << " width " << w;
        }
      Platform::CopyMasked(fast, at.x(), at.y(), 11, 11, sheet, 0, 1, 20, 15, clip);
      Platform::BitBlt(slow, at.x(), at.y(), 11, 11, sheet, 0, 1, Platform::RasterOp::SrcAnd);
      Platform::BitBlt(slow, at.x(), at.y(), 11, 11, sheet, 20, 15, Platform::RasterOp::SrcPaint);
      if (!clip.isEmpty()) {
        // Outside the clip the slow way's pixels stay as they were.
        QImage kept = fast;
        for (int y = 0; y < kept.height(); ++y)
          for (int x = 0; x < kept.width(); ++x)
            if (clip.contains(x, y)) kept.setPixel(x, y, slow.pixel(x, y));
        slow = kept;
      }
      EXPECT_EQ(fast, slow) << "masked at " << at.x() << "," << at.y();
    }
}

TEST_F(CanvasShortWays, SymbolCopiesFollowTheClipAndLeaveCopiesOfThePictureAlone) {
  // The canvas keeps where its copies write between copies: a new clip, a
  // picture shared with a copy and a picture put in its place must each be
  // seen, as copies that ask the picture every time see them.
  const QImage sheet = Noise(40, 30);
  const Platform::TBlockSource found = Platform::BlockSource(sheet);
  QImage ours = Noise(50, 35).mirrored(), theirs = ours;
  TCanvas canvas(ours);
  struct Copy {
    QRect clip;
    QPoint at;
  };
  const Copy copies[] = {{QRect(), {12, 9}},
                         {QRect(10, 5, 30, 20), {6, 2}},
                         {QRect(10, 5, 30, 20), {36, 20}},
                         {QRect(0, 0, 14, 40), {8, 25}},
                         {QRect(), {-3, 30}},
                         {QRect(60, 0, 5, 5), {20, 20}}};
  for (const Copy& c : copies) {
    canvas.SetClip(c.clip);
    canvas.CopyMode = Platform::RasterOp::SrcPaint;
    canvas.CopyRect(c.at.x(), c.at.y(), 9, 7, sheet, found, 3, 4);
    canvas.CopyMasked(c.at.x() + 2, c.at.y() + 1, 11, 11, sheet, found, 0, 1, 20, 15);
    Platform::CopyBlock(theirs, c.at.x(), c.at.y(), 9, 7, sheet, 3, 4, Platform::RasterOp::SrcPaint, c.clip);
    Platform::CopyMasked(theirs, c.at.x() + 2, c.at.y() + 1, 11, 11, sheet, 0, 1, 20, 15, c.clip);
    ASSERT_EQ(canvas.Picture(), theirs) << "at " << c.at.x() << "," << c.at.y();
  }
  canvas.SetClip(QRect());
  // A copy of the picture taken between two symbols keeps what it showed.
  QImage& picture = canvas.Picture();
  canvas.CopyMasked(4, 4, 11, 11, sheet, found, 0, 1, 20, 15);
  const QImage kept = picture;
  const QImage shown = kept.copy();
  canvas.CopyMasked(5, 6, 11, 11, sheet, found, 0, 1, 20, 15);
  EXPECT_EQ(kept, shown);
  EXPECT_NE(canvas.Picture(), shown);
  // Another picture in the old one's place, of another size, takes the copies.
  canvas.CopyMasked(5, 6, 11, 11, sheet, found, 0, 1, 20, 15);
  picture = Noise(20, 12);
  QImage other = picture;
  canvas.CopyRect(15, 8, 9, 7, sheet, found, 3, 4);
  Platform::CopyBlock(other, 15, 8, 9, 7, sheet, 3, 4, Platform::RasterOp::SrcPaint, QRect());
  EXPECT_EQ(canvas.Picture(), other);
}

TEST_F(CanvasShortWays, EachPointAskedOfTheMapContextGetsItsOwnPixel) {
  // The context keeps the last point's pixel: a point that differs from it
  // in either coordinate, or comes back after another, is worked out anew.
  QImage picture(8, 8, QImage::Format_RGB32);
  TCanvas canvas(picture);
  const double scale = 0.0731;
  const Platform::TMapCanvas map(canvas, scale, 1003, -57, nullptr, nullptr);
  const auto pixel = [scale](int32_t v, int32_t origin) {
    return static_cast<int>(std::floor(v * scale) - std::floor(origin * scale));
  };
  // (0, 0) first: a context that has worked out no point holds none.
  const int32_t points[][2] = {{0, 0},       {5000, 7000}, {5000, 7000}, {5000, 7014}, {5014, 7014},
                               {5000, 7000}, {-40, 7000},  {7000, 5000}, {0, 0},       {2147483647, -2147483647}};
  for (const auto& p : points)
    EXPECT_EQ(map.ToPixel(p[0], p[1]), QPoint(pixel(p[0], 1003), pixel(p[1], -57))) << p[0] << "," << p[1];
}

}  // namespace
