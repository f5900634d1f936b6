// Ship hulls (seen from above, bow up) and orbital stations, in the four
// picture styles of the races: 0 steel, 1 bronze with round lines, 2 jade
// with facets, 3 crimson with spikes.
#include "artgen.h"

namespace ArtGen {

namespace {

// Paints one ship or one station into a cell of a painter that the caller has opened. Style picks
// the colours, index against count sets the size, and the remainder of index picks the basic
// shape. A ship starts as the points of its right half, which styles 2 and 3 alter before they are
// mirrored, filled and decorated; a station is stacked from spokes, rings and balls. Both move the
// origin to the cell's centre and restore the painter at the end, so cells can follow one another.
struct StyleColours {
  QColor hull, accent, engine;
};

// Only the low two bits count, so any style gets colours: 4 looks like 0, and 7 like 3.
StyleColours ColoursOf(int style) {
  switch (style & 3) {
    case 1:
      return {QColor(196, 150, 88), QColor(255, 176, 64), QColor(255, 150, 70)};
    case 2:
      return {QColor(92, 168, 140), QColor(130, 255, 180), QColor(140, 255, 210)};
    case 3:
      return {QColor(160, 58, 70), QColor(255, 90, 90), QColor(255, 90, 140)};
    default:
      return {QColor(150, 165, 186), QColor(90, 205, 255), QColor(120, 190, 255)};
  }
}

// A closed outline from the right half of a shape (x >= 0, bow first),
// mirrored to the left; round lines for style 1.
QPainterPath Mirrored(const std::vector<QPointF>& right, int style) {
  std::vector<QPointF> all = right;
  // Appended from stern to bow, so that the outline goes on round in one turn. Points on the axis
  // are skipped, or they would stand twice.
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (it->x() > 0.01) all.emplace_back(-it->x(), it->y());
  QPainterPath path;
  if (all.empty()) return path;
  if ((style & 3) == 1) {
    const size_t n = all.size();
    // Each point only steers a curve that ends halfway to the next point. The loop runs to n, so
    // the last curve bends round all[0] and ends where the path began. Needs two points or more.
    path.moveTo((all[0] + all[1]) / 2);
    for (size_t i = 1; i <= n; ++i) {
      const QPointF& c = all[i % n];
      const QPointF& next = all[(i + 1) % n];
      path.quadTo(c, (c + next) / 2);
    }
  } else {
    path.moveTo(all[0]);
    for (size_t i = 1; i < all.size(); ++i) path.lineTo(all[i]);
  }
  path.closeSubpath();
  return path;
}

// Fades to the same colour at alpha 0, so the disc shows no rim. Pen and brush are left changed.
void Glow(QPainter& p, QPointF centre, double radius, QColor colour) {
  QRadialGradient g(centre, radius);
  QColor inner = colour;
  inner.setAlpha(230);
  QColor outer = colour;
  outer.setAlpha(0);
  g.setColorAt(0, QColor(255, 255, 255, 240));
  g.setColorAt(0.3, inner);
  g.setColorAt(1, outer);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}

void FillHull(QPainter& p, const QPainterPath& path, QColor base, double length) {
  // Lit from the upper left; the gradient is centred on the origin, so the path must be too.
  QLinearGradient g(QPointF(-length * 0.4, -length * 0.5), QPointF(length * 0.4, length * 0.5));
  g.setColorAt(0, base.lighter(150));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(260));
  p.setBrush(g);
  p.setPen(QPen(base.darker(300), 0.9));
  p.drawPath(path);
}

}  // namespace

