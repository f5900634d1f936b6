// Pictures of the ship, starbase and planetary components, one drawer per
// technology category; higher items of a category get richer colours.
#include "artgen.h"

namespace ArtGen {

namespace {

// Six stops make five steps: t = 0.5 lands at 2.5, halfway between the gold and the cyan stop.
QColor TierColour(double t) {
  static const std::vector<Rgb> stops = {{0.80, 0.50, 0.20}, {0.78, 0.80, 0.85}, {1.0, 0.82, 0.30},
                                         {0.35, 0.86, 1.0},  {0.75, 0.48, 1.0},  {1.0, 0.95, 1.0}};
  const Rgb c = Ramp(stops, t);
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
}

QColor StyleTint(int style) {
  // Only the two low bits count, so styles repeat every four: style 5 gets the same tint as style
  // 1.
  switch (style & 3) {
    case 1:
      return QColor(58, 44, 30);
    case 2:
      return QColor(26, 52, 48);
    case 3:
      return QColor(56, 26, 34);
    default:
      return QColor(32, 40, 58);
  }
}

void Tile(QPainter& p, const QRectF& r, int style) {
  const QColor tint = StyleTint(style);
  // Dark where the part is drawn, with a light plate along the bottom: the
  // design pictures write a slot's count there in black.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  // The stops at 0.74 and 0.76 lie so close that the plate gets an almost hard edge; in a cell 64
  // high it falls between about 47.4 and 48.6. The gradient spans the whole cell although the
  // drawn rectangle is inset by 2.5.
  g.setColorAt(0, tint.lighter(160));
  g.setColorAt(0.74, tint.darker(140));
  g.setColorAt(0.76, QColor(186, 192, 204));
  g.setColorAt(1, QColor(226, 229, 236));
  p.setPen(QPen(tint.lighter(220), 1));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 7, 7);
}

// Goes from near white through the colour to the same colour at zero alpha, so the rim melts into
// whatever is already painted. Draw it after the parts it should light up. It leaves the painter
// without a pen and with its own gradient as brush, so later strokes need a new pen.
void GlowDot(QPainter& p, QPointF c, double r, QColor colour) {
  QRadialGradient g(c, r);
  QColor mid = colour;
  mid.setAlpha(200);
  QColor out = colour;
  out.setAlpha(0);
  g.setColorAt(0, QColor(255, 255, 255, 235));
  g.setColorAt(0.35, mid);
  g.setColorAt(1, out);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

// The points are in the painter's current coordinates, not relative to the shape that is filled.
// Beyond a and b the end colours simply continue, so the two points should roughly span the part
// for the shading to show.
QLinearGradient Metal(QPointF a, QPointF b, QColor base) {
  QLinearGradient g(a, b);
  g.setColorAt(0, base.lighter(160));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(250));
  return g;
}

// Like the other drawers here, it works in the space set up by DrawComponent: the origin in the
// middle of the cell, y pointing down and edges at -32 and 32. The index i varies details, t in 0
// to 1 sets size or brightness, and tier is the matching colour.
void Engine(QPainter& p, int i, double t, QColor tier) {
  // The width grows from 0.8 at the first item to 1.15 at the last.
  const double s = 0.8 + 0.35 * t;
  // Exhaust flame.
  QPainterPath flame;
  flame.moveTo(-8 * s, 6);
  flame.cubicTo(-6 * s, 18, -2, 24 + 4 * t, 0, 28);
  flame.cubicTo(2, 24 + 4 * t, 6 * s, 18, 8 * s, 6);
  QLinearGradient fg(0, 6, 0, 28);
  QColor hot = (i % 3 == 2) ? QColor(150, 200, 255) : QColor(255, 200, 90);
  // Later items override the blue or yellow chosen by index, so above t = 0.6 the flames are
  // violet.
  if (t > 0.6) hot = QColor(190, 150, 255);
  fg.setColorAt(0, QColor(255, 255, 240));
  fg.setColorAt(0.4, hot);
  // The gradient has already copied the solid colour, so clearing the alpha here affects only the
  // last stop, at the tip of the flame.
  hot.setAlpha(0);
  fg.setColorAt(1, hot);
  p.setPen(Qt::NoPen);
  p.setBrush(fg);
  p.drawPath(flame);
  // Nozzle bell and housing.
  QPainterPath bell;
  bell.moveTo(-5 * s, -6);
  bell.lineTo(5 * s, -6);
  bell.lineTo(9 * s, 7);
  bell.lineTo(-9 * s, 7);
  bell.closeSubpath();
  p.setPen(QPen(tier.darker(300), 0.8));
  p.setBrush(Metal(QPointF(-9, 0), QPointF(9, 0), tier));
  // Painted after the flame, whose top edge at y = 6 it hides, since the bell reaches down to 7.
  p.drawPath(bell);
  p.setBrush(Metal(QPointF(-8, -20), QPointF(8, -6), tier.darker(130)));
  p.drawRoundedRect(QRectF(-7 * s, -22, 14 * s, 16), 3, 3);
  // Draws one to four ribs; the lowest possible one lies at -19 + 3 * 3.5 = -8.5, still on the
  // housing that ends at -6.
  for (int k = 0; k <= i % 4; ++k) {
    p.setPen(QPen(tier.lighter(140), 1));
    p.drawLine(QPointF(-7 * s + 1, -19 + k * 3.5), QPointF(7 * s - 1, -19 + k * 3.5));
  }
}

void Shield(QPainter& p, int i, double t, QColor tier) {
  QPainterPath hex;
  for (int k = 0; k < 6; ++k) {
    // Steps of 60 degrees, starting a quarter turn back so that the first corner points straight
    // up.
    const double a = k * 1.0471976 - 1.5707963;
    const QPointF v(std::cos(a) * 21, std::sin(a) * 21);
    k == 0 ? hex.moveTo(v) : hex.lineTo(v);
  }
  hex.closeSubpath();
  QRadialGradient g(QPointF(-6, -8), 30);
  QColor c = tier;
  c.setAlpha(90);
  g.setColorAt(0, QColor(255, 255, 255, 160));
  g.setColorAt(0.6, c);
  c.setAlpha(30);
  g.setColorAt(1, c);
  p.setBrush(g);
  p.setPen(QPen(tier.lighter(130), 1.6));
  p.drawPath(hex);
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < 1 + i % 3; ++k) {
    p.setPen(QPen(QColor(255, 255, 255, 110 - k * 25), 1.1));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock: 30 to 150
    // degrees is a cap centred at the top. Each further arc shrinks by 4 on every side and gets
    // fainter.
    p.drawArc(QRectF(-14 + k * 4, -14 + k * 4, 28 - k * 8, 28 - k * 8), 30 * 16, 120 * 16);
  }
  GlowDot(p, QPointF(0, 0), 5 + 4 * t, tier);
}

