// The mouse on the star map: picking and cycling through objects, selecting
// own planets and fleets, the menu of the objects at a point, picking a route
// or mass-driver target for the selected planet, adding and dragging fleet
// waypoints, measuring distances and dragging the view. The handlers are
// members of TFMain (mapmouse.cpp); this header holds what they share.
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
#include <cstdint>

#include "client/model/world/base/worldhost.h"

class QWidget;

namespace Game {

struct TPoint;

// True while the state keeps server messages waiting, and while it keeps the
// map from being repainted.
bool HoldsMessages(int32_t state);
bool HoldsRepaint(int32_t state);

// The cursor of the whole screen during a drag: a custom cursor number, or 0
// for the default (the paint box's own cursor shows again).
void SetScreenCursor(int number);

// The centre of the 10-pixel cell under a pixel (waypoint points).
QPoint WayPointCell(int x, int y);

// The map's drawing of the edited marker's handles follows the edit state
// (MarkerEditMode, MarkerInitMode, MarkerSegment); this brings it in step and
// asks for a redraw.
void RedrawMarkerMap();

// The confirmation question of the marker editing: the title, the common
// question text, OK and Cancel; true on OK.
bool AskMarkerQuestion(QWidget* owner, const QString& title);

}  // namespace Game
