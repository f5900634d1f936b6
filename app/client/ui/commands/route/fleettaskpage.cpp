/*
 * Edits a fleet's route on a copy: Reload takes two copies of the selected fleet's waypoints, one
 * to edit and one to compare with, and Send turns their difference into commands while Cancel
 * copies afresh. The add, drop and delete methods change the edited copy first, then bring the
 * list, task controls and travel figures after it. CopySerial tells a method that the copies were
 * replaced while its question was open. TravelInfoHold keeps nested changes from each running the
 * travel estimate, and TargetChangeCount marks a changed route for it.
 */
#include "client/ui/commands/route/fleettaskpage.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/markertype.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"
#include "platform/ui/scrolledpanel.h"

namespace Game {

namespace {

// The gauge's highest value, not its number of stops: the range 0 to 11 has twelve.
constexpr int kSpeedPositions = 11;

QString Label(const TString& s) { return Platform::ToQString(s.c_str()); }

// The low byte is red, so the bytes are turned round for the style sheet: 0x0000FF gives "color:
// #ff0000;". The zero padding keeps a byte of 8 as "08"; without it the colour would have too few
// digits.
QString Colour(unsigned bbggrr) {
  return QString("color: #%1%2%3;")
      .arg(bbggrr & 0xFF, 2, 16, QChar('0'))
      .arg((bbggrr >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((bbggrr >> 16) & 0xFF, 2, 16, QChar('0'));
}

// A text built as "a/b" loses a final slash when b is empty.
QString DropFinalSlash(QString s) {
  if (s.endsWith('/')) s.chop(1);
  return s;
}

// The time texts are in the language's code page, as every text of the model.
QString Span(int32_t ticks) { return Platform::ToQString(FormatGameSpan(static_cast<uint32_t>(ticks))); }
QString RealTime(int32_t ticks) { return Platform::ToQString(FormatRealTime(static_cast<uint32_t>(ticks))); }

// A name longer than its label ends in an ellipsis; the hint holds it whole.
void SetElided(QLabel* label, const QString& text) {
  // The cut is made for the width the label has at this moment; a later resize does not redo it.
  Platform::ShowPlainText(label, label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
  Platform::ShowPlainToolTip(label, text);
}

// Points are objects made for the route itself, while other targets belong to the world. This test
// therefore also decides what may be deleted here and what may be cast to TListObject.
bool IsPoint(const TObject* o) { return o != nullptr && o->Type() == otDeepSpace; }

// A marker that cannot itself be a target (being drawn, or not yet stored at
// the server) becomes a point at its position.
TObject* MarkerTarget(TObject* target, TMarker*& remembered) {
  // The marker is remembered even when a point replaces it as the target, so that the caller can
  // still offer the marker's other points. The new point belongs to the caller until a route
  // accepts it.
  remembered = nullptr;
  if (target == nullptr || target->Type() != otMarker) return target;
  remembered = static_cast<TMarker*>(target);
  if (remembered->State & (msDrawing | msNew)) return new TDeepSpace(target->Position.x, target->Position.y);
  return target;
}

// For a target the route did not take: a point would leak, a world object must stay, and null
// passes through.
void DeleteIfPoint(TObject* target) {
  if (IsPoint(target)) delete target;
}

}  // namespace

// A time of -1 means the fleet never gets there. Otherwise the texts read "this leg/whole way",
// cut to one value when both are the same.
TTravelTexts FormatTravelTexts(const TRouteEstimate& e, const QString& sNever, const QString& rt) {
  TTravelTexts t;
  char buffer[64];
  // Guards the division when the units are not known yet; the distance is then shown in raw units.
  // With 100 units to the light year, a distance of 250 reads "2.500LY".
  const double units = UnitsPerLightYear() > 0 ? static_cast<double>(UnitsPerLightYear()) : 1.0;
  std::snprintf(buffer, sizeof buffer, "%.3fLY", e.Distance / units);
  t.Distance = QString::fromLatin1(buffer);
  if (e.TimeBefore == -1 && e.TimeLeg == -1) {
    t.Travel = t.Fuel = sNever;
    t.TravelNever = t.FuelShort = true;
    return t;
  }
  // The way up to this leg can be done but the leg cannot: the text is the never word, a slash and
  // the time before the leg.
  if (e.TimeLeg == -1) {
    t.TravelHint = DropFinalSlash(QString("%1: %2 / %3").arg(rt, sNever, RealTime(e.TimeBefore)));
    t.Travel = DropFinalSlash(QString("%1/%2").arg(sNever, Span(e.TimeBefore)));
    t.TravelNever = true;
  } else {
    const int32_t total = e.TimeBefore + e.TimeLeg;
    const QString legSpan = Span(e.TimeLeg), totalSpan = Span(total);
    // The texts are compared, not the ticks, so times that differ by less than the text shows
    // still appear once. On the first leg, with nothing before it, they are equal anyway.
    if (totalSpan == legSpan || legSpan.isEmpty()) {
      t.TravelHint = QString("%1: %2").arg(rt, RealTime(total));
      t.Travel = totalSpan;
    } else {
      t.TravelHint = DropFinalSlash(QString("%1: %2 / %3").arg(rt, RealTime(e.TimeLeg), RealTime(total)));
      t.Travel = DropFinalSlash(QString("%1/%2").arg(legSpan, totalSpan));
    }
  }
  // Each figure is rounded up on its own, after the sum is made. With 10.5 before and 4.2 for the
  // leg the text is "5mg/15mg"; with nothing before, the sum equals the leg and it is "5mg".
  const float used = e.FuelBefore + e.FuelLeg;
  const int leg = static_cast<int>(std::ceil(e.FuelLeg));
  if (used == e.FuelLeg) t.Fuel = QString("%1mg").arg(leg);
  else t.Fuel = QString("%1mg/%2mg").arg(leg).arg(static_cast<int>(std::ceil(used)));
  // Arriving with exactly nothing left is not short; only a negative rest is.
  t.FuelShort = e.FuelLeft < 0.0f;
  return t;
}

// Null stands for no page, no copy and an empty route alike. The pointer leads into the edited
// copy, so it must not be kept past a Reload, Init or Free, which destroy that copy.
const std::vector<TFleetWayPoint>* EditedRouteOf(const TFleetTaskPage* page) {
  if (page == nullptr || !page->EditedWayPoints || page->EditedWayPoints->Count() == 0) return nullptr;
  return &page->EditedWayPoints->WayPoints;
}

// The panel must be found before BuildControls, which makes it the parent of the controls. The
// page itself is a child of the main window and goes with it.
TFleetTaskPage::TFleetTaskPage(TMainServices& main) : QObject(main.Window()), m_Main(main) {
  pnCmdFT = Platform::FindFormComponent<QWidget>(main.Window(), "pnCmdFT");
  BuildControls();
  // Questions and notices go through the Confirm and Tell members, so they can be answered without
  // a message box by replacing these two.
  Confirm = [this](const QString& title, const QString& text) {
    return Platform::AskOkCancel(m_Main.Window(), title, text);
  };
  Tell = [this](const QString& text) { Platform::TellPlayer(m_Main.Window(), Label(lblCommonF[1]), text); };
  // The window loaded its texts before the page was installed.
  Platform::TIniFile texts(Platform::ControlTextsPath());
  LoadTexts(texts);
}

// Parts may arrive after LoadTexts has run, so they get their texts here at once. Null takes them
// away, and RunTaskTypeChanged then falls back to hiding the old task's controls.
void TFleetTaskPage::SetParts(TFleetTaskParts* parts) {
  m_Parts = parts;
  if (m_Parts == nullptr) return;
  Platform::TIniFile texts(Platform::ControlTextsPath());
  m_Parts->LoadTexts(texts);
}

TFleetTaskPage::~TFleetTaskPage() = default;

void TFleetTaskPage::BuildControls() {
  QWidget* p = pnCmdFT;
  // The route, the leg's figures and the task's controls run taller than the
  // command area at the window's initial size: the page scrolls there.
  Platform::ScrollWhenShort(p, QSize(310, 420));
  auto label = [p](const char* name, int x, int y, int w, int h = 16) {
    return Platform::MakeFormComponent<QLabel>(p, name, x, y, w, h);
  };
  auto combo = [p](const char* name, int x, int y, int w) {
    auto* c = new QComboBox(p);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 22);
    return c;
  };
  auto button = [p](const char* name, int x, int y) {
    auto* b = new QToolButton(p);
    b->setObjectName(name);
    b->setGeometry(x, y, 22, 22);
    b->setAutoRaise(true);
    return b;
  };
  pnCmdFT_lbWPs = new QListWidget(p);
  pnCmdFT_lbWPs->setObjectName("pnCmdFT_lbWPs");
  pnCmdFT_lbWPs->setGeometry(4, 4, 304, 108);
  pnCmdFT_lbWPs->setSelectionMode(QAbstractItemView::SingleSelection);
  pnCmdFT_chRepeat = new QCheckBox(p);
  pnCmdFT_chRepeat->setObjectName("pnCmdFT_chRepeat");
  pnCmdFT_chRepeat->setGeometry(4, 114, 250, 20);
  pnCmdFT_bnNeighbours = button("pnCmdFT_bnNeighbours", 286, 114);
  pnCmdFT_bnNeighbours->setText("...");
  pnCmdFT_bnNeighbours->hide();
  // The travel block.
  pnCmdFT_sComing = label("pnCmdFT_sComing", 4, 138, 84);
  pnCmdFT_vComing = label("pnCmdFT_vComing", 90, 138, 218);
  pnCmdFT_sDistance = label("pnCmdFT_sDistance", 4, 156, 84);
  pnCmdFT_vDistance = label("pnCmdFT_vDistance", 90, 156, 100);
  pnCmdFT_sSpeed = label("pnCmdFT_sSpeed", 4, 176, 84);
  auto* gauge = new QSlider(Qt::Horizontal, p);
  gauge->setObjectName("pnCmdFT_gSpeed");
  gauge->setGeometry(90, 174, 218, 20);
  gauge->setRange(0, kSpeedPositions);
  pnCmdFT_gSpeed = gauge;
  pnCmdFT_sTravel = label("pnCmdFT_sTravel", 4, 198, 84);
  pnCmdFT_vTravel = label("pnCmdFT_vTravel", 90, 198, 218);
  pnCmdFT_sUseFuel = label("pnCmdFT_sUseFuel", 4, 216, 84);
  pnCmdFT_vUseFuel = label("pnCmdFT_vUseFuel", 90, 216, 218);
  // The task type and its buttons.
  pnCmdFT_cbTaskType = combo("pnCmdFT_cbTaskType", 4, 240, 250);
  pnCmdFT_bnDuration = button("pnCmdFT_bnDuration", 258, 240);
  pnCmdFT_bnTemplate = button("pnCmdFT_bnTemplate", 284, 240);
  // Both open a pop-up menu; their pictures tell them apart (their hints name them).
  pnCmdFT_bnDuration->setIcon(p->style()->standardIcon(QStyle::SP_BrowserReload));
  pnCmdFT_bnTemplate->setIcon(p->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  // The task groups, each in its own band until Init stacks them on the first line.
  const int t = 268;
  pnCmdFT_cbTranMineral = combo("pnCmdFT_cbTranMineral", 4, t, 120);
  pnCmdFT_cbTranAction = combo("pnCmdFT_cbTranAction", 128, t, 180);
  pnCmdFT_sTranAction = label("pnCmdFT_sTranAction", 4, t + 28, 120);
  pnCmdFT_eTranAction = new QLineEdit(p);
  pnCmdFT_eTranAction->setObjectName("pnCmdFT_eTranAction");
  pnCmdFT_eTranAction->setGeometry(128, t + 26, 80, 22);
  pnCmdFT_sMemo = label("pnCmdFT_sMemo", 4, t + 60, 150, 64);
  pnCmdFT_sMemo->setWordWrap(true);
  pnCmdFT_sMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (int k = 0; k < 3; ++k) {
    const QByteArray s = QString("pnCmdFT_sMnr%1").arg(k).toLatin1(), v = QString("pnCmdFT_vMnr%1").arg(k).toLatin1();
    // Three rows 18 pixels apart, at 398, 416 and 434; Init moves them by one common distance so
    // the step stays.
    pnCmdFT_sMnr[k] = label(s.constData(), 160, t + 130 + 18 * k, 80);
    pnCmdFT_vMnr[k] = label(v.constData(), 240, t + 130 + 18 * k, 68);
  }
  // The bands start at fixed offsets from the first line at 268: patrol at 458, intercept at 518.
  // Init measures these offsets and takes them off again, so the spacing inside a group set here
  // is what remains on the page.
  const int patrol = t + 190;
  pnCmdFT_sIntercept = label("pnCmdFT_sIntercept", 4, patrol + 3, 100);
  pnCmdFT_cbPatrolRange = combo("pnCmdFT_cbPatrolRange", 108, patrol, 200);
  pnCmdFT_sPatrolWhom = label("pnCmdFT_sPatrolWhom", 4, patrol + 31, 100);
  pnCmdFT_cbPatrolWhom = combo("pnCmdFT_cbPatrolWhom", 108, patrol + 28, 200);
  const int intercept = patrol + 60;
  pnCmdFT_vITarget = label("pnCmdFT_vITarget", 4, intercept, 304);
  pnCmdFT_sICorrections = label("pnCmdFT_sICorrections", 4, intercept + 20, 150);
  pnCmdFT_vICorrections = label("pnCmdFT_vICorrections", 160, intercept + 20, 60);
  pnCmdFT_pnSplit = new QWidget(p);
  pnCmdFT_pnSplit->setObjectName("pnCmdFT_pnSplit");
  pnCmdFT_pnSplit->setGeometry(4, intercept + 44, 304, 44);
  // Both buttons are children of the small panel: that makes them exclusive of each other alone
  // and lets the panel hide and move them together.
  pnCmdFT_rbSplit0 = new QRadioButton(pnCmdFT_pnSplit);
  pnCmdFT_rbSplit0->setObjectName("pnCmdFT_rbSplit0");
  pnCmdFT_rbSplit0->setGeometry(0, 0, 300, 20);
  pnCmdFT_rbSplit1 = new QRadioButton(pnCmdFT_pnSplit);
  pnCmdFT_rbSplit1->setObjectName("pnCmdFT_rbSplit1");
  pnCmdFT_rbSplit1->setGeometry(0, 22, 300, 20);
  pnCmdFT_sTimeBomb = label("pnCmdFT_sTimeBomb", 160, intercept + 92, 80);
  pnCmdFT_vTimeBomb = label("pnCmdFT_vTimeBomb", 240, intercept + 92, 68);
  // HideTaskControls hides only the group of the type last shown, and at the start there is none,
  // so the task controls must begin hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{
           pnCmdFT_bnDuration, pnCmdFT_bnTemplate, pnCmdFT_cbTranMineral, pnCmdFT_cbTranAction, pnCmdFT_sTranAction,
           pnCmdFT_eTranAction, pnCmdFT_sMemo, pnCmdFT_sIntercept, pnCmdFT_cbPatrolRange, pnCmdFT_sPatrolWhom,
           pnCmdFT_cbPatrolWhom, pnCmdFT_vITarget, pnCmdFT_sICorrections, pnCmdFT_vICorrections, pnCmdFT_pnSplit,
           pnCmdFT_sTimeBomb, pnCmdFT_vTimeBomb})
    w->hide();
  for (int k = 0; k < 3; ++k) {
    pnCmdFT_sMnr[k]->hide();
    pnCmdFT_vMnr[k]->hide();
  }
  SetTravelVisible(false);
}

// Takes over the given gauge in the old one's place, with its name, geometry, range and
// visibility, and deletes the old one. Value and signal connections do not carry over, and
// pointers to the old gauge are dead afterwards.
void TFleetTaskPage::ReplaceSpeedGauge(QAbstractSlider* gauge) {
  if (gauge == nullptr || gauge == pnCmdFT_gSpeed) return;
  gauge->setParent(pnCmdFT);
  gauge->setObjectName("pnCmdFT_gSpeed");
  gauge->setGeometry(pnCmdFT_gSpeed->geometry());
  gauge->setRange(pnCmdFT_gSpeed->minimum(), pnCmdFT_gSpeed->maximum());
  // setParent leaves a widget hidden, so its visibility is set again. isHidden reads the old
  // gauge's own state; isVisible would also be false whenever the page is off screen.
  gauge->setVisible(!pnCmdFT_gSpeed->isHidden());
  delete pnCmdFT_gSpeed;
  pnCmdFT_gSpeed = gauge;
}

// Runs from the constructor, before parts can be set, and again whenever the texts are loaded
// anew. A missing key gives an empty text.
void TFleetTaskPage::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return Platform::ToQString(texts.ReadString("pnCmdFT", key, "").c_str()); };
  char key[32];
  // Builds keys such as sMColonize3 from a stem and a number. The buffer is shared by the calls,
  // so each key is read before the next one is made.
  auto numbered = [&](const char* stem, int k) {
    std::snprintf(key, sizeof key, "%s%d", stem, k);
    return read(key);
  };
  sNever = read("sNever");
  sPrevWP = read("sPrevWP");
  sNextWP = read("sNextWP");
  sDropWP = read("sDropWP");
  sCreateTfM = read("sCreateTfM");
  sTaskCustomize = read("sTaskCustomize");
  sNotSent = read("sNotSent");
  for (int k = 0; k < 5; ++k) sMColonize[k] = numbered("sMColonize", k);
  for (int k = 0; k < 3; ++k) sMRMining[k] = numbered("sMRMining", k);
  sRMRate = read("sRMRate");
  for (int k = 0; k < 2; ++k) sMMWFleet[k] = numbered("sMMWFleet", k);
  sMTRFleet0 = read("sMTRFleet0");
  sMSrapFleet0 = read("sMSrapFleet0");
  sUpgrade0 = read("sUpgrade0");
  sMMineLay0 = read("sMMineLay0");
  for (int k = 0; k < 4; ++k) sMBomb[k] = numbered("sMBomb", k);
  pnCmdFT_bnNeighbours->setToolTip(read("bnNeighbours"));
  pnCmdFT_bnDuration->setToolTip(read("bnDuration"));
  pnCmdFT_bnTemplate->setToolTip(read("bnTemplate"));
  m_Main.PageControls().pnCmdFT_bnAddWPs->setToolTip(read("bnAddWPs"));
  pnCmdFT_sDistance->setText(read("sDistance"));
  pnCmdFT_sSpeed->setText(read("sSpeed"));
  pnCmdFT_sTravel->setText(read("sTravel"));
  pnCmdFT_sUseFuel->setText(read("sUseFuel"));
  pnCmdFT_chRepeat->setText(read("chRepeat"));
  pnCmdFT_sIntercept->setText(read("sIntercept"));
  pnCmdFT_sPatrolWhom->setText(read("sPatrolWhom"));
  pnCmdFT_sTimeBomb->setText(read("sTimeBomb"));
  pnCmdFT_sICorrections->setText(read("sICorrections"));
  pnCmdFT_rbSplit0->setText(read("rbSplit0"));
  pnCmdFT_rbSplit1->setText(read("rbSplit1"));
  {
    // Emptying and refilling a box moves its current row; with the signals blocked nobody takes
    // that for a choice of the player. The three boxes are treated alike.
    const QSignalBlocker block(pnCmdFT_cbTaskType);
    pnCmdFT_cbTaskType->clear();
    // The order of these texts must follow the task type numbers, because Refresh and
    // ShowTaskControls use a task's Type() directly as the row.
    for (const TString& s : lblWayPointTaskF) pnCmdFT_cbTaskType->addItem(Label(s));
  }
  {
    const QSignalBlocker block(pnCmdFT_cbTranMineral);
    pnCmdFT_cbTranMineral->clear();
    for (const TString& s : lblMovingMineralF) pnCmdFT_cbTranMineral->addItem(Label(s));
  }
  {
    const QSignalBlocker block(pnCmdFT_cbTranAction);
    pnCmdFT_cbTranAction->clear();
    for (const TString& s : lblActionTransportTaskF) pnCmdFT_cbTranAction->addItem(Label(s));
  }
  for (int k = 0; k < 3; ++k) pnCmdFT_sMnr[k]->setText(Label(lblMineralF[k]));
  m_RT = Label(lblTimeRT);
  if (m_Parts) m_Parts->LoadTexts(texts);
}

