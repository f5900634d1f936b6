/*
 * Runs the battle viewer window: a history page that browses battle files in a folder and edits
 * their titles, and a show page that plays one battle on a board. Showing the window leads through
 * FormShow to SelectBattle, which loads the record for the current page. From then on a timer
 * drives the playback engine Play, which calls back into the window as its sink for captions,
 * attack lines and board redraws. The battle id, the game id and the selected file tie the two
 * pages together, so they must be set before SelectBattle runs. TBattleViewer at the end is the
 * entry for other code and works on the one window FBattle.
 */
#include "client/ui/battle/bboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/ui/battle/battlefiles.h"
#include "client/ui/battle/soundrender.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/map/mapstate.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {
// A borrowed pointer that is null until SetBattleViewerDialogs is called; the handlers that open a
// design or battle plan test it and do nothing while it is null.
TBattleViewerDialogs* g_pViewerDialogs = nullptr;
}

TBattleViewerDialogs* BattleViewerDialogs() { return g_pViewerDialogs; }
void SetBattleViewerDialogs(TBattleViewerDialogs* dialogs) { g_pViewerDialogs = dialogs; }

namespace {

QString Q(const TString& s) { return Platform::ToQString(s.c_str()); }
QString Q(const std::string& s) { return Platform::ToQString(s.c_str()); }
TString T(const QString& s) { return TString(Platform::FromQString(s).c_str()); }

QColor ButtonFace() { return Platform::ToQColor(Platform::clBtnFace); }

// A programmatic update: the change handlers of the list and the memo keep still.
struct TUpdating {
  // Held by reference as a count rather than a flag, so nested updates work: SelectBattle called
  // inside bnDelete0Click raises it to 2, and the handlers stay quiet until the outer scope ends
  // as well.
  int& counter;
  explicit TUpdating(int& c) : counter(c) { ++counter; }
  ~TUpdating() { --counter; }
};

// Creates a named child that its Qt parent owns. Without a positive width the widget is only moved
// and takes its size from its content, which is how the labels are placed before their texts are
// known.
template <class W>
W* Make(QWidget* parent, const char* name, int x, int y, int w = -1, int h = -1) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  if (w > 0) widget->setGeometry(x, y, w, h);
  else {
    widget->move(x, y);
    widget->adjustSize();
  }
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, int x, int y) {
  auto* label = Make<QLabel>(parent, name, x, y);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Returns false only when the file can't be opened. An empty file gives true with an empty vector,
// so callers still depend on ReadFile to reject bad content.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// The up-down.
TSpeedUpDown::TSpeedUpDown(QWidget* parent) : QWidget(parent) {
  auto* left = new QToolButton(this);
  auto* right = new QToolButton(this);
  left->setArrowType(Qt::LeftArrow);
  right->setArrowType(Qt::RightArrow);
  left->setGeometry(0, 0, 16, 16);
  right->setGeometry(16, 0, 16, 16);
  connect(left, &QToolButton::clicked, this, [this] { Click(-1); });
  connect(right, &QToolButton::clicked, this, [this] { Click(1); });
}

// Clamps to Min..Max and emits nothing, so loading the stored speed in SelectBattle does not run
// udSpeedClick.
void TSpeedUpDown::SetPosition(int p) { m_Position = std::min(std::max(p, Min), Max); }

// Clicked is emitted even when the clamp leaves the position unchanged, so handlers must accept
// the same value again.
void TSpeedUpDown::Click(int direction) {
  SetPosition(m_Position + direction);
  Q_EMIT Clicked();
}

// Passes on both positions because the users differ: the board needs the local point to find a
// cell, while popup windows need the point on the screen.
void TBattleImage::mousePressEvent(QMouseEvent* e) {
  Q_EMIT MouseDown(e->button(), e->position().toPoint(), e->globalPosition().toPoint());
}

// The window.
TFBattle::TFBattle(QWidget* owner) : QDialog(owner) {
  TUpdating updating(m_Updating);
  setObjectName("FBattle");
  setProperty("HelpContext", 592);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(689, 549);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Platform::ToQColor(13282167));
  setPalette(palette);
  setFont(Platform::MakeFont("MS Sans Serif", Platform::HeightFromPoints(8)));

  BBoardTabs = Make<QTabWidget>(this, "BBoardTabs", 0, 0, 689, 549);
  tbHistory = new QWidget;
  tbHistory->setObjectName("tbHistory");
  tbShow = new QWidget;
  tbShow->setObjectName("tbShow");
  BBoardTabs->addTab(tbHistory, QString());
  BBoardTabs->addTab(tbShow, QString());

  // History page.
  sBattleList = Label(tbHistory, "sBattleList", 4, 3);
  fBattleList = Make<QListWidget>(tbHistory, "fBattleList", 4, 18, 285, 301);
  dBattleList = Make<QListWidget>(tbHistory, "dBattleList", 4, 324, 285, 194);
  pnFileHistory = Make<QFrame>(tbHistory, "pnFileHistory", 295, 18, 383, 193);
  pnFileHistory->setFrameShape(QFrame::StyledPanel);
  vTimeStamp = Label(pnFileHistory, "vTimeStamp", 6, 5);
  QPalette navy = vTimeStamp->palette();
  navy.setColor(QPalette::WindowText, Platform::ToQColor(Platform::clNavy));
  vTimeStamp->setPalette(navy);
  sRounds = Label(pnFileHistory, "sRounds", 6, 21);
  vRounds = Label(pnFileHistory, "vRounds", 60, 21);
  sRaces = Label(pnFileHistory, "sRaces", 6, 41);
  vRaces = Label(pnFileHistory, "vRaces", 60, 41);
  sMemo = Label(pnFileHistory, "sMemo", 6, 61);
  eMemo = Make<QLineEdit>(pnFileHistory, "eMemo", 6, 76, 371, 21);
  // One less than the title field of the record, which leaves a byte for the terminator that
  // bnSaveClick keeps.
  eMemo->setMaxLength(static_cast<int>(BattleTitleSize) - 1);
  bnSave = Make<QPushButton>(pnFileHistory, "bnSave", 228, 101, 149, 25);
  bnOpen = Make<QPushButton>(pnFileHistory, "bnOpen", 228, 131, 149, 25);
  bnDelete0 = Make<QPushButton>(pnFileHistory, "bnDelete0", 228, 162, 149, 25);

  // Show page.
  pnBBoard = Make<QFrame>(tbShow, "pnBBoard", -1, 2, 494, 494);
  imgBBoard = Make<TBattleImage>(pnBBoard, "imgBBoard", 4, 2, 490, 490);
  sPhase = Label(tbShow, "sPhase", 496, 1);
  vPhase = Label(tbShow, "vPhase", 536, 1);
  chSBSmoving = Make<QCheckBox>(tbShow, "chSBSmoving", 496, 14, 185, 16);
  chSBSAttack = Make<QCheckBox>(tbShow, "chSBSAttack", 496, 30, 185, 16);
  sSpeed = Label(tbShow, "sSpeed", 496, 50);
  vSpeed = Label(tbShow, "vSpeed", 582, 50);
  udSpeed = Make<TSpeedUpDown>(tbShow, "udSpeed", 592, 48, 32, 16);
  imgAInfo = Make<TBattleImage>(tbShow, "imgAInfo", 496, 66, 185, 173);
  sSelCoord = Label(tbShow, "sSelCoord", 496, 243);
  vSelCoord = Label(tbShow, "vSelCoord", 554, 243);
  QFont bold = font();
  bold.setBold(true);
  sSelCoord->setFont(bold);
  vSelCoord->setFont(bold);
  bnBattlePlan = Make<QPushButton>(tbShow, "bnBattlePlan", 589, 241, 92, 17);
  bnBattlePlan->hide();
  imgSInfo = Make<TBattleImage>(tbShow, "imgSInfo", 496, 260, 185, 260);
  bnBackward = Make<QPushButton>(tbShow, "bnBackward", 0, 498, 75, 23);
  bnPlay = Make<QPushButton>(tbShow, "bnPlay", 79, 498, 75, 23);
  bnForward = Make<QPushButton>(tbShow, "bnForward", 158, 498, 75, 23);
  bnPause = Make<QPushButton>(tbShow, "bnPause", 237, 498, 75, 23);
  bnDelete = Make<QToolButton>(tbShow, "bnDelete", 329, 498, 23, 23);
  bnDelete->setText("X");
  AnimTimer = new QTimer(this);
  AnimTimer->setObjectName("AnimTimer");
  MNeighbours = new QMenu(this);
  MNeighbours->setObjectName("MNeighbours");

  // The three images have the same sizes as the labels that show them, 490x490, 185x173 and
  // 185x260, so a point clicked on the board label is also the pixel in BoardImage.
  BoardImage = QImage(490, 490, QImage::Format_RGB32);
  BoardImage.fill(Qt::black);
  AttackImage = QImage(185, 173, QImage::Format_RGB32);
  AttackImage.fill(ButtonFace());
  SelectionImage = QImage(185, 260, QImage::Format_RGB32);
  SelectionImage.fill(ButtonFace());
  ShowImages();
  // From here the engine can call back into the window, so the images and widgets the callbacks
  // use are created first.
  Play.Sink = this;

  connect(BBoardTabs, &QTabWidget::currentChanged, this, &TFBattle::BBoardTabsChange);
  connect(fBattleList, &QListWidget::currentRowChanged, this, [this] { fBattleListChange(); });
  // text() returns a copy, so the name stays valid although FillFileList deletes the activated
  // item when it clears the list.
  connect(dBattleList, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { dBattleListClick(item->text()); });
  connect(eMemo, &QLineEdit::textChanged, this, [this] { eMemoChange(); });
  connect(bnSave, &QPushButton::clicked, this, &TFBattle::bnSaveClick);
  connect(bnOpen, &QPushButton::clicked, this, &TFBattle::bnOpenClick);
  connect(bnDelete0, &QPushButton::clicked, this, &TFBattle::bnDelete0Click);
  connect(bnDelete, &QToolButton::clicked, this, &TFBattle::bnDeleteClick);
  connect(bnBattlePlan, &QPushButton::clicked, this, &TFBattle::bnBattlePlanClick);
  connect(bnPlay, &QPushButton::clicked, this, &TFBattle::bnPlayClick);
  connect(bnPause, &QPushButton::clicked, this, &TFBattle::bnPauseClick);
  connect(bnBackward, &QPushButton::clicked, this, &TFBattle::bnBackwardClick);
  connect(bnForward, &QPushButton::clicked, this, &TFBattle::bnForwardClick);
  connect(chSBSmoving, &QCheckBox::clicked, this, &TFBattle::chSBSmovingClick);
  connect(chSBSAttack, &QCheckBox::clicked, this, &TFBattle::chSBSAttackClick);
  connect(udSpeed, &TSpeedUpDown::Clicked, this, &TFBattle::udSpeedClick);
  connect(AnimTimer, &QTimer::timeout, this, &TFBattle::AnimTimerTimer);
  connect(imgBBoard, &TBattleImage::MouseDown, this, &TFBattle::imgBBoardMouseDown);
  connect(imgSInfo, &TBattleImage::MouseDown, this,
          [this](Qt::MouseButton, QPoint, QPoint global) { imgSInfoMouseDown(global); });

  // Form creation: centred on the screen's work area, the board buffer, the
  // hand cursor over the board, the texts.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect work = screen->availableGeometry();
    // The lower bound of 0 keeps the title bar reachable on a small screen: a work area 500 high
    // gives (500 - 549) / 2 = -24, which becomes 0.
    move(std::max(0, (work.width() - width()) / 2), std::max(0, (work.height() - height()) / 2));
  }
  Board = std::make_unique<TBackBuffer2>(490, 490);
  imgBBoard->setCursor(GameCursor(6));
  LoadBattleTexts();
  m_uGameId = Server().ServerParams.StarMapId;
}

