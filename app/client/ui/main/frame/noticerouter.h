// The notice router: the model's notifications (a kind and a sub-kind, named
// in notifykinds.h, with a value) reach the main window, which hands each to
// the handlers subscribed to that kind and sub-kind, in the order they
// subscribed. The main window's own parts subscribe when it is made; another
// window subscribes through TMainServices::Notices() and gets only the
// notices it asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Game {

class TNoticeRouter {
 public:
  using THandler = std::function<void(intptr_t value)>;

  // Adds the handler of the notice; answers a number that Unsubscribe takes.
  int Subscribe(uint8_t kind, uint8_t subKind, THandler handler);
  void Unsubscribe(int subscription);
  // Runs the handlers of the notice; a handler added or removed meanwhile
  // takes effect with the next notice.
  void Route(uint8_t kind, uint8_t subKind, intptr_t value) const;

 private:
  struct TSubscription {
    int Number;
    uint8_t Kind;
    uint8_t SubKind;
    THandler Handler;
  };
  std::vector<TSubscription> m_Subscriptions;
  int m_LastNumber = 0;
};

}  // namespace Game
