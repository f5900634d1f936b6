#include "client/ui/tables/flttbl.h"

namespace Game {

TFFleetTable* FFleetTable = nullptr;

TFFleetTable::TFFleetTable(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FFleetTable"); }

}  // namespace Game
