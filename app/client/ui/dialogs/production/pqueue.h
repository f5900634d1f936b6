// The production queue editor of one own planet: a tree of what the planet
// can build, its queue as coloured lines, the edit buttons, the only-leftover
// switch, the templates, the planet status panel in the tree's place, and Send.
// It edits a working copy (pqueuedata.h) against the server's copy and sends
// only the differences; server refreshes of the planet's queue are not applied
// while edits are pending.
//
// Created hidden at start and kept until the program ends. The main window's
// command (Ctrl+Q) shows it for the selected own planet; the planet page calls
// ShowProductQueue.
#pragma once
#include <QWidget>
#include <cstdint>

#include "client/ui/dialogs/production/pqueuedata.h"
#include "client/ui/main/frame/noticerouter.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace Game {

class TEnvironmentInfo;

class TFProductQueue : public QWidget {
  Q_OBJECT

 public:
  explicit TFProductQueue(QWidget* owner = nullptr);

  void FormCreate();
  void LoadPlanet();
  void RefreshQueueList();
  void ShowItemInfo(int line);
  void ShowTreeCost();
  void ShowPlanetStatus();
  void RefillTree();
  void RemoveTreeNode(QTreeWidgetItem* node);
  void UpdateSendButton();
  void UpdateCaption();

  // Handlers; keys are the qk bits held.
  void bnAddClick(uint8_t keys);
  void bnRemoveClick(uint8_t keys);
  void MoveClick(TQueueEditor::TMove how);
  void bnClearABClick();
  void bnClearAllClick();
  void chOnlyRmdClick();
  void bnTemplateClick();
  void bnPrevNextClick(bool next);
  void bnPlanetStatusClick();
  void bnSendClick();

  // The selected queue line (0 when none).
  int SelectedLine() const;
  void SelectLine(int line);

  QTreeWidget* trTech;
  QWidget* TechRq;
  QLabel* vTMnrRq;
  QLabel* sTMnr[4];
  QLabel* vTMnr[4];
  QLabel* svTMnr[3];
  QWidget* pnPlanetInfo;
  QLabel *sPopul, *vPopul, *sResourceY, *vResourceY, *sMnr[3], *vMnr[3], *sMines, *vMines, *sFactories, *vFactories;
  QLabel *sScnCap, *sScnType, *vScnType, *sScnRange, *vScnRange;
  QLabel *sDefCap, *sDefCount, *vDefCount, *sDefType, *vDefType, *sDefCvrg, *vDefCvrg;
  QLabel *sStarBase, *vStarBase;
  TEnvironmentInfo* infEnv[3];
  QListWidget* lbQueue;
  QWidget* PQIReq;
  QLabel* vQMnrRq;
  QLabel* sQMnr[4];
  QLabel* vQMnr[4];
  QLabel* svQMnr[3];
  QLabel* vComplete;
  QPushButton *bnAdd, *bnRemove, *bnTop, *bnUp, *bnDown, *bnBottom, *bnClearAB, *bnClearAll;
  QCheckBox* chOnlyRmd;
  QPushButton* bnTemplate;
  QToolButton *bnPrev, *bnNext, *bnPlanetStatus;
  QLabel* sWaitPQRefresh;
  QPushButton* bnSend;
  QPushButton* bnExit;

  QString m_sCaption, m_sTopQueue, m_sComplete, m_sDirDisable;
  TQueueEditor Editor;

  // A model notice it subscribed to (through the main window's services).
  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  bool m_ClickOnLabel = false;
};

// Shows the editor (null: none) modally for the main window's selected own planet (the
// planet page's change button and the double click on its queue list).
void ShowProductQueue(TFProductQueue* editor);

// The queue item the editor's selected line carries (null: the top of the
// queue); the production pickers insert after it once a dialog has closed.
TProductionQueueItem* ProductQueueSelection(TFProductQueue* editor);

}  // namespace Game
