// The main window's menus: the main menu bar (file, view, command, help) and
// the pop-up menus of the map and its tool bar (zoom, view filter, markers,
// greed, the objects at a point, fleet composition, templates, durations).
// TMainMenus builds them on the frame, names every item as the language files
// and the tests look it up, and routes each item to the frame's handler or to
// the dialog it opens.
#pragma once

class QAction;
class QMenu;
class QString;

namespace Game {

class TFMain;

class TMainMenus {
 public:
  explicit TMainMenus(TFMain& frame) : m_Frame(frame) {}
  TMainMenus(const TMainMenus&) = delete;
  TMainMenus& operator=(const TMainMenus&) = delete;

  // Once, while the frame builds its layout: the menus land in the frame's
  // named members (MainMenu, MainFile, ..., MDuration).
  void Build();

 private:
  TFMain& m_Frame;
};

}  // namespace Game
