/*
 * Fills a form's panel for a design or a bare hull: name, costs, icon, slot picture and a column
 * of computed values. PaintSummary looks up the design and passes it to PaintDesignSummary, which
 * finds the hull in the owner's list, resets the slot map and then fills whichever named controls
 * the form has. The value column is built as a list of lines, hull figures first and then the
 * totals over the design's components, and is painted only afterwards. The compact image takes an
 * early exit and gets just the scaled slot picture.
 */
#include "client/ui/techview/designsummary.h"
#include "client/foundation/base/tstring.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/gametables.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/techhelpers.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/techview/designpicture.h"
#include "platform/gdi/canvas.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The shared printf formatter, as the std::string these lines are built of.
template <typename... Args>
std::string SummaryFormat(const char* format, Args... args) {
  return FormatText(format, args...).c_str();
}

const char* SummaryLabel(TTechnologyLabel label) { return TechnologyLabels[label].c_str(); }

// Caption k (from 1) of the catalogue's description at (category, index);
// empty when there is none.
const char* SummaryCaptionOf(uint32_t category, uint32_t index, int k) {
  const TBaseDescribe* describe =
      PlayerState().Technology != nullptr ? PlayerState().Technology->Describe(category, index) : nullptr;
  return describe != nullptr ? describe->Caption(k).c_str() : "";
}

// Looks in the player's own list, not in the shared catalogue that supplies the captions. Without
// an owner there is no item.
const TBaseTechnology* PlayerItem(const TPlayer* owner, uint32_t category, uint32_t index) {
  return owner != nullptr ? owner->Technologies.Item(category, index) : nullptr;
}

// Collects the lines in the order they are to be shown. Add puts the colon after the label itself,
// while Name makes a heading with neither colon nor value. Take moves the list out, so it belongs
// at the end of the building.
class TLines {
 public:
  void Add(const char* label, const std::string& value) {
    m_Lines.push_back({SummaryFormat("%s:", label), value, false});
  }
  void Name(const char* name) { m_Lines.push_back({name, "", true}); }
  std::vector<TSummaryLine> Take() { return std::move(m_Lines); }

 private:
  std::vector<TSummaryLine> m_Lines;
};

std::string DockValue(int32_t dock) {
  // A negative capacity means an unlimited dock and is shown as a word.
  return dock < 0 ? SummaryFormat("%s", SummaryLabel(tlUnlimit)) : SummaryFormat("%dkT", dock);
}

// A scanner range above half a sector is shown as half a sector and the
// ratio to it.
std::string Capped(int32_t& range, int32_t half) {
  // A range within the limit, or a limit that is not positive, leaves the range alone and gives no
  // ratio. Example: range 300 with half = 200 returns "(1.5)" and leaves range at 200.
  if (half <= 0 || range <= half) return "";
  // The ratio has to be taken before the range is overwritten.
  const std::string ratio =
      SummaryFormat("(%0.1f)", static_cast<double>(static_cast<float>(range) / static_cast<float>(half)));
  range = half;
  return ratio;
}

// The range on the fuel of one load: the universe's diagonal at most.
int32_t EstimatedRange(float k, int16_t fuelUse, int32_t mass, uint32_t square, uint16_t capacity, uint16_t generation,
                       double diagonal) {
  // Fuel used, less the fuel the design generates. Example: mass 100, k 0.18, fuelUse 100 and no
  // generation give 18; with square 36 and capacity 100 the range is 36 * 100 / 18 = 200.
  const float use = static_cast<float>(mass * k * fuelUse * 0.01 - generation);
  // When generation covers the use, the quotient would be negative or a division by zero, so the
  // diagonal is returned instead.
  const double range = use > 0 ? std::min(static_cast<double>(square) * capacity / use, diagonal) : diagonal;
  return static_cast<int32_t>(range);
}

