// A fleet's row of the fleet table: 26 cells, view 0 for the self player's
// fleets and view 1 for the others'.
//
// Cells: 0 name, 1 location, 2 next target, 3 warp, 4 time to the next target,
// 5 task, 6 fuel, 7 cargo (four amounts and a fifth value, their sum x 0.25),
// 8 mass, 9 designs, 10 cloak, 11 damage, 12 power, 13 ships, 14-22 ships per
// hull class 0..8, 23 owner, 24 relation, 25 memo. View 1 fills 0, 1, 3, 8,
// 9, 13-25.
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

constexpr size_t FleetTableCells = 26;

namespace {
const char kNbsp = static_cast<char>(0xA0);

const TString& NoneText() { return TechnologyLabels[tlNone]; }

// A whole number and its unit, the text "%d" and the unit make, without
// printf's parsing of the format: a table of tens of thousands of fleets
// writes several of them per row.
TString NumberText(int32_t value, const char* unit) {
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + 12, value).ptr;
  const size_t length = std::strlen(unit);
  if (length >= static_cast<size_t>(buffer + sizeof buffer - end)) return FormatText("%d%s", value, unit);
  std::memcpy(end, unit, length + 1);
  return TString(buffer);
}

// Appends a whole number as "%d" writes it.
std::string& operator<<(std::string& text, int32_t value) {
  char buffer[12];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  return text;
}

const char* WarpLabel(uint8_t warp) { return warp < lblWayPointWarpCount ? lblWayPointWarpF[warp].c_str() : ""; }

const char* TaskLabel(const TWayPointTask* task) {
  const uint8_t type = task != nullptr ? task->Type() : static_cast<uint8_t>(wtNoTask);
  return type < lblWayPointTaskCount ? lblWayPointTaskF[type].c_str() : "";
}

// Location: the first planet of the neighbour list when the fleet is at one,
// else the point of open space. Answers the planet.
TListObject* FillLocation(TFleet& fleet, TTableCell& cell) {
  TListObject* planet = nullptr;
  if ((fleet.Object.Flags & ofAtPlanet) && fleet.Neighbours != nullptr) planet = fleet.Neighbours->FirstPlanet();
  cell.Text = planet != nullptr ? planet->GetName() : TDeepSpace::NameAt(fleet.Position);
  cell.Sort = static_cast<double>((static_cast<int64_t>(fleet.Position.x) + fleet.Position.y) / 2);
  return planet;
}

void FillMemo(const TFleet& fleet, TTableCell& cell) {
  if (fleet.Memo.Length() > 0) cell.Text = TString(fleet.Memo, 0, 20);
}

void FillWarp(const TFleet& fleet, TTableCell& cell) {
  cell.Text = WarpLabel(fleet.Warp);
  cell.Sort = fleet.Warp == 18 ? -1.0 : static_cast<double>(fleet.Warp);
}

// Ships per hull class (cells 14-22) and the designs cell (9).
void FillClasses(const TFleet& fleet, TTableRow& row) {
  int32_t perClass[9] = {};
  for (const TShipGroup& g : fleet.Groups) {
    const int c = fleet.HullClassOf(fleet.DesignOf(g.Design));
    if (c >= 0) perClass[c] += g.Count;
  }
  int32_t classes = 0;
  for (int c = 0; c < 9; ++c) {
    TTableCell& cell = row.Cells[14 + c];
    cell.Sort = perClass[c];
    if (perClass[c] > 0) {
      cell.Text = TString(perClass[c]);
      ++classes;
    }
  }
  TTableCell& designs = row.Cells[9];
  designs.Sort = classes;
  if (fleet.Groups.empty()) return;
  const TDesignItem* design = fleet.DesignOf(fleet.Groups[0].Design);
  const char* name = design != nullptr ? design->Name.c_str() : "???";
  std::string text(name);
  text += " - ";
  text << fleet.Groups[0].Count;
  if (classes != 1) text += '+';
  designs.Text = text.c_str();
}

void FillShipsAndMass(const TFleet& fleet, TTableRow& row) {
  const uint16_t ships = fleet.GetShipCount();
  row.Cells[13].Text = TString(static_cast<int32_t>(ships));
  row.Cells[13].Sort = ships;
  const int32_t mass = fleet.GetMass();
  row.Cells[8].Text = NumberText(mass, "kT");
  row.Cells[8].Sort = mass;
}
}  // namespace

void TFleet::FillViewRow(TTableRow& row, uint8_t view) {
  if (row.Cells.size() < FleetTableCells) row.Cells.resize(FleetTableCells);
  if (view == tvOwn) FillOwnTableRow(row);
  else if (view == tvForeign) FillAlienTableRow(row);
}