void TFleetTaskPage::Init() {
  // Normally the copies already went with the game that was closed; copies
  // still held own only their tasks and points, never a world object.
  ++CopySerial;
  BaseWayPoints.reset();
  EditedWayPoints.reset();
  EditedFleetPtr = nullptr;
  // No group counts as shown, so the next HideTaskControls has nothing to put away.
  ShownTaskType = -1;
  // The task groups share one top line: each group moves up as a whole.
  const int top = pnCmdFT_cbTranMineral->y();
  auto moveUp = [](std::initializer_list<QWidget*> group, int by) {
    for (QWidget* w : group) w->move(w->x(), w->y() - by);
  };
  // The distance is worked out before the first widget moves: the patrol box goes from 458 up by
  // 190 to 268, and its second row from 486 to 296.
  moveUp({pnCmdFT_cbPatrolRange, pnCmdFT_sIntercept, pnCmdFT_sPatrolWhom, pnCmdFT_cbPatrolWhom},
         pnCmdFT_cbPatrolRange->y() - top);
  moveUp({pnCmdFT_vITarget, pnCmdFT_sICorrections, pnCmdFT_vICorrections}, pnCmdFT_vITarget->y() - top);
  // Measured once from the first row before the loop moves it; measured inside the loop, the later
  // rows would not move by the same distance.
  const int minerals = pnCmdFT_sMnr[0]->y() - top;
  for (int k = 0; k < 3; ++k) {
    char name[24];
    std::snprintf(name, sizeof name, "pnCmdFT_sMnr%d", k);
    if (auto* s = Platform::FindFormComponent<QWidget>(pnCmdFT, name)) s->move(s->x(), s->y() - minerals);
    std::snprintf(name, sizeof name, "pnCmdFT_vMnr%d", k);
    if (auto* v = Platform::FindFormComponent<QWidget>(pnCmdFT, name)) v->move(v->x(), v->y() - minerals);
  }
  // These stand alone on their line, so they go straight to the top. The split panel takes its two
  // buttons along.
  for (QWidget* w : {static_cast<QWidget*>(pnCmdFT_sMemo), pnCmdFT_pnSplit, static_cast<QWidget*>(pnCmdFT_sTimeBomb),
                     static_cast<QWidget*>(pnCmdFT_vTimeBomb)})
    w->move(w->x(), top);
  // Puts the value right behind its label. right() is the last pixel inside, so 1 leads to the
  // first free one and 2 is the gap: a label at 4 that is 150 wide puts the value at 156.
  pnCmdFT_vICorrections->move(pnCmdFT_sICorrections->geometry().right() + 1 + 2, pnCmdFT_vICorrections->y());
  if (m_Parts) m_Parts->Init();
}

