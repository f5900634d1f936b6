#include "client/foundation/config/modelupcalls.h"

namespace Game {

namespace {
TModelUpcalls* g_pUpcalls = nullptr;
}

TModelUpcalls* ModelUpcalls() { return g_pUpcalls; }
void SetModelUpcalls(TModelUpcalls* upcalls) { g_pUpcalls = upcalls; }

}  // namespace Game
