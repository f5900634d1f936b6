/*
 * Hands out the installed session host, or the do-nothing default while none is set.
 */
#include "client/session/sessionhost.h"

namespace Game {

namespace {
TSessionHost g_DefaultHost;
TSessionHost* g_pHost = nullptr;
}  // namespace

TSessionHost& SessionHost() { return g_pHost != nullptr ? *g_pHost : g_DefaultHost; }

void SetSessionHost(TSessionHost* host) { g_pHost = host; }

}  // namespace Game
