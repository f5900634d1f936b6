// The star-map symbol sheet "Scanner" (260 x 130), the marker pin sheet
// "Markers" (13 x 13 cells: column 0 the masks, column c + 1 colour c, one row
// per pin kind) and the battle sprite sheet "Battle" (100 x 32). Every cell
// lies where the drawing code takes it from; masks are black where their
// sprite is and white around it, sprites are black around them.
#include "artgen.h"

namespace ArtGen {

namespace {

// Colours by relation: 1 self, 2 allied, 3 hostile, 4 any other; 5 several owners.
QColor Relation(int c) {
  switch (c) {
    case 1:
      return QColor(70, 150, 255);
    case 2:
      return QColor(255, 215, 40);
    case 3:
      return QColor(255, 60, 45);
    case 4:
      return QColor(205, 95, 240);
    case 5:
      return QColor(255, 255, 255);
    default:
      return QColor(175, 175, 175);
  }
}

QImage Ball(int size, QColor colour) {
  QImage image = Transparent(size, size);
  QPainter p;
  BeginSmooth(p, image);
  PaintBall(p, QPointF(size / 2.0, size / 2.0), size / 2.0, colour);
  return image;
}

// Small cells copied without a mask: every pixel set, shaded from the middle.
void SolidDot(QImage& sheet, int x, int y, int size, QColor colour) {
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const double d = std::hypot(i - (size - 1) / 2.0, j - (size - 1) / 2.0) / (size / 2.0);
      QColor c = colour;
      if (size >= 5 && d > 1.05) c = QColor(0, 0, 0);
      else c = d < 0.4 ? colour.lighter(150) : colour.darker(100 + static_cast<int>(d * 60));
      sheet.setPixel(x + i, y + j, c.rgb());
    }
  }
}

QImage Arrow(int w, int h, double angleDegrees, QColor colour) {
  QImage image = Transparent(w, h);
  QPainter p;
  BeginSmooth(p, image);
  p.translate(w / 2.0, h / 2.0);
  p.rotate(angleDegrees);
  const double s = std::min(w, h) / 2.0;
  QPainterPath path;
  path.moveTo(0, -s);
  path.lineTo(s * 0.85, s * 0.8);
  path.lineTo(0, s * 0.35);
  path.lineTo(-s * 0.85, s * 0.8);
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
  return image;
}

