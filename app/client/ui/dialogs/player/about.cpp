/*
 * Builds a box of four tabs, fills them and refreshes them from one shared timer. The constructor
 * creates the labels under fixed names, loads texts and credits, and connects the tab signal last.
 * Showing the box or changing tabs goes through ShowPage, which stops the timer; page 0 is then
 * filled once, while the other pages get a first tick at once. That tick sees m_Interval at 0,
 * sets its page up and starts the timer, so returning to a credits page restarts its scroll.
 * Hiding the box stops the timer.
 */
#include "client/ui/dialogs/player/about.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/labels.h"
#include "client/foundation/text/language.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/core/objects.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/player/aboutdata.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kPageWidth = 417, kPageHeight = 295;
constexpr int kNetMs = 1000, kCreditsMs = 30;
// The program's notice, shown under the version and after the protocol version.
constexpr char kNotice[] = "Orvane \u00A9 2026";

const QColor kCaptionColour(200, 210, 230);
const QColor kValueColour(255, 255, 255);

// The object name matters: Find looks up by it the labels whose pointers are not kept.
QLabel* Text(QWidget* parent, const char* name, int x, int y, int w, QColor colour, bool right = false,
             bool bold = false) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, 18);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

void SetColour(QLabel* label, Platform::TColor colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Platform::ToQColor(colour));
  label->setPalette(p);
}

// A picture that fails to load still yields a label, with a null pixmap that the constructor tests
// for before using it as a credits background.
QLabel* Picture(QWidget* page, const char* name, const char* resource) {
  auto* l = new QLabel(page);
  l->setObjectName(name);
  l->setGeometry(0, 0, kPageWidth, kPageHeight);
  QImage picture;
  if (Platform::LoadBitmapResource(resource, picture)) l->setPixmap(QPixmap::fromImage(picture));
  return l;
}

