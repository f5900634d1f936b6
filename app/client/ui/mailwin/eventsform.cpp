/*
 * Runs the events page: a filtered list of events, and one editor panel that serves both a filter
 * and the switches for what is recorded at all. m_Mode says which is active; SetMode swaps the
 * panels, and Refresh and UpdateButtons branch on it. An edit works on EditBuffer, which
 * MMailFilterClick has filled before it enters an editor mode. The edit fields and ToggleKind
 * change that buffer, and only bnCmdEF_SaveClick carries it to the stored filters or switches, so
 * leaving the editor any other way drops the changes.
 */
#include "client/ui/mailwin/eventsform.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <utility>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtemplates.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/session/universe.h"
#include "client/ui/mailwin/mailgrid.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kCheckSize = 13;

// A filter's name, kinds and conditions (not its id).
void CopyEventFilter(TEventFilterRecord& to, const TEventFilterRecord& from) {
  // The whole arrays are copied, so both records must keep these fields as arrays of the same
  // size.
  std::memcpy(to.Name, from.Name, sizeof to.Name);
  std::memcpy(to.Kinds, from.Kinds, sizeof to.Kinds);
  to.Conds = from.Conds;
}

// The kinds list: a check box picture for the edited byte of each kind, then
// the kind's name; in the filter editor a kind that is not recorded at all is
// dark red, since a filter can never show it.
class TKindDelegate : public QStyledItemDelegate {
 public:
  // Painting reads the form's mode and EditBuffer directly, so after a change there the list's
  // viewport has to be updated for it to show.
  TKindDelegate(TEventsForm& form, QObject* parent) : QStyledItemDelegate(parent), m_Form(form) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int kind = index.data(Qt::UserRole).toInt();
    // The kind indexes both EventSwitches and EditBuffer.Kinds below, so a row without a valid
    // number is left unpainted.
    if (kind < 0 || kind >= kMailTemplateCount) return;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // Tested in the filter editor only: in the switch editor the check box itself shows this
    // state, as edited and not yet saved.
    const bool silenced = m_Form.Mode() == TEventsForm::emFilter && Server().EventSwitches[kind] == 0;
    QColor back = selected ? option.palette.highlight().color() : option.palette.base().color();
    QColor fore = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    if (silenced) {
      if (selected) back = QColor(128, 0, 0), fore = Qt::white;
      else fore = QColor(128, 0, 0);
    }
    p->save();
    p->fillRect(option.rect, back);
    // Pictures 0 and 1 are off and on for a selected row, 2 and 3 the same for other rows: a
    // checked row that is not selected gives 1 + 2 = 3.
    const int image = (m_Form.EditBuffer.Kinds[kind] != 0 ? 1 : 0) + (selected ? 0 : 2);
    // Centres the box: in a row 16 high it starts (16 - 13) / 2 = 1 pixel down.
    const int y = option.rect.y() + (option.rect.height() - kCheckSize) / 2;
    if (MainServices() != nullptr && image < static_cast<int>(MainServices()->Pictures().imgLbCheck.Images.size()))
      p->drawImage(option.rect.x(), y, MainServices()->Pictures().imgLbCheck.Images[image]);
    else p->drawRect(option.rect.x() + 1, y + 1, kCheckSize - 2, kCheckSize - 2);
    p->setPen(fore);
    p->drawText(option.rect.adjusted(kCheckSize + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The added width is the offset at which paint starts the text, 13 + 4 = 17 pixels; the fixed
    // height of 16 leaves room for the box.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + kCheckSize + 4, 16);
  }

 private:
  TEventsForm& m_Form;
};

// Presses in the check-box area of the kinds list.
class TKindPress : public QObject {
 public:
  // Being a child of the form, the filter is deleted with it and its reference stays valid as long
  // as the filter exists.
  explicit TKindPress(TEventsForm& form) : QObject(&form), m_Form(form) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint at = me->position().toPoint();
    // From x = 15 on the press belongs to the name and goes on to the list, which selects the row
    // as usual.
    if (at.x() >= kCheckSize + 2) return false;
    const QModelIndex index = m_Form.pnCmdML_lbEFEvent->indexAt(at);
    if (!index.isValid()) return false;
    // Returning true below keeps the press from the list, so the row has to be made current here.
    m_Form.pnCmdML_lbEFEvent->setCurrentRow(index.row());
    m_Form.ToggleKind(index.row());
    (void)watched;
    return true;
  }

