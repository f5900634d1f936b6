/*
 * Turns mouse events on the star map into focus, selection, orders, measuring, scrolling and
 * marker edits. A press chooses a drag state and stores its points, moves update them, and the
 * release commits the result and goes back to mmsNone; a move that finds the button no longer held
 * ends the drag the same way. Rubber outlines are drawn with an inverting pen, so drawing one
 * again with the same points removes it, and stored points have to match what is on the picture.
 * While a marker is drawn or edited, left presses go to the marker methods, whose Begin, Track and
 * End steps work in map units.
 */
#include "client/ui/main/frame/mapmouse.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/markerdraw.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/mapcanvas.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// Qt stacks override cursors. This flag keeps at most one of them pushed from here, so a single
// restore is enough.
bool g_ScreenCursorSet = false;

constexpr Platform::TColor kRubberColour = 0x008000;

// Pixels per map unit, or 0 without a back buffer. ScannerMouseDown and ScannerMouseMove return on
// 0 before anything divides by it.
double Scale() { return MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0; }

TRect MouseView() { return World().MapSession != nullptr ? World().MapSession->ViewRect() : World().VisibleRect; }

// Type 255 is passed where an object of whatever type will do. Without a database nothing is hit.
TListObject* HitAt(const TPoint& p, uint8_t type, int32_t radius) {
  return World().ObjectDatabase != nullptr ? World().ObjectDatabase->HitTest(p, type, radius) : nullptr;
}

// A radius of N pixels in map units.
int32_t PixelRadius(int n) { return static_cast<int32_t>(n / Scale()); }

bool IsOwnPlanetOrFleet(const TObject* o) {
  return o != nullptr && (o->Type() == otPlanet || o->Type() == otFleet) &&
         o->Object.IdOwner == WorldPlayers().SelfNumber();
}

// Reads back the two words that the neighbours menu stored, in the same order. Data of another
// length gives a default key.
TObjectKey KeyOf(const QVariant& data) {
  const QList<QVariant> words = data.toList();
  TObjectKey key;
  if (words.size() == 2) {
    key.Word = words[0].toUInt();
    key.IdName = words[1].toUInt();
  }
  return key;
}

}  // namespace

bool HoldsMessages(int32_t state) {
  return state == mmsMeasure || state == mmsWayPoint || state == mmsView || state == mmsMarkerNew ||
         state == mmsMarkerPoint;
}

// The view drag is left out because it draws no rubber line. In the other states a fresh picture
// would lose the outline, and the next erasing stroke would draw it instead.
bool HoldsRepaint(int32_t state) {
  return state == mmsMeasure || state == mmsWayPoint || state == mmsMarkerNew || state == mmsMarkerPoint;
}

// Number 0 takes the override cursor away. Another number replaces the one already set instead of
// stacking a second.
void SetScreenCursor(int number) {
  if (number == 0) {
    if (g_ScreenCursorSet) QGuiApplication::restoreOverrideCursor();
    g_ScreenCursorSet = false;
    return;
  }
  if (g_ScreenCursorSet) QGuiApplication::changeOverrideCursor(GameCursor(number));
  else QGuiApplication::setOverrideCursor(GameCursor(number));
  g_ScreenCursorSet = true;
}

// The centre of a 10-pixel cell: x from 40 to 49 gives 45. Small hand movements therefore keep the
// same point.
QPoint WayPointCell(int x, int y) { return QPoint(x - x % 10 + 5, y - y % 10 + 5); }

// The world keeps a copy of the drag state, so a change has to go through here for the two to
// agree.
void TMapMouse::SetMapMouseState(int32_t state) {
  MapMouseState = state;
  World().MapDragMode = static_cast<uint8_t>(state);
}

QPoint TMapMouse::UniverseToScreen(const TPoint& p) const {
  // The pixel the map draws the point at: its place in the picture of the
  // whole galaxy less the view's corner there (a scrolled picture keeps it).
  const TRect view = MouseView();
  const double scale = Scale();
  using Platform::TMapCanvas;
  // Point and corner are turned into pixels separately and then subtracted; scaling their
  // difference in one step could round to a neighbouring pixel.
  return QPoint(static_cast<int>(TMapCanvas::MapPixel(p.x, scale) - TMapCanvas::MapPixel(view.left, scale)),
                static_cast<int>(TMapCanvas::MapPixel(p.y, scale) - TMapCanvas::MapPixel(view.top, scale)));
}

// A pick mode has no state besides its button's check mark, so unchecking the button ends the
// mode.
bool TMapMouse::IsAddWayPointsMode() const { return m_Frame.PageControls().pnCmdFT_bnAddWPs->isChecked(); }
bool TMapMouse::IsSetRouteMode() const { return m_Frame.PageControls().pnCmdPT_bnSetRoute->isChecked(); }
bool TMapMouse::IsMDTargetMode() const { return m_Frame.PageControls().pnSumSB_bnMDTarget->isChecked(); }

// Call it once to draw and once more with the same points and clip setting to erase. Clipping
// works on copies, so the caller's points stay whole, and a line wholly outside the view draws
// nothing.
void TMapMouse::DrawRubberLine(const QPoint& from, const QPoint& to, bool clip) {
  if (MapState().BackBuffer == nullptr || MapState().BackBuffer->ScreenPicture().isNull()) return;
  QPoint a = from, b = to;
  if (clip && ClipLineToView(a, b) == -1) return;
  {
    Platform::TCanvas canvas(MapState().BackBuffer->ScreenPicture());
    canvas.Pen.Color = kRubberColour;
    canvas.Pen.Mode = Platform::PenMode::NotXor;
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(b.x(), b.y());
    canvas.Pen.Mode = Platform::PenMode::Copy;
  }
  // The rectangle is normalized because the line may run leftwards or upwards, and one pixel wider
  // so that the end pixels are repainted too.
  m_Frame.MapPaintBox()->update(QRect(a, b).normalized().adjusted(-1, -1, 1, 1));
}

