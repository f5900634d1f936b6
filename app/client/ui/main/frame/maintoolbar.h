// The star map's tool bar on the right edge of the main window: the command
// area's button, the view filter, the map layers and filters, the zoom, the
// new marker and the map refresh. TMainToolBar builds the buttons on the bar
// the frame lays out, runs their clicks (a plain layer sets its drawing flag,
// the others open their tool dialog or pop-up menu), keeps the layer buttons
// in step with the drawing flags and keeps the refresh button disabled while a
// map refresh request waits for its answer.
#pragma once
#include <QImage>
#include <QRgb>
#include <Qt>
#include <cstdint>

#include "client/ui/main/tools/filters/maptooldialogs.h"

class QMenu;
class QTimer;
class QToolButton;
class QWidget;

namespace Game {

// The bar's buttons that the frame, its keys and the tests reach by name.
struct TMainToolButtons {
  QToolButton* bnScannerCmd = nullptr;
  QToolButton* bnScannerVFilter = nullptr;
  QToolButton* bnScannerMRefresh = nullptr;
};

// What the tool bar needs of the frame it sits on.
class TToolBarFrame {
 public:
  // Where the built buttons land.
  virtual TMainToolButtons& ToolButtons() = 0;
  // The pop-up menus of the zoom, view filter and new marker buttons.
  virtual QMenu* ZoomPopup() = 0;
  virtual QMenu* ViewFilterPopup() = 0;
  virtual QMenu* NewMarkerPopup() = 0;
  // The command button was pressed: the command area shows or hides.
  virtual void ShowCommandArea(bool shown) = 0;
  // The map refresh request (the right button released on the refresh
  // button, the dialog's request and the F12 key all come here).
  virtual void bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) = 0;

 protected:
  ~TToolBarFrame() = default;
};

class TMainToolBar {
 public:
  explicit TMainToolBar(TToolBarFrame& frame) : m_Frame(frame) {}
  TMainToolBar(const TMainToolBar&) = delete;
  TMainToolBar& operator=(const TMainToolBar&) = delete;

  // The tool dialogs the buttons open, kept by their owner while the bar
  // lives (until then the buttons open none).
  void UseDialogs(const TMapToolDialogs& dialogs) { m_pDialogs = &dialogs; }
  const TMapToolDialogs& Dialogs() const { return *m_pDialogs; }

  // Once, while the frame builds its layout: the buttons on the bar.
  void Build(QWidget* bar);
  // The bar was resized: its last three buttons stay at its bottom.
  void Arrange();
  // The layer and filter buttons show the drawing flags.
  void SetLayerButtonsFromDrawFlags();

  // The command button's click: the flag of the shown command area follows it.
  void bnScannerCmdClick();
  // The left click on the refresh button: the refresh dialog.
  void bnScannerMRefreshClick();
  // The map refresh request of the right button: sent unless the button is
  // disabled, which it stays until the answer comes or is lost.
  void RequestMapRefresh(Qt::MouseButton button);
  // The server has answered the refresh request (or the answer is lost): the
  // refresh button may ask again.
  void MapRefreshAnswered();

 private:
  QToolButton* AddButton(const char* name, int top, bool toggle);
  QToolButton* Button(const char* name) const;

  TToolBarFrame& m_Frame;
  static constexpr TMapToolDialogs kNoDialogs{};
  const TMapToolDialogs* m_pDialogs = &kNoDialogs;
  QWidget* m_pBar = nullptr;
  // While a refresh request waits for its answer: checks once a second whether
  // the link was lost or the answer is overdue.
  QTimer* m_RefreshWait = nullptr;
  uint32_t m_RefreshSent = 0;
  // The login session and network client the request went out on.
  const void* m_RefreshLink[2] = {};
};

// The masking the bar's glyphs share with the frame's picture lists: the
// picture with one colour made transparent, and a button glyph, whose
// bottom-left colour is the transparent one.
QImage MaskedImage(const QImage& image, QRgb transparent);
QImage GlyphImage(const QImage& image);

}  // namespace Game
