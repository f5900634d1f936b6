// Model notifications: model code never touches a window; it tells the main
// window that something changed with a (kind, sub-kind, value) triple, which the
// main window hands on to every window that shows model data. The kinds and
// sub-kinds are named in notifykinds.h.
#pragma once
#include <cstdint>

#include "client/foundation/base/notifykinds.h"

namespace Game {

// The value of a notification: 0, a small number, or a pointer to the player or
// planet that changed, so it is as wide as a pointer.
using TNotifyValue = intptr_t;
inline TNotifyValue NotifyValue(const void* object) { return reinterpret_cast<TNotifyValue>(object); }

// Both go through the model's up-calls (TModelUpcalls::SendNotice and
// PostNotice, client/foundation/config/modelupcalls.h, where they are defined):
// the game context hands them to the main window.

// Sends the notification at once (every window has handled it when this returns)
// and ends the current drain pass (the program's DrainCounter) after the message being dispatched. Does
// nothing, not even to the counter, while there is no main window.
void NotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value);

// Queues the notification for the main window; the drain pass goes on.
void PostNotifyMainForm(uint8_t kind, uint8_t subKind, TNotifyValue value);

}  // namespace Game