// The object under a pixel within 10 pixels, else a new point of open space at
// the centre of the 10-pixel cell, kept on the map.
static TObject* WayPointTargetAt(int x, int y) {
  TPoint p;
  ScreenToUniverse(p, x, y);
  // An object found here belongs to the world, while the point made below is new and has to be
  // freed or handed on by the caller.
  if (TListObject* o = HitAt(p, 255, PixelRadius(10))) return o;
  const QPoint cell = WayPointCell(x, y);
  TPoint q;
  ScreenToUniverse(q, cell.x(), cell.y());
  // On a map of size 1000 the coordinates run from 0 to 999.
  const int32_t last = MapSize() - 1;
  return new TDeepSpace(std::clamp(q.x, 0, last), std::clamp(q.y, 0, last));
}

void TMapMouse::ScannerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // A loaded game, a database and a positive scale are needed by everything below, including the
  // divisions by the scale.
  if (!(Server().UniverseState & usLoaded) || World().ObjectDatabase == nullptr || Scale() <= 0.0) return;
  SetMapMouseState(mmsNone);
  TPoint p;
  ScreenToUniverse(p, x, y);
  const bool ctrl = shift & Qt::ControlModifier;
  const bool sh = shift & Qt::ShiftModifier;

  // Marker drawing claims the map: a left press goes to the marker and other buttons do nothing.
  if (MarkerDrawingActive()) {
    if (button == Qt::LeftButton) MarkerMouseDown(button, shift, x, y);
    return;
  }

  if (button == Qt::LeftButton) {
    TListObject* selection = World().SelectedObject;
    if (selection == nullptr) {
      // With nothing selected a click considers planets only.
      TListObject* o = HitAt(p, otPlanet, -1);
      if (o == nullptr) return;
      // A focus already standing at this place is kept, so that clicking again does not pull it
      // off another object there.
      if (World().MapFocus == nullptr || !(o->Position == World().MapFocus->Position))
        m_Frame.Services().FocusMapObject(o, false);
      if (o->Object.IdOwner == WorldPlayers().SelfNumber()) m_Frame.Services().SelectOwnObject(o, false);
      return;
    }
    if (selection->Type() == otPlanet) {
      auto* planet = static_cast<TPlanet*>(selection);
      // Ctrl is tested before Shift, so with both held the press sets the route and not the mass
      // driver's target.
      if (ctrl || IsSetRouteMode()) {
        TPlanet* target = AsPlanet(HitAt(p, otPlanet, -1));
        // The route belongs to the production record: without one there is nothing to route.
        if (target == nullptr || planet->m_pBuilding == nullptr) return;
        if (TPlanetBuilding::SendRoute(*planet, target)) {
          // The local copy follows only a request that was sent. Choosing the planet itself clears
          // the route, which is stored as null.
          planet->m_pBuilding->RouteTarget = target == planet ? nullptr : target;
          Server().UniverseState |= usRedrawMap;
        }
        // One attempt ends the mode, sent or not. A press that hit no planet returned earlier, so
        // the player can try again.
        m_Frame.PageControls().pnCmdPT_bnSetRoute->setChecked(false);
        SetScreenCursor(0);
        m_Frame.MapPaintBox()->setCursor(GameCursor(7));
        return;
      }
      if (sh || IsMDTargetMode()) {
        if (!(planet->Planet.Flags & plMassDriver)) return;
        TPlanet* target = AsPlanet(HitAt(p, otPlanet, -1));
        if (target == nullptr || planet->m_pBuilding == nullptr || planet->StarBase == nullptr) return;
        if (TPlanetBuilding::SendMDTarget(*planet, target)) {
          // As with the route, the planet itself as target means none.
          planet->StarBase->MDTarget = target == planet ? nullptr : target;
          Server().UniverseState |= usRedrawMap;
        }
        m_Frame.PageControls().pnSumSB_bnMDTarget->setChecked(false);
        SetScreenCursor(0);
        m_Frame.MapPaintBox()->setCursor(GameCursor(7));
        return;
      }
    } else if (selection->Type() == otFleet) {
      if (sh || ctrl || IsAddWayPointsMode()) {
        m_Frame.Services().SetCommandMode(cmdFleetTasks);
        // If the frame has no waypoint editor, the calls go to this plain object, which spares a
        // null test at each of them.
        TWayPointEditing fallback;
        TWayPointEditing& editor = m_Frame.WayPointEditing() ? *m_Frame.WayPointEditing() : fallback;
        if (sh && ctrl) {
          // With Shift and Ctrl together only planets count, so a fleet standing nearer does not
          // catch the press.
          if (TListObject* t = HitAt(p, otPlanet, -1)) editor.AddWayPointAt(t, true);
          return;
        }
        TObject* t = HitAt(p, 255, PixelRadius(10));
        if (t == nullptr) {
          const QPoint cell = WayPointCell(x, y);
          TPoint q;
          ScreenToUniverse(q, cell.x(), cell.y());
          // A press beyond the map's edge adds no waypoint, whereas a dragged waypoint is held at
          // the edge by WayPointTargetAt.
          if (!OnMap(q)) return;
          t = new TDeepSpace(q.x, q.y);
        }
        editor.AddWayPointAt(t, ctrl);
        return;
      }
      if (m_Frame.WayPointEditing() && m_Frame.WayPointEditing()->HasEditedCopy()) {
        const int i = m_Frame.WayPointEditing()->WayPointAt(p);
        // The first waypoint stands for where the fleet is: it never moves.
        if (i > 0) {
          SetMapMouseState(mmsWayPoint);
          DragIndex = i;
          TObject* previous = m_Frame.WayPointEditing()->WayPointTarget(i - 1);
          // DragP1 is the waypoint before the dragged one, DragP3 the dragged end and DragP2 the
          // waypoint after it. The lines from DragP1 to DragP3 and from SavedP3 to DragP2 form the
          // bent route.
          DragP1 = SavedP1 = previous ? UniverseToScreen(previous->Position) : QPoint(x, y);
          DragP3 = SavedP3 = QPoint(x, y);
          DrawRubberLine(DragP1, DragP3, true);
          TObject* next = i + 1 < m_Frame.WayPointEditing()->WayPointCount()
                              ? m_Frame.WayPointEditing()->WayPointTarget(i + 1)
                              : nullptr;
          if (next != nullptr) {
            DragP2 = SavedP2 = UniverseToScreen(next->Position);
            DrawRubberLine(SavedP3, DragP2, true);
          } else {
            // The last waypoint has no following leg, so DragP2 falls onto DragP3 and the second
            // line has no length.
            DragP2 = SavedP2 = DragP3;
          }
          m_Frame.WayPointEditing()->SelectWayPoint(i);
          SetScreenCursor(5);
          return;
        }
      }
    }
    // A general click: focus, then select, then cycle through the point.
    TListObject* o = HitAt(p, 255, -1);
    if (o == nullptr) return;
    TObject* focus = World().MapFocus;
    // An object at another place only takes the focus. A focus on open space gives way as well,
    // even if the object stands at exactly that point.
    if (focus == nullptr || !(o->Position == focus->Position) || focus->Type() == otDeepSpace) {
      m_Frame.Services().FocusMapObject(o, false);
      return;
    }
    // The second click on the same place selects the focused object if it is an own planet or
    // fleet.
    if (focus != World().SelectedObject && IsOwnPlanetOrFleet(focus)) {
      m_Frame.Services().SelectOwnObject(focus, false);
      return;
    }
    // Open space was ruled out above, so the focus is taken for a list object, which has
    // neighbours.
    auto* here = static_cast<TListObject*>(focus);
    if (here->Neighbours != nullptr) {
      TListObject* next = here->Neighbours->NextObject(here, 0);
      // Further clicks step through the objects at this place; one that is alone there gets itself
      // or null back, and nothing changes.
      if (next != nullptr && next != here) m_Frame.Services().FocusMapObject(next, false);
    }
    return;
  }

  if (button == Qt::RightButton) {
    TListObject* o = nullptr;
    if (sh && ctrl) {
      o = HitAt(p, otPlanet, -1);
      if (o == nullptr) return;
    } else if (sh) {
      // Measuring starts from an object's exact position, so a press on empty space starts
      // nothing.
      TListObject* anchor = HitAt(p, 255, -1);
      if (anchor == nullptr) return;
      SetMapMouseState(mmsMeasure);
      MeasureAnchor = anchor;
      DragP1 = UniverseToScreen(anchor->Position);
      DragP2 = QPoint(x, y);
      // Drawn at once, because the first move begins by erasing this line.
      DrawRubberLine(DragP1, DragP2, false);
      m_Frame.ShowMeasureReadout(p.x, p.y);
      SetScreenCursor(8);
      return;
    } else if (ctrl) {
      SetMapMouseState(mmsView);
      // In this state DragP1 holds the mouse in map units, not in pixels as in the other drags.
      DragP1 = QPoint(static_cast<int>(x / Scale()), static_cast<int>(y / Scale()));
      SetScreenCursor(5);
      return;
    }
    // After Shift and Ctrl the planet is already found; a plain right press looks for an object of
    // whatever type.
    if (o == nullptr) o = HitAt(p, 255, -1);
    if (o == nullptr) return;
    m_Frame.PageControls().MNeighbours->clear();
    std::vector<TListObject*> objects;
    if (o->Neighbours == nullptr) objects.push_back(o);
    else objects = o->Neighbours->GetSortedObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
      TListObject* object = objects[i];
      // A line goes between two items of different type, which yields one group per type only if
      // the sorted list keeps equal types together.
      if (i > 0 && object->Type() != objects[i - 1]->Type()) m_Frame.PageControls().MNeighbours->addSeparator();
      QAction* item =
          m_Frame.PageControls().MNeighbours->addAction(MenuItemText(Platform::ToQString(object->GetName().c_str())));
      // The item keeps the object's key: the object may leave the world while the menu is open.
      const TObjectKey key = object->MakeKey();
      item->setData(QList<QVariant>{QVariant(key.Word), QVariant(key.IdName)});
      item->setCheckable(true);
      item->setChecked(object == World().SelectedObject);
      QObject::connect(item, &QAction::triggered, m_Frame.Services().Window(),
                       [this, item] { MNeighboursClick(item); });
    }
    // popup returns at once and the choice comes later through triggered, which is why the items
    // carry keys and not pointers.
    m_Frame.PageControls().MNeighbours->popup(m_Frame.MapPaintBox()->mapToGlobal(UniverseToScreen(o->Position)));
  }
}

