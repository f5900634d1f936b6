#include "client/ui/main/map/starmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/minefield.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/markerdraw.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/fonts.h"

namespace Game {

using Platform::MakeColor;
using Platform::TColor;

TColor (*PlayerColorHook)(uint8_t player) = nullptr;
uint8_t FocusHighlight = 0;
const int kNameFontHeights[12] = {0, 0, 0, -7, -8, -10, -11, -12, -12, -14, -14, -16};

TColor PlayerColor(uint8_t player) {
  if (PlayerColorHook != nullptr) return PlayerColorHook(player);
  return FixedPlayerColor(player);
}

namespace {

bool MapMeets(const TRect& a, const TRect& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

TRect Grown(const TRect& r, int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

template <class Work>
void ForSectors(TObjects& objects, const TRect& area, Work work) {
  const uint32_t count = objects.SectorTotal();
  for (uint32_t i = 0; i < count; ++i) {
    TSector& sector = objects.Sector(i);
    if (MapMeets(sector.Rect, area)) work(sector);
  }
}

template <class Work>
void ForEachOfType(TSector& sector, uint8_t type, Work work) {
  for (TListObject* o = sector.FirstOfType(type); o != nullptr && o->Type() == type; o = o->NextType()) work(o);
}

// The pixel box of a circle of radius rad about a map point, when it is wide
// enough to draw (6 pixels or more) and meets the drawn rectangle.
bool CircleBox(const TPoint& c, int64_t rad, int& l, int& t, int& r, int& b) {
  const TRect box = {static_cast<int32_t>(c.x - rad), static_cast<int32_t>(c.y - rad), static_cast<int32_t>(c.x + rad),
                     static_cast<int32_t>(c.y + rad)};
  if (!MapMeets(box, DrawClipRect)) return false;
  const QPoint lt = MapToPixel(box.left, box.top);
  const QPoint rb = MapToPixel(box.right, box.bottom);
  l = lt.x();
  t = lt.y();
  r = rb.x();
  b = rb.y();
  if (r - l + 1 <= 5) return false;
  ApplyLargeShapeRule(l, t, r, b);
  return true;
}

void DrawGrid() {
  Platform::TCanvas& canvas = MapPass->Canvas;
  const double scale = MapPass->Scale;
  const int64_t s = static_cast<int64_t>(GreedStep) * UnitsPerLightYear();
  if (s <= 0 || scale <= 0.0) return;
  const TRect v = VisibleRect;
  const int64_t rows0 = v.top / s;
  const int64_t cols0 = v.left / s;
  int64_t oy = s * rows0 - v.top;
  int64_t ox = s * cols0 - v.left;
  if (oy == 0) oy = s;
  if (ox == 0) ox = s;
  const int y0 = static_cast<int>(oy * scale);
  const int x0 = static_cast<int>(ox * scale);
  const int height = static_cast<int>((v.bottom - v.top + 1) * scale);
  const int width = static_cast<int>((v.right - v.left + 1) * scale);
  canvas.Pen.Color = MakeColor(0, 128, 0);
  canvas.Pen.Style = Platform::PenStyle::Solid;
  canvas.Pen.Width = 1;
  // A step under one pixel would give the same line many times: each is drawn once.
  int last = -1;
  for (int64_t k = 0;; ++k) {
    const int y = k == 0 ? y0 : y0 + static_cast<int>(k * s * scale);
    if (y >= height) break;
    if (y == last) continue;
    last = y;
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);
  }
  last = -1;
  for (int64_t k = 0;; ++k) {
    const int x = k == 0 ? x0 : x0 + static_cast<int>(k * s * scale);
    if (x >= width) break;
    if (x == last) continue;
    last = x;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, height);
  }
  if (GreedStep != 500) return;

  const std::string savedName = canvas.Font.Name;
  canvas.Font.Name = "MS Sans Serif";
  canvas.Font.Height = Platform::HeightFromPoints(8);
  canvas.Font.Bold = true;
  canvas.Font.Color = MakeColor(0, 128, 0);
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  const int64_t n = MapSize() / (static_cast<int64_t>(UnitsPerLightYear()) * 500);
  for (int64_t r = rows0; r < n; ++r) {
    if (r * s > DrawClipRect.bottom) break;
    for (int64_t c = cols0; c < n; ++c) {
      const int64_t ax = c * s + s / 2;
      const int64_t ay = r * s;
      if (ax > DrawClipRect.right) break;
      if (!InRect(DrawClipRect, static_cast<int32_t>(ax), static_cast<int32_t>(ay))) continue;
      char label[16];
      GridLabel(label, sizeof label, static_cast<int32_t>(c), static_cast<int32_t>(r));
      const QPoint p = MapToPixel(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
      canvas.TextOut(p.x() - canvas.TextWidth(label) / 2, p.y() + 1, label);
    }
  }
  canvas.Font.Name = savedName;
  canvas.Font.Bold = false;
  canvas.Brush.Style = Platform::BrushStyle::Solid;
}

void DrawFocusDiagonals() {
  const TObject* focus = MapFocus;
  if (!FocusHighlight || focus == nullptr || !InRect(DrawClipRect, focus->Position.x, focus->Position.y)) return;
  const TRect v = VisibleRect;
  const int64_t r = std::max({int64_t{0}, int64_t{focus->Position.x} - v.left, int64_t{v.right} - focus->Position.x,
                              int64_t{focus->Position.y} - v.top, int64_t{v.bottom} - focus->Position.y});
  const int d = static_cast<int>(r * MapPass->Scale);
  if (d <= 0) return;
  Platform::TCanvas& canvas = MapPass->Canvas;
  const QPoint p = MapToPixel(focus->Position);
  canvas.Pen.Color = MakeColor(0, 128, 0);
  canvas.Pen.Mode = Platform::PenMode::NotXor;
  for (const QPoint& corner : {QPoint(p.x() - d, p.y() - d), QPoint(p.x() + d, p.y() - d), QPoint(p.x() - d, p.y() + d),
                               QPoint(p.x() + d, p.y() + d)}) {
    canvas.MoveTo(p.x(), p.y());
    canvas.LineTo(corner.x(), corner.y());
  }
  canvas.Pen.Mode = Platform::PenMode::Copy;
}

}  // namespace

void ApplyLargeShapeRule(int& left, int& top, int& right, int& bottom) {
  if (PlatformId == 2) return;
  const int64_t sum = int64_t{right} - left + (int64_t{bottom} - top);
  if (sum <= 16000) return;
  const double f = 16000.0 / static_cast<double>(sum);
  left = static_cast<int>(left * f);
  top = static_cast<int>(top * f);
  right = static_cast<int>(right * f);
  bottom = static_cast<int>(bottom * f);
}

void GridLabel(char* out, int size, int32_t column, int32_t row) {
  if (column < 26) std::snprintf(out, static_cast<size_t>(size), "%c%d", 'A' + column, row + 1);
  else
    std::snprintf(out, static_cast<size_t>(size), "%c%c%d", 'A' + std::min(column / 26 - 1, 25), 'A' + column % 26,
                  row + 1);
}

void DrawSectorObjects(TSector& sector) {
  for (TListObject* o = sector.Head(lsType); o != nullptr; o = o->NextType())
    if (InRect(DrawClipRect, o->Position.x, o->Position.y)) o->Draw(*MapPass);
}

void DrawSectorScanRanges(TSector& sector, uint8_t kind) {
  Platform::TCanvas& canvas = MapPass->Canvas;
  for (uint8_t type : {otPlanet, otFleet}) {
    ForEachOfType(sector, type, [&](TListObject* o) {
      if (o->IsHidden()) return;
      int64_t rad = o->GetRange(kind);
      if (rad <= 0) return;
      rad = std::min<int64_t>(rad, PickRadius()) * ScanRange / 100;
      int l, t, r, b;
      if (CircleBox(o->Position, rad, l, t, r, b)) canvas.Ellipse(l, t, r + 2, b + 2);
    });
  }
}

void DrawSectorMinefields(TSector& sector, bool patterned) {
  Platform::TCanvas& canvas = MapPass->Canvas;
  int lastType = -1;
  TColor lastColour = 0;
  ForEachOfType(sector, otMineField, [&](TListObject* o) {
    if (o->IsHidden()) return;
    const auto* field = static_cast<const TMineField*>(o);
    const int64_t rad = field->GetRange(0);
    if (rad <= 0) return;
    int l, t, r, b;
    if (!CircleBox(o->Position, rad, l, t, r, b)) return;
    const int owner = OwnerClass(o->Object.IdOwner);
    if (patterned) {
      // Only the two known mine kinds have a pattern.
      if (field->MineType > 1 || BackBuffer == nullptr) return;
      const QImage& pattern = BackBuffer->MineFieldPattern[field->MineType];
      if (pattern.width() < 8 || pattern.height() < 8) return;
      const TColor c = owner == ocSelf     ? MakeColor(255, 255, 0)
                       : owner == ocAllied ? MakeColor(0, 0, 255)
                                           : MakeColor(0, 255, 255);
      if (field->MineType != lastType || c != lastColour) {
        canvas.Brush.Bitmap = Platform::ReplaceColor(pattern.copy(0, 0, 8, 8), Platform::clBlack, c);
        lastType = field->MineType;
        lastColour = c;
      }
    } else {
      const bool standard = field->MineType == 0;
      TColor c;
      if (owner == 0) c = standard ? MakeColor(0, 0, 255) : MakeColor(0, 0, 128);
      else if (owner == 2) c = standard ? MakeColor(255, 255, 0) : MakeColor(128, 128, 0);
      else c = standard ? MakeColor(255, 0, 0) : MakeColor(128, 0, 0);
      canvas.Pen.Color = c;
    }
    canvas.Ellipse(l, t, r + 2, b + 2);
  });
}

void DrawSectorPlanetNames(TSector& sector) {
  Platform::TCanvas& canvas = MapPass->Canvas;
  ForEachOfType(sector, otPlanet, [&](TListObject* o) {
    if (o->IsHidden() || !InRect(DrawClipRect, o->Position.x, o->Position.y)) return;
    const TString name = o->GetName();
    if (name.IsBlank()) return;
    const QPoint p = MapToPixel(o->Position);
    if ((DrawFlags & dfPlayerColours) != 0)
      canvas.Font.Color = o->Object.IdOwner != 0 ? PlayerColor(o->Object.IdOwner) : Platform::clWhite;
    canvas.TextOut(p.x() - canvas.TextWidth(name.c_str()) / 2, p.y() + 10, name.c_str());
  });
}

void DrawSectorShipCounts(TSector& sector) {
  Platform::TCanvas& canvas = MapPass->Canvas;
  ForEachOfType(sector, otFleet, [&](TListObject* o) {
    if (o->IsHidden() || !InRect(DrawClipRect, o->Position.x, o->Position.y)) return;
    int32_t count = o->VisibleShips();
    if (o->Neighbours != nullptr) {
      // One count per point: the first visible fleet of the list shows the sum.
      for (const TListObject* other : o->Neighbours->GetSortedObjects()) {
        if (other == o) break;
        if (other->Type() == otFleet && !other->IsHidden()) return;
      }
      count = o->Neighbours->CountShips();
    }
    if (count == 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    const QPoint p = MapToPixel(o->Position);
    int d = 5;
    if (SelectedOwnObject() != nullptr && SelectedOwnObject()->Position == o->Position)
      d = (o->Object.Flags & ofAtPlanet) != 0 ? 10 : 6;
    if ((DrawFlags & dfPlayerColours) != 0) canvas.Font.Color = PlayerColor(o->Object.IdOwner);
    canvas.TextOut(p.x() - canvas.TextWidth(text) / 2, p.y() - canvas.TextHeight(text) - d, text);
  });
}

void DrawStarMap(TObjects& objects) {
  if (BackBuffer == nullptr || BackBuffer->Bitmap().isNull() || BackBuffer->Scale <= 0.0) {
    FocusMarkerRect = QRect();
    return;
  }
  Platform::TCanvas& canvas = BackBuffer->Canvas();
  Platform::TMapCanvas pass(canvas, BackBuffer->Scale, VisibleRect.left, VisibleRect.top, &BackBuffer->ScannerSheet,
                            &BackBuffer->MarkerSheet);
  MapPass = &pass;
  canvas.CopyMode = Platform::RasterOp::SrcCopy;
  canvas.Pen = Platform::TPen();
  canvas.Brush = Platform::TBrush();
  const TRect clip = DrawClipRect;
  const int32_t sector = SectorSize;
  const bool markers = MarkerFilterMode != fiNone;

  // 1. Scan ranges, first and second kind.
  if ((DrawFlags & dfScanRanges) != 0) {
    const bool filled = (DrawFlags & dfFilledRanges) != 0;
    const TColor colours[2] = {MakeColor(0, 64, 64), MakeColor(0, 94, 50)};
    for (uint8_t kind = 0; kind < 2; ++kind) {
      if (filled) {
        canvas.Pen.Style = Platform::PenStyle::Clear;
        canvas.Brush.Style = Platform::BrushStyle::Solid;
        canvas.Brush.Color = colours[kind];
      } else {
        canvas.Brush.Style = Platform::BrushStyle::Clear;
        canvas.Pen.Color = colours[kind];
      }
      ForSectors(objects, Grown(clip, sector), [&](TSector& s) { DrawSectorScanRanges(s, kind); });
    }
    if (filled) canvas.Pen.Style = Platform::PenStyle::Solid;
    else canvas.Brush.Style = Platform::BrushStyle::Solid;
  }

  // 2. Minefields.
  if (MineFieldFilterMode != fiNone) {
    const bool patterned = (DrawFlags & dfPatternedMineFields) != 0;
    if (patterned) {
      canvas.Pen.Style = Platform::PenStyle::Clear;
      canvas.Pen.Mode = Platform::PenMode::MergeNotPen;
    } else {
      canvas.Brush.Style = Platform::BrushStyle::Clear;
    }
    ForSectors(objects, Grown(clip, PickRadius()), [&](TSector& s) { DrawSectorMinefields(s, patterned); });
    if (patterned) {
      canvas.Pen.Mode = Platform::PenMode::Copy;
      canvas.Pen.Style = Platform::PenStyle::Solid;
      canvas.Brush.Bitmap = QImage();
    } else {
      canvas.Brush.Style = Platform::BrushStyle::Solid;
    }
  }

  const TRect wide = Grown(clip, 4 * sector);
  // 3. Marker rectangles and ellipses.
  if (markers) {
    ForSectors(objects, wide, [](TSector& s) { DrawSectorMarkerAreas(s); });
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Platform::PenStyle::Solid;
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 4. Grid.
  if ((DrawFlags & dfGrid) != 0) DrawGrid();
  // 5. Paths.
  if ((DrawFlags & dfPaths) != 0) ForSectors(objects, wide, [](TSector& s) { DrawSectorPaths(s); });
  // 6. Marker points, lines and polylines.
  if (markers) {
    ForSectors(objects, wide, [](TSector& s) { DrawSectorMarkerLines(s); });
    canvas.Pen.Style = Platform::PenStyle::Solid;
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 7. The route being edited; 8. the focus course.
  const TObject* interceptTarget = DrawEditedRoute();
  DrawFocusCourse(interceptTarget);
  // 9. Objects.
  ForSectors(objects, clip, [](TSector& s) { DrawSectorObjects(s); });
  // 10. Marker pins.
  if (markers) ForSectors(objects, wide, [](TSector& s) { DrawSectorMarkerPins(s); });
  const int nameHeight = IdxZoom >= 0 && IdxZoom < 12 ? kNameFontHeights[IdxZoom] : 0;
  // 11. Planet names.
  if ((DrawFlags & dfPlanetNames) != 0 && nameHeight != 0) {
    canvas.Font.Color = Platform::clWhite;
    canvas.Font.Height = nameHeight;
    canvas.Font.Bold = false;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    ForSectors(objects, clip, [](TSector& s) { DrawSectorPlanetNames(s); });
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 12. Marker texts, over every sector.
  if (markers && nameHeight != 0) {
    const std::string savedName = canvas.Font.Name;
    const int savedHeight = canvas.Font.Height;
    canvas.Font.Name = "MS Sans Serif";
    canvas.Font.Height = Platform::HeightFromPoints(8);
    canvas.Font.Bold = false;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    for (uint32_t i = 0; i < objects.SectorTotal(); ++i) DrawSectorMarkerTexts(objects.Sector(i));
    canvas.Brush.Style = Platform::BrushStyle::Solid;
    canvas.Font.Name = savedName;
    canvas.Font.Height = savedHeight;
  }
  // 13. Ship counts.
  if ((DrawFlags & dfShipCounts) != 0) {
    canvas.Font.Color = Platform::clWhite;
    canvas.Font.Height = -7;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    ForSectors(objects, clip, [](TSector& s) { DrawSectorShipCounts(s); });
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 14. The editing handles; 15. the focus highlight.
  DrawMarkerEditingHandles();
  DrawFocusDiagonals();
  canvas.Picture();
  MapPass = nullptr;  // objects draw only inside a pass
  // 16. The new picture holds no focus arrow.
  FocusMarkerRect = QRect();
}

}  // namespace Game
