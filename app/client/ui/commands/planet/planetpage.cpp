/*
 * Builds the planet command page in code, fills it from the selected planet and answers clicks on
 * it. The constructor creates named controls, pnCmdPT_LoadTexts finds them by those names, and
 * pnCmdPT_Show writes the values and refills the queue. Queue lines store only a place number;
 * LineItem turns it into an item each time one is painted or clicked, so no item pointer outlives
 * a change of the model. The selected planet is likewise read anew from World(). Presses on
 * read-outs pass through eventFilter, which goes by the "Readout" property set in the constructor.
 */
#include "client/ui/commands/planet/planetpage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueueitem.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetreadout.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/commands/planet/planetpagedata.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/panels/environmentinfo.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/ini/inifile.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"
#include "platform/ui/readableink.h"
#include "platform/ui/scrolledpanel.h"

namespace Game {

namespace {

// The layout's design width: controls right of the queue list keep their
// distance from the right edge when the panel is narrower or wider.
constexpr int kDesignWidth = 364;
// Down to the bottom of the navigation buttons under the queue list.
constexpr int kDesignHeight = 290;
// Shared by the labels and the queue's rows.
constexpr int kLineHeight = 13;
// The first two are the technology categories the scanner and defence read-outs look up. Queue
// items of the third get no preview on a right click.
constexpr int kScannerCategory = 15, kDefenceCategory = 16, kPlanetaryCategory = 18;
// What a read-out opens when pressed (the property "Readout" of the control).
enum : int { roHint = 1, roScanner = 2, roDefence = 3, roStarbase = 4 };

// The lowest byte is red: 0x800000 gives (0, 0, 128), a dark blue.
QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
QString Q(const std::string& text) { return Platform::ToQString(text.c_str()); }
QString Q(const TString& text) { return Platform::ToQString(text.c_str()); }

// The object name matters: pnCmdPT_LoadTexts finds the control by it, so a label with another name
// keeps an empty caption. Plain text format keeps markup characters in a name from being read as
// formatting. The parent widget owns the label.
QLabel* Label(QWidget* parent, const char* name, int left, int top, QColor colour = Qt::black) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(left, top, 110, kLineHeight);
  // The text hangs from the layout's top: a line never reaches into the
  // caption bar below it.
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Platform::SetReadableTextColour(l, colour);
  return l;
}

// A value label, right-aligned, whose right edge stays at rightEdge.
QLabel* Value(QWidget* parent, const char* name, int rightEdge, int top, int width = 110) {
  // The left edge follows from the right one: rightEdge 162 with width 70 starts at 92. A longer
  // number therefore grows to the left and the column stays flush.
  QLabel* l = Label(parent, name, rightEdge - width, top, QColor(0, 0, 128));
  l->resize(width, kLineHeight);
  l->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return l;
}

QFrame* Bevel(QWidget* parent, const char* name, int left, int top, int width) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(left, top, width, 2);
  return f;
}

// Read anew on each call, since the selection can change between events; callers test the result
// for null.
TPlanet* SelectedPlanet() { return AsPlanet(World().SelectedObject); }

// Draws the page's queue lines: colours by the estimate, the count right,
// the name left with an end ellipsis.
class TQueueLineDelegate : public QStyledItemDelegate {
 public:
  TQueueLineDelegate(TPlanetCommandPage& page, QObject* parent) : QStyledItemDelegate(parent), m_Page(page) {}

  // The same height for each row, as setUniformItemSizes on the list expects; the width is
  // nominal.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(100, kLineHeight); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    QRect r = option.rect;
    QColor font = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    QColor brush = selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base);
    painter->save();
    painter->setFont(option.font);
    // Looked up at each paint and not kept, because the queue behind the line may have been
    // rebuilt since the last one.
    const TProductionQueueItem* item = m_Page.LineItem(index.row());
    if (item == nullptr) {
      // The empty line shows a selection without keyboard focus in button colours instead of the
      // highlight.
      if (selected && !focused) {
        font = option.palette.color(QPalette::ButtonText);
        brush = option.palette.color(QPalette::Button);
      }
      painter->fillRect(r, brush);
      painter->setPen(font);
      painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_Page.QEmptyText);
      painter->restore();
      return;
    }
    uint32_t f = 0, b = 0;
    // The palette colours chosen above stay in force when this returns false.
    if (QueueLineColours(QueueLineColour(*item, Server().ServerParams.UnitsPerYear), selected, f, b)) {
      font = ColourOf(f);
      brush = ColourOf(b);
    }
    painter->fillRect(r, brush);
    painter->setPen(font);
    // Narrowed only after the fill, so the background covers the full row while the text keeps 2
    // pixels clear on the left and 3 on the right.
    r.adjust(2, 0, -3, 0);
    const uint32_t planet = World().SelectedObject != nullptr ? World().SelectedObject->Object.IdName : 0;
    const TQueueLineText text = QueueLineText(*item, planet, Platform::FromQString(m_Page.DirDisableText));
    if (!text.Count.empty()) {
      const QString count = Q(text.Count);
      painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
      // The count is drawn first and its width taken off the rectangle, so a long name is cut
      // before it reaches the count: of 180 pixels a count of 20 leaves 160 for the name.
      r.setRight(r.right() - QFontMetrics(painter->font()).horizontalAdvance(count));
    }
    // Set after the count is drawn, so only the name turns bold italic, and before the name is
    // measured, so the ellipsis is fitted to the wider font.
    if (text.BoldItalic) {
      QFont bold = painter->font();
      bold.setBold(true);
      bold.setItalic(true);
      painter->setFont(bold);
    }
    const QString name = QFontMetrics(painter->font()).elidedText(Q(text.Name), Qt::ElideRight, r.width());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->restore();
  }

 private:
  TPlanetCommandPage& m_Page;
};

}  // namespace

