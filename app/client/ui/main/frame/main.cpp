/*
 * Builds the client's main window and runs it: layout, pictures, texts, stored placement, input
 * routing, notices and the tray icon. Construction has a fixed order: widgets, docked windows,
 * notice subscriptions, then FormCreate, which loads pictures, binds the star map and installs an
 * application-wide event filter. After that, keys and the wheel go through eventFilter to
 * AppMessage and OnAccelCommand, while notices go through event to DefaultHandler. ResetMainView
 * switches between the intro and a game. ModalOpen selects the accelerator table, and
 * Frame().FormsCreated holds back notices and placement writes until the windows exist.
 */
#include "client/ui/main/frame/main.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/heldobject.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/dockedwindow.h"
#include "client/ui/main/frame/gamewindows.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/map/mapview.h"
#include "client/ui/main/map/scannerview.h"
#include "client/ui/main/map/starmap.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "platform/gdi/blit.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"
#include "platform/ui/skin.h"

namespace Game {

namespace {

constexpr const char kProductName[] = "Orvane";
constexpr int kToolBarWidth = 40;
constexpr int kScrollBarSize = 16;
constexpr int kStatusHeight = 20;
// The status bar's date panel's initial width.
constexpr int kDatePanelWidth = 90;
constexpr int kNumberPanelWidth = 50;
// A starting width; FormResize widens panels 1 and 2 when the coordinate they show needs more room
// and does not shrink them again.
constexpr int kCoordinatePanelWidth = 75;
// Room for a summary panel (356 pixels) at its left of 5 and the frame round it.
constexpr int kCommandWidth = 366;
constexpr int kInitialClientWidth = 903;
constexpr int kInitialClientHeight = 578;
// Besides limiting the window's size, the two minimums decide whether a stored placement is
// usable: NormalPlace drops one that is smaller in either direction.
constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 586;
constexpr int kTrayIconId = 666;
// How long after a move or resize the window's place is written.
constexpr int kPlaceWriteDelayMs = 200;

// Ends a local event loop when the watched window is hidden or destroyed.
class THideWatcher : public QObject {
 public:
  // The loop has two ways to end: the filter sees the window hide or close, and the destroyed
  // signal covers a window deleted while the loop still runs.
  THideWatcher(QWidget* window, QEventLoop& loop) : m_Loop(loop) {
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  }
  // Returns false so that the window still handles its own hide or close; the watcher looks on and
  // consumes nothing.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide || e->type() == QEvent::Close) m_Loop.quit();
    return false;
  }

 private:
  QEventLoop& m_Loop;
};

// A read-only field counts as not editable. AppMessage uses this to tell whether Shift with a
// digit is typing a symbol into a text or storing a view bookmark.
bool IsEditableText(QObject* o) {
  if (auto* e = qobject_cast<QLineEdit*>(o)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(o)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QAbstractSpinBox*>(o)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QComboBox*>(o)) return e->isEditable();
  return false;
}

// The digit 1..6 of a key of the main keyboard, with or without Shift; 0 for
// any other key. Shift turns the digit into a symbol that depends on the layout,
// so the key's position (its scan code) decides where the platform gives one.
int BookmarkDigit(const QKeyEvent& e) {
  // Keypad digits are left alone, so they do not store or recall bookmarks.
  if (e.modifiers() & Qt::KeypadModifier) return 0;
  if (e.key() >= Qt::Key_1 && e.key() <= Qt::Key_6) return e.key() - Qt::Key_1 + 1;
  const quint32 scan = e.nativeScanCode();
  // Scan codes 10 to 15 stand for the digits 1 to 6 here: a scan code of 12 gives 3. Other codes
  // fall through to the symbol table.
  if (scan >= 10 && scan <= 15) return static_cast<int>(scan) - 9;
  static const int kShifted[6] = {Qt::Key_Exclam, Qt::Key_At,      Qt::Key_NumberSign,
                                  Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum};
  // Last resort when neither the key nor its position decided: the symbols are in digit order, so
  // Key_NumberSign at index 2 gives 3.
  for (int i = 0; i < 6; ++i)
    if (e.key() == kShifted[i]) return i + 1;
  return 0;
}

// The integer division drops a remainder, so a picture 65 pixels wide halved comes out 32 wide.
// The aspect ratio is ignored because both sides are already divided alike.
QImage Scaled(const QImage& image, int divisor) {
  return image.scaled(image.width() / divisor, image.height() / divisor, Qt::IgnoreAspectRatio,
                      Qt::SmoothTransformation);
}

// A picture halved and cut into frames 32 pixels high from the top, each masked black.
void AddFrames(TImageList& list, const QImage& picture) {
  // A picture 128 pixels high halves to 64 and yields frames at 0 and 32. If the half is no
  // multiple of 32, the last frame reaches past the bottom and QImage::copy fills the rest with
  // zero pixels, so the frames keep one height.
  const QImage half = Scaled(picture, 2);
  for (int top = 0; top < half.height(); top += 32)
    list.Images.push_back(MaskedImage(half.copy(0, top, half.width(), 32), qRgb(0, 0, 0)));
}

QString Text(const std::string& text) { return Platform::ToQString(text.c_str()); }

void SetTag(QWidget* w, int tag) { w->setProperty("Tag", tag); }

}  // namespace

// Numbers 4 to 10 select a row of the table at number minus 4, so 7, the cursor ResetMainView puts
// on the map, is "scanner" with a cross as its fallback.
QCursor GameCursor(int number) {
  static const struct {
    const char* resource;
    Qt::CursorShape fallback;
  } kCursors[] = {{"ohand", Qt::OpenHandCursor},   {"chand", Qt::ClosedHandCursor}, {"phand", Qt::PointingHandCursor},
                  {"scanner", Qt::CrossCursor},    {"add", Qt::DragCopyCursor},     {"empty", Qt::BlankCursor},
                  {"garbage", Qt::ForbiddenCursor}};
  // This check keeps the subtraction below inside the seven rows; a number outside the range gets
  // the plain arrow.
  if (number < 4 || number > 10) return QCursor(Qt::ArrowCursor);
  const auto& c = kCursors[number - 4];
  const QImage picture = LoadResourcePicture(c.resource);
  if (!picture.isNull()) return QCursor(QPixmap::fromImage(picture));
  return QCursor(c.fallback);
}

// Blocks the caller until the window is gone. A QDialog brings its own loop; another kind of
// widget is made application modal and a local loop waits for THideWatcher to end it. A null
// window returns at once, so callers may pass the result of FindAppWindow directly.
void ShowModalWindow(QWidget* window) {
  if (!window) return;
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->exec();
    return;
  }
  // The window may be deleted while the loop runs, so it is touched afterwards through the guarded
  // pointer.
  QPointer<QWidget> guard = window;
  QEventLoop loop;
  THideWatcher watcher(window, loop);
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  // If show did not make the window visible, no hide event would come to end the loop, so it is
  // not entered.
  if (window->isVisible()) loop.exec();
  // A surviving window goes back to non-modal, so that a later plain show does not block the rest
  // of the client.
  if (guard) {
    guard->removeEventFilter(&watcher);
    guard->setWindowModality(Qt::NonModal);
  }
}

// Matches the object name exactly, among top-level widgets, hidden ones included. It returns null
// for a window that does not exist yet, so callers test the pointer, and often isVisible as well.
QWidget* FindAppWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

QString MenuItemText(const QString& text) { return Platform::PlainCaption(text); }

// ---------------------------------------------------------------------------
// Construction

TFMain::TFMain(QWidget* owner, const TDockedWindowFactories& docked, TMailState& mail)
    : QMainWindow(owner), m_Mail(mail) {
  setObjectName("FMain");
  setWindowTitle(kProductName);
  // The layout comes first because the docked windows below are attached to tsActionMail and
  // tsActionEvents, which it creates.
  BuildLayout();
  // A missing factory is allowed: a plain TDockedWindow then takes the place, so that MailForm and
  // EventsForm can be used without a null test.
  MailForm = docked.MailFormFactory ? docked.MailFormFactory(this, *this, m_Mail) : new TDockedWindow(this);
  // The name is filled in only when the factory left it empty, which keeps a name the form gave
  // itself.
  if (MailForm->objectName().isEmpty()) MailForm->setObjectName("MailForm");
  MailForm->SetDockParent(tsActionMail);
  EventsForm = docked.EventsFormFactory ? docked.EventsFormFactory(this, *this, m_Mail) : new TDockedWindow(this);
  if (EventsForm->objectName().isEmpty()) EventsForm->setObjectName("EventsForm");
  EventsForm->SetDockParent(tsActionEvents);
  SubscribeCommandNotices();
  SubscribeSummaryNotices();
  SubscribeLowerWindows();
  // Set before FormCreate runs, so that code reached from there can already find the frame.
  Frame().FMain = this;
  // Comes last because it resizes the window, loads texts and resets the view, and those steps use
  // the widgets and docked windows made above.
  FormCreate();
}

// Registers the window's host objects with the world, the session and the message boxes. The
// destructor takes these registrations back, so a new one here needs its counterpart there.
void InstallMainWindowSeams(TFMain& main) {
  SetWorldHost(&main.m_WorldHost);
  SetSessionHost(&main.m_SessionHost);
  // A session that exists before the window is installed is handed to the world here.
  if (Session().Universe != nullptr) World().MapSession = Session().Universe;
  // Every message box marks the main window modal while it shows.
  Platform::SetModalBracket(&main);
}

// Enter and Leave bracket a message box. Enter hands back the former value so that brackets nest:
// an outer box saves 0, an inner one saves 1 and restores 1, and the flag drops to 0 only when the
// outer one leaves.
int TFMain::Enter() {
  const int saved = ModalOpen;
  ModalOpen = 1;
  return saved;
}

