#include "client/ui/main/frame/main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QEventLoop>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/text/gametime.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/planets/planet.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/main/frame/smallgame.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "platform/ui/cursors.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/scriptserver.h"
#include "support/tempdir.h"

namespace {

using Game::NotifyMainForm;
using Game::PostNotifyMainForm;

struct Got {
  std::string window;
  Game::TNotice notice;
  intptr_t value;
  bool operator==(const Got&) const = default;
};

// Every notification any recording window is sent, in the order they arrive.
std::vector<Got>& Log() {
  static std::vector<Got> log;
  return log;
}

// The notices the tests send, as (kind, sub-kind).
using TNotices = std::vector<std::pair<uint8_t, uint8_t>>;
const TNotices kTestNotices = {{0, 15}, {6, 1}, {6, 2}, {6, 6}, {6, 10}, {7, 1}, {9, 3}};

// A top-level window that subscribes, as it is made, through the main
// window's services (while there is one) to the notices given, recording
// those it hears.
class Recorder : public QWidget {
 public:
  explicit Recorder(const char* name = "", const TNotices& notices = kTestNotices) : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    Game::TMainServices* main = Game::MainServices();
    for (const auto& [kind, subKind] : notices)
      subscriptions.Add(main != nullptr ? &main->Notices() : nullptr, kind, {subKind},
                        [this, kind = kind](uint8_t code, intptr_t value) {
                          got.push_back({objectName().toStdString(), {kind, code}, value});
                          Log().push_back(got.back());
                        });
  }
  std::vector<Got> got;
  Game::TNoticeSubscriptions subscriptions;
};

// The main window with its hooks recorded.
class MainRecorder : public Game::TFMain {
 public:
  MainRecorder() : TFMain(nullptr, {}, Game::Mail()) {}
  std::vector<Got> got;
  size_t othersHadBefore = 0;
  std::vector<int> modes;
  std::vector<int> refreshModalOpen;

  void OnModelNotify(Game::TNotice notice, intptr_t value) override {
    got.push_back({"FMain", notice, value});
    othersHadBefore += Log().size();
  }
  void SetCommandMode(int mode) override { modes.push_back(mode); }
  void bnScannerMRefreshMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) override {
    if (button == Qt::RightButton) refreshModalOpen.push_back(ModalOpen);
  }
};

uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

class MainTest : public TestSupport::QtAppTest {
 protected:
  // First: the back buffer and the windows made on it register in it as
  // they are made, and read it as they go.
  TestSupport::TFreshGame m_Game;
  // The model's notices reach the window as in the running program.
  MainTestSupport::MainWindowNotices notices;
  void SetUp() override {
    root = temp.Path();
    std::filesystem::create_directories(root + "/TEXT/ENG");
    std::filesystem::create_directories(root + "/DATA/G");
    ASSERT_TRUE(TestSupport::WriteMainPictures(root));
    TestSupport::WriteFileBytes(root + "/TEXT/ENG/CONTROLS.TXT",
                                "[MainMenu]\nMainFile=&Game\nMainFileServers=&Servers...\nMainView=&View\n"
                                "MainMinZoom=Smallest\n[pnScanner]\nbnScannerCmd=Command area\nsWP=WP %d\n");
    Game::RootPath = root.c_str();
    Game::LangPath = (root + "/TEXT/ENG").c_str();
    Game::GamePath = (root + "/DATA/G").c_str();
    Game::MainFormPlacement = {0, 10, 10, 903, 600};
    fakeNow = 100000;
    Log().clear();
    m_Game.Server.SyncTargetTime = 0;
    Game::AutoSave = 10;
    Game::CommonSets = 0;
  }
  void TearDown() override { game.reset(); }

  // A main window ready as after the start-up, optionally with the game shown.
  std::unique_ptr<MainRecorder> Open() {
    auto main = std::make_unique<MainRecorder>();
    main->IdleLoop().TickSource = &FakeClock;
    Game::InstallMainWindowSeams(*main);
    EXPECT_TRUE(main->Created());
    TestSupport::ShowMainWindow(*main, m_Game.Frame);
    return main;
  }

  // A main window with the game shown, on screen at 1000x700.
  std::unique_ptr<MainRecorder> OpenShown() {
    auto main = Open();
    ShowGame(*main);
    main->resize(1000, 700);
    main->show();
    QApplication::processEvents();
    return main;
  }

  // The test's game session on the scripted server; made on first use.
  MainTestSupport::TestGame& TheGame() {
    if (!game) game = std::make_unique<MainTestSupport::TestGame>(m_Game, root, root + "/DATA/G");
    return *game;
  }

  // Opens the real game session (once) and shows its game.
  void ShowGame(MainRecorder& main) {
    if (Game::Session().Universe == nullptr) {
      ASSERT_TRUE(TheGame().Open());
    }
    m_Game.Server.UniverseState |= Game::usLoaded;
    main.ResetMainView(1);
  }
  // Logs the session in and lets the model time be caught up.
  void GoOnline() {
    ASSERT_TRUE(TheGame().LogIn());
    m_Game.Server.SyncTargetTime = m_Game.Server.ServerParams.ModelTime;
  }
  // Online, with a game day of 86,400 ticks of a second each: the shown
  // clock steps once a second.
  void GoOnlineWithSecondTicks() {
    GoOnline();
    m_Game.Server.ServerParams.TimeUnits[Game::tuDay] = 86400;
    m_Game.Server.ServerParams.TickMs = 1000;
  }

  // A save of the session writes the game's interface settings first: the
  // file tells whether a save ran since the last look.
  bool Saved() {
    const std::string file = root + "/DATA/G/INTERF.INI";
    const bool saved = std::filesystem::exists(file);
    std::filesystem::remove(file);
    return saved;
  }

  // Runs idle passes one second apart.
  void Seconds(MainRecorder& main, int count) {
    for (int i = 0; i < count; ++i) {
      fakeNow += 1000;
      main.IdleLoop().Step();
    }
  }

  TestSupport::TempDir temp;
  std::string root;
  Game::TBackBuffer backBuffer;
  std::unique_ptr<MainTestSupport::TestGame> game;
};

bool SendKey(QObject* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  QKeyEvent e(type, key, mods, text);
  return QApplication::sendEvent(to, &e);
}

// --- Life cycle ---------------------------------------------------------------

TEST_F(MainTest, WithoutAGameTheCommandAreaAndToolBarAreHiddenAndTheGameMenusDisabled) {
  auto main = Open();
  Recorder score("FScore");
  main->ResetMainView(0);

  EXPECT_FALSE(main->pnCommand->isVisible());
  EXPECT_FALSE(main->pnScanner->isVisible());
  EXPECT_FALSE(main->ScannerSBHor->isVisible());
  EXPECT_TRUE(main->Scanner->isVisible());
  EXPECT_TRUE(main->ScannerStatus->SimplePanel());
  EXPECT_FALSE(main->MainView->menuAction()->isEnabled());
  EXPECT_FALSE(main->MainCommandDesign->isEnabled());
  EXPECT_FALSE(main->MainCommandResearch->isEnabled());
  EXPECT_FALSE(main->MainCommandPlayerRelations->isEnabled());
  EXPECT_TRUE(main->MainFileServers->isEnabled());
  EXPECT_TRUE(main->MainCommand->menuAction()->isEnabled());
  // The view reset is told once, and the caption has no server part.
  EXPECT_EQ(score.got, (std::vector<Got>{{"FScore", {0, 15}, 0}}));
  EXPECT_EQ(main->windowTitle(), "Orvane");
  // Texts came from the language: a menu caption, a kept text, a hint and a zoom bound.
  EXPECT_EQ(main->MainFile->menuAction()->text(), "&Game");
  EXPECT_EQ(main->sWP, "WP %d");
  EXPECT_EQ(main->bnScannerCmd->toolTip(), "Command area");
  EXPECT_EQ(main->ZoomMenu->actions()[0]->text(), "Smallest");

  ShowGame(*main);
  EXPECT_TRUE(main->pnScanner->isVisible());
  EXPECT_TRUE(main->MainView->menuAction()->isEnabled());
  EXPECT_TRUE(main->MainCommandDesign->isEnabled());
  EXPECT_FALSE(main->ScannerStatus->SimplePanel());
}

// A game shown afresh starts its command area anew: the page the player
// chooses first in it is activated and shown, also when it is the page that
// was active in the game before.
TEST_F(MainTest, AGameShownAfreshActivatesThePageChosenFirst) {
  auto main = Open();
  ShowGame(*main);
  for (int mode : {Game::cmdMail, Game::cmdEvents}) {
    main->TFMain::SetCommandMode(mode);
    QWidget* page = main->CurrentCommandPage;
    ASSERT_NE(page, nullptr);
    main->ResetMainView(1);
    main->TFMain::SetCommandMode(mode);
    EXPECT_EQ(main->CurrentCommandPage, page) << "mode " << mode;
  }
}

