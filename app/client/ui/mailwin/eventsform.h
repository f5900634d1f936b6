// The events window, docked as the main window's events page: the events of
// the store through the current event filter, marked read as they are seen;
// Show takes the player to an event's target (the object on the star map, a
// battle's record, a technology, a player's first object, a map rectangle).
// It edits the player's event filters and the switches that decide which
// kinds of events are recorded at all: one panel at a time (TMode).
#pragma once
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "client/ui/mailwin/maillistform.h"
#include "client/ui/mailwin/maillogic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

namespace Game {

class TMailGrid;

class TEventsForm : public TMailListForm {
  Q_OBJECT

 public:
  // main, mail, links: as for TMailListForm.
  TEventsForm(QWidget* owner, TMainServices* main, TMailState& mail, TMailWindowLinks links = {});

  // What the window shows: the list, the filter editor or the editor of the
  // switches of what is recorded.
  enum TMode : int { emList = 0, emFilter = 1, emSwitches = 2 };

  void Refresh() override;
  void LoadTexts(Platform::TIniFile& texts) override;
  void ResetLayout() override;

  void SetMode(TMode mode);
  TMode Mode() const { return m_Mode; }
  void UpdateButtons() override;
  void RefreshFilterEditor();
  void RefreshSwitchEditor();
  void FillFilterCombo() override { FillFilterComboFrom(m_Mail.EventFilters); }
  bool CanSaveFilter() const;
  bool SwitchesChanged() const;
  // Carries out the event's target action; point: where a pop-up goes (screen).
  void ShowTarget(const bEMsg& event, QPoint point);

  void pnCmdML_bnFilterClick();
  void pnCmdML_cbEFilterChange() { FilterChanged(); }
  void pnCmdML_ETableSelectCell(int row) { ListRowSelected(row); }
  void MMailFilterClick(TFilterEdit tag) override;
  void bnCmdPrev_EClick(bool ctrl) { StepList(false, ctrl); }
  void bnCmdNext_EClick(bool ctrl) { StepList(true, ctrl); }
  void bnCmdShowTarget_EClick();
  void bnCmdE_ResetClick() { MarkListRead(); }
  void bnCmdEF_SaveClick();
  void bnCmdEF_CancelClick();
  void pnCmdML_eEFFilterNameChange();
  void pnCmdML_eFilterCondChange();
  // A press in the check-box area of the kind at the list row toggles it.
  void ToggleKind(int listRow);

  QWidget *pnCmdEvents = nullptr, *pnCmdEventsFilter = nullptr;
  QLabel *pnCmdML_ECaption = nullptr, *pnCmdML_sEFilter = nullptr;
  QComboBox* pnCmdML_cbEFilter = nullptr;
  QToolButton* pnCmdML_bnEFilter = nullptr;
  TMailGrid* pnCmdML_ETable = nullptr;
  QPushButton *bnCmdPrev_E = nullptr, *bnCmdNext_E = nullptr, *bnCmdE_Reset = nullptr, *bnCmdShowTarget_E = nullptr;
  QMenu* EM_SortTable = nullptr;
  QLabel *pnCmdML_EFCaption = nullptr, *pnCmdML_sEFFiltered = nullptr, *pnCmdML_vEFFiltered = nullptr,
         *pnCmdML_sEFFilterName = nullptr, *pnCmdML_sEFFilterCond = nullptr;
  QLineEdit *pnCmdML_eEFFilterName = nullptr, *pnCmdML_eEFFilterCond = nullptr;
  QListWidget* pnCmdML_lbEFEvent = nullptr;
  QPushButton *bnCmdEF_Save = nullptr, *bnCmdEF_Cancel = nullptr;

  TEventFilterRecord EditBuffer, EditCopy;
  TFilterEdit FilterEditMode = feCreate;

 private:
  void BuildLayout();
  void DrawCell(QPainter& painter, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                bool selected) override;
  void FillKinds();
  TEventFilterRecord* ChosenFilter() const { return ChosenIn(m_Mail.EventFilters); }
  void ApplyChosenFilter() override { m_Mail.EventsTable.SetFilter(ChosenFilter()); }
  // Reads the event of the grid row (1-based); false, with Show disabled, when it cannot be read.
  bool ReadRowEvent(int row, TStoredEvent& event);

  TMode m_Mode = emList;
  QString m_Generation;
};

}  // namespace Game
