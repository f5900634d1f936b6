/*
 * Builds and runs the window for the relations with the other players. Refresh makes a new table
 * for the grid and two copies of the diplomacy data, one to edit and one as the baseline. Clicks
 * find the current row's entries through RowPlayer, change the edited copy, patch the grid cell in
 * place and enable bnSend while the copies differ. bnSendClick sends the difference and starts
 * again from fresh data. Colour and chart visibility skip this path and go straight into the
 * player object. An enabled bnSend also means unsent edits, which keeps notices from refilling the
 * window.
 */
#include "client/ui/tables/plrrel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cstdio>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/tablemodels/statplayer.h"
#include "client/model/world/core/heldobject.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/tables/tablewindows.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The grid's width at the least; it grows to its columns' (FitGrid).
constexpr int kGridWidth = 540;
// Rows can be sorted, so a row index says nothing about the player. The number cell leads from a
// row to its player.
constexpr uint32_t kColourColumn = 0, kNameColumn = 1, kRelationColumn = 2, kNumberColumn = 4, kChartColumn = 6;
// The deny bits and their columns, in the order of the check boxes.
constexpr uint8_t kDenyBits[5] = {1, 2, 4, 8, 16};
// Index i means the same refusal here, in kDenyBits and in the two check box arrays named deny
// (constructor and SyncRowControls). All four must keep one order. The Bold rule of the grid also
// names columns 7 to 11 directly.
constexpr uint32_t kDenyColumns[5] = {7, 8, 9, 10, 11};

// An alliance has no radio button of its own and is displayed on the friendly one. Only the
// display is folded: the stored relation stays prAllied.
uint8_t Shown(uint8_t relation) { return relation == prAllied ? static_cast<uint8_t>(prFriendly) : relation; }

// The leading "*" is more than decoration: the grid's Bold rule tests for it as the first
// character.
std::string YesNo(bool on, bool marked) {
  const std::string label = lblYesNoF[on ? 1 : 0].c_str();
  return marked ? "*" + label : label;
}

}  // namespace

// The bound check keeps a relation without a label from reading past the label array. Its text is
// then empty, or just "*" when it differs from the baseline.
std::string RelationCellText(uint8_t edited, uint8_t baseline) {
  const std::string label = edited < lblPlayerRelationCount ? lblPlayerRelationF[edited].c_str() : "";
  return edited != baseline ? "*" + label : label;
}

