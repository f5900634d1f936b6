// The main window's idle loop: one pass of the client's periodic work (the
// session's update step and the shown clock, the galaxy's closing sequence
// that the server starts with a "$CLP$" mail, the focus marker's blink, the
// animation tick, the one-second work), the link state it keeps in the status
// bar, and the timer that runs the passes. The main window owns it. Ticks are
// the system's 32-bit millisecond counter; differences are taken unsigned, so
// its wrap-around stalls no branch.
#pragma once
#include <cstdint>

class QTimer;

namespace Game {

class TFMain;
class TObject;

// The closing sequence: 0 idle, 1 requested, 2 running, 3 finished. While it is
// above 1 the local database and the interface settings are not saved.
enum : int32_t { csIdle = 0, csRequested = 1, csRunning = 2, csFinished = 3 };

// The clock the idle loop reads; tests replace it.
using TTickSource = uint32_t (*)();

class TIdleLoop {
 public:
  explicit TIdleLoop(TFMain& main) : m_Main(main) {}
  TIdleLoop(const TIdleLoop&) = delete;
  TIdleLoop& operator=(const TIdleLoop&) = delete;

  // One pass.
  void Step();
  // Starts the passes: the window has no idle event of its own, so a timer
  // runs them, right after input and otherwise when the next periodic branch
  // is due (RunPass).
  void Start();
  // Runs the next pass at once (received server messages wait for it).
  void Wake();
  // How long the loop may sleep after a pass, in ms: until the first of its
  // periodic branches with visible work is due, at once while received
  // messages are still to be worked off (moreToWorkOff), kRequestPollMs while
  // the server list waits for a request, and never longer than kWaitMax.
  // A received server message does not wait for it: its arrival wakes the
  // loop (Wake, from the network thread's hook).
  uint32_t Wait(bool moreToWorkOff) const;
  static constexpr uint32_t kWaitMax = 1000;
  // How late the server's timer message may be before the loop wakes to
  // advance the shown clock itself.
  static constexpr uint32_t kClockGraceMs = 100;
  // The wait while the server list follows a request (RequestsWaiting).
  static constexpr uint32_t kRequestPollMs = 10;
  // While more is to be worked off, passes follow each other for up to this
  // long before the window system gets its turn (RunPass).
  static constexpr int kBurstSliceMs = 8;

  // The status bar's date or catching-up percentage; the player's language is
  // sent once the catching up has ended.
  void UpdateLinkStatus();
  // The next pass shows the focus marker at once.
  void RestartBlink();
  // Back to no closing sequence: a session that ends or begins leaves none behind.
  void ResetCollapse();

  uint32_t Now() const;
  TTickSource TickSource = nullptr;  // null: the system's counter

  // The ticks and counters of the periodic branches.
  uint32_t LastBlinkTick = 0;
  uint8_t BlinkPhase = 0;
  uint32_t LastAnimationTick = 0;
  uint32_t AnimationCount = 0;
  uint32_t LastSecondTick = 0;
  uint32_t AgingCount = 0;
  uint32_t AutoSaveCount = 0;
  uint32_t TableRefreshCount = 0;
  uint32_t ClientTickCount = 0;
  // The shown clock's last step came from the server's timer message (not
  // from the loop, which steps it when that message is late).
  bool ServerClockSteps = false;
  // 1 while the model time is behind the synchronisation target; cleared once the
  // player's language has been sent after catching up.
  uint8_t SyncInProgress = 0;
  // The link status picture shown in the status bar (0 .. 4).
  int32_t LinkState = 0;

  // The closing sequence.
  int32_t CollapseState = csIdle;
  int32_t CollapseRadius = 0;
  int32_t CollapseCurrent = 0;
  int32_t CollapseStep = 0;
  // The planet at the map centre the hidden circle grows round; it belongs to the
  // world of the session that started the sequence.
  TObject* CollapseCentre = nullptr;
  uint32_t CollapseLastTick = 0;

 private:
  // The branches of a pass, in their order.
  void StepSession();
  void StepCollapse();
  void BeginCollapse();
  void GrowCollapse();
  void StepBlink(uint32_t now);
  void StepAnimation(uint32_t now);
  void StepSecond(uint32_t now, bool requestFollowed, bool serverClockStepped);
  // Online with the shown clock running (block A).
  bool ClockRuns() const;
  // The one-second work is done with the server's timer message: those step
  // the clock at least once a second (clockRuns: ClockRuns()).
  bool SecondRidesClock(bool clockRuns) const;
  // The counters of the one-second work.
  void StepAging();
  void StepAutoSave();
  void StepTableRefresh();
  void StepClientTimeouts();
  void StepLinkIcon(bool online);
  // The action tabs show icons, so that their blinking can be seen.
  bool TabIconsShown() const;
  // Passes from the timer, which is then started again for the next ones.
  void RunPass();

  TFMain& m_Main;
  // The loop stepped the shown clock itself in this pass.
  bool m_LoopClockStep = false;
  // The shown clock's tick at the end of the last pass.
  uint32_t m_ClockTickSeen = 0;
  QTimer* m_Timer = nullptr;  // single-shot, started again after every pass
};

}  // namespace Game
