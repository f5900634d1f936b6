/*
 * Holds the label tables, fills them from the language file and builds the message for a failed
 * write. ElementLabelTables ties each array to its INI section, key letter and size, and
 * LoadElementLabels walks it row by row. FileErrorLabel and WriteFailureText have built-in English
 * texts to fall back on, so they also work before the load or when entries are missing.
 */
#include "client/foundation/text/labels.h"

#include <cstdio>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/filewrite.h"

namespace Game {

// The sizes here must match the extern declarations in the header, or the file does not compile.
// The counts in ElementLabelTables have no such check.
TString lblObjectTypeF[10];
// lblTimeF and lblTimeM share one index: entry i of both names the same unit, so they must keep
// the same length and order.
TString lblTimeF[6];
TString lblTimeM[6];
TString lblGalaxyTypeF[4];
TString lblEnvironmentF[3];
TString lblEnvironmentS[3];
TString lblEnvironmentM[3];
TString lblMineralF[3];
TString lblMineralS[3];
TString lblMovingMineralF[5];
TString lblMovingMineralS[5];
TString lblConstructionCostF[4];
TString lblConstructionCostS[4];
TString lblFieldOfStudyF[8];
TString lblTechnologyF[19];
TString lblGroupTechnologyF[15];
TString lblADVF[15];
TString lblDISF[13];
TString lblSlotMaskF[24];
TString lblSlotMaskM[24];
TString lblSlotMaskS[24];
TString lblHullClassF[10];
TString lblRaceTypeF[6];
TString lblPlayerRelationF[5];
TString lblPlayerRelationM[5];
TString lblRemainderPointToF[5];
TString lblScoreTypeF[11];
TString lblWayPointWarpF[21];
TString lblWayPointTaskF[15];
TString lblReasonAbortTaskF[13];
TString lblActionTransportTaskF[11];
TString lblActionTransportTaskT[4];
TString lblActionInfoF[10];
TString lblDurationTaskF[11];
TString lblPatrolRangeF[8];
TString lblPatrolWhomF[5];
TString lblTypeMineBlowF[2];
TString lblTypeWormholeF[5];
TString lblTypeAttackPlanetF[2];
TString lblBSStrengthF[3];
TString lblBSStrategyF[5];
TString lblBTargetTypeF[13];
TString lblNetErrorF[20];
// Sized by the header's constant, which its row in ElementLabelTables uses too, so a new message
// needs only that constant raised.
TString lblCommonF[lblCommonCount];
TString lblSvrStatusF[8];
TString lblClientCrushF[8];
TString lblPQTemplateF[6];
TString lblMarkerTypeF[5];
TString lblYesNoF[2];
TString lblFileErrorF[lblFileErrorCount];
// A single text outside the numbered keys, so it has no row in ElementLabelTables and is read
// separately.
TString lblTimeRT;

// Each row reads the keys 0 to count - 1: {"Time", 'M', lblTimeM, 6} takes M00 to M05 of section
// Time. A count above the array's size would write past its end, and one below it would leave the
// last entries empty. Variants of one section may differ in length, as ActionTransportTask does
// with 11 for F and 4 for T.
const TLabelTable ElementLabelTables[] = {
    {"ObjectType", 'F', lblObjectTypeF, 10},
    {"Time", 'F', lblTimeF, 6},
    {"Time", 'M', lblTimeM, 6},
    {"GalaxyType", 'F', lblGalaxyTypeF, 4},
    {"Environment", 'F', lblEnvironmentF, 3},
    {"Environment", 'S', lblEnvironmentS, 3},
    {"Environment", 'M', lblEnvironmentM, 3},
    {"Mineral", 'F', lblMineralF, 3},
    {"Mineral", 'S', lblMineralS, 3},
    {"MovingMineral", 'F', lblMovingMineralF, 5},
    {"MovingMineral", 'S', lblMovingMineralS, 5},
    {"ConstructionCost", 'F', lblConstructionCostF, 4},
    {"ConstructionCost", 'S', lblConstructionCostS, 4},
    {"FieldOfStudy", 'F', lblFieldOfStudyF, 8},
    {"Technology", 'F', lblTechnologyF, 19},
    {"GroupTechnology", 'F', lblGroupTechnologyF, 15},
    {"ADV", 'F', lblADVF, 15},
    {"DIS", 'F', lblDISF, 13},
    {"SlotMask", 'F', lblSlotMaskF, 24},
    {"SlotMask", 'M', lblSlotMaskM, 24},
    {"SlotMask", 'S', lblSlotMaskS, 24},
    {"HullClass", 'F', lblHullClassF, 10},
    {"RaceType", 'F', lblRaceTypeF, 6},
    {"PlayerRelation", 'F', lblPlayerRelationF, 5},
    {"PlayerRelation", 'M', lblPlayerRelationM, 5},
    {"RemainderPointTo", 'F', lblRemainderPointToF, 5},
    {"ScoreType", 'F', lblScoreTypeF, 11},
    {"WayPointWarp", 'F', lblWayPointWarpF, 21},
    {"WayPointTask", 'F', lblWayPointTaskF, 15},
    {"ReasonAbortTask", 'F', lblReasonAbortTaskF, 13},
    {"ActionTransportTask", 'F', lblActionTransportTaskF, 11},
    {"ActionTransportTask", 'T', lblActionTransportTaskT, 4},
    {"ActionInfo", 'F', lblActionInfoF, 10},
    {"DurationTask", 'F', lblDurationTaskF, 11},
    {"PatrolRange", 'F', lblPatrolRangeF, 8},
    {"PatrolWhom", 'F', lblPatrolWhomF, 5},
    {"TypeMineBlow", 'F', lblTypeMineBlowF, 2},
    {"TypeWormhole", 'F', lblTypeWormholeF, 5},
    {"TypeAttackPlanet", 'F', lblTypeAttackPlanetF, 2},
    {"BSStrength", 'F', lblBSStrengthF, 3},
    {"BSStrategy", 'F', lblBSStrategyF, 5},
    {"BTargetType", 'F', lblBTargetTypeF, 13},
    {"NetError", 'F', lblNetErrorF, 20},
    {"Common", 'F', lblCommonF, lblCommonCount},
    {"SvrStatus", 'F', lblSvrStatusF, 8},
    {"ClientCrush", 'F', lblClientCrushF, 8},
    {"PQTemplate", 'F', lblPQTemplateF, 6},
    {"MarkerType", 'F', lblMarkerTypeF, 5},
    {"YesNo", 'F', lblYesNoF, 2},
    {"FileError", 'F', lblFileErrorF, lblFileErrorCount},
};
// The header declares the array without a size, so other files need this count to walk it.
const int ElementLabelTableCount = sizeof ElementLabelTables / sizeof ElementLabelTables[0];

void LoadElementLabels() {
  // Read once: every key of every table comes from the same file.
  Platform::TIniFile file(std::string(LangPath.c_str()) + "/ELEMENT.TXT", true);
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    const TLabelTable& table = ElementLabelTables[t];
    for (int i = 0; i < table.count; ++i) {
      char key[16];
      // Pads to two digits, so entry 7 is "F07" and entry 20 is "F20".
      std::snprintf(key, sizeof key, "%c%02d", table.variant, i);
      table.entries[i] = file.ReadString(table.section, key, "").c_str();
    }
    // Section Time has two rows; comparing the array pointer picks one of them, so RT is read
    // once. Without the lblTimeM row the caption would stay empty.
    if (table.entries == lblTimeM) lblTimeRT = file.ReadString("Time", "RT", "").c_str();
  }
}

