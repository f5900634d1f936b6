// How the main window reaches the table windows: the game context owns the
// five windows through a TTableWindows, whose methods the program start
// installs as the main menu's items, and which it installs as the link by
// which the world model and the game session reach the tables' models.
#pragma once

#include "client/ui/main/frame/tablewindowlink.h"

class QRect;
class QWidget;

namespace Platform {
class TIniFile;
}

namespace Game {

class TFFleetTable;
class TFOtherTable;
class TFPlanetTable;
class TFPlayerRel;
class TFScore;
class TListObject;
class TTableLayout;

// The table windows made at start (null before and after): each method does
// nothing for a window that is not there.
class TTableWindows final : public TTableWindowLink {
 public:
  TFPlanetTable* FPlanetTable = nullptr;
  TFFleetTable* FFleetTable = nullptr;
  TFOtherTable* FOtherTable = nullptr;
  TFScore* FScore = nullptr;
  TFPlayerRel* FPlayerRel = nullptr;

  // Shows a table beside the map (raised when it is already shown). A table
  // without a place of its own (none saved, or one saved for a screen this
  // one cannot hold) opens at its first place on the screen.
  void ShowPlanetTable();
  void ShowFleetTable();
  void ShowOtherTable();
  // Shows the window modally.
  void ShowScoreWindow();
  void ShowPlayerRelations();
  // The planet, fleet and other-object tables read the world anew.
  void RefreshObjectTables();
  // Reads the tables' layouts from the interface settings and places the
  // table windows as they say.
  void LoadTableSettingsAndPlaceWindows(Platform::TIniFile& ini);

  // An object leaves the world: its rows go from the fleet or the
  // other-object table; a run of removals takes them when it ends.
  void RemoveFleetRows(TListObject* object) override;
  void RemoveOtherRows(TListObject* object) override;
  void BeginRemovalRun() override;
  void EndRemovalRun() override;
  // The game session closes: every table model goes before the world does.
  void CloseTableModels() override;
};

// The table windows' places and sizes travel with their layouts in the
// interface settings: the window's bounds are kept in the layout whenever it
// moves, is resized or closes (and the settings are written when it closes,
// so that a client ended without its closing save keeps them), and what a
// load of the settings asks of the window is done at once.
void KeepWindowPlace(QWidget* window, TTableLayout& layout);
// The place of the planet (cascade 0), fleet (1) and other-object (2) table
// on a screen's free area the first time it opens: a size that shows a good
// number of rows on any screen, the three windows cascaded so that none
// hides another's title.
QRect FirstTablePlace(const QRect& screen, int cascade);

}  // namespace Game