// Raising CopySerial makes a method still waiting in a question give up when it returns, instead
// of writing into the freed route.
void TFleetTaskPage::Free() {
  ++CopySerial;
  BaseWayPoints.reset();
  EditedWayPoints.reset();
}

const TObject* TFleetTaskPage::EditedFleet() const { return EditedFleetPtr; }

// The target stays with the route or the world; the caller must not delete it.
TObject* TFleetTaskPage::WayPointTarget(int index) const {
  if (!EditedWayPoints || index < 0 || index >= EditedWayPoints->Count()) return nullptr;
  return (*EditedWayPoints)[index].Target;
}

// A waypoint without a target still gets an empty line, so list rows and waypoint indexes stay
// equal.
QString TFleetTaskPage::LineText(const TFleetWayPoint& w) {
  return w.Target != nullptr ? Platform::ToQString(w.Target->GetName().c_str()) : QString();
}

int TFleetTaskPage::SelectedLine() const { return pnCmdFT_lbWPs->currentRow(); }

bool TFleetTaskPage::HasSelectedWayPoint() const { return EditedWayPoints && SelectedLine() >= 0; }

// The edited route is compared with the untouched copy rather than flagged by each edit, so
// changing something back by hand clears the mark again.
void TFleetTaskPage::MarkDirty() {
  const bool dirty = EditedWayPoints && BaseWayPoints && !SameWayPoints(*EditedWayPoints, *BaseWayPoints);
  m_Main.MarkCommandPageDirty(cmdFleetTasks, dirty);
}