TEST_F(MainTest, TheViewFilterMenuFollowsTheStoredFilterBits) {
  auto main = Open();
  ShowGame(*main);
  const struct {
    uint32_t drawFlags;
    const char* item;
    uint32_t filter;
  } cases[] = {
      {0x20 | 16 | 2 | 4 | 8 | 1, "miSVFPopul", 16},
      {0x20 | 2 | 4, "miSVFMineral", 2},
      {0x20 | 4 | 8, "miSVFConc", 4},
      {0x20 | 8 | 1, "miSVFValue", 8},
      {0x20 | 1, "miSVFNormal", 1},
      {0x20, "miSVFNormal", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawFlags);
    TestSupport::WriteFileBytes(root + "/DATA/G/INTERF.INI",
                                "[Scanner]\nDrawFlags=" + std::to_string(c.drawFlags) + "\n");
    ShowGame(*main);
    auto* item = main->findChild<QAction*>(c.item);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Game::DrawFlags & 0x1F, c.filter);
    EXPECT_EQ(Game::DrawFlags & ~0x1Fu, 0x20u);
    EXPECT_TRUE(main->findChild<QToolButton*>("bnScannerGreed")->isChecked());
    EXPECT_FALSE(main->findChild<QToolButton*>("bnScannerRange")->isChecked());
  }
}

// The strips of small pictures are cut into their cells: the status bar's
// link lamp, the list check marks and the button glyphs are single images.
TEST_F(MainTest, ImageStripsAreCutIntoTheirCells) {
  auto main = Open();
  const struct {
    const Game::TImageList& list;
    size_t count;
    QSize size;
  } cases[] = {
      {main->imgLinkStatus, 5, QSize(16, 16)}, {main->imgLbCheck, 4, QSize(13, 13)},
      {main->imgGlyphs, 19, QSize(16, 16)},    {main->img_MailPlayers16, 5, QSize(16, 16)},
      {main->imgWPTask, 15, QSize(19, 13)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.list.Images.size(), c.count);
    for (const QImage& image : c.list.Images) EXPECT_EQ(image.size(), c.size);
  }
  // A glyph's background is transparent on its button.
  EXPECT_EQ(qAlpha(main->imgGlyphs.Images[5].pixel(0, 15)), 0);
  EXPECT_FALSE(main->findChild<QToolButton*>("bnScannerGreed")->icon().isNull());
  // The no-data picture shows its transparent colour as silver.
  auto* noInfo = main->findChild<QLabel*>("pnSumPT_imgNoInfo");
  ASSERT_NE(noInfo, nullptr);
  const QImage shown = noInfo->pixmap().toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixel(0, shown.height() - 1) & 0xFFFFFF, 0xC0C0C0u);
  // No edge of it keeps a tint of the transparent colour.
  int fringe = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      fringe += qRed(c) > qGreen(c) + 40 && qBlue(c) > qGreen(c) + 40 ? 1 : 0;
    }
  EXPECT_EQ(fringe, 0);
  // The navigation buttons of the planet and fleet pages have their pictures.
  for (const char* name :
       {"bnCmdPrev_F", "bnCmdCenter_F", "bnCmdNext_F", "bnCmdPrev_P", "bnCmdCenter_P", "bnCmdNext_P"})
    EXPECT_FALSE(main->findChild<QToolButton*>(name)->icon().isNull()) << name;
}

// The summary header's object name stops short of the memo button beside it.
TEST_F(MainTest, TheObjectNameLeavesTheMemoButtonFree) {
  auto main = Open();
  EXPECT_FALSE(main->eCmdObjName->geometry().intersects(main->bnCmdMemo->geometry()));
  EXPECT_GE(main->eCmdObjName->width(), 150);
}

TEST_F(MainTest, TableAndScoreWindowsArePlacedInTheMapArea) {
  auto main = Open();
  Recorder planets("FPlanetTable"), fleets("FFleetTable"), others("FOtherTable"), score("FScore");
  const int menu = main->height() - main->Client->height();
  main->resize(1000, 700 + menu);
  QApplication::processEvents();
  ASSERT_EQ(main->Client->size(), QSize(1000, 700));
  main->ArrangeWindows();

  const QPoint origin = main->Client->mapToGlobal(QPoint(0, 0));
  // 1000 - 40 tool bar - 16 scroll bar, 700 - 20 status bar, less 2 on each side.
  const QRect table(origin.x() + 2, origin.y() + 2, 940, 676 / 3);
  EXPECT_EQ(planets.geometry(), table);
  EXPECT_EQ(fleets.geometry(), table);
  EXPECT_EQ(others.geometry(), table);
  // 80 % by 65 % of that area, centred on its size from the screen origin.
  EXPECT_EQ(score.geometry(), QRect(94, 118, 752, 439));
  EXPECT_EQ(Game::NeedArrange, 0);
}

// A start whose database did not load (a client killed before its first save)
// rebuilds the game from the star map it already has: the table windows stay
// where the player left them and the player's view settings are kept; only
// settings that never placed the windows place them.
TEST_F(MainTest, ARebuildFromTheKnownStarMapKeepsThePlayersWindows) {
  auto main = Open();
  Recorder planets("FPlanetTable");
  const QRect players(300, 200, 640, 410);
  for (const int needArrange : {0, 1}) {
    game.reset();
    std::filesystem::remove(root + "/DATA/G/ORVANE.DAT");
    TestSupport::WriteFileBytes(root + "/DATA/G/INTERF.INI", "[Command]\nNeedArrange=" + std::to_string(needArrange) +
                                                                 "\n[Scanner]\nDrawFlags=1\nIdxZoom=3\n");
    planets.setGeometry(players);
    Game::IdxZoom = 6;
    ASSERT_TRUE(TheGame().Open());
    EXPECT_EQ(Game::IdxZoom, 3);
    if (needArrange == 0) EXPECT_EQ(planets.geometry(), players);
    else EXPECT_NE(planets.geometry(), players);
  }
}

TEST_F(MainTest, TheWindowKeepsItsMinimumSize) {
  auto main = Open();
  main->resize(400, 300);
  QApplication::processEvents();
  EXPECT_GE(main->width(), 800);
  EXPECT_GE(main->height(), 586);
  // Panel 3 of the status bar never grows beyond 200 pixels.
  main->resize(1600, 800);
  QApplication::processEvents();
  const Game::TStatusPanels& bar = *main->ScannerStatus;
  EXPECT_LE(bar.PanelWidth(3), 200);
  // Panels 3 and 4 share what the fixed ones (the date's at least its
  // initial 90 pixels) leave of the bar.
  EXPECT_GE(bar.PanelWidth(5), 90);
  EXPECT_GE(bar.PanelWidth(0), 50);
  EXPECT_EQ(bar.PanelWidth(3) + bar.PanelWidth(4) + bar.PanelWidth(0) + 75 + 75 + bar.PanelWidth(5) + 22, bar.width());
  // The date panel holds a whole date within its bevel and margins, whatever
  // the font: the hour at its end is not cut off; the number panel holds a
  // number of six digits.
  EXPECT_GE(bar.PanelRect(5).width() - 6, bar.fontMetrics().horizontalAdvance(QStringLiteral("3012\\08\\28 20")));
  EXPECT_GE(bar.PanelRect(0).width() - 6, bar.fontMetrics().horizontalAdvance(QStringLiteral("#110245")));
}

// A name longer than the name panel (a hostile player's fleet name) is cut
// at its end with an ellipsis, not in the middle of a glyph, and the mouse
// over the panel shows the whole name as it is, markup and all; a name that
// fits is shown whole with no tip.
TEST_F(MainTest, ALongNameInTheStatusBarIsElidedWithTheWholeNameAsItsTip) {
  auto main = OpenShown();
  Game::TStatusPanels& bar = *main->ScannerStatus;
  const QString whole = QStringLiteral("<b>&</b><img src=x> ") + QString(60, QChar('W')) + QStringLiteral(" fleet");
  const QString shortName = QStringLiteral("Scout");
  const QRect panel = bar.PanelRect(3);
  auto tipOver = [&](int panelIndex) {
    // A tip goes after a short delay: the next one starts from none.
    QToolTip::hideText();
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const QPoint at = bar.PanelRect(panelIndex).center();
    QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
    else shown.setPlainText(tip);
    return shown.toPlainText();
  };
  bar.SetPanelText(3, whole);
  const QString cut = bar.ShownText(3);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_TRUE(whole.startsWith(cut.chopped(1)));
  EXPECT_LE(bar.WidthFor(cut), panel.width());
  EXPECT_EQ(tipOver(3), whole);
  // The panels beside it keep their own (no) tip.
  bar.SetPanelText(1, QStringLiteral("X:1.000"));
  EXPECT_EQ(tipOver(1), QString());
  bar.SetPanelText(3, shortName);
  EXPECT_EQ(bar.ShownText(3), shortName);
  EXPECT_EQ(tipOver(3), QString());
  // What is painted is the cut text: its glyphs end before the panel's
  // right edge, where a name drawn whole would run to it.
  bar.SetPanelText(3, whole);
  const QImage image = bar.grab().toImage();
  const QColor background = bar.palette().color(QPalette::Window);
  const int edge = panel.right() - 3;
  bool inkAtEdge = false;
  for (int y = panel.top() + 3; y < panel.bottom() - 3; ++y)
    inkAtEdge = inkAtEdge || QColor(image.pixel(edge, y)) != background;
  EXPECT_FALSE(inkAtEdge);
  QToolTip::hideText();
}

