// The star background tile of the map and the intro picture.
#include "artgen.h"

namespace ArtGen {

namespace {

// Adds light to a pixel, wrapping around the picture's edges when asked.
void AddLight(QImage& image, int x, int y, const Rgb& light, bool wrap) {
  if (wrap) {
    // The remainder in C++ keeps the sign of its left operand, so the width is added before a
    // second remainder: x = -3 on a 512 wide tile gives -3, then 509, the matching column at the
    // far edge.
    x = ((x % image.width()) + image.width()) % image.width();
    y = ((y % image.height()) + image.height()) % image.height();
  } else if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
    return;
  }
  const QRgb v = image.pixel(x, y);
  image.setPixel(x, y, ToPixel({qRed(v) / 255.0 + light.r, qGreen(v) / 255.0 + light.g, qBlue(v) / 255.0 + light.b}));
}

// One draw picks the tint against rising limits, so each share is the gap between neighbours: for
// an even draw from 0 to 1, 15% orange, 20% bluish, 7% reddish and 58% white.
Rgb StarColour(Random& r) {
  const double t = r.Uniform();
  if (t < 0.15) return {1.0, 0.8, 0.6};
  if (t < 0.35) return {0.75, 0.85, 1.0};
  if (t < 0.42) return {1.0, 0.65, 0.55};
  return {1.0, 1.0, 1.0};
}

void Star(QImage& image, double x, double y, double brightness, const Rgb& colour, double size, bool wrap,
          bool spikes) {
  // The box must hold the whole glow, and spikes need a wider one: size 0.45 without spikes gives
  // 2 pixels each way, size 0.9 with them gives 9. The size must not be zero, as the falloff
  // divides by it.
  const int reach = static_cast<int>(std::ceil(size * 3 + (spikes ? size * 6 : 0)));
  for (int j = -reach; j <= reach; ++j) {
    for (int i = -reach; i <= reach; ++i) {
      // Distances run from the pixel's centre to the exact star position, so stars keep their
      // fractional place: x = 10.3 with i = 0 gives 0.2.
      const double dx = std::floor(x) + i + 0.5 - x, dy = std::floor(y) + j + 0.5 - y;
      const double d2 = (dx * dx + dy * dy) / (size * size);
      double v = std::exp(-d2 * 1.6);
      if (spikes) {
        // Each product falls off fast across the streak and slowly along it, this one vertical and
        // the next horizontal. In the centre they can double v from 1 to 2.
        v += 0.5 * std::exp(-std::fabs(dx) / (size * 0.35)) * std::exp(-std::fabs(dy) / (size * 4.5));
        v += 0.5 * std::exp(-std::fabs(dy) / (size * 0.35)) * std::exp(-std::fabs(dx) / (size * 4.5));
      }
      // Roughly one step of an 8 bit channel, so fainter pixels are skipped.
      if (v < 0.004) continue;
      AddLight(image, static_cast<int>(std::floor(x)) + i, static_cast<int>(std::floor(y)) + j,
               Scale(colour, v * brightness), wrap);
    }
  }
}

// Strokes of the title lettering, in a 10 x 14 box per letter.
QPainterPath Letter(char c) {
  QPainterPath p;
  switch (c) {
    case 'O':
      p.addEllipse(QRectF(0, 0, 10, 14));
      break;
    case 'R':
      p.moveTo(0, 14);
      p.lineTo(0, 0);
      p.lineTo(6, 0);
      // The curve bulges to x = 9.375 at its middle, which keeps the bowl inside the 10 wide box.
      p.cubicTo(10.5, 0, 10.5, 7, 6, 7);
      p.lineTo(0, 7);
      p.moveTo(5, 7);
      p.lineTo(10, 14);
      break;
    case 'V':
      p.moveTo(0, 0);
      p.lineTo(5, 14);
      p.lineTo(10, 0);
      break;
    case 'A':
      p.moveTo(0, 14);
      p.lineTo(5, 0);
      p.lineTo(10, 14);
      p.moveTo(2.2, 8.5);
      p.lineTo(7.8, 8.5);
      break;
    case 'N':
      p.moveTo(0, 14);
      p.lineTo(0, 0);
      p.lineTo(10, 14);
      p.lineTo(10, 0);
      break;
    case 'E':
      p.moveTo(10, 0);
      p.lineTo(0, 0);
      p.lineTo(0, 14);
      p.lineTo(10, 14);
      p.moveTo(0, 7);
      p.lineTo(7.5, 7);
      break;
    default:
      break;
  }
  return p;
}

}  // namespace