float BattleSpeed(int32_t speedIndex, uint16_t mass, int32_t engines, float bonus) {
  // The mass counts in whole steps of 70, as the division is an integer one. Example: speedIndex
  // 5, mass 150 and 2 engines give 1.25 - 0.25 * 2 / 2 = 1.0 before the bonus. The caller has to
  // make sure that engines is not zero.
  float b = 0.25f * static_cast<float>(speedIndex) -
            0.25f * static_cast<float>(mass / 70) / static_cast<float>(engines) + bonus;
  b = std::max(b, 0.25f);
  // Rounds up to the next quarter, so 1.1 becomes 1.25. The steps end at 2.75, which is also the
  // result for higher speeds.
  for (int i = 0; i < 12; ++i)
    if (0.25f * static_cast<float>(i) >= b) return 0.25f * static_cast<float>(i);
  return 2.75f;
}

void UpperBlock(TLines& lines, const TBaseTechnology* hull, const TDesignItem* design) {
  const uint32_t hullCategory = design != nullptr ? design->HullCategory() : (hull != nullptr ? hull->Category : 0);
  const uint32_t hullIndex = design != nullptr ? design->HullIndex() : (hull != nullptr ? hull->Index : 0);
  // The meaning of a caption number depends on the hull's category: for a ship hull 1 to 4 are
  // fuel, cargo, armor and hull value, for an orbital hull 1 to 3 are dock, armor and hull value.
  auto caption = [&](int k) { return SummaryCaptionOf(hullCategory, hullIndex, k); };
  // A design brings its own totals, so the hull's raw figures are not used. Its hull value is
  // missing here because DesignBlock adds to it from the components and prints it.
  if (design != nullptr) {
    if (design->IsShip()) {
      lines.Add(SummaryLabel(tlMass), SummaryFormat("%dkT", int(design->Mass)));
      lines.Add(caption(1), SummaryFormat("%dmg", int(design->FuelCapacity)));
      if (design->FuelGeneration != 0)
        lines.Add(SummaryLabel(tlFuelGenerate), SummaryFormat("%dmg", int(design->FuelGeneration)));
      if (design->Cargo > 0) lines.Add(caption(2), SummaryFormat("%dkT", design->Cargo));
      lines.Add(caption(3), SummaryFormat("%ddp", design->Armor));
    } else {
      // For an orbital design, Cargo holds the dock capacity. The test is for non-zero and not for
      // positive, because a negative value is the unlimited dock.
      if (design->Cargo != 0) lines.Add(caption(1), DockValue(design->Cargo));
      lines.Add(caption(2), SummaryFormat("%ddp", design->Armor));
    }
    return;
  }
  if (hull == nullptr) return;
  if (hull->Category == tcShipHull) {
    const auto& ship = static_cast<const TShipHull&>(*hull);
    lines.Add(SummaryLabel(tlMass), SummaryFormat("%dkT", int(static_cast<int16_t>(ship.Mass))));
    lines.Add(caption(1), SummaryFormat("%dmg", int(ship.FuelCapacity)));
    // Such a hull makes its own fuel: a fixed 200 mg.
    if (ship.Flags & 0x0080) lines.Add(SummaryLabel(tlFuelGenerate), SummaryFormat("%dmg", 200));
    if (ship.CargoCapacity != 0) lines.Add(caption(2), SummaryFormat("%dkT", int(ship.CargoCapacity)));
    lines.Add(caption(3), SummaryFormat("%ddp", int(ship.Armor)));
    if (ship.HullValue != 0) lines.Add(caption(4), SummaryFormat("%d", int(ship.HullValue)));
  } else if (hull->Category == tcOrbitalHull) {
    const auto& orbital = static_cast<const TOrbitalHull&>(*hull);
    if (orbital.DockCapacity != 0) lines.Add(caption(1), DockValue(orbital.DockCapacity));
    lines.Add(caption(2), SummaryFormat("%ddp", int(orbital.Armor)));
    lines.Add(caption(3), SummaryFormat("%d", int(orbital.HullValue)));
  }
}

