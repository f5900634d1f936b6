/*
 * The mail window switches between three panels: the received list, the compose page and the
 * filter editor. BuildLayout makes the controls once, taking the shared parts from TMailListForm;
 * SetMode then picks the visible panel and UpdateButtons enables what that panel allows. Data
 * comes from the mail table and the mail store in m_Mail, and filter edits go into EditBuffer
 * until Save stores them. Code that fills controls raises m_Updating, so that the change handlers
 * don't take the program's own changes for the player's. Table rows count from 0 and grid rows
 * from 1, so handlers subtract 1.
 */
#include "client/ui/mailwin/mailform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <utility>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtemplates.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/ui/mailwin/mailgrid.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The side of one emblem in the main window's strip of emblems.
constexpr int kMailEmblemSize = 32;

// A filter's name, receivers and conditions (not its id).
void CopyFilter(TMailFilterRecord& to, const TMailFilterRecord& from) {
  // The whole fixed-size array is copied, terminator included; both records have the same type, so
  // the sizes agree.
  std::memcpy(to.Name, from.Name, sizeof to.Name);
  to.Receivers = from.Receivers;
  to.Conds = from.Conds;
}

// What the shared list code needs to know about player mail. The member pointers let TMailListForm
// work on this table and these counters without naming them itself.
const TMailListKind kMailList{&TMailState::UserMailTable,
                              'M',
                              "sUCaption",
                              TNotice{nkMain, mnMailChanged},
                              &TUserMail::NewMail,
                              &TUserMail::UserMailCount,
                              &TMailTable::MarkMailRead,
                              &MailSoundPath};

}  // namespace

// The controls are built before the window subscribes, because a player notice can end in
// FillRecipients, which uses the recipient combo box.
TMailForm::TMailForm(QWidget* owner, TMainServices* main, TMailState& mail, TMailWindowLinks links)
    : TMailListForm(owner, kMailList, main, mail, std::move(links)) {
  setObjectName("MailForm");
  BuildLayout();
  Subscribe(main, nkPlayers, {pnList, pnDropped, pnRaceName, pnLanguage});
}

