/*
 * Draws the markers of one map sector in separate passes: areas, lines and points, pins, texts,
 * and the handles of the edited marker. The sector passes share the ForMarkers filter and turn map
 * points into view pixels through the pass's map. A shape's Style and Colors are packed fields
 * from which pen, brush, pin and text code take their own bits. The canvas is shared, so the
 * passes that widen the pen set it back to 1. MarkerReach and MarkerCutArrowBoxes draw nothing:
 * they work out the pixel boxes a marker can touch and the arrowheads to repaint after a move.
 */
#include "client/ui/main/map/markerdraw.h"

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/foundation/base/floatcast.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/starmap.h"
#include "platform/gdi/colors.h"

namespace Game {

using Platform::MakeColor;
using Platform::TColor;

namespace {

// Indexed by the four-bit colour fields of a shape. Such a field can also hold 15, which has no
// entry; MarkerPaletteColor refuses it, and the part of the marker that asked is not drawn.
constexpr TColor kPalette[15] = {MakeColor(255, 255, 255), MakeColor(255, 255, 0),   MakeColor(0, 255, 0),
                                 MakeColor(255, 0, 0),     MakeColor(0, 0, 255),     MakeColor(255, 0, 255),
                                 MakeColor(0, 255, 255),   MakeColor(128, 0, 0),     MakeColor(0, 128, 0),
                                 MakeColor(128, 128, 0),   MakeColor(128, 0, 128),   MakeColor(0, 128, 128),
                                 MakeColor(192, 192, 192), MakeColor(128, 128, 128), MakeColor(0, 0, 128)};

// Indexed by bits 0 to 3 of Style. Entry 0 is a valid choice that draws no outline, unlike the
// values from 6 up, which UseShapePen rejects.
constexpr Platform::PenStyle kPenStyles[6] = {Platform::PenStyle::Clear,   Platform::PenStyle::Solid,
                                              Platform::PenStyle::Dash,    Platform::PenStyle::Dot,
                                              Platform::PenStyle::DashDot, Platform::PenStyle::DashDotDot};
// Indexed by bits 4 to 7 of Style; values from 8 up have no entry and leave the figure unfilled.
constexpr Platform::BrushStyle kBrushStyles[8] = {Platform::BrushStyle::Clear,      Platform::BrushStyle::Solid,
                                                  Platform::BrushStyle::Horizontal, Platform::BrushStyle::Vertical,
                                                  Platform::BrushStyle::FDiagonal,  Platform::BrushStyle::BDiagonal,
                                                  Platform::BrushStyle::Cross,      Platform::BrushStyle::DiagCross};

bool MarkerMeets(const TRect& a, const TRect& b) {
  // Edges that merely touch count as meeting, so a figure on the border of the drawn rectangle is
  // kept.
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The pixel of a map point in the pass's view.
QPoint MarkerPixel(const Platform::TMapCanvas& map, const TPoint& p) { return map.ToPixel(p.x, p.y); }

// The markers of the sector, or only those of `only` (sorted by address)
// when given.
template <class Work>
void ForMarkers(const std::vector<const TMarker*>* only, TSector& sector, Work work) {
  // The walk ends at the first object of another type as well as at null, so the cast below is
  // sound for whatever the loop reaches.
  for (TListObject* o = sector.FirstOfType(otMarker); o != nullptr && o->Type() == otMarker; o = o->NextType()) {
    auto* marker = static_cast<TMarker*>(o);
    // Passing this test is what lets the callers take the shape by reference without a null check
    // of their own.
    if (marker->IsHidden() || marker->Shape == nullptr) continue;
    if (only != nullptr && !std::binary_search(only->begin(), only->end(), marker)) continue;
    work(*marker, *marker->Shape);
  }
}

// Bits 0 to 3 are the pen style, 4 to 7 the brush style, 8 to 10 the pen width, and 0x0800 asks
// for arrowheads. For example 0x0B21 is a solid pen 3 wide with a horizontal hatch and arrowheads.
// A point has no Style and answers 0. Types other than the polyline and the point are read as pair
// shapes, so a new type with another layout needs its own case here.
uint16_t StyleOf(const TMarkerType& shape) {
  if (shape.Type() == mtMultiLine) return static_cast<const TMarkerMultiLine&>(shape).Style;
  if (shape.Type() == mtPoint) return 0;
  return static_cast<const TMarkerPairShape&>(shape).Style;
}

// The pen of a shape: false when its colour or style is outside the tables
// (then nothing of the outline is drawn).
bool UseShapePen(Platform::TCanvas& canvas, const TMarkerType& shape) {
  const uint16_t style = StyleOf(shape);
  TColor colour;
  const uint32_t penStyle = style & 0x0F;
  // The outline's colour is bits 4 to 7 of Colors: 0x0C31 gives index 3, red. On failure the pen
  // is made clear, so that a figure can still be filled without inheriting the previous marker's
  // outline.
  if (!MarkerPaletteColor((shape.Colors >> 4) & 0x0F, colour) || penStyle >= 6) {
    canvas.Pen.Style = Platform::PenStyle::Clear;
    return false;
  }
  canvas.Pen.Color = colour;
  canvas.Pen.Style = kPenStyles[penStyle];
  // Three bits give a width of 0 to 7. It stays on the canvas after the shape, which is why the
  // drawing passes reset it at their end.
  canvas.Pen.Width = (style >> 8) & 0x07;
  return true;
}

void UseShapeBrush(Platform::TCanvas& canvas, const TMarkerType& shape) {
  const uint16_t style = StyleOf(shape);
  TColor colour;
  const uint32_t brushStyle = (style >> 4) & 0x0F;
  // The fill's colour is bits 8 to 11 of Colors: 0x0C31 gives index 12, silver. A bad fill only
  // clears the brush; the outline is decided apart from it.
  if (!MarkerPaletteColor((shape.Colors >> 8) & 0x0F, colour) || brushStyle >= 8) {
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    return;
  }
  canvas.Brush.Color = colour;
  canvas.Brush.Style = kBrushStyles[brushStyle];
}

// The pixel box of a rectangle or ellipse after the large-shape rule; false when
// it misses the drawn rectangle.
bool AreaBox(const Platform::TMapCanvas& map, const TMarker& marker, const TMarkerType& shape, int& l, int& t, int& r,
             int& b) {
  // For rectangles and circles Pair holds the half extents around Position, not a second point as
  // it does for a line.
  const TPoint radius = static_cast<const TMarkerPairShape&>(shape).Pair;
  const TPoint& c = marker.Position;
  // The half extents come from the wire: the box is taken in 64 bits and kept
  // within the range of map coordinates.
  const TRect box = {SaturateInt32(int64_t{c.x} - radius.x), SaturateInt32(int64_t{c.y} - radius.y),
                     SaturateInt32(int64_t{c.x} + radius.x), SaturateInt32(int64_t{c.y} + radius.y)};
  // Tested in map units before any pixel is worked out; on a miss the four outputs are left unset,
  // so callers must look at the result first.
  if (!MarkerMeets(box, World().DrawClipRect)) return false;
  const QPoint lt = map.ToPixel(box.left, box.top);
  const QPoint rb = map.ToPixel(box.right, box.bottom);
  l = lt.x();
  t = lt.y();
  r = rb.x();
  b = rb.y();
  ApplyLargeShapeRule(l, t, r, b);
  return true;
}

// A pass over part of the view draws only the areas that reach into it.
bool AreaReachesPart(const Platform::TMapCanvas& map, int l, int t, int r, int b) {
  const QRect& part = map.Canvas.Clip();
  // An empty clip stands for a pass over the whole view. The two extra pixels match the ellipse,
  // which is drawn to r + 2 and b + 2.
  return part.isEmpty() || QRect(QPoint(l, t), QPoint(r + 2, b + 2)).intersects(part);
}

// DrawClipRect in pixels of the view.
QRect VisiblePixels(const Platform::TMapCanvas& map) {
  const QPoint lt = map.ToPixel(World().DrawClipRect.left, World().DrawClipRect.top);
  const QPoint rb = map.ToPixel(World().DrawClipRect.right, World().DrawClipRect.bottom);
  return QRect(lt, rb);
}

// Tests a single map point, so a line or polyline with one end outside still gets the pins and
// handles of its points inside.
bool InClip(const TPoint& p) { return InRect(World().DrawClipRect, p.x, p.y); }

// The arrowhead at the far end of a line: two 6-pixel wings from b back toward a.
void DrawEndArrow(Platform::TCanvas& canvas, const QPoint& a, const QPoint& b) {
  const double dx = a.x() - b.x();
  const double dy = a.y() - b.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  // Both ends on the same pixel give no direction, and the division below would be by zero.
  if (length <= 0.0) return;
  // (ux, uy) is the 6-pixel step from b back toward a; the wings are that step turned 45 degrees
  // either way. For a = (0, 0) and b = (100, 0) it is (-6, 0), and the wings end at (95, -4) and
  // (95, 4) after truncation.
  const double ux = dx / length * 6.0;
  const double uy = dy / length * 6.0;
  const double c = std::sqrt(0.5);
  canvas.MoveTo(b.x(), b.y());
  canvas.LineTo(static_cast<int>(b.x() + (ux - uy) * c), static_cast<int>(b.y() + (uy + ux) * c));
  canvas.MoveTo(b.x(), b.y());
  canvas.LineTo(static_cast<int>(b.x() + (ux + uy) * c), static_cast<int>(b.y() + (uy - ux) * c));
}

}  // namespace

bool MarkerReach(const TMarker& marker, double scale, int charWidth, int textHigh, int64_t& left, int64_t& top,
                 int64_t& right, int64_t& bottom) {
  // The outputs are not written when the answer is false.
  if (marker.IsHidden() || marker.Shape == nullptr) return false;
  const TMarkerType& shape = *marker.Shape;
  // The box is in pixels of the whole galaxy's picture at this scale, with no view origin taken
  // off, so it stays valid while the view scrolls.
  const auto pixel = [scale](int32_t v) { return Platform::TMapCanvas::MapPixel(v, scale); };
  left = right = pixel(marker.Position.x);
  top = bottom = pixel(marker.Position.y);
  const auto take = [&](int32_t x, int32_t y) {
    const int64_t px = pixel(x), py = pixel(y);
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  };
  switch (shape.Type()) {
    case mtLine:
      // A line's Pair is its far end in map coordinates, so it is taken as it stands.
      take(static_cast<const TMarkerPairShape&>(shape).Pair.x, static_cast<const TMarkerPairShape&>(shape).Pair.y);
      break;
    case mtRectangle:
    case mtCircle: {
      const TPoint r = static_cast<const TMarkerPairShape&>(shape).Pair;
      // Two opposite corners are enough to grow the box; the sums are made in 64 bits and
      // saturated as in AreaBox, so large extents cannot wrap round.
      take(SaturateInt32(int64_t{marker.Position.x} - r.x), SaturateInt32(int64_t{marker.Position.y} - r.y));
      take(SaturateInt32(int64_t{marker.Position.x} + r.x), SaturateInt32(int64_t{marker.Position.y} + r.y));
      break;
    }
    case mtMultiLine:
      for (const TPoint& p : static_cast<const TMarkerMultiLine&>(shape).Points) take(p.x, p.y);
      break;
    default:
      break;
  }
  // Pins stand 13 pixels above their points, arrowheads and wide pens reach
  // a few pixels off the lines, a figure's edge two beyond its box.
  int64_t across = 16, up = 16;
  if (shape.Text.c_str()[0] != 0) {
    // The text is centred on the marker, so half its width counts to either side: 10 characters of
    // 8 pixels give 10 * 8 / 2 + 4 = 44, which replaces the 16. A text height of 14 gives 14 + 24
    // = 38 upward. The larger value wins, so a short text does not shrink the room for pins and
    // arrowheads.
    across = std::max<int64_t>(across, static_cast<int64_t>(shape.Text.Length()) * charWidth / 2 + 4);
    up = std::max<int64_t>(up, textHigh + 24);
  }
  left -= across;
  right += across;
  top -= up;
  bottom += up;
  return true;
}

bool MarkerPaletteColor(uint32_t index, TColor& colour) {
  // The colour is left as it was when the index is refused.
  if (index >= 15) return false;
  colour = kPalette[index];
  return true;
}

void DrawSectorMarkerAreas(const TMapPass& pass, TSector& sector) {
  Platform::TCanvas& canvas = pass.Map.Canvas;
  ForMarkers(pass.Markers, sector, [&](TMarker& marker, TMarkerType& shape) {
    const uint8_t type = shape.Type();
    if (type != mtRectangle && type != mtCircle) return;
    int l, t, r, b;
    // The cheap rejections come before pen and brush are touched: first the drawn rectangle in map
    // units, then the part of the view being repainted.
    if (!AreaBox(pass.Map, marker, shape, l, t, r, b) || !AreaReachesPart(pass.Map, l, t, r, b)) return;
    // Figures up to 5 pixels wide are left out: l = 10 and r = 14 is skipped, r = 15 is drawn.
    // Their pins come from another pass and do not depend on this.
    if (r - l + 1 <= 5) return;
    const bool pen = UseShapePen(canvas, shape);
    UseShapeBrush(canvas, shape);
    if (type == mtRectangle) canvas.Rectangle(l, t, r, b);
    else canvas.Ellipse(l, t, r + 2, b + 2);
    // Without a valid pen the figure keeps its fill but gets no centre cross. A valid pen of style
    // 0 does pass, so a figure without an outline still shows its cross.
    if (!pen) return;
    const QPoint c = MarkerPixel(pass.Map, marker.Position);
    // The cross takes the outline's colour but must be thin and solid, whatever width and dashes
    // the outline used.
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Platform::PenStyle::Solid;
    canvas.MoveTo(c.x() - 3, c.y());
    canvas.LineTo(c.x() + 4, c.y());
    canvas.MoveTo(c.x(), c.y() - 3);
    canvas.LineTo(c.x(), c.y() + 4);
  });
  // Done after the loop because the work above returns from several places; a wide pen left here
  // would thicken what is drawn next.
  canvas.Pen.Width = 1;
}

void DrawSectorMarkerLines(const TMapPass& pass, TSector& sector) {
  Platform::TCanvas& canvas = pass.Map.Canvas;
  ForMarkers(pass.Markers, sector, [&](TMarker& marker, TMarkerType& shape) {
    switch (shape.Type()) {
      case mtPoint: {
        TColor colour;
        // Image styles below 32 are pins and belong to DrawSectorMarkerPins; from 32 up a point is
        // drawn here as a dot.
        if (!InClip(marker.Position) || shape.ImageStyle < 32 ||
            !MarkerPaletteColor((shape.Colors >> 4) & 0x0F, colour))
          return;
        const QPoint p = MarkerPixel(pass.Map, marker.Position);
        // Style, width and colour are all set, since the marker before may have left a clear or
        // dashed pen.
        canvas.Pen.Style = Platform::PenStyle::Solid;
        canvas.Pen.Width = 3;
        canvas.Pen.Color = colour;
        canvas.MoveTo(p.x(), p.y());
        canvas.LineTo(p.x() + 1, p.y());
        break;
      }
      case mtLine: {
        const auto& line = static_cast<const TMarkerPairShape&>(shape);
        QPoint a = MarkerPixel(pass.Map, marker.Position);
        QPoint b = MarkerPixel(pass.Map, line.Pair);
        if (!UseShapePen(canvas, shape)) return;
        // The line whole (the canvas puts what lies in the view); its
        // arrowheads on the part inside the view.
        canvas.MoveTo(a.x(), a.y());
        canvas.LineTo(b.x(), b.y());
        // ClipLineToView changes a and b in place and answers below zero when nothing of the line
        // is in view. It therefore has to follow the drawing of the whole line, and the arrowheads
        // after it use the shortened ends.
        if ((line.Style & 0x0800) == 0 || ClipLineToView(a, b) < 0) return;
        DrawArrowHead(canvas, a, b);
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        // The same limit as in DrawArrowHead: a visible part of 18 by 24 pixels is exactly 30 long
        // and gets neither head. When the view cuts the line, the end arrow sits at the cut.
        if (std::sqrt(dx * dx + dy * dy) > 30.0) DrawEndArrow(canvas, a, b);
        break;
      }
      case mtMultiLine: {
        const auto& polyline = static_cast<const TMarkerMultiLine&>(shape);
        if (polyline.Points.empty() || !UseShapePen(canvas, shape)) return;
        QPoint prev = MarkerPixel(pass.Map, marker.Position);
        for (const TPoint& point : polyline.Points) {
          const QPoint p = MarkerPixel(pass.Map, point);
          // Copies, because the clipping below moves them; the next piece must start from the true
          // point kept in prev, not from the view's edge.
          QPoint a = prev;
          QPoint b = p;
          canvas.MoveTo(a.x(), a.y());
          canvas.LineTo(b.x(), b.y());
          if ((polyline.Style & 0x0800) != 0 && ClipLineToView(a, b) >= 0) DrawArrowHead(canvas, a, b);
          prev = p;
        }
        break;
      }
      default:
        break;
    }
  });
  canvas.Pen.Width = 1;
}

void DrawSectorMarkerPins(const TMapPass& pass, TSector& sector) {
  ForMarkers(pass.Markers, sector, [&](TMarker& marker, TMarkerType& shape) {
    if (shape.ImageStyle >= 32) return;
    const uint8_t kind = shape.ImageStyle;
    // The pin's colour is what lies above bit 11 of Colors. It goes to DrawMarkerPin as a number,
    // without the palette check the pen and brush make.
    const uint8_t colour = static_cast<uint8_t>(shape.Colors >> 12);
    const auto pin = [&](const TPoint& p) {
      if (!InClip(p)) return;
      const QPoint q = MarkerPixel(pass.Map, p);
      DrawMarkerPin(pass.Map, &marker, q.x(), q.y(), kind, colour);
    };
    switch (shape.Type()) {
      case mtPoint:
        pin(marker.Position);
        break;
      case mtLine:
        pin(marker.Position);
        pin(static_cast<const TMarkerPairShape&>(shape).Pair);
        break;
      case mtMultiLine: {
        const auto& polyline = static_cast<const TMarkerMultiLine&>(shape);
        // A polyline without points gets no pin at its position either, just as it gets no line.
        if (polyline.Points.empty()) break;
        pin(marker.Position);
        for (const TPoint& p : polyline.Points) pin(p);
        break;
      }
      case mtRectangle: {
        int l, t, r, b;
        if (!AreaBox(pass.Map, marker, shape, l, t, r, b)) break;
        const QRect visible = VisiblePixels(pass.Map);
        // The corners are pixels that ApplyLargeShapeRule has already handled, so they are tested
        // against the visible pixels and not as map points with InClip.
        for (const QPoint& q : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)})
          if (visible.contains(q)) DrawMarkerPin(pass.Map, &marker, q.x(), q.y(), kind, colour);
        break;
      }
      case mtCircle:
        // A circle's box corners lie off its curve, so its one pin goes to the centre.
        pin(marker.Position);
        break;
      default:
        break;
    }
  });
}

