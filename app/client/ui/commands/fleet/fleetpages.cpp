// The fleet information page (the merge and split pages are in fleetmerge.cpp
// and fleetsplit.cpp): the ship groups, the fleet's figures, cargo and
// fuel, the battle plan of the picked group, the immediate splits and the local
// rename.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/fleets/fleet.h"
#include "client/session/universe.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/commands/fleet/fleetfigures.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/commands/fleet/orename.h"
#include "client/ui/commands/fleet/shipline.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/gauges/cargogauge.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/gdi/fonts.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"
#include "platform/ui/scrolledpanel.h"

namespace Game {

// Shows the selected fleet's groups and figures and turns the clicks on them into commands, page
// changes or a local rename. Show rebuilds the ship list from the model, and each line carries its
// group index, through which the press and combo handlers get back to the group. Handlers that ask
// a question first hold the fleet in a THeldObject and look it up again afterwards, because the
// dialog runs an event loop in which the model and the selection can change. m_Filling is set
// while code changes the list or combo, and cbBPlanChange does nothing during that time.
TFleet* SelectedFleet() {
  return World().SelectedObject != nullptr && World().SelectedObject->Type() == otFleet
             ? static_cast<TFleet*>(World().SelectedObject)
             : nullptr;
}

namespace {

QString Q(const std::string& text) { return Platform::ToQString(text.c_str()); }
QString Q(const TString& text) { return Platform::ToQString(text.c_str()); }

std::string NoneText() { return TechnologyLabels[tlNone].c_str(); }

// Forwards the presses on a list's lines with the line and the screen point.
class TPressFilter : public QObject {
 public:
  // The list is the filter's parent, so the filter is deleted together with it.
  TPressFilter(QListWidget* list, std::function<void(Qt::MouseButton, int, const QPoint&)> handler)
      : QObject(list), m_List(list), m_Handler(std::move(handler)) {}
  // The filter is installed on the list's viewport, so the event position is already in the
  // coordinates that indexAt expects. It sees the press before the list does.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(e);
    const QModelIndex index = m_List->indexAt(mouse->position().toPoint());
    // A press on the empty space below the lines is reported as line -1, which lbShipsMouseDown
    // ignores.
    m_Handler(mouse->button(), index.isValid() ? index.row() : -1, mouse->globalPosition().toPoint());
    // A right press ends here and never reaches the list. Other presses go on to it, so its own
    // selection and itemClicked still work.
    return mouse->button() == Qt::RightButton;
  }

 private:
  QListWidget* m_List;
  std::function<void(Qt::MouseButton, int, const QPoint&)> m_Handler;
};

bool AskConfirm(const QString& title, const QString& text) {
  return Platform::AskOkCancel(MainWindowWidget(), title, text);
}

// The fleet the player chose before a question or a dialog, found again after
// it: the selected fleet still, and still in the world.
TFleet* ChosenFleetAgain(const THeldObject& chosen) {
  TListObject* fleet = chosen.Find(otFleet);
  return fleet != nullptr && fleet == SelectedFleet() ? static_cast<TFleet*>(fleet) : nullptr;
}

// The name is both input and result: it fills the dialog at first and is overwritten only when the
// dialog is accepted, so a cancelled rename leaves the caller's text alone.
bool AskName(const std::string& kind, std::string& name) {
  TFRename dialog(MainWindowWidget());
  dialog.HelpContext = 519;
  dialog.FirstCaption = kind;
  dialog.Name = name;
  // Must be created before exec and live until the return, so that the mark covers the whole time
  // the dialog is open.
  const TModalOpenMark modal;
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.Name;
  return true;
}

void ClearActiveControl(TMainServices& main) {
  if (QWidget* focused = main.Window()->focusWidget()) focused->clearFocus();
}

}  // namespace

