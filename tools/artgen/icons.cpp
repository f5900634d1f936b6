// Small bitmap resources (the bolt, the cargo and minefield patterns, tool
// glyphs, list check marks, mail and link icons, task icons, the no-data
// picture and the marker icon), the pictures of the image lists (EMBLEM.BMP,
// STYLE.BMP, MAILEVS.BMP, OTHERSO.BMP), the cursors and the tray icons.
#include "artgen.h"

namespace ArtGen {

namespace {

// Paints the client's small pictures in code and writes each to its own file. Most are strips of
// equal cells: Strip gives a drawing function a fresh cell and its index, cuts the edges hard when
// the background is fuchsia, and lays the cell into the row. The helpers for people, envelopes,
// emblems and cursors draw into the painter they are given and leave its pen and brush changed, so
// a caller sets its own before drawing on. A cell's index is its meaning, so the order within a
// strip must stay. The three Make functions return false at the first write that fails.
const QColor kFuchsia(255, 0, 255);
// Background of the link strip. It is not the fuchsia that Strip tests for, so those cells keep
// their soft edges and blend into the silver.
const QColor kSilver(192, 192, 192);

// A cell whose edge pixels are either wholly drawn or wholly left: a
// picture on the fuchsia the client takes as transparent must not blend with
// it, or its edges show a magenta fringe.
QImage HardEdges(const QImage& cell) {
  // Straight ARGB holds colour and alpha apart, so a pixel of alpha 200 can be made opaque in its
  // own colour. The conversion also yields a separate image, and the caller's cell stays as it
  // was.
  QImage out = cell.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = out.pixel(x, y);
      // The cut lies at half coverage: alpha 127 is dropped, 128 becomes 255. A dropped pixel has
      // alpha 0, so the strip's background stays untouched there when the cell is laid over it.
      out.setPixel(x, y, qAlpha(c) < 128 ? qRgba(0, 0, 0, 0) : qRgba(qRed(c), qGreen(c), qBlue(c), 255));
    }
  return out;
}

// A strip of n cells of w x h, each drawn by the function on a transparent
// cell and composited over the background colour.
template <typename Draw>
QImage Strip(int n, int w, int h, QColor background, Draw draw) {
  // The drawing function works in cell coordinates, from 0,0 to w,h, and gets i from 0 to n - 1.
  // With a fresh image and painter for each cell, no pen, clip or transform carries over to the
  // next one, and whatever reaches past the cell's border is cut off instead of running into its
  // neighbour.
  QImage strip = Filled(n * w, h, background);
  for (int i = 0; i < n; ++i) {
    QImage cell = Transparent(w, h);
    QPainter p;
    BeginSmooth(p, cell);
    draw(p, i);
    // The painter must let go of the cell before the next line replaces the image under it.
    p.end();
    // An exact colour match decides: cells on white, black or silver stay smooth, because there
    // the blended edge pixels are wanted.
    if (background == kFuchsia) cell = HardEdges(cell);
    // Lives for one turn of the loop only, so the strip has no painter open on it when it is
    // returned.
    QPainter s(&strip);
    s.drawImage(i * w, 0, cell);
  }
  return strip;
}

// The flap is one line from corner to corner by way of a point 1 below the centre. The fold keeps
// that depth whatever the size of r, so very flat envelopes would look fully open.
void Envelope(QPainter& p, QRectF r, QColor c) {
  p.setPen(QPen(c.darker(250), 1));
  p.setBrush(c);
  p.drawRect(r);
  p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.center().y() + 1), r.topRight()}));
}

// The point is not the middle of the figure: the head's top lies 0.73 s above it and the flat base
// of the shoulders 0.35 s below. With s = 16 at y = 18 the figure runs from about 6.3 to 23.6,
// which is why callers place it below the centre of a cell.
void Person(QPainter& p, QPointF at, double s, QColor c) {
  p.setPen(QPen(c.darker(250), 0.8));
  p.setBrush(c);
  p.drawEllipse(at + QPointF(0, -s * 0.45), s * 0.28, s * 0.28);
  // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, closed by a
  // straight base. Only half of the 0.9 s height is therefore visible.
  p.drawChord(QRectF(at.x() - s * 0.5, at.y() - s * 0.1, s, s * 0.9), 0, 180 * 16);
}

// All lengths scale with s, the line width too. The hook reaches about 0.68 s above the point and
// the dot ends 0.65 s below it, so the mark sits nearly centred.
void QuestionMark(QPainter& p, QPointF at, double s, QColor c) {
  QPainterPath q;
  q.moveTo(at + QPointF(-s * 0.35, -s * 0.3));
  q.cubicTo(at + QPointF(-s * 0.35, -s * 0.8), at + QPointF(s * 0.4, -s * 0.8), at + QPointF(s * 0.38, -s * 0.3));
  q.cubicTo(at + QPointF(s * 0.36, 0), at + QPointF(0, 0), at + QPointF(0, s * 0.3));
  p.setPen(QPen(c, s * 0.18, Qt::SolidLine, Qt::RoundCap));
  // The hook is an open path; with a brush set, its bow would be filled in.
  p.setBrush(Qt::NoBrush);
  p.drawPath(q);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(at + QPointF(0, s * 0.55), s * 0.1, s * 0.1);
}