void DrawSectorMarkerTexts(const TMapPass& pass, TSector& sector) {
  Platform::TCanvas& canvas = pass.Map.Canvas;
  const double scale = pass.Map.Scale;
  // The view in its own pixels, starting at 0: a visible width of 500 map units at scale 1.5 gives
  // 751.
  const QRect visible(0, 0, static_cast<int>((World().VisibleRect.right - World().VisibleRect.left) * scale) + 1,
                      static_cast<int>((World().VisibleRect.bottom - World().VisibleRect.top) * scale) + 1);
  // A pass over part of the view passes over the texts whose characters,
  // however wide, cannot reach its part.
  const QRect& part = canvas.Clip();
  // The font's widest character bounds a text from its length alone, so most of the measuring is
  // saved on a partial pass. With an empty part both values stay unused.
  const int widest = part.isEmpty() ? 0 : QFontMetrics(canvas.CurrentFont()).maxWidth();
  const int high = part.isEmpty() ? 0 : canvas.TextHeight("") + 24;
  ForMarkers(pass.Markers, sector, [&](TMarker& marker, TMarkerType& shape) {
    if (shape.Text.c_str()[0] == 0) return;
    TColor colour;
    if (!MarkerPaletteColor(shape.Colors & 0x0F, colour)) return;
    const QPoint p = MarkerPixel(pass.Map, marker.Position);
    if (!part.isEmpty()) {
      const int across = static_cast<int>(shape.Text.Length()) * widest / 2 + 4;
      // The part is grown and the marker's point tested against it, which equals testing a text
      // box around the point. The 24 in the height covers the 20 pixels the text is raised and its
      // rim.
      if (!part.adjusted(-across, -high, across, high).contains(p)) return;
    }
    // Half sizes, for centring. A text of 40 by 14 gives 20 and 7: it starts 20 pixels left of the
    // point and 27 above it, and so ends 13 above, over the head of a pin.
    const int tw = canvas.TextWidth(shape.Text.c_str()) / 2;
    const int th = canvas.TextHeight(shape.Text.c_str()) / 2;
    const QRect box(QPoint(p.x() - tw, p.y() - th - 20), QPoint(p.x() + tw, p.y() + th));
    if (!box.intersects(visible)) return;
    // A name is drawn over the scan ranges' fills, on which a dark colour
    // (dark green, dark red, navy) or a bright one of the same hue is lost:
    // it gets a rim of the opposite brightness first.
    const QColor c = Platform::ToQColor(colour);
    // The strongest channel decides, not the perceived brightness: grey (128, 128, 128) is dark
    // and gets a light rim, while pure blue (0, 0, 255) counts as bright and gets a black one.
    const bool dark = std::max({c.red(), c.green(), c.blue()}) <= 128;
    canvas.Font.Color = dark ? MakeColor(200, 200, 200) : MakeColor(0, 0, 0);
    // Four copies, each a pixel off, form the rim; the text in its own colour has to come last to
    // lie over them.
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
      canvas.TextOut(p.x() - tw + d.x(), p.y() - th - 20 + d.y(), shape.Text.c_str());
    canvas.Font.Color = colour;
    canvas.TextOut(p.x() - tw, p.y() - th - 20, shape.Text.c_str());
  });
}

