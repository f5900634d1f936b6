// The technology information panel: what the panel of every technology item
// shows (name, icon with the ownership mark, required science levels with the
// research still needed, the four costs and the race restriction line),
// filled into the named controls of a technology browser or preview form.
// Each item class then draws its own properties (componentpanels.h).
//
// The model has this as a virtual operation of the item; the model carries
// no windows, so here it is a free function that takes the item first.
//
// Controls of the form, found by name:
//   vFullName label   the item's name
//   imgTech   image   the icon and the ownership mark
//   vFS0..5   labels  the required level per science field ("--" for none)
//   sFS0..5   labels  the field captions: black when the own player has the
//                     level, maroon when not
//   vMineral0..3      the four costs
//   vReschCost label  optional: the research points still needed; shown with
//                     its caption sReschCost only when some are needed
//   vShortMemo label  the race restriction line, black when the own race may
//                     use the item, maroon when not
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"
#include "platform/gdi/colors.h"

class QWidget;
class QLabel;

namespace Game {

class TBaseTechnology;
class TPlayer;

// Fills the common controls. starbase: non-zero when the item is shown as part
// of a starbase (most costs are halved); raceType: the icon band of the shown
// player's pictures; shown: the player whose item it is (null for a catalogue
// item), for the icon's ownership mark. Every control but vReschCost must be there: a missing one
// is reported as "component %s not found" and then nothing is filled (false).
bool ShowBaseInfo(const TBaseTechnology& item, QWidget* form, uint8_t starbase, uint8_t raceType, const TPlayer* shown);

// The restriction line of the item for a race with those advantage and
// disadvantage masks, and its colour; empty when no rule names the race.
TString RestrictionLine(const TBaseTechnology& item, uint16_t advantages, uint16_t disadvantages,
                        Platform::TColor& colour);

// Shows a label's text in that colour.
void SetLabelColour(QLabel* label, Platform::TColor colour);

}  // namespace Game
