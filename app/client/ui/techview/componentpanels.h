// The description panels of the technology item classes: after the common
// information panel (techinfo.h) each class draws its own properties into
// the form's image control "vDescr": its values beside its category's
// captions, its explanation (memo) with the values filled in, and for
// engines and planetary defences a chart (panelcharts.h).
//
// The model has these as the item classes' virtual operation; the model
// carries no windows, so here each is a free function that takes the item
// first, and ShowInfo of a TBaseTechnology chooses the one of the item's class.
//
// Layout of vDescr (R its client rectangle, cx half its width): rows of
// "caption:" ending at cx with the value at cx + 4, the first row 2 pixels
// below the top (stargate and mass driver: at the top), 1.3 text heights
// apart; the memo word-wrapped below the rows, at the bottom, or over the
// whole panel, by class.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"
#include "client/model/players/tech/components.h"

class QWidget;

namespace Game {

class TPlayer;

// The whole panel of the item by its class, for shown, the player whose item
// it is (null for a catalogue item). A planetary production entry has the
// common panel only.
void ShowInfo(const TBaseTechnology& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);

// The panel of each class: the common panel, then vDescr. A form without
// vDescr is reported ("component %s not found") and gets nothing more.
void ShowInfo(const TShipHull& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipEngine& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipShield& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipArmor& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipScanner& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipBeamWeapon& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipTorpedo& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipBomb& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipMineBlow& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipMiningRobot& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipMechanical& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TShipElectrical& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TOrbitalHull& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TOrbitalStargate& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TOrbitalMassDrive& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TPlanetaryScanner& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TPlanetaryDefence& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);
void ShowInfo(const TPlanetaryTerraforming& item, QWidget* form, uint8_t starbase, uint8_t raceType,
              const TPlayer* shown);
void ShowInfo(const TPlanetaryQueue& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);

// The two range texts of a scanner: within half a sector's side d (in light
// years) a range shows as its number; beyond it as d followed by the range in
// units of d, e.g. "12(2.0)". The second range shows plainly while the first
// is within d.
void ScannerRangeTexts(int32_t first, int32_t second, TString& firstText, TString& secondText);

}  // namespace Game
