#include "platform/gdi/canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QStaticText>
#include <QStringList>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <mutex>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/fonts.h"
#include "platform/gdi/thinline.h"
#include "platform/text/codepage.h"

namespace Platform {

namespace {

QString FromCodePage(const char* text) { return text == nullptr ? QString() : QString::fromStdString(ToUtf8(text)); }

QPainter::CompositionMode ModeFor(PenMode mode) {
  switch (mode) {
    case PenMode::Copy:
      return QPainter::CompositionMode_SourceOver;
    case PenMode::NotCopy:
      return QPainter::RasterOp_NotSource;
    case PenMode::Xor:
      return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case PenMode::MergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case PenMode::Merge:
      return QPainter::RasterOp_SourceOrDestination;
    case PenMode::Mask:
      return QPainter::RasterOp_SourceAndDestination;
    case PenMode::Not:
      return QPainter::RasterOp_NotDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}

ThinLineOp LineOpFor(PenMode mode) {
  switch (mode) {
    case PenMode::Copy:
      return ThinLineOp::Copy;
    case PenMode::NotCopy:
      return ThinLineOp::NotCopy;
    case PenMode::Xor:
      return ThinLineOp::Xor;
    case PenMode::NotXor:
      return ThinLineOp::NotXor;
    case PenMode::MergeNotPen:
      return ThinLineOp::MergeNotPen;
    case PenMode::Merge:
      return ThinLineOp::Merge;
    case PenMode::Mask:
      return ThinLineOp::Mask;
    case PenMode::Not:
      return ThinLineOp::Not;
  }
  return ThinLineOp::Copy;
}

// The dash patterns of the platform's 1-pixel pens, in pixels.
QList<qreal> DashesFor(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return {18, 6};
    case PenStyle::Dot:
      return {3, 3};
    case PenStyle::DashDot:
      return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

Qt::BrushStyle HatchFor(BrushStyle style) {
  switch (style) {
    case BrushStyle::Horizontal:
      return Qt::HorPattern;
    case BrushStyle::Vertical:
      return Qt::VerPattern;
    case BrushStyle::FDiagonal:
      return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
      return Qt::BDiagPattern;
    case BrushStyle::Cross:
      return Qt::CrossPattern;
    case BrushStyle::DiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

// Lines of a text as DrawText lays them out.
std::vector<QString> LayOut(const QString& text, uint32_t flags, int width, const QFontMetrics& metrics) {
  std::vector<QString> lines;
  if (text.isEmpty()) return lines;
  if (flags & DT_SINGLELINE) {
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    lines.push_back(line);
    return lines;
  }
  QString normal = text;
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList paragraphs = normal.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    if (!(flags & DT_WORDBREAK)) {
      lines.push_back(paragraph);
      continue;
    }
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString line;
    bool lineStarted = false;
    for (const QString& word : words) {
      if (!lineStarted) {
        line = word;
        lineStarted = true;
        continue;
      }
      const QString candidate = line + QLatin1Char(' ') + word;
      if (metrics.horizontalAdvance(candidate) <= width || line.trimmed().isEmpty()) {
        line = candidate;
      } else {
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines.push_back(line);
        line = word;
      }
    }
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TCanvas::TCanvas(QImage& picture) : m_Picture(picture) {
  if (m_Picture.format() != QImage::Format_RGB32) m_Picture = m_Picture.convertToFormat(QImage::Format_RGB32);
}

TCanvas::~TCanvas() { EndPainting(); }

QImage& TCanvas::Picture() {
  EndPainting();
  // Whoever takes the picture may change or share it.
  m_TargetFound = false;
  return m_Picture;
}

const TBlockTarget* TCanvas::BlockTarget() {
  if (!m_Lines.empty() || !m_GlyphIndexes.empty()) FlushLines();
  // A picture shared with a copy is made its own before it is written.
  if (m_TargetFound && m_Picture.constBits() == m_Target.Bits && m_Picture.isDetached() &&
      m_Picture.width() == m_TargetWidth && m_Picture.height() == m_TargetHeight)
    return &m_Target;
  if (m_Picture.format() != QImage::Format_RGB32) return nullptr;
  m_Target = TBlockTarget();
  m_Target.Bits = m_Picture.bits();
  m_Target.Stride = m_Picture.bytesPerLine();
  m_TargetWidth = m_Picture.width();
  m_TargetHeight = m_Picture.height();
  const QRect box = m_Clip.isEmpty() ? m_Picture.rect() : m_Clip.intersected(m_Picture.rect());
  if (!box.isEmpty()) {
    m_Target.Left = box.left();
    m_Target.Top = box.top();
    m_Target.Right = box.right();
    m_Target.Bottom = box.bottom();
  }
  m_TargetFound = true;
  return &m_Target;
}

QPainter& TCanvas::Painter() {
  // Every figure but a line sets the painter's pen and mode as it needs them:
  // the lines waiting for the line pen go first.
  FlushLines();
  m_LinePenSet = false;
  return OpenPainter();
}

QPainter& TCanvas::OpenPainter() {
  if (!m_pPainter) {
    m_pPainter = std::make_unique<QPainter>(&m_Picture);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setBackgroundMode(Qt::TransparentMode);
    if (!m_Clip.isEmpty()) m_pPainter->setClipRect(m_Clip);
    m_PainterFaceSet = false;
  }
  return *m_pPainter;
}

void TCanvas::SetClip(const QRect& clip) {
  FlushLines();
  m_Clip = clip;
  m_TargetFound = false;
  if (!m_pPainter) return;
  if (m_Clip.isEmpty()) m_pPainter->setClipping(false);
  else m_pPainter->setClipRect(m_Clip);
}

const QFont& TCanvas::Face() const {
  const auto same = [this](const TFontSpec& asked) {
    return asked.Height == Font.Height && asked.Bold == Font.Bold && asked.Italic == Font.Italic &&
           asked.Name == Font.Name;
  };
  if (m_pFace != nullptr && same(m_pFace->Asked)) return m_pFace->Font;
  for (const std::unique_ptr<TFace>& face : m_Faces)
    if (same(face->Asked)) {
      m_pFace = face.get();
      return m_pFace->Font;
    }
  // A bounded store: a few fonts, used over and over.
  constexpr size_t kMostFaces = 32;
  if (m_Faces.size() >= kMostFaces) m_Faces.erase(m_Faces.begin());
  auto face = std::make_unique<TFace>();
  face->Asked = Font;
  face->Font = MakeFont(Font.Name.c_str(), Font.Height, Font.Bold, Font.Italic);
  face->Metrics = std::make_unique<QFontMetrics>(face->Font);
  face->Height = face->Metrics->height();
  face->Key =
      Font.Name + '\x01' + std::to_string(Font.Height) + (Font.Bold ? "b" : "") + (Font.Italic ? "i" : "") + '\x01';
  m_pFace = face.get();
  m_Faces.push_back(std::move(face));
  return m_pFace->Font;
}

int TCanvas::FaceHeight() const {
  Face();
  return m_pFace->Height;
}

const QFontMetrics& TCanvas::Metrics() const {
  Face();
  return *m_pFace->Metrics;
}

void TCanvas::FlushLines() {
  if (!m_GlyphIndexes.empty()) FlushGlyphs();
  if (m_Lines.empty()) return;
  if (m_pPainter) m_pPainter->drawLines(m_Lines.data(), static_cast<int>(m_Lines.size()));
  m_Lines.clear();
}

void TCanvas::FlushGlyphs() {
  QPainter& painter = OpenPainter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(ToQColor(m_GlyphColor));
  QGlyphRun run;
  run.setRawFont(m_GlyphFont);
  run.setRawData(m_GlyphIndexes.data(), m_GlyphPositions.data(), static_cast<int>(m_GlyphIndexes.size()));
  painter.drawGlyphRun(QPointF(0, 0), run);
  m_GlyphIndexes.clear();
  m_GlyphPositions.clear();
  m_GlyphFont = QRawFont();
  m_pGlyphFace = nullptr;
}

void TCanvas::EndPainting() {
  FlushLines();
  if (m_pPainter) {
    m_pPainter->end();
    m_pPainter.reset();
  }
}

void TCanvas::UsePen(QPainter& painter) {
  if (Pen.Style == PenStyle::Clear) {
    painter.setPen(Qt::NoPen);
    return;
  }
  QPen pen(ToQColor(Pen.Color));
  if (Pen.Width <= 1) {
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (Pen.Style != PenStyle::Solid) pen.setDashPattern(DashesFor(Pen.Style));
  } else {
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  painter.setPen(pen);
}

void TCanvas::UseBrush(QPainter& painter) {
  if (!Brush.Bitmap.isNull()) {
    painter.setBrush(QBrush(Brush.Bitmap));
    painter.setBrushOrigin(BrushOrigin);
  } else if (Brush.Style == BrushStyle::Clear) {
    painter.setBrush(Qt::NoBrush);
  } else {
    painter.setBrush(QBrush(ToQColor(Brush.Color), HatchFor(Brush.Style)));
    painter.setBrushOrigin(BrushOrigin);
  }
}

void TCanvas::UseMode(QPainter& painter) { painter.setCompositionMode(ModeFor(Pen.Mode)); }

QFont TCanvas::CurrentFont() const { return Face(); }

void TCanvas::MoveTo(int x, int y) { m_PenPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (ExactLines && Pen.Style != PenStyle::Clear && Pen.Width <= 1 && to != m_PenPos) {
    FlushLines();
    // The pen's colour as an opaque pixel, without a QColor for each of the
    // many lines of a map.
    const QRgb colour = ToQRgb(Pen.Color);
    if (Pen.Style == PenStyle::Solid) {
      static const TThinDashes kSolid;
      DrawThinLine(m_Picture, m_PenPos.x(), m_PenPos.y(), x, y, colour, LineOpFor(Pen.Mode), kSolid, m_Clip);
    } else {
      TThinDashes dashes;
      for (qreal d : DashesFor(Pen.Style)) dashes.Lengths.push_back(d);
      DrawThinLine(m_Picture, m_PenPos.x(), m_PenPos.y(), x, y, colour, LineOpFor(Pen.Mode), dashes, m_Clip);
    }
    m_PenPos = to;
    return;
  }
  if (Pen.Style != PenStyle::Clear && to != m_PenPos) {
    // Lines come in long runs with one pen: the painter keeps it until the pen
    // or another figure changes it.
    const bool same = m_LinePenSet && m_pPainter && m_LinePen.Color == Pen.Color && m_LinePen.Style == Pen.Style &&
                      m_LinePen.Width == Pen.Width && m_LinePen.Mode == Pen.Mode;
    if (!same) {
      QPainter& painter = Painter();
      UsePen(painter);
      UseMode(painter);
      m_LinePen = Pen;
      m_LinePenSet = true;
    }
    // Solid 1-pixel lines of one pen are drawn together (a dash pattern would
    // run on from one line to the next, so those go one by one).
    if (Pen.Style == PenStyle::Solid && Pen.Width <= 1) m_Lines.emplace_back(m_PenPos, to);
    else m_pPainter->drawLine(m_PenPos, to);
  }
  m_PenPos = to;
}

void TCanvas::Polyline(const QPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  MoveTo(points[0].x(), points[0].y());
  for (int i = 1; i < count; ++i) LineTo(points[i].x(), points[i].y());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  QPainter& painter = Painter();
  UseMode(painter);
  const bool hasBrush = !Brush.Bitmap.isNull() || Brush.Style != BrushStyle::Clear;
  if (Pen.Style == PenStyle::Clear) {
    // Without a pen the figure is one pixel smaller to the right and below.
    if (hasBrush && right - left > 1 && bottom - top > 1) {
      painter.setPen(Qt::NoPen);
      UseBrush(painter);
      painter.drawRect(WinRect(left, top, right - 1, bottom - 1));
    }
    return;
  }
  if (hasBrush && right - left > 2 && bottom - top > 2) {
    painter.setPen(Qt::NoPen);
    UseBrush(painter);
    painter.drawRect(WinRect(left + 1, top + 1, right - 1, bottom - 1));
  }
  if (right - left < 1 || bottom - top < 1) return;
  UsePen(painter);
  painter.setBrush(Qt::NoBrush);
  const int r = right - 1;
  const int b = bottom - 1;
  if (r == left || b == top) {
    painter.drawLine(left, top, r, b);
    return;
  }
  // Four sides without drawing a corner twice, so that the mix modes that
  // invert stay exact.
  QPolygon outline;
  outline << QPoint(left, top) << QPoint(r, top) << QPoint(r, b) << QPoint(left, b);
  painter.drawPolygon(outline);
}

namespace {

// Where an ellipse stands against a rectangle of pixels, with a margin of a
// few pixels for the rasterizer's rounding and the pen: the rectangle wholly
// inside its outline, wholly outside it, or near the outline.
enum class EllipseSide { Inside, Outside, Near };

EllipseSide EllipseSideOf(const QRect& box, const QRect& area) {
  constexpr double kMargin = 3.0;
  const double a = box.width() / 2.0, b = box.height() / 2.0;
  const double cx = box.left() + a, cy = box.top() + b;
  // The corners and the nearest point of the area, as pixel edges.
  const double l = area.left(), t = area.top(), r = area.right() + 1.0, btm = area.bottom() + 1.0;
  const auto within = [&](double x, double y, double ra, double rb) {
    const double u = (x - cx) / ra, v = (y - cy) / rb;
    return u * u + v * v <= 1.0;
  };
  // An ellipse is convex: with the four corners inside, all of the area is.
  if (a > 2 * kMargin && b > 2 * kMargin) {
    const double ia = a - kMargin, ib = b - kMargin;
    if (within(l, t, ia, ib) && within(r, t, ia, ib) && within(l, btm, ia, ib) && within(r, btm, ia, ib))
      return EllipseSide::Inside;
  }
  // Scaled to a circle the area stays a rectangle, whose nearest point to
  // the centre is the centre moved into it.
  if (!within(std::clamp(cx, l, r), std::clamp(cy, t, btm), a + kMargin, b + kMargin)) return EllipseSide::Outside;
  return EllipseSide::Near;
}

}  // namespace

// An ellipse as the toolkit's one-pixel pen and solid brush draw it in a box
// of one size: the toolkit walks a quarter of the outline from the top
// (mirrored to the other three) by the midpoint rule, one step a row pair,
// and each step writes its rows' fill and then their outline. The steps
// depend on the box's size alone, so they are worked out once per size and
// written wherever the box stands.
struct TEllipseRuns {
  // Step i stands in the rows y = first - i below the box's middle and its
  // mirror above it; its outline pixels there are x .. x + length - 1
  // right of the middle (and mirrored left of it). Both ends move right
  // from one step to the next, so the steps whose outline meets a range of
  // columns are one run of them.
  struct TStep {
    int32_t x;
    int32_t length;
  };
  int32_t first = 0;
  std::vector<TStep> steps;
  bool ordered = true;  // both ends do move right (checked as they are found)
};

namespace {

// Larger boxes are drawn by the toolkit (its steps are proven alike up to
// well beyond this).
constexpr int kLargestRunBox = 65535;
// The steps kept for all canvases together, and by each canvas (all dropped
// beyond).
constexpr size_t kMostRunSteps = size_t{4} << 20;

// The toolkit's steps for a box of the size (both sides at least 1).
std::shared_ptr<const TEllipseRuns> WalkEllipse(int width, int height) {
  auto runs = std::make_shared<TEllipseRuns>();
  std::vector<TEllipseRuns::TStep>& steps = runs->steps;
  steps.reserve(static_cast<size_t>(height) / 2 + 2);
  // The same arithmetic, in the same order, as the toolkit's: its choices
  // between two pixels fall where its rounding makes them fall.
  const double a = double(width) / 2, b = double(height) / 2;
  double d = b * b - (a * a * b) + 0.25 * a * a;
  int x = 0;
  int y = (height + 1) / 2;
  int startx = x;
  runs->first = y;
  // From the top, where each row's run is long, while the outline is flatter
  // than a diagonal.
  while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
    if (d < 0) {
      d += b * b * (2 * x + 3);
      ++x;
    } else {
      d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
      steps.push_back({startx, x - startx + 1});
      startx = ++x;
      --y;
    }
  }
  steps.push_back({startx, x - startx + 1});
  // Then one pixel a row down to the middle.
  d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * double(y - 1) - b * b);
  const int miny = height & 1;
  while (y > miny) {
    if (d < 0) {
      d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
      ++x;
    } else {
      d += a * a * (-2 * y + 3);
    }
    --y;
    steps.push_back({x, 1});
  }
  for (size_t i = 1; i < steps.size(); ++i)
    if (steps[i].x < steps[i - 1].x || steps[i].x + steps[i].length < steps[i - 1].x + steps[i - 1].length)
      runs->ordered = false;
  return runs;
}

// n pixels of one colour: a disc's rows are long.
void FillPixels(QRgb* pixels, int n, QRgb colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 8), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 12), four);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
#endif
  for (; i < n; ++i) pixels[i] = colour;
}

// The steps worked out so far for every canvas, by size.
struct TEllipseRunStore {
  std::mutex lock;
  std::unordered_map<uint64_t, std::shared_ptr<const TEllipseRuns>> sizes;
  size_t steps = 0;
};
TEllipseRunStore& EllipseRunStore() {
  static TEllipseRunStore store;
  return store;
}

std::shared_ptr<const TEllipseRuns> SharedEllipseRuns(uint64_t key, int width, int height) {
  TEllipseRunStore& store = EllipseRunStore();
  {
    std::lock_guard<std::mutex> hold(store.lock);
    auto at = store.sizes.find(key);
    if (at != store.sizes.end()) return at->second;
  }
  std::shared_ptr<const TEllipseRuns> runs = WalkEllipse(width, height);
  std::lock_guard<std::mutex> hold(store.lock);
  if (store.steps > kMostRunSteps) {
    store.sizes.clear();
    store.steps = 0;
  }
  auto [at, added] = store.sizes.emplace(key, runs);
  if (added) store.steps += runs->steps.size();
  return at->second;
}

// A closed range of step indexes; empty when from > to.
struct TStepRange {
  int64_t from, to;
};

}  // namespace

const TEllipseRuns& TCanvas::RunsOf(const QRect& box) {
  const uint64_t key = (uint64_t(box.width()) << 32) | uint64_t(box.height());
  auto at = m_EllipseRuns.find(key);
  if (at != m_EllipseRuns.end()) return *at->second;
  std::shared_ptr<const TEllipseRuns> runs = SharedEllipseRuns(key, box.width(), box.height());
  if (m_EllipseRunSteps > kMostRunSteps) {
    m_EllipseRuns.clear();
    m_EllipseRunSteps = 0;
  }
  m_EllipseRunSteps += runs->steps.size();
  return *m_EllipseRuns.emplace(key, std::move(runs)).first->second;
}

bool TCanvas::EllipseFromRuns(const QRect& box, const QRect& shown) {
  const bool outline = Pen.Style == PenStyle::Solid && Pen.Width <= 1;
  const bool fill = Brush.Bitmap.isNull() && Brush.Style == BrushStyle::Solid;
  if (Pen.Mode != PenMode::Copy || (!outline && Pen.Style != PenStyle::Clear) ||
      (!fill && (!Brush.Bitmap.isNull() || Brush.Style != BrushStyle::Clear)) || (!outline && !fill))
    return false;
  // An empty box takes another of the toolkit's ways.
  if (box.width() < 1 || box.height() < 1 || box.width() > kLargestRunBox || box.height() > kLargestRunBox ||
      m_Picture.format() != QImage::Format_RGB32)
    return false;
  // The painter draws into the picture's pixels: they must stay where they are.
  if (m_pPainter && !m_Picture.isDetached()) return false;
  const TEllipseRuns& runs = RunsOf(box);
  // Anything drawn before it goes first.
  FlushLines();
  const std::vector<TEllipseRuns::TStep>& steps = runs.steps;
  const int64_t count = static_cast<int64_t>(steps.size());
  const int64_t w = box.width(), h = box.height();
  // Step i's outline runs from midx + x right and from midx - x - (w & 1)
  // left; its rows are midy + y below and midy - y + (h & 1) above, with
  // y = first - i.
  const int64_t midx = box.x() + (w + 1) / 2, midy = box.y() + h / 2;
  const int64_t cl = shown.left(), cr = shown.right(), ct = shown.top(), cb = shown.bottom();
  // The steps with a row in the shown rows, above and below the middle.
  TStepRange ranges[4] = {{ct - midy + runs.first - (h & 1), cb - midy + runs.first - (h & 1)},
                          {midy + runs.first - cb, midy + runs.first - ct}};
  int rangeCount = 2;
  if (!fill && runs.ordered) {
    // Only the outline: also the steps whose outline meets the shown columns,
    // right of the middle and left of it.
    const auto meeting = [&steps](int64_t low, int64_t high) {
      const auto from = std::partition_point(steps.begin(), steps.end(), [low](const TEllipseRuns::TStep& s) {
        return int64_t{s.x} + s.length - 1 < low;
      });
      const auto to =
          std::partition_point(from, steps.end(), [high](const TEllipseRuns::TStep& s) { return s.x <= high; });
      return TStepRange{from - steps.begin(), to - steps.begin() - 1};
    };
    const TStepRange right = meeting(cl - midx, cr - midx), left = meeting(midx - (w & 1) - cr, midx - (w & 1) - cl);
    const TStepRange rows[2] = {ranges[0], ranges[1]};
    rangeCount = 0;
    for (const TStepRange& r : rows)
      for (const TStepRange& c : {right, left}) ranges[rangeCount++] = {std::max(r.from, c.from), std::min(r.to, c.to)};
  }
  for (int i = 0; i < rangeCount; ++i) {
    ranges[i].from = std::max<int64_t>(ranges[i].from, 0);
    ranges[i].to = std::min(ranges[i].to, count - 1);
  }
  std::sort(ranges, ranges + rangeCount, [](const TStepRange& p, const TStepRange& q) { return p.from < q.from; });
  const QRgb penPixel = ToQRgb(Pen.Color), brushPixel = ToQRgb(Brush.Color);
  uchar* const bits = m_Picture.bits();
  const qsizetype line = m_Picture.bytesPerLine();
  // A run of pixels in a row, cut to the shown part.
  const auto span = [&](int64_t x, int64_t y, int64_t length, QRgb colour) {
    if (y < ct || y > cb) return;
    const int64_t from = std::max(x, cl), to = std::min(x + length - 1, cr);
    if (from <= to)
      FillPixels(reinterpret_cast<QRgb*>(bits + line * y) + from, static_cast<int>(to - from + 1), colour);
  };
  // The steps in order, each once, as the toolkit writes them.
  int64_t next = 0;
  for (int r = 0; r < rangeCount; ++r)
    for (int64_t i = std::max(ranges[r].from, next); i <= ranges[r].to; ++i) {
      const TEllipseRuns::TStep& step = steps[static_cast<size_t>(i)];
      const int64_t y = runs.first - i;
      const int64_t rx = midx + step.x, below = midy + y, above = midy - y + (h & 1);
      const int64_t lx = midx - step.x - (step.length - 1) - (w & 1);
      const int64_t leftLength = std::min<int64_t>(step.length, rx - lx);
      if (fill && lx + leftLength < rx) {
        const int64_t fx = lx + leftLength - 1, fillLength = rx - fx;
        span(fx, above, fillLength, brushPixel);
        if (above < below) span(fx, below, fillLength, brushPixel);
      }
      if (outline) {
        span(lx, above, leftLength, penPixel);
        span(rx, above, step.length, penPixel);
        if (above < below) {
          span(lx, below, leftLength, penPixel);
          span(rx, below, step.length, penPixel);
        }
      }
      next = i + 1;
    }
  return true;
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  const QRect box(left, top, right - left - 1, bottom - top - 1);
  // A large ellipse costs the rasterizer its whole outline wherever the
  // picture shows it: where the picture (or the clip) lies wholly inside the
  // outline only the brush reaches it, and wholly outside nothing does.
  const QRect shown = m_Clip.isEmpty() ? m_Picture.rect() : m_Clip.intersected(m_Picture.rect());
  if (!shown.contains(box)) {
    if (!box.adjusted(-2, -2, 2, 2).intersects(shown)) return;
    const EllipseSide side = EllipseSideOf(box, shown);
    if (side == EllipseSide::Outside) return;
    if (side == EllipseSide::Inside) {
      if (Brush.Bitmap.isNull() && Brush.Style == BrushStyle::Clear) return;
      QPainter& painter = Painter();
      UseMode(painter);
      painter.setPen(Qt::NoPen);
      UseBrush(painter);
      painter.drawRect(shown);
      return;
    }
  }
  if (EllipseFromRuns(box, shown)) return;
  QPainter& painter = Painter();
  UseMode(painter);
  UsePen(painter);
  UseBrush(painter);
  painter.drawEllipse(box);
}

bool TCanvas::DiscFromRuns(const QRect& box, const QRect& shown, std::vector<TRowRange>& known) {
  if (box.width() < 1 || box.height() < 1 || box.width() > kLargestRunBox || box.height() > kLargestRunBox ||
      (m_pPainter && !m_Picture.isDetached()))
    return false;
  const TEllipseRuns& runs = RunsOf(box);
  const std::vector<TEllipseRuns::TStep>& steps = runs.steps;
  const int64_t count = static_cast<int64_t>(steps.size());
  const int64_t w = box.width(), h = box.height();
  const int64_t midx = box.x() + (w + 1) / 2, midy = box.y() + h / 2;
  // Step i fills row above + i above the middle and row below - i below it.
  const int64_t above = midy - runs.first + (h & 1), below = midy + runs.first;
  // A flat box whose halves share rows: the steps one by one, in order.
  if (above + count - 1 > below - count + 1) return EllipseFromRuns(box, shown);
  FlushLines();
  const int64_t cl = shown.left(), cr = shown.right(), ct = shown.top();
  const QRgb colour = ToQRgb(Brush.Color);
  uchar* const bits = m_Picture.bits();
  const qsizetype line = m_Picture.bytesPerLine();
  const auto fill = [&](int64_t row, int64_t from, int64_t to) {
    if (from <= to)
      FillPixels(reinterpret_cast<QRgb*>(bits + line * row) + from, static_cast<int>(to - from + 1), colour);
  };
  // Rows whose known run spans the shown part are passed over: open[r] leads
  // (through the rows after r, halved at each visit) to the first row from
  // r on that is not.
  std::vector<int>& open = m_OpenRows;
  const auto nextOpen = [&open](int64_t r) {
    auto at = static_cast<size_t>(r);
    while (open[at] != static_cast<int>(at)) {
      open[at] = open[static_cast<size_t>(open[at])];
      at = static_cast<size_t>(open[at]);
    }
    return static_cast<int64_t>(at);
  };
  const int64_t first = std::max<int64_t>(above, ct), last = std::min<int64_t>(below, shown.bottom());
  if (first > last) return true;
  for (int64_t row = ct + nextOpen(first - ct); row <= last; row = ct + nextOpen(row + 1 - ct)) {
    int64_t i;
    if (row <= above + count - 1) i = row - above;
    else if (row >= below - count + 1) i = below - row;
    else continue;
    const TEllipseRuns::TStep& step = steps[static_cast<size_t>(i)];
    const int64_t rx = midx + step.x;
    const int64_t lx = midx - step.x - (step.length - 1) - (w & 1);
    const int64_t leftLength = std::min<int64_t>(step.length, rx - lx);
    if (lx + leftLength >= rx) continue;
    const int64_t from = std::max(lx + leftLength - 1, cl), to = std::min(rx - 1, cr);
    if (from > to) continue;
    // Only what the row's known run leaves out; the run grows by the span
    // when they meet, and is the longer of the two when they do not.
    TRowRange& run = known[static_cast<size_t>(row - ct)];
    if (run.first > run.last || to + 1 < run.first || from > run.last + 1) {
      fill(row, from, to);
      if (run.first > run.last || to - from > run.last - run.first)
        run = {static_cast<int>(from), static_cast<int>(to)};
    } else {
      fill(row, from, run.first - 1);
      fill(row, run.last + 1, to);
      run = {static_cast<int>(std::min<int64_t>(from, run.first)), static_cast<int>(std::max<int64_t>(to, run.last))};
    }
    if (run.first <= cl && run.last >= cr) open[static_cast<size_t>(row - ct)] = static_cast<int>(row - ct + 1);
  }
  return true;
}

void TCanvas::Ellipses(const std::vector<TEllipseBox>& boxes) {
  const bool discs = Pen.Style == PenStyle::Clear && Pen.Mode == PenMode::Copy && Brush.Bitmap.isNull() &&
                     Brush.Style == BrushStyle::Solid && m_Picture.format() == QImage::Format_RGB32;
  if (!discs) {
    for (const TEllipseBox& b : boxes) Ellipse(b.left, b.top, b.right, b.bottom);
    return;
  }
  // Discs of one colour: the pixels of a row a disc has filled keep that
  // colour whatever the later discs draw there, so each row keeps a run of
  // them that the later discs leave out.
  const QRect shown = m_Clip.isEmpty() ? m_Picture.rect() : m_Clip.intersected(m_Picture.rect());
  if (shown.isEmpty()) return;
  std::vector<TRowRange>& known = m_KnownRuns;
  known.assign(static_cast<size_t>(shown.height()), {1, 0});
  m_OpenRows.resize(static_cast<size_t>(shown.height()) + 1);
  for (size_t r = 0; r < m_OpenRows.size(); ++r) m_OpenRows[r] = static_cast<int>(r);
  for (TEllipseBox b : boxes) {
    if (b.right < b.left) std::swap(b.left, b.right);
    if (b.bottom < b.top) std::swap(b.top, b.bottom);
    if (b.right - b.left < 1 || b.bottom - b.top < 1) continue;
    const QRect box(b.left, b.top, b.right - b.left - 1, b.bottom - b.top - 1);
    if (!shown.contains(box)) {
      if (!box.adjusted(-2, -2, 2, 2).intersects(shown)) continue;
      const EllipseSide side = EllipseSideOf(box, shown);
      if (side == EllipseSide::Outside) continue;
      if (side == EllipseSide::Inside) {
        // The whole shown part has the colour: nothing is left to change.
        Ellipse(b.left, b.top, b.right, b.bottom);
        return;
      }
    }
    if (!DiscFromRuns(box, shown, known)) Ellipse(b.left, b.top, b.right, b.bottom);
  }
}

void TCanvas::FillRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  QPainter& painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!Brush.Bitmap.isNull()) {
    painter.setBrushOrigin(BrushOrigin);
    painter.fillRect(rect, QBrush(Brush.Bitmap));
  } else if (Brush.Style != BrushStyle::Clear) {
    painter.setBrushOrigin(BrushOrigin);
    painter.fillRect(rect, QBrush(ToQColor(Brush.Color), HatchFor(Brush.Style)));
  }
}

void TCanvas::FrameRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  QPainter& painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QColor colour = ToQColor(Brush.Color);
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void TCanvas::DrawFocusRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  FlushLines();
  auto invert = [this](int x, int y) {
    if (x < 0 || y < 0 || x >= m_Picture.width() || y >= m_Picture.height()) return;
    if (!m_Clip.isEmpty() && !m_Clip.contains(x, y)) return;
    if (((x + y) & 1) != 0) return;
    QRgb* row = reinterpret_cast<QRgb*>(m_Picture.scanLine(y));
    row[x] ^= 0x00FFFFFF;
  };
  for (int x = rect.left(); x <= rect.right(); ++x) {
    invert(x, rect.top());
    if (rect.bottom() != rect.top()) invert(x, rect.bottom());
  }
  for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
    invert(rect.left(), y);
    if (rect.right() != rect.left()) invert(rect.right(), y);
  }
}

