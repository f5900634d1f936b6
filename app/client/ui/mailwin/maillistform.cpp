/*
 * Runs the common half of a docked mail list window: a filter combo, a grid over the table from
 * ListTable(), step buttons, and an editor panel for filters. BuildList, BuildFilterEditor and
 * AddEditorButtons create the controls, and they must run before LoadListTexts, which writes into
 * them. A chosen row comes from the grid's signal to ListRowSelected, which stores it in the
 * table's CurrentRow; RefreshList reads that field to select the row again. Two shared states keep
 * program changes apart from the player's: m_Updating mutes the handlers during refills, and
 * m_ListSelects stops a row selected by the list from being marked read.
 */
#include "client/ui/mailwin/maillistform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "client/model/mail/mailstate.h"
#include "client/ui/mailwin/mailgrid.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"

namespace Game {

namespace {

// The control's name: the layout's name with the list's letter in place of "%c".
template <class W>
W* ListNamed(W* widget, const char* pattern, char letter) {
  // With the letter 'X', "pnCmdML_s%cFilter" becomes "pnCmdML_sXFilter". The widget is returned so
  // that it can be created, named and stored in one expression.
  QString name = QString::fromLatin1(pattern);
  name.replace(QLatin1String("%c"), QString(QLatin1Char(letter)));
  widget->setObjectName(name);
  return widget;
}

}  // namespace

bool TMailListForm::CtrlHeld() { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }

// The layout is installed on the panel by its constructor, so the panel owns it and must not have
// another layout already.
QVBoxLayout* TMailListForm::PanelColumn(QWidget* panel) {
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  return v;
}

QLabel* TMailListForm::PanelCaption(QWidget* panel, QVBoxLayout* column) {
  auto* caption = new QLabel(panel);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  column->addWidget(caption);
  return caption;
}

QString TMailListForm::ReadText(Platform::TIniFile& texts, const char* key) {
  return QText(texts.ReadString(kTextSection, key, ""));
}

// A null hint leaves the control's tooltip as it was.
void TMailListForm::SetControlTexts(Platform::TIniFile& texts, std::initializer_list<TControlText> controls) {
  for (const auto& c : controls) {
    Platform::SetControlCaption(c.control, ReadText(texts, c.key));
    if (c.hint != nullptr) c.control->setToolTip(ReadText(texts, c.hint));
  }
}

// Panels start hidden and are remembered in m_Panels, which is how SetDockParent finds them; one
// added to the layout by other means would not be hidden there.
void TMailListForm::AddPanels(QVBoxLayout* outer, std::initializer_list<QWidget*> panels) {
  for (QWidget* panel : panels) {
    outer->addWidget(panel);
    panel->hide();
    m_Panels.push_back(panel);
  }
}

void TMailListForm::SetDockParent(QWidget* sheet) {
  for (QWidget* panel : m_Panels) panel->hide();
  TDockedWindow::SetDockParent(sheet);
}

// The tag -1 makes the next PopupFilterMenu build its menu again. The name field must exist by
// now, so BuildFilterEditor has to come first.
void TMailListForm::ResetLayout() {
  m_MenuTag = -1;
  m_pNameEdit->setMaxLength(static_cast<int>(FilterNameSize - 1));
}

TMailListForm::TMailListForm(QWidget* owner, const TMailListKind& kind, TMainServices* main, TMailState& mail,
                             TMailWindowLinks links)
    : TDockedWindow(owner), m_Kind(kind), m_Links(std::move(links)), m_Mail(mail) {
  Subscribe(main, kind.NewsNotice.Kind, {kind.NewsNotice.SubKind});
}

void TMailListForm::OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
  (void)value;
  // The sound comes before the refresh because SoundNews reads the store's news value, which
  // RefreshList sets to 0. In the other order a refresh could wipe the news before it was heard.
  SoundNews(TNotice{kind, subKind});
  Refresh();
}

