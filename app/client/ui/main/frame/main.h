// The main window with the star map. It is created first, so it is the
// application's main window: the event loop ends when it is closed. It hosts the
// star map with its scroll bars, the map tool bar on the right edge, the status
// bar, the command area (summary header, summary panels, action pages with the
// mail and events windows docked), the main menu and the pop-up menus. It runs
// the client's idle loop, translates the accelerator keys, keeps the tray icon
// and the view bookmarks, and hands model notifications on to the other windows.
#pragma once
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldmap.h"
#include "client/ui/main/frame/accelerators.h"
#include "platform/ui/cursors.h"
#include "client/ui/main/map/buffermapview.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/mainhost.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/map/scannerview.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QScrollBar;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolButton;

namespace Platform {
class TIniFile;
}

#include "platform/ui/notifyevent.h"

namespace Game {

class TDockedWindow;
class TGameWindows;
class TListObject;
class TObject;
class TScannerView;
class TStatusPanels;

// The model notification as a Qt event (defined where every window can see it).
using TNotifyEvent = Platform::TNotifyEvent;

// The windows the main window forwards each notification to, in this order.
extern const char* const NotifiedWindows[8];

// A simple image list: the pictures of one kind, each added whole.
struct TImageList {
  std::vector<QImage> Images;
};

class TFMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFMain(QWidget* owner = nullptr);
  ~TFMain() override;

  // False when a picture the window needs could not be loaded at creation
  // (already reported): the program must end with exit status -1.
  bool Created() const { return m_Created; }

  // The placement to keep at the end of the run: any state but normal counts as
  // maximised; the bounds are taken in every state.
  void ReadPlacement(int32_t& isMaximized, int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;

  // Life cycle.
  void LoadMainTexts();
  // Captions of the item and of its direct sub-items from the section; an empty
  // or missing text leaves a caption as it is.
  static void TranslateMenu(const char* section, QAction* item, Platform::TIniFile& texts);
  // 0 no game, 1 game loaded, any other state only notifies; arrange forces the
  // table windows' placement in state 1.
  void ResetMainView(int32_t state, uint8_t arrange = 0);
  void ArrangeWindows();
  void FormResize();

  // The idle loop with its counters, the link state and the closing sequence.
  TIdleLoop& IdleLoop() { return m_IdleLoop; }
  // The window's answer to the game session; it keeps the shown clock.
  TMainSessionHost& GameSessionHost() { return m_SessionHost; }

  // Closes every modal window, message box and pop-up menu that shows the open
  // game's data (all but the server list and what it opened), each answered as
  // Cancel: a game closes only once nothing shows it. Answers how many.
  int CloseGameWindows();
  // Closes every one of them (the program ends).
  int CloseAllModalWindows();
  // The modal windows, boxes and pop-ups that show now, the lowest first.
  std::vector<QWidget*> ModalWindowsShown() const;

  // Keyboard and tray.
  bool AddTrayIcon();
  void BlinkTrayIcon();
  void RemoveTrayIcon();
  void OnTrayMessage(int reason);
  // An accelerator's command; answers whether it was acted on.
  bool OnAccelCommand(uint16_t command);
  void pcActionsTabChange();
  // The command page of the selected object (mode 3 to 7), with the focus
  // moved to that object.
  void ShowSelectedObjectPage(int mode);
  void pcFleetTabChange();
  void SelectFleetPageMode();

  // Menus and tool bar entries this window runs.
  void MainFileServersClick();
  void MainFileExitClick();
  void mmZoomClick(int index);
  void ScannerVFMenuClick(QAction* item);
  void bnScannerCmdClick();
  // The star map's layer and filter buttons: a plain layer sets its DrawFlags
  // bit from its state; the others open their tool dialog.
  void bnScannerLayerClick(QToolButton* button, uint32_t bit);
  void bnScannerGreedClick();
  void bnScannerRangeClick();
  void bnScannerPathsClick();
  void bnScannerBlowMineClick();
  void bnScannerMarkerClick();
  void bnScannerSelfMoveClick();
  void bnScannerSelfDesignClick();
  void bnScannerAlienMoveClick();
  void bnScannerAlienClassClick();
  void bnScannerRacesClick();
  void bnScannerMRefreshClick();
  // The server has answered the refresh request (or the answer is lost): the
  // refresh button may ask again.
  void MapRefreshAnswered();
  void MainViewFindClick();
  // Zoom index change from the keys, the wheel and the menus; checks the zoom menus' items.
  void ApplyZoom(int32_t index);

  // The command panel frame: layout, texts, reset, command modes, page
  // activation, unsent-changes flags and the routing of model notifications
  // (commandframe.cpp).
  virtual void OnModelNotify(uint8_t kind, uint8_t subKind, intptr_t value);
  virtual void LoadCommandTexts(Platform::TIniFile& texts);
  virtual void ResetCommandPanels();
  virtual void FreeCommandPanels();
  virtual void SetCommandMode(int mode);
  void ArrangeScanner();
  void ActivateCommandPage(QWidget* sheet);
  void SetObjectTab(QWidget* sheet);
  void ShowModePage();
  void ShowCurrentPage();
  void MarkCommandPageDirty(int mode, bool dirty);
  void bnCmdSendClick();
  void bnCmdCancelClick();

  // Focus and selection of map objects (mapfocus.cpp).
  void FocusMapObject(TObject* object, bool centre);
  virtual void SelectOwnObject(TObject* object, bool centre);
  void bnCmdPrevClick();
  void bnCmdNextClick();
  void bnCmdCenterClick();
  // A new marker of the shape code (0 point .. 4 circle) at the top-left of the view.
  void miMarkerClick(int shapeCode);

  // The star-map mouse (mapmouse.cpp). held: the buttons down during a move.
  void ScannerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void ScannerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y);
  void ScannerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MNeighboursClick(QAction* item);
  void SetMapPickMode(QAbstractButton* button);
  bool IsAddWayPointsMode() const;
  bool IsSetRouteMode() const;
  bool IsMDTargetMode() const;
  // The pixel of a map point in the paint box.
  QPoint UniverseToScreen(const TPoint& p) const;
  // Keeps the model's copy of the drag state in step.
  void SetMapMouseState(int32_t state);

