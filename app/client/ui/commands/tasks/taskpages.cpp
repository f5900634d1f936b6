/*
 * Connects the fleet task page's controls to the edited route: a player's action changes the
 * selected waypoint or its task in EditedWayPoints and ends in MarkDirty. Init puts in the speed
 * gauge and connects the handlers. pnCmdFT_cbTaskTypeChange is the centre: it gives the waypoint a
 * task of the chosen type, shows that type's controls and fills them, using the same handlers that
 * serve the player's clicks. Menus open without waiting, so their choices are checked against the
 * route and line noted at opening. Travel read-outs are held back during nested changes and
 * refreshed once at the end.
 */
#include "client/ui/commands/tasks/taskpages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/routeestimate.h"
#include "client/model/world/space/marker.h"
#include "client/ui/commands/tasks/taskchecks.h"
#include "client/ui/commands/tasks/tasktemplates.h"
#include "client/ui/commands/tasks/transportorders.h"
#include "client/ui/commands/tasks/tsktempl.h"
#include "client/ui/commands/tasks/waypointspeed.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "platform/ini/inifile.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kPatrolKinds = 5;
constexpr int kDeleteKey = Qt::Key_Delete;
// A chosen marker with either bit set in its State is replaced as target by a plain point at its
// position.
constexpr uint8_t kMarkerNotATarget = 0x01 | 0x02;

// An index outside the label array gives an empty text instead of a read past its end.
QString Label(const TString* labels, int count, int index) {
  return index >= 0 && index < count ? Platform::ToQString(labels[index].c_str()) : QString();
}

// Calls that mix control types write ShowAll<QWidget>, since a braced list of different pointer
// types gives no single W to deduce.
template <typename W>
void ShowAll(std::initializer_list<W*> controls, bool visible) {
  for (W* c : controls)
    if (c != nullptr) c->setVisible(visible);
}

// Sets the combo's item unless it is dropped down or already shows it.
void SelectItem(QComboBox* combo, int index) {
  if (combo->view()->isVisible() || combo->currentIndex() == index) return;
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(index);
}

// Menus open with their top-left corner on the button's.
void OpenAt(QMenu* menu, QWidget* button) { menu->popup(button->mapToGlobal(QPoint(0, 0))); }

// A neighbour of the menu by its key (no key: open space at the waypoint).
QVariant NeighbourData(const TListObject* object) {
  // An invalid QVariant becomes an empty list in pnCmdFT_MNeighboursClick, which is how that
  // handler tells open space from an object's two-part key.
  if (object == nullptr) return QVariant();
  const TObjectKey key = object->MakeKey();
  return QVariantList{QVariant::fromValue(key.Word), QVariant::fromValue(key.IdName)};
}

}  // namespace

// Both references are kept for the life of this object, so the services and the page must outlive
// it.
TTaskPages::TTaskPages(TMainServices& main, TFleetTaskPage& page) : m_Main(main), m_Page(page) {}

TTaskPages::~TTaskPages() = default;

void TTaskPages::LoadTexts(Platform::TIniFile& texts) {
  // The warnings of the task types the page does not read itself.
  auto read = [&](const char* key) { return Platform::ToQString(texts.ReadString("pnCmdFT", key, "").c_str()); };
  TFleetTaskPage& p = m_Page;
  p.sMMWFleet[0] = read("sMMWFleet0");
  p.sMMWFleet[1] = read("sMMWFleet1");
  p.sMTRFleet0 = read("sMTRFleet0");
  p.sMSrapFleet0 = read("sMSrapFleet0");
  p.sUpgrade0 = read("sUpgrade0");
  p.sMMineLay0 = read("sMMineLay0");
  const char* bombs[4] = {"sMBomb0", "sMBomb1", "sMBomb2", "sMBomb3"};
  for (int k = 0; k < 4; ++k) p.sMBomb[k] = read(bombs[k]);
}

