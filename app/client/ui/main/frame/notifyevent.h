// A model notice as a Qt event (message 1795) to the main window: the notice
// as the model gave it and its value (wide enough for a pointer). The main
// window sends it to itself or queues it, and routes it when it arrives.
#pragma once
#include <QEvent>
#include <cstdint>

#include "client/foundation/base/notice.h"

namespace Game {

class TNotifyEvent : public QEvent {
 public:
  static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 1795);

  TNotifyEvent(TNotice notice, intptr_t value) : QEvent(Type), m_Notice(notice), m_Value(value) {}

  TNotice Notice() const { return m_Notice; }
  intptr_t Value() const { return m_Value; }

 private:
  TNotice m_Notice;
  intptr_t m_Value;
};

}  // namespace Game
