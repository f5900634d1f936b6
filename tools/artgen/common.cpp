/*
 * Gathers the groundwork for generated art: repeatable value noise, colour ramps, sheet and sprite
 * painting, and writers for BMP, JPEG, PNG and WAV. Noise flows from a hash of integer corners
 * through smooth blending into summed octaves, so equal inputs give equal results. Each image
 * writer first converts the picture to one known pixel format, then reads it. BMP and WAV are
 * built byte by byte in a memory buffer and written in one go, while JPEG and PNG go through
 * libjpeg and Qt. The writers report failure to open or complete a file by returning false.
 */
#include "artgen.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <cstdio>
#include <map>

#include <jpeglib.h>

namespace ArtGen {

namespace {

// Takes in one coordinate at a time with a rotation between them, so swapping x and y gives
// another value. The casts to unsigned make negative coordinates wrap in a defined way.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
  uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h << 11) | (h >> 21);
  h ^= static_cast<uint32_t>(z) * 0x165667B1u;
  // The shifts fold high bits into the low ones, which matters because Lattice keeps only the low
  // 24 bits.
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double Lattice(int x, int y, int z, uint32_t seed, int period) {
  if (period > 0) {
    // The remainder of a negative number is negative in C++, hence the second step: x = -1 with
    // period 4 gives -1, then 3. z is left unwrapped, so noise tiles in x and y only.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
  }
  return (Hash(x, y, z, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so no crease shows where two
// noise cells meet.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low byte first whatever the host's byte order, as BMP and WAV require: 54 is stored as 54, 0, 0,
// 0.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first in the test so the file is closed even after a short write. Buffered data
  // may fail only at this point, so its result counts too.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

double Noise3(double x, double y, double z, uint32_t seed, int period) {
  // Floor, not a plain cast, keeps cells even below zero: -0.25 belongs to cell -1 at offset 0.75,
  // where a cast would pick cell 0.
  const int xi = static_cast<int>(std::floor(x));
  const int yi = static_cast<int>(std::floor(y));
  const int zi = static_cast<int>(std::floor(z));
  const double tx = Fade(x - xi), ty = Fade(y - yi), tz = Fade(z - zi);
  double c[2][2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int d = 0; d < 2; ++d) c[a][b][d] = Lattice(xi + a, yi + b, zi + d, seed, period);
  // Blends the eight corners along x, then y, then z; the digits in each name are the y and z
  // corner.
  const double x00 = Mix(c[0][0][0], c[1][0][0], tx), x10 = Mix(c[0][1][0], c[1][1][0], tx);
  const double x01 = Mix(c[0][0][1], c[1][0][1], tx), x11 = Mix(c[0][1][1], c[1][1][1], tx);
  return Mix(Mix(x00, x10, ty), Mix(x01, x11, ty), tz);
}

// Dividing by the summed weights keeps the result in the range of a single octave: two octaves
// weigh 0.5 and 0.25 and are divided by 0.75. At least one octave is needed, or that divisor is
// zero.
double Fbm3(double x, double y, double z, uint32_t seed, int octaves, int period) {
  double sum = 0, amplitude = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * Noise3(x, y, z, seed + static_cast<uint32_t>(i) * 101u, period);
    norm += amplitude;
    x *= 2;
    y *= 2;
    z *= 2;
    // The period grows with the coordinates so the tile still closes: with period 4, x = 4 becomes
    // 8 in the second octave, which must then repeat every 8.
    if (period > 0) period *= 2;
    amplitude *= 0.5;
  }
  return sum / norm;
}

QRgb ToPixel(const Rgb& c) {
  auto ch = [](double v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0)); };
  return qRgb(ch(c.r), ch(c.g), ch(c.b));
}

Rgb FromQColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF()}; }

Rgb Ramp(const std::vector<Rgb>& stops, double t) {
  if (stops.empty()) return {};
  if (stops.size() == 1) return stops[0];
  t = Clamp01(t) * static_cast<double>(stops.size() - 1);
  // The cap lets t = 1 reach the last stop without reading past it: three stops give t = 2, i = 1
  // and a fraction of 1.
  const size_t i = std::min(stops.size() - 2, static_cast<size_t>(t));
  return MixRgb(stops[i], stops[i + 1], t - static_cast<double>(i));
}

