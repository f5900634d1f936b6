// The star-map view the main window hosts: the view operations of TMapView
// carried out by the star map's off-screen buffer (BackBuffer), and the full
// redraw of the map when a game is shown. Every operation does nothing while
// no buffer exists.
#pragma once
#include "client/ui/main/map/mapview.h"

namespace Game {

class TBufferMapView : public TMapView {
 public:
  int32_t ZoomIndex() const override;
  void SetZoom(int32_t index) override;
  void RecenterView(QWidget* scanner) override;
  void LoadIntroImage(const std::string& path) override;
  void SetGameMode() override;
  void DrawBackground() override;
  void DrawFocusMarker(int phase) override;
};

// Background, the layers of the world and the copy to the paint box: through
// the game session's view when one is installed, else straight from the object
// database; clears the redraw request of the session state.
void RedrawStarMap();

}  // namespace Game
