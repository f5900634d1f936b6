/*
 * Shows the players' scores as a table or as a chart over the years, with figures on age, budget,
 * support and colonisation under the table. The choice in cbType steers it: entry 0 is the table,
 * and entry k + 1 the chart of score type k. Showing, resizing, a choice or a score notice leads
 * to cbTypeChange, which calls FillTable or DrawChart. ComputeFigures must run before FillTable,
 * which reads the figures it stores. DrawChart paints into an image held by the window, and the
 * chart widget merely copies that image to the screen.
 */
#include "client/ui/tables/score.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/statplayer.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/core/objects.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/tables/scorechart.h"
#include "client/ui/tables/tablewindows.h"
#include "platform/gdi/colors.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"
#include "platform/ui/qttranslations.h"
#include "platform/ui/readableink.h"

namespace Game {

namespace {

// The chart picture, drawn at the panel's size.
class TChartView : public QWidget {
 public:
  // Keeps a reference to the score window, which must outlive it. The window is its ancestor in
  // Qt's widget tree and so destroys it as a child.
  TChartView(TFScore& score, QWidget* parent) : QWidget(parent), m_Score(score) { setObjectName("imgScore"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The image is copied without scaling, so it must have the widget's size. DrawChart creates it
    // that way, and FormResize drops it when the size changes.
    p.drawImage(0, 0, m_Score.Chart());
  }

 private:
  TFScore& m_Score;
};

// A figure's colour, made readable on the window's face (the yellow of a
// budget near its limit or of the years before safe colonisation is darkened
// just far enough).
void SetColour(QLabel* label, uint32_t colour) { Platform::SetReadableTextColour(label, WinColour(colour)); }

// From a caption to its value: a blank's width and two pixels, so that the
// caption's colon never runs into the value.
int ValueGap(const QWidget* caption) { return caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 2; }

// A fraction written as the language writes it ("69,2 г." in Russian).
QString Localised(const QString& text) {
  // The decimal mark follows the language in use, not the system's locale.
  return Platform::WithDecimalMark(text, Platform::DecimalMarkOf(LangPath.c_str()));
}

QString Span(uint32_t ticks) { return Localised(Platform::ToQString(FormatGameSpan(ticks))); }

}  // namespace

// A budget of zero or below counts as near the limit up to 70 percent of the overdraft, rounded
// up, and as critical beyond it. Example: an overdraft of 95 gives 66.5, so a limit of 67: a
// budget of -67 is yellow and -68 maroon. With no overdraft, zero is yellow and anything below it
// maroon.
uint32_t BudgetColour(int32_t budget, int32_t overdraft) {
  if (budget > 0) return clNavy;
  const auto limit = static_cast<int32_t>(std::ceil(0.7 * overdraft));
  return std::abs(budget) > limit ? clMaroon : clYellow;
}

// Creates the controls but neither table nor chart: those need a visible window and are made from
// showEvent on. LoadTexts comes after all labels exist, since it writes to them and measures them.
TFScore::TFScore(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FScore");
  setProperty("HelpContext", 513);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  cbType = new QComboBox(Panel1);
  cbType->setObjectName("cbType");
  cbType->setGeometry(4, 5, 220, 22);
  cbType->setMaxVisibleItems(15);
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameShape(QFrame::Box);
  grScores = new TTableGrid("grScores", TStatPlayer::ClassLayout(), Panel2);
  QPalette white = grScores->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Highlight, palette().color(QPalette::Highlight));
  white.setColor(QPalette::HighlightedText, palette().color(QPalette::HighlightedText));
  grScores->setPalette(white);
  imgScore = new TChartView(*this, Panel2);
  imgScore->hide();
  for (auto [label, name] : {std::pair{&sAge, "sAge"},
                             {&vAge, "vAge"},
                             {&sBudget, "sBudget"},
                             {&vBudget, "vBudget"},
                             {&sSupport, "sSupport"},
                             {&vSupport1, "vSupport1"},
                             {&vSupport2, "vSupport2"},
                             {&sSafeColonize, "sSafeColonize"},
                             {&vSafeColonize, "vSafeColonize"}}) {
    *label = new QLabel(Panel2);
    (*label)->setObjectName(name);
  }
  MSortOption = new QMenu(this);
  MSortOption->setObjectName("MSortOption");
  grScores->Text = [](uint32_t, const TCellValue& cell) { return Platform::ToQString(cell.Text.c_str()); };
  grScores->HeaderMenu = [this](uint32_t column, QPoint at) { ShowSortMenu(column, at); };
  // activated is emitted for the user's choice only, so filling the list and setting its index in
  // LoadTexts does not start a redraw.
  connect(cbType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbTypeChange(); });
  resize(760, 480);
  KeepWindowPlace(this, TStatPlayer::ClassLayout());
  LoadTexts();
  if (TMainServices* main = MainServices()) {
    m_Notices.Add(&main->Notices(), nkPlayers, {pnScores},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkPlayers, subKind, value); });
  }
}

