// The summary panels of a battle (pnSumBT) and of a debris cloud (pnSumDR).
// The battle panel tells where the battle is, how many ships and players took
// part and, once a round has been received, the last round and a table of
// armed and unarmed ships by side, with a button that opens the battle viewer.
// Without round data it counts the fleets at the battle point and their owners.
// The debris panel shows the three minerals of the cloud and their sum.
#pragma once
#include <QLabel>
#include <QPushButton>

#include "client/ui/main/panels/objectpanel.h"

class QGroupBox;

namespace Game {

class TBattle;
class TDebris;

// The table of the battle panel from the battle's counts: rows armed, unarmed,
// total; columns self, enemy, other, total.
struct TBattleTable {
  int64_t Cells[3][4] = {};
};
TBattleTable MakeBattleTable(uint32_t ships, uint32_t own, uint32_t enemy, uint32_t armed, uint32_t ownArmed,
                             uint32_t enemyArmed);

class TBattlePanel : public TObjectPanel {
 public:
  explicit TBattlePanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void ShowObject(TObject* object) override;
  void bnViewClick();

  QLabel *sCoord, *vCoord, *sShips, *vShips, *sPlayers, *vPlayers, *sRound, *vRound;
  QPushButton* bnView;
  QGroupBox* gbStat;
  QLabel *sArmed, *sUnarmed, *sTotalX, *sSelf, *sEnemy, *sOther, *sTotalY;
  // Rows A, U, T by columns Self, Enemy, Other, Total.
  QLabel* Values[3][4] = {};
};

class TDebrisPanel : public TObjectPanel {
 public:
  explicit TDebrisPanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void ShowObject(TObject* object) override;

  QLabel *sCoord, *vCoord;
  QGroupBox* gbContents;
  QLabel* sMnr[3] = {};
  QLabel* vMnr[3] = {};
  QLabel* vMass;
};

}  // namespace Game
