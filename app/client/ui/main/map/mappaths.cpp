#include "client/ui/main/map/mappaths.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/starmap.h"

namespace Game {

using Platform::MakeColor;
using Platform::TColor;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A segment in the current pen, drawn whole: the pass's canvas puts only
// the pixels inside the view, each where the uncut line has it.
void Segment(Platform::TCanvas& canvas, QPoint a, QPoint b) {
  canvas.MoveTo(a.x(), a.y());
  canvas.LineTo(b.x(), b.y());
}

// Whether the line from (x1, y1) to (x2, y2) passes by the area grown by
// `margin` pixels: all four corners lie on one side of it. A line's pixels
// stray less than two pixels from it; an arrowhead as far as its reach.
bool PassesBy(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const QRect& area, int64_t margin) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t left = area.left() - margin, right = area.right() + margin;
  const int64_t top = area.top() - margin, bottom = area.bottom() + margin;
  const auto side = [&](int64_t x, int64_t y) { return dx * (y - y1) - dy * (x - x1); };
  const int64_t a = side(left, top), b = side(right, top), c = side(left, bottom), d = side(right, bottom);
  return (a > 0 && b > 0 && c > 0 && d > 0) || (a < 0 && b < 0 && c < 0 && d < 0);
}

// The arrowhead of a route sits in the middle of the part inside the view.
void SegmentWithArrow(Platform::TCanvas& canvas, QPoint a, QPoint b) {
  Segment(canvas, a, b);
  if (ClipLineToView(a, b) < 0) return;
  DrawArrowHead(canvas, a, b);
}

// The point of the picture of the galaxy a map point lies on.
struct TGlobalPixel {
  int64_t x, y;
};
TGlobalPixel Global(const TPoint& p, double scale) {
  return {Platform::TMapCanvas::MapPixel(p.x, scale), Platform::TMapCanvas::MapPixel(p.y, scale)};
}

// The strokes a collection adds to, with the pen it is in, the area they
// are collected for (null: everywhere) and the scale of the picture of the
// galaxy they lie in.
struct TStrokeSink {
  std::vector<TPathStroke>* out = nullptr;
  TColor colour = 0;
  const TStrokeArea* area = nullptr;
  double scale = 0.0;
  // Whether anything within `reach` pixels of the box can fall into the area.
  bool Reaches(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t reach) const {
    return area == nullptr || (right + reach >= area->Left && left - reach <= area->Right &&
                               bottom + reach >= area->Top && top - reach <= area->Bottom);
  }
  void Add(const TGlobalPixel& a, const TGlobalPixel& b, bool arrow = false) {
    // A line from a pixel to itself draws nothing, nor does its arrowhead
    // (none on a line of 30 pixels or less): at the widest zooms most
    // routes and courses are such.
    if (a.x == b.x && a.y == b.y) return;
    if (!Reaches(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), kStrokeOverhang))
      return;
    out->push_back({a.x, a.y, b.x, b.y, colour, arrow});
  }
};

void UsePen(Platform::TCanvas& canvas, TColor colour) {
  canvas.Pen.Color = colour;
  canvas.Pen.Style = Platform::PenStyle::Solid;
  canvas.Pen.Width = 1;
  canvas.Pen.Mode = Platform::PenMode::Copy;
}

bool KindShown(uint8_t bit) {
  if (PathFilterMode == fiAll) return true;
  if ((PathFilterKinds & bit) == 0) return false;
  return bit < 0x20 || PathFilterMode == fiChosen;
}

// Where a leg of a route starts: a waypoint at a linked wormhole leaves from its partner.
const TObject* LegStart(const TObject* target) {
  if (target != nullptr && target->Type() == otWormhole) {
    const auto* wormhole = static_cast<const TWormhole*>(target);
    if (wormhole->Link() != nullptr) return wormhole->Link();
  }
  return target;
}

template <class Work>
void ForType(const TPassObjects* read, TSector& sector, uint8_t type, Work work) {
  ForEachOfType(read, sector, type, [&work](TListObject* o) {
    if (!o->IsHidden()) work(o);
  });
}

}  // namespace