// Can run again for new texts, and then puts the list back on the table entry. It does not switch
// the view itself: that happens at the next cbTypeChange.
void TFScore::LoadTexts() {
  const char* s = "FScore";
  m_sCaption = Platform::ControlText(s, "Caption");
  for (QLabel* l : {sAge, sBudget, sSupport, sSafeColonize})
    l->setText(Platform::ControlText(s, l->objectName().toLatin1().constData()));
  m_sTable = Platform::ControlText(s, "sTable");
  m_sGraph = Platform::ControlText(s, "sGraph");
  m_sAsc = Platform::ControlText("FPlanetTable", "sAsc");
  m_sDesc = Platform::ControlText("FPlanetTable", "sDesc");
  // Column 0 is the race, column 12 the rank, and score type k sits in column k + 1. The loop runs
  // after the rank title is set, so lblScoreTypeCount must not exceed 11, or it would overwrite
  // that title.
  m_sColTitle.assign(TStatPlayer::ColumnCount, QString());
  m_sColTitle[0] = Platform::ControlText(s, "sRace");
  m_sColTitle[12] = Platform::ControlText(s, "sRank");
  for (int k = 0; k < lblScoreTypeCount; ++k) m_sColTitle[k + 1] = Platform::ToQString(lblScoreTypeF[k].c_str());
  grScores->Titles = m_sColTitle;
  cbType->clear();
  cbType->addItem(m_sTable);
  // The entries keep the order of the score types behind the one table entry. cbTypeChange relies
  // on this when it subtracts 1 from the index.
  for (int k = 0; k < lblScoreTypeCount; ++k) cbType->addItem(QString("%1 - %2").arg(m_sColTitle[k + 1], m_sGraph));
  cbType->setCurrentIndex(0);
  // FormResize places the values by the size of these captions, so they must fit their new texts
  // first.
  for (QLabel* l : {sAge, sBudget, sSupport, sSafeColonize}) l->adjustSize();
  setWindowTitle(m_sCaption);
}

// The figures are set to zero first, so that without an object database no values of an earlier
// state remain.
void TFScore::ComputeFigures() {
  m_nSupportBase = 0;
  m_fSupportRate = 0;
  m_nSafeColonize = 0;
  if (World().ObjectDatabase != nullptr)
    World().ObjectDatabase->GetScoreFigures(m_nSupportBase, m_fSupportRate, m_nSafeColonize);
}

// The figures come first because FormResize leads through cbTypeChange to FillTable, which shows
// them.
void TFScore::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (cbType->currentIndex() < 0) cbType->setCurrentIndex(0);
  ComputeFigures();
  FormResize();
}

void TFScore::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormResize();
}

void TFScore::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Recomputes the figures and redraws the view in use, be it table or chart. A hidden window
// ignores the notice, as showEvent recomputes anyway.
void TFScore::OnNotify(uint8_t kind, uint8_t subKind, intptr_t) {
  if (kind == nkPlayers && subKind == pnScores && isVisible()) {
    ComputeFigures();
    cbTypeChange();
  }
}

