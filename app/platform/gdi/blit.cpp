/*
 * Copies, combines and recolours blocks of 32-bit pixels. The general path runs from BitBlt,
 * StretchBlt and StretchBltTransparent into StretchCopy, which brings the pictures to a 32-bit
 * format, clips, and then either copies row by row or picks the nearest source pixel. The quick
 * path, CopyBlock and CopyMasked, works on raw addresses and is meant for small blocks between
 * RGB32 pictures; the versions taking pictures fall back to the general path for other formats.
 * Both paths clip to target and source, leave target pixels without a source pixel as they were,
 * and write an opaque top byte.
 */
#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Platform {

namespace {

// Colours are compared on these 24 bits only, so the alpha byte cannot spoil a match.
constexpr QRgb kColourBits = 0x00FFFFFF;
constexpr QRgb kOpaque = 0xFF000000;

// Conversion gives the picture new memory, so pixel addresses must be taken after this call.
void MakeRgb32(QImage& image) {
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
}

// The top byte is forced to opaque whatever the operation does to it. For SrcInvert, d =
// 0xFFFF0000 and s = 0xFF00FF00 give 0x00FFFF00, stored as 0xFFFFFF00.
QRgb Apply(RasterOp op, QRgb d, QRgb s) {
  switch (op) {
    case RasterOp::SrcCopy:
      return s | kOpaque;
    case RasterOp::SrcAnd:
      return (d & s) | kOpaque;
    case RasterOp::SrcPaint:
      return (d | s) | kOpaque;
    case RasterOp::SrcInvert:
      return ((d ^ s) & kColourBits) | kOpaque;
    case RasterOp::NotSrcCopy:
      return (~s & kColourBits) | kOpaque;
    case RasterOp::Blackness:
      return kOpaque;
    case RasterOp::Whiteness:
      return 0xFFFFFFFF;
  }
  // A value outside the listed operations leaves the target pixel unchanged.
  return d;
}

// ARGB32 has the same pixel layout, so it is read directly and its alpha ignored, not blended. The
// result refers to either src or converted, so both must outlive its use.
const QImage& Rgb32Source(const QImage& src, QImage& converted) {
  if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32) return src;
  converted = src.convertToFormat(QImage::Format_RGB32);
  return converted;
}

void StretchCopy(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect, RasterOp op, bool keyed,
                 QRgb key, const QRect& clip);

}  // namespace

void BitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, RasterOp op) {
  // Equal sizes on both sides lead StretchCopy to its unscaled branch.
  StretchBlt(dst, QRect(dx, dy, w, h), src, QRect(sx, sy, w, h), op);
}

void StretchBlt(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect, RasterOp op,
                const QRect& clip) {
  StretchCopy(dst, dstRect, src, srcRect, op, false, 0, clip);
}

void StretchBltTransparent(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect,
                           TColor transparent, const QRect& clip) {
  // clNone means there is no key colour, so the whole block is copied.
  if (transparent == clNone) {
    StretchBlt(dst, dstRect, src, srcRect, RasterOp::SrcCopy, clip);
    return;
  }
  StretchCopy(dst, dstRect, src, srcRect, RasterOp::SrcCopy, true, ToQRgb(transparent) & kColourBits, clip);
}