void DrawArrowHead(Platform::TCanvas& canvas, const QPoint& p1, const QPoint& p2) {
  const double dx = p2.x() - p1.x();
  const double dy = p2.y() - p1.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 30.0) return;
  const double ax = dx / length * 4.2426;
  const double ay = dy / length * 4.2426;
  const QPoint m(p2.x() - (p2.x() - p1.x()) / 2, p2.y() - (p2.y() - p1.y()) / 2);
  canvas.MoveTo(m.x(), m.y());
  canvas.LineTo(static_cast<int>(m.x() - ax - ay), static_cast<int>(m.y() - ay + ax));
  canvas.MoveTo(m.x(), m.y());
  canvas.LineTo(static_cast<int>(m.x() - ax + ay), static_cast<int>(m.y() - ay - ax));
}

namespace {

void CourseStrokes(const TMovableObject& object, int32_t n, bool withTail, const TGlobalPixel& p0, TStrokeSink& sink);

void CourseIfNear(TListObject* o, TStrokeSink& sink) {
  const auto* movable = static_cast<const TMovableObject*>(o);
  if ((o->Object.Flags & ofMovable) == 0 || movable->Warp < 1 || movable->Warp > 17) return;
  CourseStrokes(*movable, 5, false, Global(o->Position, sink.scale), sink);
}

// The own planets without a building record a collection met, reported by
// the thread that asked for the collection, in the order they were met.
using TEmptyPlanets = std::vector<uint32_t>;

void ReportEmptyPlanets(const TEmptyPlanets& names) {
  for (uint32_t name : names) {
    char text[64];
    std::snprintf(text, sizeof text, "Self planet is empty IdName: %d", static_cast<int>(name));
    // Once a session however many planets lack it: a server that sends many
    // such planets would otherwise raise a box for each.
    ReportOnce(text, "self planet is empty");
  }
}

void CollectSectorPaths(const TPassObjects* read, TSector& sector, TStrokeSink& sink, TEmptyPlanets& empty) {
  const uint8_t self = WorldPlayers().SelfNumber();
  if (MapState().MapRoutes != nullptr && (KindShown(0x01) || KindShown(0x02))) {
    ForType(read, sector, otPlanet, [&](TListObject* planet) {
      if (planet->Object.IdOwner != self || self == 0) return;
      const TObject* target = nullptr;
      if (!MapState().MapRoutes->PlanetRoute(planet, target)) {
        empty.push_back(planet->Object.IdName);
        return;
      }
      const TGlobalPixel from = Global(planet->Position, sink.scale);
      if (KindShown(0x01) && target != nullptr) {
        sink.colour = MakeColor(0, 128, 0);
        sink.Add(from, Global(target->Position, sink.scale), true);
      }
      const TObject* driver = KindShown(0x02) ? MapState().MapRoutes->MassDriverTarget(planet) : nullptr;
      if (driver != nullptr) {
        sink.colour = MakeColor(128, 0, 128);
        sink.Add(from, Global(driver->Position, sink.scale), true);
      }
    });
  }
  if (KindShown(0x04)) {
    sink.colour = MakeColor(128, 0, 128);
    ForType(read, sector, otWormhole, [&](TListObject* o) {
      const TWormhole* other = static_cast<TWormhole*>(o)->Link();
      if (other == nullptr) return;
      // Each pair once: from the end with the smaller y (then x, then address).
      const TPoint& a = o->Position;
      const TPoint& b = other->Position;
      const bool first = b.y > a.y || (b.y == a.y && (b.x > a.x || (b.x == a.x && other > o)));
      if (first) sink.Add(Global(a, sink.scale), Global(b, sink.scale));
    });
  }
  if (KindShown(0x08)) {
    sink.colour = MakeColor(0, 128, 0);
    ForType(read, sector, otMineralPacket, [&](TListObject* o) {
      const TListObject* target = static_cast<TMineralPacket*>(o)->Target;
      if (o->Object.IdOwner == self && target != nullptr)
        sink.Add(Global(o->Position, sink.scale), Global(target->Position, sink.scale));
    });
  }
  // The own fleets' routes, then the foreign fleets' courses, from one walk
  // over the fleets: the courses wait until the routes are in.
  const bool routes = KindShown(0x10) && MapState().MapRoutes != nullptr;
  const bool courses = KindShown(0x20);
  if (routes || courses) {
    thread_local std::vector<TRouteWayPoint> points;
    thread_local std::vector<TPathStroke> later;
    later.clear();
    TStrokeSink courseSink;
    courseSink.out = &later;
    courseSink.area = sink.area;
    courseSink.scale = sink.scale;
    ForType(read, sector, otFleet, [&](TListObject* fleet) {
      if (fleet->Object.IdOwner != self) {
        if (courses) CourseIfNear(fleet, courseSink);
        return;
      }
      if (!routes || fleet == SelectedOwnObject() || fleet->VisibleShips() <= 0) return;
      bool complete = false;
      points.clear();
      if (!MapState().MapRoutes->FleetRoute(fleet, points, complete) || points.size() < 2) return;
      sink.colour = MakeColor(96, 96, 255);
      const TObject* start = complete ? fleet : points[0].Target;
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (i >= 1) start = LegStart(points[i].Target);
        const TObject* end = points[i + 1].Target;
        if (start != nullptr && end != nullptr)
          sink.Add(Global(start->Position, sink.scale), Global(end->Position, sink.scale));
      }
    });
    sink.out->insert(sink.out->end(), later.begin(), later.end());
    if (!later.empty()) sink.colour = later.back().Colour;
  }
  if (KindShown(0x40))
    ForType(read, sector, otMineralPacket, [&](TListObject* o) {
      if (o->Object.IdOwner != self) CourseIfNear(o, sink);
    });
  if (KindShown(0x80)) ForType(read, sector, otWormhole, [&](TListObject* o) { CourseIfNear(o, sink); });
}