// A panel's text is drawn as it always was, whether it fits, fits to the
// pixel, ends in spaces or is cut with an ellipsis: the panel's inside equals
// the shown text drawn plainly in the panel's inner rectangle.
TEST_F(MainTest, AStatusPanelDrawsItsShownTextWholeOrCut) {
  class TPlainText : public QWidget {
   public:
    QRect Inner;
    QString Text;
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), palette().window());
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(Inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, Text);
    }
  };
  auto main = OpenShown();
  Game::TStatusPanels& bar = *main->ScannerStatus;
  const int panel = 3;
  const QRect inner = bar.PanelRect(panel).adjusted(3, 2, -3, -2);
  TPlainText plain;
  plain.setFont(bar.font());
  plain.setPalette(bar.palette());
  plain.resize(bar.size());
  plain.Inner = inner;
  // Texts a pixel either side of the panel's width, in two kinds of glyph.
  std::vector<QString> texts = {QStringLiteral("Scout"), QStringLiteral("Scout   "), QStringLiteral("Разведчик Ω"),
                                QStringLiteral("<b>&amp;</b> x"), QString(80, QChar('W')) + QStringLiteral(" fleet")};
  for (const QChar glyph : {QChar('W'), QChar('1')}) {
    int n = 1;
    while (bar.WidthFor(QString(n + 1, glyph)) <= bar.PanelRect(panel).width()) ++n;
    for (int k = n - 1; k <= n + 2; ++k) texts.push_back(QString(k, glyph));
  }
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    bar.SetPanelText(panel, text);
    plain.Text = bar.ShownText(panel);
    const QImage shown = bar.grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = plain.grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == expected);
  }
}

// A changed text paints again only what it changes: inside the panel's bevel,
// from just before its first changed character on (the clock's last figures
// each second). The bar then shows what a whole paint of it shows, whether
// the text grows, shrinks, is cut, or changes inside a ligature.
TEST_F(MainTest, AChangedStatusTextPaintsOnlyWhatItChanges) {
  auto main = OpenShown();
  Game::TStatusPanels& bar = *main->ScannerStatus;
  struct TPaints : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
    QRegion region;
  } paints;
  bar.installEventFilter(&paints);
  // The bar as the window shows it: its part of the window's backing store.
  auto shown = [&] {
    const auto* image = dynamic_cast<const QImage*>(bar.window()->backingStore()->paintDevice());
    if (image == nullptr) return QImage();
    return image->copy(QRect(bar.mapTo(bar.window(), QPoint(0, 0)), bar.size())).convertToFormat(QImage::Format_RGB32);
  };
  const QString longName = QString(80, QChar('W')) + QStringLiteral(" fleet");
  // Figures that fill the name's panel to its last pixel.
  QString fits = QStringLiteral("1.");
  while (bar.WidthFor(fits + QStringLiteral("1")) <= bar.PanelRect(3).width()) fits += QStringLiteral("1");
  struct TCase {
    int panel;
    QString from, to;
    bool narrow;  // the change is at the end: well under half the panel is painted
  } cases[] = {
      {5, QStringLiteral("3001\\01\\01 05"), QStringLiteral("3001\\01\\01 06"), true},
      {5, QStringLiteral("3001\\01\\01 24"), QStringLiteral("3001\\01\\02 01"), false},
      {3, QStringLiteral("Scout"), QStringLiteral("Scout 2"), false},
      {3, QStringLiteral("Scout 2"), QStringLiteral("Sc"), false},
      {3, QStringLiteral("office"), QStringLiteral("offline"), false},
      {3, QStringLiteral("Разведчик 1"), QStringLiteral("Разведчик 2"), false},
      {3, QStringLiteral("Scout"), longName, false},
      {3, longName, longName + QStringLiteral("s"), false},
      {3, QString(), QStringLiteral("Scout"), false},
      // Laid out again from the last kept character on: figures that kern
      // with each other, a space or a separator before the cut, the date
      // across a day, coordinates, and a text that only just fits.
      {5, QStringLiteral("3111\\11\\11 11"), QStringLiteral("3111\\11\\11 17"), true},
      {5, QStringLiteral("3001\\07\\17 17"), QStringLiteral("3001\\07\\17 71"), true},
      {5, QStringLiteral("3001\\01\\19 23"), QStringLiteral("3001\\01\\20 01"), false},
      {1, QStringLiteral("X:117.111"), QStringLiteral("X:117.147"), false},
      {2, QStringLiteral("Y:-4.250"), QStringLiteral("Y:-4.7"), false},
      {3, QStringLiteral("Fleet 1 / 11"), QStringLiteral("Fleet 1 / 12"), false},
      {3, fits, fits.left(fits.size() - 1) + QStringLiteral("7"), false},
      {3, fits, fits + QStringLiteral("1"), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.to.toStdString());
    // The date as a caught-up game shows it, not the catching up's progress.
    bar.SetOwnerDrawn(c.panel, false);
    bar.SetPanelText(c.panel, c.from);
    bar.repaint();
    QApplication::processEvents();
    paints.region = QRegion();
    bar.SetPanelText(c.panel, c.to);
    QApplication::processEvents();
    const QRect panel = bar.PanelRect(c.panel);
    ASSERT_FALSE(paints.region.isEmpty());
    const QRect painted = paints.region.boundingRect();
    EXPECT_TRUE(panel.adjusted(2, 2, -2, -2).contains(painted))
        << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
    if (c.narrow) {
      EXPECT_LT(painted.width(), panel.width() / 2);
    }
    const QImage now = shown();
    ASSERT_FALSE(now.isNull());
    EXPECT_TRUE(now == bar.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
  bar.removeEventFilter(&paints);
}

// Every panel but the link picture's sits in a one-pixel bevel: dark along
// its top and left, light along its bottom and right (the light corners
// over the dark ones), with the bar's own colour round it.
TEST_F(MainTest, TheStatusBarPanelsHaveTheirBevels) {
  auto main = OpenShown();
  Game::TStatusPanels& bar = *main->ScannerStatus;
  const QImage picture = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb dark = bar.palette().color(QPalette::Mid).rgb();
  const QRgb light = bar.palette().color(QPalette::Light).rgb();
  const QRgb window = bar.palette().color(QPalette::Window).rgb();
  ASSERT_NE(dark, light);
  ASSERT_EQ(picture.width(), bar.width());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const QRect r = bar.PanelRect(i).adjusted(1, 1, -1, -1);
    ASSERT_GT(r.width(), 2);
    for (int x = r.left(); x < r.right(); ++x) {
      EXPECT_EQ(picture.pixel(x, r.top()), dark) << x;
      EXPECT_EQ(picture.pixel(x, r.bottom()), light) << x;
      EXPECT_EQ(picture.pixel(x, r.top() - 1), window) << x;
    }
    for (int y = r.top(); y < r.bottom(); ++y) {
      EXPECT_EQ(picture.pixel(r.left(), y), dark) << y;
      EXPECT_EQ(picture.pixel(r.right(), y), light) << y;
    }
    EXPECT_EQ(picture.pixel(r.right(), r.top()), light);
    EXPECT_EQ(picture.pixel(r.right(), r.bottom()), light);
    EXPECT_EQ(picture.pixel(r.left() - 1, r.top() + 1), window);
  }
}

// In a galaxy wider than a thousand light years the coordinate panels grow
// to hold a point's coordinates whole, and keep that width while the read-out
// goes back to shorter ones; the bar still adds up to its width.
TEST_F(MainTest, TheCoordinatePanelsHoldAFarPointWhole) {
  auto main = OpenShown();
  Game::TStatusPanels& bar = *main->ScannerStatus;
  const int32_t perLightYear = static_cast<int32_t>(Game::UnitsPerLightYear());
  ASSERT_GT(perLightYear, 0);
  Game::TPlanet far;
  far.Object.IdName = 11024;
  far.Position = {10337 * perLightYear + perLightYear / 2, 9876 * perLightYear};
  m_Game.World.MapFocus = &far;
  main->UpdateFocusStatus();
  QApplication::processEvents();
  for (const int i : {1, 2}) {
    EXPECT_EQ(bar.ShownText(i), bar.PanelText(i)) << "panel " << i;
    EXPECT_LE(bar.WidthFor(bar.PanelText(i)), bar.PanelRect(i).width()) << "panel " << i;
  }
  EXPECT_TRUE(bar.PanelText(1).startsWith(QStringLiteral("X:10337.5"))) << bar.PanelText(1).toStdString();
  const int wide = bar.PanelWidth(1);
  far.Position = {perLightYear, perLightYear};
  main->UpdateFocusStatus();
  main->FormResize();
  EXPECT_EQ(bar.PanelWidth(1), wide);
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += bar.PanelWidth(i);
  EXPECT_EQ(sum, bar.width());
  m_Game.World.MapFocus = nullptr;
}

