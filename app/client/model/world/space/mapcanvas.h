// What the world objects paint the star map with: the view's canvas and scale,
// the sprite sheets and the rectangle the view draws. The star-map view fills
// MapCanvas before every pass; the objects' Draw methods read it, so only the
// painting methods of the model touch the drawing layer.
//
// A map point p is drawn at trunc((p - the top-left corner of VisibleRect) x Scale).
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

#include "client/foundation/base/report.h"
#include "client/model/world/core/worldmap.h"
#include "platform/gdi/canvas.h"

namespace Game {

struct TMapCanvas {
  Platform::TCanvas* Canvas = nullptr;  // the star map's off-screen canvas; null: nothing is drawn
  double Scale = 0.0;                   // pixels per map unit
  const QImage* Scanner = nullptr;      // the sprite sheet of the map symbols
  const QImage* Markers = nullptr;      // the marker pins: 13 x 13 cells
};
extern TMapCanvas MapCanvas;

// The visible rectangle grown by 15 pixels and clamped to the map, bounds
// inclusive: what a pass draws objects from.
extern TRect DrawClipRect;

// The pixel of a map point.
QPoint MapToPixel(int32_t x, int32_t y);
inline QPoint MapToPixel(const TPoint& p) { return MapToPixel(p.x, p.y); }

// One w x h cell of the sprite sheet at (sx, sy) to (dx, dy), with the canvas's
// copy mode. A cell that does not lie wholly on the sheet draws nothing.
void CopyScannerCell(int dx, int dy, int sx, int sy, int w, int h);
// A masked symbol: the mask cell with SrcAnd, then the picture cell with
// SrcPaint, then the copy mode goes back to SrcCopy.
void CopyScannerSprite(int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h);

// The owner of an object as the symbols colour it: 0 the self player, 1 an owner
// of relation 0 (hostile), 2 of relation 4 (allied), 3 any other player (an owner
// number that names no player counts as any other); -1 no owner.
int OwnerClass(uint8_t owner);

}  // namespace Game
