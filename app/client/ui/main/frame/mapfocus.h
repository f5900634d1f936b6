// Focus and selection on the star map. The focus is whatever the map points at
// (any world object, or a point of open space that this unit owns as a
// temporary deep-space object); the summary, the neighbours page and the status
// bar follow it. The selection is the own planet or fleet whose orders the
// command pages edit. Both change only through TFMain::FocusMapObject and
// TFMain::SelectOwnObject, which the world model reaches through the host below.
#pragma once
#include "client/model/world/base/worldhost.h"

namespace Game {

class TObject;

// The world model's requests, carried out by the main window.
class TMainWorldHost : public TWorldHost {
 public:
  void SelectOwnObject(TListObject* object, bool centre) override;
  void FocusMapObject(TObject* object, bool centre) override;
  void UpdateFocusStatus() override;
  bool ShowsNeighbours(const TNeighbours* list) override;
  bool ShowsLiveBattle(const TListObject* object) override;
  void ForgetBattleObject() override;
  void RemoveFleetRows(TListObject* object) override;
  void RemoveOtherRows(TListObject* object) override;
  void BeginRemovalRun() override;
  void EndRemovalRun() override;
  // The game session's login is done and its link is up (markers go out only then).
  bool IsLoggedIn() override;
};

// The focus point this unit made, or null when the focus is none.
TObject* TemporaryFocusPoint();
// Drops the temporary focus point (a game closes); the focus is cleared with it.
void ForgetFocusPoint();

}  // namespace Game