void DesignBlock(TLines& lines, const TPlayer* owner, const TBaseTechnology* hull, const TDesignItem& design) {
  int32_t engines = 0, speedIndex = 0, shields = 0, mining = 0, bombSecond = 0, bombThird = 0;
  int32_t mines[2] = {0, 0};
  // Factors that are multiplied start at exactly 1, and the later comparisons with 1.0f rely on
  // this to tell that no component changed them.
  float bombFactor = 1.0f, deflector = 1.0f, jammer = 1.0f, bombPercent = 0.0f, speedBonus = 0.0f;
  bool scanner = false;
  int32_t hullValue = 0;
  // The hull's own value is the starting point; electrical components may raise it in the loop
  // below.
  if (hull != nullptr && hull->Category == tcShipHull) hullValue = static_cast<const TShipHull*>(hull)->HullValue;
  if (hull != nullptr && hull->Category == tcOrbitalHull) hullValue = static_cast<const TOrbitalHull*>(hull)->HullValue;
  int32_t rangeEmpty = 0, rangeFull = 0;

  for (size_t s = 0; s < design.Slots.size(); ++s) {
    const TDesignSlot& entry = design.Slots[s];
    // Index 255 marks an entry without a component.
    if (entry.Index == 255) continue;
    const TBaseTechnology* item = PlayerItem(owner, entry.Category, entry.Index);
    // A component the owner's list lacks counts for nothing.
    if (item == nullptr || item->Category != entry.Category) continue;
    const int32_t n = entry.Count;
    switch (entry.Category) {
      case tcShipEngine: {
        const auto& engine = static_cast<const TShipEngine&>(*item);
        engines += n;
        // Assigned, not summed: with several engine entries the last one decides the battle speed,
        // whereas the engine count covers them all.
        speedIndex = engine.OptimalWarp - 1;
        const uint32_t w = engine.OptimalWarp;
        // The range is estimated from the first slot only. The bound on w keeps it a valid index
        // for the speed and fuel tables.
        if (s == 0 && w < 10) {
          const uint32_t square = WarpSquares[w];
          const float k = static_cast<float>(square * 0.005);
          const double diagonal = Server().ServerParams.UniverseSize * 1.4142135623730951;
          rangeEmpty = EstimatedRange(k, engine.Fuel[w], design.Mass, square, design.FuelCapacity,
                                      design.FuelGeneration, diagonal);
          // The second range adds a full cargo to the mass. Zero means that the design carries
          // none and that there is only one figure to show.
          rangeFull = design.Cargo > 0 ? EstimatedRange(k, engine.Fuel[w], design.Cargo + design.Mass, square,
                                                        design.FuelCapacity, design.FuelGeneration, diagonal)
                                       : 0;
        }
        break;
      }
      case tcShipShield:
        shields += n * static_cast<const TShipShield&>(*item).Strength;
        break;
      case tcShipScanner:
        scanner = true;
        break;
      case tcShipBomb: {
        const auto& bomb = static_cast<const TShipBomb&>(*item);
        // Bombs with this flag combine by multiplying what each leaves over: two with Percent 10
        // leave 0.9 * 0.9 = 0.81. The others simply add up.
        if (bomb.Flags & 0x0020) {
          bombFactor *= std::pow(1.0f - 0.01f * bomb.Percent, static_cast<float>(n));
        } else {
          bombPercent += static_cast<float>(n) * bomb.Percent;
          bombSecond += n * bomb.Value2;
          bombThird += n * bomb.Value3;
        }
        break;
      }
      case tcShipMineBlow: {
        const auto& layer = static_cast<const TShipMineBlow&>(*item);
        // Only the two minefield kinds there are; another kind lays nothing.
        if (layer.Kind == 0 || layer.Kind == 1) mines[layer.Kind] += n * layer.Mines;
        break;
      }
      case tcShipMiningRobot:
        mining += n * static_cast<const TShipMiningRobot&>(*item).Mining;
        break;
      case tcShipMechanical: {
        const auto& device = static_cast<const TShipMechanical&>(*item);
        // The two flags exclude each other here; if both are set, the device counts only as a
        // speed bonus.
        if (device.Flags & 0x0200) speedBonus += static_cast<float>(n) * device.Value;
        else if (device.Flags & 0x0400) deflector *= std::pow(1.0f - 0.01f * device.Value, static_cast<float>(n));
        break;
      }
      case tcShipElectrical: {
        const auto& device = static_cast<const TShipElectrical&>(*item);
        // The sum is made in floating point and cut to a whole number after each entry, so
        // fractions do not carry over from one entry to the next.
        if (device.Flags & 0x0040)
          hullValue = static_cast<int32_t>(static_cast<float>(hullValue) + static_cast<float>(n) * device.Value);
        else if (device.Flags & 0x0080) jammer *= std::pow(1.0f - 0.01f * device.Value, static_cast<float>(n));
        break;
      }
      default:
        break;
    }
  }
  // Turns the remaining share back into an effect, so 0.81 adds about 19 percent to the summed
  // bombs.
  if (bombFactor != 1.0f) bombPercent += (1.0f - bombFactor) * 100.0f;
  // The floor of 0.02 limits both displayed percentages to 98. Example: two jammers of value 50
  // leave 0.25 and are shown as 75%.
  jammer = std::max(jammer, 0.02f);
  deflector = std::max(deflector, 0.02f);

  const int16_t cost[4] = {static_cast<int16_t>(design.Cost[0]), static_cast<int16_t>(design.Cost[1]),
                           static_cast<int16_t>(design.Cost[2]), static_cast<int16_t>(design.Cost[3])};
  // The second cost weighs 1.3 times the others. Example: four costs of 10 give 43; with battle
  // rating 20, armor 40 and shields 21 the rate is (25 + 40 + 21) / 43 = 2.
  const float weighted = static_cast<float>(cost[0] + 1.3 * cost[1] + cost[2] + cost[3]);
  // A design that costs nothing has no rate.
  const float rate =
      weighted != 0 ? static_cast<float>((1.25 * design.BattleRating + design.Armor + shields) / weighted) : 0.0f;

  // Item 0 of a category is used here and below only for the wording of its caption; the value
  // comes from the totals.
  if (shields > 0) lines.Add(SummaryCaptionOf(tcShipShield, 0, 1), SummaryFormat("%ddp", shields));
  if (design.BattleRating > 0)
    lines.Add(SummaryLabel(tlBattleRate), SummaryFormat("%d", static_cast<int>(design.BattleRating)));
  if (deflector != 1.0f)
    lines.Add(SummaryLabel(tlBDeflector), SummaryFormat("%.0f%%", static_cast<double>((1 - deflector) * 100)));
  if (jammer != 1.0f)
    lines.Add(SummaryLabel(tlJammer), SummaryFormat("%.0f%%", static_cast<double>((1 - jammer) * 100)));
  if (hullValue > 0) lines.Add(SummaryCaptionOf(tcShipHull, 0, 4), SummaryFormat("%d", hullValue));
  // The engine count is tested before the call because BattleSpeed divides by it.
  if (design.IsShip() && engines > 0)
    lines.Add(SummaryLabel(tlBattleSpeed),
              SummaryFormat("%.2f", static_cast<double>(BattleSpeed(speedIndex, design.Mass, engines, speedBonus))));
  if (design.BeamTotal != 0) lines.Add(SummaryCaptionOf(tcShipBeamWeapon, 0, 4), SummaryFormat("%u", design.BeamTotal));
  if (design.Electronic != 0)
    lines.Add(SummaryLabel(tlCloak), SummaryFormat("%d%%", PointsToPercent(static_cast<float>(design.Electronic))));

  // Local copies, since Capped shortens the range it is given.
  int32_t r1 = static_cast<int32_t>(design.ScanRange[0]);
  int32_t r2 = static_cast<int32_t>(design.ScanRange[1]);
  const int32_t half = HalfSectorYears();
  if (r1 > 0 && r2 > 0) {
    std::string s1, s2;
    // Only a first range above the limit starts the shortening, and then each range is treated on
    // its own. Example: with half = 200, ranges 300 and 150 are shown as "200(1.5)/150LY".
    if (half > 0 && r1 > half) {
      s1 = Capped(r1, half);
      s2 = Capped(r2, half);
    }
    lines.Add(SummaryCaptionOf(tcShipScanner, 0, 1), SummaryFormat("%d%s/%d%sLY", r1, s1.c_str(), r2, s2.c_str()));
  } else if (r1 > 0 || scanner) {
    const std::string s = Capped(r1, half);
    lines.Add(SummaryCaptionOf(tcShipScanner, 0, 1), SummaryFormat("%d%sLY", r1, s.c_str()));
  }

  if (rangeEmpty > 0) {
    // Both ranges are equal when, for instance, each reaches the diagonal; a single figure is then
    // enough.
    if (rangeFull == 0 || rangeFull == rangeEmpty)
      lines.Add(SummaryLabel(tlEstRange), SummaryFormat("%dLY", rangeEmpty));
    else lines.Add(SummaryLabel(tlEstRange), SummaryFormat("%d/%dLY", rangeEmpty, rangeFull));
  }
  if (mining > 0) lines.Add(SummaryCaptionOf(tcShipMiningRobot, 0, 1), SummaryFormat("%dkT", mining));
  if (bombPercent > 0)
    lines.Add(SummaryCaptionOf(tcShipBomb, 0, 1), SummaryFormat("%.1f%%", static_cast<double>(bombPercent)));
  if (bombSecond > 0) lines.Add(SummaryCaptionOf(tcShipBomb, 0, 2), SummaryFormat("%d", bombSecond));
  if (bombThird > 0) lines.Add(SummaryCaptionOf(tcShipBomb, 0, 3), SummaryFormat("%d", bombThird));
  for (int kind = 0; kind < 2; ++kind) {
    // Each minefield kind that is present takes two lines, a heading with its name and the amount
    // below it.
    if (mines[kind] == 0) continue;
    lines.Name(lblTypeMineBlowF[kind].c_str());
    lines.Add(SummaryCaptionOf(tcShipMineBlow, 0, 1), SummaryFormat("%d", mines[kind]));
  }
  if (rate > 0) lines.Add(SummaryLabel(tlDesignRate), SummaryFormat("%.2f", static_cast<double>(rate)));
}

