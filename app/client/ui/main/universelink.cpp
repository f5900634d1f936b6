/*
 * Connects the user interface and the running session in both directions. Calls on the link go to
 * Universe, GServer or ObjectDatabase, and get a neutral answer or do nothing when the one they
 * need is null. Calls on the host update the windows and are passed on to the main host given to
 * InstallSessionLink. That function has to run first; from then on SessionOpened and SessionClosed
 * fill and clear the caller's slot and MapSession.
 */
#include "client/ui/main/universelink.h"

#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/model/players/players.h"
#include "client/model/world/core/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/main/backbuffer.h"
#include "client/ui/main/idleloop.h"
#include "client/ui/main/main.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/cursors.h"

namespace Game {

namespace {

TUniverseLink g_Link;
TFormsSessionHost g_Host;

// The star map's view of the session: its rectangle and redraws go through
// the session, which keeps the view request and the redraw bit.
class TUniverseMapSession : public TMapSession {
 public:
  TRect ViewRect() const override { return Universe != nullptr ? Universe->ViewRect() : m_ViewRect; }
  void SetViewRect(const TRect& rect) override {
    // Kept here as well as in the session, so that ViewRect still has the last rectangle set
    // through this object when there is no Universe.
    m_ViewRect = rect;
    if (Universe != nullptr) Universe->SetViewRect(rect);
  }
  void RefreshScanner() override {
    if (Universe != nullptr) Universe->RefreshScanner();
    else TMapSession::RefreshScanner();
  }
};
TUniverseMapSession g_Map;
// The screen cursors the wait guards replaced, innermost last.
std::vector<int> g_SavedCursors;

// Stands in a default host while no main host is installed, so the forwarding methods below need
// no null check.
TSessionHost& MainHost() {
  static TSessionHost none;
  return g_Host.Main != nullptr ? *g_Host.Main : none;
}

}  // namespace

TUniverseLink& UniverseLink() { return g_Link; }

// A null slot uninstalls: the slot of the earlier call is set to null first, so its holder does
// not keep a link that is no longer served. With a real slot the link is published at once if a
// session already exists; otherwise SessionOpened does it later.
void InstallSessionLink(TGameLink** slot, TSessionHost* main) {
  if (slot == nullptr) {
    if (g_Host.Slot != nullptr) *g_Host.Slot = nullptr;
    g_Host.Slot = nullptr;
    g_Host.Main = nullptr;
    // Cleared only when it is this map object; another one set meanwhile stays.
    if (MapSession == &g_Map) MapSession = nullptr;
    SetSessionHost(nullptr);
    return;
  }
  g_Host.Slot = slot;
  g_Host.Main = main;
  SetSessionHost(&g_Host);
  *slot = Universe != nullptr ? &g_Link : nullptr;
  if (Universe != nullptr) MapSession = &g_Map;
}

// ---------------------------------------------------------------------------
// The link

void TUniverseLink::ProcessUniverse() {
  if (Universe == nullptr) return;
  Universe->ProcessUniverse();
}

// Having no session counts as success, since there is nothing to save.
bool TUniverseLink::SaveDatabase() { return Universe == nullptr || Universe->SaveDatabase(); }

void TUniverseLink::RollDailyStatistics() {
  if (Universe != nullptr) Universe->RollDailyStatistics();
}

void TUniverseLink::ApplyLanguageChange() {
  if (Universe != nullptr) Universe->ApplyLanguageChange();
}

void TUniverseLink::Destroy() { delete Universe; }

TRect TUniverseLink::ViewRect() const { return Universe != nullptr ? Universe->ViewRect() : TRect{0, 0, 0, 0}; }

void TUniverseLink::SetViewRect(const TRect& rect) { g_Map.SetViewRect(rect); }

std::string TUniverseLink::ServerName() const {
  return Universe != nullptr && Universe->Server() != nullptr ? Universe->Server()->SvrName.c_str() : "";
}

std::string TUniverseLink::GameName() const {
  return Universe != nullptr && Universe->Server() != nullptr ? Universe->Server()->Info().GameName.c_str() : "";
}

// Exists is set only when GServer is there; without it the caller gets the record with its default
// values.
TLoginInfo TUniverseLink::Login() const {
  TLoginInfo info;
  if (GServer == nullptr) return info;
  info.Exists = true;
  info.HasClient = GServer->Client() != nullptr;
  info.LoggedIn = GServer->IsLoggedIn();
  info.RequestState = GServer->RequestState();
  return info;
}

void TUniverseLink::TickTimeouts() {
  if (GServer != nullptr && GServer->Client() != nullptr) GServer->Client()->TickTimeouts();
}

bool TUniverseLink::WorldExists() const { return ObjectDatabase != nullptr; }

TObject* TUniverseLink::HitTest(int32_t x, int32_t y, uint8_t type, int32_t radius) {
  return ObjectDatabase != nullptr ? ObjectDatabase->HitTest(TPoint{x, y}, type, radius) : nullptr;
}

void TUniverseLink::HideObjectsInRadius(TObject* centre, int32_t radius) {
  // The circle is laid around the position of the centre object, so a null centre hides nothing.
  if (ObjectDatabase != nullptr && centre != nullptr) ObjectDatabase->HideObjectsInRadius(centre->Position, radius);
}

void TUniverseLink::ApplyScannerFilter(uint8_t type) {
  if (ObjectDatabase != nullptr) ObjectDatabase->ApplyScannerFilter(type);
}

void TUniverseLink::ExpireOldObjects() {
  if (ObjectDatabase != nullptr) ObjectDatabase->ExpireOldObjects();
}

uint8_t TUniverseLink::ObjectType(const TObject* object) const { return object != nullptr ? object->Type() : 0; }

bool TUniverseLink::SelfPlayerExists() const { return SelfPlayer != nullptr; }

uint8_t TUniverseLink::SelfPlayerSettings() const {
  // The settings come through a hook that may be unset; the answer is then 0, as it is without an
  // own player.
  return SelfPlayer != nullptr && ModelParts.SelfSettings != nullptr ? ModelParts.SelfSettings() : 0;
}

// ---------------------------------------------------------------------------
// The host

void TFormsSessionHost::ResetMainView(int32_t state, bool freshLayout) {
  if (FMain != nullptr) FMain->ResetMainView(state, freshLayout ? 1 : 0);
  MainHost().ResetMainView(state, freshLayout);
}
void TFormsSessionHost::FreeCommandPanels() {
  if (FMain != nullptr) FMain->FreeCommandPanels();
  MainHost().FreeCommandPanels();
}
void TFormsSessionHost::CloseTableModels() {
  if (TableWindowHooks.CloseTableModels) TableWindowHooks.CloseTableModels();
  MainHost().CloseTableModels();
}
void TFormsSessionHost::CancelMarkerEdit() { MainHost().CancelMarkerEdit(); }
void TFormsSessionHost::ViewFlagsChanged() { MainHost().ViewFlagsChanged(); }
void TFormsSessionHost::UpdateLinkStatus() {
  if (FMain != nullptr) FMain->UpdateLinkStatus();
  MainHost().UpdateLinkStatus();
}

void TFormsSessionHost::SetDisplayedClock(uint32_t modelTime, uint32_t tick) {
  g_Link.DisplayedClock = modelTime;
  g_Link.DisplayedClockTick = tick;
  MainHost().SetDisplayedClock(modelTime, tick);
}

void TFormsSessionHost::ClearSynchronising() { MainHost().ClearSynchronising(); }
// The main form decides when it exists; the main host is asked only without it.
bool TFormsSessionHost::IsMinimised() { return FMain != nullptr ? FMain->isMinimized() : MainHost().IsMinimised(); }
bool TFormsSessionHost::MapBufferExists() { return BackBuffer != nullptr || MainHost().MapBufferExists(); }
namespace {
uint32_t g_LastBurstDraw = 0;
bool g_DrawDeferred = false;
}  // namespace

// Reads and clears the flag in one go, so several postponed draws are answered with a single true.
bool TakeDeferredMapDraw() {
  const bool deferred = g_DrawDeferred;
  g_DrawDeferred = false;
  return deferred;
}

// While received data is still waiting, at most one paint per kBurstDrawPeriod is let through; a
// draw that comes too early only leaves a note for TakeDeferredMapDraw. With nothing waiting, the
// map is painted at once.
void TFormsSessionHost::DrawStarMap() {
  if (Universe != nullptr && !Universe->Received().IsEmpty()) {
    const uint32_t now = Platform::GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 it gives 32.
    if (now - g_LastBurstDraw < kBurstDrawPeriod) {
      g_DrawDeferred = true;
      return;
    }
    g_LastBurstDraw = now;
  }
  PaintStarMap();
  MainHost().DrawStarMap();
}
double TFormsSessionHost::MapScale() { return BackBuffer != nullptr ? BackBuffer->Scale : MainHost().MapScale(); }
bool TFormsSessionHost::SmoothMoveRunning() { return MainHost().SmoothMoveRunning(); }
int32_t TFormsSessionHost::CollapseStep() { return Game::CollapseStep; }
void TFormsSessionHost::ResetCollapse() {
  // The Game:: prefix is needed, because the plain name would find this method and call it without
  // end.
  Game::ResetCollapse();
  MainHost().ResetCollapse();
}

void TFormsSessionHost::ShowLoginStatus() {
  if (FServers != nullptr) FServers->PollServerRequests();
  MainHost().ShowLoginStatus();
}

// The clock is reset and the link published before the main host is told, so its handler can
// already use both.
void TFormsSessionHost::SessionOpened() {
  g_Link.DisplayedClock = 0;
  g_Link.DisplayedClockTick = 0;
  if (Slot != nullptr) *Slot = &g_Link;
  MapSession = &g_Map;
  MainHost().SessionOpened();
}

// The reverse order of SessionOpened: the main host hears of the end while the link and the map
// session are still in place.
void TFormsSessionHost::SessionClosed() {
  MainHost().SessionClosed();
  if (MapSession == &g_Map) MapSession = nullptr;
  if (Slot != nullptr) *Slot = nullptr;
}

// Waits may nest, as each call saves the cursor it replaces. Every BeginWait needs its EndWait, or
// the hourglass stays.
void TFormsSessionHost::BeginWait() {
  g_SavedCursors.push_back(Platform::ScreenCursor());
  Platform::SetScreenCursor(Platform::crHourGlass);
}

void TFormsSessionHost::EndWait() {
  // An EndWait without a matching BeginWait changes nothing.
  if (g_SavedCursors.empty()) return;
  Platform::SetScreenCursor(g_SavedCursors.back());
  g_SavedCursors.pop_back();
}

}  // namespace Game
