#include "client/ui/main/map/starmap.h"

#include <QFontMetrics>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/foundation/base/programstate.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/marker.h"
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

const int kNameFontHeights[12] = {0, 0, 0, -7, -8, -10, -11, -12, -12, -14, -14, -16};

TColor PlayerColor(uint8_t player) {
  if (MapState().PlayerColorHook != nullptr) return MapState().PlayerColorHook(player);
  return FixedPlayerColor(player);
}

namespace {

bool MapMeets(const TRect& a, const TRect& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

TRect Grown(const TRect& r, int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

template <class Work>
void ForSectors(TObjects& objects, const TRect& area, Work work) {
  if (area.left > area.right || area.top > area.bottom) return;
  const uint32_t count = objects.SectorTotal();
  for (uint32_t i = 0; i < count; ++i) {
    TSector& sector = objects.Sector(i);
    if (MapMeets(sector.Rect, area)) work(sector);
  }
}

template <class Work>
void ForAllSectors(TObjects& objects, Work work) {
  for (uint32_t i = 0; i < objects.SectorTotal(); ++i) work(objects.Sector(i));
}

TRect Meet(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// How far the marks of each kind reach from their map point, in pixels: an
// object's symbol with its badges, flags and bars (less far above it in
// most views: ObjectReachAbove); a fleet's ship count.
constexpr int kObjectReach = 40;
// Below its point an object's symbol reaches less far: the widest, a planet's
// largest disc (21 pixels), 10 pixels.
constexpr int kObjectReachBelow = 10;
constexpr int kCountReach = 24;
constexpr int kShapeReach = 3;  // a circle's box is drawn two pixels wider

// The part of the view a pass draws.
struct TPassArea {
  const Platform::TMapCanvas* map = nullptr;  // the pass's
  QRect pixels;                               // of the view
  bool whole = true;
  // The map points whose marks, reaching `reach` pixels from them, can fall
  // into the area (everything for a pass over the whole view).
  TRect Reach(int reach) const {
    if (whole || map == nullptr || map->Scale <= 0.0)
      return {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    const double s = map->Scale;
    const auto from = [s](int64_t pixel) {
      return static_cast<int32_t>(std::max<double>(INT32_MIN / 2, std::floor(pixel / s) - 1));
    };
    const auto to = [s](int64_t pixel) {
      return static_cast<int32_t>(std::min<double>(INT32_MAX / 2, std::ceil(pixel / s) + 1));
    };
    return {from(map->PixelX + pixels.left() - reach), from(map->PixelY + pixels.top() - reach),
            to(map->PixelX + pixels.right() + 1 + reach), to(map->PixelY + pixels.bottom() + 1 + reach)};
  }
};

// The widest minefield's radius, found by each pass over the whole view for
// the passes over part of it.
int32_t WidestMineField = 0;
int32_t FindWidestMineField(TObjects& objects, const TPassObjects* read) {
  int32_t widest = 0;
  ForAllSectors(objects, [&](TSector& sector) {
    ForEachOfType(read, sector, otMineField, [&](TListObject* o) { widest = std::max(widest, o->GetRange(0)); });
  });
  return widest;
}

// The paths layer of the last pass over the whole view, collected for an
// area of the picture of the galaxy around the view (StrokesArea), and its
// grid (made when a pass over part of a view first needs it).
std::vector<TPathStroke>& Strokes() {
  static std::vector<TPathStroke> strokes;
  return strokes;
}
TStrokeArea StrokesArea;
TStrokeBoxes StrokeIndex;
bool StrokeIndexMade = false;
// The strokes with an arrowhead (found when a moved picture first asks).
std::vector<uint32_t> ArrowStrokes;
bool ArrowStrokesFound = false;

// The pixels of the view (of its buffer) in the picture of the galaxy of the
// pass.
TStrokeArea GalaxyPixels(const Platform::TMapCanvas& map, const QRect& pixels) {
  return {map.PixelX + pixels.left(), map.PixelY + pixels.top(), map.PixelX + pixels.right(),
          map.PixelY + pixels.bottom()};
}

// The rectangle of the picture of the galaxy whose strokes a pass over part
// of the view draws (an arrowhead reaches a few pixels on).
TStrokeArea StrokesNear(const Platform::TMapCanvas& map, const QRect& pixels) {
  const TStrokeArea a = GalaxyPixels(map, pixels);
  return {a.Left - 8, a.Top - 8, a.Right + 8, a.Bottom + 8};
}

// Collects the paths layer for the area and half a view beyond it on every
// side: a view that moves on by less than that finds its strokes among
// them. Without the paths layer there is nothing to collect. `read`: the
// objects the pass read ahead, if any.
void CollectStrokes(TObjects& objects, double scale, const TStrokeArea& need, const TPassObjects* read = nullptr) {
  StrokeIndexMade = false;
  ArrowStrokesFound = false;
  if ((DrawFlags & dfPaths) == 0) {
    Strokes().clear();
    StrokesArea = TStrokeArea();
    return;
  }
  const int64_t across = MapState().BackBuffer->Bitmap().width() / 2,
                down = MapState().BackBuffer->Bitmap().height() / 2;
  StrokesArea = {need.Left - across, need.Top - down, need.Right + across, need.Bottom + down};
  CollectPaths(objects, Strokes(), scale, &StrokesArea, read);
}

// The strokes at hand hold every one that reaches the pixels of the view
// (which may reach past its edges): collected again when they were
// collected for an area that does not hold them.
void CollectStrokesFor(TObjects& objects, const Platform::TMapCanvas& map, const QRect& pixels) {
  if ((DrawFlags & dfPaths) == 0 || pixels.isEmpty()) return;
  const QRect grown = pixels.adjusted(-kStrokeOverhang, -kStrokeOverhang, kStrokeOverhang, kStrokeOverhang);
  const TStrokeArea need = GalaxyPixels(map, grown);
  if (!StrokesArea.Holds(need)) CollectStrokes(objects, map.Scale, need);
}

// The sectors that hold markers, found by each pass over the whole view for
// the passes over part of it (markers reach anywhere from their sectors).
std::vector<uint32_t> MarkerSectors;

// Where each marker may draw (made when a pass over part of a view first
// needs it, for the state of the last pass over the whole view), and the
// markers and their sectors that reach the part a pass draws.
struct TMarkerReach {
  uint32_t sector;
  const TMarker* marker;
  int64_t left, top, right, bottom;
};
std::vector<TMarkerReach> MarkerReaches;
bool MarkerReachesMade = false;
thread_local std::vector<const TMarker*> PartMarkers;
thread_local std::vector<uint32_t> PartMarkerSectors;

// A whole pass asks the sectors that hold markers (the others draw none of
// them), in index order.
template <class Work>
void ForMarkerSectors(TObjects& objects, bool whole, Work work) {
  for (uint32_t i : whole ? MarkerSectors : PartMarkerSectors)
    if (i < objects.SectorTotal()) work(objects.Sector(i));
}

// The markers whose drawing may reach the part of the view (pixels).
void FindPartMarkers(TObjects& objects, const Platform::TMapCanvas& map, const QRect& part) {
  Platform::TCanvas& canvas = map.Canvas;
  if (!MarkerReachesMade) {
    MarkerReaches.clear();
    // The marker texts' font, as the pass sets it.
    const Platform::TFontSpec saved = canvas.Font;
    canvas.Font.Name = "MS Sans Serif";
    canvas.Font.Height = Platform::HeightFromPoints(8);
    canvas.Font.Bold = false;
    const int charWidth = QFontMetrics(canvas.CurrentFont()).maxWidth();
    const int textHigh = canvas.TextHeight("");
    canvas.Font = saved;
    for (uint32_t i : MarkerSectors) {
      TSector& sector = objects.Sector(i);
      for (TListObject* o = sector.FirstOfType(otMarker); o != nullptr && o->Type() == otMarker; o = o->NextType()) {
        TMarkerReach r{i, static_cast<const TMarker*>(o), 0, 0, 0, 0};
        if (MarkerReach(*r.marker, map.Scale, charWidth, textHigh, r.left, r.top, r.right, r.bottom))
          MarkerReaches.push_back(r);
      }
    }
    MarkerReachesMade = true;
  }
  PartMarkers.clear();
  PartMarkerSectors.clear();
  const int64_t left = map.PixelX + part.left(), right = map.PixelX + part.right();
  const int64_t top = map.PixelY + part.top(), bottom = map.PixelY + part.bottom();
  for (const TMarkerReach& r : MarkerReaches) {
    if (r.right < left || r.left > right || r.bottom < top || r.top > bottom) continue;
    PartMarkers.push_back(r.marker);
    if (PartMarkerSectors.empty() || PartMarkerSectors.back() != r.sector) PartMarkerSectors.push_back(r.sector);
  }
  std::sort(PartMarkers.begin(), PartMarkers.end());
}

// How far a planet's name reaches across from the planet at most, in the
// canvas's font: half the longest name's characters at the font's widest
// character. Only the planets inside the drawing rectangle show names, so
// the longest is that of the sectors that meet it; each sector's is asked
// of the world once for each state of its objects, when first needed (from
// the objects a pass read, if any).
int NameReach(TObjects& objects, Platform::TCanvas& canvas, const TPassObjects* read) {
  static uint32_t changes = 0;
  static const TObjects* of = nullptr;
  static std::vector<int32_t> sectorLongest;  // -1: not asked yet
  static TRect within = {0, 0, -1, -1};
  static size_t longest = 0;
  const uint32_t count = objects.SectorTotal();
  if (of != &objects || changes != objects.Changes || sectorLongest.size() != count) {
    sectorLongest.assign(count, -1);
    of = &objects;
    changes = objects.Changes;
    within = {0, 0, -1, -1};
  }
  const TRect clip = World().DrawClipRect;
  if (within.left != clip.left || within.top != clip.top || within.right != clip.right ||
      within.bottom != clip.bottom) {
    longest = 0;
    for (uint32_t i = 0; i < count; ++i) {
      TSector& sector = objects.Sector(i);
      if (!MapMeets(sector.Rect, clip)) continue;
      if (sectorLongest[i] < 0) {
        size_t most = 0;
        ForEachOfType(read, sector, otPlanet,
                      [&](TListObject* o) { most = std::max<size_t>(most, o->GetName().Length()); });
        sectorLongest[i] = static_cast<int32_t>(most);
      }
      longest = std::max<size_t>(longest, static_cast<size_t>(sectorLongest[i]));
    }
    within = clip;
  }
  // A name stands 10 pixels below its planet, as high as its font.
  return std::max(static_cast<int>(longest) * QFontMetrics(canvas.CurrentFont()).maxWidth() / 2 + 8,
                  10 + canvas.TextHeight("") + 8);
}

// The pixel of a map point in the pass's view.
QPoint PassPixel(const Platform::TMapCanvas& map, const TPoint& p) { return map.ToPixel(p.x, p.y); }

// The pixel box of a circle of radius rad about a map point, when it is wide
// enough to draw (6 pixels or more) and meets the drawn rectangle.
bool CircleBox(const Platform::TMapCanvas& map, const TPoint& c, int64_t rad, int& l, int& t, int& r, int& b) {
  const TRect box = {static_cast<int32_t>(c.x - rad), static_cast<int32_t>(c.y - rad), static_cast<int32_t>(c.x + rad),
                     static_cast<int32_t>(c.y + rad)};
  if (!MapMeets(box, World().DrawClipRect)) return false;
  const QPoint lt = map.ToPixel(box.left, box.top);
  const QPoint rb = map.ToPixel(box.right, box.bottom);
  l = lt.x();
  t = lt.y();
  r = rb.x();
  b = rb.y();
  if (r - l + 1 <= 5) return false;
  ApplyLargeShapeRule(l, t, r, b);
  // A pass over part of the view draws only the circles that reach into it.
  const QRect& part = map.Canvas.Clip();
  return part.isEmpty() || QRect(QPoint(l, t), QPoint(r + 2, b + 2)).intersects(part);
}

// Whether a mark reaching `reach` pixels from its map point can fall into
// the part of the view the pass draws (always in a pass over all of it).
bool ReachesPart(const Platform::TMapCanvas& map, const TPoint& p, int reach) {
  const QRect& part = map.Canvas.Clip();
  return part.isEmpty() || part.adjusted(-reach, -reach, reach, reach).contains(PassPixel(map, p));
}

// The pixel box of a scan range of an object of the kind, as its layer
// draws it (false: none drawn).
bool ScanRangeBox(const Platform::TMapCanvas& map, const TListObject* o, uint8_t kind, int& l, int& t, int& r, int& b) {
  int64_t rad = o->GetRange(kind);
  if (rad <= 0) return false;
  rad = std::min<int64_t>(rad, PickRadius()) * ScanRange / 100;
  // A circle's box spans less than 2 x radius + 2 pixels: one of 3.5 or
  // less comes out 5 pixels wide at most and is not drawn.
  if (2.0 * static_cast<double>(rad) * map.Scale < 3.5) return false;
  return CircleBox(map, o->Position, rad, l, t, r, b);
}

// The circles of a layer are kept as they are met and drawn together, in the
// same order: discs of one colour skip the rows the discs before them
// filled. A whole pass walks each sector's planets and fleets once for both
// kinds of scan range, keeping the boxes of each kind.
thread_local std::vector<Platform::TCanvas::TEllipseBox> FirstRanges, SecondRanges;

void DrawSectorBothScanRanges(const TMapPass& pass, TSector& sector) {
  for (uint8_t type : {otPlanet, otFleet}) {
    ForEachOfType(pass.Objects, sector, type, [&](TListObject* o) {
      if (o->IsHidden()) return;
      int l, t, r, b;
      if (ScanRangeBox(pass.Map, o, 0, l, t, r, b)) FirstRanges.push_back({l, t, r + 2, b + 2});
      if (ScanRangeBox(pass.Map, o, 1, l, t, r, b)) SecondRanges.push_back({l, t, r + 2, b + 2});
    });
  }
}

// A whole pass takes the ship counts as it draws the objects, so that the
// counts' layer needs no second walk over the fleets.
struct TShipCountMark {
  int x, y;  // the fleet's pixel
  int32_t count;
  int lift;  // how far above the pixel the text's bottom stands
  TColor colour;
};
thread_local std::vector<TShipCountMark> ShipCountMarks;

// The count a fleet shows at its point (0: none, or another fleet shows it).
int32_t ShipCountShown(const TListObject* o) {
  if (o->Neighbours == nullptr) return o->VisibleShips();
  // One count per point: the first visible fleet of the list shows the sum.
  for (const TListObject* other : o->Neighbours->GetSortedObjects()) {
    if (other == o) break;
    if (other->Type() == otFleet && !other->IsHidden()) return 0;
  }
  return o->Neighbours->CountShips();
}

int ShipCountLift(const TListObject* o) {
  if (SelectedOwnObject() != nullptr && SelectedOwnObject()->Position == o->Position)
    return (o->Object.Flags & ofAtPlanet) != 0 ? 10 : 6;
  return 5;
}

void TakeShipCount(const Platform::TMapCanvas& map, const TListObject* o) {
  if (o->Type() != otFleet || o->IsHidden() || !ReachesPart(map, o->Position, kCountReach)) return;
  const int32_t count = ShipCountShown(o);
  if (count == 0) return;
  const QPoint p = PassPixel(map, o->Position);
  const TColor colour = (DrawFlags & dfPlayerColours) != 0 ? PlayerColor(o->Object.IdOwner) : Platform::clWhite;
  ShipCountMarks.push_back({p.x(), p.y(), count, ShipCountLift(o), colour});
}

// Whether a fleet's ship count can fall into the part of the view the pass
// draws: a count stands above its point (its text ends `lift`, 5 pixels or
// more, above it) and reaches kCountReach pixels up and to either side.
bool CountReachesPart(const Platform::TMapCanvas& map, const TPoint& p) {
  const QRect& part = map.Canvas.Clip();
  if (part.isEmpty()) return true;
  const QPoint at = PassPixel(map, p);
  return at.x() >= part.left() - kCountReach && at.x() <= part.right() + kCountReach && at.y() >= part.top() &&
         at.y() <= part.bottom() + kCountReach;
}

void DrawShipCountText(Platform::TCanvas& canvas, const QPoint& p, int32_t count, int lift) {
  char text[16];
  *std::to_chars(text, text + sizeof text - 1, count).ptr = 0;
  canvas.TextOut(p.x() - canvas.TextWidth(text) / 2, p.y() - canvas.TextHeight(text) - lift, text);
}

void DrawGrid(const Platform::TMapCanvas& map) {
  Platform::TCanvas& canvas = map.Canvas;
  const double scale = map.Scale;
  const int64_t s = static_cast<int64_t>(GreedStep) * UnitsPerLightYear();
  if (s <= 0 || scale <= 0.0) return;
  const TRect v = World().VisibleRect;
  const int64_t rows0 = v.top / s;
  const int64_t cols0 = v.left / s;
  const int height = static_cast<int>((v.bottom - v.top + 1) * scale);
  const int width = static_cast<int>((v.right - v.left + 1) * scale);
  canvas.Pen.Color = MakeColor(0, 128, 0);
  canvas.Pen.Style = Platform::PenStyle::Solid;
  canvas.Pen.Width = 1;
  // The lines below the view's top edge and right of its left one, each
  // where the picture of the galaxy has it (a line on the edge itself is not
  // drawn). A step under one pixel would give the same line many times: each
  // is drawn once.
  const auto gridPixel = [scale](int64_t units, int64_t origin) {
    return static_cast<int>(static_cast<int64_t>(std::floor(static_cast<double>(units) * scale)) - origin);
  };
  int last = -1;
  for (int64_t k = rows0 + 1;; ++k) {
    const int y = gridPixel(k * s, map.PixelY);
    if (y >= height) break;
    if (y == last) continue;
    last = y;
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);
  }
  last = -1;
  for (int64_t k = cols0 + 1;; ++k) {
    const int x = gridPixel(k * s, map.PixelX);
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
    if (r * s > World().DrawClipRect.bottom) break;
    for (int64_t c = cols0; c < n; ++c) {
      const int64_t ax = c * s + s / 2;
      const int64_t ay = r * s;
      if (ax > World().DrawClipRect.right) break;
      if (!InRect(World().DrawClipRect, static_cast<int32_t>(ax), static_cast<int32_t>(ay))) continue;
      char label[16];
      GridLabel(label, sizeof label, static_cast<int32_t>(c), static_cast<int32_t>(r));
      const QPoint p = map.ToPixel(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
      canvas.TextOut(p.x() - canvas.TextWidth(label) / 2, p.y() + 1, label);
    }
  }
  canvas.Font.Name = savedName;
  canvas.Font.Bold = false;
  canvas.Brush.Style = Platform::BrushStyle::Solid;
}

void DrawFocusDiagonals(const Platform::TMapCanvas& map) {
  const TObject* focus = World().MapFocus;
  if (!MapState().FocusHighlight || focus == nullptr ||
      !InRect(World().DrawClipRect, focus->Position.x, focus->Position.y))
    return;
  const TRect v = World().VisibleRect;
  const int64_t r = std::max({int64_t{0}, int64_t{focus->Position.x} - v.left, int64_t{v.right} - focus->Position.x,
                              int64_t{focus->Position.y} - v.top, int64_t{v.bottom} - focus->Position.y});
  const int d = static_cast<int>(r * map.Scale);
  if (d <= 0) return;
  Platform::TCanvas& canvas = map.Canvas;
  const QPoint p = PassPixel(map, focus->Position);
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

const std::vector<TPathStroke>& PathStrokesOfPass(TObjects& objects, const QRect& within) {
  if (MapState().BackBuffer != nullptr && MapState().BackBuffer->Scale > 0.0) {
    Platform::TMapCanvas pass(MapState().BackBuffer->Canvas(), MapState().BackBuffer->Scale, World().VisibleRect.left,
                              World().VisibleRect.top, &MapState().BackBuffer->ScannerSheet,
                              &MapState().BackBuffer->MarkerSheet);
    CollectStrokesFor(objects, pass, within);
  }
  return Strokes();
}

const std::vector<uint32_t>& ArrowStrokesOfPass() {
  if (!ArrowStrokesFound) {
    ArrowStrokes.clear();
    const std::vector<TPathStroke>& strokes = Strokes();
    for (uint32_t i = 0; i < strokes.size(); ++i)
      if (strokes[i].Arrow) ArrowStrokes.push_back(i);
    ArrowStrokesFound = true;
  }
  return ArrowStrokes;
}

const std::vector<uint32_t>& MarkerSectorsOfPass() { return MarkerSectors; }

void ChangedPlanetNameBoxes(TSector& sector, const TRect& within, const TRect& was, const TRect& now,
                            std::vector<QRect>& boxes) {
  const int height = IdxZoom >= 0 && IdxZoom < 12 ? kNameFontHeights[IdxZoom] : 0;
  if (MapState().BackBuffer == nullptr || height == 0 || (DrawFlags & dfPlanetNames) == 0) return;
  Platform::TCanvas& canvas = MapState().BackBuffer->Canvas();
  const Platform::TFontSpec saved = canvas.Font;
  canvas.Font.Height = height;
  canvas.Font.Bold = false;
  ForEachOfType(nullptr, sector, otPlanet, [&](TListObject* o) {
    const TPoint& at = o->Position;
    if (o->IsHidden() || !InRect(within, at.x, at.y) || InRect(was, at.x, at.y) == InRect(now, at.x, at.y)) return;
    const TString name = o->GetName();
    if (name.IsBlank()) return;
    // The box a pass over part of the view tests the name against.
    const QPoint p = MapToPixel(at);
    const int width = canvas.TextWidth(name.c_str());
    boxes.emplace_back(p.x() - width / 2 - 4, p.y() + 10 - 4, width + 8, canvas.TextHeight(name.c_str()) + 8);
  });
  canvas.Font = saved;
}

void ApplyLargeShapeRule(int& left, int& top, int& right, int& bottom) {
  if (Program().PlatformId == 2) return;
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

namespace {
// How far above its point an object's symbol reaches in the view the draw
// flags choose: in the mineral and concentration views a planet's bars, 32
// pixels (the large axis and a full bar over it); in the value view a
// planet's flag on its pole, 20; in the icon view the starbase signs beside
// the selection's large planet icon, 11; in the population view a planet's
// largest disc, 10. Fleets, packets, debris, wormholes and minefields reach
// 5 or less.
int ObjectReachAbove() {
  if ((DrawFlags & (dfMineral | dfConcentration)) != 0) return 32;
  if ((DrawFlags & dfNormal) != 0) return 11;
  if ((DrawFlags & dfValue) != 0) return 20;
  return kObjectReachBelow;
}

// Whether an object's symbol can fall into the part of the view the pass
// draws: it reaches kObjectReach pixels to either side of its point,
// ObjectReachAbove() up and kObjectReachBelow down.
bool ObjectReachesPart(const Platform::TMapCanvas& map, const TPoint& p) {
  const QRect& part = map.Canvas.Clip();
  if (part.isEmpty()) return true;
  const QPoint at = PassPixel(map, p);
  return at.x() >= part.left() - kObjectReach && at.x() <= part.right() + kObjectReach &&
         at.y() >= part.top() - kObjectReachBelow && at.y() <= part.bottom() + ObjectReachAbove();
}

// With `counts`, the fleets' ship counts are taken on the way.
void DrawObject(Platform::TMapCanvas& map, TListObject* o, bool counts) {
  if (!InRect(World().DrawClipRect, o->Position.x, o->Position.y)) return;
  if (ObjectReachesPart(map, o->Position)) o->Draw(map);
  if (counts) TakeShipCount(map, o);
}

void DrawObjectsOfSector(const TMapPass& pass, TSector& sector, bool counts) {
  TListObject* const* it = nullptr;
  TListObject* const* end = nullptr;
  if (pass.Objects == nullptr || !pass.Objects->Of(sector, it, end)) {
    for (TListObject* o = sector.Head(lsType); o != nullptr; o = o->NextType()) DrawObject(pass.Map, o, counts);
    return;
  }
  // The objects ahead, and the neighbour lists of those nearer (a fleet and
  // its count read the list of its point).
  constexpr ptrdiff_t kAhead = 8, kNear = 4;
  for (TListObject* const* ask = it; ask != end && ask - it < kAhead; ++ask) AskForObject(*ask);
  for (; it != end; ++it) {
    if (end - it > kAhead) AskForObject(it[kAhead]);
    if (end - it > kNear && it[kNear]->Neighbours != nullptr) __builtin_prefetch(it[kNear]->Neighbours);
    DrawObject(pass.Map, *it, counts);
  }
}

// One switch for every drawing thread, set while none draws.
bool PassReadAhead = true;
}  // namespace

void DrawSectorObjects(const TMapPass& pass, TSector& sector) { DrawObjectsOfSector(pass, sector, false); }

void SetPassReadAhead(bool on) { PassReadAhead = on; }

void TPassObjects::Clear() {
  m_pFirst = nullptr;
  m_Count = 0;
  m_Objects.clear();
}

void TPassObjects::Take(TObjects& objects, const TRect* area) {
  Clear();
  const uint32_t count = objects.SectorTotal();
  if (count == 0 || !PassReadAhead) return;
  m_Start.assign(count, kNotTaken);
  m_End.assign(count, kNotTaken);
  m_Taken.clear();
  for (uint32_t i = 0; i < count; ++i)
    if (area == nullptr || MapMeets(objects.Sector(i).Rect, *area)) m_Taken.push_back(i);
  // A few sectors at a time, one object of each in turn: the reads of the
  // next links of all of them are under way at once.
  for (size_t base = 0; base < m_Taken.size(); base += kLanes) {
    const uint32_t lanes = static_cast<uint32_t>(std::min<size_t>(kLanes, m_Taken.size() - base));
    TListObject* at[kLanes] = {};
    for (uint32_t k = 0; k < lanes; ++k) {
      m_Lanes[k].clear();
      at[k] = objects.Sector(m_Taken[base + k]).Head(lsType);
      if (at[k] != nullptr) AskForObject(at[k]);
    }
    for (bool more = true; more;) {
      more = false;
      for (uint32_t k = 0; k < lanes; ++k) {
        TListObject* o = at[k];
        if (o == nullptr) continue;
        m_Lanes[k].push_back(o);
        at[k] = o->NextType();
        if (at[k] != nullptr) {
          AskForObject(at[k]);
          more = true;
        }
      }
    }
    for (uint32_t k = 0; k < lanes; ++k) {
      const uint32_t sector = m_Taken[base + k];
      m_Start[sector] = static_cast<uint32_t>(m_Objects.size());
      m_Objects.insert(m_Objects.end(), m_Lanes[k].begin(), m_Lanes[k].end());
      m_End[sector] = static_cast<uint32_t>(m_Objects.size());
    }
  }
  m_pFirst = &objects.Sector(0);
  m_Count = count;
}

namespace {

void CollectSectorScanRanges(const TMapPass& pass, TSector& sector, uint8_t kind,
                             std::vector<Platform::TCanvas::TEllipseBox>& boxes) {
  for (uint8_t type : {otPlanet, otFleet}) {
    ForEachOfType(pass.Objects, sector, type, [&](TListObject* o) {
      if (o->IsHidden()) return;
      int64_t rad = o->GetRange(kind);
      if (rad <= 0) return;
      rad = std::min<int64_t>(rad, PickRadius()) * ScanRange / 100;
      int l, t, r, b;
      if (CircleBox(pass.Map, o->Position, rad, l, t, r, b)) boxes.push_back({l, t, r + 2, b + 2});
    });
  }
}

}  // namespace

void DrawSectorScanRanges(const TMapPass& pass, TSector& sector, uint8_t kind) {
  std::vector<Platform::TCanvas::TEllipseBox> boxes;
  CollectSectorScanRanges(pass, sector, kind, boxes);
  pass.Map.Canvas.Ellipses(boxes);
}

void DrawSectorMinefields(const TMapPass& pass, TSector& sector, bool patterned) {
  Platform::TCanvas& canvas = pass.Map.Canvas;
  int lastType = -1;
  TColor lastColour = 0;
  ForEachOfType(pass.Objects, sector, otMineField, [&](TListObject* o) {
    if (o->IsHidden()) return;
    const auto* field = static_cast<const TMineField*>(o);
    const int64_t rad = field->GetRange(0);
    if (rad <= 0) return;
    int l, t, r, b;
    if (!CircleBox(pass.Map, o->Position, rad, l, t, r, b)) return;
    const int owner = OwnerClass(o->Object.IdOwner);
    if (patterned) {
      // Only the two known mine kinds have a pattern.
      if (field->MineType > 1 || MapState().BackBuffer == nullptr) return;
      const QImage& pattern = MapState().BackBuffer->MineFieldPattern[field->MineType];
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

void DrawSectorPlanetNames(const TMapPass& pass, TSector& sector) { DrawSectorPlanetNames(pass, sector, QRect()); }

void DrawSectorPlanetNames(const TMapPass& pass, TSector& sector, const QRect& area) {
  Platform::TCanvas& canvas = pass.Map.Canvas;
  ForEachOfType(pass.Objects, sector, otPlanet, [&](TListObject* o) {
    if (o->IsHidden() || !InRect(World().DrawClipRect, o->Position.x, o->Position.y)) return;
    const TString name = o->GetName();
    if (name.IsBlank()) return;
    const QPoint p = PassPixel(pass.Map, o->Position);
    const int width = canvas.TextWidth(name.c_str());
    // A name whose box (with a glyph's overhang) misses the area draws nothing there.
    if (!area.isEmpty() &&
        !QRect(p.x() - width / 2 - 4, p.y() + 10 - 4, width + 8, canvas.TextHeight(name.c_str()) + 8).intersects(area))
      return;
    if ((DrawFlags & dfPlayerColours) != 0)
      canvas.Font.Color = o->Object.IdOwner != 0 ? PlayerColor(o->Object.IdOwner) : Platform::clWhite;
    canvas.TextOut(p.x() - width / 2, p.y() + 10, name.c_str());
  });
}

namespace {

// A fleet's ship count at its pixel, when its rows meet the part of the view
// the pass draws (`high`: the counts' text height).
void DrawShipCountAt(Platform::TCanvas& canvas, const TListObject* o, const QPoint& p, int high) {
  const QRect& part = canvas.Clip();
  // The digits leave a row or more of their text's box clear above and
  // below them; a row more is left for a font whose glyphs spill over.
  constexpr int kGlyphSpill = 1;
  const int lift = ShipCountLift(o);
  // The text stands in the rows from `lift` + its height above the point
  // to `lift` + 1 above it: a count whose rows miss the part draws nothing there.
  if (!part.isEmpty() &&
      (p.y() - lift - high - kGlyphSpill > part.bottom() || p.y() - lift - 1 + kGlyphSpill < part.top()))
    return;
  const int32_t count = ShipCountShown(o);
  if (count == 0) return;
  if ((DrawFlags & dfPlayerColours) != 0) canvas.Font.Color = PlayerColor(o->Object.IdOwner);
  DrawShipCountText(canvas, p, count, lift);
}

}  // namespace

void DrawSectorShipCounts(const TMapPass& pass, TSector& sector) {
  const int high = pass.Map.Canvas.TextHeight("");
  ForEachOfType(pass.Objects, sector, otFleet, [&](TListObject* o) {
    if (o->IsHidden() || !InRect(World().DrawClipRect, o->Position.x, o->Position.y) ||
        !CountReachesPart(pass.Map, o->Position))
      return;
    DrawShipCountAt(pass.Map.Canvas, o, PassPixel(pass.Map, o->Position), high);
  });
}

namespace {

// What every whole pass finds again: the widest minefield and the sectors
// that hold markers (where the markers reach is found again when first
// needed). `read`: the objects the pass read ahead, if any.
void FindWholeState(TObjects& objects, const TPassObjects* read) {
  WidestMineField = FindWidestMineField(objects, read);
  MarkerReachesMade = false;
  MarkerSectors.clear();
  for (uint32_t i = 0; i < objects.SectorTotal(); ++i) {
    TListObject* o = objects.Sector(i).FirstOfType(otMarker);
    if (o != nullptr && o->Type() == otMarker) MarkerSectors.push_back(i);
  }
}

// How far the markers and the planet names reach, which a pass over part of
// the view finds when it first needs them: found ahead of passes drawn side
// by side, so that they only read it.
void FindReaches(TObjects& objects, const Platform::TMapCanvas& map) {
  if (MarkerFilterMode != fiNone && !MarkerReachesMade) FindPartMarkers(objects, map, QRect());
  const int nameHeight = IdxZoom >= 0 && IdxZoom < 12 ? kNameFontHeights[IdxZoom] : 0;
  if ((DrawFlags & dfPlanetNames) != 0 && nameHeight != 0) NameReach(objects, map.Canvas, nullptr);
}

// What a whole pass finds for the passes over parts of the view that follow
// it (the widest minefield, the sectors with markers, the paths layer and its
// grid, where the markers reach, the longest name), found before the parts
// of a whole view are drawn side by side: they only read it.
void FindWholePassState(TObjects& objects, Platform::TCanvas& canvas) {
  Platform::TMapCanvas pass(canvas, MapState().BackBuffer->Scale, World().VisibleRect.left, World().VisibleRect.top,
                            &MapState().BackBuffer->ScannerSheet, &MapState().BackBuffer->MarkerSheet);
  FindWholeState(objects, nullptr);
  // The grid of the strokes is made when a pass over a strip first needs it.
  CollectStrokes(objects, pass.Scale, GalaxyPixels(pass, MapState().BackBuffer->Bitmap().rect()));
  FindReaches(objects, pass);
}

void DrawPass(TObjects& objects, const QRect& part, Platform::TCanvas& canvas);

// The parts of a whole pass drawn side by side (bands across the view, top
// to bottom) and the strokes of each, in order: those whose rows, with an
// arrowhead's few pixels on, meet the band's. Each part walking all the
// strokes would walk them as many times as there are parts. The strokes are
// filed in runs, side by side on the drawing threads: run r of a part holds
// those of the r-th stretch of the strokes, so the runs of a part one after
// the other are its strokes in order.
std::vector<QRect> WholeParts;
// The part of each row of the parts, from the first part's top (they follow
// each other down the view): what reaches a run of rows is filed into the
// parts of its first and last row and those between.
std::vector<uint32_t> WholePartOfRow;
void FindWholePartOfRow() {
  WholePartOfRow.clear();
  if (WholeParts.empty()) return;
  for (uint32_t k = 0; k < WholeParts.size(); ++k)
    WholePartOfRow.resize(WholeParts[k].bottom() - WholeParts.front().top() + 1, k);
}
std::vector<std::vector<std::vector<uint32_t>>> WholePartsStrokes;  // [run][part]
size_t WholeStrokeRuns = 0;

void SortStrokesIntoParts(const Platform::TMapCanvas& map) {
  WholeStrokeRuns = 0;
  if ((DrawFlags & dfPaths) == 0 || WholeParts.empty()) return;
  const int64_t oy = map.PixelY, first = WholeParts.front().top(), last = WholeParts.back().bottom();
  const std::vector<TPathStroke>& strokes = Strokes();
  // A stretch of fewer strokes costs more in waking a thread than it saves.
  constexpr size_t kLeastRun = 2048;
  const size_t threads = MapState().BackBuffer->DrawThreads();
  const size_t runs = std::clamp<size_t>(strokes.size() / kLeastRun, 1, threads * 2);
  // The lists keep what they took from one redraw to the next.
  if (WholePartsStrokes.size() < runs) WholePartsStrokes.resize(runs);
  for (size_t r = 0; r < runs; ++r) WholePartsStrokes[r].resize(WholeParts.size());
  WholeStrokeRuns = runs;
  const auto file = [&](size_t r) {
    std::vector<std::vector<uint32_t>>& parts = WholePartsStrokes[r];
    for (std::vector<uint32_t>& list : parts) list.clear();
    const uint32_t from = static_cast<uint32_t>(strokes.size() * r / runs);
    const uint32_t to = static_cast<uint32_t>(strokes.size() * (r + 1) / runs);
    for (uint32_t i = from; i < to; ++i) {
      const TPathStroke& s = strokes[i];
      const int64_t top = std::max(std::min(s.Y1, s.Y2) - oy - 8, first);
      const int64_t bottom = std::min(std::max(s.Y1, s.Y2) - oy + 8, last);
      if (top > bottom) continue;
      const uint32_t a = WholePartOfRow[static_cast<size_t>(top - first)];
      const uint32_t b = WholePartOfRow[static_cast<size_t>(bottom - first)];
      for (uint32_t k = a; k <= b; ++k) parts[k].push_back(i);
    }
  };
  if (runs == 1) return file(0);
  std::atomic<size_t> next{0};
  MapState().BackBuffer->RunOnDrawThreads([&](unsigned) {
    for (size_t r = next++; r < runs; r = next++) file(r);
  });
}

// The objects of each part of the whole pass, and the fleets whose ship
// counts reach it, in the order the layers meet them (the sectors in index
// order, each sector's objects in list order), with their pixels: filed once
// per pass from each object's pixel, where each part walking the sectors
// near it met most objects in several parts and worked out their pixels
// each time. Filed in runs of sectors side by side, as the strokes are.
struct TPlacedObject {
  TListObject* object;
  QPoint pixel;
};
std::vector<std::vector<std::vector<TPlacedObject>>> WholePartsObjects;  // [run][part]
std::vector<std::vector<std::vector<TPlacedObject>>> WholePartsCounts;   // [run][part]
size_t WholeObjectRuns = 0;
// The boxes of the scan ranges of each kind each part draws, in the order
// its own walk over the sectors near it meets them, filed with the objects
// (each range's box worked out once, not once in every part it meets).
using TRangeBoxes = std::vector<Platform::TCanvas::TEllipseBox>;
std::vector<std::vector<TRangeBoxes>> WholePartsRanges[2];  // [kind][run][part]
bool WholeRangesFiled = false;

// Whether the scan ranges' layer draws at the scale: a circle less than 6
// pixels wide is not drawn, and none is wider than the capped radius's.
bool ScanRangesDrawn(double scale) {
  return (DrawFlags & dfScanRanges) != 0 &&
         2.0 * static_cast<double>(int64_t{PickRadius()} * ScanRange / 100) * scale > 4.0;
}

// The box of an object's scan range of the kind in the view whose top-left
// pixel in the picture of the galaxy is (originX, originY), as
// ScanRangeBox finds it, for a thread with no context of its own.
bool FiledRangeBox(const TListObject* o, uint8_t kind, double scale, int64_t originX, int64_t originY,
                   const TRect& clip, Platform::TCanvas::TEllipseBox& box) {
  int64_t rad = o->GetRange(kind);
  if (rad <= 0) return false;
  rad = std::min<int64_t>(rad, PickRadius()) * ScanRange / 100;
  if (2.0 * static_cast<double>(rad) * scale < 3.5) return false;
  const TPoint& c = o->Position;
  const TRect around = {static_cast<int32_t>(c.x - rad), static_cast<int32_t>(c.y - rad),
                        static_cast<int32_t>(c.x + rad), static_cast<int32_t>(c.y + rad)};
  if (!MapMeets(around, clip)) return false;
  using Platform::TMapCanvas;
  int l = static_cast<int>(TMapCanvas::MapPixel(around.left, scale) - originX);
  int t = static_cast<int>(TMapCanvas::MapPixel(around.top, scale) - originY);
  int r = static_cast<int>(TMapCanvas::MapPixel(around.right, scale) - originX);
  int b = static_cast<int>(TMapCanvas::MapPixel(around.bottom, scale) - originY);
  if (r - l + 1 <= 5) return false;
  ApplyLargeShapeRule(l, t, r, b);
  box = {l, t, r + 2, b + 2};
  return true;
}

void SortObjectsIntoParts(const Platform::TMapCanvas& map, TObjects& objects) {
  WholeObjectRuns = 0;
  WholeRangesFiled = false;
  if (WholeParts.empty()) return;
  const int first = WholeParts.front().top(), last = WholeParts.back().bottom();
  // The parts span the view's width: whether a mark reaches across into
  // them is the same for all of them.
  const int left = WholeParts.front().left(), right = WholeParts.front().right();
  const TRect clip = World().DrawClipRect;
  const bool counts = (DrawFlags & dfShipCounts) != 0;
  const int above = ObjectReachAbove();
  const bool ranges = ScanRangesDrawn(map.Scale);
  // A part's walk for the scan ranges asks the sectors near it (those its
  // own pass would ask): the parts whose sectors those are follow each
  // other down the view.
  const int32_t sectorSize = Server().SectorSize;
  std::vector<TRect> rangeSectors;
  if (ranges) {
    const QRect all = MapState().BackBuffer->Bitmap().rect();
    for (const QRect& part : WholeParts) {
      TPassArea area;
      area.map = &map;
      area.whole = false;
      area.pixels = part.intersected(all);
      rangeSectors.push_back(Meet(Grown(clip, sectorSize), Grown(area.Reach(kShapeReach), sectorSize)));
    }
  }
  const auto rangePartsOf = [&rangeSectors](const TSector& sector, uint32_t& a, uint32_t& b) {
    a = 1;
    b = 0;
    for (uint32_t k = 0; k < rangeSectors.size(); ++k) {
      const TRect& near = rangeSectors[k];
      if (near.left > near.right || near.top > near.bottom || !MapMeets(sector.Rect, near)) continue;
      if (a > b) a = k;
      b = k;
    }
    return a <= b;
  };
  std::vector<uint32_t> sectors;
  ForSectors(objects, ranges ? Grown(clip, sectorSize) : clip,
             [&](TSector& s) { sectors.push_back(static_cast<uint32_t>(&s - &objects.Sector(0))); });
  // A run of fewer sectors costs more in waking a thread than it saves.
  constexpr size_t kLeastRun = 16;
  const size_t threads = MapState().BackBuffer->DrawThreads();
  const size_t runs = std::clamp<size_t>(sectors.size() / kLeastRun, 1, threads * 2);
  // The lists keep what they took from one redraw to the next.
  if (WholePartsObjects.size() < runs) WholePartsObjects.resize(runs);
  if (WholePartsCounts.size() < runs) WholePartsCounts.resize(runs);
  for (std::vector<std::vector<TRangeBoxes>>& kind : WholePartsRanges)
    if (kind.size() < runs) kind.resize(runs);
  for (size_t r = 0; r < runs; ++r) {
    WholePartsObjects[r].resize(WholeParts.size());
    WholePartsCounts[r].resize(WholeParts.size());
    for (std::vector<std::vector<TRangeBoxes>>& kind : WholePartsRanges) kind[r].resize(WholeParts.size());
  }
  WholeObjectRuns = runs;
  WholeRangesFiled = ranges;
  // Each object's pixel as the pass's ToPixel gives it (the threads share
  // no context).
  const double scale = map.Scale;
  const int64_t originX = map.PixelX, originY = map.PixelY;
  const auto pixelOf = [scale, originX, originY](const TPoint& p) {
    return QPoint(static_cast<int>(Platform::TMapCanvas::MapPixel(p.x, scale) - originX),
                  static_cast<int>(Platform::TMapCanvas::MapPixel(p.y, scale) - originY));
  };
  // Into the parts whose rows meet [from, to].
  const auto file = [&](std::vector<std::vector<TPlacedObject>>& parts, const TPlacedObject& placed, int from, int to) {
    from = std::max(from, first);
    to = std::min(to, last);
    if (from > to) return;
    const uint32_t a = WholePartOfRow[static_cast<size_t>(from - first)];
    const uint32_t b = WholePartOfRow[static_cast<size_t>(to - first)];
    for (uint32_t k = a; k <= b; ++k) parts[k].push_back(placed);
  };
  const auto fileRun = [&](size_t r) {
    std::vector<std::vector<TPlacedObject>>& inParts = WholePartsObjects[r];
    std::vector<std::vector<TPlacedObject>>& countParts = WholePartsCounts[r];
    for (std::vector<TPlacedObject>& list : inParts) list.clear();
    for (std::vector<TPlacedObject>& list : countParts) list.clear();
    for (std::vector<std::vector<TRangeBoxes>>& kind : WholePartsRanges)
      for (TRangeBoxes& list : kind[r]) list.clear();
    const size_t from = sectors.size() * r / runs, to = sectors.size() * (r + 1) / runs;
    for (size_t i = from; i < to; ++i) {
      TSector& sector = objects.Sector(sectors[i]);
      uint32_t a, b;
      if (ranges && rangePartsOf(sector, a, b)) {
        // As CollectSectorScanRanges meets them: the planets, then the fleets.
        for (uint8_t type : {otPlanet, otFleet}) {
          ForEachOfType(nullptr, sector, type, [&](TListObject* o) {
            if (o->IsHidden()) return;
            for (uint8_t kind = 0; kind < 2; ++kind) {
              Platform::TCanvas::TEllipseBox box;
              if (!FiledRangeBox(o, kind, map.Scale, map.PixelX, map.PixelY, clip, box)) continue;
              // As CircleBox finds it for each part: the box with its
              // outline's two pixels more meets the part.
              if (box.left > right || box.right < left) continue;
              const int top = std::max(box.top, first), bottom = std::min(box.bottom, last);
              if (top > bottom) continue;
              const uint32_t from = std::max(a, WholePartOfRow[static_cast<size_t>(top - first)]);
              const uint32_t to = std::min(b, WholePartOfRow[static_cast<size_t>(bottom - first)]);
              for (uint32_t k = from; k <= to; ++k) WholePartsRanges[kind][r][k].push_back(box);
            }
          });
        }
      }
      if (ranges && !MapMeets(sector.Rect, clip)) continue;
      for (TListObject* o = sector.Head(lsType); o != nullptr; o = o->NextType()) {
        if (!InRect(clip, o->Position.x, o->Position.y)) continue;
        const TPlacedObject placed{o, pixelOf(o->Position)};
        const int x = placed.pixel.x(), y = placed.pixel.y();
        // As ObjectReachesPart and CountReachesPart find it for each part.
        if (x >= left - kObjectReach && x <= right + kObjectReach)
          file(inParts, placed, y - above, y + kObjectReachBelow);
        if (counts && o->Type() == otFleet && !o->IsHidden() && x >= left - kCountReach && x <= right + kCountReach)
          file(countParts, placed, y - kCountReach, y);
      }
    }
  };
  if (runs == 1) return fileRun(0);
  std::atomic<size_t> next{0};
  MapState().BackBuffer->RunOnDrawThreads([&](unsigned) {
    for (size_t r = next++; r < runs; r = next++) fileRun(r);
  });
}

// The objects filed for a part of a whole pass, each as DrawObject draws it
// in that part.
void DrawPlacedObjects(Platform::TMapCanvas& map, const std::vector<TPlacedObject>& placed) {
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < placed.size() && i < kAhead; ++i) AskForObject(placed[i].object);
  for (size_t i = 0; i < placed.size(); ++i) {
    if (i + kAhead < placed.size()) AskForObject(placed[i + kAhead].object);
    placed[i].object->Draw(map);
  }
}

// The number of a part of the whole pass under way (-1: no such part).
int WholePartNumber(const QRect& part) {
  const auto at = std::lower_bound(WholeParts.begin(), WholeParts.end(), part.top(),
                                   [](const QRect& r, int top) { return r.top() < top; });
  if (at == WholeParts.end() || *at != part) return -1;
  return static_cast<int>(at - WholeParts.begin());
}

// The view cut into parts for as many threads: the rows the galaxy covers
// (nearly all that costs) in bands across the whole width, two a thread, so
// that a thread done with a band of thin space takes another, and the rows
// below the galaxy in one part. A band as wide as the view meets few sectors
// and path strokes for its pixels.
std::vector<QRect> WholePassParts(unsigned threads) {
  const QRect all = MapState().BackBuffer->Bitmap().rect();
  const int32_t last = MapSize() - 1;
  const int bottom = std::clamp(MapToPixel(last, last).y(), all.top(), all.bottom());
  const int rows = bottom - all.top() + 1;
  constexpr int kLeastBand = 16;  // rows
  const int bands = std::clamp(rows / kLeastBand, 1, static_cast<int>(threads) * 2);
  std::vector<QRect> parts;
  for (int b = 0; b < bands; ++b) {
    const int top = all.top() + rows * b / bands, next = all.top() + rows * (b + 1) / bands;
    parts.push_back(QRect(all.left(), top, all.width(), next - top));
  }
  if (bottom < all.bottom()) parts.push_back(QRect(QPoint(all.left(), bottom + 1), all.bottomRight()));
  return parts;
}

}  // namespace

namespace {

void DrawWholeStarMap(TObjects& objects, bool background) {
  if (MapState().BackBuffer == nullptr || MapState().BackBuffer->Bitmap().isNull() ||
      MapState().BackBuffer->Scale <= 0.0 || MapState().BackBuffer->DrawThreads() <= 1) {
    if (background && MapState().BackBuffer != nullptr) MapState().BackBuffer->DrawBackground();
    DrawStarMapPart(objects, QRect());
    return;
  }
  FindWholePassState(objects, MapState().BackBuffer->Canvas());
  WholeParts = WholePassParts(MapState().BackBuffer->DrawThreads());
  FindWholePartOfRow();
  {
    Platform::TMapCanvas pass(MapState().BackBuffer->Canvas(), MapState().BackBuffer->Scale, World().VisibleRect.left,
                              World().VisibleRect.top, &MapState().BackBuffer->ScannerSheet,
                              &MapState().BackBuffer->MarkerSheet);
    SortStrokesIntoParts(pass);
    SortObjectsIntoParts(pass, objects);
  }
  // Passes over parts drawn later (also after a failure) are no parts of it.
  struct TPartsEnd {
    ~TPartsEnd() {
      WholeParts.clear();
      WholeObjectRuns = 0;
      WholeRangesFiled = false;
    }
  } partsEnd;
  // The parts cover the whole view: each draws the background under it.
  MapState().BackBuffer->DrawParts(WholeParts, [&objects, background](const QRect& part, Platform::TCanvas& canvas) {
    if (background) MapState().BackBuffer->DrawBackground(canvas.Picture(), part);
    DrawPass(objects, part, canvas);
  });
  MapState().FocusMarkerRect = QRect();
}

}  // namespace

void DrawStarMap(TObjects& objects) { DrawWholeStarMap(objects, false); }

void DrawStarMapOnBackground(TObjects& objects) { DrawWholeStarMap(objects, true); }

void DrawStarMapParts(TObjects& objects, const std::vector<QRect>& parts, bool background) {
  if (MapState().BackBuffer == nullptr || MapState().BackBuffer->Bitmap().isNull() ||
      MapState().BackBuffer->Scale <= 0.0) {
    if (background && MapState().BackBuffer != nullptr)
      for (const QRect& part : parts) MapState().BackBuffer->DrawBackground(part);
    MapState().FocusMarkerRect = QRect();
    return;
  }
  // Cut into bands for the threads: a part of a few rows costs more in
  // finding what reaches it than it saves.
  constexpr int kLeastBand = 64;  // rows
  const int threads = static_cast<int>(MapState().BackBuffer->DrawThreads());
  std::vector<QRect> bands;
  for (const QRect& part : parts) {
    const QRect r = part.intersected(MapState().BackBuffer->Bitmap().rect());
    if (r.isEmpty()) continue;
    const int n = std::clamp(r.height() / kLeastBand, 1, threads);
    for (int b = 0; b < n; ++b) {
      const int top = r.top() + r.height() * b / n, next = r.top() + r.height() * (b + 1) / n;
      bands.push_back(QRect(r.left(), top, r.width(), next - top));
    }
  }
  {
    // The strokes the parts need, collected again when those at hand were
    // collected around another view.
    Platform::TMapCanvas pass(MapState().BackBuffer->Canvas(), MapState().BackBuffer->Scale, World().VisibleRect.left,
                              World().VisibleRect.top, &MapState().BackBuffer->ScannerSheet,
                              &MapState().BackBuffer->MarkerSheet);
    QRect all;
    for (const QRect& band : bands) all = all.united(band);
    CollectStrokesFor(objects, pass, all);
  }
  if (bands.size() > 1) {
    // What the passes over parts find for themselves when first needed is
    // found here, before they run side by side and only read it. The first
    // parts after a whole pass find both the strokes' index and the reach
    // of the markers and names, which the whole pass leaves to them: the
    // index is made on a drawing thread (it needs no canvas) while this one
    // finds the reaches on its own canvas; the two write apart.
    Platform::TCanvas& canvas = MapState().BackBuffer->Canvas();
    Platform::TMapCanvas pass(canvas, MapState().BackBuffer->Scale, World().VisibleRect.left, World().VisibleRect.top,
                              &MapState().BackBuffer->ScannerSheet, &MapState().BackBuffer->MarkerSheet);
    std::vector<TStrokeArea> near;
    if ((DrawFlags & dfPaths) != 0)
      for (const QRect& band : bands) near.push_back(StrokesNear(pass, band));
    std::atomic<bool> indexTaken{near.empty()};
    const auto makeIndex = [&near, &indexTaken] {
      if (indexTaken.exchange(true)) return;
      if (!StrokeIndexMade) {
        StrokeIndex.Build(Strokes());
        StrokeIndexMade = true;
      }
      for (const TStrokeArea& area : near) StrokeIndex.Prepare(area.Left, area.Top, area.Right, area.Bottom);
    };
    MapState().BackBuffer->RunOnDrawThreads([&](unsigned thread) {
      if (thread == 0) FindReaches(objects, pass);
      makeIndex();
    });
    canvas.Picture();
  }
  // The bands cover the parts inside the view: the background of each is
  // drawn side by side too, as a whole pass draws it.
  MapState().BackBuffer->DrawParts(bands, [&objects, background](const QRect& part, Platform::TCanvas& canvas) {
    if (background) MapState().BackBuffer->DrawBackground(canvas.Picture(), part);
    DrawPass(objects, part, canvas);
  });
  MapState().FocusMarkerRect = QRect();
}

void DrawStarMapPart(TObjects& objects, const QRect& part) {
  if (MapState().BackBuffer != nullptr && !MapState().BackBuffer->Bitmap().isNull() &&
      MapState().BackBuffer->Scale > 0.0) {
    if (!part.isEmpty()) PathStrokesOfPass(objects, part.intersected(MapState().BackBuffer->Bitmap().rect()));
    DrawPass(objects, part, MapState().BackBuffer->Canvas());
  }
  // The new picture holds no focus arrow.
  MapState().FocusMarkerRect = QRect();
}

namespace {

void DrawPass(TObjects& objects, const QRect& part, Platform::TCanvas& canvas) {
  Platform::TMapCanvas pass(canvas, MapState().BackBuffer->Scale, World().VisibleRect.left, World().VisibleRect.top,
                            &MapState().BackBuffer->ScannerSheet, &MapState().BackBuffer->MarkerSheet);
  // The sectors' objects the pass reads ahead, kept by the thread from pass
  // to pass so that it does not allocate them each time.
  thread_local TPassObjects read;
  TMapPass drawing{pass, &read};
  TPassArea area;
  area.map = &pass;
  area.whole = part.isEmpty();
  area.pixels =
      area.whole ? MapState().BackBuffer->Bitmap().rect() : part.intersected(MapState().BackBuffer->Bitmap().rect());
  // Everything the pass draws stays in its part; lines keep their pixels
  // and patterns their place in the picture of the galaxy, so a part drawn
  // again matches the rest of a picture that was moved.
  canvas.SetClip(area.whole ? QRect() : area.pixels);
  canvas.ExactLines = true;
  canvas.BrushOrigin = QPoint(static_cast<int>(-(pass.PixelX % 8)), static_cast<int>(-(pass.PixelY % 8)));
  canvas.CopyMode = Platform::RasterOp::SrcCopy;
  canvas.Pen = Platform::TPen();
  canvas.Brush = Platform::TBrush();
  const TRect clip = World().DrawClipRect;
  const int32_t sector = Server().SectorSize;
  const bool markers = MarkerFilterMode != fiNone;
  // A pass over part of the view draws the markers that reach it.
  if (markers && !area.whole) {
    FindPartMarkers(objects, pass, area.pixels);
    drawing.Markers = &PartMarkers;
  }
  // A part of a whole pass draws the objects, ship counts and scan ranges
  // filed for it.
  const int wholePart = area.whole || WholeObjectRuns == 0 ? -1 : WholePartNumber(area.pixels);
  const int nameHeight = IdxZoom >= 0 && IdxZoom < 12 ? kNameFontHeights[IdxZoom] : 0;
  const bool names = (DrawFlags & dfPlanetNames) != 0 && nameHeight != 0;
  // A pass over part of the view reads the sectors whose objects, ship
  // counts, scan ranges and names can reach it (the layers that reach
  // farther walk the lists of the others); one of a whole pass only for
  // the names.
  if (!area.whole && (wholePart < 0 || names)) {
    const TRect near = Meet(Grown(clip, sector), Grown(area.Reach(kObjectReach), sector));
    if (near.left <= near.right && near.top <= near.bottom) read.Take(objects, &near);
  }
  if (area.whole) {
    // The layers that reach farther than a sector beyond the drawing
    // rectangle walk the lists of the sectors not read here.
    const TRect near = Grown(clip, sector);
    read.Take(objects, &near);
    FindWholeState(objects, &read);
  }

  // A circle less than 6 pixels wide is not drawn: at a zoom where no
  // minefield can be that wide, their layer has nothing to draw.
  const auto widerThanFive = [&pass](int64_t radius) { return 2.0 * static_cast<double>(radius) * pass.Scale > 4.0; };
  // 1. Scan ranges, first and second kind.
  if (ScanRangesDrawn(pass.Scale)) {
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
      const TRect near = Meet(Grown(clip, sector), Grown(area.Reach(kShapeReach), sector));
      if (wholePart >= 0 && WholeRangesFiled) {
        FirstRanges.clear();
        for (size_t r = 0; r < WholeObjectRuns; ++r) {
          const TRangeBoxes& filed = WholePartsRanges[kind][r][static_cast<size_t>(wholePart)];
          FirstRanges.insert(FirstRanges.end(), filed.begin(), filed.end());
        }
        canvas.Ellipses(FirstRanges);
      } else if (!area.whole) {
        FirstRanges.clear();
        ForSectors(objects, near, [&](TSector& s) { CollectSectorScanRanges(drawing, s, kind, FirstRanges); });
        canvas.Ellipses(FirstRanges);
      } else if (kind == 0) {
        FirstRanges.clear();
        SecondRanges.clear();
        ForSectors(objects, near, [&drawing](TSector& s) { DrawSectorBothScanRanges(drawing, s); });
        canvas.Ellipses(FirstRanges);
      } else {
        canvas.Ellipses(SecondRanges);
      }
    }
    if (filled) canvas.Pen.Style = Platform::PenStyle::Solid;
    else canvas.Brush.Style = Platform::BrushStyle::Solid;
  }

  // 2. Minefields.
  if (MineFieldFilterMode != fiNone && widerThanFive(WidestMineField)) {
    const bool patterned = (DrawFlags & dfPatternedMineFields) != 0;
    if (patterned) {
      canvas.Pen.Style = Platform::PenStyle::Clear;
      canvas.Pen.Mode = Platform::PenMode::MergeNotPen;
    } else {
      canvas.Brush.Style = Platform::BrushStyle::Clear;
    }
    // A minefield wider than half a sector still shows where it reaches.
    const int32_t reach = std::max(PickRadius(), WidestMineField);
    ForSectors(objects, Meet(Grown(clip, reach), Grown(area.Reach(kShapeReach), reach)),
               [&](TSector& s) { DrawSectorMinefields(drawing, s, patterned); });
    if (patterned) {
      canvas.Pen.Mode = Platform::PenMode::Copy;
      canvas.Pen.Style = Platform::PenStyle::Solid;
      canvas.Brush.Bitmap = QImage();
    } else {
      canvas.Brush.Style = Platform::BrushStyle::Solid;
    }
  }

  // Markers and paths reach anywhere from their sectors: every sector is
  // asked, and what misses the view draws nothing.
  // 3. Marker rectangles and ellipses.
  if (markers) {
    ForMarkerSectors(objects, area.whole, [&drawing](TSector& s) { DrawSectorMarkerAreas(drawing, s); });
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Platform::PenStyle::Solid;
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 4. Grid.
  if ((DrawFlags & dfGrid) != 0) DrawGrid(pass);
  // 5. Paths.
  if ((DrawFlags & dfPaths) != 0) {
    if (area.whole) {
      CollectStrokes(objects, pass.Scale, GalaxyPixels(pass, area.pixels), &read);
      DrawPathStrokes(pass, Strokes(), area.pixels);
    } else if (const int number = WholePartNumber(area.pixels); number >= 0) {
      for (size_t r = 0; r < WholeStrokeRuns; ++r) {
        const std::vector<uint32_t>& strokes = WholePartsStrokes[r][static_cast<size_t>(number)];
        if (!strokes.empty()) DrawPathStrokes(pass, Strokes(), area.pixels, &strokes);
      }
    } else {
      // The strokes near the part. Parts drawn side by side find the index
      // made and filed for them: only a part drawn alone makes it here.
      const TStrokeArea reach = StrokesNear(pass, area.pixels);
      if (!StrokeIndexMade) {
        StrokeIndex.Build(Strokes());
        StrokeIndexMade = true;
      }
      StrokeIndex.Prepare(reach.Left, reach.Top, reach.Right, reach.Bottom);
      thread_local std::vector<uint32_t> near;
      StrokeIndex.Near(reach.Left, reach.Top, reach.Right, reach.Bottom, near);
      DrawPathStrokes(pass, Strokes(), area.pixels, &near);
    }
  } else if (area.whole) {
    CollectStrokes(objects, pass.Scale, GalaxyPixels(pass, area.pixels), &read);
  }
  // 6. Marker points, lines and polylines.
  if (markers) {
    ForMarkerSectors(objects, area.whole, [&drawing](TSector& s) { DrawSectorMarkerLines(drawing, s); });
    canvas.Pen.Style = Platform::PenStyle::Solid;
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 7. The route being edited; 8. the focus course.
  const TObject* interceptTarget = DrawEditedRoute(pass);
  DrawFocusCourse(pass, interceptTarget);
  // 9. Objects.
  // A whole pass takes the ship counts on the way (the sectors the counts'
  // layer asks are those the objects' layer asks).
  ShipCountMarks.clear();
  const bool takeCounts = area.whole && (DrawFlags & dfShipCounts) != 0;
  if (wholePart >= 0) {
    for (size_t r = 0; r < WholeObjectRuns; ++r)
      DrawPlacedObjects(pass, WholePartsObjects[r][static_cast<size_t>(wholePart)]);
  } else {
    ForSectors(objects, Meet(clip, area.Reach(kObjectReach)),
               [&drawing, takeCounts](TSector& s) { DrawObjectsOfSector(drawing, s, takeCounts); });
  }
  // 10. Marker pins (a polyline's pins stand at its points, in any sector).
  if (markers) ForMarkerSectors(objects, area.whole, [&drawing](TSector& s) { DrawSectorMarkerPins(drawing, s); });
  // 11. Planet names.
  if (names) {
    canvas.Font.Color = Platform::clWhite;
    canvas.Font.Height = nameHeight;
    canvas.Font.Bold = false;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    // A name is as wide as it is long: the planets as far from the area as
    // the longest name reaches are asked, each name against the area.
    const QRect names = area.whole ? QRect() : area.pixels;
    const TRect near = area.whole ? clip : Meet(clip, area.Reach(NameReach(objects, canvas, &read)));
    ForSectors(objects, near, [&drawing, &names](TSector& s) { DrawSectorPlanetNames(drawing, s, names); });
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
    ForMarkerSectors(objects, area.whole, [&drawing](TSector& s) { DrawSectorMarkerTexts(drawing, s); });
    canvas.Brush.Style = Platform::BrushStyle::Solid;
    canvas.Font.Name = savedName;
    canvas.Font.Height = savedHeight;
  }
  // 13. Ship counts.
  if ((DrawFlags & dfShipCounts) != 0) {
    canvas.Font.Color = Platform::clWhite;
    canvas.Font.Height = -7;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    if (area.whole) {
      for (const TShipCountMark& mark : ShipCountMarks) {
        if ((DrawFlags & dfPlayerColours) != 0) canvas.Font.Color = mark.colour;
        DrawShipCountText(canvas, QPoint(mark.x, mark.y), mark.count, mark.lift);
      }
    } else if (wholePart >= 0) {
      const int high = canvas.TextHeight("");
      for (size_t r = 0; r < WholeObjectRuns; ++r)
        for (const TPlacedObject& placed : WholePartsCounts[r][static_cast<size_t>(wholePart)])
          DrawShipCountAt(canvas, placed.object, placed.pixel, high);
    } else {
      ForSectors(objects, Meet(clip, area.Reach(kCountReach)),
                 [&drawing](TSector& s) { DrawSectorShipCounts(drawing, s); });
    }
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // 14. The editing handles; 15. the focus highlight.
  DrawMarkerEditingHandles(drawing);
  DrawFocusDiagonals(pass);
  read.Clear();
  canvas.Picture();
  canvas.SetClip(QRect());
  canvas.ExactLines = false;
  canvas.BrushOrigin = QPoint();
}

}  // namespace

}  // namespace Game