// A square grid of 2, 3 or 4 plates a side shares a width of 40 units. With four, the pitch is 10
// and each plate 8.5, leaving a gap of 1.5.
void Armor(QPainter& p, int i, double t, QColor tier) {
  const int n = 2 + i % 3;
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      const double w = 40.0 / n;
      // Odd rows shift sideways by 15 percent of the pitch, so the joints do not line up.
      QRectF r(-20 + col * w + (row % 2) * w * 0.15, -20 + row * w, w - 1.5, w - 1.5);
      p.setPen(QPen(tier.darker(300), 0.8));
      // Has to be set again for each plate, because the rivet below replaces the brush.
      p.setBrush(Metal(r.topLeft(), r.bottomRight(), tier));
      p.drawRoundedRect(r, 1.5, 1.5);
      p.setBrush(tier.darker(200));
      p.drawEllipse(r.topLeft() + QPointF(2.5, 2.5), 1.1, 1.1);
    }
  }
  if (t > 0.5) {
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawLine(QPointF(-18, -16), QPointF(-6, -20));
  }
}

// Also used by PlanetaryScanner, so changes to its size or position show in both categories.
void Scanner(QPainter& p, int i, double t, QColor tier) {
  // Dish on a mast with waves.
  p.setPen(QPen(tier.darker(250), 2.5));
  p.drawLine(QPointF(-2, 4), QPointF(6, 20));
  p.drawLine(QPointF(-6, 22), QPointF(16, 22));
  QPainterPath dish;
  dish.moveTo(-20, -8);
  dish.quadTo(-6, 18, 14, 8);
  dish.closeSubpath();
  p.setPen(QPen(tier.darker(300), 0.8));
  p.setBrush(Metal(QPointF(-20, -8), QPointF(14, 8), tier));
  p.drawPath(dish);
  p.setPen(QPen(tier.darker(150), 1.2));
  p.drawLine(QPointF(-3, 5), QPointF(6, -10));
  GlowDot(p, QPointF(6, -10), 3.5, QColor(120, 255, 140));
  for (int k = 0; k < 2 + i % 3; ++k) {
    QColor w(120, 255, 150, 200 - k * 45);
    p.setPen(QPen(w, 1.4));
    p.setBrush(Qt::NoBrush);
    const double r = 7 + k * 5.5 + t * 2;
    // Wave arcs are centred on the feed at (6, -10) and run from 10 to 80 degrees, towards the
    // upper right. The faintest, k = 3, still has an alpha of 200 - 135 = 65.
    p.drawArc(QRectF(6 - r, -10 - r, 2 * r, 2 * r), 10 * 16, 70 * 16);
  }
}