 private:
  TEventsForm& m_Form;
};

// Tells the base form which table, notice, counters and sound belong to events. The values are
// matched by position, so their order must follow the fields of TMailListKind.
const TMailListKind kEventsList{&TMailState::EventsTable,
                                'E',
                                "sECaption",
                                TNotice{nkMain, mnEventsChanged},
                                &TUserMail::NewEvents,
                                &TUserMail::EventCount,
                                &TMailTable::MarkEventsRead,
                                &EventSoundPath};

}  // namespace

TEventsForm::TEventsForm(QWidget* owner, TMainServices* main, TMailState& mail, TMailWindowLinks links)
    : TMailListForm(owner, kEventsList, main, mail, std::move(links)) {
  setObjectName("EventsForm");
  // Creates the controls only; LoadTexts fills them in and therefore has to come later.
  BuildLayout();
}

void TEventsForm::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pnCmdEvents = Named(new QWidget(this), "pnCmdEvents");
  // The names assigned below are second pointers to widgets of the base form, so they can be taken
  // only after BuildList has run.
  QHBoxLayout* buttons = BuildList(pnCmdEvents, {});
  pnCmdML_ECaption = m_pCaption;
  pnCmdML_sEFilter = m_pFilterLabel;
  pnCmdML_cbEFilter = m_pFilterCombo;
  pnCmdML_bnEFilter = m_pFilterButton;
  pnCmdML_ETable = m_pGrid;
  bnCmdPrev_E = m_pPrev;
  bnCmdNext_E = m_pNext;
  EM_SortTable = m_pSortMenu;
  // The lambda looks the filter up at each call and captures no record pointer that a deletion
  // could leave dangling.
  pnCmdML_cbEFilter->setItemDelegate(new TFilterDelegate<TEventFilterRecord>(
      pnCmdML_cbEFilter,
      [this](const QVariant& item) -> const TEventFilterRecord* { return NamedFilter(m_Mail.EventFilters, item); }));
  bnCmdE_Reset = Named(new QPushButton(pnCmdEvents), "bnCmdE_Reset");
  bnCmdShowTarget_E = Named(new QPushButton(pnCmdEvents), "bnCmdShowTarget_E");
  for (QPushButton* b : {bnCmdE_Reset, bnCmdShowTarget_E}) buttons->addWidget(b);

  // The filter editor, which edits the switches too.
  QVBoxLayout* editor = BuildFilterEditor("pnCmdEventsFilter");
  pnCmdEventsFilter = m_pEditor;
  pnCmdML_EFCaption = m_pEditorCaption;
  pnCmdML_sEFFilterName = m_pNameLabel;
  pnCmdML_eEFFilterName = m_pNameEdit;
  pnCmdML_sEFFilterCond = m_pCondLabel;
  pnCmdML_eEFFilterCond = m_pCondEdit;
  auto* filtered = new QHBoxLayout;
  pnCmdML_sEFFiltered = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_sEFFiltered");
  pnCmdML_vEFFiltered = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_vEFFiltered");
  filtered->addWidget(pnCmdML_sEFFiltered);
  filtered->addWidget(pnCmdML_vEFFiltered, 1);
  editor->addLayout(filtered);
  pnCmdML_lbEFEvent = Named(new QListWidget(pnCmdEventsFilter), "pnCmdML_lbEFEvent");
  pnCmdML_lbEFEvent->setItemDelegate(new TKindDelegate(*this, pnCmdML_lbEFEvent));
  // Installed on the viewport, not on the list: mouse presses arrive there, and their positions
  // are in the coordinates that indexAt expects.
  pnCmdML_lbEFEvent->viewport()->installEventFilter(new TKindPress(*this));
  editor->addWidget(pnCmdML_lbEFEvent, 1);
  AddEditorButtons(editor);
  bnCmdEF_Save = m_pSave;
  bnCmdEF_Cancel = m_pCancel;
  AddPanels(outer, {pnCmdEvents, pnCmdEventsFilter});

  connect(pnCmdML_bnEFilter, &QToolButton::clicked, this, [this] { pnCmdML_bnFilterClick(); });
  // A double click takes the button's path, which uses the grid's current row and the button's
  // position; a right click passes its own row and point.
  connect(pnCmdML_ETable, &TMailGrid::RowDoubleClicked, this, [this](int, uint32_t) { bnCmdShowTarget_EClick(); });
  connect(pnCmdML_ETable, &TMailGrid::DataRightClicked, this, [this](int row, uint32_t, QPoint at) {
    TStoredEvent event;
    if (ReadRowEvent(row, event)) ShowTarget(event.Header, at);
  });
  connect(bnCmdE_Reset, &QPushButton::clicked, this, [this] { bnCmdE_ResetClick(); });
  connect(bnCmdShowTarget_E, &QPushButton::clicked, this, [this] { bnCmdShowTarget_EClick(); });
  connect(bnCmdEF_Save, &QPushButton::clicked, this, [this] { bnCmdEF_SaveClick(); });
  connect(bnCmdEF_Cancel, &QPushButton::clicked, this, [this] { bnCmdEF_CancelClick(); });
  // textChanged also fires when code sets the text, as RefreshFilterEditor does while it holds
  // m_Updating raised.
  connect(pnCmdML_eEFFilterName, &QLineEdit::textChanged, this, [this] { pnCmdML_eEFFilterNameChange(); });
  connect(pnCmdML_eEFFilterCond, &QLineEdit::textChanged, this, [this] { pnCmdML_eFilterCondChange(); });
}