// Emblems: a field shape, a colour pair and a charge; fifty distinct ones.
void Emblem(QPainter& p, int i) {
  static const QColor fields[10] = {
      QColor(200, 40, 40),  QColor(40, 90, 210),  QColor(30, 150, 60),   QColor(220, 180, 30), QColor(140, 50, 190),
      QColor(20, 160, 170), QColor(230, 110, 30), QColor(160, 160, 175), QColor(120, 70, 40),  QColor(220, 80, 160)};
  static const QColor charges[5] = {QColor(250, 250, 250), QColor(250, 220, 60), QColor(30, 30, 30),
                                    QColor(250, 250, 250), QColor(250, 220, 60)};
  // Colour goes by the last digit of i and shape by the tens, so for 0 to 49 no two emblems share
  // both. Emblem 23 has field 3, shape 2, charge colour (2 + 23) % 5 = 0 and charge 23 % 7 = 2,
  // the chevrons.
  const QColor field = fields[i % 10];
  // Adding the tens shifts the charge colour from one shape to the next, so that a field colour
  // does not keep the same partner through all five shapes.
  const QColor charge = charges[(i / 10 + i) % 5];
  const int shape = i / 10;
  QPainterPath outline;
  switch (shape) {
    case 0:  // shield
      outline.moveTo(4, 3);
      outline.lineTo(28, 3);
      outline.lineTo(28, 15);
      outline.cubicTo(28, 23, 20, 27, 16, 30);
      outline.cubicTo(12, 27, 4, 23, 4, 15);
      outline.closeSubpath();
      break;
    case 1:
      outline.addEllipse(QRectF(3, 3, 26, 26));
      break;
    case 2:
      outline.addPolygon(QPolygonF({QPointF(16, 1.5), QPointF(30.5, 16), QPointF(16, 30.5), QPointF(1.5, 16)}));
      outline.closeSubpath();
      break;
    case 3: {
      QPolygonF hex;
      // Steps of 60 degrees in radians, begun at 30 degrees, which puts corners at the top and
      // bottom and makes the left and right sides upright.
      for (int k = 0; k < 6; ++k)
        hex << QPointF(16 + std::cos(k * 1.047 + 0.5236) * 14.5, 16 + std::sin(k * 1.047 + 0.5236) * 14.5);
      outline.addPolygon(hex);
      outline.closeSubpath();
      break;
    }
    // Takes shape 4, emblems 40 to 49.
    default:
      outline.addRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
      break;
  }
  QLinearGradient g(0, 0, 32, 32);
  g.setColorAt(0, field.lighter(140));
  g.setColorAt(1, field.darker(160));
  p.setPen(QPen(field.lighter(170), 1.4));
  p.setBrush(g);
  p.drawPath(outline);
  // Set only after the outline is drawn: the clip runs along the middle of the rim's stroke and
  // would cut off its outer half. From here on the charge cannot spill over the edge of the field.
  p.setClipPath(outline);
  // Starting point for all charges: stroke and fill in the charge colour. The cases below switch
  // off whichever of the two they do not want.
  p.setPen(QPen(charge, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(charge);
  // Seven does not divide ten, so emblems of one field colour get different charges: 0 has the
  // star, 10 the ringed planet, 20 the cross, 30 the chevrons and 40 the eye.
  switch (i % 7) {
    case 0: {  // star
      QPainterPath s;
      for (int k = 0; k < 10; ++k) {
        // Begins straight up, as y grows downward, and goes on in steps of 36 degrees. Even
        // corners are the tips at 9.5, odd ones the notches at 3.8, which makes five points.
        const double a = -1.5707963 + k * 0.6283185;
        const double r = k % 2 ? 3.8 : 9.5;
        const QPointF v(16 + std::cos(a) * r, 16.5 + std::sin(a) * r);
        k == 0 ? s.moveTo(v) : s.lineTo(v);
      }
      s.closeSubpath();
      p.setPen(Qt::NoPen);
      p.drawPath(s);
      break;
    }
    case 1: {  // crescent
      QPainterPath moon;
      moon.addEllipse(QRectF(7, 7, 18, 18));
      QPainterPath bite;
      bite.addEllipse(QRectF(12, 5, 17, 17));
      p.setPen(Qt::NoPen);
      // The bite is taken out of the shape and not painted over it, so the field's gradient shows
      // through in the hollow.
      p.drawPath(moon.subtracted(bite));
      break;
    }
    case 2:  // chevrons
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(16, 7), QPointF(24, 12)}));
      p.drawPolyline(QPolygonF({QPointF(8, 19), QPointF(16, 14), QPointF(24, 19)}));
      p.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(16, 21), QPointF(24, 26)}));
      break;
    case 3:  // planet with ring
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(16, 16), 6.5, 6.5);
      p.setBrush(Qt::NoBrush);
      // Ring and planet have the same colour, so the ring can be told apart only where it stands
      // out, 4.5 on either side of the ball.
      p.setPen(QPen(charge, 1.6));
      p.drawEllipse(QPointF(16, 16), 11, 4);
      break;
    case 4:  // lightning
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF(
          {QPointF(19, 4), QPointF(9, 18), QPointF(15, 18), QPointF(12, 28), QPointF(23, 13), QPointF(17, 13)}));
      break;
    case 5:  // eye
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(6, 11, 20, 10));
      p.setBrush(charge);
      p.drawEllipse(QPointF(16, 16), 3.2, 3.2);
      break;
    default:  // cross
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(13.5, 6, 5, 20));
      p.drawRect(QRectF(6, 13.5, 20, 5));
      break;
  }
  p.setClipping(false);
}

void Cursor(QPainter& p, int kind) {
  const QColor white(255, 255, 255), black(0, 0, 0);
  // Builds all three hands from rounded boxes. Pointing is tested first, so closed has no effect
  // when both are set.
  auto hand = [&](bool closed, bool pointing) {
    QPainterPath path;
    if (pointing) {
      path.addRoundedRect(QRectF(9, 1, 5, 16), 2.5, 2.5);
      path.addRoundedRect(QRectF(7, 12, 16, 14), 5, 5);
      path.addRoundedRect(QRectF(14, 9, 4.5, 8), 2, 2);
      path.addRoundedRect(QRectF(18, 10, 4.5, 8), 2, 2);
      path.addRoundedRect(QRectF(3, 13, 6, 9), 3, 3);
    } else if (closed) {
      path.addRoundedRect(QRectF(7, 9, 19, 17), 6, 6);
      // Four fingers of 4.5 side by side, from x = 8 to 26, short enough to read as knuckles.
      for (int k = 0; k < 4; ++k) path.addRoundedRect(QRectF(8 + k * 4.5, 6, 4.5, 7), 2, 2);
    } else {
      path.addRoundedRect(QRectF(8, 12, 17, 15), 6, 6);
      // The outer two fingers begin 3 lower than the middle two, at y = 5 against 2.
      for (int k = 0; k < 4; ++k)
        path.addRoundedRect(QRectF(8.5 + k * 4.2, 2 + (k == 0 || k == 3 ? 3 : 0), 4.2, 14), 2, 2);
      path.addRoundedRect(QRectF(2, 13, 8, 5), 2.5, 2.5);
    }
    // Merges the overlapping boxes into one silhouette. Without it the black pen would trace each
    // box and draw lines across the palm.
    path = path.simplified();
    p.setPen(QPen(black, 1.3));
    p.setBrush(white);
    p.drawPath(path);
  };
  switch (kind) {
    case 0:
      hand(false, false);
      break;
    case 1:
      hand(true, false);
      break;
    case 2:
      hand(false, true);
      break;
    case 3:
    case 4: {  // the map cross, and the same with a plus
      p.setBrush(Qt::NoBrush);
      // The whole cross is drawn in wide black first and then in narrow white, which leaves a
      // black edge of 0.9 on both sides, so it can be seen on light and dark ground. Two full
      // passes also keep black from crossing white where parts meet.
      for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? black : white, pass == 0 ? 3.2 : 1.4));
        p.drawEllipse(QPointF(15.5, 15.5), 7, 7);
        p.drawLine(QPointF(15.5, 2), QPointF(15.5, 10));
        p.drawLine(QPointF(15.5, 21), QPointF(15.5, 29));
        p.drawLine(QPointF(2, 15.5), QPointF(10, 15.5));
        p.drawLine(QPointF(21, 15.5), QPointF(29, 15.5));
      }
      // The disc comes after both passes so that it covers the cross at the lower right.
      if (kind == 4) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 200, 60));
        p.drawEllipse(QPointF(25, 25), 6, 6);
        p.setPen(QPen(white, 2));
        p.drawLine(QPointF(25, 21.5), QPointF(25, 28.5));
        p.drawLine(QPointF(21.5, 25), QPointF(28.5, 25));
      }
      break;
    }
    case 5:
      break;    // nothing: the cursor that hides the pointer
    default: {  // the bin for dropped components
      p.setPen(QPen(black, 1.2));
      p.setBrush(QColor(200, 205, 215));
      p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(24, 10), QPointF(22, 29), QPointF(10, 29)}));
      p.drawRect(QRectF(6, 6, 20, 4));
      p.drawRect(QRectF(13, 3, 6, 3));
      // The ribs lean inward with the tapering bin: 12, 16, 20 at the top become 12.5, 16, 19.5 at
      // the bottom.
      for (int k = 0; k < 3; ++k) p.drawLine(QPointF(12 + k * 4, 13), QPointF(12.5 + k * 3.5, 26));
      break;
    }
  }
}

}  // namespace

