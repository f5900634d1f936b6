// The running program's main window, found among the application's windows
// as the program's other windows are (programwindows.h): a test that plays
// the program reaches it so, not through the program's start.
#pragma once

#include <QPoint>

#include "client/model/world/base/object.h"
#include "client/model/world/base/worldstate.h"
#include "client/ui/main/frame/main.h"
#include "support/programwindows.h"

namespace TestSupport {

// Null before the program made it and after it is gone.
inline Game::TFMain* MainWindow() { return ProgramWindow<Game::TFMain>(); }

// Clicks the object's point on the star map until it is the focus (a click on
// a spot goes round what lies there); true once it is.
inline bool ClickOnMap(Game::TListObject* object) {
  if (object == nullptr) return false;
  MainWindow()->FocusMapObject(object, true);  // brings it into view
  MainWindow()->FocusMapObject(nullptr, false);
  const QPoint at = MainWindow()->MapMouse().UniverseToScreen(object->Position);
  for (int i = 0; i < 8 && Game::World().MapFocus != object; ++i) {
    MainWindow()->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
    MainWindow()->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
  }
  return Game::World().MapFocus == object;
}

}  // namespace TestSupport