  // Status bar read-outs (statusbar.cpp).
  void UpdateFocusStatus();
  void ShowPointReadout(int index, const TObject* object);
  void ShowMeasureReadout(int32_t x, int32_t y);
  void ShowMarkerReadout(int32_t x, int32_t y);
  virtual void ScannerStatusDrawPanel(int panel, QPainter& painter, const QRect& rect);

  // Summary header and the choice of summary panel (summaryheader.cpp).
  void UpdateSummaryTab();
  void UpdateSummary();
  void UpdateMemoButton();
  void imgCmdObjMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void imgCmdRaceMouseDown(int x, int y);
  void eCmdObjNameMouseUp();

  // Marker drawing and editing on the map (mapmouse.cpp): while the marker
  // panel's edit mode is on, the left button places and drags the edited
  // marker's points. The drag points are map units here.
  virtual bool MarkerDrawingActive() const;
  virtual void StopMarkerDrawing();
  virtual void MarkerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void MarkerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y);
  virtual void MarkerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // The position the marker read-out measures from and the marker that names it.
  virtual bool MarkerReadoutReference(TPoint& from, const TObject*& named) const;
  // index: the control point dragged, -1 while a new marker's point is placed.
  void BeginMarkerDrag(TPoint& p3, TPoint& p1, TPoint& p2, int index);
  void TrackMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift);
  void EndMarkerDrag(const TPoint& p3, TPoint& p1, TPoint& p2, bool ctrl, bool shift);
  void AddMarkerVertex(const TPoint& p);
  // The rubber outline of the edited marker on the shown map picture (not-xor: drawn twice it is gone).
  void DrawMarkerRubber(const TPoint& p3, const TPoint& p1, const TPoint& p2);
  // The mouse point as a marker point: the object within 5 pixels, else the
  // centre of the 5-pixel cell; false off the map unless clamped.
  bool SnapMarkerPoint(int x, int y, bool clamp, TPoint& p) const;
  TPoint MarkerP1, MarkerP2, MarkerP3;
  TPoint MarkerDragStart, MarkerDragOther, MarkerDragNext;
  // The marker panel as the map's editing sees it (installed by the program start).
  TMarkerEditing* MarkerPanel = nullptr;

  // The memo of the focused object or of MemoObject (a table's row); sender:
  // the header's memo button, or null from a table. The dialog itself is
  // built above this window: MemoDialog shows it (placed at the screen point
  // when one is given) and answers whether the memo changed.
  void bnCmdMemoClick(QObject* sender);
  bool (*MemoDialog)(QWidget* owner, const QPoint* at) = nullptr;

  virtual void ShowRaceHint(TObject* object, const QPoint& screen);
  virtual void bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

  // Hooks of the pages and summary panels built apart; null: none there yet.
  // Pages by command mode (the mail and events windows are MailForm and
  // EventsForm), summary panels by object type (0 the starbase).
  TCommandPage* CommandPages[8] = {};
  TSummaryPanel* SummaryHooks[10] = {};
  TWayPointEditing* WayPointEditor = nullptr;

  // Own members.
  const TAccelTable* GameAccel = nullptr;
  const TAccelTable* ModalAccel = nullptr;
  uint8_t ModalOpen = 0;
  int32_t MapMouseState = 0;
  int32_t DragIndex = 0;
  TObject* MeasureAnchor = nullptr;
  QWidget* CurrentSummaryPanel = nullptr;
  QWidget* CurrentCommandPage = nullptr;
  // The drag points P1, P2, P3 with their saved copies (pixels, or map units
  // for marker points).
  QPoint DragP1, DragP2, DragP3, SavedP1, SavedP2, SavedP3;
  std::string sDest;
  std::string sWP;
  TDockedWindow* MailForm = nullptr;
  TDockedWindow* EventsForm = nullptr;
  int32_t TrayBlinkPhase = 0;
  uint8_t InTray = 0;
  QIcon* TrayIconMain = nullptr;
  QIcon* TrayIconInfo = nullptr;

  // Controls (named as the layout names them).
  QWidget* Client = nullptr;
  TScannerView* Scanner = nullptr;
  QScrollBar* ScannerSBHor = nullptr;
  QScrollBar* ScannerSBVer = nullptr;
  QWidget* SBDummy = nullptr;
  QWidget* pnScanner = nullptr;
  TStatusPanels* ScannerStatus = nullptr;
  QWidget* pnCommand = nullptr;
  QWidget* pnSummaryWrap = nullptr;
  QTabWidget* pcSummaryTabs = nullptr;
  QTabWidget* pcActionsTab = nullptr;
  QTabWidget* pcFleetTab = nullptr;
  QWidget *tsActionObject = nullptr, *tsActionFleet = nullptr, *tsActionPlanet = nullptr, *tsActionEvents = nullptr,
          *tsActionMail = nullptr, *tsActionNeighbours = nullptr;
  QWidget *tsFleetTasks = nullptr, *tsFleetItems = nullptr, *tsFleetSplit = nullptr, *tsFleetMerge = nullptr;
  QWidget* pnCmdNG = nullptr;
  QLabel* pnCmdNG_Image = nullptr;
  QScrollBar *pnCmdNG_SBVer = nullptr, *pnCmdNG_SBHor = nullptr;
  QWidget* pnCmdNG_SBDummy = nullptr;
  QToolButton* bnCmdMemo = nullptr;
  QLabel* pnSumPT_imgNoInfo = nullptr;
  // The summary header.
  QWidget* pnImgCmdObj = nullptr;
  QLabel* imgCmdObj = nullptr;
  QLabel* imgCmdRace = nullptr;
  QLineEdit* eCmdObjName = nullptr;
  QLabel* vCmdDateReport = nullptr;
  QLabel* vCmdReportOld = nullptr;
  QToolButton* pnSumPTShowSB = nullptr;
  // The map pick buttons of the task page, the planet page and the starbase panel.
  QToolButton* pnCmdFT_bnAddWPs = nullptr;
  QToolButton* pnCmdPT_bnSetRoute = nullptr;
  QToolButton* pnSumSB_bnMDTarget = nullptr;
  QToolButton* pnCmdFI_bnMerge = nullptr;
  QMenuBar* MainMenu = nullptr;
  QMenu *MainFile = nullptr, *MainView = nullptr, *MainCommand = nullptr, *MainHelp = nullptr, *MainViewZoom = nullptr;
  QAction *MainFileServers = nullptr, *MainCommandDesign = nullptr, *MainCommandResearch = nullptr,
          *MainCommandPlayerRelations = nullptr;
  QMenu *ZoomMenu = nullptr, *ScannerVFMenu = nullptr, *MarkerMenu = nullptr, *GreedMenu = nullptr,
        *MNeighbours = nullptr, *MComposition = nullptr, *MTemplate = nullptr, *MDuration = nullptr;
  QToolButton* bnScannerCmd = nullptr;
  QToolButton* bnScannerVFilter = nullptr;
  QToolButton* bnScannerMRefresh = nullptr;
  // The ten summary panels by object type code (0 starbase, 1 none).
  QWidget* SummaryPanelByType[10] = {};

  // Image lists filled at creation.
  TImageList imgWPTask, imgLinkStatus, imgLbCheck, img_MailPlayers16, imgGlyphs, imgEmblems, imgm_Race16, imgm_Race8,
      imgRStyles, imgMailEvent32, imgm_OT32, imgm_FT32, imgm_SB32;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // The application-wide key and wheel handling; true when consumed.
  bool AppMessage(QObject* receiver, QEvent* e);

 private:
  void BuildLayout();
  void BuildMenus();
  void BuildToolBar();
  void BuildCommandArea();
  void BuildSummaryHeader();
  // Gives the star map's view its controls and pictures and installs it.
  void HostStarMap();
  // Rubber lines on the paint box, drawn twice to erase.
  void DrawRubberLine(const QPoint& a, const QPoint& b, bool clip);
  void FinishDrag();
  void FormCreate();
  bool LoadPictures();
  void FormDestroy();
  void DefaultHandler(const TNotifyEvent& e);
  // The windows a notification goes to, as last found (see DefaultHandler).
  QPointer<QWidget> m_NotifiedWindows[std::size(NotifiedWindows)];
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption);
  QToolButton* ToolButton(const char* name, int top, bool toggle);
  void SetLayerButtonsFromDrawFlags();

  bool m_Created = true;
  TBufferMapView m_MapView;
  TMainWorldHost m_WorldHost;
  TMainSessionHost m_SessionHost{*this};
  friend void InstallMainWindowSeams(TFMain& main);
  TIdleLoop m_IdleLoop{*this};
  // While a refresh request waits for its answer: checks once a second whether
  // the link was lost or the answer is overdue.
  QTimer* m_RefreshWait = nullptr;
  uint32_t m_RefreshSent = 0;
  // The login session and network client the request went out on.
  const void* m_RefreshLink[2] = {};
  QSystemTrayIcon* m_Tray = nullptr;
  TGameWindows* m_GameWindows = nullptr;
  // The key event last handled and where it went, to know it again while it
  // travels on to the parents of a control that ignored it.
  QPointer<QObject> m_LastKeyReceiver;
  const QEvent* m_LastKeyEvent = nullptr;
  struct {
    QEvent::Type type;
    int key;
    quint64 timestamp;
  } m_LastKey = {QEvent::None, 0, 0};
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

