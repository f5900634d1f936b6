/*
 * Fills the fleet summary and turns a fleet's state into text. ShowObject writes the picture and
 * the general labels, stops there for another player's fleet, and for an own one goes on to the
 * gauges and the task. ShownTask picks that task and TaskDetails turns it into coloured pieces of
 * text, which DrawTaskMore paints and FleetTaskLines joins to plain strings, so both give the same
 * words. The click handlers work on the fleet that has the map focus at that moment, not on one
 * remembered by ShowObject. LoadTexts has to come before ShowObject, which uses the captions it
 * reads.
 */
#include "client/ui/main/panels/fleetpanel.h"

#include <QPainter>
#include <cmath>

#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/qtpictures.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/plaintext.h"

namespace Game {

namespace {

QColor CargoColour(int kind) { return Platform::ToQColor(CargoColours[kind]); }

struct TPiece {
  QString Text;
  QColor Colour;
};
using TLine = std::vector<TPiece>;

bool IsOwn(const TFleet& fleet) { return fleet.Object.IdOwner == WorldPlayers().SelfNumber(); }

// Reads a caption table with a bounds check: an index outside 0..count-1 gives an empty string
// instead of a read past the table. Task types and cargo actions go through here.
QString Label(const TString* table, int count, int index) {
  return index >= 0 && index < count ? PanelText(table[index]) : QString();
}

// The task the panel describes: waypoint 0's while the fleet works there,
// waypoint 1's while it travels there; null otherwise.
const TWayPointTask* ShownTask(const TFleet& fleet, bool& current) {
  // FLG_RunTask is tested first and wins if both flags are set. The output flag is set even when
  // the result is null, for example for a fleet without waypoints.
  current = (fleet.WayPointFlags & FLG_RunTask) != 0;
  if (current) return fleet.WayPoints.empty() ? nullptr : fleet.WayPoints[0].Task;
  if (fleet.WayPointFlags & FLG_Complete) return fleet.WayPoints.size() < 2 ? nullptr : fleet.WayPoints[1].Task;
  return nullptr;
}

// Prefers the target of waypoint 0. If that is not a planet, the first planet among the fleet's
// neighbours is taken, provided the fleet is flagged as being at one.
const TPlanet* MiningPlanet(const TFleet& fleet) {
  if (fleet.WayPoints.empty()) return nullptr;
  TObject* target = fleet.WayPoints[0].Target;
  if (target != nullptr && target->Type() == otPlanet) return static_cast<const TPlanet*>(target);
  if ((fleet.Object.Flags & ofAtPlanet) && fleet.Neighbours != nullptr)
    for (const TListObject* o : fleet.Neighbours->Objects())
      if (o->Type() == otPlanet) return static_cast<const TPlanet*>(o);
  return nullptr;
}

// The lines of the task picture: pieces of text in their colours.
std::vector<TLine> TaskDetails(const TFleet& fleet, const QString& rateText, const QString& bombText) {
  std::vector<TLine> lines;
  // The sweep line does not depend on a task. It is added before the task is looked up, so a fleet
  // without a task can still show it.
  const int32_t sweep = fleet.GetMineSweepTotal();
  if (sweep > 0) {
    QString label;
    if (PlayerState().Technology != nullptr)
      if (const TBaseDescribe* beam = PlayerState().Technology->Describe(tcShipBeamWeapon, 0))
        label = PanelText(beam->Caption(4));
    lines.push_back({{label + QStringLiteral(":"), Qt::black}, {QString::number(sweep), kNavy}});
  }
  bool current = false;
  const TWayPointTask* task = ShownTask(fleet, current);
  if (task == nullptr) return lines;
  switch (task->Type()) {
    case wtTransport: {
      const auto* transport = static_cast<const TTransportTask*>(task);
      for (int i = 0; i < CargoKindCount; ++i) {
        const TCargoOrder& order = transport->Cargo[i];
        if (order.Action == taNone) continue;
        TLine line{{Label(lblMovingMineralF, lblMovingMineralCount, i) + QStringLiteral(" - "), CargoColour(i)}};
        const QString action = Label(lblActionTransportTaskF, lblActionTransportTaskCount, order.Action);
        // Amount is read for actions from taLoadAmount to taUnloadPercent, a range test that
        // relies on the order of the enum values. For other actions, and for an amount of 0, the
        // line shows the action alone.
        const int amount = order.Action >= taLoadAmount && order.Action <= taUnloadPercent ? order.Amount : 0;
        if (amount == 0) {
          line.push_back({action, Qt::black});
        } else {
          line.push_back({action + QStringLiteral(":"), Qt::black});
          line.push_back({QString::number(amount), kNavy});
        }
        lines.push_back(line);
      }
      break;
    }
    case wtRemoteMining: {
      // The planet is looked up while the fleet works at the waypoint. For a mining task still
      // ahead the pointer stays null and no rates are listed.
      const TPlanet* planet = current ? MiningPlanet(fleet) : nullptr;
      if (planet == nullptr) break;
      const float rate = static_cast<const TRemoteMiningTask*>(task)->MiningRate;
      for (int i = 0; i < 3; ++i) {
        // With concentration 80 and a mining rate of 50 this is 80 * 50 * 0.005 = 20.0.
        const auto value = static_cast<float>(planet->Planet.Concentration[i] * rate * 0.005);
        lines.push_back({{PanelText(lblMineralF[i]) + QStringLiteral(":"), CargoColour(i)},
                         {QString::asprintf("%.1f", value) + rateText, kNavy}});
      }
      break;
    }
    case wtBombPlanet: {
      if (!current) break;
      // A negative time is raised to 0 before the cast; as an unsigned value, -1 would turn into a
      // span of 4294967295.
      const auto time = static_cast<uint32_t>(std::max(0, static_cast<const TBombPlanet*>(task)->BombTime));
      lines.push_back(
          {{bombText + QStringLiteral(":"), Qt::black}, {PanelText(FormatGameSpan(time)).toLower(), kNavy}});
      break;
    }
    case wtIntercept: {
      const auto* intercept = static_cast<const TInterceptTask*>(task);
      const QString name =
          intercept->Target != nullptr ? PanelText(intercept->Target->GetName()) : QStringLiteral("???");
      lines.push_back({{name + QString::asprintf(" / %d", intercept->Corrections), kNavy}});
      break;
    }
    default:
      break;
  }
  return lines;
}

}  // namespace

// Divides the straight-line distance by the warp speed. The factor g stands on both sides and
// cancels out: dx 300, dy 400, a WarpSpeed of 25 and g = 1 give 500 / 25 = 20. The result is cut
// to a whole number, so a very short way can give 0. The tests for a positive g and speed keep the
// division from meeting zero.
int64_t FleetArrivalTime(const TFleet& fleet) {
  const uint8_t w = fleet.Warp;
  if (!IsOwn(fleet) || !(fleet.WayPointFlags & FLG_Complete) || w >= 10 || fleet.WayPoints.size() < 2) return -1;
  const TObject* target = fleet.WayPoints[1].Target;
  const double g = UnitsPerLightYear();
  if (target == nullptr || g <= 0 || WarpSpeed(w) <= 0) return -1;
  const double dx = static_cast<double>(target->Position.x) - fleet.Position.x;
  const double dy = static_cast<double>(target->Position.y) - fleet.Position.y;
  return static_cast<int64_t>(g * (std::sqrt(dx * dx + dy * dy) / (WarpSpeed(w) * g)));
}

QString FleetSpeedText(const TFleet& fleet, QString* hint) {
  const QString label = WarpLabel(fleet.Warp);
  // The hint is emptied before the early return, so a caller's old text does not outlive a fleet
  // that has no arrival time.
  if (hint != nullptr) hint->clear();
  const int64_t t = FleetArrivalTime(fleet);
  // Takes in both -1 (no arrival) and 0 (less than one unit of time left); either way the bare
  // warp label is returned.
  if (t <= 0) return label;
  const auto ticks = static_cast<uint32_t>(t);
  if (hint != nullptr) *hint = PanelText(lblTimeRT) + QStringLiteral(": ") + PanelText(FormatRealTime(ticks));
  return label + QStringLiteral("   [") + PanelText(FormatGameSpan(ticks)).toLower() + QStringLiteral("]");
}

// The sheet has c columns, a block takes b rows (35 pictures rounded up to full rows) and k blocks
// fit in the height. A 640 x 512 sheet gives c = 10, b = 4, k = 2. Key 0x030C is picture 12 of
// block 3: column 2, row 1 + (3 % 2) * 4 = 5, so the cell starts at (128, 320). A block number
// beyond the sheet wraps round through the modulo.
QRect FleetHullCell(uint16_t key, int sheetWidth, int sheetHeight) {
  const int c = sheetWidth / 64;
  if (c <= 0) return QRect();
  const int b = (35 + c - 1) / c;
  const int k = sheetHeight / (b * 64);
  if (k <= 0) return QRect();
  const int h = key & 0xFF, r = key >> 8;
  return QRect((h % c) * 64, (h / c + (r % k) * b) * 64, 64, 64);
}

QStringList FleetTaskLines(const TFleet& fleet, const QString& rateText, const QString& bombText) {
  QStringList out;
  for (const TLine& line : TaskDetails(fleet, rateText, bombText)) {
    QString text;
    for (const TPiece& piece : line) text += piece.Text;
    out.push_back(text);
  }
  return out;
}

// Creates the controls as children of the panel, which owns them through Qt. Captions stay unset
// until LoadTexts, so the x positions given here for the values are provisional.
TFleetPanel::TFleetPanel(QWidget* panel) : TObjectPanel(panel) {
  sShipCount = PanelLabel(panel, "pnSumFT_sShipCount", 73, 2);
  vShipCount = PanelLabel(panel, "pnSumFT_vShipCount", 140, 2, kNavy);
  sFleetMass = PanelLabel(panel, "pnSumFT_sFleetMass", 200, 2);
  vFleetMass = PanelLabel(panel, "pnSumFT_vFleetMass", 260, 2, kNavy);
  sCoord = PanelLabel(panel, "pnSumFT_sCoord", 73, 18);
  vCoord = PanelLabel(panel, "pnSumFT_vCoord", 140, 18, kNavy);
  sWarp = PanelLabel(panel, "pnSumFT_sWarp", 1, 34);
  vWarp = PanelLabel(panel, "pnSumFT_vWarp", 60, 34, kNavy);
  gFuel = new TCargoGauge(panel);
  gFuel->setObjectName("pnSumFT_gFuel");
  gFuel->setGeometry(1, 50, 170, 13);
  gFuel->SetForeColor(Platform::clFuchsia);
  gFuel->SetOutMask("%d / %dmg");
  gCargo = new TCargoHoldGauge(panel);
  gCargo->setObjectName("pnSumFT_gCargo");
  gCargo->setGeometry(180, 50, 170, 13);
  gCargo->SetOutMask("%d / %dkT");
  sWPTask = PanelLabel(panel, "pnSumFT_sWPTask", 1, 66);
  vNextWP = PanelLabel(panel, "pnSumFT_vNextWP", 60, 66, kNavy);
  vWPTask = PanelLabel(panel, "pnSumFT_vWPTask", 120, 66, kNavy);
  OnClick(vNextWP, [this] { vNextWPClick(); });
  imgTaskMore = new QLabel(panel);
  imgTaskMore->setObjectName("pnSumFT_imgTaskMore");
  imgTaskMore->setGeometry(1, 82, 290, 56);
}

// The captions come from three sections: pnSumFT, pnCmdFT for the rate and bomb words, and
// pnCommand for the coordinates. Renaming a key there affects this panel too. The values are
// placed last, when the captions they follow have their text.
void TFleetPanel::LoadTexts(Platform::TIniFile& texts) {
  TaskCurrent = ReadPanelText(texts, "pnSumFT", "sWPTaskC");
  TaskNext = ReadPanelText(texts, "pnSumFT", "sWPTaskN");
  RateText = ReadPanelText(texts, "pnCmdFT", "sRMRate");
  BombText = ReadPanelText(texts, "pnCmdFT", "sTimeBomb");
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  SetLabelText(sWarp, ReadPanelText(texts, "pnSumFT", "sWarp"));
  SetLabelText(sShipCount, ReadPanelText(texts, "pnSumFT", "sShipCount"));
  SetLabelText(sFleetMass, ReadPanelText(texts, "pnSumFT", "sFleetMass"));
  PlaceAfter(vShipCount, sShipCount);
  PlaceAfter(vFleetMass, sFleetMass);
  PlaceAfter(vWarp, sWarp);
  PlaceAfter(vCoord, sCoord);
}

void TFleetPanel::Init() { gFuel->SetReadOnly(true); }

void TFleetPanel::ShowObject(TObject* object) {
  // Null or an object of another type leaves the panel as it was.
  if (object == nullptr || object->Type() != otFleet) return;
  auto* fleet = static_cast<TFleet*>(object);
  if (Picture != nullptr && PlayerState().Technology != nullptr) {
    if (const QImage* sheet = PictureImage(PlayerState().Technology->CategoryPicture(tcShipHull))) {
      QImage image(Picture->size(), QImage::Format_RGB32);
      // The black ground is what remains when the sheet holds no cell for this hull.
      image.fill(Qt::black);
      QPainter p(&image);
      const QRect cell = FleetHullCell(fleet->GetHullImage(), sheet->width(), sheet->height());
      if (!cell.isEmpty()) p.drawImage(image.rect(), *sheet, cell);
      // One plus sign is drawn for each hull class beyond the first, up to four. Three classes
      // give n = 2, so the marks stand at (3, 3) and (55, 3). The cast comes before the
      // subtraction, so that a count of 0 gives -1 and an idle loop rather than a wrapped unsigned
      // number.
      const int n = std::min(4, static_cast<int>(fleet->CountHullClasses()) - 1);
      p.setPen(QPen(Qt::white, 2));
      const QPoint corners[4] = {{3, 3}, {55, 3}, {55, 55}, {3, 55}};
      for (int i = 0; i < n; ++i) {
        const QPoint c = corners[i];
        p.drawLine(c.x(), c.y() + 3, c.x() + 6, c.y() + 3);
        p.drawLine(c.x() + 3, c.y(), c.x() + 3, c.y() + 6);
      }
      // Painting has to end before the image is turned into a pixmap.
      p.end();
      Picture->setPixmap(QPixmap::fromImage(image));
    }
  }
  SetLabelText(vCoord, CoordinatesText(fleet->Position));
  SetLabelText(vShipCount, QString::number(fleet->GetShipCount()));
  SetLabelText(vFleetMass, QString::asprintf("%dkT", fleet->GetMass()));
  QString hint;
  SetLabelText(vWarp, FleetSpeedText(*fleet, &hint));
  vWarp->setToolTip(hint);
  // Takes back the cursor that the next-waypoint branch below may have set for the fleet shown
  // before.
  vNextWP->unsetCursor();
  if (!IsOwn(*fleet)) {
    ShowAll({gFuel, gCargo, vNextWP, sWPTask, vWPTask, imgTaskMore}, false);
    return;
  }
  // vNextWP is left out of this list because the branches below decide whether it is shown.
  ShowAll({gFuel, gCargo, sWPTask, vWPTask, imgTaskMore}, true);
  gFuel->SetCargoCapacity(fleet->GetFuelCapacity());
  gFuel->SetCargoAmount(fleet->Fuel);
  gCargo->SetCargoCapacity(fleet->GetCargoCapacity());
  gCargo->SetCargoAmount(fleet->CargoAmounts);

  bool current = false;
  // The branches below repeat the flag tests of ShownTask, in the same order. They must be changed
  // together, or the caption and the task named beside it would belong to different waypoints.
  const TWayPointTask* task = ShownTask(*fleet, current);
  if (fleet->WayPointFlags & FLG_RunTask) {
    SetLabelText(sWPTask, TaskCurrent);
    vNextWP->hide();
    PlaceAfter(vWPTask, sWPTask);
  } else if ((fleet->WayPointFlags & FLG_Complete) && fleet->WayPoints.size() >= 2) {
    SetLabelText(sWPTask, TaskNext);
    PlaceAfter(vNextWP, sWPTask);
    vNextWP->setCursor(Qt::WhatsThisCursor);
    const TObject* target = fleet->WayPoints[1].Target;
    SetLabelText(vNextWP, QStringLiteral(" ") + (target != nullptr ? PanelText(target->GetName()) : QString()) +
                              QStringLiteral(":"));
    vNextWP->show();
    PlaceAfter(vWPTask, vNextWP);
  } else {
    // Neither working at a waypoint nor on the way to one: no task to name.
    SetLabelText(sWPTask, QString());
    vNextWP->hide();
  }
  SetLabelText(vWPTask, task != nullptr ? Label(lblWayPointTaskF, lblWayPointTaskCount, task->Type()) : QString());
  DrawTaskMore(*fleet);
}

void TFleetPanel::DrawTaskMore(const TFleet& fleet) {
  const QSize size = imgTaskMore->size();
  QImage image(size, QImage::Format_RGB32);
  image.fill(imgTaskMore->palette().color(QPalette::Window));
  QPainter p(&image);
  const std::vector<TLine> lines = TaskDetails(fleet, RateText, BombText);
  QFont font = imgTaskMore->font();
  int h = QFontMetrics(font).height();
  // Lines that do not fit are drawn in a smaller font.
  if (!lines.empty() && h * static_cast<int>(lines.size()) > size.height()) {
    // The height is shared out among the lines. In the 56 pixel label, six lines get room = 9 and
    // a font of 9 - 1.8 = 7.2, cut to 7 pixels. The font does not go below 6 pixels, so with very
    // many lines the last ones can run past the bottom edge and be cut off.
    const int room = size.height() / static_cast<int>(lines.size());
    font.setPixelSize(std::max(6, static_cast<int>(room - 0.2 * room)));
    h = std::max(room, QFontMetrics(font).height() - 1);
  }
  p.setFont(font);
  const QFontMetrics metrics(font);
  int y = 0;
  for (const TLine& line : lines) {
    int x = 1;
    for (size_t i = 0; i < line.size(); ++i) {
      // White text would be lost on a light window colour, so such a piece is drawn in dark grey.
      p.setPen(line[i].Colour == QColor(Qt::white) ? QColor(0x60, 0x60, 0x60) : line[i].Colour);
      p.drawText(x, y + metrics.ascent(), line[i].Text);
      x += metrics.horizontalAdvance(line[i].Text) + 2;
    }
    y += h;
  }
  p.end();
  imgTaskMore->setPixmap(QPixmap::fromImage(image));
}

void TFleetPanel::PictureMouseDown(Qt::MouseButton button, const QPoint& screen) {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otFleet) return;
  auto* fleet = static_cast<TFleet*>(focus);
  if (button == Qt::LeftButton) {
    ShowHintInfoFleet(fleet, hkDesigns, 0, screen.x(), screen.y());
    return;
  }
  // The test for an empty group list also guards the access to Groups[0] below.
  if (button != Qt::RightButton || fleet->Groups.empty()) return;
  if (fleet->Groups.size() == 1) {
    if (SummaryPanelLinks() != nullptr)
      SummaryPanelLinks()->DesignPreview(fleet->Object.IdOwner, 255, fleet->Groups[0].Design, screen.x(), screen.y());
    return;
  }
  if (MComposition == nullptr) return;
  MComposition->clear();
  // The owner and the point are kept in members because a menu item is triggered after this method
  // has returned, when the reference to the point may no longer be valid.
  m_MenuOwner = fleet->Object.IdOwner;
  m_MenuPoint = screen;
  for (const TShipGroup& group : fleet->Groups) {
    const TDesignItem* design = fleet->DesignOf(group.Design);
    QAction* item =
        Platform::AddPlainItem(MComposition, design != nullptr ? PanelText(design->Name) : QStringLiteral("???"));
    // The design number is copied for the handler; the group itself belongs to the fleet and may
    // have changed by the time the item is chosen.
    const uint8_t number = group.Design;
    QObject::connect(item, &QAction::triggered, [this, number] {
      if (SummaryPanelLinks() != nullptr)
        SummaryPanelLinks()->DesignPreview(m_MenuOwner, 255, number, m_MenuPoint.x(), m_MenuPoint.y());
    });
  }
  MComposition->popup(screen);
}

void TFleetPanel::vNextWPClick() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otFleet) return;
  auto* fleet = static_cast<TFleet*>(focus);
  // The fleet is tested again at the click, because its waypoints may have changed since the label
  // was filled.
  if (!IsOwn(*fleet) || fleet->WayPoints.size() < 2 || fleet->WayPoints[1].Target == nullptr) return;
  FocusOn(fleet->WayPoints[1].Target, true);
}

}  // namespace Game
