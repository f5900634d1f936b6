// The fleet split page: ships moved between the old fleet and a new one, one,
// ten (Shift) or a hundred (Ctrl) at a time, and sent as one split command.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "client/model/players/designs/designitem.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/commands/fleet/shipline.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/ini/inifile.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"
#include "platform/ui/scrolledpanel.h"

namespace Game {

namespace {

// Moves ships between two lists and sends the new fleet's entries as one split command. Tables
// holds the real state: the add and remove handlers change it first and then rebuild both lists
// from it. Each line stores its slot in the old table or its index in the new one, because entries
// without a known design are skipped and rows can differ from indexes. RowOf leads from such a
// number back to the row, or to -1. Show starts over from the selected fleet and so also serves as
// Cancel.
int RowOf(QListWidget* list, int data) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == data) return i;
  return -1;
}

// Keeps the selection near its place after a refill. A previous row of 5 in a list now three lines
// long gives row 2, a previous -1 gives row 0, and an empty list gets -1.
void Reselect(QListWidget* list, int previous) {
  const int last = list->count() - 1;
  int row = std::min(previous, last);
  if (row < 1) row = 0;
  list->setCurrentRow(list->count() > 0 ? row : -1);
}

}  // namespace

TFleetSplitPage::TFleetSplitPage(TMainServices& main) : QObject(main.Window()), m_Main(main) {
  QWidget* panel = Platform::FindFormComponent<QWidget>(main.Window(), "pnCmdFS");
  Platform::ScrollWhenShort(panel, QSize(310, 250));
  sOldFleet = Platform::MakeFormComponent<QLabel>(panel, "pnCmdFS_sOldFleet", 4, 4, 302, 16);
  lbOldFleet = Platform::MakeFormComponent<QListWidget>(panel, "pnCmdFS_lbOldFleet", 4, 40, 136, 204);
  lbOldFleet->setItemDelegate(new TShipLineDelegate(lbOldFleet, 16));
  bnAdd = Platform::MakeFormComponent<QToolButton>(panel, "pnCmdFS_bnAdd", 144, 100, 26, 24);
  bnAdd->setText(QString::fromUtf8("\u25B6"));
  bnRemove = Platform::MakeFormComponent<QToolButton>(panel, "pnCmdFS_bnRemove", 144, 130, 26, 24);
  bnRemove->setText(QString::fromUtf8("\u25C0"));
  sNewFleet = Platform::MakeFormComponent<QLabel>(panel, "pnCmdFS_sNewFleet", 174, 22, 132, 16);
  lbNewFleet = Platform::MakeFormComponent<QListWidget>(panel, "pnCmdFS_lbNewFleet", 174, 40, 132, 204);
  lbNewFleet->setItemDelegate(new TShipLineDelegate(lbNewFleet, 13));
  // The signals carry no keys, so the modifiers are read at the moment of the click. A double
  // click on a line takes the same path as the button beside it.
  connect(bnAdd, &QToolButton::clicked, this, [this] { bnAddClick(QApplication::keyboardModifiers()); });
  connect(bnRemove, &QToolButton::clicked, this, [this] { bnRemoveClick(QApplication::keyboardModifiers()); });
  connect(lbOldFleet, &QListWidget::itemDoubleClicked, this, [this] { bnAddClick(QApplication::keyboardModifiers()); });
  connect(lbNewFleet, &QListWidget::itemDoubleClicked, this,
          [this] { bnRemoveClick(QApplication::keyboardModifiers()); });
}

void TFleetSplitPage::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return Platform::ToQString(texts.ReadString("pnCmdFS", key, "").c_str()); };
  OldFleetText = texts.ReadString("pnCmdFS", "sOldFleet", "");
  bnAdd->setToolTip(read("bnAdd"));
  bnRemove->setToolTip(read("bnRemove"));
  sNewFleet->setText(read("sNewFleet"));
}

// The slot is an index into the old table, not a design number. The text is empty if there is no
// fleet, slot or design.
std::string TFleetSplitPage::DesignName(uint8_t slot) const {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr || slot >= Tables.Old().size()) return {};
  const TDesignItem* d = fleet->DesignOf(Tables.Old()[slot].Design);
  return d != nullptr ? d->Name.c_str() : std::string();
}

void TFleetSplitPage::Show() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  // Must come before RefillOldList, which reads the tables. Moves not yet sent are given up here.
  Tables.Fill(*fleet);
  Platform::ShowPlainText(sOldFleet, Platform::ToQString((OldFleetText + " " + fleet->GetName().c_str()).c_str()));
  // Emptying the list here leaves no current row for RefillOldList to remember, so a newly shown
  // page starts on the first line.
  lbOldFleet->clear();
  lbNewFleet->clear();
  RefillOldList();
  m_Main.MarkCommandPageDirty(cmdFleetSplit, false);
}

