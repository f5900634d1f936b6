// What the main window calls of the mail and events windows that it docks into
// two of its action pages. The mail and events windows derive from this frame;
// until they are installed through the factories the pages hold plain frames.
#pragma once
#include <QWidget>

namespace Platform {
class TIniFile;
}

namespace Game {

class TDockedWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TDockedWindow(QWidget* owner = nullptr);

  // Docks the window into the sheet, filling it.
  virtual void SetDockParent(QWidget* sheet);
  // A model notification (kind x 32 + sub-kind); 0 = its page became the current page.
  virtual void OnNotify(int code) { (void)code; }
  virtual void LoadTexts(Platform::TIniFile& texts) { (void)texts; }
  // A game is being shown.
  virtual void ResetLayout() {}
  // Its page is, or is no longer, the current action page.
  virtual void SetShown(bool shown) { m_Shown = shown; }
  bool IsShown() const { return m_Shown; }
  // Every 100 ms and every second from the idle loop.
  virtual void OnAnimationTick() {}
  virtual void OnSecondTick() {}

 private:
  bool m_Shown = false;
};

// Create the mail and events windows for the main window (the owner); null
// factories give the plain frames.
using TDockedWindowFactory = TDockedWindow* (*)(QWidget* owner);
extern TDockedWindowFactory MailFormFactory;
extern TDockedWindowFactory EventsFormFactory;

}  // namespace Game
