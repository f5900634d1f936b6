#include "client/ui/mailwin/eventsform.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/base/bytes.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/core/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/worldhost.h"
#include "client/session/universe.h"
#include "client/ui/mail/mailtemplates.h"
#include "client/ui/mailwin/mailgrid.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/frame/main.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr char kSection[] = "pnCmdML";
constexpr int kCheckSize = 13;

QString Q(const std::string& s) { return Platform::ToQString(s.c_str()); }

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

bool CtrlHeld() { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }

// The kinds list: a check box picture for the edited byte of each kind, then
// the kind's name; in the filter editor a kind that is not recorded at all is
// dark red, since a filter can never show it.
class TKindDelegate : public QStyledItemDelegate {
 public:
  TKindDelegate(TEventsForm& form, QObject* parent) : QStyledItemDelegate(parent), m_Form(form) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int kind = index.data(Qt::UserRole).toInt();
    if (kind < 0 || kind >= kMailTemplateCount) return;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool silenced = m_Form.Mode() == 1 && EventSwitches[kind] == 0;
    QColor back = selected ? option.palette.highlight().color() : option.palette.base().color();
    QColor fore = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    if (silenced) {
      if (selected) back = QColor(128, 0, 0), fore = Qt::white;
      else fore = QColor(128, 0, 0);
    }
    p->save();
    p->fillRect(option.rect, back);
    const int image = (m_Form.EditBuffer.Kinds[kind] != 0 ? 1 : 0) + (selected ? 0 : 2);
    const int y = option.rect.y() + (option.rect.height() - kCheckSize) / 2;
    if (FMain != nullptr && image < static_cast<int>(FMain->imgLbCheck.Images.size()))
      p->drawImage(option.rect.x(), y, FMain->imgLbCheck.Images[image]);
    else p->drawRect(option.rect.x() + 1, y + 1, kCheckSize - 2, kCheckSize - 2);
    p->setPen(fore);
    p->drawText(option.rect.adjusted(kCheckSize + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + kCheckSize + 4, 16);
  }

 private:
  TEventsForm& m_Form;
};

// Presses in the check-box area of the kinds list.
class TKindPress : public QObject {
 public:
  explicit TKindPress(TEventsForm& form) : QObject(&form), m_Form(form) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint at = me->position().toPoint();
    if (at.x() >= kCheckSize + 2) return false;
    const QModelIndex index = m_Form.pnCmdML_lbEFEvent->indexAt(at);
    if (!index.isValid()) return false;
    m_Form.pnCmdML_lbEFEvent->setCurrentRow(index.row());
    m_Form.ToggleKind(index.row());
    (void)watched;
    return true;
  }

 private:
  TEventsForm& m_Form;
};

}  // namespace

TEventsForm::TEventsForm(QWidget* owner) : TDockedWindow(owner) {
  setObjectName("EventsForm");
  BuildLayout();
}

