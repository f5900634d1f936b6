// The research window: which of the six fields is researched now, how many
// more levels of it before the next one, which field comes next, and the share
// of the resources research takes. It shows the levels, what the current level
// still needs, when it will be done, the year totals and what the next levels
// of the selected field would open. It edits a working copy (reschdata.h) and
// sends only what differs from the model; the model's research messages reach
// it through the main window.
//
// Created hidden at start and kept until the program ends; the main menu's
// Research item shows it modally (ShowResearchWindow).
#pragma once
#include <QWidget>
#include <cstdint>

#include "client/ui/dialogs/player/reschdata.h"
#include "client/ui/main/frame/noticerouter.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace Platform {
class TUpDown;
}

namespace Game {

class TFResearch : public QWidget {
  Q_OBJECT

 public:
  explicit TFResearch(QWidget* owner = nullptr);

  void FormCreate();
  void FormShow();
  void FillFields();
  void SelectField(uint8_t field);
  void rbFSClick(uint8_t field);
  void ShowCurrentField();
  void UpdateEstimate();
  void cbNextFSChange(int index);
  void eRUp2Change();
  void eResBudgChange();
  void bnSendClick();
  void bnExitClick();
  // Drops the unsent changes: the copy takes the model again.
  void DropChanges();

  QGroupBox* gbTechStatus;
  QLabel* sFS;
  QLabel* sFSCLevel;
  QRadioButton* rbFS[ResearchFieldCount];
  QLabel* vFSLevel[ResearchFieldCount];
  QGroupBox* gbCurResch;
  QLabel* vCurResch;
  QLabel* sResNeed;
  QLabel* vResNeed;
  QLabel* sRmdTime;
  QLabel* vRmdTime;
  QLabel* sNextFS;
  QComboBox* cbNextFS;
  QLabel* sRUp2;
  QLineEdit* eRUp2;
  Platform::TUpDown* udRUp2;
  QGroupBox* gbResAloc;
  QLabel* sCurrRes;
  QLabel* vCurrRes;
  QLabel* sPrevRes;
  QLabel* vPrevRes;
  QLabel* sResBudg;
  QLineEdit* eResBudg;
  Platform::TUpDown* udResBudg;
  QLabel* sPercent;
  QGroupBox* gbExpReschBnf;
  QListWidget* lbExpReschBnf;
  QPushButton* bnSend;
  QPushButton* bnExit;

  QString TechLevel;
  QString Caption;
  TResearchEditor Editor;

  // A model notice it subscribed to (through the main window's services).
  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  void MarkModelField();
  void UpdateSend();
  void FillBenefits();
  // True while the window itself writes into its controls.
  bool m_Filling = false;
};

// Shows the window modally; nothing without a game's research record.
void ShowResearchWindow(TFResearch* window);

}  // namespace Game
