// The star map as the main window hosts it: the paint box "Scanner" that shows
// the off-screen buffer, and the view operations the window calls (zoom, layout,
// intro picture, game mode, background, focus marker). The view's own work (zoom
// table, scrolling, object drawing) replaces the default operations by
// installing its own TMapView; the defaults keep the zoom index and show the
// intro picture or the star background.
#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

namespace Game {

class TMapView {
 public:
  virtual ~TMapView() = default;

  // The zoom index 0 .. kZoomSteps - 1 (kept in IdxZoom of the interface settings).
  virtual int32_t ZoomIndex() const;
  virtual void SetZoom(int32_t index);
  // Sizes the buffer to the paint box and centres the view.
  virtual void RecenterView(QWidget* scanner);
  // Loads the intro picture into the buffer and switches to intro mode.
  virtual void LoadIntroImage(const std::string& path);
  // Leaves intro mode.
  virtual void SetGameMode();
  // Tiles the star background over the buffer (plain black in intro mode or
  // when the settings ask for a plain background).
  virtual void DrawBackground();
  virtual void DrawFocusMarker(int phase) { (void)phase; }
};

// The installed view operations; the defaults until another is installed.
TMapView& MapView();
// Installs a view (null: the defaults again); the caller keeps ownership.
void SetMapView(TMapView* view);

// The star map's paint box: shows the buffer, centred on black in intro mode.
class TScannerBox : public QWidget {
  Q_OBJECT

 public:
  explicit TScannerBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace Game