TEST_F(MainTest, AMissingPictureEndsTheStartWithItsReport) {
  std::filesystem::remove(root + "/IMAGES/PLANETS.JPG");
  TestSupport::CapturedReports reports{m_Game.Program};
  Game::TFMain main(nullptr, {}, m_Game.Mail);
  Game::InstallMainWindowSeams(main);
  EXPECT_FALSE(main.Created());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Could not load resource: " + root + "/IMAGES/PLANETS.JPG"});
}

// --- Idle loop ------------------------------------------------------------------

TEST_F(MainTest, AutoSaveRunsOnlineAtTheGivenTicksAndNeverOffline) {
  auto main = Open();
  ShowGame(*main);
  Game::AutoSave = 1;
  main->IdleLoop().AutoSaveCount = 0;
  Saved();
  Seconds(*main, 60);
  EXPECT_FALSE(Saved());  // offline: the counter stands still
  EXPECT_EQ(main->IdleLoop().AutoSaveCount, 0u);

  GoOnline();
  Seconds(*main, 60);
  EXPECT_FALSE(Saved());
  Seconds(*main, 1);
  EXPECT_TRUE(Saved());  // the 61st second
  Seconds(*main, 60);
  EXPECT_FALSE(Saved());
  Seconds(*main, 1);
  EXPECT_TRUE(Saved());

  Game::AutoSave = 0;
  Seconds(*main, 200);
  EXPECT_FALSE(Saved());
  // Catching up counts as offline too.
  Game::AutoSave = 1;
  m_Game.Server.SyncTargetTime = m_Game.Server.ServerParams.ModelTime + 100;
  Seconds(*main, 200);
  EXPECT_FALSE(Saved());
}

// A table window with a refresh button.
class TableWindow : public Recorder {
  Q_OBJECT
 public:
  using Recorder::Recorder;
 public slots:
  void bnRefreshClick(QObject*) { Log().push_back({objectName().toStdString(), {}, 0}); }
};

TEST_F(MainTest, TheDailyRefreshRunsOnceAGameDayAndTheStatisticsEverySecond) {
  auto main = Open();
  ShowGame(*main);
  GoOnline();
  TableWindow planets("FPlanetTable"), fleets("FFleetTable"), others("FOtherTable");
  Game::CommonSets = 8;
  main->IdleLoop().TableRefreshCount = 0;
  m_Game.Server.ServerParams.TimeUnits[Game::tuDay] = 1;  // a one-unit day refreshes every 25 seconds
  Log().clear();
  // The session rolls its daily traffic statistics when a day has passed since
  // the last roll: with the last roll set a day back each second, every
  // online second rolls.
  int rolls = 0;
  auto seconds = [&](int count) {
    for (int i = 0; i < count; ++i) {
      Game::Session().Universe->SetLastRoll(0);
      Seconds(*main, 1);
      rolls += Game::Session().Universe->LastRoll() != 0;
    }
  };
  seconds(24);
  EXPECT_TRUE(Log().empty());
  seconds(1);
  const std::vector<Got> order = {{"FPlanetTable", {}, 0}, {"FFleetTable", {}, 0}, {"FOtherTable", {}, 0}};
  EXPECT_EQ(Log(), order);
  EXPECT_EQ(rolls, 25);

  m_Game.Server.ServerParams.TimeUnits[Game::tuDay] = 5;
  Log().clear();
  Seconds(*main, 6);
  EXPECT_EQ(Log(), order);
  Game::CommonSets = 0;
  Log().clear();
  Seconds(*main, 30);
  EXPECT_TRUE(Log().empty());
}

TEST_F(MainTest, TheLinkStateBlinksWithoutALoginAndWhileCatchingUp) {
  auto main = Open();
  ShowGame(*main);
  TestSupport::CapturedReports reports{Game::Program()};
  auto shown = [&] {
    std::string states;
    for (int i = 0; i < 4; ++i) {
      Seconds(*main, 1);
      states += main->ScannerStatus->PanelText(6).toStdString();
    }
    return states;
  };
  EXPECT_EQ(shown(), "1010");
  GoOnline();
  m_Game.Server.ServerParams.ModelTime = 50;
  m_Game.Server.SyncTargetTime = 100;
  EXPECT_EQ(shown(), "3232");
  m_Game.Server.ServerParams.ModelTime = 100;
  EXPECT_EQ(shown(), "4444");
  // A new login the server has not answered yet.
  ASSERT_TRUE(TheGame().StartLogIn());
  EXPECT_EQ(shown(), "2222");
  // The server refuses it.
  ASSERT_TRUE(TheGame().Refuse());
  EXPECT_EQ(shown(), "0101");
}

TEST_F(MainTest, ThePlayersLanguageIsSentOnceAfterCatchingUp) {
  // The language of the interface differs from the one the player has on record.
  TestSupport::WriteFileBytes(root + "/TEXT/LANGUAGE.INI", "[Lang0]\nId=TST\n[Lang1]\nId=TST\n[Lang2]\nId=TST\n");
  auto main = Open();
  ShowGame(*main);
  GoOnline();
  // The next language block the server receives within the time (empty: none).
  auto languageBlock = [&](int timeoutMs) {
    TestSupport::Bytes block;
    while (TheGame().server.ReadBlock(block, nullptr, timeoutMs))
      if (block.size() >= 2 && block[0] == 1 && block[1] == 6) return block;
    return TestSupport::Bytes{};
  };
  m_Game.Session.SyncStart = 0;
  m_Game.Server.ServerParams.ModelTime = 25;
  m_Game.Server.SyncTargetTime = 100;
  main->IdleLoop().UpdateLinkStatus();
  EXPECT_TRUE(main->ScannerStatus->OwnerDrawn(5));
  EXPECT_EQ(main->ScannerStatus->PanelText(5), "25");
  // A model time behind the start of the catching up shows none of it done,
  // not a wrapped-around difference.
  m_Game.Session.SyncStart = 40;
  main->IdleLoop().UpdateLinkStatus();
  EXPECT_EQ(main->ScannerStatus->PanelText(5), "0");
  m_Game.Session.SyncStart = 0;
  EXPECT_TRUE(languageBlock(1000).empty());
  m_Game.Server.ServerParams.ModelTime = 100;
  main->IdleLoop().UpdateLinkStatus();
  main->IdleLoop().UpdateLinkStatus();
  EXPECT_FALSE(main->ScannerStatus->OwnerDrawn(5));
  EXPECT_EQ(languageBlock(TestSupport::ScriptServer::kWaitMs), (TestSupport::Bytes{1, 6, 'T', 'S', 'T', 0}));
  EXPECT_TRUE(languageBlock(1000).empty());  // once only
}

// Logging out while the client catches up leaves the game date in the status
// bar, not the percentage of the catching up that ended with the link.
TEST_F(MainTest, ALogoutWhileCatchingUpLeavesNoPercentage) {
  auto main = Open();
  ShowGame(*main);
  GoOnline();
  m_Game.Session.SyncStart = 0;
  m_Game.Server.ServerParams.ModelTime = 25;
  m_Game.Server.SyncTargetTime = 100;
  main->IdleLoop().UpdateLinkStatus();
  ASSERT_TRUE(main->ScannerStatus->OwnerDrawn(5));
  delete Game::Session().GServer;
  EXPECT_FALSE(main->ScannerStatus->OwnerDrawn(5));
  EXPECT_EQ(main->ScannerStatus->PanelText(5).toStdString(), Game::FormatGameDate(25));
}

TEST_F(MainTest, TheShownClockAdvancesByWholeUnitsWithoutDrift) {
  auto main = Open();
  ShowGame(*main);
  GoOnlineWithSecondTicks();
  // The session sets the shown clock at each timer message of the server.
  Game::SessionHost().SetDisplayedClock(500, fakeNow);
  const Game::TMainSessionHost& clock = main->GameSessionHost();
  // Passes 1.5 s apart: the half units add up instead of being dropped.
  for (int i = 0; i < 4; ++i) {
    fakeNow += 1500;
    main->IdleLoop().Step();
  }
  EXPECT_EQ(clock.DisplayedClock, 506u);
  EXPECT_EQ(static_cast<uint32_t>(fakeNow - clock.DisplayedClockTick), 0u);
  // A new session starts with no clock of its own.
  delete Game::Session().Universe;
  ASSERT_TRUE(TheGame().Open());
  EXPECT_EQ(clock.DisplayedClock, 0u);
}