std::vector<std::string> Credits(const char* name) {
  QByteArray bytes;
  if (!Platform::LoadDataResource(name, bytes)) return {};
  // CreditLines reads straight from bytes, which ends with this function; the returned strings own
  // their text.
  return CreditLines({reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

// The format must hold one int placeholder. The search goes down through the tab pages, so the
// dialog itself can be passed as the form; an unknown name gives null, which the callers test.
QLabel* Find(QWidget* form, const char* format, int i) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  return form->findChild<QLabel*>(name);
}

}  // namespace

TFAbout::TFAbout(QWidget* owner) : QDialog(owner) {
  setObjectName("FAbout");
  setFixedSize(425, 323);
  AboutTabs = new QTabWidget(this);
  AboutTabs->setObjectName("AboutTabs");
  AboutTabs->setGeometry(0, 0, 425, 323);
  QWidget** pages[4] = {&tbClient, &tbNet, &tbDevelopers, &tbTesters};
  const char* const names[4] = {"tbClient", "tbNet", "tbDevelopers", "tbTesters"};
  for (int i = 0; i < 4; ++i) {
    *pages[i] = new QWidget();
    (*pages[i])->setObjectName(names[i]);
    // addTab takes ownership of the page, which was created without a parent, so it is destroyed
    // with the box.
    AboutTabs->addTab(*pages[i], Platform::ControlText("FAbout", names[i]));
  }
  // The pictures come before the other labels because Qt stacks later siblings on top; created
  // afterwards, a full-page picture would hide the text.
  imgTab1 = Picture(tbClient, "imgTab1", "About1");
  imgTab2 = Picture(tbNet, "imgTab2", "About2");
  imgTab3 = Picture(tbDevelopers, "imgTab3", "About3");
  imgTab4 = Picture(tbTesters, "imgTab4", "About4");
  AnimateTimer = new QTimer(this);
  AnimateTimer->setObjectName("AnimateTimer");
  connect(AnimateTimer, &QTimer::timeout, this, &TFAbout::AnimateTimerTimer);

  // Page 0: the version, the counts, the rank and the budget.
  vClnVersion = Text(tbClient, "vClnVersion", 10, 6, 397, kValueColour, false, true);
  vClnVersion->setAlignment(Qt::AlignCenter);
  sVersion = Text(tbClient, "sVersion", 10, 28, 150, kCaptionColour);
  vVersion = Text(tbClient, "vVersion", 170, 28, 150, kValueColour, false, true);
  Text(tbClient, "sSelf", 170, 54, 70, kCaptionColour, true);
  Text(tbClient, "sAlien", 245, 54, 70, kCaptionColour, true);
  Text(tbClient, "sTotal", 320, 54, 70, kCaptionColour, true);
  char name[32];
  for (int i = 0; i < 6; ++i) {
    // The last row, i = 5, starts at 164 and ends at 182, just above the next block at 190. The
    // columns at 170, 245 and 320 line up with the three headings.
    const int y = 74 + 18 * i;
    std::snprintf(name, sizeof name, "sStal0%d", i);
    Text(tbClient, name, 10, y, 158, kCaptionColour);
    const char* const columns[3] = {"vsStal0%d", "vaStal0%d", "vtStal0%d"};
    for (int c = 0; c < 3; ++c) {
      std::snprintf(name, sizeof name, columns[c], i);
      Text(tbClient, name, 170 + 75 * c, y, 70, kValueColour, true, c == 2);
    }
  }
  for (int i = 0; i < 4; ++i) {
    // Two by two, filled row by row: i = 3 lands at x 214, y 208.
    const int x = i % 2 == 0 ? 10 : 214, y = 190 + 18 * (i / 2);
    std::snprintf(name, sizeof name, "sStal1%d", i);
    Text(tbClient, name, x, y, 130, kCaptionColour);
    std::snprintf(name, sizeof name, "vStal1%d", i);
    Text(tbClient, name, x + 130, y, 56, kValueColour, true);
  }
  sRank = Text(tbClient, "sRank", 10, 240, 158, kCaptionColour);
  vRank = Text(tbClient, "vRank", 170, 240, 150, kValueColour, false, true);
  sBudget = Text(tbClient, "sBudget", 10, 260, 158, kCaptionColour);
  vBudget = Text(tbClient, "vBudget", 170, 260, 150, kValueColour, false, true);

  // Page 1: the traffic, eight rows in three columns.
  vNetVersion = Text(tbNet, "vNetVersion", 10, 8, 397, kValueColour, false, true);
  Text(tbNet, "sNetCur", 180, 36, 74, kCaptionColour, true);
  Text(tbNet, "sNetDay", 258, 36, 74, kCaptionColour, true);
  Text(tbNet, "sNetAvg", 336, 36, 74, kCaptionColour, true);
  for (int r = 0; r < 8; ++r) {
    // Rows run from y 58 to 226, and the columns at 180, 258 and 336 repeat the x of the headings.
    const int y = 58 + 24 * r;
    std::snprintf(name, sizeof name, "sNetStat%d", r);
    Text(tbNet, name, 10, y, 168, kCaptionColour);
    const char* const columns[3] = {"vNetCur%d", "vNetDay%d", "vNetAvg%d"};
    for (int c = 0; c < 3; ++c) {
      std::snprintf(name, sizeof name, columns[c], r);
      Text(tbNet, name, 180 + 78 * c, y, 74, kValueColour, true);
    }
  }

  // Texts.
  Platform::LoadControlCaptions(this);
  setWindowTitle(Platform::ControlText("FAbout", "Caption"));
  const std::string version = Platform::ReadControlText("FAbout", "Version");
  sVersion->setText(Platform::ToQString(version.c_str()));
  BudgetCaption = Platform::ReadControlText("FScore", "sBudget");
  if (BudgetCaption.empty()) BudgetCaption = Platform::ReadControlText("FAbout", "sBudget");
  vVersion->setText(QString::fromLatin1(PackageVersionText()));
  // The link's protocol number is named as such: the program has one version.
  const std::string protocol = Platform::ReadControlText("FAbout", "Protocol");
  vNetVersion->setText(Platform::ToQString((protocol + ": " + ProtocolVersionText(ProtocolVersion)).c_str()) + "  " +
                       kNotice);
  vClnVersion->setText(kNotice);

  // Credits.
  m_Russian = RussianVariant(LangPath.c_str());
  QFont font(m_Russian ? "Times New Roman Cyr" : "Times New Roman");
  // The later families are fallbacks for systems without the first one. The size is set in pixels
  // to match the fixed pixel size of the pages.
  font.setFamilies({font.family(), "Liberation Serif", "DejaVu Serif"});
  font.setBold(true);
  font.setPixelSize(21);
  Work = QImage(kPageWidth, kPageHeight, QImage::Format_RGB32);
  Work.fill(Qt::black);
  // Without a picture the black Work image stands in, so DrawCredits has a real image to paint on
  // rather than a null one.
  DevelopersBackground = imgTab3->pixmap().isNull() ? Work : imgTab3->pixmap().toImage();
  TestersBackground = imgTab4->pixmap().isNull() ? Work : imgTab4->pixmap().toImage();
  // DrawCredits reads the font back from this property, so the name must match there.
  setProperty("CreditsFont", font);
  Testers = Credits(m_Russian ? "RCTESTERS_RU" : "RCTESTERS_US");
  Developers = Credits(m_Russian ? "RCDVP_RU" : "RCDVP_US");
  if (!m_Russian) {
    Platform::TIniFile list(LanguageListPath(RootPath.c_str()).c_str());
    // The section name carries the language number: with LoadedLanguage 3 the creator is read from
    // Lang3. The resulting lines follow the developers' own.
    const std::string creator = list.ReadString("Lang" + std::to_string(LoadedLanguage), "creator", "");
    for (const std::string& line : TranslatorLines(creator)) Developers.push_back(line);
  }

  // Connected last because QTabWidget already signals a change when its first page is added, at
  // which point ShowPage would find no labels or texts.
  connect(AboutTabs, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });
}