void TFMain::Leave(int saved) { ModalOpen = static_cast<uint8_t>(saved); }

TFMain::~TFMain() {
  FormDestroy();
  // The identity tests here and below leave a registration alone when another object has taken it
  // over in the meantime.
  if (&MapView() == &m_MapView) SetMapView(nullptr);
  // The back buffer is not owned by the window, so its pointers to the scanner and scroll bars are
  // cleared before those child widgets are destroyed.
  if (MapState().BackBuffer) MapState().BackBuffer->SetControls(nullptr, nullptr, nullptr, nullptr);
  SetWorldHost(nullptr);
  // The session's host goes with the window that answers it.
  if (&SessionHost() == &m_SessionHost) {
    SetSessionHost(nullptr);
    // The world lets go of the session's universe only if that is still the one it refers to.
    if (Session().Universe != nullptr && World().MapSession == Session().Universe) World().MapSession = nullptr;
  }
  if (Platform::ModalBracket() == this) Platform::SetModalBracket(nullptr);
  if (Frame().FMain == this) Frame().FMain = nullptr;
}

// Returns 0 while m_GameWindows is null, which is the case until the end of FormCreate.
int TFMain::CloseGameWindows() {
  if (m_GameWindows == nullptr) return 0;
  // A window's own close must not ask anything now: its question would run a
  // loop of its own under the game that is closing.
  const Platform::TRefuseBoxes refuse;
  return m_GameWindows->CloseGameWindows();
}

int TFMain::CloseAllModalWindows() {
  if (m_GameWindows == nullptr) return 0;
  // Boxes are refused for the whole call, as in CloseGameWindows, because the object lives until
  // the function returns.
  const Platform::TRefuseBoxes refuse;
  return m_GameWindows->CloseAll();
}

std::vector<QWidget*> TFMain::ModalWindowsShown() const {
  return m_GameWindows != nullptr ? m_GameWindows->Shown() : std::vector<QWidget*>();
}

// Creates the central area. The map, scroll bars, tool bar, status bar and command area are
// children of Client without a layout manager, so ArrangeScanner has to place them after a change
// of size or visibility.
void TFMain::BuildLayout() {
  Client = new QWidget(this);
  Client->setObjectName("Client");
  Client->setAutoFillBackground(true);
  setCentralWidget(Client);

  Scanner = new TScannerView(Client);
  // Without tracking, Qt reports moves only while a button is held, and ScannerMouseMove would
  // miss the plain hovering of the mouse.
  Scanner->setMouseTracking(true);
  Scanner->installEventFilter(this);
  ScannerSBHor = new QScrollBar(Qt::Horizontal, Client);
  ScannerSBHor->setObjectName("ScannerSBHor");
  ScannerSBHor->setFixedHeight(kScrollBarSize);
  ScannerSBVer = new QScrollBar(Qt::Vertical, Client);
  ScannerSBVer->setObjectName("ScannerSBVer");
  ScannerSBVer->setFixedWidth(kScrollBarSize);
  SBDummy = new QWidget(Client);
  SBDummy->setObjectName("SBDummy");
  for (QWidget* w : {static_cast<QWidget*>(ScannerSBHor), static_cast<QWidget*>(ScannerSBVer), SBDummy}) w->hide();

  auto* toolBar = new QFrame(Client);
  toolBar->setObjectName("pnScanner");
  toolBar->setFrameShape(QFrame::StyledPanel);
  toolBar->setFixedWidth(kToolBarWidth);
  pnScanner = toolBar;
  m_ToolBar.Build(toolBar);

  // The panel indexes are used throughout: 0 is the number, 1 and 2 the coordinates, 3 and 4 share
  // the width left over, 5 is the date, and 6 is drawn by ScannerStatusDrawPanel. FormResize
  // relies on this order.
  ScannerStatus = new TStatusPanels(
      Client, {kNumberPanelWidth, kCoordinatePanelWidth, kCoordinatePanelWidth, 200, 280, kDatePanelWidth, 22});
  ScannerStatus->setObjectName("ScannerStatus");
  ScannerStatus->setFixedHeight(kStatusHeight);
  ScannerStatus->SetOwnerDrawn(6, true);
  ScannerStatus->SetBevel(6, false);
  ScannerStatus->SetDrawPanel(
      [this](int panel, QPainter& painter, const QRect& rect) { ScannerStatusDrawPanel(panel, painter, rect); });

  // Built before the loop over the labels below, so that the labels of the command area are set to
  // plain text too.
  BuildCommandArea();
  m_Menus.Build();
  // No label of the window reads its text as markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}

// Builds the area right of the map: the summary frame on top and the action pages below, stretched
// to fill. Widgets get object names because buttons are later found by name to connect them and to
// give them icons and texts.
void TFMain::BuildCommandArea() {
  pnCommand = new QFrame(Client);
  pnCommand->setObjectName("pnCommand");
  pnCommand->resize(kCommandWidth, 400);
  auto* column = new QVBoxLayout(pnCommand);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  pnSummaryWrap = new QFrame(pnCommand);
  pnSummaryWrap->setObjectName("pnSummaryWrap");
  static_cast<QFrame*>(pnSummaryWrap)->setFrameShape(QFrame::StyledPanel);
  pnSummaryWrap->setFixedHeight(230);
  column->addWidget(pnSummaryWrap);
  bnCmdMemo = new QToolButton(pnSummaryWrap);
  bnCmdMemo->setObjectName("bnCmdMemo");
  // With the area 366 wide, the button starts at 336 and ends at 360, which keeps it in the top
  // right corner inside the frame.
  bnCmdMemo->setGeometry(kCommandWidth - 30, 4, 24, 24);
  connect(bnCmdMemo, &QToolButton::clicked, this, [this] { bnCmdMemoClick(bnCmdMemo); });

  // The summary panels live on a hidden page control until the header shows one.
  pcSummaryTabs = new QTabWidget(pnCommand);
  pcSummaryTabs->setObjectName("pcSummaryTabs");
  pcSummaryTabs->hide();
  // The numbers are object types, as Type() returns them: 2 and 7 are the types for which
  // pcActionsTabChange opens the planet and fleet modes. There is no row for 1, so that slot of
  // SummaryPanelByType gets no panel here.
  static const struct {
    int type;
    const char* name;
  } kSummaries[] = {{0, "pnSumSB"}, {2, "pnSumPT"}, {3, "pnSumGT"}, {4, "pnSumMF"}, {5, "pnSumDR"},
                    {6, "pnSumMP"}, {7, "pnSumFT"}, {8, "pnSumBT"}, {9, "pnSumMR"}};
  for (const auto& s : kSummaries) {
    auto* panel = new QWidget(pcSummaryTabs);
    panel->setObjectName(s.name);
    pcSummaryTabs->addTab(panel, QString());
    SummaryPanelByType[s.type] = panel;
  }
  pnSumPT_imgNoInfo = new QLabel(SummaryPanelByType[2]);
  pnSumPT_imgNoInfo->setObjectName("pnSumPT_imgNoInfo");
  // One of three checkable buttons that start a pick on the map. Each passes itself to
  // SetMapPickMode, which is how the map mouse code knows which pick was asked for.
  pnSumSB_bnMDTarget = new QToolButton(SummaryPanelByType[0]);
  pnSumSB_bnMDTarget->setObjectName("pnSumSB_bnMDTarget");
  pnSumSB_bnMDTarget->setCheckable(true);
  connect(pnSumSB_bnMDTarget, &QToolButton::clicked, this, [this] { m_MapMouse.SetMapPickMode(pnSumSB_bnMDTarget); });
  BuildSummaryHeader();

  pcActionsTab = new QTabWidget(pnCommand);
  pcActionsTab->setObjectName("pcActionsTab");
  column->addWidget(pcActionsTab, 1);
  // Adds a page without a title and returns it, so that the page can be kept in a member.
  auto sheet = [](QTabWidget* tabs, const char* name) {
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, QString());
    return page;
  };
  // Gives the parent a vertical layout holding one named panel. Use it once for a parent, since a
  // widget takes a single layout. Later code casts page->layout() to QVBoxLayout to add rows
  // beneath the panel, so the layout's type matters.
  auto panel = [](QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p);
    return p;
  };
  tsActionObject = sheet(pcActionsTab, "tsActionObject");
  (new QVBoxLayout(tsActionObject))->setContentsMargins(0, 0, 0, 0);
  tsActionFleet = sheet(pcActionsTab, "tsActionFleet");
  tsActionPlanet = sheet(pcActionsTab, "tsActionPlanet");
  tsActionEvents = sheet(pcActionsTab, "tsActionEvents");
  tsActionMail = sheet(pcActionsTab, "tsActionMail");
  tsActionNeighbours = sheet(pcActionsTab, "tsActionNeighbours");
  // The player cannot choose these two tabs directly; their modes are reached through
  // tsActionObject in pcActionsTabChange, depending on the type of the selected object.
  pcActionsTab->setTabVisible(pcActionsTab->indexOf(tsActionFleet), false);
  pcActionsTab->setTabVisible(pcActionsTab->indexOf(tsActionPlanet), false);
  tsActionEvents->setProperty("ImageIndex", 1);
  tsActionMail->setProperty("ImageIndex", 3);
  tsActionNeighbours->setProperty("ImageIndex", 5);

  auto* fleetColumn = new QVBoxLayout(tsActionFleet);
  fleetColumn->setContentsMargins(0, 0, 0, 0);
  auto* navigate = new QWidget(tsActionFleet);
  navigate->setObjectName("pnFleetNavigate");
  auto* navigation = new QHBoxLayout(navigate);
  navigation->setContentsMargins(2, 2, 2, 2);
  // The suffixes _F and _P tell the fleet buttons from the planet ones. Both sets are looked up by
  // these names below and in LoadPictures, so a renamed button must be changed in all these
  // places.
  for (const char* name : {"bnCmdPrev_F", "bnCmdCenter_F", "bnCmdNext_F"}) {
    auto* b = new QToolButton(navigate);
    b->setObjectName(name);
    navigation->addWidget(b);
  }
  pnCmdFT_bnAddWPs = new QToolButton(navigate);
  pnCmdFT_bnAddWPs->setObjectName("pnCmdFT_bnAddWPs");
  pnCmdFT_bnAddWPs->setCheckable(true);
  // The map pick buttons carry a sign, as the starbase panel's target pick does.
  pnCmdFT_bnAddWPs->setText(QStringLiteral("+"));
  navigation->addWidget(pnCmdFT_bnAddWPs);
  navigation->addStretch(1);
  fleetColumn->addWidget(navigate);
  pcFleetTab = new QTabWidget(tsActionFleet);
  pcFleetTab->setObjectName("pcFleetTab");
  fleetColumn->addWidget(pcFleetTab, 1);
  tsFleetTasks = sheet(pcFleetTab, "tsFleetTasks");
  tsFleetItems = sheet(pcFleetTab, "tsFleetItems");
  tsFleetSplit = sheet(pcFleetTab, "tsFleetSplit");
  tsFleetMerge = sheet(pcFleetTab, "tsFleetMerge");
  panel(tsFleetTasks, "pnCmdFT");
  panel(tsFleetItems, "pnCmdFI");
  panel(tsFleetSplit, "pnCmdFS");
  panel(tsFleetMerge, "pnCmdFM");
  // The table uses pointers to members, so it can be static while the pages belong to this window.
  // The items page has no row and so gets no send and cancel buttons. The loop needs the pages and
  // their layouts from the calls above.
  static const struct {
    QWidget* TFMain::*page;
    const char* send;
    const char* cancel;
  } kSendPairs[] = {{&TFMain::tsFleetTasks, "bnSend_Tasks", "bnCancel_Tasks"},
                    {&TFMain::tsFleetMerge, "bnSend_Merge", "bnCancel_Merge"},
                    {&TFMain::tsFleetSplit, "bnSend_Split", "bnCancel_Split"}};
  for (const auto& p : kSendPairs) {
    QWidget* page = this->*p.page;
    auto* row = new QWidget(page);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->addStretch(1);
    for (const char* name : {p.send, p.cancel}) {
      auto* b = new QPushButton(row);
      b->setObjectName(name);
      // Both buttons start disabled.
      b->setEnabled(false);
      buttons->addWidget(b);
      // Comparing pointers is enough here, because name was copied from p.send or p.cancel; no
      // text comparison is needed.
      const bool send = name == p.send;
      connect(b, &QPushButton::clicked, this, [this, send] { send ? bnCmdSendClick() : bnCmdCancelClick(); });
    }
    static_cast<QVBoxLayout*>(page->layout())->addWidget(row);
  }

  // The planet page places its controls itself: the navigation buttons at
  // the bottom left, the route pick beside the queue list's buttons.
  QWidget* planet = panel(tsActionPlanet, "pnCmdPT");
  int left = 3;
  // Each button is 25 wide and the step is 27, so they stand at 3, 30 and 57 with a gap of 2
  // pixels.
  for (const char* name : {"bnCmdPrev_P", "bnCmdCenter_P", "bnCmdNext_P"}) {
    auto* b = new QToolButton(planet);
    b->setObjectName(name);
    b->setGeometry(left, 263, 25, 25);
    left += 27;
  }
  pnCmdPT_bnSetRoute = new QToolButton(planet);
  pnCmdPT_bnSetRoute->setObjectName("pnCmdPT_bnSetRoute");
  pnCmdPT_bnSetRoute->setCheckable(true);
  pnCmdPT_bnSetRoute->setText(QStringLiteral("\u2192"));
  pnCmdPT_bnSetRoute->setGeometry(169, 239, 20, 20);
  connect(pnCmdPT_bnSetRoute, &QToolButton::clicked, this, [this] { m_MapMouse.SetMapPickMode(pnCmdPT_bnSetRoute); });
  connect(pnCmdFT_bnAddWPs, &QToolButton::clicked, this, [this] { m_MapMouse.SetMapPickMode(pnCmdFT_bnAddWPs); });
  pnCmdFI_bnMerge = new QToolButton(tsFleetItems);
  pnCmdFI_bnMerge->setObjectName("pnCmdFI_bnMerge");
  static_cast<QVBoxLayout*>(tsFleetItems->layout())->addWidget(pnCmdFI_bnMerge);
  // The lookup by name needs the buttons to exist, so these connections come after both pages are
  // built. The fleet and the planet button share one handler, which therefore cannot tell which
  // page was clicked.
  for (const char* name : {"bnCmdPrev_F", "bnCmdPrev_P"})
    connect(Platform::FindFormComponent<QToolButton>(this, name), &QToolButton::clicked, this,
            [this] { bnCmdPrevClick(); });
  for (const char* name : {"bnCmdNext_F", "bnCmdNext_P"})
    connect(Platform::FindFormComponent<QToolButton>(this, name), &QToolButton::clicked, this,
            [this] { bnCmdNextClick(); });
  for (const char* name : {"bnCmdCenter_F", "bnCmdCenter_P"})
    connect(Platform::FindFormComponent<QToolButton>(this, name), &QToolButton::clicked, this,
            [this] { bnCmdCenterClick(); });

  pnCmdNG = panel(tsActionNeighbours, "pnCmdNG");
  pnCmdNG_Image = new QLabel(pnCmdNG);
  pnCmdNG_Image->setObjectName("pnCmdNG_Image");
  // This panel has no layout of its own: FormCreate sets the first geometry of the image and the
  // corner piece, and the bars start hidden.
  pnCmdNG_SBVer = new QScrollBar(Qt::Vertical, pnCmdNG);
  pnCmdNG_SBVer->setObjectName("pnCmdNG_SBVer");
  pnCmdNG_SBVer->setFixedWidth(kScrollBarSize);
  pnCmdNG_SBVer->hide();
  pnCmdNG_SBHor = new QScrollBar(Qt::Horizontal, pnCmdNG);
  pnCmdNG_SBHor->setObjectName("pnCmdNG_SBHor");
  pnCmdNG_SBHor->setFixedHeight(kScrollBarSize);
  pnCmdNG_SBHor->hide();
  pnCmdNG_SBDummy = new QWidget(pnCmdNG);
  pnCmdNG_SBDummy->setObjectName("pnCmdNG_SBDummy");
  pnCmdNG_SBDummy->hide();

  // Connected after the pages have been added, because adding the first page to an empty
  // QTabWidget already emits currentChanged and would run the handlers on a half-built area.
  connect(pcActionsTab, &QTabWidget::currentChanged, this, [this] { pcActionsTabChange(); });
  connect(pcFleetTab, &QTabWidget::currentChanged, this, [this] { pcFleetTabChange(); });
}

