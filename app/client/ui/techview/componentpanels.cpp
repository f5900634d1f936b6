/*
 * Fills the description panel of one technology item, picking what to draw by the item's dynamic
 * class. The overload for the base class tries each known class in turn and passes the item to the
 * matching overload. That one lets ShowBaseInfo draw the common part first, then builds a
 * TDescrPanel on the form and goes on only while both succeed. Rows come before the memo, since
 * most memo placements follow from the rows already drawn. The describe record and the memo text
 * both come from the shared PlayerState().Technology, which may be null.
 */
#include "client/ui/techview/componentpanels.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/techhelpers.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/techview/panelcharts.h"
#include "client/ui/techview/techinfo.h"

namespace Game {

namespace {

// Turns a double into an int for "%d". The cast drops the fraction toward zero, so 3.9 gives 3 and
// -3.9 gives -3.
int TruncatedValue(double value) {
  // A value beyond the integer range shows as the nearest one it can hold.
  if (std::isnan(value)) return 0;
  // The bounds are tested before the cast because converting a double outside the int range is
  // undefined behaviour in C++. NaN needs its own test above, as it fails both comparisons here.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Looks the item up by category and index in the player's technology; without one the panel is
// handed a null record.
const TBaseDescribe* PanelDescribe(const TBaseTechnology& item) {
  return PlayerState().Technology != nullptr ? PlayerState().Technology->Describe(item.Category, item.Index) : nullptr;
}

TString PanelMemo(const TBaseTechnology& item) {
  return PlayerState().Technology != nullptr ? GetTechnologyMemo(*PlayerState().Technology, item.Category, item.Index)
                                             : TString();
}

// Memo with values filled in, given in the order in which the memo text expects them. At most
// eight are passed on; later ones are dropped.
TString PanelMemo(const TBaseTechnology& item, std::initializer_list<TString> values) {
  if (PlayerState().Technology == nullptr) return TString();
  // These pointers borrow the text of the caller's strings. The strings behind an initializer_list
  // live until the caller's full expression ends, so they outlast the formatting call below, but
  // the pointers must not be kept beyond it.
  const char* texts[8] = {};
  int count = 0;
  for (const TString& value : values)
    if (count < 8) texts[count++] = value.c_str();
  return FormatTechnologyMemo(*PlayerState().Technology, item.Category, item.Index, texts, count);
}

}  // namespace

// With d = 50, ranges 30 and 80 give "30" and "80", ranges 100 and 40 give "50(2.0)" and "40", and
// ranges 100 and 150 give "50(2.0)" and "50(3.0)".
void ScannerRangeTexts(int32_t first, int32_t second, TString& firstText, TString& secondText) {
  // Half a sector's side in light years; without a usable one every range
  // shows as its number.
  const int32_t d = HalfSectorYears();
  // Divides by d, so it may run only after the d <= 0 case has returned. The cast to double keeps
  // the fraction: 75 with d = 50 gives 1.5 and not 1.
  const auto beyond = [d](int32_t range) { return FormatText("%d(%0.1f)", d, static_cast<double>(range) / d); };
  // The first range alone decides this case: once it is within d, the second is written as a plain
  // number however large it is.
  if (d <= 0 || first <= d) {
    firstText = FormatText("%d%s", first, "");
    secondText = FormatText("%d%s", second, "");
    return;
  }
  firstText = beyond(first);
  // Reached only when the first range is beyond d, so the second is judged by itself here.
  secondText = second <= d ? FormatText("%d", second) : beyond(second);
}

void ShowInfo(const TShipHull& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  // A false result ends the panel before vDescr is touched. The other class overloads below start
  // with the same two checks, except the production entry's.
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  // The formatted string is a temporary that lives to the end of this statement, so its c_str() is
  // valid during the call but must not be stored by the row code. The same holds for every row
  // below.
  panel.CaptionRow(1, FormatText("%dmg", item.FuelCapacity).c_str());
  panel.CaptionRow(2, FormatText("%dkT", item.CargoCapacity).c_str());
  panel.CaptionRow(3, FormatText("%ddp", item.Armor).c_str());
  panel.CaptionRow(4, FormatText("%d", item.HullValue).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::Bottom);
}

void ShowInfo(const TShipEngine& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // An engine has no rows or memo call here; all its drawing in vDescr is left to the chart.
  DrawFuelChart(panel, item);
}

void ShowInfo(const TShipShield& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  panel.CaptionRow(1, FormatText("%ddp", item.Strength).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::AfterRows);
}

void ShowInfo(const TShipArmor& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  panel.CaptionRow(1, FormatText("%ddp", item.Armor).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::AfterRows);
}

void ShowInfo(const TShipScanner& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  TString first, second;
  // Both texts are made before the memo, which takes them as its first and second values. A
  // scanner's ranges appear in the memo only, not in rows.
  ScannerRangeTexts(item.Range[0], item.Range[1], first, second);
  panel.Memo(PanelMemo(item, {first, second}), TMemoPlace::AfterRows);
}

void ShowInfo(const TShipBeamWeapon& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // The mass row goes first, ahead of the numbered rows.
  panel.MassRow(item.Mass);
  panel.CaptionRow(1, FormatText("%ddp", item.Damage).c_str());
  // On a starbase a weapon reaches one square further.
  panel.CaptionRow(2, FormatText("%d", item.Range + (starbase != 0 ? 1 : 0)).c_str());
  panel.CaptionRow(3, FormatText("%d", item.Value3).c_str());
  panel.CaptionRow(4, FormatText("%d", item.Value4).c_str());
  // The memo gets the item's own range, while the row above adds the starbase square: a range of 3
  // on a starbase shows 4 in the row and 3 in the memo.
  panel.Memo(PanelMemo(item, {FormatText("%d", item.Damage), FormatText("%d", item.Range),
                              FormatText("%d", item.Value3), FormatText("%d", item.Value4)}),
             TMemoPlace::Bottom);
}

void ShowInfo(const TShipTorpedo& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  panel.CaptionRow(1, FormatText("%ddp", item.Damage).c_str());
  // Any nonzero starbase value adds one square, as for beam weapons: range 4 shows as 5 on a
  // starbase and as 4 on a ship.
  panel.CaptionRow(2, FormatText("%d", item.Range + (starbase != 0 ? 1 : 0)).c_str());
  panel.CaptionRow(3, FormatText("%d", item.Value3).c_str());
  // "%%" prints one percent sign, so 75 shows as "75%".
  panel.CaptionRow(4, FormatText("%d%%", item.Percent).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::Bottom);
}

void ShowInfo(const TShipBomb& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  // The two numbers before the value are the field width and the decimals, so 2.5 shows as "2.5".
  // One decimal already takes three characters, so the width of 2 never pads.
  panel.Memo(PanelMemo(item, {FormatText("%*.*f", 2, 1, static_cast<double>(item.Percent)),
                              FormatText("%d", item.Value2), FormatText("%d", item.Value3)}),
             TMemoPlace::AfterRows);
}

void ShowInfo(const TShipMineBlow& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  panel.CaptionRow(1, FormatText("%d", item.Mines).c_str());
  // The figures of the item's minefield kind; a kind the table does not
  // have shows its rows empty.
  if (item.Kind >= 0 && item.Kind < 2) {
    // The range test above keeps this index inside the two kinds that are read here; a third kind
    // would need that test widened too.
    const TMineFieldKind& kind = Server().MineFieldKinds[item.Kind];
    // The table holds the speed less one, so a stored 3 shows as 4.
    panel.CaptionRow(2, FormatText("%d", kind.SafeWarpLess1 + 1).c_str());
    panel.CaptionRow(3, FormatText("%.1f%%", static_cast<double>(kind.HitPercent)).c_str());
    // Damage pairs show the second figure in brackets: 100 and 500 give "100(500)dp".
    panel.CaptionRow(4, FormatText("%d(%d)dp", kind.Damage[0], kind.Damage[1]).c_str());
  } else {
    // Writes the same rows 2 to 4 as the branch above, so both cases go through the same rows
    // before the memo is placed.
    for (int k = 2; k <= 4; ++k) panel.CaptionRow(k, "");
  }
  panel.Memo(PanelMemo(item), TMemoPlace::Close);
}

void ShowInfo(const TShipMiningRobot& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  panel.Memo(PanelMemo(item, {FormatText("%d", item.Mining)}), TMemoPlace::AfterRows);
}

void ShowInfo(const TShipMechanical& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  // The value is a floating-point number, but most memos want a whole one, so it is cut to an int
  // here once for the branches that use it.
  const TString value = FormatText("%d", TruncatedValue(item.Value));
  TString memo;
  // The first matching mask wins, so the order matters: flags 0x0140 match 0x04C0 and give the
  // memo one value, though 0x0100 alone would give two. The 0x0200 case formats the uncut value
  // with two decimals, so 0.5 shows as "0.50" where the cut value would be "0". With no match the
  // memo stays empty.
  if (item.Flags & 0x0820) memo = PanelMemo(item);
  else if (item.Flags & 0x04C0) memo = PanelMemo(item, {value});
  else if (item.Flags & 0x0100) memo = PanelMemo(item, {value, FormatText("%d", item.Value2)});
  else if (item.Flags & 0x0200) memo = PanelMemo(item, {FormatText("%*.*f", 3, 2, static_cast<double>(item.Value))});
  panel.Memo(memo, TMemoPlace::AfterRows);
}

void ShowInfo(const TShipElectrical& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  panel.MassRow(item.Mass);
  const TString value = FormatText("%d", TruncatedValue(item.Value));
  TString memo;
  // The 0x0020 test must stay first: the next mask, 0x01A0, contains that bit too and would show
  // the plain value instead of the percentage. After it, the second mask in effect tests 0x0180.
  // Flags outside these masks leave the memo empty.
  if (item.Flags & 0x0020) memo = PanelMemo(item, {FormatText("%d", PointsToPercent(item.Value))});
  else if (item.Flags & 0x01A0) memo = PanelMemo(item, {value});
  else if (item.Flags & 0x0040) memo = PanelMemo(item, {value, FormatText("%d", item.Value2)});
  panel.Memo(memo, TMemoPlace::AfterRows);
}

void ShowInfo(const TOrbitalHull& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // A hull without a dock has no dock row: the armour moves up.
  if (item.DockCapacity < 0) panel.CaptionRow(1, TechnologyLabels[tlUnlimit].c_str());
  else if (item.DockCapacity > 0) panel.CaptionRow(1, FormatText("%dkT", item.DockCapacity).c_str());
  // The armour keeps number 2 whether or not a dock row was drawn. A dock capacity of 0 draws
  // none, and any negative one shows the unlimited label.
  panel.CaptionRow(2, FormatText("%ddp", item.Armor).c_str());
  panel.CaptionRow(3, FormatText("%d", item.HullValue).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::Bottom);
}

void ShowInfo(const TOrbitalStargate& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // There is no mass row here, so the rows are started explicitly, at the very top of the panel.
  panel.StartRows(panel.Top());
  const char* unlimited = TechnologyLabels[tlUnlimit].c_str();
  // Only exactly -1 means unlimited; another negative limit would print as a number. The formatted
  // temporary lives until the call ends, so either arm of the choice gives a valid pointer.
  panel.CaptionRow(1, item.MassLimit == -1 ? unlimited : FormatText("%dkT", item.MassLimit).c_str());
  panel.CaptionRow(2, item.RangeLimit == -1 ? unlimited : FormatText("%dLY", item.RangeLimit).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::AfterRows);
}

void ShowInfo(const TOrbitalMassDrive& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // As with the stargate, rows start at the top because no mass row comes before them.
  panel.StartRows(panel.Top());
  panel.CaptionRow(1, FormatText("%d", item.Warp).c_str());
  panel.Memo(PanelMemo(item), TMemoPlace::AfterRows);
}

void ShowInfo(const TPlanetaryScanner& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  TString first, second;
  ScannerRangeTexts(item.Range[0], item.Range[1], first, second);
  // Nothing is drawn in rows, so the memo takes the whole panel.
  panel.Memo(PanelMemo(item, {first, second}), TMemoPlace::Whole);
}

void ShowInfo(const TPlanetaryDefence& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  DrawCoverageChart(panel, item);
}

void ShowInfo(const TPlanetaryTerraforming& item, QWidget* form, uint8_t starbase, uint8_t raceType,
              const TPlayer* shown) {
  if (!ShowBaseInfo(item, form, starbase, raceType, shown)) return;
  TDescrPanel panel(form, PanelDescribe(item));
  if (!panel.Ok()) return;
  // The three changes fill the memo in array order, so swapping them would put figures in the
  // wrong places of the text.
  panel.Memo(PanelMemo(item, {FormatText("%d", item.Change[0]), FormatText("%d", item.Change[1]),
                              FormatText("%d", item.Change[2])}),
             TMemoPlace::Whole);
}

void ShowInfo(const TPlanetaryQueue& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  // The result is ignored because nothing follows the common panel.
  ShowBaseInfo(item, form, starbase, raceType, shown);
}

namespace {

// Calls the panel of the item's class when the item is of class T.
template <typename T>
bool ShowAs(const TBaseTechnology& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets the
  // caller go on to the next class. It also matches classes derived from T.
  const T* typed = dynamic_cast<const T*>(&item);
  if (typed == nullptr) return false;
  // T needs its own ShowInfo overload. Without one this call could resolve to the TBaseTechnology
  // overload, which would come back here and recurse without end.
  ShowInfo(*typed, form, starbase, raceType, shown);
  // True means the class matched, even if its panel stopped early, so the caller does not draw the
  // common panel a second time.
  return true;
}

}  // namespace

// The chain stops at the first match. Should one listed class ever derive from another, the
// derived one must be tested first. A new item class needs a line here as well as its own
// overload.
void ShowInfo(const TBaseTechnology& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown) {
  // By the item's class, as the catalogue made it.
  if (ShowAs<TShipHull>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipEngine>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipShield>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipArmor>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipScanner>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipBeamWeapon>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipTorpedo>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipBomb>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipMineBlow>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipMiningRobot>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipMechanical>(item, form, starbase, raceType, shown) ||
      ShowAs<TShipElectrical>(item, form, starbase, raceType, shown) ||
      ShowAs<TOrbitalHull>(item, form, starbase, raceType, shown) ||
      ShowAs<TOrbitalStargate>(item, form, starbase, raceType, shown) ||
      ShowAs<TOrbitalMassDrive>(item, form, starbase, raceType, shown) ||
      ShowAs<TPlanetaryScanner>(item, form, starbase, raceType, shown) ||
      ShowAs<TPlanetaryDefence>(item, form, starbase, raceType, shown) ||
      ShowAs<TPlanetaryTerraforming>(item, form, starbase, raceType, shown))
    return;
  // Production entries, which are not in the chain, end here and get the same common panel as from
  // their own overload; so does an item of a class the chain does not know.
  ShowBaseInfo(item, form, starbase, raceType, shown);
}

}  // namespace Game