// The panel pnCmdPT must already exist in the main window, since it is used at once. Controls are
// placed for the design width of 364 and moved by ArrangeRight at the end; captions stay empty
// until pnCmdPT_LoadTexts runs.
TPlanetCommandPage::TPlanetCommandPage(TMainServices& main) : QObject(main.Window()), m_Main(main) {
  pnCmdPT = Platform::FindFormComponent<QWidget>(main.Window(), "pnCmdPT");
  QWidget* p = pnCmdPT;
  p->setFont(Platform::MakeFont("MS Sans Serif", Platform::HeightFromPoints(8)));

  pnCmdPT_lbQueue = new QListWidget(p);
  pnCmdPT_lbQueue->setObjectName("pnCmdPT_lbQueue");
  pnCmdPT_lbQueue->setGeometry(4, 6, 185, 201);
  pnCmdPT_lbQueue->setUniformItemSizes(true);
  pnCmdPT_lbQueue->setItemDelegate(new TQueueLineDelegate(*this, pnCmdPT_lbQueue));
  {
    // Fixed here because the delegate takes the colours of unselected lines from this palette.
    QPalette pal = pnCmdPT_lbQueue->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pnCmdPT_lbQueue->setPalette(pal);
  }
  // An item view gets its mouse events on the viewport, not on the list widget, so the filter that
  // catches right clicks has to sit there.
  m_QueueViewport = pnCmdPT_lbQueue->viewport();
  m_QueueViewport->installEventFilter(this);
  // itemClicked comes from the mouse only; a row chosen by code needs its own call of
  // pnCmdPT_ShowCompletion, as in RefillQueue.
  connect(pnCmdPT_lbQueue, &QListWidget::itemClicked, this, [this] { pnCmdPT_lbQueueClick(); });
  connect(pnCmdPT_lbQueue, &QListWidget::itemDoubleClicked, this, [this] { pnCmdPT_bnQChangeClick(); });

  pnCmdPT_sComplete = Label(p, "pnCmdPT_sComplete", 3, 209);
  pnCmdPT_vComplete = Value(p, "pnCmdPT_vComplete", 189, 209, 120);
  pnCmdPT_sRoute = Label(p, "pnCmdPT_sRoute", 3, 223);
  pnCmdPT_vRoute = Value(p, "pnCmdPT_vRoute", 189, 223, 120);
  pnCmdPT_vRoute->installEventFilter(this);

  pnCmdPT_bnQChange = new QPushButton(p);
  pnCmdPT_bnQChange->setObjectName("pnCmdPT_bnQChange");
  pnCmdPT_bnQChange->setGeometry(3, 239, 75, 20);
  // A click on the button leaves the keyboard focus where it was.
  pnCmdPT_bnQChange->setFocusPolicy(Qt::NoFocus);
  connect(pnCmdPT_bnQChange, &QPushButton::clicked, this, [this] { pnCmdPT_bnQChangeClick(); });
  pnCmdPT_bnQClear = new QPushButton(p);
  pnCmdPT_bnQClear->setObjectName("pnCmdPT_bnQClear");
  pnCmdPT_bnQClear->setGeometry(81, 239, 83, 20);
  pnCmdPT_bnQClear->setFocusPolicy(Qt::NoFocus);
  // Stays off until RefillQueue finds a queue with items.
  pnCmdPT_bnQClear->setEnabled(false);
  connect(pnCmdPT_bnQClear, &QPushButton::clicked, this, [this] { pnCmdPT_bnQClearClick(); });

  pnCmdPT_gbInfo = new QGroupBox(p);
  pnCmdPT_gbInfo->setObjectName("pnCmdPT_gbInfo");
  pnCmdPT_gbInfo->setGeometry(192, 0, 169, 239);
  QWidget* g = pnCmdPT_gbInfo;
  pnCmdPT_sPopul = Label(g, "pnCmdPT_sPopul", 6, 10);
  pnCmdPT_vPopul = Value(g, "pnCmdPT_vPopul", 162, 10, 70);
  pnCmdPT_sResourceY = Label(g, "pnCmdPT_sResourceY", 6, 24);
  pnCmdPT_vResourceY = Value(g, "pnCmdPT_vResourceY", 162, 24, 80);
  Bevel(g, "pnCmdPT_Bevel0", 5, 41, 159);
  static const char* const kMnrS[3] = {"pnCmdPT_sMnr0", "pnCmdPT_sMnr1", "pnCmdPT_sMnr2"};
  static const char* const kMnrV[3] = {"pnCmdPT_vMnr0", "pnCmdPT_vMnr1", "pnCmdPT_vMnr2"};
  // Liberium's caption is a deep gold: yellow hardly shows on the page.
  const QColor mineralColours[3] = {QColor(0, 0, 255), QColor(0, 128, 0), QColor(128, 100, 0)};
  const int mineralTops[3] = {46, 61, 75};
  for (int i = 0; i < 3; ++i) {
    pnCmdPT_sMnr[i] = Label(g, kMnrS[i], 6, mineralTops[i], mineralColours[i]);
    pnCmdPT_vMnr[i] = Value(g, kMnrV[i], 162, mineralTops[i], 70);
    // The mineral's number, which ReadoutMouseDown hands to the hint to tell the three apart.
    pnCmdPT_sMnr[i]->setProperty("Tag", i);
    pnCmdPT_vMnr[i]->setProperty("Tag", i);
  }
  Bevel(g, "pnCmdPT_Bevel1", 5, 90, 159);
  pnCmdPT_sMines = Label(g, "pnCmdPT_sMines", 6, 96);
  pnCmdPT_vMines = Value(g, "pnCmdPT_vMines", 162, 96, 70);
  pnCmdPT_sFactories = Label(g, "pnCmdPT_sFactories", 6, 110);
  pnCmdPT_vFactories = Value(g, "pnCmdPT_vFactories", 162, 110, 70);
  auto captionBar = [g](const char* name, int top) {
    QLabel* l = Label(g, name, 5, top);
    l->resize(158, 13);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    // Under the read-outs around it, so that their texts stay whole.
    l->lower();
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(119, 171, 202));
    l->setPalette(pal);
    return l;
  };
  // The lines beside the caption get 40 pixels for now; LayCaptionBar fits them once the caption's
  // text is known.
  pnCmdPT_sScnCap = captionBar("pnCmdPT_sScnCap", 120);
  pnCmdPT_bvScaner1 = Bevel(g, "pnCmdPT_bvScaner1", 5, 126, 40);
  pnCmdPT_bvScaner2 = Bevel(g, "pnCmdPT_bvScaner2", 123, 126, 40);
  pnCmdPT_sScnType = Label(g, "pnCmdPT_sScnType", 6, 135);
  pnCmdPT_vScnType = Value(g, "pnCmdPT_vScnType", 162, 133, 100);
  pnCmdPT_sScnRange = Label(g, "pnCmdPT_sScnRange", 6, 150);
  pnCmdPT_vScnRange = Value(g, "pnCmdPT_vScnRange", 162, 148, 100);
  pnCmdPT_sDefCap = captionBar("pnCmdPT_sDefCap", 162);
  pnCmdPT_bvDefence1 = Bevel(g, "pnCmdPT_bvDefence1", 5, 168, 40);
  pnCmdPT_bvDefence2 = Bevel(g, "pnCmdPT_bvDefence2", 123, 168, 40);
  pnCmdPT_sDefCount = Label(g, "pnCmdPT_sDefCount", 6, 173);
  pnCmdPT_vDefCount = Value(g, "pnCmdPT_vDefCount", 162, 173, 70);
  pnCmdPT_sDefType = Label(g, "pnCmdPT_sDefType", 6, 187);
  pnCmdPT_vDefType = Value(g, "pnCmdPT_vDefType", 162, 187, 100);
  pnCmdPT_sDefCvrg = Label(g, "pnCmdPT_sDefCvrg", 6, 200);
  pnCmdPT_vDefCvrg = Value(g, "pnCmdPT_vDefCvrg", 162, 200, 90);
  Bevel(g, "pnCmdPT_Bevel4", 5, 216, 159);
  pnCmdPT_sStarBase = Label(g, "pnCmdPT_sStarBase", 6, 221);
  pnCmdPT_vStarBase = Value(g, "pnCmdPT_vStarBase", 162, 221, 100);
  // The captions sit under their values; the values are drawn over them.
  for (QLabel* v : {pnCmdPT_vPopul, pnCmdPT_vResourceY, pnCmdPT_vMnr[0], pnCmdPT_vMnr[1], pnCmdPT_vMnr[2],
                    pnCmdPT_vMines, pnCmdPT_vFactories, pnCmdPT_vScnType, pnCmdPT_vScnRange, pnCmdPT_vDefCount,
                    pnCmdPT_vDefType, pnCmdPT_vDefCvrg, pnCmdPT_vStarBase})
    v->raise();

  sPanel2 = new QFrame(p);
  sPanel2->setObjectName("sPanel2");
  sPanel2->setGeometry(192, 240, 169, 19);
  static const char* const kEnvNames[3] = {"pnCmdPT_infEnv0", "pnCmdPT_infEnv1", "pnCmdPT_infEnv2"};
  // The three cells end at 54, 112 and 169, the last one flush with the panel's width.
  const int envLeft[3] = {0, 57, 115}, envWidth[3] = {54, 55, 54};
  const uint32_t fore[3] = {0x800000, 0x000080, 0x008000}, pen[3] = {0xFF0000, 0x0000FF, 0x00FF00};
  for (int i = 0; i < 3; ++i) {
    auto* e = new TEnvironmentInfo(sPanel2);
    e->setObjectName(kEnvNames[i]);
    e->SetMode(1);
    e->setProperty("Tag", i);
    e->setGeometry(envLeft[i], 4, envWidth[i], 15);
    e->SetForeColor(Platform::ToQColor(fore[i]));
    e->SetPenColor(Platform::ToQColor(pen[i]));
    pnCmdPT_infEnv[i] = e;
  }

  // What the read-outs open when pressed.
  const std::pair<QWidget*, int> hints[] = {
      {pnCmdPT_sPopul, hkPopulation},     {pnCmdPT_vPopul, hkPopulation},     {pnCmdPT_sMines, hkMines},
      {pnCmdPT_vMines, hkMines},          {pnCmdPT_sFactories, hkFactories},  {pnCmdPT_vFactories, hkFactories},
      {pnCmdPT_sResourceY, hkResources},  {pnCmdPT_vResourceY, hkResources},  {pnCmdPT_infEnv[0], hkEnvironment},
      {pnCmdPT_infEnv[1], hkEnvironment}, {pnCmdPT_infEnv[2], hkEnvironment}, {pnCmdPT_sMnr[0], hkMinerals},
      {pnCmdPT_vMnr[0], hkMinerals},      {pnCmdPT_sMnr[1], hkMinerals},      {pnCmdPT_vMnr[1], hkMinerals},
      {pnCmdPT_sMnr[2], hkMinerals},      {pnCmdPT_vMnr[2], hkMinerals},
  };
  // The properties carry what a press opens, so one handler serves these controls and a new
  // read-out needs only an entry in the table above.
  for (const auto& [control, kind] : hints) {
    control->setProperty("Readout", roHint);
    control->setProperty("HintKind", kind);
    control->setCursor(Qt::WhatsThisCursor);
    control->installEventFilter(this);
  }
  // No help cursor is set here, unlike for the hints: whether there is anything to open depends on
  // the planet, so pnCmdPT_Show sets or removes it.
  for (QWidget* w : {pnCmdPT_sScnType, pnCmdPT_sScnRange, pnCmdPT_vScnType, pnCmdPT_vScnRange}) {
    w->setProperty("Readout", roScanner);
    w->installEventFilter(this);
  }
  for (QWidget* w :
       {pnCmdPT_sDefCount, pnCmdPT_vDefCount, pnCmdPT_sDefType, pnCmdPT_vDefType, pnCmdPT_sDefCvrg, pnCmdPT_vDefCvrg}) {
    w->setProperty("Readout", roDefence);
    w->installEventFilter(this);
  }
  for (QWidget* w : {pnCmdPT_sStarBase, pnCmdPT_vStarBase}) {
    w->setProperty("Readout", roStarbase);
    w->installEventFilter(this);
  }

  // Brings the panel's resize events to eventFilter, which answers them with ArrangeRight.
  p->installEventFilter(this);
  // Shorter than its controls (the main window at its initial size and less)
  // the page scrolls; narrower it lays its read-outs to the width it gets.
  Platform::ScrollWhenShort(p, QSize(0, kDesignHeight));
  // The panel may have its size already, in which case no resize event would come to place the
  // controls.
  ArrangeRight();

  // A member that can be replaced, so the question can be answered without a dialog.
  // pnCmdPT_bnQClearClick takes an empty one as a refusal.
  MessageDlg = [this](const QString& title, const QString& text) {
    return Platform::AskOkCancel(m_Main.Window(), title, text);
  };
}

