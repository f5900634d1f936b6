// What the world model reads of the main window and asks of the windows and the
// game session above it. The model never calls a window: the main window
// installs a TWorldHost that forwards these requests; until then (and in model
// tests) the default host keeps the selection and the focus itself.
#pragma once
#include <cstdint>

#include "client/foundation/base/report.h"
#include "client/model/world/base/worldstate.h"

namespace Game {

class TObject;
class TListObject;
class TNeighbours;

// The selection (the world state's SelectedObject) through a call, for the
// windows' code.
TListObject* SelectedOwnObject();
// The drag modes (the star map's mouse states, ui/main/mapmouse.h).
enum : int32_t {
  mmsNone = 0,         // no drag
  mmsMeasure = 3,      // measuring from an object
  mmsWayPoint = 4,     // dragging a waypoint
  mmsView = 5,         // dragging the view
  mmsMarkerNew = 7,    // placing a new marker's point
  mmsMarkerPoint = 8,  // dragging a marker point
};

// The scanner filter settings of the star map's filter dialogs.
// The map filters (race, marker, minefield and fleet filters) are the
// interface settings' variables (client/foundation/config/interfsettings.h).

class TWorldHost {
 public:
  virtual ~TWorldHost() = default;
  // Makes an own planet or fleet the selected object and the map focus (null:
  // nothing selected).
  virtual void SelectOwnObject(TListObject* object, bool centre);
  // Makes an object the map focus; null falls back to the selected object.
  virtual void FocusMapObject(TObject* object, bool centre);
  // Refills the star map's status panels for the focus.
  virtual void UpdateFocusStatus() {}
  // The fleet table and the other-objects table drop their rows of an object.
  virtual void RemoveFleetRows(TListObject*) {}
  virtual void RemoveOtherRows(TListObject*) {}
  // A run of many removals (a race leaving, old objects expiring): the tables
  // may drop the rows of the run's objects when it ends instead of one object
  // at a time. Runs nest.
  virtual void BeginRemovalRun() {}
  virtual void EndRemovalRun() {}
  // The battle viewer: whether it shows the battle as its live object, and
  // forgetting that object.
  virtual bool ShowsLiveBattle(const TListObject*) { return false; }
  virtual void ForgetBattleObject() {}
  // The marker panel: its edited marker was restored from its saved copy.
  virtual void MarkerEditCancelled() {}
  // The login session is logged in (its client connected and its request done).
  virtual bool IsLoggedIn() { return false; }
  // The neighbours panel shows this co-located list.
  virtual bool ShowsNeighbours(const TNeighbours*) { return false; }
};

TWorldHost& WorldHost();

// A run of removals for the length of a scope, on the host installed when it began.
class TRemovalRun {
 public:
  TRemovalRun() : m_Host(WorldHost()) { m_Host.BeginRemovalRun(); }
  ~TRemovalRun() { m_Host.EndRemovalRun(); }
  TRemovalRun(const TRemovalRun&) = delete;
  TRemovalRun& operator=(const TRemovalRun&) = delete;

 private:
  TWorldHost& m_Host;
};
// Null puts the default host back.
void SetWorldHost(TWorldHost* host);

// Clears the selection, focus and filters (a new model).
void ResetWorldView();

}  // namespace Game