int TCanvas::TextWidth(const QString& text) { return Metrics().horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) { return FaceHeight(); }

void TCanvas::TextOut(int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  QPainter& painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QFontMetrics& metrics = Metrics();
  if (!m_PainterFaceSet || m_PainterFaceSpec.Name != Font.Name || m_PainterFaceSpec.Height != Font.Height ||
      m_PainterFaceSpec.Bold != Font.Bold || m_PainterFaceSpec.Italic != Font.Italic) {
    painter.setFont(Face());
    m_PainterFaceSpec = Font;
    m_PainterFaceSet = true;
  }
  if (Brush.Style != BrushStyle::Clear)
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToQColor(Brush.Color));
  painter.setPen(ToQColor(Font.Color));
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

// A laid text keeps its coverage (TLaidText, a type of the canvas's own), so
// these have a name outside this file's unnamed namespace.
namespace CanvasText {

// A glyph of a text as the toolkit blends it: how much it covers each pixel
// of its box, which lies (Left, Top) from where the text is drawn.
struct TGlyphCover {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uchar> Alpha;
};

// The glyphs' coverage of a text in a face (none when the toolkit draws it),
// found once for every canvas: each drawing thread has a canvas of its own,
// and all of them draw the same counts and names.
struct TCovers {
  bool Ours = false;
  std::vector<TGlyphCover> Glyphs;
};

}  // namespace CanvasText

