// The program's answer to the main menu's items that open windows built above
// the main window (TMainMenuDialogs): the game context owns it beside the
// windows it opens, and the program start installs it once the context exists
// and removes it at the end.
#pragma once

#include "client/ui/main/frame/mainmenudialogs.h"

namespace Game {

struct TStartupWindows;

class TProgramMenuDialogs final : public TMainMenuDialogs {
 public:
  // windows: the game context's, kept while this answer lives.
  explicit TProgramMenuDialogs(TStartupWindows& windows) : m_Windows(windows) {}

  void ChangeParameters() override;
  void Design() override;
  void Technologies() override;
  void About(QWidget* owner) override;
  void Help(QWidget* owner, int topic) override;
  void Research() override;
  void RaceWizard() override;
  void ViewRace() override;
  void PlanetTable() override;
  void FleetTable() override;
  void OtherTable() override;
  void Score() override;
  void PlayerRelations() override;

 private:
  TStartupWindows& m_Windows;
};

}  // namespace Game