void TMapMouse::MNeighboursClick(QAction* item) {
  if (item == nullptr || !item->data().isValid()) return;
  // The object is looked up afresh by its key; if it has left the world meanwhile, the choice does
  // nothing.
  TListObject* object = FindObject(KeyOf(item->data()));
  if (object == nullptr) return;
  if (IsOwnPlanetOrFleet(object)) m_Frame.Services().SelectOwnObject(object, false);
  else m_Frame.Services().FocusMapObject(object, false);
}

void TMapMouse::ScannerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y) {
  if (!(Server().UniverseState & usLoaded) || Scale() <= 0.0) return;
  switch (MapMouseState) {
    case mmsView: {
      // The button is up although no release was seen, for instance because it happened elsewhere,
      // so the drag is finished here.
      if (!(held & Qt::RightButton)) {
        ScannerMouseUp(Qt::RightButton, shift, x, y);
        return;
      }
      const QPoint q(static_cast<int>(x / Scale()), static_cast<int>(y / Scale()));
      // A movement too small to change the whole map unit is left to add up: DragP1 keeps its
      // place until the view really moves.
      if (q != DragP1 && MapState().BackBuffer != nullptr) {
        MapState().BackBuffer->DragView({DragP1.x(), DragP1.y()}, {q.x(), q.y()});
        DragP1 = q;
      }
      return;
    }
    case mmsMeasure: {
      if (!(held & Qt::RightButton)) {
        ScannerMouseUp(Qt::RightButton, shift, x, y);
        return;
      }
      TPoint q;
      ScreenToUniverse(q, x, y);
      // Past the far edge the end is held on the last map unit, and the pixel is worked out again
      // so that line and readout name the same point.
      if (q.x >= MapSize()) {
        q.x = MapSize() - 1;
        x = UniverseToScreen(q).x();
      }
      if (q.y >= MapSize()) {
        q.y = MapSize() - 1;
        y = UniverseToScreen(q).y();
      }
      // The old line goes first, while DragP2 still holds the point it was drawn with.
      DrawRubberLine(DragP1, DragP2, false);
      DragP2 = QPoint(x, y);
      DrawRubberLine(DragP1, DragP2, false);
      m_Frame.ShowMeasureReadout(q.x, q.y);
      return;
    }
    case mmsWayPoint: {
      if (!(held & Qt::LeftButton)) {
        ScannerMouseUp(Qt::LeftButton, shift, x, y);
        return;
      }
      TObject* t = WayPointTargetAt(x, y);
      // Both legs are erased before a point changes. The target was found beforehand and is not
      // yet stored.
      DrawRubberLine(DragP1, DragP3, true);
      DrawRubberLine(SavedP3, DragP2, true);
      // The end jumps to the target's pixel and not to the mouse, which shows where the waypoint
      // would land.
      DragP3 = SavedP3 = UniverseToScreen(t->Position);
      DragP1 = SavedP1;
      DrawRubberLine(DragP1, DragP3, true);
      if (m_Frame.WayPointEditing() && DragIndex + 1 < m_Frame.WayPointEditing()->WayPointCount()) {
        DragP2 = SavedP2;
        DrawRubberLine(SavedP3, DragP2, true);
      } else {
        DragP2 = SavedP2 = DragP3;
      }
      m_Frame.Services().ShowPointReadout(DragIndex, t);
      // Only the open-space point made for this move is freed; an object that was hit still
      // belongs to the world.
      if (t->Type() == otDeepSpace) delete t;
      return;
    }
    case mmsMarkerNew:
    case mmsMarkerPoint:
      MarkerMouseMove(held, shift, x, y);
      return;
    default:
      break;
  }
  // Hover: the cursor tells what a click would do.
  if (MarkerDrawingActive()) {
    MarkerMouseMove(held, shift, x, y);
    return;
  }
  const TListObject* selection = World().SelectedObject;
  if (selection == nullptr) return;
  const bool modifier = (shift & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
  int cursor = 7;
  if (selection->Type() == otPlanet) {
    if (modifier || IsSetRouteMode() || IsMDTargetMode()) cursor = 8;
  } else if (selection->Type() == otFleet) {
    TPoint p;
    ScreenToUniverse(p, x, y);
    if (modifier || IsAddWayPointsMode()) cursor = 8;
    else if (m_Frame.WayPointEditing() && m_Frame.WayPointEditing()->IsWayPointAt(p)) cursor = 4;
  } else {
    return;
  }
  // The property remembers the last cursor number, so the cursor is set on a change and not at
  // each mouse move.
  if (m_Frame.MapPaintBox()->property("CursorNumber").toInt() != cursor) {
    m_Frame.MapPaintBox()->setProperty("CursorNumber", cursor);
    m_Frame.MapPaintBox()->setCursor(GameCursor(cursor));
  }
}

void TMapMouse::ScannerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // The drag state decides what the release does, not the button. A copy is kept for the cursor
  // choice after the marker's release has run.
  const int32_t state = MapMouseState;
  int cursor = 7;
  switch (state) {
    case mmsView:
      break;
    case mmsMeasure:
      DrawRubberLine(DragP1, DragP2, false);
      m_Frame.UpdateFocusStatus();
      break;
    case mmsWayPoint:
      // Both legs are removed before the drop, using the points of the last move.
      DrawRubberLine(DragP1, DragP3, true);
      DrawRubberLine(SavedP3, DragP2, true);
      if (m_Frame.WayPointEditing() && m_Frame.WayPointEditing()->HasEditedCopy() && Scale() > 0.0)
        m_Frame.WayPointEditing()->DropWayPoint(DragIndex, WayPointTargetAt(x, y));
      cursor = 4;
      break;
    case mmsMarkerNew:
    case mmsMarkerPoint:
      MarkerMouseUp(button, shift, x, y);
      cursor = state == mmsMarkerNew ? 7 : 4;
      break;
    default:
      // A release that ends no drag leaves the cursors and the state alone.
      return;
  }
  SetScreenCursor(0);
  m_Frame.MapPaintBox()->setProperty("CursorNumber", cursor);
  m_Frame.MapPaintBox()->setCursor(GameCursor(cursor));
  SetMapMouseState(mmsNone);
}

