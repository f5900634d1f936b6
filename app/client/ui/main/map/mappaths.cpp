#include "client/ui/main/map/mappaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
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

TMapRoutes* MapRoutes = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Meets(const TRect& a, const TRect& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// A clipped segment in the current pen; false when nothing of it is visible.
bool Segment(QPoint a, QPoint b) {
  if (ClipLineToView(a, b) < 0) return false;
  Platform::TCanvas& canvas = MapPass->Canvas;
  canvas.MoveTo(a.x(), a.y());
  canvas.LineTo(b.x(), b.y());
  return true;
}

void SegmentWithArrow(QPoint a, QPoint b) {
  if (ClipLineToView(a, b) < 0) return;
  Platform::TCanvas& canvas = MapPass->Canvas;
  canvas.MoveTo(a.x(), a.y());
  canvas.LineTo(b.x(), b.y());
  DrawArrowHead(a, b);
}

void UsePen(TColor colour) {
  Platform::TCanvas& canvas = MapPass->Canvas;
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
void ForType(TSector& sector, uint8_t type, Work work) {
  for (TListObject* o = sector.FirstOfType(type); o != nullptr && o->Type() == type; o = o->NextType())
    if (!o->IsHidden()) work(o);
}

void CourseIfNear(TListObject* o) {
  const auto* movable = static_cast<const TMovableObject*>(o);
  if ((o->Object.Flags & ofMovable) == 0 || movable->Warp < 1 || movable->Warp > 17) return;
  const double reach = static_cast<double>(WarpSpeed(movable->Warp)) * UnitsPerLightYear() * 5;
  const TRect box = {static_cast<int32_t>(o->Position.x - reach), static_cast<int32_t>(o->Position.y - reach),
                     static_cast<int32_t>(o->Position.x + reach), static_cast<int32_t>(o->Position.y + reach)};
  if (Meets(box, VisibleRect)) DrawCourse(*movable, 5, false);
}

}  // namespace

void DrawArrowHead(const QPoint& p1, const QPoint& p2) {
  const double dx = p2.x() - p1.x();
  const double dy = p2.y() - p1.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 30.0) return;
  const double ax = dx / length * 4.2426;
  const double ay = dy / length * 4.2426;
  const QPoint m(p2.x() - (p2.x() - p1.x()) / 2, p2.y() - (p2.y() - p1.y()) / 2);
  Platform::TCanvas& canvas = MapPass->Canvas;
  canvas.MoveTo(m.x(), m.y());
  canvas.LineTo(static_cast<int>(m.x() - ax - ay), static_cast<int>(m.y() - ay + ax));
  canvas.MoveTo(m.x(), m.y());
  canvas.LineTo(static_cast<int>(m.x() - ax + ay), static_cast<int>(m.y() - ay - ax));
}

