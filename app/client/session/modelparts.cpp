#include "client/session/modelparts.h"

namespace Game {

TModelParts ModelParts;

}  // namespace Game
