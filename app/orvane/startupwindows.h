// The windows the game context makes at start and keeps for the whole run,
// as those that open or notify them find them: each pointer is set when its
// window is made and cleared before it goes (null before and after, when
// whatever would open the window does nothing). The context owns the windows;
// the program start, the menu's answer and the context's services read them
// here.
#pragma once

#include "client/ui/battle/bboard.h"
#include "client/ui/main/tools/filters/maptooldialogs.h"
#include "client/ui/tables/tablewindows.h"

namespace Game {

class TFCmdDesign;
class TFParams;
class TFProductQueue;
class TFRaceWizard;
class TFResearch;
class TFTechnology;

struct TStartupWindows {
  TFRaceWizard* FRaceWizard = nullptr;
  TFTechnology* FTechnology = nullptr;
  TFCmdDesign* FCmdDesign = nullptr;
  TFResearch* FResearch = nullptr;
  TFProductQueue* FProductQueue = nullptr;
  TFParams* FParams = nullptr;
  // The battle viewer, with the answers the model and the main window get.
  TBattleViewer BattleViewer;
  // The planet, fleet and other-object tables, the score and the relations.
  TTableWindows Tables;
  // The star map's tool dialogs, which the main window's tool bar opens.
  TMapToolDialogs ToolDialogs;
};

}  // namespace Game