const char* FileErrorLabel(int i, const char* fallback) {
  // The range test must come before the table access. An empty entry counts as missing, so a gap
  // in the language file gives the fallback too. The pointer returned may point into the table and
  // holds only while that entry is unchanged.
  return i >= 0 && i < lblFileErrorCount && !lblFileErrorF[i].IsEmpty() ? lblFileErrorF[i].c_str() : fallback;
}

TString WriteFailureText(const char* path, int error) {
  static const char* const kFallback[] = {"an error of the system", "the disk is full", "the disk is read-only",
                                          "permission denied"};
  const int kind = Platform::WriteErrorKind(error);
  // Kind 0 goes to entry 4 because entry 0 is the sentence itself; kinds 1 to 3 match their
  // entries. kFallback is indexed by the kind directly, so a further kind needs a text there as
  // well.
  const char* reason = FileErrorLabel(kind == 0 ? 4 : kind, kFallback[kind]);
  // The built-in sentence appears twice for two cases: the first replaces a missing label, the
  // second a label whose conversions do not fit two texts. With empty tables, kind 1 and path
  // a.txt give "Cannot write the file a.txt: the disk is full".
  return FormatLabel(FileErrorLabel(0, "Cannot write the file %s: %s"), "Cannot write the file %s: %s", path, reason);
}

}  // namespace Game