namespace {

// One row of a copy without scaling, the operation chosen once for the row.
template <class Op>
void CopyRow(QRgb* out, const QRgb* in, int x0, int x1, int ox, bool keyed, QRgb key, Op op) {
  // Without a source row (Blackness, Whiteness) the operation receives 0, which it ignores.
  if (in == nullptr) {
    for (int x = x0; x <= x1; ++x) out[x] = op(out[x], 0);
  } else if (keyed) {
    for (int x = x0; x <= x1; ++x) {
      const QRgb s = in[x + ox];
      if ((s & kColourBits) != key) out[x] = op(out[x], s);
    }
  } else {
    for (int x = x0; x <= x1; ++x) out[x] = op(out[x], in[x + ox]);
  }
}

// The copy of a block of the same size (the common case: sprites, tiles, the
// picture to the screen): pixel for pixel, without the scaling arithmetic.
void UnscaledCopy(QImage& dst, const QRect& dstRect, const QImage& source, const QRect& srcRect, const QRect& visible,
                  RasterOp op, bool needsSource, bool keyed, QRgb key) {
  // Adding ox to a target column gives the source column: with the target at 10 and the source at
  // 32, ox is 22 and column 10 reads column 32.
  const int ox = srcRect.left() - dstRect.left();
  const int oy = srcRect.top() - dstRect.top();
  int x0 = visible.left();
  int x1 = visible.right();
  if (needsSource) {
    // Keeps x + ox within the source row, so the loops need no test per pixel. With ox = -5 and a
    // source 16 wide, columns 5 to 20 remain.
    x0 = std::max(x0, -ox);
    x1 = std::min(x1, source.width() - 1 - ox);
  }
  if (x0 > x1) return;
  // The rows' addresses from the pictures' first bytes (asking the picture
  // for each row costs more than a small block's copy).
  uchar* const outBits = dst.bits();
  const qsizetype outStride = dst.bytesPerLine();
  // Taken after dst.bits(), which may move dst to memory of its own; if src is the same picture,
  // an address taken earlier would be stale.
  const uchar* const inBits = needsSource ? source.constBits() : nullptr;
  const qsizetype inStride = needsSource ? source.bytesPerLine() : 0;
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    const QRgb* in = nullptr;
    if (needsSource) {
      const int sy = y + oy;
      if (sy < 0 || sy >= source.height()) continue;
      in = reinterpret_cast<const QRgb*>(inBits + sy * inStride);
    }
    QRgb* out = reinterpret_cast<QRgb*>(outBits + y * outStride);
    // A plain copy from a picture without alpha is the row as it stands (the
    // whole map buffer goes to the screen this way on every redraw).
    if (op == RasterOp::SrcCopy && !keyed && source.format() == QImage::Format_RGB32) {
      std::memcpy(out + x0, in + x0 + ox, sizeof(QRgb) * static_cast<size_t>(x1 - x0 + 1));
      continue;
    }
    // The common operations get their own loop; the rest choose again for each pixel in Apply.
    switch (op) {
      case RasterOp::SrcCopy:
        CopyRow(out, in, x0, x1, ox, keyed, key, [](QRgb, QRgb s) { return s | kOpaque; });
        break;
      case RasterOp::SrcAnd:
        CopyRow(out, in, x0, x1, ox, keyed, key, [](QRgb d, QRgb s) { return (d & s) | kOpaque; });
        break;
      case RasterOp::SrcPaint:
        CopyRow(out, in, x0, x1, ox, keyed, key, [](QRgb d, QRgb s) { return (d | s) | kOpaque; });
        break;
      default:
        CopyRow(out, in, x0, x1, ox, keyed, key, [op](QRgb d, QRgb s) { return Apply(op, d, s); });
        break;
    }
  }
}

void StretchCopy(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect, RasterOp op, bool keyed,
                 QRgb key, const QRect& clip) {
  // Rectangles of zero or negative size draw nothing; they do not mirror the picture.
  if (dst.isNull() || dstRect.width() <= 0 || dstRect.height() <= 0) return;
  // Blackness and Whiteness read no source, so src may be null and srcRect empty for them.
  const bool needsSource = op != RasterOp::Blackness && op != RasterOp::Whiteness;
  if (needsSource && (src.isNull() || srcRect.width() <= 0 || srcRect.height() <= 0)) return;
  MakeRgb32(dst);
  // Declared here because source may refer to it until the function ends.
  QImage converted;
  const QImage& source = needsSource ? Rgb32Source(src, converted) : src;
  QRect visible = dstRect.intersected(dst.rect());
  // An empty clip means no clipping, not that everything is clipped away.
  if (!clip.isEmpty()) visible = visible.intersected(clip);
  if (visible.isEmpty()) return;
  if (!needsSource || srcRect.size() == dstRect.size()) {
    UnscaledCopy(dst, dstRect, source, srcRect, visible, op, needsSource, keyed, key);
    return;
  }
  const int64_t dw = dstRect.width();
  const int64_t dh = dstRect.height();
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
    int sy = 0;
    const QRgb* in = nullptr;
    if (needsSource) {
      // Nearest row, rounded down: with 16 source rows stretched over 64, target offset 10 reads
      // row 10 * 16 / 64 = 2. The offset counts from dstRect and not from the visible part, so a
      // clipped redraw picks the same pixels as a full one. The 64-bit product cannot overflow.
      sy = srcRect.top() + static_cast<int>((y - dstRect.top()) * int64_t{srcRect.height()} / dh);
      if (sy < 0 || sy >= source.height()) continue;
      in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    }
    for (int x = visible.left(); x <= visible.right(); ++x) {
      QRgb s = 0;
      if (needsSource) {
        const int sx = srcRect.left() + static_cast<int>((x - dstRect.left()) * int64_t{srcRect.width()} / dw);
        if (sx < 0 || sx >= source.width()) continue;
        s = in[sx];
        // Pixels of the key colour leave the target showing through.
        if (keyed && (s & kColourBits) == key) continue;
      }
      out[x] = Apply(op, out[x], s);
    }
  }
}

}  // namespace