void DrawShipHull(QPainter& p, const QRectF& cell, int index, int count, int style) {
  const StyleColours sc = ColoursOf(style);
  // 0 for the first, 1 for the last; a single picture gets 0.5 instead of a division by zero.
  // Index 26 of 35 in a cell 64 high gives t = 0.76 and L = 51.
  const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.5;
  const double L = cell.height() * (0.46 + 0.44 * t);  // bow to stern
  const int kind = index % 7;
  p.save();
  p.translate(cell.center());
  const double h = L / 2;
  std::vector<QPointF> right;
  // Widens every seven indices, 0.28, 0.36, 0.44 of L, then starts again at index 21.
  double wing = L * (0.28 + 0.08 * ((index / 7) % 3));
  switch (kind) {
    case 0:  // needle
      right = {{0, -h}, {L * 0.07, -h * 0.4}, {L * 0.09, h * 0.5}, {wing * 0.7, h * 0.95}, {L * 0.05, h}};
      break;
    case 1:  // wedge
      right = {{0, -h}, {wing * 0.45, h * 0.3}, {wing, h * 0.9}, {L * 0.12, h * 0.8}, {L * 0.08, h}};
      break;
    case 2:  // twin hulls joined amidships
      // The axis points lie inside the tips, which leaves a notch at bow and stern.
      right = {{0, -h * 0.55}, {L * 0.12, -h * 0.6}, {L * 0.17, -h},      {L * 0.27, -h * 0.6},
               {L * 0.27, h},  {L * 0.15, h},        {L * 0.12, h * 0.2}, {0, h * 0.35}};
      break;
    case 3:  // saucer with a stern section
      right = {{0, -h},     {L * 0.3, -h * 0.82}, {L * 0.42, -h * 0.3}, {L * 0.34, h * 0.15}, {L * 0.1, h * 0.3},
               {L * 0.1, h}};
      break;
    case 4:  // freighter
      right = {{0, -h}, {L * 0.12, -h * 0.8}, {L * 0.14, h * 0.9}, {L * 0.08, h}};
      break;
    case 5:  // cruiser with swept wings
      right = {{0, -h},
               {L * 0.1, -h * 0.5},
               {L * 0.12, 0},
               {wing * 1.1, h * 0.55},
               {wing * 1.1, h * 0.8},
               {L * 0.12, h * 0.7},
               {L * 0.1, h}};
      break;
    default:  // carrier: long deck with side bays
      right = {{0, -h},       {L * 0.16, -h * 0.85}, {L * 0.16, -h * 0.1},
               {L * 0.26, 0}, {L * 0.26, h * 0.7},   {L * 0.14, h * 0.8},
               {L * 0.12, h}};
      break;
  }
  if ((style & 3) == 3) {
    // Spikes swept back from the widest point.
    size_t widest = 0;
    // The strict comparison keeps the foremost of equally wide points.
    for (size_t i = 0; i < right.size(); ++i)
      if (right[i].x() > right[widest].x()) widest = i;
    // A copy, as the insert below may move the points.
    const QPointF w = right[widest];
    right.insert(right.begin() + static_cast<long>(widest) + 1,
                 {QPointF(w.x() + L * 0.08, w.y() + L * 0.22), QPointF(w.x() * 0.85, w.y() + L * 0.1)});
  }
  if ((style & 3) == 2) {
    // Facets: every straight edge gets a corner pushed outward.
    std::vector<QPointF> faceted;
    // Turns n points into 2n - 1, so the needle's 5 become 9.
    for (size_t i = 0; i + 1 < right.size(); ++i) {
      faceted.push_back(right[i]);
      const QPointF m = (right[i] + right[i + 1]) / 2;
      faceted.emplace_back(m.x() + L * 0.03, m.y());
    }
    faceted.push_back(right.back());
    right = faceted;
  }
  // Engines first, so the hull covers their roots.
  const int engines = 1 + (kind == 2 || kind == 5 ? 1 : 0) + (index / 12);
  for (int e = 0; e < engines; ++e) {
    const double x = engines == 1 ? 0 : (e - (engines - 1) / 2.0) * L * 0.14;
    Glow(p, QPointF(x, h + L * 0.04), L * 0.09 + 1.5, sc.engine);
  }
  if (kind == 4) {
    // Cargo pods along the freighter's spine.
    for (int k = 0; k < 3; ++k) {
      // Painted before the hull, which hides the middle and leaves the ends showing.
      const QRectF pod(-L * 0.27, -h * 0.55 + k * h * 0.5, L * 0.54, h * 0.38);
      p.setPen(QPen(sc.hull.darker(300), 0.8));
      p.setBrush(sc.hull.darker(140));
      p.drawRoundedRect(pod, 1.5, 1.5);
    }
  }
  const QPainterPath body = Mirrored(right, style);
  FillHull(p, body, sc.hull, L);
  // Plating seams and a spine.
  p.setClipPath(body);
  p.setPen(QPen(QColor(0, 0, 0, 70), 0.8));
  for (int k = 1; k < 4; ++k) p.drawLine(QPointF(-L, -h + k * L / 4), QPointF(L, -h + k * L / 4));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
  p.drawLine(QPointF(0, -h * 0.8), QPointF(0, h * 0.8));
  // The glows below may spill past the outline.
  p.setClipping(false);
  if (kind == 3) {
    p.setPen(QPen(sc.hull.darker(200), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, -h * 0.35), L * 0.2, L * 0.2);
  }
  // Bridge and running lights.
  Glow(p, QPointF(0, -h * 0.55), L * 0.06 + 1.2, sc.accent);
  // A cell 32 high never gets these, as L is at most 28.8 there.
  if (L > 36) {
    Glow(p, QPointF(-L * 0.2, h * 0.5), 1.6, sc.accent);
    Glow(p, QPointF(L * 0.2, h * 0.5), 1.6, sc.accent);
  }
  p.restore();
}