// Fills the image lists and the map's pictures. A missing built-in picture is tolerated, while the
// first picture file that fails returns false and leaves the later lists empty. FormCreate keeps
// the result in m_Created.
bool TFMain::LoadPictures() {
  // Built-in pictures: the program may carry none yet; the lists stay empty then.
  auto add = [](TImageList& list, const QImage& picture, bool mask, QRgb colour) {
    if (!picture.isNull()) list.Images.push_back(mask ? MaskedImage(picture, colour) : picture);
  };
  // A strip of images of one size: one image per whole cell, left to right.
  auto addCells = [](TImageList& list, const QImage& strip, int width, int height, bool mask, QRgb colour) {
    // A rest narrower than a cell is ignored: a strip 40 wide with cells of 19 gives images at 0
    // and 19, since a third would end at 57. A strip that is too low, or a missing one, gives
    // none.
    for (int x = 0; x + width <= strip.width() && height <= strip.height(); x += width) {
      const QImage cell = strip.copy(x, 0, width, height);
      list.Images.push_back(mask ? MaskedImage(cell, colour) : cell);
    }
  };
  addCells(imgWPTask, LoadResourcePicture("WPTask"), 19, 13, true, qRgb(255, 0, 255));
  addCells(imgLinkStatus, LoadResourcePicture("StatusLink"), 16, 16, true, qRgb(192, 192, 192));
  addCells(imgLbCheck, LoadResourcePicture("LB_Checks"), 13, 13, true, qRgb(255, 0, 255));
  addCells(img_MailPlayers16, LoadResourcePicture("MailPlayers"), 16, 16, true, qRgb(255, 0, 255));
  addCells(imgGlyphs, LoadResourcePicture("Glyphs"), 16, 16, false, 0);
  // A glyph shows its bottom-left colour as transparent on its button.
  for (QImage& image : imgGlyphs.Images) image = GlyphImage(image);
  // The navigation buttons of the planet and fleet pages: previous, centre, next.
  static const struct {
    // The glyph is an index into imgGlyphs; when the strip is missing or too short, the button
    // simply stays without an icon.
    const char* name;
    size_t glyph;
  } kNavigation[] = {{"bnCmdPrev_F", 16}, {"bnCmdCenter_F", 17}, {"bnCmdNext_F", 18},
                     {"bnCmdPrev_P", 16}, {"bnCmdCenter_P", 17}, {"bnCmdNext_P", 18}};
  for (const auto& n : kNavigation)
    if (auto* b = findChild<QToolButton*>(n.name); b != nullptr && n.glyph < imgGlyphs.Images.size())
      b->setIcon(QIcon(QPixmap::fromImage(imgGlyphs.Images[n.glyph])));
  const QImage noInfo = LoadResourcePicture("NoPT_Info");
  // At its own size, its transparent colour shown as the panel's silver.
  if (!noInfo.isNull())
    pnSumPT_imgNoInfo->setPixmap(QPixmap::fromImage(
        Platform::ReplaceColor(noInfo, Platform::DefaultTransparentColor(noInfo), Platform::clSilver)));
  // The pointers are set even when the resource is missing; they then hold a null QImage, which is
  // why HostStarMap tests isNull as well as the pointer.
  MapState().Pictures.ScannerSymbols = std::make_unique<QImage>(LoadResourcePicture("Scanner"));
  MapState().Pictures.MarkerSymbols = std::make_unique<QImage>(LoadResourcePicture("Markers"));

  // Picture files: any that cannot be loaded ends the start.
  QImage picture;
  if (!LoadPictureFile(ImagePath("EMBLEM.BMP"), picture)) return false;
  // One file feeds three lists: the emblem at full size without a mask, and copies at a half and a
  // quarter of its size with black masked out.
  imgEmblems.Images.push_back(picture);
  imgm_Race16.Images.push_back(MaskedImage(Scaled(picture, 2), qRgb(0, 0, 0)));
  imgm_Race8.Images.push_back(MaskedImage(Scaled(picture, 4), qRgb(0, 0, 0)));
  if (!LoadPictureFile(ImagePath("STYLE.BMP"), picture)) return false;
  imgRStyles.Images.push_back(picture);
  if (!LoadPictureFile(ImagePath("MAILEVS.BMP"), picture)) return false;
  imgMailEvent32.Images.push_back(MaskedImage(picture, qRgb(255, 255, 255)));
  if (!LoadPictureFile(ImagePath("PLANETS.JPG"), picture)) return false;
  // Converted to one 32-bit format without alpha, the same one HostStarMap gives the back buffer's
  // sheets.
  MapState().Pictures.PlanetImages = std::make_unique<QImage>(picture.convertToFormat(QImage::Format_RGB32));
  if (!LoadPictureFile(ImagePath("STARSBGR.JPG"), picture)) return false;
  MapState().Pictures.StarBackground = std::make_unique<QImage>(picture.convertToFormat(QImage::Format_RGB32));
  if (!LoadPictureFile(ImagePath("OTHERSO.BMP"), picture)) return false;
  MapState().Pictures.OtherObjectImages = std::make_unique<QImage>(picture);
  // The order within imgm_OT32 matters to code that indexes it: the halved sheet is image 0 and
  // the marker, when the program carries it, is image 1.
  imgm_OT32.Images.push_back(MaskedImage(Scaled(picture, 2), qRgb(0, 0, 0)));
  add(imgm_OT32, LoadResourcePicture("OMarker"), true, qRgb(0, 0, 0));
  if (!LoadPictureFile(ImagePath("TECH00.JPG"), picture)) return false;
  AddFrames(imgm_FT32, picture);
  if (!LoadPictureFile(ImagePath("TECH12.JPG"), picture)) return false;
  AddFrames(imgm_SB32, picture);
  return true;
}