void TEventsForm::LoadTexts(Platform::TIniFile& texts) {
  // Kept in a member because it serves twice: as the menu entry for the switches and as the
  // editor's caption.
  m_Generation = ReadText(texts, "sFM_Generation");
  LoadListTexts(texts);
  SetControlTexts(texts, {{pnCmdML_sEFFilterCond, "sEvCond", "sEventCondHint"},
                          {pnCmdML_sEFFiltered, "sFiltered", nullptr},
                          {bnCmdShowTarget_E, "bnCmdView", "bnCmdViewHint"},
                          {bnCmdE_Reset, "bnCmdReset", "bnCmdResetEventHint"},
                          {bnCmdPrev_E, "bnPrevEvent", nullptr},
                          {bnCmdNext_E, "bnNextEvent", nullptr}});
  pnCmdML_eEFFilterCond->setToolTip(ReadText(texts, "sEventCondHint"));
  FillKinds();
  pnCmdML_ETable->LayoutColumns(m_Captions);
}

// Rebuilds the list with one row for each kind. The kind is stored in the item's user data, where
// painting and ToggleKind read it, so neither depends on the row order. The check marks are not
// part of the items and survive the rebuild in EditBuffer.
void TEventsForm::FillKinds() {
  // The kinds' names come from the language's "RMAIL.TXT".
  Platform::TIniFile names(std::string(LangPath.c_str()) + "/RMAIL.TXT");
  pnCmdML_lbEFEvent->clear();
  for (int k = 0; k < kMailTemplateCount; ++k) {
    char key[8];
    // Kind 7 gives the key "M007"; the buffer holds up to seven characters and the terminator.
    std::snprintf(key, sizeof key, "M%03d", k);
    // Passing the list to the constructor adds the item to it and gives it ownership. A kind
    // without a name in the file still gets its row, with a blank label.
    auto* item = new QListWidgetItem(QText(names.ReadString("NAME", key, "")), pnCmdML_lbEFEvent);
    item->setData(Qt::UserRole, k);
  }
}

void TEventsForm::ResetLayout() {
  TMailListForm::ResetLayout();
  // An edit in progress is dropped here without being saved.
  SetMode(emList);
}

// The editors are filled from EditBuffer and not from the stored data, so a refresh in the middle
// of an edit keeps the unsaved changes.
void TEventsForm::Refresh() {
  if (!IsShown()) return;
  if (m_Mode == emList) RefreshList();
  else if (m_Mode == emFilter) RefreshFilterEditor();
  else RefreshSwitchEditor();
}