void TMapMouse::SetMapPickMode(QAbstractButton* button) {
  SetScreenCursor(0);
  int cursor = 7;
  // Route and mass driver target exclude each other: switching one on unchecks the other. Cursor 8
  // shows that a pick is awaited, and another button or an unchecked one gives cursor 7.
  if (button == m_Frame.PageControls().pnCmdPT_bnSetRoute || button == m_Frame.PageControls().pnSumSB_bnMDTarget) {
    QToolButton* other = button == m_Frame.PageControls().pnCmdPT_bnSetRoute
                             ? m_Frame.PageControls().pnSumSB_bnMDTarget
                             : m_Frame.PageControls().pnCmdPT_bnSetRoute;
    if (button->isChecked()) {
      other->setChecked(false);
      cursor = 8;
    }
  }
  m_Frame.MapPaintBox()->setProperty("CursorNumber", cursor);
  m_Frame.MapPaintBox()->setCursor(GameCursor(cursor));
}

// ---------------------------------------------------------------------------
// Marker drawing and editing

namespace {

// 5 pixels in map units: the snap distance, the shortest first segment and the
// closest a vertex may come to its neighbours.
int32_t FivePixels() { return static_cast<int32_t>(5.0 / Scale()); }

// The coordinates become double before they are subtracted, so the squares cannot overflow an
// integer.
double Distance(const TPoint& a, const TPoint& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

int32_t Sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// 0xFF stands for no marker or no shape and leads to the default branches below.
uint8_t ShapeOf(const TMarker* marker) {
  return marker != nullptr && marker->Shape != nullptr ? marker->Shape->Type() : 0xFF;
}

TMarkerMultiLine* MultiLine(TMarker* marker) {
  return ShapeOf(marker) == mtMultiLine ? static_cast<TMarkerMultiLine*>(marker->Shape.get()) : nullptr;
}

// Pair has two meanings: for a line it is the far end as a map point, for a rectangle or circle it
// is half the width and half the height.
TMarkerPairShape* Pair(TMarker* marker) {
  const uint8_t type = ShapeOf(marker);
  return type == mtLine || type == mtRectangle || type == mtCircle ? static_cast<TMarkerPairShape*>(marker->Shape.get())
                                                                   : nullptr;
}

bool IsBox(uint8_t type) { return type == mtRectangle || type == mtCircle; }

// The point on the square through the fixed point whose side is the larger of the two distances.
TPoint SquareCorner(const TPoint& fixed, const TPoint& mouse) {
  // With (10, 10) fixed and the mouse at (14, 7) the larger distance is 4, which gives (14, 6).
  const int32_t dx = mouse.x - fixed.x, dy = mouse.y - fixed.y;
  const int32_t d = std::max(std::abs(dx), std::abs(dy));
  return {fixed.x + Sign(dx) * d, fixed.y + Sign(dy) * d};
}

// Halving the difference instead of the sum avoids overflow. An odd distance rounds towards p1: 3
// and 8 give 5, while 8 and 3 give 6.
TPoint HalfWay(const TPoint& p1, const TPoint& p2) { return {p1.x + (p2.x - p1.x) / 2, p1.y + (p2.y - p1.y) / 2}; }

TPoint HalfSize(const TPoint& p1, const TPoint& p2) {
  return {std::abs((p2.x - p1.x) / 2), std::abs((p2.y - p1.y) / 2)};
}

}  // namespace

// The map draws from its own copy of the editing state, so a change in the selection's marker
// fields shows only after this call.
void RedrawMarkerMap(const TMainSelection& state) {
  MapState().MarkerEditor.EditorOn = state.MarkerEditMode != 0;
  MapState().MarkerEditor.AddingPoints = state.MarkerInitMode == 1;
  MapState().MarkerEditor.SelectedPoint = state.MarkerSegment;
  Server().UniverseState |= usRedrawMap;
}

TMainSelection& TMapMouse::Selection() const { return m_Frame.Services().Selection(); }

bool AskMarkerQuestion(QWidget* owner, const QString& title) {
  return Platform::AskOkCancel(owner, title, Platform::ToQString(lblCommonF[12].c_str()));
}

// Both are needed: edit mode can be on with no marker, and a marker can be present while nobody
// draws.
bool TMapMouse::MarkerDrawingActive() const {
  return Selection().MarkerEditMode != 0 && World().EditedMarker != nullptr;
}

// With drawing already off it returns before asking for a redraw. The marker and its
// MarkerInitMode are left as they are.
void TMapMouse::StopMarkerDrawing() {
  if (Selection().MarkerEditMode == 0) return;
  Selection().MarkerEditMode = 0;
  if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->SetEditButton(false);
  RedrawMarkerMap(Selection());
}

bool TMapMouse::MarkerReadoutReference(TPoint& from, const TObject*& named) const {
  if (World().EditedMarker == nullptr) return false;
  // While the second point of a new line is being placed, distances count from the first point,
  // which is not yet the marker's position.
  from = Selection().MarkerInitMode == 1 && Selection().MarkerInitStep == 1 ? MarkerDragStart
                                                                            : World().EditedMarker->Position;
  named = World().EditedMarker;
  return true;
}

// An object within 5 pixels wins with its exact position; otherwise the centre of a 5-pixel cell
// is taken, so x 13 becomes 12. With clamp the point is held on the map and the result is true;
// without it the result says whether the point is on the map.
bool TMapMouse::SnapMarkerPoint(int x, int y, bool clamp, TPoint& p) const {
  TPoint mouse;
  ScreenToUniverse(mouse, x, y);
  if (TListObject* o = HitAt(mouse, 255, FivePixels())) {
    p = o->Position;
  } else {
    ScreenToUniverse(p, x - x % 5 + 2, y - y % 5 + 2);
  }
  if (clamp) {
    const int32_t last = MapSize() - 1;
    p = {std::clamp(p.x, 0, last), std::clamp(p.y, 0, last)};
    return true;
  }
  return OnMap(p);
}

void TMapMouse::MarkerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  TMarker* marker = World().EditedMarker;
  if (button != Qt::LeftButton || marker == nullptr || marker->Shape == nullptr) return;
  if (Selection().MarkerInitMode == 1) {
    TPoint p;
    // A new marker cannot begin off the map, though its later points are clamped onto it.
    if (!SnapMarkerPoint(x, y, false, p)) return;
    SetMapMouseState(mmsMarkerNew);
    MarkerP3 = p;
    BeginMarkerDrag(MarkerP3, MarkerP1, MarkerP2, -1);
    // Drawn here too, so that the first move's erase finds it.
    DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
    m_Frame.ShowMarkerReadout(p.x, p.y);
    SetScreenCursor(8);
    return;
  }
  // Shift on a multi-line adds a vertex at once and starts no drag.
  if ((shift & Qt::ShiftModifier) && ShapeOf(marker) == mtMultiLine) {
    TPoint p;
    if (SnapMarkerPoint(x, y, false, p)) AddMarkerVertex(p);
    return;
  }
  TPoint p;
  ScreenToUniverse(p, x, y);
  const int32_t index = marker->HitTestPoint(p, Scale());
  if (index < 0) return;
  SetMapMouseState(mmsMarkerPoint);
  MarkerP3 = p;
  // BeginMarkerDrag replaces MarkerP3 by the exact position of the grabbed handle where the shape
  // has one, so the mouse's small miss does not count as movement.
  BeginMarkerDrag(MarkerP3, MarkerP1, MarkerP2, index);
  DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
  m_Frame.ShowMarkerReadout(MarkerP3.x, MarkerP3.y);
  SetScreenCursor(5);
}