// Each picture is finished and written before the next one is begun, so a false return leaves the
// earlier files in place and the later ones as they were.
bool MakeSmallBitmaps(const Folders& f) {
  // Bolt head (4 x 4).
  QImage bolt = Filled(4, 4, QColor(90, 95, 105));
  // Lit from the upper left: the brightest pixel lies there and the tones fall towards the lower
  // right, where the loop below adds a dark edge.
  bolt.setPixel(1, 1, qRgb(235, 238, 245));
  bolt.setPixel(2, 1, qRgb(190, 195, 205));
  bolt.setPixel(1, 2, qRgb(190, 195, 205));
  bolt.setPixel(2, 2, qRgb(140, 145, 155));
  // One loop sets both the bottom row and the right column; the corner 3,3 is written twice with
  // the same colour.
  for (int k = 0; k < 4; ++k) {
    bolt.setPixel(k, 3, qRgb(50, 52, 60));
    bolt.setPixel(3, k, qRgb(50, 52, 60));
  }
  if (!WriteBmp(f.bitmaps + "/BOLT.BMP", bolt)) return false;
  // Cargo hold pattern (8 x 8): light crate boards with diagonal braces.
  QImage cargo = Filled(8, 8, QColor(214, 194, 146));
  // The diagonal leaves the tile at one corner and enters the next tile at the opposite one, so
  // braces run on unbroken when the pattern repeats. At k = 7 both lines hit pixel 7,0, and the
  // board's edge, written second, wins.
  for (int k = 0; k < 8; ++k) {
    cargo.setPixel(k, 7 - k, qRgb(168, 144, 96));
    cargo.setPixel(k, 0, qRgb(190, 170, 122));
  }
  if (!WriteBmp(f.bitmaps + "/CARGO.BMP", cargo)) return false;
  // Minefield patterns (8 x 8): black dots on white; the drawing replaces the
  // black by the owner's colour.
  QImage standard = Filled(8, 8, Qt::white);
  // Four single pixels out of 64, spaced so that the repeated tile shows no rows; the heavy
  // pattern below sets twelve.
  for (const QPoint& d : {QPoint(1, 1), QPoint(5, 3), QPoint(2, 5), QPoint(6, 7)}) standard.setPixel(d, qRgb(0, 0, 0));
  if (!WriteBmp(f.bitmaps + "/MFLD_STD.BMP", standard)) return false;
  QImage heavy = Filled(8, 8, Qt::white);
  // Each dot is an L of three pixels: the given one, its right neighbour and the one below.
  for (const QPoint& c : {QPoint(1, 1), QPoint(5, 1), QPoint(3, 5), QPoint(7, 5)}) {
    heavy.setPixel(c, qRgb(0, 0, 0));
    // The wrap keeps the tile seamless: the dot at 7,5 has its right neighbour at 0,5, which lies
    // next to it once the pattern repeats. It also keeps the write inside the image.
    heavy.setPixel((c.x() + 1) % 8, c.y(), qRgb(0, 0, 0));
    heavy.setPixel(c.x(), (c.y() + 1) % 8, qRgb(0, 0, 0));
  }
  if (!WriteBmp(f.bitmaps + "/MFLD_HVI.BMP", heavy)) return false;

  // Tool glyphs (16 x 16 on fuchsia, the colour their buttons take as transparent):
  // 0 planet, 1 fleet, 2 marker, 3 memo empty, 4 memo written, 5..9 the
  // view filters (normal, minerals, concentration, value, population),
  // 10/11 load, 12/13 log in, 14/15 log out (each enabled, then disabled),
  // 16 previous object, 17 centre on the object, 18 next object.
  QImage glyphs = Strip(19, 16, 16, kFuchsia, [](QPainter& p, int i) {
    // True for 11, 13 and 15, the second of each enabled and disabled pair.
    const bool disabled = i >= 10 && i < 16 && (i % 2) == 1;
    const QColor mineral[3] = {QColor(40, 90, 230), QColor(40, 150, 60), QColor(230, 190, 30)};
    // Folds each pair onto its even index, so both twins run the same drawing code: 13 becomes 10
    // + (3 / 2) * 2 = 12. All other indices pass unchanged. Inside the cases i is still the real
    // index.
    switch (i < 10 || i >= 16 ? i : 10 + ((i - 10) / 2) * 2) {
      case 0:
        PaintBall(p, QPointF(8, 8), 6.5, QColor(70, 140, 230));
        break;
      case 1:
        p.setPen(QPen(QColor(40, 40, 60), 0.8));
        p.setBrush(QColor(170, 180, 200));
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(13, 14), QPointF(8, 11), QPointF(3, 14)}));
        break;
      case 2:
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(8, 15), QPointF(8, 8));
        PaintBall(p, QPointF(8, 5), 4.2, QColor(230, 50, 40));
        break;
      case 3:
      case 4:
        p.setPen(QPen(QColor(90, 80, 40), 1));
        p.setBrush(QColor(255, 245, 170));
        p.drawPolygon(QPolygonF(
            {QPointF(2.5, 1.5), QPointF(11, 1.5), QPointF(13.5, 4), QPointF(13.5, 14.5), QPointF(2.5, 14.5)}));
        // The written memo is the empty one with lines on top, so the two sheets match exactly.
        if (i == 4) {
          p.setPen(QPen(QColor(40, 40, 120), 1));
          for (int k = 0; k < 4; ++k) p.drawLine(QPointF(4.5, 5 + k * 2.5), QPointF(11.5, 5 + k * 2.5));
        }
        break;
      case 5:
        PaintBall(p, QPointF(8, 8), 5.5, QColor(70, 140, 230));
        break;
      case 6:
      case 7:
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 3; ++k) {
          p.setBrush(mineral[k]);
          // The two filters share colours and axes and differ in the bars: 5, 8.5, 12 rising for
          // minerals, 11, 8, 5 falling for concentration. Each bar stands on y = 14, so its top is
          // 14 less the height.
          const double height = i == 6 ? 5 + k * 3.5 : 11 - k * 3;
          p.drawRect(QRectF(3.5 + k * 4, 14 - height, 3, height));
        }
        if (i == 7) {
          p.setBrush(QColor(255, 255, 255));
          p.drawEllipse(QPointF(12.5, 3), 1.5, 1.5);
        }
        break;
      case 8:
        PaintBall(p, QPointF(6.5, 10), 5, QColor(60, 180, 80));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(11.5, 15), QPointF(11.5, 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 60, 40));
        p.drawRect(QRectF(12, 1.5, 3.5, 3));
        break;
      case 9:
        PaintBall(p, QPointF(4, 11), 2.5, QColor(230, 200, 60));
        PaintBall(p, QPointF(8.5, 9.5), 3.5, QColor(230, 200, 60));
        PaintBall(p, QPointF(12, 6), 3.8, QColor(230, 200, 60));
        break;
      case 10: {  // load: a folder
        p.setPen(QPen(QColor(110, 80, 20), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF(
            {QPointF(1, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(15, 5.5), QPointF(15, 14), QPointF(1, 14)}));
        break;
      }
      case 12:    // log in: an arrow into a door
      case 14: {  // log out: an arrow out of it
        p.setPen(QPen(QColor(60, 60, 70), 1));
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(QRectF(9.5, 1.5, 5, 13));
        // Tests the real index, so 12 and 13 both get the green arrow and 14 and 15 the red one.
        QColor arrow = i < 14 ? QColor(40, 170, 60) : QColor(210, 60, 40);
        p.setPen(QPen(arrow, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (i < 14) {
          p.drawLine(QPointF(1.5, 8), QPointF(8, 8));
          p.drawPolyline(QPolygonF({QPointF(5, 5), QPointF(8, 8), QPointF(5, 11)}));
        } else {
          p.drawLine(QPointF(8, 8), QPointF(1.5, 8));
          p.drawPolyline(QPolygonF({QPointF(4.5, 5), QPointF(1.5, 8), QPointF(4.5, 11)}));
        }
        break;
      }
      case 16:                              // previous: a green arrow to the left
      case 18: {                            // next: to the right
        const double d = i == 16 ? 1 : -1;  // the tip at 8 - 6 d
        p.setPen(QPen(QColor(20, 90, 30), 1));
        p.setBrush(QColor(70, 190, 80));
        // One list of points serves both directions, mirrored about x = 8 by the sign of d. With d
        // = 1 the tip is at 2 and the tail at 14.5; with d = -1 they are at 14 and 1.5.
        p.drawPolygon(
            QPolygonF({QPointF(8 - 6 * d, 8), QPointF(8 + 1 * d, 1.5), QPointF(8 + 1 * d, 5), QPointF(8 + 6.5 * d, 5),
                       QPointF(8 + 6.5 * d, 11), QPointF(8 + 1 * d, 11), QPointF(8 + 1 * d, 14.5)}));
        break;
      }
      case 17:  // centre: cross hairs on a ring
        p.setPen(QPen(QColor(30, 60, 150), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(8, 0.5), QPointF(8, 5));
        p.drawLine(QPointF(8, 11), QPointF(8, 15.5));
        p.drawLine(QPointF(0.5, 8), QPointF(5, 8));
        p.drawLine(QPointF(11, 8), QPointF(15.5, 8));
        break;
      default:
        break;
    }
    // Source-atop colours only what is already drawn and keeps its alpha. The empty part of the
    // cell stays empty, and the hard cut in Strip gives both twins the same outline.
    if (disabled) {
      // The disabled twin: the same picture washed out.
      p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      // Alpha 190 of 255 replaces about three quarters of each colour by grey, so a trace of the
      // original still shows.
      p.fillRect(QRectF(0, 0, 16, 16), QColor(150, 150, 150, 190));
    }
  });
  if (!WriteBmp(f.bitmaps + "/GLYPHS.BMP", glyphs)) return false;

  // The star-map tool bar's glyphs (16 x 16 on fuchsia), in the bar's order:
  // 0 command area, 1 grid, 2 scan ranges, 3 traces, 4 planet names, 5 ship
  // counts, 6 player colours, 7 minefields, 8 markers, 9 own fleet movement,
  // 10 own fleet classes, 11 alien fleet movement, 12 alien fleet classes,
  // 13 races, 14 zoom, 15 new marker, 16/17 map refresh (enabled, disabled).
  QImage tools = Strip(18, 16, 16, kFuchsia, [](QPainter& p, int i) {
    const QColor own(70, 150, 255), alien(230, 70, 50), ink(40, 48, 64);
    // These two shapes serve own and alien fleets alike, so that the button pairs differ in colour
    // alone: 9 and 11 share the arrow, 10 and 12 the ship.
    auto arrow = [&p](QColor c) {
      p.setPen(QPen(c.darker(200), 0.8));
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(9, 3), QPointF(10, 8), QPointF(14, 9)}));
    };
    auto ship = [&p](QColor c) {
      p.setPen(QPen(c.darker(220), 0.8));
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(13, 14), QPointF(8, 11), QPointF(3, 14)}));
    };
    switch (i) {
      case 0:  // command area: a panel with lines
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(235, 238, 245));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(90, 130, 200));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        for (int k = 0; k < 3; ++k) p.drawLine(QPointF(3.5, 8 + k * 2), QPointF(12.5, 8 + k * 2));
        break;
      case 1:  // grid
        p.setPen(QPen(QColor(60, 150, 90), 1.2));
        // Lines at 2, 8 and 14 in both directions, drawn in one loop.
        for (int k = 0; k < 3; ++k) {
          p.drawLine(QPointF(2 + k * 6, 1), QPointF(2 + k * 6, 15));
          p.drawLine(QPointF(1, 2 + k * 6), QPointF(15, 2 + k * 6));
        }
        break;
      case 2:  // scan ranges: a planet in its ring
        p.setPen(QPen(QColor(40, 170, 80), 1.4));
        p.setBrush(QColor(60, 190, 100, 90));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        PaintBall(p, QPointF(8, 8), 2.5, own);
        break;
      case 3:  // traces: a dotted course
        p.setPen(QPen(QColor(60, 110, 220), 1.5, Qt::DotLine));
        p.drawPolyline(QPolygonF({QPointF(1.5, 14), QPointF(6, 7), QPointF(10, 10), QPointF(14.5, 2)}));
        PaintBall(p, QPointF(14, 2.5), 2, own);
        break;
      case 4:  // planet names
        PaintBall(p, QPointF(5, 5), 4, QColor(90, 160, 230));
        p.setPen(QPen(ink, 1.2));
        p.drawLine(QPointF(2, 12), QPointF(14, 12));
        p.drawLine(QPointF(2, 14.5), QPointF(10, 14.5));
        break;
      case 5:  // ship counts: a ship and a number
        ship(QColor(170, 180, 200));
        p.setPen(QPen(QColor(200, 30, 30), 1.3));
        p.drawLine(QPointF(12.5, 1), QPointF(12.5, 6));
        p.drawLine(QPointF(11, 2.5), QPointF(12.5, 1));
        break;
      case 6:  // player colours: four planets in four colours
        PaintBall(p, QPointF(4.5, 4.5), 3.2, own);
        PaintBall(p, QPointF(11.5, 4.5), 3.2, QColor(255, 215, 40));
        PaintBall(p, QPointF(4.5, 11.5), 3.2, alien);
        PaintBall(p, QPointF(11.5, 11.5), 3.2, QColor(205, 95, 240));
        break;
      case 7:  // minefields: a dotted field
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 80, 60));
        // Sixteen places are tested and twelve drawn. A corner lies at 1.5² + 1.5² = 4.5 from the
        // middle, which is not below the limit, so the four corners drop out and the field looks
        // round.
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x)
            if ((x - 1.5) * (x - 1.5) + (y - 1.5) * (y - 1.5) < 4.5)
              p.drawEllipse(QPointF(2.5 + x * 3.7, 2.5 + y * 3.7), 1.2, 1.2);
        break;
      case 8:     // markers: a flag
      case 15: {  // new marker: a flag and a plus
        p.setPen(QPen(ink, 1.2));
        p.drawLine(QPointF(4, 15), QPointF(4, 1.5));
        p.setPen(QPen(QColor(20, 120, 30), 0.8));
        p.setBrush(QColor(60, 200, 70));
        p.drawPolygon(QPolygonF({QPointF(4.5, 2), QPointF(12, 4.5), QPointF(4.5, 7.5)}));
        // The flag is shared with the plain marker; only index 15 adds the plus, at the lower
        // right where the flag leaves room.
        if (i == 15) {
          p.setPen(QPen(QColor(30, 30, 30), 1.6));
          p.drawLine(QPointF(11.5, 9), QPointF(11.5, 15));
          p.drawLine(QPointF(8.5, 12), QPointF(14.5, 12));
        }
        break;
      }
      case 9:  // own fleet movement
        arrow(own);
        break;
      case 10:  // own fleet classes
        ship(own);
        break;
      case 11:  // alien fleet movement
        arrow(alien);
        break;
      case 12:  // alien fleet classes
        ship(alien);
        break;
      case 13:  // races: two faces
        Person(p, QPointF(5, 9), 8, QColor(230, 190, 120));
        Person(p, QPointF(11, 9), 8, QColor(140, 200, 110));
        break;
      case 14:  // zoom: a magnifier
        p.setPen(QPen(ink, 1.6));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        break;
      default: {  // map refresh: a round arrow
        // The disabled twin is drawn in grey from the start and needs no wash as in the strip
        // before.
        const QColor c = i == 16 ? QColor(40, 150, 60) : QColor(150, 150, 150);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Starts at 60 degrees and turns 290 counter-clockwise, in sixteenths of a degree. The gap
        // of 70 degrees lies at the upper right, and the head drawn below sits on its 60 degree
        // end.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(14, 3.5), QPointF(9, 6.5)}));
        break;
      }
    }
  });
  if (!WriteBmp(f.bitmaps + "/TOOLBAR.BMP", tools)) return false;

  // List check marks (13 x 13, fuchsia around a white box): 0 unmarked and
  // selected, 1 marked and selected, 2 unmarked, 3 marked.
  QImage checks = Filled(52, 13, kFuchsia);
  {
    // The inner block ends this painter before the image is written.
    QPainter p;
    BeginSmooth(p, checks);
    for (int i = 0; i < 4; ++i) {
      // The low bit means marked and the first pair is the selected one, so index 2 is an
      // unmarked, unselected box.
      const bool marked = i % 2 == 1, selected = i < 2;
      // The box touches the fuchsia and needs hard edges. Smoothing comes back on for the tick,
      // which lies wholly inside the white and can blend there.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(selected ? QColor(0, 0, 128) : QColor(110, 110, 110));
      p.setBrush(QColor(255, 255, 255));
      // With a pen one pixel wide the box covers 11 pixels, 1 to 11, and leaves a margin of one on
      // each side of the 13.
      p.drawRect(i * 13 + 1, 1, 10, 10);
      p.setRenderHint(QPainter::Antialiasing, true);
      if (marked) {
        p.setPen(QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(i * 13 + 3.5, 6.5), QPointF(i * 13 + 5.5, 9), QPointF(i * 13 + 9.5, 3.5)}));
      }
    }
  }
  if (!WriteBmp(f.bitmaps + "/LB_CHECKS.BMP", checks)) return false;

  // Mail kinds (16 x 16 on fuchsia): 0 unknown player, 1 everybody from
  // player 0, 2 everybody from the server, 3 allies, 4 personal.
  QImage mail = Strip(5, 16, 16, kFuchsia, [](QPainter& p, int i) {
    switch (i) {
      case 0:
        Person(p, QPointF(8, 9), 13, QColor(150, 150, 150));
        // Painted last, so that the red mark stays readable over the grey figure.
        QuestionMark(p, QPointF(11.5, 8), 8, QColor(200, 30, 30));
        break;
      case 1:
        PaintBall(p, QPointF(8, 8), 6.5, QColor(60, 130, 220));
        p.setPen(QPen(QColor(200, 230, 255), 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 3, 6.5);
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
      case 2:
        p.setPen(QPen(QColor(200, 120, 20), 1.5));
        // Two arcs around 8,8 with radii 3.5 and 7, each from 30 to 150 degrees, so they open
        // upward over the ball like waves from a sender.
        for (int k = 1; k <= 2; ++k) p.drawArc(QRectF(8 - k * 3.5, 8 - k * 3.5, k * 7, k * 7), 30 * 16, 120 * 16);
        PaintBall(p, QPointF(8, 10), 3, QColor(240, 160, 40));
        break;
      case 3:
        Person(p, QPointF(5.5, 9), 10, QColor(60, 160, 80));
        // The second figure is drawn later and slightly larger, so it seems to stand in front.
        Person(p, QPointF(10.5, 10), 11, QColor(80, 200, 100));
        break;
      default:
        Envelope(p, QRectF(1.5, 3.5, 13, 9), QColor(250, 230, 150));
        break;
    }
  });
  if (!WriteBmp(f.bitmaps + "/MAILPLAYERS.BMP", mail)) return false;

  // Link states (16 x 16 on silver): 0 no link, 1 its blink partner,
  // 2 connecting, 3 catching up, 4 online.
  QImage link = Strip(5, 16, 16, kSilver, [](QPainter& p, int i) {
    // Needs one entry for each cell of the strip, as i is the index. The second colour is the
    // first one darkened, so showing the two in turn looks like one lamp blinking.
    static const QColor lamp[5] = {QColor(230, 40, 30), QColor(90, 30, 30), QColor(240, 200, 30), QColor(120, 220, 60),
                                   QColor(40, 200, 60)};
    PaintBall(p, QPointF(8, 8), 6.5, lamp[i]);
    // The two green states are close in colour; the white arc tells catching up from online.
    if (i == 3) {
      p.setPen(QPen(QColor(255, 255, 255), 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(QRectF(4, 4, 8, 8), 30 * 16, 280 * 16);
    }
  });
  if (!WriteBmp(f.bitmaps + "/STATUSLINK.BMP", link)) return false;

  // Waypoint tasks (19 x 13 on fuchsia), one per task type in type order.
  QImage tasks = Strip(15, 19, 13, kFuchsia, [](QPainter& p, int i) {
    // The middle of a 19 x 13 cell, for the tasks that are drawn around a point.
    const QPointF c(9.5, 6.5);
    // Default dark outline for all tasks. Cases that draw with coloured lines replace it.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (i) {
      case 0:
        p.setBrush(QColor(160, 160, 160));
        p.drawEllipse(c, 2, 2);
        break;
      case 1:  // transport: a crate
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(QRectF(4.5, 2.5, 10, 8));
        p.drawLine(QPointF(4.5, 2.5), QPointF(14.5, 10.5));
        break;
      case 2:  // colonise: a flag on a planet
        PaintBall(p, QPointF(9.5, 10), 4, QColor(70, 160, 80));
        p.drawLine(QPointF(9.5, 7), QPointF(9.5, 0.5));
        p.setBrush(QColor(230, 50, 40));
        p.drawRect(QRectF(9.5, 0.5, 5, 3));
        break;
      case 3:  // remote mining: a pick
        p.setPen(QPen(QColor(120, 80, 40), 1.8));
        p.drawLine(QPointF(6, 11), QPointF(13, 3));
        p.setPen(QPen(QColor(160, 160, 170), 1.8));
        // A flat arc from 20 to 180 degrees makes the curved head; it comes after the handle and
        // lies over its upper end.
        p.drawArc(QRectF(8, 0.5, 9, 7), 20 * 16, 160 * 16);
        break;
      case 4:  // patrol: a circling arrow
        p.setPen(QPen(QColor(40, 110, 210), 1.6));
        p.setBrush(Qt::NoBrush);
        // Leaves 80 degrees open, between 340 and 60, and the small hook below marks the end at
        // the upper right.
        p.drawArc(QRectF(4.5, 1.5, 10, 10), 60 * 16, 280 * 16);
        p.drawPolyline(QPolygonF({QPointF(12, 1), QPointF(13, 3.5), QPointF(10.5, 4)}));
        break;
      case 5:  // intercept: cross-hairs
        p.setPen(QPen(QColor(210, 40, 30), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 4, 4);
        p.drawLine(QPointF(9.5, 0.5), QPointF(9.5, 12.5));
        p.drawLine(QPointF(3.5, 6.5), QPointF(15.5, 6.5));
        break;
      case 6:  // lay mines
        // Eight spikes at steps of about 45 degrees, all from the centre. The ball drawn
        // afterwards hides the inner 3.3 of their 5.5, so only the ends show.
        for (int k = 0; k < 8; ++k) {
          const double a = k * 0.785;
          p.drawLine(c, c + QPointF(std::cos(a) * 5.5, std::sin(a) * 5.5));
        }
        PaintBall(p, c, 3.3, QColor(150, 150, 160));
        break;
      case 7:  // split: one arrow into two
        p.setPen(QPen(QColor(40, 120, 200), 1.6));
        p.drawLine(QPointF(2, 6.5), QPointF(8, 6.5));
        p.drawLine(QPointF(8, 6.5), QPointF(16, 2));
        p.drawLine(QPointF(8, 6.5), QPointF(16, 11));
        break;
      case 8:  // merge: two arrows into one
        p.setPen(QPen(QColor(40, 160, 90), 1.6));
        p.drawLine(QPointF(2, 2), QPointF(10, 6.5));
        p.drawLine(QPointF(2, 11), QPointF(10, 6.5));
        p.drawLine(QPointF(10, 6.5), QPointF(17, 6.5));
        break;
      case 9:  // catch up: double chevron
        p.setPen(QPen(QColor(60, 60, 200), 1.6));
        p.drawPolyline(QPolygonF({QPointF(4, 2), QPointF(9, 6.5), QPointF(4, 11)}));
        p.drawPolyline(QPolygonF({QPointF(10, 2), QPointF(15, 6.5), QPointF(10, 11)}));
        break;
      case 10:  // transfer: a gift box
        p.setBrush(QColor(200, 60, 160));
        p.drawRect(QRectF(5, 4.5, 9, 7.5));
        p.setPen(QPen(QColor(250, 230, 80), 1.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(9.5, 12));
        p.drawLine(QPointF(5, 7.5), QPointF(14, 7.5));
        break;
      case 11:  // upgrade: up arrow
        p.setBrush(QColor(60, 200, 80));
        p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(15, 6.5), QPointF(12, 6.5), QPointF(12, 12.5),
                                 QPointF(7, 12.5), QPointF(7, 6.5), QPointF(4, 6.5)}));
        break;
      case 12:  // scrap
        p.setPen(QPen(QColor(200, 40, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 2.5), QPointF(13.5, 10.5));
        p.drawLine(QPointF(13.5, 2.5), QPointF(5.5, 10.5));
        break;
      case 13:  // route: dotted path between two points
        p.setPen(QPen(QColor(40, 120, 200), 1.4, Qt::DotLine));
        p.drawLine(QPointF(3, 10), QPointF(16, 3));
        PaintBall(p, QPointF(3, 10), 2.2, QColor(80, 160, 240));
        PaintBall(p, QPointF(16, 3), 2.2, QColor(80, 160, 240));
        break;
      default:  // bomb
        PaintBall(p, QPointF(9, 7.5), 4.8, QColor(80, 80, 90));
        p.setPen(QPen(QColor(240, 150, 40), 1.3));
        p.drawLine(QPointF(12, 3.5), QPointF(15, 1));
        break;
    }
  });
  if (!WriteBmp(f.bitmaps + "/WPTASK.BMP", tasks)) return false;

  // No data about a planet (32 x 32 on fuchsia): a dark planet and a question mark.
  QImage noInfo = Strip(1, 32, 32, kFuchsia, [](QPainter& p, int) {
    PaintBall(p, QPointF(16, 16), 13, QColor(80, 90, 110));
    QuestionMark(p, QPointF(16, 17), 18, QColor(250, 230, 120));
  });
  if (!WriteBmp(f.bitmaps + "/NOPT_INFO.BMP", noInfo)) return false;

  // The marker icon of the object lists (32 x 32 on black).
  QImage marker = Strip(1, 32, 32, Qt::black, [](QPainter& p, int) {
    p.setPen(QPen(QColor(200, 200, 200), 2));
    // The pole goes up to 15, inside the ball that ends at 17.5, so no gap can show between them.
    p.drawLine(QPointF(16, 30), QPointF(16, 15));
    PaintBall(p, QPointF(16, 10), 7.5, QColor(230, 60, 50));
  });
  return WriteBmp(f.bitmaps + "/OMARKER.BMP", marker);
}

bool MakeListPictures(const Folders& f) {
  // Fifty race emblems of 32 x 32 on black.
  QImage emblems = Strip(50, 32, 32, Qt::black, [](QPainter& p, int i) { Emblem(p, i); });
  if (!WriteBmp(f.images + "/EMBLEM.BMP", emblems)) return false;

  // The four picture styles of the races (64 x 64): a hull of each style.
  QImage styles = Filled(256, 64, QColor(12, 14, 24));
  {
    // Closed at the end of the block, before the strip is written.
    QPainter p;
    BeginSmooth(p, styles);
    for (int s = 0; s < 4; ++s) {
      // The painter covers the whole strip here, so the gradient's centre has to move along with
      // s. Its radius of 44 ends just short of the corners, which are about 45 away.
      QRadialGradient g(QPointF(s * 64 + 32, 32), 44);
      g.setColorAt(0, QColor(40, 46, 70));
      g.setColorAt(1, QColor(8, 10, 18));
      p.fillRect(QRectF(s * 64, 0, 64, 64), g);
      // The same hull four times, so that only the style differs. Index 26 is the swept-wing kind,
      // 26 % 7 = 5, about 51 long in this cell.
      DrawShipHull(p, QRectF(s * 64, 0, 64, 64), 26, 35, s);
    }
  }
  if (!WriteBmp(f.images + "/STYLE.BMP", styles)) return false;

  // Event categories (32 x 32 on white, which their list takes as transparent).
  QImage events = Strip(12, 32, 32, Qt::white, [](QPainter& p, int i) {
    switch (i) {
      case 0:
        PaintBall(p, QPointF(16, 16), 12, QColor(60, 150, 90));
        break;  // planets
      case 1:   // population
        Person(p, QPointF(11, 18), 16, QColor(70, 120, 200));
        Person(p, QPointF(21, 20), 18, QColor(90, 160, 230));
        break;
      case 2: {  // production: a gear
        QPainterPath gear;
        // Sixteen corners in steps of 22.5 degrees, by turns at 13.5 and 10, give eight pointed
        // teeth.
        for (int k = 0; k < 16; ++k) {
          const double a = k * 0.3927;
          const double r = k % 2 ? 10 : 13.5;
          const QPointF v(16 + std::cos(a) * r, 16 + std::sin(a) * r);
          k == 0 ? gear.moveTo(v) : gear.lineTo(v);
        }
        gear.closeSubpath();
        // Belongs to the same path as the teeth, so the default odd-even filling leaves it open as
        // the axle hole.
        gear.addEllipse(QPointF(16, 16), 4, 4);
        p.setPen(QPen(QColor(60, 60, 70), 1));
        p.setBrush(QColor(150, 155, 170));
        p.drawPath(gear);
        break;
      }
      case 3: {  // research: an atom
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(130, 60, 200), 1.6));
        // The same flat orbit at 0, 60 and 120 degrees. Saving and restoring in each turn keeps
        // the rotations from adding up and leaves the nucleus in cell coordinates.
        for (int k = 0; k < 3; ++k) {
          p.save();
          p.translate(16, 16);
          p.rotate(k * 60);
          p.drawEllipse(QPointF(0, 0), 13, 5);
          p.restore();
        }
        PaintBall(p, QPointF(16, 16), 3.5, QColor(220, 60, 60));
        break;
      }
      case 4:
        // Index 19 is again kind 5, so the fleet looks like the ship in the style pictures. It is
        // only about 23 long here, too short for running lights.
        DrawShipHull(p, QRectF(0, 0, 32, 32), 19, 35, 0);
        break;   // fleets
      case 5: {  // battles
        p.setPen(QPen(QColor(120, 120, 130), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(26, 26));
        p.drawLine(QPointF(26, 6), QPointF(6, 26));
        // The thicker brown grips go over the lower ends of the blades and must come second.
        p.setPen(QPen(QColor(160, 110, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 26), QPointF(10, 22));
        p.drawLine(QPointF(26, 26), QPointF(22, 22));
        break;
      }
      case 6: {  // minefields
        p.setPen(QPen(QColor(70, 70, 80), 2));
        for (int k = 0; k < 8; ++k) {
          const double a = k * 0.785;
          p.drawLine(QPointF(16, 16), QPointF(16 + std::cos(a) * 13, 16 + std::sin(a) * 13));
        }
        PaintBall(p, QPointF(16, 16), 8, QColor(180, 60, 50));
        break;
      }
      case 7:
        Envelope(p, QRectF(4, 8, 24, 17), QColor(245, 225, 140));
        break;   // messages
      case 8: {  // the server: a computer
        p.setPen(QPen(QColor(50, 50, 60), 1));
        p.setBrush(QColor(180, 185, 195));
        p.drawRect(QRectF(5, 5, 22, 16));
        p.setBrush(QColor(40, 90, 160));
        p.drawRect(QRectF(7.5, 7.5, 17, 11));
        p.setBrush(QColor(150, 155, 165));
        p.drawRect(QRectF(10, 23, 12, 4));
        break;
      }
      case 9: {  // wormholes
        // First and last stop have the same colour, so the gradient closes without a seam where
        // the turn begins. It serves as the pens' brush and colours the strokes, not the inside.
        QConicalGradient g(16, 16, 0);
        g.setColorAt(0, QColor(140, 60, 220));
        g.setColorAt(0.5, QColor(40, 180, 230));
        g.setColorAt(1, QColor(140, 60, 220));
        p.setPen(QPen(QBrush(g), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setPen(QPen(QBrush(g), 2.5));
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
      }
      case 10: {  // mineral packets
        p.setPen(QPen(QColor(40, 60, 120), 1));
        p.setBrush(QColor(90, 150, 240));
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(27, 13), QPointF(16, 29), QPointF(5, 13)}));
        p.setBrush(QColor(170, 210, 250));
        // The lighter facet shares the top and bottom corners with the crystal and is narrower,
        // which makes its sides look turned away.
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(21, 13), QPointF(16, 29), QPointF(11, 13)}));
        break;
      }
      default: {  // players and diplomacy
        Person(p, QPointF(10, 18), 16, QColor(200, 80, 60));
        Person(p, QPointF(22, 18), 16, QColor(60, 130, 210));
        break;
      }
    }
  });
  if (!WriteBmp(f.images + "/MAILEVS.BMP", events)) return false;

  // Other objects (64 x 64 on black): wormhole, mineral packet, standard and
  // heavy minefield, debris, battle.
  QImage others = Strip(6, 64, 64, Qt::black, [](QPainter& p, int i) {
    const QPointF c(32, 32);
    switch (i) {
      case 0: {
        // Five rings shrink from 26 x 22 to 6 x 4 while their strokes thin from 3.5 to 1.5. The
        // gradient turns 40 degrees further with each ring, and this offset makes the bright parts
        // wind inward.
        for (int k = 0; k < 5; ++k) {
          QConicalGradient g(c, k * 40);
          g.setColorAt(0, QColor(170, 90, 255, 220));
          g.setColorAt(0.5, QColor(60, 200, 255, 120));
          g.setColorAt(1, QColor(170, 90, 255, 220));
          p.setPen(QPen(QBrush(g), 3.5 - k * 0.5));
          p.setBrush(Qt::NoBrush);
          p.drawEllipse(c, 26 - k * 5.0, 22 - k * 4.5);
        }
        // Fades to alpha 0 at the disc's own radius, so the bright centre melts into the innermost
        // ring.
        QRadialGradient core(c, 8);
        core.setColorAt(0, QColor(255, 255, 255));
        core.setColorAt(1, QColor(120, 200, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(core);
        p.drawEllipse(c, 8, 8);
        break;
      }
      case 1: {
        QRadialGradient glow(c, 26);
        glow.setColorAt(0, QColor(255, 200, 120, 160));
        glow.setColorAt(1, QColor(255, 120, 40, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 26, 26);
        p.setPen(QPen(QColor(70, 50, 30), 1));
        p.setBrush(QColor(150, 110, 70));
        p.drawPolygon(QPolygonF({QPointF(20, 22), QPointF(40, 18), QPointF(46, 36), QPointF(30, 46), QPointF(18, 38)}));
        p.setBrush(QColor(90, 160, 240));
        p.drawPolygon(QPolygonF({QPointF(28, 26), QPointF(36, 24), QPointF(38, 32), QPointF(30, 36)}));
        break;
      }
      case 2:
      case 3: {
        const QColor body = i == 2 ? QColor(150, 150, 160) : QColor(200, 70, 50);
        const int n = i == 2 ? 3 : 5;
        // The seed depends on the index alone, 62 for the standard field and 93 for the heavy one,
        // so the two do not start from the same seed.
        Random r(static_cast<uint64_t>(i) * 31);
        for (int k = 0; k < n; ++k) {
          // Centres stay 16 away from the border, and the longest spikes reach 7 * 1.6 = 11.2, so
          // no mine is cut off by the cell.
          const QPointF at(r.Range(16, 48), r.Range(16, 48));
          const double size = i == 2 ? 7 : 6;
          p.setPen(QPen(body.darker(200), 1.4));
          for (int s = 0; s < 8; ++s) {
            const double a = s * 0.785;
            p.drawLine(at, at + QPointF(std::cos(a) * size * 1.6, std::sin(a) * size * 1.6));
          }
          PaintBall(p, at, size, body);
          PaintBall(p, at + QPointF(-1, -1), 1.5, QColor(255, 80, 60));
        }
        break;
      }
      case 4: {
        Random r(57);
        for (int k = 0; k < 9; ++k) {
          // Corners lie at most 9 from the centre in each direction, so a margin of 12 keeps every
          // shard inside the cell.
          const QPointF at(r.Range(12, 52), r.Range(12, 52));
          QPolygonF shard;
          // Four corners about a quarter turn apart, the whole shard turned by k. Each coordinate
          // gets its own random length, which makes the pieces irregular.
          for (int s = 0; s < 4; ++s)
            shard << at + QPointF(std::cos(s * 1.57 + k) * r.Range(3, 9), std::sin(s * 1.57 + k) * r.Range(3, 9));
          p.setPen(QPen(QColor(60, 60, 70), 0.8));
          p.setBrush(QColor(140 + k * 8, 140 + k * 6, 150));
          p.drawPolygon(shard);
        }
        break;
      }
      default: {
        p.setPen(QPen(QColor(255, 80, 40), 2));
        p.drawLine(QPointF(8, 14), QPointF(40, 34));
        p.setPen(QPen(QColor(80, 220, 255), 2));
        p.drawLine(QPointF(56, 12), QPointF(26, 40));
        // Painted after the beams, so the blast covers the ends of both, at 40,34 and 26,40.
        QRadialGradient boom(QPointF(34, 38), 20);
        boom.setColorAt(0, QColor(255, 255, 220));
        boom.setColorAt(0.3, QColor(255, 190, 60));
        boom.setColorAt(1, QColor(220, 40, 20, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(boom);
        p.drawEllipse(QPointF(34, 38), 20, 20);
        break;
      }
    }
  });
  return WriteBmp(f.images + "/OTHERSO.BMP", others);
}

bool MakeCursorsAndIcons(const Folders& f) {
  // The name becomes the file name; the hot spot is the pixel of the 32 x 32 picture that does the
  // pointing.
  struct CursorShape {
    const char* name;
    int hotX, hotY;
  };
  // The order must match the kinds in Cursor, as one index serves both. The hot spots follow the
  // drawings: 11,1 is the tip of the pointing finger, which spans 9 to 14, and 15,15 is the pixel
  // whose middle is the cross's centre at 15.5.
  static const CursorShape cursors[7] = {{"OHAND", 15, 14}, {"CHAND", 15, 14}, {"PHAND", 11, 1},   {"SCANNER", 15, 15},
                                         {"ADD", 15, 15},   {"EMPTY", 0, 0},   {"GARBAGE", 16, 16}};
  for (int i = 0; i < 7; ++i) {
    QImage image = Transparent(32, 32);
    QPainter p;
    BeginSmooth(p, image);
    Cursor(p, i);
    p.end();
    // Only the cursors pass a hot spot; the tray icons below leave it out.
    if (!WritePng(f.cursors + "/" + cursors[i].name + ".PNG", image, cursors[i].hotX, cursors[i].hotY)) return false;
  }
  // Both tray icons come from the same drawing, so they line up exactly when one replaces the
  // other.
  for (int info = 0; info < 2; ++info) {
    QImage image = Transparent(32, 32);
    QPainter p;
    BeginSmooth(p, image);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 200, 120), 2));
    // Whole ring first; the planet then hides its middle.
    p.drawEllipse(QPointF(16, 16), 14.5, 5.5);
    PaintBall(p, QPointF(16, 16), 9.5, QColor(70, 140, 230));
    // Limits the second ring to y = 16 and below, so only its near half is laid over the planet
    // and the far half stays behind.
    p.setClipRect(QRectF(0, 16, 32, 16));
    p.setPen(QPen(QColor(230, 200, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 14.5, 5.5);
    // The badge below lies between y = 1 and 13, entirely in the half that the clip shuts out, so
    // the clip has to go first.
    p.setClipping(false);
    if (info == 1) PaintBall(p, QPointF(25, 7), 6, QColor(250, 190, 30));
    p.end();
    if (!WritePng(f.icons + (info ? "/TRAYINFO.PNG" : "/TRAYMAIN.PNG"), image)) return false;
  }
  return true;
}

}  // namespace ArtGen