// Changes what is visible and where the focus is, but does not fill the editor: callers prepare
// EditBuffer before and refresh after. m_Updating is a counter, so this may run inside another
// update without ending it early.
void TEventsForm::SetMode(TMode mode) {
  ++m_Updating;
  m_Mode = mode;
  pnCmdEvents->setVisible(mode == emList);
  pnCmdEventsFilter->setVisible(mode != emList);
  // The switch editor has no name and no conditions: the kinds take their room.
  for (QWidget* w : std::initializer_list<QWidget*>{pnCmdML_sEFFilterName, pnCmdML_eEFFilterName, pnCmdML_sEFFilterCond,
                                                    pnCmdML_eEFFilterCond})
    w->setVisible(mode == emFilter);
  if (mode == emList) {
    ShowList();
  } else if (mode == emSwitches) {
    pnCmdML_lbEFEvent->setFocus();
  } else {
    pnCmdML_eEFFilterName->setFocus();
  }
  // The dark red marks depend on the mode, so the kinds are repainted even if their check marks
  // are unchanged.
  pnCmdML_lbEFEvent->viewport()->update();
  --m_Updating;
  UpdateButtons();
}

void TEventsForm::UpdateButtons() {
  if (m_Mode == emList) {
    bnCmdShowTarget_E->setEnabled(UpdateListButtons() > 0);
    bnCmdE_Reset->setEnabled(m_Mail.EventsTable.Count() > 0);
  } else if (m_Mode == emFilter) {
    bnCmdEF_Save->setEnabled(CanSaveFilter());
  } else {
    bnCmdEF_Save->setEnabled(SwitchesChanged());
  }
}

// Decides whether Save is offered for a filter. A new or copied filter needs only a name, while a
// changed one must also differ from EditCopy, the state it is compared with.
bool TEventsForm::CanSaveFilter() const {
  const std::string name = EditBuffer.Name;
  // This covers an empty name as well as one of blanks only, since neither has a character other
  // than a blank.
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  if (FilterEditMode != feChange) return true;
  // strcmp stops at the terminator, so leftover bytes behind a shortened name do not count as a
  // change; the kinds have no terminator and are compared in full.
  return std::strcmp(EditBuffer.Name, EditCopy.Name) != 0 ||
         std::memcmp(EditBuffer.Kinds, EditCopy.Kinds, sizeof EditBuffer.Kinds) != 0 ||
         EditBuffer.Conds != EditCopy.Conds;
}

// The switches in force serve as the copy to compare with, so a kind turned from 0 to 1 and back
// leaves nothing to save.
bool TEventsForm::SwitchesChanged() const {
  return std::memcmp(EditBuffer.Kinds, Server().EventSwitches, sizeof EditBuffer.Kinds) != 0;
}

// Fetches the full event behind a grid row from the mail store; the table's row supplies only the
// record number. On failure the target button is turned off, and callers must not use the event.
bool TEventsForm::ReadRowEvent(int row, TStoredEvent& event) {
  // The grid counts its rows from 1 and the table from 0, so grid row 1 is table row 0.
  TMailTable::TRecord* r = m_Mail.EventsTable.Row(row - 1);
  // The order of the tests matters: the store and the row must both be there before the record
  // number is read through them.
  if (m_Mail.MailStore == nullptr || r == nullptr || !m_Mail.MailStore->ReadEvent(r->Text()->RecordNo, event)) {
    bnCmdShowTarget_E->setEnabled(false);
    return false;
  }
  return true;
}

void TEventsForm::bnCmdShowTarget_EClick() {
  TStoredEvent event;
  if (!ReadRowEvent(pnCmdML_ETable->CurrentRow(), event)) return;
  // geometry() is relative to the button's parent, so it is the parent that maps the point to the
  // screen below.
  const QRect button = bnCmdShowTarget_E->geometry();
  const QPoint at(button.right() / 2, button.top());
  QWidget* parent = bnCmdShowTarget_E->parentWidget();
  ShowTarget(event.Header, parent != nullptr ? parent->mapToGlobal(at) : at);
}