namespace {

using CanvasText::TCovers;
using CanvasText::TGlyphCover;

// x's four bytes each times a / 255, rounded as the toolkit rounds them.
inline uint ByteMul(uint x, uint a) {
  uint t = (x & 0xff00ff) * a;
  t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return x | t;
}

// The glyphs one after the other in an opaque pen, as the toolkit blends a
// glyph into an RGB32 picture: the pen where a glyph covers a pixel whole,
// else the pen's share of the pixel over the rest of what was there.
void BlendCovers(const TBlockTarget& dst, const std::vector<TGlyphCover>& covers, int x, int y, QRgb pen) {
  for (const TGlyphCover& g : covers) {
    const int left = x + g.Left, top = y + g.Top;
    const int x0 = std::max(left, dst.Left), x1 = std::min(left + g.Width - 1, dst.Right);
    const int y0 = std::max(top, dst.Top), y1 = std::min(top + g.Height - 1, dst.Bottom);
    for (int row = y0; row <= y1; ++row) {
      QRgb* out = reinterpret_cast<QRgb*>(dst.Bits + row * dst.Stride);
      const uchar* alpha = g.Alpha.data() + static_cast<size_t>(row - top) * static_cast<size_t>(g.Width);
      for (int column = x0; column <= x1; ++column) {
        const uint a = alpha[column - left];
        if (a == 0) continue;
        if (a == 255) {
          out[column] = pen;
          continue;
        }
        const uint s = ByteMul(pen, a);
        out[column] = s + ByteMul(out[column], qAlpha(~s));
      }
    }
  }
}

// A picture whose pixels differ from their neighbours in every channel.
QImage NoisyPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] = qRgb((x * 73 + y * 151) & 255, (x * 29 + y * 17 + x * y) & 255, (x * x + 7 * y + 90) & 255);
  }
  return picture;
}

