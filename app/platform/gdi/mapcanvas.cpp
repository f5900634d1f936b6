#include "platform/gdi/mapcanvas.h"

#include <QRect>
#include <cmath>

namespace Platform {

namespace {

bool CellOnSheet(const QImage* sheet, int sx, int sy, int w, int h) {
  return sheet != nullptr && !sheet->isNull() && sx >= 0 && sy >= 0 && w > 0 && h > 0 && sx + w <= sheet->width() &&
         sy + h <= sheet->height();
}

}  // namespace

int64_t TMapCanvas::MapPixel(int32_t v, double scale) {
  return static_cast<int64_t>(std::floor(static_cast<double>(v) * scale));
}

QPoint TMapCanvas::ToPixel(int32_t x, int32_t y) const {
  return QPoint(static_cast<int>(MapPixel(x, Scale) - PixelX), static_cast<int>(MapPixel(y, Scale) - PixelY));
}

void TMapCanvas::CopyScannerCell(int dx, int dy, int sx, int sy, int w, int h) const {
  if (!CellOnSheet(Scanner, sx, sy, w, h)) return;
  Canvas.CopyRect(QRect(dx, dy, w, h), *Scanner, QRect(sx, sy, w, h));
}

void TMapCanvas::CopyScannerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const {
  if (!CellOnSheet(Scanner, maskX, maskY, w, h) || !CellOnSheet(Scanner, picX, picY, w, h)) return;
  Canvas.CopyMasked(dx, dy, w, h, *Scanner, maskX, maskY, picX, picY);
  Canvas.CopyMode = RasterOp::SrcCopy;
}

}  // namespace Platform
