// What the game session asks of the main window and the star map above it. The
// session never calls a window: the user-interface side installs a
// TSessionHost that forwards these requests; until then (and in session tests)
// the default host does nothing and answers as a window that is never busy.
#pragma once
#include <cstdint>

namespace Game {

class TSessionHost {
 public:
  virtual ~TSessionHost() = default;

  // The main window's reset: 0 to the no-game view, 1 to the game-loaded view
  // (freshLayout asks for a fresh view layout).
  virtual void ResetMainView(int32_t state, bool freshLayout) { (void)state, (void)freshLayout; }
  // The command panels free what they hold of the model.
  virtual void FreeCommandPanels() {}
  // The table windows and the relations window delete the table models they hold.
  virtual void CloseTableModels() {}
  // A marker being edited and modified goes back to its saved copy.
  virtual void CancelMarkerEdit() {}
  // The star map's view flags changed (InterfaceFlags): the map and panels follow.
  virtual void ViewFlagsChanged() {}
  virtual void UpdateLinkStatus() {}
  // The model clock the main window shows, and the tick it was set at.
  virtual void SetDisplayedClock(uint32_t modelTime, uint32_t tick) { (void)modelTime, (void)tick; }
  // The main window's "synchronising" flag goes off (a login starts afresh).
  virtual void ClearSynchronising() {}
  virtual bool IsMinimised() { return false; }
  // The star map's off-screen buffer exists.
  virtual bool MapBufferExists() { return false; }
  // Draws the background and the objects into the star map's buffer and shows it.
  virtual void DrawStarMap() {}
  // Pixels per map unit of the star map (0: no map yet).
  virtual double MapScale() { return 0.0; }
  // A smooth move of the view is running (the database is not saved then).
  virtual bool SmoothMoveRunning() { return false; }
  // The galaxy's closing sequence: its step (2 or more: nothing is saved) and
  // its reset, when a session ends or begins.
  virtual int32_t CollapseStep() { return 0; }
  virtual void ResetCollapse() {}
  // The server-list window shows the login session's status at once.
  virtual void ShowLoginStatus() {}
  // A game session began (Universe is set) or is ending (still set).
  virtual void SessionOpened() {}
  virtual void SessionClosed() {}
  // The wait cursor: shown from the first Begin to the matching End; nests.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

TSessionHost& SessionHost();
// Null puts the default host back.
void SetSessionHost(TSessionHost* host);

// Shows the wait cursor while it lives, through the session host; guards nest,
// and an early return or an exception still restores the cursor.
class TSessionWaitCursor {
 public:
  TSessionWaitCursor() { SessionHost().BeginWait(); }
  ~TSessionWaitCursor() { SessionHost().EndWait(); }
  TSessionWaitCursor(const TSessionWaitCursor&) = delete;
  TSessionWaitCursor& operator=(const TSessionWaitCursor&) = delete;
};

}  // namespace Game