void TFleetSplitPage::RefillOldList() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  const int previous = lbOldFleet->currentRow();
  lbOldFleet->clear();
  for (uint8_t slot : Tables.OldLines()) {
    // A slot whose design the fleet cannot resolve gets no line, so its ships cannot be picked.
    if (fleet->DesignOf(Tables.Old()[slot].Design) == nullptr) continue;
    auto* item = new QListWidgetItem(Platform::ToQString(DesignName(slot).c_str()));
    item->setData(Qt::UserRole, static_cast<int>(slot));
    item->setData(ShipLineCountRole, static_cast<int>(Tables.Old()[slot].Ships));
    lbOldFleet->addItem(item);
  }
  Reselect(lbOldFleet, previous);
}

void TFleetSplitPage::RefillNewList() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  const int previous = lbNewFleet->currentRow();
  lbNewFleet->clear();
  for (size_t k = 0; k < Tables.New().size(); ++k) {
    const TSplitEntry& e = Tables.New()[k];
    // An entry names its old slot in Group, and the design is found only through that slot. The
    // bounds test comes first because the index is used right after it.
    if (e.Group >= Tables.Old().size() || fleet->DesignOf(Tables.Old()[e.Group].Design) == nullptr) continue;
    auto* item = new QListWidgetItem(Platform::ToQString(DesignName(e.Group).c_str()));
    // This is the entry's index, which bnRemoveClick hands to the tables. It holds only until the
    // entries change, so the list is rebuilt after each move.
    item->setData(Qt::UserRole, static_cast<int>(k));
    item->setData(ShipLineCountRole, static_cast<int>(e.Ships));
    lbNewFleet->addItem(item);
  }
  Reselect(lbNewFleet, previous);
}

void TFleetSplitPage::bnAddClick(Qt::KeyboardModifiers keys) {
  QListWidgetItem* line = lbOldFleet->currentItem();
  if (line == nullptr) return;
  // Read before the refills: clearing the list deletes its items, and the line pointer is dead
  // from then on.
  const uint8_t slot = static_cast<uint8_t>(line->data(Qt::UserRole).toInt());
  // A result of 0 means that no ship moved, so the lists and the dirty mark can stay.
  if (Tables.Add(slot, SplitStep(keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) == 0) return;
  RefillNewList();
  // Selects the entry that took the ships, so the remove button acts on it next.
  lbNewFleet->setCurrentRow(RowOf(lbNewFleet, Tables.NewEntryOf(slot)));
  RefillOldList();
  const int row = RowOf(lbOldFleet, slot);
  // If the slot has no line any more, the row chosen by Reselect stays.
  if (row >= 0) lbOldFleet->setCurrentRow(row);
  m_Main.MarkCommandPageDirty(cmdFleetSplit, !Tables.New().empty());
}

void TFleetSplitPage::bnRemoveClick(Qt::KeyboardModifiers keys) {
  QListWidgetItem* line = lbNewFleet->currentItem();
  if (line == nullptr) return;
  const int entry = line->data(Qt::UserRole).toInt();
  // The index comes from a list line, so it is checked against the table before it is used.
  if (entry < 0 || entry >= static_cast<int>(Tables.New().size())) return;
  // Taken before Remove, which may change the entries and leave this index pointing elsewhere.
  const uint8_t slot = Tables.New()[entry].Group;
  if (Tables.Remove(entry, SplitStep(keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) == 0) return;
  RefillOldList();
  // Selects the line the ships went back to, so the add button can undo the step.
  lbOldFleet->setCurrentRow(RowOf(lbOldFleet, slot));
  RefillNewList();
  // The page is dirty exactly while the new fleet has entries, also after ships have been taken
  // back.
  m_Main.MarkCommandPageDirty(cmdFleetSplit, !Tables.New().empty());
  if (Tables.New().empty()) {
    if (QWidget* focused = m_Main.Window()->focusWidget()) focused->clearFocus();
  } else {
    // Focus stays on the new list while it has entries to take back.
    lbNewFleet->setFocus();
  }
}

void TFleetSplitPage::Send() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr || Tables.New().empty()) return;
  // If the send fails, the tables and both lists are kept, and so is the dirty mark.
  if (!fleet->SendSplitFleet(static_cast<uint8_t>(Tables.New().size()), Tables.New().data())) return;
  // Tables and lists are emptied together, as the lines hold indexes into the tables. The page
  // stays empty until the next Show.
  Tables.Clear();
  lbOldFleet->clear();
  lbNewFleet->clear();
  m_Main.MarkCommandPageDirty(cmdFleetSplit, false);
}

}  // namespace Game