void TFMain::FormCreate() {
  // 1. No active control.
  setFocus();
  // 2. Skin: the name is only ever matched against the skins the program knows.
  Platform::ApplySkin(SkinName.c_str(), HueOffset, Saturation);
  // The initial client area, then the stored placement: the normal place
  // always, so that a window manager that does not maximise (or none at all)
  // shows the window there, and maximised on top when it was.
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // The menu bar lies inside the main window's size, so its height is added to leave 578 pixels
  // for the client area.
  resize(kInitialClientWidth, kInitialClientHeight + MainMenu->sizeHint().height());
  const QRect place = NormalPlace();
  move(place.topLeft());
  resize(place.size());
  // Applied after move and resize, so that leaving the maximised state brings back the stored
  // place.
  if (MainFormPlacement.IsMaximized) setWindowState(Qt::WindowMaximized);
  // 4. Layout corrections.
  pnCmdNG_Image->setGeometry(2, 2, std::max(0, pnCmdNG->width() - 4), std::max(0, pnCmdNG->height() - 4));
  // The corner piece gets the size of the square where the two bars meet, and is parked above the
  // visible area at -50.
  SBDummy->setGeometry(0, -50, ScannerSBVer->width(), ScannerSBHor->height());
  pnCmdNG_SBDummy->setGeometry(0, -50, pnCmdNG_SBVer->width(), pnCmdNG_SBHor->height());
  // 5. Command mode numbers of the action sheets.
  SetTag(tsActionNeighbours, 0);
  // These are the numbers SetCommandMode takes. They must agree with pcActionsTabChange and
  // SelectFleetPageMode, where merging is 6 and splitting is 7 although the split page was added
  // first.
  SetTag(tsActionMail, 1);
  SetTag(tsActionEvents, 2);
  SetTag(tsActionPlanet, 3);
  SetTag(tsFleetTasks, 4);
  SetTag(tsFleetItems, 5);
  SetTag(tsFleetMerge, 6);
  SetTag(tsFleetSplit, 7);
  // 6. Accelerators.
  GameAccel = LoadAccelerators("Game_HKey");
  // The table used while ModalOpen is set; AppMessage chooses between the two for each key.
  ModalAccel = LoadAccelerators("Game_SHKey");
  // 8. Tray icons.
  auto trayIcon = [](const char* name, QColor fallback) {
    // The plain coloured square makes sure that both icons exist even without the resource, as
    // BlinkTrayIcon dereferences them. FormDestroy deletes them.
    const QImage picture = LoadResourcePicture(name);
    if (!picture.isNull()) return new QIcon(QPixmap::fromImage(picture));
    QPixmap square(16, 16);
    square.fill(fallback);
    return new QIcon(square);
  };
  TrayIconMain = trayIcon("TrayMain", QColor(0x20, 0x40, 0x90));
  TrayIconInfo = trayIcon("TrayInfo", QColor(0xE0, 0xA0, 0x20));
  // 9. Pictures.
  m_Created = LoadPictures();
  // Must follow LoadPictures, since it copies the loaded pictures into the back buffer and reads
  // m_Created, and must precede ResetMainView, which loads the intro into the view.
  HostStarMap();
  // 10, 11.
  LoadMainTexts();
  // Starts in the state without a game. FormsCreated guards the parts of this call that need the
  // other windows.
  ResetMainView(0, 0);
  // 12. The idle loop, so that an idle client sleeps between its passes.
  m_IdleLoop.Start();
  // Filtering on the application lets accelerators work whichever widget has the focus; it also
  // means that eventFilter sees the events of other windows.
  qApp->installEventFilter(this);
  m_GameWindows = new TGameWindows(this);
  m_GameWindows->Install();
}

// Makes this window's view current and gives the back buffer its controls and pictures. It runs at
// the start and again whenever a game's view is set up, so it has to stand being repeated.
void TFMain::HostStarMap() {
  SetMapView(&m_MapView);
  if (!MapState().BackBuffer) return;
  MapState().BackBuffer->SetControls(Scanner, ScannerSBHor, ScannerSBVer, SBDummy);
  // The view draws with the pictures the window has loaded, unless it has its own.
  auto take = [](QImage& to, const QImage* from) {
    // Fills an empty sheet and leaves a filled one alone, so that repeated calls convert nothing
    // twice. A null pointer or a null image leaves the target empty for the check below.
    if (to.isNull() && from && !from->isNull()) to = from->convertToFormat(QImage::Format_RGB32);
  };
  take(MapState().BackBuffer->StarTile, MapState().Pictures.StarBackground.get());
  take(MapState().BackBuffer->PlanetSheet, MapState().Pictures.PlanetImages.get());
  take(MapState().BackBuffer->ScannerSheet, MapState().Pictures.ScannerSymbols.get());
  take(MapState().BackBuffer->MarkerSheet, MapState().Pictures.MarkerSymbols.get());
  const char* const patterns[2] = {"MFLD_STD", "MFLD_HVI"};
  for (int i = 0; i < 2; ++i) {
    const QImage pattern = LoadResourcePicture(patterns[i]);
    take(MapState().BackBuffer->MineFieldPattern[i], &pattern);
  }
  // A sheet the window could not give the view loads itself, so that the
  // objects it draws are never silently blank. A window whose start failed has
  // reported its missing picture already.
  if (m_Created &&
      (MapState().BackBuffer->StarTile.isNull() || MapState().BackBuffer->PlanetSheet.isNull() ||
       MapState().BackBuffer->ScannerSheet.isNull() || MapState().BackBuffer->MarkerSheet.isNull() ||
       MapState().BackBuffer->MineFieldPattern[0].isNull() || MapState().BackBuffer->MineFieldPattern[1].isNull()))
    MapState().BackBuffer->LoadPictures();
}

void TFMain::FormDestroy() {
  // The filter goes first, so that no further application event reaches a window being taken
  // apart. qApp is tested because the window may outlive the application object.
  if (qApp) qApp->removeEventFilter(this);
  if (InTray) RemoveTrayIcon();
  delete TrayIconMain;
  TrayIconMain = nullptr;
  delete TrayIconInfo;
  TrayIconInfo = nullptr;
  // Assigning an empty set frees the pictures that LoadPictures allocated.
  MapState().Pictures = TMapPictures();
}

