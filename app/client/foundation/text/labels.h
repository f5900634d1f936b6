// The label tables of the language in use: the named values of the game (object
// types, time units, minerals, fleet tasks, server states, ...) read from the
// language's "ELEMENT.TXT", one INI section per enumeration. Entry i of a table
// is the key "F%02d" (or "M%02d", "S%02d", "T%02d" for the other variants) of
// its section. Every reader keeps its index below the table's count.
//
// The tables are filled once at start by LoadElementLabels and read only on the
// user-interface thread afterwards. A missing key or section is an empty text.
#pragma once
#include "client/foundation/base/tstring.h"

namespace Game {

// Map object kinds by type code (1 deep space .. 9 marker).
constexpr int lblObjectTypeCount = 10;
extern TString lblObjectTypeF[lblObjectTypeCount];

// Time units 0 second .. 5 year: F singular, M plural.
constexpr int lblTimeCount = 6;
extern TString lblTimeF[lblTimeCount];
extern TString lblTimeM[lblTimeCount];
// The caption put before a real-time duration (key "RT").
extern TString lblTimeRT;

// Galaxy shapes.
constexpr int lblGalaxyTypeCount = 4;
extern TString lblGalaxyTypeF[lblGalaxyTypeCount];

// The three planet environment parameters: F name, S short name, M unit.
constexpr int lblEnvironmentCount = 3;
extern TString lblEnvironmentF[lblEnvironmentCount];
extern TString lblEnvironmentS[lblEnvironmentCount];
extern TString lblEnvironmentM[lblEnvironmentCount];

// The three minerals: F name, S short name.
constexpr int lblMineralCount = 3;
extern TString lblMineralF[lblMineralCount];
extern TString lblMineralS[lblMineralCount];

// Kinds of transportable cargo: F name, S short name.
constexpr int lblMovingMineralCount = 5;
extern TString lblMovingMineralF[lblMovingMineralCount];
extern TString lblMovingMineralS[lblMovingMineralCount];

// Parts of a construction cost: F name, S short name.
constexpr int lblConstructionCostCount = 4;
extern TString lblConstructionCostF[lblConstructionCostCount];
extern TString lblConstructionCostS[lblConstructionCostCount];

// Fields of research.
constexpr int lblFieldOfStudyCount = 8;
extern TString lblFieldOfStudyF[lblFieldOfStudyCount];

// Technology item categories 0 .. 18.
constexpr int lblTechnologyCount = 19;
extern TString lblTechnologyF[lblTechnologyCount];

// Technology groups 0 .. 14.
constexpr int lblGroupTechnologyCount = 15;
extern TString lblGroupTechnologyF[lblGroupTechnologyCount];

// Race advantages.
constexpr int lblADVCount = 15;
extern TString lblADVF[lblADVCount];

// Race disadvantages.
constexpr int lblDISCount = 13;
extern TString lblDISF[lblDISCount];

// Kinds of hull slot: three text variants F, M, S.
constexpr int lblSlotMaskCount = 24;
extern TString lblSlotMaskF[lblSlotMaskCount];
extern TString lblSlotMaskM[lblSlotMaskCount];
extern TString lblSlotMaskS[lblSlotMaskCount];

// Hull classes.
constexpr int lblHullClassCount = 10;
extern TString lblHullClassF[lblHullClassCount];

// Race types.
constexpr int lblRaceTypeCount = 6;
extern TString lblRaceTypeF[lblRaceTypeCount];

// Relation levels 0 .. 4 towards another player: two variants F, M.
constexpr int lblPlayerRelationCount = 5;
extern TString lblPlayerRelationF[lblPlayerRelationCount];
extern TString lblPlayerRelationM[lblPlayerRelationCount];

// Where left-over race points go.
constexpr int lblRemainderPointToCount = 5;
extern TString lblRemainderPointToF[lblRemainderPointToCount];

// Score figures.
constexpr int lblScoreTypeCount = 11;
extern TString lblScoreTypeF[lblScoreTypeCount];

// Warp settings 0 .. 20 of a waypoint.
constexpr int lblWayPointWarpCount = 21;
extern TString lblWayPointWarpF[lblWayPointWarpCount];

// Waypoint task kinds.
constexpr int lblWayPointTaskCount = 15;
extern TString lblWayPointTaskF[lblWayPointTaskCount];

// Reasons for which a task was aborted.
constexpr int lblReasonAbortTaskCount = 13;
extern TString lblReasonAbortTaskF[lblReasonAbortTaskCount];

// Actions of a transport task (F); T: the four items of its template menu.
constexpr int lblActionTransportTaskCount = 11;
extern TString lblActionTransportTaskF[lblActionTransportTaskCount];
constexpr int lblActionTransportTaskTCount = 4;
extern TString lblActionTransportTaskT[lblActionTransportTaskTCount];

// Kinds of fleet action report.
constexpr int lblActionInfoCount = 10;
extern TString lblActionInfoF[lblActionInfoCount];

// Durations of a task.
constexpr int lblDurationTaskCount = 11;
extern TString lblDurationTaskF[lblDurationTaskCount];

// Patrol ranges.
constexpr int lblPatrolRangeCount = 8;
extern TString lblPatrolRangeF[lblPatrolRangeCount];

// What a patrol attacks.
constexpr int lblPatrolWhomCount = 5;
extern TString lblPatrolWhomF[lblPatrolWhomCount];

// Minefield kinds.
constexpr int lblTypeMineBlowCount = 2;
extern TString lblTypeMineBlowF[lblTypeMineBlowCount];

// Wormhole kinds.
constexpr int lblTypeWormholeCount = 5;
extern TString lblTypeWormholeF[lblTypeWormholeCount];

// Kinds of planetary attack.
constexpr int lblTypeAttackPlanetCount = 2;
extern TString lblTypeAttackPlanetF[lblTypeAttackPlanetCount];

// Enemy strength classes of a battle plan.
constexpr int lblBSStrengthCount = 3;
extern TString lblBSStrengthF[lblBSStrengthCount];

// Battle strategies.
constexpr int lblBSStrategyCount = 5;
extern TString lblBSStrategyF[lblBSStrategyCount];

// Battle target types.
constexpr int lblBTargetTypeCount = 13;
extern TString lblBTargetTypeF[lblBTargetTypeCount];

// Connection error texts by error code 1 .. 19 (entry 0 unused by the code).
constexpr int lblNetErrorCount = 20;
extern TString lblNetErrorF[lblNetErrorCount];

// General messages; F00 is the caption of the message report. Several are
// formats: use them through FormatLabel (labelformat.h). F17 (a file's path)
// tells that a stored password had to be cleaned, F18 that the link ended
// because the server sent more than the client keeps unread.
constexpr int lblCommonCount = 19;
extern TString lblCommonF[lblCommonCount];

// Files the client cannot write or keep: F00 "cannot write %s: %s" with the
// reason F01 (disk full), F02 (read-only), F03 (permission), F04 (other);
// F05 another client uses the program folder (%s); F06 a damaged file set aside (%s as %s); F07
// the folder's lock cannot be opened (%s); F08 the received journal set aside (%s as %s).
constexpr int lblFileErrorCount = 9;
extern TString lblFileErrorF[lblFileErrorCount];
// The player's text for a write of path that failed with the system's error.
TString WriteFailureText(const char* path, int error);
// Entry i of the table, or fallback while the table is not loaded.
const char* FileErrorLabel(int i, const char* fallback);

// States of a server entry and of the login session.
constexpr int lblSvrStatusCount = 8;
extern TString lblSvrStatusF[lblSvrStatusCount];

// Texts of the repair dialog after a crash.
constexpr int lblClientCrushCount = 8;
extern TString lblClientCrushF[lblClientCrushCount];

// Texts of the production-queue template window.
constexpr int lblPQTemplateCount = 6;
extern TString lblPQTemplateF[lblPQTemplateCount];

// Map marker shapes.
constexpr int lblMarkerTypeCount = 5;
extern TString lblMarkerTypeF[lblMarkerTypeCount];

// F00 no, F01 yes.
constexpr int lblYesNoCount = 2;
extern TString lblYesNoF[lblYesNoCount];

// Fills every table from LangPath + "/ELEMENT.TXT"; a missing file leaves
// every entry empty and reports nothing.
void LoadElementLabels();

// One array of the tables: its section, key letter ('F', 'M', 'S' or 'T'), the
// array and its size, in the order LoadElementLabels reads them.
struct TLabelTable {
  const char* section;
  char variant;
  TString* entries;
  int count;
};
extern const TLabelTable ElementLabelTables[];
extern const int ElementLabelTableCount;

}  // namespace Game
