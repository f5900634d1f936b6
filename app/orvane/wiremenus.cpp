/*
 * Routes the main menu's choices to windows that already exist: a call passes a window from the
 * shared startup windows to the function that shows it, or asks their Tables member to show one.
 * About and Help are the exceptions, working from the caller's owner widget and no stored window.
 * Nothing is created or remembered here, so the referenced startup windows must outlive this
 * object.
 */
#include "orvane/wiremenus.h"

#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/help/help.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/tables/tablewindows.h"
#include "orvane/startupwindows.h"

namespace Game {

void TProgramMenuDialogs::ChangeParameters() { ShowParamsDialog(m_Windows.FParams); }
void TProgramMenuDialogs::Design() { ShowModalWindow(m_Windows.FCmdDesign); }
void TProgramMenuDialogs::Technologies() { ShowModalWindow(m_Windows.FTechnology); }
void TProgramMenuDialogs::About(QWidget* owner) { ShowAboutBox(owner); }
void TProgramMenuDialogs::Help(QWidget* owner, int topic) { ShowHelp(owner, topic); }
void TProgramMenuDialogs::Research() { ShowResearchWindow(m_Windows.FResearch); }
void TProgramMenuDialogs::RaceWizard() { ShowRaceWizard(m_Windows.FRaceWizard); }
// RaceWizard and ViewRace share the one wizard window, so what either puts there is in the window
// the other opens.
void TProgramMenuDialogs::ViewRace() { ViewRaceInWizard(m_Windows.FRaceWizard); }
void TProgramMenuDialogs::PlanetTable() { m_Windows.Tables.ShowPlanetTable(); }
void TProgramMenuDialogs::FleetTable() { m_Windows.Tables.ShowFleetTable(); }
void TProgramMenuDialogs::OtherTable() { m_Windows.Tables.ShowOtherTable(); }
void TProgramMenuDialogs::Score() { m_Windows.Tables.ShowScoreWindow(); }
void TProgramMenuDialogs::PlayerRelations() { m_Windows.Tables.ShowPlayerRelations(); }

}  // namespace Game
