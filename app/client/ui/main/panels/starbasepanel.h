// The summary panel of a planet's starbase (pnSumSB): the starbase design's
// picture and summary and, for the player's own starbase, its armour, shield,
// damage and mine sweeping and, when it carries a mass driver, the driver's
// destination (picked on the star map), its throwing warp on a slider whose
// colour tells how safe the warp is, and the packet mass limit (a click opens
// the limit dialog). The warp is sent to the server when a drag ends.
#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "client/ui/main/gauges/cc_speed.h"
#include "client/ui/main/panels/objectpanel.h"
#include "client/ui/main/panels/panelcommon.h"

class QLineEdit;

namespace Platform {
class TImage;
}

namespace Game {

class TPlanet;
class TProductionPlanet;

// The speed index of a warp slider position (0 is "none", 18) and back.
int MassDriverIndex(int position);
// The colour of a throwing warp against the driver's rated warp: lime up to
// it, yellow up to two above, red beyond.
Platform::TColor MassDriverWarpColour(int index, int rated);
// The damage read-out: "None" for no damage (or no armour to measure it
// against), else the whole percent of the armour, rounded up, with ".0".
QString StarbaseDamageText(uint32_t damage, int32_t armour);
// The cell of the orbital hull picture k of the owner's picture style on a
// sheet of that size (9 pictures a style); empty when the sheet holds no cell.
QRect StarbaseHullCell(int k, int style, int sheetWidth, int sheetHeight);

class TStarbasePanel : public TObjectPanel {
 public:
  explicit TStarbasePanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void ShowObject(TObject* object) override;
  void PictureMouseDown(Qt::MouseButton button, const QPoint& screen) override;

  // The gauge's change event: the warp label and its safety colour.
  void sgWarpChange(int position, std::string& text, Platform::TColor& colour);
  void sgWarpBegDrag();
  void sgWarpEndDrag();
  void MDLimitClick();
  void vMDTargetClick();

  QLabel *sArmor, *sShield, *sDamage, *sSweepMine, *vArmor, *vShield, *vDamage, *vSweepMine;
  Platform::TImage* imgDesign;
  QToolButton* ShowPT;
  QGroupBox* gbMassDrv;
  QLabel *sMDTarget, *vMDTarget, *sMDLimit, *vMDLimit;
  QToolButton* bnMDTarget = nullptr;
  TSpeedGauge* sgWarp;
  bool MDWarpDragging = false;
  int MDWarpSaved = 0;
  // The header's picture and name edit (the main window's); null: left alone.
  QLabel* Picture = nullptr;
  QLineEdit* NameEdit = nullptr;
  // The mass-driver limit dialog, built with the fleet pages above the
  // summary panels: opened for the planet with the starbase's current limit,
  // its top-left at a screen point, it returns once closed. Set by the program
  // start (null: nothing opens).
  void (*ShowMassDriverLimitDialog)(QWidget* owner, TProductionPlanet* planet, int32_t currentLimit,
                                    const QPoint& at) = nullptr;

 private:
  TPlanet* FocusPlanet() const;
};

}  // namespace Game