// Null until the start-up creates the main window; null again once it is gone.
extern TFMain* FMain;

// Marks a modal window shown from the main window for its lifetime, so that
// only the modal key table is active meanwhile (the normal one's Ctrl keys
// would switch the command page behind it). The mark it found is restored,
// also when the window is left by an exception, and a window shown from
// another modal one leaves the outer one marked.
class TModalOpenMark {
 public:
  TModalOpenMark() : TModalOpenMark(FMain) {}
  explicit TModalOpenMark(TFMain* main) : m_pMain(main), m_Saved(main != nullptr ? main->ModalOpen : 0) {
    if (main != nullptr) main->ModalOpen = 1;
  }
  ~TModalOpenMark() {
    if (!m_pMain.isNull()) m_pMain->ModalOpen = m_Saved;
  }
  TModalOpenMark(const TModalOpenMark&) = delete;
  TModalOpenMark& operator=(const TModalOpenMark&) = delete;

 private:
  // The main window may go while the modal window shows (the program ends).
  QPointer<TFMain> m_pMain;
  uint8_t m_Saved;
};

// True once all windows of the start-up exist; until then the main window
// leaves notifications to the default handling and its view reset leaves the
// other windows alone.
extern bool FormsCreated;

// The star-map focus, the selected own object (SelectedObject) and the one
// selected before: the world model's own selection under the window's names.
extern TObject*& FocusObject;
extern TListObject*& PreviousObject;
// The selected planet, or for a selected fleet the first planet at its point.
extern TListObject* SelectionPlanet;
// The object whose memo is being edited (null: none).
extern TObject* MemoObject;
// 1 while the star map highlights the focus (Ctrl+` held).
extern uint8_t FocusHighlight;
// The marker editing state the view reset clears.
extern int32_t MarkerEditMode;
extern int32_t MarkerInitMode;
extern int32_t MarkerInitStep;
// The selected multi-line vertex (0 the marker position), and during a drag
// the dragged control point.
extern int32_t MarkerSegment;