TFBattle::~TFBattle() {
  // The sink and the sound pointer are cleared before the sound object goes, because Play is still
  // alive here and must not be left with pointers into a window that is being torn down.
  Play.Sink = nullptr;
  Play.m_pSound = nullptr;
  Sound.reset();
}

// Captions change width with the language, so the caption is measured first and the value is put
// behind it at its own height. A caption at x 496 that is 36 wide with a gap of 2 puts the value
// at 534.
void TFBattle::PlaceAfter(QLabel* caption, QWidget* value, int gap) {
  caption->adjustSize();
  value->move(caption->x() + caption->width() + gap, value->y());
}

// Needs the widgets to exist already. The engine's texts are stored in Play.Texts, from where the
// window takes its own titles and phase label too.
void TFBattle::LoadBattleTexts() {
  TBattleTexts& t = Play.Texts;
  auto text = [](const char* key) { return TString(Platform::ReadControlText("FBattle", key).c_str()); };
  t.Caption1 = text("Caption1");
  t.Caption2 = text("Caption2");
  t.sTarget = text("sTarget");
  t.sDamage = text("sDamage");
  t.sEscMove = text("sEscMove");
  t.sPhaseM = text("sPhaseM");
  t.sPhaseA = text("sPhaseA");
  t.sAttacked = text("sAttacked");
  t.sRmdMove = text("sRmdMove");
  t.sDDoing = text("sDDoing");
  t.sADDoing = text("sADDoing");
  t.sSDDoing = text("sSDDoing");
  t.sDestroy = text("sDestroy");
  t.sMoreDmg = text("sMoreDmg");
  t.sTpdAMiss = text("sTpdAMiss");
  t.sTpdMMiss = text("sTpdMMiss");
  {
    Platform::TIniFile tech(std::string(LangPath.c_str()) + "/TECHNLGY.TXT");
    t.ArmourLabel = TString(tech.ReadString("ShipHull", "PM03", "").c_str());
    t.ShieldLabel = TString(tech.ReadString("ShipShield", "PM01", "").c_str());
  }
  auto caption = [](QWidget* w, const char* key) {
    Platform::SetControlCaption(w, Platform::ControlText("FBattle", key));
  };
  BBoardTabs->setTabText(0, Platform::ControlText("FBattle", "tbHistory"));
  BBoardTabs->setTabText(1, Platform::ControlText("FBattle", "tbShow"));
  // The object name doubles as the key of the text, so renaming one of these widgets also changes
  // which caption is looked up.
  for (QWidget* w :
       std::initializer_list<QWidget*>{sBattleList, sRounds, sRaces, sMemo, bnSave, bnOpen, chSBSmoving, chSBSAttack,
                                       sSpeed, sSelCoord, bnPlay, bnPause, bnForward, bnBackward, bnBattlePlan})
    caption(w, w->objectName().toLatin1().constData());
  // The two delete buttons share one text; bnDelete has room for an X only and shows it as a tool
  // tip.
  caption(bnDelete0, "bnDelete");
  bnDelete->setToolTip(Platform::ControlText("FBattle", "bnDelete"));
  for (QLabel* label : {sBattleList, sRounds, sRaces, sMemo, sSpeed, sSelCoord}) label->adjustSize();
  sPhase->setText(Q(t.sPhaseM));
  PlaceAfter(sPhase, vPhase, 2);
  PlaceAfter(sRounds, vRounds, 2);
  PlaceAfter(sRaces, vRaces, 2);
  PlaceAfter(sSpeed, vSpeed, 2);
  PlaceAfter(sSelCoord, vSelCoord, 2);
  vSpeed->adjustSize();
  // The arrows follow the speed value, with at least 8 pixels reserved for it so that they don't
  // slide left over a place where a digit will appear.
  udSpeed->move(vSpeed->x() + std::max(vSpeed->width(), 8) + 3, udSpeed->y());
  // Only the history page has a fixed title; on the show page the title names the round and is set
  // through SetCaption.
  if (BBoardTabs->currentIndex() == 0) setWindowTitle(Q(t.Caption1));
}

