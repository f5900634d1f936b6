#include "client/ui/commands/planet/productiondialogs.h"

#include "client/ui/main/frame/mainservices.h"

namespace Game {

TProductionDialogs ProductionDialogs;

void OpenProductQueue() {
  if (ProductionDialogs.ProductQueue == nullptr) return;
  const TModalOpenMark modal;
  ProductionDialogs.ProductQueue();
}

}  // namespace Game