// Builds the panels, then connects the handlers. The base class makes the list and most of the
// filter editor; their controls are then also reachable under this window's own names.
void TMailForm::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The list.
  pnCmdMail = Named(new QWidget(this), "pnCmdMail");
  pnCmdML_bnMExport = Named(new QToolButton(pnCmdMail), "pnCmdML_bnMExport");
  QHBoxLayout* buttons = BuildList(pnCmdMail, {pnCmdML_bnMExport});
  // These are second names for the base's controls, not new ones. They can be set only after
  // BuildList has run, and must be set before the delegate and the connections below use them.
  pnCmdML_MCaption = m_pCaption;
  pnCmdML_sMFilter = m_pFilterLabel;
  pnCmdML_cbMFilter = m_pFilterCombo;
  pnCmdML_bnMFilter = m_pFilterButton;
  pnCmdML_MTable = m_pGrid;
  bnCmdPrev_M = m_pPrev;
  bnCmdNext_M = m_pNext;
  MM_SortTable = m_pSortMenu;
  // The delegate gets a lookup instead of a record, so a filter is searched for in the current
  // filter list whenever the delegate asks.
  pnCmdML_cbMFilter->setItemDelegate(new TFilterDelegate<TMailFilterRecord>(
      pnCmdML_cbMFilter,
      [this](const QVariant& item) -> const TMailFilterRecord* { return NamedFilter(m_Mail.MailFilters, item); }));
  bnCmdM_New = Named(new QPushButton(pnCmdMail), "bnCmdM_New");
  bnCmdM_Reset = Named(new QPushButton(pnCmdMail), "bnCmdM_Reset");
  bnCmdM_Delete = Named(new QPushButton(pnCmdMail), "bnCmdM_Delete");
  // Off until UpdateButtons runs in list mode and UpdateListButtons returns a number above zero.
  bnCmdM_Delete->setEnabled(false);
  for (QPushButton* b : {bnCmdM_New, bnCmdM_Reset, bnCmdM_Delete}) buttons->addWidget(b);

  // Compose.
  pnCmdMailSend = Named(new QWidget(this), "pnCmdMailSend");
  {
    QVBoxLayout* v = PanelColumn(pnCmdMailSend);
    pnCmdML_MSCaption = Named(PanelCaption(pnCmdMailSend, v), "pnCmdML_MSCaption");
    // A QLabel otherwise guesses whether its text is rich text; this way characters that look like
    // markup are shown as they are.
    pnCmdML_MSCaption->setTextFormat(Qt::PlainText);
    auto* to = new QHBoxLayout;
    pnCmdML_sMSRecipient = Named(new QLabel(pnCmdMailSend), "pnCmdML_sMSRecipient");
    pnCmdML_cbMSRecipient = Named(new QComboBox(pnCmdMailSend), "pnCmdML_cbMSRecipient");
    to->addWidget(pnCmdML_sMSRecipient);
    to->addWidget(pnCmdML_cbMSRecipient, 1);
    v->addLayout(to);
    pnCmdML_vMSText = Named(new QPlainTextEdit(pnCmdMailSend), "pnCmdML_vMSText");
    v->addWidget(pnCmdML_vMSText, 1);
    // This row belongs to the compose panel and hides the list's row of the same name until the
    // block ends.
    auto* buttons = new QHBoxLayout;
    bnCmdSend_SM = Named(new QPushButton(pnCmdMailSend), "bnCmdSend_SM");
    bnCmdClear_SM = Named(new QPushButton(pnCmdMailSend), "bnCmdClear_SM");
    CmdCancel_SM = Named(new QPushButton(pnCmdMailSend), "CmdCancel_SM");
    for (QPushButton* b : {bnCmdSend_SM, bnCmdClear_SM, CmdCancel_SM}) buttons->addWidget(b);
    v->addLayout(buttons);
  }

  // Filter editor.
  QVBoxLayout* editor = BuildFilterEditor("pnCmdMailFilter");
  // The editor's controls are aliased like the list's. The receiver boxes below are this window's
  // own addition and need pnCmdMailFilter as their parent, so the alias comes first.
  pnCmdMailFilter = m_pEditor;
  pnCmdML_MFCaption = m_pEditorCaption;
  pnCmdML_sMFFilterName = m_pNameLabel;
  pnCmdML_eMFFilterName = m_pNameEdit;
  pnCmdML_sMFFilterCond = m_pCondLabel;
  pnCmdML_eMFFilterCond = m_pCondEdit;
  pnCmdML_gbMFReceiver = Named(new QGroupBox(pnCmdMailFilter), "pnCmdML_gbMFReceiver");
  auto* boxes = new QVBoxLayout(pnCmdML_gbMFReceiver);
  pnCmdML_chbMFReceiver0 = Named(new QCheckBox(pnCmdML_gbMFReceiver), "pnCmdML_chbMFReceiver0");
  pnCmdML_chbMFReceiver1 = Named(new QCheckBox(pnCmdML_gbMFReceiver), "pnCmdML_chbMFReceiver1");
  pnCmdML_chbMFReceiver2 = Named(new QCheckBox(pnCmdML_gbMFReceiver), "pnCmdML_chbMFReceiver2");
  for (QCheckBox* b : {pnCmdML_chbMFReceiver0, pnCmdML_chbMFReceiver1, pnCmdML_chbMFReceiver2}) boxes->addWidget(b);
  editor->addWidget(pnCmdML_gbMFReceiver);
  // The stretch takes up the spare height, which keeps the Save and Cancel buttons at the bottom
  // of the panel.
  editor->addStretch(1);
  AddEditorButtons(editor);
  bnCmdMF_Save = m_pSave;
  bnCmdMF_Cancel = m_pCancel;
  AddPanels(outer, {pnCmdMail, pnCmdMailSend, pnCmdMailFilter});

  connect(pnCmdML_bnMExport, &QToolButton::clicked, this, [this] { pnCmdML_bnMExportClick(); });
  connect(pnCmdML_bnMFilter, &QToolButton::clicked, this, [this] { pnCmdML_bnFilterClick(); });
  connect(pnCmdML_MTable, &TMailGrid::RowDoubleClicked, this,
          [this](int row, uint32_t) { pnCmdML_MTableDblClick(row); });
  // A right click and a left click on a cell both lead to the same hint.
  connect(pnCmdML_MTable, &TMailGrid::DataRightClicked, this,
          [this](int row, uint32_t column, QPoint at) { PlayerHint(row, column, at); });
  connect(pnCmdML_MTable, &TMailGrid::LeftClicked, this,
          [this](int row, uint32_t column, QPoint at) { PlayerHint(row, column, at); });
  connect(bnCmdM_New, &QPushButton::clicked, this, [this] { bnCmdM_NewClick(); });
  // Ctrl is read at the moment of the click and decides between one mail and all of them.
  connect(bnCmdM_Delete, &QPushButton::clicked, this, [this] { bnCmdM_DeleteClick(CtrlHeld()); });
  connect(bnCmdM_Reset, &QPushButton::clicked, this, [this] { bnCmdM_ResetClick(); });
  connect(bnCmdSend_SM, &QPushButton::clicked, this, [this] { bnCmdSend_SMClick(); });
  connect(bnCmdClear_SM, &QPushButton::clicked, this, [this] { bnCmdClear_SMClick(CtrlHeld()); });
  connect(CmdCancel_SM, &QPushButton::clicked, this, [this] { CmdCancel_SMClick(); });
  connect(pnCmdML_vMSText, &QPlainTextEdit::textChanged, this, [this] { pnCmdML_vMSTextChange(); });
  connect(pnCmdML_cbMSRecipient, &QComboBox::currentIndexChanged, this, [this] { pnCmdML_cbMSRecipientChange(); });
  // textChanged is also emitted when the program sets the text, so RefreshFilterEditor has to
  // raise m_Updating around its own changes.
  connect(pnCmdML_eMFFilterName, &QLineEdit::textChanged, this, [this] { pnCmdML_eMFFilterNameChange(); });
  connect(pnCmdML_eMFFilterCond, &QLineEdit::textChanged, this, [this] { pnCmdML_eFilterCondChange(); });
  // clicked, unlike toggled, is not emitted by setChecked, so filling the boxes from a filter does
  // not call the handler. The box pointer is captured by value, as the loop variable is gone by
  // then.
  for (QCheckBox* b : {pnCmdML_chbMFReceiver0, pnCmdML_chbMFReceiver1, pnCmdML_chbMFReceiver2})
    connect(b, &QCheckBox::clicked, this, [this, b] { pnCmdML_chbURFClick(b); });
  connect(bnCmdMF_Save, &QPushButton::clicked, this, [this] { bnCmdMF_SaveClick(); });
  connect(bnCmdMF_Cancel, &QPushButton::clicked, this, [this] { bnCmdMF_CancelClick(); });
}

