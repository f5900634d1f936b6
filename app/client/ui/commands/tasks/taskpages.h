// The parts of the fleet task page below and around its waypoint list: the
// task type pages (one group of controls per task type, with the warning memo
// and the patrol, interception, split, mining and bombardment read-outs), the
// waypoint list's click and delete keys, the repeat box, the speed gauge's
// warps and colours, the duration and neighbours menus, the transport editor
// and the task template menu. Every change goes to the page's edited route and
// ends with the page's dirty rule; nothing is sent before the page's Send.
#pragma once
#include <QObject>
#include <QString>
#include <string>

#include "client/ui/commands/route/fleettaskpage.h"
#include "platform/gdi/colors.h"

class QAction;
class QRadioButton;

namespace Game {

class TMainServices;
class TFleetWayPoint;
class TSpeedGauge;
class TTransportTask;

class TTaskPages : public QObject, public TFleetTaskParts {
 public:
  TTaskPages(TMainServices& main, TFleetTaskPage& page);
  ~TTaskPages() override;

  // The page's parts hooks.
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void TaskTypeChanged() override { pnCmdFT_cbTaskTypeChange(); }
  void LineShown(int line) override { (void)line; }

  // Task type pages.
  void pnCmdFT_cbTaskTypeChange();
  void pnCmdFT_cbPatrolRangeChange();
  void pnCmdFT_cbPatrolWhomChange();
  void pnCmdFT_rbSplitClick(QRadioButton* sender);
  // Waypoint list, repeat, speed, duration and neighbours.
  void pnCmdFT_lbWPsClick();
  void pnCmdFT_lbWPsKeyDown(int key, Qt::KeyboardModifiers shift);
  void pnCmdFT_chRepeatClick();
  void pnCmdFT_gSpeedEventChangeSG(TSpeedGauge* sender, int32_t position, std::string& text, Platform::TColor& colour);
  void pnCmdFT_bnDurationClick();
  void pnCmdFT_MDurationClick(QAction* item);
  void pnCmdFT_bnNeighboursClick();
  void pnCmdFT_MNeighboursClick(QAction* item);
  // Transport editor; sender null: run by the page itself.
  void pnCmdFT_cbTranMineralChange(QObject* sender);
  void pnCmdFT_cbTranActionChange(QObject* sender);
  void pnCmdFT_eTranActionChange();
  // Templates.
  void pnCmdFT_bnTemplateClick();
  void pnCmdFT_MTemplateClick(QAction* item);

  // The selected waypoint of the edited route, or null.
  TFleetWayPoint* SelectedWayPoint() const;
  // Its task when it is a transport task shown as one, else null.
  TTransportTask* ShownTransportTask() const;
  TSpeedGauge* Gauge() const { return m_pGauge; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ReplaceTask(TFleetWayPoint& w, uint8_t type);
  QString MemoText(const std::string& key, uint8_t owner) const;
  void SetMemo(uint8_t type, int index);
  void ShowYields(const TFleetWayPoint& w);
  void ShowBombTime(const TFleetWayPoint& w);
  void FinishTravelHold();
  void UpdateKindColours();
  bool TransportGuard(bool needAction) const;
  // Notes the page's route copies and line a pop-up menu is opened for; an item
  // acts only while they are still the ones shown (the game goes on while the
  // menu is open).
  void NoteMenuRoute();
  bool MenuRouteShown() const;

  TMainServices& m_Main;
  TFleetTaskPage& m_Page;
  TSpeedGauge* m_pGauge = nullptr;
  bool m_PlayerMovesGauge = false;
  bool m_Connected = false;
  bool m_MemoEmpty = true;
  uint32_t m_MenuCopies = 0;
  int m_MenuLine = -1;
};

}  // namespace Game
