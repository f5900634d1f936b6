/*
 * Puts a TQueueEditor on screen: the buttons hand the current tree node or queue line to Editor,
 * and the widgets are then filled again from what it holds. The list rows are blank placeholders
 * whose row numbers are looked up in Editor at paint time, so RefreshQueueList has to run whenever
 * the number of lines may have changed. Showing the window loads the selected planet, and hiding
 * it closes the editor. Notices from the main window arrive in OnNotify, which takes in a changed
 * queue only while Editor has no changes of its own.
 */
#include "client/ui/dialogs/production/pqueue.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <string>
#include <utility>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetreadout.h"
#include "client/ui/dialogs/production/pqtempl.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/main/panels/environmentinfo.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "client/ui/techview/techtrees.h"
#include "platform/gdi/colors.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kHelpContext = 526;
// The delegate reports this height for each row, and the list is set to uniform item sizes, so a
// row cannot grow to fit its text.
constexpr int kLineHeight = 13;

// The two bits combine, so Shift and Ctrl held together pass both on to the editor.
uint8_t HeldKeys() {
  const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
  return static_cast<uint8_t>(((m & Qt::ShiftModifier) ? qkShift : 0) | ((m & Qt::ControlModifier) ? qkCtrl : 0));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, int x, int y, int w, int h = 16) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

// The four cost rows under a requirement caption: name, amount and, for the
// three minerals, their unit; named s<kind>N, v<kind>N and sv<kind>N.
void MakeCostRows(QWidget* parent, const char* kind, QLabel* (&names)[4], QLabel* (&amounts)[4], QLabel* (&units)[3]) {
  // Rows start at 18, 34, 50 and 66, so the last one ends at 82, where vComplete begins in the
  // queue's own panel. The fourth row has no unit label, hence the array of three.
  for (int i = 0; i < 4; ++i) {
    names[i] = MakeLabel(parent, QString("s%1%2").arg(kind).arg(i), 0, 18 + i * 16, 100);
    amounts[i] = MakeLabel(parent, QString("v%1%2").arg(kind).arg(i), 100, 18 + i * 16, 60);
    amounts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (i < 3) {
      units[i] = MakeLabel(parent, QString("sv%1%2").arg(kind).arg(i), 164, 18 + i * 16, 24);
      units[i]->setText("kT");
    }
  }
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h = 23) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, h);
  // A click on the button leaves the keyboard focus where it was, so the queue list keeps its
  // focused colours while its lines are moved or removed.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QString QueueText(const std::string& text) { return Platform::ToQString(text.c_str()); }

// Draws the queue lines: the top of the queue, then each item coloured by when
// it is expected to be finished.
class TQueueDelegate : public QStyledItemDelegate {
 public:
  TQueueDelegate(TFProductQueue* form) : QStyledItemDelegate(form), m_Form(form) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {10, kLineHeight}; }
  // The model index supplies just the row number; text and colour come from the form's Editor. A
  // change in Editor therefore shows only after the viewport is updated.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // A selected line has two looks: button colours while the focus is elsewhere, white on navy
    // while the list has it. The status colours below build on this choice.
    const bool focused = selected && m_Form->lbQueue->hasFocus();
    QColor text = option.palette.text().color(), back = option.palette.base().color();
    if (selected && !focused) {
      text = Qt::black;
      back = option.palette.button().color();
    } else if (focused) {
      text = Qt::white;
      back = QColor(0, 0, 128);
    }
    painter->save();
    QRect r = option.rect;
    const TProductionQueueItem* item = m_Form->Editor.LineItem(index.row());
    // While an add is in progress each row is drawn as the top line, so no item's status or texts
    // are worked out from a queue that is being changed. The null test also covers a row that
    // Editor no longer has.
    if (index.row() == 0 || item == nullptr || m_Form->Editor.AddInProgress() != 0) {
      painter->fillRect(r, back);
      painter->setPen(text);
      painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_Form->m_sTopQueue);
      painter->restore();
      return;
    }
    // The status colour goes to the text of an unfocused line but to the background of a focused
    // one, whose text stays white. A Green item is thus green on the normal background, or white
    // on green when focused.
    switch (TQueueEditor::LineStatus(*item, Server().ServerParams.UnitsPerYear)) {
      case TLineStatus::AutoBuild:
        if (focused) back = Qt::black;
        break;
      case TLineStatus::Green:
        (focused ? back : text) = QColor(0, 128, 0);
        break;
      case TLineStatus::Navy:
        // A focused line already has this navy as its background, so nothing needs to change
        // there.
        if (!focused) text = QColor(0, 0, 128);
        break;
      case TLineStatus::Black:
        (focused ? back : text) = Qt::black;
        break;
      case TLineStatus::Maroon:
        (focused ? back : text) = QColor(128, 0, 0);
        break;
      case TLineStatus::None:
        break;
    }
    painter->fillRect(r, back);
    // The count is drawn first at the right and its width taken off, so the name is shortened to
    // what remains. In a row 240 wide the margins leave 235, and a count 30 wide leaves 205 for
    // the name.
    r.adjust(2, 0, -3, 0);
    const TLineTexts t = m_Form->Editor.LineTexts(*item, Platform::FromQString(m_Form->m_sDirDisable));
    if (t.Drawn) {
      QFont font = option.font;
      painter->setPen(text);
      if (!t.Count.empty()) {
        const QString count = QueueText(t.Count);
        painter->setFont(font);
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
        r.setRight(r.right() - QFontMetrics(font).horizontalAdvance(count));
      }
      // Set after the count is drawn, so the count stays in the plain font, and before the name is
      // measured, since bold text is wider and must be elided by its own metrics.
      font.setBold(t.BoldItalic);
      font.setItalic(t.BoldItalic);
      painter->setFont(font);
      painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QFontMetrics(font).elidedText(QueueText(t.Name), Qt::ElideRight, r.width()));
    }
    painter->restore();
  }

 private:
  TFProductQueue* m_Form;
};