void MarkerCutArrowBoxes(TSector& sector, int64_t oldX, int64_t oldY, const TClipBounds& oldBounds, int64_t newX,
                         int64_t newY, std::vector<QRect>& out) {
  const double scale = MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0;
  // Both views are compared in the galaxy's picture, where an arrowhead that merely scrolled along
  // keeps its coordinates.
  const auto global = [&](const TPoint& p) {
    return QPoint(static_cast<int>(Platform::TMapCanvas::MapPixel(p.x, scale)),
                  static_cast<int>(Platform::TMapCanvas::MapPixel(p.y, scale)));
  };
  // The arrowheads of a line as a view places them (in the picture of the
  // galaxy): the middle of its part inside the view and that part's end.
  struct TArrows {
    bool drawn = false, cut = false;
    QPoint middle, end;
  };
  const auto arrows = [](QPoint a, QPoint b, int64_t ox, int64_t oy, const TClipBounds& bounds) {
    TArrows r;
    const QPoint origin(static_cast<int>(ox), static_cast<int>(oy));
    a -= origin;
    b -= origin;
    // The clipping needs view pixels, so the origin is taken off before and added again after. An
    // answer of 1 means the view's edge shortened the line, below 0 that it misses the view.
    const int clipped = ClipLineToBounds(a, b, bounds);
    r.cut = clipped == 1;
    r.drawn = clipped >= 0;
    // With bounds 0 to 799, a level line from 700 to 900 is cut at 799 and has its middle at 750.
    // After the view moves 50 to the right, the cut is at 849 and the middle at 775.
    r.middle = QPoint(b.x() - (b.x() - a.x()) / 2, b.y() - (b.y() - a.y()) / 2) + origin;
    r.end = b + origin;
    return r;
  };
  const QPoint shift(static_cast<int>(-newX), static_cast<int>(-newY));
  const auto compare = [&](const QPoint& a, const QPoint& b) {
    const TArrows before = arrows(a, b, oldX, oldY, oldBounds), after = arrows(a, b, newX, newY, MapState().ClipBounds);
    // A line cut in neither view has its arrowheads at fixed places in the galaxy's picture or
    // outside the view, so moving the old pixels is enough.
    if (!before.cut && !after.cut) return;
    if (before.drawn == after.drawn && (!before.drawn || (before.middle == after.middle && before.end == after.end)))
      return;
    // The old place has to be wiped and the new one painted, so both are reported.
    for (const TArrows* r : {&before, &after})
      if (r->drawn) {
        // Reaches 7 pixels from the centre to each side, enough for the 6-pixel wings. The shift
        // turns the galaxy's pixels into those of the new view: 750 becomes 700 when the new
        // origin is 50.
        out.push_back(QRect(r->middle.x() - 7, r->middle.y() - 7, 15, 15).translated(shift));
        out.push_back(QRect(r->end.x() - 7, r->end.y() - 7, 15, 15).translated(shift));
      }
  };
  // A null list takes in the sector's shown markers without a selection.
  ForMarkers(nullptr, sector, [&](TMarker& marker, TMarkerType& shape) {
    if (shape.Type() == mtLine) {
      if ((static_cast<const TMarkerPairShape&>(shape).Style & 0x0800) != 0)
        compare(global(marker.Position), global(static_cast<const TMarkerPairShape&>(shape).Pair));
    } else if (shape.Type() == mtMultiLine) {
      const auto& polyline = static_cast<const TMarkerMultiLine&>(shape);
      if ((polyline.Style & 0x0800) == 0) return;
      QPoint prev = global(marker.Position);
      for (const TPoint& point : polyline.Points) {
        const QPoint p = global(point);
        compare(prev, p);
        prev = p;
      }
    }
  });
}