void TEventsForm::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pnCmdEvents = Named(new QWidget(this), "pnCmdEvents");
  {
    auto* v = new QVBoxLayout(pnCmdEvents);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    pnCmdML_ECaption = Named(new QLabel(pnCmdEvents), "pnCmdML_ECaption");
    pnCmdML_ECaption->setTextFormat(Qt::PlainText);
    QFont bold = pnCmdML_ECaption->font();
    bold.setBold(true);
    pnCmdML_ECaption->setFont(bold);
    v->addWidget(pnCmdML_ECaption);
    auto* filter = new QHBoxLayout;
    pnCmdML_sEFilter = Named(new QLabel(pnCmdEvents), "pnCmdML_sEFilter");
    pnCmdML_cbEFilter = Named(new QComboBox(pnCmdEvents), "pnCmdML_cbEFilter");
    pnCmdML_cbEFilter->setItemDelegate(new TFilterDelegate<TEventFilterRecord>(pnCmdML_cbEFilter));
    pnCmdML_cbEFilter->setMaxVisibleItems(20);
    pnCmdML_bnEFilter = Named(new QToolButton(pnCmdEvents), "pnCmdML_bnEFilter");
    filter->addWidget(pnCmdML_sEFilter);
    filter->addWidget(pnCmdML_cbEFilter, 1);
    filter->addWidget(pnCmdML_bnEFilter);
    v->addLayout(filter);
    pnCmdML_ETable = Named(new TMailGrid(EventsTable, pnCmdEvents), "pnCmdML_ETable");
    pnCmdML_ETable->DrawCell = [this](QPainter& p, const QRect& r, uint32_t c, TMailTable::TRecord& row, int place,
                                      bool sel) { DrawCell(p, r, c, row, place, sel); };
    v->addWidget(pnCmdML_ETable, 1);
    auto* buttons = new QHBoxLayout;
    bnCmdPrev_E = Named(new QPushButton(pnCmdEvents), "bnCmdPrev_E");
    bnCmdNext_E = Named(new QPushButton(pnCmdEvents), "bnCmdNext_E");
    bnCmdE_Reset = Named(new QPushButton(pnCmdEvents), "bnCmdE_Reset");
    bnCmdShowTarget_E = Named(new QPushButton(pnCmdEvents), "bnCmdShowTarget_E");
    for (QPushButton* b : {bnCmdPrev_E, bnCmdNext_E}) b->setFixedWidth(30);
    for (QPushButton* b : {bnCmdPrev_E, bnCmdNext_E, bnCmdE_Reset, bnCmdShowTarget_E}) buttons->addWidget(b);
    v->addLayout(buttons);
  }
  MMailFilter = Named(new QMenu(this), "MMailFilter");
  EM_SortTable = Named(new QMenu(this), "EM_SortTable");

  pnCmdEventsFilter = Named(new QWidget(this), "pnCmdEventsFilter");
  {
    auto* v = new QVBoxLayout(pnCmdEventsFilter);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    pnCmdML_EFCaption = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_EFCaption");
    QFont bold = pnCmdML_EFCaption->font();
    bold.setBold(true);
    pnCmdML_EFCaption->setFont(bold);
    v->addWidget(pnCmdML_EFCaption);
    pnCmdML_sEFFilterName = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_sEFFilterName");
    pnCmdML_eEFFilterName = Named(new QLineEdit(pnCmdEventsFilter), "pnCmdML_eEFFilterName");
    pnCmdML_sEFFilterCond = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_sEFFilterCond");
    pnCmdML_sEFFilterCond->setWordWrap(true);
    pnCmdML_eEFFilterCond = Named(new QLineEdit(pnCmdEventsFilter), "pnCmdML_eEFFilterCond");
    for (QWidget* w : std::initializer_list<QWidget*>{pnCmdML_sEFFilterName, pnCmdML_eEFFilterName,
                                                      pnCmdML_sEFFilterCond, pnCmdML_eEFFilterCond})
      v->addWidget(w);
    auto* filtered = new QHBoxLayout;
    pnCmdML_sEFFiltered = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_sEFFiltered");
    pnCmdML_vEFFiltered = Named(new QLabel(pnCmdEventsFilter), "pnCmdML_vEFFiltered");
    filtered->addWidget(pnCmdML_sEFFiltered);
    filtered->addWidget(pnCmdML_vEFFiltered, 1);
    v->addLayout(filtered);
    pnCmdML_lbEFEvent = Named(new QListWidget(pnCmdEventsFilter), "pnCmdML_lbEFEvent");
    pnCmdML_lbEFEvent->setItemDelegate(new TKindDelegate(*this, pnCmdML_lbEFEvent));
    pnCmdML_lbEFEvent->viewport()->installEventFilter(new TKindPress(*this));
    v->addWidget(pnCmdML_lbEFEvent, 1);
    auto* buttons = new QHBoxLayout;
    bnCmdEF_Save = Named(new QPushButton(pnCmdEventsFilter), "bnCmdEF_Save");
    bnCmdEF_Cancel = Named(new QPushButton(pnCmdEventsFilter), "bnCmdEF_Cancel");
    buttons->addWidget(bnCmdEF_Save);
    buttons->addWidget(bnCmdEF_Cancel);
    v->addLayout(buttons);
  }
  for (QWidget* panel : {pnCmdEvents, pnCmdEventsFilter}) {
    outer->addWidget(panel);
    panel->hide();
  }

  connect(pnCmdML_bnEFilter, &QToolButton::clicked, this, [this] { pnCmdML_bnFilterClick(); });
  connect(pnCmdML_cbEFilter, &QComboBox::currentIndexChanged, this, [this] { pnCmdML_cbEFilterChange(); });
  connect(pnCmdML_ETable, &TMailGrid::RowSelected, this, [this](int row) { pnCmdML_ETableSelectCell(row); });
  connect(pnCmdML_ETable, &TMailGrid::RowDoubleClicked, this, [this](int, uint32_t) { bnCmdShowTarget_EClick(); });
  connect(pnCmdML_ETable, &TMailGrid::DataRightClicked, this, [this](int row, uint32_t, QPoint at) {
    TStoredEvent event;
    if (ReadRowEvent(row, event)) ShowTarget(event.Header, at);
  });
  connect(pnCmdML_ETable, &TMailGrid::HeaderRightClicked, this, [this](uint32_t column, QPoint at) {
    m_SortColumn = column;
    EM_SortTable->clear();
    const QString caption = column < m_Captions.size() ? m_Captions[column] : QString();
    const THeaderField* h = TMailTable::ClassLayout().Header(mvEvents, column);
    const bool key = EventsTable.IsSortKey(column);
    QAction* asc = EM_SortTable->addAction(m_Asc.arg(caption));
    QAction* desc = EM_SortTable->addAction(m_Desc.arg(caption));
    asc->setCheckable(true);
    desc->setCheckable(true);
    asc->setChecked(key && h != nullptr && h->SortAsc != 0);
    desc->setChecked(key && h != nullptr && h->SortAsc == 0);
    connect(asc, &QAction::triggered, this, [this] { MMailSortTableClick(1); });
    connect(desc, &QAction::triggered, this, [this] { MMailSortTableClick(0); });
    EM_SortTable->popup(at);
  });
  connect(bnCmdPrev_E, &QPushButton::clicked, this, [this] { bnCmdPrev_EClick(CtrlHeld()); });
  connect(bnCmdNext_E, &QPushButton::clicked, this, [this] { bnCmdNext_EClick(CtrlHeld()); });
  connect(bnCmdE_Reset, &QPushButton::clicked, this, [this] { bnCmdE_ResetClick(); });
  connect(bnCmdShowTarget_E, &QPushButton::clicked, this, [this] { bnCmdShowTarget_EClick(); });
  connect(bnCmdEF_Save, &QPushButton::clicked, this, [this] { bnCmdEF_SaveClick(); });
  connect(bnCmdEF_Cancel, &QPushButton::clicked, this, [this] { bnCmdEF_CancelClick(); });
  connect(pnCmdML_eEFFilterName, &QLineEdit::textChanged, this, [this] { pnCmdML_eEFFilterNameChange(); });
  connect(pnCmdML_eEFFilterCond, &QLineEdit::textChanged, this, [this] { pnCmdML_eFilterCondChange(); });
}

