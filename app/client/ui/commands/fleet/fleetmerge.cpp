// The fleet merge page: the own fleets at the selected fleet's point, ticked
// and sent as one merge command.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/commands/fleet/fleetfigures.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/ini/inifile.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"
#include "platform/ui/scrolledpanel.h"

namespace Game {

// Builds the merge panel and turns its ticked lines into one merge command. Show fills the list
// from MergeCandidates and stores a fleet key on each line, never a pointer. The clicks change
// only the list's selection, which is the sole record of what is ticked, and the dirty mark of the
// page. Send asks for the candidates again and matches the stored keys against them, so the fleets
// it passes on come from the current world. SelectedFleet is asked anew each time, as the
// selection can change between calls.
TFleetMergePage::TFleetMergePage(TMainServices& main) : QObject(main.Window()), m_Main(main) {
  QWidget* panel = Platform::FindFormComponent<QWidget>(main.Window(), "pnCmdFM");
  // The size encloses the lowest row: the buttons start at 222 and are 22 high, so they end at 244
  // of 250.
  Platform::ScrollWhenShort(panel, QSize(310, 250));
  sInfoMerge = Platform::MakeFormComponent<QLabel>(panel, "pnCmdFM_sInfoMerge", 4, 4, 302, 16);
  lbFleets = Platform::MakeFormComponent<QListWidget>(panel, "pnCmdFM_lbFleets", 4, 22, 302, 196);
  lbFleets->setSortingEnabled(true);
  // In this mode a plain click toggles one line and leaves the others, so the selection can serve
  // as a set of ticks.
  lbFleets->setSelectionMode(QAbstractItemView::MultiSelection);
  bnSelect = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFM_bnSelect", 4, 222, 120, 22);
  bnUnselect = Platform::MakeFormComponent<QPushButton>(panel, "pnCmdFM_bnUnselect", 128, 222, 120, 22);
  // itemClicked comes from the mouse and not from selectAll or clearSelection, so the two button
  // handlers set the dirty mark themselves.
  connect(lbFleets, &QListWidget::itemClicked, this, [this] { lbFleetsClick(); });
  connect(bnSelect, &QPushButton::clicked, this, &TFleetMergePage::bnSelectClick);
  connect(bnUnselect, &QPushButton::clicked, this, &TFleetMergePage::bnUnselectClick);
}

void TFleetMergePage::LoadTexts(Platform::TIniFile& texts) {
  // Kept as a member because Show joins it with the current fleet's name each time.
  InfoText = texts.ReadString("pnCmdFM", "sInfoMerge", "");
  bnSelect->setText(Platform::ToQString(texts.ReadString("pnCmdFM", "bnSelect", "").c_str()));
  bnUnselect->setText(Platform::ToQString(texts.ReadString("pnCmdFM", "bnUnselect", "").c_str()));
}

int TFleetMergePage::TickedCount() const { return static_cast<int>(lbFleets->selectedItems().size()); }

void TFleetMergePage::Show() {
  TFleet* fleet = SelectedFleet();
  if (fleet == nullptr) return;
  Platform::ShowPlainText(sInfoMerge, Platform::ToQString((InfoText + " " + fleet->GetName().c_str()).c_str()));
  lbFleets->clear();
  for (const TMergeCandidate& c : MergeCandidates(*fleet, WorldPlayers().SelfNumber())) {
    auto* item = new QListWidgetItem(Platform::ToQString(c.Text.c_str()));
    // The line names its fleet by key: the world goes on until Send.
    const TObjectKey key = c.Fleet->MakeKey();
    item->setData(Qt::UserRole, QVariantList{QVariant::fromValue(key.Word), QVariant::fromValue(key.IdName)});
    lbFleets->addItem(item);
  }
  // Refilling has dropped the ticks, so there is nothing left to send.
  m_Main.MarkCommandPageDirty(cmdFleetMerge, false);
}

void TFleetMergePage::lbFleetsClick() {
  if (QWidget* focused = m_Main.Window()->focusWidget()) focused->clearFocus();
  m_Main.MarkCommandPageDirty(cmdFleetMerge, TickedCount() > 0);
}

void TFleetMergePage::bnSelectClick() {
  if (QWidget* focused = m_Main.Window()->focusWidget()) focused->clearFocus();
  // This also covers an empty list, where both counts are 0.
  if (TickedCount() == lbFleets->count()) return;
  lbFleets->selectAll();
  m_Main.MarkCommandPageDirty(cmdFleetMerge, TickedCount() > 0);
}

void TFleetMergePage::bnUnselectClick() {
  if (QWidget* focused = m_Main.Window()->focusWidget()) focused->clearFocus();
  if (TickedCount() == 0) return;
  lbFleets->clearSelection();
  m_Main.MarkCommandPageDirty(cmdFleetMerge, false);
}

void TFleetMergePage::Send() {
  if (TickedCount() == 0) return;
  TFleet* fleet = SelectedFleet();
  // Ticks without a selected fleet have no target. Cancel drops them and the dirty mark with them.
  if (fleet == nullptr) return Cancel();
  // A ticked fleet the model took out of the world (or moved away) meanwhile
  // is no longer at the point: only the fleets still there are merged, and a
  // line's fleet is looked at only once it is known to be one of them.
  const std::vector<TMergeCandidate> present = MergeCandidates(*fleet, WorldPlayers().SelfNumber());
  std::vector<TFleet*> fleets;
  for (int i = 0; i < lbFleets->count(); ++i) {
    QListWidgetItem* item = lbFleets->item(i);
    if (!item->isSelected()) continue;
    const QVariantList data = item->data(Qt::UserRole).toList();
    if (data.size() != 2) continue;
    TObjectKey key;
    key.Word = data[0].toUInt();
    key.IdName = data[1].toUInt();
    // A ticked line without a match adds nothing, so the command can name fewer fleets than were
    // ticked.
    for (const TMergeCandidate& c : present)
      if (!c.Fleet->IsRemoved() && c.Fleet->Object.IdName == key.IdName && c.Fleet->Object.IdOwner == key.Owner())
        fleets.push_back(c.Fleet);
  }
  // When the send fails, the ticks and the dirty mark stay as they were.
  if (!fleet->SendMergeFleets(fleets.data(), static_cast<uint16_t>(fleets.size()))) return;
  lbFleets->clear();
  m_Main.MarkCommandPageDirty(cmdFleetMerge, false);
}

}  // namespace Game