void Beam(QPainter& p, int i, double t, QColor tier) {
  static const QColor beams[] = {QColor(255, 60, 40),  QColor(255, 150, 40), QColor(255, 240, 70), QColor(80, 255, 90),
                                 QColor(60, 220, 255), QColor(90, 110, 255), QColor(220, 90, 255)};
  // Integer division moves the colour on slowly with the index, while the parity term makes
  // neighbours differ: item 0 gives entry 0, item 1 entry 1 and item 10 entry 2. The final
  // remainder keeps the result inside the seven entries.
  const QColor beam = beams[(i * 7 / 24 + i % 2) % 7];
  const int barrels = 1 + i % 3;
  for (int b = 0; b < barrels; ++b) {
    // Spreads the barrels evenly about the middle: two lie at -4 and 4, three at -8, 0 and 8.
    const double dy = (b - (barrels - 1) / 2.0) * 8;
    QLinearGradient g(0, dy - 3, 0, dy + 3);
    QColor edge = beam;
    edge.setAlpha(0);
    g.setColorAt(0, edge);
    g.setColorAt(0.25, beam);
    g.setColorAt(0.5, QColor(255, 255, 255));
    g.setColorAt(0.75, beam);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(4, dy - 3, 24, 6));
    p.setBrush(Metal(QPointF(0, dy - 3), QPointF(0, dy + 3), tier));
    p.setPen(QPen(tier.darker(300), 0.7));
    // The barrel ends at x = 6 and so covers the start of its beam at 4; the housing painted after
    // the loop hides the rear ends in the same way.
    p.drawRect(QRectF(-14, dy - 2.5, 20, 5));
  }
  p.setBrush(Metal(QPointF(-24, -12), QPointF(-8, 12), tier.darker(120)));
  p.setPen(QPen(tier.darker(300), 0.8));
  p.drawRoundedRect(QRectF(-24, -12, 14, 24), 3, 3);
  GlowDot(p, QPointF(8, 0), 5 + 2 * t, beam);
}

void Torpedo(QPainter& p, int i, double t, QColor tier) {
  // The turn is not undone here but by the restore in DrawComponent. Everything below is drawn
  // upright, nose at the top, and comes out leaning left.
  p.rotate(-40);
  QPainterPath body;
  body.moveTo(0, -24);
  body.cubicTo(5, -18, 5, -14, 5, -10);
  body.lineTo(5, 14);
  body.lineTo(-5, 14);
  body.lineTo(-5, -10);
  body.cubicTo(-5, -14, -5, -18, 0, -24);
  p.setPen(QPen(tier.darker(300), 0.8));
  p.setBrush(Metal(QPointF(-5, 0), QPointF(5, 0), QColor(190, 195, 205)));
  QPainterPath fins;
  fins.moveTo(-5, 6);
  fins.lineTo(-11, 18);
  fins.lineTo(-5, 14);
  fins.moveTo(5, 6);
  fins.lineTo(11, 18);
  fins.lineTo(5, 14);
  // Fins go first so the body lies over their inner edges. Both are filled with the same grey
  // metal.
  p.drawPath(fins);
  p.drawPath(body);
  QPainterPath head;
  head.moveTo(0, -24);
  // Follows the curve of the body's nose so that the coloured tip fits on it without a visible
  // step.
  head.cubicTo(5, -18, 5, -14, 5, -12);
  head.lineTo(-5, -12);
  head.cubicTo(-5, -14, -5, -18, 0, -24);
  p.setBrush(tier);
  p.drawPath(head);
  GlowDot(p, QPointF(0, 18), 6 + 3 * t, i % 2 ? QColor(255, 160, 60) : QColor(120, 200, 255));
}