TPlanetCommandPage::~TPlanetCommandPage() = default;

// The read-out block keeps to the right edge; the queue list and the texts
// under it take the width that is left.
void TPlanetCommandPage::ArrangeRight() {
  // How far the panel is from its design width. At 400 it is 36, so the read-outs move to x 228
  // and the list widens to 221; at 300 it is -64, giving 128 and 121. Heights and tops are not
  // touched here.
  const int dx = pnCmdPT->width() - kDesignWidth;
  pnCmdPT_gbInfo->move(192 + dx, 0);
  sPanel2->move(192 + dx, 240);
  // The floor of 60 keeps the list usable on a very narrow panel, where the read-outs then overlap
  // it.
  pnCmdPT_lbQueue->resize(std::max(60, 185 + dx), 201);
  const int right = std::max(60, 189 + dx);
  pnCmdPT_vComplete->move(right - pnCmdPT_vComplete->width(), 209);
  pnCmdPT_vRoute->move(right - pnCmdPT_vRoute->width(), 223);
  // The two queue buttons share what the route button leaves of the width.
  const int room = right - 25 - 3;
  // Splits the room in the design proportion 75 to 83. At the design width room is 189 - 25 - 3 =
  // 161, so this button gets 161 * 75 / 158 = 76 and the other 85, which ends at 167, 2 pixels
  // before the route button at 169.
  const int change = room * 75 / 158;
  pnCmdPT_bnQChange->setGeometry(3, 239, change, 20);
  pnCmdPT_bnQClear->setGeometry(3 + change + 3, 239, room - change, 20);
  if (m_Main.PageControls().pnCmdPT_bnSetRoute != nullptr)
    m_Main.PageControls().pnCmdPT_bnSetRoute->move(right - 20, 239);
}