// The fixed layout is built first, then the handlers are connected, and LoadTexts runs only when
// every control it writes to exists. The notices are subscribed last. No table is made here: that
// waits for the first showEvent.
TFPlayerRel::TFPlayerRel(QWidget* owner) : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("FPlayerRel");
  setProperty("HelpContext", 516);
  QPalette back = palette();
  back.setColor(QPalette::Window, WinColour(clTableBack));
  setPalette(back);
  setAutoFillBackground(true);
  setFixedSize(780, 430);
  KeepWindowPlace(this, TPlayerRel::ClassLayout());
  grPlayers = new TTableGrid("grPlayers", TPlayerRel::ClassLayout(), this);
  grPlayers->setGeometry(4, 4, kGridWidth, 422);
  QPalette grid = grPlayers->palette();
  grid.setColor(QPalette::Base, Qt::white);
  grid.setColor(QPalette::Highlight, QColor(0x80, 0x80, 0x80));
  grid.setColor(QPalette::HighlightedText, Qt::white);
  grPlayers->setPalette(grid);
  gbRel = new QGroupBox(this);
  gbRel->setObjectName("gbRel");
  gbRel->setGeometry(552, 4, 222, 110);
  // The button's index is passed to rbRelClick as the relation value itself, so the order of the
  // buttons must follow the relation constants.
  for (int i = 0; i < 4; ++i) {
    rbRel[i] = new QRadioButton(gbRel);
    rbRel[i]->setObjectName(QString("rbRel%1").arg(i));
    rbRel[i]->setGeometry(10, 20 + 21 * i, 200, 20);
    connect(rbRel[i], &QRadioButton::clicked, this, [this, i] { rbRelClick(i); });
  }
  gbRel->hide();
  gbStat = new QGroupBox(this);
  gbStat->setObjectName("gbStat");
  gbStat->setGeometry(552, 118, 222, 132);
  for (int i = 0; i < 5; ++i) {
    ssRel[i] = new QLabel(gbStat);
    ssRel[i]->setObjectName(QString("ssRel%1").arg(i));
    ssRel[i]->setGeometry(10, 20 + 18 * i, 130, 16);
    vsRel[i] = new QLabel(gbStat);
    vsRel[i]->setObjectName(QString("vsRel%1").arg(i));
    vsRel[i]->setGeometry(144, 20 + 18 * i, 72, 16);
  }
  // The other players in all, under the counts by relation.
  ssTotal = new QLabel(gbStat);
  ssTotal->setObjectName("ssTotal");
  ssTotal->setGeometry(10, 20 + 18 * 5, 130, 16);
  vsTotal = new QLabel(gbStat);
  vsTotal->setObjectName("vsTotal");
  vsTotal->setGeometry(144, 20 + 18 * 5, 72, 16);
  // Six check boxes at a step of 20 have their tops at 256 to 356 and leave y at 376. The colour
  // and map buttons are placed from that value, so another box in the list pushes them down.
  int y = 256;
  for (auto [box, name] : {std::pair{&chShowScore, "chShowScore"},
                           {&chDenidMail, "chDenidMail"},
                           {&chDenidMap, "chDenidMap"},
                           {&chDenidMarker, "chDenidMarker"},
                           {&chDenidPMarker, "chDenidPMarker"},
                           {&chDenidRcvFleet, "chDenidRcvFleet"}}) {
    *box = new QCheckBox(this);
    (*box)->setObjectName(name);
    (*box)->setGeometry(556, y, 218, 19);
    y += 20;
  }
  // Qt emits clicked for the user's action but not for setChecked, so filling the controls from a
  // row does not count as an edit.
  connect(chShowScore, &QCheckBox::clicked, this, [this](bool on) { chShowScoreClick(on); });
  QCheckBox* deny[5] = {chDenidMail, chDenidMap, chDenidMarker, chDenidPMarker, chDenidRcvFleet};
  for (int i = 0; i < 5; ++i)
    connect(deny[i], &QCheckBox::clicked, this, [this, i](bool on) { DenyClick(kDenyBits[i], on); });
  for (auto [button, name] :
       {std::pair{&bnColor, "bnColor"}, {&bnSendMap, "bnSendMap"}, {&bnSend, "bnSend"}, {&bnExit, "bnExit"}}) {
    *button = new QPushButton(this);
    (*button)->setObjectName(name);
  }
  bnColor->setGeometry(552, y + 2, 108, 24);
  bnSendMap->setGeometry(666, y + 2, 108, 24);
  bnSend->setGeometry(552, 398, 108, 26);
  bnExit->setGeometry(666, 398, 108, 26);
  bnColor->hide();
  // This button's enabled state is also the record of unsent edits that OnNotify reads. Enabling
  // it for another reason would stop the refresh on notices.
  bnSend->setEnabled(false);
  connect(bnColor, &QPushButton::clicked, this, [this] { bnColorClick(); });
  connect(bnSendMap, &QPushButton::clicked, this, [this] { bnSendMapClick(); });
  connect(bnSend, &QPushButton::clicked, this, [this] { bnSendClick(); });
  connect(bnExit, &QPushButton::clicked, this, [this] { close(); });
  MSortOption = new QMenu(this);
  MSortOption->setObjectName("MSortOption");

  // The name cell's text carries a marker that is needed for the colour but must not be seen, so
  // it is taken off only for display.
  grPlayers->Text = [](uint32_t column, const TCellValue& cell) {
    return Platform::ToQString(column == kNameColumn ? WithoutMarker(cell.Text).c_str() : cell.Text.c_str());
  };
  // A name whose marker is "+" is painted green, or lime on the dark grey of a selected row, where
  // green would be hard to read.
  grPlayers->Colour = [](uint32_t column, const TCellValue& cell, bool selected) {
    if (column == kNameColumn && cell.Text.c_str()[0] == '+') return WinColour(selected ? clLime : clGreen);
    return selected ? QColor(Qt::white) : QColor(Qt::black);
  };
  // Every edited column marks a change with "*" and shows it bold.
  grPlayers->Bold = [](uint32_t column, const TCellValue& cell) {
    return (column == kRelationColumn || (column >= 7 && column <= 11)) && cell.Text.c_str()[0] == '*';
  };
  // The static cast relies on the colour column holding TCellNumber cells. The column test before
  // it must stay, as other columns may hold other cell types.
  grPlayers->Swatch = [](uint32_t column, const TCellValue& cell, QColor& swatch) {
    if (column != kColourColumn) return false;
    swatch = WinColour(static_cast<uint32_t>(static_cast<const TCellNumber&>(cell).Value));
    return true;
  };
  grPlayers->HeaderMenu = [this](uint32_t column, QPoint at) { ShowSortMenu(column, at); };
  grPlayers->RowSelected = [this](int32_t row) { SyncRowControls(row); };
  // A press with a button other than the left one on the colour cell opens the colour dialog, as
  // bnColor does.
  grPlayers->DataPress = [this](int32_t, uint32_t column, Qt::MouseButton button, QPoint) {
    if (column == kColourColumn && button != Qt::LeftButton) bnColorClick();
  };
  LoadTexts();
  // Without the main window's services the window still works, but it then renews its data only
  // when shown or after a send.
  if (TMainServices* main = MainServices()) {
    m_Notices.Add(&main->Notices(), nkPlayers, {pnList, pnDropped, pnRaceName, pnLanguage, pnRelation},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkPlayers, subKind, value); });
  }
}