// Paints the ball first, then the neck and a lit fuse on top of it.
void Bomb(QPainter& p, int i, double t, QColor tier) {
  PaintBall(p, QPointF(0, 2), 15, tier.darker(120));
  p.setPen(QPen(tier.darker(300), 1));
  p.setBrush(tier.darker(150));
  p.drawRect(QRectF(-4, -20, 8, 8));
  p.setPen(QPen(QColor(255, 210, 80), 1.5));
  p.drawLine(QPointF(0, -20), QPointF(4, -25));
  GlowDot(p, QPointF(4, -25), 4, QColor(255, 150, 40));
  // Hazard band.
  p.setPen(QPen(i % 2 ? QColor(250, 210, 40) : QColor(230, 60, 40), 2.5));
  // The rectangle encloses the same circle as the ball, centre (0, 2) and radius 15, so the band
  // follows its rim from 200 to 340 degrees, along the bottom.
  p.drawArc(QRectF(-15, -13, 30, 30), 200 * 16, 140 * 16);
  if (t > 0.5) GlowDot(p, QPointF(-5, -3), 3, QColor(255, 255, 255));
}

void Mine(QPainter& p, int i, double t, QColor tier) {
  const int spikes = 8 + 2 * (i % 3);
  p.setPen(QPen(tier.darker(200), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < spikes; ++k) {
    const double a = k * 6.2831853 / spikes;
    // Spikes start at 10, inside the ball of radius 13 painted over them, so no gap can show at
    // the base. There are 8, 10 or 12, spaced evenly.
    p.drawLine(QPointF(std::cos(a) * 10, std::sin(a) * 10), QPointF(std::cos(a) * 21, std::sin(a) * 21));
  }
  PaintBall(p, QPointF(0, 0), 13, tier);
  GlowDot(p, QPointF(0, 0), 4 + 3 * t, QColor(255, 60, 40));
}

void MiningRobot(QPainter& p, int i, double t, QColor tier) {
  p.setPen(QPen(tier.darker(300), 0.8));
  p.setBrush(Metal(QPointF(-16, -12), QPointF(10, 8), tier));
  p.drawRoundedRect(QRectF(-18, -14, 26, 18), 3, 3);
  p.setPen(QPen(tier.darker(200), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 2), QPointF(12, 12));
  QPainterPath drill;
  drill.moveTo(8, 9);
  drill.lineTo(15, 5);
  drill.lineTo(24, 24);
  drill.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 0.8));
  p.setBrush(Metal(QPointF(8, 5), QPointF(24, 24), QColor(210, 210, 200)));
  p.drawPath(drill);
  // Three wheels at x = -14, -6 and 2, painted last so they overlap the lower edge of the hull.
  for (int k = 0; k < 3; ++k) PaintBall(p, QPointF(-14 + k * 8, 8), 3.2, QColor(70, 70, 70));
  GlowDot(p, QPointF(-10, -6), 3 + 2 * t, i % 2 ? QColor(255, 200, 60) : QColor(100, 255, 160));
}