// Removes the node and then each ancestor left without children. If a branch holds one leaf,
// deleting the leaf takes the branch along; with two leaves the branch stays. The parent is read
// before the delete because the node is gone afterwards.
void DeleteUpperTreeNode(QTreeWidgetItem* node) {
  while (node != nullptr) {
    QTreeWidgetItem* parent = node->parent();
    delete node;
    if (parent == nullptr || parent->childCount() > 0) return;
    node = parent;
  }
}

// Walks the whole tree, branches included, and compares the value stored under UserRole, the same
// one that is passed to Editor.Add.
bool TreeHolds(QTreeWidget* tree, uint32_t data) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toUInt() == data) return true;
  return false;
}

// Counts the node itself along with its siblings, so 1 means it is alone on its level. A top-level
// node has no parent item, so the tree is asked instead.
int ChildCount(QTreeWidget* tree, QTreeWidgetItem* node) {
  QTreeWidgetItem* parent = node->parent();
  return parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
}

}  // namespace

// Builds the controls first, because FormCreate looks them up by object name and writes through
// the member pointers. The notices are connected last, when the widgets their handler uses exist.
TFProductQueue::TFProductQueue(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FProductQueue");
  setFixedSize(640, 430);

  trTech = new QTreeWidget(this);
  trTech->setObjectName("trTech");
  trTech->setGeometry(8, 8, 270, 270);
  trTech->setHeaderHidden(true);
  // Mouse presses inside an item view go to its viewport, so a filter on the tree itself would not
  // see them.
  trTech->viewport()->installEventFilter(this);
  connect(trTech, &QTreeWidget::currentItemChanged, this, [this] { ShowTreeCost(); });
  connect(trTech, &QTreeWidget::itemDoubleClicked, this, [this] {
    // The flag is set by eventFilter on the first press of the double click, so the add happens
    // only when that press landed on a node.
    if (m_ClickOnLabel) bnAddClick(HeldKeys());
  });

  TechRq = new QWidget(this);
  TechRq->setObjectName("TechRq");
  TechRq->setGeometry(8, 282, 270, 100);
  vTMnrRq = MakeLabel(TechRq, "vTMnrRq", 0, 0, 270);
  MakeCostRows(TechRq, "TMnr", sTMnr, vTMnr, svTMnr);

  pnPlanetInfo = new QWidget(this);
  pnPlanetInfo->setObjectName("pnPlanetInfo");
  pnPlanetInfo->setGeometry(8, 8, 270, 374);
  pnPlanetInfo->hide();
  int y = 4;
  // Takes the label members by reference and moves y down 19 after each pair, so the order of the
  // calls below is the order on screen.
  auto row = [&](QLabel*& caption, const char* sName, QLabel*& value, const char* vName) {
    caption = MakeLabel(pnPlanetInfo, sName, 4, y, 116);
    value = MakeLabel(pnPlanetInfo, vName, 122, y, 144);
    y += 19;
  };
  row(sPopul, "sPopul", vPopul, "vPopul");
  row(sResourceY, "sResourceY", vResourceY, "vResourceY");
  for (int i = 0; i < 3; ++i) {
    row(sMnr[i], ("sMnr" + std::to_string(i)).c_str(), vMnr[i], ("vMnr" + std::to_string(i)).c_str());
    // eventFilter hands this index to ShowHintInfo to tell the three minerals apart. Hinted
    // controls without a Tag give 0 there.
    sMnr[i]->setProperty("Tag", i);
    vMnr[i]->setProperty("Tag", i);
  }
  row(sMines, "sMines", vMines, "vMines");
  row(sFactories, "sFactories", vFactories, "vFactories");
  sScnCap = MakeLabel(pnPlanetInfo, "sScnCap", 4, y, 250);
  QFont bold = sScnCap->font();
  bold.setBold(true);
  sScnCap->setFont(bold);
  y += 19;
  row(sScnType, "sScnType", vScnType, "vScnType");
  row(sScnRange, "sScnRange", vScnRange, "vScnRange");
  sDefCap = MakeLabel(pnPlanetInfo, "sDefCap", 4, y, 250);
  sDefCap->setFont(bold);
  y += 19;
  row(sDefCount, "sDefCount", vDefCount, "vDefCount");
  row(sDefType, "sDefType", vDefType, "vDefType");
  row(sDefCvrg, "sDefCvrg", vDefCvrg, "vDefCvrg");
  row(sStarBase, "sStarBase", vStarBase, "vStarBase");
  for (int i = 0; i < 3; ++i) {
    // The planet page's read-out: the race's window in the parameter's
    // colour with the planet's distance from it as a number.
    static const uint32_t fore[3] = {0x800000, 0x000080, 0x008000}, pen[3] = {0xFF0000, 0x0000FF, 0x00FF00};
    infEnv[i] = new TEnvironmentInfo(pnPlanetInfo);
    infEnv[i]->SetMode(1);
    infEnv[i]->SetForeColor(Platform::ToQColor(fore[i]));
    infEnv[i]->SetPenColor(Platform::ToQColor(pen[i]));
    infEnv[i]->setObjectName(QString("infEnv%1").arg(i));
    infEnv[i]->setProperty("Tag", i);
    // Fifteen lines of 19 bring y from 4 to 289, so the three bars start at 291, 309 and 327 and
    // end at 341, inside the panel's height of 374.
    infEnv[i]->setGeometry(4, y + 2 + i * 18, 262, 14);
  }

  // The value hints of the main window.
  const std::pair<QWidget*, int> hinted[] = {
      {sPopul, hkPopulation},     {vPopul, hkPopulation},     {sMines, hkMines},          {vMines, hkMines},
      {sFactories, hkFactories},  {vFactories, hkFactories},  {sResourceY, hkResources},  {vResourceY, hkResources},
      {infEnv[0], hkEnvironment}, {infEnv[1], hkEnvironment}, {infEnv[2], hkEnvironment}, {sMnr[0], hkMinerals},
      {vMnr[0], hkMinerals},      {sMnr[1], hkMinerals},      {vMnr[1], hkMinerals},      {sMnr[2], hkMinerals},
      {vMnr[2], hkMinerals}};
  // The HintKind property is what eventFilter tests, so a control needs both the property and the
  // filter to answer a press.
  for (const auto& [control, kind] : hinted) {
    control->setProperty("HintKind", kind);
    control->setCursor(Qt::WhatsThisCursor);
    control->installEventFilter(this);
  }

  bnAdd = MakeButton(this, "bnAdd", 286, 8, 94);
  bnRemove = MakeButton(this, "bnRemove", 286, 36, 94);
  bnTop = MakeButton(this, "bnTop", 286, 76, 94);
  bnUp = MakeButton(this, "bnUp", 286, 104, 94);
  bnDown = MakeButton(this, "bnDown", 286, 132, 94);
  bnBottom = MakeButton(this, "bnBottom", 286, 160, 94);
  bnClearAB = MakeButton(this, "bnClearAB", 286, 200, 94);
  bnClearAll = MakeButton(this, "bnClearAll", 286, 228, 94);
  connect(bnAdd, &QPushButton::clicked, this, [this] { bnAddClick(HeldKeys()); });
  connect(bnRemove, &QPushButton::clicked, this, [this] { bnRemoveClick(HeldKeys()); });
  connect(bnTop, &QPushButton::clicked, this, [this] { MoveClick(TQueueEditor::mvTop); });
  connect(bnUp, &QPushButton::clicked, this, [this] { MoveClick(TQueueEditor::mvUp); });
  connect(bnDown, &QPushButton::clicked, this, [this] { MoveClick(TQueueEditor::mvDown); });
  connect(bnBottom, &QPushButton::clicked, this, [this] { MoveClick(TQueueEditor::mvBottom); });
  connect(bnClearAB, &QPushButton::clicked, this, &TFProductQueue::bnClearABClick);
  connect(bnClearAll, &QPushButton::clicked, this, &TFProductQueue::bnClearAllClick);

  lbQueue = new QListWidget(this);
  lbQueue->setObjectName("lbQueue");
  lbQueue->setGeometry(388, 8, 244, 270);
  lbQueue->setUniformItemSizes(true);
  // The view does not take ownership of a delegate; the form, as its parent, deletes it.
  lbQueue->setItemDelegate(new TQueueDelegate(this));
  lbQueue->viewport()->installEventFilter(this);
  // Fires for moves made by the user. Code that selects through SelectLine blocks this signal and
  // has to call ShowItemInfo itself.
  connect(lbQueue, &QListWidget::currentRowChanged, this, [this](int row) { ShowItemInfo(row); });
  connect(lbQueue, &QListWidget::itemDoubleClicked, this, [this] { bnRemoveClick(HeldKeys()); });

  PQIReq = new QWidget(this);
  PQIReq->setObjectName("PQIReq");
  PQIReq->setGeometry(388, 282, 244, 116);
  vQMnrRq = MakeLabel(PQIReq, "vQMnrRq", 0, 0, 244);
  MakeCostRows(PQIReq, "QMnr", sQMnr, vQMnr, svQMnr);
  vComplete = MakeLabel(PQIReq, "vComplete", 0, 82, 244, 32);
  // Two spans of a long item may take a second line.
  vComplete->setWordWrap(true);
  vComplete->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  chOnlyRmd = new QCheckBox(this);
  chOnlyRmd->setObjectName("chOnlyRmd");
  chOnlyRmd->setGeometry(8, 400, 200, 22);
  // Uses clicked, which setChecked does not emit, so loading a planet can set the box without
  // being taken for an edit.
  connect(chOnlyRmd, &QCheckBox::clicked, this, &TFProductQueue::chOnlyRmdClick);
  bnTemplate = MakeButton(this, "bnTemplate", 286, 282, 94);
  connect(bnTemplate, &QPushButton::clicked, this, &TFProductQueue::bnTemplateClick);
  bnPrev = new QToolButton(this);
  bnPrev->setObjectName("bnPrev");
  bnPrev->setArrowType(Qt::LeftArrow);
  bnPrev->setGeometry(286, 316, 28, 24);
  bnNext = new QToolButton(this);
  bnNext->setObjectName("bnNext");
  bnNext->setArrowType(Qt::RightArrow);
  bnNext->setGeometry(319, 316, 28, 24);
  bnPlanetStatus = new QToolButton(this);
  bnPlanetStatus->setObjectName("bnPlanetStatus");
  bnPlanetStatus->setCheckable(true);
  bnPlanetStatus->setText("i");
  bnPlanetStatus->setGeometry(352, 316, 28, 24);
  connect(bnPrev, &QToolButton::clicked, this, [this] { bnPrevNextClick(false); });
  connect(bnNext, &QToolButton::clicked, this, [this] { bnPrevNextClick(true); });
  connect(bnPlanetStatus, &QToolButton::clicked, this, &TFProductQueue::bnPlanetStatusClick);
  sWaitPQRefresh = MakeLabel(this, "sWaitPQRefresh", 212, 403, 244);
  sWaitPQRefresh->setStyleSheet("color: rgb(128, 0, 0)");
  sWaitPQRefresh->hide();
  bnSend = MakeButton(this, "bnSend", 464, 400, 80, 25);
  bnSend->setEnabled(false);
  bnExit = MakeButton(this, "bnExit", 552, 400, 80, 25);
  connect(bnSend, &QPushButton::clicked, this, &TFProductQueue::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, &QWidget::hide);
  setProperty("HelpContext", kHelpContext);
  FormCreate();
  // Without main services the window still works, but it is not told about changes made elsewhere.
  if (TMainServices* main = MainServices()) {
    // Each lambda supplies the kind, which the callback does not receive, so that one OnNotify can
    // serve all three sources.
    m_Notices.Add(&main->Notices(), nkMain, {mnQueueChanged, mnQueueRebuilt, mnSelection},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkMain, subKind, value); });
    m_Notices.Add(&main->Notices(), nkDesigns, {dnOwn},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkDesigns, subKind, value); });
    m_Notices.Add(&main->Notices(), nkTechnology, {tnSelfAdded},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkTechnology, subKind, value); });
  }
}

