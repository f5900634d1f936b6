// The modal windows, message boxes and pop-up menus that show now, in the order
// they came up. Each runs an event loop of its own (or waits for a click) while
// the game goes on, and its handler acts on the game when it returns. Closing a
// game therefore first closes them, topmost first, each answered as Cancel,
// and only then is the game session deleted: the handlers behind them return
// to a Cancel, never to a game that is gone. The server list (the window that
// opens the next game) and whatever it opened stay open.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace Game {

class TGameWindows : public QObject {
 public:
  explicit TGameWindows(QObject* owner = nullptr);
  ~TGameWindows() override;
  TGameWindows(const TGameWindows&) = delete;
  TGameWindows& operator=(const TGameWindows&) = delete;

  // Starts noting the windows of the application as they show and hide.
  void Install();

  // Closes the modal windows and pop-ups below the server list (all of them
  // when it is not showing), topmost first: a dialog or box is rejected, a
  // menu closed, any other window hidden. Answers how many it closed.
  int CloseGameWindows();
  // Closes all of them (the program ends).
  int CloseAll();

  // The windows showing now, the lowest first.
  std::vector<QWidget*> Shown() const;
  // Whether the window was closed by a game's close.
  static bool ClosedWithGame(const QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Forget(QWidget* window);
  std::vector<QPointer<QWidget>> m_Shown;
  bool m_Installed = false;
};

}  // namespace Game