void Mechanical(QPainter& p, int i, double t, QColor tier) {
  // Five motifs repeat through the category, so items 0 and 5 share a shape and differ by tier
  // colour and, late in the range, by the spark added at the end.
  switch (i % 5) {
    case 0: {  // cargo pod
      p.setPen(QPen(tier.darker(300), 0.8));
      p.setBrush(Metal(QPointF(-18, -14), QPointF(18, 14), QColor(170, 140, 90)));
      p.drawRoundedRect(QRectF(-20, -14, 40, 28), 3, 3);
      p.setPen(QPen(QColor(90, 70, 40), 1.2));
      p.drawLine(QPointF(-20, -14), QPointF(20, 14));
      p.drawLine(QPointF(-20, 14), QPointF(20, -14));
      break;
    }
    case 1: {  // fuel tank
      p.setPen(QPen(tier.darker(300), 0.8));
      p.setBrush(Metal(QPointF(-12, 0), QPointF(12, 0), tier));
      p.drawRoundedRect(QRectF(-12, -22, 24, 44), 11, 11);
      p.setBrush(QColor(255, 0, 255, 150));
      p.drawRect(QRectF(-12, -4, 24, 8));
      break;
    }
    case 2: {  // gear
      QPainterPath gear;
      const int teeth = 10;
      for (int k = 0; k < teeth * 2; ++k) {
        const double a = k * 3.14159265 / teeth;
        // Corners alternate between radius 21 and 17 in steps of 18 degrees, which gives ten
        // pointed teeth.
        const double r = (k % 2) ? 17 : 21;
        const QPointF v(std::cos(a) * r, std::sin(a) * r);
        k == 0 ? gear.moveTo(v) : gear.lineTo(v);
      }
      gear.closeSubpath();
      // Under the path's default odd-even fill rule, an inner circle becomes a hole for the axle
      // rather than more metal.
      gear.addEllipse(QPointF(0, 0), 6, 6);
      p.setPen(QPen(tier.darker(300), 0.8));
      p.setBrush(Metal(QPointF(-20, -20), QPointF(20, 20), tier));
      p.drawPath(gear);
      break;
    }
    case 3: {  // colony module dome
      p.setPen(QPen(tier.darker(300), 0.8));
      p.setBrush(Metal(QPointF(-20, 8), QPointF(20, 18), tier));
      p.drawRect(QRectF(-22, 8, 44, 10));
      QRadialGradient g(QPointF(-6, -6), 26);
      g.setColorAt(0, QColor(220, 255, 230, 220));
      g.setColorAt(1, QColor(60, 160, 90, 200));
      p.setBrush(g);
      // The upper half of a circle centred at (0, 8), whose flat side rests on top of the base
      // drawn at y = 8.
      p.drawChord(QRectF(-20, -12, 40, 40), 0, 180 * 16);
      GlowDot(p, QPointF(0, 2), 4, QColor(120, 255, 120));
      break;
    }
    default: {  // thrusters
      for (int k = -1; k <= 1; k += 2) {
        // Each thruster needs its own saved state, or the second shift and turn would add to the
        // first. With k as -1 and 1 the two become mirror images.
        p.save();
        p.translate(k * 10, 0);
        p.rotate(k * 25);
        GlowDot(p, QPointF(0, 18), 6, QColor(120, 190, 255));
        p.setPen(QPen(tier.darker(300), 0.8));
        p.setBrush(Metal(QPointF(-5, 0), QPointF(5, 0), tier));
        p.drawRoundedRect(QRectF(-5, -16, 10, 30), 3, 3);
        p.restore();
      }
      break;
    }
  }
  if (t > 0.7) GlowDot(p, QPointF(16, -18), 3, QColor(255, 255, 255));
}

