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

#include "client/model/mail/mailstate.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldmap.h"
#include "client/ui/main/frame/accelerators.h"
#include "client/ui/main/frame/battleviewerlink.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/commandpages.h"
#include "client/ui/main/frame/framestate.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/mainhost.h"
#include "client/ui/main/frame/mainmenudialogs.h"
#include "client/ui/main/frame/mainmenus.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/maintoolbar.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/frame/mapmouse.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/main/frame/notifyevent.h"
#include "client/ui/main/frame/tablewindowlink.h"
#include "client/ui/main/map/buffermapview.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/ui/cursors.h"
#include "platform/ui/messagebox.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMoveEvent;
class QPainter;
class QScrollBar;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolButton;

namespace Platform {
class TIniFile;
}

namespace Game {

class TDockedWindow;
class TGameWindows;
class TListObject;
class TObject;
class TScannerView;
class TStatusPanels;
class TUserMail;

// Make the mail and events windows for the main window (the owner), which
// they subscribe through, over the mail part the main window was made with.
using TDockedWindowFactory = TDockedWindow* (*)(QWidget* owner, TMainServices& main, TMailState& mail);

// What the main window docks into its mail and events pages; a null factory
// gives the plain frame.
struct TDockedWindowFactories {
  TDockedWindowFactory MailFormFactory = nullptr;
  TDockedWindowFactory EventsFormFactory = nullptr;
};

class TFMain : public QMainWindow,
               public TMainServices,
               public TMainPictures,
               public TMainPageControls,
               public TMainToolButtons,
               public TMainMenuItems,
               private TMapMouseFrame,
               private TToolBarFrame,
               private TMenuFrame,
               private Platform::TModalBracket {
  Q_OBJECT

 public:
  // docked: the windows of its mail and events pages. mail: the game's mail
  // part, whose store's news blinks the action tabs and which the docked
  // windows are made over; it must outlive the window.
  TFMain(QWidget* owner, const TDockedWindowFactories& docked, TMailState& mail);
  ~TFMain() override;

  // The services the other windows use (mainservices.h).
  QWidget* Window() override { return this; }
  void SetMapCursor(int number) override;
  uint8_t& ModalOpenFlag() override { return ModalOpen; }
  const TMainPictures& Pictures() const override { return *this; }
  const TMainPageControls& PageControls() const override { return *this; }
  // The other windows' subscriptions; the frame's own parts subscribe to
  // its own router, which is routed first (OnModelNotify).
  TNoticeRouter& Notices() override { return m_WindowNotices; }
  TMainSelection& Selection() override { return m_Selection; }

  // False when a picture the window needs could not be loaded at creation
  // (already reported): the program must end with exit status -1.
  bool Created() const { return m_Created; }

  // The placement to keep: any state but normal counts as maximised; the
  // bounds are the normal place and size in every state.
  void ReadPlacement(int32_t& isMaximized, int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;
  // The placement is written as soon as it changes (a short run of moves
  // once), so that an end that runs no close keeps it too.
  void KeepPlacement();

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
  // The open game's event and mail store, null while there is none.
  TUserMail* MailStore() const { return m_Mail.MailStore; }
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
  void MainFileServersClick() override;
  // Writes the server list file after the server window closed; set by the
  // program start (null: nothing written).
  bool (*SaveServerList)() = nullptr;
  void MainFileExitClick() override;
  void mmZoomClick(int index) override;
  void ScannerVFMenuClick(QAction* item) override;

  // The star map's tool bar (maintoolbar.h); the names below forward to it.
  TMainToolBar& ToolBar() { return m_ToolBar; }
  void bnScannerCmdClick() { m_ToolBar.bnScannerCmdClick(); }
  void MapRefreshAnswered() { m_ToolBar.MapRefreshAnswered(); }
  void MainViewFindClick() override;
  // Zoom index change from the keys, the wheel and the menus; checks the zoom menus' items.
  void ApplyZoom(int32_t index);
  // A model notice arriving through the game context's up-calls: sent, it is
  // handled (DefaultHandler: the frame's own parts, then the windows
  // subscribed through Notices()) before this returns; posted, after the
  // current message of the user-interface thread.
  void SendNotice(TNotice notice, intptr_t value);
  void PostNotice(TNotice notice, intptr_t value);

  // The command panel frame: layout, texts, reset, command modes, page
  // activation, unsent-changes flags (commandframe.cpp). A model notification
  // goes first to the frame's own parts subscribed to it.
  virtual void OnModelNotify(TNotice notice, intptr_t value);
  virtual void LoadCommandTexts(Platform::TIniFile& texts);
  virtual void ResetCommandPanels();
  virtual void FreeCommandPanels();
  void SetCommandMode(int mode) override;
  void ArrangeScanner();
  void ActivateCommandPage(QWidget* sheet);
  void SetObjectTab(QWidget* sheet);
  void ShowModePage();
  void ShowCurrentPage();
  void MarkCommandPageDirty(int mode, bool dirty) override;
  bool CommandAreaShown() const override { return !pnCommand->isHidden(); }
  const TCommandAreaState& CommandArea() const { return m_CommandArea; }
  void bnCmdSendClick();
  void bnCmdCancelClick();

  // Focus and selection of map objects (mapfocus.cpp). The summary header
  // and the command page below it show one object: focusing anything but the
  // selection takes a planet's or fleet's page to the neighbours page of the
  // focus (the selection stays), and an object page that comes up focuses
  // the selection again.
  void FocusMapObject(TObject* object, bool centre) override;
  void FocusPageObject(TObject* object) override;
  void SelectOwnObject(TObject* object, bool centre) override;
  // The page shown is a planet or fleet page.
  bool ShowsObjectPage() const;
  void bnCmdPrevClick();
  void bnCmdNextClick();
  void bnCmdCenterClick();
  // A new marker of the shape code (0 point .. 4 circle) at the top-left of the view.
  void miMarkerClick(int shapeCode) override;

  // The star-map mouse and selection (mapmouse.h); the names below forward to it.
  TMapMouse& MapMouse() { return m_MapMouse; }
  const TMapMouse& MapMouse() const { return m_MapMouse; }
  void ScannerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    m_MapMouse.ScannerMouseDown(button, shift, x, y);
  }
  void ScannerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y) {
    m_MapMouse.ScannerMouseMove(held, shift, x, y);
  }
  void ScannerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    m_MapMouse.ScannerMouseUp(button, shift, x, y);
  }
  void StopMarkerDrawing() { m_MapMouse.StopMarkerDrawing(); }
  bool MarkerReadoutReference(TPoint& from, const TObject*& named) const {
    return m_MapMouse.MarkerReadoutReference(from, named);
  }

  // Status bar read-outs (statusbar.cpp).
  void UpdateFocusStatus() override;
  void ShowPointReadout(int index, const TObject* object) override;
  void ShowMeasureReadout(int32_t x, int32_t y) override;
  void ShowMarkerReadout(int32_t x, int32_t y) override;
  virtual void ScannerStatusDrawPanel(int panel, QPainter& painter, const QRect& rect);

  // Summary header and the choice of summary panel (summaryheader.cpp).
  void UpdateSummaryTab() override;
  void UpdateSummary() override;
  void UpdateMemoButton();
  void imgCmdObjMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void imgCmdRaceMouseDown(int x, int y);
  void eCmdObjNameMouseUp();

  // The marker panel as the map's editing sees it (installed by the program start).
  TMarkerEditing* MarkerPanel = nullptr;

  // The memo of the focused object or of Selection().MemoObject (a table's row); sender:
  // the header's memo button, or null from a table. The dialog itself is
  // built above this window: MemoDialog shows it (placed at the screen point
  // when one is given) for the object and answers whether the memo changed.
  void bnCmdMemoClick(QObject* sender) override;
  bool (*MemoDialog)(QWidget* owner, TObject* object, const QPoint* at) = nullptr;

  virtual void ShowRaceHint(TObject* object, const QPoint& screen);
  // The map refresh request; the tool bar does it.
  void bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

  // The action pages built apart, by command mode (the mail and events
  // windows are MailForm and EventsForm).
  TCommandPages& Pages() { return m_Pages; }
  // Hooks of the summary panels built apart, by object type (0 the starbase);
  // null: none there yet.
  TSummaryPanel* SummaryHooks[10] = {};
  TWayPointEditing* WayPointEditor = nullptr;

  // Own members.
  const TAccelTable* GameAccel = nullptr;
  const TAccelTable* ModalAccel = nullptr;
  uint8_t ModalOpen = 0;
  QWidget* CurrentSummaryPanel = nullptr;
  QWidget* CurrentCommandPage = nullptr;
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

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

  // The application-wide key and wheel handling; true when consumed.
  bool AppMessage(QObject* receiver, QEvent* e);

 private:
  void BuildLayout();
  void BuildCommandArea();
  void BuildSummaryHeader();
  // Gives the star map's view its controls and pictures and installs it.
  void HostStarMap();
  void FormCreate();
  bool LoadPictures();
  void FormDestroy();
  void DefaultHandler(const TNotifyEvent& e);
  // The frame's own subscriptions, made with the window (commandframe.cpp).
  void SubscribeCommandNotices();
  void SubscribeSummaryNotices();
  // The server list and the find dialog sit below the frame and cannot reach
  // its services: the frame subscribes them (main.cpp).
  void SubscribeLowerWindows();
  TNoticeRouter m_Notices;
  TNoticeRouter m_WindowNotices;
  TCommandPages m_Pages;
  TCommandAreaState m_CommandArea;
  TMainSelection m_Selection;
  // What the tool bar needs of the frame.
  TMainToolButtons& ToolButtons() override { return *this; }
  QMenu* ZoomPopup() override { return ZoomMenu; }
  QMenu* ViewFilterPopup() override { return ScannerVFMenu; }
  QMenu* NewMarkerPopup() override { return MarkerMenu; }
  void ShowCommandArea(bool shown) override;
  // What the star-map mouse needs of the frame.
  TScannerView* MapPaintBox() override { return Scanner; }
  TMarkerEditing* MarkerEditing() override { return MarkerPanel; }
  TWayPointEditing* WayPointEditing() override { return WayPointEditor; }
  // What the menus need of the frame.
  QMainWindow* MenuWindow() override { return this; }
  TMainMenuItems& MenuItems() override { return *this; }
  TMainPageControls& PageMenus() override { return *this; }
  TMainServices& Services() override { return *this; }

  bool m_Created = true;
  // The normal place the window opens at: the kept one, or the screen's free
  // area when none was kept or it no longer lies on the screen.
  QRect NormalPlace() const;
  void PlacementChanged();
  QTimer* m_PlaceTimer = nullptr;
  TBufferMapView m_MapView;
  TMainWorldHost m_WorldHost;
  TMapMouse m_MapMouse{*static_cast<TMapMouseFrame*>(this)};
  // The main menu and the pop-up menus (mainmenus.h).
  TMainMenus m_Menus{*static_cast<TMenuFrame*>(this)};
  // The tool bar on the map's right edge (maintoolbar.h).
  TMainToolBar m_ToolBar{*static_cast<TToolBarFrame*>(this)};
  TMainSessionHost m_SessionHost{*this};
  // A message box marks the window modal while it shows (ModalOpen).
  int Enter() override;
  void Leave(int saved) override;

  friend void InstallMainWindowSeams(TFMain& main);
  TMailState& m_Mail;
  TIdleLoop m_IdleLoop{*this};
  // Above 0 while a page focuses an object it shows of its own object.
  int m_FocusFromPage = 0;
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

// Makes the main window the answer of the lower layers: the model's
// notifications reach it as events, the world model's host is its own, and the
// game session's host is the window's. The program start installs
// them once the window exists; a test of the window installs them itself. The
// window's destructor removes them.
void InstallMainWindowSeams(TFMain& main);

}  // namespace Game
