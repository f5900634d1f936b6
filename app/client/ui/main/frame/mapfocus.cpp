/*
 * Moves the focus and the selection of the star map and brings the summary, the command pages, the
 * status readout and the map view after them. Requests from the world model enter through
 * TMainWorldHost, which passes them to the main window while there is one. FocusMapObject moves
 * the focus alone, while SelectOwnObject moves the selection and the focus together. Both share
 * g_pFocusPoint, which must not be freed while World().MapFocus still points to it. They change
 * the pointers first and send their notices last, so that listeners find the new state complete.
 */
#include "client/ui/main/frame/mapfocus.h"
#include "client/session/universe.h"

#include <QTabWidget>
#include <QToolButton>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/space/marker.h"
#include "client/session/gserver.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mapmouse.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/kernel/kernel.h"

namespace Game {

namespace {

// The point of open space the focus stands on; this unit owns it.
TDeepSpace* g_pFocusPoint = nullptr;

// The focus is cleared before the point is freed, so that it is not left pointing at dead memory.
// A focus on some other object stays, and with no point the call changes nothing.
void DeleteFocusPoint() {
  if (World().MapFocus == g_pFocusPoint) World().MapFocus = nullptr;
  delete g_pFocusPoint;
  g_pFocusPoint = nullptr;
}

TRect CurrentView() { return World().MapSession != nullptr ? World().MapSession->ViewRect() : World().VisibleRect; }

}  // namespace

TObject* TemporaryFocusPoint() { return g_pFocusPoint; }

void ForgetFocusPoint() { DeleteFocusPoint(); }

// Without a main window the base class handles the request, here and in FocusMapObject.
void TMainWorldHost::SelectOwnObject(TListObject* object, bool centre) {
  if (Frame().FMain) Frame().FMain->SelectOwnObject(object, centre);
  else TWorldHost::SelectOwnObject(object, centre);
}

void TMainWorldHost::FocusMapObject(TObject* object, bool centre) {
  if (Frame().FMain) Frame().FMain->FocusMapObject(object, centre);
  else TWorldHost::FocusMapObject(object, centre);
}

void TMainWorldHost::UpdateFocusStatus() {
  if (Frame().FMain) Frame().FMain->UpdateFocusStatus();
}

// A null list is not shown, even when NeighboursInUse is null too and the two would compare equal.
bool TMainWorldHost::ShowsNeighbours(const TNeighbours* list) {
  return list != nullptr && list == World().NeighboursInUse;
}

bool TMainWorldHost::ShowsLiveBattle(const TListObject* object) { return BattleViewerLink().ShowsLiveBattle(object); }

void TMainWorldHost::ForgetBattleObject() { BattleViewerLink().ForgetBattleObject(); }

void TMainWorldHost::RemoveFleetRows(TListObject* object) { TableWindowLink().RemoveFleetRows(object); }

void TMainWorldHost::RemoveOtherRows(TListObject* object) { TableWindowLink().RemoveOtherRows(object); }

void TMainWorldHost::BeginRemovalRun() { TableWindowLink().BeginRemovalRun(); }

void TMainWorldHost::EndRemovalRun() { TableWindowLink().EndRemovalRun(); }

bool TMainWorldHost::IsLoggedIn() { return Session().GServer != nullptr && Session().GServer->IsLoggedIn(); }

// These five pages show or edit the selected object itself. With one of them open, FocusMapObject
// has to change the page when the focus leaves the selection.
bool TFMain::ShowsObjectPage() const {
  const QWidget* page = CurrentCommandPage;
  return page != nullptr && (page == tsActionPlanet || page == tsFleetTasks || page == tsFleetItems ||
                             page == tsFleetMerge || page == tsFleetSplit);
}

// While the counter is above zero, FocusMapObject leaves the command page alone. A counter, unlike
// a flag, still holds after a nested call returns.
void TFMain::FocusPageObject(TObject* object) {
  ++m_FocusFromPage;
  FocusMapObject(object, false);
  --m_FocusFromPage;
}

void TFMain::FocusMapObject(TObject* object, bool centre) {
  const bool followPage = m_FocusFromPage == 0;
  StopMarkerDrawing();
  m_IdleLoop.RestartBlink();
  // A null object means back to the selection. The focus becomes empty only when nothing is
  // selected either.
  if (object == nullptr) object = World().SelectedObject;
  if (object == nullptr) {
    if (World().MapFocus) {
      // The memo's object is compared before DeleteFocusPoint, which may already set MapFocus to
      // null.
      if (World().MapFocus == m_Selection.MemoObject) m_Selection.MemoObject = nullptr;
      DeleteFocusPoint();
      // DeleteFocusPoint clears the focus only if it stood on the owned point; this covers a focus
      // on a world object.
      World().MapFocus = nullptr;
    }
    UpdateSummaryTab();
    SetCommandMode(cmdMail);
    UpdateFocusStatus();
    return;
  }
  // The old point is freed only after the new focus is set, because the caller may pass that very
  // point, got from TemporaryFocusPoint, and its position is still to be read.
  TDeepSpace* previousPoint = g_pFocusPoint;
  if (object->Type() == otDeepSpace) {
    // A copy of the caller's point: the caller keeps its own.
    g_pFocusPoint = new TDeepSpace(object->Position.x, object->Position.y);
    World().MapFocus = g_pFocusPoint;
  } else {
    g_pFocusPoint = nullptr;
    World().MapFocus = object;
  }
  delete previousPoint;
  UpdateSummaryTab();
  if (followPage && World().MapFocus != World().SelectedObject && ShowsObjectPage()) {
    // The selection's page under another object's header would name two
    // objects: the page of the focus's point shows instead. The selection
    // stays (a second click on an own planet or fleet selects it), and so do
    // a fleet page's unsent orders, which Ctrl+A brings back.
    SetCommandMode(cmdNeighbours);
  } else if (!pnCommand->isHidden() && CurrentCommandPage == tsActionNeighbours && m_Pages.Page(cmdNeighbours)) {
    // The neighbours page is already open, so no page change would refresh it and it has to be
    // told.
    m_Pages.Page(cmdNeighbours)->FocusChanged();
  }
  Server().UniverseState |= usRedrawMap;
  // MapFocus was set in both branches above, so it is not null here. A focus inside the view
  // leaves the map where it is unless centring was asked for.
  if (centre || !InRect(CurrentView(), World().MapFocus->Position.x, World().MapFocus->Position.y))
    MapView().RecenterView(Scanner);
  UpdateFocusStatus();
  NotifyMainForm(nkMain, mnFocus, 0);
}

// Pick modes and marker drawing end even if the object is then refused, because the reset stands
// before the tests. A null object clears the selection; a foreign object, or one that is neither
// planet nor fleet, leaves it as it was.
void TFMain::SelectOwnObject(TObject* object, bool centre) {
  StopMarkerDrawing();
  m_IdleLoop.RestartBlink();
  for (QToolButton* b : {pnCmdFT_bnAddWPs, pnCmdPT_bnSetRoute, pnSumSB_bnMDTarget}) b->setChecked(false);
  SetScreenCursor(0);
  Scanner->setCursor(GameCursor(7));
  if (object == nullptr) {
    TListObject* old = World().SelectedObject;
    m_Selection.SelectionPlanet = nullptr;
    World().SelectedObject = nullptr;
    m_CommandArea.CommandPageDirty[cmdPlanet] = m_CommandArea.CommandPageDirty[cmdFleetItems] = false;
    for (int mode : {cmdFleetTasks, cmdFleetMerge, cmdFleetSplit}) MarkCommandPageDirty(mode, false);
    // SelectedObject is null by now, so FocusMapObject finds nothing to fall back on and empties
    // the focus. A focus on another object survives the end of the selection.
    if (old == World().MapFocus) {
      FocusMapObject(nullptr, centre);
    } else {
      SetCommandMode(cmdMail);
      UpdateFocusStatus();
    }
    return;
  }
  if (object->Object.IdOwner != WorldPlayers().SelfNumber()) return;
  if (object->Type() == otPlanet) SetObjectTab(tsActionPlanet);
  else if (object->Type() == otFleet) SetObjectTab(tsActionFleet);
  else return;
  // Only planets and fleets are ever selected, and both are list objects.
  auto* selected = static_cast<TListObject*>(object);
  // The focus moves onto a planet or fleet, so the owned point is given up first.
  DeleteFocusPoint();
  World().PreviousSelectedObject = World().SelectedObject;
  World().MapFocus = selected;
  World().SelectedObject = selected;
  if (selected->Type() == otPlanet) {
    m_Selection.SelectionPlanet = selected;
  } else {
    // A fleet brings along the first planet of its neighbour list, or null if it has no list.
    m_Selection.SelectionPlanet = selected->Neighbours ? selected->Neighbours->FirstPlanet() : nullptr;
    // Unsent edits of the fleet pages are dropped; the pages reload on the notice below.
    for (int mode : {cmdFleetTasks, cmdFleetMerge, cmdFleetSplit}) MarkCommandPageDirty(mode, false);
  }
  UpdateSummaryTab();
  ShowModePage();
  if (!pnCommand->isHidden() && CurrentCommandPage == tsActionNeighbours && m_Pages.Page(cmdNeighbours))
    m_Pages.Page(cmdNeighbours)->FocusChanged();
  Server().UniverseState |= usRedrawMap;
  KeepPlayerEdit(TPlayerEdit::View);
  if (centre || !InRect(CurrentView(), selected->Position.x, selected->Position.y)) MapView().RecenterView(Scanner);
  UpdateFocusStatus();
  // Selection and focus have both changed, so both notices go out.
  NotifyMainForm(nkMain, mnSelection, 0);
  NotifyMainForm(nkMain, mnFocus, 0);
}

void TFMain::bnCmdPrevClick() {
  if (!World().SelectedObject || !World().ObjectDatabase) return;
  TListObject* previous = World().ObjectDatabase->PrevOwnObject(World().SelectedObject);
  // With a single own object the search may come back to it; selecting it again would only drop
  // the unsent edits of its pages.
  if (previous && previous != World().SelectedObject) SelectOwnObject(previous, false);
}

void TFMain::bnCmdNextClick() {
  if (!World().SelectedObject || !World().ObjectDatabase) return;
  TListObject* next = World().ObjectDatabase->NextOwnObject(World().SelectedObject);
  if (next && next != World().SelectedObject) SelectOwnObject(next, false);
}

void TFMain::bnCmdCenterClick() {
  if (World().SelectedObject) FocusMapObject(World().SelectedObject, true);
}

void TFMain::miMarkerClick(int shapeCode) {
  // The marker panel owns a marker being placed; without it there is nothing to place.
  TSummaryPanel* panel = SummaryHooks[otMarker];
  // Shape codes run from 0 to 4, and the marker needs a loaded game to stand in.
  if (panel == nullptr || shapeCode < 0 || shapeCode > 4 || !(Server().UniverseState & usLoaded)) return;
  auto* marker = new TMarker(static_cast<uint8_t>(shapeCode));
  marker->Object.IdOwner = WorldPlayers().SelfNumber();
  marker->State = 1;
  const TRect view = CurrentView();
  // One unit inside the view's corner, for example (101, 201) for a view starting at (100, 200).
  // The focus on the new marker then does not scroll the map.
  marker->Position = {view.left + 1, view.top + 1};
  panel->TakeNewMarker(marker);
  // A marker being drawn is no world object yet: the page stays while the
  // player draws it on the map.
  FocusPageObject(marker);
}

}  // namespace Game