// The four strings kept in members are used later, for captions, the recipient list and the export
// message; the other texts go straight to their controls.
void TMailForm::LoadTexts(Platform::TIniFile& texts) {
  m_SCaption = ReadText(texts, "sSCaption");
  m_SendToAll = ReadText(texts, "SendToAll");
  m_SendToAllies = ReadText(texts, "SendToAllien");
  m_ExportDone = ReadText(texts, "sExportDoneMsg");
  LoadListTexts(texts);
  // Each entry gives a control, the key of its text and the key of its hint, with nullptr where no
  // hint is asked for.
  SetControlTexts(texts, {{pnCmdML_bnMExport, "bnExport", nullptr},
                          {bnCmdM_New, "bnCmdNew", "bnCmdNewHint"},
                          {bnCmdM_Reset, "bnCmdReset", "bnCmdResetHint"},
                          {bnCmdM_Delete, "bnCmdDelete", "bnCmdDeleteHint"},
                          {bnCmdPrev_M, "bnPrevMsg", nullptr},
                          {bnCmdNext_M, "bnNextMsg", nullptr},
                          {pnCmdML_sMFFilterCond, "sSendCond", "sMailCondHint"},
                          {pnCmdML_gbMFReceiver, "sRecvCond", nullptr},
                          {pnCmdML_sMSRecipient, "sRecipient", nullptr},
                          {bnCmdSend_SM, "bnCmdSend", "bnCmdSendHint"},
                          {CmdCancel_SM, "bnCmdCancelSend", "bnCmdCancelSendHint"},
                          {bnCmdClear_SM, "bnCmdClear", "bnCmdClearHint"}});
  // The input field shows the same hint as its label, so the help on conditions appears over
  // either.
  pnCmdML_eMFFilterCond->setToolTip(ReadText(texts, "sMailCondHint"));
  pnCmdML_chbMFReceiver0->setText(QText(m_Mail.MailFilterNames[0].c_str()));
  pnCmdML_chbMFReceiver1->setText(QText(m_Mail.MailFilterNames[1].c_str()));
  pnCmdML_chbMFReceiver2->setText(QText(m_Mail.MailFilterNames[2].c_str()));
  pnCmdML_MTable->LayoutColumns(m_Captions);
}