QImage Filled(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage Over(const QImage& drawing, QColor background) {
  QImage result = Filled(drawing.width(), drawing.height(), background);
  QPainter p(&result);
  p.drawImage(0, 0, drawing);
  return result;
}

// Opaque pixels become black and the rest white. The threshold of 128 must match PutPicture, or
// mask and picture would disagree along the edge.
void PutMask(QImage& sheet, const QImage& sprite, int x, int y) {
  const QImage s = sprite.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < s.height(); ++j)
    for (int i = 0; i < s.width(); ++i)
      sheet.setPixel(x + i, y + j, qAlpha(s.pixel(i, j)) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

void PutPicture(QImage& sheet, const QImage& sprite, int x, int y) {
  // Leaving the premultiplied form restores full colour in half-clear pixels before the edge
  // darkening below.
  const QImage s = sprite.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < s.height(); ++j) {
    for (int i = 0; i < s.width(); ++i) {
      const QRgb v = s.pixel(i, j);
      const int a = qAlpha(v);
      if (a < 128) {
        sheet.setPixel(x + i, y + j, qRgb(0, 0, 0));
      } else {
        // Opaque enough to belong to the sprite: its colour at full strength,
        // darkened a little at the soft edge.
        const double k = 0.55 + 0.45 * (a / 255.0);
        sheet.setPixel(
            x + i, y + j,
            qRgb(static_cast<int>(qRed(v) * k), static_cast<int>(qGreen(v) * k), static_cast<int>(qBlue(v) * k)));
      }
    }
  }
}

void PutSprite(QImage& sheet, const QImage& sprite, int maskX, int maskY, int pictureX, int pictureY) {
  PutMask(sheet, sprite, maskX, maskY);
  PutPicture(sheet, sprite, pictureX, pictureY);
}

void BeginSmooth(QPainter& p, QImage& image) {
  // Beginning resets the painter's settings, so the hints must follow it. The image has to outlive
  // the painting.
  p.begin(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void PaintBall(QPainter& p, QPointF centre, double radius, QColor colour) {
  // The highlight sits up and to the left of the centre. The painter is left with no pen and this
  // gradient as brush, so callers must set their own before drawing on.
  QRadialGradient g(centre + QPointF(-radius * 0.35, -radius * 0.4), radius * 1.25);
  g.setColorAt(0.0, colour.lighter(170));
  g.setColorAt(0.45, colour);
  g.setColorAt(1.0, colour.darker(330));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}

bool WriteBmp(const std::string& path, const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  std::map<QRgb, int> palette;
  // Counting stops at the 257th colour, which already rules out an 8-bit palette. The mask drops
  // the alpha byte, and the pixel lookup below must use the same mask to find its key.
  for (int y = 0; y < h && palette.size() <= 256; ++y)
    for (int x = 0; x < w && palette.size() <= 256; ++x) palette.emplace(image.pixel(x, y) & 0xFFFFFF, 0);
  const bool indexed = palette.size() <= 256;
  int index = 0;
  // Numbers follow the map's sorted order, the same order in which the palette is written out.
  for (auto& entry : palette) entry.second = index++;
  const int bits = indexed ? 8 : 24;
  // Rows are padded to four bytes: five pixels take 8 bytes at 8 bits and 16 bytes at 24 bits.
  const uint32_t stride = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
  const uint32_t colours = indexed ? static_cast<uint32_t>(palette.size()) : 0;
  const uint32_t offset = 14 + 40 + colours * 4;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + stride * static_cast<uint32_t>(h));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);
  Put32(b, stride * static_cast<uint32_t>(h));
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, colours);
  Put32(b, 0);
  for (const auto& entry : palette) {
    if (!indexed) break;
    b.push_back(static_cast<uint8_t>(qBlue(entry.first)));
    b.push_back(static_cast<uint8_t>(qGreen(entry.first)));
    b.push_back(static_cast<uint8_t>(qRed(entry.first)));
    b.push_back(0);
  }
  // A positive height in the header means the bottom row comes first.
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const QRgb v = image.pixel(x, y);
      if (indexed) {
        b.push_back(static_cast<uint8_t>(palette[v & 0xFFFFFF]));
      } else {
        b.push_back(static_cast<uint8_t>(qBlue(v)));
        b.push_back(static_cast<uint8_t>(qGreen(v)));
        b.push_back(static_cast<uint8_t>(qRed(v)));
      }
    }
    while (b.size() - start < stride) b.push_back(0);
  }
  return WriteBytes(path, b);
}

bool WriteJpeg(const std::string& path, const QImage& picture, int quality) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB888);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the colour space set above and also fill in the sampling factors, so
  // those can only be overridden afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full colour resolution: the sheets hold small icons with sharp edges.
  for (int i = 0; i < info.num_components; ++i) {
    info.comp_info[i].h_samp_factor = 1;
    info.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg wants a non-const row pointer but only reads from it; each call advances
    // next_scanline, which ends the loop.
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

bool WritePng(const std::string& path, const QImage& picture, int hotX, int hotY) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // A negative hotX means no hot spot, and hotY is then ignored.
  if (hotX >= 0) {
    image.setText(QStringLiteral("HotSpotX"), QString::number(hotX));
    image.setText(QStringLiteral("HotSpotY"), QString::number(hotY));
  }
  return image.save(QString::fromStdString(path), "PNG");
}

bool WriteWav(const std::string& path, const std::vector<double>& samples, int rate) {
  std::vector<uint8_t> b;
  const uint32_t n = static_cast<uint32_t>(samples.size());
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // Counts the 36 header bytes after this field, the samples and the pad byte: three samples give
  // 36 + 3 + 1 = 40. The data size further down leaves the pad out.
  Put32(b, 36 + n + (n & 1));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate));  // bytes per second
  Put16(b, 1);                            // block alignment
  Put16(b, 8);                            // bits per sample
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, n);
  Random dither(77);
  for (double s : samples) {
    const double d = (dither.Uniform() - dither.Uniform()) * 0.5;
    // Unsigned 8-bit sound rests at 128. Full scale reaches 2 and 254, leaving a little room for
    // the dither.
    long v = std::lround(128.0 + std::max(-1.0, std::min(1.0, s)) * 126.0 + d);
    b.push_back(static_cast<uint8_t>(std::max(0L, std::min(255L, v))));
  }
  if (n & 1) b.push_back(128);
  return WriteBytes(path, b);
}

}  // namespace ArtGen
