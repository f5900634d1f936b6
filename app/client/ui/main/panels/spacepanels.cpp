/*
 * Fills the read-outs of the wormhole and minefield summary panels. Each constructor builds its
 * labels once, LoadTexts gives the captions their texts and moves values beside them, and
 * ShowObject refreshes the values for one object. LoadTexts must come before ShowObject, which
 * appends the unit texts stored there. ShowObject returns at once for null or an object of another
 * type, leaving the previous read-outs in place. Neither panel keeps a pointer to the object
 * shown, so a click on the exit asks the world for the map focus again.
 */
#include "client/ui/main/panels/spacepanels.h"

#include <QMouseEvent>
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/wormhole.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/panels/panelcommon.h"

namespace Game {

namespace {

// Kinds 0 and 1 index the server's table directly; a higher kind, say 5, falls back to row 0
// instead of reading further into the table.
const TMineFieldKind& Kind(uint8_t kind) { return Server().MineFieldKinds[kind < 2 ? kind : 0]; }

// A label that reports its clicks.
class TClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // May stay empty: the release handler tests it before the call.
  std::function<void()> OnClick;

 protected:
  // The click counts when the left button is released inside the label, so a press that is dragged
  // off the label does nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick();
  }
};

}  // namespace

// The table stores the safe warp less one: a stored 3 reads 4 for an own field and 6 for a foreign
// one with advantage 4.
int MineFieldSafeSpeed(uint8_t kind, bool foreign, bool advantage4) {
  return Kind(kind).SafeWarpLess1 + 1 + (foreign && advantage4 ? 2 : 0);
}

// The table stores tenths of a percent, so 3 gives 0.3 and the panel prints 0.3%.
float MineFieldHitChance(uint8_t kind) { return static_cast<float>(Kind(kind).HitTenths * 0.1); }

QString MineFieldDecayText(float decay, const QString& unit) {
  // The decay is the server's float: it may be any value at all.
  const int n = TruncInt32(std::floor(decay));
  // The test runs on the floored value: 0.7 becomes 0 and reads as None, 12.9 reads 12, and -0.5
  // becomes -1 and is printed as a number.
  if (n == 0) return NoneText();
  return QString::asprintf("%d ", n) + unit;
}

TWormholePanel::TWormholePanel(QWidget* panel) : TObjectPanel(panel) {
  sCoord = PanelLabel(panel, "pnSumGT_sCoord", 73, 2);
  vCoord = PanelLabel(panel, "pnSumGT_vCoord", 130, 2, kNavy);
  sType = PanelLabel(panel, "pnSumGT_sType", 73, 18);
  vType = PanelLabel(panel, "pnSumGT_vType", 130, 18, kNavy);
  sSpeed = PanelLabel(panel, "pnSumGT_sSpeed", 1, 34);
  vSpeed = PanelLabel(panel, "pnSumGT_vSpeed", 60, 34, kNavy);
  sTransition = PanelLabel(panel, "pnSumGT_sTransition", 1, 50);
  auto* transition = new TClickLabel(panel);
  transition->setObjectName("pnSumGT_vTransition");
  transition->setTextFormat(Qt::PlainText);
  transition->move(60, 50);
  QPalette palette = transition->palette();
  palette.setColor(QPalette::WindowText, kNavy);
  transition->setPalette(palette);
  // The callback captures this, so the panel object must live as long as the label can be clicked.
  transition->OnClick = [this] { vTransitionClick(); };
  vTransition = transition;
}

void TWormholePanel::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return ReadPanelText(texts, "pnSumGT", key); };
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  SetLabelText(sType, read("sType"));
  SetLabelText(sSpeed, read("sSpeed"));
  SetLabelText(sTransition, read("sTransition"));
  SpeedUnit = read("sSpdVal");
  UnknownExit = read("sUnkn");
  // Values are placed after the captions have their texts, since the length of a loaded caption
  // decides where its value can start.
  PlaceAfter(vType, sType);
  PlaceAfter(vSpeed, sSpeed);
  PlaceAfter(vTransition, sTransition);
  PlaceAfter(vCoord, sCoord);
}

void TWormholePanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otWormhole) return;
  auto* wormhole = static_cast<TWormhole*>(object);
  const int type = wormhole->WormholeType;
  // A type past the end of the label table shows an empty text.
  SetLabelText(vType, type < lblTypeWormholeCount ? PanelText(lblTypeWormholeF[type]) : QString());
  SetLabelText(vCoord, CoordinatesText(wormhole->Position));
  // Index 18 is shown by its label alone, with neither a number nor the unit.
  if (wormhole->Warp == 18) SetLabelText(vSpeed, WarpLabel(18));
  else SetLabelText(vSpeed, QString::number(WarpSpeed(wormhole->Warp)) + SpeedUnit);
  // Map units are divided by the units in a light year, so a coordinate of 2.5 light years prints
  // as 2.500. The label is reused for every wormhole, so the branch without an exit has to take
  // the click cursor off again.
  if (const TWormhole* exit = wormhole->Link()) {
    const double g = UnitsPerLightYear();
    SetLabelText(vTransition, QString::asprintf("x:%.3f y:%.3f (", exit->Position.x / g, exit->Position.y / g) +
                                  PanelText(lblObjectTypeF[otWormhole]) +
                                  QString::asprintf(" #%d)", static_cast<int>(exit->Object.IdName)));
    vTransition->setCursor(Qt::WhatsThisCursor);
  } else {
    SetLabelText(vTransition, UnknownExit);
    vTransition->unsetCursor();
  }
}