// The object names set in the constructor double as keys of the texts, so renaming a control also
// changes which text it looks up. The method can run again: the titles are cleared first and
// handed to the grid as a whole at the end.
void TFPlayerRel::LoadTexts() {
  const char* s = "FPlayerRel";
  setWindowTitle(Platform::ControlText(s, "Caption"));
  gbStat->setTitle(Platform::ControlText(s, "gbStat"));
  gbRel->setTitle(Platform::ControlText(s, "gbRel"));
  for (QPushButton* b : {bnColor, bnSend, bnSendMap})
    b->setText(Platform::ControlText(s, b->objectName().toLatin1().constData()));
  bnExit->setText(Platform::ControlText("FResearch", "bnExit", Platform::ReadControlText(s, "bnExit").c_str()));
  m_sAsc = Platform::ControlText("FPlanetTable", "sAsc");
  m_sDesc = Platform::ControlText("FPlanetTable", "sDesc");
  m_sConfirm = Platform::ControlText(s, "vConfirm");
  for (QCheckBox* c : {chShowScore, chDenidMail, chDenidMap, chDenidMarker, chDenidPMarker, chDenidRcvFleet})
    c->setText(Platform::ControlText(s, c->objectName().toLatin1().constData()));
  for (int i = 0; i < 5; ++i)
    ssRel[i]->setText(Platform::ControlText(s, ssRel[i]->objectName().toLatin1().constData()));
  ssTotal->setText(Platform::ControlText(s, "ssTotal"));
  for (int i = 0; i < 4; ++i)
    rbRel[i]->setText(Platform::ControlText(s, rbRel[i]->objectName().toLatin1().constData()));
  m_sColTitle.clear();
  char key[16];
  for (uint32_t c = 0; c < TPlayerRel::ColumnCount; ++c) {
    // The keys run "cl0", "cl1" and so on. The longest possible, "cl" with ten digits and the
    // closing zero, takes 13 of the 16 bytes.
    std::snprintf(key, sizeof key, "cl%u", c);
    m_sColTitle.push_back(Platform::ControlText(s, key));
  }
  grPlayers->Titles = m_sColTitle;
}

// Notices are ignored while the window is hidden, so its data may be old by now. Qt already
// reports the widget as visible here, which Refresh requires.
void TFPlayerRel::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Refresh();
}

// Closing does not send anything. Edits left unsent are lost at the next showing, when Refresh
// makes new copies.
void TFPlayerRel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// A refresh replaces both copies and would wipe out unsent edits, so a notice that comes while
// bnSend is enabled is dropped, not queued. The window catches up after a successful send or at
// the next showing.
void TFPlayerRel::OnNotify(uint8_t kind, uint8_t subKind, intptr_t) {
  if (isVisible() && kind == nkPlayers &&
      (subKind == pnList || subKind == pnDropped || subKind == pnRaceName || subKind == pnLanguage ||
       subKind == pnRelation) &&
      !bnSend->isEnabled())
    Refresh();
}

