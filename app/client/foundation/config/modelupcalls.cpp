/*
 * Holds the one installed TModelUpcalls and passes the model's notices to it, either handled at
 * once or queued.
 */
#include "client/foundation/config/modelupcalls.h"

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"

namespace Game {

namespace {
// Borrowed, not owned: whoever installs the object must set null before destroying it.
TModelUpcalls* g_pUpcalls = nullptr;
}

TModelUpcalls* ModelUpcalls() { return g_pUpcalls; }
void SetModelUpcalls(TModelUpcalls* upcalls) { g_pUpcalls = upcalls; }

void NotifyMainForm(TModelUpcalls& upcalls, uint8_t kind, uint8_t subKind, TNotifyValue value) {
  // Only a notice that was taken sets the counter; a posted one leaves it alone.
  if (upcalls.SendNotice(TNotice{kind, subKind}, value)) Program().DrainCounter = 100;
}

void PostNotifyMainForm(TModelUpcalls& upcalls, uint8_t kind, uint8_t subKind, TNotifyValue value) {
  upcalls.PostNotice(TNotice{kind, subKind}, value);
}

void NotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (g_pUpcalls != nullptr) NotifyMainForm(*g_pUpcalls, kind, subKind, value);
}

void PostNotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value) {
  if (g_pUpcalls != nullptr) PostNotifyMainForm(*g_pUpcalls, kind, subKind, value);
}

}  // namespace Game