void TTaskPages::Init() {
  TFleetTaskPage& p = m_Page;
  // The gauge is made on the first run only; later runs keep it, with its callbacks and place on
  // the page.
  if (m_pGauge == nullptr) {
    m_pGauge = new TSpeedGauge();
    m_pGauge->setObjectName("pnCmdFT_gSpeed");
    m_pGauge->OnEventChangeSG = [this](TSpeedGauge* g, int32_t position, std::string& text, Platform::TColor& colour) {
      pnCmdFT_gSpeedEventChangeSG(g, position, text, colour);
    };
    // The drag flag lets pnCmdFT_gSpeedEventChangeSG tell a move by the player from the page
    // setting the gauge to show another waypoint.
    m_pGauge->OnEventBegDrag = [this](TSpeedGauge*) { m_PlayerMovesGauge = true; };
    m_pGauge->OnEventEndDrag = [this](TSpeedGauge*) { m_PlayerMovesGauge = false; };
    m_pGauge->SetMinSpeed(SpeedGaugeMinPosition);
    m_pGauge->SetMaxSpeed(SpeedGaugeMaxPosition);
    p.ReplaceSpeedGauge(m_pGauge);
  }
  // The task icons beside the type names.
  if (p.pnCmdFT_cbTaskType != nullptr) {
    // Types beyond the end of the picture list keep their text without an icon.
    for (int i = 0; i < p.pnCmdFT_cbTaskType->count(); ++i)
      if (i < static_cast<int>(m_Main.Pictures().imgWPTask.Images.size()))
        p.pnCmdFT_cbTaskType->setItemIcon(i, QIcon(QPixmap::fromImage(m_Main.Pictures().imgWPTask.Images[i])));
  }
  // The page's init runs at every view reset: the handlers are connected once.
  if (m_Connected) return;
  // A second connect would run each handler twice for one click.
  m_Connected = true;
  if (p.pnCmdFT_lbWPs != nullptr) {
    // The list has no signal for the Delete key, so it is caught in eventFilter.
    p.pnCmdFT_lbWPs->installEventFilter(this);
    connect(p.pnCmdFT_lbWPs, &QListWidget::itemClicked, this, [this] { pnCmdFT_lbWPsClick(); });
  }
  // The buttons use clicked and the combos activated, which Qt sends for user actions but not for
  // setChecked or setCurrentIndex. The page can therefore fill its controls without causing edits.
  if (p.pnCmdFT_chRepeat != nullptr)
    connect(p.pnCmdFT_chRepeat, &QCheckBox::clicked, this, [this] { pnCmdFT_chRepeatClick(); });
  if (p.pnCmdFT_cbTaskType != nullptr)
    connect(p.pnCmdFT_cbTaskType, &QComboBox::activated, this, [this] { pnCmdFT_cbTaskTypeChange(); });
  if (p.pnCmdFT_cbPatrolRange != nullptr)
    connect(p.pnCmdFT_cbPatrolRange, &QComboBox::activated, this, [this] { pnCmdFT_cbPatrolRangeChange(); });
  if (p.pnCmdFT_cbPatrolWhom != nullptr)
    connect(p.pnCmdFT_cbPatrolWhom, &QComboBox::activated, this, [this] { pnCmdFT_cbPatrolWhomChange(); });
  for (QRadioButton* rb : {p.pnCmdFT_rbSplit0, p.pnCmdFT_rbSplit1}) {
    if (rb == nullptr) continue;
    // The tag is the SplitMode value that pnCmdFT_rbSplitClick stores: 0 for the first button, 1
    // for the second.
    rb->setProperty("Tag", rb == p.pnCmdFT_rbSplit1 ? 1 : 0);
    connect(rb, &QRadioButton::clicked, this, [this, rb] { pnCmdFT_rbSplitClick(rb); });
  }
  if (p.pnCmdFT_cbTranMineral != nullptr)
    connect(p.pnCmdFT_cbTranMineral, &QComboBox::activated, this,
            [this] { pnCmdFT_cbTranMineralChange(m_Page.pnCmdFT_cbTranMineral); });
  if (p.pnCmdFT_cbTranAction != nullptr)
    connect(p.pnCmdFT_cbTranAction, &QComboBox::activated, this,
            [this] { pnCmdFT_cbTranActionChange(m_Page.pnCmdFT_cbTranAction); });
  // Unlike the signals above, textChanged also comes when code sets the text;
  // pnCmdFT_cbTranActionChange relies on that to store the clamped amount.
  if (p.pnCmdFT_eTranAction != nullptr)
    connect(p.pnCmdFT_eTranAction, &QLineEdit::textChanged, this, [this] { pnCmdFT_eTranActionChange(); });
  if (p.pnCmdFT_bnDuration != nullptr)
    connect(p.pnCmdFT_bnDuration, &QToolButton::clicked, this, [this] { pnCmdFT_bnDurationClick(); });
  if (p.pnCmdFT_bnNeighbours != nullptr)
    connect(p.pnCmdFT_bnNeighbours, &QToolButton::clicked, this, [this] { pnCmdFT_bnNeighboursClick(); });
  if (p.pnCmdFT_bnTemplate != nullptr)
    connect(p.pnCmdFT_bnTemplate, &QToolButton::clicked, this, [this] { pnCmdFT_bnTemplateClick(); });
}

bool TTaskPages::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_Page.pnCmdFT_lbWPs && e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == kDeleteKey) {
      pnCmdFT_lbWPsKeyDown(key->key(), key->modifiers());
      // Returning true ends the key press here, so the list does not handle Delete as well; other
      // keys go on to it.
      return true;
    }
  }
  return QObject::eventFilter(watched, e);
}

// The result points into the edited copy. Do not keep it across anything that can add or delete
// waypoints or make the copies afresh.
TFleetWayPoint* TTaskPages::SelectedWayPoint() const {
  const int line = m_Page.SelectedLine();
  if (m_Page.EditedWayPoints == nullptr || line < 0 || line >= m_Page.EditedWayPoints->Count()) return nullptr;
  return &(*m_Page.EditedWayPoints)[line];
}

// The combo and the stored task must both say transport. While a type change is under way they can
// disagree, and casting the old task would then be wrong.
TTransportTask* TTaskPages::ShownTransportTask() const {
  TFleetWayPoint* w = SelectedWayPoint();
  if (w == nullptr || m_Page.pnCmdFT_cbTaskType == nullptr ||
      m_Page.pnCmdFT_cbTaskType->currentIndex() != wtTransport || w->Task == nullptr || w->Task->Type() != wtTransport)
    return nullptr;
  return static_cast<TTransportTask*>(w->Task);
}

// Each holder raises TravelInfoHold once and calls this once, and the last one out refreshes.
// Showing a transport task can nest three deep, type, action and amount, so the count goes 1, 2, 3
// and back to 0 with a single update. A path that leaves without this call would freeze the
// read-outs.
void TTaskPages::FinishTravelHold() {
  if (--m_Page.TravelInfoHold == 0) m_Page.UpdateTravelInfo(m_Page.SelectedLine());
}

// ---- Task type pages ----

