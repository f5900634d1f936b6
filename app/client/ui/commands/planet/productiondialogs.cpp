#include "client/ui/commands/planet/productiondialogs.h"

#include "client/ui/main/frame/main.h"

namespace Game {

TProductionDialogs ProductionDialogs;

void OpenProductQueue() {
  if (ProductionDialogs.ProductQueue == nullptr) return;
  if (FMain != nullptr) FMain->ModalOpen = 1;
  ProductionDialogs.ProductQueue();
  if (FMain != nullptr) FMain->ModalOpen = 0;
}

}  // namespace Game
