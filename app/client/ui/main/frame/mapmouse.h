// The mouse on the star map: picking and cycling through objects, selecting
// own planets and fleets, the menu of the objects at a point, picking a route
// or mass-driver target for the selected planet, adding and dragging fleet
// waypoints, measuring distances and dragging the view. TMapMouse holds the
// handlers and the drag state; the main window owns one and hands it the
// paint box's mouse events.
//
// MapMouseState (its names, mms..., are the drag modes of
// model/world/base/worldhost.h): 0 none, 3 measuring, 4 dragging a waypoint, 5 dragging the
// view, 7 placing a new marker's point, 8 dragging a marker point. While it is
// 3, 4, 5, 7 or 8 the game session handles no server message (it reads the
// model's copy, MapDragMode), and while it is 3, 4, 7 or 8 it does not repaint
// the map, so the rubber lines drawn over it stay valid until they are erased.
#pragma once
#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>

#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldmap.h"

class QAbstractButton;
class QAction;
class QWidget;

namespace Game {

class TMainServices;
class TMarkerEditing;
class TObject;
class TScannerView;
class TWayPointEditing;
struct TMainPageControls;
struct TMainSelection;

// True while the state keeps server messages waiting, and while it keeps the
// map from being repainted.
bool HoldsMessages(int32_t state);
bool HoldsRepaint(int32_t state);

// The cursor of the whole screen during a drag: a custom cursor number, or 0
// for the default (the paint box's own cursor shows again).
void SetScreenCursor(int number);

// The centre of the 10-pixel cell under a pixel (waypoint points).
QPoint WayPointCell(int x, int y);

// The map's drawing of the edited marker's handles follows the window's edit
// state (MarkerEditMode, MarkerInitMode, MarkerSegment); this brings it in
// step and asks for a redraw.
void RedrawMarkerMap(const TMainSelection& state);

// The confirmation question of the marker editing: the title, the common
// question text, OK and Cancel; true on OK.
bool AskMarkerQuestion(QWidget* owner, const QString& title);

// What the star-map mouse needs of the frame it serves.
class TMapMouseFrame {
 public:
  // The paint box the mouse acts on.
  virtual TScannerView* MapPaintBox() = 0;
  // The focus, the selection, the command page and the route point read-out.
  virtual TMainServices& Services() = 0;
  // The pick buttons and the menu of the objects at a point.
  virtual const TMainPageControls& PageControls() const = 0;
  // The marker panel and the fleet's waypoint editing; null: none yet.
  virtual TMarkerEditing* MarkerEditing() = 0;
  virtual TWayPointEditing* WayPointEditing() = 0;
  // The status bar's read-outs.
  virtual void UpdateFocusStatus() = 0;
  virtual void ShowMeasureReadout(int32_t x, int32_t y) = 0;
  virtual void ShowMarkerReadout(int32_t x, int32_t y) = 0;

 protected:
  ~TMapMouseFrame() = default;
};

// The star-map mouse of one main window.
class TMapMouse {
 public:
  explicit TMapMouse(TMapMouseFrame& frame) : m_Frame(frame) {}
  TMapMouse(const TMapMouse&) = delete;
  TMapMouse& operator=(const TMapMouse&) = delete;

  // held: the buttons down during a move.
  void ScannerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void ScannerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y);
  void ScannerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MNeighboursClick(QAction* item);
  void SetMapPickMode(QAbstractButton* button);
  bool IsAddWayPointsMode() const;
  bool IsSetRouteMode() const;
  bool IsMDTargetMode() const;
  // The pixel of a map point in the paint box.
  QPoint UniverseToScreen(const TPoint& p) const;
  // Keeps the model's copy of the drag state in step.
  void SetMapMouseState(int32_t state);

  // Marker drawing and editing: while the marker panel's edit mode is on, the
  // left button places and drags the edited marker's points. The drag points
  // are map units here.
  bool MarkerDrawingActive() const;
  void StopMarkerDrawing();
  void MarkerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MarkerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y);
  void MarkerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // The position the marker read-out measures from and the marker that names it.
  bool MarkerReadoutReference(TPoint& from, const TObject*& named) const;
  // index: the control point dragged, -1 while a new marker's point is placed.
  void BeginMarkerDrag(TPoint& p3, TPoint& p1, TPoint& p2, int index);
  void TrackMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift);
  void EndMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift);
  void AddMarkerVertex(const TPoint& p);
  // The rubber outline of the edited marker on the shown map picture (not-xor: drawn twice it is gone).
  void DrawMarkerRubber(const TPoint& p3, const TPoint& p1, const TPoint& p2);
  // The mouse point as a marker point: the object within 5 pixels, else the
  // centre of the 5-pixel cell; false off the map unless clamped.
  bool SnapMarkerPoint(int x, int y, bool clamp, TPoint& p) const;

  int32_t MapMouseState = 0;
  int32_t DragIndex = 0;
  TObject* MeasureAnchor = nullptr;
  // The drag points P1, P2, P3 with their saved copies (pixels).
  QPoint DragP1, DragP2, DragP3, SavedP1, SavedP2, SavedP3;
  TPoint MarkerP1, MarkerP2, MarkerP3;
  TPoint MarkerDragStart, MarkerDragOther, MarkerDragNext;

 private:
  // Rubber lines on the paint box, drawn twice to erase.
  void DrawRubberLine(const QPoint& a, const QPoint& b, bool clip);
  TMapMouseFrame& m_Frame;
  // The window's marker editing state.
  TMainSelection& Selection() const;
};

}  // namespace Game