// Left alone, the loop sleeps from one due branch to the next instead of
// waking on a short fixed period, yet every branch with something to show
// keeps its own period: the blink, the animation tick while news waits (the
// tab icons), the one-second work and the shown clock.
TEST_F(MainTest, AnIdleLoopWakesOnlyWhenABranchIsDue) {
  // The session keeps the event and mail store with its model, as in the program.
  TheGame().model.Parts = &TheGame().mailParts;
  auto main = Open();
  ShowGame(*main);
  ASSERT_NE(Game::Mail().MailStore, nullptr);
  GoOnlineWithSecondTicks();
  Game::SessionHost().SetDisplayedClock(500, fakeNow);
  const Game::TMainSessionHost& clock = main->GameSessionHost();
  Game::TIdleLoop& loop = main->IdleLoop();
  loop.LastBlinkTick = loop.LastAnimationTick = loop.LastSecondTick = fakeNow;
  loop.AnimationCount = 0;
  m_Game.Mail.MailStore->NewMail = 1;
  // The action tabs show their icons: their blinking is seen.
  QPixmap icon(8, 8);
  icon.fill(Qt::red);
  main->pcActionsTab->setTabIcon(main->pcActionsTab->indexOf(main->tsActionMail), QIcon(icon));
  int passes = 0, blinks = 0, flips = 0, seconds = 0;
  auto mailIcon = [&] { return main->tsActionMail->property("ImageIndex").toInt(); };
  auto run = [&](uint32_t ms) {
    const uint32_t end = fakeNow + ms;
    while (fakeNow < end) {
      const uint32_t wait = loop.Wait(false);
      ASSERT_GT(wait, 0u) << "the loop would spin";
      ASSERT_LE(wait, Game::TIdleLoop::kWaitMax);
      fakeNow += wait;
      const uint8_t phase = loop.BlinkPhase;
      const int icon = mailIcon();
      const uint32_t second = loop.LastSecondTick;
      loop.Step();
      ++passes;
      blinks += loop.BlinkPhase != phase;
      flips += mailIcon() != icon;
      seconds += loop.LastSecondTick != second;
    }
  };
  run(10000);
  // Each branch ran as often as its period allows: a pass lands on it, none
  // late. The mail tab's icon alternates every seventh animation tick; the
  // ticks between show nothing and wake no pass of their own.
  EXPECT_EQ(flips, 10000 / (7 * 101));
  EXPECT_EQ(blinks, 10000 / 601);
  EXPECT_EQ(seconds, 10);
  EXPECT_EQ(clock.DisplayedClock, 510u);
  // And no more passes than those branches need (a 25 ms period would be 400,
  // a pass per animation tick 99).
  EXPECT_LE(passes, flips + blinks + 10 + 10);
  // While received messages are still to be worked off the next pass follows at once.
  EXPECT_EQ(loop.Wait(true), 0u);

  // With no news the tab icons keep still: the loop wakes for the blink, the
  // second and the clock, and often enough to take up server messages.
  m_Game.Mail.MailStore->NewMail = 0;
  passes = blinks = 0;
  run(10000);
  EXPECT_NEAR(blinks, 10000.0 / 601, 1.0);  // where the last blink fell decides
  EXPECT_EQ(seconds, 20);
  EXPECT_EQ(clock.DisplayedClock, 520u);
  EXPECT_LE(passes, 10000 / static_cast<int>(Game::TIdleLoop::kWaitMax) + blinks + 10 + 10);

  // News waits, but the tabs show no icons: nothing would be seen to blink, so
  // the animation tick wakes no pass of its own (each wait is still that of a
  // blink or a second); the icons' state goes on being kept at the passes.
  main->pcActionsTab->setTabIcon(main->pcActionsTab->indexOf(main->tsActionMail), QIcon());
  m_Game.Mail.MailStore->NewMail = 1;
  passes = blinks = flips = 0;
  run(10000);
  EXPECT_NEAR(blinks, 10000.0 / 601, 1.0);
  EXPECT_EQ(seconds, 30);
  EXPECT_LE(passes, blinks + 10 + 2);
  EXPECT_GT(flips, 0);
  m_Game.Mail.MailStore->NewMail = 0;

  // Online, the server's timer message sets the shown clock as each unit
  // ends; the loop wakes to advance it alone only once the message is late.
  loop.LastBlinkTick = loop.LastSecondTick = fakeNow;
  Game::SessionHost().SetDisplayedClock(530, fakeNow - 900);
  EXPECT_EQ(loop.Wait(false), 100u + Game::TIdleLoop::kClockGraceMs);
  fakeNow += 100 + Game::TIdleLoop::kClockGraceMs;
  loop.Step();
  EXPECT_EQ(clock.DisplayedClock, 531u);

  // A clock that stands still (the link lost, or a one-unit day) is never due.
  ASSERT_TRUE(TheGame().StartLogIn());
  run(3000);
  ASSERT_TRUE(TheGame().FinishLogIn());
  m_Game.Server.SyncTargetTime = m_Game.Server.ServerParams.ModelTime;
  m_Game.Server.ServerParams.TimeUnits[Game::tuDay] = 1;
  run(3000);
  EXPECT_EQ(clock.DisplayedClock, 531u);
}

// While the server's timer message steps the shown clock every second, the
// one-second work is done in that message's pass: the loop wakes for nothing
// but the blink and the messages, and the work still runs once a second. When
// the messages stop, the loop wakes for it again on its own.
TEST_F(MainTest, TheOneSecondWorkRidesTheServersTimerMessage) {
  auto main = Open();
  ShowGame(*main);
  GoOnlineWithSecondTicks();
  uint32_t model = 500;
  Game::SessionHost().SetDisplayedClock(model, fakeNow);
  Game::TIdleLoop& loop = main->IdleLoop();
  loop.LastBlinkTick = loop.LastAnimationTick = loop.LastSecondTick = fakeNow;
  // The messages come at the same point of every second, off the loop's own
  // second (as the server's clock and the client's start fall).
  for (const uint32_t offset : {400u, 950u, 30u}) {
    SCOPED_TRACE(offset);
    uint32_t nextMessage = fakeNow + offset;
    int ownPasses = 0, idlePasses = 0, seconds = 0;
    auto run = [&](uint32_t ms, bool messages) {
      const uint32_t end = fakeNow + ms;
      while (fakeNow < end) {
        const uint32_t wait = loop.Wait(false);
        ASSERT_GT(wait, 0u);
        const bool message = messages && nextMessage <= fakeNow + wait;
        fakeNow = message ? nextMessage : fakeNow + wait;
        if (message) {
          Game::SessionHost().SetDisplayedClock(++model, fakeNow);
          nextMessage += 1000;
        }
        const uint8_t phase = loop.BlinkPhase;
        const uint32_t second = loop.LastSecondTick;
        loop.Step();
        seconds += loop.LastSecondTick != second;
        if (!message) {
          ++ownPasses;
          idlePasses += loop.BlinkPhase == phase;
        }
      }
    };
    // Settled onto the messages' second within a few seconds.
    run(15000, true);
    ownPasses = idlePasses = seconds = 0;
    run(10000, true);
    EXPECT_EQ(idlePasses, 0) << ownPasses << " passes of the loop's own";
    EXPECT_NEAR(seconds, 10, 1);
    // No message comes: the work goes on once a second, the loop's own.
    seconds = 0;
    run(10000, false);
    EXPECT_NEAR(seconds, 10, 1);
    nextMessage = fakeNow + offset;
    // The session host's clock is the loop's again.
    Game::SessionHost().SetDisplayedClock(model, fakeNow);
  }
}

// A panel of the status bar that changes (the shown clock, every second)
// repaints the bar alone: the bar fills its own background, so the window
// behind it is not painted again.
TEST_F(MainTest, AChangedStatusPanelRepaintsTheBarAlone) {
  auto main = Open();
  struct PaintCount : QObject {
    bool eventFilter(QObject* receiver, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++counts[receiver];
      return false;
    }
    std::map<QObject*, int> counts;
  } paints;
  QApplication::processEvents();
  main->Client->installEventFilter(&paints);
  main->ScannerStatus->installEventFilter(&paints);
  main->ScannerStatus->SetPanelText(5, "Year 2420, day 7");
  main->ScannerStatus->repaint(main->ScannerStatus->PanelRect(5));
  QApplication::processEvents();
  EXPECT_GE(paints.counts[main->ScannerStatus], 1);
  EXPECT_EQ(paints.counts[main->Client], 0);
  // What the bar shows is whole: its background where no text is drawn.
  const QImage bar = main->ScannerStatus->grab().toImage();
  const QRect panel = main->ScannerStatus->PanelRect(5);
  EXPECT_EQ(QColor(bar.pixel(panel.right() - 3, panel.center().y())),
            main->ScannerStatus->palette().color(QPalette::Window));
}

