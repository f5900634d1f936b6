/*
 * Passes the main window's view operations on to the star map's buffer, which is looked up in
 * MapState on each call. While the buffer's IntroMode is set, recentring repaints the intro
 * picture, and the focus marker and the map redraw are skipped.
 */
#include "client/ui/main/map/buffermapview.h"

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/starmap.h"

namespace Game {

int32_t TBufferMapView::ZoomIndex() const { return IdxZoom; }

// An index outside 0 to kZoomSteps - 1 leaves the zoom as it is. Without a buffer the index is
// just stored in IdxZoom; with one, the buffer takes the change and usRedrawMap requests the
// redraw.
void TBufferMapView::SetZoom(int32_t index) {
  if (index < 0 || index >= kZoomSteps) return;
  if (MapState().BackBuffer == nullptr) {
    IdxZoom = index;
    return;
  }
  MapState().BackBuffer->SetZoom(index);
  Server().UniverseState |= usRedrawMap;
}

void TBufferMapView::RecenterView(QWidget*) {
  if (MapState().BackBuffer == nullptr) return;
  if (MapState().BackBuffer->IntroMode) {
    // The intro picture stays centred on black in a paint box of any size.
    MapState().BackBuffer->PaintScanner();
    return;
  }
  MapState().BackBuffer->Recenter();
}

void TBufferMapView::LoadIntroImage(const std::string& path) {
  if (MapState().BackBuffer == nullptr) return;
  MapState().BackBuffer->LoadIntroImage(path);
  MapState().BackBuffer->PaintScanner();
}

void TBufferMapView::SetGameMode() {
  if (MapState().BackBuffer != nullptr) MapState().BackBuffer->EndIntro();
}

void TBufferMapView::DrawBackground() {
  if (MapState().BackBuffer != nullptr) MapState().BackBuffer->DrawBackground();
}

void TBufferMapView::DrawFocusMarker(int phase) {
  if (MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode) return;
  // Any nonzero phase counts as lit; BlinkState is set before the marker is drawn.
  MapState().BackBuffer->BlinkState = phase != 0;
  MapState().BackBuffer->DrawFocusMarker(phase != 0);
}

void RedrawStarMap() {
  if (MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode) return;
  if (World().MapSession != nullptr) {
    World().MapSession->RefreshScanner();
    return;
  }
  PaintStarMap();
}

}  // namespace Game