TFleetItemsPage::TFleetItemsPage(TMainServices& main) : QObject(main.Window()), m_Main(main) {
  QWidget* panel = Platform::FindFormComponent<QWidget>(main.Window(), "pnCmdFI");
  // A page taller than the command area at the window's initial size scrolls.
  Platform::ScrollWhenShort(panel, QSize(310, 358));
  lbShips = Platform::MakeFormComponent<QListWidget>(panel, "pnCmdFI_lbShips", 4, 4, 190, 118);
  lbShips->setItemDelegate(new TShipLineDelegate(lbShips, 13));
  lbShips->setCursor(Qt::WhatsThisCursor);
  lbShips->viewport()->installEventFilter(new TPressFilter(
      lbShips, [this](Qt::MouseButton b, int line, const QPoint& at) { lbShipsMouseDown(b, line, at); }));
  // This button is not made here but taken from the shared page controls. Its geometry is relative
  // to the new parent, and setParent hides a widget, so without the show call below it would stay
  // invisible.
  bnMerge = main.PageControls().pnCmdFI_bnMerge;
  bnMerge->setParent(panel);
  bnMerge->setGeometry(200, 4, 106, 22);
  bnMerge->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bnMerge->show();
  bnSplitSample = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFI_bnSplitSample", 200, 28, 106, 22);
  bnSplitDesign = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFI_bnSplitDesign", 200, 52, 106, 22);
  bnSplitAll = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFI_bnSplitAll", 200, 76, 106, 22);
  bnRename = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFI_bnRename", 200, 100, 106, 22);
  struct TPair {
    QLabel** s;
    QLabel** v;
    const char* sName;
    const char* vName;
  };
  // Each row holds the addresses of two label members and their component names. The loop below
  // assigns the members through these addresses, so they must not be read before it has run.
  const TPair pairs[] = {{&sERange, &vERange, "pnCmdFI_sERange", "pnCmdFI_vERange"},
                         {&sOptWarp, &vOptWarp, "pnCmdFI_sOptWarp", "pnCmdFI_vOptWarp"},
                         {&sArmor, &vArmor, "pnCmdFI_sArmor", "pnCmdFI_vArmor"},
                         {&sShield, &vShield, "pnCmdFI_sShield", "pnCmdFI_vShield"},
                         {&sDamage, &vDamage, "pnCmdFI_sDamage", "pnCmdFI_vDamage"},
                         {&sPower, &vPower, "pnCmdFI_sPower", "pnCmdFI_vPower"},
                         {&sSweepMine, &vSweepMine, "pnCmdFI_sSweepMine", "pnCmdFI_vSweepMine"},
                         {&sScanRange, &vScanRange, "pnCmdFI_sScanRange", "pnCmdFI_vScanRange"},
                         {&sCloak, &vCloak, "pnCmdFI_sCloak", "pnCmdFI_vCloak"}};
  // Nine rows of 15 pixels run from 128 to 263. The gap of 3 then puts the first mineral row at
  // 266.
  int y = 128;
  for (const TPair& pair : pairs) {
    *pair.s = Platform::MakeFormComponent<QLabel>(panel, pair.sName, 4, y, 150, 15);
    *pair.v = Platform::MakeFormComponent<QLabel>(panel, pair.vName, 156, y, 150, 15);
    y += 15;
  }
  y += 3;
  // The minerals stand two by two: 0 and 1 at x 4 and 156 in row 266, 2 and 3 at the same places
  // in row 281.
  for (int i = 0; i < 4; ++i) {
    const int x = i % 2 == 0 ? 4 : 156;
    const int row = y + (i / 2) * 15;
    sMnr[i] = Platform::MakeFormComponent<QLabel>(panel, QString("pnCmdFI_sMnr%1").arg(i).toLatin1().constData(), x,
                                                  row, 90, 15);
    vMnr[i] = Platform::MakeFormComponent<QLabel>(panel, QString("pnCmdFI_vMnr%1").arg(i).toLatin1().constData(),
                                                  x + 92, row, 58, 15);
  }
  // From 266 this gives 298 for the fuel gauge, 314 for the cargo gauge and 333 for the combo. The
  // combo ends at 355, just inside the page height of 358 given to ScrollWhenShort. A further row
  // needs that height raised too.
  y += 32;
  gFuel = Platform::MakeFormComponent<TCargoGauge>(panel, "pnCmdFI_gFuel", 4, y, 302, 13);
  gFuel->SetForeColor(Platform::clFuchsia);
  gFuel->SetOutMask("%d / %dmg");
  gCargo = Platform::MakeFormComponent<TCargoHoldGauge>(panel, "pnCmdFI_gCargo", 4, y + 16, 302, 13);
  gCargo->SetOutMask("%d / %dkT");
  sBPlan = Platform::MakeFormComponent<QLabel>(panel, "pnCmdFI_sBPlan", 4, y + 36, 120, 20);
  cbBPlan = Platform::MakeFormComponent<QComboBox>(panel, "pnCmdFI_cbBPlan", 126, y + 35, 180, 22);

  connect(lbShips, &QListWidget::itemClicked, this, [this] { lbShipsClick(); });
  // activated is sent for a choice by the user, even of the entry already shown, and not for
  // setCurrentIndex. Setting the combo from code therefore opens no question or editor.
  connect(cbBPlan, &QComboBox::activated, this, [this] { cbBPlanChange(); });
  connect(bnMerge, &QToolButton::clicked, this, &TFleetItemsPage::bnMergeClick);
  connect(bnSplitSample, &QPushButton::clicked, this, &TFleetItemsPage::bnSplitSampleClick);
  connect(bnSplitDesign, &QPushButton::clicked, this, &TFleetItemsPage::bnSplitDesignClick);
  connect(bnSplitAll, &QPushButton::clicked, this, &TFleetItemsPage::bnSplitAllClick);
  connect(bnRename, &QPushButton::clicked, this, &TFleetItemsPage::bnRenameClick);

  // DesignPreview gets no default here, so lbShipsMouseDown tests it before the call.
  Dialogs.Confirm = AskConfirm;
  Dialogs.Rename = AskName;
  Dialogs.BattlePlan = [this](const std::string& caption, const TBattlePlan& plan, TFleet* fleet) {
    const TModalOpenMark modal(&m_Main);
    ShowBattlePlan(m_Main.Window(), caption, plan, fleet);
  };
}

