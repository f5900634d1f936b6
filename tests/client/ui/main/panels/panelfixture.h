// The summary panels over a few objects made by hand: a map of 1000 units per
// light year, the self player 1 and another player 2, the label texts the
// panels read, and a container of the panels' size to build a panel in.
#pragma once
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace PanelTest {

class Fixture : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    using namespace Game;
    m_Game.Server.ServerParams.UnitsPerYear = 1000;
    const uint32_t units[6] = {1, 1, 1, 4, 120, 1000};
    std::copy(units, units + 6, m_Game.Server.ServerParams.TimeUnits);
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self");
    DefaultWorldPlayers().Set(2, "Other");
    SetWorldPlayers(nullptr);
    for (int i = 0; i < 18; ++i) lblWayPointWarpF[i] = ("Warp " + std::to_string(i + 1)).c_str();
    lblWayPointWarpF[18] = "Stop";
    const char* minerals[3] = {"Ironium", "Uranium", "Liberium"};
    for (int i = 0; i < 3; ++i) lblMineralF[i] = minerals[i];
    TechnologyLabels[tlNone] = "None";
    lblTimeRT = "Real time";
    panel = std::make_unique<QWidget>();
    panel->resize(356, 140);
  }
  void TearDown() override {
    using namespace Game;
    // A test's focus may be an object of its own, gone by now: the panels
    // must not find it while they go.
    m_Game.World.MapFocus = nullptr;
    panel.reset();
    for (auto& l : lblWayPointWarpF) l = "";
    for (auto& l : lblMineralF) l = "";
    TechnologyLabels[tlNone] = "";
    lblTimeRT = "";
    DefaultWorldPlayers().Clear();
  }

  // "CONTROLS.TXT" with the given text, for a panel's text hook.
  std::unique_ptr<Platform::TIniFile> Texts(const std::string& text) {
    const std::string path = temp.Path() + "/CONTROLS.TXT";
    TestSupport::WriteFileBytes(path, text);
    return std::make_unique<Platform::TIniFile>(path);
  }

  // The panel as the screen shows it.
  QImage Shot() {
    panel->show();
    return panel->grab().toImage();
  }

  // A left click (press and release) in the middle of the widget.
  static void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }

  // First: the panels are made in it and gone before it; a test sets its
  // game up here.
  TestSupport::TFreshGame m_Game;
  TestSupport::TempDir temp;
  std::unique_ptr<QWidget> panel;
};

}  // namespace PanelTest
