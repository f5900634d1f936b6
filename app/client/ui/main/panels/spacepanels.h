// The summary panels of a wormhole (pnSumGT) and of a minefield (pnSumMF).
// The wormhole panel shows the wormhole's type, how fast it wanders and where
// its exit is; a click on the exit moves the focus there. The minefield panel
// shows the field's type, the speed at which it is safe to cross, the chance
// of a hit, its radius and mine count and, for an own field, how fast it
// decays.
#pragma once
#include <QLabel>

#include "client/ui/main/panels/objectpanel.h"

namespace Game {

// The safe speed read-out: the kind's safe warp + 1, plus 2 for a foreign
// field when the self player's race has advantage 4. A kind beyond the table
// counts as kind 0.
int MineFieldSafeSpeed(uint8_t kind, bool foreign, bool advantage4);
// The chance of a hit in percent of the kind (a kind beyond the table counts as kind 0).
float MineFieldHitChance(uint8_t kind);
// The decay read-out: "None" below one mine, else the whole mines and the unit.
QString MineFieldDecayText(float decay, const QString& unit);

class TWormholePanel : public TObjectPanel {
 public:
  explicit TWormholePanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void ShowObject(TObject* object) override;
  void vTransitionClick();

  QLabel *sCoord, *vCoord, *sType, *vType, *sSpeed, *vSpeed, *sTransition, *vTransition;
  QString SpeedUnit, UnknownExit;
};

class TMineFieldPanel : public TObjectPanel {
 public:
  explicit TMineFieldPanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void ShowObject(TObject* object) override;

  QLabel *sCoord, *vCoord, *sType, *vType, *sSafeWarp, *vSafeWarp, *sChance, *vChance, *sRadius, *vRadius, *sMCount,
      *vMCount, *sDecay, *vDecay;
  QString DecayUnit;
};

}  // namespace Game
