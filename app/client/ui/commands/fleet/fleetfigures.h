// What the fleet information and merge pages show of a fleet, without a
// screen: the totals over its ship groups, the read-out texts, which of the
// split buttons apply, a group's damage bar, and the own fleets at its point
// that may merge into it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Game {

class TFleet;
class TPlayerTechnology;

struct TFleetFigures {
  int64_t Armour = 0;
  int64_t Shield = 0;
  int64_t Sweep = 0;
  double Power = 0.0;
  // Sum of the damaged groups' mean damage percentages, and their count.
  double DamageSum = 0.0;
  int DamagedGroups = 0;
};

// Totals over the groups whose design exists; shields with the technologies
// given (null: none counted).
TFleetFigures SumFleetFigures(const TFleet& fleet, const TPlayerTechnology* technologies);

// The read-outs; none is the text for an absent value.
std::string DamageText(const TFleetFigures& f, const std::string& none);
std::string PowerText(const TFleetFigures& f, const std::string& none);
std::string SweepText(const TFleetFigures& f, const std::string& none);
std::string CloakText(int cloak, const std::string& none);
// Normal and penetrating range against the display limit (whole light years).
std::string ScanRangeText(int32_t normal, int32_t penetrating, int32_t limit, const std::string& none);

// Which immediate split buttons apply to a fleet.
struct TSplitButtons {
  bool Sample = false, Design = false, All = false;
};
TSplitButtons SplitButtonsFor(const TFleet& fleet);

// The damage bar of a group in percent of its armour (0 without damage or
// without the design's armour).
int GroupDamagePercent(const TFleet& fleet, uint8_t group);

// A fleet that may be merged into the selected one, with its line text.
struct TMergeCandidate {
  TFleet* Fleet = nullptr;
  std::string Text;
};
std::vector<TMergeCandidate> MergeCandidates(const TFleet& fleet, uint8_t self);

}  // namespace Game