// Lays out everything that depends on the window's size. For the labels on the right only the
// height is set here; FillTable gives them their x, which depends on the width of their texts.
void TFScore::FormResize() {
  // With the list at 220 by 22 pixels the least size is 690 wide and 267 plus two label heights
  // high, so the grid keeps some rows above the figures.
  setMinimumSize(3 * cbType->width() + 30, 10 * cbType->height() + sAge->height() + sBudget->height() + 14 + 33);
  Panel1->setGeometry(0, 0, width(), 33);
  Panel2->setGeometry(0, 33, width(), height() - 33);
  imgScore->setGeometry(1, 1, Panel2->width() - 2, Panel2->height() - 2);
  // The grid gives up two lines of labels and 8 pixels at the bottom, and all the figures are
  // placed from its lower edge.
  const int gridHeight = Panel2->height() - (sAge->height() + sBudget->height() + 8);
  grScores->setGeometry(1, 1, Panel2->width() - 2, gridHeight);
  sAge->move(4, gridHeight + 2);
  vAge->move(sAge->geometry().right() + ValueGap(sAge), sAge->y());
  sSupport->move(sSupport->x(), sAge->y());
  sBudget->move(4, sAge->y() + sAge->height() + 2);
  vBudget->move(sBudget->geometry().right() + ValueGap(sBudget), sBudget->y() + 1);
  vSupport1->move(vSupport1->x(), sSupport->y() + 1);
  vSupport2->move(vSupport2->x(), sSupport->y() + 1);
  sSafeColonize->move(sSafeColonize->x(), sBudget->y());
  vSafeColonize->move(vSafeColonize->x(), sBudget->y());
  // The old picture has the old size and would be copied unscaled. It is dropped, and cbTypeChange
  // draws a new one if a chart is chosen and a universe is loaded.
  m_Chart = QImage();
  if (Session().Universe != nullptr) cbTypeChange();
}

// Switches between the two views and fills the chosen one. The grid and the chart share the same
// place, so one is hidden before the other is shown. With no entry selected, the list and the
// figures are hidden and nothing is filled.
void TFScore::cbTypeChange() {
  if (!isVisible()) return;
  const int index = cbType->currentIndex();
  const QList<QLabel*> figures = {sAge,      vAge,      sBudget,       vBudget,      sSupport,
                                  vSupport1, vSupport2, sSafeColonize, vSafeColonize};
  if (index < 0) {
    cbType->hide();
    for (QLabel* l : figures) l->hide();
    return;
  }
  cbType->show();
  if (index >= 1) {
    for (QLabel* l : figures) l->hide();
    grScores->hide();
    imgScore->show();
    // Entry 0 is the table, so entry 3 draws score type 2.
    DrawChart(static_cast<uint32_t>(index - 1));
    return;
  }
  imgScore->hide();
  grScores->show();
  for (QLabel* l : figures) l->show();
  vBudget->move(sBudget->geometry().right() + ValueGap(sBudget), vBudget->y());
  FillTable();
}

void TFScore::DropTable() {
  // The grid must let go of the table before reset frees it.
  grScores->SetTable(nullptr, 0);
  m_pTable.reset();
}

