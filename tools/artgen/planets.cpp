// Planets as shaded spheres of several kinds, and the planet sheet.
#include "artgen.h"

namespace ArtGen {

namespace {

// SurfaceAt fills this for one point and RenderPlanet lights it. A kind that leaves emissive and
// shine at zero gets a matte surface that goes dark on the night side.
struct Surface {
  Rgb colour;
  double emissive = 0;  // light of its own (lava), not shaded
  double shine = 0;     // specular strength (water, ice)
};

Rgb C(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Surface colour at point (x, y, z) of the unit sphere, in the sphere's own
// orientation.
Surface SurfaceAt(int kind, double x, double y, double z, uint32_t seed, double hue) {
  Surface s;
  // Noise is sampled in three dimensions on the sphere itself, so the pattern has no seam or
  // pinched poles. Each further layer adds its own offset to the seed to keep it from following
  // this one.
  const double n = Fbm3(x * 2.2 + 7, y * 2.2, z * 2.2, seed, 5);
  const double fine = Fbm3(x * 8 + 3, y * 8, z * 8, seed + 17, 3);
  switch (kind) {
    case 0: {  // rocky, cratered
      // The second step takes back half of the first, which leaves a dark ring around a paler
      // floor: noise of 0.7 gives 1 and a colour scale of 0.65, while 0.74 and above gives 0.5 and
      // 0.825.
      const double craters = SmoothStep(0.62, 0.7, Noise3(x * 6, y * 6, z * 6, seed + 5)) -
                             0.5 * SmoothStep(0.7, 0.74, Noise3(x * 6, y * 6, z * 6, seed + 5));
      s.colour = Ramp({C(70, 62, 58), C(120, 108, 96), C(168, 156, 140)}, n * 0.9 + fine * 0.2);
      s.colour = Scale(s.colour, 1.0 - 0.35 * craters);
      break;
    }
    case 1: {  // desert with dunes
      const double dunes = 0.5 + 0.5 * std::sin(y * 22 + n * 9);
      s.colour = Ramp({C(150, 82, 36), C(205, 135, 70), C(232, 190, 120)}, n * 0.8 + dunes * 0.25);
      break;
    }
    case 2: {  // ocean world with continents, ice caps and clouds
      // Noise below 0.52 is sea and above 0.56 is land, with a blended coast between. Ice caps and
      // then clouds are mixed over the result, so their order decides what hides what.
      const double land = SmoothStep(0.52, 0.56, n);
      Rgb sea = MixRgb(C(14, 40, 110), C(30, 90, 170), fine);
      Rgb ground = Ramp({C(50, 110, 45), C(120, 130, 60), C(150, 120, 80)}, fine);
      s.colour = MixRgb(sea, ground, land);
      s.shine = 0.5 * (1 - land);
      const double cap = SmoothStep(0.78, 0.86, std::fabs(y) + 0.1 * fine);
      s.colour = MixRgb(s.colour, C(235, 240, 250), cap);
      const double cloud = SmoothStep(0.55, 0.75, Fbm3(x * 3 + 11, y * 5, z * 3, seed + 31, 4));
      s.colour = MixRgb(s.colour, C(245, 245, 250), cloud * 0.85);
      break;
    }
    case 3: {  // ice with cracks
      // The crack follows the contour where the noise equals 0.5 and fades out 0.06 to either
      // side, which turns smooth noise into thin winding lines.
      const double crack = 1 - SmoothStep(0.0, 0.06, std::fabs(Noise3(x * 5, y * 5, z * 5, seed + 9) - 0.5));
      s.colour = Ramp({C(150, 185, 215), C(210, 230, 245), C(250, 252, 255)}, n);
      s.colour = MixRgb(s.colour, C(70, 120, 170), crack * 0.7);
      s.shine = 0.35;
      break;
    }
    case 4: {  // lava
      // The same contour method as the ice cracks, but on the broad noise. With n = 0.54 the crack
      // is at half strength, so emissive becomes 0.45.
      const double crack = 1 - SmoothStep(0.0, 0.08, std::fabs(n - 0.5));
      s.colour = Ramp({C(25, 18, 16), C(60, 40, 32), C(40, 30, 28)}, fine);
      s.colour = MixRgb(s.colour, C(255, 120, 20), crack);
      s.emissive = crack * 0.9;
      break;
    }
    case 5:
    case 8: {  // gas giant in bands, with a storm
      const double band = y * 7 + 1.6 * Fbm3(x * 3, y * 9, z * 3, seed + 3, 4);
      const double t = 0.5 + 0.5 * std::sin(band * 2.1);
      if (kind == 5) s.colour = Ramp({C(140, 90, 55), C(215, 170, 120), C(240, 220, 185), C(180, 110, 70)}, t);
      else s.colour = Ramp({C(60, 90, 150), C(120, 160, 210), C(200, 220, 240), C(80, 110, 170)}, t);
      const double dx = x - 0.45, dy = y + 0.25, dz = z - 0.75;
      // Weighting dy by 3 flattens the storm into an oval lying along the bands. Its centre is
      // about 0.91 from the origin, just under the surface, so the blend never reaches full
      // strength.
      const double storm = 1 - SmoothStep(0.0, 0.22, std::sqrt(dx * dx + dy * dy * 3 + dz * dz));
      s.colour = MixRgb(s.colour, kind == 5 ? C(200, 80, 50) : C(230, 240, 255), storm * 0.8);
      break;
    }
    case 6: {  // toxic swirls
      const double swirl = Fbm3(x * 3 + std::sin(y * 6) * 0.6, y * 3, z * 3, seed + 13, 5);
      s.colour = Ramp({C(90, 110, 20), C(170, 190, 40), C(220, 230, 120)}, swirl);
      break;
    }
    case 7: {  // jungle with lakes
      // The edges are given in falling order, so that low noise becomes water. This relies on
      // SmoothStep dividing by the signed difference of its edges.
      const double water = SmoothStep(0.36, 0.32, n);
      s.colour = MixRgb(Ramp({C(20, 70, 30), C(40, 120, 40), C(90, 140, 60)}, fine), C(20, 60, 120), water);
      s.shine = 0.4 * water;
      const double cloud = SmoothStep(0.6, 0.8, Fbm3(x * 4 + 5, y * 4, z * 4, seed + 41, 4));
      s.colour = MixRgb(s.colour, C(240, 245, 240), cloud * 0.8);
      break;
    }
    case 9: {  // exotic crystal world
      // Rounding down to sixths makes flat facets with sharp borders: n = 0.55 becomes 0.5.
      const double facets = std::floor(n * 6) / 6;
      s.colour = Ramp({C(60, 20, 90), C(140, 60, 180), C(220, 140, 230)}, facets + 0.1 * fine);
      s.shine = 0.3;
      break;
    }
    case 10: {  // dark barren moon
      s.colour = Ramp({C(40, 40, 44), C(80, 78, 80), C(120, 118, 115)}, n * 0.8 + fine * 0.3);
      break;
    }
    // Kind 11 ends up here, as does any number without a case of its own.
    default: {  // thick clouds
      const double band = Fbm3(x * 2, y * 6, z * 2, seed + 23, 5);
      s.colour = Ramp({C(190, 160, 90), C(230, 210, 150), C(250, 240, 200)}, band);
      break;
    }
  }
  // A small shift of colour per planet, so that no two look the same.
  s.colour = {s.colour.r * (1 + hue * 0.15), s.colour.g, s.colour.b * (1 - hue * 0.15)};
  return s;
}

// The tint serves twice in RenderPlanet, for the rim of the disc and for the haze outside it.
// Kinds 0, 1 and 10 take the neutral grey.
Rgb AtmosphereOf(int kind) {
  switch (kind) {
    case 2:
      return {0.35, 0.6, 1.0};
    case 3:
      return {0.6, 0.8, 1.0};
    case 4:
      return {1.0, 0.4, 0.15};
    case 5:
      return {1.0, 0.8, 0.55};
    case 6:
      return {0.7, 0.9, 0.3};
    case 7:
      return {0.4, 0.9, 0.6};
    case 8:
      return {0.5, 0.7, 1.0};
    case 9:
      return {0.8, 0.5, 1.0};
    case 11:
      return {1.0, 0.9, 0.6};
    default:
      return {0.6, 0.6, 0.6};
  }
}

}  // namespace

// Blends one planet over whatever the image already holds. The image must store 32-bit QRgb
// pixels, because rows are written directly, and radius must be above zero. The same kind and seed
// give the same surface and orientation.
void RenderPlanet(QImage& image, double cx, double cy, double radius, int kind, uint32_t seed, double glow) {
  // The light comes from the upper left and from the viewer's side, since y grows downward in the
  // image and z points at the viewer.
  const double lx = -0.55, ly = -0.5, lz = 0.67;
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  Random random(seed);
  // Tilt, spin and hue are drawn in this order from one generator; reordering the calls would
  // change every planet.
  const double tilt = random.Range(-0.5, 0.5);
  const double spin = random.Range(0, 6.28);
  const double hue = random.Range(-1, 1);
  const double ct = std::cos(tilt), st = std::sin(tilt), cs = std::cos(spin), ss = std::sin(spin);
  const Rgb atmosphere = AtmosphereOf(kind);
  // The haze ends at 1 + 0.18 * glow radii, so this box holds all of it plus a margin for the soft
  // edge. Clamping to the image leaves the loops empty for a planet wholly outside.
  const double reach = radius * (1 + 0.18 * glow) + 2;
  const int x0 = std::max(0, static_cast<int>(cx - reach)),
            x1 = std::min(image.width() - 1, static_cast<int>(cx + reach));
  const int y0 = std::max(0, static_cast<int>(cy - reach)),
            y1 = std::min(image.height() - 1, static_cast<int>(cy + reach));
  for (int py = y0; py <= y1; ++py) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = x0; px <= x1; ++px) {
      const double dx = (px + 0.5 - cx) / radius, dy = (py + 0.5 - cy) / radius;
      const double d2 = dx * dx + dy * dy;
      const double d = std::sqrt(d2);
      Rgb under{qRed(row[px]) / 255.0, qGreen(row[px]) / 255.0, qBlue(row[px]) / 255.0};
      Rgb out = under;
      if (d < 1.0 + 1.0 / radius) {
        // Just outside the edge d2 exceeds 1; the clamps make nz zero there instead of the root of
        // a negative number.
        const double nz = std::sqrt(std::max(0.0, 1 - std::min(1.0, d2)));
        const double nx = dx, ny = dy;
        // Into the sphere's own frame: a tilt about z, then a spin about y.
        const double tx = nx * ct - ny * st, ty = nx * st + ny * ct;
        const double sx = tx * cs + nz * ss, sz = -tx * ss + nz * cs;
        const Surface s = SurfaceAt(kind, sx, ty, sz, seed, hue);
        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ll);
        const double light = 0.05 + 0.95 * std::pow(diffuse, 0.85);
        Rgb c = Scale(s.colour, light);
        if (s.shine > 0) {
          // Reflection of the light toward the viewer.
          const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
          // Adding the viewer's direction (0, 0, 1) to the unit light vector gives the half
          // vector, which needs normalising again. The power of 40 keeps the highlight small.
          const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
          const double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 40);
          c = Add(c, Scale({1, 1, 1}, specular * s.shine));
        }
        // Gives back part of what shading removed. At light 0.05 and emissive 0.9, the colour
        // returns to 0.05 + 0.855 = 0.905 of full strength.
        c = Add(c, Scale(s.colour, s.emissive * (1 - light)));
        const double rim = std::pow(1 - nz, 2.5) * glow;
        c = MixRgb(c, Scale(atmosphere, 0.3 + 0.7 * diffuse), Clamp01(rim * 0.9));
        // Distance to the edge in pixels, shifted by a half: 0.5 on the edge itself, 1 half a
        // pixel inside and 0 half a pixel outside. That is why the test above reaches one pixel
        // past the edge.
        const double coverage = Clamp01((1 - d) * radius + 0.5);
        out = MixRgb(under, c, coverage);
      }
      if (glow > 0 && d > 0.98) {
        // Haze beyond the edge, stronger on the lit side.
        const double side = Clamp01(0.35 + 0.65 * (-(dx * lx + dy * ly) / (d * 0.78)));
        // Full strength up to the edge, then down to zero over 0.18 * glow radii, or 4.5 pixels
        // for radius 25 and glow 1. The glow test above also prevents a division by zero here.
        const double haze = std::pow(Clamp01(1 - (d - 1) / (0.18 * glow)), 2.2) * glow * side * 0.8;
        out = Add(out, Scale(atmosphere, haze));
      }
      row[px] = ToPixel(out);
    }
  }
}

