/*
 * Filters map objects by owner, either through relation bits in RaceFilterClasses or through marks
 * kept in the players' own Flags. The constructor binds the settings and gives the list its mark
 * callbacks, FillList supplies the rows, and ButtonDown reads the stored mode, bits and marks. Row
 * number 0 means no owner and the other numbers are player numbers, so rows and callbacks must
 * agree on that.
 */
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/session/universe.h"

#include <QCheckBox>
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

// Shares the 16-bit filter with the relation bits but lies outside 0x1F, so neither disturbs the
// other.
constexpr uint16_t kPlanetsToo = 0x8000;
constexpr uint16_t kAllRelations = 0x1F;

// The player behind a row; row 0 stands for the objects without owner, whose
// mark is the own player's.
TPlayer* RowPlayer(int number) {
  // Without a player table even row 0 has no player, so callers test for null.
  if (PlayerState().Players == nullptr) return nullptr;
  return number == 0 ? PlayerState().SelfPlayer : PlayerState().Players->Player(static_cast<uint32_t>(number));
}
uint8_t MarkBit(int number) { return number == 0 ? plSelfRaceFilter : plRaceFilter; }

}  // namespace

TDlgFRace::TDlgFRace(QWidget* owner) : TFilterDlg(owner, "DlgFRace", 220, 575) {
  Mode = &RaceFilterMode;
  Filter16 = &RaceFilterClasses;
  DrawBit = dfRaceFilter;
  FilterType = otAllTypes;
  AddRadio("rbDisableFilter", fiAll, "DlgFSMove");
  AddRadio("rbRelFilter", fiByRelation, "DlgFRace");
  AddRadio("rbRaceFilter", fiByPlayer, "DlgFRace");
  QCheckBox* planets = AddAboveBevel("chPlanetFilter", "DlgFRace");
  // Entered by hand, box and bit at the same index, because it stands above the bevel rather than
  // in a panel.
  Checks.push_back(planets);
  CheckBits.push_back(kPlanetsToo);
  AddBevel();
  BeginPanel(1, "pnRelation");
  for (int i = 0; i < 5; ++i)
    AddCheck(("chClass" + std::to_string(i)).c_str(), 1u << i, Platform::ToQString(lblPlayerRelationF[i].c_str()));
  AddListPanel(2, "pnRaces", 0);
  List->setObjectName("lbRace");
  List->IsMarked = [](int number) {
    const TPlayer* player = RowPlayer(number);
    return player != nullptr && (player->Flags & MarkBit(number)) != 0;
  };
  List->ToggleMark = [](int number) {
    TPlayer* player = RowPlayer(number);
    if (player == nullptr) return;
    // XOR flips only this row's bit, and the model changes at once, without waiting for OK.
    player->Flags ^= MarkBit(number);
    KeepPlayerEdit(TPlayerEdit::Game);
  };
  EndLayout();
}

void TDlgFRace::FillList() {
  if (PlayerState().Players == nullptr) return;
  std::vector<std::pair<QString, int>> rows;
  for (uint32_t n = 1; n <= PlayerState().Players->MaxNumber(); ++n) {
    const TPlayer* player = PlayerState().Players->Player(n);
    if (player == nullptr || player == PlayerState().SelfPlayer) continue;
    rows.emplace_back(Platform::ToQString(PlayerState().Players->PlayerDisplayName(n, false).c_str()),
                      static_cast<int>(n));
  }
  // Equal names keep the order of their player numbers.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  List->AddRow(Platform::ControlText("DlgFRace", "sNoOwner"), 0);
  for (const auto& [text, number] : rows) List->AddRow(text, number);
}

bool TDlgFRace::ButtonDown() const {
  switch (RaceFilterMode) {
    case fiAll:
      return false;
    case fiByRelation:
      // Masking drops the planet bit: 0x801F gives 0x1F and the button stays up, 0x800F gives 0x0F
      // and it goes down.
      return (RaceFilterClasses & kAllRelations) != kAllRelations;
    case fiByPlayer:
      return PlayerState().Players == nullptr || !PlayerState().Players->AllRacesShown();
    default:
      return true;
  }
}

}  // namespace Game
