// The game session as the star map uses it: the view rectangle the session
// keeps (and tells the server) and the full redraw it runs. The game session
// implements it; while MapSession is null there is no session and the star map
// neither lays out, scrolls nor drags. The main window's session host points
// MapSession at the session while one exists; tests install their own.
#pragma once

#include "client/foundation/base/report.h"
#include "client/model/world/base/worldstate.h"

namespace Game {

class TMapSession {
 public:
  virtual ~TMapSession() = default;
  virtual TRect ViewRect() const = 0;
  // Keeps the rectangle and makes it the visible one.
  virtual void SetViewRect(const TRect& rect) = 0;
  // A full redraw: the background, the layers of the world, the copy to the screen.
  virtual void RefreshScanner() = 0;
};

}  // namespace Game