void DrawMarkerEditingHandles(const TMapPass& pass) {
  TMarker* marker = World().EditedMarker;
  // The edited marker must also be the map's focus. While points are being added the handles stay
  // away.
  if (marker == nullptr || marker != World().MapFocus || !MapState().MarkerEditor.EditorOn ||
      MapState().MarkerEditor.AddingPoints || marker->Shape == nullptr)
    return;
  const TColor silver = MakeColor(192, 192, 192);
  const TColor aqua = MakeColor(0, 255, 255);
  const TMarkerType& shape = *marker->Shape;
  const auto handle = [&](const TPoint& p, bool selected) {
    // Handles outside the drawn rectangle are skipped one by one, so a long shape shows those that
    // are in view.
    if (!InClip(p)) return;
    const QPoint q = MarkerPixel(pass.Map, p);
    DrawSelectionFrame(pass.Map, marker, q.x(), q.y(), selected ? aqua : silver);
  };
  switch (shape.Type()) {
    case mtPoint:
      handle(marker->Position, false);
      break;
    case mtLine:
      handle(marker->Position, false);
      handle(static_cast<const TMarkerPairShape&>(shape).Pair, false);
      break;
    case mtMultiLine: {
      const auto& polyline = static_cast<const TMarkerMultiLine&>(shape);
      // SelectedPoint 0 means the marker's position and j + 1 means Points[j], so a value of 3
      // turns the handle of Points[2] aqua.
      handle(marker->Position, MapState().MarkerEditor.SelectedPoint == 0);
      for (size_t j = 0; j < polyline.Points.size(); ++j)
        handle(polyline.Points[j], MapState().MarkerEditor.SelectedPoint == static_cast<int32_t>(j + 1));
      break;
    }
    case mtRectangle:
    case mtCircle: {
      int l, t, r, b;
      if (AreaBox(pass.Map, *marker, shape, l, t, r, b)) {
        const QRect visible = VisiblePixels(pass.Map);
        for (const QPoint& q : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)})
          if (visible.contains(q)) DrawSelectionFrame(pass.Map, marker, q.x(), q.y(), silver);
        // The corner handles of a circle stand off its curve; the dotted box joins them.
        if (shape.Type() == mtCircle) {
          Platform::TCanvas& canvas = pass.Map.Canvas;
          canvas.Pen.Color = silver;
          canvas.Pen.Style = Platform::PenStyle::Dot;
          canvas.Pen.Width = 1;
          // Without a clear brush the box would be filled over the circle and what lies below it.
          canvas.Brush.Style = Platform::BrushStyle::Clear;
          canvas.Rectangle(l, t, r, b);
          // The pen goes back to solid so that the dots do not carry over into later drawing.
          canvas.Pen.Style = Platform::PenStyle::Solid;
        }
      }
      handle(marker->Position, false);
      break;
    }
    default:
      break;
  }
}

}  // namespace Game
