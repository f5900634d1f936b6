// The top of the command panel: a header describing the object that has the
// star-map focus (picture, race emblem, name, date and age of the last report,
// memo button) and below it one of the summary panels, chosen by the object's
// type. The choice and the header are members of TFMain (summaryheader.cpp).
//
// Summary panels by object type: 0 starbase (pnSumSB), 1 none (a point of open
// space), 2 planet (pnSumPT), 3 wormhole (pnSumGT), 4 minefield (pnSumMF),
// 5 debris (pnSumDR), 6 mineral packet (pnSumMP), 7 fleet (pnSumFT), 8 battle
// (pnSumBT), 9 marker (pnSumMR). A planet with a starbase shows the starbase
// panel while InterfaceFlags has the starbase-summary bit (0x002).
//
// OtherObjectImages cells (64 x 64, top 0) by left edge: wormhole 0, mineral
// packet 64, minefield 128 + 64 x its kind, debris 256, battle 320.
#pragma once
#include <QString>
#include <cstdint>

namespace Game {

class TObject;

// The left edge of the object's cell on OtherObjectImages; -1 for a type without one.
int OtherObjectCell(const TObject* object);

// The age text of a report of that model time: "(-" and the span in lower case
// and ")"; empty when the report is less than one game day old.
QString ReportAgeText(uint32_t reportTime, uint32_t now);

// True for the times a marker carries while the server has not yet reported it
// (0, 1 and exactly one game year).
bool MarkerTimeUnreported(uint32_t time);

}  // namespace Game
