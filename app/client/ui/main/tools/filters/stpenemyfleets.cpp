/*
 * Sets up the shared filter dialog for alien fleets, one check box per hull class bit, and derives
 * the button state from the stored settings, not from the controls.
 */
#include "client/ui/main/tools/filters/stpenemyfleets.h"

#include <QRadioButton>
#include <string>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/object.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

TDlgEnemyFleets::TDlgEnemyFleets(QWidget* owner) : TFilterDlg(owner, "DlgEnemyFleets", 203, 534) {
  Mode = &AlienFleetFilterMode;
  Filter16 = &AlienFleetFilterClasses;
  DrawBit = dfAlienFleetFilter;
  FilterType = otFleet;
  AddRadio("rbShowAll", fiAll, "DlgMField");
  AddRadio("rbHideAll", fiNone, "DlgMField");
  QRadioButton* filter = AddRadio("rbFilter", fiChosen, "DlgSelfFleets");
  filter->setText(Platform::ControlText("DlgSelfFleets", "rbCFilter"));
  AddBevel();
  // Index 2 is the third radio added above, so the class boxes belong to fiChosen.
  BeginPanel(2, "pnClass");
  for (int i = 0; i < 9; ++i)
    AddCheck(("chClass" + std::to_string(i)).c_str(), HullClassBits[i], Platform::ToQString(lblHullClassF[i].c_str()));
  EndLayout();
}

bool TDlgEnemyFleets::ButtonDown() const {
  if (AlienFleetFilterMode == fiAll) return false;
  if (AlienFleetFilterMode == fiNone) return true;
  // With all nine class bits set, fiChosen leaves out no class, so the button stays up.
  return AlienFleetFilterMode != fiChosen || !AllHullClasses(AlienFleetFilterClasses);
}

}  // namespace Game
