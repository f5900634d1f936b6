/*
 * Binds the own fleet movement mode and its idle criteria to the shared dialog, each criterion a
 * single bit of the 8-bit filter.
 */
#include "client/ui/main/tools/filters/stpfsmove.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"
#include "platform/ui/controltexts.h"

namespace Game {

TDlgFSMove::TDlgFSMove(QWidget* owner) : TFilterDlg(owner, "DlgFSMove", 203, 574) {
  Mode = &OwnMoveFilterMode;
  Filter8 = &OwnMoveFilterOptions;
  DrawBit = dfOwnMoveFilter;
  FilterType = otFleet;
  AddRadio("rbDisableFilter", fiAll, "DlgFSMove");
  AddRadio("rbStopFilter", fiIdle, "DlgFSMove");
  AddRadio("rbMoveFilter", fiMoving, "DlgFSMove");
  // Any mode but off and moving is the idle filter.
  DefaultRadio = 1;
  AddBevel();
  // Radio 1 is rbStopFilter, so the criteria belong to the idle mode only.
  BeginPanel(1, "pnFilter");
  auto text = [](const char* key) { return Platform::ControlText("DlgFSMove", key); };
  // Bits combine by OR: chNoTask with chBlockSpeed stores 0x01 | 0x04 = 0x05.
  AddCheck("chNoTask", 0x01, text("chNoTask"));
  AddCheck("chBlockTime", 0x02, text("chBlockTime"));
  AddCheck("chBlockSpeed", 0x04, text("chBlockSpeed"));
  AddCheck("chWarp1", 0x08, text("chWarp1"));
  EndLayout();
}

bool TDlgFSMove::ButtonDown() const { return OwnMoveFilterMode != 0 && OwnMoveFilterOptions != 0; }

}  // namespace Game