void TMailForm::ResetLayout() {
  TMailListForm::ResetLayout();
  // Tag holds the receiver bit of each box, which RefreshFilterEditor and pnCmdML_chbURFClick read
  // back. Without it toInt gives 0: the box would show unchecked and a click would change no bit.
  pnCmdML_chbMFReceiver0->setProperty("Tag", mrPersonal);
  pnCmdML_chbMFReceiver1->setProperty("Tag", mrAllies);
  pnCmdML_chbMFReceiver2->setProperty("Tag", mrEverybody);
  // The receiver names come with the store's templates.
  pnCmdML_chbMFReceiver0->setText(QText(m_Mail.MailFilterNames[0].c_str()));
  pnCmdML_chbMFReceiver1->setText(QText(m_Mail.MailFilterNames[1].c_str()));
  pnCmdML_chbMFReceiver2->setText(QText(m_Mail.MailFilterNames[2].c_str()));
  SetMode(mmList);
}

void TMailForm::OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
  // Player notices are handled here only while composing; everything else, including player
  // notices in the other modes, goes to the base class.
  if (kind != nkPlayers || m_Mode != mmCompose) return TMailListForm::OnNotify(kind, subKind, value);
  // A player came, went or was renamed: the recipients follow.
  if (!IsShown()) return;
  FillRecipients();
  ShowSentMail();
}

// The compose page has no branch here, so a refresh leaves the text being written alone. A hidden
// window does nothing.
void TMailForm::Refresh() {
  if (!IsShown()) return;
  if (m_Mode == mmList) RefreshList();
  else if (m_Mode == mmFilter) RefreshFilterEditor();
}

void TMailForm::SetMode(TMode mode) {
  // m_Updating is a counter and not a flag because the calls nest: FillRecipients raises and
  // lowers it again inside this function.
  ++m_Updating;
  // Set before FillRecipients runs, since that asks SelectedRecipient for the current choice, and
  // SelectedRecipient answers 0 outside compose mode.
  m_Mode = mode;
  pnCmdMailSend->setVisible(mode == mmCompose);
  pnCmdMail->setVisible(mode == mmList);
  pnCmdMailFilter->setVisible(mode == mmFilter);
  if (mode == mmCompose) {
    FillRecipients();
    // isVisible is false while a parent is hidden, so the memo asks for the focus only when it is
    // on screen.
    if (pnCmdMailSend->isVisible()) pnCmdML_vMSText->setFocus();
  } else if (mode == mmList) {
    ShowList();
  } else {
    pnCmdML_eMFFilterName->setFocus();
  }
  --m_Updating;
  UpdateButtons();
}

void TMailForm::UpdateButtons() {
  if (m_Mode == mmCompose) {
    const bool text = !pnCmdML_vMSText->toPlainText().isEmpty();
    // Send needs text that has not just been sent, while Clear needs just text. After a send the
    // text may still be there, with Send disabled and Clear enabled.
    bnCmdSend_SM->setEnabled(text && !m_Sent);
    bnCmdClear_SM->setEnabled(text);
  } else if (m_Mode == mmList) {
    bnCmdM_Delete->setEnabled(UpdateListButtons() > 0);
  } else {
    bnCmdMF_Save->setEnabled(CanSaveFilter());
  }
}

// Grid row 1 is table row 0, hence the subtraction. The list is refilled only if the table reports
// that something was deleted.
void TMailForm::bnCmdM_DeleteClick(bool ctrl) {
  if (m_Mail.MailStore == nullptr) return;
  const bool done =
      ctrl ? m_Mail.UserMailTable.DeleteAllMail() : m_Mail.UserMailTable.DeleteMail(pnCmdML_MTable->CurrentRow() - 1);
  if (done) RefreshList();
}