// The signals are blocked, so the callers must show the line's controls themselves. An index
// outside the list leaves no row selected, and SelectedLine then answers -1.
void TFleetTaskPage::RebuildList(int select) {
  const QSignalBlocker block(pnCmdFT_lbWPs);
  pnCmdFT_lbWPs->clear();
  if (EditedWayPoints)
    for (const TFleetWayPoint& w : EditedWayPoints->WayPoints) pnCmdFT_lbWPs->addItem(LineText(w));
  if (select >= 0 && select < pnCmdFT_lbWPs->count()) pnCmdFT_lbWPs->setCurrentRow(select);
}

void TFleetTaskPage::RunTaskTypeChanged() {
  if (m_Parts) m_Parts->TaskTypeChanged();
  else HideTaskControls();
}

// Does nothing unless a fleet is selected in the world; copies already held then stay as they are.
void TFleetTaskPage::Reload() {
  TListObject* selection = World().SelectedObject;
  if (selection == nullptr || selection->Type() != otFleet) return;
  {
    const QSignalBlocker block(pnCmdFT_cbTaskType);
    // The old task's controls are put away first, while the old copies and their tasks still
    // exist.
    pnCmdFT_cbTaskType->setCurrentIndex(-1);
  }
  RunTaskTypeChanged();
  ++CopySerial;
  EditedFleetPtr = static_cast<TFleet*>(selection);
  // Both copies are made from the same state of the fleet, one right after the other, so they
  // start equal and the page starts unmarked.
  BaseWayPoints = std::make_unique<TWayPoints>(*EditedFleetPtr);
  EditedWayPoints = std::make_unique<TWayPoints>(*EditedFleetPtr);
  m_Main.MarkCommandPageDirty(cmdFleetTasks, false);
  {
    const QSignalBlocker block(pnCmdFT_chRepeat);
    pnCmdFT_chRepeat->setChecked((EditedWayPoints->Flags & FLG_Repeat) != 0);
  }
  RebuildList(0);
  pnCmdFT_gSpeed->setRange(0, kSpeedPositions);
  ShowTaskControls(EditedWayPoints->Count() > 0 ? 0 : -1);
  Server().UniverseState |= usRedrawMap;
}

