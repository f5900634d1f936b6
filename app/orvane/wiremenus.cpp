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

namespace Game {

namespace {

class TProgramMenuDialogs final : public TMainMenuDialogs {
 public:
  void ChangeParameters() override { ShowParamsDialog(FParams); }
  void Design() override { ShowModalWindow(FCmdDesign); }
  void Technologies() override { ShowModalWindow(FTechnology); }
  void About(QWidget* owner) override { ShowAboutBox(owner); }
  void Help(QWidget* owner, int topic) override { ShowHelp(owner, topic); }
  void Research() override { ShowResearchWindow(FResearch); }
  void RaceWizard() override { ShowRaceWizard(); }
  void ViewRace() override { ViewRaceInWizard(); }
  void PlanetTable() override { ShowPlanetTable(); }
  void FleetTable() override { ShowFleetTable(); }
  void OtherTable() override { ShowOtherTable(); }
  void Score() override { ShowScoreWindow(); }
  void PlayerRelations() override { ShowPlayerRelations(); }
};

}  // namespace

TMainMenuDialogs& ProgramMenuDialogs() {
  static TProgramMenuDialogs dialogs;
  return dialogs;
}

}  // namespace Game
