// The fleet's information, merge and split pages of the command area. Each
// fills the panel the main window made for it (pnCmdFI, pnCmdFM, pnCmdFS) and
// is driven by the command frame through its page hooks. The information page
// describes the selected own fleet, splits it at once by design or into single
// ships, renames it locally and opens the battle-plan editor; the merge page
// sends the merge of the ticked own fleets at the same point; the split page
// moves ships into a new fleet and sends the split.
#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "client/ui/commands/fleet/splittables.h"
#include "client/ui/main/frame/commandframe.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace Game {

class TCargoGauge;
class TCargoHoldGauge;
class TMainServices;
class TFleet;
class TBattlePlan;

// The selected object as a fleet, or null.
TFleet* SelectedFleet();

// What the pages ask of the player and of windows built above them; each has a
// working default, tests put their own answers.
struct TFleetPageDialogs {
  // The confirmation (title, message); true on OK.
  std::function<bool(const QString& title, const QString& text)> Confirm;
  // The rename dialog on the name; true with the new name on OK.
  std::function<bool(const std::string& kind, std::string& name)> Rename;
  // The battle-plan editor for the fleet's plan.
  std::function<void(const std::string& caption, const TBattlePlan& plan, TFleet* fleet)> BattlePlan;
  // The design preview of a player's design at a screen point (null: none).
  std::function<void(uint8_t player, uint8_t design, const QPoint& screen)> DesignPreview;
};

class TFleetItemsPage : public QObject, public TCommandPage {
  Q_OBJECT

 public:
  explicit TFleetItemsPage(TMainServices& main);

  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void Show() override;
  void UpdateBattlePlanCombo() override { UpdateCombo(lbShipsIndex()); }

  void UpdateCombo(int index);
  void lbShipsClick();
  void lbShipsMouseDown(Qt::MouseButton button, int line, const QPoint& screen);
  void cbBPlanChange();
  void bnMergeClick();
  void bnSplitSampleClick();
  void bnSplitDesignClick();
  void bnSplitAllClick();
  void bnRenameClick();

  TFleetPageDialogs Dialogs;
  std::string DelTitle;

  QListWidget* lbShips;
  QLabel *sERange, *vERange, *sOptWarp, *vOptWarp, *sArmor, *vArmor, *sShield, *vShield, *sDamage, *vDamage, *sPower,
      *vPower, *sSweepMine, *vSweepMine, *sScanRange, *vScanRange, *sCloak, *vCloak;
  QLabel* sMnr[4];
  QLabel* vMnr[4];
  TCargoGauge* gFuel;
  TCargoHoldGauge* gCargo;
  QLabel* sBPlan;
  QComboBox* cbBPlan;
  QToolButton* bnMerge;
  QPushButton *bnSplitSample, *bnSplitDesign, *bnSplitAll, *bnRename;

 private:
  int lbShipsIndex() const;
  void SplitAtOnce(QPushButton* button, bool byDesign);
  TMainServices& m_Main;
  bool m_Filling = false;
};

class TFleetMergePage : public QObject, public TCommandPage {
  Q_OBJECT

 public:
  explicit TFleetMergePage(TMainServices& main);

  void LoadTexts(Platform::TIniFile& texts) override;
  void Show() override;
  void Send() override;
  void Cancel() override { bnUnselectClick(); }

  void lbFleetsClick();
  void bnSelectClick();
  void bnUnselectClick();
  int TickedCount() const;

  std::string InfoText;
  QLabel* sInfoMerge;
  QListWidget* lbFleets;
  QPushButton *bnSelect, *bnUnselect;

 private:
  TMainServices& m_Main;
};

class TFleetSplitPage : public QObject, public TCommandPage {
  Q_OBJECT

 public:
  explicit TFleetSplitPage(TMainServices& main);

  void LoadTexts(Platform::TIniFile& texts) override;
  void Show() override;
  void Send() override;
  void Cancel() override { Show(); }

  void RefillOldList();
  void RefillNewList();
  void bnAddClick(Qt::KeyboardModifiers keys);
  void bnRemoveClick(Qt::KeyboardModifiers keys);

  TSplitTables Tables;
  std::string OldFleetText;
  QLabel* sOldFleet;
  QListWidget* lbOldFleet;
  QLabel* sNewFleet;
  QListWidget* lbNewFleet;
  QToolButton *bnAdd, *bnRemove;

 private:
  std::string DesignName(uint8_t slot) const;
  TMainServices& m_Main;
};

}  // namespace Game
