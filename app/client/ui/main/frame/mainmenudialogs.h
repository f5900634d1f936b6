// The windows the main menu opens that are built above the main window: the
// program start installs their answer (TProgramMenuDialogs, app/orvane). The
// default opens nothing, so an item does nothing until then.
#pragma once

class QWidget;

namespace Game {

class TMainMenuDialogs {
 public:
  virtual ~TMainMenuDialogs() = default;
  virtual void ChangeParameters() {}
  // The design window (Design) and the technology browser (Technologies).
  virtual void Design() {}
  virtual void Technologies() {}
  virtual void About(QWidget* owner) { (void)owner; }
  // The help window on the item's topic (301 the introduction, 300 the
  // player's guide).
  virtual void Help(QWidget* owner, int topic) {
    (void)owner;
    (void)topic;
  }
  virtual void Research() {}
  // The race wizard on the last race file, and read-only on the open game's race.
  virtual void RaceWizard() {}
  virtual void ViewRace() {}
  // The planet, fleet and other-object tables (shown beside the map), the
  // score and the relations windows (modal).
  virtual void PlanetTable() {}
  virtual void FleetTable() {}
  virtual void OtherTable() {}
  virtual void Score() {}
  virtual void PlayerRelations() {}
};

// The installed answer, or the default; null installs the default again.
TMainMenuDialogs& MainMenuDialogs();
void SetMainMenuDialogs(TMainMenuDialogs* dialogs);

}  // namespace Game