// The coverage of each glyph of a text of that font, width and height (its
// glyphs at `positions` from where it is drawn), found by the toolkit's own
// drawing of each glyph alone, white on black. False, and the text is left
// to the toolkit, when a glyph has colours of its own or reaches past the
// margin around the text, or when the toolkit's drawing of the whole text
// over a noisy picture in the pen, or in its inverse, is not the same as the
// glyphs' blending.
bool MakeCovers(const QRawFont& font, const std::vector<quint32>& indexes, const std::vector<QPointF>& positions,
                int width, int height, QRgb pen, std::vector<TGlyphCover>& covers) {
  covers.clear();
  const int margin = height + 4;
  const int w = width + 2 * margin, h = height + 2 * margin;
  if (indexes.empty() || indexes.size() != positions.size() || width < 0 || height <= 0) return false;
  const auto draw = [&](QImage& picture, size_t first, size_t count, QRgb colour) {
    std::vector<QPointF> at;
    for (size_t i = first; i < first + count; ++i) at.push_back(positions[i] + QPointF(margin, margin));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QColor::fromRgb(colour));
    QGlyphRun run;
    run.setRawFont(font);
    run.setRawData(indexes.data() + first, at.data(), static_cast<int>(count));
    painter.drawGlyphRun(QPointF(0, 0), run);
  };
  QImage glyph(w, h, QImage::Format_RGB32);
  for (size_t i = 0; i < indexes.size(); ++i) {
    glyph.fill(0xFF000000);
    draw(glyph, i, 1, 0xFFFFFFFF);
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb p = row[x];
        if ((p & 0x00FFFFFF) == 0) continue;
        if (qRed(p) != qGreen(p) || qRed(p) != qBlue(p) || x == 0 || y == 0 || x == w - 1 || y == h - 1) return false;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) continue;  // a glyph that covers nothing (a space)
    TGlyphCover cover;
    cover.Left = left - margin;
    cover.Top = top - margin;
    cover.Width = right - left + 1;
    cover.Height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
      for (int x = left; x <= right; ++x) cover.Alpha.push_back(static_cast<uchar>(qRed(row[x])));
    }
    covers.push_back(std::move(cover));
  }
  for (const QRgb colour : {pen, (~pen & 0x00FFFFFF) | 0xFF000000}) {
    QImage theirs = NoisyPicture(w, h), ours = theirs;
    draw(theirs, 0, indexes.size(), colour);
    TBlockTarget target;
    target.Bits = ours.bits();
    target.Stride = ours.bytesPerLine();
    target.Right = w - 1;
    target.Bottom = h - 1;
    BlendCovers(target, covers, margin, margin, colour);
    if (ours != theirs) return false;
  }
  return true;
}