void TEventsForm::SetDockParent(QWidget* sheet) {
  for (QWidget* panel : {pnCmdEvents, pnCmdEventsFilter}) panel->hide();
  TDockedWindow::SetDockParent(sheet);
}

void TEventsForm::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&texts](const char* key) { return Q(texts.ReadString(kSection, key, "")); };
  m_ECaption = read("sECaption");
  m_Create = read("sFM_Create");
  m_Change = read("sFM_Change");
  m_Copy = read("sFM_Copy");
  m_Delete = read("sFM_Delete");
  m_Generation = read("sFM_Generation");
  m_NameExist = read("sFM_NameExist");
  auto sortText = [&texts](const char* key) {
    // The tables' texts when they are there, else the list's own.
    QString s = Q(texts.ReadString("FPlanetTable", key, ""));
    if (s.isEmpty()) s = Q(texts.ReadString(kSection, key, ""));
    return s.isEmpty() ? QStringLiteral("%1") : s + QStringLiteral(" \"%1\"");
  };
  m_Asc = sortText("sAsc");
  m_Desc = sortText("sDesc");
  m_Captions.clear();
  for (int c = 0; c < static_cast<int>(mcColumns); ++c) m_Captions.push_back(read(("cl" + std::to_string(c)).c_str()));
  const struct {
    QWidget* control;
    const char* key;
    const char* hint;
  } kControls[] = {
      {pnCmdML_sEFilter, "sFilter", nullptr},
      {pnCmdML_bnEFilter, "bnFilter", nullptr},
      {pnCmdML_sEFFilterName, "sFilterName", nullptr},
      {pnCmdML_sEFFilterCond, "sEvCond", "sEventCondHint"},
      {pnCmdML_sEFFiltered, "sFiltered", nullptr},
      {bnCmdShowTarget_E, "bnCmdView", "bnCmdViewHint"},
      {bnCmdE_Reset, "bnCmdReset", "bnCmdResetEventHint"},
      {bnCmdPrev_E, "bnPrevEvent", nullptr},
      {bnCmdNext_E, "bnNextEvent", nullptr},
      {bnCmdEF_Save, "bnCmdSave", "bnCmdSaveHint"},
      {bnCmdEF_Cancel, "bnCmdCancel", "bnCmdCancelHint"},
  };
  for (const auto& c : kControls) {
    Platform::SetControlCaption(c.control, read(c.key));
    if (c.hint != nullptr) c.control->setToolTip(read(c.hint));
  }
  pnCmdML_eEFFilterCond->setToolTip(read("sEventCondHint"));
  FillKinds();
  pnCmdML_ETable->LayoutColumns(m_Captions);
}

