// The star map's tool dialogs as the main window opens them: the find dialog
// (View / Find), and from the tool bar the grid, the scanner ranges, the map
// refresh and the eight filters. The game context
// makes the dialogs after the main window and owns them; it hands the tool
// bar this table, which it fills as it makes them and empties before they go,
// so a button or item looks its dialog up at the click (none: the click does
// nothing).
#pragma once

namespace Game {

class TDlgEnemyFleets;
class TDlgFAMove;
class TDlgFMarker;
class TDlgFRace;
class TDlgFSMove;
class TDlgGreed;
class TDlgMField;
class TDlgPath;
class TDlgScanner;
class TDlgSelfFleets;
class TFFind;
class TFMRefresh;

struct TMapToolDialogs {
  TFFind* FFind = nullptr;
  TDlgGreed* DlgGreed = nullptr;
  TDlgScanner* DlgScanner = nullptr;
  TDlgPath* DlgPath = nullptr;
  TDlgMField* DlgMField = nullptr;
  TDlgFMarker* DlgFMarker = nullptr;
  TDlgFSMove* DlgFSMove = nullptr;
  TDlgSelfFleets* DlgSelfFleets = nullptr;
  TDlgFAMove* DlgFAMove = nullptr;
  TDlgEnemyFleets* DlgEnemyFleets = nullptr;
  TDlgFRace* DlgFRace = nullptr;
  TFMRefresh* FMRefresh = nullptr;
};

}  // namespace Game