void TFleetItemsPage::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return texts.ReadString("pnCmdFI", key, ""); };
  DelTitle = read("DelLBP");
  static const char* const kKeys[] = {"sERange", "sOptWarp",   "sArmor",        "sShield",       "sDamage",
                                      "sPower",  "sSweepMine", "sScanRange",    "sCloak",        "sBPlan",
                                      "bnMerge", "bnSplitAll", "bnSplitDesign", "bnSplitSample", "bnRename"};
  // The text key is also the tail of the component name: "sArmor" is read from the texts and set
  // on "pnCmdFI_sArmor". A control that is not found is passed over.
  for (const char* key : kKeys) {
    const std::string name = std::string("pnCmdFI_") + key;
    if (auto* control = Platform::FindFormComponent<QWidget>(m_Main.Window(), name.c_str()))
      Platform::SetControlCaption(control, Q(read(key)));
  }
  m_Filling = true;
  cbBPlan->clear();
  // The order carries meaning: UpdateCombo shows 0 for a design without a plan of its own and 1
  // for one with it, and cbBPlanChange takes 0 as dropping the plan and the other entries as
  // opening the editor.
  for (const char* key : {"BPDefault", "BPLocal", "BPChange"}) cbBPlan->addItem(Q(read(key)));
  cbBPlan->setCurrentIndex(0);
  m_Filling = false;
  for (int i = 0; i < 4; ++i) sMnr[i]->setText(Q(lblMovingMineralF[i]));
}

void TFleetItemsPage::Init() { gFuel->SetReadOnly(true); }

int TFleetItemsPage::lbShipsIndex() const { return lbShips->currentRow(); }