// Built anew for each drawing call from borrowed pointers, so a picture set that is replaced in
// the meantime is picked up at the next draw. Don't keep the result.
TBoardView TFBattle::View() {
  TBoardView view;
  view.Play = &Play;
  view.BattleId = m_uBattleId;
  view.Pictures.StarBackground = MapState().Pictures.StarBackground.get();
  view.Pictures.PlanetSheet = MapState().Pictures.PlanetImages.get();
  if (MainServices() != nullptr) {
    view.Pictures.Starbases = &MainServices()->Pictures().imgm_SB32.Images;
    view.Pictures.Fleets = &MainServices()->Pictures().imgm_FT32.Images;
    view.Pictures.Emblems = &MainServices()->Pictures().imgm_Race8.Images;
  }
  return view;
}

// The labels hold pixmaps made from the images, so painting into an image shows nothing until its
// pixmap is set again.
void TFBattle::ShowImages() {
  imgBBoard->setPixmap(QPixmap::fromImage(BoardImage));
  imgAInfo->setPixmap(QPixmap::fromImage(AttackImage));
  imgSInfo->setPixmap(QPixmap::fromImage(SelectionImage));
}

void TFBattle::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TFBattle::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  FormHide();
}

// Rebuilds both lists and restores the selection by name, since rows shift when files come and go.
// Callers hold a TUpdating, or clearing and reselecting would make fBattleListChange load battles
// midway.
void TFBattle::FillFileList() {
  const std::string selected =
      fBattleList->currentItem() ? Platform::FromQString(fBattleList->currentItem()->text()) : "";
  fBattleList->clear();
  for (const std::string& name : ListBattleFiles(m_Folder)) fBattleList->addItem(Q(name));
  dBattleList->clear();
  for (const std::string& name : ListBattleFolders(m_Folder)) dBattleList->addItem(Q(name));
  if (!selected.empty()) SelectFile(selected);
}