namespace {

// Pixels as one vector of four or of two: the same bitwise operation on each
// pixel, a few at a time (a symbol's rows are 3 to 19 pixels long, too short
// for the compiler's own loops to pay).
using TQuad = uint32_t __attribute__((vector_size(16)));
using TPair = uint32_t __attribute__((vector_size(8)));

// Copying through memcpy lets p have any alignment; a direct vector read would require an aligned
// address.
template <class V>
V LoadPixels(const uchar* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The n pixels of a row at `out` set to pixel(out, sources...) | opaque,
// each source read at the same pixel as out.
template <class Pixel, class... Sources>
void PixelRow(uchar* out, int n, Pixel pixel, const Sources*... sources) {
  // A row is taken in fours, then at most one pair and one single pixel: n = 7 goes as 4 + 2 + 1.
  // Nothing beyond n is read or written.
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const TQuad v = pixel(LoadPixels<TQuad>(out + 4 * i), LoadPixels<TQuad>(sources + 4 * i)...) | kOpaque;
    std::memcpy(out + 4 * i, &v, sizeof v);
  }
  if (i + 2 <= n) {
    const TPair v = pixel(LoadPixels<TPair>(out + 4 * i), LoadPixels<TPair>(sources + 4 * i)...) | kOpaque;
    std::memcpy(out + 4 * i, &v, sizeof v);
    i += 2;
  }
  if (i < n) {
    const QRgb v = pixel(LoadPixels<QRgb>(out + 4 * i), LoadPixels<QRgb>(sources + 4 * i)...) | kOpaque;
    std::memcpy(out + 4 * i, &v, sizeof v);
  }
}

// The part of a w x h block at (dx, dy) that lies in the target's box and
// (read from (sx, sy)) in the source: its first and last column and row in
// the target; false when nothing.
inline bool BlockPart(const TBlockTarget& dst, int dx, int dy, int w, int h, const TBlockSource& src, int sx, int sy,
                      int& x0, int& y0, int& x1, int& y1) {
  // dx - sx is the target column where source column 0 falls. With dx = 10, w = 8, sx = -3 and a
  // source 16 wide, that is 13, so x0 is 13; the source would reach 28, but the block ends at x1 =
  // 17, if the target's box allows both.
  x0 = std::max(std::max(dx, dst.Left), dx - sx);
  y0 = std::max(std::max(dy, dst.Top), dy - sy);
  x1 = std::min(std::min(dx + w - 1, dst.Right), dx - sx + src.Width - 1);
  y1 = std::min(std::min(dy + h - 1, dst.Bottom), dy - sy + src.Height - 1);
  return x0 <= x1 && y0 <= y1;
}

// The picture's pixels as copies into it write them, within the clip.
TBlockTarget TargetOf(QImage& dst, const QRect& clip) {
  TBlockTarget target;
  // The target keeps a bare address, good only while dst lives and its pixels are not reallocated.
  target.Bits = dst.bits();
  target.Stride = dst.bytesPerLine();
  // Right and Bottom are the last column and row, inclusive, as BlockPart expects.
  target.Right = dst.width() - 1;
  target.Bottom = dst.height() - 1;
  if (!clip.isEmpty()) {
    target.Left = std::max(target.Left, clip.left());
    target.Top = std::max(target.Top, clip.top());
    target.Right = std::min(target.Right, clip.right());
    target.Bottom = std::min(target.Bottom, clip.bottom());
  }
  return target;
}

}  // namespace