struct TCoverStore {
  std::mutex Lock;
  std::unordered_map<std::string, std::shared_ptr<const TCovers>> Texts;
};

// Left to the end of the program: a drawing thread may still draw then.
TCoverStore& CoverStore() {
  static TCoverStore* store = new TCoverStore;
  return *store;
}

// The coverage of the text of that face (the key of both), made when no
// canvas has made it yet.
std::shared_ptr<const TCovers> FindCovers(const std::string& key, const QRawFont& font,
                                          const std::vector<quint32>& indexes, const std::vector<QPointF>& positions,
                                          int width, int height, QRgb pen) {
  TCoverStore& store = CoverStore();
  {
    std::lock_guard<std::mutex> hold(store.Lock);
    const auto found = store.Texts.find(key);
    if (found != store.Texts.end()) return found->second;
  }
  auto covers = std::make_shared<TCovers>();
  covers->Ours = MakeCovers(font, indexes, positions, width, height, pen, covers->Glyphs);
  std::lock_guard<std::mutex> hold(store.Lock);
  // A bounded store: the texts of a few pictures; the texts that hold
  // their coverage keep it.
  if (store.Texts.size() >= 50000) store.Texts.clear();
  return store.Texts.emplace(key, std::move(covers)).first->second;
}

}  // namespace

