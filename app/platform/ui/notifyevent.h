// The model notification as a Qt event (message 1795): the first parameter is
// kind | sub-kind << 8, the second the value (wide enough for a pointer). The main window receives it and
// hands a copy to every other window, so every window can read it.
#pragma once
#include <QEvent>
#include <cstdint>

namespace Platform {

class TNotifyEvent : public QEvent {
 public:
  static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 1795);

  TNotifyEvent(uint32_t param, intptr_t value) : QEvent(Type), m_Param(param), m_Value(value) {}

  uint32_t Param() const { return m_Param; }
  uint8_t Kind() const { return static_cast<uint8_t>(m_Param); }
  uint8_t SubKind() const { return static_cast<uint8_t>(m_Param >> 8); }
  intptr_t Value() const { return m_Value; }

 private:
  uint32_t m_Param;
  intptr_t m_Value;
};

}  // namespace Platform
