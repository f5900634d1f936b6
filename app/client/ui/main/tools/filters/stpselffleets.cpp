/*
 * Filters the own fleets by hull class bits or by marks set on single ship designs. The class bits
 * are a setting that OK writes, while the marks live in the own player's designs, reached by slot
 * number through OwnDesign. FillList puts those slot numbers behind the rows, the list callbacks
 * use them to read and flip marks, and ButtonDown asks the designs themselves when the mode is
 * fiMarkedDesigns.
 */
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "client/session/universe.h"

#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {
// Gives null without an own player, which the callbacks treat as unmarked and not to be toggled.
TDesignItem* OwnDesign(int number) {
  return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.Design(static_cast<uint32_t>(number))
                                             : nullptr;
}
}  // namespace

TDlgSelfFleets::TDlgSelfFleets(QWidget* owner) : TFilterDlg(owner, "DlgSelfFleets", 220, 533) {
  Mode = &OwnFleetFilterMode;
  Filter16 = &OwnFleetFilterClasses;
  DrawBit = dfOwnFleetFilter;
  FilterType = otFleet;
  AddRadio("rbShowAll", fiAll, "DlgMField");
  AddRadio("rbHideAll", fiNone, "DlgMField");
  AddRadio("rbCFilter", fiChosen, "DlgSelfFleets");
  AddRadio("rbDFilter", fiMarkedDesigns, "DlgSelfFleets");
  AddBevel();
  BeginPanel(2, "pnClass");
  for (int i = 0; i < 9; ++i)
    AddCheck(("chClass" + std::to_string(i)).c_str(), HullClassBits[i], Platform::ToQString(lblHullClassF[i].c_str()));
  AddListPanel(3, "pnDesign", 5);
  List->setObjectName("lbDesign");
  List->IsMarked = [](int number) {
    const TDesignItem* design = OwnDesign(number);
    return design != nullptr && design->Mark != 0;
  };
  // The mark changes at once, whichever way the dialog closes.
  List->ToggleMark = [](int number) {
    TDesignItem* design = OwnDesign(number);
    if (design == nullptr) return;
    // Any nonzero mark clears to 0, and 0 becomes 1.
    design->Mark = design->Mark != 0 ? 0 : 1;
    KeepPlayerEdit(TPlayerEdit::Game);
  };
  EndLayout();
}

void TDlgSelfFleets::FillList() {
  if (PlayerState().SelfPlayer == nullptr) return;
  std::vector<std::pair<QString, int>> rows;
  const TPlayerDesigns& designs = PlayerState().SelfPlayer->Designs;
  // Slots count from 0, and a row keeps its slot number through the sort, so a click still reaches
  // the right design.
  for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
    const TDesignItem* design = designs.Design(n);
    if (design == nullptr || !design->IsShip() || design->IsUsed == 0) continue;
    const QString name = Platform::ToQString(design->Name.c_str());
    // Alias A on the name Scout gives {A} = Scout; the brace sorts after ASCII letters, so aliased
    // designs follow plain names that start with one.
    const QString text =
        design->Alias != NoAlias ? QString("{%1} = %2").arg(QChar(static_cast<char16_t>(design->Alias)), name) : name;
    rows.emplace_back(text, static_cast<int>(n));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [text, number] : rows) List->AddRow(text, number);
}

bool TDlgSelfFleets::ButtonDown() const {
  switch (OwnFleetFilterMode) {
    case fiAll:
      return false;
    case fiNone:
      return true;
    case fiChosen:
      return !AllHullClasses(OwnFleetFilterClasses);
    case fiMarkedDesigns:
      // Without an own player the marks cannot be checked, and the button reads down.
      return PlayerState().SelfPlayer == nullptr || !PlayerState().SelfPlayer->Designs.AllShipDesignsChecked();
    default:
      return true;
  }
}

}  // namespace Game
