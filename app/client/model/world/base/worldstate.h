// The world's part of the game state: the object database, the star map's
// focus, selection and view, the marker being edited, the co-located list the
// neighbours panel shows and the planets' names. The game object owns one and
// installs it while it lives; the world's code reaches it through World().
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TDeletedObjects;
class TListObject;
class TMapSession;
class TMarker;
class TNeighbours;
class TObject;
class TObjects;

struct TWorldState {
  // The world's objects (the session makes and deletes it with the model; it
  // publishes itself here) and the fleets of removed objects kept until the
  // next load.
  TObjects* ObjectDatabase = nullptr;
  TDeletedObjects* DeletedObjects = nullptr;
  // The main window's selection: the object the star map is focused on
  // (possibly a point of open space), the selected own planet or fleet and the
  // one before it.
  TObject* MapFocus = nullptr;
  TListObject* SelectedObject = nullptr;
  TListObject* PreviousSelectedObject = nullptr;
  // The map rectangle the star map shows and the one it draws into (the
  // visible one grown by a margin), bounds inclusive.
  TRect VisibleRect = {0, 0, -1, -1};
  TRect DrawClipRect = {0, 0, -1, -1};
  // The star map's mouse drag in progress, one of the drag modes (mms...).
  uint8_t MapDragMode = 0;
  // The game session as the star map uses it; null while there is none.
  TMapSession* MapSession = nullptr;
  // The co-located list the neighbours panel shows (set by the panel's
  // drawing buffer; null when it shows none). A handler that changed an object
  // of this list tells the panel to reload it.
  TNeighbours* NeighboursInUse = nullptr;
  // The marker open in the marker panel (not owned) and its saved copy (owned
  // by the panel's editing; replaced after each save and confirmation).
  TMarker* EditedMarker = nullptr;
  TMarker* EditedMarkerCopy = nullptr;
  // The names of the galaxy's planets by planet number, from the language's
  // "PLANET.TXT" (line n names planet n), filled at every game load.
  std::vector<TString> PlanetNames;

  // Where it is installed (TSlot::TInstall) and found (World()).
  using TSlot = TPartSlot<TWorldState>;
};

// The installed world state; there must be one (the program installs its game
// first thing, a test its fresh game).
TWorldState& World();

}  // namespace Game