// Brings the held copies up to date from the fleet instead of replacing them, so CopySerial stays
// and the selected line is kept. An open task type list is left alone, as moving its row would
// disturb the player's choice.
void TFleetTaskPage::Refresh() {
  if (EditedFleetPtr == nullptr || !BaseWayPoints || !EditedWayPoints) return;
  const int sel = SelectedLine();
  // The comparison copy is updated too; otherwise a change that came from the fleet would count as
  // an edit of the player.
  BaseWayPoints->UpdateFromFleet(*EditedFleetPtr);
  const bool changed = EditedWayPoints->UpdateFromFleet(*EditedFleetPtr);
  const bool dropped = pnCmdFT_cbTaskType->view() != nullptr && pnCmdFT_cbTaskType->view()->isVisible();
  const TWayPoints& e = *EditedWayPoints;
  auto firstType = [&] { return e.Count() > 0 && e[0].Task != nullptr ? e[0].Task->Type() : -1; };
  // This branch wins when both flags are set; the gauge and the travel figures are then left as
  // they are.
  if (e.Flags & FLG_RunTask) {
    if (changed) RebuildList(sel);
    if (!dropped && sel == 0) {
      if (pnCmdFT_cbTaskType->currentIndex() != firstType()) {
        const QSignalBlocker block(pnCmdFT_cbTaskType);
        pnCmdFT_cbTaskType->setCurrentIndex(firstType());
      }
      RunTaskTypeChanged();
    }
  } else if (e.Flags & FLG_Complete) {
    RebuildList(sel);
    if ((sel == 0 || sel == 1) && e.Count() > 1) {
      const int position = SpeedGaugePosition(e[1].Warp);
      if (pnCmdFT_gSpeed->value() != position) {
        // Held so that moving the gauge does not bring a read-out of its own; UpdateTravelInfo
        // follows once at the end of this branch.
        ++TravelInfoHold;
        pnCmdFT_gSpeed->setValue(position);
        --TravelInfoHold;
      }
      if (sel == 1 && pnCmdFT_lbWPs->count() > 0) SetElided(pnCmdFT_vComing, pnCmdFT_lbWPs->item(0)->text());
    }
    if (sel == 0 && !dropped && firstType() != pnCmdFT_cbTaskType->currentIndex()) {
      {
        const QSignalBlocker block(pnCmdFT_cbTaskType);
        pnCmdFT_cbTaskType->setCurrentIndex(firstType());
      }
      RunTaskTypeChanged();
    }
    UpdateTravelInfo(sel);
  }
  {
    const QSignalBlocker block(pnCmdFT_chRepeat);
    pnCmdFT_chRepeat->setChecked((e.Flags & FLG_Repeat) != 0);
  }
  UpdateNeighboursButton();
}

void TFleetTaskPage::UpdateNeighboursButton() {
  if (!EditedWayPoints || EditedFleetPtr == nullptr) return;
  TFleet* fleet = EditedFleetPtr;
  const bool atPlanet = (fleet->Object.Flags & ofAtPlanet) != 0;
  // A reference into the main window's selection: the assignments below change it there. A fleet
  // that left its planet clears it, one that arrived takes the first planet among its neighbours,
  // and a planet already set is kept while the fleet stays.
  TListObject*& planet = m_Main.Selection().SelectionPlanet;
  if (planet != nullptr && !atPlanet) planet = nullptr;
  else if (planet == nullptr && atPlanet && fleet->Neighbours != nullptr) planet = fleet->Neighbours->FirstPlanet();
  const int line = SelectedLine();
  bool visible = false;
  if (line == 0) {
    visible = fleet->Neighbours != nullptr;
  } else if (line > 0 && line < EditedWayPoints->Count()) {
    const TObject* t = (*EditedWayPoints)[line].Target;
    // The point test must come before the cast, since a point is no TListObject.
    visible = t != nullptr && !IsPoint(t) && static_cast<const TListObject*>(t)->Neighbours != nullptr;
  }
  pnCmdFT_bnNeighbours->setVisible(visible);
}