// Gives null for a row outside the list, for the empty line, when no planet is selected, and when
// the queue has become shorter than the stored place. Callers must not keep the pointer beyond the
// current event.
TProductionQueueItem* TPlanetCommandPage::LineItem(int line) const {
  if (line < 0 || line >= pnCmdPT_lbQueue->count()) return nullptr;
  // The empty line (an empty queue, or one cleared and waiting for the
  // server) names no item.
  const QVariant place = pnCmdPT_lbQueue->item(line)->data(Qt::UserRole);
  if (!place.isValid()) return nullptr;
  // A line names its item by its place in the selected planet's queue: the
  // server's messages make the queue anew, and it goes with its game, while
  // the list is painted at any time (inside any dialog's loop too). The item
  // is looked up whenever it is wanted.
  TPlanet* planet = SelectedPlanet();
  TPlanetBuilding* building = planet != nullptr ? planet->Building() : nullptr;
  if (building == nullptr || building->Head() == nullptr) return nullptr;
  std::vector<TProductionQueueItem*> lines;
  // Must be filled with the same arguments as in RefillQueue, or the stored places would point at
  // other items.
  building->FillList(*planet, lines, (planet->PlanetFlags() & pfOnlyRemainder) != 0);
  const int at = place.toInt();
  return at >= 0 && at < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(at)] : nullptr;
}