void TTaskPages::ReplaceTask(TFleetWayPoint& w, uint8_t type) {
  // Showing a line also comes through here. Keeping a task that already has the type preserves its
  // edits and leaves the page's dirty state alone.
  if (w.Task != nullptr && w.Task->Type() == type) return;
  const TFleetWayPoint* base = nullptr;
  if (m_Page.BaseWayPoints != nullptr) {
    const uint8_t at = m_Page.BaseWayPoints->FindById(w.Id);
    // FindById reports an unknown id by an index that is not below Count; a waypoint added since
    // the base copy was made then has no base.
    if (at < m_Page.BaseWayPoints->Count()) base = &(*m_Page.BaseWayPoints)[at];
  }
  // If the base task is a patrol and the player switches to transport and back, the base's patrol
  // settings return, not the defaults.
  TWayPointTask* task = ReplacementTask(w, base, type);
  // When no task can be made for the type, the waypoint keeps the one it has.
  if (task == nullptr) return;
  w.SetTask(task);
  m_Page.MarkDirty();
}

// A key that is not in the table leaves the text empty. A nonzero owner adds a second line, which
// stays blank if there is no player list to take the name from.
QString TTaskPages::MemoText(const std::string& key, uint8_t owner) const {
  const TFleetTaskPage& p = m_Page;
  struct {
    const char* key;
    const QString* text;
  } const texts[] = {
      {"sMColonize0", &p.sMColonize[0]}, {"sMColonize1", &p.sMColonize[1]}, {"sMColonize2", &p.sMColonize[2]},
      {"sMColonize3", &p.sMColonize[3]}, {"sMColonize4", &p.sMColonize[4]}, {"sMRMining0", &p.sMRMining[0]},
      {"sMRMining1", &p.sMRMining[1]},   {"sMRMining2", &p.sMRMining[2]},   {"sMMWFleet0", &p.sMMWFleet[0]},
      {"sMMWFleet1", &p.sMMWFleet[1]},   {"sMTRFleet0", &p.sMTRFleet0},     {"sMSrapFleet0", &p.sMSrapFleet0},
      {"sUpgrade0", &p.sUpgrade0},       {"sMMineLay0", &p.sMMineLay0},     {"sMBomb0", &p.sMBomb[0]},
      {"sMBomb1", &p.sMBomb[1]},         {"sMBomb2", &p.sMBomb[2]},         {"sMBomb3", &p.sMBomb[3]}};
  QString text;
  for (const auto& t : texts)
    if (key == t.key) text = *t.text;
  if (owner != 0) {
    const QString name = PlayerState().Players != nullptr
                             ? Platform::ToQString(PlayerState().Players->PlayerDisplayName(owner, false).c_str())
                             : QString();
    text = text + "\n" + name;
  }
  return text;
}

// The fleet and the edited copy must exist; pnCmdFT_cbTaskTypeChange checks this through the
// selected waypoint and EditedFleetPtr. m_MemoEmpty is kept because mining and bombing choose
// between memo and read-out by it.
void TTaskPages::SetMemo(uint8_t type, int index) {
  const TTaskMemo memo = TaskMemo(type, *m_Page.EditedFleetPtr, m_Page.EditedWayPoints->WayPoints.data(),
                                  m_Page.EditedWayPoints->Count(), index);
  m_MemoEmpty = memo.Key.empty();
  Platform::ShowPlainText(m_Page.pnCmdFT_sMemo, m_MemoEmpty ? QString() : MemoText(memo.Key, memo.Owner));
}

// The waypoint must already hold a remote mining task, as the cast is unchecked; the caller runs
// ReplaceTask first.
void TTaskPages::ShowYields(const TFleetWayPoint& w) {
  const auto* task = static_cast<const TRemoteMiningTask*>(w.Task);
  const auto* planet =
      w.Target != nullptr && w.Target->Type() == otPlanet ? static_cast<const TPlanet*>(w.Target) : nullptr;
  const std::string unit = Platform::FromQString(m_Page.sRMRate);
  for (int k = 0; k < 3; ++k) {
    const double concentration = planet != nullptr ? planet->Planet.Concentration[k] : 0;
    char text[64];
    // A concentration of 80 with a mining rate of 50 gives 80 * 50 * 0.005, shown as 20.0 and
    // followed by the unit. Without a planet the concentration counts as 0 and the line reads 0.0.
    std::snprintf(text, sizeof text, "%.1f%s", concentration * task->MiningRate * 0.005, unit.c_str());
    m_Page.pnCmdFT_vMnr[k]->setText(Platform::ToQString(text));
    m_Page.pnCmdFT_sMnr[k]->show();
    m_Page.pnCmdFT_vMnr[k]->show();
  }
}

// The task must already be a bombing task. The label gives its time as a game span, and the tool
// tip the same value as real time.
void TTaskPages::ShowBombTime(const TFleetWayPoint& w) {
  const auto* task = static_cast<const TBombPlanet*>(w.Task);
  const uint32_t time = static_cast<uint32_t>(task->BombTime);
  m_Page.pnCmdFT_vTimeBomb->setText(Platform::ToQString(FormatGameSpan(time)).toLower());
  m_Page.pnCmdFT_vTimeBomb->setToolTip(Platform::ToQString(lblTimeRT.c_str()) + ": " +
                                       Platform::ToQString(FormatRealTime(time)));
  m_Page.pnCmdFT_sTimeBomb->show();
  m_Page.pnCmdFT_vTimeBomb->show();
}