// The loop's own timer, on the system's clock, never runs a pass before the
// branch it waits for is due: each pass after the first finds the blink or the
// one-second work to do (a timer that fired early would add a pass that finds
// nothing and sleeps again for the rest).
TEST_F(MainTest, TheIdleLoopsTimerRunsNoPassBeforeABranchIsDue) {
  auto main = Open();
  Game::TIdleLoop& loop = main->IdleLoop();
  loop.TickSource = nullptr;
  auto* passTimer = main->findChild<QTimer*>("IdlePassTimer");
  ASSERT_NE(passTimer, nullptr);
  int passes = 0, idle = 0;
  uint32_t blink = loop.LastBlinkTick, second = loop.LastSecondTick;
  // Connected after the loop's own pass: this sees what the pass did.
  QObject::connect(passTimer, &QTimer::timeout, main.get(), [&] {
    const bool worked = loop.LastBlinkTick != blink || loop.LastSecondTick != second;
    blink = loop.LastBlinkTick;
    second = loop.LastSecondTick;
    if (++passes > 1 && !worked) ++idle;
  });
  loop.Wake();
  QEventLoop wait;
  QTimer::singleShot(3500, &wait, &QEventLoop::quit);
  wait.exec();
  passTimer->stop();
  EXPECT_GE(passes, 4);
  EXPECT_EQ(idle, 0) << passes << " passes";
}

// A request the player queues in the server list is followed by the idle
// loop alone (the list has no timer of its own): the queued request wakes the
// loop, whose passes come every few milliseconds until the server has
// answered, and then the loop sleeps as long as before.
TEST_F(MainTest, TheIdleLoopFollowsARequestOfTheServerListUntilItEnds) {
  auto main = Open();
  TestSupport::ScriptServer server;
  Game::TServers list;
  auto* entry = new Game::TIServer("Alpha");
  entry->Address = server.Address().c_str();
  list.Add(entry);
  Game::TFServers window;
  m_Game.Session.FServers = &window;  // as the program start makes it; it clears this when it goes
  window.RequestQueued = [&main] { main->IdleLoop().Wake(); };
  window.OnNotify(0, 0, 0);
  QTreeWidgetItem* row = window.SvrList->topLevelItem(0);
  ASSERT_NE(row, nullptr);
  main->IdleLoop().LastBlinkTick = main->IdleLoop().LastAnimationTick = main->IdleLoop().LastSecondTick = fakeNow;
  const uint32_t restful = main->IdleLoop().Wait(false);
  EXPECT_GT(restful, Game::TIdleLoop::kRequestPollMs);

  window.SvrList->setCurrentItem(row);
  row->setSelected(true);
  window.bnRefreshClick();
  ASSERT_EQ(entry->RequestState(), Game::TCursor::rsPosted);
  EXPECT_EQ(main->IdleLoop().Wait(false), Game::TIdleLoop::kRequestPollMs);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.ServeInfo(TestSupport::ScriptServer::InfoBlock(TestSupport::ScriptServer::Info{})));
  // Passes at the loop's own waits, the clock held below the one-second tick.
  int passes = 0;
  for (; passes < 2000 && Game::TFServers::RowRequest(row) != Game::TFServers::rrNone; ++passes) {
    const uint32_t wait = main->IdleLoop().Wait(false);
    ASSERT_LE(wait, Game::TIdleLoop::kRequestPollMs);
    ASSERT_GT(wait, 0u) << "the loop would spin";
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    main->IdleLoop().Step();
  }
  EXPECT_EQ(Game::TFServers::RowRequest(row), Game::TFServers::rrNone);
  EXPECT_NE(entry->LastUpdate, 0u);
  EXPECT_EQ(main->IdleLoop().LastSecondTick, fakeNow) << "followed without the one-second tick";
  EXPECT_EQ(main->IdleLoop().Wait(false), restful);
}

TEST_F(MainTest, TheClosingSequence) {
  // The galaxy's one planet lies far from the map's centre.
  TheGame().galaxy.planets = {{1000, 1000, 1}};
  auto main = Open();
  ShowGame(*main);
  const int32_t units = TheGame().galaxy.Units();
  ASSERT_EQ(Game::Server().UniverseUnits, units);
  Game::DrawFlags = 0x20 | 0x100 | 1;
  const uint32_t layers = Game::DrawFlags;
  const Game::TIdleLoop& loop = main->IdleLoop();
  Saved();

  // No planet near the centre: it ends at once, without a save or a layer change.
  main->IdleLoop().CollapseState = Game::csRequested;
  main->IdleLoop().Step();
  EXPECT_EQ(loop.CollapseState, Game::csIdle);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(Game::DrawFlags, layers);

  // With one it saves, switches the layers and grows its circle until the session ends.
  auto* centre = new Game::TPlanet;
  centre->Object.IdName = 2;
  centre->Position = {units / 2, units / 2};
  Game::SectorInsertObject(Game::World().ObjectDatabase->HoldingSector(units / 2, units / 2), centre);
  // The server's closing mail starts it.
  m_Game.PlayerState.StarMapClosing = 1;
  main->IdleLoop().Step();
  EXPECT_EQ(loop.CollapseState, Game::csRunning);
  EXPECT_EQ(Game::PlayerState().StarMapClosing, 0);
  EXPECT_TRUE(Saved());
  // A second mail while it runs neither restarts it nor saves.
  m_Game.PlayerState.StarMapClosing = 1;
  main->IdleLoop().Step();
  EXPECT_EQ(loop.CollapseState, Game::csRunning);
  EXPECT_FALSE(Saved());
  // While it runs the session saves nothing.
  EXPECT_TRUE(Game::Session().Universe->SaveDatabase());
  EXPECT_FALSE(Saved());
  EXPECT_EQ(Game::DrawFlags & (0x20 | 0x100), 0u);
  EXPECT_EQ(Game::DrawFlags & (0x40 | 0x10000), 0x40u | 0x10000u);
  EXPECT_EQ(Game::World().MapFocus, centre);
  EXPECT_EQ(Game::MapView().ZoomIndex(), 0);
  const int32_t radius = static_cast<int32_t>(units / 2 * 1.4);
  EXPECT_EQ(loop.CollapseRadius, radius);
  // The radii the hidden circle has grown through.
  std::vector<int32_t> hidden;
  for (int i = 0; i < 200 && Game::Session().Universe; ++i) {
    fakeNow += 301;
    main->IdleLoop().Step();
    if (loop.CollapseState == Game::csRunning && (hidden.empty() || hidden.back() != loop.CollapseCurrent))
      hidden.push_back(loop.CollapseCurrent);
  }
  EXPECT_EQ(Game::Session().Universe, nullptr);  // the session ended
  ASSERT_FALSE(hidden.empty());
  const int32_t step = std::max<int32_t>(1, static_cast<int32_t>(radius * 0.01));  // 1 % of the radius
  EXPECT_EQ(hidden.front(), step);
  EXPECT_EQ(hidden.back(), radius / step * step);
  // The sequence stays finished after its session (the centre, which lay in
  // its world, is forgotten), and the window shows no game but the intro with
  // the end of the game in red.
  EXPECT_EQ(loop.CollapseState, Game::csFinished);
  EXPECT_EQ(loop.CollapseCentre, nullptr);
  EXPECT_FALSE(main->pnScanner->isVisible());
  auto redPixels = [] {
    const QImage& intro = Game::MapState().BackBuffer->Bitmap();
    int red = 0;
    for (int y = 0; y < intro.height(); y += 2)
      for (int x = 0; x < intro.width(); x += 2) {
        const QRgb c = intro.pixel(x, y);
        red += qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60 ? 1 : 0;
      }
    return red;
  };
  EXPECT_GT(redPixels(), 50);
  // A view reset to no game while it is finished keeps it, and its end.
  main->ResetMainView(0);
  EXPECT_EQ(loop.CollapseState, Game::csFinished);
  EXPECT_GT(redPixels(), 50);
}

// --- The session's host ---------------------------------------------------------

TEST_F(MainTest, TheWindowAnswersTheSessionUntilItIsGone) {
  {
    auto main = Open();
    EXPECT_EQ(&Game::SessionHost(), &main->GameSessionHost());
    EXPECT_EQ(Game::World().MapSession, nullptr);
    ASSERT_TRUE(TheGame().Open());
    // The star map's view is the session's: a view set on the map reaches it
    // and starts its request delay.
    ASSERT_EQ(Game::World().MapSession, Game::Session().Universe);
    m_Game.Session.ViewRequestDelay = 0;
    Game::World().MapSession->SetViewRect({1, 2, 3, 4});
    EXPECT_EQ(Game::Session().ViewRequestDelay, 10);
    EXPECT_EQ(Game::Session().Universe->ViewRect(), (Game::TRect{1, 2, 3, 4}));
    EXPECT_EQ(Game::World().VisibleRect, (Game::TRect{1, 2, 3, 4}));
    delete Game::Session().Universe;
    EXPECT_EQ(Game::World().MapSession, nullptr);
    EXPECT_EQ(Game::Server().UniverseState, 0);
    ASSERT_TRUE(TheGame().Open());
    EXPECT_EQ(Game::World().MapSession, Game::Session().Universe);
  }
  // The window is gone: the session asks nobody.
  EXPECT_EQ(dynamic_cast<Game::TMainSessionHost*>(&Game::SessionHost()), nullptr);
  EXPECT_EQ(Game::World().MapSession, nullptr);
}

