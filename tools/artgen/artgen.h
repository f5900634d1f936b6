// The build-time generator of the pictures and sounds the client ships:
// shared helpers (random numbers, noise, colours, sprite sheets) and the
// writers of the file formats.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

// Deterministic random numbers (SplitMix64): every picture is the same on
// every build.
class Random {
 public:
  explicit Random(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
  uint64_t Next() {
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t m_State;
};

// Value noise in three dimensions with smooth interpolation, and its fractal
// sum; period > 0 makes the first two axes repeat every `period` lattice cells.
double Noise3(double x, double y, double z, uint32_t seed, int period = 0);
double Fbm3(double x, double y, double z, uint32_t seed, int octaves, int period = 0);

inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double Mix(double a, double b, double t) { return a + (b - a) * t; }
inline double SmoothStep(double a, double b, double v) {
  const double t = Clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};
inline Rgb MixRgb(const Rgb& a, const Rgb& b, double t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}
inline Rgb Scale(const Rgb& a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Add(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
QRgb ToPixel(const Rgb& c);  // channels 0..1, clamped
Rgb FromQColor(const QColor& c);
// A colour along a ramp of evenly spaced stops, t in 0..1.
Rgb Ramp(const std::vector<Rgb>& stops, double t);

// A new picture of the given size filled with one colour (RGB32), and a
// transparent one (ARGB32_Premultiplied) to draw shapes into.
QImage Filled(int width, int height, QColor colour);
QImage Transparent(int width, int height);

// Composites a transparent drawing over a solid colour.
QImage Over(const QImage& drawing, QColor background);

// Places a sprite (drawn with transparency) into a sheet as a mask cell
// (black where the sprite is, white around it) and a picture cell (the sprite
// over black); pixels more than half covered belong to the sprite.
void PutSprite(QImage& sheet, const QImage& sprite, int maskX, int maskY, int pictureX, int pictureY);
// The picture cell only (a sprite that shares a mask with others).
void PutPicture(QImage& sheet, const QImage& sprite, int x, int y);
void PutMask(QImage& sheet, const QImage& sprite, int x, int y);

// Shaded sphere of a given radius and colour into a painter (light from the top left).
void PaintBall(QPainter& p, QPointF centre, double radius, QColor colour);

// A painter on a picture with antialiasing on.
void BeginSmooth(QPainter& p, QImage& image);

// Writers. BMP files are 8-bit with a palette when the picture has at most
// 256 colours, 24-bit otherwise; JPEG files come from libjpeg.
bool WriteBmp(const std::string& path, const QImage& image);
bool WriteJpeg(const std::string& path, const QImage& image, int quality);
bool WritePng(const std::string& path, const QImage& image, int hotX = -1, int hotY = -1);
bool WriteWav(const std::string& path, const std::vector<double>& samples, int rate);

// The generators, one per group of files. Each writes into the folders
// given and answers false when a file could not be written.
struct Folders {
  std::string images;   // <program>/IMAGES
  std::string sounds;   // <program>/SOUNDS
  std::string bitmaps;  // bitmap resources
  std::string cursors;  // cursor resources
  std::string icons;    // icon resources
  std::string rcdata;   // data resources (the about box's credits lists)
};

bool MakePlanets(const Folders& f);
bool MakeSpace(const Folders& f);
bool MakeTechnology(const Folders& f);
bool MakeSlots(const Folders& f);
bool MakeMapSprites(const Folders& f);
bool MakeSmallBitmaps(const Folders& f);
bool MakeListPictures(const Folders& f);
bool MakeCursorsAndIcons(const Folders& f);
bool MakeSounds(const Folders& f);
bool MakeAboutPages(const Folders& f);
// The desktop entry's icon: icons/ORVANE<size>.PNG at 48, 128 and 256 pixels.
bool MakeDesktopIcons(const Folders& f);

// Hull and component drawings shared by the technology sheets, the slot
// tiles and the race styles.
void DrawShipHull(QPainter& p, const QRectF& cell, int index, int count, int style);
void DrawOrbitalHull(QPainter& p, const QRectF& cell, int index, int count, int style);
void DrawComponent(QPainter& p, const QRectF& cell, int category, int index, int count, int style);
// A sphere with a surface of the given kind (0..11), light from the top left.
void RenderPlanet(QImage& image, double cx, double cy, double radius, int kind, uint32_t seed, double glow);

}  // namespace ArtGen
