// The main window with the star map. It is created first, so it is the
// application's main window: the event loop ends when it is closed. Model
// notifications reach it as a Qt event, which it hands on to the other windows.
#pragma once
#include <QEvent>
#include <QMainWindow>
#include <cstdint>

#include "client/foundation/base/notify.h"

namespace Game {

// The model notification (message 1795) as a Qt event: the first parameter is
// kind | sub-kind << 8, the second the value.
class TNotifyEvent : public QEvent {
 public:
  static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 1795);

  TNotifyEvent(uint32_t param, TNotifyValue value) : QEvent(Type), m_Param(param), m_Value(value) {}

  uint32_t Param() const { return m_Param; }
  uint8_t Kind() const { return static_cast<uint8_t>(m_Param); }
  uint8_t SubKind() const { return static_cast<uint8_t>(m_Param >> 8); }
  TNotifyValue Value() const { return m_Value; }

 private:
  uint32_t m_Param;
  TNotifyValue m_Value;
};

class TFMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFMain(QWidget* owner = nullptr);
  ~TFMain() override;

  // The placement to keep at the end of the run: any state but normal counts as
  // maximised; the bounds are taken in every state.
  void ReadPlacement(int32_t& isMaximized, int32_t& left, int32_t& top, int32_t& width,
                     int32_t& height) const;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  // The main window's own share of a notification (command panels and map),
  // handled before the other windows see it.
  virtual void OnNotify(uint8_t kind, uint8_t subKind, TNotifyValue value);

 private:
  void ForwardNotify(const TNotifyEvent& e);
};

// Shows the hourglass for its lifetime; the cursor shown before comes back at
// its end.
class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Null until the start-up creates the main window; null again once it is gone.
extern TFMain* FMain;

// True once all windows of the start-up exist; until then the main window
// leaves notifications to the default handling and its view reset leaves the
// other windows alone.
extern bool FormsCreated;

}  // namespace Game