struct TCanvas::TLaidText {
  int Width = 0;
  QStaticText Glyphs;
  // Its glyphs in one font, where drawing the text at (0, 0) puts them
  // (none: the text takes glyphs of more than one font, or none).
  QGlyphRun Run;
  std::vector<quint32> Indexes;
  std::vector<QPointF> Positions;
  // Drawn with a clear brush the second time, its glyphs' coverage is found
  // and blended from then on (unless the toolkit must draw it).
  int Draws = 0;
  std::shared_ptr<const TCovers> Covers;
};

TCanvas::TLaidText& TCanvas::Laid(const char* text) {
  Face();
  // A bounded store: the texts of one picture, many times over.
  if (m_LaidCount >= 50000) {
    // The texts waiting are told apart by their font's store.
    if (!m_GlyphIndexes.empty()) FlushGlyphs();
    m_Laid.clear();
    m_pFaceLaid = nullptr;
    m_pLastLaid = nullptr;
    m_LaidCount = 0;
  }
  if (m_pFaceLaid == nullptr || m_FaceLaidKey != m_pFace->Key) {
    m_pFaceLaid = &m_Laid[m_pFace->Key];
    m_FaceLaidKey = m_pFace->Key;
  }
  const std::string_view key(text);
  // A text is often measured and then drawn: the last one is at hand.
  if (m_pLastLaid != nullptr && m_LastLaidFace == m_pFaceLaid && key == m_LastLaidText) return *m_pLastLaid;
  auto found = m_pFaceLaid->find(key);
  if (found != m_pFaceLaid->end()) {
    m_pLastLaid = found->second.get();
    m_LastLaidFace = m_pFaceLaid;
    m_LastLaidText.assign(key);
    return *found->second;
  }
  ++m_LaidCount;
  auto laid = std::make_unique<TLaidText>();
  const QString unicode = FromCodePage(text);
  laid->Width = Metrics().horizontalAdvance(unicode);
  laid->Glyphs.setText(unicode);
  laid->Glyphs.setTextFormat(Qt::PlainText);
  laid->Glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
  laid->Glyphs.prepare(QTransform(), Face());
  QTextLayout layout(unicode, Face());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() == 1 && !runs[0].overline() && !runs[0].underline() && !runs[0].strikeOut()) {
    laid->Run = runs[0];
    const QList<quint32> indexes = laid->Run.glyphIndexes();
    const QList<QPointF> positions = laid->Run.positions();
    if (indexes.size() == positions.size()) {
      laid->Indexes.assign(indexes.begin(), indexes.end());
      laid->Positions.assign(positions.begin(), positions.end());
    }
  }
  return *m_pFaceLaid->emplace(std::string(key), std::move(laid)).first->second;
}