bool MakeSpace(const Folders& f) {
  // The map's background: a dark tile that repeats without seams.
  {
    const int size = 512;
    QImage tile = Filled(size, size, QColor(4, 5, 12));
    for (int y = 0; y < size; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
      for (int x = 0; x < size; ++x) {
        const double u = x / 64.0, v = y / 64.0;
        // u and v run from 0 to 8 over the tile, matching the final argument 8; the halved
        // coordinates below run to 4 and pass 4. Change these together with the size or the
        // divisor, or the edges stop meeting.
        const double cloud = Fbm3(u, v, 0.5, 71, 5, 8);
        const double tint = Fbm3(u * 0.5, v * 0.5, 3.5, 73, 3, 4);
        const double k = std::pow(SmoothStep(0.45, 0.85, cloud), 1.6) * 0.17;
        const Rgb c = MixRgb({0.35, 0.15, 0.55}, {0.1, 0.35, 0.55}, tint);
        row[x] = ToPixel(Add({4 / 255.0, 5 / 255.0, 12 / 255.0}, Scale(c, k)));
      }
    }
    Random r(99);
    for (int i = 0; i < 1100; ++i) {
      const double x = r.Range(0, size), y = r.Range(0, size);
      // Cubing makes faint stars far more common than bright ones: a draw of 0.5 gives 0.23, not
      // 0.57.
      const double b = std::pow(r.Uniform(), 3.0) * 0.9 + 0.12;
      Star(tile, x, y, b, StarColour(r), 0.45, true, false);
    }
    for (int i = 0; i < 45; ++i)
      Star(tile, r.Range(0, size), r.Range(0, size), r.Range(0.5, 0.9), StarColour(r), 0.8, true, false);
    for (int i = 0; i < 5; ++i)
      Star(tile, r.Range(0, size), r.Range(0, size), r.Range(0.7, 1.0), StarColour(r), 0.9, true, true);
    if (!WriteJpeg(f.images + "/STARSBGR.JPG", tile, 90)) return false;
  }

  // The intro: a nebula, a large world at dawn with a moon, and the title.
  const int w = 800, h = 540;
  QImage intro = Filled(w, h, Qt::black);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(intro.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double u = x / 160.0, v = y / 160.0;
      const double warp = Fbm3(u, v, 1.3, 301, 4);
      // Shifting the sample point by another noise value bends the cloud into curls.
      const double cloud = Fbm3(u + warp * 1.5, v + warp, 2.1, 303, 6);
      // The nebula follows the line y = 0.55x + 60, from row 60 at the left to about 500 at the
      // right, and drops to 37% at 170 rows from it.
      const double band = std::exp(-std::pow((y - 0.55 * x - 60) / 170.0, 2));
      const double k = std::pow(SmoothStep(0.35, 0.9, cloud), 1.4) * band;
      const Rgb c = Ramp({{0.05, 0.02, 0.12}, {0.45, 0.12, 0.5}, {0.95, 0.45, 0.4}, {1.0, 0.85, 0.6}}, k * 1.1);
      const Rgb dust = Scale({0.1, 0.25, 0.45}, SmoothStep(0.5, 0.8, Fbm3(u * 2, v * 2, 5.5, 307, 4)) * 0.35);
      // k chooses the ramp colour and also its strength, while the dust gives way as k grows.
      row[x] = ToPixel(Add(Add({0.01, 0.01, 0.03}, Scale(c, k * 1.25)), Scale(dust, 1 - k)));
    }
  }
  Random r(7);
  for (int i = 0; i < 1600; ++i) {
    const double b = std::pow(r.Uniform(), 3.0) * 0.9 + 0.1;
    Star(intro, r.Range(0, w), r.Range(0, h), b, StarColour(r), 0.5, false, false);
  }
  for (int i = 0; i < 10; ++i)
    Star(intro, r.Range(0, w), r.Range(0, h * 0.7), r.Range(0.6, 1.0), StarColour(r), 1.0, false, true);
  RenderPlanet(intro, 650, 600, 330, 2, 4711, 1.0);
  RenderPlanet(intro, 700, 92, 30, 10, 4713, 0.2);
  RenderPlanet(intro, 118, 420, 14, 4, 4717, 0.7);

  // Title with a soft glow.
  QImage glow = Transparent(w, h);
  QImage letters = Transparent(w, h);
  const char* title = "ORVANE";
  for (int pass = 0; pass < 2; ++pass) {
    QPainter p;
    BeginSmooth(p, pass == 0 ? glow : letters);
    p.translate(70, 70);
    // Pen widths and letter spacing scale too: a letter box becomes about 62 x 87 pixels and the
    // 1.6 pen about 10 pixels wide. The offset of 70 is set before scaling and stays in pixels.
    p.scale(6.2, 6.2);
    for (int i = 0; title[i] != '\0'; ++i) {
      const QPainterPath path = Letter(title[i]).translated(i * 14.5, 0);
      if (pass == 0) {
        p.setPen(QPen(QColor(120, 180, 255, 70), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      } else {
        QLinearGradient g(0, 0, 0, 14);
        g.setColorAt(0, QColor(235, 245, 255));
        g.setColorAt(1, QColor(140, 185, 255));
        p.setPen(QPen(QBrush(g), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      }
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
    }
    if (pass == 1) {
      p.setPen(QPen(QColor(160, 200, 255, 160), 0.35));
      // The underline ends at 82.5, the right edge of the last letter (5 * 14.5 + 10); the 6 is
      // the title's length and must change with it.
      p.drawLine(QPointF(0, 18), QPointF(6 * 14.5 - 4.5, 18));
    }
  }
  {
    QPainter p(&intro);
    // Adding lets the glow brighten the picture beneath; shrinking it to a quarter and enlarging
    // it again does the blurring. The letters then go on top in normal mode to stay crisp.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0,
                glow.scaled(w / 4, h / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, letters);
  }
  // The bottom rows stay dark for the version line the program writes there.
  for (int y = h - 18; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(intro.scanLine(y));
    // The factor falls from about 0.96 in the first of these 18 rows to 0.25 in the last, so the
    // darkening has no hard edge. It runs after all drawing so that it dims everything there.
    const double k = 0.25 + 0.75 * (h - 1 - y) / 18.0;
    for (int x = 0; x < w; ++x)
      row[x] = qRgb(static_cast<int>(qRed(row[x]) * k), static_cast<int>(qGreen(row[x]) * k),
                    static_cast<int>(qBlue(row[x]) * k));
  }
  return WriteJpeg(f.images + "/INTRO.JPG", intro, 92);
}

}  // namespace ArtGen
