#include "platform/gdi/mapcanvas.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <cmath>

namespace Platform {

namespace {

bool CellOnSheet(const QImage* sheet, int sx, int sy, int w, int h) {
  return sheet != nullptr && !sheet->isNull() && sx >= 0 && sy >= 0 && w > 0 && h > 0 && sx + w <= sheet->width() &&
         sy + h <= sheet->height();
}

// The same against the sheet's pixels found beforehand (the picture when it
// is no RGB32 one).
bool CellOnFoundSheet(const QImage* sheet, const TBlockSource& found, int sx, int sy, int w, int h) {
  if (found.Bits == nullptr) return CellOnSheet(sheet, sx, sy, w, h);
  return sx >= 0 && sy >= 0 && w > 0 && h > 0 && sx + w <= found.Width && sy + h <= found.Height;
}

}  // namespace

int32_t TMapCanvas::MapUnit(int64_t pixel, double scale) {
  if (!(scale > 0.0)) return 0;
  const auto unit = [](double v) {
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
  };
  // The unit under the pixel's middle, then moved onto the pixel where the
  // rounding of the product put it a unit off.
  int32_t v = unit(std::floor((static_cast<double>(pixel) + 0.5) / scale));
  for (int i = 0; i < 4 && v < INT32_MAX && MapPixel(v + 1, scale) <= pixel; ++i) ++v;
  for (int i = 0; i < 4 && v > INT32_MIN && MapPixel(v, scale) > pixel; ++i) --v;
  if (MapPixel(v, scale) == pixel || v == INT32_MAX) return v;
  // No unit on the pixel: v lies before it, v + 1 after it.
  return MapPixel(v + 1, scale) - pixel < pixel - MapPixel(v, scale) ? v + 1 : v;
}

bool TMapCanvas::OnScanner(int sx, int sy, int w, int h) const {
  return CellOnFoundSheet(Scanner, m_Scanner, sx, sy, w, h);
}

void TMapCanvas::CopyScannerCell(int dx, int dy, int sx, int sy, int w, int h) const {
  if (!OnScanner(sx, sy, w, h)) return;
  Canvas.CopyRect(dx, dy, w, h, *Scanner, m_Scanner, sx, sy);
}

void TMapCanvas::CopyScannerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const {
  if (!OnScanner(maskX, maskY, w, h) || !OnScanner(picX, picY, w, h)) return;
  Canvas.CopyMasked(dx, dy, w, h, *Scanner, m_Scanner, maskX, maskY, picX, picY);
  Canvas.CopyMode = RasterOp::SrcCopy;
}

void TMapCanvas::CopyMarkerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const {
  if (!CellOnFoundSheet(Markers, m_Markers, maskX, maskY, w, h) ||
      !CellOnFoundSheet(Markers, m_Markers, picX, picY, w, h))
    return;
  Canvas.CopyMasked(dx, dy, w, h, *Markers, m_Markers, maskX, maskY, picX, picY);
  Canvas.CopyMode = RasterOp::SrcCopy;
}

}  // namespace Platform