void TFleetItemsPage::Show() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  m_Filling = true;
  // Read before the clear, which would lose it, so that a refresh keeps the player's place in the
  // list.
  const int remembered = lbShips->currentRow();
  lbShips->clear();
  std::vector<TDesignListLine> lines;
  fleet->FillDesignList(lines);
  for (const TDesignListLine& line : lines) {
    auto* item = new QListWidgetItem(Q(line.Name));
    // The row need not equal the group index, so the handlers read the group from here.
    item->setData(Qt::UserRole, static_cast<int>(line.Group));
    item->setData(ShipLineCountRole, line.Group < fleet->Groups.size() ? fleet->Groups[line.Group].Count : 0);
    item->setData(ShipLineDamageRole, GroupDamagePercent(*fleet, line.Group));
    lbShips->addItem(item);
  }
  const int count = lbShips->count();
  // Keeps the remembered row as far as the new list allows. With row 4 remembered and three lines
  // left, min(4, 2) picks row 2. With nothing remembered the first line is picked, and an empty
  // list gives -1.
  int pick = remembered == -1 ? (count > 0 ? 0 : -1) : std::min(remembered, count - 1);
  if (remembered != -1 && pick < 1) pick = count > 0 ? 0 : -1;
  lbShips->setCurrentRow(pick);
  m_Filling = false;
  // Setting the row from code sends no itemClicked, so the combo has to be brought in line by
  // hand. An index of -1 leaves it as it is.
  UpdateCombo(pick);

  gFuel->SetCargoCapacity(fleet->GetFuelCapacity());
  gFuel->SetCargoAmount(fleet->Fuel);
  gCargo->SetCargoCapacity(fleet->GetCargoCapacity());
  gCargo->SetCargoAmount(fleet->CargoAmounts);
  for (int i = 0; i < 4; ++i) vMnr[i]->setText(QString("%1kT").arg(fleet->CargoAmounts[i]));

  // Without a player of our own the technologies are null, and the shield total then counts none.
  const TFleetFigures f =
      SumFleetFigures(*fleet, PlayerState().SelfPlayer != nullptr ? &PlayerState().SelfPlayer->Technologies : nullptr);
  const std::string none = NoneText();
  vERange->setText(QString("%1LY").arg(fleet->GetMaxRange()));
  const int warp = fleet->GetOptimalWarp();
  // A warp outside the label table gives an empty text instead of reading past its ends.
  vOptWarp->setText(warp >= 0 && warp < lblWayPointWarpCount ? Q(lblWayPointWarpF[warp]) : QString());
  vArmor->setText(QString("%1dp").arg(f.Armour));
  vShield->setText(QString("%1dp").arg(f.Shield));
  vDamage->setText(Q(DamageText(f, none)));
  vPower->setText(Q(PowerText(f, none)));
  vSweepMine->setText(Q(SweepText(f, none)));
  vCloak->setText(Q(CloakText(fleet->GetCloakPercent(), none)));
  vScanRange->setText(Q(ScanRangeText(fleet->ScanRanges[0], fleet->ScanRanges[1], HalfSectorYears(), none)));

  bnMerge->setEnabled(fleet->Neighbours != nullptr);
  const TSplitButtons split = SplitButtonsFor(*fleet);
  bnSplitSample->setEnabled(split.Sample);
  bnSplitDesign->setEnabled(split.Design);
  bnSplitAll->setEnabled(split.All);
}

// The index only tells whether there is a line at all; the group is read from the list's current
// item. Callers must therefore set the current row before they call this.
void TFleetItemsPage::UpdateCombo(int index) {
  TFleet* fleet = SelectedFleet();
  if (index < 0 || fleet == nullptr || lbShips->currentItem() == nullptr) return;
  const uint8_t group = static_cast<uint8_t>(lbShips->currentItem()->data(Qt::UserRole).toInt());
  // The list may be older than the model: a group that has gone since the last Show is left alone.
  if (group >= fleet->Groups.size()) return;
  const int state = fleet->IndexOfBattlePlan(fleet->Groups[group].Design) >= 0 ? 1 : 0;
  if (cbBPlan->currentIndex() != state) {
    m_Filling = true;
    cbBPlan->setCurrentIndex(state);
    m_Filling = false;
  }
}