void DrawSectorPaths(TSector& sector) {
  const uint8_t self = WorldPlayers().SelfNumber();
  if (MapRoutes != nullptr && (KindShown(0x01) || KindShown(0x02))) {
    ForType(sector, otPlanet, [&](TListObject* planet) {
      if (planet->Object.IdOwner != self || self == 0) return;
      const TObject* target = nullptr;
      if (!MapRoutes->PlanetRoute(planet, target)) {
        char text[64];
        std::snprintf(text, sizeof text, "Self planet is empty IdName: %d", static_cast<int>(planet->Object.IdName));
        ReportOnce(text);
        return;
      }
      const QPoint from = MapToPixel(planet->Position);
      if (KindShown(0x01) && target != nullptr) {
        UsePen(MakeColor(0, 128, 0));
        SegmentWithArrow(from, MapToPixel(target->Position));
      }
      const TObject* driver = KindShown(0x02) ? MapRoutes->MassDriverTarget(planet) : nullptr;
      if (driver != nullptr) {
        UsePen(MakeColor(128, 0, 128));
        SegmentWithArrow(from, MapToPixel(driver->Position));
      }
    });
  }
  if (KindShown(0x04)) {
    UsePen(MakeColor(128, 0, 128));
    ForType(sector, otWormhole, [&](TListObject* o) {
      const TWormhole* other = static_cast<TWormhole*>(o)->Link();
      if (other == nullptr) return;
      // Each pair once: from the end with the smaller y (then x, then address).
      const TPoint& a = o->Position;
      const TPoint& b = other->Position;
      const bool first = b.y > a.y || (b.y == a.y && (b.x > a.x || (b.x == a.x && other > o)));
      if (first) Segment(MapToPixel(a), MapToPixel(b));
    });
  }
  if (KindShown(0x08)) {
    UsePen(MakeColor(0, 128, 0));
    ForType(sector, otMineralPacket, [&](TListObject* o) {
      const TListObject* target = static_cast<TMineralPacket*>(o)->Target;
      if (o->Object.IdOwner == self && target != nullptr)
        Segment(MapToPixel(o->Position), MapToPixel(target->Position));
    });
  }
  if (KindShown(0x10) && MapRoutes != nullptr) {
    std::vector<TRouteWayPoint> points;
    ForType(sector, otFleet, [&](TListObject* fleet) {
      if (fleet->Object.IdOwner != self || fleet == SelectedOwnObject() || fleet->VisibleShips() <= 0) return;
      bool complete = false;
      points.clear();
      if (!MapRoutes->FleetRoute(fleet, points, complete) || points.size() < 2) return;
      UsePen(MakeColor(96, 96, 255));
      const TObject* start = complete ? fleet : points[0].Target;
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (i >= 1) start = LegStart(points[i].Target);
        const TObject* end = points[i + 1].Target;
        if (start != nullptr && end != nullptr) Segment(MapToPixel(start->Position), MapToPixel(end->Position));
      }
    });
  }
  if (KindShown(0x20))
    ForType(sector, otFleet, [&](TListObject* o) {
      if (o->Object.IdOwner != self) CourseIfNear(o);
    });
  if (KindShown(0x40))
    ForType(sector, otMineralPacket, [&](TListObject* o) {
      if (o->Object.IdOwner != self) CourseIfNear(o);
    });
  if (KindShown(0x80)) ForType(sector, otWormhole, [&](TListObject* o) { CourseIfNear(o); });
}

void DrawCourse(const TMovableObject& object, int32_t n, bool withTail) {
  if (MapPass == nullptr) return;
  const double theta = object.Heading * 0.01 * kPi / 180.0;
  const int step = static_cast<int>(static_cast<double>(WarpSpeed(object.Warp)) * UnitsPerLightYear() * MapPass->Scale);
  const int64_t total = int64_t{n} * step;
  if (total < 6 || step <= 0) return;
  UsePen((DrawFlags & dfPlayerColours) != 0 && object.Type() == otFleet ? PlayerColor(object.Object.IdOwner)
                                                                        : MakeColor(255, 0, 0));
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const QPoint p0 = MapToPixel(object.Position);
  const QPoint d(static_cast<int>(c * total), static_cast<int>(-s * total));
  if (withTail) {
    Segment(p0 + d, p0 - d);
    const QPoint back = p0 - d;
    const QPoint w(static_cast<int>(5 * std::cos(theta + kPi / 2)), static_cast<int>(-5 * std::sin(theta + kPi / 2)));
    Segment(back + w, back - w);
  } else {
    Segment(p0 + d, p0);
  }
  const int64_t k = static_cast<int64_t>(std::ceil(static_cast<double>(total) / step));
  const int64_t first = k > step ? k : 1;
  const double wing1 = theta + kPi * 0.75;
  const double wing2 = theta - kPi * 0.75;
  for (int64_t i = first; i <= k; ++i) {
    const QPoint q(static_cast<int>(p0.x() + c * i * step), static_cast<int>(p0.y() - s * i * step));
    Segment(QPoint(static_cast<int>(q.x() + 5 * std::cos(wing1)), static_cast<int>(q.y() - 5 * std::sin(wing1))), q);
    Segment(QPoint(static_cast<int>(q.x() + 5 * std::cos(wing2)), static_cast<int>(q.y() - 5 * std::sin(wing2))), q);
  }
}