TBlockSource BlockSource(const QImage& picture) {
  TBlockSource source;
  // Only RGB32 is described, because the block copies step four bytes per pixel and do no
  // conversion. The result points into picture, which must stay alive and unchanged while it is
  // used.
  if (picture.format() != QImage::Format_RGB32) return source;
  source.Bits = picture.constBits();
  source.Stride = picture.bytesPerLine();
  source.Width = picture.width();
  source.Height = picture.height();
  return source;
}

void CopyBlock(const TBlockTarget& dst, int dx, int dy, int w, int h, const TBlockSource& src, int sx, int sy,
               RasterOp op) {
  int x0, y0, x1, y1;
  if (w <= 0 || h <= 0 || dst.Bits == nullptr || src.Bits == nullptr ||
      !BlockPart(dst, dx, dy, w, h, src, sx, sy, x0, y0, x1, y1))
    return;
  const int n = x1 - x0 + 1;
  uchar* out = dst.Bits + y0 * dst.Stride + x0 * qsizetype{4};
  // The source start moves by as much as clipping moved the target start, so the pixels still line
  // up.
  const uchar* in = src.Bits + (y0 - dy + sy) * src.Stride + (x0 - dx + sx) * qsizetype{4};
  const auto rows = [&](auto pixel) {
    // out and in are captured by reference and advance with the rows, so this can run only once
    // per call.
    for (int y = y0; y <= y1; ++y, out += dst.Stride, in += src.Stride) PixelRow(out, n, pixel, in);
  };
  switch (op) {
    case RasterOp::SrcAnd:
      rows([](auto d, auto s) { return d & s; });
      break;
    case RasterOp::SrcPaint:
      rows([](auto d, auto s) { return d | s; });
      break;
    // Any other operation is treated as a plain copy here; the version taking pictures sends those
    // to StretchBlt first.
    default:
      rows([](auto, auto s) { return s; });
      break;
  }
}

// Mask and picture are applied in one pass as (d & m) | p. A white mask pixel with a black picture
// pixel keeps the target; a black mask pixel gives the picture's colour.
void CopyMasked(const TBlockTarget& dst, int dx, int dy, int w, int h, const TBlockSource& sheet, int maskX, int maskY,
                int picX, int picY) {
  // Both blocks must lie on the sheet where they are read.
  int x0, y0, x1, y1, u0, v0, u1, v1;
  if (w <= 0 || h <= 0 || dst.Bits == nullptr || sheet.Bits == nullptr ||
      !BlockPart(dst, dx, dy, w, h, sheet, maskX, maskY, x0, y0, x1, y1) ||
      !BlockPart(dst, dx, dy, w, h, sheet, picX, picY, u0, v0, u1, v1))
    return;
  // The sheet's edge can cut the two blocks differently, so only pixels present in both are drawn.
  // Each part may be non-empty while their overlap is empty, hence the second test.
  x0 = std::max(x0, u0);
  y0 = std::max(y0, v0);
  x1 = std::min(x1, u1);
  y1 = std::min(y1, v1);
  if (x0 > x1 || y0 > y1) return;
  const int n = x1 - x0 + 1;
  uchar* out = dst.Bits + y0 * dst.Stride + x0 * qsizetype{4};
  const uchar* mask = sheet.Bits + (y0 - dy + maskY) * sheet.Stride + (x0 - dx + maskX) * qsizetype{4};
  const uchar* pic = sheet.Bits + (y0 - dy + picY) * sheet.Stride + (x0 - dx + picX) * qsizetype{4};
  for (int y = y0; y <= y1; ++y, out += dst.Stride, mask += sheet.Stride, pic += sheet.Stride)
    PixelRow(
        out, n, [](auto d, auto m, auto p) { return (d & m) | p; }, mask, pic);
}

