// How the main window reaches the table windows: the program start installs
// these as the main menu's items and as the hooks by which the world model
// and the game session reach the tables' models.
#pragma once

class QRect;
class QWidget;

namespace Platform {
class TIniFile;
}

namespace Game {

class TListObject;
class TTableLayout;
class TTableWindowLink;

// Shows a table beside the map (raised when it is already shown). A table
// without a place of its own (none saved, or one saved for a screen this one
// cannot hold) opens at its first place on the screen.
void ShowPlanetTable();
void ShowFleetTable();
void ShowOtherTable();
// Shows the window modally.
void ShowScoreWindow();
void ShowPlayerRelations();
// An object leaves the world: its rows go from the fleet or the other-object table.
void RemoveFleetTableRows(TListObject* object);
void RemoveOtherTableRows(TListObject* object);
// The game session closes: every table model goes before the world does.
void CloseTableModels();
// The two removals and the close as the link the main window's hosts use;
// the program start installs it.
TTableWindowLink& TableWindowsAnswer();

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
// Reads the tables' layouts from the interface settings and places the
// table windows as they say.
void LoadTableSettingsAndPlaceWindows(Platform::TIniFile& ini);

}  // namespace Game
