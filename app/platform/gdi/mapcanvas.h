// The star map's drawing context, handed to every painting method of the
// world objects: the view's canvas, its scale (pixels per map unit) and origin
// (the map point at the view's top-left pixel), and the two sprite sheets.
// A map point p is drawn at floor(p x Scale) - floor(origin x Scale): every
// view at one scale is a window on the same picture of the galaxy, so a view
// that moves shows the same pixels moved by whole pixels.
#pragma once
#include <QImage>
#include <QPoint>
#include <cmath>
#include <cstdint>

#include "platform/gdi/canvas.h"

namespace Platform {

class TMapCanvas {
 public:
  TMapCanvas(TCanvas& canvas, double scale, int32_t originX, int32_t originY, const QImage* scanner,
             const QImage* markers)
      : Canvas(canvas),
        Scale(scale),
        OriginX(originX),
        OriginY(originY),
        PixelX(MapPixel(originX, scale)),
        PixelY(MapPixel(originY, scale)),
        Scanner(scanner),
        Markers(markers),
        m_Scanner(scanner != nullptr ? BlockSource(*scanner) : TBlockSource()),
        m_Markers(markers != nullptr ? BlockSource(*markers) : TBlockSource()) {}

  // The pixel of a map coordinate in the picture of the whole galaxy at the
  // scale.
  static int64_t MapPixel(int32_t v, double scale) {
    return static_cast<int64_t>(std::floor(static_cast<double>(v) * scale));
  }
  // Its inverse: the map coordinate drawn at a pixel of that picture (the one
  // nearest the pixel's middle when several are); where no coordinate falls
  // on the pixel (more than one pixel per unit), the one drawn nearest it.
  static int32_t MapUnit(int64_t pixel, double scale);

  // The pixel of a map point. The last point asked for keeps its pixel: a
  // layer asks whether an object reaches the part it draws and the object
  // then asks again for the same point to draw its symbol.
  QPoint ToPixel(int32_t x, int32_t y) const {
    if (x != m_LastX || y != m_LastY || !m_LastKept) {
      m_LastX = x;
      m_LastY = y;
      m_LastPixel =
          QPoint(static_cast<int>(MapPixel(x, Scale) - PixelX), static_cast<int>(MapPixel(y, Scale) - PixelY));
      m_LastKept = true;
    }
    return m_LastPixel;
  }

  // One w x h cell of the scanner sheet at (sx, sy) to (dx, dy), with the
  // canvas's copy mode. A cell that does not lie wholly on the sheet draws nothing.
  void CopyScannerCell(int dx, int dy, int sx, int sy, int w, int h) const;
  // A masked symbol: the mask cell with SrcAnd, then the picture cell with
  // SrcPaint, then the copy mode goes back to SrcCopy.
  void CopyScannerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const;
  // The same from the marker pins' sheet.
  void CopyMarkerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const;

  TCanvas& Canvas;
  const double Scale;
  const int32_t OriginX;
  const int32_t OriginY;
  const int64_t PixelX;  // MapPixel of the origin
  const int64_t PixelY;
  const QImage* const Scanner;  // the sprite sheet of the map symbols
  const QImage* const Markers;  // the marker pins: 13 x 13 cells

 private:
  // Whether the cell lies wholly on the scanner sheet.
  bool OnScanner(int sx, int sy, int w, int h) const;

  // The scanner and marker sheets' pixels, found once for the pass's many
  // symbols and pins (the sheets stay as they are while the map is drawn).
  const TBlockSource m_Scanner;
  const TBlockSource m_Markers;
  // The point ToPixel worked out last (each pass has its own context).
  mutable bool m_LastKept = false;
  mutable int32_t m_LastX = 0, m_LastY = 0;
  mutable QPoint m_LastPixel;
};

}  // namespace Platform