void DrawOrbitalHull(QPainter& p, const QRectF& cell, int index, int count, int style) {
  const StyleColours sc = ColoursOf(style);
  const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.5;
  const double R = cell.width() * (0.2 + 0.26 * t);
  const int kind = index % 5;
  p.save();
  p.translate(cell.center());
  p.setBrush(Qt::NoBrush);
  const QColor metal = sc.hull;
  // The wider dark stroke leaves a rim of 0.8 on both sides. The gradient starts and ends in one
  // colour, so no seam shows. Needs the empty brush set above, hence rings come before any ball.
  auto ring = [&](double r, double width) {
    p.setPen(QPen(metal.darker(260), width + 1.6));
    p.drawEllipse(QPointF(0, 0), r, r);
    QConicalGradient g(0, 0, 135);
    g.setColorAt(0, metal.lighter(150));
    g.setColorAt(0.5, metal.darker(200));
    g.setColorAt(1, metal.lighter(150));
    p.setPen(QPen(QBrush(g), width));
    p.drawEllipse(QPointF(0, 0), r, r);
  };
  const int spokes = 4 + 2 * (index % 3);
  if (kind == 4) {
    // A battle sphere with a dish.
    PaintBall(p, QPointF(0, 0), R, metal);
    p.setPen(QPen(metal.darker(250), 1));
    p.drawLine(QPointF(-R, 0), QPointF(R, 0));
    PaintBall(p, QPointF(-R * 0.35, -R * 0.35), R * 0.28, metal.darker(150));
    Glow(p, QPointF(-R * 0.35, -R * 0.35), R * 0.15, sc.accent);
  } else {
    for (int s = 0; s < spokes; ++s) {
      // The same angles return below, so that balls and lights sit on the spoke ends.
      const double a = s * 6.2831853 / spokes + 0.3;
      p.setPen(QPen(metal.darker(170), 1.6 + R * 0.03));
      p.drawLine(QPointF(0, 0), QPointF(std::cos(a) * R, std::sin(a) * R));
    }
    ring(R, 2.0 + R * 0.08);
    if (kind >= 2) ring(R * 0.62, 1.6 + R * 0.05);
    if (kind == 3) {
      for (int s = 0; s < spokes; ++s) {
        const double a = s * 6.2831853 / spokes + 0.3;
        PaintBall(p, QPointF(std::cos(a) * R, std::sin(a) * R), 2.2 + R * 0.07, metal.lighter(110));
      }
    }
    if (kind == 1) {
      // A dock bay on one side.
      p.setPen(QPen(metal.darker(300), 0.8));
      p.setBrush(metal.darker(130));
      p.drawRect(QRectF(R * 0.55, -R * 0.2, R * 0.7, R * 0.4));
    }
    PaintBall(p, QPointF(0, 0), R * 0.3 + 2, metal);
    Glow(p, QPointF(0, 0), R * 0.14 + 1, sc.accent);
    for (int s = 0; s < spokes; s += 2) {
      const double a = s * 6.2831853 / spokes + 0.3;
      Glow(p, QPointF(std::cos(a) * R, std::sin(a) * R), 1.5, sc.accent);
    }
  }
  p.restore();
}

}  // namespace ArtGen
