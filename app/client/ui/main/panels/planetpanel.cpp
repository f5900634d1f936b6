#include "client/ui/main/panels/planetpanel.h"

#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "client/foundation/config/gametables.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/planets/planet.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/panels/panelcommon.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/readableink.h"

namespace Game {

const TMineralScale MineralScales[MineralScaleCount] = {{100, 10},     {500, 50},     {1000, 200},
                                                        {2500, 500},   {5000, 750},   {7500, 1000},
                                                        {10000, 1500}, {20000, 3000}, {30000, 5000}};

namespace {

const QColor kEnvFore[3] = {QColor(0, 0, 0x80), QColor(0x80, 0, 0), QColor(0, 0x80, 0)};
const QColor kEnvPen[3] = {QColor(0, 0, 0xFF), QColor(0xFF, 0, 0), QColor(0, 0xFF, 0)};
// Liberium's caption is a deep gold: yellow or olive hardly shows on the
// panel's blue.
const QColor kMnrCaption[3] = {QColor(0, 0, 0xFF), QColor(0, 0x80, 0), QColor(0x80, 0x64, 0)};
const QColor kMnrFore[3] = {QColor(0, 0, 0x80), QColor(0, 0x80, 0), QColor(0x80, 0x80, 0)};
const QColor kMnrPen[3] = {QColor(0, 0, 0xFF), QColor(0, 0xFF, 0), QColor(0xFF, 0xFF, 0)};

void SetColour(QLabel* label, const QColor& colour) { Platform::SetReadableTextColour(label, colour); }

// The scale under the mineral bars, drawn from the chosen row.
class TScaleBox : public QWidget {
 public:
  TScaleBox(QWidget* parent, TPlanetPanel& owner) : QWidget(parent), m_Owner(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    const TMineralScale& row = MineralScales[m_Owner.MineralScaleIndex];
    const QFontMetrics metrics(font());
    for (const TScaleMark& m : ScaleMarks(row.Full, row.Step, m_Owner.infMnr[2]->width(), metrics))
      p.drawText(m.X, metrics.ascent(), QString::number(m.Value));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (m_Owner.GreedMenu != nullptr) m_Owner.GreedMenu->popup(e->globalPosition().toPoint());
  }

 private:
  TPlanetPanel& m_Owner;
};

// The copy of the sheet's badge onto the picture: the mask cell keeps what
// lies under the badge's hole, the colour cell adds the badge.
void DrawBadge(QImage& picture, const QImage& sheet) {
  const QRect mask(152, 71, 14, 14), colour(152, 85, 14, 14);
  if (!sheet.rect().contains(mask) || !sheet.rect().contains(colour)) return;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      if (2 + x >= picture.width() || 2 + y >= picture.height()) continue;
      const QRgb under = picture.pixel(2 + x, 2 + y);
      const QRgb m = sheet.pixel(mask.x() + x, mask.y() + y);
      const QRgb c = sheet.pixel(colour.x() + x, colour.y() + y);
      picture.setPixel(2 + x, 2 + y, ((under & m) | c) | 0xFF000000u);
    }
}

}  // namespace

int32_t MinedPerYear(int32_t population, int16_t minesBuilt, int16_t mineWork10000, int16_t mineralYFrom10Mine,
                     uint8_t concentration) {
  const auto operable = static_cast<int16_t>(static_cast<int32_t>(population * 0.0001 * mineWork10000));
  const int16_t mines = std::min(minesBuilt, operable);
  return static_cast<int32_t>(mines * 0.2 * mineralYFrom10Mine * concentration * 0.005 + 0.5);
}

QString EnvironmentValueText(int i, int index) {
  if (i < 0 || i > 2) return QString();
  const int at = std::clamp(index, 0, EnvironmentSteps - 1);
  const float value = EnvironmentScales[i][at];
  const QString unit = PanelText(lblEnvironmentM[i]);
  return (i == 0 ? QString::asprintf("%.2f", value) : QString::asprintf("%.0f", value)) + unit;
}

std::vector<TScaleMark> ScaleMarks(int32_t full, int32_t step, int barWidth, const QFontMetrics& metrics) {
  std::vector<TScaleMark> marks;
  if (full <= 0 || step <= 0) return marks;
  const float perKT = static_cast<float>(barWidth - 11) / static_cast<float>(full);
  for (int32_t v = 0; v <= full; v += step) {
    const int w = metrics.horizontalAdvance(QString::number(v));
    marks.push_back({v, v == 0 ? 0 : static_cast<int>(v * perKT - w / 2)});
  }
  return marks;
}