// The map's redraws while received messages are still queued: one, then none
// for a while, each held back one owed to the idle loop; with the queue worked
// off the map is drawn again at once.
TEST_F(MainTest, ABurstOfMessagesDrawsTheMapSeldomAndOnceAtItsEnd) {
  auto main = Open();
  ShowGame(*main);
  Game::TMainSessionHost& host = main->GameSessionHost();
  auto* bytes = new uint8_t[4]{1, 2, 3, 4};
  Game::Session().Universe->Received().AddBlock(new Game::TNetIStream::TBlock(bytes, 4), 1);
  ASSERT_FALSE(Game::Session().Universe->Received().IsEmpty());
  // A drawn map has its redraw bit cleared.
  auto drawn = [this] {
    m_Game.Server.UniverseState |= Game::usRedrawMap;
    Game::SessionHost().DrawStarMap();
    return (m_Game.Server.UniverseState & Game::usRedrawMap) == 0;
  };

  host.TakeDeferredMapDraw();
  drawn();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(drawn());
  EXPECT_TRUE(host.TakeDeferredMapDraw());
  EXPECT_FALSE(host.TakeDeferredMapDraw());

  Game::Session().Universe->Received().SkipBlock();
  ASSERT_TRUE(Game::Session().Universe->Received().IsEmpty());
  EXPECT_TRUE(drawn());
  EXPECT_FALSE(host.TakeDeferredMapDraw());
}

TEST_F(MainTest, WaitCursorsNestAndGiveTheCursorBack) {
  auto main = Open();
  Platform::SetScreenCursor(Platform::crCross);
  {
    Game::TSessionWaitCursor outer;
    EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    {
      Game::TSessionWaitCursor inner;
      EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    }
    EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
  }
  EXPECT_EQ(Platform::ScreenCursor(), Platform::crCross);
  Platform::SetScreenCursor(Platform::crDefault);
}

// --- Keyboard and notifications -----------------------------------------------------

TEST_F(MainTest, F12InAModalWindowStillRequestsTheMapRefresh) {
  auto main = Open();
  m_Game.Server.UniverseState |= Game::usLoaded;
  main->ApplyZoom(5);
  Recorder servers("FServers");
  std::vector<int> seen;
  QTimer::singleShot(0, &servers, [&] {
    seen.push_back(main->ModalOpen);
    SendKey(&servers, QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // Keypad + belongs to the normal table only.
    const int zoom = Game::MapView().ZoomIndex();
    SendKey(&servers, QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Game::MapView().ZoomIndex(), zoom);
    servers.close();
  });
  SendKey(main.get(), QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(main->refreshModalOpen, std::vector<int>{1});
  EXPECT_EQ(main->ModalOpen, 0);
  EXPECT_FALSE(servers.isVisible());

  // Outside a modal window F12 runs it too, and a disabled button stops it.
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  main->bnScannerMRefresh->setEnabled(false);
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(main->refreshModalOpen, (std::vector<int>{1, 0}));
}

// Each modal window the main window opens marks it while it shows and gives
// back the mark it found: one opened from another modal window leaves that one
// marked (the normal key table would switch the command page behind it), and
// one left by an exception leaves no mark behind.
TEST_F(MainTest, ModalWindowsMarkTheMainWindowAndGiveBackTheMarkTheyFound) {
  auto main = Open();
  ShowGame(*main);
  static std::vector<int> inside;
  // The menu's windows note the mark they find.
  struct TMarkSeen final : Game::TMainMenuDialogs {
    static void Seen() { inside.push_back(Game::Frame().FMain->ModalOpen); }
    void Technologies() override { Seen(); }
    void Design() override { Seen(); }
    void Research() override { Seen(); }
    void PlayerRelations() override { Seen(); }
    void Score() override { Seen(); }
    void About(QWidget*) override { Seen(); }
  } dialogs;
  Game::SetMainMenuDialogs(&dialogs);
  Recorder servers("FServers");
  auto openServers = [&] {
    QTimer::singleShot(0, &servers, [&] {
      inside.push_back(main->ModalOpen);
      servers.close();
    });
    main->MainFileServersClick();
  };
  for (const char* entry : {"MainViewTechnologies", "MainCommandDesign", "MainCommandResearch",
                            "MainCommandPlayerRelations", "MainViewScore", "MainHelpAbout", "MainFileServers"}) {
    SCOPED_TRACE(entry);
    QAction* item = main->findChild<QAction*>(entry);
    ASSERT_NE(item, nullptr);
    for (int found : {0, 1}) {
      inside.clear();
      main->ModalOpen = static_cast<uint8_t>(found);
      if (std::string(entry) == "MainFileServers") openServers();
      else item->trigger();
      EXPECT_EQ(inside, std::vector<int>{1});
      EXPECT_EQ(main->ModalOpen, found);
    }
  }
  Game::SetMainMenuDialogs(nullptr);

  // Saving the list after the server window fails: the mark goes all the same.
  const auto save = main->SaveServerList;
  main->SaveServerList = []() -> bool { throw std::runtime_error("the list could not be saved"); };
  main->ModalOpen = 0;
  EXPECT_THROW(openServers(), std::runtime_error);
  EXPECT_EQ(main->ModalOpen, 0);
  main->SaveServerList = save;
}

// A control that records the keys that reach it.
class KeySink : public QWidget {
 public:
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
  std::vector<int> keys;
};

TEST_F(MainTest, ViewBookmarks) {
  auto main = Open();
  ShowGame(*main);
  for (Game::TViewMark& mark : m_Game.Session.ViewBookmarks) mark = {};
  // The session keeps the view the map shows.
  main->ApplyZoom(7);
  const Game::TRect view = Game::Session().Universe->ViewRect();
  KeySink map;
  QLineEdit edit, readOnly;
  readOnly.setReadOnly(true);

  // Shift+3 stores bookmark 3 unless an editable text box has the key, which gets it anyway.
  SendKey(&edit, QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, "#");
  EXPECT_EQ(Game::Session().ViewBookmarks[2].ZoomIndex, -1);
  EXPECT_EQ(edit.text(), "#");
  SendKey(&map, QEvent::KeyPress, Qt::Key_3, Qt::ShiftModifier, "#");
  EXPECT_EQ(Game::Session().ViewBookmarks[2].ZoomIndex, 7);
  EXPECT_EQ(Game::Session().ViewBookmarks[2].View, view);
  EXPECT_EQ(map.keys, std::vector<int>{Qt::Key_3});
  m_Game.Session.ViewBookmarks[2] = {};
  SendKey(&readOnly, QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, "#");
  EXPECT_EQ(Game::Session().ViewBookmarks[2].ZoomIndex, 7);

  // Ctrl+4 with bookmark 4 empty is left to the control.
  map.keys.clear();
  SendKey(&map, QEvent::KeyPress, Qt::Key_4, Qt::ControlModifier);
  EXPECT_EQ(map.keys, std::vector<int>{Qt::Key_4});

  // Ctrl+3 recalls bookmark 3 and keeps the focus.
  int focus = 0;
  m_Game.World.MapFocus = reinterpret_cast<Game::TObject*>(&focus);
  main->ApplyZoom(2);
  ASSERT_NE(Game::Session().Universe->ViewRect(), view);
  map.keys.clear();
  SendKey(&map, QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier);
  EXPECT_TRUE(map.keys.empty());
  // The zoom lays the view out again round the bookmark's centre, to a unit.
  const Game::TRect shown = Game::Session().Universe->ViewRect();
  EXPECT_LE(std::abs(shown.left - view.left) + std::abs(shown.right - view.right), 2);
  EXPECT_LE(std::abs(shown.top - view.top) + std::abs(shown.bottom - view.bottom), 2);
  EXPECT_EQ(shown.right - shown.left, view.right - view.left);
  EXPECT_EQ(Game::MapView().ZoomIndex(), 7);
  EXPECT_EQ(Game::World().MapFocus, reinterpret_cast<Game::TObject*>(&focus));
  m_Game.World.MapFocus = nullptr;
}

TEST_F(MainTest, ZoomKeysAndWheelStayInsideTheZoomTable) {
  auto main = Open();
  ShowGame(*main);
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(main->Scanner, &e) || e.isAccepted());
  };
  auto plus = [&] { SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+"); };
  auto minus = [&] { SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, "-"); };
  const struct {
    int start;
    std::function<void()> act;
    int expected;
  } cases[] = {
      {1, minus, 1},
      {2, minus, 1},
      {11, plus, 11},
      {10, plus, 11},
      {1, [&] { wheel(120); }, 1},
      {5, [&] { wheel(120); }, 4},
      {11, [&] { wheel(-120); }, 11},
      {5, [&] { wheel(-120); }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    main->ApplyZoom(c.start);
    c.act();
    EXPECT_EQ(Game::MapView().ZoomIndex(), c.expected);
    EXPECT_TRUE(main->ZoomMenu->actions()[c.expected]->isChecked());
  }
}

TEST_F(MainTest, AcceleratorsNeedAGameExceptTheServerList) {
  auto main = Open();
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(main->modes.empty());
  ShowGame(*main);
  // Showing the game without a selection opens the mail page (the session's
  // own view reset shows it too).
  ASSERT_FALSE(main->modes.empty());
  EXPECT_EQ(main->modes, std::vector<int>(main->modes.size(), 1));
  main->modes.clear();
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
  // Fleet pages need a selected fleet.
  SendKey(main->Scanner, QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(main->modes, (std::vector<int>{2, 1, 0}));
}

TEST_F(MainTest, NotificationsGoToTheSubscribedWindowsInOrderAfterTheMainWindowsOwnShare) {
  auto main = Open();
  // Each subscribed as it was made, plus a window that subscribed to another
  // sub-kind of the same kind only.
  Recorder design("FCmdDesign"), queue("FProductQueue"), find("FFind"), tech("FTechnology"), servers("FServers"),
      research("FResearch"), relations("FPlayerRel"), other("FOther", {{6, 1}});
  m_Game.Program.DrainCounter = 3;
  NotifyMainForm(6, 10, 1234);
  std::vector<std::string> order;
  for (const Got& g : Log()) {
    order.push_back(g.window);
    EXPECT_EQ(g.notice, (Game::TNotice{6, 10}));
    EXPECT_EQ(g.value, 1234);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"FCmdDesign", "FProductQueue", "FFind", "FTechnology", "FServers",
                                             "FResearch", "FPlayerRel"}));
  EXPECT_EQ(main->got, (std::vector<Got>{{"FMain", {6, 10}, 1234}}));
  EXPECT_EQ(main->othersHadBefore, 0u);
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::Program().DrainCounter, 100);
}

