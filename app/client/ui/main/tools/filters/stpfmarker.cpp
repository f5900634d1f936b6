/*
 * Offers four marker modes as radios alone and reports the button down for each but fiAll.
 */
#include "client/ui/main/tools/filters/stpfmarker.h"

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"

namespace Game {

TDlgFMarker::TDlgFMarker(QWidget* owner) : TFilterDlg(owner, "DlgFMarker", 203, 573) {
  Mode = &MarkerFilterMode;
  DrawBit = dfMarkerFilter;
  FilterType = otMarker;
  // DefaultRadio stays -1, so an unknown mode checks no radio and OK keeps it.
  AddRadio("rbShowAll", fiAll, "DlgMField");
  AddRadio("rbHideAll", fiNone, "DlgMField");
  AddRadio("rbShowSelf", fiOwnOnly, "DlgFMarker");
  AddRadio("rbShowAlien", fiOthersOnly, "DlgFMarker");
  EndLayout();
}

bool TDlgFMarker::ButtonDown() const { return MarkerFilterMode != fiAll; }

}  // namespace Game
