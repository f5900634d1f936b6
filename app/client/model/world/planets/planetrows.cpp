// The planet table's rows: the own planets, other players' planets and
// unowned planets, 21 cells each (cells a view does not use stay empty).
//   0 name, 1 the server's mark, 2 starbase, 3 population, 4 free room,
//   5 habitability, 6 production, 7 resources, 8 mines, 9 factories,
//   10 scanner, 11 defences, 12 concentrations, 13 yearly mining, 14 surface
//   minerals, 15 route target, 16 mass-driver target, 17 owner, 18 last seen,
//   19 relation, 20 note.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"

namespace Game {

namespace {

// Cell indexes run from 0 to 20.
constexpr uint32_t RowCells = 21;
// Fills the place of '-' or '+', so a planet's name starts at the second character in every row.
constexpr char NoPrefix = static_cast<char>(160);  // the non-breaking space

// The printf formatter as the std::string these lines are built of; the
// compiler checks every format against its values.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Most texts fit a small buffer and are formatted once; a longer one is
  // formatted again at its length.
  char small[128];
  va_list args, again;
  va_start(args, format);
  // The first formatting uses up args, so a second pass needs its own copy, taken beforehand.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  // The returned length leaves out the terminator, so 127 characters still fit and 128 do not. A
  // negative result, meaning a format error, gives empty text.
  if (n > 0 && static_cast<size_t>(n) < sizeof small) {
    text.assign(small, static_cast<size_t>(n));
  } else if (n > 0) {
    text.assign(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminator, which lands on the one the string already keeps.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

void Set(TTableCell& cell, const std::string& text, double sort) {
  cell.Text = text.c_str();
  cell.Sort = sort;
}

// The sort value 0 groups cells without an installation.
void None(TTableCell& cell) { Set(cell, TechnologyLabels[tlNone].c_str(), 0.0); }

// A mineral cell: the three values and, fourth, their average (a value
// stored as -1 for an unknown amount counts as 0 there). The table shows no
// text for it; it sorts on the element the column names.
void Triple(TTableCell& cell, const double v[3]) {
  // For -1, 40 and 80 the average is 40, while the -1 itself stays in the values.
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += v[i] > 0 ? v[i] : 0;
  cell.Values.assign(v, v + 3);
  cell.Values.push_back(sum / 3);
  cell.Sort = cell.Values[3];
}

// Used for the room calculation only; the habitability cell shows the real figure.
int CountedRowHabitability(int h) { return h >= 1 && h <= 4 ? 5 : h; }

// Truncates: 15500 colonists at 10 per 10000 work 15.
int16_t Workable(double population, int16_t per10000) {
  return static_cast<int16_t>(static_cast<int64_t>(population * 0.0001 * per10000));
}

}  // namespace

void TPlanet::FillViewRow(TTableRow& row, uint8_t view) {
  // The fillers index cells without checking, so the row has to be grown first. A longer row is
  // left as it is.
  if (row.Cells.size() < RowCells) row.Cells.resize(RowCells);
  switch (view) {
    case tvOwn:
      FillOwnRow(row);
      break;
    case tvForeign:
      FillForeignRow(row);
      break;
    default:
      FillUnownedRow(row);
      break;
  }
}

namespace {

// Fills the cells that all three views share: name, habitability, concentrations, last seen and
// note.
void CommonCells(TPlanet& planet, TTableRow& row, char prefix) {
  TTableCell& name = row.Cells[0];
  name.Text = Format("%c%s #%d", prefix, planet.GetName().c_str(), static_cast<int32_t>(planet.Object.IdName)).c_str();
  name.Object = &planet;
  name.Sort = planet.Object.IdName;
  const int h = planet.Planet.Habitability, t = planet.Planet.TerraformedHabitability;
  // Shows one figure when terraforming would change nothing, otherwise both, as in "-12%(3%)".
  // Sorting uses the current one.
  Set(row.Cells[5], h == t ? Format("%d%%", h) : Format("%d%%(%d%%)", h, t), h);
  double c[3];
  // Shows half the stored concentration, rounded, and never less than 1: 200 becomes 100, 36
  // becomes 18 and 0 becomes 1.
  for (int i = 0; i < 3; ++i) c[i] = std::max(1.0, std::trunc(planet.Planet.Concentration[i] * 100 * 0.005 + 0.5));
  Triple(row.Cells[12], c);
  Set(row.Cells[18], FormatGameDate(planet.LastUpdate), planet.LastUpdate);
  // Only the first 20 characters of the memo fit the note.
  if (planet.Memo.Length() > 0) row.Cells[20].Text = TString(planet.Memo.c_str(), 0, 20);
}

// The text of the first queue item.
std::string ProductionText(const TProductionQueueItem& q) {
  const TSelfPlayer* self = PlayerState().SelfPlayer;
  if (q.IsDesign()) {
    const TDesignItem* design = q.Design();
    return Format("%s - %d", design ? design->Name.c_str() : "???", q.Remaining);
  }
  const TBaseTechnology* item = q.Technology();
  std::string text = item ? item->GetName() : "???";
  // Terraforming counts in percent and is settled before the item's flags are looked at.
  if (q.Category() == tcPlanetaryTerraforming) return text + Format(" - %d%%", q.Remaining);
  if (q.Category() != tcPlanetaryQueue || item == nullptr) return text + Format(" - %d", q.Remaining);
  const uint16_t flags = item->Flags;
  // From here the first matching flag decides the text, so the order of the tests matters.
  // Auto-build items skip the remaining/total form and go on to the later tests.
  if ((flags & 0x0080) && !q.IsAutoBuild()) return text + Format(" - %d/%d", q.Remaining, q.Total);
  if (flags & 0x0800) return text + Format(" - %d%%", q.Remaining);
  if (flags & 0x4000) return text;
  if (flags & 0x1000) {
    // One parameter serves as both the letter shown and the alias of a design. If a design has
    // that alias the text reads "{A} = Name - 3", otherwise the item's own name comes first, as in
    // "Item {A} - 3".
    const char letter = static_cast<char>(q.GetParam8());
    const TDesignItem* design = self ? self->Designs.FindByAlias(q.GetParam8()) : nullptr;
    if (design != nullptr) return Format("{%c} = %s - %d", letter, design->Name.c_str(), q.Remaining);
    return text + Format(" {%c} - %d", letter, q.Remaining);
  }
  if (flags & 0x2000) {
    // The target is named only when it differs from the selected planet; otherwise the plain count
    // below is used. With no planet selected it is always named.
    const TPlanet* selected = AsPlanet(World().SelectedObject);
    const uint32_t target = q.GetParam32();
    if (selected == nullptr || selected->Object.IdName != target)
      return text + " -> " + Format("\"%s #%d\"", PlanetName(target), static_cast<int32_t>(target));
  }
  return text + Format(" - %d", q.Remaining);
}

}  // namespace

void TPlanet::FillOwnRow(TTableRow& row) {
  const char prefix = Planet.Flags & plOnlyRemainder ? '-' : NoPrefix;
  // Without a building only the name cell can be filled, and the remaining cells are left
  // untouched.
  if (!m_pBuilding) {
    TTableCell& name = row.Cells[0];
    name.Text = Format("%c%s #%d", prefix, GetName().c_str(), static_cast<int32_t>(Object.IdName)).c_str();
    name.Object = this;
    name.Sort = Object.IdName;
    return;
  }
  CommonCells(*this, row, prefix);
  const TPlanetBuilding& b = *m_pBuilding;
  const double p = Planet.Population;
  TSelfPlayer* self = PlayerState().SelfPlayer;
  // With no player loaded, a default record stands in so the sums below can still run.
  const RaceRecord race = self ? static_cast<const RaceRecord&>(*self) : RaceRecord();

  const bool marked = Planet.Flags & plServerMark;
  Set(row.Cells[1], lblYesNoF[marked ? 1 : 0].c_str(), marked ? 1 : 0);
  Set(row.Cells[3], Format("%d", Planet.Population), p);

  const int h = CountedRowHabitability(Planet.Habitability);
  if (Planet.Habitability < 1) {
    // Uninhabitable planets sort by habitability, and 0 becomes -0.0001 so that it falls just
    // below a full planet's 0 percent.
    Set(row.Cells[4], "---", Planet.Habitability == 0 ? -0.0001 : Planet.Habitability);
  } else {
    // Capacity is 10000 colonists per percent. At 50 percent that is 500000, so 125000 colonists
    // leave 75 percent free and 600000 give -20. Since h is at least 5 here, the divisor can't be
    // 0.
    const int64_t capacity = static_cast<int64_t>(h) * 1000000 / 100;
    const int64_t free = 100 - static_cast<int64_t>(Planet.Population) * 100 / capacity;
    Set(row.Cells[4], Format("%lld%%", static_cast<long long>(free)), static_cast<double>(free));
  }

  const int f = std::min<int>(b.Factories, Workable(p, race.NFactoryWork10000));
  // A race without a colonist rate earns from factories alone, which also avoids dividing by zero.
  const double colonists = race.NColonistYTo1Resource != 0 ? p / race.NColonistYTo1Resource : 0.0;
  // Both parts are added before truncation, so their fractions can still make up a whole resource.
  const int64_t r = static_cast<int64_t>(colonists + race.NResourceYFrom10Factory * f * 0.1);
  const TResourceSplit split = SplitResources(static_cast<int32_t>(r), b);
  Set(row.Cells[7], Format("%d/%d/%lld", split.Share, split.Research, static_cast<long long>(r)),
      static_cast<double>(r));

  if (b.Mines == 0) None(row.Cells[8]);
  else Set(row.Cells[8], Format("%d/%d", b.Mines, Workable(p, race.NMineWork10000)), b.Mines);
  if (b.Factories == 0) None(row.Cells[9]);
  else Set(row.Cells[9], Format("%d/%d", b.Factories, Workable(p, race.NFactoryWork10000)), b.Factories);

  const auto* scanner =
      self ? static_cast<const TPlanetaryScanner*>(self->Technologies.Item(tcPlanetaryScanner, b.ScannerIndex))
           : nullptr;
  if (scanner == nullptr) {
    None(row.Cells[10]);
  } else {
    // The pick radius in whole light years. If the unit is 0 the cap becomes 0, which the lambda
    // treats as no cap.
    const int32_t cap = UnitsPerLightYear() != 0 ? PickRadius() / static_cast<int32_t>(UnitsPerLightYear()) : 0;
    // With a cap of 200, a range of 300 comes back as 200 with "(1.5)" in extra; a range within
    // the cap leaves extra empty.
    auto range = [cap](int32_t value, std::string& extra) {
      if (cap <= 0 || value <= cap) return value;
      extra = Format("(%0.1f)", static_cast<double>(value) / cap);
      return cap;
    };
    // The second range gets a note only when the first one has one.
    std::string e0, e1;
    const int32_t r0 = range(scanner->Range[0], e0);
    const int32_t r1 = e0.empty() ? scanner->Range[1] : range(scanner->Range[1], e1);
    // Sorts on the uncapped range, so scanners shown with the same capped figure still keep their
    // order.
    Set(row.Cells[10],
        scanner->Range[1] < 1 ? Format("%d%sLY", r0, e0.c_str())
                              : Format("%d%s/%d%sLY", r0, e0.c_str(), r1, e1.c_str()),
        scanner->Range[0]);
  }

  if (b.DefenceCount == 0) {
    None(row.Cells[11]);
  } else {
    // A second coverage of 0 is left out of the text; sorting uses the first.
    const double c0 = GetDefenceCoverage(0), c1 = GetDefenceCoverage(1);
    Set(row.Cells[11],
        c1 == 0.0 ? Format("%d (%.1f%%)", b.DefenceCount, c0) : Format("%d (%.1f/%.1f%%)", b.DefenceCount, c0, c1), c0);
  }

  if (!StarBase) {
    None(row.Cells[2]);
  } else {
    Set(row.Cells[2], GetDesignName(StarBase->Ref()).c_str(), Planet.Flags);
  }
  if (!StarBase || StarBase->MDTarget == nullptr) {
    None(row.Cells[16]);
  } else {
    row.Cells[16].Text = StarBase->MDTarget->GetName();
    row.Cells[16].Object = StarBase->MDTarget;
  }
  if (b.RouteTarget == nullptr) {
    None(row.Cells[15]);
  } else {
    auto* route = static_cast<TPlanet*>(b.RouteTarget);
    row.Cells[15].Text = route->GetName();
    row.Cells[15].Object = route;
  }

  // An empty queue shows no text at all, not even the "None" label.
  if (b.Head() == nullptr) {
    row.Cells[6].Sort = 0;
  } else {
    // Called before the head item's times are read for the completion class below.
    m_pBuilding->Estimate(*this, (Planet.Flags & plOnlyRemainder) != 0, true);
    const TProductionQueueItem& q = *b.Head();
    std::string text = ProductionText(q);
    if (text.size() > 199) text.resize(199);
    // Before the server parameters arrive a game year has no length: no
    // completion class then.
    const uint32_t year = Server().ServerParams.UnitsPerYear;
    // Classes, for a year of 100 units: auto-build is -1, times 80 and 90 give 1, 80 and 150 give
    // 2, a first time of 10000 or more gives 3, and anything between stays 0. The 64-bit factor
    // keeps the last comparison from overflowing.
    double sort = 0;
    if (q.IsAutoBuild()) sort = -1;
    else if (year == 0) sort = 0;
    else if (q.Time2 <= year) sort = 1;
    else if (q.Time1 <= year) sort = 2;
    else if (q.Time1 >= 100ull * year) sort = 3;
    Set(row.Cells[6], text, sort);
  }

  double surface[3], mining[3];
  // Mines beyond what the population can work yield nothing.
  const int working = std::min<int>(b.Mines, Workable(p, race.NMineWork10000));
  for (int i = 0; i < 3; ++i) {
    surface[i] = Planet.Minerals[i];
    // Rounded to the nearest unit: 10 working mines at a rate of 10 and a stored concentration of
    // 100 yield 10 a year.
    mining[i] = std::trunc(working * 0.2 * race.NMineralYFrom10Mine * Planet.Concentration[i] * 0.005 + 0.5);
  }
  Triple(row.Cells[14], surface);
  Triple(row.Cells[13], mining);
}

void TPlanet::FillForeignRow(TTableRow& row) {
  CommonCells(*this, row, NoPrefix);
  TWorldPlayers& players = WorldPlayers();
  const uint8_t owner = Object.IdOwner;
  // The prefix is the Latin-1 plus-minus sign, marking the population as approximate.
  Set(row.Cells[3], Format("\xB1%d", Planet.Population), Planet.Population);
  row.Cells[17].Text = players.DisplayName(owner, true);
  row.Cells[17].Player = owner;
  const int8_t relation = players.Relation(owner);
  // A relation outside the label table shows empty text but still sorts by its number.
  Set(row.Cells[19], relation >= 0 && relation < lblPlayerRelationCount ? lblPlayerRelationF[relation].c_str() : "",
      relation);
  // Without a starbase the cell stays empty here, whereas an own planet's row shows the "None"
  // label.
  if (StarBase) Set(row.Cells[2], GetDesignName(StarBase->Ref()).c_str(), Planet.Flags);
}

void TPlanet::FillUnownedRow(TTableRow& row) {
  // The object table may be absent, and then no planet is marked with '+'.
  const bool target = World().ObjectDatabase != nullptr && World().ObjectDatabase->IsColonizationTarget(this);
  CommonCells(*this, row, target ? '+' : NoPrefix);
  double surface[3];
  // An amount of 0 is passed on as -1, the value for unknown, because a report without minerals
  // zeroes them. Triple counts it as 0 in the average.
  for (int i = 0; i < 3; ++i) surface[i] = Planet.Minerals[i] != 0 ? Planet.Minerals[i] : -1;
  Triple(row.Cells[14], surface);
}

}  // namespace Game