// A ring of four segments, one per owner class present at the point: top left
// own, top right allied, bottom right other, bottom left hostile.
QImage Badge(int size, int flags, bool battle) {
  QImage image = Transparent(size, size);
  QPainter p;
  BeginSmooth(p, image);
  const double r = size / 2.0 - (size > 12 ? 1.6 : 1.1);
  const QRectF box(size / 2.0 - r, size / 2.0 - r, 2 * r, 2 * r);
  const double width = size > 12 ? 2.6 : 1.8;
  if (battle) {
    p.setPen(QPen(QColor(255, 120, 30), width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    for (int k = 0; k < 8; ++k) {
      const double a = k * 0.785398;
      p.setPen(QPen(QColor(255, 230, 90), 1.2));
      p.drawLine(QPointF(size / 2.0 + std::cos(a) * r * 0.55, size / 2.0 + std::sin(a) * r * 0.55),
                 QPointF(size / 2.0 + std::cos(a) * (r + 1), size / 2.0 + std::sin(a) * (r + 1)));
    }
    return image;
  }
  static const int bits[4] = {1, 2, 4, 8};
  static const int colourOf[4] = {1, 2, 4, 3};
  static const int startAngle[4] = {90, 0, 270, 180};
  for (int k = 0; k < 4; ++k) {
    const bool on = (flags & bits[k]) != 0;
    QColor c = on ? Relation(colourOf[k]) : QColor(60, 60, 70);
    p.setPen(QPen(c, on ? width : width * 0.6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(box, (startAngle[k] + 6) * 16, 78 * 16);
  }
  return image;
}

QImage Mark(bool alien) {
  QImage image = Transparent(17, 17);
  QPainter p;
  BeginSmooth(p, image);
  if (alien) {
    PaintBall(p, QPointF(8.5, 8.5), 7.6, QColor(150, 60, 220));
    p.setPen(QPen(QColor(230, 255, 230), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(230, 255, 230));
    p.drawEllipse(QPointF(6, 8), 1.3, 2.1);
    p.drawEllipse(QPointF(11, 8), 1.3, 2.1);
    p.drawLine(QPointF(6.5, 12), QPointF(10.5, 12));
  } else {
    PaintBall(p, QPointF(8.5, 8.5), 7.6, QColor(220, 40, 35));
    p.setPen(QPen(QColor(255, 255, 255), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(5.5, 11.5));
  }
  return image;
}

QImage Star(int size, QColor colour) {
  QImage image = Transparent(size, size);
  QPainter p;
  BeginSmooth(p, image);
  QPainterPath star;
  for (int k = 0; k < 10; ++k) {
    const double a = -1.5707963 + k * 0.6283185;
    const double r = (k % 2 ? 0.42 : 1.0) * (size / 2.0 - 0.3);
    const QPointF v(size / 2.0 + std::cos(a) * r, size / 2.0 + 0.5 + std::sin(a) * r);
    k == 0 ? star.moveTo(v) : star.lineTo(v);
  }
  star.closeSubpath();
  p.setPen(QPen(colour.darker(200), 0.8));
  p.setBrush(colour);
  p.drawPath(star);
  return image;
}

// Pin kinds of the marker sheet, drawn so that the bottom centre of the cell
// is the marked point.
void Pin(QPainter& p, int kind, QColor c) {
  const QColor edge = c.darker(260);
  p.setPen(QPen(edge, 0.9));
  p.setBrush(c);
  auto poly = [&](std::initializer_list<QPointF> points) { p.drawPolygon(QPolygonF(points)); };
  switch (kind % 16) {
    case 0:  // push pin
      p.drawLine(QPointF(6.5, 13), QPointF(6.5, 7));
      PaintBall(p, QPointF(6.5, 4.5), 4, c);
      break;
    case 1:  // flag
      p.setPen(QPen(QColor(200, 200, 200), 1.2));
      p.drawLine(QPointF(2.5, 13), QPointF(2.5, 1));
      p.setPen(QPen(edge, 0.8));
      poly({{3, 1}, {12, 3.5}, {3, 7}});
      break;
    case 2: {  // star
      QPainterPath s;
      for (int k = 0; k < 10; ++k) {
        const double a = -1.5707963 + k * 0.6283185;
        const double r = k % 2 ? 2.4 : 5.8;
        const QPointF v(6.5 + std::cos(a) * r, 6.5 + std::sin(a) * r);
        k == 0 ? s.moveTo(v) : s.lineTo(v);
      }
      s.closeSubpath();
      p.drawPath(s);
      break;
    }
    case 3:
      p.drawEllipse(QPointF(6.5, 6.5), 5.5, 5.5);
      break;  // circle
    case 4:
      p.drawRect(QRectF(1.5, 1.5, 10, 10));
      break;  // square
    case 5:
      poly({{6.5, 1}, {12, 12}, {1, 12}});
      break;  // triangle
    case 6:
      poly({{6.5, 0.5}, {12, 6.5}, {6.5, 12.5}, {1, 6.5}});
      break;  // diamond
    case 7:
      poly({{1, 1}, {12, 1}, {6.5, 12.5}});
      break;   // down arrow
    case 8: {  // cross
      p.setPen(QPen(c, 3.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(2.5, 2.5), QPointF(10.5, 10.5));
      p.drawLine(QPointF(10.5, 2.5), QPointF(2.5, 10.5));
      break;
    }
    case 9: {  // crosshair
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(c, 1.6));
      p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
      p.drawLine(QPointF(6.5, 0), QPointF(6.5, 13));
      p.drawLine(QPointF(0, 6.5), QPointF(13, 6.5));
      break;
    }
    case 10:
      poly({{6.5, 0.5}, {12, 3}, {11, 9}, {6.5, 12.5}, {2, 9}, {1, 3}});
      break;    // shield
    case 11: {  // hexagon
      QPolygonF hex;
      for (int k = 0; k < 6; ++k) hex << QPointF(6.5 + std::cos(k * 1.047) * 5.8, 6.5 + std::sin(k * 1.047) * 5.8);
      p.drawPolygon(hex);
      break;
    }
    case 12: {  // exclamation
      p.drawRoundedRect(QRectF(4.5, 0.5, 4, 8), 1.5, 1.5);
      p.drawEllipse(QPointF(6.5, 11), 2, 2);
      break;
    }
    case 13: {  // lightning
      poly({{8, 0.5}, {2.5, 7}, {6, 7}, {4.5, 12.5}, {10.5, 5}, {7, 5}});
      break;
    }
    case 14: {  // ring with a dot
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(c, 2.2));
      p.drawEllipse(QPointF(6.5, 6.5), 4.6, 4.6);
      p.setBrush(c);
      p.drawEllipse(QPointF(6.5, 6.5), 1.6, 1.6);
      break;
    }
    default: {  // house (a base)
      poly({{6.5, 0.5}, {12.5, 6}, {11, 6}, {11, 12.5}, {2, 12.5}, {2, 6}, {0.5, 6}});
      break;
    }
  }
  if (kind >= 16) {
    // The second sixteen kinds carry a bright dot in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 1.4, 1.4);
  }
}

QImage Burst(int size, QColor inner, QColor outer, int rays) {
  QImage image = Transparent(size, size);
  QPainter p;
  BeginSmooth(p, image);
  const double c = size / 2.0;
  QPainterPath star;
  for (int k = 0; k < rays * 2; ++k) {
    const double a = k * 3.14159265 / rays;
    const double r = (k % 2 ? 0.45 : 1.0) * (c - 0.3);
    const QPointF v(c + std::cos(a) * r, c + std::sin(a) * r);
    k == 0 ? star.moveTo(v) : star.lineTo(v);
  }
  star.closeSubpath();
  QRadialGradient g(QPointF(c, c), c);
  g.setColorAt(0, QColor(255, 255, 240));
  g.setColorAt(0.35, inner);
  g.setColorAt(1, outer);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(star);
  return image;
}

}  // namespace

bool MakeMapSprites(const Folders& f) {
  QImage s = Filled(260, 130, Qt::black);

  // Dots of row 0 (3 x 3, no mask): never seen, unowned, then the four relations.
  SolidDot(s, 0, 0, 3, QColor(110, 110, 120));
  SolidDot(s, 3, 0, 3, QColor(200, 200, 200));
  for (int c = 1; c <= 4; ++c) SolidDot(s, 3 + 3 * c, 0, 3, Relation(c));
  // Row 1 (5 x 5, no mask): the small owned planets.
  for (int c = 1; c <= 4; ++c) SolidDot(s, 5 * (c - 1), 3, 5, Relation(c));
  // Discs of rows 2 .. 9 with their masks at column 0.
  static const int tops[10] = {0, 3, 8, 15, 24, 35, 48, 63, 80, 99};
  for (int row = 2; row <= 9; ++row) {
    const int size = 3 + 2 * row;
    for (int c = 1; c <= 4; ++c) {
      const QImage ball = Ball(size, Relation(c));
      PutMask(s, ball, 0, tops[row]);
      PutPicture(s, ball, size * c, tops[row]);
    }
  }
  // The unowned planet of the large icons (row 4).
  PutPicture(s, Ball(11, QColor(190, 190, 190)), 55, 24);

  // Starbase and installation signs: 3 x 3 and 5 x 5.
  SolidDot(s, 18, 0, 3, QColor(120, 255, 255));
  SolidDot(s, 21, 0, 3, QColor(140, 170, 190));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.setPixel(24 + i, j, qRgb(0, 0, 0));
  SolidDot(s, 27, 0, 3, QColor(255, 150, 40));
  SolidDot(s, 30, 0, 3, QColor(255, 80, 255));
  {
    QImage dock = Transparent(5, 5);
    QPainter p;
    BeginSmooth(p, dock);
    p.setPen(QPen(QColor(120, 255, 255), 1.3));
    p.drawEllipse(QRectF(0.8, 0.8, 3.4, 3.4));
    p.end();
    PutPicture(s, dock, 20, 3);
    PutPicture(s, Ball(5, QColor(140, 170, 190)), 25, 3);
    const QImage round = Ball(5, Qt::white);
    PutMask(s, round, 30, 3);
    PutPicture(s, Ball(5, QColor(255, 150, 40)), 35, 3);
    PutPicture(s, Ball(5, QColor(255, 80, 255)), 40, 3);
  }

  // Mineral packets (5 x 5 diamonds).
  {
    auto diamond = [](QColor c) {
      QImage image = Transparent(5, 5);
      QPainter p;
      BeginSmooth(p, image);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(2.5, -0.2), QPointF(5.2, 2.5), QPointF(2.5, 5.2), QPointF(-0.2, 2.5)}));
      return image;
    };
    PutMask(s, diamond(Qt::white), 35, 9);
    static const int xs[4] = {40, 45, 50, 55};
    for (int c = 1; c <= 4; ++c) PutPicture(s, diamond(Relation(c).lighter(115)), xs[c - 1], 9);
  }
  // Wormhole (9 x 9).
  {
    QImage w = Transparent(9, 9);
    QPainter p;
    BeginSmooth(p, w);
    QConicalGradient g(4.5, 4.5, 0);
    g.setColorAt(0, QColor(200, 120, 255));
    g.setColorAt(0.5, QColor(80, 220, 255));
    g.setColorAt(1, QColor(200, 120, 255));
    p.setPen(QPen(QBrush(g), 2.0));
    p.drawEllipse(QRectF(1.2, 1.2, 6.6, 6.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(4.5, 4.5), 1.2, 1.2);
    p.end();
    PutSprite(s, w, 45, 15, 54, 15);
  }
  // Focus arrows, standing below the point and pointing up at it.
  PutSprite(s, Arrow(9, 10, 0, QColor(255, 240, 90)), 64, 0, 73, 0);
  PutSprite(s, Arrow(13, 14, 0, QColor(120, 255, 120)), 82, 0, 95, 0);
  // Ownership marks (17 x 17) with one mask.
  PutMask(s, Ball(17, Qt::white), 91, 15);
  PutPicture(s, Mark(false), 108, 15);
  PutPicture(s, Mark(true), 125, 15);
  // Debris (7 x 7): self, another owner, no owner.
  {
    auto debris = [](QColor c) {
      QImage image = Transparent(7, 7);
      QPainter p;
      BeginSmooth(p, image);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(0.5, 1), QPointF(3.5, 0.3), QPointF(2.5, 3.2)}));
      p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(6.8, 3.5), QPointF(5, 6.5), QPointF(3.5, 4.5)}));
      p.drawPolygon(QPolygonF({QPointF(0.3, 4.5), QPointF(2.6, 4.2), QPointF(1.5, 6.8)}));
      return image;
    };
    PutMask(s, debris(Qt::white), 114, 0);
    PutPicture(s, debris(Relation(1).lighter(120)), 121, 0);
    PutPicture(s, debris(QColor(255, 140, 90)), 128, 0);
    PutPicture(s, debris(QColor(170, 170, 170)), 135, 0);
  }
  // Who-is-here badges for the flag combinations 1 .. 15, and in battle.
  static const int large[16][2] = {{0, 0},    {114, 33}, {133, 33}, {95, 52},  {171, 33}, {133, 52},
                                   {171, 52}, {114, 71}, {152, 33}, {114, 52}, {152, 52}, {95, 71},
                                   {190, 52}, {133, 71}, {133, 90}, {190, 33}};
  static const int small[16][2] = {{0, 0},    {154, 0},  {165, 0},  {143, 11}, {187, 0},  {165, 11},
                                   {187, 11}, {154, 22}, {176, 0},  {154, 11}, {176, 11}, {143, 22},
                                   {198, 11}, {165, 22}, {176, 22}, {198, 0}};
  PutMask(s, Badge(19, 15, false), 95, 33);
  PutMask(s, Badge(11, 15, false), 143, 0);
  for (int flags = 1; flags <= 15; ++flags) {
    PutPicture(s, Badge(19, flags, false), large[flags][0], large[flags][1]);
    PutPicture(s, Badge(11, flags, false), small[flags][0], small[flags][1]);
  }
  PutSprite(s, Badge(19, 0, true), 127, 110, 146, 110);
  PutSprite(s, Badge(11, 0, true), 106, 99, 117, 99);
  // Value-view flags (8 x 7, copied whole).
  for (int c = 1; c <= 4; ++c) {
    static const int xs[5] = {0, 96, 104, 112, 120};
    const QColor colour = Relation(c);
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 8; ++i) {
        const double wave = std::sin(i * 0.8 + j * 0.2) * 0.18;
        s.setPixel(xs[c] + i, 91 + j,
                   (i == 0 ? QColor(200, 200, 200) : colour.darker(100 + static_cast<int>((wave + 0.2) * 120))).rgb());
      }
  }
  // The planet summary's badge (14 x 14).
  PutSprite(s, Star(14, QColor(255, 210, 60)), 152, 71, 152, 85);
  // Fleets: eight directions of 45 degrees, row d pointing d x 45 degrees
  // clockwise from north. Small arrows (7 x 7) by owner, then the larger
  // symbol of the selected fleet (11 x 11).
  for (int d = 0; d < 8; ++d) {
    const double angle = d * 45.0;
    PutMask(s, Arrow(7, 7, angle, Qt::white), 166, 72 + d * 7);
    static const int xs[5] = {173, 180, 187, 194, 201};
    static const int relation[5] = {1, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) PutPicture(s, Arrow(7, 7, angle, Relation(relation[k])), xs[k], 72 + d * 7);
    QImage selected = Arrow(11, 11, angle, Qt::white);
    if (d == 0) {
      // The first mask also serves the battle symbol drawn with it.
      QPainter p(&selected);
      p.drawImage(0, 0, Burst(11, Qt::white, Qt::white, 6));
    }
    PutMask(s, selected, 221, d * 11);
    PutPicture(s, Arrow(11, 11, angle, QColor(110, 255, 120)), 232, d * 11);
    PutPicture(s, Arrow(11, 11, angle, QColor(255, 170, 60)), 243, d * 11);
  }
  PutPicture(s, Burst(11, QColor(255, 200, 60), QColor(230, 40, 20), 6), 210, 0);
  // A fleet at a battle (9 x 9).
  PutSprite(s, Burst(9, QColor(255, 190, 60), QColor(220, 40, 20), 5), 106, 111, 115, 111);
  if (!WriteBmp(f.bitmaps + "/SCANNER.BMP", s)) return false;

  // Marker pins: 32 kinds by 15 colours.
  static const QColor palette[15] = {
      QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 0),     QColor(255, 0, 0),     QColor(0, 0, 255),
      QColor(255, 0, 255),   QColor(0, 255, 255), QColor(128, 0, 0),     QColor(0, 128, 0),     QColor(128, 128, 0),
      QColor(128, 0, 128),   QColor(0, 128, 128), QColor(192, 192, 192), QColor(128, 128, 128), QColor(0, 0, 128)};
  QImage markers = Filled(13 * 16, 13 * 32, Qt::black);
  for (int kind = 0; kind < 32; ++kind) {
    auto pin = [kind](QColor c) {
      QImage image = Transparent(13, 13);
      QPainter p;
      BeginSmooth(p, image);
      Pin(p, kind, c);
      return image;
    };
    PutMask(markers, pin(Qt::white), 0, kind * 13);
    for (int c = 0; c < 15; ++c) PutPicture(markers, pin(palette[c]), 13 * (c + 1), kind * 13);
  }
  if (!WriteBmp(f.bitmaps + "/MARKERS.BMP", markers)) return false;

  // Battle sprites.
  QImage battle = Filled(100, 32, Qt::black);
  {
    QImage token = Transparent(32, 32);
    QPainter p;
    BeginSmooth(p, token);
    DrawShipHull(p, QRectF(0, 0, 32, 32), 12, 35, 0);
    p.end();
    PutPicture(battle, token, 0, 0);
  }
  PutMask(battle, Ball(17, Qt::white), 32, 0);
  PutPicture(battle, Burst(17, QColor(255, 255, 140), QColor(255, 200, 40), 8), 49, 0);
  PutPicture(battle, Burst(17, QColor(255, 150, 40), QColor(220, 40, 20), 7), 66, 0);
  PutPicture(battle, Ball(17, QColor(90, 120, 170)), 83, 0);
  PutSprite(battle, Ball(9, QColor(255, 210, 120)), 32, 18, 41, 18);
  PutSprite(battle, Ball(7, QColor(255, 150, 50)), 50, 18, 57, 18);
  PutSprite(battle, Ball(5, QColor(230, 100, 40)), 64, 18, 69, 18);
  PutSprite(battle, Ball(3, QColor(190, 70, 30)), 74, 18, 77, 18);
  return WriteBmp(f.bitmaps + "/BATTLE.BMP", battle);
}

}  // namespace ArtGen