// Builds the table anew, then the figures from left to right. Without an own player the age and
// budget show as zero and the colonisation figure keeps its last text.
void TFScore::FillTable() {
  if (!isVisible()) return;
  setWindowTitle(
      QString("%1 [%2]").arg(m_sCaption, Platform::ToQString(FormatGameDate(Server().ServerParams.ModelTime))));
  // Detaches the grid first, because the next assignment frees the table it is still showing.
  grScores->SetTable(nullptr, 0);
  m_pTable = std::make_unique<TStatPlayer>(0);
  grScores->SetTable(m_pTable.get(), 0);
  const uint32_t now = Server().ServerParams.ModelTime;
  const uint32_t start = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Time : now;
  vAge->setText(Span(now - start).toLower());
  vAge->adjustSize();
  const int32_t budget = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Budget : 0;
  const int32_t overdraft = Session().Universe != nullptr && Session().Universe->Server() != nullptr
                                ? Session().Universe->Server()->Info().Overdraft
                                : 0;
  vBudget->setText(QString::number(budget));
  SetColour(vBudget, BudgetColour(budget, overdraft));
  vBudget->adjustSize();
  const int32_t b = SupportPart(m_nSupportBase, m_fSupportRate);
  char text[120];
  // The sum is split over two labels so that only the result is coloured. Example: a base of 200
  // with a part of 50 at a rate of 0.25 reads "200 - 50 (25.0%) =" in the first and 150 in the
  // second.
  std::snprintf(text, sizeof text, "%d - %d (%.1f%%) =", m_nSupportBase, b, m_fSupportRate * 100.0);
  vSupport1->setText(Localised(text));
  // The subtraction is done in 64 bits, so that extreme values cannot overflow.
  const int64_t rest = static_cast<int64_t>(m_nSupportBase) - b;
  vSupport2->setText(QString::number(rest));
  SetColour(vSupport2, rest > 0 ? clNavy : clMaroon);
  for (QLabel* l : {sSupport, vSupport1, vSupport2}) l->adjustSize();
  const int right = grScores->x() + grScores->width() - 4;
  const int gap = ValueGap(sSupport);
  // The line is set flush right, so all three widths must be final before this. Example: with
  // right at 700, widths of 80, 120 and 40 and a gap of 6, it starts at 700 - 252 = 448. Each
  // value then follows its neighbour.
  sSupport->move(right - (sSupport->width() + vSupport1->width() + vSupport2->width() + 2 * gap), sSupport->y());
  vSupport1->move(sSupport->geometry().right() + gap, vSupport1->y());
  vSupport2->move(vSupport1->geometry().right() + gap, vSupport2->y());
  if (PlayerState().SelfPlayer != nullptr) {
    const uint32_t p = static_cast<uint32_t>(Server().ServerParams.AgeYears) * UnitsPerLightYear();
    const uint32_t a = now - start;
    // Both numbers are unsigned, so the remaining time p - a may be formed only in the branch
    // where p is not smaller. Example: 10 years of 100 units give p = 1000; at an age of 400 the
    // label shows the span of the remaining 600, and from 1001 on just the number.
    if (p >= a) {
      vSafeColonize->setText(QString("%1 <- %2").arg(m_nSafeColonize).arg(Span(p - a)));
      SetColour(vSafeColonize, clYellow);
    } else {
      vSafeColonize->setText(QString::number(m_nSafeColonize));
      SetColour(vSafeColonize, m_nSafeColonize > 0 ? clNavy : clMaroon);
    }
    vSafeColonize->adjustSize();
    sSafeColonize->move(right - (sSafeColonize->width() + vSafeColonize->width() + gap), sSafeColonize->y());
    vSafeColonize->move(sSafeColonize->geometry().right() + gap, vSafeColonize->y());
  }
}

// Both directions are offered, ascending first, and the one in force is checked. The chosen action
// runs after this method has returned, so it tests m_pTable again before sorting.
void TFScore::ShowSortMenu(uint32_t column, QPoint global) {
  if (!m_pTable) return;
  MSortOption->clear();
  const THeaderField* h = TStatPlayer::ClassLayout().Header(0, column);
  if (h == nullptr) return;
  const bool key = m_pTable->IsSortKey(column);
  for (int32_t tag : {1, 0}) {
    QAction* a = MSortOption->addAction(MenuItemText((tag ? m_sAsc : m_sDesc) + " \"" +
                                                     (column < m_sColTitle.size() ? m_sColTitle[column] : "") + "\""));
    a->setData(tag);
    a->setCheckable(true);
    a->setChecked(key && (h->SortAsc != 0) == (tag != 0));
    connect(a, &QAction::triggered, this, [this, column, tag] {
      if (!m_pTable) return;
      ApplySortChoice(*m_pTable, TStatPlayer::ClassLayout(), column, tag, false);
      grScores->RowsChanged();
    });
  }
  MSortOption->popup(global);
}