int TCanvas::TextWidth(const char* text) { return text == nullptr || *text == 0 ? 0 : Laid(text).Width; }
int TCanvas::TextHeight(const char*) { return FaceHeight(); }

void TCanvas::TextOut(int x, int y, const char* text) {
  if (text == nullptr || *text == 0) return;
  TLaidText& laid = Laid(text);
  if (Brush.Style == BrushStyle::Clear && !laid.Indexes.empty()) {
    // The map draws the same names and counts on every redraw: a text drawn
    // again is blended from its glyphs' coverage, the toolkit's pixels
    // without the toolkit's work for each glyph.
    if (!laid.Covers && ++laid.Draws >= 2)
      laid.Covers = FindCovers(m_FaceLaidKey + text, laid.Run.rawFont(), laid.Indexes, laid.Positions, laid.Width,
                               FaceHeight(), ToQRgb(Font.Color));
    if (laid.Covers && laid.Covers->Ours) {
      if (const TBlockTarget* target = BlockTarget()) {
        BlendCovers(*target, laid.Covers->Glyphs, x, y, ToQRgb(Font.Color));
        return;
      }
    }
    // Drawn with the texts before it when they are of its font and colour.
    if (!m_GlyphIndexes.empty() && (m_pGlyphFace != m_pFaceLaid || m_GlyphColor != Font.Color)) FlushGlyphs();
    if (!m_Lines.empty()) FlushLines();
    m_LinePenSet = false;
    if (m_GlyphIndexes.empty()) {
      m_pGlyphFace = m_pFaceLaid;
      m_GlyphFont = laid.Run.rawFont();
      m_GlyphColor = Font.Color;
    }
    m_GlyphIndexes.insert(m_GlyphIndexes.end(), laid.Indexes.begin(), laid.Indexes.end());
    for (const QPointF& at : laid.Positions) m_GlyphPositions.push_back(at + QPointF(x, y));
    return;
  }
  QPainter& painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!m_PainterFaceSet || m_PainterFaceSpec.Name != Font.Name || m_PainterFaceSpec.Height != Font.Height ||
      m_PainterFaceSpec.Bold != Font.Bold || m_PainterFaceSpec.Italic != Font.Italic) {
    painter.setFont(Face());
    m_PainterFaceSpec = Font;
    m_PainterFaceSet = true;
  }
  if (Brush.Style != BrushStyle::Clear) painter.fillRect(QRect(x, y, laid.Width, FaceHeight()), ToQColor(Brush.Color));
  const QColor colour = ToQColor(Font.Color);
  if (painter.pen().style() != Qt::SolidLine || painter.pen().color() != colour) painter.setPen(colour);
  // Laid out once, drawn from its top left: the glyphs stand where drawing
  // the text at its baseline puts them.
  painter.drawStaticText(QPoint(x, y), laid.Glyphs);
}
int TCanvas::DrawText(const char* text, QRect& rect, uint32_t flags) {
  return DrawText(FromCodePage(text), rect, flags);
}

