/*
 * Binds the minefield mode and owner bits to the shared dialog, and hands it one extra box,
 * chFilled, whose state is a DrawFlags bit rather than part of the filter.
 */
#include "client/ui/main/tools/filters/stpmfield.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"
#include "platform/ui/controltexts.h"

namespace Game {

TDlgMField::TDlgMField(QWidget* owner) : TFilterDlg(owner, "DlgMField", 203, 537) {
  Mode = &MineFieldFilterMode;
  Filter8 = &MineFieldFilterClasses;
  DrawBit = dfMineFieldFilter;
  FilterType = otMineField;
  AddRadio("rbShowAll", fiAll, "DlgMField");
  AddRadio("rbHideAll", fiNone, "DlgMField");
  AddRadio("rbFilter", fiChosen, "DlgMField");
  FilledBox = AddAboveBevel("chFilled", "DlgMField");
  FilledBit = dfPatternedMineFields;
  AddBevel();
  BeginPanel(2, "pnFilter");
  auto text = [](const char* key) { return Platform::ControlText("DlgMField", key); };
  AddCheck("chSelf", 0x01, text("chSelf"));
  AddCheck("chFriend", 0x02, text("chFriend"));
  // Both the relation codes 1 to 3 and 0 stand behind one box.
  AddCheck("chEnemy", 0x0C, text("chEnemy"));
  EndLayout();
}

bool TDlgMField::ButtonDown() const {
  if (MineFieldFilterMode == fiAll) return false;
  if (MineFieldFilterMode == fiNone) return true;
  // The three boxes together give 0x01 | 0x02 | 0x0C = 0x0F and the button stays up; without
  // chFriend it is 0x0D and the button goes down.
  return MineFieldFilterMode != fiChosen || MineFieldFilterClasses != 0x0F;
}

}  // namespace Game