// The extra tools go between the filter combo and the filter button. The returned row holds the
// two step buttons, and the caller can add its own after them.
QHBoxLayout* TMailListForm::BuildList(QWidget* panel, std::initializer_list<QToolButton*> tools) {
  QVBoxLayout* v = PanelColumn(panel);
  const char letter = m_Kind.Letter;
  m_pCaption = ListNamed(PanelCaption(panel, v), "pnCmdML_%cCaption", letter);
  m_pCaption->setTextFormat(Qt::PlainText);
  auto* filter = new QHBoxLayout;
  m_pFilterLabel = ListNamed(new QLabel(panel), "pnCmdML_s%cFilter", letter);
  m_pFilterCombo = ListNamed(new QComboBox(panel), "pnCmdML_cb%cFilter", letter);
  m_pFilterCombo->setMaxVisibleItems(20);
  m_pFilterButton = ListNamed(new QToolButton(panel), "pnCmdML_bn%cFilter", letter);
  filter->addWidget(m_pFilterLabel);
  filter->addWidget(m_pFilterCombo, 1);
  for (QToolButton* tool : tools) filter->addWidget(tool);
  filter->addWidget(m_pFilterButton);
  v->addLayout(filter);
  // The grid keeps a reference to the table, so the table must outlive it. Its constructor
  // connects its own sectionMoved handler, which therefore runs before the one connected below:
  // the new places are stored by the time Refresh is called.
  m_pGrid = ListNamed(new TMailGrid(ListTable(), panel), "pnCmdML_%cTable", letter);
  // Without this function the grid's delegate returns early and the data cells stay unpainted.
  m_pGrid->DrawCell = [this](QPainter& p, const QRect& r, uint32_t c, TMailTable::TRecord& row, int place, bool sel) {
    DrawCell(p, r, c, row, place, sel);
  };
  v->addWidget(m_pGrid, 1);
  auto* buttons = new QHBoxLayout;
  m_pPrev = ListNamed(new QPushButton(panel), "bnCmdPrev_%c", letter);
  m_pNext = ListNamed(new QPushButton(panel), "bnCmdNext_%c", letter);
  for (QPushButton* b : {m_pPrev, m_pNext}) {
    b->setEnabled(false);
    b->setFixedWidth(30);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  MMailFilter = ListNamed(new QMenu(this), "MMailFilter", letter);
  m_pSortMenu = ListNamed(new QMenu(this), "%cM_SortTable", letter);

  // The combo also sends this signal when code refills it; FilterChanged ignores those calls while
  // m_Updating is not 0.
  connect(m_pFilterCombo, &QComboBox::currentIndexChanged, this, [this] { FilterChanged(); });
  connect(m_pGrid, &TMailGrid::RowSelected, this, [this](int row) { ListRowSelected(row); });
  connect(m_pGrid, &TMailGrid::HeaderRightClicked, this,
          [this](uint32_t column, QPoint at) { PopupSortMenu(column, at); });
  // A moved column keeps its new place in the layout (the grid stores it);
  // the list is then shown anew.
  connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { Refresh(); });
  connect(m_pPrev, &QPushButton::clicked, this, [this] { StepList(false, CtrlHeld()); });
  connect(m_pNext, &QPushButton::clicked, this, [this] { StepList(true, CtrlHeld()); });
  return buttons;
}

// The returned column lets the caller put more fields below the condition before AddEditorButtons
// closes the panel with its buttons.
QVBoxLayout* TMailListForm::BuildFilterEditor(const char* panelName) {
  const char letter = m_Kind.Letter;
  m_pEditor = Named(new QWidget(this), panelName);
  QVBoxLayout* v = PanelColumn(m_pEditor);
  m_pEditorCaption = ListNamed(PanelCaption(m_pEditor, v), "pnCmdML_%cFCaption", letter);
  m_pNameLabel = ListNamed(new QLabel(m_pEditor), "pnCmdML_s%cFFilterName", letter);
  m_pNameEdit = ListNamed(new QLineEdit(m_pEditor), "pnCmdML_e%cFFilterName", letter);
  m_pCondLabel = ListNamed(new QLabel(m_pEditor), "pnCmdML_s%cFFilterCond", letter);
  m_pCondLabel->setWordWrap(true);
  m_pCondEdit = ListNamed(new QLineEdit(m_pEditor), "pnCmdML_e%cFFilterCond", letter);
  // The list type is spelled out because labels and line edits are different pointer types, from
  // which the compiler could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{m_pNameLabel, m_pNameEdit, m_pCondLabel, m_pCondEdit})
    v->addWidget(w);
  return v;
}