void TEventsForm::FillKinds() {
  // The kinds' names come from the language's "RMAIL.TXT".
  Platform::TIniFile names(std::string(LangPath.c_str()) + "/RMAIL.TXT");
  pnCmdML_lbEFEvent->clear();
  for (int k = 0; k < kMailTemplateCount; ++k) {
    char key[8];
    std::snprintf(key, sizeof key, "M%03d", k);
    auto* item = new QListWidgetItem(Q(names.ReadString("NAME", key, "")), pnCmdML_lbEFEvent);
    item->setData(Qt::UserRole, k);
  }
}

void TEventsForm::ResetLayout() {
  m_MenuTag = -1;
  pnCmdML_eEFFilterName->setMaxLength(static_cast<int>(FilterNameSize - 1));
  SetMode(0);
}

void TEventsForm::OnNotify(int code) {
  if (NewsSoundWanted(pnCmdEvents->isVisible(), code, mnEventsChanged,
                      MailStore != nullptr ? MailStore->NewEvents : 0) &&
      PlayNewsSound != nullptr)
    PlayNewsSound(EventSoundPath().c_str());
  if (!IsShown()) return;
  if (m_Mode == 0) RefreshList();
  else if (m_Mode == 1) RefreshFilterEditor();
  else RefreshSwitchEditor();
}

void TEventsForm::OnSecondTick() {
  if (!m_PendingMark) return;
  m_PendingMark = false;
  if (EventsTable.MarkEventsRead(pnCmdML_ETable->CurrentRow() - 1, 1)) pnCmdML_ETable->viewport()->update();
}

void TEventsForm::SetMode(int mode) {
  ++m_Updating;
  m_Mode = mode;
  pnCmdEvents->setVisible(mode == 0);
  pnCmdEventsFilter->setVisible(mode != 0);
  // The switch editor has no name and no conditions: the kinds take their room.
  for (QWidget* w : std::initializer_list<QWidget*>{pnCmdML_sEFFilterName, pnCmdML_eEFFilterName, pnCmdML_sEFFilterCond,
                                                    pnCmdML_eEFFilterCond})
    w->setVisible(mode == 1);
  if (mode == 0) {
    pnCmdML_ETable->LayoutColumns(m_Captions);
    FillFilterCombo();
    if (pnCmdML_ETable->isVisible()) pnCmdML_ETable->setFocus();
  } else if (mode == 2) {
    pnCmdML_lbEFEvent->setFocus();
  } else {
    pnCmdML_eEFFilterName->setFocus();
  }
  pnCmdML_lbEFEvent->viewport()->update();
  --m_Updating;
  UpdateButtons();
}

