#include "client/foundation/config/modelupcalls.h"

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"

namespace Game {

namespace {
TModelUpcalls* g_pUpcalls = nullptr;
}

TModelUpcalls* ModelUpcalls() { return g_pUpcalls; }
void SetModelUpcalls(TModelUpcalls* upcalls) { g_pUpcalls = upcalls; }

void NotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (g_pUpcalls == nullptr || !g_pUpcalls->SendNotice(TNotice{kind, subKind}, value)) return;
  Program().DrainCounter = 100;
}

void PostNotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (g_pUpcalls != nullptr) g_pUpcalls->PostNotice(TNotice{kind, subKind}, value);
}

}  // namespace Game
