// How the main window reaches the table windows: the program start installs
// these as the main menu's items and as the hooks by which the world model
// and the game session reach the tables' models.
#pragma once

namespace Game {

class TListObject;

// Shows a table beside the map (raised when it is already shown).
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

}  // namespace Game