void DrawValueColumn(Platform::TImage& image, const std::vector<TSummaryLine>& lines) {
  image.ClearPicture();
  QImage& picture = image.Picture();
  Platform::TCanvas canvas(picture);
  const int lh = static_cast<int>(canvas.TextHeight("123") * 1.1);
  QRect r = picture.rect();
  canvas.Brush.Color = Platform::clBtnFace;
  canvas.Brush.Style = Platform::BrushStyle::Solid;
  canvas.FillRect(r);
  r.adjust(1, 1, -1, -1);
  // The background is painted once above; the clear brush then lets the text be drawn without a
  // filled box behind it.
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  int y = 0;
  for (const TSummaryLine& line : lines) {
    canvas.Font.Color = line.NameOnly ? Platform::clNavy : Platform::clBlack;
    canvas.TextOut(r.left(), y, line.Label.c_str());
    if (!line.NameOnly) {
      canvas.Font.Color = Platform::clNavy;
      // Windows' right edge is one past the last pixel.
      const int right = r.right() + 1;
      // Right-aligns the value by its measured width. Example: in a picture 200 pixels wide, right
      // is 199, so a value 30 pixels wide starts at 168.
      canvas.TextOut(right - 1 - canvas.TextWidth(line.Value.c_str()), y, line.Value.c_str());
    }
    y += lh;
  }
  canvas.Picture();
  image.update();
}