// The grid works on a plain pointer to the table, so it must let go before the table is freed.
// Afterwards RowPlayer finds no table and the edit handlers do nothing.
void TFPlayerRel::DropTable() {
  grPlayers->SetTable(nullptr, 0);
  m_pTable.reset();
}

// With the limit wanted and MaxRelCount not zero, the fifth count is written together with it: a
// count of 2 and a limit of 5 give "2 (max 5)". A zero limit leaves the plain number.
void TFPlayerRel::ShowCounts(bool withLimit) {
  if (!m_pEdited || !m_pBaseline) return;
  const std::array<int32_t, 5> counts = CountRelations(*m_pEdited, *m_pBaseline);
  for (int i = 0; i < 5; ++i) vsRel[i]->setText(QString::number(counts[i]));
  if (withLimit && Server().ServerParams.MaxRelCount != 0)
    vsRel[4]->setText(QString("%1 (max %2)").arg(counts[4]).arg(Server().ServerParams.MaxRelCount));
}

// Starts again from current data and throws away unsent edits. The grid is detached before the
// assignment to m_pTable frees the old table. Attaching the new one may select a row while the
// copies are still old or null, which RowPlayer's checks allow for. Both copies are constructed
// alike, so there is nothing to send yet.
void TFPlayerRel::Refresh() {
  if (!isVisible()) return;
  grPlayers->SetTable(nullptr, 0);
  m_pTable = std::make_unique<TPlayerRel>(0);
  grPlayers->SetTable(m_pTable.get(), 0);
  FitGrid();
  m_pEdited = std::make_unique<TPlayersDiplomacyInfo>();
  m_pBaseline = std::make_unique<TPlayersDiplomacyInfo>();
  bnSend->setEnabled(false);
  QWidget* controls[] = {gbRel,         bnColor,        chShowScore,     chDenidMail, chDenidMap,
                         chDenidMarker, chDenidPMarker, chDenidRcvFleet, bnSendMap};
  // With no other players there is no row to act on, so the editing controls are hidden. The
  // counts box, bnSend and bnExit are not in the list and stay.
  if (m_pEdited->Count() > 0) {
    ShowCounts(true);
    vsTotal->setText(QString::number(m_pEdited->Count()));
    for (QWidget* w : controls) w->show();
    if (grPlayers->CurrentRow() < 0) grPlayers->SelectRow(0);
    // The controls are synced even if the current row did not change, because the entries behind
    // it are new.
    SyncRowControls(grPlayers->CurrentRow());
  } else {
    for (QWidget* w : controls) w->hide();
  }
}