const TObject* DrawEditedRoute() {
  if (MapRoutes == nullptr || SelectedOwnObject() == nullptr || SelectedOwnObject()->Type() != otFleet) return nullptr;
  std::vector<TRouteWayPoint> points;
  if (!MapRoutes->EditedRoute(points) || points.size() < 2 || points[0].Target == nullptr) return nullptr;
  const TObject* intercept = nullptr;
  QPoint s = MapToPixel(points[0].Target->Position);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    if (i >= 1) {
      const TObject* start = LegStart(points[i].Target);
      if (start != nullptr && start != points[i].Target) s = MapToPixel(start->Position);
    }
    const TObject* next = points[i + 1].Target;
    if (next == nullptr) break;
    const QPoint e = MapToPixel(next->Position);
    const double dx = e.x() - s.x();
    const double dy = e.y() - s.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 10.0) {
      UsePen(MakeColor(128, 128, 255));
      Segment(s, e);
    } else {
      const QPoint u(static_cast<int>(6 * dx / length), static_cast<int>(6 * dy / length));
      const QPoint a = s + u;
      const QPoint b = e - u;
      UsePen(MakeColor(96, 96, 255));
      Segment(s, a);
      Segment(b, e);
      UsePen(MakeColor(179, 179, 255));
      Segment(a, b);
    }
    const TRouteWayPoint& w1 = points[1];
    if (i == 0 && w1.Intercept && w1.InterceptTarget != nullptr && w1.InterceptTarget != w1.Target) {
      const TObject* target = w1.InterceptTarget;
      if (!(target->Position == w1.InterceptPoint)) {
        UsePen(MakeColor(255, 255, 0));
        Segment(s, MapToPixel(target->Position));
      }
      if (w1.Target != nullptr && !(target->Position == w1.Target->Position)) {
        UsePen(MakeColor(192, 192, 192));
        Segment(e, MapToPixel(w1.InterceptPoint));
      }
      intercept = target;
      if ((target->Object.Flags & ofMovable) != 0) {
        const auto* movable = static_cast<const TMovableObject*>(target);
        const double v = static_cast<double>(WarpSpeed(movable->Warp)) * UnitsPerLightYear();
        if (movable->Warp < 18 && v > 0.0) {
          const double ddx = static_cast<double>(target->Position.x) - w1.InterceptPoint.x;
          const double ddy = static_cast<double>(target->Position.y) - w1.InterceptPoint.y;
          const int32_t n = static_cast<int32_t>(std::ceil(std::sqrt(ddx * ddx + ddy * ddy) / v));
          DrawCourse(*movable, std::max(n, 5), false);
        }
      }
      if (InRect(DrawClipRect, w1.InterceptPoint.x, w1.InterceptPoint.y)) {
        const QPoint x = MapToPixel(w1.InterceptPoint);
        UsePen(MakeColor(0, 128, 0));
        Segment(QPoint(x.x(), x.y() - 5), QPoint(x.x(), x.y() + 5));
        Segment(QPoint(x.x() - 5, x.y()), QPoint(x.x() + 5, x.y()));
      }
    }
    s = e;
  }
  return intercept;
}

void DrawFocusCourse(const TObject* interceptTarget) {
  const TObject* focus = MapFocus;
  if (focus == nullptr || focus == interceptTarget || (focus->Object.Flags & ofMovable) == 0) return;
  if (focus->Object.IdOwner != 0 && focus->Object.IdOwner == WorldPlayers().SelfNumber()) return;
  const auto* movable = static_cast<const TMovableObject*>(focus);
  if (movable->Warp >= 18) return;
  DrawCourse(*movable, 5, true);
}

}  // namespace Game