void TFMain::ReadPlacement(int32_t& isMaximized, int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
  // A minimised or full-screen window sets the flag too, since in those states geometry() is not
  // the normal place either.
  const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  isMaximized = (windowState() & notNormal) ? 1 : 0;
  // Where the window is, or goes back to, when shown normal: the place of its
  // frame (as move takes it) and the size of what is inside.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  // The difference is the thickness of the frame. With the contents at (108, 130) and the frame at
  // (100, 100) it is (8, 30), so a normal place of (208, 230) is stored as (200, 200), which move
  // puts back exactly.
  const QPoint frame = geometry().topLeft() - pos();
  left = normal.x() - frame.x();
  top = normal.y() - frame.y();
  width = normal.width();
  height = normal.height();
}

// Turns the stored placement into one that can be shown. Without a screen it reckons with an area
// of 1024 by 768. A stored place that does not touch the primary screen's free area is dropped
// like one that is too small.
QRect TFMain::NormalPlace() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect saved(MainFormPlacement.Left, MainFormPlacement.Top, MainFormPlacement.Width, MainFormPlacement.Height);
  // Never kept (a first start) or too small to use: the screen's free area.
  if (saved.width() < kMinimumWidth || saved.height() < kMinimumHeight || !available.intersects(saved))
    return available.width() >= kMinimumWidth && available.height() >= kMinimumHeight
               ? available
               : QRect(available.topLeft(), QSize(kMinimumWidth, kMinimumHeight));
  // A place kept under a window manager can begin above or left of the screen
  // by the width of its frame (a maximised window's); shown without one, the
  // menu bar would be out of reach and the window could not be moved back.
  QRect place = saved;
  // moveLeft and moveTop shift the rectangle and keep its size: a place kept at (-8, -8) moves to
  // (0, 0) on a screen whose free area starts there.
  place.moveLeft(std::max(place.left(), available.left()));
  place.moveTop(std::max(place.top(), available.top()));
  return place;
}

void TFMain::KeepPlacement() {
  // The moves made during the start, and those of a hidden window, must not replace the stored
  // place.
  if (!Frame().FormsCreated || !isVisible()) return;
  TMainFormPlacement now{};
  ReadPlacement(now.IsMaximized, now.Left, now.Top, now.Width, now.Height);
  // An unchanged place is not written again, which also absorbs timer runs after a window was
  // moved and put back.
  if (std::memcmp(&now, &MainFormPlacement, sizeof now) == 0) return;
  MainFormPlacement = now;
  SaveWindowState(false);
}

void TFMain::PlacementChanged() {
  // A drag of the window's edge moves it many times a second: the place is
  // written once for each short run of moves.
  if (m_PlaceTimer == nullptr) {
    // Made at the first change, so that moves and resizes arriving during construction need no
    // timer prepared for them.
    m_PlaceTimer = new QTimer(this);
    m_PlaceTimer->setSingleShot(true);
    m_PlaceTimer->setInterval(kPlaceWriteDelayMs);
    connect(m_PlaceTimer, &QTimer::timeout, this, [this] { KeepPlacement(); });
  }
  // A running timer is not restarted, so a long drag writes about every 200 ms. The final place is
  // not lost: KeepPlacement reads the place when the timer fires, and a later move starts it
  // again.
  if (!m_PlaceTimer->isActive()) m_PlaceTimer->start();
}

void TFMain::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  PlacementChanged();
}

void TFMain::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Maximising or restoring changes what ReadPlacement reports, so the state is kept as well as
  // moves and sizes.
  if (e->type() == QEvent::WindowStateChange) PlacementChanged();
}

// ---------------------------------------------------------------------------
// Texts

void TFMain::TranslateMenu(const char* section, QAction* item, Platform::TIniFile& texts) {
  if (!item) return;
  auto translate = [&](QAction* a) {
    // The object name is the key in the texts file, so an entry without one cannot be looked up.
    if (a->isSeparator() || a->objectName().isEmpty()) return;
    // A missing key reads as empty and leaves the built-in text standing. The other lookups in
    // LoadMainTexts follow the same rule, except sWP and sDest, which become empty.
    const std::string text = texts.ReadString(section, a->objectName().toStdString(), "");
    if (!text.empty()) a->setText(Text(text));
  };
  translate(item);
  // Goes one level down: the title of a nested menu is translated here, but not the entries inside
  // it.
  if (QMenu* sub = item->menu())
    for (QAction* a : sub->actions()) translate(a);
}

void TFMain::LoadMainTexts() {
  setProperty("HelpContext", 302);
  Platform::TIniFile texts(Platform::ControlTextsPath());
  const std::string menuSection = MainMenu->objectName().toStdString();
  for (QMenu* m : {MainFile, MainView, MainCommand, MainHelp})
    TranslateMenu(menuSection.c_str(), m->menuAction(), texts);
  for (QAction* item : ScannerVFMenu->actions()) {
    const std::string text = texts.ReadString("MainMenu", item->objectName().toStdString(), "");
    if (!text.empty()) item->setText(Text(text));
  }
  const QList<QAction*> markers = MarkerMenu->actions();
  // Stops at the shorter of the two, so a menu with more entries than labels keeps its own texts
  // for the rest.
  for (int i = 0; i < markers.size() && i < lblMarkerTypeCount; ++i)
    markers[i]->setText(Platform::ToQString(lblMarkerTypeF[i].c_str()));
  const std::string minZoom = texts.ReadString("MainMenu", "MainMinZoom", "");
  const std::string maxZoom = texts.ReadString("MainMenu", "MainMaxZoom", "");
  // Expects both zoom menus to have at least kZoomSteps entries in zoom order; just the first and
  // the last are named by texts. ApplyZoom indexes the menus the same way.
  for (QMenu* m : {MainViewZoom, ZoomMenu}) {
    if (!minZoom.empty()) m->actions()[0]->setText(Text(minZoom));
    if (!maxZoom.empty()) m->actions()[kZoomSteps - 1]->setText(Text(maxZoom));
  }
  for (QWidget* control : pnScanner->findChildren<QWidget*>()) {
    const std::string hint = texts.ReadString("pnScanner", control->objectName().toStdString(), "");
    if (!hint.empty()) control->setToolTip(Text(hint));
  }
  sWP = texts.ReadString("pnScanner", "sWP", "");
  sDest = texts.ReadString("pnScanner", "sDest", "");
  LoadCommandTexts(texts);
}

// ---------------------------------------------------------------------------
// Appearance with and without a game

void TFMain::ResetMainView(int32_t state, uint8_t arrange) {
  // State 0 is the appearance without a game and state 1 the one with a game. Both branches drop
  // marker editing and the focus highlight, so that neither carries over from the previous
  // session.
  if (state == 0) {
    m_Selection.MarkerEditMode = 0;
    MapState().FocusHighlight = 0;
    for (QAction* a : MainView->actions()) a->setEnabled(false);
    MainView->menuAction()->setEnabled(false);
    for (QAction* a : {MainCommandDesign, MainCommandResearch, MainCommandPlayerRelations}) a->setEnabled(false);
    ScannerStatus->SetSimplePanel(true);
    // FormCreate calls this before the other windows exist; later, windows showing data of the
    // ended game are hidden here.
    if (Frame().FormsCreated) {
      for (const char* name : {"FTechnology", "FBattle", "FPlanetTable", "FFleetTable", "FOtherTable", "FScore",
                               "FRaceWizard", "FCmdDesign", "FResearch", "FPlayerRel", "FParams", "FProductQueue"})
        if (QWidget* w = FindAppWindow(name); w && w->isVisible()) w->hide();
    }
    // Hiding the tool bar and the command area makes ArrangeScanner below give the map the full
    // width.
    for (QWidget* w :
         {static_cast<QWidget*>(ScannerSBHor), static_cast<QWidget*>(ScannerSBVer), SBDummy, pnCommand, pnScanner})
      w->hide();
    // The map paints black behind the intro picture.
    Scanner->unsetCursor();
    // A finished closing sequence shows the end of the game on the intro; a
    // running one goes on (it ends only with its session, which a new
    // session's start clears).
    if (MapState().BackBuffer) {
      MapState().BackBuffer->CollapseStep = m_IdleLoop.CollapseState;
      MapView().LoadIntroImage(ImagePath("INTRO.JPG"));
    }
    if (Frame().FormsCreated) {
      ArrangeScanner();
      if (MapState().BackBuffer) Scanner->update();
    }
  } else if (state == 1) {
    // Repeated here so that a back buffer made since the start gets its controls and sheets too.
    HostStarMap();
    m_Selection.MarkerEditMode = 0;
    MapState().FocusHighlight = 0;
    for (QAction* a : MainView->actions()) a->setEnabled(true);
    MainView->menuAction()->setEnabled(true);
    for (QAction* a : {MainCommandDesign, MainCommandResearch, MainCommandPlayerRelations}) a->setEnabled(true);
    // Panel 6 is left out because it is drawn by its callback and has no text to clear.
    for (int i = 0; i <= 5; ++i) ScannerStatus->SetPanelText(i, QString());
    ScannerStatus->SetSimplePanel(false);
    pnScanner->show();
    LoadInterfaceSettings(GamePath.c_str());
    MapView().SetGameMode();
    ArrangeScanner();
    // Called explicitly because ArrangeScanner recentres the view only when the size of the map
    // changed.
    MapView().RecenterView(Scanner);
    MapView().DrawBackground();
    // Sets the zoom the view already has, in order to tick the matching entry in both zoom menus.
    ApplyZoom(MapView().ZoomIndex());
    Scanner->setCursor(GameCursor(7));
    if (arrange || NeedArrange) ArrangeWindows();
    // The view filter: population wins over mineral, mineral over concentration,
    // concentration over value, value over normal.
    static const struct {
      uint32_t bit;
      const char* item;
    } kFilters[] = {{dfPopulation, "miSVFPopul"},
                    {dfMineral, "miSVFMineral"},
                    {dfConcentration, "miSVFConc"},
                    {dfValue, "miSVFValue"},
                    {dfNormal, "miSVFNormal"}};
    const char* chosen = nullptr;
    // The first match in table order wins. If both the mineral and the value bit are set,
    // "miSVFMineral" is chosen, and ScannerVFMenuClick then clears the value bit, so one filter
    // bit remains.
    for (const auto& f : kFilters)
      if (DrawFlags & f.bit) {
        chosen = f.item;
        break;
      }
    if (!chosen) {
      DrawFlags |= dfNormal;
      chosen = "miSVFNormal";
    }
    ScannerVFMenuClick(Platform::FindFormComponent<QAction>(this, chosen));
    m_ToolBar.SetLayerButtonsFromDrawFlags();
    if (imgGlyphs.Images.size() > 3) bnCmdMemo->setIcon(QIcon(QPixmap::fromImage(imgGlyphs.Images[3])));
    m_IdleLoop.UpdateLinkStatus();
    ResetCommandPanels();
    if (QWidget* servers = FindAppWindow("FServers"); servers && servers->isVisible()) servers->setFocus();
  }
  // A request of the session that was reset will never be answered.
  MapRefreshAnswered();
  // DefaultHandler answers this notice by rebuilding the window caption, and the server window is
  // subscribed to it too.
  NotifyMainForm(nkMain, mnViewReset, 0);
}