// Runs one line up to each side of the centred caption with 2 pixels between. A caption 158 wide
// at x 5 with a text of 60 gives (158 - 60) / 2 - 2 = 47, so the lines cover 5..51 and 116..162. A
// text too long for the bar gives lines of width 0. Only the horizontal extent changes.
void TPlanetCommandPage::LayCaptionBar(QLabel* caption, QFrame* left, QFrame* right) {
  const int w = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
  const int width = std::max(0, (caption->width() - w) / 2 - 2);
  left->setGeometry(caption->x(), left->y(), width, left->height());
  right->setGeometry(caption->x() + caption->width() - width, right->y(), width, right->height());
  // The lines run over the bar's colour on both sides of the text.
  left->raise();
  right->raise();
}

// Has to run after the constructor, since it looks the controls up by name below pnCmdPT.
void TPlanetCommandPage::pnCmdPT_LoadTexts(Platform::TIniFile& texts) {
  const char* section = "pnCmdPT";
  auto read = [&](const char* key) { return Q(texts.ReadString(section, key, "")); };
  QEmptyText = read("QEmpty");
  DirDisableText = read("sDirDisable");
  pnCmdPT_bnQChange->setToolTip(read("bnQChangeH"));
  pnCmdPT_bnQClear->setToolTip(read("bnQClearH"));
  if (m_Main.PageControls().pnCmdPT_bnSetRoute != nullptr)
    m_Main.PageControls().pnCmdPT_bnSetRoute->setToolTip(read("bnSetRoute"));
  static const char* const kCaptions[] = {"sPopul",    "sResourceY", "sMines",    "sFactories", "sScnCap",  "sScnType",
                                          "sScnRange", "sDefCap",    "sDefCount", "sDefType",   "sDefCvrg", "sComplete",
                                          "sRoute",    "sStarBase",  "bnQChange", "bnQClear"};
  // Each key serves twice: as the key in the text file and, after the prefix pnCmdPT_, as the
  // control's object name. A name that matches neither a label nor a button is passed over.
  for (const char* key : kCaptions) {
    const std::string name = std::string("pnCmdPT_") + key;
    QObject* control = Platform::FindFormComponent(pnCmdPT, name.c_str());
    if (auto* l = qobject_cast<QLabel*>(control)) l->setText(read(key));
    else if (auto* b = qobject_cast<QPushButton*>(control)) b->setText(read(key));
  }
  // Has to follow the loop above, as the lines are measured from the captions just set.
  LayCaptionBar(pnCmdPT_sScnCap, pnCmdPT_bvScaner1, pnCmdPT_bvScaner2);
  LayCaptionBar(pnCmdPT_sDefCap, pnCmdPT_bvDefence1, pnCmdPT_bvDefence2);
  for (int i = 0; i < 3; ++i) {
    const std::string name = "pnCmdPT_sMnr" + std::to_string(i);
    // The mineral names come from the shared labels and not from the page's section.
    if (auto* l = Platform::FindFormComponent<QLabel>(pnCmdPT, name.c_str())) l->setText(Q(lblMineralF[i]));
  }
}