void TEventsForm::UpdateButtons() {
  if (m_Mode == 0) {
    const int row = pnCmdML_ETable->CurrentRow();
    bnCmdPrev_E->setEnabled(row > 1);
    bnCmdNext_E->setEnabled(row < EventsTable.Count());
    bnCmdShowTarget_E->setEnabled(row > 0);
    bnCmdE_Reset->setEnabled(EventsTable.Count() > 0);
  } else if (m_Mode == 1) {
    bnCmdEF_Save->setEnabled(CanSaveFilter());
  } else {
    bnCmdEF_Save->setEnabled(SwitchesChanged());
  }
}

bool TEventsForm::CanSaveFilter() const {
  const std::string name = EditBuffer.Name;
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  if (FilterEditMode != 1) return true;
  return std::strcmp(EditBuffer.Name, EditCopy.Name) != 0 ||
         std::memcmp(EditBuffer.Kinds, EditCopy.Kinds, sizeof EditBuffer.Kinds) != 0 ||
         EditBuffer.Conds != EditCopy.Conds;
}

bool TEventsForm::SwitchesChanged() const {
  return std::memcmp(EditBuffer.Kinds, EventSwitches, sizeof EditBuffer.Kinds) != 0;
}

void TEventsForm::RefreshList() {
  if (MailStore == nullptr) return;
  MailStore->NewEvents = 0;
  const int32_t row = std::min(EventsTable.CurrentRow, EventsTable.Count());
  if (row <= 0) pnCmdML_ECaption->setText(m_ECaption);
  ++m_Updating;
  pnCmdML_ETable->FillRows();
  if (pnCmdML_cbEFilter->view() != nullptr) pnCmdML_cbEFilter->view()->viewport()->update();
  --m_Updating;
  if (row > 0) pnCmdML_ETable->SelectRow(row);
  else pnCmdML_ETable->setCurrentIndex(QModelIndex());
  UpdateButtons();
}

void TEventsForm::pnCmdML_ETableSelectCell(int row) {
  if (m_Updating != 0 || row == 0 || MailStore == nullptr) return;
  EventsTable.CurrentRow = row;
  pnCmdML_ECaption->setText(
      Q(ListCaption(Platform::FromQString(m_ECaption), row, EventsTable.Count(), MailStore->EventCount())));
  UpdateButtons();
  TMailTable::TRecord* r = EventsTable.Row(row - 1);
  m_PendingMark = r != nullptr && r->Read == 0;
}

void TEventsForm::bnCmdPrev_EClick(bool ctrl) {
  const int target = ctrl ? 1 : pnCmdML_ETable->CurrentRow() - 1;
  if (target < 1 || target > EventsTable.Count()) return bnCmdPrev_E->setEnabled(false);
  EventsTable.CurrentRow = target;
  RefreshList();
}

void TEventsForm::bnCmdNext_EClick(bool ctrl) {
  const int target = ctrl ? EventsTable.Count() : pnCmdML_ETable->CurrentRow() + 1;
  if (target < 1 || target > EventsTable.Count()) return bnCmdNext_E->setEnabled(false);
  EventsTable.CurrentRow = target;
  RefreshList();
}

void TEventsForm::bnCmdE_ResetClick() {
  if (MailStore == nullptr) return;
  if (EventsTable.MarkEventsRead(0, EventsTable.Count() + 1)) RefreshList();
}

bool TEventsForm::ReadRowEvent(int row, TStoredEvent& event) {
  TMailTable::TRecord* r = EventsTable.Row(row - 1);
  if (MailStore == nullptr || r == nullptr || !MailStore->ReadEvent(r->Text()->RecordNo, event)) {
    bnCmdShowTarget_E->setEnabled(false);
    return false;
  }
  return true;
}

void TEventsForm::bnCmdShowTarget_EClick() {
  TStoredEvent event;
  if (!ReadRowEvent(pnCmdML_ETable->CurrentRow(), event)) return;
  const QRect button = bnCmdShowTarget_E->geometry();
  const QPoint at(button.right() / 2, button.top());
  QWidget* parent = bnCmdShowTarget_E->parentWidget();
  ShowTarget(event.Header, parent != nullptr ? parent->mapToGlobal(at) : at);
}