void TFMain::ArrangeWindows() {
  NeedArrange = 0;
  // The area for the tables is the client without the tool bar, the vertical scroll bar and the
  // status bar. At 903 by 578 that is 847 by 558; after the inset of 2 on each side, w is 843 and
  // h is 554, which makes each table 184 high.
  const int right = Client->width() - pnScanner->width() - ScannerSBVer->width();
  const int bottom = Client->height() - ScannerStatus->height();
  // The table windows are found among the top-level widgets, so they are placed in screen
  // coordinates, not in those of Client.
  const QPoint topLeft = Client->mapToGlobal(QPoint(0, 0)) + QPoint(2, 2);
  const QPoint bottomRight = Client->mapToGlobal(QPoint(right, bottom)) - QPoint(2, 2);
  const int w = bottomRight.x() - topLeft.x();
  const int h = bottomRight.y() - topLeft.y();
  for (const char* name : {"FPlanetTable", "FFleetTable", "FOtherTable"})
    if (QWidget* table = FindAppWindow(name)) table->setGeometry(topLeft.x(), topLeft.y(), w, h / 3);
  if (QWidget* score = FindAppWindow("FScore")) {
    const int sw = static_cast<int>(w * 0.8f);
    const int sh = static_cast<int>(h * 0.65f);
    score->setGeometry((w - sw) / 2, (h - sh) / 2, sw, sh);
  }
}

// Places the parts of the client area by hand, and must run after one of them is shown, hidden or
// resized. It tests isHidden and not isVisible because isHidden reports the widget's own state
// even while the main window is not on the screen yet.
void TFMain::ArrangeScanner() {
  const int clientWidth = Client->width();
  const int clientHeight = Client->height();
  const int h = clientHeight - ScannerStatus->height();
  ScannerStatus->setGeometry(0, h, clientWidth, ScannerStatus->height());
  if (!pnScanner->isHidden()) pnScanner->setGeometry(clientWidth - pnScanner->width(), 0, pnScanner->width(), h);
  // The command area keeps its place left of the tool bar while hidden:
  // parked over the bar, it was shown there first and then moved off it,
  // which painted the whole bar again.
  const int commandX = clientWidth - pnScanner->width() - pnCommand->width();
  // In a client 903 wide, commandX is 903 - 40 - 366 = 497, which is the map's width with the
  // command area shown. With the tool bar alone the map gets 863, and with both hidden the full
  // 903.
  const int w = !pnCommand->isHidden() ? commandX : clientWidth - (!pnScanner->isHidden() ? pnScanner->width() : 0);
  if (pnCommand->x() != commandX || pnCommand->height() != h)
    pnCommand->setGeometry(commandX, 0, pnCommand->width(), h);
  // Geometry is set on a real change only, which spares the map a repaint and the view a
  // recentring when nothing moved.
  if (Scanner->width() != w || Scanner->height() != h) {
    Scanner->setGeometry(0, 0, w, h);
    if (MapState().BackBuffer) MapView().RecenterView(Scanner);
  }
  if (!pnCommand->isHidden() && m_Pages.Page(cmdNeighbours)) m_Pages.Page(cmdNeighbours)->Resize();
  m_ToolBar.Arrange();
}

void TFMain::FormResize() {
  // The status bar spans the client area.
  const int sw = Client->width();
  // The date panel's width was chosen for a narrower font than the client's:
  // it grows to hold the widest date, so that the hour is never cut off.
  ScannerStatus->SetPanelWidth(5,
                               std::max(kDatePanelWidth, ScannerStatus->WidthFor(QStringLiteral("0000\\00\\00 00"))));
  // So does the number panel, for six digits or the number it shows.
  ScannerStatus->SetPanelWidth(0, std::max({kNumberPanelWidth, ScannerStatus->WidthFor(QStringLiteral("#000000")),
                                            ScannerStatus->WidthFor(ScannerStatus->PanelText(0))}));
  // The coordinate panels grow to hold the coordinate they show, and keep
  // that width, so that they do not jump as the mouse crosses the galaxy.
  for (const int i : {1, 2})
    ScannerStatus->SetPanelWidth(i, std::max({kCoordinatePanelWidth, ScannerStatus->PanelWidth(i),
                                              ScannerStatus->WidthFor(ScannerStatus->PanelText(i))}));
  // Read after the adjustments above, so that the sums below use the widths the panels really have
  // now.
  int widths[7];
  for (int i = 0; i < 7; ++i) widths[i] = ScannerStatus->PanelWidth(i);
  const int fixed = widths[0] + widths[1] + widths[2] + widths[5] + widths[6];
  const int total = fixed + widths[3] + widths[4];
  // The width of six wide letters is the least the sums reserve for each of the flexible panels 3
  // and 4.
  const int tw = ScannerStatus->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW"));

  const int minimumWidth =
      std::max(2 * tw + fixed,
               ScannerSBVer->width() + std::max(static_cast<int>(pnCommand->width() * 1.5), 2) + pnScanner->width());
  // The window must hold both the status texts and a map beside the command area. With a command
  // area of 366, the second demand is 16 + 549 + 40 = 605, or 615 with the margin of 10.
  const int newWidth = minimumWidth + 10 > width() ? minimumWidth + 10 : width();
  const int minimumHeight = MainMenu->sizeHint().height() + ScannerStatus->height() + 475;
  const int newHeight = std::max(minimumHeight, height());
  if (newWidth != width() || newHeight != height()) {
    // The resize comes back through resizeEvent and runs this function again with a window that is
    // large enough, so this pass stops here and leaves the layout to the other one.
    resize(newWidth, newHeight);
    return;
  }
  ArrangeScanner();
  // Compares the room for panels 3 and 4 with their present widths. With 312 fixed and widths of
  // 200 and 391, a client of 820 gives 508 / 591, about 0.86: panel 3 shrinks to 171 and panel 4
  // takes the remaining 337.
  const float r = static_cast<float>(sw - fixed) / static_cast<float>(widths[3] + widths[4]);
  int w3 = widths[3];
  if (sw >= total) {
    // Panel 3 grows back to 200 at most; further room goes to panel 4.
    if (w3 < 200) w3 = std::min(static_cast<int>(w3 * r), 200);
  } else if (w3 > tw) {
    w3 = std::min(static_cast<int>(w3 * r), 200);
  }
  ScannerStatus->SetPanelWidth(3, w3);
  ScannerStatus->SetPanelWidth(4, sw - (w3 + fixed));
}

void TFMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
  PlacementChanged();
}

// ---------------------------------------------------------------------------
// Menus and tool bar entries

void TFMain::MainFileServersClick() {
  // Sets the modal state for the length of the call, so that keys are looked up in the modal table
  // while the window is open.
  const TModalOpenMark modal(this);
  ShowModalWindow(FindAppWindow("FServers"));
  // An optional hook, run once the server window has been closed.
  if (SaveServerList) SaveServerList();
}

// Goes through close so that leaving by the menu runs the same closeEvent as the window's own
// button.
void TFMain::MainFileExitClick() { close(); }

void TFMain::mmZoomClick(int index) {
  if (MapState().BackBuffer) ApplyZoom(index);
}

void TFMain::ApplyZoom(int32_t index) {
  // An index out of range is ignored, so callers may pass a stored one. The ticks are set from the
  // view's ZoomIndex, not from the argument, so the menus show what the view really uses.
  if (index < 0 || index >= kZoomSteps) return;
  MapView().SetZoom(index);
  for (QMenu* m : {MainViewZoom, ZoomMenu}) m->actions()[MapView().ZoomIndex()]->setChecked(true);
}

void TFMain::ScannerVFMenuClick(QAction* item) {
  // The values stand in the order of the menu's entries; a new or moved entry must be changed in
  // both.
  static const uint32_t kValues[5] = {dfNormal, dfMineral, dfConcentration, dfValue, dfPopulation};
  const QList<QAction*> items = ScannerVFMenu->actions();
  int position = static_cast<int>(items.indexOf(item));
  // indexOf gives -1 for a null or foreign action, and that falls back to the normal filter like a
  // position beyond 4.
  if (position < 1 || position > 4) position = 0;
  // Clears the whole filter group before setting one bit, so the filters exclude each other while
  // the other drawing flags stay as they were.
  DrawFlags = (DrawFlags & ~dfViewFilter) | kValues[position];
  // Drawing is not done here: the flag asks for a redraw of the map later.
  Server().UniverseState |= usRedrawMap;
  items[position]->setChecked(true);
  bnScannerVFilter->setToolTip(items[position]->text());
  // Glyphs 5 to 9 belong to the positions 0 to 4; with a shorter strip the button keeps its former
  // icon.
  if (static_cast<int>(imgGlyphs.Images.size()) > 5 + position)
    bnScannerVFilter->setIcon(QIcon(QPixmap::fromImage(imgGlyphs.Images[5 + position])));
}

