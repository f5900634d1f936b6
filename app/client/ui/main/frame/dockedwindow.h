// What the main window calls of the mail and events windows that it docks into
// two of its action pages. The mail and events windows derive from this frame;
// until they are installed through the factories the pages hold plain frames.
#pragma once
#include <QWidget>
#include <cstdint>
#include <initializer_list>

#include "client/ui/main/frame/framestate.h"
#include "client/ui/main/frame/noticerouter.h"

namespace Platform {
class TIniFile;
}

namespace Game {

class TMainServices;

class TDockedWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TDockedWindow(QWidget* owner = nullptr);

  // Docks the window into the sheet, filling it.
  virtual void SetDockParent(QWidget* sheet);
  // A model notice the window subscribed to (Subscribe).
  virtual void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
    (void)kind;
    (void)subKind;
    (void)value;
  }
  // Its page became the current page: the window shows its panel anew.
  virtual void Refresh() {}
  virtual void LoadTexts(Platform::TIniFile& texts) { (void)texts; }
  // A game is being shown.
  virtual void ResetLayout() {}
  // Its page is, or is no longer, the current action page.
  virtual void SetShown(bool shown) { m_Shown = shown; }
  bool IsShown() const { return m_Shown; }
  // Every 100 ms and every second from the idle loop.
  virtual void OnAnimationTick() {}
  virtual void OnSecondTick() {}

 protected:
  // OnNotify hears the notices of the kind with each of the sub-kinds through
  // the main window's services while its command area shows; without a main
  // window (a test of the window alone) nothing, and the test calls OnNotify.
  void Subscribe(TMainServices* main, uint8_t kind, std::initializer_list<uint8_t> subKinds);

 private:
  bool m_Shown = false;
  TNoticeSubscriptions m_Notices;
};

}  // namespace Game
