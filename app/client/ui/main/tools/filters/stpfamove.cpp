/*
 * Offers the alien fleet movement modes as three radios, with no bevel or panel.
 */
#include "client/ui/main/tools/filters/stpfamove.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"

namespace Game {

TDlgFAMove::TDlgFAMove(QWidget* owner) : TFilterDlg(owner, "DlgFAMove", 203, 572) {
  Mode = &AlienMoveFilterMode;
  DrawBit = dfAlienMoveFilter;
  FilterType = otFleet;
  AddRadio("rbDisableFilter", fiAll, "DlgFSMove");
  AddRadio("rbStopFilter", fiIdle, "DlgFSMove");
  AddRadio("rbMoveFilter", fiMoving, "DlgFSMove");
  // Radio 1 is rbStopFilter, so a mode without a button shows as idle.
  DefaultRadio = 1;
  EndLayout();
}

bool TDlgFAMove::ButtonDown() const { return AlienMoveFilterMode != 0; }

}  // namespace Game
