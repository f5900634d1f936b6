// The summary panel of a planet (pnSumPT): who lives there and how many, what
// the planet is worth to the player's race now and after terraforming, its
// three environment parameters against the race's tolerance (TEnvironmentInfo)
// and its three minerals with a year of mining (TMineralInfo) on a kT scale
// the player chooses from a pop-up menu (the same scale is the star map's
// mineral scale). Presses on the read-outs open the hint pop-up; a button
// switches to the starbase panel when the planet has one.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "client/ui/main/panels/environmentinfo.h"
#include "client/ui/main/panels/mineralinfo.h"
#include "client/ui/main/panels/objectpanel.h"

namespace Game {

class TPlanet;

// The rows of the mineral scale: full scale and grid step in kT.
struct TMineralScale {
  int32_t Full;
  int32_t Step;
};
constexpr int MineralScaleCount = 9;
extern const TMineralScale MineralScales[MineralScaleCount];

// The kT a year of mining adds to the surface: the mines the colonists can
// work (at most those built) at the race's rate and the concentration.
int32_t MinedPerYear(int32_t population, int16_t minesBuilt, int16_t mineWork10000, int16_t mineralYFrom10Mine,
                     uint8_t concentration);
// The environment read-out of parameter i at an index 0..100, with the unit.
QString EnvironmentValueText(int i, int index);
// The labels of the scale under the mineral bars: value and left pixel, for a
// bar area of that width.
struct TScaleMark {
  int32_t Value;
  int X;
};
std::vector<TScaleMark> ScaleMarks(int32_t full, int32_t step, int barWidth, const QFontMetrics& metrics);

class TPlanetPanel : public TObjectPanel {
 public:
  explicit TPlanetPanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void ShowObject(TObject* object) override;
  void SetScale(int index);
  // Fills the pop-up menu of the scale rows and answers its items.
  void UseGreedMenu(QMenu* menu);

  QLabel *sPValue, *vCPValue, *vFPValue, *vRace, *sPopul, *vPopul;
  QLabel* sEnv[3] = {};
  TEnvironmentInfo* infEnv[3] = {};
  QLabel* vEnv[3] = {};
  QLabel* sMnr[3] = {};
  TMineralInfo* infMnr[3] = {};
  QLabel* skT;
  QWidget* gScale;
  QToolButton* ShowSB = nullptr;
  QFrame* plNoInfo1;
  QLabel* imgNoInfo = nullptr;
  QMenu* GreedMenu = nullptr;
  QAction* mpScale[MineralScaleCount] = {};
  // The header's picture (the main window's imgCmdObj); null: none drawn.
  QLabel* Picture = nullptr;
  QString Uninhabited;
  // The scale row chosen (2, 1000 kT, when the program starts).
  int32_t MineralScaleIndex = 2;

 private:
  void Hint(QWidget* control, int kind, int index, const QPoint& screen);
};

}  // namespace Game