void TFleetItemsPage::lbShipsClick() {
  UpdateCombo(lbShips->currentRow());
  ClearActiveControl(m_Main);
}

void TFleetItemsPage::lbShipsMouseDown(Qt::MouseButton button, int line, const QPoint& screen) {
  if (line < 0 || line >= lbShips->count()) return;
  // The filter runs before the list has handled the press, and a right press never gets there, so
  // the line is made current here for UpdateCombo to read the right group.
  lbShips->setCurrentRow(line);
  UpdateCombo(line);
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  const uint8_t group = static_cast<uint8_t>(lbShips->item(line)->data(Qt::UserRole).toInt());
  if (group >= fleet->Groups.size()) return;
  ClearActiveControl(m_Main);
  if (button == Qt::RightButton) {
    if (Dialogs.DesignPreview) Dialogs.DesignPreview(fleet->Object.IdOwner, fleet->Groups[group].Design, screen);
  } else if (button == Qt::LeftButton && fleet->Groups[group].DamagedCount() > 0) {
    // Reached only for a left press on a group with damaged ships. On an undamaged group the press
    // just selects the line.
    ShowHintInfoFleet(fleet, hkDamage, group, screen.x(), screen.y());
  }
}

// Entry 0 drops the design's own battle plan after a question; the other entries open the editor
// on a copy of the plan. Neither branch changes the fleet's plans here, so the combo is put back
// to the model's state at the end.
void TFleetItemsPage::cbBPlanChange() {
  TFleet* fleet = SelectedFleet();
  if (m_Filling || fleet == nullptr || lbShips->currentItem() == nullptr) return;
  const uint8_t group = static_cast<uint8_t>(lbShips->currentItem()->data(Qt::UserRole).toInt());
  if (group >= fleet->Groups.size()) return;
  const uint8_t design = fleet->Groups[group].Design;
  if (cbBPlan->currentIndex() == 0) {
    const THeldObject chosen(fleet);
    int own = fleet->IndexOfBattlePlan(design);
    // The question is asked only if there is a plan to drop and commands can be sent. An unset
    // Confirm counts as a yes.
    const bool confirmed =
        own >= 0 && CanSendCommands() && (!Dialogs.Confirm || Dialogs.Confirm(Q(DelTitle), Q(lblCommonF[12])));
    // The question ran a loop of its own: the fleet and its plans are looked up again.
    fleet = confirmed ? ChosenFleetAgain(chosen) : nullptr;
    // The index is taken again because the plans may have changed during the question. With -1
    // nothing is sent.
    own = fleet != nullptr ? fleet->IndexOfBattlePlan(design) : -1;
    if (own >= 0 && CanSendCommands()) {
      // A copy, so the fleet's own entry stays untouched.
      TBattlePlan drop = fleet->BattlePlans[own];
      drop.Design = design;
      TFleetKey key;
      TByteWriter out;
      fleet->MakeKey().Write(out);
      // Copies no more than the smaller of the two sizes, so neither the key's array nor the
      // written bytes are overrun.
      for (size_t i = 0; i < sizeof key.Bytes && i < out.Size(); ++i) key.Bytes[i] = out.Data()[i];
      TBattlePlan::Send(drop, &key, true);
    }
  } else {
    const TDesignItem* d = fleet->DesignOf(design);
    // snprintf cuts a longer caption to 599 characters and the closing zero.
    char caption[600];
    std::snprintf(caption, sizeof caption, "%s->%s", fleet->GetName().c_str(), d ? d->Name.c_str() : "???");
    // Without a plan the editor starts from a default-constructed one. The design is set in both
    // cases, so the opened plan belongs to the picked group's design.
    const TBattlePlan* plan = fleet->GetBattlePlan(design);
    TBattlePlan opened = plan != nullptr ? *plan : TBattlePlan();
    opened.Design = design;
    // The fleet pointer must not be used after this call, as the editor may have let the model
    // move on. The code below asks for the selected fleet again.
    if (Dialogs.BattlePlan) Dialogs.BattlePlan(caption, opened, fleet);
  }
  // The combo shows the model's state until the server answers.
  m_Filling = true;
  // Clears the player's pick first. If UpdateCombo then finds no fleet, line or group, the combo
  // stays blank and does not show a choice that was not carried out.
  cbBPlan->setCurrentIndex(-1);
  m_Filling = false;
  if (SelectedFleet() != nullptr) UpdateCombo(lbShips->currentRow());
}