TPlanetPanel::TPlanetPanel(QWidget* panel) : TObjectPanel(panel) {
  sPValue = PanelLabel(panel, "pnSumPT_sPValue", 73, 14);
  vCPValue = PanelLabel(panel, "pnSumPT_vCPValue", 132, 14, kGreen);
  vFPValue = PanelLabel(panel, "pnSumPT_vFPValue", 156, 14, kGreen);
  vRace = PanelLabel(panel, "pnSumPT_vRace", 211, 1, kMaroon);
  sPopul = PanelLabel(panel, "pnSumPT_sPopul", 210, 14);
  vPopul = PanelLabel(panel, "pnSumPT_vPopul", 265, 14, kNavy);
  for (QLabel* l : {sPValue, vCPValue, vFPValue, sPopul, vPopul}) {
    l->setCursor(Qt::WhatsThisCursor);
    OnPress(l, [this, l](Qt::MouseButton, const QPoint& at) { Hint(l, hkPopulation, 0, at); });
  }
  vRace->setCursor(Qt::WhatsThisCursor);
  OnPress(vRace, [this](Qt::MouseButton, const QPoint& at) { Hint(vRace, hkPlayer, 0, at); });
  const int envTop[3] = {30, 46, 62}, mnrTop[3] = {81, 97, 113};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    sEnv[i] = PanelLabel(panel, ("pnSumPT_sEnv" + n).c_str(), 0, envTop[i] + 2, kEnvFore[i]);
    infEnv[i] = new TEnvironmentInfo(panel);
    infEnv[i]->setObjectName(("pnSumPT_infEnv" + n).c_str());
    infEnv[i]->setGeometry(73, envTop[i], 240, 15);
    infEnv[i]->SetForeColor(kEnvFore[i]);
    infEnv[i]->SetPenColor(kEnvPen[i]);
    vEnv[i] = PanelLabel(panel, ("pnSumPT_vEnv" + n).c_str(), 315, envTop[i] + 1, kEnvFore[i]);
    for (QWidget* w :
         {static_cast<QWidget*>(sEnv[i]), static_cast<QWidget*>(infEnv[i]), static_cast<QWidget*>(vEnv[i])}) {
      w->setCursor(Qt::WhatsThisCursor);
      OnPress(w, [this, w, i](Qt::MouseButton, const QPoint& at) { Hint(w, hkEnvironment, i, at); });
    }
    sMnr[i] = PanelLabel(panel, ("pnSumPT_sMnr" + n).c_str(), 0, mnrTop[i] + 2, kMnrCaption[i]);
    infMnr[i] = new TMineralInfo(panel);
    infMnr[i]->setObjectName(("pnSumPT_infMnr" + n).c_str());
    infMnr[i]->setGeometry(73, mnrTop[i], 250, 16);
    infMnr[i]->SetForeColor(kMnrFore[i]);
    infMnr[i]->SetPenColor(kMnrPen[i]);
    infMnr[i]->SetGreedColor(Qt::white);
    for (QWidget* w : {static_cast<QWidget*>(sMnr[i]), static_cast<QWidget*>(infMnr[i])}) {
      w->setCursor(Qt::WhatsThisCursor);
      OnPress(w, [this, w, i](Qt::MouseButton, const QPoint& at) { Hint(w, hkMinerals, i, at); });
    }
  }
  QFont small = panel->font();
  small.setPixelSize(9);
  skT = PanelLabel(panel, "pnSumPT_skT", 55, 129);
  skT->setFont(small);
  SetLabelText(skT, QStringLiteral("kT"));
  skT->move(70 - skT->width(), 129);
  gScale = new TScaleBox(panel, *this);
  gScale->setObjectName("pnSumPT_gScale");
  gScale->setGeometry(73, 130, 282, 10);
  gScale->setFont(small);
  plNoInfo1 = new QFrame(panel);
  plNoInfo1->setObjectName("pnSumPT_plNoInfo1");
  plNoInfo1->setAutoFillBackground(true);
  plNoInfo1->setGeometry(325, 93, 28, 36);
  plNoInfo1->hide();
  imgNoInfo = panel->findChild<QLabel*>("pnSumPT_imgNoInfo");
  if (imgNoInfo != nullptr) {
    imgNoInfo->setParent(plNoInfo1);
    imgNoInfo->setAlignment(Qt::AlignCenter);
  }
  ShowSB = panel->findChild<QToolButton*>("pnSumPTShowSB");
  if (ShowSB != nullptr) {
    ShowSB->setGeometry(327, 0, 25, 25);
    ShowSB->setText(QStringLiteral("SB"));
    QObject::connect(ShowSB, &QToolButton::clicked, [] {
      InterfaceFlags |= vfStarbaseSummary;
      if (MainServices() != nullptr) {
        MainServices()->UpdateSummaryTab();
        MainServices()->UpdateSummary();
      }
    });
  }
}