// Writes the server list file; null until the server list offers it.
extern bool (*SaveServerList)();

// The Help and Change Parameters items open windows built above this one: the
// program start installs them (null: the item does nothing). Help gets the
// help topic of its item (301 the introduction, 300 the player's guide).
struct TMainMenuDialogs {
  void (*ChangeParameters)() = nullptr;
  // The design window (Design) and the technology browser (Technologies).
  void (*Design)() = nullptr;
  void (*Technologies)() = nullptr;
  void (*About)(QWidget* owner) = nullptr;
  void (*Help)(QWidget* owner, int topic) = nullptr;
  void (*Research)() = nullptr;
  // The race wizard on the last race file, and read-only on the open game's race.
  void (*RaceWizard)() = nullptr;
  void (*ViewRace)() = nullptr;
  // The planet, fleet and other-object tables (shown beside the map), the
  // score and the relations windows (modal).
  void (*PlanetTable)() = nullptr;
  void (*FleetTable)() = nullptr;
  void (*OtherTable)() = nullptr;
  void (*Score)() = nullptr;
  void (*PlayerRelations)() = nullptr;
};
extern TMainMenuDialogs MainMenuDialogs;

// The battle viewer, built above this window: opening it for a battle (0: the
// list of stored battles), and the live battle object it may show, which the
// world model has it forget when the battle leaves. Installed by the program
// start (null: nothing happens).
struct TBattleViewerLink {
  void (*Open)(uint32_t battleId) = nullptr;
  bool (*ShowsLiveBattle)(const TListObject* battle) = nullptr;
  void (*ForgetBattleObject)() = nullptr;
};
extern TBattleViewerLink BattleViewerLink;

// The table windows above the main window: the world model's removals and
// the session's close reach their models through these.
struct TTableWindowHooks {
  void (*RemoveFleetRows)(TListObject* object) = nullptr;
  void (*RemoveOtherRows)(TListObject* object) = nullptr;
  void (*CloseTableModels)() = nullptr;
};
extern TTableWindowHooks TableWindowHooks;

// Makes the main window the answer of the lower layers: the model's
// notifications reach it as events, the world model's host is its own, and the
// game session's host is the window's. The program start installs
// them once the window exists; a test of the window installs them itself. The
// window's destructor removes them.
void InstallMainWindowSeams(TFMain& main);

}  // namespace Game