// The course's pen: the owner's colour for a fleet with the player colours on.
TColor CourseColour(const TMovableObject& object) {
  return (DrawFlags & dfPlayerColours) != 0 && object.Type() == otFleet ? PlayerColor(object.Object.IdOwner)
                                                                        : MakeColor(255, 0, 0);
}

// The strokes of a course from p0: the heading line (with a tail behind and
// its crossbar), and a pair of wings at each time unit.
void CourseStrokes(const TMovableObject& object, int32_t n, bool withTail, const TGlobalPixel& p0, TStrokeSink& sink) {
  const double theta = object.Heading * 0.01 * kPi / 180.0;
  const int step = static_cast<int>(static_cast<double>(WarpSpeed(object.Warp)) * UnitsPerLightYear() * sink.scale);
  const int64_t total = int64_t{n} * step;
  if (total < 6 || step <= 0) return;
  // Every stroke of the course lies within its length of p0, a wing or the
  // crossbar 5 pixels beyond.
  if (!sink.Reaches(p0.x, p0.y, p0.x, p0.y, total + 6 + kStrokeOverhang)) return;
  sink.colour = CourseColour(object);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const int64_t dx = static_cast<int>(c * total), dy = static_cast<int>(-s * total);
  if (withTail) {
    sink.Add({p0.x + dx, p0.y + dy}, {p0.x - dx, p0.y - dy});
    const TGlobalPixel back{p0.x - dx, p0.y - dy};
    const int64_t wx = static_cast<int>(5 * std::cos(theta + kPi / 2)),
                  wy = static_cast<int>(-5 * std::sin(theta + kPi / 2));
    sink.Add({back.x + wx, back.y + wy}, {back.x - wx, back.y - wy});
  } else {
    sink.Add({p0.x + dx, p0.y + dy}, p0);
  }
  const int64_t k = static_cast<int64_t>(std::ceil(static_cast<double>(total) / step));
  const int64_t first = k > step ? k : 1;
  const double wing1 = theta + kPi * 0.75;
  const double wing2 = theta - kPi * 0.75;
  const double w1x = 5 * std::cos(wing1), w1y = 5 * std::sin(wing1);
  const double w2x = 5 * std::cos(wing2), w2y = 5 * std::sin(wing2);
  // The marks and their wings lie at whole pixels below the exact points
  // (p0 plus a fraction, cut to a whole pixel of the picture).
  const auto below = [](double v) { return static_cast<int64_t>(std::floor(v)); };
  for (int64_t i = first; i <= k; ++i) {
    const TGlobalPixel q{p0.x + below(c * i * step), p0.y + below(-s * i * step)};
    sink.Add({q.x + below(w1x), q.y + below(-w1y)}, q);
    sink.Add({q.x + below(w2x), q.y + below(-w2y)}, q);
  }
}

}  // namespace