void TFMain::ShowCommandArea(bool down) {
  pnCommand->setVisible(down);
  // Follows setVisible because the layout depends on whether the area is hidden. When the area is
  // switched off, this step, which widens the map, is the last one needed.
  ArrangeScanner();
  if (!down) return;
  // The area was not kept up to date while hidden: it shows the focus and the
  // page of the current mode afresh.
  UpdateSummaryTab();
  UpdateSummary();
  ShowModePage();
  ShowCurrentPage();
}

// ---------------------------------------------------------------------------
// Hooks of the command panel frame and the selection

void TFMain::bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
  m_ToolBar.RequestMapRefresh(button);
}

void TFMain::MainViewFindClick() {
  TFFind* find = m_ToolBar.Dialogs().FFind;
  if (find == nullptr) return;
  // The result of an earlier search is cleared, so that it cannot be taken for the answer of this
  // one.
  find->Found = nullptr;
  find->FoundObject = THeldObject();
  int result = 0;
  {
    // The inner block ends the modal state before the found object gets the focus.
    const TModalOpenMark modal(this);
    result = find->exec();
  }
  // The object is looked up after the dialog has closed; a cancelled search, or an object that can
  // no longer be found, changes nothing.
  if (TListObject* found = result == 1 ? find->FoundObject.Find() : nullptr) FocusMapObject(found, false);
}

void TFMain::ShowRaceHint(TObject* object, const QPoint& screen) {
  ShowHintInfoRace(object, hkPlayer, 0, screen.x(), screen.y());
}

void TFMain::ShowSelectedObjectPage(int mode) {
  // The player asks for the selected object's page: the summary header above
  // it names that object too, not another one focused at its place.
  if (World().SelectedObject != nullptr && World().MapFocus != World().SelectedObject)
    FocusMapObject(World().SelectedObject, false);
  SetCommandMode(mode);
}

void TFMain::pcActionsTabChange() {
  QWidget* page = pcActionsTab->currentWidget();
  // Type 0 stands for no selection and matches neither 7 nor 2, so the object page then leaves the
  // command mode alone.
  const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
  if (page == tsActionObject && (type == 7 || type == 2) && World().MapFocus != World().SelectedObject)
    FocusMapObject(World().SelectedObject, false);
  // A fleet has several pages, so its mode follows the tab open in pcFleetTab; a planet has the
  // single mode 3.
  if (page == tsActionObject && type == 7) SelectFleetPageMode();
  else if (page == tsActionObject && type == 2) SetCommandMode(3);
  else if (page == tsActionEvents) SetCommandMode(2);
  else if (page == tsActionMail) SetCommandMode(1);
  else if (page == tsActionNeighbours) SetCommandMode(0);
}

void TFMain::pcFleetTabChange() { SelectFleetPageMode(); }

void TFMain::SelectFleetPageMode() {
  QWidget* page = pcFleetTab->currentWidget();
  if (page == tsFleetTasks) SetCommandMode(4);
  else if (page == tsFleetItems) SetCommandMode(5);
  else if (page == tsFleetMerge) SetCommandMode(6);
  else if (page == tsFleetSplit) SetCommandMode(7);
}

// ---------------------------------------------------------------------------
// Notifications

void TFMain::SendNotice(TNotice notice, intptr_t value) {
  // Delivered at once, so the handlers have finished when this returns, and the event can live on
  // the stack.
  TNotifyEvent e(notice, value);
  QCoreApplication::sendEvent(this, &e);
}

void TFMain::PostNotice(TNotice notice, intptr_t value) {
  // Delivered later by the event loop. Qt takes ownership of a posted event and deletes it, so it
  // has to come from the heap.
  QCoreApplication::postEvent(this, new TNotifyEvent(notice, value));
}

void TFMain::SubscribeLowerWindows() {
  // Each is looked up at the notice: it is made after the frame.
  for (const uint8_t code : {mnServerList, mnServerInfo, mnServerState, mnViewReset})
    m_WindowNotices.Subscribe(nkMain, code, [code](intptr_t value) {
      if (Session().FServers != nullptr) Session().FServers->OnNotify(nkMain, code, static_cast<int32_t>(value));
    });
  for (const uint8_t code : {pnList, pnDropped, pnRaceName, pnLanguage})
    m_WindowNotices.Subscribe(nkPlayers, code, [this](intptr_t) {
      // Any of these four changes can alter the names or the set of players, so the whole race
      // list is filled again.
      if (TFFind* find = m_ToolBar.Dialogs().FFind) find->FillRaceList();
    });
}

bool TFMain::event(QEvent* e) {
  if (e->type() == TNotifyEvent::Type) {
    // Notices that arrive before all windows exist are not handled, as the handlers reach for
    // those windows.
    if (!Frame().FormsCreated) return QMainWindow::event(e);
    DefaultHandler(static_cast<const TNotifyEvent&>(*e));
    return true;
  }
  return QMainWindow::event(e);
}

void TFMain::DefaultHandler(const TNotifyEvent& n) {
  const TNotice notice = n.Notice();
  // The order is fixed: the frame handles a notice first, then the windows subscribed to it, and
  // last the two cases below.
  OnModelNotify(notice, n.Value());
  m_WindowNotices.Route(notice, n.Value());
  if (notice.Kind != nkMain) return;
  if (notice.SubKind == mnBattleShown) {
    QWidget* battle = FindAppWindow("FBattle");
    // A further notice that arrives while the battle is on show opens nothing. The call below does
    // not return until that window is closed.
    if (battle && !battle->isVisible()) {
      const TModalOpenMark modal(this);
      ShowModalWindow(battle);
    }
  } else if (notice.SubKind == mnViewReset) {
    // Server texts are shown as they are: a caption reads no markup or mnemonic.
    QString caption = kProductName;
    if (Session().Universe != nullptr && Session().Universe->Server() != nullptr)
      caption += " - " + Platform::ToQString(Session().Universe->Server()->SvrName.c_str()) + ": " +
                 Platform::ToQString(Session().Universe->Server()->Info().GameName.c_str());
    // Only the main window names the program and the game: the desktop
    // would add an application display name to every window's title, and
    // the dialogs' own captions would be cut by it.
    setWindowTitle(caption);
  }
}

// ---------------------------------------------------------------------------
// Keyboard, wheel and accelerators

bool TFMain::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  switch (type) {
    // Input may have asked for a redraw or other work of the idle loop: the
    // next pass runs once this burst of events has been handled.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Resize:
      m_IdleLoop.Wake();
      break;
    default:
      break;
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint at = m->position().toPoint();
    // Mouse events on the map are handled completely here; returning true keeps the scanner widget
    // from seeing them as well.
    if (watched == Scanner) {
      if (type == QEvent::MouseButtonPress) ScannerMouseDown(m->button(), m->modifiers(), at.x(), at.y());
      else if (type == QEvent::MouseButtonRelease) ScannerMouseUp(m->button(), m->modifiers(), at.x(), at.y());
      else ScannerMouseMove(m->buttons(), m->modifiers(), at.x(), at.y());
      return true;
    }
    if (watched == imgCmdObj && type == QEvent::MouseButtonPress) {
      imgCmdObjMouseDown(m->button(), m->modifiers(), at.x(), at.y());
      return true;
    }
    if (watched == imgCmdRace && type == QEvent::MouseButtonPress) {
      imgCmdRaceMouseDown(at.x(), at.y());
      return true;
    }
    if (watched == eCmdObjName && type == QEvent::MouseButtonRelease) {
      eCmdObjNameMouseUp();
      // Returns false so that the name field still gets the release and behaves like an ordinary
      // edit field.
      return false;
    }
  }
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
      return AppMessage(watched, e);
    default:
      return QMainWindow::eventFilter(watched, e);
  }
}

