// The star map's part of the game state: the view (the back buffer) and what
// the map's drawing shares with the main window and with itself: the view's
// pixel bounds, the focus arrow last drawn on the screen, the focus
// highlight, the marker editor's state and the routes the paths layer reads.
// The game object owns one and installs it while it lives; the map's code
// reaches it through MapState(). The drawing threads read it too: it stays
// installed for the game's life, and only the window's thread changes its
// members, never while a pass runs.
#pragma once
#include <QRect>
#include <cstdint>

#include "client/foundation/base/installedpart.h"
#include "client/ui/main/map/mainpictures.h"
#include "platform/gdi/colors.h"

namespace Game {

class TBackBuffer;
class TMapRoutes;

// The pixel bounds of ClipLineToView: x min, x max, y min, y max (the client
// rectangle's left, right - 1, top, bottom - 1).
struct TClipBounds {
  int32_t xMin = 0, xMax = -1, yMin = 0, yMax = -1;
};

// The marker editor of the main window's marker panel, as the drawing reads it
// (the marker being edited is the model's EditedMarker).
struct TMarkerEditorState {
  bool EditorOn = false;
  bool AddingPoints = false;
  int32_t SelectedPoint = 0;  // 0 the marker's position, j + 1 polyline point j
};

struct TMapState {
  // The view of the running program (the game context makes and deletes it;
  // it publishes itself here); null before it is made and after it is freed.
  TBackBuffer* BackBuffer = nullptr;
  // The view's pixel bounds, set with its layout.
  TClipBounds ClipBounds;
  // The screen rectangle of the focus arrow drawn last; empty: none on the screen.
  QRect FocusMarkerRect;
  // 1 while the main window's highlight key (Ctrl+`) is held: the focus gets
  // its diagonals. The window's key handling sets it, the drawing reads it.
  uint8_t FocusHighlight = 0;
  // What the paths layer reads of planets, fleets and the fleet task page
  // (mappaths.h); the program start installs the live model's, null: no
  // planet or fleet routes.
  TMapRoutes* MapRoutes = nullptr;
  // The colour of a player's names, ship counts and courses (with the player
  // colours option, PlayerColor): the program start sets the players model's
  // colour (WorldPlayerColor); null gives a fixed colour per number.
  Platform::TColor (*PlayerColorHook)(uint8_t player) = nullptr;
  // The marker panel's editor, as the window sets it before a redraw.
  TMarkerEditorState MarkerEditor;
  // The sheets the main window loads, owned here so that they outlive
  // whatever draws with them.
  TMapPictures Pictures;

  // Where it is installed (TSlot::TInstall) and found (MapState()).
  using TSlot = TPartSlot<TMapState>;
};

// The installed map state; there must be one (the program installs its game
// first thing, a test its fresh game).
TMapState& MapState();

}  // namespace Game