void TMapMouse::MarkerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y) {
  TMarker* marker = World().EditedMarker;
  if (MapMouseState == mmsMarkerNew || MapMouseState == mmsMarkerPoint) {
    if (!(held & Qt::LeftButton)) {
      ScannerMouseUp(Qt::LeftButton, shift, x, y);
      return;
    }
    // Erased first, since snapping and tracking below overwrite the points the outline was drawn
    // with.
    DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
    SnapMarkerPoint(x, y, true, MarkerP3);
    TrackMarkerDrag(MarkerP3, MarkerP1, MarkerP2, shift & Qt::ControlModifier, shift & Qt::ShiftModifier);
    DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
    m_Frame.ShowMarkerReadout(MarkerP3.x, MarkerP3.y);
    return;
  }
  // A marker not yet placed has no handles to point at, so the hover cursor stays as it is.
  if (Selection().MarkerInitMode == 1 || marker == nullptr) return;
  int cursor = 7;
  if ((shift & Qt::ShiftModifier) && ShapeOf(marker) == mtMultiLine) {
    cursor = 8;
  } else {
    TPoint p;
    ScreenToUniverse(p, x, y);
    if (marker->HitTestPoint(p, Scale()) >= 0) cursor = 4;
  }
  if (m_Frame.MapPaintBox()->property("CursorNumber").toInt() != cursor) {
    m_Frame.MapPaintBox()->setProperty("CursorNumber", cursor);
    m_Frame.MapPaintBox()->setCursor(GameCursor(cursor));
  }
}