// Starts a reply to the sender of the double-clicked mail. Nothing happens without a store,
// without a record for the row, or when CanReply refuses the sender.
void TMailForm::pnCmdML_MTableDblClick(int row) {
  if (m_Mail.MailStore == nullptr) return;
  TMailTable::TRecord* r = m_Mail.UserMailTable.Row(row - 1);
  if (r == nullptr) return;
  const auto sender = static_cast<uint8_t>(r->Number(mcSender)->Value);
  if (!CanReply(sender)) return;
  // The answer starts as a new mail to the sender; the sender's label on the
  // mail (to everybody, to allies) is his choice and is not followed.
  m_Mail.MailStore->ResetSentBrowse();
  // SetMode comes first because it fills Recipients, which ShowSentMail and the search below both
  // use. ShowSentMail may set the recipient and the text, so the sender is chosen after it.
  SetMode(mmCompose);
  ShowSentMail();
  ++m_Updating;
  const auto found =
      std::find_if(Recipients.begin(), Recipients.end(), [sender](const TRecipient& t) { return t.Number == sender; });
  if (found != Recipients.end()) {
    pnCmdML_cbMSRecipient->setCurrentIndex(static_cast<int>(found - Recipients.begin()));
  } else {
    // The sender is not among the recipients, so the first entry is chosen and the text opens with
    // a prefix made from his number. The cursor goes behind it, ready for typing.
    pnCmdML_cbMSRecipient->setCurrentIndex(0);
    pnCmdML_vMSText->setPlainText(QText(ReplyPrefix(sender)));
    pnCmdML_vMSText->moveCursor(QTextCursor::End);
  }
  --m_Updating;
  // Cleared by hand: m_Updating was raised, so the text handler that normally does this returned
  // early.
  m_Sent = false;
  pnCmdML_vMSText->setFocus();
  UpdateButtons();
}

void TMailForm::PlayerHint(int row, uint32_t column, QPoint at) {
  if (column != mcSender && column != mcReceiver) return;
  TMailTable::TRecord* r = m_Mail.UserMailTable.Row(row - 1);
  if (r == nullptr || PlayerState().Players == nullptr) return;
  const auto value = static_cast<int32_t>(r->Number(column)->Value);
  // As a sender, number 0 and the player himself get no hint. The receiver column is not covered:
  // with own number 5, a click on receiver 5 goes on to the hint.
  if (column == mcSender && (value == 0 || value == PlayerState().SelfNumber)) return;
  // The range is tested before Player is called, so the lookup is made only with a number from 1
  // to MaxNumber. Receivers outside that range, such as 0, end here.
  if (value < 1 || value > PlayerState().Players->MaxNumber() || PlayerState().Players->Player(value) == nullptr)
    return;
  ShowHintInfoValue(value, hkPlayerNumber, at.x(), at.y());
}

// --- filters ---

void TMailForm::pnCmdML_bnFilterClick() {
  const TMailFilterRecord* chosen = ChosenFilter();
  PopupFilterMenu(m_Mode, chosen != nullptr, chosen != nullptr && chosen->Id == 0);
}

void TMailForm::MMailFilterClick(TFilterEdit tag) {
  TMailFilterRecord* chosen = ChosenFilter();
  // CanSaveFilter and bnCmdMF_SaveClick read this mode later, so it is set before the editor
  // opens.
  FilterEditMode = tag;
  switch (tag) {
    case feCreate:
    case feChange:
    case feCopy:
      // Fills EditBuffer and EditCopy for the edit; CopyFilter tells the shared code which fields
      // to copy. On false the current panel stays. Otherwise the Refresh at the end puts the
      // buffer into the controls.
      if (!StartFilterEdit(tag, chosen, EditBuffer, EditCopy, pnCmdML_MFCaption, CopyFilter)) return;
      SetMode(mmFilter);
      break;
    case feDelete:
      DeleteChosenFilter(m_Mail.MailFilters);
      break;
    default:
      break;
  }
  Refresh();
}

// Shows EditBuffer in the controls. A box is checked when its bit is set in Receivers, so
// mrPersonal and mrEverybody together check the first and the third.
void TMailForm::RefreshFilterEditor() {
  ++m_Updating;
  pnCmdML_eMFFilterName->setText(QText(EditBuffer.Name));
  pnCmdML_eMFFilterCond->setText(QText(TMailFilterU::FormatConditions(EditBuffer)));
  for (QCheckBox* b : {pnCmdML_chbMFReceiver0, pnCmdML_chbMFReceiver1, pnCmdML_chbMFReceiver2})
    b->setChecked((EditBuffer.Receivers & b->property("Tag").toInt()) != 0);
  --m_Updating;
  UpdateButtons();
}

void TMailForm::pnCmdML_eMFFilterNameChange() { EditFilterName(pnCmdML_eMFFilterName, EditBuffer); }

