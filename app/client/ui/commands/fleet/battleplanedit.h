// The battle-plan editor's work, without a screen: the plan as opened and the
// plan being edited, the edits the dialog's controls make, whether Send
// applies (the edited plan differs from the opened one in anything but the
// design number), and the send itself, for a fleet's own plan or a design's
// default.
#pragma once
#include <cstdint>

#include "client/model/players/designs/battleplan.h"

namespace Game {

class TBattlePlanEdit {
 public:
  void Open(const TBattlePlan& plan) {
    Edited = plan;
    Initial = plan;
  }
  bool Changed() const { return !Edited.Equals(Initial); }

  void SetStrategy(int situation, uint8_t strategy);
  void SetKamikaze(bool on) { SetFlag(bpRam, on); }
  void SetSingleTrack(bool on) { SetFlag(bpSingleTrack, on); }
  void SetSplitAt(int value);
  // Flips the mark of the entry of that target class.
  void ToggleMark(uint8_t targetClass);
  bool Marked(uint8_t targetClass) const;
  // Exchanges the entries of lines line and line - 1 (or line + 1); false
  // when there is no such neighbour.
  bool MoveUp(int line);
  bool MoveDown(int line);

  // Queues the edited plan for the fleet (its key) or, without one, as the
  // design's default; false when commands may not be sent.
  bool Send(const TFleetKey* fleet) const { return TBattlePlan::Send(Edited, fleet, false); }

  TBattlePlan Initial;
  TBattlePlan Edited;

 private:
  void SetFlag(uint8_t bit, bool on);
};

}  // namespace Game
