#include "client/ui/main/frame/noticerouter.h"

#include <algorithm>
#include <utility>

namespace Game {

int TNoticeRouter::Subscribe(uint8_t kind, uint8_t subKind, THandler handler) {
  m_Subscriptions.push_back({++m_LastNumber, TNotice{kind, subKind}, std::move(handler)});
  return m_LastNumber;
}

void TNoticeRouter::Unsubscribe(int subscription) {
  std::erase_if(m_Subscriptions, [subscription](const TSubscription& s) { return s.Number == subscription; });
}

void TNoticeRouter::Route(TNotice notice, intptr_t value) const {
  // A handler may open a nested loop in which another notice arrives, a
  // window subscribes or a window is deleted: the matching handlers are
  // taken first, each is run from a copy, and one unsubscribed by then is left out.
  std::vector<int> numbers;
  for (const TSubscription& s : m_Subscriptions)
    if (s.Notice == notice) numbers.push_back(s.Number);
  for (const int number : numbers) {
    const auto s = std::find_if(m_Subscriptions.begin(), m_Subscriptions.end(),
                                [number](const TSubscription& t) { return t.Number == number; });
    if (s == m_Subscriptions.end()) continue;
    const THandler handler = s->Handler;
    handler(value);
  }
}

void TNoticeSubscriptions::Add(TNoticeRouter* router, uint8_t kind, std::initializer_list<uint8_t> subKinds,
                               const THandler& handler) {
  if (router == nullptr) return;
  // One window subscribes at one router.
  if (m_Router.lock() == nullptr || *m_Router.lock() != router) {
    Clear();
    m_Router = router->m_Self;
  }
  for (const uint8_t subKind : subKinds)
    m_Numbers.push_back(
        router->Subscribe(kind, subKind, [handler, subKind](intptr_t value) { handler(subKind, value); }));
}

void TNoticeSubscriptions::Clear() {
  if (const std::shared_ptr<TNoticeRouter*> router = m_Router.lock())
    for (const int number : m_Numbers) (*router)->Unsubscribe(number);
  m_Numbers.clear();
  m_Router.reset();
}

}  // namespace Game
