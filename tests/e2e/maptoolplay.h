// How the end-to-end tests play the star map's tool bar as a player does:
// each layer and filter button with what sets it (a plain layer toggles; the
// others open their tool dialog, which the play fills in and closes with OK)
// and how it is set back, and the map-refresh presses (the right button on the
// refresh button, F12).
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/main/frame/main.h"
#include "support/mainwindow.h"

namespace TestSupport {

// A tool-bar button of the star map.
inline QToolButton* MapBarButton(const char* name) {
  return TestSupport::MainWindow()->pnScanner->findChild<QToolButton*>(name);
}

// What one button does to the map and how it is set back.
struct TMapLayer {
  const char* button;
  // Plays the button's dialog: apply sets the layer or filter, !apply sets it
  // back. Null for a plain layer, which the button toggles.
  std::function<void(QWidget* dialog, bool apply)> play;
  // The zoom the map shows it at: names need 75% at least; the filters are
  // seen on the whole galaxy.
  int zoom = 1;
};

inline void ClickIn(QWidget* dialog, const char* name) {
  if (auto* b = dialog->findChild<QAbstractButton*>(name)) b->click();
}

// The 13 layer and filter buttons.
inline std::vector<TMapLayer> MapLayers() {
  auto radios = [](const char* apply, const char* restore) {
    return [apply, restore](QWidget* d, bool on) {
      ClickIn(d, on ? apply : restore);
      ClickIn(d, "bnOK");
    };
  };
  return {
      {"bnScannerPlanetNames", nullptr, 4},
      {"bnScannerShipCounts", nullptr, 4},
      {"bnScannerPlayerColor", nullptr, 4},
      {"bnScannerGreed",
       [](QWidget* d, bool on) {
         // A finer grid than the 500 light years the game starts with.
         d->findChild<QCheckBox*>("chIsShow")->setChecked(true);
         d->findChild<QComboBox*>("cbGreedStep")->setEditText(on ? "100LY" : "500LY (Labeled)");
         ClickIn(d, "bnOK");
       }},
      {"bnScannerRange",
       [](QWidget* d, bool on) {
         d->findChild<QCheckBox*>("chIsShow")->setChecked(true);
         d->findChild<QComboBox*>("cbScannerRange")->setEditText(on ? "30%" : "100%");
         ClickIn(d, "bnOK");
       }},
      {"bnScannerPaths", radios("rbHideAll", "rbShowAll")},
      {"bnScannerBlowMine", radios("rbHideAll", "rbShowAll")},
      {"bnScannerMarker", radios("rbHideAll", "rbShowAll")},
      {"bnScannerSelfMove", radios("rbMoveFilter", "rbDisableFilter")},
      {"bnScannerSelfDesign", radios("rbHideAll", "rbShowAll")},
      {"bnScannerAlienMove", radios("rbMoveFilter", "rbDisableFilter")},
      {"bnScannerAlienClass", radios("rbHideAll", "rbShowAll")},
      {"bnScannerRaces",
       [](QWidget* d, bool on) {
         ClickIn(d, on ? "rbRelFilter" : "rbDisableFilter");
         for (int i = 0; i < 5; ++i) d->findChild<QCheckBox*>(("chClass" + std::to_string(i)).c_str())->setChecked(!on);
         ClickIn(d, "bnOK");
       }},
  };
}

// The right button released on the refresh button: the map-refresh request.
inline void RightReleaseOnRefresh() {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(TestSupport::MainWindow()->bnScannerMRefresh, &release);
}

// F12 pressed in a window (the map by default).
inline void PressF12(QWidget* in = nullptr) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(in != nullptr ? in : static_cast<QWidget*>(TestSupport::MainWindow()->Scanner), &key);
}

}  // namespace TestSupport