// Displays and edits in one: the waypoint gets a task of the combo's type if it has another. Each
// case fills its controls from the task after ReplaceTask, so they never show values of the task
// that was replaced.
void TTaskPages::pnCmdFT_cbTaskTypeChange() {
  TFleetTaskPage& p = m_Page;
  const int t = p.pnCmdFT_cbTaskType->currentIndex();
  // With no valid type shown, ShownTaskType goes to -1, so the next valid type counts as a change.
  if (t < 0 || t >= WayPointTaskTypeCount) {
    p.HideTaskControls();
    p.ShownTaskType = -1;
    return;
  }
  // Going from one line to another of the same type hides nothing here. The mining and bombing
  // cases must therefore hide their own read-outs when these no longer apply.
  if (t != p.ShownTaskType) {
    p.HideTaskControls();
    p.ShownTaskType = t;
  }
  // The gauge takes drags again once the interception is no longer shown.
  if (t != wtIntercept && m_pGauge != nullptr && m_pGauge->ReadOnly()) m_pGauge->SetReadOnly(false);
  // The hold is taken before the waypoint is looked up and released after the switch, so it
  // balances even when no waypoint is selected.
  ++p.TravelInfoHold;
  TFleetWayPoint* w = SelectedWayPoint();
  const int index = p.SelectedLine();
  if (w != nullptr && p.EditedFleetPtr != nullptr) {
    const auto type = static_cast<uint8_t>(t);
    switch (type) {
      case wtNoTask:
      case wtRoute:
        ReplaceTask(*w, type);
        p.pnCmdFT_bnDuration->show();
        break;
      case wtTransport:
        ShowAll<QWidget>({p.pnCmdFT_bnTemplate, p.pnCmdFT_cbTranMineral, p.pnCmdFT_cbTranAction, p.pnCmdFT_sTranAction,
                          p.pnCmdFT_eTranAction},
                         true);
        // The transport task has to be in place before the cargo handler runs, because
        // TransportGuard turns it away otherwise.
        ReplaceTask(*w, type);
        // With no cargo kind selected the handler below would return at once and leave the action
        // and amount unfilled.
        if (p.pnCmdFT_cbTranMineral->currentIndex() < 0 && p.pnCmdFT_cbTranMineral->count() > 0) {
          const QSignalBlocker block(p.pnCmdFT_cbTranMineral);
          p.pnCmdFT_cbTranMineral->setCurrentIndex(0);
        }
        // A null sender means display: the action is read from the task and not stored from the
        // combo.
        pnCmdFT_cbTranMineralChange(nullptr);
        p.pnCmdFT_bnDuration->show();
        break;
      case wtColonize:
      case wtMergeWithFleet:
      case wtCatchSelfFleet:
      case wtTransferFleet:
      case wtUpgradeFleet:
      case wtScrapFleet:
        p.pnCmdFT_sMemo->show();
        ReplaceTask(*w, type);
        SetMemo(type, index);
        break;
      case wtRemoteMining:
      case wtBombPlanet: {
        ReplaceTask(*w, type);
        p.pnCmdFT_bnDuration->show();
        SetMemo(type, index);
        const bool readOut = m_MemoEmpty && index == 0;
        p.pnCmdFT_sMemo->setVisible(!readOut);
        if (type == wtRemoteMining) {
          if (readOut) {
            ShowYields(*w);
          } else {
            for (int k = 0; k < 3; ++k) ShowAll<QWidget>({p.pnCmdFT_sMnr[k], p.pnCmdFT_vMnr[k]}, false);
          }
        } else if (readOut) {
          ShowBombTime(*w);
        } else {
          ShowAll<QWidget>({p.pnCmdFT_sTimeBomb, p.pnCmdFT_vTimeBomb}, false);
        }
        break;
      }
      case wtPatrol: {
        {
          // Clearing the lists loses their selection, so they are filled before PatrolSelection,
          // which also needs the item count to clamp the range.
          const QSignalBlocker a(p.pnCmdFT_cbPatrolRange), b(p.pnCmdFT_cbPatrolWhom);
          p.pnCmdFT_cbPatrolRange->clear();
          for (int i = 0; i < 8; ++i)
            if (Server().PatrolRanges[i] != 0)
              p.pnCmdFT_cbPatrolRange->addItem(Label(lblPatrolRangeF, lblPatrolRangeCount, i));
          p.pnCmdFT_cbPatrolWhom->clear();
          for (int i = 0; i < kPatrolKinds; ++i)
            p.pnCmdFT_cbPatrolWhom->addItem(Label(lblPatrolWhomF, lblPatrolWhomCount, i));
        }
        ShowAll<QWidget>({p.pnCmdFT_sIntercept, p.pnCmdFT_cbPatrolRange, p.pnCmdFT_sPatrolWhom, p.pnCmdFT_cbPatrolWhom},
                         true);
        ReplaceTask(*w, type);
        // The type is tested again because ReplaceTask may have left the old task in place.
        if (w->Task != nullptr && w->Task->Type() == wtPatrol) {
          int range = -1, kind = 0;
          PatrolSelection(static_cast<TPatrolTask*>(w->Task)->PatrolMode, p.pnCmdFT_cbPatrolRange->count(), range,
                          kind);
          SelectItem(p.pnCmdFT_cbPatrolRange, range);
          SelectItem(p.pnCmdFT_cbPatrolWhom, kind);
        }
        p.pnCmdFT_bnDuration->show();
        break;
      }
      case wtIntercept: {
        ReplaceTask(*w, type);
        // While an interception is shown the gauge takes no drags; choosing or showing another
        // type releases it above.
        if (m_pGauge != nullptr) m_pGauge->SetReadOnly(true);
        ShowAll<QWidget>({p.pnCmdFT_vITarget, p.pnCmdFT_sICorrections, p.pnCmdFT_vICorrections}, true);
        auto* task = static_cast<TInterceptTask*>(w->Task);
        p.pnCmdFT_vICorrections->setText(QString::number(task->Corrections));
        if (task->Target == nullptr && !task->TargetKey.IsNone()) task->Target = FindObject(task->TargetKey);
        Platform::ShowPlainText(p.pnCmdFT_vITarget, task->Target != nullptr
                                                        ? Platform::ToQString(task->Target->GetName().c_str())
                                                        : QStringLiteral("???"));
        break;
      }
      case wtLayMine:
        p.pnCmdFT_sMemo->show();
        ReplaceTask(*w, type);
        SetMemo(type, index);
        p.pnCmdFT_bnDuration->show();
        break;
      case wtSplitFleet: {
        ReplaceTask(*w, type);
        p.pnCmdFT_pnSplit->show();
        const bool perDesign = static_cast<TSplitFleetTask*>(w->Task)->SplitMode == 1;
        QRadioButton* rb = perDesign ? p.pnCmdFT_rbSplit1 : p.pnCmdFT_rbSplit0;
        rb->setChecked(true);
        // setChecked sends no clicked signal, so the handler is called directly. It writes the
        // button's tag back, so a mode other than 1 is shown on the first button and stored as 0.
        pnCmdFT_rbSplitClick(rb);
        break;
      }
      default:
        break;
    }
  }
  FinishTravelHold();
  p.pnCmdFT->update();
}