void Electrical(QPainter& p, int i, double t, QColor tier) {
  switch (i % 5) {
    case 0: {  // processor
      p.setPen(QPen(QColor(220, 200, 120), 1.5));
      for (int k = -2; k <= 2; ++k) {
        // Lines cross the whole square, but the package painted afterwards covers the middle,
        // leaving stubs 7 units long that look like pins on all four sides.
        p.drawLine(QPointF(k * 6, -22), QPointF(k * 6, 22));
        p.drawLine(QPointF(-22, k * 6), QPointF(22, k * 6));
      }
      p.setPen(QPen(QColor(20, 20, 20), 0.8));
      p.setBrush(Metal(QPointF(-15, -15), QPointF(15, 15), QColor(60, 66, 76)));
      p.drawRect(QRectF(-15, -15, 30, 30));
      GlowDot(p, QPointF(0, 0), 6 + 3 * t, tier);
      break;
    }
    case 1: {  // cloak
      QPainterPath ghost;
      ghost.moveTo(-16, 20);
      ghost.lineTo(-16, -4);
      ghost.cubicTo(-16, -26, 16, -26, 16, -4);
      ghost.lineTo(16, 20);
      // Draws the ragged hem from right to left through x = 8, 0, -8 and -16, with y alternating
      // between 14 and 20. The last point is the starting corner, so the outline closes without an
      // extra edge.
      for (int k = 0; k < 4; ++k) ghost.lineTo(12 - k * 8 - 4, 14 + (k % 2) * 6);
      ghost.closeSubpath();
      QColor c = tier;
      c.setAlpha(120);
      p.setPen(QPen(tier.lighter(130), 1.2, Qt::DashLine));
      p.setBrush(c);
      p.drawPath(ghost);
      GlowDot(p, QPointF(-6, -6), 3, QColor(255, 255, 255));
      GlowDot(p, QPointF(6, -6), 3, QColor(255, 255, 255));
      break;
    }
    case 2: {  // capacitor bank
      for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(tier.darker(300), 0.8));
        // The shading is moved along with each capacitor; a single gradient would stretch over all
        // three as one body.
        p.setBrush(Metal(QPointF(-20 + k * 14, 0), QPointF(-10 + k * 14, 0), tier));
        p.drawRoundedRect(QRectF(-20 + k * 14, -16, 11, 32), 4, 4);
      }
      p.setPen(QPen(QColor(120, 220, 255), 1.6));
      p.drawPolyline(QPolygonF({QPointF(-16, -22), QPointF(-4, -18), QPointF(-8, -14), QPointF(6, -10)}));
      break;
    }
    case 3: {  // jammer
      p.setPen(QPen(tier.darker(250), 2.4));
      p.drawLine(QPointF(0, 4), QPointF(0, 22));
      PaintBall(p, QPointF(0, 0), 6, tier);
      // PaintBall leaves its gradient as the brush, which would otherwise fill the rings drawn
      // next.
      p.setBrush(Qt::NoBrush);
      for (int k = 1; k <= 3; ++k) {
        p.setPen(QPen(QColor(255, 120, 200, 220 - k * 50), 1.6, Qt::DotLine));
        // Rings have radii of 11, 16 and 21 and fade outwards, with alpha 170, 120 and 70.
        p.drawEllipse(QPointF(0, 0), 6 + k * 5.0, 6 + k * 5.0);
      }
      break;
    }
    default: {  // computer with screen
      p.setPen(QPen(QColor(20, 20, 20), 0.8));
      p.setBrush(Metal(QPointF(-20, -16), QPointF(20, 16), QColor(90, 95, 110)));
      p.drawRoundedRect(QRectF(-20, -16, 40, 30), 3, 3);
      p.setBrush(QColor(10, 30, 20));
      p.drawRect(QRectF(-16, -12, 32, 18));
      p.setPen(QPen(QColor(90, 255, 140), 1.2));
      p.drawPolyline(QPolygonF({QPointF(-14, 2), QPointF(-8, -6), QPointF(-2, 0), QPointF(4, -9), QPointF(14, -3)}));
      GlowDot(p, QPointF(14, 10), 2.5, tier);
      break;
    }
  }
}

