// The mail window, docked as the main window's mail page: the list of
// received player mail with filters, reading, reply and deletion; the compose
// page that sends mail and browses sent mail; the editor of the player's mail
// filters; and the export of the list to "RMAIL.TXT" of the game folder. One
// of its three panels shows at a time (TMode). Texts of other players are
// shown as plain text.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "client/ui/mailwin/maillistform.h"
#include "client/ui/mailwin/maillogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace Game {

class TMailGrid;

// The compose memo's limit counts what is sent: the text goes out with every
// line break as CR LF, so a line break counts two. The characters of a memo
// text that fit within `limit` sent characters (a pair of UTF-16 halves is
// never split).
constexpr int MailMemoLimit = 460;
int MailSentLength(const QString& text);
int MailMemoFit(const QString& text, int limit = MailMemoLimit);

class TMailForm : public TMailListForm {
  Q_OBJECT

 public:
  // main, mail, links: as for TMailListForm; the window hears the players'
  // notices too.
  TMailForm(QWidget* owner, TMainServices* main, TMailState& mail, TMailWindowLinks links = {});

  // What the window shows: the compose page, the list or the filter editor.
  enum TMode : int { mmCompose = 0, mmList = 1, mmFilter = 2 };

  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) override;
  void Refresh() override;
  void LoadTexts(Platform::TIniFile& texts) override;
  void ResetLayout() override;

  void SetMode(TMode mode);
  TMode Mode() const { return m_Mode; }
  void UpdateButtons() override;
  void RefreshFilterEditor();
  void FillFilterCombo() override { FillFilterComboFrom(m_Mail.MailFilters); }
  void FillRecipients();
  void ShowSentMail();
  // The recipient chosen in compose mode (0 otherwise, and for 255 or above).
  uint8_t SelectedRecipient() const;
  bool CanSaveFilter() const;

  // Handlers (ctrl: the Ctrl key held).
  void pnCmdML_bnMExportClick();
  void pnCmdML_bnFilterClick();
  void pnCmdML_cbMFilterChange() { FilterChanged(); }
  void pnCmdML_MTableSelectCell(int row) { ListRowSelected(row); }
  void pnCmdML_MTableDblClick(int row);
  void MMailFilterClick(TFilterEdit tag) override;
  void bnCmdPrev_MClick(bool ctrl) { StepList(false, ctrl); }
  void bnCmdNext_MClick(bool ctrl) { StepList(true, ctrl); }
  void bnCmdM_NewClick();
  void bnCmdM_DeleteClick(bool ctrl);
  void bnCmdM_ResetClick() { MarkListRead(); }
  void bnCmdSend_SMClick();
  void bnCmdClear_SMClick(bool ctrl);
  void CmdCancel_SMClick();
  void pnCmdML_vMSTextChange();
  void pnCmdML_cbMSRecipientChange();
  void pnCmdML_eMFFilterNameChange();
  void pnCmdML_eFilterCondChange();
  void pnCmdML_chbURFClick(QCheckBox* box);
  void bnCmdMF_SaveClick();
  void bnCmdMF_CancelClick();

  // Panels and controls, named as the layout names them.
  QWidget *pnCmdMail = nullptr, *pnCmdMailSend = nullptr, *pnCmdMailFilter = nullptr;
  QLabel *pnCmdML_MCaption = nullptr, *pnCmdML_sMFilter = nullptr;
  QComboBox* pnCmdML_cbMFilter = nullptr;
  QToolButton *pnCmdML_bnMExport = nullptr, *pnCmdML_bnMFilter = nullptr;
  TMailGrid* pnCmdML_MTable = nullptr;
  QPushButton *bnCmdPrev_M = nullptr, *bnCmdNext_M = nullptr, *bnCmdM_New = nullptr, *bnCmdM_Reset = nullptr,
              *bnCmdM_Delete = nullptr;
  QMenu* MM_SortTable = nullptr;
  QLabel *pnCmdML_MSCaption = nullptr, *pnCmdML_sMSRecipient = nullptr;
  QComboBox* pnCmdML_cbMSRecipient = nullptr;
  QPlainTextEdit* pnCmdML_vMSText = nullptr;
  QPushButton *bnCmdSend_SM = nullptr, *bnCmdClear_SM = nullptr, *CmdCancel_SM = nullptr;
  QLabel *pnCmdML_MFCaption = nullptr, *pnCmdML_sMFFilterName = nullptr, *pnCmdML_sMFFilterCond = nullptr;
  QLineEdit *pnCmdML_eMFFilterName = nullptr, *pnCmdML_eMFFilterCond = nullptr;
  QGroupBox* pnCmdML_gbMFReceiver = nullptr;
  QCheckBox *pnCmdML_chbMFReceiver0 = nullptr, *pnCmdML_chbMFReceiver1 = nullptr, *pnCmdML_chbMFReceiver2 = nullptr;
  QPushButton *bnCmdMF_Save = nullptr, *bnCmdMF_Cancel = nullptr;

  // The filter being edited, and a copy of the one being changed.
  TMailFilterRecord EditBuffer, EditCopy;
  TFilterEdit FilterEditMode = feCreate;
  // The recipients as listed in the combo box.
  std::vector<TRecipient> Recipients;

 private:
  void BuildLayout();
  void DrawCell(QPainter& painter, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                bool selected) override;
  void DrawPlayerIcon(QPainter& painter, const QRect& rect, uint32_t column, int32_t value);
  void PlayerHint(int row, uint32_t column, QPoint at);
  TMailFilterRecord* ChosenFilter() const { return ChosenIn(m_Mail.MailFilters); }
  void ApplyChosenFilter() override { m_Mail.UserMailTable.SetFilter(ChosenFilter()); }

  TMode m_Mode = mmList;
  bool m_Sent = false;  // Send stays disabled after a send until the text changes
  QString m_SCaption, m_SendToAll, m_SendToAllies, m_ExportDone;
};

}  // namespace Game