// Compares without regard to case, so a name built from a battle id also finds a file whose name
// is stored in other letters. When nothing matches, the selection is removed rather than left on
// another battle.
bool TFBattle::SelectFile(const std::string& name) {
  for (int i = 0; i < fBattleList->count(); ++i) {
    if (fBattleList->item(i)->text().compare(Q(name), Qt::CaseInsensitive) == 0) {
      fBattleList->setCurrentRow(i);
      return true;
    }
  }
  fBattleList->setCurrentRow(-1);
  return false;
}

std::string TFBattle::SelectedPath() const {
  // The current item: a click makes it current before it selects it.
  const QListWidgetItem* item = fBattleList->currentItem();
  // An empty path means no selection; every caller has to test for it before opening, saving or
  // deleting.
  if (item == nullptr) return std::string();
  return m_Folder + "/" + Platform::FromQString(item->text());
}

void TFBattle::FormShow() {
  {
    TUpdating updating(m_Updating);
    Board->PrepareBoardCanvas();
    m_Folder = GamePath.c_str();
    FillFileList();
    // The sound object lives only while the window is shown: FormHide releases it, so a change of
    // the sound setting takes effect at the next opening.
    if (CommonSet(csSound) && !Sound) {
      Sound = std::make_unique<TSoundRender>(std::string(RootPath.c_str()) + "/SOUNDS");
      Play.m_pSound = Sound.get();
    }
    // A nonzero id, set by TBattleViewer::Open before showing, asks for one battle; zero opens the
    // history page for browsing. bnDeleteClick later uses m_bBrowsing to decide whether the window
    // closes.
    if (m_uBattleId != 0) {
      BBoardTabs->setTabVisible(1, true);
      BBoardTabs->setCurrentIndex(1);
      const TString file = MakeBattleFileName(m_uBattleId);
      // The list holds bare file names, so the folder part is cut off before the search.
      SelectFile(std::filesystem::path(file.c_str()).filename().string());
      m_bBrowsing = false;
    } else {
      BBoardTabs->setCurrentIndex(0);
      fBattleList->setCurrentRow(-1);
      m_bBrowsing = true;
    }
  }
  // While this tag is 0, fBattleListChange loads nothing, nor does a tab change made during an
  // update. Once it is set, picking a row loads its battle.
  m_Tag = 1;
  m_Page = BBoardTabs->currentIndex();
  SelectBattle(m_Page);
}

// Resetting sets the battle id back to 0, so the next showing starts in browsing mode unless Open
// stores a new id first.
void TFBattle::FormHide() {
  ResetBattleView();
  Play.m_pSound = nullptr;
  Sound.reset();
}

// The one place that brings the window in line with the selected file or battle id. Page 0 fills
// in the file details; page 1 makes sure a record and a round are loaded and starts the timer. The
// update mark keeps the memo and list changes made here from calling back as if the user had made
// them.
void TFBattle::SelectBattle(int page) {
  TUpdating updating(m_Updating);
  AnimTimer->stop();
  m_pBattle = nullptr;
  const TBattleTexts& texts = Play.Texts;
  if (page == 0) {
    setWindowTitle(Q(texts.Caption1));
    const std::string path = SelectedPath();
    // With no usable file there is nothing to describe or play, so the details and the tab of the
    // show page disappear together and the ids are reset.
    auto fail = [this] {
      pnFileHistory->hide();
      BBoardTabs->setTabVisible(1, false);
      ResetBattleView();
    };
    if (path.empty()) return fail();
    std::vector<uint8_t> file;
    TBattleHistory header;
    // The file is read again even when its record is already loaded, because its ids are needed
    // for the comparison below and its bytes for the time stamp.
    if (!ReadBytes(path, file) || !header.ReadFile(file)) {
      fail();
      fBattleList->setCurrentRow(-1);
      return;
    }
    const TBattleHistory* loaded = Play.History();
    // A record that matches in battle, game and path is kept along with its loaded round, so going
    // back to the history page and returning does not restart the battle.
    if (!(loaded && header.BattleId == m_uBattleId && header.GameId == m_uGameId && Play.FilePath == path)) {
      ResetBattleView();
      if (!Play.OpenRecord(path)) return fail();
      // ResetBattleView has just cleared the ids, so they are taken from the opened record; the
      // show page checks them against the record later.
      m_uBattleId = Play.History()->BattleId;
      m_uGameId = Play.History()->GameId;
    }
    const TBattleHistory& record = *Play.History();
    pnFileHistory->show();
    bnSave->setEnabled(false);
    bnDelete0->setEnabled(true);
    const bool rounds = record.RoundCount >= 1;
    BBoardTabs->setTabVisible(1, rounds);
    bnOpen->setEnabled(rounds);
    // strnlen bounds the read in case the title fills its field without a terminator. m_sTitle is
    // the saved text that eMemoChange compares with to enable the save button.
    m_sTitle = TString(std::string(record.Title, strnlen(record.Title, BattleTitleSize)).c_str());
    eMemo->setText(Q(m_sTitle));
    vRaces->setText(QString::number(record.Participants.size()));
    vRounds->setText(QString::number(record.RoundCount));
    vRaces->adjustSize();
    vRounds->adjustSize();
    vTimeStamp->setText(Q(std::string(FormatGameDate(FirstRoundTime(file, record.SeekRound(file, 0))))));
    vTimeStamp->adjustSize();
    return;
  }
  // When the tab really changes, this fires BBoardTabsChange, which can run SelectBattle(0) inside
  // the present call. The callers therefore return right after it and touch nothing more.
  auto fallBack = [this] {
    ResetBattleView();
    BBoardTabs->setCurrentIndex(0);
  };
  if (m_uBattleId == 0) {
    BBoardTabs->setCurrentIndex(0);
    return;
  }
  const TBattleHistory* loaded = Play.History();
  if (loaded && (loaded->BattleId != m_uBattleId || loaded->GameId != m_uGameId)) ResetBattleView();
  if (!Play.History()) {
    const uint32_t id = m_uBattleId, game = m_uGameId;
    const std::string path = SelectedPath();
    if (path.empty() || !Play.OpenRecord(path)) return fallBack();
    m_uBattleId = id;
    m_uGameId = game;
  }
  BBoardTabs->setTabVisible(1, true);
  // Stored speeds below 2, including 0 and negative values, all show as 1.
  udSpeed->SetPosition(BattleViewerSpeed >= 2 ? BattleViewerSpeed : 1);
  vSpeed->setText(QString::number(udSpeed->Position()));
  chSBSmoving->setChecked(BattleViewerMove != 0);
  chSBSAttack->setChecked(BattleViewerAttack != 0);
  // A round that is already loaded stays where it was and only the title is renewed; otherwise the
  // first round is loaded and drawn from its start.
  if (Play.Round()) {
    // Rounds are counted from 0 but shown from 1: Number 0 with LastRound 4 gives 1/5.
    SetCaption(FormatLabel(texts.Caption2, "%s %d/%d", FormatGameDate(Play.Round()->ReceivedTime),
                           static_cast<int32_t>(Play.Round()->Number + 1),
                           static_cast<int32_t>(Play.History()->LastRound + 1)));
  } else if (!Play.LoadBattleRound(0)) {
    return fallBack();
  } else {
    UpdatePlaybackButtons();
    ShowRoundStart();
  }
  // Only a record of the game now open can have a living battle object, as the same battle id may
  // occur in another game. The type is checked before the cast, and m_pBattle stays null if either
  // test fails.
  if (m_uGameId == Server().ServerParams.StarMapId && m_uGameId != 0) {
    TListObject* object = FindObject(TObjectKey::Make(otBattle, 0, 0, m_uBattleId));
    m_pBattle = object != nullptr && object->Object.IdType == otBattle ? static_cast<TBattle*>(object) : nullptr;
  }
  Play.m_bPlaying = false;
  // Ten ticks a second, running while paused as well: bnPauseClick clears m_bPlaying and leaves
  // the timer alone.
  AnimTimer->start(100);
}