void TFleetTaskPage::Send() {
  if (!BaseWayPoints || !EditedWayPoints || EditedFleetPtr == nullptr) return;
  // Reload starts from the world's selected object, so after a successful send the page is back on
  // the first line with fresh, equal copies.
  if (SendWaypointChanges(*EditedWayPoints, *EditedFleetPtr, *BaseWayPoints)) {
    Reload();
    FocusSelectedWayPoint();
    return;
  }
  // Commands cannot go now: the edits stay, and the player is told why.
  m_Main.MarkCommandPageDirty(cmdFleetTasks, true);
  if (Tell) Tell(sNotSent);
}

void TFleetTaskPage::Cancel() {
  Reload();
  FocusSelectedWayPoint();
}

// Selecting from code blocks the list's signal and shows the controls directly, so they are shown
// once.
void TFleetTaskPage::SelectWayPoint(int index) {
  if (!EditedWayPoints || index < 0 || index >= EditedWayPoints->Count()) return;
  {
    const QSignalBlocker block(pnCmdFT_lbWPs);
    pnCmdFT_lbWPs->setCurrentRow(index);
  }
  ShowTaskControls(index);
  FocusSelectedWayPoint();
}

void TFleetTaskPage::FocusSelectedWayPoint() {
  if (!HasSelectedWayPoint()) return;
  const int line = SelectedLine();
  if (line >= EditedWayPoints->Count()) return;
  // Focusing an object may move the keyboard focus; it is given back at the end, so the player can
  // go on in the same control. One that has been hidden or disabled meanwhile is passed over.
  QWidget* focused = m_Main.Window()->focusWidget();
  TObject* target = (*EditedWayPoints)[line].Target;
  // A route that starts in open space has only a point there, so the fleet itself is focused in
  // its place.
  if (line == 0 && IsPoint(target)) {
    m_Main.FocusPageObject(EditedFleetPtr);
  } else {
    m_Main.FocusPageObject(target);
    m_Main.ShowPointReadout(line, target);
  }
  if (focused != nullptr && focused->isEnabled() && focused->isVisible()) focused->setFocus();
}

// Works from ShownTaskType, the type on screen, not from the box's row. It must therefore run
// before that field takes the new type, or the old group would stay visible.
void TFleetTaskPage::HideTaskControls() {
  auto hide = [](std::initializer_list<QWidget*> group) {
    for (QWidget* w : group) w->hide();
  };
  switch (ShownTaskType) {
    case wtNoTask:
    case wtRoute:
      hide({pnCmdFT_bnDuration});
      break;
    case wtTransport:
      hide({pnCmdFT_bnTemplate, pnCmdFT_cbTranMineral, pnCmdFT_cbTranAction, pnCmdFT_sTranAction, pnCmdFT_eTranAction,
            pnCmdFT_bnDuration});
      break;
    case wtColonize:
    case wtMergeWithFleet:
    case wtCatchSelfFleet:
    case wtTransferFleet:
    case wtUpgradeFleet:
    case wtScrapFleet:
      hide({pnCmdFT_sMemo});
      break;
    case wtRemoteMining:
      hide({pnCmdFT_sMemo, pnCmdFT_bnDuration});
      for (int k = 0; k < 3; ++k) hide({pnCmdFT_sMnr[k], pnCmdFT_vMnr[k]});
      break;
    case wtPatrol:
      hide({pnCmdFT_sIntercept, pnCmdFT_cbPatrolRange, pnCmdFT_sPatrolWhom, pnCmdFT_cbPatrolWhom, pnCmdFT_bnDuration});
      break;
    case wtIntercept:
      hide({pnCmdFT_vITarget, pnCmdFT_sICorrections, pnCmdFT_vICorrections});
      // An intercept task must not leave the gauge locked for the task that follows it.
      pnCmdFT_gSpeed->setEnabled(true);
      break;
    case wtLayMine:
      hide({pnCmdFT_sMemo, pnCmdFT_bnDuration});
      break;
    case wtSplitFleet:
      hide({pnCmdFT_pnSplit});
      break;
    case wtBombPlanet:
      hide({pnCmdFT_sMemo, pnCmdFT_bnDuration, pnCmdFT_sTimeBomb, pnCmdFT_vTimeBomb});
      break;
    default:
      break;
  }
}

void TFleetTaskPage::SetTravelVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{pnCmdFT_sComing, pnCmdFT_vComing, pnCmdFT_sDistance,
                                                    pnCmdFT_vDistance, pnCmdFT_sSpeed, pnCmdFT_gSpeed, pnCmdFT_sTravel,
                                                    pnCmdFT_vTravel, pnCmdFT_sUseFuel, pnCmdFT_vUseFuel})
    w->setVisible(visible);
}

// The hold is raised for the whole method because setting the gauge and the task controls can each
// ask for travel figures. Both ways out must lower it again, or the figures would never be updated
// any more.
void TFleetTaskPage::ShowTaskControls(int line) {
  ++TravelInfoHold;
  const int count = EditedWayPoints ? EditedWayPoints->Count() : 0;
  // Travel figures need a leg, so a route of one waypoint has none.
  const bool travel = line >= 0 && count > 1;
  // Switches the block only when its state differs. The one label stands for all ten widgets,
  // which is why SetTravelVisible must always switch them together.
  if (travel == pnCmdFT_sComing->isHidden()) SetTravelVisible(travel);
  UpdateNeighboursButton();
  if (line < 0 || line >= count) {
    {
      const QSignalBlocker block(pnCmdFT_cbTaskType);
      pnCmdFT_cbTaskType->setCurrentIndex(-1);
    }
    RunTaskTypeChanged();
    --TravelInfoHold;
    if (m_Parts) m_Parts->LineShown(-1);
    return;
  }
  const TWayPoints& e = *EditedWayPoints;
  if (count > 1) {
    const int leg = line == 0 ? 1 : line;
    pnCmdFT_sComing->setText(line == 0 ? sNextWP : sPrevWP);
    const int other = line == 0 ? 1 : line - 1;
    if (other < pnCmdFT_lbWPs->count()) SetElided(pnCmdFT_vComing, pnCmdFT_lbWPs->item(other)->text());
    pnCmdFT_gSpeed->setValue(std::min(SpeedGaugePosition(e[leg].Warp), kSpeedPositions));
  }
  const bool dropped = pnCmdFT_cbTaskType->view() != nullptr && pnCmdFT_cbTaskType->view()->isVisible();
  if (!dropped) {
    // A waypoint without a task is shown as wtNoTask, which has its own row in the box.
    const int type = e[line].Task != nullptr ? static_cast<int>(e[line].Task->Type()) : static_cast<int>(wtNoTask);
    if (pnCmdFT_cbTaskType->currentIndex() != type) {
      const QSignalBlocker block(pnCmdFT_cbTaskType);
      pnCmdFT_cbTaskType->setCurrentIndex(type);
    }
    RunTaskTypeChanged();
  }
  // Only the outermost call computes the figures; an inner one leaves them to the caller that
  // holds the count.
  if (--TravelInfoHold == 0) UpdateTravelInfo(line);
  if (m_Parts) m_Parts->LineShown(line);
}