// Works from the map focus, not from the object last shown, and does nothing when the focus is no
// wormhole or has no known exit.
void TWormholePanel::vTransitionClick() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otWormhole) return;
  if (TWormhole* exit = static_cast<TWormhole*>(focus)->Link()) FocusOn(exit, true);
}

TMineFieldPanel::TMineFieldPanel(QWidget* panel) : TObjectPanel(panel) {
  sCoord = PanelLabel(panel, "pnSumMF_sCoord", 73, 2);
  vCoord = PanelLabel(panel, "pnSumMF_vCoord", 130, 2, kNavy);
  sType = PanelLabel(panel, "pnSumMF_sType", 73, 18);
  vType = PanelLabel(panel, "pnSumMF_vType", 130, 18, kNavy);
  sSafeWarp = PanelLabel(panel, "pnSumMF_sSafeWarp", 1, 34);
  vSafeWarp = PanelLabel(panel, "pnSumMF_vSafeWarp", 60, 34, kNavy);
  sChance = PanelLabel(panel, "pnSumMF_sChance", 1, 50);
  vChance = PanelLabel(panel, "pnSumMF_vChance", 60, 50, kNavy);
  sRadius = PanelLabel(panel, "pnSumMF_sRadius", 1, 66);
  vRadius = PanelLabel(panel, "pnSumMF_vRadius", 60, 66, kNavy);
  sMCount = PanelLabel(panel, "pnSumMF_sMCount", 1, 82);
  vMCount = PanelLabel(panel, "pnSumMF_vMCount", 60, 82, kNavy);
  sDecay = PanelLabel(panel, "pnSumMF_sDecay", 120, 82);
  vDecay = PanelLabel(panel, "pnSumMF_vDecay", 180, 82, kNavy);
}

void TMineFieldPanel::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return ReadPanelText(texts, "pnSumMF", key); };
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  SetLabelText(sType, read("sType"));
  SetLabelText(sSafeWarp, read("sSafeWarp"));
  SetLabelText(sChance, read("sChance"));
  SetLabelText(sRadius, read("sRadius"));
  SetLabelText(sMCount, read("sMCount"));
  SetLabelText(sDecay, read("sDecay"));
  DecayUnit = read("DRate");
  // The decay value is left out here because its place depends on the width of the mine count,
  // which ShowObject sets.
  PlaceAfter(vCoord, sCoord);
  PlaceAfter(vType, sType);
  PlaceAfter(vSafeWarp, sSafeWarp);
  PlaceAfter(vChance, sChance);
  PlaceAfter(vRadius, sRadius);
  PlaceAfter(vMCount, sMCount);
}

void TMineFieldPanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otMineField) return;
  const auto* field = static_cast<const TMineField*>(object);
  SetLabelText(vCoord, CoordinatesText(field->Position));
  // The signed cast turns a type of 200 into -56, which fails the range test and leaves the text
  // empty, while the speed and chance below count it as kind 0.
  const auto kind = static_cast<int8_t>(field->MineType);
  SetLabelText(vType, kind >= 0 && kind < lblTypeMineBlowCount ? PanelText(lblTypeMineBlowF[kind]) : QString());
  const bool own = field->Object.IdOwner == WorldPlayers().SelfNumber();
  // With no self player the advantage counts as absent, so a foreign field gets no extra 2.
  const bool advantage4 = PlayerState().SelfPlayer != nullptr && PlayerState().SelfPlayer->HasAdvantage(4);
  SetLabelText(vSafeWarp, QString::number(MineFieldSafeSpeed(field->MineType, !own, advantage4)));
  SetLabelText(vChance, QString::asprintf("%.1f%%", MineFieldHitChance(field->MineType)));
  SetLabelText(vRadius, QString::asprintf("%dLY", field->RadiusLY));
  SetLabelText(vMCount, QString::number(field->MineCount));
  if (own) {
    SetLabelText(vDecay, MineFieldDecayText(field->MineDecay, DecayUnit));
    ShowAll({sDecay, vDecay}, true);
    // The order matters: the count has its new text by now, the decay caption starts 6 pixels to
    // its right, and the decay value then follows the moved caption.
    sDecay->move(vMCount->x() + vMCount->width() + 6, sDecay->y());
    PlaceAfter(vDecay, sDecay);
  } else {
    ShowAll({sDecay, vDecay}, false);
  }
}

}  // namespace Game