// Clears the ids along with the engine, so a caller that still needs the battle id must save it
// before or set it afterwards.
void TFBattle::ResetBattleView() {
  Play.Reset();
  m_pBattle = nullptr;
  m_uBattleId = 0;
  m_uGameId = Server().ServerParams.StarMapId;
  bnBattlePlan->hide();
  AnimTimer->stop();
  m_sTitle = TString();
}

// m_Page still holds the page being left, so the test for leaving the show page has to come before
// it is overwritten.
void TFBattle::BBoardTabsChange(int page) {
  setProperty("HelpContext", page == 1 ? 594 : 592);
  // Leaving the show page stops the playback.
  if (m_Page == 1 && page != 1) {
    AnimTimer->stop();
    Play.m_bPlaying = false;
    Play.ClearShots();
    // Playing disables this button, so stopping by way of the tabs has to enable it again, as the
    // pause button does.
    bnDelete->setEnabled(true);
  }
  m_Page = page;
  // Both conditions are needed to skip the load: after the first showing, even a tab change made
  // by code loads its page.
  if (m_Updating > 0 && m_Tag == 0) return;
  SelectBattle(page);
}

void TFBattle::fBattleListChange() {
  if (m_Updating > 0 || m_Tag == 0 || BBoardTabs->currentIndex() != 0) return;
  SelectBattle(0);
}

void TFBattle::dBattleListClick(const QString& name) {
  m_Folder = EnterBattleFolder(m_Folder, Platform::FromQString(name));
  {
    TUpdating updating(m_Updating);
    // Emptying the list first leaves FillFileList no name to restore, so a file of the same name
    // in the new folder is not selected by accident.
    fBattleList->clear();
    FillFileList();
    fBattleList->setCurrentRow(-1);
  }
  if (BBoardTabs->currentIndex() == 0) SelectBattle(0);
}

// Compares with the saved title instead of noting that a key was pressed, so typing the old text
// back disables the save button again.
void TFBattle::eMemoChange() {
  if (m_Updating > 0) return;
  bnSave->setEnabled(T(eMemo->text()) != m_sTitle);
}

void TFBattle::bnSaveClick() {
  bnSave->setEnabled(false);
  TBattleHistory* record = Play.History();
  if (record == nullptr) return;
  // The new text becomes the one to compare with, and it goes both into the loaded record and into
  // the file, so the two agree without reloading.
  m_sTitle = T(eMemo->text());
  // Zeroing the whole field and copying at most BattleTitleSize - 1 bytes leaves a terminator even
  // when the converted text is longer than the field.
  std::memset(record->Title, 0, BattleTitleSize);
  std::memcpy(record->Title, m_sTitle.c_str(), std::min<size_t>(m_sTitle.Length(), BattleTitleSize - 1));
  const std::string path = SelectedPath();
  if (!path.empty()) SaveBattleTitle(path, m_sTitle.c_str());
}

void TFBattle::bnOpenClick() {
  // Changing the page loads the battle for it.
  if (BBoardTabs->currentIndex() == 1) SelectBattle(1);
  else BBoardTabs->setCurrentIndex(1);
}

namespace {
// The list refreshes while the question shows (a battle message arrives): the
// file is the one selected when it was asked, named by its path.
bool ConfirmDelete(QWidget* owner, const QString& text) { return Platform::AskOkCancel(owner, Q(lblCommonF[1]), text); }
}  // namespace

// Callers hold a TUpdating and call SelectBattle afterwards, since this only touches the disk and
// the lists. An empty path deletes nothing but still refreshes them.
void TFBattle::RemoveFile(const std::string& path) {
  if (!path.empty()) {
    std::error_code error;
    // The error_code form does not throw. If the file can't be removed, it simply appears again
    // when the list is refilled.
    std::filesystem::remove(path, error);
  }
  // Dropped before the refill, so that FillFileList does not look for the deleted name, and once
  // more after it, so that no neighbouring file ends up selected.
  fBattleList->setCurrentRow(-1);
  FillFileList();
  fBattleList->setCurrentRow(-1);
}

void TFBattle::bnDelete0Click() {
  const std::string path = SelectedPath();
  if (!ConfirmDelete(this, bnDelete0->text())) return;
  TUpdating updating(m_Updating);
  RemoveFile(path);
  SelectBattle(0);
}