void TTaskPages::pnCmdFT_cbPatrolRangeChange() {
  TFleetWayPoint* w = SelectedWayPoint();
  const int item = m_Page.pnCmdFT_cbPatrolRange->currentIndex();
  if (!m_Page.HasSelectedWayPoint() || w == nullptr || w->Task == nullptr || w->Task->Type() != wtPatrol || item < 0)
    return;
  auto* task = static_cast<TPatrolTask*>(w->Task);
  // The kind in the upper bits is kept: mode 0x1A with item 4 becomes 0x1C.
  task->PatrolMode = static_cast<uint8_t>((task->PatrolMode & ~0x07) | (item & 0x07));
  m_Page.MarkDirty();
}

void TTaskPages::pnCmdFT_cbPatrolWhomChange() {
  TFleetWayPoint* w = SelectedWayPoint();
  const int item = m_Page.pnCmdFT_cbPatrolWhom->currentIndex();
  if (!m_Page.HasSelectedWayPoint() || w == nullptr || w->Task == nullptr || w->Task->Type() != wtPatrol || item < 0)
    return;
  auto* task = static_cast<TPatrolTask*>(w->Task);
  // The shift binds before the or, so the kind lands above the three range bits: mode 0x1A with
  // item 1 becomes 0x0A.
  task->PatrolMode = static_cast<uint8_t>((task->PatrolMode & 0x07) | (item & 31) << 3);
  m_Page.MarkDirty();
}

// Runs for a click and for displaying a split task alike. The type test keeps a late click from
// writing into a task of another class.
void TTaskPages::pnCmdFT_rbSplitClick(QRadioButton* sender) {
  TFleetWayPoint* w = SelectedWayPoint();
  if (!m_Page.HasSelectedWayPoint() || w == nullptr || w->Task == nullptr || w->Task->Type() != wtSplitFleet ||
      sender == nullptr)
    return;
  static_cast<TSplitFleetTask*>(w->Task)->SplitMode = static_cast<uint8_t>(sender->property("Tag").toInt());
  m_Page.MarkDirty();
}

// ---- Waypoint list, repeat, speed, duration, neighbours ----

void TTaskPages::pnCmdFT_lbWPsClick() {
  m_Page.ShowTaskControls(m_Page.SelectedLine());
  m_Page.FocusSelectedWayPoint();
}

void TTaskPages::pnCmdFT_lbWPsKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (key != kDeleteKey || m_Page.pnCmdFT_lbWPs == nullptr) return;
  if (shift & Qt::ControlModifier) {
    while (m_Page.pnCmdFT_lbWPs->count() > 1)
      if (!m_Page.DeleteWayPoint(1)) break;
    return;
  }
  const int line = m_Page.SelectedLine();
  if (line >= 1) m_Page.DeleteWayPoint(line);
}

// Bit 0x01 of the route's flags is the repeat setting; the other bits are kept. Both copies are
// required because being dirty means differing from the base.
void TTaskPages::pnCmdFT_chRepeatClick() {
  if (m_Page.BaseWayPoints == nullptr || m_Page.EditedWayPoints == nullptr) return;
  uint8_t& flags = m_Page.EditedWayPoints->Flags;
  flags = static_cast<uint8_t>(m_Page.pnCmdFT_chRepeat->isChecked() ? flags | 0x01 : flags & ~0x01);
  m_Page.MarkDirty();
}

// Serves two purposes: it gives the gauge its text and colour for a position, and it stores the
// warp when the position is a real change. The text and colour come first, since they are needed
// even when nothing is stored.
void TTaskPages::pnCmdFT_gSpeedEventChangeSG(TSpeedGauge*, int32_t position, std::string& text,
                                             Platform::TColor& colour) {
  TWayPoints* route = m_Page.EditedWayPoints.get();
  if (!m_Page.HasSelectedWayPoint() || route == nullptr || route->Count() <= 1 || m_Page.EditedFleetPtr == nullptr)
    return;
  const uint8_t warp = GaugePositionWarp(position);
  colour = GaugePositionColour(position, *m_Page.EditedFleetPtr);
  text = warp < lblWayPointWarpCount ? lblWayPointWarpF[warp].c_str() : "";
  const int line = m_Page.SelectedLine();
  const int j = line == 0 ? 1 : line;
  if (j >= route->Count()) return;
  TFleetWayPoint& w = (*route)[j];
  if (w.Warp == warp) return;
  // Showing a waypoint puts the gauge where its warp is shown: that is no
  // change. A warp the gauge cannot show (10-17) stays until the player moves it.
  const int shownAt = SpeedGaugePosition(w.Warp);
  if (!m_PlayerMovesGauge && shownAt == position) return;
  // The hold keeps changes made inside SetWarp from refreshing the read-outs early; they are
  // updated once with the new warp.
  ++m_Page.TravelInfoHold;
  w.SetWarp(warp);
  FinishTravelHold();
  m_Page.MarkDirty();
}

