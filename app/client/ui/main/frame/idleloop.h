// The state of the main window's idle loop: the ticks and counters of its
// periodic branches, and the galaxy's closing sequence that the server starts
// with a "$CLP$" mail. Ticks are the system's 32-bit millisecond counter;
// differences are taken unsigned, so its wrap-around stalls no branch.
#pragma once
#include <cstdint>

namespace Game {

class TObject;

extern uint32_t LastBlinkTick;
extern uint8_t BlinkPhase;
extern uint32_t LastAnimationTick;
extern uint32_t AnimationCount;
extern uint32_t LastSecondTick;
extern uint32_t AgingCount;
extern uint32_t AutoSaveCount;
extern uint32_t TableRefreshCount;
extern uint32_t ClientTickCount;
// 1 while the model time is behind the synchronisation target; cleared once the
// player's language has been sent after catching up.
extern uint8_t SyncInProgress;

// The closing sequence: 0 idle, 1 requested, 2 running, 3 finished. While it is
// above 1 the local database and the interface settings are not saved.
enum : int32_t { csIdle = 0, csRequested = 1, csRunning = 2, csFinished = 3 };
extern int32_t CollapseState;
extern int32_t CollapseRadius;
extern int32_t CollapseCurrent;
extern int32_t CollapseStep;
// The planet at the map centre the hidden circle grows round; it belongs to the
// world of the session that started the sequence.
extern TObject* CollapseCentre;
extern uint32_t CollapseLastTick;

// Back to no sequence: a session that ends or begins leaves none behind.
void ResetCollapse();

// The clock the idle loop reads; tests replace it.
using TTickSource = uint32_t (*)();
extern TTickSource IdleTickSource;

}  // namespace Game
