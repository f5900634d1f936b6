/*
 * Translates between the packed race record and the plain control values, and derives what the
 * window shows from them. EvaluateRace first builds a fresh record through ControlsToRace, so
 * points and habitability are computed from what would be stored, not from the raw texts. The same
 * two record conversions share one field table, and both click handlers share one table of
 * excluding pairs. Nothing is kept here between calls: state lives in the caller's TRaceControls,
 * RaceRecord and TAutoRepeat.
 */
#include "client/ui/dialogs/player/racelogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "client/model/players/players/racepoints.h"

namespace Game {

// ---------------------------------------------------------------------------
// Controls and record

TRaceControls::TRaceControls() {
  // The enabled flags have no initializer in the struct, so they are indeterminate until filled
  // here.
  std::fill(std::begin(AdvantageEnabled), std::end(AdvantageEnabled), true);
  std::fill(std::begin(DisadvantageEnabled), std::end(DisadvantageEnabled), true);
  for (std::string& e : Economy) e.assign(1, '0');
}

namespace {

// Reads at most size - 1 bytes, so a field without a terminator still gives a bounded text.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size - 1)); }

// Text longer than size - 1 is cut; the zero fill guarantees the terminator and clears the bytes
// after a short text.
void CopyField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The order ties each Economy index to its record field in both directions; reordering it moves
// values to other edits.
int16_t RaceRecord::*const kEconomy[7] = {&RaceRecord::NColonistYTo1Resource, &RaceRecord::NResourceYFrom10Factory,
                                          &RaceRecord::NResourceBuildFactory, &RaceRecord::NFactoryWork10000,
                                          &RaceRecord::NMineralYFrom10Mine,   &RaceRecord::NResourceBuildMine,
                                          &RaceRecord::NMineWork10000};

// The advantage/disadvantage pairs that exclude each other.
constexpr struct { int advantage, disadvantage; } kPairs[] = {{1, 0}, {2, 1}, {4, 2}, {5, 8}};

}  // namespace

// Leaves the enabled flags of the advantage and disadvantage boxes untouched; the caller has to
// bring those in line with the pairs.
void RaceToControls(const RaceRecord& race, TRaceControls& c) {
  c.LognName = FieldText(race.LognName, sizeof race.LognName);
  c.Password = FieldText(race.Password, sizeof race.Password);
  c.RaceName = FieldText(race.RaceName, sizeof race.RaceName);
  // The low four bits hold the type and the high four the style: 0x35 is type 5, style 3. Types 6
  // to 15 have no button and show as 0.
  const int type = race.RaceInfo & 0x0F;
  c.RaceType = type < RaceTypeCount ? type : 0;
  c.RemainderTo = race.RemainderTo;
  c.Style = race.RaceInfo >> 4;
  c.Emblem = race.Emblem;
  for (int i = 0; i < 3; ++i) {
    // The upper end alone decides immunity, although ControlsToRace writes the marker to both
    // ends.
    c.Immune[i] = race.EnvMax[i] == EnvImmune;
    c.Gauge[i].Enabled = !c.Immune[i];
    c.Gauge[i].SetPosition(race.EnvMin[i], race.EnvMax[i]);
  }
  c.Growth = std::to_string(race.MaxGrowthYRate);
  for (int i = 0; i < 7; ++i) c.Economy[i] = std::to_string(race.*kEconomy[i]);
  for (int i = 0; i < RaceAdvantageCount; ++i) c.Advantage[i] = (race.Advantage >> i) & 1;
  for (int i = 0; i < RaceDisadvantageCount; ++i) c.Disadvantage[i] = (race.Disadvantage >> i) & 1;
  // Only the sign survives: a stored 10 shows as extra and is written back as 25.
  for (int i = 0; i < 6; ++i) c.FS[i] = race.FS[i] == 0 ? 0 : race.FS[i] < 0 ? -1 : 1;
}

void ControlsToRace(const TRaceControls& c, RaceRecord& race) {
  // Must come first: the advantage loops below only set bits and rely on starting from zero.
  race.Clear();
  CopyField(race.RaceName, sizeof race.RaceName, c.RaceName);
  CopyField(race.LognName, sizeof race.LognName, c.LognName);
  CopyField(race.Password, sizeof race.Password, c.Password);
  const int type = c.RaceType >= 0 && c.RaceType < RaceTypeCount ? c.RaceType : 0;
  race.RaceInfo = static_cast<uint8_t>(type | ((c.Style & 0x0F) << 4));
  race.RemainderTo = static_cast<uint8_t>(c.RemainderTo < 0 ? 0 : c.RemainderTo);
  race.Emblem = static_cast<uint8_t>(c.Emblem);
  for (int i = 0; i < 3; ++i) {
    race.EnvMin[i] = static_cast<int8_t>(c.Immune[i] ? EnvImmune : c.Gauge[i].MinPosition);
    race.EnvMax[i] = static_cast<int8_t>(c.Immune[i] ? EnvImmune : c.Gauge[i].MaxPosition);
  }
  const int32_t growth = LeadingInteger(c.Growth);
  // Empty or non-numeric text parses as 0 and is raised to the minimum growth of 1.
  race.MaxGrowthYRate = static_cast<int8_t>(growth <= 1 ? 1 : growth);
  for (int i = 0; i < 7; ++i) race.*kEconomy[i] = static_cast<int16_t>(LeadingInteger(c.Economy[i]));
  for (int i = 0; i < RaceAdvantageCount; ++i)
    if (c.Advantage[i]) race.Advantage = static_cast<uint16_t>(race.Advantage | (1u << i));
  for (int i = 0; i < RaceDisadvantageCount; ++i)
    if (c.Disadvantage[i]) race.Disadvantage = static_cast<uint16_t>(race.Disadvantage | (1u << i));
  // State 2, none checked, is stored as 0 and so comes back as standard.
  for (int i = 0; i < 6; ++i) race.FS[i] = static_cast<int8_t>(c.FS[i] == 1 ? 25 : c.FS[i] == -1 ? -25 : 0);
}

int32_t LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps the 64-bit product from overflowing on long input; the
    // lowest result is therefore -INT32_MAX.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// ---------------------------------------------------------------------------
// Points and habitability

namespace {

// Integral of a weight growing with the square of the distance from 0, scaled so that 0 to 50
// gives 50. An empty or reversed interval gives 0.
double ShareExpression(double p, double q) {
  if (q - p <= 0) return 0;
  return (3.0 / (50.0 * 50.0)) * (q * q * q / 3.0 - p * p * p / 3.0);
}

double ShareLow(double p, double q) { return ShareExpression(std::clamp(p, 0.0, 50.0), std::clamp(q, 0.0, 50.0)); }

double ShareHigh(double p, double q) { return ShareExpression(std::clamp(p, -50.0, 0.0), std::clamp(q, -50.0, 0.0)); }

}  // namespace

// The first two parameters are weighted towards the middle of a 0 to 100 scale, the third evenly.
// For example 40 to 60 at width 0 gives 24.4 from each half, 48.8 percent.
int HabitablePercent(const int8_t lower[3], const int8_t upper[3], int width) {
  // Width 16 moves each end by 5 and width 25 by 9 (9.5 truncated). Zero is a separate case
  // because the formula would give -3 and narrow the range.
  const int t = width == 0 ? 0 : static_cast<int>(width * 0.5 - 3);
  double share[3];
  for (int i = 0; i < 2; ++i) {
    if (upper[i] == EnvImmune) {
      share[i] = 100;
      continue;
    }
    const double a = lower[i] - t, b = upper[i] + t;
    // The upper half is shifted by -100 to mirror the lower one; the clamps in both helpers drop
    // whatever the widening pushed outside the scale.
    share[i] = ShareLow(a, b) + ShareHigh(a - 100, b - 100);
  }
  if (upper[2] == EnvImmune) share[2] = 100;
  else share[2] = std::min(100, upper[2] + t) - std::max(0, lower[2] - t);
  // Multiplying three percentages needs a factor of 1/10000 to yield a percentage again: 50, 50
  // and 60 give 15. Adding 0.5 rounds to nearest.
  return static_cast<int>(share[0] * share[1] * share[2] * 0.0001 + 0.5);
}

TRacePointsView EvaluateRace(const TRaceControls& controls, bool readOnly, const std::string& prefix) {
  RaceRecord race;
  ControlsToRace(controls, race);
  TRacePointsView view;
  view.Points = CalcRacePoints(race);
  view.Text = prefix + " " + std::to_string(view.Points) + "  ";
  view.Colour = view.Points < 0 ? 128u : 0u;
  view.HabPlanets = std::to_string(HabitablePercent(race.EnvMin, race.EnvMax, 0)) + "%";
  // Bit 9 of the advantages selects the wider terraforming.
  view.HabTerr = std::to_string(HabitablePercent(race.EnvMin, race.EnvMax, (race.Advantage >> 9) & 1 ? 25 : 16)) + "%";
  view.FinishEnabled = view.Points >= 0 && !readOnly;
  return view;
}

// ---------------------------------------------------------------------------
// Pairs, filters, Finish and Open

int DisadvantagePartner(int advantage) {
  for (const auto& p : kPairs)
    if (p.advantage == advantage) return p.disadvantage;
  return -1;
}

int AdvantagePartner(int disadvantage) {
  for (const auto& p : kPairs)
    if (p.disadvantage == disadvantage) return p.advantage;
  return -1;
}

// Expects the box to hold its state after the click. Checking advantage 4 clears and disables
// disadvantage 2; unchecking it enables disadvantage 2 again but does not restore its check.
void AdvantageClicked(TRaceControls& c, int advantage) {
  const int partner = DisadvantagePartner(advantage);
  // Without a partner the index is -1 and must not reach the arrays.
  if (partner < 0) return;
  if (c.Advantage[advantage]) c.Disadvantage[partner] = false;
  c.DisadvantageEnabled[partner] = !c.Advantage[advantage];
}

void DisadvantageClicked(TRaceControls& c, int disadvantage) {
  const int partner = AdvantagePartner(disadvantage);
  if (partner < 0) return;
  if (c.Disadvantage[disadvantage]) c.Advantage[partner] = false;
  c.AdvantageEnabled[partner] = !c.Disadvantage[disadvantage];
}

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string FilterLoginEdit(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  std::string out = text.substr(begin, end - begin);
  FilterLoginText(out.data());
  // The filter works in place on the characters, so the string's size has to be brought back to
  // the first terminator.
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Unlike the login filter, this trims no trailing blanks.
std::string FilterRaceNameEdit(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlankChar(text[begin])) ++begin;
  std::string out = text.substr(begin);
  FilterRaceName(out.data());
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Empty text counts as blank, since all_of is true for an empty range.
bool IsBlankText(const std::string& text) { return std::all_of(text.begin(), text.end(), IsBlankChar); }

// The order decides which message comes first: name, login, then password. Only a record with all
// three filled in is compared with the own one, and an unchanged record closes without asking.
TFinishStep FinishStep(bool readOnly, const RaceRecord& controls, const RaceRecord& own) {
  if (readOnly) return TFinishStep::Close;
  if (IsBlankText(FieldText(controls.RaceName, sizeof controls.RaceName))) return TFinishStep::BlankName;
  if (IsBlankText(FieldText(controls.LognName, sizeof controls.LognName))) return TFinishStep::BlankLogin;
  if (IsBlankText(FieldText(controls.Password, sizeof controls.Password))) return TFinishStep::BlankPassword;
  return controls == own ? TFinishStep::Close : TFinishStep::AskSave;
}

bool OpenAsksFirst(bool readOnly, const RaceRecord& controls, const RaceRecord& own) {
  return !readOnly && !(controls == own);
}

// A second press while a button is held is ignored and does not restart the delay.
void TAutoRepeat::Press(int button) {
  if (Held >= 0) return;
  Held = button;
  Ticks = 0;
}

bool TAutoRepeat::Tick() {
  if (Held < 0) return false;
  // Ticks counts from 0 to 5 over the first five calls, which answer false, then stays at 5 so
  // every later call answers true until release. Release leaves the count alone; the next Press
  // resets it.
  if (Ticks < 5) {
    ++Ticks;
    return false;
  }
  return true;
}

}  // namespace Game