void TEventsForm::ShowTarget(const bEMsg& event, QPoint point) {
  const TEventTarget target = EventTarget(event, false);
  switch (target.Action) {
    case TTargetAction::TechPreview:
      if (EventTechPreview != nullptr) EventTechPreview(target.Category, target.Item, point.x(), point.y());
      break;
    case TTargetAction::OpenBattle:
      if (ShowBattleRecord != nullptr) {
        ShowBattleRecord(target.Battle);
        break;
      }
      // Without a viewer the battle is only shown on the map.
      if (TObject* battle = FindObject(TObjectKey{GetLE32(event.Key), GetLE32(event.Key + 4)}))
        FMain->FocusMapObject(battle, true);
      break;
    case TTargetAction::SelectOwn:
      if (FMain != nullptr) FMain->SelectOwnObject(target.Object, true);
      break;
    case TTargetAction::Focus:
      if (FMain != nullptr) FMain->FocusMapObject(target.Object, true);
      break;
    case TTargetAction::FocusPoint: {
      TDeepSpace point(target.X, target.Y);
      if (FMain != nullptr) FMain->FocusMapObject(&point, true);
      break;
    }
    case TTargetAction::NoPlayerObject:
      bnCmdShowTarget_E->setEnabled(false);
      break;
    case TTargetAction::ShowRegion: {
      if (Universe == nullptr || BackBuffer == nullptr) break;
      // The map shows the rectangle, not whatever it is focused on.
      TObject* focus = MapFocus;
      MapFocus = nullptr;
      Universe->SetViewRect(TRect{target.Rect[0], target.Rect[1], target.Rect[2], target.Rect[3]});
      BackBuffer->SetZoom(IdxZoom);
      MapFocus = focus;
      break;
    }
    case TTargetAction::None:
      break;
  }
}

void TEventsForm::MMailSortTableClick(int ascending) {
  if (THeaderField* h = TMailTable::ClassLayout().Header(mvEvents, m_SortColumn)) h->SortAsc = ascending ? 1 : 0;
  EventsTable.MakePrimarySortKey(m_SortColumn);
  EventsTable.Sort();
  pnCmdML_ETable->LayoutColumns(m_Captions);
  OnNotify(0);
}

// --- filters and switches ---

void TEventsForm::FillFilterCombo() {
  ++m_Updating;
  pnCmdML_cbEFilter->clear();
  int chosen = 0;
  bool found = false;
  for (const auto& r : EventFilters.Records()) {
    pnCmdML_cbEFilter->addItem(Q(r->Name), QVariant::fromValue(static_cast<void*>(r.get())));
    if (!found && EventFilters.Current() != nullptr && std::strcmp(r->Name, EventFilters.Current()->Name) == 0) {
      chosen = pnCmdML_cbEFilter->count() - 1;
      found = true;
    }
  }
  pnCmdML_cbEFilter->setCurrentIndex(pnCmdML_cbEFilter->count() > 0 ? chosen : -1);
  --m_Updating;
}

TEventFilterRecord* TEventsForm::ChosenFilter() const {
  if (pnCmdML_cbEFilter->currentIndex() < 0) return nullptr;
  return static_cast<TEventFilterRecord*>(pnCmdML_cbEFilter->currentData().value<void*>());
}

void TEventsForm::pnCmdML_cbEFilterChange() {
  if (m_Updating != 0) return;
  EventsTable.SetFilter(ChosenFilter());
  RefreshList();
  m_MenuTag = -1;
  pnCmdML_ETable->setFocus();
}