void CopyBlock(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, RasterOp op,
               const QRect& clip) {
  // Null pictures are not RGB32 either, so they also go to StretchBlt, which draws nothing for
  // them. When it does draw, it converts dst to RGB32, so later copies into dst can take the quick
  // path if their source allows it.
  if (dst.format() != QImage::Format_RGB32 || src.format() != QImage::Format_RGB32 ||
      (op != RasterOp::SrcCopy && op != RasterOp::SrcAnd && op != RasterOp::SrcPaint)) {
    StretchBlt(dst, QRect(dx, dy, w, h), src, QRect(sx, sy, w, h), op, clip);
    return;
  }
  // Returning before TargetOf avoids dst.bits(), which could copy the whole picture for nothing.
  if (w <= 0 || h <= 0) return;
  CopyBlock(TargetOf(dst, clip), dx, dy, w, h, BlockSource(src), sx, sy, op);
}

void CopyMasked(QImage& dst, int dx, int dy, int w, int h, const QImage& sheet, int maskX, int maskY, int picX,
                int picY, const QRect& clip) {
  if (dst.format() != QImage::Format_RGB32 || sheet.format() != QImage::Format_RGB32) {
    // The mask must go first: it clears the sprite's shape to black and the OR then fills it. In
    // the other order the mask would wipe out the picture just drawn.
    StretchBlt(dst, QRect(dx, dy, w, h), sheet, QRect(maskX, maskY, w, h), RasterOp::SrcAnd, clip);
    StretchBlt(dst, QRect(dx, dy, w, h), sheet, QRect(picX, picY, w, h), RasterOp::SrcPaint, clip);
    return;
  }
  if (w <= 0 || h <= 0) return;
  CopyMasked(TargetOf(dst, clip), dx, dy, w, h, BlockSource(sheet), maskX, maskY, picX, picY);
}

// Draws at original size in two passes, mask with AND and then sprite with OR; both cells land
// with their top left corner at (dx, dy), so they should be the same size.
void DrawSprite(QImage& dst, int dx, int dy, const QImage& sheet, const QRect& maskCell, const QRect& spriteCell) {
  BitBlt(dst, dx, dy, maskCell.width(), maskCell.height(), sheet, maskCell.left(), maskCell.top(), RasterOp::SrcAnd);
  BitBlt(dst, dx, dy, spriteCell.width(), spriteCell.height(), sheet, spriteCell.left(), spriteCell.top(),
         RasterOp::SrcPaint);
}

// Works on a converted copy, leaving the argument untouched; the result is RGB32 whatever came in.
QImage ReplaceColor(const QImage& picture, TColor from, TColor to) {
  QImage result = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb key = ToQRgb(from) & kColourBits;
  const QRgb value = ToQRgb(to);
  for (int y = 0; y < result.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if ((row[x] & kColourBits) == key) row[x] = value;
  }
  return result;
}

// Matching pixels become 0, fully transparent black; the others keep the alpha they had, which is
// opaque for a picture without an alpha channel.
QImage WithTransparentColor(const QImage& picture, TColor transparent) {
  QImage result = picture.convertToFormat(QImage::Format_ARGB32);
  if (transparent == clNone) return result;
  const QRgb key = ToQRgb(transparent) & kColourBits;
  for (int y = 0; y < result.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if ((row[x] & kColourBits) == key) row[x] = 0;
  }
  return result;
}

TColor DefaultTransparentColor(const QImage& picture) {
  if (picture.isNull()) return clNone;
  // The bottom left pixel is taken as background. The clNone returned for a null picture means no
  // key to StretchBltTransparent and WithTransparentColor.
  return FromQRgb(picture.pixel(0, picture.height() - 1));
}

QImage ScaledPicture(const QImage& picture, int width, int height) {
  if (picture.isNull() || width < 1 || height < 1) return QImage();
  // Converting first drops palette and alpha before the smooth scaling mixes neighbouring pixels;
  // converting again ensures RGB32, which CopyBlock's quick path needs, whatever format the
  // scaling returns.
  return picture.convertToFormat(QImage::Format_RGB32)
      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace Platform