void SetCaption(QWidget* form, const char* name, const std::string& text) {
  // Forms differ in the controls they have, so a missing label is passed over.
  if (auto* label = Platform::FindFormComponent<QLabel>(form, name)) label->setText(Platform::ToQString(text.c_str()));
}

}  // namespace

// A bare hull yields only the upper block. The hull may be null while a design is given, in which
// case the design's stored totals still appear; with neither, the list is empty.
std::vector<TSummaryLine> DesignSummaryLines(const TPlayer* owner, const TBaseTechnology* hull,
                                             const TDesignItem* design) {
  TLines lines;
  UpperBlock(lines, hull, design);
  if (design != nullptr) DesignBlock(lines, owner, hull, *design);
  return lines.Take();
}

void PaintDesignSummary(QWidget* component, const TPlayer* owner, uint8_t category, uint8_t index, TDesignSlotMap* map,
                        const TDesignItem* design, uint8_t highlighted) {
  if (component == nullptr) return;
  // A design counts only under its own category; otherwise category and index name a hull
  // directly.
  if (category != DesignCategory) design = nullptr;
  // Only a hull of the owner's list is drawn; without one the panel shows
  // its empty frame.
  const TBaseTechnology* hull = design != nullptr ? PlayerItem(owner, design->HullCategory(), design->HullIndex())
                                                  : PlayerItem(owner, category, index);
  // An item of the owner's list that is not a hull has no slots and is treated as if nothing had
  // been found.
  if (HullSlotsOf(hull) == nullptr) hull = nullptr;

  const bool compact = component->objectName() == CompactDesignImageName;
  // Has to come before the painting, which only writes the cells of drawn slots; corners from the
  // previous hull would otherwise still answer to the mouse. In the compact form the cells then
  // stay empty.
  if (map != nullptr) {
    map->Reset();
    map->HullSlots = HullSlotsOf(hull);
  }
  if (compact) {
    if (auto* image = qobject_cast<Platform::TImage*>(component))
      PaintCompactSlotPicture(*image, owner, hull, design, highlighted);
    return;
  }

  // Hidden first, because the painter shows it again only when the highlighted slot is empty.
  auto* canHold = Platform::FindFormComponent<QLabel>(component, "vCanHold", false);
  if (canHold != nullptr) {
    canHold->setText(QString());
    canHold->hide();
  }

  std::string name;
  int cost[4] = {0, 0, 0, 0};
  if (design != nullptr) {
    name = design->Name.c_str();
    for (int k = 0; k < 4; ++k) cost[k] = static_cast<int16_t>(design->Cost[k]);
    // The map points into the design and copies nothing, so it may be used only while the design
    // exists or until the next reset.
    if (map != nullptr) map->DesignSlots = &design->Slots;
  } else if (hull != nullptr) {
    name = hull->GetName();
    for (int k = 0; k < 4; ++k) cost[k] = hull->Cost[k];
  }
  // A form with a vName label shows the name there; only without one is the eName edit field
  // filled.
  if (auto* vName = Platform::FindFormComponent<QLabel>(component, "vName", false))
    Platform::ShowPlainText(vName, Platform::ToQString(name.c_str()));
  else if (auto* eName = Platform::FindFormComponent<QLineEdit>(component, "eName"))
    eName->setText(Platform::ToQString(name.c_str()));
  // The controls are numbered from 0 like the cost array: vDMnr0 to vDMnr3. With neither design
  // nor hull they show 0.
  for (int k = 0; k < 4; ++k) {
    char control[16];
    std::snprintf(control, sizeof control, "vDMnr%d", k);
    SetCaption(component, control, SummaryFormat("%d", cost[k]));
  }

  DrawHullIcon(component, owner, hull, design);
  if (auto* picture = Platform::FindFormComponent<Platform::TImage>(component, "imgSlots")) {
    // Painted in a separate bitmap and handed over when finished. The map's corners refer to this
    // unscaled picture.
    QImage bitmap;
    PaintSlotPicture(bitmap, owner, hull, design, map, highlighted, canHold);
    picture->SetPicture(bitmap);
    picture->SetTransparentColor(SlotPictureTransparent);
  }

  // The build counters belong to designs, so a bare hull leaves these labels as they were.
  if (design != nullptr && Platform::FindFormComponent(component, "pnBuild", false) != nullptr) {
    SetCaption(component, "vBeBuild", SummaryFormat("%u", design->BeBuild));
    SetCaption(component, "vWasIsBuild", SummaryFormat("%u", design->WasIsBuild));
    SetCaption(component, "vIsUsed", SummaryFormat("%u", design->IsUsed));
  }

  // The column is painted even without hull and design, as the empty list clears what was shown
  // before.
  if (auto* summary = Platform::FindFormComponent<Platform::TImage>(component, "vSummary"))
    DrawValueColumn(*summary, hull != nullptr || design != nullptr ? DesignSummaryLines(owner, hull, design)
                                                                   : std::vector<TSummaryLine>());
}

void PaintSummary(const TPlayer& owner, QWidget* form, uint8_t category, uint8_t index, TDesignSlotMap* map,
                  uint8_t highlighted) {
  // For a design, index is its number in the owner's design list; for a hull, it is the item's
  // index within the category.
  const TDesignItem* design = category == DesignCategory ? owner.Designs.Design(index) : nullptr;
  PaintDesignSummary(form, &owner, category, index, map, design, highlighted);
}

}  // namespace Game
