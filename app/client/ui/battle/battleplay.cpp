/*
 * Replays a battle record one round at a time: steps consume the round's event stream, change the
 * tokens on the board and report to the sink. OpenRecord must succeed before LoadBattleRound can
 * build a round; PlayUntil, the button handlers and Tick then drive PlayBattleStep, which runs
 * MoveStep while moves remain and AttackStep after them. There is no undo, so going back reloads a
 * round and replays it up to the wanted step. Torpedo salvoes of shown attacks wait in m_Shots and
 * hold up further steps until they are removed.
 */
#include "client/ui/battle/battleplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labelformat.h"
#include "client/ui/battle/soundrender.h"

namespace Game {

namespace {

// Stands in while no sink is set; its methods are the empty defaults of the base class, so callers
// need no null test.
TBattleSink g_NoSink;

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A nibble can hold up to 15 but the board ends at 13: 0xD5 (column 5, row 13) passes, 0xE5 (row
// 14) does not.
bool OnBoard(uint8_t cell) { return (cell & 0x0F) < BoardSide && (cell >> 4) < BoardSide; }

// The token of that id standing on the board (a removed one is not brought back).
TBBToken* FindOnBoard(TBattleRound& round, uint32_t id) {
  for (TBBToken* head : round.Cells)
    for (TBBToken* t = head; t != nullptr; t = t->Next)
      if (t->Id == id) return t;
  return nullptr;
}

}  // namespace

TBattlePlayback::TBattlePlayback() = default;
TBattlePlayback::~TBattlePlayback() { Reset(); }

TBattleSink& TBattlePlayback::sink() { return Sink != nullptr ? *Sink : g_NoSink; }

int TBattlePlayback::MovesAllowed(uint8_t speedIndex, uint32_t roundNumber) {
  // One row per speed index, one column per round of a cycle of four. Speed 5 has 2, 1, 1, 1:
  // round 4 gives 4 & 3 = 0 and so 2 moves, round 6 gives column 2 and 1 move.
  static const uint8_t kMoves[12][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 0, 1},
                                        {1, 1, 1, 1}, {2, 1, 1, 1}, {2, 1, 2, 1}, {2, 2, 1, 2},
                                        {2, 2, 2, 2}, {3, 2, 2, 2}, {3, 2, 3, 2}, {3, 3, 2, 3}};
  if (speedIndex >= 12) return 0;
  return kMoves[speedIndex][roundNumber & 3];
}

int TBattlePlayback::DamagePercent(const TBBToken& token, int32_t designArmour) {
  // A design without armour has nothing to lose: no damage is shown.
  if (designArmour <= 0 || token.Values.empty()) return 0;
  // Values holds the armour left on each ship. With a design armour of 100 and ships at 100, 50
  // and 0, 150 of 300 is lost, which makes 50 percent. Rounding up shows even a scratch as 1.
  double lost = 0;
  for (float v : token.Values) lost += static_cast<double>(designArmour) - v;
  const double percent = lost * 100.0 / (static_cast<double>(designArmour) * static_cast<double>(token.Values.size()));
  return TruncInt32(std::ceil(percent));
}

int TBattlePlayback::TimerPeriod(int speedMax, int speedPosition) {
  // With a maximum of 10, position 10 gives 1 tick (1.9 cut down) and position 6 gives 9 (9.5 cut
  // down). A position above the maximum gives 0 or less, which Tick raises to 1.
  return TruncInt32((speedMax + 1 - speedPosition) * 1.9);
}

// Works through the ships in order, destroying each one the remaining damage can cover. The first
// ship that withstands it decides how the rest is spent, and the loop ends there. With ships of
// 10, 50, 50, 50 and damage 30, the first dies and 20 remain; the second is neither first nor
// last, so the two behind it lose 10 each.
float TBattlePlayback::SplitDamage(TBBToken& target, float damage, int& destroyed) {
  target.Flags |= tkHit | tkDamaged;
  float applied = 0;
  const size_t n = target.Values.size();
  for (size_t i = 0; i < n; ++i) {
    float& armour = target.Values[i];
    // A ship with less than one whole point of armour counts as gone already and is neither hit
    // nor counted again here.
    if (TruncInt32(armour) <= 0) continue;
    if (damage >= armour) {
      applied += armour;
      damage -= armour;
      armour = 0;
      ++destroyed;
      continue;
    }
    if (i == 0 || i + 1 == n) {
      applied += damage;
      armour -= damage;
      // A remainder below one point counts as a loss although the fraction stays: 5 less 4.5
      // leaves 0.5, and the ship is destroyed.
      if (TruncInt32(armour) == 0) ++destroyed;
      break;
    }
    // Neither first nor last: the ships behind it share the rest.
    const float share = damage / static_cast<float>(n - i - 1);
    // The share is fixed before this loop, so what a weaker ship cannot absorb is not passed on to
    // the others, and applied may end up below the damage given.
    for (size_t j = i + 1; j < n; ++j) {
      float& other = target.Values[j];
      if (TruncInt32(other) == 0) continue;
      if (other > share) {
        applied += share;
        damage -= share;
        other -= share;
      } else {
        applied += other;
        damage -= other;
        other = 0;
        ++destroyed;
      }
    }
    break;
  }
  return applied;
}

bool TBattlePlayback::OpenRecord(const std::string& path) {
  std::vector<uint8_t> file;
  // The record is parsed into a new object, and the current battle is dropped only once that has
  // worked.
  auto history = std::make_unique<TBattleHistory>();
  if (!ReadFileBytes(path, file) || !history->ReadFile(file)) return false;
  Reset();
  m_pHistory = std::move(history);
  // Kept because each LoadBattleRound reads the file again from this path.
  FilePath = path;
  return true;
}

void TBattlePlayback::Reset() {
  // Attacks, shots and the selection hold raw pointers to tokens of the round, so they are emptied
  // before the round goes.
  m_Attacks.clear();
  m_Shots.clear();
  m_pSelToken = nullptr;
  m_pRound.reset();
  m_pHistory.reset();
  m_bPlaying = false;
  m_iStep = m_iSteps = m_iRound = 0;
  m_PhaseSet = false;
}

// Builds the round aside and swaps it in only when it has been read and checked, so a failure
// leaves the old round in place. It starts at step 0 and tells the sink the caption, phase and
// progress, but drawing the start is left to the caller through ShowRoundStart.
bool TBattlePlayback::LoadBattleRound(int32_t n) {
  if (!m_pHistory || FilePath.empty() || n < 0) return false;
  std::vector<uint8_t> file;
  if (!ReadFileBytes(FilePath, file)) return false;
  const size_t at = m_pHistory->SeekRound(file, static_cast<uint32_t>(n));
  if (static_cast<uint32_t>(n) >= m_pHistory->RoundCount || at + 4 > file.size()) return false;
  auto round = std::make_unique<TBattleRound>(m_pHistory->Side);
  bool ok = m_pHistory->ReadRound(file, static_cast<uint32_t>(n), *round);
  // Every event takes at least nine bytes: counts beyond what the stream
  // holds (or below zero) mark a damaged round.
  if (ok && (round->MoveSteps < 0 || round->AttackSteps < 0 ||
             static_cast<int64_t>(round->MoveSteps) + round->AttackSteps > round->Stream.Size()))
    ok = false;
  if (!ok) {
    // The round still held is marked as played out, so PlayBattleStep does nothing more on it. The
    // earlier failure returns leave the step as it was.
    m_iStep = m_iSteps;
    return false;
  }
  // The selection is carried over by id, since the pointer belongs to the round about to be
  // replaced. It ends up null when that token is not on the new board.
  const bool selected = m_pSelToken != nullptr;
  const uint32_t selectedId = selected ? m_pSelToken->Id : 0;
  m_Attacks.clear();
  m_Shots.clear();
  m_pSelToken = nullptr;
  m_pRound = std::move(round);
  m_iStep = 0;
  m_iSteps = m_pRound->MoveSteps + m_pRound->AttackSteps;
  m_iRound = n;
  if (selected) m_pSelToken = FindOnBoard(*m_pRound, selectedId);
  sink().SetCaption(FormatLabel(Texts.Caption2, "%s %d/%d", FormatGameDate(m_pRound->ReceivedTime),
                                static_cast<int32_t>(m_pRound->Number + 1),
                                static_cast<int32_t>(m_pHistory->LastRound + 1)));
  m_PhaseAttack = false;
  m_PhaseSet = true;
  sink().SetPhase(Texts.sPhaseM, false);
  char progress[32];
  std::snprintf(progress, sizeof progress, "0/%d", m_iSteps);
  sink().SetProgress(TString(progress));
  return true;
}

// Needs a loaded round. When four bytes cannot be read it returns false and leaves v unchanged.
bool TBattlePlayback::ReadU32(uint32_t& v) {
  uint8_t b[4];
  if (!m_pRound->Stream.Read(b, 4)) return false;
  v = GetLE32(b);
  return true;
}

void TBattlePlayback::PlayVoice(int n) {
  // Sounds are heard only during running playback; steps taken while paused are silent.
  if (m_pSound != nullptr && m_bPlaying) m_pSound->Play(n);
}

TString TBattlePlayback::TokenLine(const TBBToken& t) const {
  const TBHPlayer* player = m_pHistory ? m_pHistory->FindParticipant(t.Owner) : nullptr;
  const TDesignItem* design = m_pHistory ? m_pHistory->GetDesign(t.Owner, t.Design) : nullptr;
  char line[256];
  std::snprintf(line, sizeof line, "%s - %s * %d", player ? player->Name.c_str() : "???",
                design ? design->Name.c_str() : "???", static_cast<int>(t.ShipCount()));
  return TString(line);
}

bool TBattlePlayback::PlayBattleStep(bool moveSingly, bool attackSingly, int32_t showFrom) {
  // Having nothing to do is a success too: no round, a salvo still in flight, or all steps played.
  // PlayUntil recognises this by the unchanged step number.
  if (!m_pRound || !m_Shots.empty() || m_iStep == m_iSteps) return true;
  // Done before the housekeeping below, so that the selection does not stay on a token that has
  // gone off the board.
  if (m_pSelToken != nullptr && (m_pSelToken->Flags & tkOffBoard)) m_pSelToken = nullptr;
  // The attacks of the step before go with its tokens' housekeeping.
  m_Attacks.clear();
  m_pRound->CollectDestroyedTokens();
  // The stream holds all moves before the attacks, so the attacks must wait until the move count
  // is used up.
  if (m_pRound->MoveSteps > 0) return MoveStep(moveSingly, showFrom);
  if (m_pRound->AttackSteps > 0) return AttackStep(attackSingly, showFrom);
  return true;
}

// Plays one move event, or with moveSingly off the whole run of events sharing the first one's
// step id. The board changes in either case; showFrom only decides whether the sink hears of it.
// False means the stream could not be followed.
bool TBattlePlayback::MoveStep(bool moveSingly, int32_t showFrom) {
  TBattleRound& round = *m_pRound;
  TRoundStream& stream = round.Stream;
  uint32_t first = 0;
  if (!ReadU32(first)) return false;
  for (;;) {
    --round.MoveSteps;
    // Steps done are the total less what remains: with 5 moves and 3 attacks, the first move
    // leaves 4 + 3, so the step is 8 - 7 = 1.
    m_iStep = m_iSteps - (round.MoveSteps + round.AttackSteps);
    uint32_t id = 0;
    uint8_t cell = 0;
    if (!ReadU32(id) || !stream.Read(&cell, 1)) return false;
    TBBToken* token = round.FindToken(id);
    // A cell off the 14 x 14 board: the stream is damaged.
    if (token == nullptr || !OnBoard(cell)) return false;
    // The extra byte exists only for these tokens; reading it for others, or not reading it here,
    // would shift every later field.
    if (token->Strategy == 0) {
      uint8_t counter = 0;
      if (!stream.Read(&counter, 1)) return false;
      SetLeaveCounter(*token, counter);
    }
    round.MoveToken(cell & 0x0F, cell >> 4, token);
    ++token->MovesMade;
    // Tested after each move. For a token of another strategy the counter is whatever its flags
    // already held.
    if (LeaveCounter(*token) == 0) token->Flags |= tkOffBoard | tkLeftBattle;
    m_iSelX = token->Column();
    m_iSelY = token->Row();
    m_pSelToken = token;
    if (round.MoveSteps == 0 || moveSingly) break;
    // Looks ahead at the next step id. The same id joins this group and stays consumed; another is
    // put back for the next call to read. With ids 7, 7, 8 two moves are played and the stream
    // stands before the 8.
    const uint32_t at = stream.Position;
    uint32_t next = 0;
    if (ReadU32(next) && next == first) continue;
    if (at < stream.Size()) stream.Position = at;
    break;
  }
  if (m_iStep >= showFrom) {
    // The phase is announced only when it changes, and the panel is then cleared of attack lines.
    if (!m_PhaseSet || m_PhaseAttack) {
      m_PhaseSet = true;
      m_PhaseAttack = false;
      sink().SetPhase(Texts.sPhaseM, false);
      sink().ClearAttackPanel();
    }
    char progress[32];
    std::snprintf(progress, sizeof progress, "%d/%d", m_iStep, m_iSteps);
    sink().SetProgress(TString(progress));
    sink().ShowMoveStep();
  }
  return true;
}

// Plays one attack, or the run of attacks with one step id when attackSingly is off. Each event is
// read in full even when its target or a splashed token is missing, as the next event starts right
// behind it.
bool TBattlePlayback::AttackStep(bool attackSingly, int32_t showFrom) {
  TBattleRound& round = *m_pRound;
  TRoundStream& stream = round.Stream;
  TBattleSink& out = sink();
  uint32_t first = 0;
  if (!ReadU32(first)) return false;
  for (;;) {
    --round.AttackSteps;
    // The move count is zero by now, so only attacks remain to be subtracted: with 5 moves and 3
    // attacks, the first attack is step 8 - 2 = 6.
    m_iStep = m_iSteps - round.AttackSteps;
    const bool showing = m_iStep >= showFrom;
    if (showing) out.ClearAttackPanel();
    uint32_t attackerId = 0, targetId = 0;
    if (!ReadU32(attackerId) || !ReadU32(targetId)) return false;
    TBBToken* attacker = round.FindToken(attackerId);
    // An unknown attacker ends the step as a failure, while an unknown target is allowed and just
    // takes no damage.
    if (attacker == nullptr) return false;
    TBBToken* target = round.FindToken(targetId);
    m_Attacks.push_back({attacker, TAttackRecord{}});
    const size_t recordIndex = m_Attacks.size() - 1;
    m_Attacks[recordIndex].second.Target = target;
    uint8_t kind = 0;
    uint16_t fired = 0, hits = 0;
    float shield = 0, armour = 0;
    uint32_t splashes = 0;
    if (!stream.Read(&kind, 1)) return false;
    if (kind == 0) {
      uint8_t b[4];
      if (!stream.Read(b, 4)) return false;
      fired = GetLE16(b);
      hits = GetLE16(b + 2);
    }
    // The floats are stored as their 32 bits; memcpy turns these back into a float without
    // breaking the aliasing rules.
    uint32_t bits = 0;
    if (!ReadU32(bits)) return false;
    std::memcpy(&shield, &bits, 4);
    if (!ReadU32(bits)) return false;
    std::memcpy(&armour, &bits, 4);
    if (!ReadU32(splashes)) return false;
    {
      TAttackRecord& record = m_Attacks[recordIndex].second;
      record.Fired = fired;
      record.Hits = hits;
      record.ShieldDamage = shield;
    }
    if (target != nullptr) {
      if (showing) {
        out.AttackLine(TPanelLine::Attacker, TokenLine(*attacker));
        out.AttackLine(TPanelLine::Attacked, Texts.sAttacked);
        out.AttackLine(TPanelLine::Target, TokenLine(*target));
        out.AttackLine(TPanelLine::Damage,
                       FormatLabel(Texts.sDDoing, "(%d:%d)", static_cast<int32_t>(target->Column() + 1),
                                   static_cast<int32_t>(target->Row() + 1)));
      }
      if (shield > 0) {
        target->StackPoints -= shield;
        if (showing) out.AttackLine(TPanelLine::Damage, FormatLabel(Texts.sSDDoing, "%d", TruncInt32(shield)));
      }
      // An attack that did nothing still gets a token 0.1 of armour damage, so it goes through
      // SplitDamage and marks the target as hit. The panel shows it as 0 after truncation.
      if (shield == 0 && armour == 0) armour = 0.1f;
      if (armour > 0) {
        int destroyed = 0;
        const float applied = SplitDamage(*target, armour, destroyed);
        m_Attacks[recordIndex].second.ArmourDamage = applied;
        if (showing) {
          out.AttackLine(TPanelLine::Damage, FormatLabel(Texts.sADDoing, "%d", TruncInt32(applied)));
          if (destroyed > 0) out.AttackLine(TPanelLine::Damage, FormatLabel(Texts.sDestroy, "%d", destroyed));
        }
      }
      if (showing && kind == 0) {
        // Full hits add no line. With 5 fired and 3 hits the label receives 2 missed and 5 fired.
        if (hits == 0)
          out.AttackLine(TPanelLine::Damage, FormatLabel(Texts.sTpdAMiss, "%d", static_cast<int32_t>(fired)));
        else if (hits != fired)
          out.AttackLine(TPanelLine::Damage, FormatLabel(Texts.sTpdMMiss, "%d/%d", static_cast<int32_t>(fired - hits),
                                                         static_cast<int32_t>(fired)));
      }
    }
    // Splash, whether or not the target stands on the board.
    int32_t counted = 0;
    for (uint32_t k = 0; k < splashes; ++k) {
      uint32_t id = 0, sBits = 0, aBits = 0;
      if (!ReadU32(id) || !ReadU32(sBits) || !ReadU32(aBits)) return false;
      float s = 0, a = 0;
      std::memcpy(&s, &sBits, 4);
      std::memcpy(&a, &aBits, 4);
      TBBToken* hit = FindOnBoard(round, id);
      // The entry's three fields are already read at this point, so skipping it keeps the stream
      // in step.
      if (hit == nullptr) continue;
      TAttackRecord& record = m_Attacks[recordIndex].second;
      hit->StackPoints -= s;
      record.SplashDamage += s;
      ++counted;
      if (a == 0 || hit->Values.empty()) continue;
      hit->Flags |= tkHit | tkDamaged;
      // Divides by all ships, destroyed ones included, and the share stays fixed. With damage 30
      // on ships of 5, 0 and 50 the share is 10: the first loses 5 and dies, the last falls to 40,
      // and 15 is recorded.
      const float share = a / static_cast<float>(hit->Values.size());
      for (float& ship : hit->Values) {
        if (!(a > 0)) break;
        if (ship == 0) continue;
        if (ship <= share) {
          record.SplashDamage += ship;
          a -= ship;
          ship = 0;
        } else {
          record.SplashDamage += share;
          a -= share;
          ship -= share;
        }
      }
    }
    if (showing && counted > 0)
      out.AttackLine(TPanelLine::Splash, FormatLabel(Texts.sMoreDmg, "+%d: %d", counted,
                                                     TruncInt32(m_Attacks[recordIndex].second.SplashDamage)));
    if (target != nullptr) {
      if (kind == 0) {
        // Without display no salvo flies, so the hit bit is set at once. A shown salvo gets its
        // bit in AdvanceShots, when it arrives.
        if (!showing) target->StepMark |= hits == 0 ? hbTorpedoMiss : hbTorpedoHit;
        else {
          AddShot(*attacker, target, m_Attacks[recordIndex].second);
          // The lowest bit of the attacker's id picks one of two neighbouring sounds, so a token
          // keeps the same one.
          PlayVoice(svTorp1 + static_cast<int>(attacker->Id & 1));
        }
      } else {
        target->StepMark |= hbBeam;
        PlayVoice(svLaser1 + static_cast<int>(attacker->Id & 1));
      }
    }
    if (showing) {
      round.BringTokenToFront(attacker);
      m_iSelX = attacker->Column();
      m_iSelY = attacker->Row();
      m_pSelToken = attacker;
      // The target is raised only in another cell; in a shared cell it would cover the attacker
      // just brought to the front.
      if (target != nullptr && target->Cell != attacker->Cell) round.BringTokenToFront(target);
    }
    if (round.AttackSteps == 0 || attackSingly) break;
    const uint32_t at = stream.Position;
    uint32_t next = 0;
    // Attacks are still due here, so a missing step id is a failure, whereas MoveStep just ends
    // its group.
    if (!ReadU32(next)) return false;
    if (next == first) continue;
    if (at < stream.Size()) stream.Position = at;
    break;
  }
  if (m_iStep >= showFrom) {
    if (!m_PhaseSet || !m_PhaseAttack) {
      m_PhaseSet = true;
      m_PhaseAttack = true;
      out.SetPhase(Texts.sPhaseA, true);
    }
    char progress[32];
    std::snprintf(progress, sizeof progress, "%d/%d", m_iStep, m_iSteps);
    out.SetProgress(TString(progress));
    out.ShowAttackStep();
  }
  return true;
}

bool TBattlePlayback::PlayUntil(bool moveSingly, bool attackSingly, int32_t target) {
  // With a target already met at step 0 no step will be shown, as in a round without events, so
  // the start is drawn instead.
  if (m_pRound && m_iStep >= target && m_iStep == 0) sink().ShowRoundStart();
  for (;;) {
    if (m_iStep >= target || !m_pRound) {
      sink().UpdateButtons();
      return true;
    }
    const uint32_t at = m_pRound->Stream.Position;
    const int32_t before = m_iStep;
    // The target also serves as showFrom, so the steps on the way change the board unseen and only
    // the last is displayed.
    if (!PlayBattleStep(moveSingly, attackSingly, target)) {
      if (at < m_pRound->Stream.Size()) m_pRound->Stream.Position = at;
      Pause();
      return false;
    }
    // No progress means that playing is blocked, for instance by a salvo in flight; without this
    // exit the loop would never end.
    if (m_iStep == before) {
      sink().UpdateButtons();
      return true;
    }
  }
}

void TBattlePlayback::Pause() {
  m_bPlaying = false;
  sink().Paused();
}

bool TBattlePlayback::CanPlay() const { return m_pHistory && m_pRound && (!IsLastRound() || m_iStep < m_iSteps); }

void TBattlePlayback::Tick(int speedMax, int speedPosition, bool moveSingly, bool attackSingly) {
  if (!m_pRound) return;
  // Salvo frames advance on every tick, whatever the speed setting, and no step is taken while one
  // is in flight.
  if (!m_Shots.empty() && sink().RenderFrame(true)) return;
  int period = TimerPeriod(speedMax, speedPosition);
  if (period < 1) period = 1;
  // Counts while paused too, so after Play the first step waits for the next multiple of the
  // period: with period 4, tick 8 or 12.
  const uint32_t tick = BattleTickCounter++;
  if (tick % static_cast<uint32_t>(period) != 0) return;
  if (!m_bPlaying) return;
  // After loading the next round, the same tick goes on to play its first step.
  if (m_iStep == m_iSteps) {
    if (IsLastRound() || !LoadBattleRound(m_iRound + 1)) {
      Pause();
      return;
    }
  }
  const int32_t step = m_iStep;
  const uint32_t at = m_pRound->Stream.Position;
  if (!PlayBattleStep(moveSingly, attackSingly, step)) {
    if (at < m_pRound->Stream.Size()) m_pRound->Stream.Position = at;
    Pause();
  }
}

// Ctrl returns to the start of the battle. Shift returns to the start of the round, or of the
// previous round when already there. Without either it goes back one step by reloading and
// replaying. Clicks are ignored while a salvo is in flight.
void TBattlePlayback::bnBackwardClick(bool ctrl, bool shift) {
  if (!m_Shots.empty() || !m_pHistory) return;
  TBattleSink& out = sink();
  if (ctrl) {
    if (m_iRound + m_iStep != 0 && LoadBattleRound(0)) {
      out.ShowRoundStart();
      out.UpdateButtons();
    }
    return;
  }
  if (shift) {
    if (m_iStep == 0 && m_iRound > 0) {
      if (LoadBattleRound(m_iRound - 1)) {
        out.ShowRoundStart();
        out.UpdateButtons();
      }
    } else if (m_iStep != 0 && LoadBattleRound(m_iRound)) {
      out.ShowRoundStart();
      out.UpdateButtons();
    }
    return;
  }
  if (m_iStep == 1) {
    if (LoadBattleRound(m_iRound)) {
      out.ShowRoundStart();
      out.UpdateButtons();
    }
  } else if (m_iStep == 0 && m_iRound > 0) {
    if (LoadBattleRound(m_iRound - 1)) {
      out.ClearAttackPanel();
      // m_iSteps already belongs to the round just loaded, so this replays the previous round to
      // its end.
      PlayUntil(true, true, m_iSteps);
    }
  } else if (m_iStep >= 2) {
    // Saved first because loading sets m_iStep to 0. From step 6 the round is replayed to step 5.
    const int32_t old = m_iStep;
    if (LoadBattleRound(m_iRound)) {
      out.ClearAttackPanel();
      PlayUntil(true, true, old - 1);
    }
  }
}

// Ctrl goes to the end of the last round. Shift goes to the start of the next round, or to the end
// when this is the last. Without either it plays one step, entering the next round if this one is
// done.
void TBattlePlayback::bnForwardClick(bool ctrl, bool shift) {
  if (!m_Shots.empty() || !m_pHistory || !m_pRound) return;
  TBattleSink& out = sink();
  if (IsLastRound() && m_iStep == m_iSteps) return;
  if (ctrl) {
    if (LoadBattleRound(static_cast<int32_t>(m_pHistory->RoundCount) - 1)) {
      out.ClearAttackPanel();
      PlayUntil(true, true, m_iSteps);
    }
    return;
  }
  if (shift) {
    if (IsLastRound()) {
      if (LoadBattleRound(m_iRound)) {
        out.ClearAttackPanel();
        PlayUntil(true, true, m_iSteps);
      }
    } else if (LoadBattleRound(m_iRound + 1)) {
      out.ShowRoundStart();
      out.UpdateButtons();
    }
    return;
  }
  if (m_iStep == m_iSteps && !LoadBattleRound(m_iRound + 1)) return;
  out.ClearAttackPanel();
  // After a round change m_iStep is 0, so the target is the new round's first step.
  PlayUntil(true, true, m_iStep + 1);
}

void TBattlePlayback::AddShot(const TBBToken& attacker, TBBToken* target, const TAttackRecord& record) {
  TShot shot;
  // Half of the 35 pixel cell, cut down, gives its centre: column 3 starts at 105 and its centre
  // is 122.
  shot.StartX = attacker.Column() * BattleCell + 17;
  shot.StartY = attacker.Row() * BattleCell + 17;
  shot.TargetX = target->Column() * BattleCell + 17;
  shot.TargetY = target->Row() * BattleCell + 17;
  shot.Target = target;
  shot.Bits = record.Hits != 0 ? hbTorpedoHit : hbTorpedoMiss;
  m_Shots.push_back(shot);
}

void TBattlePlayback::RemoveShot(size_t i) {
  if (i < m_Shots.size()) m_Shots.erase(m_Shots.begin() + static_cast<std::ptrdiff_t>(i));
}

std::vector<TShotHead> TBattlePlayback::AdvanceShots() {
  std::vector<TShotHead> heads;
  // Runs backwards so that erasing does not shift the indexes still to be visited. Equal start and
  // target mark a salvo that arrived last time; the test also removes one fired within a single
  // cell, whose zero distance would be a divisor below.
  for (size_t i = m_Shots.size(); i-- > 0;)
    if (m_Shots[i].StartX == m_Shots[i].TargetX && m_Shots[i].StartY == m_Shots[i].TargetY) RemoveShot(i);
  for (TShot& s : m_Shots) {
    const double dx = s.TargetX - s.StartX, dy = s.TargetY - s.StartY;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // A salvo flies 27 pixels per frame, starting from 0. Over two columns, 70 pixels, the heads
    // are at 0, 27 and 54, and the fourth call, at 81, arrives.
    const double travel = s.Frame * 27.0;
    TShotHead head;
    head.StartX = s.StartX;
    head.StartY = s.StartY;
    head.UnitX = dx / dist;
    head.UnitY = dy / dist;
    if (dist <= travel) {
      head.X = s.TargetX;
      head.Y = s.TargetY;
      head.Travelled = dist;
      // Moving the start onto the target marks the salvo as arrived; its head is still returned
      // once more, and the next call removes it.
      s.StartX = s.TargetX;
      s.StartY = s.TargetY;
      if (s.Target != nullptr) s.Target->StepMark |= s.Bits;
    } else {
      head.X = TruncInt32(s.StartX + travel * head.UnitX);
      head.Y = TruncInt32(s.StartY + travel * head.UnitY);
      // Measured to the truncated pixel position, so the distance matches the head as drawn.
      head.Travelled = std::sqrt(std::pow(head.X - s.StartX, 2) + std::pow(head.Y - s.StartY, 2));
    }
    ++s.Frame;
    heads.push_back(head);
  }
  return heads;
}

void TBattlePlayback::SelectCell(int x, int y, TBBToken* token) {
  m_iSelX = x;
  m_iSelY = y;
  m_pSelToken = token;
}

void TBattlePlayback::ClickCell(int x, int y) {
  if (!m_pRound) return;
  x = std::min(std::max(x, 0), BoardSide - 1);
  y = std::min(std::max(y, 0), BoardSide - 1);
  TBBToken* head = m_pRound->Head(x, y);
  if (x == m_iSelX && y == m_iSelY && head != nullptr) {
    TBBToken* next = nullptr;
    // Steps through the cell's list and wraps round: with A, B, C in the cell, B selected gives C,
    // and C gives A. A selection not in the list also gives the head.
    for (TBBToken* t = head; t != nullptr; t = t->Next)
      if (t == m_pSelToken) next = t->Next;
    m_pSelToken = next != nullptr ? next : head;
    return;
  }
  SelectCell(x, y, head);
}

int TBattlePlayback::MovesLeft(const TBBToken& t) const {
  return MovesAllowed(t.MoveClass, m_pRound ? m_pRound->Number : 0) - t.MovesMade;
}

}  // namespace Game