void TFBattle::bnDeleteClick() {
  const std::string path = SelectedPath();
  if (!ConfirmDelete(this, bnDelete0->text())) return;
  {
    TUpdating updating(m_Updating);
    RemoveFile(path);
    BBoardTabs->setCurrentIndex(0);
    m_Page = 0;
    SelectBattle(0);
  }
  // A window opened for one battle has nothing left to show and closes; one opened for browsing
  // stays on the history page.
  if (!m_bBrowsing) reject();
}

// m_pBattle is borrowed from the world, so it has to be dropped before the object goes. The record
// itself stays loaded and can still be played.
void TFBattle::ForgetBattleObject() {
  m_pBattle = nullptr;
  bnBattlePlan->hide();
}

void TFBattle::RefreshBattleList() {
  TUpdating updating(m_Updating);
  FillFileList();
}

// The list is refreshed for each update, but the rest applies only to the battle on display. The
// record is read again from the selected file, and the passed one serves just for its ids.
void TFBattle::OnBattleUpdated(const TBattleHistory& record) {
  RefreshBattleList();
  if (record.BattleId != m_uBattleId || record.GameId != m_uGameId) return;
  const std::string path = SelectedPath();
  std::vector<uint8_t> file;
  auto fresh = std::make_unique<TBattleHistory>();
  if (path.empty() || !ReadBytes(path, file) || !fresh->ReadFile(file)) return;
  // Replaced only after the new file has been read in full, so a failed read leaves the old record
  // usable. The round being shown is not reloaded; only the totals change, such as 2/5 becoming
  // 2/6.
  Play.m_pHistory = std::move(fresh);
  if (BBoardTabs->currentIndex() == 0) {
    vRounds->setText(QString::number(Play.History()->RoundCount));
    vRounds->adjustSize();
  } else if (Play.Round()) {
    SetCaption(FormatLabel(Play.Texts.Caption2, "%s %d/%d", FormatGameDate(Play.Round()->ReceivedTime),
                           static_cast<int32_t>(Play.Round()->Number + 1),
                           static_cast<int32_t>(Play.History()->LastRound + 1)));
    // During playback the buttons are left as bnPlayClick set them; otherwise a message arriving
    // then would disable the pause button.
    if (!Play.m_bPlaying) UpdatePlaybackButtons();
  }
}

// The button needs a living battle of this game and a selected token that belongs to the player
// and is still on the board. It must be evaluated again after each change of selection, which
// DrawSelection does.
void TFBattle::UpdateBattlePlanButton() {
  const TBBToken* t = Play.m_pSelToken;
  const TBattleHistory* record = Play.History();
  const bool visible = m_pBattle != nullptr && t != nullptr && Play.Round() != nullptr && record != nullptr &&
                       record->GameId == m_uGameId && t->Owner == WorldPlayers().SelfNumber() &&
                       !(t->Flags & tkOffBoard) && !(t->Flags & tkLeftBattle);
  bnBattlePlan->setVisible(visible);
}

void TFBattle::bnBattlePlanClick() {
  TBBToken* t = Play.m_pSelToken;
  TBattleRound* round = Play.Round();
  if (t == nullptr || round == nullptr || g_pViewerDialogs == nullptr) return;
  // Goes from the token to its owner's side, then to the entry of its fleet, and from there by key
  // to the object in the world. If a link is missing, the click does nothing.
  TBattleSide* side = round->FindSide(t->Owner);
  TBattleObject* entry = side ? TBattleRound::FindObjectEntry(*side, t->Fleet) : nullptr;
  TListObject* object = entry ? FindObject(entry->Key) : nullptr;
  if (object == nullptr) return;
  const TDesignItem* design = Play.History()->GetDesign(t->Owner, t->Design);
  const TString name = design ? design->Name : TString("???");
  if (object->Object.IdType == otFleet) {
    char caption[512];
    // Written as fleet->design; snprintf cuts a caption that would exceed the buffer.
    std::snprintf(caption, sizeof caption, "%s->%s", object->GetName().c_str(), name.c_str());
    g_pViewerDialogs->BattlePlan(this, TString(caption), t->Design, object);
  } else if (object->Object.IdType == otPlanet && design && !design->IsShip()) {
    // For a planet the plan is offered for designs that aren't ships, and no object is passed
    // along.
    g_pViewerDialogs->BattlePlan(this, name, t->Design, nullptr);
  }
}

// Draws the frame into BoardImage and not into Board, so the next copy of the board wipes it out.
// Callers must refresh BoardImage first, or the old frame would remain beside the new one.
void TFBattle::DrawSelection(int column, int row) {
  DrawSelectionFrame(BoardImage, column, row);
  char coord[32];
  // Cells count from 0 in the code and from 1 on the screen: column 0, row 4 reads (1:5).
  std::snprintf(coord, sizeof coord, "(%d:%d)", column + 1, row + 1);
  vSelCoord->setText(coord);
  vSelCoord->adjustSize();
  const TSelectionPanel panel = DescribeSelection(Play);
  PaintSelectionPanel(SelectionImage, panel);
  UpdateBattlePlanButton();
  imgSInfo->setCursor(panel.HasToken ? Qt::WhatsThisCursor : Qt::ArrowCursor);
  ShowImages();
}