void TPlanetPanel::UseGreedMenu(QMenu* menu) {
  GreedMenu = menu;
  if (GreedMenu != nullptr) {
    GreedMenu->clear();
    auto* group = new QActionGroup(GreedMenu);
    for (int i = 0; i < MineralScaleCount; ++i) {
      mpScale[i] = GreedMenu->addAction(QString::number(MineralScales[i].Full) + QStringLiteral("kT"));
      mpScale[i]->setObjectName(QStringLiteral("mpScale%1").arg(i));
      mpScale[i]->setCheckable(true);
      group->addAction(mpScale[i]);
      QObject::connect(mpScale[i], &QAction::triggered, [this, i] { SetScale(i); });
    }
    mpScale[0]->setChecked(true);
  }
}

void TPlanetPanel::LoadTexts(Platform::TIniFile& texts) {
  Uninhabited = ReadPanelText(texts, "pnSumPT", "Unihabit");
  SetLabelText(sPopul, ReadPanelText(texts, "pnSumPT", "sPopul"));
  SetLabelText(sPValue, ReadPanelText(texts, "pnSumPT", "sPValue"));
  if (ShowSB != nullptr) ShowSB->setToolTip(ReadPanelText(texts, "pnSumPT", "bnStarbase"));
  for (int i = 0; i < 3; ++i) {
    // The captions share 70 pixels left of their read-outs.
    for (QLabel* caption : {sEnv[i], sMnr[i]}) {
      caption->setText(PanelText(caption == sEnv[i] ? lblEnvironmentF[i] : lblMineralF[i]));
      FitLabel(caption, 70);
      caption->move(70 - caption->width(), caption->y());
    }
  }
  PlaceAfter(vCPValue, sPValue);
  PlaceAfter(vFPValue, vCPValue, 1);
  sPopul->move(vPopul->x() - sPopul->width() - sPopul->fontMetrics().horizontalAdvance(' ') - 2, sPopul->y());
}

void TPlanetPanel::Init() {
  Panel->resize(356, 140);
  gScale->setCursor(GameCursor(6));
  plNoInfo1->hide();
  plNoInfo1->setGeometry(Panel->rect());
  if (imgNoInfo != nullptr) imgNoInfo->setGeometry(plNoInfo1->rect());
  int match = -1;
  for (int i = 0; i < MineralScaleCount; ++i)
    if (MineralScales[i].Full == MnrScale) match = i;
  SetScale(match >= 0 ? match : MineralScaleIndex);
}

void TPlanetPanel::SetScale(int index) {
  if (index < 0 || index >= MineralScaleCount) return;
  MineralScaleIndex = index;
  if (mpScale[index] != nullptr) mpScale[index]->setChecked(true);
  const TMineralScale& row = MineralScales[index];
  for (TMineralInfo* info : infMnr) info->SetGreed(row.Full, row.Step);
  gScale->update();
  if (row.Full != MnrScale) {
    MnrScale = row.Full;
    if (Server().UniverseState & usLoaded) Server().UniverseState |= usRedrawMap;
  }
}

void TPlanetPanel::Hint(QWidget*, int kind, int index, const QPoint& screen) {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otPlanet) return;
  ShowHintInfo(focus, kind, index, screen.x(), screen.y());
}

void TPlanetPanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otPlanet) return;
  auto* planet = static_cast<TPlanet*>(object);
  const bPlanet& data = planet->Planet;
  if (Picture != nullptr) {
    QImage image(Picture->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (MapState().Pictures.PlanetImages != nullptr && !MapState().Pictures.PlanetImages->isNull()) {
      const QRect cell = IconCellRect(planet->Object.IdName % 80, MapState().Pictures.PlanetImages->width());
      if (!cell.isEmpty()) {
        QPainter p(&image);
        p.drawImage(image.rect(), *MapState().Pictures.PlanetImages, cell);
      }
    }
    if ((data.Flags & plServerMark) && MapState().Pictures.ScannerSymbols != nullptr)
      DrawBadge(image, *MapState().Pictures.ScannerSymbols);
    Picture->setPixmap(QPixmap::fromImage(image));
  }
  if (planet->LastUpdate == 0) {
    plNoInfo1->setGeometry(Panel->rect());
    if (imgNoInfo != nullptr) imgNoInfo->setGeometry(plNoInfo1->rect());
    plNoInfo1->raise();
    plNoInfo1->show();
    return;
  }
  plNoInfo1->hide();

  const uint8_t owner = planet->Object.IdOwner;
  const TWorldPlayers& players = WorldPlayers();
  if (owner == 0 || !players.Exists(owner)) {
    SetLabelTextRight(vPopul, Uninhabited, 313);
    ShowAll({sPopul, vRace}, false);
  } else {
    const bool self = owner == players.SelfNumber();
    const QString text = QString::number(data.Population);
    SetLabelTextRight(vPopul, self ? text : QStringLiteral("±") + text, 313);
    sPopul->move(vPopul->x() - sPopul->width() - sPopul->fontMetrics().horizontalAdvance(' ') - 2, sPopul->y());
    sPopul->show();
    if (self) {
      vRace->hide();
    } else {
      const TPlayer* player = PlayerState().Players != nullptr ? PlayerState().Players->Player(owner) : nullptr;
      const QString race = player != nullptr ? PanelText(player->RaceName) : PanelText(players.Name(owner));
      SetLabelTextRight(vRace, race, 313);
      vRace->show();
    }
  }

  SetLabelText(vCPValue, QString::asprintf("%d%%", data.Habitability));
  SetColour(vCPValue, data.Habitability > 0 ? kGreen : kMaroon);
  PlaceAfter(vCPValue, sPValue);
  PlaceAfter(vFPValue, vCPValue, 1);
  if (data.TerraformedHabitability == data.Habitability) {
    vFPValue->hide();
  } else {
    SetLabelText(vFPValue, QString::asprintf("(%d%%)", data.TerraformedHabitability));
    SetColour(vFPValue, data.TerraformedHabitability > 0 ? kGreen : kMaroon);
    vFPValue->show();
  }
  // A long population and its caption move right rather than run into the
  // value before them.
  if (!sPopul->isHidden()) {
    const QLabel* value = !vFPValue->isHidden() ? vFPValue : vCPValue;
    const int shift = value->x() + value->width() + sPopul->fontMetrics().horizontalAdvance(' ') + 2 - sPopul->x();
    if (shift > 0)
      for (QLabel* l : {sPopul, vPopul}) l->move(l->x() + shift, l->y());
  }

  const TSelfPlayer* self = PlayerState().SelfPlayer;
  for (int i = 0; i < 3; ++i) {
    SetLabelText(vEnv[i], EnvironmentValueText(i, data.Environment[i]));
    int reach = 0;
    if (self == nullptr || self->EnvMin[i] == EnvironmentImmune) {
      infEnv[i]->SetPlayerInfo(0, 0);
    } else {
      infEnv[i]->SetPlayerInfo(self->EnvMin[i], self->EnvMax[i]);
      if (data.Habitability != 100) reach = planet->GetTerraformReach(i, *self);
    }
    infEnv[i]->SetPlanetInfo(data.NaturalEnv[i], data.Environment[i], reach);
  }

  for (int i = 0; i < 3; ++i) {
    int32_t amount = 0, projected = 0;
    if (data.Flags & plDetails) {
      amount = data.Minerals[i];
      if (const TPlanetBuilding* building = planet->m_pBuilding.get(); building != nullptr && self != nullptr)
        projected = amount + MinedPerYear(data.Population, building->Mines, self->NMineWork10000,
                                          self->NMineralYFrom10Mine, data.Concentration[i]);
    }
    infMnr[i]->SetData(amount, projected, data.Concentration[i]);
  }
}

}  // namespace Game
