// The summary panel of a fleet (pnSumFT): for every fleet its position, ship
// count, mass and speed, and the fleet's picture in the header; for an own
// fleet also its fuel and cargo, the task it works on or goes to with the next
// waypoint (a click focuses it), the time to arrive in the speed line, and a
// small picture with details of the task. A left click on the header picture
// opens the fleet hint, a right click the design preview, or for a fleet of
// several designs a menu of them.
#pragma once
#include <QLabel>
#include <QMenu>

#include "client/ui/main/gauges/cargogauge.h"
#include "client/ui/main/panels/objectpanel.h"
#include "client/ui/main/panels/panelcommon.h"

namespace Game {

class TFleet;

// The model time an own fleet needs to reach its next waypoint at its warp;
// -1 when the speed line shows no arrival (not on its way, not the player's,
// a warp of 10 or more, no next waypoint).
int64_t FleetArrivalTime(const TFleet& fleet);
// The speed line: the warp label, with the arrival span in brackets.
QString FleetSpeedText(const TFleet& fleet, QString* hint = nullptr);
// The cell of hull picture key (low byte picture, high byte block; 35 pictures
// a block) on a sheet of that size; empty when the sheet holds no cell.
QRect FleetHullCell(uint16_t key, int sheetWidth, int sheetHeight);
// The task details as lines of text (what the task picture draws).
QStringList FleetTaskLines(const TFleet& fleet, const QString& rateText, const QString& bombText);

class TFleetPanel : public TObjectPanel {
 public:
  explicit TFleetPanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void ShowObject(TObject* object) override;
  void PictureMouseDown(Qt::MouseButton button, const QPoint& screen) override;
  void vNextWPClick();

  QLabel *sShipCount, *vShipCount, *sFleetMass, *vFleetMass, *sCoord, *vCoord, *sWarp, *vWarp, *sWPTask, *vNextWP,
      *vWPTask;
  TCargoGauge* gFuel;
  TCargoHoldGauge* gCargo;
  QLabel* imgTaskMore;
  QMenu* MComposition = nullptr;
  QString TaskCurrent, TaskNext, RateText, BombText;
  // The header's picture (the main window's imgCmdObj); null: none drawn.
  QLabel* Picture = nullptr;

 private:
  void DrawTaskMore(const TFleet& fleet);
  uint8_t m_MenuOwner = 0;
  QPoint m_MenuPoint;
};

}  // namespace Game
