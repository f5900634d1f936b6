/*
 * Shows the starbase of a planet and lets the player set its mass driver's warp. The constructor
 * builds the controls and ties their events to methods, and ShowObject fills them from the
 * starbase, its design and its owner. The event methods do not remember the planet shown: they
 * take it from the map focus each time. During a warp drag, sgWarpBegDrag saves the slider
 * position, sgWarpChange writes each new warp into the starbase, and sgWarpEndDrag sends the
 * result or puts the slider back. Slider positions are one above warp indexes, a shift that must
 * match wherever the two meet.
 */
#include "client/ui/main/panels/starbasepanel.h"

#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/qtpictures.h"
#include "platform/ui/imagecontrol.h"

namespace Game {

namespace {

// Pictures in one style's block on the hull sheet; StarbaseHullCell derives the rows of a block
// from it.
constexpr int kOrbitalPictures = 9;

// The left edge of 150 is provisional: ShowObject sets these texts through SetLabelTextRight with
// the right edge at 216.
QLabel* RightLabel(QWidget* parent, const char* name, int top) {
  QLabel* label = PanelLabel(parent, name, 150, top, kNavy);
  label->setCursor(Qt::WhatsThisCursor);
  return label;
}

}  // namespace

// Position 10 means index 9; position 0 stands for no warp and must not become -1.
int MassDriverIndex(int position) { return position == 0 ? NoMassDriver : position - 1; }

// With a rated warp of 7, index 7 is lime, 8 and 9 are yellow and 10 is red.
Platform::TColor MassDriverWarpColour(int index, int rated) {
  if (index <= rated) return Platform::clLime;
  if (index <= rated + 2) return Platform::clYellow;
  return Platform::clRed;
}

QString StarbaseDamageText(uint32_t damage, int32_t armour) {
  if (damage == 0 || armour <= 0) return NoneText();
  return QString::asprintf("%.1f%%", std::ceil(damage * 100.0 / armour));
}

// Cells are 64 pixels square and each style takes whole rows. A 256 by 384 sheet has 4 columns, 3
// rows a style and so 2 styles; k 5 with style 3 uses set 1 and gives the cell at x 64, y 256. A
// style beyond the sheet wraps round. The early returns also prevent a division by zero on a sheet
// too small for one cell or one full style.
QRect StarbaseHullCell(int k, int style, int sheetWidth, int sheetHeight) {
  const int cols = sheetWidth / 64;
  if (cols <= 0 || k < 0) return QRect();
  const int rows = (kOrbitalPictures + cols - 1) / cols;
  const int sets = sheetHeight / (rows * 64);
  if (sets <= 0) return QRect();
  const int set = style % sets;
  return QRect((k % cols) * 64, (k / cols + set * rows) * 64, 64, 64);
}

TStarbasePanel::TStarbasePanel(QWidget* panel) : TObjectPanel(panel) {
  const int tops[4] = {2, 16, 29, 44};
  sArmor = PanelLabel(panel, "pnSumSB_sArmor", 69, tops[0]);
  sShield = PanelLabel(panel, "pnSumSB_sShield", 69, tops[1]);
  sDamage = PanelLabel(panel, "pnSumSB_sDamage", 69, tops[2]);
  sSweepMine = PanelLabel(panel, "pnSumSB_sSweepMine", 69, tops[3]);
  vArmor = RightLabel(panel, "pnSumSB_vArmor", tops[0]);
  vShield = RightLabel(panel, "pnSumSB_vShield", tops[1]);
  vDamage = RightLabel(panel, "pnSumSB_vDamage", tops[2]);
  vSweepMine = RightLabel(panel, "pnSumSB_vSweepMine", tops[3]);
  for (QLabel* l : {sArmor, sShield, sDamage, sSweepMine}) l->setCursor(Qt::WhatsThisCursor);
  imgDesign = new Platform::TImage(panel);
  imgDesign->setObjectName("pnSumSB_imgDesign");
  imgDesign->setGeometry(242, 26, 110, 110);
  imgDesign->setCursor(Qt::WhatsThisCursor);
  OnPress(imgDesign, [this](Qt::MouseButton b, const QPoint& at) { PictureMouseDown(b, at); });
  ShowPT = new QToolButton(panel);
  ShowPT->setObjectName("pnSumSBShowPT");
  ShowPT->setGeometry(327, 0, 25, 25);
  ShowPT->setText(QStringLiteral("PT"));
  // The flag is cleared before the two updates so that they already see the planet summary chosen.
  QObject::connect(ShowPT, &QToolButton::clicked, [] {
    InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
    if (MainServices() != nullptr) {
      MainServices()->UpdateSummaryTab();
      MainServices()->UpdateSummary();
    }
  });
  gbMassDrv = new QGroupBox(panel);
  gbMassDrv->setObjectName("pnSumSB_gbMassDrv");
  gbMassDrv->setGeometry(1, 64, 215, 72);
  // FocusPlanet returns just planets with a starbase, so after the null test StarBase can be used
  // without another check.
  OnPress(gbMassDrv, [this](Qt::MouseButton, const QPoint& at) {
    TPlanet* planet = FocusPlanet();
    if (planet == nullptr || !(planet->Planet.Flags & plMassDriver) || SummaryPanelLinks() == nullptr) return;
    SummaryPanelLinks()->TechPreviewAt(planet->StarBase->Player, tcOrbitalMassDrive,
                                       GetDesignMassDriverItem(planet->StarBase->Ref()), at.x(), at.y(), 1);
  });
  sMDTarget = PanelLabel(gbMassDrv, "pnSumSB_sMDTarget", 31, 22);
  vMDTarget = PanelLabel(gbMassDrv, "pnSumSB_vMDTarget", 150, 22, kNavy);
  OnClick(vMDTarget, [this] { vMDTargetClick(); });
  // The button is looked up by name, so it must already be in the panel when this constructor
  // runs. If it is absent the pointer stays null, and LoadTexts skips its tooltip.
  bnMDTarget = panel->findChild<QToolButton*>("pnSumSB_bnMDTarget");
  if (bnMDTarget != nullptr) {
    bnMDTarget->setParent(gbMassDrv);
    bnMDTarget->setGeometry(7, 17, 20, 20);
    bnMDTarget->setText(QStringLiteral("\u2192"));
  }
  sgWarp = new TSpeedGauge(gbMassDrv);
  sgWarp->setObjectName("pnSumSB_sgWarp");
  sgWarp->setGeometry(6, 40, 203, 13);
  // The gauge calls back into this object through captured pointers, so the panel must outlive the
  // gauge's events.
  sgWarp->OnEventBegDrag = [this](TSpeedGauge*) { sgWarpBegDrag(); };
  sgWarp->OnEventChangeSG = [this](TSpeedGauge*, int32_t position, std::string& text, Platform::TColor& colour) {
    sgWarpChange(position, text, colour);
  };
  sgWarp->OnEventEndDrag = [this](TSpeedGauge*) { sgWarpEndDrag(); };
  sMDLimit = PanelLabel(gbMassDrv, "pnSumSB_sMDLimit", 6, 55);
  vMDLimit = PanelLabel(gbMassDrv, "pnSumSB_vMDLimit", 150, 55);
  OnClick(sMDLimit, [this] { MDLimitClick(); });
  OnClick(vMDLimit, [this] { MDLimitClick(); });
}

void TStarbasePanel::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return ReadPanelText(texts, "pnSumSB", key); };
  SetLabelText(sArmor, read("sArmor"));
  SetLabelText(sShield, read("sShield"));
  SetLabelText(sDamage, read("sDamage"));
  SetLabelText(sSweepMine, ReadPanelText(texts, "pnCmdFI", "sSweepMine"));
  SetLabelText(sMDTarget, read("sRoute"));
  SetLabelText(sMDLimit, read("sMDLimit"));
  ShowPT->setToolTip(read("bnPlanet"));
  if (bnMDTarget != nullptr) bnMDTarget->setToolTip(read("bnSetRoute"));
}

