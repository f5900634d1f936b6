// The main window's keyboard accelerator tables: a key becomes a command number
// before any control sees it. "Game_HKey" is used in the normal state,
// "Game_SHKey" while a modal window opened from the main window is showing.
#pragma once
#include <QKeyEvent>
#include <cstddef>
#include <cstdint>

namespace Game {

// Commands of the accelerators.
enum : uint16_t {
  cmZoomIn = 10000,          // keypad +
  cmZoomOut = 10001,         // keypad -
  cmProductQueue = 10002,    // Ctrl+Q
  cmNeighbours = 10003,      // Ctrl+W
  cmFleetSplit = 10004,      // Ctrl+E
  cmObjectPage = 10005,      // Ctrl+A
  cmCommandArea = 10006,     // Ctrl+S
  cmFleetItems = 10007,      // Ctrl+D
  cmEvents = 10008,          // Ctrl+Z
  cmMail = 10009,            // Ctrl+X
  cmNoAction = 10010,        // Ctrl+C
  cmPreviousObject = 10011,  // Ctrl+Backspace
  cmServers = 10012,         // F11
  cmTechnology = 10013,      // F2 (modal table)
  cmServerRefresh = 10014,   // F5 (modal table)
  cmMapRefresh = 10015,      // F12
  cmDesign = 10016,          // F3 (modal table)
  cmFleetMerge = 10017,      // Ctrl+R
};

struct TAccelEntry {
  int key;       // Qt key code
  bool control;  // Ctrl held: a letter entered as a control character
  bool keypad;   // a key of the numeric keypad
  uint16_t command;
};

struct TAccelTable {
  const TAccelEntry* entries;
  size_t count;
};

// The table of that resource name ("Game_HKey", "Game_SHKey", any case); null
// when the program has none of that name.
const TAccelTable* LoadAccelerators(const char* name);

// The command of a key press (or of its shortcut override), 0 when the table has none for it (or no table).
// A control-character entry matches its letter with Ctrl held, Shift or not;
// the other keys match only without Ctrl, Shift and Alt.
uint16_t TranslateAccelerator(const TAccelTable* table, const QKeyEvent& e);

}  // namespace Game
