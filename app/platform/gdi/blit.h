// Block copies between pictures with the Windows raster operations the
// drawing code relies on. Sprites are drawn in two copies to one place: the
// mask (black where the sprite is, white elsewhere) with SrcAnd, then the
// sprite (black around it) with SrcPaint.
//
// Copies work on the colour bits of RGB32 pictures; the destination is made
// RGB32 when it is not, and every copy is clipped to both pictures, so no
// pixel outside either is read or written.
#pragma once
#include <QImage>
#include <QRect>

#include "platform/gdi/colors.h"

namespace Platform {

enum class RasterOp {
  SrcCopy,     // d = s
  SrcAnd,      // d = d AND s
  SrcPaint,    // d = d OR s
  SrcInvert,   // d = d XOR s
  NotSrcCopy,  // d = NOT s
  Blackness,   // d = 0 (the source is not read)
  Whiteness,   // d = white (the source is not read)
};

// Copies the w x h block at (sx, sy) of src to (dx, dy) of dst.
void BitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op = RasterOp::SrcCopy);

// Copies the source rectangle into the destination rectangle, resizing it by
// taking the nearest source pixel (the platform's plain colour-on-colour
// stretch). Rectangles with a width or height of 0 or less copy nothing. With
// a clip (not empty) only the destination's pixels inside it change, each as
// the whole copy would change it.
void StretchBlt(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect,
                RasterOp op = RasterOp::SrcCopy, const QRect& clip = QRect());

// The same copy leaving the destination alone where the source has the
// transparent colour (a bitmap drawn with its transparent colour).
void StretchBltTransparent(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect,
                           TColor transparent, const QRect& clip = QRect());

// The pixels of an RGB32 picture as block copies write them, found once for
// many copies (asking the picture for its pixels and size costs more than a
// small symbol's copy): the rows from Bits, Stride bytes apart, and the box
// (inclusive) a copy may change, the picture within its clip (empty when
// Left > Right or Top > Bottom).
struct TBlockTarget {
  uchar* Bits = nullptr;
  qsizetype Stride = 0;
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
};
// The pixels of an RGB32 picture that block copies read: Width x Height
// pixels from Bits, Stride bytes apart.
struct TBlockSource {
  const uchar* Bits = nullptr;
  qsizetype Stride = 0;
  int Width = 0, Height = 0;
};
// The source as copies read it; Bits is null when the picture is no RGB32 one.
TBlockSource BlockSource(const QImage& picture);

// A block of the same size: the w x h block at (sx, sy) of an RGB32 source
// to (dx, dy) with op, only inside clip (empty: no limit) and the pictures;
// the pixels BitBlt gives, without its general steps (the star map copies
// hundreds of thousands of small symbols a redraw).
void CopyBlock(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, RasterOp op,
               const QRect& clip = QRect());
// A masked symbol of an RGB32 sheet in one pass: the mask block ANDed, then
// the picture block ORed (the two copies of DrawSprite), only inside clip.
void CopyMasked(QImage& dst, int dx, int dy, int w, int h, const QImage& sheet, int maskX, int maskY, int picX,
                int picY, const QRect& clip = QRect());

// The same two copies between pictures found beforehand: only SrcCopy,
// SrcAnd and SrcPaint; the blocks are cut to the target's box and the source.
void CopyBlock(const TBlockTarget& dst, int dx, int dy, int w, int h, const TBlockSource& src, int sx, int sy,
               RasterOp op);
void CopyMasked(const TBlockTarget& dst, int dx, int dy, int w, int h, const TBlockSource& sheet, int maskX, int maskY,
                int picX, int picY);

// The masked sprite copy: maskCell with SrcAnd, then spriteCell with SrcPaint,
// both of the sheet, to (dx, dy).
void DrawSprite(QImage& dst, int dx, int dy, const QImage& sheet, const QRect& maskCell, const QRect& spriteCell);

// A copy of the picture with every pixel of colour `from` set to `to` (the
// brush copy with colour replacement, and the recolouring of fill patterns).
QImage ReplaceColor(const QImage& picture, TColor from, TColor to);

// A copy with an alpha channel in which the pixels of the given colour are
// transparent (a bitmap's transparent colour, for drawing on widgets).
QImage WithTransparentColor(const QImage& picture, TColor transparent);

// The colour a bitmap treats as transparent when none is set: its bottom-left pixel.
TColor DefaultTransparentColor(const QImage& picture);

// Scaled copy to the given size (halves and quarters of image sheets); the
// result is RGB32. Sizes below 1 give a null image.
QImage ScaledPicture(const QImage& picture, int width, int height);

}  // namespace Platform