void TFleet::FillOwnTableRow(TTableRow& row) {
  if (row.Cells.size() < FleetTableCells) row.Cells.resize(FleetTableCells);
  int stop = 0, slow = 0;
  FillShipsAndMass(*this, row);
  row.Cells[6].Text = NumberText(Fuel, "mg");
  row.Cells[6].Sort = Fuel;
  if (Fuel < 3) ++slow;
  FillWarp(*this, row.Cells[3]);
  if (Warp == 18) ++stop;
  if (Warp < 4) ++slow;
  const int8_t cloak = GetCloakPercent();
  row.Cells[10].Text = cloak == 0 ? NoneText() : NumberText(cloak, "%");
  row.Cells[10].Sort = cloak;
  TTableCell& cargo = row.Cells[7];
  cargo.Values.assign(CargoAmounts, CargoAmounts + 4);
  cargo.Values.push_back((static_cast<double>(CargoAmounts[0]) + CargoAmounts[1] + CargoAmounts[2] + CargoAmounts[3]) *
                         0.25);
  FillMemo(*this, row.Cells[25]);

  // Power and damage over the groups.
  float power = 0.0f;
  double damageSum = 0.0;
  int damagedGroups = 0;
  for (const TShipGroup& g : Groups) {
    const TDesignItem* design = DesignOf(g.Design);
    if (design != nullptr) power += static_cast<float>(g.Count) * design->BattleRating;
    if (g.Damage.empty()) continue;
    double sum = 0.0;
    // A design without armour (or an unknown one) shows no damage percentage.
    if (design != nullptr && design->Armor > 0)
      for (float d : g.Damage) sum += d * 100.0 / design->Armor;
    damageSum += sum / static_cast<double>(g.Damage.size());
    ++damagedGroups;
  }
  if (damagedGroups == 0) {
    row.Cells[11].Text = NoneText();
    row.Cells[11].Sort = 0.0;
  } else {
    const double average = damageSum / damagedGroups;
    row.Cells[11].Text = FormatText("%.1f%%", average);
    row.Cells[11].Sort = average;
  }
  row.Cells[12].Text = power == 0.0f ? NoneText() : NumberText(static_cast<int32_t>(power), "dp");
  row.Cells[12].Sort = power;
  FillClasses(*this, row);

  // Phase.
  if (WayPointFlags & FLG_RunTask) {
    if (!WayPoints.empty()) row.Cells[5].Text = TaskLabel(WayPoints[0].Task);
  } else if (WayPointFlags & FLG_Complete) {
    ++stop;
    if (WayPoints.size() >= 2) {
      const TWayPoint& next = WayPoints[1];
      row.Cells[5].Text = TaskLabel(next.Task);
      TTableCell& target = row.Cells[2];
      if (next.Target != nullptr) {
        target.Text = next.Target->GetName();
        if (next.TargetIsPoint()) {
          auto point = std::make_shared<TDeepSpace>(next.Target->Position.x, next.Target->Position.y);
          target.Point = point;
        } else {
          target.Object = static_cast<TListObject*>(next.Target);
        }
        // Before the server parameters arrive a game year has no length and
        // a light year no units: no time then.
        const int32_t speed = WarpSpeed(Warp);
        const double year = Server().ServerParams.UnitsPerYear;
        const double units = static_cast<double>(UnitsPerLightYear());
        if (speed > 0 && year > 0 && units > 0) {
          const double dx = static_cast<double>(next.Target->Position.x) - Position.x;
          const double dy = static_cast<double>(next.Target->Position.y) - Position.y;
          const double t = std::trunc(year * std::sqrt(dx * dx + dy * dy) / (speed * units));
          const uint32_t time = t < 4294967295.0 ? static_cast<uint32_t>(t) : 4294967295u;
          row.Cells[4].Text = TString(FormatGameSpan(time)).ToLower();
          row.Cells[4].Sort = time;
        }
      }
    }
  }
  FillLocation(*this, row.Cells[1]);
  const char marker = stop >= 2 ? '-' : slow >= 2 ? '.' : kNbsp;
  std::string name(1, marker);
  name += FleetName.c_str();
  row.Cells[0].Text = name.c_str();
  row.Cells[0].Object = this;
}

void TFleet::FillAlienTableRow(TTableRow& row) {
  const TWorldPlayers& players = WorldPlayers();
  const uint8_t owner = Object.IdOwner;
  if (!players.Exists(owner)) return;
  if (row.Cells.size() < FleetTableCells) row.Cells.resize(FleetTableCells);
  const int8_t relation = players.Relation(owner);
  row.Cells[23].Text = players.DisplayName(owner, false);
  row.Cells[23].Player = owner;
  row.Cells[24].Text = relation >= 0 && relation < lblPlayerRelationCount ? lblPlayerRelationF[relation] : TString();
  row.Cells[24].Sort = relation;

  char marker = kNbsp;
  const TListObject* planet = FillLocation(*this, row.Cells[1]);
  if (planet != nullptr && planet->Object.IdOwner == players.SelfNumber()) marker = relation == 4 ? '.' : '-';

  const TDesignItem* lead = LeadGroup < Groups.size() ? DesignOf(Groups[LeadGroup].Design) : nullptr;
  const char* design = lead != nullptr ? lead->Name.c_str() : "???";
  const int id = static_cast<int>(Object.IdName);
  TTableCell& name = row.Cells[0];
  // "%c%s [%d]+ #%d", "%c%s [%d] #%d" or "%c%s #%d".
  std::string text(1, marker);
  text += design;
  if (Groups.size() > 1) {
    text += " [";
    text << GetShipCount();
    text += "]+";
  } else if (!Groups.empty() && Groups[0].Count != 1) {
    text += " [";
    text << Groups[0].Count;
    text += "]";
  }
  text += " #";
  text << id;
  name.Text = text.c_str();
  name.Object = this;

  FillShipsAndMass(*this, row);
  FillWarp(*this, row.Cells[3]);
  FillMemo(*this, row.Cells[25]);
  FillClasses(*this, row);
}

}  // namespace Game
