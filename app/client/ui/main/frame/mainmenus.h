// The main window's menus: the main menu bar (file, view, command, help) and
// the pop-up menus of the map and its tool bar (zoom, view filter, markers,
// greed, the objects at a point, fleet composition, templates, durations).
// TMainMenus builds them on the frame, names every item as the language files
// and the tests look it up, and routes each item to the frame's handler or to
// the dialog it opens.
#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QString;

namespace Game {

class TMainServices;
struct TMainPageControls;

// The menus and items the frame, its keys and the tests reach by name.
struct TMainMenuItems {
  QMenuBar* MainMenu = nullptr;
  QMenu *MainFile = nullptr, *MainView = nullptr, *MainCommand = nullptr, *MainHelp = nullptr, *MainViewZoom = nullptr;
  QAction *MainFileServers = nullptr, *MainCommandDesign = nullptr, *MainCommandResearch = nullptr,
          *MainCommandPlayerRelations = nullptr;
  QMenu *ZoomMenu = nullptr, *ScannerVFMenu = nullptr, *MarkerMenu = nullptr, *GreedMenu = nullptr,
        *MComposition = nullptr;
};

// What the menus need of the frame they belong to.
class TMenuFrame {
 public:
  // The window that owns the menu bar and every menu and item.
  virtual QMainWindow* MenuWindow() = 0;
  // Where the built menus land: the frame's own and the task page's.
  virtual TMainMenuItems& MenuItems() = 0;
  virtual TMainPageControls& PageMenus() = 0;
  // The services a modal dialog of an item marks the frame through.
  virtual TMainServices& Services() = 0;
  // The items the frame runs itself.
  virtual void MainFileServersClick() = 0;
  virtual void MainFileExitClick() = 0;
  virtual void MainViewFindClick() = 0;
  virtual void mmZoomClick(int index) = 0;
  virtual void ScannerVFMenuClick(QAction* item) = 0;
  virtual void miMarkerClick(int shapeCode) = 0;

 protected:
  ~TMenuFrame() = default;
};

class TMainMenus {
 public:
  explicit TMainMenus(TMenuFrame& frame) : m_Frame(frame) {}
  TMainMenus(const TMainMenus&) = delete;
  TMainMenus& operator=(const TMainMenus&) = delete;

  // Once, while the frame builds its layout: the menus land in the frame's
  // named members (MainMenu, MainFile, ..., MDuration).
  void Build();

 private:
  TMenuFrame& m_Frame;
};

}  // namespace Game