// Runs in the constructor and again at each showing, so the captions are read afresh every time;
// it must therefore stay harmless when repeated.
void TFProductQueue::FormCreate() {
  Platform::LoadControlCaptions(this);
  for (const char* name : {"bnPrev", "bnNext", "bnPlanetStatus"})
    if (auto* b = findChild<QToolButton*>(name)) {
      // These three carry their text as a hint; the status button shows a letter.
      b->setToolTip(Platform::ControlText("FProductQueue", name));
      // Comes after LoadControlCaptions so that any caption put on these small buttons is replaced
      // by the arrow alone or the letter.
      b->setText(b == bnPlanetStatus ? "i" : QString());
    }
  for (QPushButton* b : {bnSend, bnExit})
    Platform::SetControlCaption(b, Platform::ControlText("FResearch", b->objectName().toLatin1().constData()));
  for (const char* name : {"sPopul", "sResourceY", "sMines", "sFactories", "sScnCap", "sScnType", "sScnRange",
                           "sDefCap", "sDefCount", "sDefType", "sDefCvrg", "sStarBase"})
    if (auto* l = findChild<QLabel*>(name)) l->setText(Platform::ControlText("pnCmdPT", name));
  // A label table shorter than the number of rows gives blank captions instead of a read past its
  // end.
  for (int i = 0; i < 3; ++i) sMnr[i]->setText(Platform::ToQString(i < lblMineralCount ? lblMineralF[i].c_str() : ""));
  for (int i = 0; i < 4; ++i) {
    const QString text = Platform::ToQString(i < lblConstructionCostCount ? lblConstructionCostF[i].c_str() : "");
    sTMnr[i]->setText(text);
    sQMnr[i]->setText(text);
  }
  // Has to follow LoadControlCaptions, since it copies whatever caption the tree's cost panel
  // holds by then.
  vQMnrRq->setText(vTMnrRq->text());
  m_sCaption = Platform::ControlText("FProductQueue", "Caption");
  m_sTopQueue = Platform::ControlText("FProductQueue", "topQueue");
  m_sComplete = Platform::ControlText("pnCmdPT", "sComplete");
  m_sDirDisable = Platform::ControlText("pnCmdPT", "sDirDisable");
}