void TFleetItemsPage::bnMergeClick() {
  ClearActiveControl(m_Main);
  m_Main.SetCommandMode(cmdFleetMerge);
}

// Unlike the other two split buttons this one sends nothing itself: it opens the split page, where
// the ships are chosen.
void TFleetItemsPage::bnSplitSampleClick() {
  ClearActiveControl(m_Main);
  m_Main.SetCommandMode(cmdFleetSplit);
}

void TFleetItemsPage::bnSplitDesignClick() { SplitAtOnce(bnSplitDesign, true); }
void TFleetItemsPage::bnSplitAllClick() { SplitAtOnce(bnSplitAll, false); }

// Common path of the two immediate splits: check, ask, find the fleet again, check again and send.
// The button is passed only for its caption, which becomes the title of the question.
void TFleetItemsPage::SplitAtOnce(QPushButton* button, bool byDesign) {
  ClearActiveControl(m_Main);
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr || !CanSendCommands()) return;
  const THeldObject chosen(fleet);
  if (Dialogs.Confirm && !Dialogs.Confirm(button->text(), Q(lblCommonF[12]))) return;
  // The split goes to the fleet the question was asked for, or nowhere.
  fleet = ChosenFleetAgain(chosen);
  // Whether commands can be sent is tested again, since that may have changed while the question
  // was open.
  if (fleet == nullptr || !CanSendCommands()) return;
  // If the send fails, the buttons and the list stay usable.
  if (!(byDesign ? fleet->SendSplitByDesign() : fleet->SendSplitAll())) return;
  // After a successful send the buttons stay off until Show sets them from the model again, so the
  // same split cannot be clicked twice in between.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{bnMerge, bnSplitSample, bnSplitDesign, bnSplitAll})
    b->setEnabled(false);
  // With no current line left, the combo handlers return early and cannot reach a group by an
  // outdated index.
  lbShips->clear();
}

void TFleetItemsPage::bnRenameClick() {
  ClearActiveControl(m_Main);
  if (SelectedFleet() == nullptr || !Dialogs.Rename) return;
  const THeldObject chosen(SelectedFleet());
  std::string name = World().SelectedObject->GetName().c_str();
  // The dialog works on a copy of the name, so a refusal leaves the fleet as it was.
  if (!Dialogs.Rename(lblObjectTypeF[7].c_str(), name)) return;
  // The model goes on while the dialog is open: the fleet is found again.
  TFleet* fleet = ChosenFleetAgain(chosen);
  // Only a fleet of the player's own is renamed. The owner is tested after the dialog, on the
  // fleet as it is then.
  if (fleet == nullptr || fleet->Object.IdOwner != WorldPlayers().SelfNumber()) return;
  // The name is written straight into the model and no command is sent. It has to be in place
  // before the notifications below, so that whoever reads the fleet on them finds the new name.
  fleet->FleetName = TString(name.c_str());
  NotifyMainForm(nkMain, mnSelection, 0);
  NotifyMainForm(nkMain, mnFocus, 0);
  KeepPlayerEdit(TPlayerEdit::Game);
}

}  // namespace Game