void CollectPaths(TObjects& objects, std::vector<TPathStroke>& out, double scale, const TStrokeArea* area,
                  const TPassObjects* read) {
  out.clear();
  const uint32_t sectors = objects.SectorTotal();
  const unsigned threads = MapState().BackBuffer != nullptr ? MapState().BackBuffer->DrawThreads() : 1;
  constexpr uint32_t kLeastChunk = 16;  // sectors
  if (threads <= 1 || sectors < 2 * kLeastChunk) {
    TEmptyPlanets empty;
    TStrokeSink sink;
    sink.out = &out;
    sink.area = area;
    sink.scale = scale;
    for (uint32_t i = 0; i < sectors; ++i) CollectSectorPaths(read, objects.Sector(i), sink, empty);
    ReportEmptyPlanets(empty);
    return;
  }
  // Runs of sectors side by side on the drawing threads, each into a list of
  // its own; the lists one after the other are the strokes in sector order.
  const uint32_t chunks = std::min<uint32_t>(threads * 4, sectors / kLeastChunk);
  struct TChunk {
    std::vector<TPathStroke> strokes;
    TEmptyPlanets empty;
  };
  std::vector<TChunk> parts(chunks);
  std::atomic<uint32_t> next{0};
  MapState().BackBuffer->RunOnDrawThreads([&](unsigned) {
    for (uint32_t c = next++; c < chunks; c = next++) {
      TStrokeSink sink;
      sink.out = &parts[c].strokes;
      sink.area = area;
      sink.scale = scale;
      const uint32_t first = static_cast<uint32_t>(uint64_t{sectors} * c / chunks);
      const uint32_t last = static_cast<uint32_t>(uint64_t{sectors} * (c + 1) / chunks);
      for (uint32_t i = first; i < last; ++i) CollectSectorPaths(read, objects.Sector(i), sink, parts[c].empty);
    }
  });
  size_t total = 0;
  for (const TChunk& part : parts) total += part.strokes.size();
  out.reserve(total);
  for (const TChunk& part : parts) {
    out.insert(out.end(), part.strokes.begin(), part.strokes.end());
    ReportEmptyPlanets(part.empty);
  }
}

namespace {

constexpr int kStrokeBandShift = 7;  // a band of the stroke boxes is 128 pixels wide
constexpr int64_t kWideStroke = 4;   // bands a stroke may cross and still be filed in each
constexpr size_t kMergedRuns = 8;    // lists of strokes a look-up merges (more: sorted)

int64_t StrokeBand(int64_t pixel) { return pixel >> kStrokeBandShift; }

}  // namespace

void TStrokeBoxes::Build(const std::vector<TPathStroke>& strokes) {
  m_Boxes.clear();
  m_Boxes.reserve(strokes.size());
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  for (const TPathStroke& s : strokes)
    m_Boxes.push_back({clamp(std::min(s.X1, s.X2)), clamp(std::min(s.Y1, s.Y2)), clamp(std::max(s.X1, s.X2)),
                       clamp(std::max(s.Y1, s.Y2))});
  m_Columns = TBands();
  m_Rows = TBands();
  m_ColumnsFiled = m_RowsFiled = false;
}

namespace {

// A look-up reads the bands across the rectangle's narrower side: they hold
// the fewest strokes.
bool ReadsColumns(int64_t left, int64_t top, int64_t right, int64_t bottom) { return right - left <= bottom - top; }

}  // namespace

void TStrokeBoxes::Prepare(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const bool columns = ReadsColumns(left, top, right, bottom);
  if (!(columns ? m_ColumnsFiled : m_RowsFiled)) File(columns);
}