// FormCreate goes before LoadPlanet because the window title and the item texts are built from the
// strings it loads.
void TFProductQueue::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormCreate();
  LoadPlanet();
}

// Later calls to OnNotify return at once because the window is no longer visible; the next showing
// loads the planet again.
void TFProductQueue::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  Editor.Close();
  lbQueue->clear();
}

void TFProductQueue::keyPressEvent(QKeyEvent* e) {
  // A plain QWidget window has no Escape handling of its own, unlike a QDialog.
  if (e->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Takes the planet from the world's selection, so a caller that changes planets must change the
// selection first. If it is not an own planet, or Editor refuses it, the window keeps what it
// shows.
void TFProductQueue::LoadPlanet() {
  TPlanet* planet = AsPlanet(World().SelectedObject);
  if (planet == nullptr || !planet->IsOwn()) return;
  // Comes before the updates below, which all read from Editor; otherwise they would show the
  // previous planet's queue.
  if (!Editor.Load(planet)) return;
  chOnlyRmd->setChecked(Editor.OnlyRmd());
  RefreshQueueList();
  UpdateSendButton();
  // The waiting note follows the planet's own flag, so it reappears when the window is opened
  // again after a send.
  sWaitPQRefresh->setVisible((planet->PlanetFlags() & pfChangesSent) != 0);
  RefillTree();
  if (pnPlanetInfo->isVisible()) ShowPlanetStatus();
  UpdateCaption();
}

void TFProductQueue::UpdateCaption() {
  TProductionPlanet* planet = Editor.Planet();
  // Editor may hold no planet, or one without building data, which the date in the title needs;
  // the old title then stays.
  if (planet == nullptr || planet->Building() == nullptr) return;
  setWindowTitle(QString("%1 %2 [%3]")
                     .arg(m_sCaption, Platform::ToQString(planet->PlanetName().c_str()),
                          Platform::ToQString(FormatGameDate(planet->Building()->UpdatedAt))));
}

// Rebuilds the rows and puts the selection back on the same row number, not on the same item. A
// caller that wants to follow a moved or added item must select its line afterwards.
void TFProductQueue::RefreshQueueList() {
  const int remembered = SelectedLine();
  lbQueue->setUpdatesEnabled(false);
  // Clearing and refilling would otherwise report passing row changes, and ShowItemInfo would run
  // for lines that are about to change.
  lbQueue->blockSignals(true);
  lbQueue->clear();
  const auto& lines = Editor.RefreshLines();
  // Only the number of rows matters, since TQueueDelegate draws the text from Editor.
  for (size_t i = 0; i < lines.size(); ++i) lbQueue->addItem(QString());
  lbQueue->blockSignals(false);
  lbQueue->setUpdatesEnabled(true);
  // With row 5 remembered and 4 rows left, row 3 is selected. An empty list gives -1, which the
  // next line turns into 0.
  int line = std::min(remembered, lbQueue->count() - 1);
  if (line < 1) line = 0;
  SelectLine(line);
  ShowItemInfo(line);
}

int TFProductQueue::SelectedLine() const { return std::max(lbQueue->currentRow(), 0); }

void TFProductQueue::SelectLine(int line) {
  // Keeps currentRowChanged from firing, so the caller decides when the item details are shown.
  lbQueue->blockSignals(true);
  lbQueue->setCurrentRow(line);
  lbQueue->blockSignals(false);
}

// Hides the whole requirement panel when there are no details for the line, so old figures are not
// left on screen.
void TFProductQueue::ShowItemInfo(int line) {
  const TItemInfo info =
      TQueueEditor::ItemInfo(Editor.LineItem(line), Platform::FromQString(m_sComplete), lblTimeRT.c_str());
  PQIReq->setVisible(info.Visible);
  if (!info.Visible) return;
  for (int i = 0; i < 4; ++i) vQMnr[i]->setText(QueueText(info.Values[i]));
  vComplete->setText(QueueText(info.Caption));
  vComplete->setToolTip(QueueText(info.Hint));
}

void TFProductQueue::ShowTreeCost() {
  QTreeWidgetItem* node = trTech->currentItem();
  // Without a current node the default cost is used, and its Visible decides below as for any
  // other node.
  const TTreeCost cost = node != nullptr ? TQueueEditor::TreeCost(node->data(0, Qt::UserRole).toUInt()) : TTreeCost();
  // The cost panel and the planet panel share the area from y 282 to 382, so the cost stays hidden
  // while the other is up. The figures are still filled in, ready for when it closes.
  TechRq->setVisible(cost.Visible && !pnPlanetInfo->isVisible());
  if (!cost.Visible) return;
  for (int i = 0; i < 4; ++i) vTMnr[i]->setText(QString::number(cost.Cost[i]));
}

void TFProductQueue::RefillTree() {
  // FillBuildTree takes the player and the edited queue by reference, so both must exist; without
  // them the tree is emptied.
  if (PlayerState().SelfPlayer == nullptr || Editor.Edited() == nullptr) {
    trTech->clear();
    return;
  }
  FillBuildTree(*PlayerState().SelfPlayer, Editor.Planet(), trTech, *Editor.Edited());
  ShowTreeCost();
}

// Chooses the next current node before deleting, so the selection lands on a near neighbour. The
// climb mirrors DeleteUpperTreeNode: a node alone on its level will take its parent along, so the
// neighbour is sought one level higher.
void TFProductQueue::RemoveTreeNode(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  for (QTreeWidgetItem* n = node; n != nullptr; n = n->parent()) {
    QTreeWidgetItem* parent = n->parent();
    if (ChildCount(trTech, n) <= 1) continue;
    const int index = parent != nullptr ? parent->indexOfChild(n) : trTech->indexOfTopLevelItem(n);
    // Prefers the node before: index 2 selects 1. The first node has none before it, so index 0
    // selects 1, which exists because the level holds more than one.
    const int other = index > 0 ? index - 1 : 1;
    trTech->setCurrentItem(parent != nullptr ? parent->child(other) : trTech->topLevelItem(other));
    break;
  }
  DeleteUpperTreeNode(node);
}

void TFProductQueue::UpdateSendButton() { bnSend->setEnabled(Editor.SendEnabled()); }

// Shared by the button and a double click on the tree. Editor.Add decides what happens, and its
// result says which parts of the window need to follow.
void TFProductQueue::bnAddClick(uint8_t keys) {
  QTreeWidgetItem* node = trTech->currentItem();
  if (node == nullptr || Editor.Edited() == nullptr) return;
  if (lbQueue->currentRow() < 0) SelectLine(0);
  // Worked out before Editor.Add and before the node may be removed, because the count includes
  // this node.
  const bool branch = ChildCount(trTech, node) > 1;
  lbQueue->viewport()->update();
  const TQueueAdd r = Editor.Add(node->data(0, Qt::UserRole).toUInt(), SelectedLine(), keys, branch);
  // Done while node is still valid; RefillTree further down works on the same tree and could leave
  // the pointer dangling.
  if (r.RemoveNode) RemoveTreeNode(node);
  if (r.Done) {
    RefreshQueueList();
    // A line of 0 or less means no special choice, and the row kept by RefreshQueueList stands.
    if (r.SelectLine > 0) {
      SelectLine(r.SelectLine);
      ShowItemInfo(r.SelectLine);
    }
    if (r.RefillTree) RefillTree();
  }
  lbQueue->viewport()->update();
  UpdateSendButton();
}

// Reached from the button and from a double click in the list. A false result from Editor means
// nothing was removed, so nothing is redrawn.
void TFProductQueue::bnRemoveClick(uint8_t keys) {
  bool refill = false;
  // Lets Editor ask whether the tree still lists an entry without knowing the widget; the tree
  // travels as the void pointer passed along with the callback.
  auto has = [](uint32_t data, void* tree) { return TreeHolds(static_cast<QTreeWidget*>(tree), data); };
  if (!Editor.Remove(SelectedLine(), keys, refill, has, trTech)) return;
  RefreshQueueList();
  if (refill) RefillTree();
  UpdateSendButton();
}

// Serves all four move buttons. A negative line means the item could not be moved.
void TFProductQueue::MoveClick(TQueueEditor::TMove how) {
  const int line = Editor.Move(SelectedLine(), how);
  if (line < 0) return;
  RefreshQueueList();
  UpdateSendButton();
  SelectLine(line);
  ShowItemInfo(line);
}

void TFProductQueue::bnClearABClick() {
  if (!Editor.ClearAutoBuild()) return;
  RefreshQueueList();
  UpdateSendButton();
}

void TFProductQueue::bnClearAllClick() {
  if (!Editor.ClearAll()) return;
  RefreshQueueList();
  UpdateSendButton();
  // Clearing the whole queue also refills the tree, which is built from the edited queue; clearing
  // the auto-build items above does not.
  RefillTree();
}

void TFProductQueue::chOnlyRmdClick() {
  Editor.SetOnlyRmd(chOnlyRmd->isChecked());
  UpdateSendButton();
  // The number of lines is unchanged, so a repaint and fresh details for the current line are
  // enough, without rebuilding the list.
  lbQueue->viewport()->update();
  ShowItemInfo(SelectedLine());
}

// The templates window works on this form's Editor, so it is not opened without a planet that has
// building data. It is modal and lives on the stack, so it is gone when exec returns.
void TFProductQueue::bnTemplateClick() {
  if (Editor.Planet() == nullptr || Editor.Planet()->Building() == nullptr) return;
  TFPQTemplate dialog(this);
  dialog.exec();
}

void TFProductQueue::bnPrevNextClick(bool next) {
  TPlanet* current = AsPlanet(World().SelectedObject);
  if (current == nullptr || World().ObjectDatabase == nullptr) return;
  TListObject* other =
      next ? World().ObjectDatabase->NextOwnObject(current) : World().ObjectDatabase->PrevOwnObject(current);
  // With a single own object the search may come back to the current one; there is then nothing to
  // switch to.
  if (other == nullptr || other == current || MainServices() == nullptr) return;
  // Must come before LoadPlanet, which reads the world's selection and would otherwise load the
  // same planet again.
  MainServices()->SelectOwnObject(other, false);
  update();
  LoadPlanet();
}

// Swaps the build tree for the planet panel in the same place. Adding is disabled meanwhile
// because it takes the tree's current node, which cannot be seen.
void TFProductQueue::bnPlanetStatusClick() {
  const bool down = bnPlanetStatus->isChecked();
  // Set before ShowTreeCost is called below, since that method keeps the cost panel hidden as long
  // as this one is visible.
  pnPlanetInfo->setVisible(down);
  trTech->setVisible(!down);
  bnAdd->setEnabled(!down);
  if (down) {
    TechRq->hide();
    ShowPlanetStatus();
  } else {
    ShowTreeCost();
  }
}

// Reads the world's selected planet, not the one in Editor, so the panel can follow a new
// selection while the queue stays as loaded.
void TFProductQueue::ShowPlanetStatus() {
  TPlanet* planet = AsPlanet(World().SelectedObject);
  if (planet == nullptr || planet->Building() == nullptr || PlayerState().SelfPlayer == nullptr) return;
  // The scanner's ranges as it has them (no sector limit, unlike the planet page).
  const TPlanetReadouts s = PlanetReadouts(*planet, *PlayerState().SelfPlayer, 0);
  // Without filled read-outs the labels keep their earlier texts.
  if (!s.Filled) return;
  vPopul->setText(QueueText(s.Population));
  vResourceY->setText(QueueText(s.Resources));
  for (int i = 0; i < 3; ++i) vMnr[i]->setText(QueueText(s.Minerals[i]));
  vMines->setText(QueueText(s.Mines));
  vFactories->setText(QueueText(s.Factories));
  vScnType->setText(QueueText(s.ScannerType));
  vScnRange->setText(QueueText(s.ScannerRange));
  vDefCount->setText(QueueText(s.DefenceCount));
  vDefType->setText(QueueText(s.DefenceType));
  vDefCvrg->setText(QueueText(s.DefenceCoverage));
  vStarBase->setText(QueueText(s.Starbase));
  for (int i = 0; i < 3; ++i) {
    const TPlanetReadouts::Environment& g = s.Env[i];
    infEnv[i]->SetPlayerInfo(g.Low, g.High);
    infEnv[i]->SetPlanetInfo(g.Natural, g.Current, g.Distance);
  }
}

void TFProductQueue::bnSendClick() {
  const TQueueEditor::TSendResult r = Editor.Send();
  // hide closes Editor through hideEvent, so nothing after it may use the editor's state; hence
  // the return.
  if (r.Close) {
    hide();
    return;
  }
  if (r.Blocked) return;
  // The note stays until OnNotify takes in the refreshed queue for this planet or another planet
  // is loaded.
  if (r.QueueSent) sWaitPQRefresh->show();
  UpdateSendButton();
}

// Handles presses for three kinds of watched widget: hinted labels and bars, the tree's viewport
// and the list's viewport. Returning true keeps the press from the widget; otherwise it is handled
// as usual.
bool TFProductQueue::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    // An unset property gives an invalid variant, so this test alone separates the hinted controls
    // from the two viewports.
    if (const QVariant kind = watched->property("HintKind"); kind.isValid()) {
      TPlanet* planet = AsPlanet(World().SelectedObject);
      if (planet != nullptr) {
        const QPoint at = m->globalPosition().toPoint();
        ShowHintInfo(planet, kind.toInt(), watched->property("Tag").toInt(), at.x(), at.y());
      }
      return true;
    }
    if (watched == trTech->viewport()) {
      QTreeWidgetItem* node = trTech->itemAt(m->pos());
      m_ClickOnLabel = node != nullptr;
      // Selects the node under a right click and still lets the tree handle the press.
      if (m->button() == Qt::RightButton && node != nullptr) trTech->setCurrentItem(node);
    } else if (watched == lbQueue->viewport() && m->button() == Qt::RightButton) {
      // A press below the last line finds no item and gives row -1, which leaves the selection
      // alone.
      const int row = lbQueue->row(lbQueue->itemAt(m->pos()));
      if (row >= 0 && row != lbQueue->currentRow()) {
        SelectLine(row);
        // SelectLine blocks the list's signal, so the details have to be brought up to date here.
        ShowItemInfo(row);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TFProductQueue::OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
  // A hidden window needs no update because showing it loads everything again, and during an add
  // the queue is still being changed.
  if (!isVisible() || Editor.AddInProgress() != 0) return;
  if (kind == nkMain && (subKind == mnQueueChanged || subKind == mnQueueRebuilt)) {
    TProductionPlanet* planet = Editor.Planet();
    // The value carries the planet's id; notices for other planets are ignored. With changes
    // pending in Editor the refresh is ignored too, since accepting it would overwrite them.
    if (planet == nullptr || planet->PlanetId() != static_cast<uint32_t>(value) || Editor.Changes() != 0) return;
    // There is no queue to refresh in place, so the planet is loaded from the start.
    if (planet->Building() == nullptr || Editor.Edited() == nullptr) {
      LoadPlanet();
      return;
    }
    Editor.AcceptRefresh(planet->PlanetId());
    chOnlyRmd->setChecked(Editor.OnlyRmd());
    RefreshQueueList();
    UpdateSendButton();
    // A queue that merely changed leaves the tree as it is; a rebuilt one refills it.
    if (subKind == mnQueueRebuilt) RefillTree();
    sWaitPQRefresh->hide();
    UpdateCaption();
  } else if (kind == nkMain && subKind == mnSelection) {
    // A new selection updates just the planet panel; the queue on screen stays with the planet
    // Editor holds.
    if (pnPlanetInfo->isVisible()) ShowPlanetStatus();
  } else if ((kind == nkDesigns && subKind == dnOwn) || (kind == nkTechnology && subKind == tnSelfAdded)) {
    // A change in own designs or technology can alter what may be built, so the tree is filled
    // again while the queue is left alone.
    RefillTree();
  }
}

// Checks for an own planet up front, because LoadPlanet would otherwise return early and the
// window would open without loading one.
void ShowProductQueue(TFProductQueue* editor) {
  if (editor == nullptr || editor->isVisible()) return;
  TPlanet* planet = AsPlanet(World().SelectedObject);
  if (planet == nullptr || !planet->IsOwn()) return;
  ShowModalWindow(editor);
}

TProductionQueueItem* ProductQueueSelection(TFProductQueue* editor) {
  return editor != nullptr ? editor->Editor.LineItem(editor->SelectedLine()) : nullptr;
}

}  // namespace Game