void TFBattle::imgBBoardMouseDown(Qt::MouseButton button, QPoint at, QPoint global) {
  if (!Play.Round()) return;
  // Pixels are divided by the cell size and clamped at both ends, so a click on the border strip
  // beyond the last cell counts as the last cell and can't index outside the board.
  const int x = std::min(std::max(at.x(), 0) / BattleCell, BoardSide - 1);
  const int y = std::min(std::max(at.y(), 0) / BattleCell, BoardSide - 1);
  if (button == Qt::LeftButton) {
    Play.ClickCell(x, y);
    if (Play.m_pSelToken != nullptr) DrawToken(*Board, View(), *Play.m_pSelToken, false);
    RenderFrame(false);
  } else if (button == Qt::RightButton) {
    const auto items = NeighbourItems(x, y);
    if (items.empty()) return;
    MNeighbours->clear();
    // Zero stands in when nothing is selected; the null test below keeps a token whose id happens
    // to be 0 from being ticked then.
    const uint32_t selected = Play.m_pSelToken != nullptr ? Play.m_pSelToken->Id : 0;
    for (const auto& [id, text] : items) {
      QAction* action = Platform::AddPlainItem(MNeighbours, Q(text));
      action->setCheckable(true);
      action->setChecked(Play.m_pSelToken != nullptr && id == selected);
      // The playback goes on while the menu shows: the next round's tokens
      // replace these, so the item names its token by number.
      connect(action, &QAction::triggered, this,
              [this, id = id, record = Play.FilePath] { MNeighboursClick(id, record); });
    }
    MNeighbours->popup(global);
  }
}

std::vector<std::pair<uint32_t, TString>> TFBattle::NeighbourItems(int x, int y) const {
  std::vector<std::pair<uint32_t, TString>> items;
  const TBattleRound* round = Play.Round();
  const TBattleHistory* record = Play.History();
  if (round == nullptr || record == nullptr) return items;
  for (TBBToken* t = round->Head(x, y); t != nullptr; t = t->Next) {
    const TBHPlayer* player = record->FindParticipant(t->Owner);
    if (player == nullptr) continue;
    const TDesignItem* design = record->GetDesign(t->Owner, t->Design);
    char text[256];
    std::snprintf(text, sizeof text, "%s - %s * %d", player->Name.c_str(), design ? design->Name.c_str() : "???",
                  static_cast<int>(t->ShipCount()));
    items.emplace_back(t->Id, TString(text));
  }
  return items;
}

// The path is compared because ids are meaningful only within one record, and another may have
// been opened while the menu was showing.
void TFBattle::MNeighboursClick(uint32_t tokenId, const std::string& record) {
  TBattleRound* round = Play.Round();
  if (round == nullptr || record != Play.FilePath) return;
  TBBToken* token = nullptr;
  // The whole board is searched, since the token may have left the clicked cell meanwhile. If it
  // is gone altogether, the click is dropped.
  for (int x = 0; x < BoardSide && token == nullptr; ++x)
    for (int y = 0; y < BoardSide && token == nullptr; ++y)
      for (TBBToken* t = round->Head(x, y); t != nullptr; t = t->Next)
        if (t->Id == tokenId) {
          token = t;
          break;
        }
  if (token == nullptr || token == Play.m_pSelToken) return;
  Play.SelectCell(token->Column(), token->Row(), token);
  DrawToken(*Board, View(), *token, false);
  RenderFrame(false);
}

void TFBattle::imgSInfoMouseDown(QPoint global) {
  const TBBToken* t = Play.m_pSelToken;
  const TBattleHistory* record = Play.History();
  if (t == nullptr || record == nullptr || g_pViewerDialogs == nullptr) return;
  // Both lookups are made before the preview opens, so the dialog gets an owner and a design that
  // exist in the record.
  if (!record->FindParticipant(t->Owner) || !record->GetDesign(t->Owner, t->Design)) return;
  g_pViewerDialogs->DesignPreview(this, *record, t->Owner, t->Design, global);
}

// Playback controls.
void TFBattle::AnimTimerTimer() {
  // The settings are read from the controls at each tick, so a new speed or check mark takes
  // effect during playback without a restart.
  Play.Tick(udSpeed->Max, udSpeed->Position(), chSBSmoving->isChecked(), chSBSAttack->isChecked());
}

// Sets the buttons for the paused state; it must not be called while playing, as it disables the
// pause button.
void TFBattle::UpdatePlaybackButtons() {
  bnPause->setEnabled(false);
  bnBackward->setEnabled(Play.CanGoBack());
  bnPlay->setEnabled(Play.CanPlay());
  bnForward->setEnabled(Play.CanPlay());
}

// The buttons are switched before the engine starts, so that if it stops at once and calls Paused,
// the states set there are the ones that last.
void TFBattle::bnPlayClick() {
  bnBackward->setEnabled(false);
  bnPlay->setEnabled(false);
  bnForward->setEnabled(false);
  bnDelete->setEnabled(false);
  bnPause->setEnabled(true);
  Play.Play();
}

void TFBattle::bnPauseClick() {
  Play.m_bPlaying = false;
  bnDelete->setEnabled(true);
  UpdatePlaybackButtons();
}

// Called by the engine as its sink. It sets the same buttons as bnPauseClick but leaves m_bPlaying
// to the engine.
void TFBattle::Paused() {
  bnDelete->setEnabled(true);
  UpdatePlaybackButtons();
}

void TFBattle::bnBackwardClick() {
  // Asks for the keys held at this moment rather than those of the last event; Ctrl and Shift are
  // handed on separately and the engine decides how far to step.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  Play.bnBackwardClick(keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
}

void TFBattle::bnForwardClick() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  Play.bnForwardClick(keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
}

void TFBattle::chSBSmovingClick() { BattleViewerMove = chSBSmoving->isChecked() ? 1 : 0; }
void TFBattle::chSBSAttackClick() { BattleViewerAttack = chSBSAttack->isChecked() ? 1 : 0; }

// Runs for user clicks only and writes the setting that SelectBattle reads when a battle is next
// shown.
void TFBattle::udSpeedClick() {
  vSpeed->setText(QString::number(udSpeed->Position()));
  vSpeed->adjustSize();
  BattleViewerSpeed = udSpeed->Position();
}

// The engine's sink.
void TFBattle::SetCaption(const TString& text) { setWindowTitle(Q(text)); }

void TFBattle::SetPhase(const TString& text, bool attack) {
  sPhase->setText(Q(text));
  // The phase names differ in width, so the value beside them has to move each time the phase
  // changes.
  PlaceAfter(sPhase, vPhase, 2);
  QPalette palette = vPhase->palette();
  palette.setColor(QPalette::WindowText, Platform::ToQColor(attack ? Platform::clMaroon : Platform::clNavy));
  vPhase->setPalette(palette);
}

