#include "client/ui/main/panels/packetpanel.h"

#include <QFrame>
#include <QMouseEvent>
#include <cmath>

#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/panels/panelcommon.h"

namespace Game {

namespace {

// Liberium's caption is a deep gold: yellow or olive hardly shows on the
// panels' blue.
const QColor kMineralColours[3] = {QColor(0, 0, 0xFF), QColor(0, 0x80, 0), QColor(0x80, 0x64, 0)};

class TTargetLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && OnClick) OnClick();
  }
};

}  // namespace

int64_t PacketTravelTime(double distance, uint8_t warp) {
  const double speed = WarpSpeed(warp);
  const double g = UnitsPerLightYear();
  // Codes without a speed (not moving, a gate jump) have no travel time.
  if (speed <= 0 || g <= 0) return -1;
  const double time = distance / (speed * g);
  return static_cast<int64_t>(g * time);
}

TPacketPanel::TPacketPanel(QWidget* panel) : TObjectPanel(panel) {
  sCoord = PanelLabel(panel, "pnSumMP_sCoord", 1, 34);
  vCoord = PanelLabel(panel, "pnSumMP_vCoord", 64, 34, kNavy);
  sWarp = PanelLabel(panel, "pnSumMP_sWarp", 1, 50);
  vWarp = PanelLabel(panel, "pnSumMP_vWarp", 68, 50, kNavy);
  sTarget = PanelLabel(panel, "pnSumMP_sTarget", 1, 66);
  auto* target = new TTargetLabel(panel);
  target->setObjectName("pnSumMP_vTarget");
  target->setTextFormat(Qt::PlainText);
  target->move(71, 66);
  target->setCursor(Qt::WhatsThisCursor);
  target->OnClick = [this] { vTargetClick(); };
  QPalette palette = target->palette();
  palette.setColor(QPalette::WindowText, kNavy);
  target->setPalette(palette);
  vTarget = target;
  sTravel = PanelLabel(panel, "pnSumMP_sTravel", 2, 82);
  vTravel = PanelLabel(panel, "pnSumMP_vTravel", 60, 82, kNavy);
  sDecay = PanelLabel(panel, "pnSumMP_sDecay", 2, 97);
  vDecay = PanelLabel(panel, "pnSumMP_vDecay", 60, 97, kNavy);
  gbContents = new QGroupBox(panel);
  gbContents->setObjectName("pnSumMP_gbContents");
  gbContents->setGeometry(203, 50, 148, 84);
  for (int i = 0; i < 3; ++i) {
    sMnr[i] = PanelLabel(gbContents, ("pnSumMP_sMnr" + std::to_string(i)).c_str(), 9, 15 + 16 * i, kMineralColours[i]);
    vMnr[i] = PanelLabel(gbContents, ("pnSumMP_vMnr" + std::to_string(i)).c_str(), 100, 15 + 16 * i);
  }
  auto* bevel = new QFrame(gbContents);
  bevel->setObjectName("pnSumMP_Bevel0");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(4, 63, 140, 2);
  vMass = PanelLabel(gbContents, "pnSumMP_vMass", 100, 66);
}

void TPacketPanel::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return ReadPanelText(texts, "pnSumMP", key); };
  RateText = ReadPanelText(texts, "pnCmdFT", "sRMRate");
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  gbContents->setTitle(read("gbContents"));
  SetLabelText(sWarp, read("sWarp"));
  SetLabelText(sTarget, read("sTarget"));
  SetLabelText(sTravel, read("sTravel"));
  SetLabelText(sDecay, read("sDecay"));
  for (int i = 0; i < 3; ++i) SetLabelText(sMnr[i], PanelText(lblMineralF[i]));
  PlaceAfter(vWarp, sWarp);
  PlaceAfter(vTarget, sTarget);
  PlaceAfter(vTravel, sTravel);
  PlaceAfter(vDecay, sDecay);
  PlaceAfter(vCoord, sCoord);
}

void TPacketPanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otMineralPacket) return;
  const auto* packet = static_cast<const TMineralPacket*>(object);
  SetLabelText(vCoord, CoordinatesText(packet->Position));
  SetLabelText(vWarp, WarpLabel(packet->Warp));
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    SetLabelTextRight(vMnr[i], QString::asprintf("%.1fkT", packet->Packet.Minerals[i]), 142);
    sum += packet->Packet.Minerals[i];
  }
  SetLabelTextRight(vMass, QString::asprintf("%.1fkT", sum), 142);
  const bool own = packet->Object.IdOwner == WorldPlayers().SelfNumber();
  if (!own) {
    ShowAll({sTarget, vTarget, sTravel, vTravel, sDecay, vDecay}, false);
    return;
  }
  vTravel->setToolTip(QString());
  if (const TListObject* target = packet->Target) {
    SetLabelText(vTarget, PanelText(target->GetName()));
    const double dx = static_cast<double>(target->Position.x) - packet->Position.x;
    const double dy = static_cast<double>(target->Position.y) - packet->Position.y;
    const int64_t time = PacketTravelTime(std::sqrt(dx * dx + dy * dy), packet->Warp);
    if (time < 0) {
      SetLabelText(vTravel, QString());
    } else {
      const auto ticks = static_cast<uint32_t>(time);
      SetLabelText(vTravel, PanelText(FormatGameSpan(ticks)).toLower());
      vTravel->setToolTip(PanelText(lblTimeRT) + QStringLiteral(": ") + PanelText(FormatRealTime(ticks)));
    }
  } else {
    SetLabelText(vTarget, NoneText());
    SetLabelText(vTravel, QString());
  }
  const float decay = packet->Packet.Decay;
  if (decay == 0.0f) SetLabelText(vDecay, NoneText());
  else SetLabelText(vDecay, QString::asprintf("%.1f", UnitsPerLightYear() * decay) + RateText);
  ShowAll({sTarget, vTarget, sTravel, vTravel, sDecay, vDecay}, true);
}

void TPacketPanel::vTargetClick() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otMineralPacket) return;
  if (TListObject* target = static_cast<TMineralPacket*>(focus)->Target) FocusOn(target, false);
}

}  // namespace Game