// A window hears its notices from its subscription on, whatever its name or
// place, until it goes or ends its subscriptions.
TEST_F(MainTest, NotificationsFollowTheWindowsAsTheyComeAndGo) {
  auto main = Open();
  std::vector<std::unique_ptr<Recorder>> all;
  for (const char* name : {"FFind", "FScore", "FServers", "FResearch"}) all.push_back(std::make_unique<Recorder>(name));
  auto received = [](const Recorder& r) { return r.got.size(); };
  NotifyMainForm(6, 10, 1);
  for (const auto& r : all) EXPECT_EQ(received(*r), 1u) << r->objectName().toStdString();

  // One window closed for good and made anew; one renamed; one taken into
  // another window as a child; one that ends its subscriptions.
  all[0] = std::make_unique<Recorder>("FFind");
  all[1]->setObjectName("FRenamed");
  Recorder holder("FHolder", {});
  all[2]->setParent(&holder);
  all[3]->subscriptions.Clear();
  NotifyMainForm(6, 10, 2);
  EXPECT_EQ(received(*all[0]), 1u);  // the new one, from its subscription on
  EXPECT_EQ(received(*all[1]), 2u);
  EXPECT_EQ(received(*all[2]), 2u);
  EXPECT_EQ(received(*all[3]), 1u);
  EXPECT_TRUE(holder.got.empty());
  all[2]->setParent(nullptr);
}

TEST_F(MainTest, TheCaptionNamesServerAndGameAsPlainText) {
  auto main = Open();
  TheGame().entry->SvrName = "A&B <b>x</b>";
  Game::TServerInfo info = TheGame().entry->Info();
  info.GameName = "Galaxy";
  TheGame().entry->SetInfo(info);
  ASSERT_TRUE(TheGame().Open());
  NotifyMainForm(0, 15, 0);
  EXPECT_EQ(main->windowTitle(), "Orvane - A&B <b>x</b>: Galaxy");
  delete Game::Session().Universe;
  NotifyMainForm(0, 15, 0);
  EXPECT_EQ(main->windowTitle(), "Orvane");
  EXPECT_EQ(Game::MenuItemText("A&B"), "A&&B");
}

// --- Delivery as the model sees it ----------------------------------------------

class NotifyTest : public TestSupport::QtAppTest {
 protected:
  TestSupport::TFreshGame m_Game;
  MainTestSupport::MainWindowNotices notices;
  void SetUp() override { Log().clear(); }
};

TEST_F(NotifyTest, NothingHappensWithoutMainWindow) {
  m_Game.Frame.FormsCreated = true;
  Recorder other("FScore");
  m_Game.Program.DrainCounter = 7;
  NotifyMainForm(6, 1, 0);
  PostNotifyMainForm(6, 1, 0);
  QApplication::processEvents();
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::Program().DrainCounter, 7);
}

TEST_F(NotifyTest, SentArrivesBeforeTheCallReturnsAndEndsTheDrainPass) {
  MainRecorder main;
  Game::InstallMainWindowSeams(main);
  m_Game.Frame.FormsCreated = true;
  Recorder shown("FScore"), hidden("FFind");
  shown.show();
  ASSERT_EQ(Game::Frame().FMain, &main);

  m_Game.Program.DrainCounter = 3;
  NotifyMainForm(6, 10, 1234);
  // Every subscribed window has it already, shown or not; kind and sub-kind are bytes.
  EXPECT_EQ(shown.got, (std::vector<Got>{{"FScore", {6, 10}, 1234}}));
  EXPECT_EQ(hidden.got, (std::vector<Got>{{"FFind", {6, 10}, 1234}}));
  EXPECT_EQ(main.got, (std::vector<Got>{{"FMain", {6, 10}, 1234}}));
  EXPECT_EQ(main.othersHadBefore, 0u);
  EXPECT_EQ(Game::Program().DrainCounter, 100);

  // A second notification of the same message still leaves the counter at 100.
  m_Game.Program.DrainCounter = 100;
  NotifyMainForm(9, 3, -1);
  EXPECT_EQ(Game::Program().DrainCounter, 100);
  EXPECT_EQ(shown.got.back(), (Got{"FScore", {9, 3}, -1}));
}

TEST_F(NotifyTest, PostedArriveLaterInOrderAndLeaveTheCounter) {
  Game::TFMain main(nullptr, {}, Game::Mail());
  Game::InstallMainWindowSeams(main);
  m_Game.Frame.FormsCreated = true;
  Recorder other("FScore");
  m_Game.Program.DrainCounter = 42;
  PostNotifyMainForm(0, 15, 0);
  PostNotifyMainForm(6, 6, 7);
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::Program().DrainCounter, 42);
  QApplication::processEvents();
  EXPECT_EQ(other.got, (std::vector<Got>{{"FScore", {0, 15}, 0}, {"FScore", {6, 6}, 7}}));
}

TEST_F(NotifyTest, BeforeAllWindowsExistNothingIsForwarded) {
  Game::TFMain main(nullptr, {}, Game::Mail());
  Game::InstallMainWindowSeams(main);
  Recorder other("FScore");
  NotifyMainForm(7, 1, 0);
  EXPECT_TRUE(other.got.empty());
}

// A window that deletes another one when it gets a notification.
class Deleter : public QWidget {
 public:
  explicit Deleter(const char* name) : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    subscriptions.Add(&Game::MainServices()->Notices(), 6, {2}, [this](uint8_t, intptr_t) { delete target.data(); });
  }
  QPointer<QWidget> target;
  Game::TNoticeSubscriptions subscriptions;
};

TEST_F(NotifyTest, AWindowDeletedByAHandlerIsSkipped) {
  Game::TFMain main(nullptr, {}, Game::Mail());
  Game::InstallMainWindowSeams(main);
  m_Game.Frame.FormsCreated = true;
  // The first to subscribe deletes the second, whose handler must then not run
  // (the sanitizer reports any use of the deleted window).
  QPointer<Deleter> a = new Deleter("FFind"), b = new Deleter("FScore");
  a->target = b.data();
  b->target = a.data();
  NotifyMainForm(6, 2, 0);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  delete a.data();
}

TEST_F(NotifyTest, MainWindowGoneStopsDelivery) {
  std::unique_ptr<Recorder> other;
  {
    Game::TFMain main(nullptr, {}, Game::Mail());
    Game::InstallMainWindowSeams(main);
    m_Game.Frame.FormsCreated = true;
    other = std::make_unique<Recorder>("FScore");
    NotifyMainForm(6, 1, 0);
    EXPECT_EQ(other->got.size(), 1u);
  }
  EXPECT_EQ(Game::Frame().FMain, nullptr);
  m_Game.Program.DrainCounter = 1;
  NotifyMainForm(6, 1, 0);
  EXPECT_EQ(other->got.size(), 1u);
  EXPECT_EQ(Game::Program().DrainCounter, 1);
  // Its subscriptions went with the main window: the window goes later
  // without touching it (the sanitizer reports any use of the gone router).
  other.reset();
}

}  // namespace

#include "client/foundation/config/serverstate.h"
#include "main_test.moc"
