// The summary panel of a mineral packet (pnSumMP): where it is, how fast it
// flies, the three mineral loads and their sum, and for the player's own
// packets the target planet (a click focuses it), the time left to get there
// and how fast the load decays.
#pragma once
#include <QGroupBox>
#include <QLabel>

#include "client/ui/main/panels/objectpanel.h"

namespace Game {

class TMineralPacket;

// The model time a packet at the warp code needs for the distance in map
// units; -1 when it does not move (codes 18 and beyond).
int64_t PacketTravelTime(double distance, uint8_t warp);

class TPacketPanel : public TObjectPanel {
 public:
  explicit TPacketPanel(QWidget* panel);
  void LoadTexts(Platform::TIniFile& texts) override;
  void ShowObject(TObject* object) override;
  void vTargetClick();

  QLabel *sCoord, *vCoord, *sWarp, *vWarp, *sTarget, *vTarget, *sTravel, *vTravel, *sDecay, *vDecay;
  QGroupBox* gbContents;
  QLabel* sMnr[3] = {};
  QLabel* vMnr[3] = {};
  QLabel* vMass;
  QString RateText;
};

}  // namespace Game