// Call this before filling a menu. popup returns at once, so the route may be reloaded or another
// line selected before an item is chosen.
void TTaskPages::NoteMenuRoute() {
  m_MenuCopies = m_Page.CopySerial;
  m_MenuLine = m_Page.SelectedLine();
}

// Menu handlers ask this before they change anything. A different copy serial or line means the
// menu was made for another waypoint.
bool TTaskPages::MenuRouteShown() const {
  return m_MenuCopies == m_Page.CopySerial && m_MenuLine == m_Page.SelectedLine();
}

void TTaskPages::pnCmdFT_bnDurationClick() {
  TFleetWayPoint* w = SelectedWayPoint();
  if (!m_Page.HasSelectedWayPoint() || w == nullptr || w->Task == nullptr) return;
  NoteMenuRoute();
  QMenu* menu = m_Main.PageControls().MDuration;
  // The menu is shared between openings; clearing it deletes the items it owns, and their
  // connections with them.
  menu->clear();
  for (int d = 0; d < lblDurationTaskCount; ++d) {
    QAction* item = menu->addAction(Label(lblDurationTaskF, lblDurationTaskCount, d));
    item->setData(d);
    item->setCheckable(true);
    item->setChecked(d == w->Task->Duration);
    connect(item, &QAction::triggered, this, [this, item] { pnCmdFT_MDurationClick(item); });
  }
  // A set time span is added as a last item for reading only: it is not connected, and its tag of
  // -1 is refused by the click handler. The values 0 and -1 add nothing.
  if (w->Task->TimeSpan != -1 && w->Task->TimeSpan != 0) {
    menu->addSeparator();
    QAction* item =
        menu->addAction(Platform::ToQString(FormatGameSpan(static_cast<uint32_t>(w->Task->TimeSpan))).toLower());
    item->setData(-1);
  }
  OpenAt(menu, m_Page.pnCmdFT_bnDuration);
}

void TTaskPages::pnCmdFT_MDurationClick(QAction* item) {
  TFleetWayPoint* w = SelectedWayPoint();
  const int tag = item != nullptr ? item->data().toInt() : -1;
  // Choosing the duration already set is no change and does not touch the page.
  if (!MenuRouteShown() || !m_Page.HasSelectedWayPoint() || w == nullptr || w->Task == nullptr || tag < 0 ||
      w->Task->Duration == tag)
    return;
  w->Task->Duration = static_cast<uint8_t>(tag);
  m_Page.UpdateTravelInfo(m_Page.SelectedLine());
  m_Page.MarkDirty();
}

void TTaskPages::pnCmdFT_bnNeighboursClick() {
  TFleetWayPoint* w = SelectedWayPoint();
  if (!m_Page.HasSelectedWayPoint() || w == nullptr) return;
  const int line = m_Page.SelectedLine();
  TObject* reference = nullptr;
  if (line == 0 && (m_Page.EditedWayPoints->Flags & FLG_Complete) != 0) {
    reference = m_Page.EditedFleetPtr;
  } else {
    reference = w->Target;
    if (reference != nullptr && reference->Type() == otDeepSpace) {
      // A point on a later line has no neighbour list to offer, so no menu opens.
      if (line != 0) return;
      reference = m_Page.EditedFleetPtr;
    }
  }
  NoteMenuRoute();
  QMenu* menu = m_Main.PageControls().MNeighbours;
  menu->clear();
  // The target is a plain TObject, and only a TListObject has neighbours. A failed cast or a null
  // reference leaves the object list empty.
  auto* list = dynamic_cast<TListObject*>(reference);
  std::vector<TListObject*> objects;
  if (list != nullptr && list->Neighbours != nullptr) objects = list->Neighbours->GetSortedObjects();
  if (!objects.empty()) {
    // Separators go where the type changes. Planets in front start without one; otherwise an open
    // space item leads and a separator follows it. Fleet, fleet, marker gives open space,
    // separator, two fleets, separator, marker.
    uint8_t group = otPlanet;
    if (objects.front()->Type() != otPlanet) {
      QAction* item = menu->addAction(Label(lblObjectTypeF, lblObjectTypeCount, otDeepSpace));
      item->setData(NeighbourData(nullptr));
      connect(item, &QAction::triggered, this, [this, item] { pnCmdFT_MNeighboursClick(item); });
      group = otDeepSpace;
    }
    for (TListObject* object : objects) {
      // The edited fleet cannot be its own target. It is skipped before the group test, so it
      // causes no separator.
      if (object == m_Page.EditedFleetPtr) continue;
      if (object->Type() != group) {
        menu->addSeparator();
        group = object->Type();
      }
      QAction* item = menu->addAction(MenuItemText(Platform::ToQString(object->GetName().c_str())));
      item->setData(NeighbourData(object));
      item->setCheckable(true);
      item->setChecked(object == reference);
      connect(item, &QAction::triggered, this, [this, item] { pnCmdFT_MNeighboursClick(item); });
    }
  }
  OpenAt(menu, m_Page.pnCmdFT_bnNeighbours);
}

