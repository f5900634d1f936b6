// Connects the Qt-free game session to the windows: the main window's game
// link (what the main window and its idle loop use of the session) and the
// session host (the wait cursor, the server-list window's status, and the main
// window's own operations).
//
// The main window installs it when it is created:
//   InstallSessionLink(&GameSession, nullptr);
// From then on GameSession is set while a game session exists and null
// otherwise, and the session's requests reach the main window (FMain) for its
// view reset, command panels, link status, minimised state and the closing
// sequence. A second host given as main takes the requests the main window
// does not answer itself (the star map's buffer, drawing and scale, the table
// windows, the marker editor), once those exist.
#pragma once

#include "client/session/sessionhost.h"
#include "client/ui/main/frame/gamelink.h"

namespace Game {

// The main window's link to the current game session.
class TUniverseLink : public TGameLink {
 public:
  void ProcessUniverse() override;
  bool SaveDatabase() override;
  void RollDailyStatistics() override;
  void ApplyLanguageChange() override;
  void Destroy() override;
  TRect ViewRect() const override;
  void SetViewRect(const TRect& rect) override;
  std::string ServerName() const override;
  std::string GameName() const override;
  TLoginInfo Login() const override;
  void TickTimeouts() override;
  bool WorldExists() const override;
  TObject* HitTest(int32_t x, int32_t y, uint8_t type, int32_t radius) override;
  void HideObjectsInRadius(TObject* centre, int32_t radius) override;
  void ApplyScannerFilter(uint8_t type) override;
  void ExpireOldObjects() override;
  uint8_t ObjectType(const TObject* object) const override;
  bool SelfPlayerExists() const override;
  uint8_t SelfPlayerSettings() const override;
};

// The session host of the windows: the wait cursor and the server-list
// window's status here, everything else forwarded to the main window's host
// (none: the defaults).
class TFormsSessionHost : public TSessionHost {
 public:
  void ResetMainView(int32_t state, bool freshLayout) override;
  void FreeCommandPanels() override;
  void CloseTableModels() override;
  void CancelMarkerEdit() override;
  void ViewFlagsChanged() override;
  void UpdateLinkStatus() override;
  void SetDisplayedClock(uint32_t modelTime, uint32_t tick) override;
  void ClearSynchronising() override;
  bool IsMinimised() override;
  bool MapBufferExists() override;
  void DrawStarMap() override;
  double MapScale() override;
  bool SmoothMoveRunning() override;
  int32_t CollapseStep() override;
  void ResetCollapse() override;
  void ShowLoginStatus() override;
  void SessionOpened() override;
  void SessionClosed() override;
  void BeginWait() override;
  void EndWait() override;

  TGameLink** Slot = nullptr;
  TSessionHost* Main = nullptr;
};

// Installs the link and the host (see above); null main leaves the main
// window's operations at their defaults. Null slot uninstalls.
void InstallSessionLink(TGameLink** slot, TSessionHost* main);
TUniverseLink& UniverseLink();

// A burst of received messages is worked off in back-to-back passes of the
// idle loop, each of which would draw the whole map: while messages are still
// queued the map is drawn at most every kBurstDrawPeriod ms, and once more
// when the queue is empty. A redraw held back that way is owed; the idle loop
// takes it after its pass and asks for it again.
constexpr uint32_t kBurstDrawPeriod = 250;
bool TakeDeferredMapDraw();

}  // namespace Game
