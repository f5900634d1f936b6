#include "client/ui/tables/plntbl.h"

namespace Game {

TFPlanetTable* FPlanetTable = nullptr;

TFPlanetTable::TFPlanetTable(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FPlanetTable"); }

}  // namespace Game
