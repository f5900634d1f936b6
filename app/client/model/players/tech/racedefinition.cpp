#include "client/model/players/tech/racedefinition.h"

namespace Game {

TPlayers* Players = nullptr;
TSelfPlayer* SelfPlayer = nullptr;
uint8_t SelfNumber = 0;

}  // namespace Game
