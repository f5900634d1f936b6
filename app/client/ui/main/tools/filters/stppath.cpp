/*
 * Binds the trace mode and eight kind bits to the shared dialog, with a button that is down while
 * traces are shown instead of while some are hidden.
 */
#include "client/ui/main/tools/filters/stppath.h"

#include "client/foundation/config/interfsettings.h"
#include "platform/ui/controltexts.h"

namespace Game {

TDlgPath::TDlgPath(QWidget* owner) : TFilterDlg(owner, "DlgPath", 203, 536) {
  Mode = &PathFilterMode;
  Filter8 = &PathFilterKinds;
  // FilterType stays 0, so no object type is filtered again.
  DrawBit = dfPaths;
  AddRadio("rbShowAll", fiAll, "DlgMField");
  AddRadio("rbHideAll", fiNone, "DlgMField");
  AddRadio("rbFilter", fiChosen, "DlgMField");
  AddBevel();
  BeginPanel(2, "pnFilter");
  auto text = [](const char* key) { return Platform::ControlText("DlgPath", key); };
  AddCheck("chPQLink", 0x01, text("chPQLink"));
  AddCheck("chMPLink", 0x02, text("chMPLink"));
  AddCheck("chWHLink", 0x04, text("chWHLink"));
  AddCheck("chMPPath", 0x08, text("chMPPath"));
  AddCheck("chFleetPath", 0x10, text("chFleetPath"));
  AddLabel("sAlienMove", text("sAlienMove"));
  AddCheck("chFlVectors", 0x20, text("chFlVectors"));
  AddCheck("chMPVectors", 0x40, text("chMPVectors"));
  // Takes the last free bit of the 8-bit filter; a ninth kind would need Filter16.
  AddCheck("chWHVectors", 0x80, text("chWHVectors"));
  EndLayout();
}

bool TDlgPath::ButtonDown() const {
  if (PathFilterMode == fiAll) return true;
  if (PathFilterMode == fiNone) return false;
  // Chosen with no kind ticked counts the same as fiNone, so the button is up.
  return PathFilterMode != fiChosen || PathFilterKinds != 0;
}

}  // namespace Game