// Needs a selected line and at least two waypoints; otherwise the old texts stay, hidden with the
// travel block.
void TFleetTaskPage::UpdateTravelInfo(int line) {
  if (!EditedWayPoints || EditedFleetPtr == nullptr || EditedWayPoints->Count() < 2 || line < 0) return;
  // Redisplay, and DropWayPoint when it adds a marker's points, raise TargetChangeCount to 1
  // around ShowTaskControls. The estimate can so tell a changed route from a line that was merely
  // selected, which passes false.
  const TRouteEstimate e =
      EstimateRouteLeg(*EditedWayPoints, line, *EditedFleetPtr, TargetChangeCount == 1, CommonSet(csAutoSpeed));
  if (e.ChosenWarp >= 0) {
    // The walk chose the leg's warp: the gauge follows without a second read-out.
    ++TravelInfoHold;
    pnCmdFT_gSpeed->setValue(std::min(SpeedGaugePosition(static_cast<uint8_t>(e.ChosenWarp)), kSpeedPositions));
    --TravelInfoHold;
  }
  const TTravelTexts t = FormatTravelTexts(e, sNever, m_RT);
  pnCmdFT_vDistance->setText(t.Distance);
  pnCmdFT_vTravel->setText(t.Travel);
  pnCmdFT_vTravel->setToolTip(t.TravelHint);
  pnCmdFT_vTravel->setStyleSheet(Colour(t.TravelNever ? kNeverColour : kTravelColour));
  pnCmdFT_vUseFuel->setText(t.Fuel);
  pnCmdFT_vUseFuel->setStyleSheet(Colour(t.FuelShort ? kNeverColour : kTravelColour));
}

// Shows the page again after a change of the route. Without rebuild the caller must already have
// brought the list's rows in line, because ShowTaskControls takes the name of the neighbouring
// waypoint from the list.
void TFleetTaskPage::Redisplay(int line, bool rebuild) {
  if (rebuild) RebuildList(line);
  else {
    const QSignalBlocker block(pnCmdFT_lbWPs);
    pnCmdFT_lbWPs->setCurrentRow(line);
  }
  ++TargetChangeCount;
  ShowTaskControls(line);
  --TargetChangeCount;
  FocusSelectedWayPoint();
  Server().UniverseState |= usRedrawMap;
  MarkDirty();
}

void TFleetTaskPage::AddWayPointAt(TObject* target, bool copyTask) { AddWayPoint(target, copyTask); }

// Takes over a target that is a point: where the route refuses it, it is deleted here, so the
// caller must not use it afterwards.
bool TFleetTaskPage::AddWayPoint(TObject* target, bool copyTask) {
  // The page is brought up first, and the copies are checked only after that.
  m_Main.SetCommandMode(cmdFleetTasks);
  if (!EditedWayPoints || EditedFleetPtr == nullptr) {
    DeleteIfPoint(target);
    return false;
  }
  TMarker* marker = nullptr;
  target = MarkerTarget(target, marker);
  // With no line selected, -1 becomes 0 and the new waypoint goes in after the first.
  const int after = std::max(SelectedLine(), 0);
  const int index = EditedWayPoints->InsertWayPoint(after, *EditedFleetPtr, target, copyTask);
  if (index < 0) {
    DeleteIfPoint(target);
    return false;
  }
  const uint32_t copies = CopySerial;
  if (marker != nullptr) AddMarkerWayPoints(marker, index, copyTask);
  // The marker's question ran a loop of its own: copies made afresh meanwhile
  // are shown as they are.
  if (copies != CopySerial) return false;
  // The waypoint just inserted is selected, not the last of the marker's points. The list is
  // rebuilt because several lines may be new.
  Redisplay(index, true);
  return true;
}