void TMapMouse::MarkerMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
  // Takes the last outline away before the release point changes it. If the placement drops the
  // marker, the second drawing below finds none and does nothing.
  DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
  SnapMarkerPoint(x, y, true, MarkerP3);
  EndMarkerDrag(MarkerP3, MarkerP1, MarkerP2, shift & Qt::ControlModifier, shift & Qt::ShiftModifier);
  // The final outline stays until the requested redraw replaces the map.
  DrawMarkerRubber(MarkerP3, MarkerP1, MarkerP2);
  m_Frame.UpdateFocusStatus();
}

// Fills p1 and p2 with the ends of the outline and p3 with the grabbed handle. MarkerDragStart
// keeps where the drag began, and MarkerDragOther and MarkerDragNext keep the neighbours that
// TrackMarkerDrag measures from.
void TMapMouse::BeginMarkerDrag(TPoint& p3, TPoint& p1, TPoint& p2, int index) {
  TMarker* marker = World().EditedMarker;
  Selection().MarkerSegment = index;
  const uint8_t type = ShapeOf(marker);
  if (Selection().MarkerInitMode == 1) {
    if (type == mtLine || type == mtMultiLine) {
      // Step 1 means that the first point of a line is set and the second is awaited, which
      // MarkerReadoutReference relies on.
      ++Selection().MarkerInitStep;
      if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->ShowSecondPointPrompt();
    }
    p1 = p2 = p3;
    MarkerDragStart = p3;
    return;
  }
  if (marker == nullptr) return;
  const TPoint pos = marker->Position;
  switch (type) {
    case mtLine: {
      const TPoint end = Pair(marker)->Pair;
      // Handle 0 is the marker's position; another index means the far end.
      if (index == 0) {
        MarkerDragStart = p3 = p1 = pos;
        p2 = end;
        MarkerDragOther = end;
      } else {
        p1 = pos;
        MarkerDragStart = p3 = p2 = end;
        MarkerDragOther = pos;
      }
      break;
    }
    case mtMultiLine: {
      const std::vector<TPoint>& v = MultiLine(marker)->Points;
      const int n = static_cast<int>(v.size());
      // Vertex 0 is the marker's position and vertices 1 to n are Points[0] to Points[n - 1].
      const auto vertex = [&](int k) { return k >= 1 && k <= n ? v[k - 1] : pos; };
      if (index == 0) {
        p1 = vertex(1);
        // An end vertex has one neighbour. Setting p2 equal to p3 tells DrawMarkerRubber to draw a
        // single segment.
        MarkerDragStart = p3 = p2 = pos;
      } else if (index == n) {
        MarkerDragStart = p3 = p2 = vertex(n);
        p1 = vertex(n - 1);
      } else {
        p1 = vertex(index - 1);
        MarkerDragStart = p3 = vertex(index);
        p2 = vertex(index + 1);
      }
      MarkerDragOther = p1;
      MarkerDragNext = p2;
      if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->ShowSegment(n, index);
      break;
    }
    case mtRectangle:
    case mtCircle: {
      const TPoint r = Pair(marker)->Pair;
      MarkerDragStart = p3 = pos;
      // Handle 0 is the centre and 1 to 4 are the corners. For a centre of (100, 100) and a half
      // size of (20, 10), corner 2 is (120, 90) and corner 4 is (80, 110), so these two need the
      // other diagonal.
      if (index == 2 || index == 4) {
        p1 = {pos.x - r.x, pos.y + r.y};
        p2 = {pos.x + r.x, pos.y - r.y};
      } else {
        p1 = {pos.x - r.x, pos.y - r.y};
        p2 = {pos.x + r.x, pos.y + r.y};
      }
      break;
    }
    default:
      p1 = p2 = p3;
      MarkerDragStart = p3;
      break;
  }
}