void TMailListForm::AddEditorButtons(QVBoxLayout* column) {
  auto* buttons = new QHBoxLayout;
  m_pSave = ListNamed(new QPushButton(m_pEditor), "bnCmd%cF_Save", m_Kind.Letter);
  m_pCancel = ListNamed(new QPushButton(m_pEditor), "bnCmd%cF_Cancel", m_Kind.Letter);
  buttons->addWidget(m_pSave);
  buttons->addWidget(m_pCancel);
  column->addLayout(buttons);
}

void TMailListForm::LoadListTexts(Platform::TIniFile& texts) {
  auto read = [&texts](const char* key) { return ReadText(texts, key); };
  m_ListCaption = read(m_Kind.CaptionKey);
  m_Create = read("sFM_Create");
  m_Change = read("sFM_Change");
  m_Copy = read("sFM_Copy");
  m_Delete = read("sFM_Delete");
  m_NameExist = read("sFM_NameExist");
  // Builds a pattern whose %1 PopupSortMenu replaces with the column caption: a text Up gives Up
  // "%1". With no text in either section the entry is the bare caption.
  auto sortText = [&texts](const char* key) {
    // The tables' texts when they are there, else the list's own.
    QString s = QText(texts.ReadString("FPlanetTable", key, ""));
    if (s.isEmpty()) s = ReadText(texts, key);
    return s.isEmpty() ? QStringLiteral("%1") : s + QStringLiteral(" \"%1\"");
  };
  m_Asc = sortText("sAsc");
  m_Desc = sortText("sDesc");
  m_Captions.clear();
  // The keys run cl0, cl1 and so on, one per model column. An empty text must still take its
  // place, since the grid and the sort menu index m_Captions by column number.
  for (int c = 0; c < static_cast<int>(mcColumns); ++c) m_Captions.push_back(read(("cl" + std::to_string(c)).c_str()));
  SetControlTexts(texts, {{m_pFilterLabel, "sFilter", nullptr},
                          {m_pFilterButton, "bnFilter", nullptr},
                          {m_pNameLabel, "sFilterName", nullptr},
                          {m_pSave, "bnCmdSave", "bnCmdSaveHint"},
                          {m_pCancel, "bnCmdCancel", "bnCmdCancelHint"}});
}

void TMailListForm::ShowList() {
  m_pGrid->LayoutColumns(m_Captions);
  FillFilterCombo();
  if (m_pGrid->isVisible()) m_pGrid->setFocus();
}

// Row 0 means no selection: the back button is then off, while the forward one is on if the list
// has rows, so a step leads to row 1. In a list of 5, row 1 allows only forward and row 5 only
// back.
int TMailListForm::UpdateListButtons() {
  const int row = m_pGrid->CurrentRow();
  m_pPrev->setEnabled(row > 1);
  m_pNext->setEnabled(row < ListTable().Count());
  return row;
}

void TMailListForm::SoundNews(TNotice notice) {
  // The list is on screen only while it and every parent are visible.
  const uint8_t news = m_Mail.MailStore != nullptr ? m_Mail.MailStore->*m_Kind.News : 0;
  if (NewsSoundWanted(m_pGrid->parentWidget()->isVisible(), notice, m_Kind.NewsNotice, news) && m_Links.PlayNewsSound)
    m_Links.PlayNewsSound(m_Kind.SoundPath().c_str());
}

void TMailListForm::RefreshList(bool chosen) {
  if (m_Mail.MailStore == nullptr) return;
  m_Mail.MailStore->*m_Kind.News = 0;
  TMailTable& table = ListTable();
  // The list may have shrunk since the row was stored: a CurrentRow of 7 with 5 rows left selects
  // row 5. An empty list gives 0 and clears the selection below.
  const int32_t row = std::min(table.CurrentRow, table.Count());
  if (row <= 0) m_pCaption->setText(m_ListCaption);
  // While this count is above 0, ListRowSelected returns at once, so filling the rows cannot
  // overwrite the table's CurrentRow.
  ++m_Updating;
  m_pGrid->FillRows();
  // The filters' entries show which have unread items and how many match.
  m_pFilterCombo->update();
  if (m_pFilterCombo->view() != nullptr) m_pFilterCombo->view()->viewport()->update();
  --m_Updating;
  // A start, an arriving mail or the page coming up selects a row the
  // player has not opened: it stays unread until he chooses it.
  m_ListSelects = !chosen;
  // SelectRow signals even when the row is already current, so ListRowSelected runs and renews the
  // caption's numbers. It runs inside this call, which is why m_ListSelects is set before and
  // cleared after.
  if (row > 0) m_pGrid->SelectRow(row);
  else m_pGrid->setCurrentIndex(QModelIndex());
  m_ListSelects = false;
  // Needed for the empty list too, where no row signal comes to update the buttons.
  UpdateButtons();
}

