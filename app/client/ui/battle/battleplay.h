// The battle playback engine: loads one round of a battle record, consumes its
// event stream step by step (token moves, then shots with their damage), keeps
// the board model up to date, and tells the viewer what to show through a sink.
// It holds no Qt type; the viewer draws what the sink is told.
//
// Event stream of a round, little-endian: first the round's move events, then
// its attack events; consecutive events with one step id form a step group.
//   Move:   step id u32, token id u32, cell u8 (column low nibble, row high
//           nibble, each 0-13), and only for a token of battle strategy 0 a
//           leave counter u8 (low four bits).
//   Attack: step id u32, attacker id u32, target id u32, kind u8 (0 torpedo
//           salvo, else beam), for a salvo fired u16 and hits u16, then shield
//           damage f32, armour damage f32, splash count u32 and per splash
//           entry token id u32, shield damage f32, armour damage f32.
//
// Token fields as the playback reads them: Value1 battle rate per ship,
// Factor1 deflector factor, Factor2 jammer factor, MoveClass battle speed
// index (0-11), StackPoints shield total (-1 none), StepMark the hit bits of
// the step (1 beam hit, 2 torpedo hit, 4 torpedo miss), Flags: low nibble 0 a
// starbase token, 0x20 gone, 0x80 and 0x40 damaged this step, 0x100 left the
// battle, bits 9-12 the leave counter.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/battles/battleround.h"

namespace Game {

class TSoundRender;

constexpr int BattleCell = 35;  // pixels per board cell
constexpr uint16_t tkDamaged = 0x40;
constexpr uint16_t tkLeftBattle = tkLeaves;
constexpr int LeaveCounterShift = 9;

// Hit bits of a step.
enum : uint8_t { hbBeam = 1, hbTorpedoHit = 2, hbTorpedoMiss = 4 };

inline uint8_t LeaveCounter(const TBBToken& t) { return static_cast<uint8_t>((t.Flags >> LeaveCounterShift) & 0x0F); }
inline void SetLeaveCounter(TBBToken& t, uint8_t n) {
  t.Flags = static_cast<uint16_t>((t.Flags & ~(0x0F << LeaveCounterShift)) | (n & 0x0F) << LeaveCounterShift);
}

// One attack of a step, kept for the attacker until the next step starts.
struct TAttackRecord {
  float ShieldDamage = 0;
  float ArmourDamage = 0;  // what was applied
  float SplashDamage = 0;
  uint16_t Fired = 0;
  uint16_t Hits = 0;
  TBBToken* Target = nullptr;
};

// A torpedo salvo in flight.
struct TShot {
  int32_t Frame = 0;
  int32_t StartX = 0, StartY = 0;
  int32_t TargetX = 0, TargetY = 0;
  TBBToken* Target = nullptr;
  uint8_t Bits = 0;
};

// Where a salvo's head is drawn in one frame.
struct TShotHead {
  int32_t X = 0, Y = 0;
  double StartX = 0, StartY = 0;  // the start the trail runs from
  double UnitX = 0, UnitY = 0;
  double Travelled = 0;  // distance of the head from the start
};

// The language texts of the viewer (section FBattle).
struct TBattleTexts {
  TString Caption1, Caption2, sTarget, sDamage, sEscMove, sPhaseM, sPhaseA, sAttacked, sRmdMove, sDDoing, sADDoing,
      sSDDoing, sDestroy, sMoreDmg, sTpdAMiss, sTpdMMiss;
  // The property labels of the technology texts: hull armour, shield strength.
  TString ArmourLabel, ShieldLabel;
};

// The attack panel's lines, by what they say (the viewer gives each its colour).
enum class TPanelLine { Attacker, Attacked, Target, Damage, Splash };

// What the engine asks of the window.
class TBattleSink {
 public:
  virtual ~TBattleSink() = default;
  virtual void SetCaption(const TString&) {}
  virtual void SetPhase(const TString&, bool /*attack*/) {}
  virtual void SetProgress(const TString&) {}
  virtual void ClearAttackPanel() {}
  virtual void AttackLine(TPanelLine, const TString&) {}
  // A moving step shown: the board redrawn and the selection on it.
  virtual void ShowMoveStep() {}
  // An attack step shown: the board redrawn and a frame composed.
  virtual void ShowAttackStep() {}
  // A freshly loaded round shown from its start.
  virtual void ShowRoundStart() {}
  virtual void UpdateButtons() {}
  // Composes a frame; true while a salvo is in flight.
  virtual bool RenderFrame(bool /*advance*/) { return false; }
  virtual void Paused() {}
};

class TBattlePlayback {
 public:
  TBattlePlayback();
  ~TBattlePlayback();