void TStarbasePanel::Init() {
  sMDLimit->setCursor(GameCursor(6));
  vMDLimit->setCursor(GameCursor(6));
}

// Gives the focused planet only when it has a starbase, and null otherwise; callers rely on this
// and use StarBase unchecked.
TPlanet* TStarbasePanel::FocusPlanet() const {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otPlanet) return nullptr;
  auto* planet = static_cast<TPlanet*>(focus);
  return planet->StarBase != nullptr ? planet : nullptr;
}

void TStarbasePanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otPlanet) return;
  auto* planet = static_cast<TPlanet*>(object);
  if (planet->StarBase == nullptr) return;
  const TStarBase& starbase = *planet->StarBase;
  const TDesignRef ref = starbase.Ref();
  // Owner and design may each be null, when there is no player table or the entry is not found, so
  // every later use tests them.
  TPlayer* owner = PlayerState().Players != nullptr ? PlayerState().Players->Player(starbase.Player) : nullptr;
  const TDesignItem* design = owner != nullptr ? owner->Designs.Design(starbase.Design) : nullptr;
  const bool self = starbase.Player == WorldPlayers().SelfNumber();

  if (NameEdit != nullptr)
    NameEdit->setText((design != nullptr ? PanelText(design->Name) : QStringLiteral("???")) + QStringLiteral(", ") +
                      PanelText(planet->GetName()));
  if (Picture != nullptr) {
    // The picture is cleared first: a starbase whose design or hull is not
    // known shows none, never the picture of the object shown before.
    QImage image(Picture->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage* sheet = PlayerState().Technology != nullptr
                              ? PictureImage(PlayerState().Technology->CategoryPicture(tcOrbitalHull))
                              : nullptr;
    // The hull is looked up only when the sheet exists, so a hull that is not null also proves
    // that the sheet can be used below.
    const TBaseTechnology* hull = sheet != nullptr && design != nullptr
                                      ? PlayerState().Technology->Item(tcOrbitalHull, design->HullIndex())
                                      : nullptr;
    if (hull != nullptr && owner != nullptr) {
      // Hull numbers count from 1 and cells from 0, so hull 1 takes cell 0.
      const QRect cell = StarbaseHullCell(hull->Number - 1, owner->PictureStyle(), sheet->width(), sheet->height());
      if (!cell.isEmpty()) {
        QPainter p(&image);
        p.drawImage(image.rect(), *sheet, cell);
      }
    }
    Picture->setPixmap(QPixmap::fromImage(image));
  }

  // Visibility is set on each call, since the same labels serve own and foreign starbases; the
  // figures are filled in for own ones alone.
  ShowAll({sArmor, sShield, sDamage, sSweepMine, vArmor, vShield, vDamage, vSweepMine}, self);
  if (self) {
    const int32_t armour = GetDesignArmor(ref);
    SetLabelTextRight(vArmor, QString::asprintf("%ddp", armour), 216);
    SetLabelTextRight(vShield, QString::asprintf("%ddp", GetDesignShield(ref)), 216);
    SetLabelTextRight(vDamage, StarbaseDamageText(starbase.Value, armour), 216);
    const int32_t sweep = GetDesignMineSweep(ref);
    SetLabelTextRight(vSweepMine, sweep == 0 ? NoneText() : QString::number(sweep), 216);
  }

  // The whole group is hidden for a foreign starbase or one without a driver, which also keeps its
  // controls from being clicked.
  const bool massDriver = self && (planet->Planet.Flags & plMassDriver);
  gbMassDrv->setVisible(massDriver);
  if (massDriver) {
    const TBaseTechnology* driver =
        PlayerState().SelfPlayer != nullptr
            ? PlayerState().SelfPlayer->Technologies.Item(tcOrbitalMassDrive, GetDesignMassDriverItem(ref))
            : nullptr;
    gbMassDrv->setTitle(driver != nullptr ? PanelText(driver->GetName()) : QString());
    if (starbase.MDTarget != nullptr) {
      // The right edge is 209 here and 216 above because these labels lie inside the group box and
      // use its coordinates.
      SetLabelTextRight(vMDTarget, PanelText(starbase.MDTarget->GetName()), 209);
      vMDTarget->setCursor(Qt::WhatsThisCursor);
    } else {
      SetLabelTextRight(vMDTarget, NoneText(), 209);
      vMDTarget->unsetCursor();
    }
    // The bounds are positions, not indexes: the minimum of 5 is warp index 4, and a driver limit
    // of 12 gives a maximum of 13.
    sgWarp->SetMinSpeed(5);
    sgWarp->SetMaxSpeed(GetDesignMassDriverLimit(ref) + 1);
    // A refresh during a drag must not pull the slider from under the mouse. Otherwise a stored
    // index 9 goes to position 10, which MassDriverIndex turns back into 9.
    if (!MDWarpDragging) sgWarp->SetSpeed(starbase.MDWarp + 1);
    SetLabelTextRight(vMDLimit, starbase.MDLimit == 0 ? NoneText() : QString::asprintf("%dkT", starbase.MDLimit), 209);
  }
  // Unlike the figures above, the design summary is painted for foreign owners too, provided the
  // owner is known.
  if (SummaryPanelLinks() != nullptr && owner != nullptr)
    SummaryPanelLinks()->PaintDesignSummary(imgDesign, *owner, starbase.Design);
}

