// What the main window offers the windows, pages and panels built beside it:
// focusing a map object and selecting an own one, the shared selection and
// marker editing state, the
// summary and command-area calls a page makes, the pictures loaded once at
// creation, the controls the window lays out for pages built apart, and the
// small window helpers (cursors, modal showing, the modal mark). A window
// includes this header, not the main window's own; the main window
// (TFMain, main.h) implements TMainServices and MainServices() answers it.
#pragma once
#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldhost.h"
#include "platform/ui/cursors.h"

class QLabel;
class QMenu;
class QObject;
class QScrollBar;
class QToolButton;
class QWidget;

namespace Game {

class TListObject;
class TNoticeRouter;
class TObject;

// The main window's own share of the selection (the focus and the selected
// object are the world model's, FocusObject and SelectedObject below) and its
// marker editing state. The window keeps one; the pages and panels reach it
// through the services they are given.
struct TMainSelection {
  // The selected planet, or for a selected fleet the first planet at its point.
  TListObject* SelectionPlanet = nullptr;
  // The object whose memo is being edited (null: none).
  TObject* MemoObject = nullptr;
  // The marker editing state the view reset clears.
  int32_t MarkerEditMode = 0;
  int32_t MarkerInitMode = 0;
  int32_t MarkerInitStep = 0;
  // The selected multi-line vertex (0 the marker position), and during a drag
  // the dragged control point.
  int32_t MarkerSegment = 0;
};

// A simple image list: the pictures of one kind, each added whole.
struct TImageList {
  std::vector<QImage> Images;
};

// The image lists the main window fills at creation and lends to the others.
struct TMainPictures {
  TImageList imgWPTask, imgLinkStatus, imgLbCheck, img_MailPlayers16, imgGlyphs, imgEmblems, imgm_Race16, imgm_Race8,
      imgRStyles, imgMailEvent32, imgm_OT32, imgm_FT32, imgm_SB32;
};

// The controls the main window lays out for pages and panels built apart:
// each page takes the ones named with its prefix.
struct TMainPageControls {
  // The neighbours grid of the planet's neighbours page.
  QWidget* pnCmdNG = nullptr;
  QLabel* pnCmdNG_Image = nullptr;
  QScrollBar *pnCmdNG_SBVer = nullptr, *pnCmdNG_SBHor = nullptr;
  QWidget* pnCmdNG_SBDummy = nullptr;
  // The map pick buttons of the task page, the planet page and the starbase
  // panel, and the fleet page's merge button.
  QToolButton* pnCmdFT_bnAddWPs = nullptr;
  QToolButton* pnCmdPT_bnSetRoute = nullptr;
  QToolButton* pnSumSB_bnMDTarget = nullptr;
  QToolButton* pnCmdFI_bnMerge = nullptr;
  // The task page's pop-up menus.
  QMenu *MNeighbours = nullptr, *MTemplate = nullptr, *MDuration = nullptr;
  // The ten summary panels by object type code (0 starbase, 1 none).
  QWidget* SummaryPanelByType[10] = {};
};

class TMainServices {
 public:
  // The window itself: the owner of pages built apart and of dialogs.
  virtual QWidget* Window() = 0;
  // Moves the star map's focus to the object (null: none), centring the view
  // on it; a planet's or fleet's page gives way to the neighbours page of the
  // focus unless the focus is the selection, which stays.
  virtual void FocusMapObject(TObject* object, bool centre) = 0;
  // Moves the focus to an object the command page shows of its own object (a
  // waypoint's or the route's target, a neighbour at the point): the page and
  // the selection stay.
  virtual void FocusPageObject(TObject* object) = 0;
  // Makes the own object the selected one (its command page follows) and focuses it.
  virtual void SelectOwnObject(TObject* object, bool centre) = 0;
  // The summary header and the choice of summary panel follow the focus.
  virtual void UpdateSummaryTab() = 0;
  virtual void UpdateSummary() = 0;
  // The command area: the mode's page, and its unsent-changes mark.
  virtual void SetCommandMode(int mode) = 0;
  virtual void MarkCommandPageDirty(int mode, bool dirty) = 0;
  // The command area shows (Ctrl+S hides it).
  virtual bool CommandAreaShown() const = 0;
  // The status bar's point read-out of a route line (index) and its object.
  virtual void ShowPointReadout(int index, const TObject* object) = 0;
  // The memo dialog of the focused object or of Selection().MemoObject; sender: the
  // header's memo button, or null from a table.
  virtual void bnCmdMemoClick(QObject* sender) = 0;
  // The star map's cursor by GameCursor number.
  virtual void SetMapCursor(int number) = 0;
  // Nonzero while a modal window shown from the main window is open.
  virtual uint8_t& ModalOpenFlag() = 0;
  virtual const TMainPictures& Pictures() const = 0;
  virtual const TMainPageControls& PageControls() const = 0;
  // The model's notices: a window subscribes to those it handles.
  virtual TNoticeRouter& Notices() = 0;
  // The window's selection and marker editing state.
  virtual TMainSelection& Selection() = 0;

 protected:
  ~TMainServices() = default;
};

// The main window's services; null until the start-up creates the window and
// again once it is gone.
TMainServices* MainServices();
// The main window as the owner of a dialog or box; null as above.
QWidget* MainWindowWidget();

// Marks a modal window shown from the main window for its lifetime, so that
// only the modal key table is active meanwhile (the normal one's Ctrl keys
// would switch the command page behind it). The mark it found is restored,
// also when the window is left by an exception, and a window shown from
// another modal one leaves the outer one marked.
class TModalOpenMark {
 public:
  TModalOpenMark() : TModalOpenMark(MainServices()) {}
  explicit TModalOpenMark(TMainServices* main);
  ~TModalOpenMark();
  TModalOpenMark(const TModalOpenMark&) = delete;
  TModalOpenMark& operator=(const TModalOpenMark&) = delete;

 private:
  // The main window may go while the modal window shows (the program ends).
  QPointer<QWidget> m_pWindow;
  TMainServices* m_pMain;
  uint8_t m_Saved = 0;
};

// The custom cursors of the map, panels and tool dialogs by number: 4 "ohand",
// 5 "chand", 6 "phand", 7 "scanner", 8 "add", 9 "empty", 10 "garbage"; the
// arrow for any other number.
QCursor GameCursor(int number);

// Shows a window modally and returns when it is hidden again.
void ShowModalWindow(QWidget* window);
// The top-level window of that object name, or null.
QWidget* FindAppWindow(const char* name);
// A text from the server as a menu item's caption: '&' stays a plain character
// (Platform::PlainCaption).
QString MenuItemText(const QString& text);

// Shows the hourglass for its lifetime (the drawing layer's guard).
using TWaitCursor = Platform::TWaitCursor;

}  // namespace Game