void TStrokeBoxes::File(bool across) {
  (across ? m_ColumnsFiled : m_RowsFiled) = true;
  // The axis's bands by counting: how many strokes each band holds, then
  // the strokes in band order (each band's in stroke order).
  const auto bands = [&](TBands& out) {
    out = TBands();
    int64_t first = INT64_MAX, last = INT64_MIN;
    for (const TBox& b : m_Boxes) {
      first = std::min(first, StrokeBand(across ? b.left : b.top));
      last = std::max(last, StrokeBand(across ? b.right : b.bottom));
    }
    if (m_Boxes.empty()) return;
    out.First = first;
    out.Offsets.assign(static_cast<size_t>(last - first + 2), 0);
    const auto span = [&](const TBox& b, int64_t& from, int64_t& to) {
      from = StrokeBand(across ? b.left : b.top) - first;
      to = StrokeBand(across ? b.right : b.bottom) - first;
      return to - from + 1 <= kWideStroke;
    };
    int64_t from, to;
    for (const TBox& b : m_Boxes)
      if (span(b, from, to))
        for (int64_t k = from; k <= to; ++k) ++out.Offsets[static_cast<size_t>(k) + 1];
    for (size_t k = 1; k < out.Offsets.size(); ++k) out.Offsets[k] += out.Offsets[k - 1];
    out.Strokes.resize(out.Offsets.back());
    std::vector<uint32_t> fill(out.Offsets.begin(), out.Offsets.end() - 1);
    for (uint32_t i = 0; i < m_Boxes.size(); ++i) {
      if (!span(m_Boxes[i], from, to)) {
        out.Wide.push_back(i);
        continue;
      }
      for (int64_t k = from; k <= to; ++k) out.Strokes[fill[static_cast<size_t>(k)]++] = i;
    }
  };
  bands(across ? m_Columns : m_Rows);
}

void TStrokeBoxes::Near(int64_t left, int64_t top, int64_t right, int64_t bottom, std::vector<uint32_t>& out) const {
  out.clear();
  const bool columns = ReadsColumns(left, top, right, bottom);
  const TBands& bands = columns ? m_Columns : m_Rows;
  const auto take = [&](uint32_t i) {
    const TBox& b = m_Boxes[i];
    if (b.right >= left && b.left <= right && b.bottom >= top && b.top <= bottom) out.push_back(i);
  };
  if (!(columns ? m_ColumnsFiled : m_RowsFiled)) {
    for (uint32_t i = 0; i < m_Boxes.size(); ++i) take(i);
    return;
  }
  const int64_t first = std::max<int64_t>(StrokeBand(columns ? left : top) - bands.First, 0);
  const int64_t last = std::min<int64_t>(StrokeBand(columns ? right : bottom) - bands.First,
                                         static_cast<int64_t>(bands.Offsets.size()) - 2);
  if (last - first > 64) {
    // A wide area: every stroke once, in order.
    for (uint32_t i = 0; i < m_Boxes.size(); ++i) take(i);
    return;
  }
  // The wide strokes and each band's hold their strokes in order: merged,
  // the strokes come out in order, each once (a stroke is in every band it
  // crosses).
  struct TRun {
    const uint32_t* at;
    const uint32_t* end;
  };
  TRun runs[kMergedRuns];
  size_t count = 0;
  if (!bands.Wide.empty()) runs[count++] = {bands.Wide.data(), bands.Wide.data() + bands.Wide.size()};
  if (last - first + 1 + static_cast<int64_t>(count) > static_cast<int64_t>(kMergedRuns)) {
    for (uint32_t i : bands.Wide) take(i);
    for (int64_t k = first; k <= last; ++k)
      for (uint32_t n = bands.Offsets[static_cast<size_t>(k)]; n < bands.Offsets[static_cast<size_t>(k) + 1]; ++n)
        take(bands.Strokes[n]);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return;
  }
  for (int64_t k = first; k <= last; ++k) {
    const uint32_t* data = bands.Strokes.data();
    const TRun run{data + bands.Offsets[static_cast<size_t>(k)], data + bands.Offsets[static_cast<size_t>(k) + 1]};
    if (run.at != run.end) runs[count++] = run;
  }
  while (count > 0) {
    uint32_t least = UINT32_MAX;
    for (size_t r = 0; r < count; ++r) least = std::min(least, *runs[r].at);
    take(least);
    for (size_t r = 0; r < count;) {
      if (*runs[r].at == least && ++runs[r].at == runs[r].end) runs[r] = runs[--count];
      else ++r;
    }
  }
}