void TEventsForm::pnCmdML_bnFilterClick() {
  if (m_MenuTag != m_Mode) {
    MMailFilter->clear();
    const TEventFilterRecord* chosen = ChosenFilter();
    const bool user = chosen != nullptr && chosen->Id == 0;
    const struct {
      const QString* text;
      int tag;
      bool enabled;
    } kItems[] = {{&m_Create, 0, true}, {&m_Copy, 2, chosen != nullptr}, {&m_Change, 1, user}, {&m_Delete, 3, user}};
    for (const auto& item : kItems) {
      QAction* a = MMailFilter->addAction(*item.text);
      a->setEnabled(item.enabled);
      const int tag = item.tag;
      connect(a, &QAction::triggered, this, [this, tag] { MMailFilterClick(tag); });
    }
    if (m_Mode == 0) {
      MMailFilter->addSeparator();
      QAction* a = MMailFilter->addAction(m_Generation);
      connect(a, &QAction::triggered, this, [this] { MMailFilterClick(4); });
    }
    m_MenuTag = m_Mode;
  }
  MMailFilter->popup(pnCmdML_bnEFilter->mapToGlobal(QPoint(pnCmdML_bnEFilter->width(), 0)));
}

void TEventsForm::MMailFilterClick(int tag) {
  TEventFilterRecord* chosen = ChosenFilter();
  FilterEditMode = static_cast<uint8_t>(tag);
  auto copyFrom = [](TEventFilterRecord& to, const TEventFilterRecord& from) {
    to = TEventFilterRecord();
    std::memcpy(to.Name, from.Name, sizeof to.Name);
    std::memcpy(to.Kinds, from.Kinds, sizeof to.Kinds);
    to.Conds = from.Conds;
  };
  switch (tag) {
    case 0:
      pnCmdML_EFCaption->setText(m_Create);
      EditBuffer = TEventFilterRecord();
      SetMode(1);
      break;
    case 1:
      if (chosen == nullptr) return;
      pnCmdML_EFCaption->setText(m_Change);
      copyFrom(EditBuffer, *chosen);
      copyFrom(EditCopy, *chosen);
      SetMode(1);
      break;
    case 2:
      if (chosen == nullptr) return;
      pnCmdML_EFCaption->setText(m_Create);
      copyFrom(EditBuffer, *chosen);
      EditBuffer.SetName("");
      SetMode(1);
      break;
    case 3: {
      if (chosen == nullptr || MailStore == nullptr) break;
      QMessageBox box(QMessageBox::Question, m_Delete, Q(lblCommonF[12].c_str()), QMessageBox::Ok | QMessageBox::Cancel,
                      this);
      if (box.exec() != QMessageBox::Ok) break;
      EventFilters.Remove(chosen);
      EventsTable.SaveFilterFile();
      FillFilterCombo();
      pnCmdML_cbEFilterChange();
      pnCmdML_ETable->setFocus();
      break;
    }
    case 4:
      pnCmdML_EFCaption->setText(m_Generation);
      std::memcpy(EditBuffer.Kinds, EventSwitches, sizeof EditBuffer.Kinds);
      SetMode(2);
      break;
    default:
      break;
  }
  OnNotify(0);
}

void TEventsForm::RefreshFilterEditor() {
  ++m_Updating;
  pnCmdML_vEFFiltered->setText(Q(SwitchCount(EditBuffer.Kinds)));
  pnCmdML_eEFFilterName->setText(Q(EditBuffer.Name));
  pnCmdML_eEFFilterCond->setText(Q(TMailFilterE::FormatConditions(EditBuffer)));
  pnCmdML_lbEFEvent->viewport()->update();
  --m_Updating;
  UpdateButtons();
}

void TEventsForm::RefreshSwitchEditor() {
  pnCmdML_vEFFiltered->setText(Q(SwitchCount(EditBuffer.Kinds)));
  pnCmdML_lbEFEvent->viewport()->update();
  UpdateButtons();
}

void TEventsForm::ToggleKind(int listRow) {
  QListWidgetItem* item = pnCmdML_lbEFEvent->item(listRow);
  if (item == nullptr || m_Mode == 0) return;
  const int kind = item->data(Qt::UserRole).toInt();
  if (kind < 0 || kind >= kMailTemplateCount) return;
  EditBuffer.Kinds[kind] = EditBuffer.Kinds[kind] != 0 ? 0 : 1;
  pnCmdML_vEFFiltered->setText(Q(SwitchCount(EditBuffer.Kinds)));
  pnCmdML_lbEFEvent->viewport()->update();
  UpdateButtons();
}