int TCanvas::DrawText(const QString& text, QRect& rect, uint32_t flags) {
  const QFont font = Face();
  const QFontMetrics& metrics = Metrics();
  const int lineHeight = metrics.height();
  const std::vector<QString> lines = LayOut(text, flags, rect.width(), metrics);
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int height = lineHeight * static_cast<int>(lines.size());
  if (flags & DT_CALCRECT) {
    rect.setWidth(widest);
    rect.setHeight(height);
    return height;
  }
  int y = rect.top();
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER) y = rect.top() + (rect.height() - lineHeight) / 2;
    else if (flags & DT_BOTTOM) y = rect.top() + rect.height() - lineHeight;
  }
  QPainter& painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setFont(font);
  m_PainterFaceSet = false;
  if (!(flags & DT_NOCLIP)) painter.setClipRect(m_Clip.isEmpty() ? rect : rect.intersected(m_Clip));
  for (const QString& line : lines) {
    const int w = metrics.horizontalAdvance(line);
    int x = rect.left();
    if (flags & DT_CENTER) x = rect.left() + (rect.width() - w) / 2;
    else if (flags & DT_RIGHT) x = rect.left() + rect.width() - w;
    if (Brush.Style != BrushStyle::Clear && w > 0) painter.fillRect(QRect(x, y, w, lineHeight), ToQColor(Brush.Color));
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
    y += lineHeight;
  }
  if (m_Clip.isEmpty()) painter.setClipping(false);
  else painter.setClipRect(m_Clip);
  return (flags & DT_SINGLELINE) ? y - rect.top() : height;
}

// Block copies write the picture's pixels while the painter stays open: the
// painter draws straight into the same pixels, and the lines it still holds
// go first.
namespace {
bool IsBlockOp(RasterOp op) { return op == RasterOp::SrcCopy || op == RasterOp::SrcAnd || op == RasterOp::SrcPaint; }
}  // namespace

void TCanvas::CopyRect(const QRect& dst, const QImage& source, const QRect& sourceRect) {
  if (dst.size() == sourceRect.size()) {
    CopyRect(dst.x(), dst.y(), dst.width(), dst.height(), source, BlockSource(source), sourceRect.x(), sourceRect.y());
    return;
  }
  FlushLines();
  StretchBlt(m_Picture, dst, source, sourceRect, CopyMode, m_Clip);
}

void TCanvas::CopyRect(int dx, int dy, int w, int h, const QImage& sheet, const TBlockSource& found, int sx, int sy) {
  const TBlockTarget* target = found.Bits != nullptr && IsBlockOp(CopyMode) ? BlockTarget() : nullptr;
  if (target == nullptr) {
    FlushLines();
    CopyBlock(m_Picture, dx, dy, w, h, sheet, sx, sy, CopyMode, m_Clip);
    return;
  }
  CopyBlock(*target, dx, dy, w, h, found, sx, sy, CopyMode);
}

void TCanvas::CopyMasked(int dx, int dy, int w, int h, const QImage& sheet, int maskX, int maskY, int picX, int picY) {
  CopyMasked(dx, dy, w, h, sheet, BlockSource(sheet), maskX, maskY, picX, picY);
}

void TCanvas::CopyMasked(int dx, int dy, int w, int h, const QImage& sheet, const TBlockSource& found, int maskX,
                         int maskY, int picX, int picY) {
  const TBlockTarget* target = found.Bits != nullptr ? BlockTarget() : nullptr;
  if (target == nullptr) {
    FlushLines();
    Platform::CopyMasked(m_Picture, dx, dy, w, h, sheet, maskX, maskY, picX, picY, m_Clip);
    return;
  }
  Platform::CopyMasked(*target, dx, dy, w, h, found, maskX, maskY, picX, picY);
}

void TCanvas::Draw(int x, int y, const QImage& source, TColor transparent) {
  StretchDraw(QRect(x, y, source.width(), source.height()), source, transparent);
}

void TCanvas::StretchDraw(const QRect& dst, const QImage& source, TColor transparent) {
  FlushLines();
  StretchBltTransparent(m_Picture, dst, source, source.rect(), transparent, m_Clip);
}

void TCanvas::BrushCopy(const QRect& dst, const QImage& source, const QRect& sourceRect, TColor color) {
  FlushLines();
  StretchBlt(m_Picture, dst, ReplaceColor(source, color, Brush.Color), sourceRect, RasterOp::SrcCopy, m_Clip);
}

}  // namespace Platform