void TFBattle::SetProgress(const TString& text) {
  vPhase->setText(Q(text));
  vPhase->adjustSize();
}

void TFBattle::ClearAttackPanel() {
  AttackImage.fill(ButtonFace());
  // Back to the top: AttackLine adds below this height, so clearing the image alone would leave
  // the next text starting halfway down.
  AttackY = 0;
  imgAInfo->setPixmap(QPixmap::fromImage(AttackImage));
}

// Appends one piece of text to the attack panel, with AttackY as the running height between calls.
// Attacker is navy, target maroon, the rest black.
void TFBattle::AttackLine(TPanelLine kind, const TString& text) {
  QPainter p(&AttackImage);
  const QRect rect = AttackImage.rect().adjusted(1, 1, -1, -1);
  const QFont font = Platform::MakeFont("MS Sans Serif", Platform::HeightFromPoints(8));
  p.setFont(font);
  // A tenth more than the font height, cut to whole pixels: a height of 13 gives 14.3 and so 14.
  const int line = static_cast<int>(QFontMetrics(font).height() * 1.1);
  switch (kind) {
    case TPanelLine::Attacker:
    case TPanelLine::Target:
      p.setPen(Platform::ToQColor(kind == TPanelLine::Attacker ? Platform::clNavy : Platform::clMaroon));
      // The fitted line reports the height it used, so the next line starts below it whatever that
      // was.
      AttackY += DrawFittedLine(p, rect.left(), AttackY, rect.width(), line, text);
      break;
    case TPanelLine::Attacked:
    case TPanelLine::Damage:
      p.setPen(Qt::black);
      // This form of drawText takes the baseline, so the ascent is added to make AttackY the top
      // of the line.
      p.drawText(rect.left(), AttackY + QFontMetrics(font).ascent(), Q(text));
      AttackY += line;
      break;
    case TPanelLine::Splash:
      p.setPen(Qt::black);
      // Wraps within the space left under AttackY. The height is not moved on, so this text
      // belongs last, before the panel is cleared.
      p.drawText(rect.adjusted(0, AttackY, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Q(text));
      break;
  }
  // Painting has to end before the image is turned into a pixmap.
  p.end();
  imgAInfo->setPixmap(QPixmap::fromImage(AttackImage));
}

// Draws the whole board again and copies it without rendering shots, then adds the selection,
// which also shows the three images.
void TFBattle::ShowMoveStep() {
  DrawBoard(*Board, View());
  Board->CopyBoardTo(BoardImage);
  DrawSelection(Play.m_iSelX, Play.m_iSelY);
}

void TFBattle::ShowAttackStep() {
  DrawBoard(*Board, View());
  RenderFrame(true);
}

bool TFBattle::RenderFrame(bool advance) {
  // The qualified name is needed, since inside the class plain RenderFrame would find this method.
  // The selection is drawn afterwards because the frame must lie on top of the fresh picture.
  const bool inFlight = Game::RenderFrame(*Board, View(), BoardImage, advance);
  DrawSelection(Play.m_iSelX, Play.m_iSelY);
  return inFlight;
}

void TFBattle::ShowRoundStart() {
  Play.ClearShots();
  ClearAttackPanel();
  // The selected token belongs to a round, so the pointer is cleared before the board of the new
  // round is drawn and DescribeSelection can't meet a stale one.
  Play.m_pSelToken = nullptr;
  bnBattlePlan->hide();
  vSelCoord->clear();
  SelectionImage.fill(ButtonFace());
  imgSInfo->setCursor(Qt::ArrowCursor);
  DrawBoard(*Board, View());
  Board->CopyBoardTo(BoardImage);
  ShowImages();
}

// Entry points.
void TBattleViewer::Open(uint32_t battleId) {
  // A second request is ignored while the window is open, so the battle on display keeps its ids.
  if (FBattle == nullptr || FBattle->isVisible()) return;
  // The ids are stored before the window is shown, because its show event runs FormShow, which
  // chooses the page by them.
  FBattle->m_uBattleId = battleId;
  FBattle->m_uGameId = Server().ServerParams.StarMapId;
  const TModalOpenMark modal;
  ShowModalWindow(FBattle);
}

// The null test matters: without it a null argument would match a viewer that has no living
// battle.
bool TBattleViewer::ShowsLiveBattle(const TListObject* battle) {
  return FBattle != nullptr && battle != nullptr && FBattle->m_pBattle == battle;
}

void TBattleViewer::ForgetBattleObject() {
  if (FBattle != nullptr) FBattle->ForgetBattleObject();
}

bool TBattleViewer::ViewerVisible() { return FBattle != nullptr && FBattle->isVisible(); }
uint32_t TBattleViewer::ViewerBattleId() { return FBattle != nullptr ? FBattle->m_uBattleId : 0; }
uint32_t TBattleViewer::ViewerGameId() { return FBattle != nullptr ? FBattle->m_uGameId : 0; }

// Stores the ids without loading anything; the window takes them up at the next SelectBattle.
void TBattleViewer::SetViewerBattle(uint32_t battle, uint32_t game) {
  if (FBattle == nullptr) return;
  FBattle->m_uBattleId = battle;
  FBattle->m_uGameId = game;
}

void TBattleViewer::OnBattleUpdated(TBattleHistory& record) {
  if (FBattle != nullptr) FBattle->OnBattleUpdated(record);
}

void TBattleViewer::RefreshBattleList() {
  if (FBattle != nullptr) FBattle->RefreshBattleList();
}

// A minimised window still counts as visible in Qt, so that is tested separately.
bool TBattleViewer::MainWindowShown() {
  return MainWindowWidget() != nullptr && MainWindowWidget()->isVisible() && !MainWindowWidget()->isMinimized();
}

uint8_t TBattleViewer::ServerVersionD() { return static_cast<uint8_t>(VersionD(Server().ServerMainVersion)); }

void OpenBattleViewer(uint32_t battleId) { BattleViewerLink().Open(battleId); }

}  // namespace Game