void DrawPathStrokes(Platform::TMapCanvas& pass, const std::vector<TPathStroke>& strokes, const QRect& area,
                     const std::vector<uint32_t>* only) {
  Platform::TCanvas& canvas = pass.Canvas;
  const int64_t ox = pass.PixelX, oy = pass.PixelY;
  bool penSet = false;
  TColor pen = 0;
  const size_t count = only != nullptr ? only->size() : strokes.size();
  for (size_t n = 0; n < count; ++n) {
    const TPathStroke& s = strokes[only != nullptr ? (*only)[n] : n];
    const int64_t x1 = s.X1 - ox, y1 = s.Y1 - oy, x2 = s.X2 - ox, y2 = s.Y2 - oy;
    // An arrowhead reaches 4 pixels beyond the middle of its line's visible part.
    const int grow = s.Arrow ? 5 : 0;
    if (std::max(x1, x2) < area.left() - grow || std::min(x1, x2) > area.right() + grow ||
        std::max(y1, y2) < area.top() - grow || std::min(y1, y2) > area.bottom() + grow)
      continue;
    // A long slanting line's box meets many parts its line passes by.
    if (PassesBy(x1, y1, x2, y2, area, grow + 2)) continue;
    if (!penSet || pen != s.Colour) {
      UsePen(canvas, s.Colour);
      pen = s.Colour;
      penSet = true;
    }
    const QPoint a(static_cast<int>(x1), static_cast<int>(y1)), b(static_cast<int>(x2), static_cast<int>(y2));
    if (s.Arrow) SegmentWithArrow(canvas, a, b);
    else Segment(canvas, a, b);
  }
}

namespace {

// Where a view (its pixel origin in the picture of the galaxy) puts the
// arrowhead of a line that has one: the middle of the line's part inside
// the view, in the picture of the galaxy; false when it draws none.
bool ArrowAt(const TPathStroke& s, int64_t originX, int64_t originY, const TClipBounds& bounds, QPoint& at, bool& cut) {
  QPoint a(static_cast<int>(s.X1 - originX), static_cast<int>(s.Y1 - originY));
  QPoint b(static_cast<int>(s.X2 - originX), static_cast<int>(s.Y2 - originY));
  const int result = ClipLineToBounds(a, b, bounds);
  cut = result == 1;
  if (result < 0) return false;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (std::sqrt(dx * dx + dy * dy) <= 30.0) return false;
  at = QPoint(b.x() - (b.x() - a.x()) / 2, b.y() - (b.y() - a.y()) / 2);
  at += QPoint(static_cast<int>(originX), static_cast<int>(originY));
  return true;
}

}  // namespace

void CutArrowBoxes(const std::vector<TPathStroke>& strokes, const std::vector<uint32_t>& arrows, int64_t oldX,
                   int64_t oldY, const TClipBounds& oldBounds, int64_t newX, int64_t newY, std::vector<QRect>& out) {
  // An arrowhead moves with the view only on a line one of the two views
  // cuts, and then only when the part inside has another middle.
  for (uint32_t i : arrows) {
    if (i >= strokes.size()) continue;
    const TPathStroke& s = strokes[i];
    if (!s.Arrow) continue;
    QPoint before, after;
    bool cutBefore = false, cutAfter = false;
    const bool drawnBefore = ArrowAt(s, oldX, oldY, oldBounds, before, cutBefore);
    const bool drawnAfter = ArrowAt(s, newX, newY, MapState().ClipBounds, after, cutAfter);
    if (!cutBefore && !cutAfter) continue;
    if (drawnBefore == drawnAfter && (!drawnBefore || before == after)) continue;
    if (drawnBefore)
      out.push_back(QRect(static_cast<int>(before.x() - newX) - 6, static_cast<int>(before.y() - newY) - 6, 13, 13));
    if (drawnAfter)
      out.push_back(QRect(static_cast<int>(after.x() - newX) - 6, static_cast<int>(after.y() - newY) - 6, 13, 13));
  }
}

void DrawCourse(Platform::TMapCanvas& pass, const TMovableObject& object, int32_t n, bool withTail) {
  std::vector<TPathStroke> strokes;
  TStrokeSink sink;
  sink.out = &strokes;
  sink.scale = pass.Scale;
  CourseStrokes(object, n, withTail, Global(object.Position, pass.Scale), sink);
  const int64_t ox = pass.PixelX, oy = pass.PixelY;
  for (const TPathStroke& s : strokes) {
    UsePen(pass.Canvas, s.Colour);
    Segment(pass.Canvas, QPoint(static_cast<int>(s.X1 - ox), static_cast<int>(s.Y1 - oy)),
            QPoint(static_cast<int>(s.X2 - ox), static_cast<int>(s.Y2 - oy)));
  }
}