TFAbout::~TFAbout() = default;

// m_Interval is also the page state: 0 means the next tick is a page's first one. Starting or
// stopping AnimateTimer directly would break that link.
void TFAbout::SetInterval(int ms) {
  m_Interval = ms;
  if (ms == 0) AnimateTimer->stop();
  else AnimateTimer->start(ms);
}

// Stopping the timer first makes the direct call below count as a first tick. That call reads the
// page from AboutTabs, not from the argument, so page must be the current tab, as both callers
// ensure.
void TFAbout::ShowPage(int page) {
  SetInterval(0);
  if (page != 0) {
    AnimateTimerTimer();
    return;
  }
  sBudget->setText(Platform::ToQString(BudgetCaption.c_str()));
  SetColour(sBudget, Platform::clYellow);
  vBudget->clear();
  if (PlayerState().SelfPlayer != nullptr && Session().Universe != nullptr) {
    vBudget->setText(QString::fromStdString(BudgetText(PlayerState().SelfPlayer->Budget)));
    // Without a server the overdraft counts as 0 when the budget's colour is chosen.
    const int16_t overdraft =
        Session().Universe->Server() != nullptr ? Session().Universe->Server()->Info().Overdraft : 0;
    SetColour(vBudget, BudgetColor(PlayerState().SelfPlayer->Budget, overdraft));
  }
  vRank->clear();
  if (PlayerState().SelfPlayer != nullptr) {
    char text[48];
    // Rank, number of players and RankTotal: rank 3 among 12 players with a total of 40 reads
    // 3/12/40.
    std::snprintf(text, sizeof text, "%d/%d/%d", PlayerState().SelfPlayer->Latest().Rank,
                  PlayerState().Players != nullptr ? PlayerState().Players->Count() : 0,
                  PlayerState().SelfPlayer->RankTotal);
    vRank->setText(text);
  }
  // Zeroed so that without an object database the labels are still rewritten, from zeros, instead
  // of keeping older counts.
  double figures[20] = {};
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->CollectStatistics(figures);
  const TCountTexts counts = CountTexts(figures);
  for (int i = 0; i < 6; ++i) {
    if (QLabel* l = Find(this, "vsStal0%d", i)) l->setText(QString::fromStdString(counts.Self[i]));
    if (QLabel* l = Find(this, "vaStal0%d", i)) l->setText(QString::fromStdString(counts.Alien[i]));
    if (QLabel* l = Find(this, "vtStal0%d", i)) l->setText(QString::fromStdString(counts.Total[i]));
  }
  for (int i = 0; i < 4; ++i)
    if (QLabel* l = Find(this, "vStal1%d", i)) l->setText(QString::fromStdString(counts.Single[i]));
}

