// Lines on the star map that show where things go: production routes and
// mass-driver targets of the player's planets, wormhole links, targets of the
// player's mineral packets, waypoint routes of the player's fleets, the route
// being edited with its intercept lines, and the predicted courses of foreign
// moving objects and of the focused foreign object.
#pragma once
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

class TObject;
class TListObject;
class TMovableObject;
class TObjects;
class TPassObjects;
class TSector;
struct TClipBounds;

// One waypoint of a route as the map draws it.
struct TRouteWayPoint {
  const TObject* Target = nullptr;  // where the waypoint lies (a world object or a point of space)
  // An intercept task (type 5) on the waypoint: its target and its point.
  bool Intercept = false;
  const TObject* InterceptTarget = nullptr;
  TPoint InterceptPoint;
};

// What the map reads of planets, fleets and the fleet task page, which live
// above the drawing or beside it. The program start installs the live
// model's (maplinks.h); null: no planet or fleet routes.
class TMapRoutes {
 public:
  virtual ~TMapRoutes() = default;
  // An own planet's building record: false when the planet has none; target is
  // its production route target (null: no route).
  virtual bool PlanetRoute(const TListObject* planet, const TObject*& target) = 0;
  // The mass-driver target of an own planet's starbase, or null.
  virtual const TObject* MassDriverTarget(const TListObject* planet) = 0;
  // A fleet's waypoints (waypoint 0 first) and whether its FLG_Complete flag is set.
  virtual bool FleetRoute(const TListObject* fleet, std::vector<TRouteWayPoint>& points, bool& complete) = 0;
  // The fleet task page's edited copy of the selected fleet's waypoints; false
  // when it holds none.
  virtual bool EditedRoute(std::vector<TRouteWayPoint>& points) = 0;
};

// A line of the paths layer in the picture of the whole galaxy at the pass's
// scale (pixels, not yet moved to the view), in its pen's colour; a
// production route or mass-driver line carries an arrowhead.
struct TPathStroke {
  int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Platform::TColor Colour = 0;
  bool Arrow = false;
};

// A rectangle of the picture of the whole galaxy at the pass's scale
// (pixels, both ends inside).
struct TStrokeArea {
  int64_t Left = 0, Top = 0, Right = -1, Bottom = -1;
  bool Holds(const TStrokeArea& other) const {
    return other.Left >= Left && other.Right <= Right && other.Top >= Top && other.Bottom <= Bottom;
  }
};
// How far past its line's box a stroke may draw: an arrowhead sits in the
// middle of the line's part inside the view and reaches 5 pixels from it.
constexpr int64_t kStrokeOverhang = 8;

// The paths layer, sector by sector in index order, in the order it is
// drawn. A path crosses the view wherever it starts, so every sector is
// asked; with an area, the strokes that cannot reach into it (their box
// grown by kStrokeOverhang misses it) are left out, and a course is left
// before its strokes are worked out when none of them can reach it. What
// reaches the area is what the whole galaxy's collection draws there, in
// the same order. A pass over part of a view that only moved draws the
// ones collected for an area holding that part. The strokes lie in the
// picture of the galaxy at the scale; `read`: the sectors' objects a pass
// read ahead (null: the lists are walked).
void CollectPaths(TObjects& objects, std::vector<TPathStroke>& out, double scale, const TStrokeArea* area = nullptr,
                  const TPassObjects* read = nullptr);
// The strokes that reach into the area of the view (pixels); an arrowhead
// sits in the middle of the part of its line inside the view. With `only`,
// just those strokes (their numbers in order).
void DrawPathStrokes(Platform::TMapCanvas& pass, const std::vector<TPathStroke>& strokes, const QRect& area,
                     const std::vector<uint32_t>* only = nullptr);

// The boxes of the strokes, and the strokes by the columns and by the rows
// of the picture of the galaxy they cross, so that a pass over a strip of
// the view (a column or a row of it) finds the few strokes that reach it
// among the many of the galaxy.
// The bands of an axis are filed when a look-up first needs them (a moved
// picture's strips need one axis only): Prepare files them ahead of
// look-ups made side by side, which only read.
class TStrokeBoxes {
 public:
  void Build(const std::vector<TPathStroke>& strokes);
  // Files the bands a look-up of the rectangle reads, unless filed.
  void Prepare(int64_t left, int64_t top, int64_t right, int64_t bottom);
  // The numbers, in order, of the strokes whose box meets the rectangle of
  // the picture of the galaxy (pixels). Without its bands filed, every
  // stroke is tried.
  void Near(int64_t left, int64_t top, int64_t right, int64_t bottom, std::vector<uint32_t>& out) const;

 private:
  struct TBox {
    int32_t left, top, right, bottom;
  };
  // The strokes of each band of one axis (band b's from Offsets[b - First]
  // to Offsets[b - First + 1] in Strokes); those across many bands apart.
  struct TBands {
    int64_t First = 0;
    std::vector<uint32_t> Offsets;
    std::vector<uint32_t> Strokes;
    std::vector<uint32_t> Wide;
  };
  void File(bool across);
  std::vector<TBox> m_Boxes;
  TBands m_Columns, m_Rows;
  bool m_ColumnsFiled = false, m_RowsFiled = false;
};

// The boxes, in the pixels of the new view, of the arrowheads that stand
// elsewhere in the picture of the galaxy after a view moved (old and new
// views given by their pixel origins in that picture, the old one's size by
// its bounds; the new one's are ClipBounds), of the strokes numbered in
// `arrows` (those with an arrowhead): an arrowhead sits in the middle
// of its line's part inside the view, which moves on a line the view's edge
// cuts.
void CutArrowBoxes(const std::vector<TPathStroke>& strokes, const std::vector<uint32_t>& arrows, int64_t oldX,
                   int64_t oldY, const TClipBounds& oldBounds, int64_t newX, int64_t newY, std::vector<QRect>& out);
// The predicted course of a moving object over n time units.
void DrawCourse(Platform::TMapCanvas& pass, const TMovableObject& object, int32_t n, bool withTail);
// A 6-pixel arrowhead at the middle of a pixel segment, pointing to p2, in
// the canvas's pen; nothing on segments of 30 pixels or less.
void DrawArrowHead(Platform::TCanvas& canvas, const QPoint& p1, const QPoint& p2);
// The route being edited; answers the intercept target its first leg shows (null: none).
const TObject* DrawEditedRoute(Platform::TMapCanvas& pass);
// The course of the focused foreign moving object, unless it is the given intercept target.
void DrawFocusCourse(Platform::TMapCanvas& pass, const TObject* interceptTarget);

}  // namespace Game
