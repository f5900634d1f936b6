#include "client/foundation/base/notify.h"

namespace Game {

int32_t DrainCounter = 0;

namespace {
TNotifyDelivery sendDelivery = nullptr;
TNotifyDelivery postDelivery = nullptr;
}  // namespace

void SetNotifyDelivery(TNotifyDelivery send, TNotifyDelivery post) {
  sendDelivery = send;
  postDelivery = post;
}

bool HasNotifyDelivery() { return sendDelivery != nullptr; }

void NotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (!sendDelivery) return;
  sendDelivery(NotifyParam(kind, subKind), value);
  DrainCounter = 100;
}

void PostNotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (!postDelivery) return;
  postDelivery(NotifyParam(kind, subKind), value);
}

}  // namespace Game