// Draws the chart of score type k in stages. The own history sets the span of years, the histories
// of all players shown set the range of values, then come axes and grid lines, the curves, and
// last the legend over them.
void TFScore::DrawChart(uint32_t k) {
  const QSize size = imgScore->size().isEmpty() ? QSize(600, 400) : imgScore->size();
  m_Chart = QImage(size, QImage::Format_RGB32);
  m_Legend.clear();
  QPainter p(&m_Chart);
  p.fillRect(m_Chart.rect(), Qt::black);
  p.setPen(Qt::white);
  const QFontMetrics fm(p.font());
  const int h = fm.height();
  const uint32_t Y = UnitsPerLightYear();
  // Y divides every time below, so zero must not get past this. An early return leaves a black
  // picture without axes.
  if (PlayerState().SelfPlayer == nullptr || PlayerState().Players == nullptr || Y == 0) return;
  const TSelfPlayer& self = *PlayerState().SelfPlayer;
  // The index is capped at the last slot, so that reading the history up to and including it stays
  // inside the array.
  const uint32_t n = std::min<uint32_t>(self.HistoryIndex, ScoreHistoryLength - 1);
  const TChartYears years = ChartYears(self.History, n, Y);
  double lo = 0, hi = 0;
  for (uint32_t number = 1; number <= PlayerState().Players->MaxNumber(); ++number) {
    const TPlayer* pl = PlayerState().Players->Player(number);
    // The same test guards the drawing loop below. The two must agree, or a curve could be drawn
    // that the scale does not take into account.
    if (pl == nullptr || !(pl->Flags & plShowScore)) continue;
    AddChartValues(lo, hi, pl->History, std::min<uint32_t>(pl->HistoryIndex, ScoreHistoryLength - 1), k, Y,
                   years.Start);
  }
  const TChartRange range = ChartRange(lo, hi);
  // The left margin has to hold the widest value label, with one digit to spare and at least two
  // digits assumed: a maximum of 1250 reserves the width of "01250", one of 5 that of "099".
  const int x0 = fm.horizontalAdvance("0" + QString::number(std::max(99.0, range.Max), 'f', 0)) + 4;
  const int x1 = m_Chart.width() - 4;
  const int y0 = h / 2;
  const int y1 = m_Chart.height() - static_cast<int>(1.5 * h);
  const QColor gray(0x80, 0x80, 0x80);
  p.setPen(gray);
  p.drawLine(x0, y0, x0, y1);
  p.drawLine(x0, y1, x1, y1);
  // The span includes the last year, so a chart of a single year has a length of 1 and not 0.
  const TChartStep sx = ChartStep(years.End - years.Start + 1, x1 - x0, fm.horizontalAdvance("12345"));
  const TChartStep sy = ChartStep(range.Max - range.Min, y1 - y0, 1.5 * h);
  const double px = (x1 - x0) / sx.Ticks, py = (y1 - y0) / sy.Ticks;
  for (int i = 0; i < sx.Ticks; ++i) {
    const int x = x0 + static_cast<int>(i * px);
    p.setPen(gray);
    p.drawLine(x, y1, x, y0);
    // Example: with a start of 12 and a step of 5, the line at i = 2 is labelled 2 * 5 + 12 + 3000
    // = 3022.
    const QString label = QString::number(i * sx.Step + years.Start + 3000, 'f', 0);
    p.setPen(Qt::white);
    p.drawText(x - fm.horizontalAdvance(label) / 2, y1 + 2 + fm.ascent(), label);
  }
  // Starts at 1, since the line for 0 is the axis drawn above.
  for (int i = 1; i < sy.Ticks; ++i) {
    const int y = y1 - static_cast<int>(i * py);
    p.setPen(gray);
    p.drawLine(x0, y, x1, y);
    const QString label = QString::number(i * sy.Step, 'f', 0);
    p.setPen(Qt::white);
    p.drawText(x0 - fm.horizontalAdvance(label) - 2, y - h / 2 + fm.ascent(), label);
  }
  // Turns a record into a pixel: px / sx.Step is the pixels per year, py / sy.Step the pixels per
  // point. Example: with Y 100, a start of 2, a step of 5 and px 50, time 1200 is year 12 and lies
  // 10 * 50 / 5 = 100 pixels right of the axis. Y grows downwards in the picture, so the value is
  // subtracted.
  auto point = [&](uint32_t time, double value) {
    const double x = std::ceil((static_cast<double>(time) / Y - years.Start) * px / sx.Step);
    const double y = std::ceil(value * py / sy.Step);
    return QPoint(ChartPixel(x0 + x), ChartPixel(y1 - y));
  };
  std::vector<TChartEntry> entries;
  for (uint32_t number = 1; number <= PlayerState().Players->MaxNumber(); ++number) {
    const TPlayer* pl = PlayerState().Players->Player(number);
    if (pl == nullptr || !(pl->Flags & plShowScore)) continue;
    const QColor colour = pl == PlayerState().SelfPlayer ? QColor(Qt::white) : WinColour(pl->Colour);
    const uint32_t last = std::min<uint32_t>(pl->HistoryIndex, ScoreHistoryLength - 1);
    uint32_t j = 0;
    while (j < last && static_cast<double>(pl->History[j].Time) / Y < years.Start) ++j;
    // Without a record before the newest at or after the start year the
    // player has no curve and no line in the legend.
    if (j >= last) continue;
    TChartEntry entry{static_cast<uint8_t>(number), 0};
    // A value without end (from the wire) has no point: the curve goes on
    // from the last point it has.
    bool started = std::isfinite(pl->History[j].Values[k]);
    QPoint at = started ? point(pl->History[j].Time, pl->History[j].Values[k]) : QPoint();
    for (uint32_t r = j + 1; r <= last; ++r) {
      const TScoreEntry& e = pl->History[r];
      // A time of 0 marks a slot without a record, which ends the curve early.
      if (e.Time == 0) break;
      bool dotted = false;
      // ChartValue is told whether this is the newest record, and decides through dotted how the
      // line to it is drawn.
      const double value = ChartValue(k, e.Values[k], e.Time, Y, r == last, dotted);
      if (!std::isfinite(value)) continue;
      const QPoint to = point(e.Time, value);
      if (started) {
        p.setPen(QPen(colour, 1, dotted ? Qt::DotLine : Qt::SolidLine));
        p.drawLine(at, to);
        entry.Best = std::max(entry.Best, value);
      }
      // Moves on only for finite values, so a gap is bridged: 3, infinity, 5 gives one line from 3
      // to 5.
      at = to;
      started = true;
    }
    entries.push_back(entry);
  }
  SortChartLegend(entries);
  // The own name has the top line to itself and the others start below it. The rank still follows
  // the sorted order: an own player in second place reads "2" at the top, with 1 and 3 beneath.
  int y = h + 4, rank = 0;
  for (const TChartEntry& e : entries) {
    const TPlayer* pl = PlayerState().Players->Player(e.Player);
    if (pl == nullptr) continue;
    ++rank;
    const QString name = Platform::ToQString(PlayerState().Players->PlayerDisplayName(e.Player, false).c_str());
    // The name is inserted last, so a "%1" inside it is not taken for a placeholder. A single
    // player gets no rank.
    const QString text = entries.size() > 1 ? QString("%1 %2").arg(rank).arg(name) : name;
    p.setPen(pl == PlayerState().SelfPlayer ? QColor(Qt::white) : WinColour(pl->Colour));
    if (pl == PlayerState().SelfPlayer) {
      p.drawText(x0 + 4, 2 + fm.ascent(), text);
    } else {
      p.drawText(x0 + 4, y + fm.ascent(), text);
      y += h + 2;
    }
    m_Legend.push_back(text);
  }
  // The title gives the date of the newest own record drawn, while the table's title gives the
  // present game time.
  setWindowTitle(QString("%1 [%2]").arg(m_sCaption, Platform::ToQString(FormatGameDate(self.History[n].Time))));
  // update only schedules the repaint, so the painter on m_Chart is finished before the widget
  // reads the image. A direct repaint here would come too early.
  imgScore->update();
}

}  // namespace Game
