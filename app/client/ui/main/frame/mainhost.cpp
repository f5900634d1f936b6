#include "client/ui/main/frame/mainhost.h"

#include "client/model/world/space/marker.h"
#include "client/session/forms/universe.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/cursors.h"

namespace Game {

void TMainSessionHost::ResetMainView(int32_t state, bool freshLayout) {
  m_Main.ResetMainView(state, freshLayout ? 1 : 0);
}

void TMainSessionHost::FreeCommandPanels() { m_Main.FreeCommandPanels(); }

void TMainSessionHost::UpdateLinkStatus() { m_Main.IdleLoop().UpdateLinkStatus(); }

void TMainSessionHost::SetDisplayedClock(uint32_t modelTime, uint32_t tick) {
  DisplayedClock = modelTime;
  DisplayedClockTick = tick;
}

void TMainSessionHost::CloseTableModels() { TableWindowLink().CloseTableModels(); }

void TMainSessionHost::CancelMarkerEdit() {
  if (World().EditedMarker != nullptr && (World().EditedMarker->State & msModified)) {
    if (m_Main.MarkerPanel != nullptr) m_Main.MarkerPanel->CancelEdit(false);
    else Game::CancelMarkerEdit();
  }
  // The edited marker goes with its model, and the copy of it kept for an
  // undo is nobody's then.
  World().EditedMarker = nullptr;
  delete World().EditedMarkerCopy;
  World().EditedMarkerCopy = nullptr;
}

bool TMainSessionHost::IsMinimised() { return m_Main.isMinimized(); }

bool TMainSessionHost::MapBufferExists() { return MapState().BackBuffer != nullptr; }

bool TMainSessionHost::TakeDeferredMapDraw() {
  const bool deferred = m_DrawDeferred;
  m_DrawDeferred = false;
  return deferred;
}

void TMainSessionHost::DrawStarMap() {
  if (Session().Universe != nullptr && !Session().Universe->Received().IsEmpty()) {
    const uint32_t now = Platform::GetTickCount();
    if (now - m_LastBurstDraw < kBurstDrawPeriod) {
      m_DrawDeferred = true;
      return;
    }
    m_LastBurstDraw = now;
  }
  PaintStarMap();
}

double TMainSessionHost::MapScale() { return MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0; }

// The session asks for the sequence's state (csRunning and above: nothing is
// saved), not for the size of its steps.
int32_t TMainSessionHost::CollapseStep() { return m_Main.IdleLoop().CollapseState; }

void TMainSessionHost::ResetCollapse() { m_Main.IdleLoop().ResetCollapse(); }

void TMainSessionHost::ShowLoginStatus() {
  if (Session().FServers != nullptr) Session().FServers->PollServerRequests();
}

void TMainSessionHost::SessionOpened() {
  DisplayedClock = 0;
  DisplayedClockTick = 0;
  World().MapSession = Session().Universe;
}

void TMainSessionHost::SessionClosed() {
  // Nothing that shows this game stays open while it goes: each window is
  // answered as Cancel now, and the handler behind it finds the game closed.
  m_Main.CloseGameWindows();
  if (World().MapSession == Session().Universe) World().MapSession = nullptr;
  // The closing sequence's centre lay in this session's world.
  m_Main.IdleLoop().CollapseCentre = nullptr;
}

void TMainSessionHost::BeginWait() {
  m_SavedCursors.push_back(Platform::ScreenCursor());
  Platform::SetScreenCursor(Platform::crHourGlass);
}

void TMainSessionHost::EndWait() {
  if (m_SavedCursors.empty()) return;
  Platform::SetScreenCursor(m_SavedCursors.back());
  m_SavedCursors.pop_back();
}

}  // namespace Game