void TTaskPages::pnCmdFT_MNeighboursClick(QAction* item) {
  TFleetWayPoint* w = SelectedWayPoint();
  const int i = m_Page.SelectedLine();
  if (!MenuRouteShown() || w == nullptr || item == nullptr ||
      (i == 0 && (m_Page.EditedWayPoints->Flags & FLG_Complete) != 0))
    return;
  // The item names its object by key: one that has left the world meanwhile
  // is no target.
  TObject* chosen = nullptr;
  const QVariantList key = item->data().toList();
  // Anything but a two-part key is the open space item and leaves chosen null.
  if (key.size() == 2) {
    TObjectKey k;
    k.Word = key[0].toUInt();
    k.IdName = key[1].toUInt();
    TListObject* found = FindObject(k);
    if (found == nullptr || found->IsRemoved()) return;
    chosen = found;
  }
  if (chosen != nullptr && chosen == w->Target) return;
  TObject* marker = nullptr;
  if (chosen == nullptr) {
    // Open space keeps the waypoint where it is: the new point takes the old target's position, or
    // the fleet's when there was no target.
    const TPoint at = w->Target != nullptr ? w->Target->Position : m_Page.EditedFleetPtr->Position;
    chosen = new TDeepSpace(at.x, at.y);
  } else if (chosen->Type() == otMarker) {
    // The marker is remembered separately, because chosen may become a point while
    // AddMarkerWayPoints still needs the marker.
    marker = chosen;
    if ((static_cast<TMarker*>(chosen)->State & kMarkerNotATarget) != 0)
      chosen = new TDeepSpace(chosen->Position.x, chosen->Position.y);
  }
  w->SetTarget(chosen);
  // An interception follows its waypoint's new target, and a point clears it, as in
  // ReplacementTask.
  if (w->Task != nullptr && w->Task->Type() == wtIntercept)
    static_cast<TInterceptTask*>(w->Task)->Target =
        chosen->Type() == otDeepSpace ? nullptr : static_cast<TListObject*>(chosen);
  const uint32_t copies = m_Page.CopySerial;
  const bool added = marker != nullptr && m_Page.AddMarkerWayPoints(marker, i, false);
  // The marker's question ran a loop of its own: copies made afresh meanwhile
  // are not the ones changed above.
  if (copies != m_Page.CopySerial || !m_Page.EditedWayPoints || i >= m_Page.EditedWayPoints->Count()) return;
  // Added waypoints shift the lines, so the list is rebuilt. With a new target alone, one line's
  // text is enough.
  if (added) {
    m_Page.RebuildList(i);
    ++m_Page.TargetChangeCount;
    m_Page.ShowTaskControls(i);
    --m_Page.TargetChangeCount;
    Server().UniverseState |= usRedrawMap;
  } else {
    if (QListWidgetItem* line = m_Page.pnCmdFT_lbWPs->item(i))
      line->setText(TFleetTaskPage::LineText((*m_Page.EditedWayPoints)[i]));
    m_Page.pnCmdFT_lbWPs->setCurrentRow(i);
    m_Page.ShowTaskControls(i);
  }
  m_Page.FocusSelectedWayPoint();
  m_Page.MarkDirty();
}

// ---- Transport editor ----

bool TTaskPages::TransportGuard(bool needAction) const {
  if (!m_Page.HasSelectedWayPoint() || ShownTransportTask() == nullptr) return false;
  return !needAction || m_Page.pnCmdFT_cbTranAction->currentIndex() >= 0;
}

// Green marks the cargo kinds that have an order. Item colours serve the dropped-down list, and
// the palette the text of the closed combo, so both are set.
void TTaskPages::UpdateKindColours() {
  QComboBox* kinds = m_Page.pnCmdFT_cbTranMineral;
  const TTransportTask* task = ShownTransportTask();
  for (int k = 0; k < kinds->count(); ++k) {
    const bool active = task != nullptr && k < CargoKindCount && task->Cargo[k].Action != taNone;
    kinds->setItemData(k, active ? QVariant(Platform::ToQColor(Platform::clGreen)) : QVariant(), Qt::ForegroundRole);
  }
  QPalette palette = kinds->palette();
  const int k = kinds->currentIndex();
  const bool active = task != nullptr && k >= 0 && k < CargoKindCount && task->Cargo[k].Action != taNone;
  palette.setColor(QPalette::ButtonText, active ? Platform::ToQColor(Platform::clGreen)
                                                : kinds->style()->standardPalette().color(QPalette::ButtonText));
  kinds->setPalette(palette);
  kinds->update();
}

void TTaskPages::pnCmdFT_cbTranMineralChange(QObject*) {
  if (!TransportGuard(false)) return;
  TFleetTaskPage& p = m_Page;
  const int k = p.pnCmdFT_cbTranMineral->currentIndex();
  if (k < 0 || k >= CargoKindCount) return;
  QComboBox* actions = p.pnCmdFT_cbTranAction;
  {
    const QSignalBlocker block(actions);
    // Fuel offers more actions than the other kinds, and the item count tells which list is in the
    // combo. The second removal takes the item that moved up to index 9.
    if (k != CargoKindFuel && actions->count() == FuelActionCount) {
      actions->removeItem(9);
      actions->removeItem(9);
    } else if (k == CargoKindFuel && actions->count() == CargoActionCount) {
      for (int a = CargoActionCount; a < FuelActionCount; ++a)
        actions->addItem(Label(lblActionTransportTaskF, lblActionTransportTaskCount, a));
    }
  }
  p.pnCmdFT_sTranAction->setText(QString::fromLatin1(AmountUnit(actions->currentIndex(), k)));
  // An open action list is left alone, so that the choice being made is not changed under the
  // player.
  if (!actions->view()->isVisible()) {
    const int stored = ShownTransportTask()->Cargo[k].Action;
    if (actions->currentIndex() != stored) {
      const QSignalBlocker block(actions);
      // A stored action missing from this kind's list selects nothing; the call below then stops
      // at TransportGuard.
      actions->setCurrentIndex(stored < actions->count() ? stored : -1);
    }
    pnCmdFT_cbTranActionChange(nullptr);
  }
}

