/*
 * Lets the player tick other players in a modal list and sends the marker being edited to those
 * ticked. ShowSendMarkerDialog creates the dialog, has it hold the marker, fills it and runs it.
 * The entries and their counts live in the choice object; the list widget only mirrors them, row i
 * standing for entry i, so the two are filled together and the widget is not sorted by itself. A
 * press on a check image flips the entry, after which Refresh sets icons, total and the Send
 * button from the choice.
 */
#include "client/ui/tables/sendm2r.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "client/model/world/base/worldplayers.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// Side of the check image in pixels, used for the icons and for telling a press on the image from
// one on the name.
constexpr int kCheckSize = 13;

}  // namespace

void TSendM2RChoice::Fill() {
  m_Entries.clear();
  m_nTotal = m_nChosen = 0;
  TWorldPlayers& players = WorldPlayers();
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int p = 1; p <= 255; ++p) {
    const auto number = static_cast<uint8_t>(p);
    if (!players.Exists(number) || number == players.SelfNumber()) continue;
    m_Entries.push_back({players.DisplayName(number, false).c_str(), number, false});
    ++m_nTotal;
  }
  // Sorted by the name as the player reads it.
  std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const TEntry& a, const TEntry& b) {
    // Names differing only in case compare equal, and the stable sort leaves those in order of
    // player number.
    return Platform::ToQString(a.Name.c_str()).compare(Platform::ToQString(b.Name.c_str()), Qt::CaseInsensitive) < 0;
  });
}

bool TSendM2RChoice::Toggle(int index) {
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return false;
  TEntry& entry = m_Entries[static_cast<size_t>(index)];
  entry.Chosen = !entry.Chosen;
  // Keeps the count equal to the number of flagged entries, so that neither the total text nor the
  // Send button needs a recount.
  m_nChosen += entry.Chosen ? 1 : -1;
  return true;
}

std::vector<uint8_t> TSendM2RChoice::ChosenPlayers() const {
  std::vector<uint8_t> out;
  for (const TEntry& e : m_Entries)
    if (e.Chosen) out.push_back(e.Player);
  return out;
}

QString TSendM2RChoice::TotalText() const { return QString("%1/%2").arg(m_nChosen).arg(m_nTotal); }

TFSendM2R::TFSendM2R(QWidget* owner) : QDialog(owner) {
  setObjectName("FSendM2R");
  setFixedSize(220, 260);
  setStyleSheet("QDialog { background: #77AACA; }");
  lbRace = new QListWidget(this);
  lbRace->setObjectName("lbRace");
  lbRace->setGeometry(6, 6, 208, 200);
  lbRace->setIconSize(QSize(kCheckSize, kCheckSize));
  lbRace->setStyleSheet("QListWidget { background: white; }");
  // Mouse presses in a list go to its viewport, so a filter on the list itself would not see them.
  lbRace->viewport()->installEventFilter(this);
  vTotalInfo = new QLabel(this);
  vTotalInfo->setObjectName("vTotalInfo");
  vTotalInfo->setGeometry(6, 212, 208, 14);
  bnSend = new QPushButton(this);
  bnSend->setObjectName("bnSend");
  bnSend->setGeometry(6, 230, 100, 25);
  bnExit = new QPushButton(this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(114, 230, 100, 25);
  connect(bnSend, &QPushButton::clicked, this, [this] { bnSendClick(); });
  connect(bnExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // The check image depends on the selection too, so a change of selection has to set the icons
  // again.
  connect(lbRace, &QListWidget::itemSelectionChanged, this, [this] { Refresh(); });
  LoadTexts();
}

void TFSendM2R::LoadTexts() {
  setProperty("HelpContext", 595);
  setWindowTitle(Platform::ControlText("FSendM2R", "Caption"));
  bnSend->setText(Platform::ControlText("FResearch", "bnSend"));
  bnExit->setText(Platform::ControlText("FResearch", "bnExit"));
}

void TFSendM2R::FormShow() {
  Choice.Fill();
  lbRace->clear();
  for (const auto& entry : Choice.Entries()) {
    auto* item = new QListWidgetItem(Platform::ToQString(entry.Name.c_str()), lbRace);
    item->setData(Qt::UserRole, entry.Player);
  }
  Refresh();
}

void TFSendM2R::Refresh() {
  // Check images: 0 not chosen and selected, 1 chosen and selected, 2 and 3 the same not selected.
  const std::vector<QImage>* checks =
      MainServices() != nullptr ? &MainServices()->Pictures().imgLbCheck.Images : nullptr;
  const auto& entries = Choice.Entries();
  // The smaller of the two counts ends the loop, so a call while widget and choice differ in
  // length reads past neither.
  for (int i = 0; i < lbRace->count() && i < static_cast<int>(entries.size()); ++i) {
    QListWidgetItem* item = lbRace->item(i);
    const size_t image = (entries[static_cast<size_t>(i)].Chosen ? 1 : 0) + (item->isSelected() ? 0 : 2);
    item->setData(Qt::UserRole + 1, entries[static_cast<size_t>(i)].Chosen);
    if (checks != nullptr && image < checks->size()) item->setIcon(QIcon(QPixmap::fromImage((*checks)[image])));
  }
  vTotalInfo->setText(Choice.TotalText());
  bnSend->setEnabled(Choice.Chosen() > 0);
}

void TFSendM2R::lbRaceMouseDown(int x, int y) {
  QListWidgetItem* item = lbRace->itemAt(x, y);
  if (item == nullptr) return;
  const int left = lbRace->visualItemRect(item).left();
  // The image plus 6 pixels of spacing makes 19: a press 18 pixels from the item's left edge flips
  // the entry, one at 19 only selects the row.
  if (x - left >= kCheckSize + 2 + 4) return;
  if (Choice.Toggle(lbRace->row(item))) Refresh();
}

bool TFSendM2R::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbRace->viewport() && e->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(e);
    lbRaceMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
  }
  // The press is passed on after the flip, so the list still selects the row as usual.
  return QDialog::eventFilter(watched, e);
}

void TFSendM2R::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFSendM2R::HoldMarker(const TMarker* marker) { m_Marker = THeldObject(marker); }

void TFSendM2R::bnSendClick() {
  TMarker* marker = World().EditedMarker;
  if (marker == nullptr || Choice.Chosen() < 1) return;
  // The game goes on while the dialog shows: the marker sent is the one it
  // was opened for, still edited and in the world, or none.
  if (m_Marker.Holds() && m_Marker.Find(otMarker) != marker) {
    // Another marker is being edited by now, so the dialog closes without sending the wrong one.
    done(QDialog::Rejected);
    return;
  }
  const std::vector<uint8_t> players = Choice.ChosenPlayers();
  // Fill visits the numbers 1 to 255, so the count fits a byte. When the call returns false, the
  // dialog stays open with the choices kept.
  if (marker->SendToPlayers(players.data(), static_cast<uint8_t>(players.size()))) done(QDialog::Accepted);
}

void ShowSendMarkerDialog(QWidget* owner, const QPoint& topLeft) {
  if (World().EditedMarker == nullptr) return;
  TFSendM2R dialog(owner);
  // Held before the dialog shows, since bnSendClick compares the edited marker only with one that
  // is held.
  dialog.HoldMarker(World().EditedMarker);
  dialog.move(topLeft);
  dialog.FormShow();
  // Declared after the dialog and therefore destroyed before it, once exec has returned.
  const TModalOpenMark modal;
  dialog.exec();
}

}  // namespace Game