// Offers the points of a line marker as further waypoints after the given one. True means that at
// least one was added; the caller must then rebuild the list, as only the route is changed here.
bool TFleetTaskPage::AddMarkerWayPoints(TObject* object, int after, bool copyTask) {
  if (!CommonSet(csCopyMWP) || !EditedWayPoints || EditedFleetPtr == nullptr || object == nullptr ||
      object->Type() != otMarker)
    return false;
  const auto* marker = static_cast<const TMarker*>(object);
  if (!marker->Shape || (marker->Shape->Type() != mtLine && marker->Shape->Type() != mtMultiLine)) return false;
  // The question runs a loop of its own while the game goes on: the marker may
  // go and the route copies be made afresh meanwhile. Its points are taken
  // now, and nothing is added when the copies have changed.
  std::vector<TPoint> points;
  if (marker->Shape->Type() == mtLine) points.push_back(static_cast<const TMarkerLine*>(marker->Shape.get())->Pair);
  else points = static_cast<const TMarkerMultiLine*>(marker->Shape.get())->Points;
  const bool line = marker->Shape->Type() == mtLine;
  const uint32_t copies = CopySerial;
  if (!Confirm(Label(lblCommonF[1]), sCreateTfM)) return false;
  // Asked again after the question, since the fleet and both copies may have been replaced while
  // it was open.
  if (copies != CopySerial || !EditedWayPoints || EditedFleetPtr == nullptr) return false;
  // Coordinates run from 0 to the size less one: on a map of 1000, 999 is inside and 1000 is not.
  const int32_t last = MapSize() - 1;
  auto inside = [last](const TPoint& p) { return p.x >= 0 && p.x <= last && p.y >= 0 && p.y <= last; };
  TWayPoints& e = *EditedWayPoints;
  if (after < 0 || after >= e.Count()) return false;
  if (line) {
    const TPoint end = points.front();
    if (e.Count() >= MaxWayPoints || !inside(end)) return false;
    auto* point = new TDeepSpace(end.x, end.y);
    // The route owns the point only when the insertion succeeds; a refused one is still ours to
    // delete.
    if (e.InsertWayPoint(after, *EditedFleetPtr, point, copyTask) < 0) {
      delete point;
      return false;
    }
    return true;
  }
  const int before = e.Count();
  int at = after;
  for (const TPoint& p : points) {
    // A full route ends the loop but keeps the points already added; a point off the map is only
    // passed over.
    if (e.Count() >= MaxWayPoints) break;
    if (!inside(p)) continue;
    auto* point = new TDeepSpace(p.x, p.y);
    const int index = e.InsertWayPoint(at, *EditedFleetPtr, point, copyTask);
    // A point the route refuses (the same as the one before) is skipped.
    if (index < 0) delete point;
    else at = index;
  }
  return e.Count() != before;
}

bool TFleetTaskPage::DeleteWayPoint(int index) {
  if (!EditedWayPoints || !EditedWayPoints->DeleteWayPoint(index)) return false;
  // Read before the row is taken out, because the list moves its current row by itself when that
  // row goes.
  const int selected = SelectedLine();
  {
    const QSignalBlocker block(pnCmdFT_lbWPs);
    // takeItem hands the row over to the caller, so it has to be deleted here.
    delete pnCmdFT_lbWPs->takeItem(index);
  }
  // The row number is kept, not the waypoint: with five waypoints and row 3 selected, deleting 1
  // leaves row 3, now the former waypoint 4. Deleting the last of four while it is selected gives
  // min(3, 2), row 2.
  const int line = std::max(0, std::min(selected, EditedWayPoints->Count() - 1));
  Redisplay(line, false);
  return true;
}

void TFleetTaskPage::DropWayPoint(int index, TObject* target) {
  if (target == nullptr || !EditedWayPoints || EditedFleetPtr == nullptr || index < 0 ||
      index >= EditedWayPoints->Count() || (index == 0 && (EditedWayPoints->Flags & FLG_Complete)) ||
      target == (*EditedWayPoints)[index].Target) {
    DeleteIfPoint(target);
    return;
  }
  TWayPoints& e = *EditedWayPoints;
  // Positions are compared, not objects, so a point lying exactly on a neighbouring planet counts
  // too. Two waypoints at one place would make a leg without length, so the player is asked to
  // delete the dragged one instead.
  const bool onPrevious =
      index >= 1 && e[index - 1].Target != nullptr && e[index - 1].Target->Position == target->Position;
  const bool onNext = !onPrevious && index + 1 < e.Count() && e[index + 1].Target != nullptr &&
                      e[index + 1].Target->Position == target->Position;
  if (onPrevious || onNext) {
    DeleteIfPoint(target);
    const uint32_t copies = CopySerial;
    // The copies made afresh while the question showed are not the ones asked about.
    if (Confirm(sDropWP, Label(lblCommonF[12])) && copies == CopySerial) {
      DeleteWayPoint(index);
      MarkDirty();
    }
    return;
  }
  TMarker* marker = nullptr;
  target = MarkerTarget(target, marker);
  // A route cannot lead to the fleet that flies it; a point at its present place is used instead.
  if (target == EditedFleetPtr) target = new TDeepSpace(EditedFleetPtr->Position.x, EditedFleetPtr->Position.y);
  TFleetWayPoint& w = e[index];
  w.SetTarget(target);
  // An intercept task keeps a target pointer of its own, which must follow the waypoint's. A point
  // cannot be intercepted, so the task then has none.
  if (w.Task != nullptr && w.Task->Type() == wtIntercept)
    static_cast<TInterceptTask*>(w.Task)->Target = IsPoint(target) ? nullptr : static_cast<TListObject*>(target);
  const uint32_t copies = CopySerial;
  const bool added = marker != nullptr && AddMarkerWayPoints(marker, index, false);
  // The marker's question ran a loop of its own: the waypoint changed above
  // belongs to copies that are gone when they were made afresh meanwhile.
  if (copies != CopySerial || !EditedWayPoints || index >= EditedWayPoints->Count()) return;
  // The marker's points made the list longer, so it is rebuilt; without them the one changed line
  // gets its new text in place.
  if (added) {
    RebuildList(index);
    ++TargetChangeCount;
    ShowTaskControls(index);
    --TargetChangeCount;
    Server().UniverseState |= usRedrawMap;
  } else {
    if (index < pnCmdFT_lbWPs->count()) pnCmdFT_lbWPs->item(index)->setText(LineText((*EditedWayPoints)[index]));
    {
      const QSignalBlocker block(pnCmdFT_lbWPs);
      pnCmdFT_lbWPs->setCurrentRow(index);
    }
    ShowTaskControls(index);
    Server().UniverseState |= usRedrawMap;
  }
  FocusSelectedWayPoint();
  MarkDirty();
}

int TFleetTaskPage::WayPointAt(const TPoint& p) {
  if (!EditedWayPoints) return 0;
  // Without a back buffer there is no map scale, and 0 is passed.
  return EditedWayPoints->NearestWayPointAt(p, MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0);
}

int TFleetTaskPage::FindWayPointByTarget(const TObject* object) const {
  return EditedWayPoints ? EditedWayPoints->FindByTarget(object) : -1;
}

void TFleetTaskPage::bnAddWPsClick() {
  // A checkable button has already switched when its click is handled, so isChecked gives the new
  // state.
  m_Main.SetMapCursor(m_Main.PageControls().pnCmdFT_bnAddWPs->isChecked() ? 8 : 7);
}

}  // namespace Game