void TMailListForm::ListRowSelected(int row) {
  if (m_Updating != 0 || row == 0 || m_Mail.MailStore == nullptr) return;
  TMailTable& table = ListTable();
  // Stored at once, so that a later RefreshList comes back to the same row.
  table.CurrentRow = row;
  m_pCaption->setText(QText(
      ListCaption(Platform::FromQString(m_ListCaption), row, table.Count(), (m_Mail.MailStore->*m_Kind.Stored)())));
  UpdateButtons();
  if (m_ListSelects) return;
  TMailTable::TRecord* r = table.Row(row - 1);
  // Only a request: OnSecondTick does the marking. Each choice replaces the last, so choosing
  // unread rows 3 and 4 before a tick marks only row 4, and going on to a read row drops the
  // request.
  m_PendingMark = r != nullptr && r->Read == 0;
}

void TMailListForm::OnSecondTick() {
  if (!m_PendingMark) return;
  m_PendingMark = false;
  // The grid counts rows from 1 and the table from 0, hence the subtraction. The cells are
  // repainted only if MarkRead returns true.
  if ((ListTable().*m_Kind.MarkRead)(m_pGrid->CurrentRow() - 1, 1)) m_pGrid->viewport()->update();
}

void TMailListForm::MarkListRead() {
  if (m_Mail.MailStore == nullptr) return;
  if ((ListTable().*m_Kind.MarkRead)(0, ListTable().Count() + 1)) RefreshList();
}

void TMailListForm::StepList(bool forward, bool ctrl) {
  TMailTable& table = ListTable();
  const int row = m_pGrid->CurrentRow();
  // In a list of 5 with row 2 selected, forward gives 3 and back gives 1; with ctrl they give 5
  // and 1. In an empty list each target fails the range check below, which turns off the button
  // used.
  const int target = ctrl ? (forward ? table.Count() : 1) : (forward ? row + 1 : row - 1);
  if (target < 1 || target > table.Count()) return (forward ? m_pNext : m_pPrev)->setEnabled(false);
  // RefreshList takes the row to select from here. Passing true makes the step count as the
  // player's own choice, so an unread row reached this way is marked read at the next tick.
  table.CurrentRow = target;
  RefreshList(true);
}

void TMailListForm::PopupSortMenu(uint32_t column, QPoint at) {
  // The menu's popup returns before an entry is clicked, so the column is kept here for
  // MMailSortTableClick.
  m_SortColumn = column;
  m_pSortMenu->clear();
  const QString caption = column < m_Captions.size() ? m_Captions[column] : QString();
  const THeaderField* h = TMailTable::ClassLayout().Header(ListTable().View(), column);
  const bool key = ListTable().IsSortKey(column);
  QAction* asc = m_pSortMenu->addAction(m_Asc.arg(caption));
  QAction* desc = m_pSortMenu->addAction(m_Desc.arg(caption));
  asc->setCheckable(true);
  desc->setCheckable(true);
  // A column that is not a sort key shows neither direction ticked, whatever direction its header
  // field still holds.
  asc->setChecked(key && h != nullptr && h->SortAsc != 0);
  desc->setChecked(key && h != nullptr && h->SortAsc == 0);
  connect(asc, &QAction::triggered, this, [this] { MMailSortTableClick(1); });
  connect(desc, &QAction::triggered, this, [this] { MMailSortTableClick(0); });
  m_pSortMenu->popup(at);
}

void TMailListForm::MMailSortTableClick(int ascending) {
  TMailTable& table = ListTable();
  // The direction is set before the sort runs. The columns are then laid out again because
  // LayoutColumns colours the caption of the first sort key.
  if (THeaderField* h = TMailTable::ClassLayout().Header(table.View(), m_SortColumn)) h->SortAsc = ascending ? 1 : 0;
  table.MakePrimarySortKey(m_SortColumn);
  table.Sort();
  m_pGrid->LayoutColumns(m_Captions);
  Refresh();
}