void TMailForm::pnCmdML_eFilterCondChange() { EditFilterConditions<TMailFilterU>(pnCmdML_eMFFilterCond, EditBuffer); }

void TMailForm::pnCmdML_chbURFClick(QCheckBox* box) {
  if (m_Updating != 0) return;
  const int bit = box->property("Tag").toInt();
  // The operators work in int, hence the casts back to one byte. With Receivers 5 and a bit of
  // value 4, unchecking gives 5 & ~4 = 1, and checking again gives 5.
  if (box->isChecked()) EditBuffer.Receivers = static_cast<uint8_t>(EditBuffer.Receivers | bit);
  else EditBuffer.Receivers = static_cast<uint8_t>(EditBuffer.Receivers & ~bit);
  UpdateButtons();
}

// A name of spaces alone is refused. A new or copied filter may be saved as it stands, but a
// changed one must differ from EditCopy in its name, receivers or conditions.
bool TMailForm::CanSaveFilter() const {
  const std::string name = EditBuffer.Name;
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  if (FilterEditMode != feChange) return true;
  return std::strcmp(EditBuffer.Name, EditCopy.Name) != 0 || EditBuffer.Receivers != EditCopy.Receivers ||
         EditBuffer.Conds != EditCopy.Conds;
}

void TMailForm::bnCmdMF_SaveClick() {
  if (m_Mail.MailStore == nullptr) return;
  // When the filter is not stored the editor stays open with the player's input. The file is
  // written only after the list of filters has been updated.
  if (!StoreFilter(m_Mail.MailFilters, ChosenFilter(), EditBuffer, FilterEditMode, pnCmdML_eMFFilterName, CopyFilter))
    return;
  m_Mail.UserMailTable.SaveFilterFile();
  SetMode(mmList);
  // Runs the same path as a new choice in the combo box, so the list follows the filter as saved.
  pnCmdML_cbMFilterChange();
}

void TMailForm::bnCmdMF_CancelClick() {
  // Nothing has to be undone: the edits went into EditBuffer, and the filter list is not written
  // to before Save.
  SetMode(mmList);
  RefreshList();
}

// --- compose ---

uint8_t TMailForm::SelectedRecipient() const {
  if (m_Mode != mmCompose) return 0;
  const int i = pnCmdML_cbMSRecipient->currentIndex();
  // currentIndex is -1 when nothing is selected. The combo box and Recipients are filled together
  // in the same order, so one index serves both.
  if (i < 0 || static_cast<size_t>(i) >= Recipients.size()) return 0;
  return Recipients[i].Number;
}

void TMailForm::FillRecipients() {
  // The choice is remembered by player number, before the list is replaced, because indexes shift.
  // If player 7 was at index 4 and someone before him leaves, he is found again at index 3.
  const uint8_t shown = SelectedRecipient();
  ++m_Updating;
  Recipients = MailRecipients(Platform::FromQString(m_SendToAll), Platform::FromQString(m_SendToAllies));
  pnCmdML_cbMSRecipient->clear();
  for (const TRecipient& r : Recipients) pnCmdML_cbMSRecipient->addItem(QText(r.Name), r.Number);
  pnCmdML_cbMSRecipient->setCurrentIndex(static_cast<int>(RecipientIndex(Recipients, shown)));
  --m_Updating;
}

// Shows the sent mail at the store's browse position. A Time of 0 means there is none: the memo is
// emptied and the chosen recipient stays.
void TMailForm::ShowSentMail() {
  if (m_Mail.MailStore == nullptr) return;
  bSentMail mail;
  m_Mail.MailStore->ReadCurrentSent(m_Mail.MailStore->SentBrowse(), mail);
  // Keeps the text handler from clearing m_Sent or applying the length limit to a stored mail, and
  // the recipient handler from moving the focus.
  ++m_Updating;
  pnCmdML_MSCaption->setText(QText(SentCaption(Platform::FromQString(m_SCaption), m_Mail.MailStore->SentBrowse(),
                                               m_Mail.MailStore->SentCount(), mail.Time)));
  if (mail.Time != 0) {
    pnCmdML_cbMSRecipient->setCurrentIndex(static_cast<int>(RecipientIndex(Recipients, mail.Recipient)));
    pnCmdML_vMSText->setPlainText(QText(PlainMailText(mail.Text)));
  } else {
    pnCmdML_vMSText->clear();
  }
  --m_Updating;
  UpdateButtons();
}

