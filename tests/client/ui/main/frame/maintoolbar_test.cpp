// The map's tool bar on a frame of its own: it needs of the frame only what
// its interface offers. Its buttons land on the bar and in the frame's named
// members, the layer buttons follow the drawing flags and set them, the
// command button asks the frame to show or hide the command area, the right
// button on the refresh button asks the frame for the refresh request, and the
// bar keeps its last three buttons at its bottom.
#include "client/ui/main/frame/maintoolbar.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class TestFrame : public TToolBarFrame {
 public:
  TMainToolButtons& ToolButtons() override { return buttons; }
  QMenu* ZoomPopup() override { return &zoom; }
  QMenu* ViewFilterPopup() override { return &filter; }
  QMenu* NewMarkerPopup() override { return &marker; }
  void ShowCommandArea(bool shown) override { commandArea.push_back(shown); }
  void bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) override {
    refreshRequests.push_back(button);
  }
  TMainToolButtons buttons;
  QMenu zoom, filter, marker;
  std::vector<bool> commandArea;
  std::vector<Qt::MouseButton> refreshRequests;
};

class MainToolBarTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    bar.resize(40, 500);
    toolBar.Build(&bar);
  }
  void TearDown() override {
    DrawFlags = savedDraw;
    InterfaceFlags = savedInterface;
  }
  QToolButton* Button(const char* name) { return bar.findChild<QToolButton*>(name); }
  void Release(QToolButton* button, Qt::MouseButton which) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), which, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(button, &e);
  }
  const uint32_t savedDraw = DrawFlags;
  const uint32_t savedInterface = InterfaceFlags;
  TestFrame frame;
  QFrame bar;
  TMainToolBar toolBar{frame};
};

TEST_F(MainToolBarTest, LayerButtonsFollowTheDrawingFlagsAndAPlainLayerSetsItsFlag) {
  ASSERT_EQ(frame.buttons.bnScannerCmd, Button("bnScannerCmd"));
  ASSERT_EQ(frame.buttons.bnScannerVFilter, Button("bnScannerVFilter"));
  ASSERT_EQ(frame.buttons.bnScannerMRefresh, Button("bnScannerMRefresh"));
  const struct {
    const char* name;
    uint32_t bit;
  } layers[] = {{"bnScannerGreed", dfGrid},
                {"bnScannerRange", dfScanRanges},
                {"bnScannerPaths", dfPaths},
                {"bnScannerPlanetNames", dfPlanetNames},
                {"bnScannerShipCounts", dfShipCounts},
                {"bnScannerPlayerColor", dfPlayerColours},
                {"bnScannerRaces", dfRaceFilter}};
  for (const uint32_t flags : {0u, dfGrid | dfPlanetNames | dfRaceFilter, ~0u}) {
    DrawFlags = flags;
    toolBar.SetLayerButtonsFromDrawFlags();
    for (const auto& l : layers) {
      SCOPED_TRACE(std::string(l.name) + " with " + std::to_string(flags));
      ASSERT_NE(Button(l.name), nullptr);
      EXPECT_EQ(Button(l.name)->isChecked(), (flags & l.bit) != 0);
    }
  }
  DrawFlags = 0;
  toolBar.SetLayerButtonsFromDrawFlags();
  Button("bnScannerShipCounts")->click();
  EXPECT_EQ(DrawFlags, dfShipCounts);
  Button("bnScannerShipCounts")->click();
  EXPECT_EQ(DrawFlags, 0u);
}

TEST_F(MainToolBarTest, TheCommandAndRefreshButtonsAskTheFrame) {
  InterfaceFlags = 0;
  frame.buttons.bnScannerCmd->click();
  EXPECT_NE(InterfaceFlags & vfCommandShown, 0u);
  frame.buttons.bnScannerCmd->click();
  EXPECT_EQ(InterfaceFlags & vfCommandShown, 0u);
  EXPECT_EQ(frame.commandArea, (std::vector<bool>{true, false}));

  // Only the right button's release on the refresh button is the request.
  Release(frame.buttons.bnScannerMRefresh, Qt::LeftButton);
  Release(frame.buttons.bnScannerMRefresh, Qt::RightButton);
  EXPECT_EQ(frame.refreshRequests, std::vector<Qt::MouseButton>{Qt::RightButton});
  // Without a link no request goes and the button stays; once disabled, the
  // answer enables it again.
  toolBar.RequestMapRefresh(Qt::RightButton);
  EXPECT_TRUE(frame.buttons.bnScannerMRefresh->isEnabled());
  frame.buttons.bnScannerMRefresh->setEnabled(false);
  toolBar.MapRefreshAnswered();
  EXPECT_TRUE(frame.buttons.bnScannerMRefresh->isEnabled());
}

TEST_F(MainToolBarTest, TheLastThreeButtonsStayAtTheBottom) {
  for (const int height : {500, 620}) {
    bar.resize(40, height);
    toolBar.Arrange();
    EXPECT_EQ(Button("bnScannerMRefresh")->y(), height - 33);
    EXPECT_EQ(Button("bnScannerAddMarker")->y(), height - 60);
    EXPECT_EQ(Button("bnScannerZoom")->y(), height - 87);
  }
}

}  // namespace