  // The moves a token of battle speed index 0-11 may make in a round.
  static int MovesAllowed(uint8_t speedIndex, uint32_t roundNumber);
  // The damage of a token in percent (0 for a design of no armour).
  static int DamagePercent(const TBBToken& token, int32_t designArmour);
  // The timer ticks between two steps at the speed control's position.
  static int TimerPeriod(int speedMax, int speedPosition);
  // Splits armour damage over the target's ships; the applied damage and the
  // ships destroyed.
  static float SplitDamage(TBBToken& target, float damage, int& destroyed);

  // The record: the file's path and its header with participants. False when
  // it cannot be read (nothing changes then).
  bool OpenRecord(const std::string& path);
  void Reset();
  bool LoadBattleRound(int32_t n);
  bool PlayBattleStep(bool moveSingly, bool attackSingly, int32_t showFrom);
  bool PlayUntil(bool moveSingly, bool attackSingly, int32_t target);
  // The 100 ms tick: a step at the speed's period while playing.
  void Tick(int speedMax, int speedPosition, bool moveSingly, bool attackSingly);
  void bnBackwardClick(bool ctrl, bool shift);
  void bnForwardClick(bool ctrl, bool shift);
  void Play() { m_bPlaying = true; }
  void Pause();
  bool CanGoBack() const { return m_iRound + m_iStep != 0; }
  bool CanPlay() const;
  bool IsLastRound() const { return m_pHistory && static_cast<uint32_t>(m_iRound) + 1 >= m_pHistory->RoundCount; }

  void AddShot(const TBBToken& attacker, TBBToken* target, const TAttackRecord& record);
  void RemoveShot(size_t i);
  void ClearShots() { m_Shots.clear(); }
  // Advances the salvoes one frame: removes those that arrived before, moves
  // the others, and sets the hit bits of those arriving now. The heads to draw.
  std::vector<TShotHead> AdvanceShots();
  // The attacks of the current step (attacker and record).
  const std::vector<std::pair<TBBToken*, TAttackRecord>>& Attacks() const { return m_Attacks; }
  // Brings the selected token to the front of its cell.
  void SelectCell(int x, int y, TBBToken* token);
  // A left click on a cell: the next token of the cell when it is selected
  // already, else its front token.
  void ClickCell(int x, int y);
  const TBattleHistory* History() const { return m_pHistory.get(); }
  TBattleHistory* History() { return m_pHistory.get(); }
  TBattleRound* Round() const { return m_pRound.get(); }
  // The selected token's moves left this round.
  int MovesLeft(const TBBToken& t) const;

  // State, named as the window names it.
  bool m_bPlaying = false;
  int32_t m_iStep = 0;
  int32_t m_iSteps = 0;
  int32_t m_iRound = 0;
  int32_t m_iSelX = -1, m_iSelY = -1;
  TBBToken* m_pSelToken = nullptr;
  std::unique_ptr<TBattleRound> m_pRound;
  std::unique_ptr<TBattleHistory> m_pHistory;
  std::vector<TShot> m_Shots;
  TSoundRender* m_pSound = nullptr;
  TBattleTexts Texts;
  TBattleSink* Sink = nullptr;
  std::string FilePath;
  // The playback timer's running tick counter, never reset: the viewer keeps
  // one playback for all the battles it shows.
  uint32_t BattleTickCounter = 0;

 private:
  TBattleSink& sink();
  bool MoveStep(bool moveSingly, int32_t showFrom);
  bool AttackStep(bool attackSingly, int32_t showFrom);
  bool ReadU32(uint32_t& v);
  void PlayVoice(int n);
  TString TokenLine(const TBBToken& t) const;

  std::vector<std::pair<TBBToken*, TAttackRecord>> m_Attacks;
  bool m_PhaseAttack = false;
  bool m_PhaseSet = false;
};

}  // namespace Game