void TStarbasePanel::PictureMouseDown(Qt::MouseButton, const QPoint& screen) {
  TPlanet* planet = FocusPlanet();
  if (planet == nullptr || SummaryPanelLinks() == nullptr) return;
  SummaryPanelLinks()->DesignPreview(planet->StarBase->Player, 255, planet->StarBase->Design, screen.x(), screen.y());
}

void TStarbasePanel::sgWarpChange(int position, std::string& text, Platform::TColor& colour) {
  TPlanet* planet = FocusPlanet();
  if (planet == nullptr) return;
  const int index = MassDriverIndex(position);
  // An index outside the label table gives an empty text.
  text = index >= 0 && index < lblWayPointWarpCount ? lblWayPointWarpF[index].c_str() : "";
  colour = MassDriverWarpColour(index, GetDesignMassDriverWarp(planet->StarBase->Ref()));
  // The starbase in memory follows the slider at once, before anything is sent; sgWarpEndDrag
  // later sends the value stored here.
  if (planet->StarBase->MDWarp != index) planet->StarBase->MDWarp = static_cast<uint8_t>(index);
}

// Keeps the starting position, which sgWarpEndDrag needs to tell whether anything changed and to
// go back if sending fails. The flag holds off ShowObject meanwhile.
void TStarbasePanel::sgWarpBegDrag() {
  MDWarpDragging = true;
  MDWarpSaved = sgWarp->Speed();
}

