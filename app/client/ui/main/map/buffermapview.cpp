#include "client/ui/main/map/buffermapview.h"

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/core/objects.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/starmap.h"

namespace Game {

int32_t TBufferMapView::ZoomIndex() const { return IdxZoom; }

void TBufferMapView::SetZoom(int32_t index) {
  if (index < 0 || index >= kZoomSteps) return;
  if (BackBuffer == nullptr) {
    IdxZoom = index;
    return;
  }
  BackBuffer->SetZoom(index);
  Server().UniverseState |= usRedrawMap;
}

void TBufferMapView::RecenterView(QWidget*) {
  if (BackBuffer == nullptr) return;
  if (BackBuffer->IntroMode) {
    // The intro picture stays centred on black in a paint box of any size.
    BackBuffer->PaintScanner();
    return;
  }
  BackBuffer->Recenter();
}

void TBufferMapView::LoadIntroImage(const std::string& path) {
  if (BackBuffer == nullptr) return;
  BackBuffer->LoadIntroImage(path);
  BackBuffer->PaintScanner();
}

void TBufferMapView::SetGameMode() {
  if (BackBuffer != nullptr) BackBuffer->EndIntro();
}

void TBufferMapView::DrawBackground() {
  if (BackBuffer != nullptr) BackBuffer->DrawBackground();
}

void TBufferMapView::DrawFocusMarker(int phase) {
  if (BackBuffer == nullptr || BackBuffer->IntroMode) return;
  BackBuffer->BlinkState = phase != 0;
  BackBuffer->DrawFocusMarker(phase != 0);
}

void RedrawStarMap() {
  if (BackBuffer == nullptr || BackBuffer->IntroMode) return;
  if (World().MapSession != nullptr) {
    World().MapSession->RefreshScanner();
    return;
  }
  PaintStarMap();
}

}  // namespace Game