// EventTarget works out what the event refers to, and the switch only carries that out. The point
// passed in serves the technology preview alone; the FocusPoint case declares a local of the same
// name that hides it.
void TEventsForm::ShowTarget(const bEMsg& event, QPoint point) {
  const TEventTarget target = EventTarget(event, false);
  switch (target.Action) {
    case TTargetAction::TechPreview:
      if (Links().EventTechPreview) Links().EventTechPreview(target.Category, target.Item, point.x(), point.y());
      break;
    case TTargetAction::OpenBattle:
      if (Links().ShowBattleRecord) {
        Links().ShowBattleRecord(target.Battle);
        break;
      }
      // Without a viewer the battle is only shown on the map.
      if (TObject* battle = FindObject(TObjectKey{GetLE32(event.Key), GetLE32(event.Key + 4)}))
        MainServices()->FocusMapObject(battle, true);
      break;
    case TTargetAction::SelectOwn:
      if (MainServices() != nullptr) MainServices()->SelectOwnObject(target.Object, true);
      break;
    case TTargetAction::Focus:
      if (MainServices() != nullptr) MainServices()->FocusMapObject(target.Object, true);
      break;
    case TTargetAction::FocusPoint: {
      // FocusMapObject takes an object, so a local one carries the coordinates; it exists only
      // until this case ends.
      TDeepSpace point(target.X, target.Y);
      if (MainServices() != nullptr) MainServices()->FocusMapObject(&point, true);
      break;
    }
    case TTargetAction::NoPlayerObject:
      // The button stays off until UpdateButtons next runs in list mode.
      bnCmdShowTarget_E->setEnabled(false);
      break;
    case TTargetAction::ShowRegion: {
      if (Session().Universe == nullptr || MapState().BackBuffer == nullptr) break;
      // The map shows the rectangle, not whatever it is focused on.
      TObject* focus = World().MapFocus;
      // Set aside only for the two calls below and put back after them, so the focus itself is not
      // lost.
      World().MapFocus = nullptr;
      Session().Universe->SetViewRect(TRect{target.Rect[0], target.Rect[1], target.Rect[2], target.Rect[3]});
      MapState().BackBuffer->SetZoom(IdxZoom);
      World().MapFocus = focus;
      break;
    }
    case TTargetAction::None:
      break;
  }
}

// --- filters and switches ---

void TEventsForm::pnCmdML_bnFilterClick() {
  // May be null when no filter is chosen, which is why its Id is read only behind the null test.
  const TEventFilterRecord* chosen = ChosenFilter();
  PopupFilterMenu(m_Mode, chosen != nullptr, chosen != nullptr && chosen->Id == 0, [this](QMenu* menu) {
    // The switches of what is recorded at all are edited from the list only.
    if (m_Mode != emList) return;
    menu->addSeparator();
    QAction* a = menu->addAction(m_Generation);
    connect(a, &QAction::triggered, this, [this] { MMailFilterClick(feSwitches); });
  });
}

// Carries out the menu entry. For the editing entries EditBuffer is filled first, then SetMode
// shows the editor, and the Refresh at the end puts the buffer into the controls.
void TEventsForm::MMailFilterClick(TFilterEdit tag) {
  TEventFilterRecord* chosen = ChosenFilter();
  // Set before the edit starts, because CanSaveFilter and the saving step read it to tell a new
  // filter from a changed one.
  FilterEditMode = tag;
  switch (tag) {
    case feCreate:
    case feChange:
    case feCopy:
      // If the edit cannot start, the page stays in its present mode and nothing is refreshed.
      if (!StartFilterEdit(tag, chosen, EditBuffer, EditCopy, pnCmdML_EFCaption, CopyEventFilter)) return;
      SetMode(emFilter);
      break;
    case feDelete:
      DeleteChosenFilter(m_Mail.EventFilters);
      break;
    case feSwitches:
      pnCmdML_EFCaption->setText(m_Generation);
      // Only the kinds are loaded. The name and conditions may still be those of an earlier filter
      // edit, which does no harm as the switch mode hides them and saves just the kinds.
      std::memcpy(EditBuffer.Kinds, Server().EventSwitches, sizeof EditBuffer.Kinds);
      SetMode(emSwitches);
      break;
    default:
      break;
  }
  Refresh();
}

