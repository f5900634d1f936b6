#include "client/ui/main/frame/noticerouter.h"

#include <algorithm>
#include <utility>

namespace Game {

int TNoticeRouter::Subscribe(uint8_t kind, uint8_t subKind, THandler handler) {
  m_Subscriptions.push_back({++m_LastNumber, kind, subKind, std::move(handler)});
  return m_LastNumber;
}

void TNoticeRouter::Unsubscribe(int subscription) {
  std::erase_if(m_Subscriptions, [subscription](const TSubscription& s) { return s.Number == subscription; });
}

void TNoticeRouter::Route(uint8_t kind, uint8_t subKind, intptr_t value) const {
  // A handler may open a nested loop in which another notice arrives or a
  // window subscribes: it runs over a copy of the matching handlers.
  std::vector<THandler> handlers;
  for (const TSubscription& s : m_Subscriptions)
    if (s.Kind == kind && s.SubKind == subKind) handlers.push_back(s.Handler);
  for (const THandler& handler : handlers) handler(value);
}

}  // namespace Game