// Handles keys and the wheel for the whole application. Returning true consumes the event, and
// returning false lets the widget that was to receive it have it.
bool TFMain::AppMessage(QObject* receiver, QEvent* e) {
  // Qt may offer a key to the native window object before the widget; only the widget's turn
  // counts, so that a key is not handled twice.
  if (!receiver || !receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);

  if (e->type() == QEvent::Wheel) {
    // While a back buffer exists, a vertical wheel turn belongs to the map's zoom and does not
    // reach the widget under the mouse. Without one the wheel works as usual.
    if (!MapState().BackBuffer) return false;
    const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
    if (delta == 0) return true;  // a sideways turn zooms neither way
    const int32_t index = MapView().ZoomIndex();
    if (delta > 0) {
      if (index - 1 > 0) ApplyZoom(index - 1);
    } else if (index + 1 < kZoomSteps) {
      ApplyZoom(index + 1);
    }
    return true;
  }

  auto& key = static_cast<QKeyEvent&>(*e);
  const TAccelTable* table = ModalOpen ? ModalAccel : GameAccel;
  if (e->type() == QEvent::ShortcutOverride) {
    // An accelerator key is the window's before any menu shortcut sees it.
    if (TranslateAccelerator(table, key) != 0) {
      // Accepting the override makes Qt send the key on as an ordinary key press instead of
      // triggering a shortcut. The command itself runs on that press, further below.
      key.accept();
      return true;
    }
    return false;
  }

  // A key the focused control ignored travels on to its parents: it is handled once.
  if (e == m_LastKeyEvent && key.type() == m_LastKey.type && key.key() == m_LastKey.key &&
      key.timestamp() == m_LastKey.timestamp && m_LastKeyReceiver && m_LastKeyReceiver != receiver &&
      m_LastKeyReceiver->isWidgetType() && widget->isAncestorOf(static_cast<QWidget*>(m_LastKeyReceiver.data()))) {
    // The parent becomes the last receiver, so that the test also holds for the next ancestor up
    // the chain.
    m_LastKeyReceiver = receiver;
    return false;
  }
  // The pointer is kept for comparison and not dereferenced. A later event can be given the same
  // address, which is why type, key and time are compared too.
  m_LastKeyEvent = e;
  m_LastKey = {key.type(), key.key(), key.timestamp()};
  m_LastKeyReceiver = receiver;

  const Qt::KeyboardModifiers mods = key.modifiers();
  if (e->type() == QEvent::KeyRelease) {
    // No modifier is asked for, so the highlight also ends when Ctrl was let go before the quote
    // key.
    if (key.key() == Qt::Key_QuoteLeft && MapState().FocusHighlight) {
      MapState().FocusHighlight = 0;
      if (World().MapFocus) Server().UniverseState |= usRedrawMap;
    }
    return false;
  }

  if (const uint16_t command = TranslateAccelerator(table, key)) {
    // A key found in the table is consumed whatever OnAccelCommand returns, so it does not also
    // type into the focused control.
    OnAccelCommand(command);
    return true;
  }
  if (key.key() == Qt::Key_Space && (mods & Qt::ControlModifier)) {
    // The window is hidden only after the tray icon is really there; without a tray the player
    // would have no way to bring it back, so the key is passed on instead.
    if (!InTray && isVisible() && AddTrayIcon()) {
      showMinimized();
      hide();
      InTray = 1;
      return true;
    }
    return false;
  }
  if (key.key() == Qt::Key_QuoteLeft && (mods & Qt::ControlModifier) && !MapState().FocusHighlight) {
    // Without a focused object there is nothing to highlight, but the key is still consumed.
    if (World().MapFocus) {
      MapState().FocusHighlight = 1;
      Server().UniverseState |= usRedrawMap;
      MapView().RecenterView(Scanner);
    }
    return true;
  }
  const int digit = BookmarkDigit(key);
  if (Session().Universe != nullptr && digit != 0) {
    // Digits 1 to 6 use slots 0 to 5.
    TViewMark& bookmark = Session().ViewBookmarks[digit - 1];
    if (mods & Qt::ShiftModifier) {
      // In an editable field Shift with a digit types a symbol, so the bookmark is left untouched.
      // The key is passed on in either case.
      if (!IsEditableText(receiver)) {
        bookmark.View = Session().Universe->ViewRect();
        bookmark.ZoomIndex = MapView().ZoomIndex();
        KeepPlayerEdit(TPlayerEdit::View);
      }
      return false;
    }
    // A zoom index of -1 marks a slot in which no view has been stored; the key then goes on to
    // the focused control.
    if ((mods & Qt::ControlModifier) && bookmark.ZoomIndex != -1) {
      // The view moves without following the focus.
      TObject* focus = World().MapFocus;
      World().MapFocus = nullptr;
      Session().Universe->SetViewRect(bookmark.View);
      ApplyZoom(bookmark.ZoomIndex);
      // Put back only after both the view and the zoom are set, as either of them could otherwise
      // act on the focus.
      World().MapFocus = focus;
      return true;
    }
  }
  return false;
}

// Runs one accelerator command and returns whether it was recognised. With a modal window open, a
// small set works, mostly to open one particular window over another; otherwise the game commands
// apply.
bool TFMain::OnAccelCommand(uint16_t command) {
  QWidget* servers = FindAppWindow("FServers");
  TFServers* list = Session().FServers;  // the same window: its handlers
  auto mapRefresh = [this] {
    // The key obeys the button's enabled state, so it cannot ask for a refresh when the button
    // could not.
    if (bnScannerMRefresh->isEnabled()) bnScannerMRefreshMouseUp(Qt::RightButton, Qt::NoModifier, 0, 0);
  };
  if (ModalOpen) {
    switch (command) {
      case cmServers:
        // One key does two things: it opens the server window, or logs in when that window is
        // already showing and a login is possible.
        if (servers && !servers->isVisible()) {
          ShowModalWindow(servers);
          if (SaveServerList) SaveServerList();
        } else if (servers && list && list->CanLogin()) {
          list->bnToGameClick();
        }
        return true;
      case cmTechnology: {
        QWidget* tech = FindAppWindow("FTechnology");
        QWidget* design = FindAppWindow("FCmdDesign");
        // The technology window opens only on top of a visible design window, and below the design
        // window only on top of a visible battle.
        if (tech && !tech->isVisible() && design && design->isVisible()) ShowModalWindow(tech);
        return true;
      }
      case cmServerRefresh: {
        if (list && list->isVisible() && list->bnRefresh->isEnabled()) list->bnRefreshClick();
        return true;
      }
      case cmMapRefresh:
        mapRefresh();
        return true;
      case cmDesign: {
        QWidget* design = FindAppWindow("FCmdDesign");
        QWidget* battle = FindAppWindow("FBattle");
        if (design && !design->isVisible() && battle && battle->isVisible()) ShowModalWindow(design);
        return true;
      }
      default:
        return false;
    }
  }
  if (command == cmServers) {
    if (servers && !servers->isVisible()) MainFileServersClick();
    return true;
  }
  // The commands from here on work on a loaded universe; before that they are reported as not
  // handled.
  if (!(Server().UniverseState & usLoaded)) return false;
  const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
  const int32_t zoom = MapView().ZoomIndex();
  switch (command) {
    case cmZoomIn:
      if (zoom + 1 < kZoomSteps) ApplyZoom(zoom + 1);
      return true;
    case cmZoomOut:
      if (zoom - 1 > 0) ApplyZoom(zoom - 1);
      return true;
    case cmProductQueue: {
      QWidget* queue = FindAppWindow("FProductQueue");
      // Only an object of type 2 has this queue, and a window already on show is not opened a
      // second time.
      if (type == 2 && queue && !queue->isVisible()) {
        const TModalOpenMark modal(this);
        ShowModalWindow(queue);
      }
      return true;
    }
    case cmNeighbours:
      SetCommandMode(0);
      return true;
    case cmFleetSplit:
      // The two sevens are unrelated: the first is the object's type, the second the command mode
      // of the split page. The fleet commands below are built the same way, with modes 5 and 6.
      if (type == 7) ShowSelectedObjectPage(7);
      return true;
    case cmObjectPage:
      // Mode 3 is the planet page; another kind of selected object asks for mode 4, the fleet's
      // tasks.
      if (World().SelectedObject) ShowSelectedObjectPage(type == 2 ? 3 : 4);
      return true;
    case cmCommandArea:
      if (bnScannerCmd->isEnabled()) {
        // setChecked does not emit clicked, so the handler is called directly after it.
        bnScannerCmd->setChecked(!bnScannerCmd->isChecked());
        bnScannerCmdClick();
      }
      return true;
    case cmFleetItems:
      if (type == 7) ShowSelectedObjectPage(5);
      return true;
    case cmEvents:
      SetCommandMode(2);
      return true;
    case cmMail:
      SetCommandMode(1);
      return true;
    case cmPreviousObject:
      if (World().PreviousSelectedObject) SelectOwnObject(World().PreviousSelectedObject, false);
      return true;
    case cmMapRefresh:
      mapRefresh();
      return true;
    case cmFleetMerge:
      if (type == 7) ShowSelectedObjectPage(6);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Tray

bool TFMain::AddTrayIcon() {
  // Returns whether the icon is really showing, which decides whether AppMessage may hide the
  // window. The icon object is made at the first use and kept for later ones.
  TrayBlinkPhase = 0;
  if (!QSystemTrayIcon::isSystemTrayAvailable() || !TrayIconMain) return false;
  if (!m_Tray) {
    m_Tray = new QSystemTrayIcon(this);
    m_Tray->setObjectName(QString("TrayIcon%1").arg(kTrayIconId));
    connect(m_Tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { OnTrayMessage(static_cast<int>(reason)); });
  }
  m_Tray->setIcon(*TrayIconMain);
  m_Tray->setToolTip(kProductName);
  m_Tray->show();
  return m_Tray->isVisible();
}

void TFMain::BlinkTrayIcon() {
  // The phase alternates between 1 and 0. AddTrayIcon starts it at 0, so the first call sets the
  // main icon, the second the info icon, and so on.
  TrayBlinkPhase = 1 - TrayBlinkPhase;
  if (m_Tray) m_Tray->setIcon(TrayBlinkPhase == 1 ? *TrayIconMain : *TrayIconInfo);
}

void TFMain::RemoveTrayIcon() {
  // Hides the icon but keeps the object, which belongs to the window and is reused by AddTrayIcon.
  if (m_Tray) m_Tray->hide();
}

void TFMain::OnTrayMessage(int reason) {
  if (reason != QSystemTrayIcon::DoubleClick) return;
  // Cleared so that Ctrl with Space can send the window to the tray again and FormDestroy does not
  // remove the icon a second time.
  InTray = 0;
  RemoveTrayIcon();
  showNormal();
  activateWindow();
}

void TFMain::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  // A refused close must leave the open windows and the running game as they are.
  if (!e->isAccepted()) return;
  // The loops of the windows still open end with a Cancel before the game goes.
  CloseAllModalWindows();
  QCoreApplication::quit();
}

}  // namespace Game