// Writes the selected planet's state to the page. Without a planet, an own player or building data
// it returns at once and leaves the former texts standing.
void TPlanetCommandPage::pnCmdPT_Show() {
  TPlanet* planet = SelectedPlanet();
  if (planet == nullptr || PlayerState().SelfPlayer == nullptr) return;
  if (planet->Building() == nullptr) return;
  const std::string none = TechnologyLabels[tlNone].c_str();
  const TPlanetReadouts r = PlanetReadouts(*planet, *PlayerState().SelfPlayer, HalfSectorYears());
  pnCmdPT_vPopul->setText(Q(r.Population));
  for (int i = 0; i < 3; ++i) pnCmdPT_vMnr[i]->setText(Q(r.Minerals[i]));
  pnCmdPT_vMines->setText(Q(r.Mines));
  pnCmdPT_vFactories->setText(Q(r.Factories));
  pnCmdPT_vResourceY->setText(Q(r.Resources));
  // The help cursor tells the player that a press opens something; it is taken away again when the
  // next planet has no such thing. ReadoutMouseDown makes its own checks and does not rely on the
  // cursor.
  auto cursor = [](std::initializer_list<QWidget*> controls, bool help) {
    for (QWidget* w : controls) {
      if (help) w->setCursor(Qt::WhatsThisCursor);
      else w->unsetCursor();
    }
  };
  cursor({pnCmdPT_sScnType, pnCmdPT_sScnRange, pnCmdPT_vScnType, pnCmdPT_vScnRange}, r.HasScanner);
  pnCmdPT_vScnType->setText(Q(r.ScannerType));
  pnCmdPT_vScnRange->setText(Q(r.ScannerRange));
  cursor({pnCmdPT_sDefCount, pnCmdPT_vDefCount, pnCmdPT_sDefType, pnCmdPT_vDefType, pnCmdPT_sDefCvrg, pnCmdPT_vDefCvrg},
         r.HasDefence);
  pnCmdPT_vDefCount->setText(Q(r.DefenceCount));
  pnCmdPT_vDefType->setText(Q(r.DefenceType));
  pnCmdPT_vDefCvrg->setText(Q(r.DefenceCoverage));

  RefillQueue(*planet);

  // The cast turns a missing target, or one that is not a TObject, into null, which shows as the
  // label for none.
  const auto* target = dynamic_cast<const TObject*>(planet->Building()->RouteTarget);
  cursor({pnCmdPT_vRoute}, target != nullptr);
  pnCmdPT_vRoute->setText(target != nullptr ? Q(target->GetName()) : Q(none));
  cursor({pnCmdPT_sStarBase, pnCmdPT_vStarBase}, r.HasStarbase);
  pnCmdPT_vStarBase->setText(Q(r.Starbase));
  for (int i = 0; i < 3; ++i) {
    pnCmdPT_infEnv[i]->SetPlayerInfo(r.Env[i].Low, r.Env[i].High);
    pnCmdPT_infEnv[i]->SetPlanetInfo(r.Env[i].Natural, r.Env[i].Current, r.Env[i].Distance);
  }
}