// Works out the outline for the mouse at p3. Offsets are taken from the drag's start and not from
// the last move, so rounding does not add up. EndMarkerDrag uses it too, so the result matches
// what was shown.
void TMapMouse::TrackMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift) {
  TMarker* marker = World().EditedMarker;
  const uint8_t type = ShapeOf(marker);
  const TPoint offset = {p3.x - MarkerDragStart.x, p3.y - MarkerDragStart.y};
  const TPoint c = MarkerDragStart;
  // Symmetric about the drag's centre: the moving point and its mirror, or with Ctrl a square.
  const auto centred = [&](const TPoint& moving) {
    // With the centre at (100, 100) and the point at (110, 95), the mirror is (90, 105); with Ctrl
    // the corners are (90, 90) and (110, 110). The distances are read first because moving may be
    // p2 itself.
    const int32_t u = c.x - moving.x, v = c.y - moving.y;
    if (ctrl) {
      const int32_t d = std::max(std::abs(u), std::abs(v));
      p1 = {c.x - d, c.y - d};
      p2 = {c.x + d, c.y + d};
    } else {
      p2 = moving;
      p1 = {moving.x + 2 * u, moving.y + 2 * v};
    }
  };
  if (Selection().MarkerInitMode == 1) {
    p2 = p3;
    if (!IsBox(type)) return;
    // With the centre option the press marked the middle of the box; otherwise it marked a corner,
    // which p1 keeps.
    const bool centre = m_Frame.MarkerEditing() != nullptr && m_Frame.MarkerEditing()->DrawCenter();
    if (!centre) {
      if (ctrl) p2 = SquareCorner(p1, p3);
    } else {
      centred(p2);
    }
    return;
  }
  switch (type) {
    case mtLine:
      if (Selection().MarkerSegment == 0) {
        p1 = p3;
        // Ctrl carries the other end along: an offset of (10, -5) takes (80, 80) to (90, 75).
        p2 = ctrl ? TPoint{MarkerDragOther.x + offset.x, MarkerDragOther.y + offset.y} : MarkerDragOther;
      } else {
        p2 = p3;
        p1 = ctrl ? TPoint{MarkerDragOther.x + offset.x, MarkerDragOther.y + offset.y} : MarkerDragOther;
      }
      break;
    case mtMultiLine: {
      const int n = MultiLine(marker)->PointCount();
      // The whole line is to move, but the outline shows one shifted segment, since p2 equals p3.
      if (ctrl) {
        p1 = {MarkerDragOther.x + offset.x, MarkerDragOther.y + offset.y};
        p2 = p3;
      } else if (Selection().MarkerSegment == 0 || Selection().MarkerSegment == n) {
        p1 = MarkerDragOther;
        p2 = p3;
      } else {
        p1 = MarkerDragOther;
        p2 = MarkerDragNext;
      }
      break;
    }
    case mtRectangle:
    case mtCircle:
      if (Selection().MarkerSegment == 0) {
        // Dragging the centre keeps the size: the half size is read from the current corners
        // before they are replaced.
        const TPoint half = HalfSize(p1, p2);
        p1 = {p3.x - half.x, p3.y - half.y};
        p2 = {p3.x + half.x, p3.y + half.y};
      } else if (shift) {
        // Corners 1 and 4 are held in p1, corners 2 and 3 in p2. With Shift the opposite corner
        // stays put.
        const bool first = Selection().MarkerSegment == 1 || Selection().MarkerSegment == 4;
        TPoint& moving = first ? p1 : p2;
        const TPoint fixed = first ? p2 : p1;
        moving = ctrl ? SquareCorner(fixed, p3) : p3;
      } else {
        centred(p3);
      }
      break;
    default:
      p1 = p2 = p3;
      break;
  }
}

void TMapMouse::EndMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift) {
  // The release may come at another point than the last move, so the outline is brought up to date
  // once more before it is stored.
  TrackMarkerDrag(p3, p1, p2, ctrl, shift);
  TMarker* marker = World().EditedMarker;
  if (marker == nullptr || marker->Shape == nullptr) return;
  const uint8_t type = ShapeOf(marker);
  if (Selection().MarkerInitMode == 1) {
    // The first point again: the panel shows its first prompt once more.
    const auto restart = [this] {
      Selection().MarkerInitStep = 0;
      RedrawMarkerMap(Selection());
      PostNotifyMainForm(nkMain, mnFocus, 0);
    };
    // The panel may drop the marker when it cannot go into the world.
    const auto finish = [this](bool editing) {
      if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->FinishPlacement();
      if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->SetEditButton(editing);
      Selection().MarkerEditMode = editing ? 1 : 0;
      RedrawMarkerMap(Selection());
    };
    switch (type) {
      case mtPoint:
        // A point off the map is not taken; the marker stays in its placing mode.
        if (!OnMap(p2)) return RedrawMarkerMap(Selection());
        marker->Position = p2;
        return finish(false);
      case mtLine:
      case mtMultiLine:
        // The first point is stored even if the second lies too near and the placing starts over.
        if (OnMap(p1)) marker->Position = p1;
        if (!OnMap(p1) || Distance(p1, p2) < FivePixels()) return restart();
        if (type == mtLine) {
          Pair(marker)->Pair = p2;
          return finish(false);
        }
        // A multi-line begins with one vertex after its position and stays in edit mode, so that
        // Shift and a press can add more.
        MultiLine(marker)->InsertPoint(p2, 0);
        Selection().MarkerSegment = 1;
        if (m_Frame.MarkerEditing() != nullptr)
          m_Frame.MarkerEditing()->ShowSegment(MultiLine(marker)->PointCount(), 1);
        return finish(true);
      case mtRectangle:
      case mtCircle: {
        // The corners become a centre and half sizes: (10, 10) and (30, 20) give (20, 15) and (10,
        // 5).
        const TPoint centre = HalfWay(p1, p2);
        if (!OnMap(centre)) return restart();
        marker->Position = centre;
        Pair(marker)->Pair = HalfSize(p1, p2);
        return finish(false);
      }
      default:
        return;
    }
  }
  // Follows a change that was stored. The refused cases below only redraw, which brings back the
  // marker as it was.
  const auto changed = [this] {
    RedrawMarkerMap(Selection());
    if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->UpdateButtons();
  };
  switch (type) {
    case mtPoint:
      if (!OnMap(p2)) return RedrawMarkerMap(Selection());
      // Editing moves the marker through MoveTo, while the placement above writes Position
      // directly, before the marker has gone into the world.
      marker->MoveTo(p2);
      return changed();
    case mtLine:
      if (Selection().MarkerSegment == 0 || ctrl) {
        if (!OnMap(p1)) return RedrawMarkerMap(Selection());
        marker->MoveTo(p1);
        // Moving the start alone leaves the far end where it is. With Ctrl, or for the far end,
        // Pair is still to be written.
        if (Selection().MarkerSegment == 0 && !ctrl) return changed();
      }
      Pair(marker)->Pair = p2;
      return changed();
    case mtMultiLine: {
      TMarkerMultiLine& line = *MultiLine(marker);
      const int n = line.PointCount();
      if (ctrl) {
        const TPoint offset = {p3.x - MarkerDragStart.x, p3.y - MarkerDragStart.y};
        const TPoint moved = {marker->Position.x + offset.x, marker->Position.y + offset.y};
        // Tested before anything moves, so a refused move leaves the position and the vertices
        // together.
        if (!OnMap(moved)) return RedrawMarkerMap(Selection());
        marker->MoveTo(moved);
        for (TPoint& v : line.Points) v = {v.x + offset.x, v.y + offset.y};
        return changed();
      }
      if (Selection().MarkerSegment == 0) {
        if (!OnMap(p3)) return RedrawMarkerMap(Selection());
        marker->MoveTo(p3);
        return changed();
      }
      const int k = Selection().MarkerSegment;
      if (k < 1 || k > n) return RedrawMarkerMap(Selection());
      // A line with a single vertex has none to spare, so its vertex is moved without the question
      // about dropping it.
      if (n < 2) {
        line.Points[k - 1] = p3;
        return changed();
      }
      // Vertex k is Points[k - 1], so the one before it is Points[k - 2] and the one after it
      // Points[k]. For vertex 1 the marker's position is the one before.
      const TPoint before = k == 1 ? marker->Position : line.Points[k - 2];
      const int32_t near = FivePixels();
      // Dropping a vertex onto a neighbour is taken as a wish to remove it, and the player is
      // asked. The last vertex has no neighbour after it to compare.
      if (Distance(p3, before) < near || (k < n && Distance(p3, line.Points[k]) < near)) {
        const QString title =
            m_Frame.MarkerEditing() != nullptr ? m_Frame.MarkerEditing()->DropSegmentTitle() : QString();
        const uint32_t game = GameSerial();
        if (!AskMarkerQuestion(m_Frame.Services().Window(), title)) return RedrawMarkerMap(Selection());
        // The question ran a loop of its own, in which the server's record of
        // the marker may have replaced its shape or its points: the vertex goes
        // only from the line asked about, found again.
        TMarkerMultiLine* again = game == GameSerial() && World().EditedMarker == marker ? MultiLine(marker) : nullptr;
        // A changed number of vertices means that k may name another one, so nothing is deleted.
        if (again == nullptr || again->PointCount() != n) return RedrawMarkerMap(Selection());
        again->DeletePoint(static_cast<uint8_t>(k));
        const int maximum = again->PointCount();
        // Deleting vertex 3 of 3 moves the selection to vertex 2; deleting an earlier one leaves
        // the number, which then names the following vertex.
        Selection().MarkerSegment = std::min(Selection().MarkerSegment, maximum);
        if (m_Frame.MarkerEditing() != nullptr)
          m_Frame.MarkerEditing()->ShowSegment(maximum, Selection().MarkerSegment);
        return changed();
      }
      line.Points[k - 1] = p3;
      return changed();
    }
    case mtRectangle:
    case mtCircle: {
      const TPoint centre = HalfWay(p1, p2);
      if (!OnMap(centre)) return RedrawMarkerMap(Selection());
      marker->MoveTo(centre);
      Pair(marker)->Pair = HalfSize(p1, p2);
      return changed();
    }
    default:
      return;
  }
}

