#include "client/model/world/space/mapcanvas.h"

#include "client/model/world/core/worldhost.h"
#include "client/model/world/core/worldplayers.h"

namespace Game {

TMapCanvas MapCanvas;
TRect DrawClipRect = {0, 0, -1, -1};

QPoint MapToPixel(int32_t x, int32_t y) {
  const double s = MapCanvas.Scale;
  return QPoint(static_cast<int>((static_cast<double>(x) - VisibleRect.left) * s),
                static_cast<int>((static_cast<double>(y) - VisibleRect.top) * s));
}

namespace {
bool CellOnSheet(const QImage* sheet, int sx, int sy, int w, int h) {
  return sheet != nullptr && !sheet->isNull() && sx >= 0 && sy >= 0 && w > 0 && h > 0 && sx + w <= sheet->width() &&
         sy + h <= sheet->height();
}
}  // namespace

void CopyScannerCell(int dx, int dy, int sx, int sy, int w, int h) {
  Platform::TCanvas* canvas = MapCanvas.Canvas;
  if (canvas == nullptr || !CellOnSheet(MapCanvas.Scanner, sx, sy, w, h)) return;
  canvas->CopyRect(QRect(dx, dy, w, h), *MapCanvas.Scanner, QRect(sx, sy, w, h));
}

void CopyScannerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) {
  Platform::TCanvas* canvas = MapCanvas.Canvas;
  if (canvas == nullptr || !CellOnSheet(MapCanvas.Scanner, maskX, maskY, w, h) ||
      !CellOnSheet(MapCanvas.Scanner, picX, picY, w, h))
    return;
  canvas->CopyMode = Platform::RasterOp::SrcAnd;
  canvas->CopyRect(QRect(dx, dy, w, h), *MapCanvas.Scanner, QRect(maskX, maskY, w, h));
  canvas->CopyMode = Platform::RasterOp::SrcPaint;
  canvas->CopyRect(QRect(dx, dy, w, h), *MapCanvas.Scanner, QRect(picX, picY, w, h));
  canvas->CopyMode = Platform::RasterOp::SrcCopy;
}

int OwnerClass(uint8_t owner) {
  if (owner == 0) return -1;
  TWorldPlayers& players = WorldPlayers();
  if (owner == players.SelfNumber()) return 0;
  if (!players.Exists(owner)) return 3;
  switch (players.Relation(owner)) {
    case 0:
      return 1;
    case 4:
      return 2;
    default:
      return 3;
  }
}

}  // namespace Game