// Makes the list anew from the planet's queue and then restores a selection. Each line holds only
// its place; the text is drawn by the delegate, which asks LineItem for the item.
void TPlanetCommandPage::RefillQueue(TPlanet& planet) {
  // Read before clear(), which drops the current row; -1 when there was none.
  const int old = pnCmdPT_lbQueue->currentRow();
  // Keeps the half-filled list from being painted while the lines are added one by one.
  pnCmdPT_lbQueue->setUpdatesEnabled(false);
  pnCmdPT_lbQueue->clear();
  TPlanetBuilding* building = planet.Building();
  if (building == nullptr || building->Head() == nullptr) {
    // Carries no place number, which is how LineItem knows it for the empty line and the delegate
    // draws QEmptyText in it.
    pnCmdPT_lbQueue->addItem(new QListWidgetItem());
    pnCmdPT_bnQClear->setEnabled(false);
  } else {
    std::vector<TProductionQueueItem*> lines;
    building->FillList(planet, lines, (planet.PlanetFlags() & pfOnlyRemainder) != 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      auto* line = new QListWidgetItem();
      line->setData(Qt::UserRole, static_cast<int>(i));
      pnCmdPT_lbQueue->addItem(line);
    }
    pnCmdPT_bnQClear->setEnabled(true);
  }
  pnCmdPT_lbQueue->setUpdatesEnabled(true);
  const int line = RefillSelection(old, pnCmdPT_lbQueue->count());
  pnCmdPT_lbQueue->setCurrentRow(line);
  // Choosing a row by code sends no click, so the completion text has to be refreshed here.
  pnCmdPT_ShowCompletion(line);
}

// LineItem gives null for the empty line or row -1, and CompletionText receives that null. The
// caption on the page goes in as one of its parts.
void TPlanetCommandPage::pnCmdPT_ShowCompletion(int line) {
  const TCompletionText t =
      CompletionText(LineItem(line), Platform::FromQString(pnCmdPT_sComplete->text()), lblTimeRT.c_str());
  pnCmdPT_vComplete->setText(Q(t.Caption));
  pnCmdPT_vComplete->setToolTip(Q(t.Hint));
}

void TPlanetCommandPage::pnCmdPT_lbQueueClick() { pnCmdPT_ShowCompletion(pnCmdPT_lbQueue->currentRow()); }

// at is in viewport coordinates, which is what itemAt expects. A click below the last line hits no
// item and does nothing.
void TPlanetCommandPage::pnCmdPT_lbQueueRightClick(const QPoint& at) {
  QListWidgetItem* line = pnCmdPT_lbQueue->itemAt(at);
  if (line == nullptr) return;
  const int row = pnCmdPT_lbQueue->row(line);
  // eventFilter swallows the right press, so the list does not select the row itself; it is done
  // here so that selection and completion text match the item previewed.
  if (row != pnCmdPT_lbQueue->currentRow()) {
    pnCmdPT_lbQueue->setCurrentRow(row);
    pnCmdPT_ShowCompletion(row);
  }
  const TProductionQueueItem* item = LineItem(row);
  if (item == nullptr || PlayerState().SelfPlayer == nullptr) return;
  const QPoint screen = pnCmdPT_lbQueue->viewport()->mapToGlobal(at);
  // A design opens the design preview under the own player's number. Anything else opens the
  // technology preview, provided its category has one and the player's technologies contain the
  // item.
  if (item->IsDesign()) {
    if (ProductionDialogs() != nullptr)
      ProductionDialogs()->DesignPreview(PlayerState().SelfNumber, item->Index(), screen.x(), screen.y());
  } else if (item->Category() != kPlanetaryCategory &&
             PlayerState().SelfPlayer->Technologies.Item(item->Category(), item->Index()) != nullptr) {
    if (ProductionDialogs() != nullptr)
      ProductionDialogs()->TechPreviewAt(PlayerState().SelfNumber, item->Category(), item->Index(), screen.x(),
                                         screen.y(), 0);
  }
}

void TPlanetCommandPage::pnCmdPT_bnQChangeClick() { OpenProductQueue(); }