// The menu is rebuilt only when the mode differs from the last one. The flags and the extra
// entries count only then, so a mode must stand for one combination of them and must not be -1,
// which marks the menu as stale.
void TMailListForm::PopupFilterMenu(int mode, bool chosen, bool user, const std::function<void(QMenu*)>& more) {
  if (m_MenuTag != mode) {
    MMailFilter->clear();
    const struct {
      const QString* text;
      TFilterEdit tag;
      bool enabled;
    } kItems[] = {{&m_Create, feCreate, true},
                  {&m_Copy, feCopy, chosen},
                  {&m_Change, feChange, user},
                  {&m_Delete, feDelete, user}};
    for (const auto& item : kItems) {
      QAction* a = MMailFilter->addAction(*item.text);
      a->setEnabled(item.enabled);
      // Copied by value because the item array is gone by the time an entry is clicked.
      const TFilterEdit tag = item.tag;
      connect(a, &QAction::triggered, this, [this, tag] { MMailFilterClick(tag); });
    }
    if (more) more(MMailFilter);
    m_MenuTag = mode;
  }
  MMailFilter->popup(m_pFilterButton->mapToGlobal(QPoint(m_pFilterButton->width(), 0)));
}

QVariant TMailListForm::FilterComboData() const {
  return m_pFilterCombo->currentIndex() < 0 ? QVariant() : m_pFilterCombo->currentData();
}

// The chosen place counts from 0. Clearing, adding the first entry and setting the index can each
// change the current index, so m_Updating holds FilterChanged off until the combo is complete.
void TMailListForm::FillFilterNames(const std::vector<const char*>& names, int chosen) {
  ++m_Updating;
  m_pFilterCombo->clear();
  for (const char* name : names) m_pFilterCombo->addItem(Platform::ToQString(name), FilterItemData(name));
  m_pFilterCombo->setCurrentIndex(m_pFilterCombo->count() > 0 ? chosen : -1);
  --m_Updating;
}

void TMailListForm::FilterChanged() {
  if (m_Updating != 0) return;
  // The filter is applied first so that the refresh shows its result. The menu tag is then reset,
  // as the entries enabled for the old filter may not fit the new one.
  ApplyChosenFilter();
  RefreshList();
  m_MenuTag = -1;
  m_pGrid->setFocus();
}

bool TMailListForm::AskDeleteFilter() { return Platform::AskOkCancel(this, m_Delete, QText(lblCommonF[12].c_str())); }

void TMailListForm::FocusGrid() { m_pGrid->setFocus(); }

// Places count from 1, so the shading falls on rows 2, 4, 6 and so on. The pen is left set for the
// text drawn next, so this must run before DrawTextOrDate.
void TMailListForm::FillCell(QPainter& p, const QRect& rect, const QPalette& palette, int place, bool selected) {
  QColor back;
  if (selected) back = palette.highlight().color();
  else if (place % 2 == 0)
    // The system window colour is that of a list's inside (the base), not
    // the form's face: the unread text's green must read on it.
    back = palette.base().color() == QColor(Qt::white) ? QColor(0xD7, 0xD7, 0xD7) : palette.base().color();
  else back = Qt::white;
  p.fillRect(rect, back);
  p.setPen(selected ? palette.highlightedText().color() : QColor(Qt::black));
}

void TMailListForm::DrawTextOrDate(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row,
                                   bool selected) {
  // The insets must agree with the heights measured in TMailGrid::FillRows. A column of 171 px has
  // a 170 px cell and leaves 166 for text, the 171 - 5 used there, and the 1 px above and below is
  // its + 2. Both also pass the text through PlainMailText; a change on one side alone would cut
  // texts off or leave gaps.
  if (column == mcText) {
    if (row.Read == 0) p.setPen(selected ? QColor(0, 255, 0) : QColor(0, 128, 0));
    p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
               QText(PlainMailText(row.Text()->Text.c_str())));
    return;
  }
  // The date, its time of day on a second line where the column is narrow.
  p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
             QText(row.Number(mcDate)->Text.c_str()));
}

}  // namespace Game
