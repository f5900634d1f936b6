// The notice router: the model's notifications (a kind and a sub-kind, named
// in notifykinds.h, with a value) reach the main window, which hands each to
// the handlers subscribed to that kind and sub-kind, in the order they
// subscribed. The main window's own parts subscribe to its own router when it
// is made; another window subscribes through TMainServices::Notices() and gets
// only the notices it asked for, after the main window's own parts.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "client/foundation/base/notice.h"

namespace Game {

class TNoticeRouter {
 public:
  using THandler = std::function<void(intptr_t value)>;

  TNoticeRouter() = default;
  TNoticeRouter(const TNoticeRouter&) = delete;
  TNoticeRouter& operator=(const TNoticeRouter&) = delete;

  // Adds the handler of the notice; answers a number that Unsubscribe takes.
  int Subscribe(uint8_t kind, uint8_t subKind, THandler handler);
  void Unsubscribe(int subscription);
  // Runs the handlers of the notice. A handler added meanwhile hears from the
  // next notice on; one removed meanwhile is not run any more (its window may
  // be gone).
  void Route(TNotice notice, intptr_t value) const;

 private:
  friend class TNoticeSubscriptions;
  struct TSubscription {
    int Number;
    TNotice Notice;
    THandler Handler;
  };
  std::vector<TSubscription> m_Subscriptions;
  int m_LastNumber = 0;
  // Tells a window's subscriptions whether the router is still there.
  std::shared_ptr<TNoticeRouter*> m_Self = std::make_shared<TNoticeRouter*>(this);
};

// The subscriptions of one window: they end with it, and a router that goes
// first (the main window closes before the window) takes them along.
class TNoticeSubscriptions {
 public:
  TNoticeSubscriptions() = default;
  ~TNoticeSubscriptions() { Clear(); }
  TNoticeSubscriptions(const TNoticeSubscriptions&) = delete;
  TNoticeSubscriptions& operator=(const TNoticeSubscriptions&) = delete;

  // The handler hears the notices of the kind with each of the sub-kinds; no
  // router (no main window): nothing.
  using THandler = std::function<void(uint8_t subKind, intptr_t value)>;
  void Add(TNoticeRouter* router, uint8_t kind, std::initializer_list<uint8_t> subKinds, const THandler& handler);
  // Ends every one of them.
  void Clear();

 private:
  std::weak_ptr<TNoticeRouter*> m_Router;
  std::vector<int> m_Numbers;
};

}  // namespace Game