// Asks first, then sends the command and empties only the list on the page. The planet's own queue
// is left as it is until the model changes.
void TPlanetCommandPage::pnCmdPT_bnQClearClick() {
  TPlanet* planet = SelectedPlanet();
  if (planet == nullptr || !CanSendCommands()) return;
  // Remembers which planet the question is about, so that it can be compared with the selection
  // afterwards.
  const THeldObject chosen(planet);
  if (!MessageDlg || !MessageDlg(pnCmdPT_bnQClear->toolTip(), Q(lblCommonF[12]))) return;
  // The question ran a loop of its own: the queue cleared is that of the
  // planet it was asked for, still selected, or none.
  planet = SelectedPlanet();
  if (planet == nullptr || chosen.Find(otPlanet) != planet || !CanSendCommands()) return;
  SendClearQueue(*planet);
  // Stays off until RefillQueue finds items again, so the same command is not sent twice in the
  // meantime.
  pnCmdPT_bnQClear->setEnabled(false);
  pnCmdPT_lbQueue->clear();
  // A line without a place number, so LineItem gives null for it although the planet may still
  // hold its old queue.
  pnCmdPT_lbQueue->addItem(new QListWidgetItem());
  pnCmdPT_lbQueue->setCurrentRow(0);
  pnCmdPT_vComplete->clear();
  pnCmdPT_vComplete->setToolTip(QString());
}

// Moves the focus to the route's target; without a planet, building data or a target the press
// does nothing.
void TPlanetCommandPage::pnCmdPT_vRouteClick() {
  TPlanet* planet = SelectedPlanet();
  if (planet == nullptr || planet->Building() == nullptr) return;
  auto* target = dynamic_cast<TObject*>(planet->Building()->RouteTarget);
  if (target != nullptr) m_Main.FocusPageObject(target);
}

// Opens the hint or preview the control's properties name. The selection is checked at the time of
// the press, since the read-outs stay in place when there is nothing to show.
void TPlanetCommandPage::ReadoutMouseDown(QWidget* control, const QPoint& screen) {
  TPlanet* planet = SelectedPlanet();
  switch (control->property("Readout").toInt()) {
    case roHint: {
      const int kind = control->property("HintKind").toInt();
      // Only the environment hint insists on a planet; the other kinds are shown for whatever
      // object is selected.
      if (kind == hkEnvironment && planet == nullptr) return;
      // Controls without a "Tag" property, such as population, pass 0 here, because an unset
      // property converts to 0.
      if (World().SelectedObject != nullptr)
        ShowHintInfo(World().SelectedObject, kind, control->property("Tag").toInt(), screen.x(), screen.y());
      return;
    }
    case roScanner:
    case roDefence: {
      if (planet == nullptr || planet->Building() == nullptr || PlayerState().SelfPlayer == nullptr) return;
      // Both read-outs share one path and differ only in the category and in which index of the
      // building data is used.
      const bool scanner = control->property("Readout").toInt() == roScanner;
      const uint8_t category = scanner ? kScannerCategory : kDefenceCategory;
      const uint8_t index = scanner ? planet->Building()->ScannerIndex : planet->Building()->DefenceIndex;
      // An index with no technology behind it opens nothing.
      if (PlayerState().SelfPlayer->Technologies.Item(category, index) == nullptr) return;
      if (ProductionDialogs() != nullptr)
        ProductionDialogs()->TechPreviewAt(PlayerState().SelfNumber, category, index, screen.x(), screen.y(), 0);
      return;
    }
    case roStarbase:
      // The preview goes by the starbase's own player and design, not by the planet's owner.
      if (planet == nullptr || planet->StarBase == nullptr) return;
      if (ProductionDialogs() != nullptr)
        ProductionDialogs()->DesignPreview(planet->StarBase->Player, planet->StarBase->Design, screen.x(), screen.y());
      return;
    default:
      return;
  }
}

// Returns true for the presses handled here, so the control does not see them as well; other
// events go on to the base class.
bool TPlanetCommandPage::eventFilter(QObject* watched, QEvent* event) {
  // The event's kind first: while the window goes, its controls are only
  // compared by address.
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize && watched == pnCmdPT) {
    ArrangeRight();
  } else if (type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (watched == m_QueueViewport) {
      // Only the right button is taken. A left press must reach the list, or lines could no longer
      // be selected or double-clicked.
      if (mouse->button() == Qt::RightButton) {
        pnCmdPT_lbQueueRightClick(at);
        return true;
      }
    } else if (watched == pnCmdPT_vRoute) {
      pnCmdPT_vRouteClick();
      return true;
    } else if (auto* w = qobject_cast<QWidget*>(watched); w != nullptr && w->property("Readout").isValid()) {
      ReadoutMouseDown(w, w->mapToGlobal(at));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Game