void TMailForm::bnCmdM_NewClick() {
  // The browse position is reset before ShowSentMail reads it.
  if (m_Mail.MailStore != nullptr) m_Mail.MailStore->ResetSentBrowse();
  m_Sent = false;
  ShowSentMail();
  SetMode(mmCompose);
}

void TMailForm::bnCmdSend_SMClick() {
  if (m_Mail.MailStore == nullptr) return;
  QString text = pnCmdML_vMSText->toPlainText();
  // The memo gives each line break as a single LF. Sent as CR LF, "a", a break and "b" make 4
  // characters, the same count that MailSentLength uses for the limit.
  text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  // If the store does not take the mail, the page stays as it is and the text can be sent again.
  if (!m_Mail.MailStore->SendMail(SelectedRecipient(), Platform::FromQString(text).c_str())) return;
  ShowSentMail();
  // Set after ShowSentMail, whose UpdateButtons still saw m_Sent as false; that is why the button
  // is disabled directly below.
  m_Sent = true;
  bnCmdSend_SM->setEnabled(false);
}

// Ctrl clears the sent mails through ClearSent; without it the call is for the current one.
// ShowSentMail then shows whatever the browse position holds afterwards.
void TMailForm::bnCmdClear_SMClick(bool ctrl) {
  if (m_Mail.MailStore == nullptr) return;
  if (ctrl) m_Mail.MailStore->ClearSent();
  else m_Mail.MailStore->DeleteCurrentSent();
  ShowSentMail();
  pnCmdML_vMSText->setFocus();
}

void TMailForm::CmdCancel_SMClick() {
  // The list is laid out anew when it shows again, so it is filled after that.
  SetMode(mmList);
  RefreshList();
}

// The size in UTF-16 units plus one for each line break: "ab", a break and "cd" are 5 units and
// count as 6.
int MailSentLength(const QString& text) { return static_cast<int>(text.size() + text.count(QLatin1Char('\n'))); }

// Walks the text until the next character would pass the limit. With limit 4 and "abc", a break
// and "d", the count is 3 after "c"; the break would make it 5, so 3 characters are kept.
int MailMemoFit(const QString& text, int limit) {
  int sent = 0, n = 0;
  for (; n < text.size(); ++n) {
    const int width = text[n] == QLatin1Char('\n') ? 2 : 1;
    if (sent + width > limit) break;
    sent += width;
  }
  // If the cut falls between the two halves of a pair, the first half goes too: a letter followed
  // by a pair, with limit 2, keeps 1 unit. A text that fits whole is not touched.
  if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate()) --n;
  return n;
}

void TMailForm::pnCmdML_vMSTextChange() {
  if (m_Updating != 0) return;
  // The memo holds at most 460 characters as they are sent (a line break as
  // CR LF): the player sees where the text stops, and nothing is cut later.
  const QString text = pnCmdML_vMSText->toPlainText();
  if (MailSentLength(text) > MailMemoLimit) {
    // setPlainText emits textChanged again; with the counter raised, that inner call returns at
    // once.
    ++m_Updating;
    const int keep = MailMemoFit(text);
    QTextCursor cursor = pnCmdML_vMSText->textCursor();
    // The cut is made at the end of the text, wherever the player typed. setPlainText moves the
    // cursor to the start, so its place is restored: position 100 stays 100, while a position
    // beyond the kept text becomes its end.
    const int at = std::min(cursor.position(), keep);
    pnCmdML_vMSText->setPlainText(text.left(keep));
    cursor = pnCmdML_vMSText->textCursor();
    cursor.setPosition(at);
    pnCmdML_vMSText->setTextCursor(cursor);
    --m_Updating;
  }
  // Any edit by the player makes the text sendable again.
  m_Sent = false;
  UpdateButtons();
}

// m_Sent is left as it is, so choosing another recipient does not enable Send after a send; the
// text has to change.
void TMailForm::pnCmdML_cbMSRecipientChange() {
  if (m_Updating != 0) return;
  UpdateButtons();
  pnCmdML_vMSText->setFocus();
}

// --- export ---