void TEventsForm::pnCmdML_eEFFilterNameChange() {
  if (m_Updating != 0) return;
  EditBuffer.SetName(Platform::FromQString(pnCmdML_eEFFilterName->text()).substr(0, FilterNameSize - 1).c_str());
  UpdateButtons();
}

void TEventsForm::pnCmdML_eFilterCondChange() {
  if (m_Updating != 0) return;
  const std::string text = Platform::FromQString(pnCmdML_eEFFilterCond->text());
  const size_t bad = text.find_first_not_of(TMailFilterE::ConditionChars());
  if (bad != std::string::npos) {
    ++m_Updating;
    pnCmdML_eEFFilterCond->setText(Q(text.substr(0, bad)));
    pnCmdML_eEFFilterCond->end(false);
    --m_Updating;
    return;
  }
  TMailFilterE::ParseConditions(text.c_str(), EditBuffer);
  UpdateButtons();
}

void TEventsForm::bnCmdEF_SaveClick() {
  if (MailStore == nullptr) return;
  if (m_Mode == 2) {
    std::memcpy(EventSwitches, EditBuffer.Kinds, sizeof EditBuffer.Kinds);
    EventsTable.SaveFilterFile();
    SetMode(0);
    RefreshList();
    return;
  }
  auto refuse = [this](const QString& text) {
    QMessageBox box(QMessageBox::Information, Q(lblCommonF[1].c_str()), text, QMessageBox::Ok, this);
    box.exec();
    pnCmdML_eEFFilterName->setFocus();
  };
  const std::string name = EditBuffer.Name;
  if (name.find_first_not_of(' ') == std::string::npos) return refuse(Q(lblCommonF[10].c_str()));
  TEventFilterRecord* chosen = ChosenFilter();
  if (FilterEditMode == 1) {
    if (chosen == nullptr) return;
    if (EventFilters.NameExists(EditBuffer.Name, chosen)) return refuse(m_NameExist);
    std::memcpy(chosen->Name, EditBuffer.Name, sizeof chosen->Name);
    std::memcpy(chosen->Kinds, EditBuffer.Kinds, sizeof chosen->Kinds);
    chosen->Conds = EditBuffer.Conds;
  } else {
    if (EventFilters.NameExists(EditBuffer.Name, nullptr)) return refuse(m_NameExist);
    auto record = std::make_unique<TEventFilterRecord>();
    std::memcpy(record->Name, EditBuffer.Name, sizeof record->Name);
    std::memcpy(record->Kinds, EditBuffer.Kinds, sizeof record->Kinds);
    record->Conds = EditBuffer.Conds;
    EventFilters.Append(std::move(record));
  }
  EventsTable.SaveFilterFile();
  SetMode(0);
  pnCmdML_cbEFilterChange();
}

void TEventsForm::bnCmdEF_CancelClick() {
  SetMode(0);
  RefreshList();
}

// --- drawing ---

void TEventsForm::DrawCell(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                           bool selected) {
  const QPalette& palette = pnCmdML_ETable->palette();
  QColor back;
  if (selected) back = palette.highlight().color();
  else if (place % 2 == 0)
    back = palette.window().color() == QColor(Qt::white) ? QColor(0xD7, 0xD7, 0xD7) : palette.window().color();
  else back = Qt::white;
  p.fillRect(rect, back);
  p.setPen(selected ? palette.highlightedText().color() : QColor(Qt::black));
  switch (column) {
    case mcText:
      if (row.Read == 0) p.setPen(selected ? QColor(0, 255, 0) : QColor(0, 128, 0));
      p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
                 Q(PlainMailText(row.Text()->Text.c_str())));
      break;
    case mcKind: {
      const int category = static_cast<int>(row.Number(mcKind)->Value) / 256 % 256;
      if (FMain != nullptr && !FMain->imgMailEvent32.Images.empty()) {
        const QImage& strip = FMain->imgMailEvent32.Images.front();
        p.drawImage(QPoint(rect.x() + 1, rect.y() + 1), strip, QRect(category * 32, 0, 32, 32));
      }
      break;
    }
    default:  // the date, its time of day on a second line where the column is narrow
      p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
                 Q(row.Number(mcDate)->Text.c_str()));
      break;
  }
}

}  // namespace Game
