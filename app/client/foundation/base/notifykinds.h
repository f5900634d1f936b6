// The names of the model notifications (notify.h): every kind and, per kind,
// its sub-kinds. Senders pass these names to NotifyMainForm and
// PostNotifyMainForm, and every window that reads a notification switches on
// them. Kinds 6 to 9 are the numbers of the server message classes whose
// changes they announce; kind 0 belongs to the main window's own views.
#pragma once
#include <cstdint>

namespace Game {

// Kinds.
enum : uint8_t {
  nkMain = 0,        // the main window's own views (sub-kinds mn...)
  nkPlayers = 6,     // the players (sub-kinds pn...)
  nkDesigns = 7,     // the designs (sub-kinds dn...)
  nkResearch = 8,    // the research (sub-kinds rn...)
  nkTechnology = 9,  // the technologies (sub-kinds tn...)
};

// Sub-kinds of nkMain; the value is 0 unless said otherwise.
enum : uint8_t {
  mnServerList = 0,       // the server-list window fills its list
  mnServerInfo = 1,       // the server-list window shows the chosen game's information
  mnServerState = 2,      // the server-list window refreshes its buttons
  mnFocus = 3,            // the map focus changed: status panels and summary
  mnSelection = 4,        // the selected own object changed: summary and command panel
  mnNeighbours = 5,       // the neighbour list of the selection or of the focus changed
  mnNeighbourSizes = 6,   // the neighbours panel updates the list it shows
  mnQueueChanged = 7,     // the selected planet's production queue changed (value: the planet)
  mnQueueRebuilt = 8,     // the selected planet's queue was sent in full or built from (value: the planet)
  mnFleetTasks = 9,       // the fleet task page reloads the selected fleet's waypoints
  mnFleetWayPoints = 10,  // the fleet task page brings its copies' first waypoints up to date
  mnBattlePlans = 12,     // the fleet information page updates its battle-plan selector
  mnEventsChanged = 13,   // the event store changed
  mnMailChanged = 14,     // the mail store changed
  mnViewReset = 15,       // the session's view was reset: the main window retitles itself
  mnBattleShown = 16,     // the battle viewer is shown when it is hidden
};

// Sub-kinds of nkPlayers.
enum : uint8_t {
  pnList = 1,      // the player list changed
  pnDropped = 2,   // a player was dropped
  pnRaceName = 3,  // a player's race name changed (value: the player number)
  pnEmblem = 4,    // a player's emblem changed (value: the player number)
  pnLanguage = 5,  // a player's language changed (value: the player number)
  pnRelation = 6,  // relations or status changed (value: the player number, or 0 for all)
  pnScores = 10,   // the scores changed
};

// Sub-kinds of nkDesigns.
enum : uint8_t {
  dnOwn = 1,       // the own designs were replaced (value: the self player number)
  dnChanged = 2,   // a player's designs changed (value: the player number)
  dnDropped = 3,   // a design was dropped (value: the owner's number, or 0)
  dnCounters = 4,  // a design's build data was refreshed (value: the slot number)
  dnRelation = 5,  // a design's alias or relation changed
};

// Sub-kinds of nkResearch.
enum : uint8_t {
  rnNewLevel = 1,  // a new level was reached
  rnArtefact = 2,  // an artefact was found
  rnRefresh = 3,   // the research was refreshed
  rnFullInfo = 4,  // the research arrived in full, or was loaded
};

// Sub-kinds of nkTechnology.
enum : uint8_t {
  tnSelfAdded = 1,     // the own technologies changed (value: the self player number)
  tnAlienAdded = 2,    // another player's technology became known (value: a player number)
  tnAlienCleared = 3,  // the marks of alien technologies were cleared (value: the self player number)
};

}  // namespace Game
