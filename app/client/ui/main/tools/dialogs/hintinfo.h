// The hint pop-up: pressing a figure (population, mines, factories, resources,
// environment, minerals of a planet, the race image of an object, the ships of
// a fleet, some table cells) opens a small borderless window at the mouse with
// the figure explained in words. It composes its text from templates of the
// language's "CONTROLS.TXT" (sections InfoPopul, InfoEnvr, InfoMinr,
// InfoPStatus, InfoPlayer, InfoFleet), sizes itself to the text and closes when
// the mouse button is released. It never changes the model.
//
// A template is a printf format from outside: it is used only when it fits its
// arguments (the checked formatter); otherwise the built-in text is used. A
// missing (empty) template adds nothing.
#pragma once
#include <QDialog>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"

class QLabel;

namespace Game {

class TObject;
class TPlanet;
class TFleet;

// What is explained.
enum : int32_t {
  hkPopulation = 0,
  hkMines = 1,
  hkFactories = 2,
  hkResources = 3,
  hkEnvironment = 4,
  hkMinerals = 5,
  hkPlayer = 6,
  hkPlayerNumber = 7,
  hkDesigns = 8,
  hkDamage = 9,
  hkRealTime = 10,
};

// The figures of a planet the pop-up reads (the planet model fills them).
struct THintPlanet {
  bool Present = true;  // false: no planet to explain (kinds 0 to 5 show nothing)
  TString Name;         // the planet's display name
  uint8_t Owner = 0;
  uint8_t Flags = 0;  // 0x20: its surface minerals are known
  uint32_t Population = 0;
  int8_t Habitability = 0;  // percent
  int8_t Environment[3] = {};
  int32_t Surface[3] = {};        // kT
  uint8_t Concentration[3] = {};  // 0: unknown
  // The building record of an own planet.
  bool HasBuilding = false;
  uint16_t Mines = 0;
  uint16_t Factories = 0;
  int8_t PairA[2] = {};   // the two i8 at offsets 7 and 8 of the record
  int16_t PairB[2] = {};  // the two i16 at offsets 9 and 11
  bool QueueStartsWithPercentItem = false;
  // The population loss for a population and a capacity; the terraforming
  // reach of a parameter and the habitability after it, with the self
  // player's technology.
  std::function<int32_t(uint32_t population, int32_t capacity)> PopulationLoss;
  int32_t TerraformReach[3] = {};
  int32_t TerraformedHabitability[3] = {};
};

// The self player's race numbers the pop-up reads.
struct THintRace {
  int8_t MaxGrowthYRate = 0;
  int16_t NColonistYTo1Resource = 0;
  int16_t NResourceYFrom10Factory = 0;
  int16_t NFactoryWork10000 = 0;
  int16_t NMineralYFrom10Mine = 0;
  int16_t NMineWork10000 = 0;
  int8_t Low[3] = {};  // 102: immune to the parameter
  int8_t High[3] = {};
};

// A player as kinds 6 and 7 show it.
struct THintPlayer {
  bool Exists = false;
  uint8_t Number = 0;
  bool IsSelf = false;
  int8_t Relation = 0;
  uint8_t Place = 0;       // the place of the latest score record; 0: none
  int32_t Places = 0;      // the number of places, from the self player's record
  uint32_t TimeStamp = 0;  // model time
};

// A ship group of a fleet: its design in the owner's list (Known false when the
// design is not there) and the damage of each damaged ship.
struct THintGroup {
  bool Known = false;
  TString DesignName;
  int32_t Armour = 0;
  int32_t Count = 0;
  std::vector<float> Damage;
};

// Everything one pop-up may read. The caller fills what its kind needs.
struct THintFacts {
  THintPlanet Planet;
  THintRace Race;
  THintPlayer Player;
  std::vector<THintGroup> Groups;
  uint32_t Value = 0;  // kind 10: a span of game time
  uint32_t ModelTime = 0;
  uint32_t GameDataVersion = 15;  // the server's game data version
};

// The 38 templates, key by key.
struct THintTexts {
  // InfoPopul
  TString SOPopul, AOPopul, NOPopul, OSupport, CSupport, ASupport, Grow, SKill, OKill, SDied;
  // InfoEnvr
  TString Current, Prefer, Possess, IfChange, Away, Outside, Immunity;
  // InfoMinr
  TString OnSurface, Concentration, MiningRate, Unknown;
  // InfoPStatus
  TString HaveMine, MayMine, WorkMine, HaveFact, MayFact, WorkFact, HaveRes, WorkRes, WorkRes1, WorkRes2, WorkRes3,
      AllRschRes, AllBuldRes;
  // InfoPlayer
  TString Rate, Age;
  // InfoFleet
  TString Design, Ship;

  // Reads the keys from a "CONTROLS.TXT" (absent keys give empty texts).
  void Load(const std::string& path);
};

// The value of environment index (0 .. 100) of a parameter with its unit:
// "%.2f%s" for gravity, "%.0f%s" for the other two.
std::string FormatEnvironmentValue(int32_t index, int32_t parameter);

// The text of a pop-up. `measure` gives the pixel size of one line (for kinds
// 5 to 9, which keep the widest line in width and add up heights); null
// measures nothing.
struct THintText {
  std::string Text;
  int32_t Width = 0;   // kinds 5 to 9: widest line
  int32_t Height = 0;  // kinds 5 to 9: the lines' heights
};
THintText ComposeHint(int32_t kind, int32_t index, const THintFacts& facts, const THintTexts& texts,
                      const std::function<QSize(const std::string&)>& measure = nullptr);

// Where the pop-up goes: its right edge at x (its left not below 0), its top at y.
QRect PlaceHint(int32_t x, int32_t y, int32_t width, int32_t height);

class TFHintInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TFHintInfo(QWidget* owner = nullptr);

  void FormCreate();
  // Composes, sizes and places the pop-up; the text becomes DrawRegion's caption.
  void FormShow();

  int32_t HintKind = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t Index = 0;
  THintFacts Facts;
  THintTexts Texts;
  QLabel* DrawRegion = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};

// Shows a pop-up for the facts modally at a screen point and deletes it after.
void ShowHintInfoFacts(const THintFacts& facts, int32_t kind, int32_t index, int32_t x, int32_t y);

// What a pop-up reads of the live model: the self player's race numbers, the
// model time and the server's game data version always; the planet's figures
// when a planet is given; the player of kinds 6 (the object's owner) and 7
// (the value); the fleet's ship groups with their designs in the owner's list.
// Kind 0 given a fleet explains the planet the fleet stands at, if any.
THintFacts MakeHintFacts(int32_t kind, const TObject* object, const TPlanet* planet, const TFleet* fleet,
                         int32_t value);

// The entry points of the panels, tables and dialogs: each shows the pop-up
// for its kind at a screen point (the press of the mouse) until the button is
// released. The object of ShowHintInfo is both the planet (when it is one)
// and the object; ShowHintInfoFleet's fleet is both the fleet and the object;
// ShowHintInfoRace takes the object only; ShowHintInfoValue a value (a player
// number or a span of game time).
void ShowHintInfo(TObject* object, int32_t kind, int32_t index, int32_t x, int32_t y);
void ShowHintInfoFleet(TFleet* fleet, int32_t kind, int32_t index, int32_t x, int32_t y);
void ShowHintInfoRace(TObject* object, int32_t kind, int32_t index, int32_t x, int32_t y);
void ShowHintInfoValue(int32_t value, int32_t kind, int32_t x, int32_t y);

}  // namespace Game