void TMailForm::pnCmdML_bnMExportClick() {
  if (m_Mail.MailStore == nullptr) return;
  const TMailFilterRecord* chosen = ChosenFilter();
  std::vector<std::string> captions;
  for (const QString& c : m_Captions) captions.push_back(Platform::FromQString(c));
  // The columns are passed in the grid's display order, together with the captions and the name of
  // the chosen filter, which is empty when there is none.
  const std::vector<std::string> lines =
      ExportLines(Platform::FromQString(pnCmdML_sMFilter->text()), chosen != nullptr ? chosen->Name : "",
                  pnCmdML_MTable->DisplayOrder(), captions, m_Mail.UserMailTable);
  const std::string path = WriteMailExport(lines);
  // An empty path means that the file could not be written. That goes to the log, and the player
  // gets no message.
  if (path.empty()) {
    LogMessage("%s", FormatLabel(lblCommonF[3], "Cannot open the file %s",
                                 (std::string(GamePath.c_str()) + "/RMAIL.TXT").c_str())
                         .c_str());
    return;
  }
  // Works on a copy, so m_ExportDone keeps its placeholder for the next export.
  QString message = m_ExportDone;
  message.replace(QLatin1String("%s"), QText(path));
  Platform::TellPlayer(this, pnCmdML_bnMExport->text(), message);
}

// --- drawing ---

void TMailForm::DrawPlayerIcon(QPainter& p, const QRect& rect, uint32_t column, int32_t value) {
  const QImage* icon = nullptr;
  // Declared out here because icon may point to it until the image is drawn.
  QImage emblem;
  // With a temporary as one alternative, the expression yields a vector of its own, and the
  // reference keeps it alive until the function returns. The pointers from smallIcon rely on that.
  const auto& icons =
      MainServices() != nullptr ? MainServices()->Pictures().img_MailPlayers16.Images : std::vector<QImage>();
  auto smallIcon = [&icons](int i) { return i < static_cast<int>(icons.size()) ? &icons[i] : nullptr; };
  const int32_t maxPlayer = PlayerState().Players != nullptr ? PlayerState().Players->MaxNumber() : 0;
  // Centres a 16 pixel picture: in a cell at x 100 that is 40 wide, it starts at 100 + (40 - 16) /
  // 2 = 112.
  const QPoint topLeft(rect.x() + (rect.width() - 16) / 2, rect.y() + 2);
  if (value >= 1 && value <= maxPlayer) {
    if (value == PlayerState().SelfNumber) {
      // The player's own number gets a picture in the receiver column; in the sender column the
      // number stands alone.
      icon = column == mcReceiver ? smallIcon(4) : nullptr;
    } else if (const TPlayer* player = PlayerState().Players->Player(value)) {
      if (MainServices() != nullptr && !MainServices()->Pictures().imgEmblems.Images.empty()) {
        const QImage& strip = MainServices()->Pictures().imgEmblems.Images.front();
        // The emblems lie side by side in one image, so emblem 3 is the square that starts at x =
        // 96. It is scaled down to the size of the small icons.
        emblem = strip.copy(player->Emblem * kMailEmblemSize, 0, kMailEmblemSize, kMailEmblemSize)
                     .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icon = &emblem;
      }
    } else {
      // The number is in range but has no player: a general icon is shown, and the number is still
      // written below.
      icon = smallIcon(0);
    }
    if (icon != nullptr) p.drawImage(topLeft, *icon);
    // The picture covers 2 to 17 pixels below the cell's top, so text starting at 19 clears it.
    p.drawText(QRect(rect.x(), rect.y() + 19, rect.width(), 14), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("#%1").arg(value));
    return;
  }
  // Reached only by values that are not player numbers. The range test above comes first, so
  // MailToAll and MailBroadcast get their icons only while they lie outside 1 to MaxNumber.
  icon = smallIcon(value == 0 ? 1 : value == MailToAll ? 3 : value == MailBroadcast ? 2 : 4);
  if (icon != nullptr) p.drawImage(topLeft, *icon);
}

void TMailForm::DrawCell(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                         bool selected) {
  // The background is painted first, since it would cover anything drawn before it.
  FillCell(p, rect, pnCmdML_MTable->palette(), place, selected);
  switch (column) {
    case mcSender:
    case mcReceiver:
      DrawPlayerIcon(p, rect, column, static_cast<int32_t>(row.Number(column)->Value));
      break;
    default:
      DrawTextOrDate(p, rect, column, row, selected);
      break;
  }
}

}  // namespace Game
