// The race wizard's logic without a screen: what the controls hold as a plain
// value (TRaceControls), how a race record is shown in them and built from
// them, the points line, the habitability figures, the Finish and Open rules,
// the advantage/disadvantage pairs, the text filters of the edits, the range
// gauge's steps and the auto-repeat of the environment buttons. The window
// (race.h) lays these out and forwards its events here.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/config/racerecord.h"
#include "client/ui/commands/planet/gaugerange.h"

namespace Game {

constexpr int RaceAdvantageCount = 15;
constexpr int RaceDisadvantageCount = 13;
constexpr int RaceTypeCount = 6;
// The value of an immune environment parameter at both ends of its range.
constexpr int8_t EnvImmune = 102;

// What the wizard's controls hold.
struct TRaceControls {
  std::string RaceName, LognName, Password;  // the edits' texts
  int RaceType = 0;                          // checked predefined button, -1 none
  int Style = 0;                             // udStyles position
  int Emblem = 0;                            // udEmblems position
  int RemainderTo = 0;                       // cbRmdSent entry, -1 none
  bool Immune[3] = {};
  TGaugeRange Gauge[3];
  std::string Growth = "1";  // eMaxGrowthYRate's text
  std::string Economy[7];    // the Step 3 edits' texts
  bool Advantage[RaceAdvantageCount] = {};
  bool AdvantageEnabled[RaceAdvantageCount];
  bool Disadvantage[RaceDisadvantageCount] = {};
  bool DisadvantageEnabled[RaceDisadvantageCount];
  int FS[6] = {};  // +1 extra, 0 standard, -1 less, 2 none checked

  TRaceControls();
};

// Shows the record in the controls (the predefined button of a race type
// without one is rbRace0; an immune parameter's gauge is disabled and keeps
// the range the record holds, within the gauge's limits).
void RaceToControls(const RaceRecord& race, TRaceControls& controls);
// Builds a record from the controls; every field they do not cover is 0.
void ControlsToRace(const TRaceControls& controls, RaceRecord& race);

// The leading decimal integer of a text (after blanks, an optional sign); 0
// when it has none.
int32_t LeadingInteger(const std::string& text);

// The share, in whole percent, of planets whose three environment values lie
// in the given ranges once each range is widened by terraforming of the given
// width (0: none; 16 standard, 25 with total terraforming).
int HabitablePercent(const int8_t lower[3], const int8_t upper[3], int width);

// What the points line, the habitability labels and Finish show.
struct TRacePointsView {
  int32_t Points = 0;
  std::string Text;        // the points line
  uint32_t Colour = 0;     // 0x00BBGGRR: maroon (128) below 0, else black
  std::string HabPlanets;  // "NN%"
  std::string HabTerr;     // "NN%"
  bool FinishEnabled = false;
};
// prefix is the "plRmdPoint" text; it goes through the checked formatter.
TRacePointsView EvaluateRace(const TRaceControls& controls, bool readOnly, const std::string& prefix);

// The disadvantage an advantage excludes, and the other way round; -1 none.
int DisadvantagePartner(int advantage);
int AdvantagePartner(int disadvantage);
// A click on advantage i (or disadvantage j): its partner is unchecked and
// disabled when the box is now checked, enabled again when it is not.
void AdvantageClicked(TRaceControls& controls, int advantage);
void DisadvantageClicked(TRaceControls& controls, int disadvantage);

// The edits' filters: a login or password loses its leading and trailing
// blanks and is cut at its first character outside 0-9 A-Z; a race name loses
// its leading blanks and is cut at its first character outside its set.
std::string FilterLoginEdit(const std::string& text);
std::string FilterRaceNameEdit(const std::string& text);

// An empty text or one of blanks only.
bool IsBlankText(const std::string& text);

// What Finish does with the controls' record against the own record.
enum class TFinishStep { Close, BlankName, BlankLogin, BlankPassword, AskSave };
TFinishStep FinishStep(bool readOnly, const RaceRecord& controls, const RaceRecord& own);
// Whether Open first asks to save unsaved changes.
bool OpenAsksFirst(bool readOnly, const RaceRecord& controls, const RaceRecord& own);

// The auto-repeat of the environment buttons: a press makes a button the held
// one when none is; each 100 ms tick answers whether the held button steps
// again (from the sixth tick after the press on, every tick); a release on
// any of them ends it.
struct TAutoRepeat {
  int Held = -1;
  int Ticks = 0;
  void Press(int button);
  bool Tick();
  void Release() { Held = -1; }
};

}  // namespace Game
