// The battle viewer as the main window, its panels and the world model's
// removals reach it: it is built above them, so the program start installs its
// answer (TBattleViewer, bboard.h). Until then the default answers: it
// opens nothing and shows no live battle.
#pragma once
#include <cstdint>

namespace Game {

class TListObject;

class TBattleViewerLink {
 public:
  virtual ~TBattleViewerLink() = default;
  // Opens the viewer on the battle (0: the list of stored battles).
  virtual void Open(uint32_t battleId) { (void)battleId; }
  // Whether the viewer shows this live battle object, which it must then
  // forget (ForgetBattleObject) before the object leaves the world.
  virtual bool ShowsLiveBattle(const TListObject* battle) {
    (void)battle;
    return false;
  }
  virtual void ForgetBattleObject() {}
};

// The installed answer, or the default; null installs the default again.
TBattleViewerLink& BattleViewerLink();
void SetBattleViewerLink(TBattleViewerLink* link);

}  // namespace Game