// Works by the difference to the present width, so it can widen and narrow the window and repeated
// calls do not add up. Example: a grid of 540 whose columns and frame need 562 gives dx 22, and
// the window goes from 780 to 802. If the columns later need less, dx is negative and everything
// moves back, down to kGridWidth.
void TFPlayerRel::FitGrid() {
  QHeaderView* header = grPlayers->horizontalHeader();
  const int rows = m_pTable ? m_pTable->Count() : 0;
  // A vertical scroll bar takes its room from the columns, so its width is added only when header
  // and rows together are higher than the inside of the grid.
  const bool scrolls = header->height() + rows * grPlayers->verticalHeader()->defaultSectionSize() >
                       grPlayers->height() - 2 * grPlayers->frameWidth();
  const int needed = header->length() + 2 * grPlayers->frameWidth() +
                     (scrolls ? grPlayers->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
  const int width = std::max(kGridWidth, needed);
  const int dx = width - grPlayers->width();
  if (dx == 0) return;
  // The old edge must be read before the grid is resized. It is 543 at first, which leaves the
  // controls from 552 on to its right; measured against the new edge, some would not be moved.
  const int right = grPlayers->geometry().right();
  // Only direct children are moved: the labels and radio buttons inside the group boxes travel
  // with their box.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != grPlayers && child->x() > right) child->move(child->x() + dx, child->y());
  grPlayers->resize(width, grPlayers->height());
  setFixedSize(this->width() + dx, height());
}

// Gives both entries or neither, so callers need to test only one pointer. A result also means
// that the player list exists and still has this player. Edits go into the entry in m_pEdited
// itself, not into a copy of it.
TFPlayerRel::TRowPlayer TFPlayerRel::RowPlayer(int32_t row) {
  TRowPlayer out;
  if (row < 0 || !m_pTable || !m_pEdited || !m_pBaseline) return out;
  const auto* number = dynamic_cast<const TCellNumber*>(grPlayers->Cell(row, kNumberColumn));
  if (number == nullptr) return out;
  const auto player = static_cast<uint8_t>(number->Value);
  if (PlayerState().Players == nullptr || PlayerState().Players->Player(player) == nullptr) return out;
  out.edited = m_pEdited->Find(player);
  out.baseline = m_pBaseline->Find(player);
  if (out.edited == nullptr || out.baseline == nullptr) out = TRowPlayer();
  return out;
}

// The bold button shows the baseline relation while the checked one shows the edited choice, so a
// pending change can be seen at a glance.
void TFPlayerRel::MarkBold(int32_t relation) {
  for (int i = 0; i < 4; ++i) {
    QFont f = rbRel[i]->font();
    f.setBold(i == relation);
    rbRel[i]->setFont(f);
  }
}

// Loads the controls from the row's entries. When RowPlayer finds none, they keep what they last
// showed. The guard makes the click handlers return at once, so that filling the controls cannot
// write back into the edited copy.
void TFPlayerRel::SyncRowControls(int32_t row) {
  const TRowPlayer p = RowPlayer(row);
  if (p.edited == nullptr) return;
  RowSyncGuard = true;
  // There are four buttons, so the index is capped at 3: a relation of 9 would check the last
  // button and not read past the array.
  rbRel[std::min<uint8_t>(Shown(p.edited->Relation), 3)]->setChecked(true);
  MarkBold(std::min<uint8_t>(Shown(p.baseline->Relation), 3));
  // The baseline decides here, not the edit: choosing a friendlier relation does not enable the
  // map button until it has been sent and the data renewed.
  bnSendMap->setEnabled(IdxZoom >= 3 && p.baseline->Relation >= prNeutral && p.baseline->Relation <= prAllied);
  const TPlayer* player = PlayerState().Players->Player(p.edited->Player);
  chShowScore->setChecked(player != nullptr && (player->Flags & plShowScore));
  QCheckBox* deny[5] = {chDenidMail, chDenidMap, chDenidMarker, chDenidPMarker, chDenidRcvFleet};
  for (int i = 0; i < 5; ++i) deny[i]->setChecked(p.edited->DenyFlags & kDenyBits[i]);
  RowSyncGuard = false;
}

// Changes the edited copy and patches the one cell, since a Refresh would discard the edits.
// Example: for an ally, choosing neutral marks the cell with "*"; choosing friendly after that
// restores prAllied, which equals the baseline, so the mark goes again.
void TFPlayerRel::rbRelClick(int32_t relation) {
  if (RowSyncGuard) return;
  const int32_t row = grPlayers->CurrentRow();
  const TRowPlayer p = RowPlayer(row);
  if (p.edited == nullptr) return;
  p.edited->Relation = static_cast<uint8_t>(relation);
  // Friendly chosen for an ally keeps the alliance.
  if (p.edited->Relation == prFriendly && p.baseline->Relation == prAllied) p.edited->Relation = prAllied;
  // The comparison covers all players, so undoing the change in this row leaves bnSend enabled
  // while another row still differs.
  bnSend->setEnabled(!m_pEdited->Equals(*m_pBaseline));
  MarkBold(std::min<uint8_t>(Shown(p.baseline->Relation), 3));
  if (auto* cell = dynamic_cast<TCellNumber*>(grPlayers->Cell(row, kRelationColumn))) {
    cell->Value = p.edited->Relation;
    cell->Text = RelationCellText(p.edited->Relation, p.baseline->Relation).c_str();
  }
  ShowCounts(false);
  grPlayers->viewport()->update();
}

// Sets or clears one bit and leaves the other refusals alone. Example: with a baseline of 5,
// switching off bit 4 leaves 5 & ~4 = 1, and the cell gets the "no" label with "*". Switching it
// on again removes the mark.
void TFPlayerRel::DenyClick(uint8_t bit, bool on) {
  if (RowSyncGuard) return;
  const int32_t row = grPlayers->CurrentRow();
  const TRowPlayer p = RowPlayer(row);
  if (p.edited == nullptr) return;
  if (on) p.edited->DenyFlags |= bit;
  else p.edited->DenyFlags &= static_cast<uint8_t>(~bit);
  bnSend->setEnabled(!m_pEdited->Equals(*m_pBaseline));
  for (int i = 0; i < 5; ++i) {
    if (kDenyBits[i] != bit) continue;
    if (auto* cell = dynamic_cast<TCellNumber*>(grPlayers->Cell(row, kDenyColumns[i]))) {
      cell->Value = on ? 1 : 0;
      cell->Text = YesNo(on, on != ((p.baseline->DenyFlags & bit) != 0)).c_str();
    }
  }
  grPlayers->viewport()->update();
}

// Takes effect at once on the player object and is no part of what bnSend sends, so the cell never
// gets a "*". The player is used without a null test because RowPlayer has just found it.
void TFPlayerRel::chShowScoreClick(bool on) {
  if (RowSyncGuard) return;
  const int32_t row = grPlayers->CurrentRow();
  const TRowPlayer p = RowPlayer(row);
  if (p.edited == nullptr) return;
  TPlayer* player = PlayerState().Players->Player(p.edited->Player);
  if (on) player->Flags |= plShowScore;
  else player->Flags &= static_cast<uint8_t>(~plShowScore);
  KeepPlayerEdit(TPlayerEdit::Game);
  if (auto* cell = dynamic_cast<TCellNumber*>(grPlayers->Cell(row, kChartColumn))) {
    cell->Value = on ? 1 : 0;
    cell->Text = YesNo(on, false).c_str();
  }
  grPlayers->viewport()->update();
}

void TFPlayerRel::SetRowColour(uint32_t colour) { SetRowColour(grPlayers->CurrentRow(), colour); }

void TFPlayerRel::SetRowColour(int32_t row, uint32_t colour) {
  auto* cell = dynamic_cast<TCellNumber*>(grPlayers->Cell(row, kColourColumn));
  const auto* number = dynamic_cast<const TCellNumber*>(grPlayers->Cell(row, kNumberColumn));
  if (cell == nullptr || number == nullptr || PlayerState().Players == nullptr) return;
  TPlayer* player = PlayerState().Players->Player(static_cast<uint32_t>(number->Value));
  // Black is the map's background and white the own colour: neither can
  // mark another player.
  if (player == nullptr || colour == 0 || colour == 0xFFFFFF || colour == static_cast<uint32_t>(cell->Value)) return;
  // The cell and the player hold the colour separately and must change together, or the swatch and
  // the map would disagree. The map is not drawn here, only flagged for redrawing.
  cell->Value = colour;
  player->Colour = colour;
  Server().UniverseState |= usRedrawMap;
  KeepPlayerEdit(TPlayerEdit::Game);
  grPlayers->viewport()->update();
}

void TFPlayerRel::bnColorClick() {
  const int32_t row = grPlayers->CurrentRow();
  const auto* cell = dynamic_cast<const TCellNumber*>(grPlayers->Cell(row, kColourColumn));
  const auto* number = dynamic_cast<const TCellNumber*>(grPlayers->Cell(row, kNumberColumn));
  if (cell == nullptr || number == nullptr) return;
  // The colour dialog runs a loop of its own while the table may be filled
  // again: the colour goes to the row of the player it was chosen for.
  const double player = number->Value;
  // Player numbers repeat from game to game. If another game was loaded behind the dialog, the
  // serial differs and the choice is dropped.
  const uint32_t game = GameSerial();
  QColor chosen;
  {
    const Platform::TModalScope modal;
    chosen = QColorDialog::getColor(WinColour(static_cast<uint32_t>(cell->Value)), this);
  }
  if (chosen.isValid() && game == GameSerial()) {
    int32_t at = -1;
    // The row is searched anew by player number and the cell pointers from before the dialog are
    // not used again, as their table may be gone. Example: a player on row 2 at the start and on
    // row 4 after a refill gets the colour on row 4. If the player is gone, nothing is set.
    for (int32_t r = 0; m_pTable && r < m_pTable->Count() && at < 0; ++r) {
      const auto* n = dynamic_cast<const TCellNumber*>(grPlayers->Cell(r, kNumberColumn));
      if (n != nullptr && n->Value == player) at = r;
    }
    // Red goes into the lowest byte: red 0x11, green 0x22 and blue 0x33 become 0x332211.
    if (at >= 0)
      SetRowColour(at, static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
                           static_cast<uint32_t>(chosen.blue()) << 16);
  }
  grPlayers->setFocus();
}

void TFPlayerRel::bnSendMapClick() {
  const int32_t row = grPlayers->CurrentRow();
  const auto* number = dynamic_cast<const TCellNumber*>(grPlayers->Cell(row, kNumberColumn));
  if (!CanSendCommands() || number == nullptr || Session().Universe == nullptr || PlayerState().Players == nullptr)
    return;
  const auto player = static_cast<uint8_t>(number->Value);
  const QString name = Platform::ToQString(PlayerState().Players->PlayerDisplayName(player, false).c_str());
  // The name is kept as well as the number, because the number alone could belong to somebody else
  // once the question is answered.
  const TString asked = PlayerState().Players->PlayerDisplayName(player, false);
  if (!Platform::AskOkCancel(this, Platform::ToQString(lblCommonF[12].c_str()),
                             QString(m_sConfirm).replace("%s", name)))
    return;
  // The question ran a loop of its own: the map goes to the player it named,
  // still in the game, or to nobody.
  if (!CanSendCommands() || Session().Universe == nullptr || PlayerState().Players == nullptr ||
      PlayerState().Players->Player(player) == nullptr ||
      !(PlayerState().Players->PlayerDisplayName(player, false) == asked))
    return;
  // The button stays off after a successful send, so a second click does not send the same map
  // again. The next SyncRowControls decides on it anew.
  if (SendMapRegion(player, Session().Universe->ViewRect())) bnSendMap->setEnabled(false);
}

// If sending fails, the copies and the button stay as they are and the user can try again. On
// success the copies are made equal first, because Refresh does nothing in a hidden window.
void TFPlayerRel::bnSendClick() {
  if (!m_pBaseline || !m_pEdited || !SendDiplomacyDiff(*m_pEdited, *m_pBaseline)) return;
  *m_pBaseline = *m_pEdited;
  bnSend->setEnabled(false);
  Refresh();
}

// The menu is filled anew at each call, as the titles and the checked direction depend on the
// column. A column without a header field gets no menu.
void TFPlayerRel::ShowSortMenu(uint32_t column, QPoint global) {
  if (!m_pTable) return;
  MSortOption->clear();
  const THeaderField* h = TPlayerRel::ClassLayout().Header(0, column);
  if (h == nullptr) return;
  const bool key = m_pTable->IsSortKey(column);
  for (int32_t tag : {1, 0}) {
    QAction* a = MSortOption->addAction(MenuItemText((tag ? m_sAsc : m_sDesc) + " \"" +
                                                     (column < m_sColTitle.size() ? m_sColTitle[column] : "") + "\""));
    a->setData(tag);
    a->setCheckable(true);
    // An entry is checked only if the column is a sort key now and its direction matches, so for
    // other columns both stay unchecked.
    a->setChecked(key && (h->SortAsc != 0) == (tag != 0));
    // popup returns at once and this runs later, when the table may have been dropped or replaced.
    // It therefore looks at m_pTable again and keeps no pointer to the old one.
    connect(a, &QAction::triggered, this, [this, column, tag] {
      if (!m_pTable) return;
      ApplySortChoice(*m_pTable, TPlayerRel::ClassLayout(), column, tag, false);
      grPlayers->RowsChanged();
      // After sorting, the current row may hold another player, so the controls beside the grid
      // have to follow.
      SyncRowControls(grPlayers->CurrentRow());
    });
  }
  MSortOption->popup(global);
}

}  // namespace Game