void TTaskPages::pnCmdFT_cbTranActionChange(QObject* sender) {
  if (!TransportGuard(true)) return;
  TFleetTaskPage& p = m_Page;
  ++p.TravelInfoHold;
  TTransportTask* task = ShownTransportTask();
  const int k = p.pnCmdFT_cbTranMineral->currentIndex();
  const int a = p.pnCmdFT_cbTranAction->currentIndex();
  if (k >= 0 && k < CargoKindCount) {
    const TAmountKind kind = ActionAmountKind(a);
    if (kind == TAmountKind::None) {
      p.pnCmdFT_sTranAction->hide();
      p.pnCmdFT_eTranAction->hide();
    } else {
      const int32_t shown = ClampAmount(a, task->Cargo[k].Amount);
      // The length limit is set before the text, because a line edit cuts the text it is given to
      // its current limit.
      p.pnCmdFT_eTranAction->setMaxLength(AmountEditLength(kind));
      p.pnCmdFT_sTranAction->setText(QString::fromLatin1(AmountUnit(a, k)));
      p.pnCmdFT_sTranAction->show();
      p.pnCmdFT_eTranAction->show();
      // Setting the text runs the amount change, which stores the clamped value.
      const QString text = QString::fromStdString(AmountText(shown));
      if (p.pnCmdFT_eTranAction->text() != text) {
        p.pnCmdFT_eTranAction->setText(text);
      } else if (task->Cargo[k].Amount != shown) {
        task->Cargo[k].Amount = static_cast<uint16_t>(shown);
      }
    }
    // The action is stored only when the player chose it. Calls that merely show a task pass a
    // null sender and leave it as it was.
    if (sender == p.pnCmdFT_cbTranAction) task->Cargo[k].Action = static_cast<uint8_t>(a);
  }
  // The colours depend on the stored action, so they are set after it.
  UpdateKindColours();
  FinishTravelHold();
  p.MarkDirty();
}

void TTaskPages::pnCmdFT_eTranActionChange() {
  if (!TransportGuard(true)) return;
  TFleetTaskPage& p = m_Page;
  const int k = p.pnCmdFT_cbTranMineral->currentIndex();
  if (k < 0 || k >= CargoKindCount) return;
  ++p.TravelInfoHold;
  // What was typed is parsed and clamped for the selected action before it is stored; the stored
  // number, not the raw text, is then shown.
  const int32_t v = ClampAmount(p.pnCmdFT_cbTranAction->currentIndex(),
                                ParseAmount(Platform::FromQString(p.pnCmdFT_eTranAction->text())));
  ShownTransportTask()->Cargo[k].Amount = static_cast<uint16_t>(v);
  const QString text = QString::fromStdString(AmountText(v));
  if (p.pnCmdFT_eTranAction->text() != text) {
    // Without the block, correcting the text would run this handler again from inside itself.
    const QSignalBlocker block(p.pnCmdFT_eTranAction);
    p.pnCmdFT_eTranAction->setText(text);
  }
  FinishTravelHold();
  p.MarkDirty();
}

// ---- Templates ----

void TTaskPages::pnCmdFT_bnTemplateClick() {
  NoteMenuRoute();
  QMenu* menu = m_Main.PageControls().MTemplate;
  menu->clear();
  for (const TTemplateMenuEntry& entry :
       TemplateMenuEntries(PlayerState().SelfPlayer, TString(Platform::FromQString(m_Page.sTaskCustomize).c_str()))) {
    // A negative tag in the entries stands for a separator and carries no caption.
    if (entry.Tag < 0) {
      menu->addSeparator();
      continue;
    }
    QAction* item = menu->addAction(MenuItemText(Platform::ToQString(entry.Caption.c_str())));
    item->setData(entry.Tag);
    connect(item, &QAction::triggered, this, [this, item] { pnCmdFT_MTemplateClick(item); });
  }
  OpenAt(menu, m_Page.pnCmdFT_bnTemplate);
}

void TTaskPages::pnCmdFT_MTemplateClick(QAction* item) {
  // The combo is tested as well as the line, because the type may have been changed while the menu
  // was open.
  if (item == nullptr || !MenuRouteShown() || !m_Page.HasSelectedWayPoint() ||
      m_Page.pnCmdFT_cbTaskType->currentIndex() != wtTransport)
    return;
  const int tag = item->data().toInt();
  if (tag == TemplateTagWindow) {
    // The window imports the task shown when it was opened: the page may show
    // another route after the game went on meanwhile.
    const uint32_t copies = m_Page.CopySerial;
    // The window asks for the task through the function each time. Once the copies have been made
    // afresh it gets null instead of a task of another route.
    TFTaskTempl window(m_Main.Window(), PlayerState().SelfPlayer,
                       [this, copies] { return copies == m_Page.CopySerial ? ShownTransportTask() : nullptr; });
    // The mark is a named object so that it lasts through exec and ends when this block is left.
    const TModalOpenMark modal(&m_Main);
    window.exec();
    return;
  }
  const auto record = TemplateForTag(PlayerState().SelfPlayer, tag);
  TTransportTask* task = ShownTransportTask();
  // A tag that matches no template any more, or a task no longer shown, changes nothing.
  if (!record || task == nullptr) return;
  ApplyTaskTemplate(*record, *task);
  // The null sender keeps the combo's earlier action from being written over the one the template
  // has just set.
  pnCmdFT_cbTranActionChange(nullptr);
  pnCmdFT_cbTranMineralChange(nullptr);
}

}  // namespace Game