void TMapMouse::AddMarkerVertex(const TPoint& p) {
  TMarkerMultiLine* line = MultiLine(World().EditedMarker);
  // Vertex numbers are passed as a byte, so the line stops growing at 255.
  if (line == nullptr || line->PointCount() >= 255) return;
  const int n = line->PointCount();
  // The selected vertex may be -1 or beyond a line that has become shorter, so it is brought into
  // range before it is used as an index.
  Selection().MarkerSegment = std::clamp(Selection().MarkerSegment, 0, n);
  const TPoint from =
      Selection().MarkerSegment == 0 ? World().EditedMarker->Position : line->Points[Selection().MarkerSegment - 1];
  if (Distance(p, from) < FivePixels()) return;
  // The new vertex goes in behind the selected one and becomes the selection itself, so repeated
  // presses carry the line on. With vertex 2 selected it becomes vertex 3.
  line->InsertPoint(p, static_cast<uint8_t>(Selection().MarkerSegment));
  ++Selection().MarkerSegment;
  if (m_Frame.MarkerEditing() != nullptr)
    m_Frame.MarkerEditing()->ShowSegment(line->PointCount(), Selection().MarkerSegment);
  RedrawMarkerMap(Selection());
  if (m_Frame.MarkerEditing() != nullptr) m_Frame.MarkerEditing()->UpdateButtons();
}

// Works in pairs like DrawRubberLine: a second call with the same points erases the first. Without
// a marker, a shape or a screen picture it does nothing.
void TMapMouse::DrawMarkerRubber(const TPoint& p3, const TPoint& p1, const TPoint& p2) {
  TMarker* marker = World().EditedMarker;
  if (marker == nullptr || marker->Shape == nullptr || MapState().BackBuffer == nullptr ||
      MapState().BackBuffer->ScreenPicture().isNull())
    return;
  const QPoint a = UniverseToScreen(p1), b = UniverseToScreen(p2), m = UniverseToScreen(p3);
  {
    Platform::TCanvas canvas(MapState().BackBuffer->ScreenPicture());
    canvas.Pen.Color = kRubberColour;
    canvas.Pen.Mode = Platform::PenMode::NotXor;
    // A filled brush would invert the whole inside of a rectangle or circle instead of its
    // outline.
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    // The ends are taken by value because clipping changes them.
    const auto segment = [&canvas](QPoint from, QPoint to) {
      if (ClipLineToView(from, to) == -1) return;
      canvas.MoveTo(from.x(), from.y());
      canvas.LineTo(to.x(), to.y());
    };
    switch (marker->Shape->Type()) {
      case mtPoint:
        // An existing point gets a box of 10 pixels to each side; one being placed has no outline.
        if (Selection().MarkerInitMode != 1) canvas.Rectangle(a.x() - 10, a.y() - 10, a.x() + 10, a.y() + 10);
        break;
      case mtLine:
        segment(a, b);
        break;
      case mtMultiLine:
        // Equal points mean one moving segment, at an end of the line or with Ctrl. Otherwise the
        // dragged vertex joins both its neighbours.
        if (p2 == p3) {
          segment(a, b);
        } else {
          segment(a, m);
          segment(m, b);
        }
        break;
      case mtRectangle:
        // The corners may have crossed during the drag, so they are sorted into left, top, right
        // and bottom.
        canvas.Rectangle(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                         std::max(a.y(), b.y()));
        break;
      case mtCircle:
        canvas.Ellipse(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
        break;
      default:
        break;
    }
    canvas.Pen.Mode = Platform::PenMode::Copy;
    canvas.Brush.Style = Platform::BrushStyle::Solid;
  }
  // The whole map is repainted, since an outline of two segments or a circle is not bounded by two
  // simple line ends.
  m_Frame.MapPaintBox()->update();
}

}  // namespace Game