bool MakePlanets(const Folders& f) {
  // 80 cells of 64 x 64 in 10 columns: a planet's picture is its number mod 80.
  QImage sheet = Filled(640, 512, Qt::black);
  // Stars go in before any planet, because each cell is copied with its background and the planet
  // is blended over it.
  Random stars(4242);
  for (int i = 0; i < 420; ++i) {
    const int x = stars.Int(0, 639), y = stars.Int(0, 511);
    const int v = stars.Int(40, 150);
    sheet.setPixel(x, y, qRgb(v, v, std::min(255, v + 20)));
  }
  static const int kinds[12] = {2, 0, 5, 1, 3, 7, 4, 8, 6, 10, 9, 11};
  for (int i = 0; i < 80; ++i) {
    // A generator per cell keeps a change to one planet's draws from altering the others.
    Random r(1000 + static_cast<uint64_t>(i));
    // As 5 and 12 share no factor, each full run of 12 cells uses every kind once, and i / 12
    // shifts the next run by one: cell 0 takes entry 0, cell 12 takes entry 61 % 12 = 1.
    const int kind = kinds[(i * 5 + i / 12) % 12];
    const double radius = (kind == 5 || kind == 8) ? r.Range(25, 29) : r.Range(17, 27);
    const double glow = (kind == 0 || kind == 10) ? 0.25 : r.Range(0.6, 1.0);
    const double cx = (i % 10) * 64 + 32, cy = (i / 10) * 64 + 32;
    // Drawing in a separate copy cuts haze, rings and moons off at the cell border, so they cannot
    // spill into a neighbour.
    QImage cell = sheet.copy((i % 10) * 64, (i / 10) * 64, 64, 64);
    const bool ringed = kind == 8 && i % 2 == 0;
    if (ringed) {
      // Rings: the far half behind the planet, the near half in front of it.
      const double rr = 16;
      auto rings = [&](bool nearHalf) {
        QPainter p;
        BeginSmooth(p, cell);
        p.translate(32, 32);
        p.rotate(-18);
        // The clip is set after the rotation, so it follows the tilted rings. Without it the whole
        // rings are drawn, and the planet then covers their far part.
        if (nearHalf) p.setClipRect(QRectF(-40, 0, 80, 40));
        for (int k = 0; k < 5; ++k) {
          QColor c = QColor::fromRgbF(0.85 - k * 0.06, 0.78 - k * 0.05, 0.6 - k * 0.03, 0.75);
          p.setPen(QPen(c, 1.6));
          p.setBrush(Qt::NoBrush);
          // The half widths run from 16 * 1.35 = 21.6 to 16 * 1.87 = 29.9, which clears the planet
          // and still fits the 32 pixels to the cell's edge.
          const double a = rr * (1.35 + k * 0.13);
          p.drawEllipse(QPointF(0, 0), a, a * 0.3);
        }
      };
      // The painter inside the lambda ends on return, before RenderPlanet writes to the same
      // pixels directly.
      rings(false);
      RenderPlanet(cell, 32, 32, rr, kind, 5000u + static_cast<uint32_t>(i), glow);
      rings(true);
    } else {
      RenderPlanet(cell, 32, 32, radius, kind, 5000u + static_cast<uint32_t>(i), glow);
    }
    if (i % 9 == 4 && kind != 5) {
      // A small moon beside some of them.
      RenderPlanet(cell, 32 + radius * 0.95, 32 - radius * 0.95, 4.5, 10, 9000u + i, 0.1);
    }
    QPainter p(&sheet);
    p.drawImage(QPointF(cx - 32, cy - 32), cell);
  }
  return WriteJpeg(f.images + "/PLANETS.JPG", sheet, 92);
}

}  // namespace ArtGen
