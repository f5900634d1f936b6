// The ends of the program that come from outside it and still let code run,
// each led to the close the player gets with Game / Exit:
//   - SIGTERM, SIGHUP (the terminal closed) and SIGINT (Ctrl+C): the handler
//     only writes the signal's number into a pipe; the event loop reads it
//     (a socket notifier) and closes from there. Once the close is asked for,
//     the signals have their default effect again, so a second one ends a
//     close that hangs;
//   - the desktop session manager's request to save before a logout;
//   - the loss of the X server. Qt's xcb platform then prints "The X11
//     connection broke" and calls exit(1) from inside its event processing,
//     with no hook of its own; an exit handler runs what of the close needs
//     no display: the game and the server list are saved and the window's
//     place is written. The windows cannot be closed any more, and a box
//     cannot be shown: a report goes to the terminal.
// Made by the program start around its event loop; the destructor puts the
// signals' former handling back.
#pragma once
#include <QMetaObject>
#include <functional>

class QSocketNotifier;

namespace Game {

class TOrderlyEnd {
 public:
  // close is the close of Game / Exit; saveWithoutDisplay the part of the
  // close that still runs once the display is gone.
  TOrderlyEnd(std::function<void()> close, std::function<void()> saveWithoutDisplay);
  ~TOrderlyEnd();
  TOrderlyEnd(const TOrderlyEnd&) = delete;
  TOrderlyEnd& operator=(const TOrderlyEnd&) = delete;

  // Between these the main loop runs: only then does a lost display save.
  void LoopStarted();
  void LoopEnded();

  // Asks for the close, as a signal does; the event loop runs it.
  void RequestClose();

 private:
  static void OnSignal(int number);
  static void AtExit();
  void TakeSignal();

  std::function<void()> m_Close;
  std::function<void()> m_SaveWithoutDisplay;
  QSocketNotifier* m_pNotifier = nullptr;
  QMetaObject::Connection m_CommitData;
  bool m_CloseAsked = false;
};

}  // namespace Game