void Stargate(QPainter& p, int i, double t, QColor tier) {
  // The gate grows from radius 14 to 22 over the category.
  const double r = 14 + 8 * t;
  QRadialGradient swirl(QPointF(0, 0), r);
  swirl.setColorAt(0, QColor(255, 255, 255, 230));
  swirl.setColorAt(0.5, QColor(80, 160, 255, 170));
  swirl.setColorAt(1, QColor(40, 40, 160, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(swirl);
  p.drawEllipse(QPointF(0, 0), r, r);
  p.setBrush(Qt::NoBrush);
  // A wide dark ring under a narrow bright one on the same circle reads as a raised rim. It also
  // covers the edge of the swirl.
  p.setPen(QPen(tier.darker(200), 5));
  p.drawEllipse(QPointF(0, 0), r, r);
  p.setPen(QPen(tier.lighter(130), 2));
  p.drawEllipse(QPointF(0, 0), r, r);
  // Each higher item gains one more light; the angle below divides by the same count to keep them
  // evenly spaced.
  for (int k = 0; k < 6 + i; ++k) {
    const double a = k * 6.2831853 / (6 + i);
    GlowDot(p, QPointF(std::cos(a) * r, std::sin(a) * r), 2.2, QColor(120, 220, 255));
  }
}

void MassDriver(QPainter& p, int i, double t, QColor tier) {
  // Drawn level with the muzzle to the right, then tilted upwards; DrawComponent's restore removes
  // the turn.
  p.rotate(-30);
  const double len = 34 + 10 * t;
  p.setPen(QPen(tier.darker(300), 0.8));
  p.setBrush(Metal(QPointF(0, -6), QPointF(0, 6), tier));
  p.drawRect(QRectF(-len / 2, -7, len, 4));
  p.drawRect(QRectF(-len / 2, 3, len, 4));
  for (int k = 0; k < 4 + i % 3; ++k) {
    // The divisor is the number of coils minus one, so the first and last sit 4 units in from the
    // ends of the rails. Change it together with the loop limit. With a length of 34 and four
    // coils they run from -13 to 13.
    const double x = -len / 2 + 4 + k * (len - 8) / (3 + i % 3);
    p.setBrush(tier.darker(140));
    p.drawRect(QRectF(x - 1.5, -9, 3, 18));
  }
  PaintBall(p, QPointF(len / 2 + 6, 0), 4.5, QColor(180, 150, 110));
  GlowDot(p, QPointF(len / 2 - 2, 0), 5, QColor(120, 200, 255));
}

void PlanetHorizon(QPainter& p, QColor ground) {
  QRadialGradient g(QPointF(0, 60), 52);
  g.setColorAt(0, ground.lighter(130));
  g.setColorAt(1, ground.darker(200));
  p.setPen(QPen(QColor(150, 200, 255, 160), 1.5));
  p.setBrush(g);
  // The top of the circle is at 62 - 44 = 18, so the ground rises 14 units above the bottom edge
  // of the cell at 32.
  p.drawEllipse(QPointF(0, 62), 44, 44);
}

// Reuses the ship scanner at 80 percent size, with the ground painted first. The foot of its mast,
// at y = 22, lands at 22 * 0.8 + 6 = 23.6, below the horizon at 18, so it stands on the ground.
void PlanetaryScanner(QPainter& p, int i, double t, QColor tier) {
  PlanetHorizon(p, QColor(70, 110, 60));
  p.save();
  p.translate(0, 6);
  p.scale(0.8, 0.8);
  Scanner(p, i, t, tier);
  p.restore();
}

void PlanetaryDefence(QPainter& p, int i, double t, QColor tier) {
  PlanetHorizon(p, QColor(90, 90, 110));
  QRadialGradient g(QPointF(0, 18), 30);
  QColor c = tier;
  // Higher items get a denser dome. Alpha ends at 255, so this holds for indexes up to 9, which
  // gives 250.
  c.setAlpha(70 + i * 20);
  g.setColorAt(0, QColor(255, 255, 255, 40));
  g.setColorAt(0.85, c);
  g.setColorAt(1, tier.lighter(150));
  p.setPen(QPen(tier.lighter(140), 1.5));
  p.setBrush(g);
  // The flat side of the half ellipse lies at y = 18, level with the highest point of the ground.
  p.drawChord(QRectF(-26, -10, 52, 56), 0, 180 * 16);
  for (int k = -1; k <= 1; ++k) {
    p.setPen(QPen(QColor(60, 60, 70), 2.2));
    p.drawLine(QPointF(k * 10, 18), QPointF(k * 12, 8));
  }
  if (t > 0.5) GlowDot(p, QPointF(0, -6), 4, QColor(255, 255, 255));
}

void Terraforming(QPainter& p, int i, double t, QColor tier) {
  // Three kinds take turns; the index picks both the ground colour and the symbol at the upper
  // right.
  const int kind = i % 3;
  static const QColor grounds[] = {QColor(160, 90, 60), QColor(90, 120, 170), QColor(110, 150, 60)};
  PaintBall(p, QPointF(-4, 4), 17, grounds[kind]);
  p.setPen(QPen(tier, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  if (kind == 0) {  // temperature
    p.drawRoundedRect(QRectF(14, -22, 7, 30), 3.5, 3.5);
    PaintBall(p, QPointF(17.5, 10), 5, QColor(230, 50, 40));
  } else if (kind == 1) {  // gravity
    for (int k = 0; k < 2; ++k) {
      // Places two downward arrows one above the other, starting at y = -20 and 4.
      const double y = -20 + k * 24;
      p.drawLine(QPointF(18, y), QPointF(18, y + 12));
      p.drawPolyline(QPolygonF({QPointF(13, y + 7), QPointF(18, y + 12), QPointF(23, y + 7)}));
    }
  } else {  // radiation
    for (int k = 0; k < 3; ++k) {
      p.save();
      p.translate(16, -14);
      p.rotate(k * 120);
      p.setBrush(tier);
      // Must be repeated on each pass, since the restore brings back the thick tier-coloured pen.
      // The three blades are 60 degrees wide and 120 apart.
      p.setPen(Qt::NoPen);
      p.drawPie(QRectF(-9, -9, 18, 18), 60 * 16, 60 * 16);
      p.restore();
    }
  }
  // Shows progress as one to four lights: t = 0 gives one, 0.5 gives two and 1 gives four.
  for (int k = 0; k <= static_cast<int>(t * 3); ++k) GlowDot(p, QPointF(-18 + k * 7, 22), 2.4, QColor(255, 255, 200));
}

}  // namespace

// Paints one cell: background tile first, then the drawer chosen by category. The painter's own
// state comes back unchanged except for the pen and brush set by the tile, so cells can be drawn
// one after another on a sheet.
void DrawComponent(QPainter& p, const QRectF& cell, int category, int index, int count, int style) {
  // The first item gets 0 and the last 1; item 2 of 5 gets 2 / 4 = 0.5. A lone item takes the
  // middle, which also avoids dividing by zero.
  const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.5;
  const QColor tier = TierColour(t);
  // Tile takes the cell in sheet coordinates, so it must run before the shift and scale below; its
  // inset and corner radius therefore do not grow with the cell.
  Tile(p, cell, style);
  p.save();
  p.translate(cell.center());
  // Lets the drawers assume a cell of 64 by 64 units whatever its real size; a cell that is not
  // square stretches the picture.
  p.scale(cell.width() / 64.0, cell.height() / 64.0);
  switch (category) {
    case 1:
      Engine(p, index, t, tier);
      break;
    case 2:
      Shield(p, index, t, tier);
      break;
    case 3:
      Armor(p, index, t, tier);
      break;
    case 4:
      Scanner(p, index, t, tier);
      break;
    case 5:
      Beam(p, index, t, tier);
      break;
    case 6:
      Torpedo(p, index, t, tier);
      break;
    case 7:
      Bomb(p, index, t, tier);
      break;
    case 8:
      Mine(p, index, t, tier);
      break;
    case 9:
      MiningRobot(p, index, t, tier);
      break;
    case 10:
      Mechanical(p, index, t, tier);
      break;
    case 11:
      Electrical(p, index, t, tier);
      break;
    case 13:
      Stargate(p, index, t, tier);
      break;
    case 14:
      MassDriver(p, index, t, tier);
      break;
    case 15:
      PlanetaryScanner(p, index, t, tier);
      break;
    case 16:
      PlanetaryDefence(p, index, t, tier);
      break;
    case 17:
      Terraforming(p, index, t, tier);
      break;
    // A category without a case, such as 12, shows just the empty tile.
    default:
      break;
  }
  // Undoes the shift and scale together with any rotation, pen or brush a drawer left behind;
  // Torpedo and MassDriver rely on this.
  p.restore();
}

}  // namespace ArtGen