void TFAbout::AnimateTimerTimer() {
  // Guards against re-entry, for instance from a nested event loop. Being static it is shared by
  // all boxes, and a tick that arrives meanwhile is dropped, not queued.
  static bool busy = false;
  if (busy) return;
  busy = true;
  const int page = AboutTabs->currentIndex();
  if (page == 1) FillNetPage();
  else if (page == 2 || page == 3) CreditsTick(page);
  busy = false;
}

void TFAbout::FillNetPage() {
  // The first tick fills the page whether or not the client is live; later ticks leave the last
  // figures standing while it is not.
  if (m_Interval == 0) SetInterval(kNetMs);
  else if (!ClientIsLive()) return;
  const char* const columns[3] = {"vNetCur%d", "vNetDay%d", "vNetAvg%d"};
  // The timer keeps running here, so figures can appear on a later tick once there is a universe.
  if (Session().Universe == nullptr) {
    for (int r = 0; r < 8; ++r)
      for (const char* column : columns)
        if (QLabel* l = Find(this, column, r)) l->clear();
    return;
  }
  TTrafficColumn values[3];
  {
    // Both locks are held just while the three columns are computed and released before the labels
    // change. ClientLock is taken first; code that nests the two the other way round could
    // deadlock with this.
    TCriticalSection::TLock client(Program().ClientLock);
    TCriticalSection::TLock list(Program().SendListLock);
    values[0] = TrafficColumn(Session().Universe->TrafficCounters());
    values[1] = TrafficColumn(Session().Universe->LastDayTraffic());
    values[2] = TrafficColumn(Session().Universe->AverageTraffic());
  }
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 8; ++r)
      if (QLabel* l = Find(this, columns[c], r)) {
        l->setText(QString::fromStdString(values[c].Rows[r]));
        // Row 7 takes its colour from the column's percentage.
        if (r == 7) SetColour(l, TrafficPercentColor(values[c].Percent));
      }
}

void TFAbout::CreditsTick(int page) {
  // The first tick shows the bare picture and resets the scroll; text first appears on the next
  // tick, 30 ms later.
  if (m_Interval == 0) {
    ScrollOffset = CreditsBottom;
    Work = page == 2 ? DevelopersBackground : TestersBackground;
    (page == 2 ? imgTab3 : imgTab4)->setPixmap(QPixmap::fromImage(Work));
    SetInterval(kCreditsMs);
    return;
  }
  DrawCredits(page);
}

void TFAbout::DrawCredits(int page) {
  const bool developers = page == 2;
  // Starts from the background again, since Work still holds the previous frame's text. QImage
  // shares its data until written to, so painting on Work leaves the background unchanged.
  Work = developers ? DevelopersBackground : TestersBackground;
  QPainter painter(&Work);
  const QFont font = property("CreditsFont").value<QFont>();
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const std::vector<std::string>& lines = developers ? Developers : Testers;
  for (const TCreditsLine& line :
       CreditsFrame(lines, developers, developers ? DevelopersTop : TestersTop, metrics.height(), ScrollOffset)) {
    const QString text = Platform::ToQString(line.Text.c_str());
    // Centres the line: a text 217 pixels wide starts at (417 - 217) / 2 = 100. drawText expects
    // the baseline, so the ascent is added to Y, the top of the line.
    const int x = (kPageWidth - metrics.horizontalAdvance(text)) / 2;
    painter.setPen(line.Heading ? Qt::white : Qt::yellow);
    painter.drawText(x, line.Y + metrics.ascent(), text);
  }
  // Painting must end before Work is converted for the label.
  painter.end();
  (developers ? imgTab3 : imgTab4)->setPixmap(QPixmap::fromImage(Work));
}

void TFAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The tab signal does not fire for a page that is already current, so showing the box has to
  // start it here.
  ShowPage(AboutTabs->currentIndex());
}

void TFAbout::hideEvent(QHideEvent* event) {
  SetInterval(0);
  QDialog::hideEvent(event);
}

void TFAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowAboutBox(QWidget* owner) {
  auto* box = new TFAbout(owner);
  // exec runs its own event loop until the box closes, which lets the timer tick meanwhile.
  box->exec();
  delete box;
}

}  // namespace Game