void TStarbasePanel::sgWarpEndDrag() {
  // Cleared ahead of the early returns, or a lost focus would leave ShowObject unable to move the
  // slider.
  MDWarpDragging = false;
  TPlanet* planet = FocusPlanet();
  if (planet == nullptr || sgWarp->Speed() == MDWarpSaved) return;
  bool sent = false;
  // A drag from position 8 to 10 sends index 9. Without building data, or when sending reports
  // false, the slider returns to 8.
  if (planet->m_pBuilding != nullptr) sent = TPlanetBuilding::SendMDWarp(*planet, planet->StarBase->MDWarp);
  if (!sent) sgWarp->SetSpeed(MDWarpSaved);
}

void TStarbasePanel::MDLimitClick() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otPlanet) return;
  auto* planet = static_cast<TPlanet*>(focus);
  if (!(planet->Planet.Flags & plMassDriver) || planet->StarBase == nullptr) return;
  // The limit's label lies in the group box, so its corner is mapped from there to the screen, one
  // pixel to the left, for the dialog's top-left.
  const QPoint at = gbMassDrv->mapToGlobal(QPoint(sMDLimit->x() - 1, sMDLimit->y()));
  if (ShowMassDriverLimitDialog != nullptr)
    ShowMassDriverLimitDialog(MainWindowWidget(), planet, planet->StarBase->MDLimit, at);
}

// Moves the focus to the packet destination, and does nothing when none is set.
void TStarbasePanel::vMDTargetClick() {
  TPlanet* planet = FocusPlanet();
  if (planet != nullptr && planet->StarBase->MDTarget != nullptr) FocusOn(planet->StarBase->MDTarget, false);
}

}  // namespace Game
