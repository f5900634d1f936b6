// The main window's answer to the game session (the one session host of the
// program): the wait cursor, the server-list window's status, the view reset,
// the link status, the clock shown in the status bar, the minimised state, the
// star map's buffer, drawing and scale, and the galaxy's closing sequence. The
// main window owns it; InstallMainWindowSeams installs it and the window's
// destructor removes it. While a game session exists the star map reaches the
// session itself (MapSession is the session).
#pragma once
#include <cstdint>
#include <vector>

#include "client/session/sessionhost.h"

namespace Game {

class TFMain;

class TMainSessionHost : public TSessionHost {
 public:
  explicit TMainSessionHost(TFMain& main) : m_Main(main) {}

  void ResetMainView(int32_t state, bool freshLayout) override;
  void FreeCommandPanels() override;
  void CloseTableModels() override;
  // Unsaved changes of the marker being edited are undone before the model
  // goes, and the marker is no longer the edited one.
  void CancelMarkerEdit() override;
  void UpdateLinkStatus() override;
  void SetDisplayedClock(uint32_t modelTime, uint32_t tick) override;
  bool IsMinimised() override;
  bool MapBufferExists() override;
  void DrawStarMap() override;
  double MapScale() override;
  int32_t CollapseStep() override;
  void ResetCollapse() override;
  void ShowLoginStatus() override;
  void SessionOpened() override;
  void SessionClosed() override;
  void BeginWait() override;
  void EndWait() override;

  // A burst of received messages is worked off in back-to-back passes of the
  // idle loop, each of which would draw the whole map: while messages are
  // still queued the map is drawn at most every kBurstDrawPeriod ms, and once
  // more when the queue is empty. A redraw held back that way is owed; the
  // idle loop takes it after its pass and asks for it again.
  static constexpr uint32_t kBurstDrawPeriod = 250;
  bool TakeDeferredMapDraw();

  // The game clock shown between the server's timer messages, and the tick it
  // was last advanced at: the session sets it, the idle loop advances it.
  uint32_t DisplayedClock = 0;
  uint32_t DisplayedClockTick = 0;

 private:
  TFMain& m_Main;
  uint32_t m_LastBurstDraw = 0;
  bool m_DrawDeferred = false;
  // The screen cursors the wait guards replaced, innermost last.
  std::vector<int> m_SavedCursors;
};

}  // namespace Game