const TObject* DrawEditedRoute(Platform::TMapCanvas& pass) {
  if (MapState().MapRoutes == nullptr || SelectedOwnObject() == nullptr || SelectedOwnObject()->Type() != otFleet)
    return nullptr;
  std::vector<TRouteWayPoint> points;
  if (!MapState().MapRoutes->EditedRoute(points) || points.size() < 2 || points[0].Target == nullptr) return nullptr;
  Platform::TCanvas& canvas = pass.Canvas;
  const TObject* intercept = nullptr;
  QPoint s = pass.ToPixel(points[0].Target->Position.x, points[0].Target->Position.y);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    if (i >= 1) {
      const TObject* start = LegStart(points[i].Target);
      if (start != nullptr && start != points[i].Target) s = pass.ToPixel(start->Position.x, start->Position.y);
    }
    const TObject* next = points[i + 1].Target;
    if (next == nullptr) break;
    const QPoint e = pass.ToPixel(next->Position.x, next->Position.y);
    const double dx = e.x() - s.x();
    const double dy = e.y() - s.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 10.0) {
      UsePen(canvas, MakeColor(128, 128, 255));
      Segment(canvas, s, e);
    } else {
      const QPoint u(static_cast<int>(6 * dx / length), static_cast<int>(6 * dy / length));
      const QPoint a = s + u;
      const QPoint b = e - u;
      UsePen(canvas, MakeColor(96, 96, 255));
      Segment(canvas, s, a);
      Segment(canvas, b, e);
      UsePen(canvas, MakeColor(179, 179, 255));
      Segment(canvas, a, b);
    }
    const TRouteWayPoint& w1 = points[1];
    if (i == 0 && w1.Intercept && w1.InterceptTarget != nullptr && w1.InterceptTarget != w1.Target) {
      const TObject* target = w1.InterceptTarget;
      if (!(target->Position == w1.InterceptPoint)) {
        UsePen(canvas, MakeColor(255, 255, 0));
        Segment(canvas, s, pass.ToPixel(target->Position.x, target->Position.y));
      }
      if (w1.Target != nullptr && !(target->Position == w1.Target->Position)) {
        UsePen(canvas, MakeColor(192, 192, 192));
        Segment(canvas, e, pass.ToPixel(w1.InterceptPoint.x, w1.InterceptPoint.y));
      }
      intercept = target;
      if ((target->Object.Flags & ofMovable) != 0) {
        const auto* movable = static_cast<const TMovableObject*>(target);
        const double v = static_cast<double>(WarpSpeed(movable->Warp)) * UnitsPerLightYear();
        if (movable->Warp < 18 && v > 0.0) {
          const double ddx = static_cast<double>(target->Position.x) - w1.InterceptPoint.x;
          const double ddy = static_cast<double>(target->Position.y) - w1.InterceptPoint.y;
          const int32_t n = static_cast<int32_t>(std::ceil(std::sqrt(ddx * ddx + ddy * ddy) / v));
          DrawCourse(pass, *movable, std::max(n, 5), false);
        }
      }
      if (InRect(World().DrawClipRect, w1.InterceptPoint.x, w1.InterceptPoint.y)) {
        const QPoint x = pass.ToPixel(w1.InterceptPoint.x, w1.InterceptPoint.y);
        UsePen(canvas, MakeColor(0, 128, 0));
        Segment(canvas, QPoint(x.x(), x.y() - 5), QPoint(x.x(), x.y() + 5));
        Segment(canvas, QPoint(x.x() - 5, x.y()), QPoint(x.x() + 5, x.y()));
      }
    }
    s = e;
  }
  return intercept;
}

void DrawFocusCourse(Platform::TMapCanvas& pass, const TObject* interceptTarget) {
  const TObject* focus = World().MapFocus;
  if (focus == nullptr || focus == interceptTarget || (focus->Object.Flags & ofMovable) == 0) return;
  if (focus->Object.IdOwner != 0 && focus->Object.IdOwner == WorldPlayers().SelfNumber()) return;
  const auto* movable = static_cast<const TMovableObject*>(focus);
  if (movable->Warp >= 18) return;
  DrawCourse(pass, *movable, 5, true);
}

}  // namespace Game
