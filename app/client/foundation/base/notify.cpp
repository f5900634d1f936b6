#include "client/foundation/base/notify.h"

namespace Game {

int32_t DrainCounter = 0;

}  // namespace Game