void TEventsForm::RefreshFilterEditor() {
  // Setting the texts below fires textChanged, whose handlers work on the same EditBuffer; the
  // raised counter marks these changes as made by code.
  ++m_Updating;
  pnCmdML_vEFFiltered->setText(QText(SwitchCount(EditBuffer.Kinds)));
  pnCmdML_eEFFilterName->setText(QText(EditBuffer.Name));
  // The conditions are held as a value and not as typed, so the text is formatted anew from it.
  pnCmdML_eEFFilterCond->setText(QText(TMailFilterE::FormatConditions(EditBuffer)));
  pnCmdML_lbEFEvent->viewport()->update();
  --m_Updating;
  UpdateButtons();
}

// Sets no edit field, since those are hidden in this mode, and so does not need m_Updating.
void TEventsForm::RefreshSwitchEditor() {
  pnCmdML_vEFFiltered->setText(QText(SwitchCount(EditBuffer.Kinds)));
  pnCmdML_lbEFEvent->viewport()->update();
  UpdateButtons();
}

// Flips one kind in EditBuffer for either editor; the stored filter or switches stay as they are
// until Save. A row that does not exist, or a call while the list is shown, changes nothing.
void TEventsForm::ToggleKind(int listRow) {
  QListWidgetItem* item = pnCmdML_lbEFEvent->item(listRow);
  if (item == nullptr || m_Mode == emList) return;
  const int kind = item->data(Qt::UserRole).toInt();
  if (kind < 0 || kind >= kMailTemplateCount) return;
  // Any nonzero byte counts as on: 1 and 2 both become 0, and 0 becomes 1.
  EditBuffer.Kinds[kind] = EditBuffer.Kinds[kind] != 0 ? 0 : 1;
  pnCmdML_vEFFiltered->setText(QText(SwitchCount(EditBuffer.Kinds)));
  // The list's items have not changed, so the list would not repaint the check box by itself.
  pnCmdML_lbEFEvent->viewport()->update();
  UpdateButtons();
}

void TEventsForm::pnCmdML_eEFFilterNameChange() { EditFilterName(pnCmdML_eEFFilterName, EditBuffer); }

void TEventsForm::pnCmdML_eFilterCondChange() { EditFilterConditions<TMailFilterE>(pnCmdML_eEFFilterCond, EditBuffer); }

// Both paths update the data in memory first, then write the file, and only then return to the
// list. Without a mail store nothing happens and the editor stays open.
void TEventsForm::bnCmdEF_SaveClick() {
  if (m_Mail.MailStore == nullptr) return;
  if (m_Mode == emSwitches) {
    std::memcpy(Server().EventSwitches, EditBuffer.Kinds, sizeof EditBuffer.Kinds);
    m_Mail.EventsTable.SaveFilterFile();
    SetMode(emList);
    RefreshList();
    return;
  }
  // When the filter is not stored, the editor stays open and no file is written.
  if (!StoreFilter(m_Mail.EventFilters, ChosenFilter(), EditBuffer, FilterEditMode, pnCmdML_eEFFilterName,
                   CopyEventFilter))
    return;
  m_Mail.EventsTable.SaveFilterFile();
  SetMode(emList);
  // Calls the combo box's handler directly, so that a filter edited in place takes effect like one
  // just chosen.
  pnCmdML_cbEFilterChange();
}

// Nothing has to be undone, as the edit touched only EditBuffer, and the next edit fills that
// again.
void TEventsForm::bnCmdEF_CancelClick() {
  SetMode(emList);
  RefreshList();
}

// --- drawing ---

void TEventsForm::DrawCell(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                           bool selected) {
  // The background comes first, because the picture or text is painted over it.
  FillCell(p, rect, pnCmdML_ETable->palette(), place, selected);
  switch (column) {
    case mcKind: {
      // Takes the second lowest byte of the number: 773 is 3 * 256 + 5, so the category is 3 and
      // its picture starts at x = 3 * 32 = 96 in the strip.
      const int category = static_cast<int>(row.Number(mcKind)->Value) / 256 % 256;
      if (MainServices() != nullptr && !MainServices()->Pictures().imgMailEvent32.Images.empty()) {
        const QImage& strip = MainServices()->Pictures().imgMailEvent32.Images.front();
        p.drawImage(QPoint(rect.x() + 1, rect.y() + 1), strip, QRect(category * 32, 0, 32, 32));
      }
      break;
    }
    default:
      DrawTextOrDate(p, rect, column, row, selected);
      break;
  }
}

}  // namespace Game
